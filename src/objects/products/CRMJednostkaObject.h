#pragma once
// The CRM side of the unit flow: one product-unit pair, read from the file
// the style sheet made of an ERP unit, stored in dba.TOW3_JEDNOSTKA. The
// product and the unit are found by their external identifiers; the pair is
// inserted, or updated when it exists. It never creates products or units
// (the product flow does). One SaveToDB is one transaction of the CRM
// connection.

#include "core/Published.h"
#include "exchange/InterfaceObject.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace pelmora::objects::products {

class TCRMJednostkaObject : public exchange::TInterfaceObject {
    PELMORA_CLASS(TCRMJednostkaObject, exchange::TInterfaceObject)
public:
    // The first lines of every message: "JednostkaId=%s, JednostkaEXID=%s
    // \r\nProduktId=%s, ProduktEXID=%s\r\n" with the values read from the file.
    std::string MessagePrefix;

    // NOTE: the names and their order are the exchange-file format that
    // ERPtoCRM_Jednostka.xsl writes. Przelicznik, JednostkaSymbol and
    // JednostkaAlt are not stored (the queue matches files by the last two).
    PELMORA_PUBLISHED_VARIANTS(Properties, JednostkaId, JednostkaEXID, ProduktId, ProduktEXID,
                               Aktywna, Przelicznik, KodKreskowy, JednostkaSymbol, JednostkaAlt)

    bool LoadFromXML() override { return StandardLoadFromXML(); }
    bool SaveToXML() override { NotImplemented("SaveToXML"); }
    bool LoadFromDB() override { NotImplemented("LoadFromDB"); }
    // Stores the pair in one transaction: true when stored. The failures of
    // the checks, look-ups and statements are logged; any other failure rolls
    // back too, with the database's words in the log.
    bool SaveToDB() override;

private:
    // The storing steps inside the transaction.
    bool Store();
    // Logs MessagePrefix + text + CR LF + closing, formatted once with `args`.
    bool Fail(std::string_view text, std::string_view closing,
              std::initializer_list<core::Variant> args = {});
};

} // namespace pelmora::objects::products
