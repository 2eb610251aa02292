/*
 * Shows one progress line with the current object and element on a stream. On a terminal, Show
 * redraws the line in place after a carriage return and erase, and Hide clears it around other
 * output. On a file or pipe, Changed appends one "progress: ..." line for each new text. The first
 * failed write, or a hang-up reported by TerminalEventPump, stops all further output.
 */
#include "cli/TerminalProgressView.h"

#include "cli/TerminalEventPump.h"

#include <unistd.h>

namespace pelmora::cli {

namespace {

// Carriage return and "erase to the end of the line".
constexpr const char* ClearLine = "\r\033[K";

} // namespace

TerminalProgressView::TerminalProgressView(std::FILE* out)
    : out_(out), inPlace_(isatty(fileno(out)) != 0) {}

TerminalProgressView::~TerminalProgressView() {
    // Clears a drawn line so the shell prompt does not start after it.
    Hide();
}

void TerminalProgressView::SetObjectLabel(const std::string& text) {
    objectLabel_ = text;
    Changed();
}

void TerminalProgressView::SetElementLabel(const std::string& text) {
    elementLabel_ = text;
    Changed();
}

std::string TerminalProgressView::Line() const {
    if (objectLabel_.empty() && elementLabel_.empty())
        return {};
    std::string line = "Przetwarzany obiekt: " + objectLabel_;
    if (!elementLabel_.empty())
        line += "  Przetwarzany element: " + elementLabel_;
    return line;
}

bool TerminalProgressView::Writable() const {
    return !failed_ && !TerminalEventPump::HungUp();
}

void TerminalProgressView::Emit(const std::string& text) {
    if (std::fputs(text.c_str(), out_) < 0 || std::fflush(out_) != 0) {
        failed_ = true;
        TerminalEventPump::OutputFailed();
    }
}

void TerminalProgressView::Hide() {
    if (inPlace_ && drawn_ && Writable()) {
        Emit(ClearLine);
        drawn_ = false;
    }
}

void TerminalProgressView::Show() {
    if (!inPlace_ || !Writable())
        return;
    const std::string line = Line();
    // With both labels blank only ClearLine is written, which erases the old line and leaves
    // drawn_ false.
    Emit(std::string(ClearLine) + line);
    drawn_ = !line.empty();
}

void TerminalProgressView::Changed() {
    if (inPlace_) {
        Show();
        return;
    }
    const std::string line = Line();
    // Repeats and blanks are skipped, so setting the same element twice prints one line.
    if (line.empty() || line == lastPrinted_ || !Writable())
        return;
    lastPrinted_ = line;
    Emit("progress: " + line + "\n");
}

} // namespace pelmora::cli
