// The CRM-to-ERP queue's files through the deployed style sheets: the key
// round trip of every kind (the target file's key, as the queue compares
// keys, equals the source file's), the strict load of the target file, and
// the values the ERP document gets where the CRM document names none.

#include "SalesFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pelmora;
using exchange::zsFaktura;
using exchange::zsKasaPrzyjela;
using exchange::zsZamowienie;
using objects::sales::TERPZlecenieSPObject;
using test::sales::CrmOrder;
using test::sales::CrmPayment;
using test::sales::Guid;

namespace {

class SalesStyleSheetTest : public test::SalesFixture {
protected:
    // Exports the CRM document `guid` of `kind` as the queue does and takes
    // its file through the kind's style sheet; the ERP object read back from
    // the target file.
    std::unique_ptr<TERPZlecenieSPObject> Through(exchange::t_zlecenie_sp kind,
                                                  const std::string& guid, KeyRoundTrip& trip) {
        auto q = NewC2M(kind);
        objects::sales::RObiektZlecenieSP item;
        item.ObjectId = guid;
        EXPECT_TRUE(q->ExportSource(item));
        trip = RoundTrip(*q, item.FileName);
        auto erp = NewErp();
        erp->XmlFilePath = (WorkDir() / trip.TargetFile).string();
        EXPECT_TRUE(erp->LoadFromXML());
        return erp;
    }
};

TEST_F(SalesStyleSheetTest, EveryKindKeepsItsKeyAndEveryPropertyItsName) {
    CrmOrder order{Guid(11), "ZAM/1/2026"};
    Add(order);
    CrmOrder invoice{Guid(12), "FA/1/2026"};
    invoice.TaskType = 2;
    Add(invoice);
    CrmPayment payment{Guid(13), "KP/1/2026"};
    Add(payment);
    for (const auto& [kind, guid] :
         {std::pair{zsZamowienie, order.Guid}, std::pair{zsFaktura, invoice.Guid},
          std::pair{zsKasaPrzyjela, payment.Guid}}) {
        KeyRoundTrip trip;
        auto erp = Through(kind, guid, trip);
        ASSERT_TRUE(trip.Transformed) << guid;
        EXPECT_EQ(trip.SourceKey, exchange::TItemKey{guid});
        EXPECT_EQ(trip.TargetKey, trip.SourceKey);
        EXPECT_TRUE(trip.UnknownTargetProperties.empty())
            << ::testing::PrintToString(trip.UnknownTargetProperties);
        EXPECT_EQ(erp->ZlecenieSP, kind);
        EXPECT_EQ(erp->EXID.ToString(), guid);
    }
}

TEST_F(SalesStyleSheetTest, AnInvoiceLeavesTheWarehouseOfItsRepAndItsLinesKeepTheirValues) {
    CrmOrder invoice{Guid(14), "FA/2/2026"};
    invoice.TaskType = 2;
    invoice.Rep = 16;
    invoice.Customer = test::sales::CustomerB;
    invoice.Lines = {{501, 5, 4.5, 0}, {503, 2, 7.25, 10}};
    Add(invoice);
    KeyRoundTrip trip;
    auto erp = Through(zsFaktura, invoice.Guid, trip);
    EXPECT_EQ(erp->Magazyn.ToString(), "16");
    EXPECT_EQ(erp->Numer.ToString(), "FA/2/2026");
    EXPECT_EQ(erp->KlientId.ToString(), "1002");
    EXPECT_EQ(erp->PlatnikId.ToString(), "1003");
    EXPECT_EQ(erp->SposobPlatnosci.ToString(), "Przelew");
    ASSERT_EQ(erp->Pozycje.Count(), 2);
    EXPECT_EQ(erp->Pozycje.Items(1)->ProduktID.ToString(), "2003");
    EXPECT_DOUBLE_EQ(erp->Pozycje.Items(1)->Ilosc.ToDouble(), 2);
    EXPECT_DOUBLE_EQ(erp->Pozycje.Items(1)->CenaJednostkowa.ToDouble(), 7.25);
    EXPECT_DOUBLE_EQ(erp->Pozycje.Items(1)->Rabat.ToDouble(), 10);
}

TEST_F(SalesStyleSheetTest, ACustomerWithoutPayerIsTheBuyer) {
    CrmOrder order{Guid(15), "ZAM/2/2026"};
    Add(order);
    KeyRoundTrip trip;
    auto erp = Through(zsZamowienie, order.Guid, trip);
    EXPECT_EQ(erp->KlientId.ToString(), "1001");
    EXPECT_TRUE(exchange::IsEmptyValue(erp->PlatnikId));
}

} // namespace
