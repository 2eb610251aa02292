// ERP invoice corrections that depend on each other after an interrupted
// run: a correction left in a work file runs before the correction of it
// that still waits in the exchange table, whichever stage its file reached.

#include "InvoicesFixture.h"

#include <gtest/gtest.h>

using namespace pelmora;
using exchange::zsFaktura;
using exchange::zsKorektaFaktury;
using test::invoices::ErpInvoice;
using test::invoices::ErpLine;

namespace {

constexpr int CorrectionType = 106;

class CorrectionOrderTest : public test::InvoicesFixture {
protected:
    // Correction `id` of document `of`: line 1 of product 2001 goes from 4 to 2.
    static ErpInvoice Correction(int id, const std::string& number, int of) {
        ErpInvoice d{id, number};
        d.Korekta = 1;
        d.CorrectedId = of;
        d.Gross = -23.37;
        d.Lines = {ErpLine{2001, -2, 4, 10, 5}};
        return d;
    }
    void StopThenCorrectTheCorrection(const std::string& leftover);
};

// The correction 802 of invoice 801 is stopped once its file named
// `leftover` is there; then the ERP corrects the correction (803) and the
// next run takes both.
void CorrectionOrderTest::StopThenCorrectTheCorrection(const std::string& leftover) {
    ErpInvoice invoice{801, "FP/1/2026"};
    invoice.Lines = {ErpLine{2001, 4, 0, 10, 5}};
    Add(invoice, 1);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));

    Add(Correction(802, "FPK/1/2026", 801), 2);
    Pump().OnEvents = [this, &leftover] {
        for (const std::string& f : WorkFiles())
            if (f.starts_with(leftover))
                Dm().StopRequested = true;
    };
    Run(zsKorektaFaktury);
    Pump().OnEvents = nullptr;
    Dm().StopRequested = false;
    ASSERT_EQ(WorkFiles().size(), 1u);
    ASSERT_TRUE(WorkFiles()[0].starts_with(leftover)) << WorkFiles()[0];

    Add(Correction(803, "FPK/2/2026", 802), 3);
    EXPECT_EQ(Run(zsKorektaFaktury), (Outcome{2, 2, 0})) << ::testing::PrintToString(Errors());
    EXPECT_EQ(CrmDocuments(CorrectionType),
              (std::vector<std::string>{"7001|FPK/1/2026|7000|1|-23,37",
                                        "7002|FPK/2/2026|7000|2|-23,37"}));
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(CorrectionOrderTest, ALeftoverSourceFileRunsBeforeTheCorrectionOfItFromTheDatabase) {
    StopThenCorrectTheCorrection("M2C_FakturaKorygujaca_ERP__");
}

TEST_F(CorrectionOrderTest, ALeftoverTargetFileRunsBeforeTheCorrectionOfItFromTheDatabase) {
    StopThenCorrectTheCorrection("M2C_FakturaKorygujaca_CRM__");
}

} // namespace
