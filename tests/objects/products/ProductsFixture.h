#pragma once
// A started program on a test installation with the product transfer's
// tables: helpers that put ERP products (with their brand, VAT rate and
// alternative units) and their exchange rows into the ERP, set up what the
// CRM needs (identifier ranges, the VAT dictionary, sort lists, group 1,
// representatives), make exchange objects with the program's context, and
// read the CRM's product tables back.

#include "support/FamilyFixture.h"

#include "core/Text.h"
#include "db/Query.h"
#include "exchange/InterfaceObject.h"
#include "objects/products/CRMJednostkaObject.h"
#include "objects/products/CRMProductObject.h"
#include "objects/products/ERPJednostkaObject.h"
#include "objects/products/ERPProductObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::test {

// An ERP product with what the product flow reads of it.
struct ErpProduct {
    int Id = 0;
    std::string Name;
    std::string Unit = "szt.";
    std::optional<double> Vat = 23.0;                     // Twr_Stawka; nullopt: NULL
    std::optional<int> Inactive = 0;                      // Twr_NieAktywny; nullopt: NULL
    std::string Sww = "15.81.11";                         // Twr_SWW
    std::optional<std::string> Brand;                     // the 'MARKA' attribute
    std::vector<std::pair<std::string, double>> AltUnits; // TwrJM: unit, factor
};

// A product with the defaults above.
inline ErpProduct Product(int id, const std::string& name, const std::string& unit = "szt.") {
    ErpProduct p;
    p.Id = id;
    p.Name = name;
    p.Unit = unit;
    return p;
}

// Identifier ranges of the CRM the fixture sets up for rep 0: table, first
// free identifier, end (exclusive).
struct RangeRow {
    int Table, Min, Max;
};
inline constexpr RangeRow FixtureRanges[] = {
    {18, 100, 200}, {19, 200, 300}, {20, 1000, 2000}, {21, 50, 100}, {47, 500, 600}};

