#pragma once
// The CRM side of the product flow: one product, read from the file the
// style sheet made of an ERP product, stored in the CRM's product hierarchy:
// producer (dba.Towar1), brand (dba.Towar2, under a producer) and product
// (dba.Towar3, under a brand), the missing producer and brand created on the
// way. A product is found by its EXID and updated, or inserted with a new
// identifier from the CRM's ranges; a new product is also put into every
// sort list and into product group 1, announced by a message to every active
// sales representative and given an empty stock row per representative and
// unit. Its units (Jednostki) are stored in two passes around it. All of it
// is one transaction of the CRM connection.

#include "core/Published.h"
#include "exchange/InterfaceObject.h"
#include "objects/products/JednostkiCollection.h"

#include <initializer_list>
#include <string>

namespace pelmora::objects::products {

// Range tables of the identifiers the product takes; none is ever created
// here (a missing or exhausted range fails the product).
inline constexpr int ProducerRangeTable = 18;
inline constexpr int BrandRangeTable = 19;
inline constexpr int ProductRangeTable = 20;
inline constexpr int MessageRangeTable = 47;
// Dictionary category of the VAT rates.
inline constexpr int VatCategory = 14;
// The product group every new product joins.
inline constexpr int NewProductGroup = 1;

class TCRMProductObject : public exchange::TInterfaceObject {
    PELMORA_CLASS(TCRMProductObject, exchange::TInterfaceObject)
public:
    // NOTE: the names and their order are the exchange-file format that
    // ERPtoCRM_Produkt.xsl writes.
    PELMORA_PUBLISHED_VARIANTS(Properties, ID, EXID, Nazwa, Opis, Nazwa_producenta, Nazwa_marki,
                               StawkaVat, StawkaVatEXID, Sort, Aktywny, Zamawialny, Promocyjny,
                               PWKiU, Jednostka_podstawowa, Jednostka_podstawowaEXID,
                               Jednostka_domyslna, Jednostka_domyslnaEXID)
    TJednostkiCollection Jednostki;

    // Reads the product and its units.
    bool LoadFromXML() override { return StandardLoadFromXML(); }
    bool SaveToXML() override { NotImplemented("SaveToXML"); }
    bool LoadFromDB() override { NotImplemented("LoadFromDB"); }
    // Units, product and links in one transaction: true when all of it is
    // stored. Every refusal is logged; a failure no step reported rolls back
    // too, with the database's words in the log.
    bool SaveToDB() override;

private:
    // The three parts inside the transaction: units (first pass), the
    // product, units (second pass).
    bool StoreAll(const TUnitStore& store);
    // The product: checks, producer, brand, units, VAT rate, then update or
    // insert with its VAT row, and for a new product its links.
    bool StoreProduct(const TUnitStore& store);
    bool StoreVatRow(const TUnitStore& store);
    bool AddToSortLists(const TUnitStore& store);
    bool AddToGroup(const TUnitStore& store);
    bool Announce(const TUnitStore& store);

    // How taking an identifier from a range ended.
    enum class TTake { Taken, NoRange, NotMoved };
    // The range's lower bound as the new identifier, the bound moved past it.
    TTake TakeId(int table, int& id);

    // Logs "Produkt CRMID="<ID>" ERPID="<EXID>" " + text, formatted with
    // `args` after the two; false.
    bool Fail(const char* text, std::initializer_list<core::Variant> args = {});
};

} // namespace pelmora::objects::products
