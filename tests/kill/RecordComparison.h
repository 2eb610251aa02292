#pragma once
// The record-by-record check of a case: the records of the source side, each
// under its own key (the key the source system gives it), against the target
// side's records under the key of the source record they came from. Each
// source record must be in the target exactly once with the values that
// matter, or untouched and still carried (pending in its source or held by a
// file of the work directory); no target record may be without its source.
// Both sides are read once into hash maps, so a check is linear in the
// number of records.

#include "KillTest.h"

#include "core/Variant.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pelmora::killtest {

// The values of a record that matter, by name, in the order findings list them.
using Values = std::vector<std::pair<std::string, std::string>>;

// What RecordComparison::Source::InProgress gives for a value that may be anything.
inline const std::string AnyValue = "*";

// A number as both sides are compared: two decimals (quantities, amounts).
std::string Amount(double value);
std::string Amount(const core::Variant& value);
// Lines ("ERP product x quantity") as both sides compare them: sorted, joined by "; ".
std::string LineList(std::vector<std::string> lines);

class RecordComparison {
public:
    // A record of the source side.
    struct Source {
        std::string Label;  // how findings name it (its number or name)
        Values Transferred; // what the target holds once it is transferred
        // What the target holds while it is untouched: nothing for a record
        // the transfer inserts, the old values for one it updates.
        std::optional<Values> Untouched;
        // What the target may hold of a record whose transfer a kill cut
        // short in the middle, while the record is still carried (the next
        // run finishes it); a value "*" stands for any. Nothing: no such state.
        std::optional<Values> InProgress;
        // Still pending in its source or held by a work file: it may be
        // untouched, or in progress.
        bool Carried = false;
        // Why the target refuses the record whatever comes before it (its
        // number empty or malformed); empty: it must reach the target.
        std::string Refused;
        // Why the program passes the record over: it never reaches the
        // target and counts as done (no longer carried once its run is over).
        std::string PassedOver;
        // The number the record shares with other records of its kind, as the
        // target compares it (empty: none). The first of them to reach the
        // target holds it; each other one is refused. Which one is first is
        // the program's order of work, which a kill may change (a document
        // whose posting was cut short waits behind those still pending).
        std::string SharedNumber;
        // Applies to a target that inserts the record (no Untouched values).
    };

    // `what` names the target side's records in findings ("product", "document").
    explicit RecordComparison(std::string what) : what_(std::move(what)) {}

    void AddSource(const std::string& key, Source source);
    // A target record under the key of the source record it came from (an
    // empty key: its source could not be told).
    void AddTarget(const std::string& key, Values values);

    // The comparison; `final`: after the final run, when every source record
    // must be transferred.
    void Compare(bool final, Findings& findings);
    // After Compare: whether the source record of `key` is in the target
    // exactly once with its values.
    bool Transferred(const std::string& key) const { return transferred_.contains(key); }
    // After Compare: whether the source record of `key` is one the target
    // refuses, and so must stay carried.
    bool Refused(const std::string& key) const { return refused_.contains(key); }
    // After Compare: how many source records are transferred.
    int TransferredCount() const { return static_cast<int>(transferred_.size()); }

private:
    std::string what_;
    std::vector<std::string> order_; // source keys as added, so findings follow the records
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, std::vector<Values>> targets_;
    std::unordered_set<std::string> transferred_;
    std::unordered_set<std::string> refused_;
};

} // namespace pelmora::killtest
