#pragma once
// The one fixture of the tests that need a started program: a temporary
// installation laid out from deploy/ (Pelmora.ini, the four directories,
// ObjectRules.xml and the style sheets, CRM and ERP databases made from the
// schema files), the program modules started on it with an event pump, the
// log entries by level, statements made to fail on demand, single queues
// built as the driver builds them, and whole runs through the driver.
// Header only (with gtest); tests derive from it and add their own data.

#include "support/TestInstallation.h"

#include "app/DM_Main.h"
#include "app/EmbeddedInstallation.h"
#include "app/ProcessingRun.h"
#include "app/ProgramModules.h"
#include "app/Queue.h"
#include "app/RunEnvironment.h"
#include "core/EventPump.h"
#include "core/Log.h"
#include "core/XMLSerializer.h"
#include "db/Query.h"
#include "exchange/ExchangeListQueue.h"
#include "exchange/ObjectListQueue.h"
#include "support/DriverQueue.h"
#include "support/StrictLoad.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::test {

// Counts the event processing and runs a test's action there.
class CountingPump : public core::EventPump {
public:
    void ProcessEvents() override {
        ++Calls;
        if (OnEvents)
            OnEvents();
    }
    int Calls = 0;
    std::function<void()> OnEvents;
};

class FamilyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installation_.InstallDeployment()) << "no deployment folder";
        StartProgram();
        ASSERT_TRUE(Dm().ConnectionsReady);
    }

    // ---- The program.
    app::TDM_Main& Dm() { return modules_->Main(); }
    app::ProgramModules& Modules() { return *modules_; }
    db::Connection& Crm() { return Dm().CRM_Connection; }
    db::Connection& Erp() { return Dm().ERP_Connection; }

    // The demo data, as `pelmora-cli setup --demo` loads it: every file of
    // deploy/demo/crm and deploy/demo/erp in name order.
    void LoadDemoData() {
        const std::filesystem::path demo = app::DeployDirectory() / "demo";
        for (const auto& [folder, connection] :
             {std::pair{"crm", &Crm()}, std::pair{"erp", &Erp()}}) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(demo / folder))
                if (e.path().extension() == ".sql")
                    files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files)
                connection->Execute(ReadFileBytes(f));
        }
    }
    CountingPump& Pump() { return pump_; }
    // Shuts the program down and starts it afresh on the same installation
    // (as the next run of a scheduled job would).
    void RestartProgram() {
        environment_.reset();
        modules_.reset();
        StartProgram();
    }

    // ---- The installation.
    TestInstallation& Installation() { return installation_; }
    std::filesystem::path WorkDir() const { return installation_.Path("Work"); }
    std::filesystem::path RulesPath() const {
        return installation_.Path("XML") / "ObjectRules.xml";
    }
    std::filesystem::path StyleSheetDir() const { return installation_.Path("Transformacje"); }
    // Names of the files in the work directory, in name order (the lock file left out).
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(WorkDir()))
            if (e.path().filename() != "Pelmora.lock")
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Writes `object` as an exchange file (its class's element) into the work directory.
    void PutObjectFile(const std::string& name, core::TPersistent& object) {
        auto s = Dm().CreateSerializer();
        s->SaveObject(&object, object.ClassName());
        ASSERT_TRUE(s->SaveToFile((WorkDir() / name).string()));
    }

    // ---- The log.
    // Texts of the entries of one level since entry `from`, in order.
    std::vector<std::string> Entries(core::LogLevel level, size_t from = 0) const {
        std::vector<std::string> out;
        const auto& entries = modules_->Main().Log().Entries();
        for (size_t i = from; i < entries.size(); ++i)
            if (entries[i].Level == level)
                out.push_back(entries[i].Text);
        return out;
    }
    std::vector<std::string> Errors(size_t from = 0) const {
        return Entries(core::LogLevel::Error, from);
    }
    size_t EntryCount() const { return modules_->Main().Log().Entries().size(); }
    bool Logged(core::LogLevel level, const std::string& text) const {
        const auto all = Entries(level);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Whether some entry of the level contains `part`.
    bool LoggedPart(core::LogLevel level, const std::string& part) const {
        for (const std::string& t : Entries(level))
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }

    // ---- Databases.
    void Exec(db::Connection& connection, const std::string& sql) { connection.Execute(sql); }
    void ExecAll(db::Connection& connection, const std::vector<std::string>& statements) {
        for (const std::string& sql : statements)
            connection.Execute(sql);
    }
    // The first column of the first row (Null when there is no row).
    core::Variant Scalar(db::Connection& connection, const std::string& sql) {
        db::Query q(connection, sql);
        q.Open();
        return q.Eof() ? core::Variant::Null() : q.Field(0);
    }
    int Count(db::Connection& connection, const std::string& table, const std::string& where = {}) {
        return Scalar(connection,
                      "select count(*) from " + table + (where.empty() ? "" : " where " + where))
            .ToInt();
    }
    // Every row of a query, each as its columns' texts joined by "|".
    std::vector<std::string> Rows(db::Connection& connection, const std::string& sql) {
        db::Query q(connection, sql);
        q.Open();
        std::vector<std::string> out;
        for (; !q.Eof(); q.Next()) {
            std::string row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row += (i ? "|" : "") + q.Field(i).ToString();
            out.push_back(row);
        }
        return out;
    }
    // Makes every `operation` ("insert", "update" or "delete") on `table`
    // fail with the database error `message` until RestoreStatements.
    void FailStatements(db::Connection& connection, const std::string& table,
                        const std::string& operation,
                        const std::string& message = "zapis zablokowany w teście") {
        const std::string name = "pelmora_test_fail_" + std::to_string(failures_.size());
        connection.Execute("create temp trigger " + name + " before " + operation + " on " + table +
                           " begin select raise(abort, '" + message + "'); end");
        failures_.push_back({&connection, name});
    }
    void RestoreStatements() {
        for (const auto& [connection, name] : failures_)
            connection->Execute("drop trigger if exists " + name);
        failures_.clear();
    }

    // ---- Queues and runs.
    // The environment the driver gives the queues of a run.
    app::TRunEnvironment& Environment() {
        if (!environment_)
            environment_ = std::make_unique<app::TRunEnvironment>(Dm());
        return *environment_;
    }
    // A queue of class Q as the driver builds it: both connections, the kinds,
    // and the rules of `rulesEntry` from the installation's ObjectRules.xml.
    template <class Q>
    std::unique_ptr<Q> NewQueue(const std::string& rulesEntry,
                                exchange::t_zlecenie_sp documentKind = exchange::zsUnDef,
                                exchange::t_dokument_mag warehouseKind = exchange::dmUnDef) {
        return NewDriverQueue<Q>(Dm(), Environment(), RulesPath(), rulesEntry, documentKind,
                                 warehouseKind);
    }
    // What a source file of the work directory gives when it goes through
    // the queue's style sheet: its key, the key of the target file it became
    // (as the queue compares keys, both must be equal), the target file's name
    // (left in the work directory) and the properties of the target file that
    // its class does not have (a misspelt name in a style sheet).
    struct KeyRoundTrip {
        exchange::TItemKey SourceKey;
        exchange::TItemKey TargetKey;
        std::string TargetFile;
        std::vector<std::string> UnknownTargetProperties;
        bool Transformed = false;
    };
    KeyRoundTrip RoundTrip(exchange::TExchangeListQueue& queue, const std::string& sourceFile) {
        KeyRoundTrip out;
        out.SourceKey = queue.KeyOfFile(sourceFile, exchange::StageSourceFile);
        exchange::WorkItem item;
        item.Stage = exchange::StageSourceFile;
        item.FileName = sourceFile;
        out.Transformed = queue.TransformSource(item);
        if (!out.Transformed)
            return out;
        out.TargetFile = item.FileName;
        out.TargetKey = queue.KeyOfFile(item.FileName, exchange::StageTargetFile);
        const auto target = queue.NewStageObject(exchange::StageTargetFile);
        out.UnknownTargetProperties = UnknownProperties(WorkDir() / item.FileName, *target);
        return out;
    }

    // One run through the driver of the object kinds `kinds` (bits of the
    // object list), as `pelmora-cli run` does it.
    app::ProcessingRunResult RunKinds(app::TObjectListSet kinds) {
        Dm().SettingsFile().ObjectList = kinds;
        return app::RunProcessing(Dm(), nullptr, app::TRunObjectKinds::FromConfiguration);
    }

    TestInstallation installation_;

private:
    void StartProgram() {
        app::StartupOptions options;
        options.EventPump = &pump_;
        modules_ = std::make_unique<app::ProgramModules>(options);
    }

    CountingPump pump_;
    std::unique_ptr<app::ProgramModules> modules_;
    std::unique_ptr<app::TRunEnvironment> environment_;
    std::vector<std::pair<db::Connection*, std::string>> failures_; // triggers made to fail
};

} // namespace pelmora::test
