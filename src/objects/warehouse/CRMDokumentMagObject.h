#pragma once
// The CRM side of the warehouse document exchange. It reads one warehouse
// document of the CRM (dba.DOKUMENT_MAG and its encoded positions) and writes
// it as an exchange file, marking it as sent (issues, complaints and
// restocking documents on their way to the ERP); and it reads an exchange file
// and writes the document into the CRM (moves and issues coming from the
// ERP), header and positions in one transaction. The warehouse issue of an
// invoice correction fills one directly with CRM ids (IdsResolved,
// CorrectionIssue.h).
//
// The positions go through the CRM's result table dba.ResultProdInfoDM: the
// template procedure empties it, the decode procedure fills it from the
// encoded store dba.PRODINFO_MAG, the encode procedure stores it back.

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"
#include "objects/warehouse/DokumentMagPozycje.h"

#include <string>

namespace pelmora::objects::warehouse {

struct TCorrectionIssueInput;

// dba.Zakres table number of the CRM warehouse documents.
inline constexpr int WarehouseDocumentRangeTable = 33;
// Kind code (ZSP_FLAGA2) of the CRM's sales invoices.
inline constexpr int SalesInvoiceTypeCode = 104;
// DMG_FLAGA3 of a document sent to the ERP or made by the exchange.
inline constexpr int DocumentStateSent = 1;

class TCRMDokumentMagObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TCRMDokumentMagObject, exchange::TDocumentObject)
public:
    TCRMDokumentMagObject() = default;

    // The kind: set by the queue before loading, read from the file when saving.
    exchange::t_dokument_mag DokumentMag = exchange::dmUnDef;
    // NOTE: the names and their order are the exchange file's format.
    PELMORA_PUBLISHED_VARIANTS(Header, ID, EXID, Numer, RepId, RepEXID, RepId1, RepEXID1, KlientId,
                               KlientEXID, PlatnikId, PlatnikEXID, DostawcaId, DostawcaEXID,
                               DataWystawienia, DataRealizacji, DataPlatnosci, WartoscBrutto, Uwagi,
                               Status, StatusInwentaryzacji, AkceptCentralna, IdentyfikatorCennika,
                               EXIDFaktury, EXIDKorektyFaktury, TypFaktury, Magazyn)
    TDokumentMagPozycjeCollection Pozycje;

    // ---- Working fields (SetUpKind, SaveHeader or the caller set them).
    // DMG_FLAGA2 and every RodzDok parameter: 201 to 206.
    int DocumentTypeCode = 0;
    // TypUI of the procedures and PIG_ID_UIN of the encoded positions.
    int ProdInfoConfigCode = 0;
    std::string DecodeTemplateProcedure;
    std::string EncodeProcedure;
    std::string DecodeByIdProcedure;
    // Set by SaveHeader once the header row is written; SavePositions does
    // nothing while it is false.
    bool WritePositions = false;
    // DMG_NUM2 of a correction issue ("K"); set by SaveCorrectionIssue.
    int CorrectedInvoiceRepId = 0;
    // The document carries CRM ids and no EXIDs (the issue of an invoice
    // correction); nothing is looked up by EXID.
    bool IdsResolved = false;

    // The standard reading; a file that cannot be read is logged with its name.
    bool LoadFromXML() override;
    // The file, then DMG_FLAGA3 = 1 of the document: it leaves the documents
    // waiting for the ERP.
    bool SaveToXML() override;
    // Issues, complaints and restocking documents with their positions.
    bool LoadFromDB() override;
    // Moves and issues, with their positions, in one transaction of the CRM
    // connection.
    bool SaveToDB() override;

    // From DokumentMag: the type code, the configuration, the procedures and
    // the message texts (rebuilt from the current ID and EXID on every call).
    // An unknown kind is logged: false.
    bool SetUpKind();

    // ---- Steps of LoadFromDB.
    bool LoadHeader();
    // Run the template and the decode procedure (a failure raises).
    void DecodeTemplate();
    void DecodeDocument();
    // The positions from the result table; none is an error.
    bool LoadPositions();

    // ---- Steps of SaveToDB.
    bool SaveHeader();
    bool ValidateHeader();
    // Issues: the issues the CRM made itself for the invoice of EXIDFaktury
    // get this document's EXID; true with their numbers (" n1 ; n2") when
    // there are any.
    bool LinkIssuesToInvoice(std::string& numbers);
    bool InsertHeader(const std::string& dataWystawienia, const std::string& dataRealizacji,
                      const std::string& dataPlatnosci, double total, int statusId);
    bool UpdateExid(const core::Variant& documentId);
    // `value` as "yyyy-mm-dd" in `text`; an unassigned value is day 0
    // (1899-12-30). A value that is no date is logged: false.
    bool FormatDate(const core::Variant& value, const std::string& fieldName, std::string& text);
    bool SavePositions();
    bool ClearEncoded();
    bool EncodePositions();
    // After a failed save: the document of this EXID and kind, when it is the
    // one this save inserted, is deleted (errors ignored).
    void DeleteByExid();
    // The quantity of the positions in the products' base units; false when
    // a lookup fails (the total is then 0).
    bool BaseUnitQuantity(double& total);

    // The issue of an invoice correction from `input`, written by the steps
    // of SaveToDB in the transaction the caller holds (CorrectionIssue.cpp).
    bool SaveCorrectionIssue(const TCorrectionIssueInput& input);

    // The document belongs to an inter-warehouse kind (receipt or issue).
    bool IsInterWarehouse() const;

private:
    TPositionServices Services() const;
    // The DMG_ID this save inserted; 0 when it inserted none.
    int insertedId_ = 0;
};

} // namespace pelmora::objects::warehouse
