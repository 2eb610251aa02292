// The CRM warehouse issue of an invoice correction: a CRM warehouse document
// filled with CRM ids (IdsResolved), saved by the steps of its own save
// without their transaction, so it goes with the correction or not at all.

#include "objects/warehouse/CorrectionIssue.h"

#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/SharedOperations.h"
#include "objects/warehouse/CRMDokumentMagObject.h"
#include "objects/warehouse/DM_DokumentMag.h"

#include <ctime>

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds, the shared operations

namespace {

// NextId table of the issue numbers.
constexpr int IssueNumberTable = 251;

} // namespace

bool TCRMDokumentMagObject::SaveCorrectionIssue(const TCorrectionIssueInput& input) {
    KlientId = input.CustomerId;
    TSharedOperations& shared = Shared();
    int number = 0;
    if (!shared.NextId(IssueNumberTable, number))
        return false;
    std::string repCode;
    if (auto code = db::FirstFieldValue(Module<TDM_DokumentMag>().Q_RepKodDok,
                                        {{"RepID", shared.RangeOwner}}, "REP_DANE1");
        code && !code->IsNull())
        repCode = code->ToString();
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    Numer = core::Format("WZ/%.6d/%.2d/%d/%s",
                         {number, today.tm_mon + 1, today.tm_year + 1900, repCode});
    DataWystawienia = input.IssueDate;
    DataRealizacji = input.RealisationDate;
    DataPlatnosci = input.PaymentDate;
    WartoscBrutto = input.GrossValue;
    Uwagi = input.Remarks;
    Status = "otwarty";
    EXIDKorektyFaktury = input.CorrectionId;
    TypFaktury = CorrectionInvoiceType;
    DokumentMag = dmWydanieZMagazynu;
    StatusInwentaryzacji = 0;
    AkceptCentralna = 0;
    IdsResolved = true;
    CorrectedInvoiceRepId = input.CorrectedInvoiceRepId;
    SetUpKind();
    for (const TCorrectionIssueLine& given : input.Lines) {
        TDokumentMagPozycjeCollectionItem& line = *Pozycje.Add();
        line.ProduktID = given.ProductId;
        line.Ilosc = given.Quantity;
        line.Rabat = given.Discount;
        line.CenaJednostkowa = given.UnitPrice;
        line.JednostkaID = given.UnitId;
        line.IDPromocji = given.PromotionId;
        line.StawkaVat = given.VatRate;
        line.TypVAT = given.VatType;
        line.IdsResolved = true;
        line.OwnerInvoiceType = CorrectionInvoiceType;
    }
    // The steps of the document's own save, without its transaction.
    return SaveHeader() && SavePositions();
}

std::optional<int> WriteCorrectionIssue(const TCorrectionIssueInput& input) {
    TCRMDokumentMagObject issue;
    issue.Connection = input.Connection;
    issue.Context = input.Context;
    if (!issue.SaveCorrectionIssue(input))
        return std::nullopt;
    return issue.ID.IsUnassigned() ? 0 : issue.ID.ToInt();
}

} // namespace pelmora::objects::warehouse
