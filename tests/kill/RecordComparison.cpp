/*
 * Compares a case's source records with the target's, key by key, and formats values the same way
 * for both sides. AddSource and AddTarget fill maps under the source key. Compare then walks the
 * sources in the order they were added: first it settles which record holds each shared number,
 * then it sorts each source into passed over, refused, duplicated, transferred, untouched or
 * half-written. Last, it reports target records that have no source. Transferred, Refused and
 * TransferredCount read sets that Compare clears and refills, so they answer for the latest call.
 */
#include "RecordComparison.h"

#include <algorithm>
#include <cstdio>

namespace pelmora::killtest {

// Both sides format through here, so equal amounts give equal text, e.g. 2.5 gives "2.50".
std::string Amount(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    // A tiny negative rounds to "-0.00", which is the same amount.
    return std::string(text) == "-0.00" ? "0.00" : text;
}

// A null gets its own text, so a missing amount never equals "0.00".
std::string Amount(const core::Variant& value) {
    return value.IsNull() ? std::string("<null>") : Amount(value.ToDouble());
}

// Sorts its own copy, so the same lines in another order give the same text; no lines give an
// empty string.
std::string LineList(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines)
        out += (out.empty() ? "" : "; ") + l;
    return out;
}

namespace {

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// What differs between `found` and `expected`, value by value.
std::string Differences(const Values& found, const Values& expected) {
    std::string out;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& name = expected[i].first;
        const std::string& value = expected[i].second;
        // If the name appears more than once in found, the last one counts, as the loop does not
        // stop at a match.
        const std::string* actual = nullptr;
        for (const auto& [n, v] : found)
            if (n == name)
                actual = &v;
        if (actual && *actual == value)
            continue;
        // Example: found number 'FK/1' against expected 'FK/2' gives "number 'FK/1' instead of
        // 'FK/2'". Names that only found has are not reported.
        out += (out.empty() ? "" : ", ") + name + " " +
               (actual ? Quoted(*actual) : std::string("missing")) + " instead of " + Quoted(value);
    }
    return out;
}

// Whether `found` has the values of `pattern`, AnyValue matching any.
bool Matches(const Values& found, const Values& pattern) {
    // Names must agree position by position, so a pattern lists its values in the record's order.
    if (found.size() != pattern.size())
        return false;
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i].first != pattern[i].first ||
            (pattern[i].second != AnyValue && found[i].second != pattern[i].second))
            return false;
    return true;
}

} // namespace

void RecordComparison::AddSource(const std::string& key, Source source) {
    // A repeated key keeps the first source and is not queued again, so each source is checked
    // once.
    if (sources_.emplace(key, std::move(source)).second)
        order_.push_back(key);
}

void RecordComparison::AddTarget(const std::string& key, Values values) {
    // Records under one key pile up; Compare counts them as copies.
    targets_[key].push_back(std::move(values));
}

void RecordComparison::Compare(bool final, Findings& findings) {
    // Cleared so that a second Compare answers for its own run only.
    transferred_.clear();
    refused_.clear();
    // Of each shared number, the first record (in the order added) that is
    // in the target: the one that holds it.
    std::unordered_map<std::string, std::string> holders;
    // emplace keeps the first key, so a later source with the same number that also reached the
    // target is treated as refused.
    for (const std::string& key : order_) {
        const Source& s = sources_.at(key);
        if (!s.SharedNumber.empty() && targets_.contains(key))
            holders.emplace(s.SharedNumber, key);
    }
    for (const std::string& key : order_) {
        const Source& s = sources_.at(key);
        const std::string what = what_ + " " + s.Label;
        const auto it = targets_.find(key);
        const size_t copies = it == targets_.end() ? 0 : it->second.size();
        std::string refusal = s.Refused;
        if (const auto holder = holders.find(s.SharedNumber);
            refusal.empty() && !s.SharedNumber.empty() && holder != holders.end() &&
            holder->second != key)
            refusal =
                "its number " + s.SharedNumber + " is held by " + sources_.at(holder->second).Label;
        // A passed-over record lands in neither set, so Transferred and Refused both answer false
        // for it.
        if (!s.PassedOver.empty()) {
            if (copies > 0)
                findings.push_back(
                    what + " in the target, though it must be passed over: " + s.PassedOver);
            continue;
        }
        if (!refusal.empty()) {
            refused_.insert(key);
            if (copies > 0)
                findings.push_back(what + " in the target, though it must be refused: " + refusal);
            else if (!s.Carried)
                findings.push_back(what + " refused (" + refusal +
                                   ") but lost: neither pending in its source nor in a work file");
            continue;
        }
        // Several copies are reported once, without comparing their values.
        if (copies > 1) {
            findings.push_back(what + " written " + std::to_string(copies) + " times");
            continue;
        }
        bool untouched = false;
        if (copies == 0) {
            // A target the transfer updates always keeps a row, so finding none means the row is
            // gone.
            if (s.Untouched) {
                findings.push_back(what + " gone from the target");
                continue;
            }
            untouched = true;
        } else {
            const Values& found = it->second.front();
            // Compared whole, with names, order and values, so any extra value counts as a
            // difference.
            if (found == s.Transferred) {
                transferred_.insert(key);
                continue;
            }
            if (s.Untouched && found == *s.Untouched) {
                untouched = true;
            } else if (s.InProgress && Matches(found, *s.InProgress)) {
                // A half-done transfer is accepted only while the record is still carried and the
                // run is not final.
                if (final || !s.Carried)
                    findings.push_back(what + " left half-written, no longer carried: " +
                                       Differences(found, s.Transferred));
                continue;
            } else {
                findings.push_back(what + " half-written: " + Differences(found, s.Transferred));
                continue;
            }
        }
        if (untouched && final)
            findings.push_back(what + " not transferred");
        else if (untouched && !s.Carried)
            findings.push_back(what + " lost: untouched in the target, neither pending in its "
                                      "source nor in a work file");
    }
    // Counted per key; an empty key is the one AddTarget takes for an unknown source.
    for (const auto& [key, copies] : targets_)
        if (!sources_.contains(key))
            findings.push_back(std::to_string(copies.size()) + " " + what_ + "(s) in the target " +
                               (key.empty()
                                    ? std::string("whose source cannot be told")
                                    : "under the key " + key + " that no source record has"));
}

} // namespace pelmora::killtest
