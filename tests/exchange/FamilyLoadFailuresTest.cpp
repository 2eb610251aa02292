// A truncated exchange file left in the work directory, for every family's
// queue on a started program: its failed import names the file and the cause
// in an error entry, and no reading of it gives two entries.
#include "support/FamilyFixture.h"

#include "objects/products/M2CJednostkaListQueue.h"
#include "objects/products/M2CProduktListQueue.h"
#include "objects/receivables/M2CNaleznoscListQueue.h"
#include "objects/sales/C2MZlecenieSPListQueue.h"
#include "objects/sales/M2CZlecenieSPEXIDListQueue.h"
#include "objects/sales/M2CZlecenieSPListQueue.h"
#include "objects/warehouse/C2MDokMagListQueue.h"
#include "objects/warehouse/M2CDokMagEXIDListQueue.h"
#include "objects/warehouse/M2CDokMagListQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pelmora;
using core::LogLevel;
using namespace pelmora::exchange; // the kinds

namespace {

class FamilyLoadFailuresTest : public test::FamilyFixture {
protected:
    // Runs the queue of class Q with the rules entry and kinds given.
    template <class Q>
    std::function<void()> Runner(const char* entry, t_zlecenie_sp sales = zsUnDef,
                                 t_dokument_mag warehouse = dmUnDef) {
        return [=, this] { NewQueue<Q>(entry, sales, warehouse)->Process(); };
    }
};

TEST_F(FamilyLoadFailuresTest, ATruncatedTargetFileOfEveryFamilyIsNamedWithItsCause) {
    struct Case {
        const char* RulesEntry;
        std::string TargetName; // the rules' target name of the queue
        // Entries that name the file: the collection reads it for its key and
        // the import reads it again; a class that reports an unreadable file
        // itself does so at both, the others at the import.
        size_t Entries;
        std::function<void()> Run;
    };
    // The warehouse issues are collected from the ERP only from this date on.
    Exec(Crm(), "insert into dba.SYS_REGISTRY values ('interfejs_wymiana_dokument_wz', "
                "'2026-01-05')");
    using namespace objects;
    const std::vector<Case> cases = {
        {"ERP_Produkt", "M2C_Produkt_CRM", 1,
         Runner<products::TM2CProduktListQueue>("ERP_Produkt")},
        {"ERP_Jednostka", "M2C_Jednostka_CRM", 1,
         Runner<products::TM2CJednostkaListQueue>("ERP_Jednostka")},
        {"ERP_Naleznosc", "M2C_Naleznosc_CRM", 1,
         Runner<receivables::TM2CNaleznoscListQueue>("ERP_Naleznosc")},
        {"ERP_EXID_WydanieZMagazynu", "M2C_EXID_WydanieZMagazynu_CRM", 1,
         Runner<warehouse::TM2CDokMagEXIDListQueue>("ERP_EXID_WydanieZMagazynu", zsUnDef,
                                                    dmWydanieZMagazynu)},
        {"ERP_EXID_Faktura", "M2C_EXID_Faktura_CRM", 2,
         Runner<sales::TM2CZlecenieSPEXIDListQueue>("ERP_EXID_Faktura", zsFaktura)},
        {"ERP_Faktura", "M2C_Faktura_CRM", 2,
         Runner<sales::TM2CZlecenieSPListQueue>("ERP_Faktura", zsFaktura)},
        {"CRM_Faktura", "C2M_Faktura_ERP", 2,
         Runner<sales::TC2MZlecenieSPListQueue>("CRM_Faktura", zsFaktura)},
        {"ERP_WydanieZMagazynu", "M2C_WydanieZMagazynu_CRM", 2,
         Runner<warehouse::TM2CDokMagListQueue>("ERP_WydanieZMagazynu", zsUnDef,
                                                dmWydanieZMagazynu)},
        {"CRM_WydanieZMagazynu", "C2M_WydanieZMagazynu_ERP", 2,
         Runner<warehouse::TC2MDokMagListQueue>("CRM_WydanieZMagazynu", zsUnDef,
                                                dmWydanieZMagazynu)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RulesEntry);
        const std::string name = c.TargetName + "__{OBCIETY}.xml";
        test::WriteFileBytes(WorkDir() / name,
                             "<?xml version=\"1.0\"?>\n<classes><class classname=\"T");
        const size_t from = EntryCount();
        c.Run();
        std::vector<std::string> naming;
        for (const std::string& e : Errors(from))
            if (e.find(name) != std::string::npos)
                naming.push_back(e);
        EXPECT_EQ(naming.size(), c.Entries) << ::testing::PrintToString(Errors(from));
        for (const std::string& e : naming) {
            const std::string head = "Nie można odczytać pliku wymiany " + name + ": ";
            EXPECT_TRUE(e.starts_with(head)) << e;
            EXPECT_GT(e.size(), head.size()) << "the cause follows the name";
        }
        EXPECT_TRUE(std::filesystem::exists(WorkDir() / name)) << "a failed item keeps its file";
        std::filesystem::remove(WorkDir() / name);
    }
}

// A target file that gives one property twice is refused, not read with
// whichever value came last: the entry names the file and the property, and
// the file stays.
TEST_F(FamilyLoadFailuresTest, APropertyGivenTwiceRefusesTheFileNamingTheProperty) {
    using namespace objects;
    const struct {
        const char* TargetName;
        const char* TargetClass;
        std::function<void()> Run;
    } cases[] = {
        {"M2C_Faktura_CRM", "TCRMZlecenieSPObject",
         Runner<sales::TM2CZlecenieSPListQueue>("ERP_Faktura", zsFaktura)},
        {"C2M_Faktura_ERP", "TERPZlecenieSPObject",
         Runner<sales::TC2MZlecenieSPListQueue>("CRM_Faktura", zsFaktura)},
        {"C2M_WydanieZMagazynu_ERP", "TERPDokumentMagObject",
         Runner<warehouse::TC2MDokMagListQueue>("CRM_WydanieZMagazynu", zsUnDef,
                                                dmWydanieZMagazynu)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.TargetName);
        const std::string name = std::string(c.TargetName) + "__{DWA_EXID}.xml";
        const std::string cls = c.TargetClass;
        test::WriteFileBytes(WorkDir() / name,
                             "<?xml version=\"1.0\"?>\n<classes><class classname=\"" + cls +
                                 "\" name=\"" + cls +
                                 "\"><properties><property name=\"EXID\" type=\"String\">1"
                                 "</property><property name=\"EXID\" type=\"String\">2</property>"
                                 "</properties></class></classes>\n");
        const size_t from = EntryCount();
        c.Run();
        bool named = false;
        for (const std::string& e : Errors(from))
            named = named || (e.find(name) != std::string::npos &&
                              e.find("\"EXID\"") != std::string::npos);
        EXPECT_TRUE(named) << ::testing::PrintToString(Errors(from));
        EXPECT_TRUE(std::filesystem::exists(WorkDir() / name));
        std::filesystem::remove(WorkDir() / name);
    }
}

} // namespace
