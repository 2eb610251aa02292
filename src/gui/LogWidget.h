#pragma once
// The main window's log view: shows the engine's log model (icon items and
// text lines, core/Log.h) one line per row, with the three level icons and
// the text styles of the view, and scrolls to its last line on every entry.
// Only the rows on screen are ever laid out and painted, so an entry costs
// the same however long the log has grown. While paced (the window paces it
// during a run) an entry only marks the view as behind, and Flush shows what
// is new. Ctrl+C copies the selected lines as text.

#include "core/LogView.h"

#include <QColor>
#include <QListView>
#include <QPixmap>
#include <QTextCharFormat>

#include <cstddef>

namespace pelmora::gui {

class LogLinesModel;

// The 16x16 level icon of an image index (0 information and events,
// 1 warning, 2 error), drawn here rather than loaded from files.
QPixmap LevelIcon(int imageIndex);

// The character format of a text style number of the log view (0..9):
// Arial 10 pt; 0 window text, 1 blue bold, 2 navy bold, 3 maroon italic,
// 4 and 5 green underlined, 6 window text, 7 maroon, 8 red, 9 blue.
QTextCharFormat LogTextStyle(int styleNo, const QColor& windowText);

class LogWidget : public QListView, public core::LogView {
    Q_OBJECT
public:
    explicit LogWidget(QWidget* parent = nullptr);
    ~LogWidget() override;

    void EntryAdded(const core::TLog& log, const core::LogEntry& entry) override;
    void Refresh(const core::TLog& log) override;

    // Number of the log's items shown so far.
    size_t DrawnItems() const;

    // While paced, entries wait for Flush; leaving the paced mode flushes.
    void SetPaced(bool paced);
    bool Paced() const { return paced_; }
    // Shows the entries that wait and scrolls to the last line.
    void Flush();

    // What the view shows: its lines, an icon as U+FFFC followed by a blank
    // (as the icon's space), and the colour of the character at `pos` of a
    // line (invalid where there is none, or an icon).
    int LineCount() const;
    QString LineText(int line) const;
    QColor ColourAt(int line, int pos) const;

signals:
    // New lines are shown (after an entry, or at a flush while paced).
    void LinesShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shows the items of `log` not shown yet (all of them for another log).
    void Sync(const core::TLog& log);

    LogLinesModel* model_;                // owned by this widget
    bool paced_ = false;                  // entries wait for Flush
    const core::TLog* pending_ = nullptr; // the log whose entries wait; null when none
};

} // namespace pelmora::gui
