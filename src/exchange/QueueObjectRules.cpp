/*
 * Registers the seven text properties of one queue's rules with the class registry, so they can be
 * read and written by name. It also reports which of the two named style sheets are absent from a
 * directory.
 */
#include "exchange/QueueObjectRules.h"

#include "core/ClassBuilder.h"

#include <system_error>

namespace pelmora::exchange {

const core::TClassInfo& TQueueObjectRules::StaticClass() {
    using T = TQueueObjectRules;
    static const core::TClassInfo info = core::TClassBuilder<T>()
                                             .Text("ObjectName", &T::ObjectName)
                                             .Text("ERPSaveName", &T::ERPSaveName)
                                             .Text("ERPLoadName", &T::ERPLoadName)
                                             .Text("CRMSaveName", &T::CRMSaveName)
                                             .Text("CRMLoadName", &T::CRMLoadName)
                                             .Text("TransERPtoCRMName", &T::TransERPtoCRMName)
                                             .Text("TransCRMtoERPName", &T::TransCRMtoERPName);
    return info;
}

std::vector<std::string>
TQueueObjectRules::MissingStyleSheets(const std::filesystem::path& directory) const {
    std::vector<std::string> missing;
    // Only the two style-sheet names are checked, ERP to CRM first. An empty name means the
    // direction has no sheet, so it is never reported as missing.
    for (const std::string* sheet : {&TransERPtoCRMName, &TransCRMtoERPName}) {
        if (sheet->empty())
            continue;
        // The error_code overload does not throw; on a filesystem error it answers false, so an
        // unreachable path counts as missing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(directory / *sheet, ec))
            missing.push_back(*sheet);
    }
    return missing;
}

} // namespace pelmora::exchange
