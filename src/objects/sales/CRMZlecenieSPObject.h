#pragma once
// The CRM side of the sales document exchange. One class serves every kind
// (ZlecenieSP). Towards the ERP it reads an order or an invoice (with its
// lines) or a cash receipt from the CRM's newer tables (dbo.ORDER_HEADER,
// dbo.ORDER_DETAIL, dbo.PAYMENT) and writes it as an exchange file; writing
// the file marks the CRM record as passed on (status 3), so the file carries
// it from then on. From the ERP it reads invoices and corrections from their
// exchange files and writes them into the CRM's document tables, a
// correction with the warehouse issue of its goods (SaveToDB,
// CRMZlecenieSPSave.cpp).

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"
#include "objects/sales/CRMZlecenieSPPozycje.h"

#include <array>
#include <string>

namespace pelmora::objects::sales {

class TCRMZlecenieSPObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TCRMZlecenieSPObject, exchange::TDocumentObject)
public:
    TCRMZlecenieSPObject() = default;

    // The kind: set by the queue before loading, read from the file otherwise.
    exchange::t_zlecenie_sp ZlecenieSP = exchange::zsUnDef;
    // NOTE: the names and their order are the exchange file's format; the
    // style sheets CRMtoERP_*.xsl address them.
    PELMORA_PUBLISHED_VARIANTS(Header, ID, EXID, Numer, FakturyKorygowanejEXID, RepId, RepEXID,
                               KlientId, KlientEXID, PlatnikId, PlatnikEXID, DostawcaId,
                               DostawcaEXID, DataWystawienia, DataRealizacji, DataPlatnosci,
                               WartoscBrutto, SposobPlatnosci, TerminPlatnosci, Uwagi, Status,
                               StatusPlatnosci, IdentyfikatorCennika, RejestrKasowy,
                               FakturaEXIDZwiazanaZKP, TypKorekty)
    TCRMZlecenieSPPozycjeCollection Pozycje;

    // ---- Working fields of the kind (SetUpKind).
    int DocumentTypeCode = 0;   // ZSP_FLAGA2, RodzDok: 102 to 107
    int ProdInfoConfigCode = 0; // TypUI, PIZ_ID_UIN; -1 for cash entries
    std::string DecodeTemplateProcedure;
    std::string EncodeProcedure;
    std::string ResultTable;

    // The standard reading; a file that cannot be read is logged with its name.
    bool LoadFromXML() override;
    // The file, then MarkSalesDocumentExported: the record leaves the
    // documents waiting for the ERP.
    bool SaveToXML() override;
    // Orders and invoices with their lines, cash receipts (header only).
    bool LoadFromDB() override;
    // Invoices and corrections into the CRM (CRMZlecenieSPSave.cpp).
    bool SaveToDB() override;

    // From ZlecenieSP: the working fields and the message texts (from the
    // current ID and EXID). An unknown kind is logged: false.
    bool SetUpKind();
    // RejestrKasowy from RepId (empty: the user has no cash register).
    void AssignCashRegister();

    // ---- Working fields of SaveToDB.
    // ZSP_ID of the invoice a correction corrects (the first of a chain).
    int ParentInvoiceId = 0;
    // ZSP_NUM4: the number of this correction of its invoice; 0 for invoices.
    int CorrectionNumber = 0;
    // False when the document was already in the CRM and nothing was written.
    bool WritePositions = false;
    // The ERP document's id (EXID as a number): the CRM keeps it in ZSP_NUM2,
    // and a document carrying it is this one, whatever its number.
    int64_t ErpId = 0;
    // Set by the last SaveToDB: the warehouse issue of a correction it wrote
    // (DMG_ID; 0 when it wrote none).
    int CorrectionIssueId = 0;

    // ---- Steps of SaveToDB (CRMZlecenieSPSave.cpp).
    bool SaveHeader();
    bool SavePositions();
    // The gross value of an invoice from its positions; false when a VAT
    // rate is unknown or the rounding fails.
    bool InvoiceTotal(double& value);
    // The gross value of a correction and its CorrectionNumber.
    bool CorrectionTotal(double& value);
    // The quantity in the products' base units, resolving the position ids.
    bool BaseUnitQuantity(double& total);
    // The CRM warehouse issue of a correction's goods, written on the
    // object's connection in the transaction the caller holds.
    bool CreateCorrectionIssue();

    // ---- Steps of LoadFromDB.
    bool LoadOrderHeader();
    bool LoadOrderPositions();
    bool LoadCashReceipt();

private:
    bool InsertHeader(double value, double baseQuantity, int paymentId, int statusId);
    // After a failed save: the document this save inserted, when a rollback
    // left it behind (errors ignored).
    void DeleteInserted();
    // The ZSP_ID this save inserted; 0 when it inserted none.
    int insertedId_ = 0;
    // The three dates as SaveHeader checked them ("yyyy-mm-dd").
    std::array<std::string, 3> dates_;
};

// The payment form name of an order's ORD_ID_PAYMENT; empty for an unknown one.
std::string PaymentFormName(const core::Variant& paymentId);
// The cash register of a CRM user; empty when the user has none.
std::string CashRegisterOf(const core::Variant& repId);

} // namespace pelmora::objects::sales
