// The product and unit queues on real embedded databases, real files and the
// deployed style sheets: the key round trip and the strict load of each
// queue's files, whole runs, resumption after a stop or a refusal, and one
// run through the driver on the demo data.

#include "ProductsFixture.h"

#include "app/EmbeddedInstallation.h"
#include "app/SettingsFile.h"
#include "objects/products/M2CJednostkaListQueue.h"
#include "objects/products/M2CProduktListQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace pelmora;
using objects::products::TCRMJednostkaObject;
using objects::products::TCRMProductObject;
using objects::products::TERPJednostkaObject;
using objects::products::TERPProductObject;
using objects::products::TM2CJednostkaListQueue;
using objects::products::TM2CProduktListQueue;
using test::ErpProduct;

namespace fs = std::filesystem;

namespace {

// The work files whose names contain `mark`.
std::vector<std::string> FilesWith(const std::vector<std::string>& files, const std::string& mark) {
    std::vector<std::string> out;
    for (const std::string& f : files)
        if (f.find(mark) != std::string::npos)
            out.push_back(f);
    return out;
}

class ProductQueues : public test::ProductsFixture {
protected:
    void SetUp() override {
        ProductsFixture::SetUp();
        SetUpCrm();
    }
    std::unique_ptr<TM2CProduktListQueue> ProductQueue() {
        return NewQueue<TM2CProduktListQueue>("ERP_Produkt");
    }
    std::unique_ptr<TM2CJednostkaListQueue> UnitQueue() {
        return NewQueue<TM2CJednostkaListQueue>("ERP_Jednostka");
    }
    // Writes the ERP product file of `id` as an earlier run left it.
    std::string LeaveProductFile(int id, const std::string& name) {
        TERPProductObject o;
        Prepare(o, false);
        o.KolejkaId = "1";
        o.ID = std::to_string(id);
        EXPECT_TRUE(o.LoadFromDB());
        PutObjectFile(name, o);
        return name;
    }
    std::string LeaveUnitFile(const std::string& unit, const std::string& alt,
                              const std::string& product, const std::string& name) {
        TERPJednostkaObject o;
        o.KolejkaId = "1";
        o.Jednostka = unit;
        o.JednostkaAlt = alt;
        o.Produkt = product;
        o.Przelicznik = 6.0;
        PutObjectFile(name, o);
        return name;
    }
    // Herbata 2001 (two alternative units, one of them the base unit again
    // in other letters), Kawa 2002 without a brand, pending twice.
    void AddTwoProducts() {
        ErpProduct tea = test::Product(2001, "Herbata czarna liściasta", "opak.");
        tea.Brand = "Leśna Polana";
        tea.AltUnits = {{"karton", 24}, {"OPAK.", 1}, {"zgrzewka", 6}};
        AddErpProduct(tea);
        ErpProduct coffee = test::Product(2002, "Kawa ziarnista 1 kg", "kg");
        coffee.Vat = 8.0;
        AddErpProduct(coffee);
        Pending(2002);
    }
};

TEST_F(ProductQueues, AProductFileKeepsItsKeyThroughTheStyleSheetAndHoldsOnlyKnownProperties) {
    AddTwoProducts();
    auto q = ProductQueue();
    const std::string file = LeaveProductFile(2001, "M2C_Produkt_ERP__{A}.xml");
    const auto trip = RoundTrip(*q, file);
    ASSERT_TRUE(trip.Transformed) << testing::PrintToString(Errors());
    EXPECT_EQ(trip.SourceKey, exchange::TItemKey{"2001"});
    EXPECT_EQ(trip.TargetKey, trip.SourceKey);
    EXPECT_TRUE(trip.UnknownTargetProperties.empty())
        << testing::PrintToString(trip.UnknownTargetProperties);

    TCRMProductObject p;
    p.XmlFilePath = (WorkDir() / trip.TargetFile).string();
    ASSERT_TRUE(p.LoadFromXML());
    EXPECT_TRUE(p.ID.IsEmpty());
    EXPECT_EQ(p.Nazwa.ToString(), "Herbata czarna liściasta");
    EXPECT_EQ(p.Opis.ToString(), "Herbata czarna liściasta");
    EXPECT_TRUE(p.Nazwa_producenta.IsEmpty());
    EXPECT_EQ(p.Nazwa_marki.ToString(), "Leśna Polana");
    EXPECT_EQ(p.StawkaVat.ToString(), "23");
    EXPECT_EQ(p.StawkaVatEXID.ToString(), "23");
    EXPECT_TRUE(p.Sort.IsEmpty());
    EXPECT_EQ(p.Aktywny.ToString(), "1");
    EXPECT_EQ(p.Zamawialny.ToString(), "1");
    EXPECT_EQ(p.Promocyjny.ToString(), "0");
    EXPECT_EQ(p.PWKiU.ToString(), "15.81.11");
    EXPECT_EQ(p.Jednostka_podstawowa.ToString(), "opak.");
    EXPECT_EQ(p.Jednostka_podstawowaEXID.ToString(), "OPAK.");
    EXPECT_EQ(p.Jednostka_domyslnaEXID.ToString(), "OPAK.");
    // The base unit, then the alternative units that differ from it.
    ASSERT_EQ(p.Jednostki.Count(), 3);
    const struct {
        const char *Exid, *Name;
        double Factor;
    } units[] = {{"OPAK.", "opak.", 1}, {"KARTON", "karton", 24}, {"ZGRZEWKA", "zgrzewka", 6}};
    for (int i = 0; i < 3; ++i) {
        const auto& u = *p.Jednostki.Items(i);
        EXPECT_EQ(u.EXID.ToString(), units[i].Exid);
        EXPECT_EQ(u.Nazwa.ToString(), units[i].Name);
        EXPECT_EQ(u.Opis.ToString(), units[i].Name);
        EXPECT_EQ(u.Aktywna.ToString(), "1");
        EXPECT_EQ(u.Przelicznik.ToDouble(), units[i].Factor);
        EXPECT_TRUE(u.KodKreskowy.IsEmpty());
        EXPECT_EQ(u.Id.ToInt(), 0);
    }

    // Without a brand the CRM gets none (and uses its default).
    const auto plain = RoundTrip(*q, LeaveProductFile(2002, "M2C_Produkt_ERP__{B}.xml"));
    TCRMProductObject coffee;
    coffee.XmlFilePath = (WorkDir() / plain.TargetFile).string();
    ASSERT_TRUE(coffee.LoadFromXML());
    EXPECT_TRUE(coffee.Nazwa_marki.IsEmpty());
    EXPECT_EQ(coffee.StawkaVatEXID.ToString(), "8");
    EXPECT_EQ(coffee.Jednostki.Count(), 1);
}

TEST_F(ProductQueues, AUnitFileKeepsItsKeyThroughTheStyleSheetAndHoldsOnlyKnownProperties) {
    auto q = UnitQueue();
    TERPJednostkaObject u;
    Prepare(u, false);
    u.KolejkaId = "1";
    u.Jednostka = "opak.";
    u.JednostkaAlt = "karton ś";
    u.Produkt = "2001";
    u.Przelicznik = 24.0;
    u.XmlFilePath = (WorkDir() / "M2C_Jednostka_ERP__{A}.xml").string();
    ASSERT_TRUE(u.LoadFromDB());
    ASSERT_TRUE(u.SaveToXML());
    const auto trip = RoundTrip(*q, "M2C_Jednostka_ERP__{A}.xml");
    ASSERT_TRUE(trip.Transformed);
    EXPECT_EQ(trip.SourceKey, (exchange::TItemKey{"OPAK.", "KARTON Ś", "2001"}));
    EXPECT_EQ(trip.TargetKey, trip.SourceKey);
    EXPECT_TRUE(trip.UnknownTargetProperties.empty())
        << testing::PrintToString(trip.UnknownTargetProperties);
    TCRMJednostkaObject c;
    c.XmlFilePath = (WorkDir() / trip.TargetFile).string();
    ASSERT_TRUE(c.LoadFromXML());
    EXPECT_EQ(c.JednostkaEXID.ToString(), "KARTON Ś");
    EXPECT_EQ(c.ProduktEXID.ToString(), "2001");
    EXPECT_EQ(c.Aktywna.ToString(), "1");
    EXPECT_EQ(c.Przelicznik.ToDouble(), 24.0);
    EXPECT_TRUE(c.KodKreskowy.IsEmpty());
    EXPECT_TRUE(c.JednostkaId.IsEmpty());
}

TEST_F(ProductQueues, PendingProductsGoIntoTheCrmOnceAndLeaveTheExchangeTable) {
    AddTwoProducts();
    AddErpProduct(test::Product(2003, "Cukier", "kg"), false); // not pending
    Pending(2001, "FAKTURA");                                  // another kind
    auto q = ProductQueue();
    q->Process();
    // Pending twice is still one product.
    EXPECT_EQ(q->DatabaseItemCount, 2);
    EXPECT_EQ(Dm().Progress().Processed(), 2) << testing::PrintToString(Errors());
    EXPECT_EQ(Dm().Progress().Failed(), 0);
    EXPECT_EQ(
        Rows(Crm(), "select TO3_EXID, TO3_NAZWA, TO3_SLO_ST_VAT from dba.Towar3 order by TO3_ID"),
        (std::vector<std::string>{"2001|Herbata czarna liściasta|1401",
                                  "2002|Kawa ziarnista 1 kg|1402"}));
    EXPECT_EQ(Rows(Crm(), "select TO2_NAZWA from dba.Towar2 order by TO2_ID"),
              (std::vector<std::string>{"Leśna Polana", "Domyślna"}));
    EXPECT_EQ(Count(Crm(), "dba.Jednostka"), 4); // OPAK., KARTON, ZGRZEWKA, KG
    EXPECT_EQ(Count(Crm(), "dba.TOW3_JEDNOSTKA"), 4);
    EXPECT_EQ(Count(Crm(), "dba.TOWAR3_STAN"), 3 * 3 + 3 * 1);
    EXPECT_EQ(Count(Crm(), "dba.SMS"), 2);
    EXPECT_EQ(PendingRows(2001) + PendingRows(2002), 0);
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych"), 1); // the other kind stays
    EXPECT_TRUE(WorkFiles().empty());

    // Nothing is pending any more; a product pending again is updated.
    Pending(2001);
    const std::string links = CrmCounts();
    auto again = ProductQueue();
    again->Process();
    EXPECT_EQ(again->DatabaseItemCount, 1);
    EXPECT_EQ(CrmCounts(), links);
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ProductQueues, ALeftoverFileOfAPendingProductIsDroppedForAFreshExport) {
    AddTwoProducts();
    LeaveProductFile(2001, "M2C_Produkt_ERP__{OLD}.xml");
    // The file of a product no longer pending is taken up as it stands.
    AddErpProduct(test::Product(2005, "Kakao", "opak."), false);
    LeaveProductFile(2005, "M2C_Produkt_ERP__{LEFT}.xml");
    auto q = ProductQueue();
    q->Process();
    EXPECT_EQ(q->DatabaseItemCount, 2);
    EXPECT_EQ(q->Items.size(), 3u);
    EXPECT_EQ(Dm().Progress().Processed(), 3);
    EXPECT_EQ(Count(Crm(), "dba.Towar3"), 3);
    EXPECT_EQ(Count(Crm(), "dba.SMS"), 3);
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ProductQueues, AStopAfterTheExportIsResumedFromTheFileWithoutTheDatabase) {
    AddTwoProducts();
    // Stop as soon as the first source file is on disk.
    Pump().OnEvents = [this] {
        if (!FilesWith(WorkFiles(), "M2C_Produkt_ERP").empty())
            Dm().StopRequested = true;
    };
    ProductQueue()->Process();
    Pump().OnEvents = nullptr;
    Dm().StopRequested = false;
    EXPECT_EQ(FilesWith(WorkFiles(), "M2C_Produkt_ERP").size(), 1u);
    EXPECT_EQ(PendingRows(2001), 0); // its file is on disk
    EXPECT_EQ(Count(Crm(), "dba.Towar3"), 0);

    auto q = ProductQueue();
    q->Process();
    EXPECT_EQ(q->DatabaseItemCount, 1); // 2002 only
    EXPECT_EQ(q->Items.size(), 2u);
    EXPECT_EQ(Dm().Progress().Processed(), 2);
    EXPECT_EQ(Count(Crm(), "dba.Towar3"), 2);
    EXPECT_EQ(Count(Crm(), "dba.SMS"), 2);
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ProductQueues, AProductTheCrmRefusesWaitsInItsFileUntilTheCrmTakesIt) {
    ErpProduct p = test::Product(2001, "Herbata owocowa");
    p.Vat = 22.0; // no longer an active rate
    AddErpProduct(p);
    ProductQueue()->Process();
    EXPECT_EQ(Dm().Progress().Failed(), 1);
    EXPECT_TRUE(
        LoggedPart(core::LogLevel::Error,
                   "Nie znaleziono stawki VAT o EXID 22 w słowniku\r\nProdukt nie został dodany."));
    EXPECT_EQ(PendingRows(2001), 0);
    EXPECT_EQ(FilesWith(WorkFiles(), "M2C_Produkt_CRM").size(), 1u);
    EXPECT_EQ(CrmCounts(), "dba.Towar1=0 dba.Towar2=0 dba.Towar3=0 dba.Jednostka=0 "
                           "dba.TOW3_JEDNOSTKA=0 dba.VAT_TOWAR3=0 dba.SRT_T3=3 dba.GT3_T3=1 "
                           "dba.SMS=0 dba.SMS_REP=0 dba.TOWAR3_STAN=0 ");

    CrmSql("update dba.Slownik set SLO_AKTYW = 1 where SLO_ID = 1405");
    auto q = ProductQueue();
    q->Process();
    EXPECT_EQ(q->DatabaseItemCount, 0);
    EXPECT_EQ(Dm().Progress().Processed(), 1);
    EXPECT_EQ(Rows(Crm(), "select TO3_EXID, TO3_SLO_ST_VAT from dba.Towar3"),
              std::vector<std::string>{"2001|1405"});
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ProductQueues, TheUnitQueueMakesOneItemPerAlternativeUnitOfAPendingProduct) {
    AddTwoProducts(); // 2001 has three alternative units, 2002 none
    auto q = UnitQueue();
    q->Process();
    ASSERT_EQ(q->DatabaseItemCount, 3);
    EXPECT_TRUE(Logged(core::LogLevel::Info, "Liczba elementów: 3"));
    const auto& first = q->Item(0);
    EXPECT_EQ(first.QueueId, "1");
    EXPECT_EQ(first.Unit, "opak.");
    EXPECT_EQ(first.AltUnit, "karton");
    EXPECT_EQ(first.ProductId, "2001");
    EXPECT_EQ(first.Przelicznik.ToDouble(), 24.0);
    // The CRM has no product 2001 yet: each pair is refused and its file kept.
    EXPECT_EQ(Dm().Progress().Failed(), 3);
    EXPECT_TRUE(LoggedPart(core::LogLevel::Error, "Nie znaleziono ID produktu o EXID 2001"));
    EXPECT_EQ(FilesWith(WorkFiles(), "M2C_Jednostka_CRM").size(), 3u);
    EXPECT_EQ(PendingRows(2001), 1); // units do not take a product out of the table

    // The product queue brings the product and its units; the unit files
    // left behind then go in, each once.
    ProductQueue()->Process();
    auto again = UnitQueue();
    again->Process();
    EXPECT_EQ(again->DatabaseItemCount, 0);
    EXPECT_EQ(again->Items.size(), 3u);
    EXPECT_EQ(Dm().Progress().Processed(), 3) << testing::PrintToString(Errors());
    EXPECT_TRUE(WorkFiles().empty());
    const int product = CrmProductId("2001");
    EXPECT_EQ(Rows(Crm(), "select j.JED_EXID from dba.TOW3_JEDNOSTKA t join dba.Jednostka j on "
                          "j.JED_ID = t.TJD_ID_JEDN where t.TJD_ID_TOW3 = " +
                              std::to_string(product) + " order by j.JED_EXID"),
              (std::vector<std::string>{"KARTON", "OPAK.", "ZGRZEWKA"}));
}

TEST_F(ProductQueues, ALeftoverUnitFileIsTheItemOfItsPendingUnitWhateverTheCaseOfItsLetters) {
    AddTwoProducts();
    // Written by an earlier run: the object upper-cased the units.
    LeaveUnitFile("OPAK.", "KARTON", "2001", "M2C_Jednostka_ERP__{OLD}.xml");
    LeaveUnitFile("KG", "WOREK", "2002", "M2C_Jednostka_ERP__{LEFT}.xml");
    auto q = UnitQueue();
    ASSERT_TRUE(q->CollectItems());
    EXPECT_EQ(q->DatabaseItemCount, 3);
    // The file of 2001/karton is superseded; that of 2002/worek is not pending.
    EXPECT_EQ(q->Items.size(), 4u);
    EXPECT_EQ(FilesWith(WorkFiles(), "M2C_Jednostka_ERP"),
              std::vector<std::string>{"M2C_Jednostka_ERP__{LEFT}.xml"});
}

TEST_F(ProductQueues, AnUnreadableLeftoverFileFailsOnlyItsItem) {
    AddTwoProducts();
    test::WriteFileBytes(WorkDir() / "M2C_Produkt_CRM__{BROKEN}.xml", "<classes><class");
    auto q = ProductQueue();
    q->Process();
    EXPECT_EQ(Dm().Progress().Processed(), 2);
    EXPECT_EQ(Dm().Progress().Failed(), 1);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"M2C_Produkt_CRM__{BROKEN}.xml"});
}

