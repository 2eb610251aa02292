#pragma once
// The abstract exchange object. Every record kind that crosses between the
// two systems has an ERP-side and a CRM-side class derived from it; a queue
// moves one record through the four operations: read it from a database,
// write it to an XML file, read it from an XML file, write it to a database.
// Each published property becomes one "property" element of the XML file.
//
//   class TERPProductObject : public TInterfaceObject {
//       PELMORA_CLASS(TERPProductObject, TInterfaceObject)
//   public:
//       core::Variant ID, KolejkaId;
//       bool LoadFromXML() override { return StandardLoadFromXML(); }
//       bool SaveToXML() override { return StandardSaveToXML(); }
//       bool LoadFromDB() override;   // Shared(), Log(), Module<TDM_Produkt>()
//       bool SaveToDB() override { NotImplemented("SaveToDB"); }
//   };

#include "core/Persistent.h"
#include "exchange/DataModule.h"
#include "exchange/ExchangeContext.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pelmora::core {
class TLog;
}
namespace pelmora::db {
class Connection;
}

namespace pelmora::exchange {

// A failure raised by an exchange operation that its class does not provide.
class EInterfaceObjectError : public std::runtime_error {
public:
    explicit EInterfaceObjectError(const std::string& message) : std::runtime_error(message) {}
};

class TInterfaceObject : public core::TPersistent {
    PELMORA_CLASS(TInterfaceObject, core::TPersistent)
public:
    TInterfaceObject() = default;

    // Full path of the XML file LoadFromXML reads and SaveToXML writes; set by the queue.
    std::string XmlFilePath;
    // The ERP connection for ERP-side classes, the CRM connection for CRM-side
    // ones; set by the queue, not owned.
    db::Connection* Connection = nullptr;
    // The shared operations, the log, the data modules and the ERP automation;
    // set by the queue beside Connection, not owned.
    const TExchangeContext* Context = nullptr;

    // The four operations, true on success. The base raises
    // EInterfaceObjectError "Nie nadpisana funkcja <operation>"; every concrete
    // class overrides all four.
    virtual bool LoadFromXML();
    virtual bool SaveToXML();
    virtual bool LoadFromDB();
    virtual bool SaveToDB();

    // LoadFromXML as the queues call it: when it fails without an error entry
    // of its class, one entry names the file and the cause, so an unreadable
    // exchange file of any class is reported exactly once.
    bool LoadFromXMLReported();
    // SaveToXML as the queues call it: when it fails without an error entry of
    // its class, one entry names `record` (the work item's key), the file and
    // the cause.
    bool SaveToXMLReported(const std::string& record);

    // Why the last standard LoadFromXML or SaveToXML failed (the system's or
    // the parser's words); empty after a success.
    const std::string& XmlFailure() const { return xmlFailure_; }

protected:
    // The standard LoadFromXML: a serializer from CreateSerializer loads
    // XmlFilePath and this object is read from the "class" element whose class
    // name and name are both its class name. A missing file reads nothing and
    // gives true; any failure on the way (not well-formed XML, a value that
    // cannot be set) gives false without a log entry, its cause in XmlFailure.
    bool StandardLoadFromXML();
    // The standard SaveToXML: this object written as a "class" element named
    // after its class below the root, the document saved durably to
    // XmlFilePath; false when anything failed (no log entry, the cause in
    // XmlFailure). A class's follow-up step comes after.
    bool StandardSaveToXML();

    // What the context holds; each raises EInterfaceObjectError when the
    // object was given no context (or the context lacks the part).
    const TExchangeContext& Ctx() const;
    TSharedOperations& Shared() const;
    core::TLog& Log() const;
    const TDataModules& Modules() const;
    // The family data module of class M (raises std::logic_error when the
    // program did not create it).
    template <class M> M& Module() const { return Modules().template Get<M>(); }

    // Raises EInterfaceObjectError "Funkcja <class>.<operation> nie jest
    // zaimplementowana", for the operations a class does not support.
    [[noreturn]] void NotImplemented(std::string_view operation) const;

private:
    // The object's log, null when it was given none.
    core::TLog* LogOrNull() const;
    // Adds `text` as an error entry unless an error entry was added to `log`
    // after its first `mark` entries (the class reported the failure itself).
    static void ReportUnlessReported(core::TLog* log, size_t mark, const std::string& text);
    // XmlFailure, or words that say the cause is not known.
    std::string FailureText() const;

    std::string xmlFailure_; // cause of the last failed standard XML operation
};

// The text NotImplemented raises.
std::string NotImplementedText(std::string_view className, std::string_view operation);

} // namespace pelmora::exchange
