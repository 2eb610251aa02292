#pragma once
// The three stored-procedure components through which documents reach the
// CRM's encoded positions: the template component prepares an empty result
// table, the decode-by-id component fills it with one document's positions,
// the encode component stores the result table's rows of one document back
// into the encoded store. A document kind names its own procedures; a
// component is pointed at the wanted one before each call, and only when its
// name differs are the name set and the parameters added anew.

#include "core/Variant.h"
#include "db/StoredProc.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace pelmora::db {
class Connection;
}

namespace pelmora::exchange {

class TProdInfoProcedures {
public:
    explicit TProdInfoProcedures(db::Connection& crm);

    // Design-time names "DecodeProdInfo_DefTemp_DM", "DecodeProdInfo_PIG_ByID"
    // and "CodeProdInfo_PIG"; the first call of each names the real procedure.
    db::StoredProc Template;   // parameter TypUI
    db::StoredProc DecodeById; // parameters TypUI, DokumentID
    db::StoredProc Encode;     // parameters TypUI, DokumentID

    // Points `component` at `procedure`: when its name differs, the name is set
    // and `params` are added anew (in this order); otherwise nothing changes.
    static void PointAt(db::StoredProc& component, const std::string& procedure,
                        std::initializer_list<std::string_view> params);

    // Points the component at the procedure, sets its parameters and runs it.
    // Raises the database's failure.
    void RunTemplate(const std::string& procedure, int typUI);
    void RunDecodeById(const std::string& procedure, int typUI, const core::Variant& documentId);
    void RunEncode(const std::string& procedure, int typUI, const core::Variant& documentId);
};

} // namespace pelmora::exchange
