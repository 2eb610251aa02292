/*
 * Gives every exchange object its shared behaviour. The four file and database operations throw
 * unless a derived class overrides them. The standard XML load and save run a program serializer
 * on XmlFilePath and turn any failure into false, keeping its cause. The Reported variants call
 * the overridable operation and add one log error only when that operation logged none itself. The
 * context accessors throw when the object lacks a context or the part asked for.
 */
#include "exchange/InterfaceObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "core/XMLSerializer.h"
#include "exchange/DataModule.h"

#include <exception>
#include <filesystem>
#include <memory>

namespace pelmora::exchange {

namespace {

// The serializer of every exchange file (the settings CreateSerializer gives).
std::unique_ptr<core::TXMLSerializer> NewSerializer() {
    return core::CreateProgramSerializer(nullptr);
}

// An exchange file that cannot be read: the file's name and the cause.
constexpr const char* MsgUnreadableFile = "Nie można odczytać pliku wymiany %s: %s";
// A record whose exchange file cannot be written: the record's key, the
// file's name and the cause.
constexpr const char* MsgUnwritableFile = "Nie można zapisać rekordu %s do pliku wymiany %s: %s";
// The cause of a failure that left no words (a follow-up step that gave false).
constexpr const char* UnknownCause = "przyczyna nieznana";

// The cause of a caught failure, trimmed.
std::string CauseOf(const std::exception& e) {
    // A cause that trims to nothing is replaced by UnknownCause, so a message never ends in an
    // empty cause.
    const std::string cause = core::Trim(e.what());
    return cause.empty() ? std::string(UnknownCause) : cause;
}

// Messages name only the file, so "work/a.xml" appears as "a.xml".
std::string BareName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Being noreturn lets the four bool operations below end without a return statement.
[[noreturn]] void NotOverridden(std::string_view operation) {
    throw EInterfaceObjectError("Nie nadpisana funkcja " + std::string(operation));
}

} // namespace

const core::TClassInfo& TInterfaceObject::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TInterfaceObject>();
    return info;
}

// Each of these four throws EInterfaceObjectError until a derived class overrides it.
bool TInterfaceObject::LoadFromXML() {
    NotOverridden("LoadFromXML");
}

bool TInterfaceObject::SaveToXML() {
    NotOverridden("SaveToXML");
}

bool TInterfaceObject::LoadFromDB() {
    NotOverridden("LoadFromDB");
}

bool TInterfaceObject::SaveToDB() {
    NotOverridden("SaveToDB");
}

bool TInterfaceObject::StandardLoadFromXML() {
    // Cleared first so a cause left by an earlier call is never reported for this one.
    xmlFailure_.clear();
    try {
        std::unique_ptr<core::TXMLSerializer> serializer = NewSerializer();
        // A missing file keeps the empty document: nothing is read.
        serializer->LoadFromFile(XmlFilePath);
        // Anything thrown by reading or loading is caught below and kept as the cause, so the call
        // itself does not throw.
        serializer->LoadObject(this, ClassName());
        return true;
    } catch (const std::exception& e) {
        xmlFailure_ = CauseOf(e);
        return false;
    } catch (...) {
        xmlFailure_ = UnknownCause;
        return false;
    }
}

bool TInterfaceObject::StandardSaveToXML() {
    xmlFailure_.clear();
    try {
        std::unique_ptr<core::TXMLSerializer> serializer = NewSerializer();
        serializer->SaveObject(this, ClassName());
        if (serializer->SaveToFile(XmlFilePath))
            return true;
        // A save that fails without an exception takes the serializer's SaveError, or UnknownCause
        // when that is empty.
        xmlFailure_ = serializer->SaveError().empty() ? std::string(UnknownCause)
                                                      : serializer->SaveError();
        return false;
    } catch (const std::exception& e) {
        xmlFailure_ = CauseOf(e);
        return false;
    } catch (...) {
        xmlFailure_ = UnknownCause;
        return false;
    }
}

core::TLog* TInterfaceObject::LogOrNull() const {
    return Context != nullptr ? Context->Log : nullptr;
}

// Looks only at entries added since `mark`. An error there means the operation already reported
// itself, so no second entry is made. Warnings do not count. Without a log nothing is reported.
void TInterfaceObject::ReportUnlessReported(core::TLog* log, size_t mark, const std::string& text) {
    if (log == nullptr)
        return;
    const std::vector<core::LogEntry>& entries = log->Entries();
    for (size_t i = mark; i < entries.size(); ++i)
        if (entries[i].Level == core::LogLevel::Error)
            return;
    log->AddError(text);
}

std::string TInterfaceObject::FailureText() const {
    return xmlFailure_.empty() ? std::string(UnknownCause) : xmlFailure_;
}

bool TInterfaceObject::LoadFromXMLReported() {
    // Cleared here as well, because an override may not call StandardLoadFromXML. FailureText then
    // gives UnknownCause rather than an old cause.
    xmlFailure_.clear();
    core::TLog* log = LogOrNull();
    // The mark is the entry count before the call. With 5 entries, an override that logs its error
    // at index 5 suppresses the generic message.
    const size_t mark = log != nullptr ? log->Entries().size() : 0;
    if (LoadFromXML())
        return true;
    ReportUnlessReported(log, mark,
                         core::Format(MsgUnreadableFile, {BareName(XmlFilePath), FailureText()}));
    return false;
}

bool TInterfaceObject::SaveToXMLReported(const std::string& record) {
    xmlFailure_.clear();
    core::TLog* log = LogOrNull();
    const size_t mark = log != nullptr ? log->Entries().size() : 0;
    if (SaveToXML())
        return true;
    ReportUnlessReported(
        log, mark, core::Format(MsgUnwritableFile, {record, BareName(XmlFilePath), FailureText()}));
    return false;
}

const TExchangeContext& TInterfaceObject::Ctx() const {
    // Shared, Log and Modules all go through Ctx, so a missing context is reported before a
    // missing part.
    if (Context == nullptr)
        throw EInterfaceObjectError(std::string("Obiekt ") + ClassName() +
                                    " nie ma kontekstu wymiany danych");
    return *Context;
}

TSharedOperations& TInterfaceObject::Shared() const {
    const TExchangeContext& c = Ctx();
    if (c.Shared == nullptr)
        throw EInterfaceObjectError(std::string("Obiekt ") + ClassName() +
                                    " nie ma dostępu do wspólnych operacji");
    return *c.Shared;
}

core::TLog& TInterfaceObject::Log() const {
    const TExchangeContext& c = Ctx();
    if (c.Log == nullptr)
        throw EInterfaceObjectError(std::string("Obiekt ") + ClassName() + " nie ma dziennika");
    return *c.Log;
}

const TDataModules& TInterfaceObject::Modules() const {
    const TExchangeContext& c = Ctx();
    if (c.Modules == nullptr)
        throw EInterfaceObjectError(std::string("Obiekt ") + ClassName() +
                                    " nie ma modułów danych");
    return *c.Modules;
}

void TInterfaceObject::NotImplemented(std::string_view operation) const {
    // The message joins class and operation as Class.operation.
    throw EInterfaceObjectError(NotImplementedText(ClassName(), operation));
}

std::string NotImplementedText(std::string_view className, std::string_view operation) {
    return "Funkcja " + std::string(className) + "." + std::string(operation) +
           " nie jest zaimplementowana";
}

} // namespace pelmora::exchange
