/*
 * Wraps the three ProdInfo stored-procedure components on the CRM connection. Each Run method
 * repoints its component through PointAt, sets TypUI (and DokumentID where the component has it),
 * then executes it. Successive calls may therefore switch between the procedures of different
 * document kinds.
 */
#include "exchange/ProdInfoProcedures.h"

namespace pelmora::exchange {

TProdInfoProcedures::TProdInfoProcedures(db::Connection& crm)
    : Template(crm, "DecodeProdInfo_DefTemp_DM"), DecodeById(crm, "DecodeProdInfo_PIG_ByID"),
      Encode(crm, "CodeProdInfo_PIG") {}

void TProdInfoProcedures::PointAt(db::StoredProc& component, const std::string& procedure,
                                  std::initializer_list<std::string_view> params) {
    // With the same name, the parameters added earlier are kept, and the Run methods only set
    // their values again.
    if (component.ProcedureName() == procedure)
        return;
    component.SetProcedureName(procedure); // drops the parameters
    // The parameters are added in the order given, and the Run methods then set them by name.
    for (std::string_view name : params)
        component.AddParam(name);
}

void TProdInfoProcedures::RunTemplate(const std::string& procedure, int typUI) {
    PointAt(Template, procedure, {"TypUI"});
    Template.SetParam("TypUI", typUI);
    Template.ExecProc();
}

void TProdInfoProcedures::RunDecodeById(const std::string& procedure, int typUI,
                                        const core::Variant& documentId) {
    PointAt(DecodeById, procedure, {"TypUI", "DokumentID"});
    DecodeById.SetParam("TypUI", typUI);
    DecodeById.SetParam("DokumentID", documentId);
    DecodeById.ExecProc();
}

void TProdInfoProcedures::RunEncode(const std::string& procedure, int typUI,
                                    const core::Variant& documentId) {
    PointAt(Encode, procedure, {"TypUI", "DokumentID"});
    Encode.SetParam("TypUI", typUI);
    Encode.SetParam("DokumentID", documentId);
    Encode.ExecProc();
}

} // namespace pelmora::exchange