// ---- One run through the driver on the demo data.

class ProductsDemoRun : public test::ProductsFixture {
protected:
    void SetUp() override {
        ProductsFixture::SetUp();
        // The fixture's attribute definitions are the demo's too.
        ErpSql("delete from CDN.DefAtrybuty");
        LoadDemoData();
    }
};

TEST_F(ProductsDemoRun, TheDriverRunsBothQueuesAndExplainsTheTwoRefusals) {
    const app::ProcessingRunResult result = RunKinds(app::ERP_Produkt);
    EXPECT_TRUE(result.Started);
    EXPECT_EQ(result.ProcessedItems, 6) << testing::PrintToString(Errors());
    EXPECT_EQ(result.FailedItems, 2);
    EXPECT_TRUE(
        LoggedPart(core::LogLevel::Error,
                   "Produkt CRMID=\"\" ERPID=\"2008\" \r\nPole \"Nazwa\" nie moze byc puste"));
    EXPECT_TRUE(LoggedPart(core::LogLevel::Error, "ERPID=\"2007\" \r\nNie znaleziono stawki VAT o "
                                                  "EXID 22 w słowniku"));
    EXPECT_EQ(Rows(Crm(), "select t3.TO3_EXID, t3.TO3_NAZWA, t2.TO2_NAZWA, t1.TO1_NAZWA, "
                          "t3.TO3_AKTYW from dba.Towar3 t3 join dba.Towar2 t2 on t2.TO2_ID = "
                          "t3.TO3_ID_TO2 join dba.Towar1 t1 on t1.TO1_ID = t2.TO2_ID_TO1 order by "
                          "t3.TO3_EXID"),
              (std::vector<std::string>{"2001|Chleb żytni razowy 500 g|Złoty Kłos|Domyślny|1",
                                        "2002|Mąka pszenna typ 650|Złoty Kłos|Domyślny|1",
                                        "2003|Masło ekstra 82% 200 g|Mleczna Dolina|Domyślny|1",
                                        "2004|Sok jabłkowy tłoczony 1 l|Leśna Polana|Domyślny|1",
                                        "2005|Śledź w oleju 300 g|Bałtycka Ryba|Domyślny|0",
                                        "2006|Ściereczka z mikrofibry|Domyślna|Domyślny|1"}));
    // Five new products, each announced to every active representative of the
    // demo (other families' demo files add representatives of their own).
    EXPECT_EQ(Count(Crm(), "dba.SMS"), 5);
    const int active = Count(Crm(), "dba.Rep", "REP_AKTYW = 1");
    EXPECT_GE(active, 3);
    EXPECT_EQ(Count(Crm(), "dba.SMS_REP"), 5 * active);
    EXPECT_EQ(Count(Crm(), "dba.SMS_REP", "SMSR_ID_REP = 14"), 0);
    // Product 2001 got its crate; nothing else of it is new.
    EXPECT_EQ(Count(Crm(), "dba.TOW3_JEDNOSTKA", "TJD_ID_TOW3 = 1"), 2);
    EXPECT_EQ(Count(Crm(), "dba.TOWAR3_STAN", "TST_ID_TOW3 = 1"), 0);
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych", "Typ_obiektu = 'PRODUKT'"), 0);
    // The two refused products wait in their files.
    EXPECT_EQ(FilesWith(WorkFiles(), "M2C_Produkt_CRM").size(), 2u);
    EXPECT_EQ(WorkFiles().size(), 2u);
}

} // namespace