class ProductsFixture : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        ErpSql("insert into CDN.DefAtrybuty (DeA_DeAId, DeA_Kod, DeA_Nazwa, DeA_Typ) values "
               "(1, 'MARKA', 'Marka', 1), (2, 'KOLOR', 'Kolor', 1)");
    }

    void ErpSql(const std::string& sql) { Erp().Execute(sql); }
    void CrmSql(const std::string& sql) { Crm().Execute(sql); }
    static std::string Quote(const std::string& s) {
        return "'" + core::ReplaceAll(s, "'", "''") + "'";
    }

    // ---- ERP.
    void AddErpProduct(const ErpProduct& p, bool pending = true) {
        db::Query q(Erp(), "insert into CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, "
                           "Twr_Stawka, Twr_NieAktywny, Twr_SWW) values (:Id, :Kod, :Nazwa, :JM, "
                           ":Stawka, :NieAktywny, :SWW)");
        q.SetParam("Id", p.Id);
        q.SetParam("Kod", "T" + std::to_string(p.Id));
        q.SetParam("Nazwa", p.Name);
        q.SetParam("JM", p.Unit);
        q.SetParam("Stawka", p.Vat ? core::Variant(*p.Vat) : core::Variant::Null());
        q.SetParam("NieAktywny", p.Inactive ? core::Variant(*p.Inactive) : core::Variant::Null());
        q.SetParam("SWW", p.Sww);
        q.Execute();
        if (p.Brand)
            AddAttribute(p.Id, 1, *p.Brand);
        for (const auto& [unit, factor] : p.AltUnits) {
            db::Query alt(Erp(), "insert into CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, "
                                 "TwJ_Przelicznik) values (:Id, :Twr, :JM, :P)");
            alt.SetParam("Id", ++altUnitIds_);
            alt.SetParam("Twr", p.Id);
            alt.SetParam("JM", unit);
            alt.SetParam("P", factor);
            alt.Execute();
        }
        if (pending)
            Pending(p.Id);
    }
    void AddAttribute(int product, int definition, const std::string& value) {
        db::Query q(Erp(), "insert into CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, "
                           "TwA_WartoscTxt) values (:Id, :Twr, :DeA, :V)");
        q.SetParam("Id", ++attributeIds_);
        q.SetParam("Twr", product);
        q.SetParam("DeA", definition);
        q.SetParam("V", value);
        q.Execute();
    }
    // An exchange row of `type` for `object`.
    void Pending(int object, const std::string& type = "PRODUKT") {
        ErpSql(
            "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) values (" +
            std::to_string(++queueIds_) + ", " + std::to_string(object) + ", " + Quote(type) +
            ", '2024-03-01 10:00:00')");
    }
    int PendingRows(int object) {
        return Count(Erp(), "dbo.Wymiana_Danych",
                     "Typ_obiektu = 'PRODUKT' and Id_obiektu = " + std::to_string(object));
    }

    // ---- CRM.
    // Ranges, the VAT dictionary (category 14: 23, 8, 5, 0 active, 22 no
    // longer), sort lists 1 and 2 with products 1 and 2 in them, group 1,
    // representatives 1 to 3 active and 4 not.
    void SetUpCrm() {
        for (const RangeRow& r : FixtureRanges)
            SetRange(r.Table, r.Min, r.Max);
        CrmSql(
            "insert into dba.Slownik (SLO_ID, SLO_ID_KATEG, SLO_NAZWA, SLO_AKTYW) values "
            "(1401, 14, '23%', 1), (1402, 14, '8%', 1), (1403, 14, '5%', 1), (1404, 14, '0%', 1), "
            "(1405, 14, '22%', 0), (1501, 15, 'inna kategoria', 1)");
        CrmSql("insert into dba.SLOWNIK_EXT (SOE_ID_SLO, SOE_EXID) values (1401, '23'), "
               "(1402, '8'), (1403, '5'), (1404, '0'), (1405, '22'), (1501, '7')");
        CrmSql("insert into dba.SORT_TOW (SRT_ID, SRT_NAZWA) values (1, 'Alfabetycznie'), "
               "(2, 'Według obrotów')");
        CrmSql("insert into dba.SRT_T3 (ST3_ID_SRT, ST3_ID_T3, ST3_SORT) values (1, 1, 4), "
               "(1, 2, 9), (2, 1, 1)");
        CrmSql("insert into dba.GRUPA_T3 (GRT_ID, GRT_NAZWA) values (1, 'Wszystkie produkty')");
        CrmSql("insert into dba.GT3_T3 (GTT_ID_GRUPA_T3, GTT_ID_T3, GTT_SORT) values (1, 1, 7)");
        CrmSql("insert into dba.Rep (REP_ID, REP_EXID, REP_IMIE, REP_NAZWISKO, REP_AKTYW) values "
               "(1, 'R1', 'Anna', 'Nowak', 1), (2, 'R2', 'Piotr', 'Wiśniewski', 1), "
               "(3, 'R3', 'Ewa', 'Zając', 1), (4, 'R4', 'Jan', 'Kowal', 0)");
    }
    void SetRange(int table, std::optional<int> min, std::optional<int> max) {
        CrmSql("delete from dba.Zakres where ZAK_ID_Rep = 0 and ZAK_Tabela = " +
               std::to_string(table));
        CrmSql("insert into dba.Zakres (ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max) values (0, " +
               std::to_string(table) + ", " + (min ? std::to_string(*min) : "NULL") + ", " +
               (max ? std::to_string(*max) : "NULL") + ")");
    }
    void DropRange(int table) {
        CrmSql("delete from dba.Zakres where ZAK_Tabela = " + std::to_string(table));
    }
    core::Variant RangeMin(int table) {
        return Scalar(Crm(),
                      "select ZAK_Min from dba.Zakres where ZAK_ID_Rep = 0 and ZAK_Tabela = " +
                          std::to_string(table));
    }
    // A unit in the CRM.
    void AddCrmUnit(int id, const std::string& exid, const std::string& name,
                    const std::string& description, int active = 1) {
        CrmSql("insert into dba.Jednostka (JED_ID, JED_EXID, JED_NAZWA, JED_OPIS, JED_AKTYW) "
               "values (" +
               std::to_string(id) + ", " + Quote(exid) + ", " + Quote(name) + ", " +
               Quote(description) + ", " + std::to_string(active) + ")");
    }
    // A product in the CRM (under brand `brand`).
    void AddCrmProduct(int id, const std::string& exid, const std::string& name, int sort,
                       int active = 1, int brand = 1) {
        CrmSql(
            "insert into dba.Towar3 (TO3_ID, TO3_ID_TO2, TO3_NAZWA, TO3_OPIS, TO3_SORT, TO3_EXID, "
            "TO3_AKTYW, TO3_NUM1, TO3_NUM2, TO3_ISBN) values (" +
            std::to_string(id) + ", " + std::to_string(brand) + ", " + Quote(name) + ", " +
            Quote(name) + ", " + std::to_string(sort) + ", " + Quote(exid) + ", " +
            std::to_string(active) + ", 1.5, 2.5, '978-83')");
    }

    // Counts of the CRM's product tables, all in one text.
    std::string CrmCounts() {
        std::string out;
        for (const char* table : {"dba.Towar1", "dba.Towar2", "dba.Towar3", "dba.Jednostka",
                                  "dba.TOW3_JEDNOSTKA", "dba.VAT_TOWAR3", "dba.SRT_T3",
                                  "dba.GT3_T3", "dba.SMS", "dba.SMS_REP", "dba.TOWAR3_STAN"})
            out += std::string(table) + "=" + std::to_string(Count(Crm(), table)) + " ";
        return out;
    }
    std::string RangeMins() {
        std::string out;
        for (const RangeRow& r : FixtureRanges)
            out += std::to_string(r.Table) + ":" + RangeMin(r.Table).ToString() + " ";
        return out;
    }

    // ---- Exchange objects with the program's connections and context.
    template <class T> void Prepare(T& object, bool crmSide) {
        object.Connection = crmSide ? &Crm() : &Erp();
        object.Context = &Environment().ObjectContext();
    }
    // A CRM product as the style sheet makes it from a product with one
    // unit "SZT." and one alternative unit "OPAK.".
    void FillProduct(objects::products::TCRMProductObject& p, const std::string& exid) {
        Prepare(p, true);
        p.EXID = exid;
        p.Nazwa = "Herbata czarna " + exid;
        p.Opis = "Herbata czarna " + exid;
        p.Nazwa_producenta = "Zakłady Herbaciane";
        p.Nazwa_marki = "Liściasta";
        p.StawkaVat = "23";
        p.StawkaVatEXID = "23";
        p.Aktywny = "1";
        p.Zamawialny = "1";
        p.Promocyjny = "0";
        p.PWKiU = "10.83.13";
        p.Jednostka_podstawowa = "szt.";
        p.Jednostka_podstawowaEXID = "SZT.";
        p.Jednostka_domyslna = "szt.";
        p.Jednostka_domyslnaEXID = "SZT.";
        p.Jednostki.Clear();
        AddUnit(p, "SZT.", "szt.", 1);
        AddUnit(p, "OPAK.", "opak.", 20);
    }
    static void AddUnit(objects::products::TCRMProductObject& p, const std::string& exid,
                        const std::string& name, double factor) {
        auto* u = p.Jednostki.Add();
        u->EXID = exid;
        u->Nazwa = name;
        u->Opis = name;
        u->Aktywna = "1";
        u->Przelicznik = factor;
    }
    // Stores a fresh product of `exid` (FillProduct, then `change`).
    bool
    StoreProduct(const std::string& exid,
                 const std::function<void(objects::products::TCRMProductObject&)>& change = {}) {
        objects::products::TCRMProductObject p;
        FillProduct(p, exid);
        if (change)
            change(p);
        return p.SaveToDB();
    }
    int CrmProductId(const std::string& exid) {
        const core::Variant v =
            Scalar(Crm(), "select TO3_ID from dba.Towar3 where TO3_EXID = " + Quote(exid));
        return v.IsNull() ? -1 : v.ToInt();
    }

private:
    int altUnitIds_ = 0;
    int attributeIds_ = 0;
    int queueIds_ = 0;
};

} // namespace pelmora::test
