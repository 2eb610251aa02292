#pragma once
// The CRM side of the receivables: a settlement the ERP reported (through
// TERPNaleznoscObject and the style sheet of ERP_Naleznosc) marks the CRM
// invoice or invoice correction with that ERP number as paid (ZSP_FLAGA7 = 1
// in dba.ZLECENIE_SP), in one transaction of the CRM connection. Only
// documents of the mobile sales system (numbers with "PH" or "FP") concern
// the CRM; the others are skipped with an entry and count as done. Marking a
// document that is paid already changes nothing, so a settlement may be
// applied any number of times.

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"
#include "exchange/ObjectCollection.h"

#include <string>

namespace pelmora::objects::receivables {

// ZSP_FLAGA7 of a paid document.
inline constexpr int PaymentStatusPaid = 1;

// A position of a receivable; read with the file and not used.
class TCRMNaleznoscPozycjeCollectionItem : public exchange::TObjectCollectionItem {
    PELMORA_CLASS(TCRMNaleznoscPozycjeCollectionItem, exchange::TObjectCollectionItem)
public:
    using TObjectCollectionItem::TObjectCollectionItem;
    // NOTE: the names and their order are the exchange file's format.
    PELMORA_PUBLISHED_VARIANTS(Properties, ProduktID, ProduktEXID, Ilosc, Rabat, CenaJednostkowa,
                               JednostkaID, JednostkaEXID, IDPromocji, StawkaVat, StawkaVatEXID,
                               IDDokumentu, TypVAT, TypPozycji, NrPozycji)
};

class TCRMNaleznoscPozycjeCollection
    : public exchange::TObjectCollectionOf<TCRMNaleznoscPozycjeCollectionItem> {
    PELMORA_CLASS(TCRMNaleznoscPozycjeCollection, exchange::TObjectCollection)
};

class TCRMNaleznoscObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TCRMNaleznoscObject, exchange::TDocumentObject)
public:
    TCRMNaleznoscObject() = default;

    // zsFaktura (CRM type 104) or zsKorektaFaktury (106); any other kind is refused.
    exchange::t_zlecenie_sp ZlecenieSP = exchange::zsUnDef;
    // NOTE: the names and their order are the exchange file's format. Read:
    // FakturaEXID (required), Numer (the skip rule and the look-up key,
    // ZSP_EXID), KlientEXID (the queue's key); FakturaId becomes the ZSP_ID
    // found, StatusPlatnosci the flag written. The others are not used.
    PELMORA_PUBLISHED_VARIANTS(Header, FakturaId, FakturaEXID, Numer, FakturyKorygowanejEXID, RepId,
                               RepEXID, KlientId, KlientEXID, PlatnikId, PlatnikEXID, DostawcaId,
                               DostawcaEXID, Uwagi, Kwota, DataWystawienia, DataPlatnosci,
                               SposobPlatnosciId, SposobPlatnosci, TerminPlatnosciId,
                               TerminPlatnosciEXID, StatusPlatnosci, IdentyfikatorCennika, StatusId,
                               StatusEXID)
    TCRMNaleznoscPozycjeCollection Pozycje;

    // ZSP_FLAGA2 of the kind (104, 106); set by SaveToDB.
    int DocumentTypeCode = 0;

    bool LoadFromXML() override { return StandardLoadFromXML(); }
    bool SaveToXML() override { NotImplemented("SaveToXML"); }
    bool LoadFromDB() override { NotImplemented("LoadFromDB"); }
    // The skip rule, then the document marked as paid in one transaction.
    bool SaveToDB() override;

    // Whether the skip rule leaves the document out: a number that is there
    // and holds neither "PH" nor "FP" (case-sensitive).
    bool IsSkipped() const;

private:
    // The checks, the look-up and the update; false (logged) when one fails.
    bool MarkPaid();
    // Logs MessagePrefix + text + CR LF + `closing`; false.
    bool Fail(const std::string& text, const char* closing) const;
};

} // namespace pelmora::objects::receivables
