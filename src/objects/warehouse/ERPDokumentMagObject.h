#pragma once
// The ERP side of the warehouse document exchange, in two directions:
//   - reading: an inter-warehouse move (document type 312) or a warehouse
//     issue (306) of the ERP (CDN.TraNag, CDN.TraElem, CDN.Magazyny) into an
//     exchange file; a move's exchange-table rows go once the file is written;
//   - writing: a CRM issue, complaint or restocking document, checked against
//     the ERP's agents, customers and products (qad.sp_mstr, qad.cm_mstr,
//     qad.pt_mstr), as one staging record of the ERP's import interface: a
//     header row in qadx.x7ln_mstr and its lines in qadx.x7lnd_det, in one
//     transaction of the ERP connection.
//
// A staging record is tied to its lines by its number, KolejkaId, which the
// exchange file brings (the style sheets take the CRM document's id). A
// record of the same type and document number that is already staged with
// the very lines of this file is this document's own, written by an earlier
// run that stopped before the file was removed: the file then succeeds
// without writing again. Any other record under that number refuses the file.

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"
#include "objects/warehouse/ERPDokumentMagPozycje.h"

#include <string>
#include <vector>

namespace pelmora::objects::warehouse {

// Symbol of the main warehouse: a move concerns it or is refused.
inline constexpr const char* MainWarehouse = "A01";
// Application and owner of the staging records, their direction (import
// into the ERP) and the status of a new record.
inline constexpr const char* StagingApplication = "VIDA";
inline constexpr const char* StagingDirection = "I";
inline constexpr const char* StagingStatus = "T";
// Characters of remarks per comment line.
inline constexpr size_t CommentPieceLength = 75;

class TERPDokumentMagObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TERPDokumentMagObject, exchange::TDocumentObject)
public:
    TERPDokumentMagObject() = default;

    // The kind: set by the queue (a move is re-decided by LoadMove), read
    // from the file when saving.
    exchange::t_dokument_mag DokumentMag = exchange::dmUnDef;
    // NOTE: the names and their order are the exchange file's format.
    PELMORA_PUBLISHED_VARIANTS(Header, KolejkaId, ID, EXID, Numer, AgentId, KlientId, PlatnikId,
                               DataWystawienia, DataRealizacji, Uwagi, IDSprzedazy, IDFaktury,
                               IDKorektyFaktury, TypFaktury, Magazyn)
    TERPDokumentMagPozycjeCollection Pozycje;

    // ---- Working fields of the writing (SetUpKind sets them).
    // x7ln_type: "WZM" issue, "REK" complaint, "PMM" restocking.
    std::string StagingType;
    // Key 1 (EXID as a whole number), key 2 (empty) and key 3 (Numer).
    std::string StagingKey1, StagingKey2, StagingKey3;
    // Set by SaveHeader when this document's own record is staged already.
    bool AlreadyStaged = false;

    // The standard reading; a file that cannot be read is logged with its name.
    bool LoadFromXML() override;
    // The file, then the move's 'MM' rows of the exchange table are deleted.
    bool SaveToXML() override;
    // A move or an issue with its positions.
    bool LoadFromDB() override;
    // An issue, complaint or restocking document as a staging record.
    bool SaveToDB() override;

    // ---- Steps of the reading.
    bool SetUpLoadKind();
    bool LoadMove();
    bool LoadIssue();

    // ---- Steps of the writing.
    bool SetUpKind();
    bool SaveHeader();
    bool ValidateHeader();
    // `value` as "yyyy-mm-dd"; a value that is no date is logged: false.
    bool FormatDate(const core::Variant& value, const std::string& fieldName, std::string& text);
    bool SaveLines();
    // The line texts of the record in their order: header, comments, body.
    std::string HeaderLine() const;
    std::vector<std::string> CommentLines() const;
    std::vector<std::string> StagingLines() const;
    // The record staged already under this document's own key (KolejkaId):
    // none; this document's (its type, number and lines equal); or one that
    // differs, which cannot be staged over.
    enum class TStagedRecord { None, Same, Different };
    TStagedRecord OwnStagedRecord();

    // Issues and complaints carry a customer and a payer; restocking none.
    bool HasCustomer() const;

private:
    // Writes one line row; raises the database's failure.
    void InsertLine(int lineNumber, const std::string& text);
};

} // namespace pelmora::objects::warehouse
