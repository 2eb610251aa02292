#include "exchange/ObjectListQueue.h"

#include "core/Log.h"
#include "core/Progress.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <exception>

namespace pelmora::exchange {

namespace {

// NOTE: the collection's log lines; every queue writes them through CollectRows.
constexpr const char* MsgDatabaseStart = "Rozpoczęcie zbierania obiektów z bazy danych";
constexpr const char* MsgDatabaseEnd = "Zakończenie zbierania obiektów z bazy danych";
// The database refused the collection query: the cause, so the operator sees why.
constexpr const char* MsgDatabaseFailed = "Błąd zbierania obiektów z bazy danych:\r\n   %s";
// Items in a row met lock time-outs: the queue stops, its items wait for the next run.
constexpr const char* MsgLockedDatabase =
    "Baza danych jest zablokowana przez inny proces (%d kolejne elementy przekroczyły czas "
    "oczekiwania na blokadę)\r\nPrzetwarzanie obiektu %s przerwane; pozostałe elementy zostaną "
    "przetworzone w następnym przebiegu";

} // namespace

core::TLog& TObjectListQueue::Log() const {
    return env_.Log();
}

core::TProgress& TObjectListQueue::Progress() const {
    return env_.Progress();
}

void TObjectListQueue::ProcessEvents() const {
    env_.ProcessEvents();
}

bool TObjectListQueue::StopRequested() const {
    return env_.StopRequested();
}

const TExchangeContext& TObjectListQueue::ObjectContext() const {
    return env_.ObjectContext();
}

std::uint64_t TObjectListQueue::LockTimeouts() const {
    std::uint64_t count = 0;
    for (const db::Connection* c : {CrmConnection, ErpConnection})
        if (c != nullptr)
            count += c->LockTimeoutCount();
    return count;
}

void TObjectListQueue::RunPattern() {
    if (!Collect()) {
        // The summary then counts this queue's nothing, not the previous queue's items.
        Progress().StartElementProgress(0);
        return;
    }
    const int count = ItemCount();
    Progress().StartElementProgress(count);
    // Items in a row that met a lock time-out. Counted per item: a step that
    // succeeds after a time-out (a read, which a write lock does not block)
    // must not hide that the item waited and failed.
    int lockedItems = 0;
    for (int i = 0; i < count; ++i) {
        Progress().ShowElement(i + 1);
        const std::uint64_t timeoutsBefore = LockTimeouts();
        bool ok = false;
        try {
            ok = RunItem(i);
        } catch (...) {
            ok = false;
        }
        lockedItems = LockTimeouts() != timeoutsBefore ? lockedItems + 1 : 0;
        if (ok)
            Progress().ElementProcessed();
        else
            Progress().ElementNotProcessed();
        Progress().StepElement();
        ProcessEvents();
        if (StopRequested())
            break;
        if (lockedItems >= LockTimeoutsToStop) {
            Log().AddError(core::Format(MsgLockedDatabase, {lockedItems, Rules.ObjectName}));
            break;
        }
    }
}

bool TObjectListQueue::CollectRows(db::Query& query,
                                   const std::function<void(const db::Query&)>& onRow,
                                   int& rowCount, const std::string& startText) {
    rowCount = 0;
    Log().AddInfo(startText.empty() ? std::string(MsgDatabaseStart) : startText);
    try {
        query.Close();
        query.Open();
        query.First();
        while (!query.Eof()) {
            onRow(query);
            ++rowCount;
            query.Next();
            ProcessEvents();
            if (StopRequested()) {
                query.Close();
                return false;
            }
        }
        query.Close();
    } catch (const std::exception& e) {
        query.Close();
        Log().AddError(core::Format(MsgDatabaseFailed, {core::Trim(e.what())}));
        return false;
    } catch (...) {
        query.Close();
        return false;
    }
    Log().AddInfo(core::Format(ItemCountText, {rowCount}));
    Log().AddInfo(MsgDatabaseEnd);
    return true;
}

} // namespace pelmora::exchange
