// What the CRM-to-ERP queue collects from the CRM for each kind, and what it
// does with a kind it does not serve.

#include "SalesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pelmora;
using exchange::zsFaktura;
using exchange::zsKasaPrzyjela;
using exchange::zsZamowienie;
using test::sales::CrmOrder;
using test::sales::CrmPayment;
using test::sales::Guid;

namespace {

class SalesQueueTest : public test::SalesFixture {
protected:
    // The ObjectIds the queue of `kind` collects from the CRM, sorted.
    std::vector<std::string> Collected(exchange::t_zlecenie_sp kind) {
        auto q = NewC2M(kind);
        EXPECT_TRUE(q->CollectItems());
        std::vector<std::string> ids;
        for (int i = 0; i < q->DatabaseItemCount; ++i)
            ids.push_back(q->Item(i).ObjectId);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(SalesQueueTest, EachKindCollectsItsDocumentsNotYetPassedOn) {
    struct {
        int Task, Status;
    } documents[] = {{1, 2}, {4, 2}, {1, 3}, {1, 1}, {2, 1}, {2, 2}, {2, 3}};
    int n = 70;
    for (const auto& d : documents) {
        CrmOrder o{Guid(++n), "D/" + std::to_string(n)};
        o.TaskType = d.Task;
        o.Status = d.Status;
        Add(o);
    }
    Add(CrmPayment{Guid(81), "KP/81/2026"});
    CrmPayment passed{Guid(82), "KP/82/2026"};
    passed.Status = 3;
    Add(passed);

    // Orders: tasks of type 1 or 4 in status 2; invoices: type 2 not in
    // status 3; cash receipts: not in status 3. GUIDs as the CRM keeps them.
    EXPECT_EQ(Collected(zsZamowienie), (std::vector<std::string>{Guid(71), Guid(72)}));
    EXPECT_EQ(Collected(zsFaktura), (std::vector<std::string>{Guid(75), Guid(76)}));
    EXPECT_EQ(Collected(zsKasaPrzyjela), std::vector<std::string>{Guid(81)});
}

TEST_F(SalesQueueTest, AKindTheQueueDoesNotServeDoesNothing) {
    Add(CrmOrder{Guid(91), "ZAM/91/2026"});
    auto q = NewQueue<objects::sales::TC2MZlecenieSPListQueue>("CRM_Zamowienie",
                                                               exchange::zsKorektaFaktury);
    q->Process();
    EXPECT_EQ(Dm().Progress().Total(), 0);
    EXPECT_EQ(OrderStatus(Guid(91)), "2");
    EXPECT_TRUE(WorkFiles().empty());
}

} // namespace
