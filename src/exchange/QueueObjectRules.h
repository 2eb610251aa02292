#pragma once
// The rules of one queue, read from an entry of ObjectRules.xml: the display
// name of the object kind, the names that mark its exchange files in the work
// directory and the file names of its two style sheets.

#include "core/Persistent.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::exchange {

// The rules file is there but cannot be read: its path and the cause.
inline constexpr const char* MsgRulesUnreadable =
    "Błąd odczytu pliku konfiguracyjnego zasad przetwarzania:\r\n   %s\r\n   %s";
// A style sheet a rule names and the transformation directory lacks: the
// sheet, the object name, the rules entry and the directory. The object kind
// does not run; the other kinds do.
inline constexpr const char* MsgStyleSheetMissing =
    "Brak arkusza transformacji %s obiektu %s (zasady %s) w katalogu:\r\n   %s\r\n"
    "Przetwarzanie obiektu wyłączone";

class TQueueObjectRules : public core::TPersistent {
    PELMORA_CLASS(TQueueObjectRules, core::TPersistent)
public:
    TQueueObjectRules() = default;

    // Published text properties, in the order the serializer writes them.
    std::string ObjectName;        // display name; empty disables the queue
    std::string ERPSaveName;       // marks the files an ERP-side class reads
    std::string ERPLoadName;       // marks the files an ERP-side class writes
    std::string CRMSaveName;       // marks the files a CRM-side class reads
    std::string CRMLoadName;       // marks the files a CRM-side class writes
    std::string TransERPtoCRMName; // style sheet of the ERP to CRM direction
    std::string TransCRMtoERPName; // style sheet of the CRM to ERP direction

    // The style sheets these rules name (either direction) that are not
    // regular files in `directory`, in property order.
    std::vector<std::string> MissingStyleSheets(const std::filesystem::path& directory) const;
};

} // namespace pelmora::exchange
