#pragma once
// The family fixture with the tests' object kind: its tables, its style
// sheet and its rules, and helpers to put its files and read its outcome.

#include "db/EmbeddedDatabase.h"
#include "support/FamilyFixture.h"
#include "support/TestKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::test {

// One entry of ObjectRules.xml.
struct RulesEntry {
    std::string Entry;
    std::string ObjectName;
    std::string ErpLoad = TestSourceName;
    std::string CrmSave = TestTargetName;
    std::string Sheet = TestStyleSheet;
};

class ExchangeFixture : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        WriteFileBytes(StyleSheetDir() / TestStyleSheet, TestStyleSheetText);
        for (const char* sql : TestErpTables)
            Erp().Execute(sql);
        for (const char* sql : TestCrmTables)
            Crm().Execute(sql);
        TERPTestObject::LoadFromDBCalls = 0;
        TERPTestObject::AfterSave = nullptr;
        TERPTestObject::RaiseOnLoad = false;
    }
    void TearDown() override {
        TERPTestObject::AfterSave = nullptr;
        TERPTestObject::RaiseOnLoad = false;
    }

    // A good in the ERP and, when `pending`, its row in the exchange table.
    void AddGood(int id, const std::string& name, bool pending = true) {
        ErpSql("insert into CDN.TestTowary (TT_Id, TT_Nazwa) values (" + std::to_string(id) + ", '" +
            name + "')");
        if (pending)
            AddPending(id);
    }
    void AddPending(int id) {
        ErpSql("insert into CDN.TestKolejka (TK_IdObiektu) values (" + std::to_string(id) + ")");
    }
    void ErpSql(const std::string& sql) { Erp().Execute(sql); }
    void CrmSql(const std::string& sql) { Crm().Execute(sql); }

    // The CRM products as "EXID=Nazwa", in insertion order.
    std::vector<std::string> CrmProducts() {
        db::Query q(Crm(), "select TP_EXID, TP_Nazwa from dbo.TestProdukty");
        q.Open();
        std::vector<std::string> out;
        for (; !q.Eof(); q.Next())
            out.push_back(q.FieldByName("TP_EXID").ToString() + "=" +
                          q.FieldByName("TP_Nazwa").ToString());
        return out;
    }
    // Another program holding the CRM database's write lock (an open write
    // transaction) until it is rolled back or destroyed; the program's own
    // connection waits 50 ms for a lock instead of 5 s, so tests stay short.
    std::unique_ptr<db::Connection> HoldCrmWriteLock() {
        auto other = std::make_unique<db::Connection>();
        other->Open(db::EmbeddedConnectionString(installation_.Path(TestInstallation::DbFolder),
                                                 TestInstallation::CrmCatalog),
                    installation_.Path(""));
        other->BeginTransaction();
        other->Execute("insert into dbo.TestProdukty (TP_EXID, TP_Nazwa) values ('x', 'obcy')");
        Crm().Execute("PRAGMA busy_timeout = 50");
        return other;
    }
    int PendingCount() {
        db::Query q(Erp(), "select count(*) as N from CDN.TestKolejka");
        q.Open();
        return q.FieldByName("N").ToInt();
    }

    void PutSourceFile(const std::string& name, const std::string& id, const std::string& nazwa) {
        TERPTestObject o;
        o.ID = id;
        o.Nazwa = nazwa;
        PutObjectFile(name, o);
    }
    void PutTargetFile(const std::string& name, const std::string& exid, const std::string& nazwa) {
        TCRMTestObject o;
        o.EXID = exid;
        o.Nazwa = nazwa;
        PutObjectFile(name, o);
    }

    void WriteRules(const std::vector<RulesEntry>& entries) {
        auto s = Dm().CreateSerializer();
        for (const RulesEntry& e : entries) {
            exchange::TQueueObjectRules rules;
            rules.ObjectName = e.ObjectName;
            rules.ERPLoadName = e.ErpLoad;
            rules.CRMSaveName = e.CrmSave;
            rules.TransERPtoCRMName = e.Sheet;
            s->SaveObject(&rules, e.Entry);
        }
        ASSERT_TRUE(s->SaveToFile(RulesPath().string()));
    }

    // The test kind's queue on both connections with the kind's rules.
    std::unique_ptr<TM2CTestListQueue> NewTestQueue() {
        auto q = std::make_unique<TM2CTestListQueue>(Environment());
        q->CrmConnection = &Crm();
        q->ErpConnection = &Erp();
        q->Rules.ObjectName = "Towary testowe";
        q->Rules.ERPLoadName = TestSourceName;
        q->Rules.CRMSaveName = TestTargetName;
        q->Rules.TransERPtoCRMName = TestStyleSheet;
        return q;
    }

};

} // namespace pelmora::test
