#include "exchange/DocumentKinds.h"

#include "core/Text.h"

namespace pelmora::exchange {

namespace {

// Indexed by t_zlecenie_sp; row 0 (zsUnDef) is never handed out.
constexpr TSalesKindInfo SalesKinds[] = {
    {0, 0, "", "", "", ""},
    {102, 100, "dba.DecodeProdInfo_DefTemp_ZL", "dba.CodeProdInfo_PIZ", "dba.ResultProdInfo",
     "Zamówienie "},
    {104, 101, "dba.DecodeProdInfo_DefTemp_FA", "dba.CodeProdInfo_PFA", "dba.ResultProdInfoFA",
     "Faktura "},
    {105, -1, "", "", "", "Kasa przyjęła "},
    {106, 102, "dba.DecodeProdInfo_DefTemp_FK", "dba.CodeProdInfo_PFK", "dba.ResultProdInfoFK",
     "Faktura korygująca "},
    {107, -1, "", "", "", "Kasa wydała "},
};

// Indexed by t_dokument_mag; row 0 (dmUnDef) is never handed out. The words
// are written as the CRM's messages have always had them ("miedzymagazynowe"
// without its accent).
constexpr TWarehouseKindInfo WarehouseKinds[] = {
    {0, ""},
    {201, "Przyjęcie miedzymagazynowe "},
    {202, "Wydanie miedzymagazynowe "},
    {203, "Wydanie z magazynu "},
    {204, "Przyjęcie zewnętrzne "},
    {205, "Reklamacja "},
    {206, "Zatowarowanie "},
};

} // namespace

const TSalesKindInfo* SalesKindInfo(t_zlecenie_sp kind) {
    const int i = static_cast<int>(kind);
    if (i < 1 || i >= static_cast<int>(std::size(SalesKinds)))
        return nullptr;
    return &SalesKinds[i];
}

const TWarehouseKindInfo* WarehouseKindInfo(t_dokument_mag kind) {
    const int i = static_cast<int>(kind);
    if (i < 1 || i >= static_cast<int>(std::size(WarehouseKinds)))
        return nullptr;
    return &WarehouseKinds[i];
}

std::string KindNameOf(const std::string& kindWord) {
    return core::LowerCase(kindWord);
}

} // namespace pelmora::exchange
