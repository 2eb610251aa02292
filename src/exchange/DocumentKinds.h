#pragma once
// The kinds of sales and warehouse documents, shared by the data modules, the
// queues and the exchange objects, with what each kind stands for in the CRM:
// its type code, the product-info configuration of its positions, the stored
// procedures that decode and encode them, the result table and the word that
// names the kind in messages. Both enumerations are written into exchange
// files by name, so the identifiers are part of the file format. Receivables
// use the sales kinds' words and codes too.

#include "core/ClassInfo.h"

#include <string>

namespace pelmora::exchange {

// Kind of a sales document (ZSP_FLAGA2 / RodzDok codes 102, 104, 105, 106, 107).
PELMORA_ENUM(t_zlecenie_sp, zsUnDef, zsZamowienie, zsFaktura, zsKasaPrzyjela, zsKorektaFaktury,
             zsKasaWydala);

// Kind of a warehouse document (DMG_FLAGA2 / RodzDok codes 201 to 206).
PELMORA_ENUM(t_dokument_mag, dmUnDef, dmPrzyjecieMM, dmWydanieMM, dmWydanieZMagazynu,
             dmPrzyjecieZew, dmReklamacja, dmZatowarowanie);

// What a sales kind stands for. The procedure and table names are empty, and
// the product-info code -1, for the kinds without positions (cash entries).
struct TSalesKindInfo {
    int DocumentTypeCode;            // ZSP_FLAGA2, the RodzDok parameters
    int ProdInfoConfigCode;          // TypUI of the procedures, PIZ_ID_UIN
    const char* DecodeTemplateProcedure;
    const char* EncodeProcedure;
    const char* ResultTable;
    const char* KindWord;            // names the kind in messages; trailing blank kept
};

// The row of `kind`; null for zsUnDef and any value outside the enumeration.
const TSalesKindInfo* SalesKindInfo(t_zlecenie_sp kind);

// What a warehouse kind stands for; every kind shares the product-info
// configuration and the three procedures below.
struct TWarehouseKindInfo {
    int DocumentTypeCode; // DMG_FLAGA2, the RodzDok parameters
    const char* KindWord; // names the kind in messages; trailing blank kept
};

// The row of `kind`; null for dmUnDef and any value outside the enumeration.
const TWarehouseKindInfo* WarehouseKindInfo(t_dokument_mag kind);

// The product-info configuration of every warehouse document (TypUI, PIG_ID_UIN).
inline constexpr int WarehouseProdInfoConfigCode = 100;
// The CRM procedures of warehouse document positions, the same for every kind.
inline constexpr const char* WarehouseDecodeTemplateProcedure = "dba.DecodeProdInfo_DefTemp_DM";
inline constexpr const char* WarehouseEncodeProcedure = "dba.CodeProdInfo_PIG";
inline constexpr const char* WarehouseDecodeByIdProcedure = "dba.DecodeProdInfo_PIG_ByID";
// The result table the warehouse procedures fill and read.
inline constexpr const char* WarehouseResultTable = "dba.ResultProdInfoDM";

// A kind word as messages name the document after "Dokument ": in lower case
// (Polish letters included), its trailing blank kept ("Faktura " -> "faktura ").
std::string KindNameOf(const std::string& kindWord);

} // namespace pelmora::exchange
