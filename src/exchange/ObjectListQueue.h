#pragma once
// The base of every queue: a queue moves all pending records of one object
// kind, in one direction, from one system to the other. The driver (TQueue)
// builds it for one run, sets its connections, kind and rules, and calls
// Process once. Every queue runs the same loop (RunPattern): collect the work
// items, announce their number, then take each through its stages, counting
// it as processed or not, until the end or a stop. Queues that pass exchange
// files follow TExchangeListQueue (ExchangeListQueue.h); the customer queue,
// which passes none, supplies its collection and its item step directly.

#include "exchange/DocumentKinds.h"
#include "exchange/QueueEnvironment.h"
#include "exchange/QueueObjectRules.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pelmora::core {
class TLog;
class TProgress;
class TStylesheetCache;
} // namespace pelmora::core
namespace pelmora::db {
class Connection;
class Query;
} // namespace pelmora::db

namespace pelmora::exchange {

struct TExchangeContext;

// Stages of a work item.
inline constexpr std::uint8_t StageDatabase = 0;   // collected from the database, nothing written
inline constexpr std::uint8_t StageSourceFile = 1; // source XML file found in the work directory
inline constexpr std::uint8_t StageTargetFile = 2; // target XML file found in the work directory

// The head of every work item; a queue's record adds the texts that identify
// its record (all key values are held as text).
struct WorkItem {
    virtual ~WorkItem() = default;

    std::uint8_t Stage = StageDatabase;
    // Bare name of the item's current XML file in the work directory; empty
    // for a stage 0 item until its export.
    std::string FileName;
};

// The count line of every collection step (database and work directory).
inline constexpr const char* ItemCountText = "Liczba elementów: %d";

// Items in a row whose steps met a lock time-out, after which a queue stops:
// the database is held by someone else, and every further item would wait
// out the time-out too. Its items stay for the next run.
inline constexpr int LockTimeoutsToStop = 3;

class TObjectListQueue {
public:
    // `environment` must outlive the queue.
    explicit TObjectListQueue(TQueueEnvironment& environment) : env_(environment) {}
    virtual ~TObjectListQueue() = default;
    TObjectListQueue(const TObjectListQueue&) = delete;
    TObjectListQueue& operator=(const TObjectListQueue&) = delete;

    db::Connection* CrmConnection = nullptr; // CRM_Connection, set by the driver; not owned
    db::Connection* ErpConnection = nullptr; // ERP_Connection, set by the driver; not owned
    // Kind of sales document handled; set by the driver for the sales queues.
    t_zlecenie_sp DocumentKind = zsUnDef;
    // Kind of warehouse document handled; set by the driver for the warehouse queues.
    t_dokument_mag WarehouseKind = dmUnDef;
    // The queue's entry of ObjectRules.xml.
    TQueueObjectRules Rules;
    // The run's compiled style sheets, owned by the driver; null: the queue
    // keeps its own for its Process call.
    core::TStylesheetCache* StyleSheets = nullptr;

    // Runs the queue to its end or to a stop; the base does nothing.
    virtual void Process() {}
    // Whether the queue reads or writes exchange files in the work directory
    // (a run without its work directory still runs the queues that do not).
    virtual bool UsesWorkDirectory() const { return true; }

    TQueueEnvironment& Environment() const { return env_; }

protected:
    core::TLog& Log() const;
    core::TProgress& Progress() const;
    // Lets the front end handle its waiting events (repaints, the Stop button).
    void ProcessEvents() const;
    // The operator asked the run to stop.
    bool StopRequested() const;
    // The context the queue's exchange objects get.
    const TExchangeContext& ObjectContext() const;

    // ---- The loop every queue runs.
    // Collect; after a failed or stopped collection the element counters are
    // reset to 0 (so the queue's summary does not repeat the previous queue's
    // counts) and nothing runs. Otherwise StartElementProgress with ItemCount(),
    // and for each item: ShowElement, RunItem, ElementProcessed or
    // ElementNotProcessed, StepElement, pending events; the loop ends after a
    // stop request, or with one error entry once LockTimeoutsToStop items in a
    // row met a lock time-out on either connection (an item counts once,
    // however many of its statements timed out; an item without one starts
    // the count afresh). A failed item never stops it; a failure raised by
    // RunItem counts as a failed item.
    void RunPattern();
    virtual bool Collect() { return false; }
    virtual int ItemCount() const { return 0; }
    // Runs item `index` (0-based) through its stages; true when it succeeded.
    virtual bool RunItem(int /*index*/) { return false; }

    // The collection from the database with its log lines: "Rozpoczęcie
    // zbierania obiektów z bazy danych" (or `startText`), then `onRow` for
    // every row of `query` (closed and reopened first) with pending events
    // and a stop check after each, then "Liczba elementów: %d" and
    // "Zakończenie zbierania obiektów z bazy danych". False after a stop, or
    // after a database failure, whose cause gets an error entry (without it an
    // unreachable database would look like a run with nothing to do).
    bool CollectRows(db::Query& query, const std::function<void(const db::Query&)>& onRow,
                     int& rowCount, const std::string& startText = {});

private:
    // The lock time-outs both connections have met so far.
    std::uint64_t LockTimeouts() const;

    TQueueEnvironment& env_;
};

// Creates a queue of one class.
using QueueFactory = std::unique_ptr<TObjectListQueue> (*)(TQueueEnvironment& environment);

// The factory of queue class Q (constructible from a TQueueEnvironment&).
template <class Q> std::unique_ptr<TObjectListQueue> MakeQueue(TQueueEnvironment& environment) {
    return std::make_unique<Q>(environment);
}

} // namespace pelmora::exchange
