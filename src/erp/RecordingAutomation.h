#pragma once
// An automation that passes every call on to another one and records it, for
// tests and benchmarks that check what a posting asks of the ERP: the
// LockApp arguments, the exact SET text, UnlockApp on every path after
// Login, the waits (a posting asks SaveWait() each time it waits, so a wait
// shows as the call "Automation.SaveWait"). It can also make a chosen call
// raise, as the ERP would, to drive a posting down its failure paths.
//
// Each call is recorded before it is passed on, as its object's label, the
// member and the arguments: "Application.LockApp(513, 5000)",
// "Connection.Execute(SET ANSI_NULLS ON; ...)",
// "CDN.Kontrahenci.Item(Knt_KntID=1001)",
// "CDN.DokumentyHaMag#1.Put(Rodzaj, 308000)", "Session.Save()". A record is
// labelled by where it came from: "<ProgID>[<filter>]" for Item,
// "<ProgID>#n" for the n-th AddNew of that collection, "<label>.Numerator",
// "<label>.Elementy#n" for the n-th element. Values are written as their
// text, Null as "Null", Empty as "Empty"; a record argument as its label.

#include "exchange/ErpAutomation.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::erp {

struct TAutomationCall {
    std::string Object;            // "Application", "CDN.Towary", "CDN.DokumentyHaMag#1" ...
    std::string Member;            // "LockApp", "Item", "Put" ...
    std::vector<std::string> Args; // as texts
    // "Object.Member(arg, arg)".
    std::string Text() const;
};

// The calls of all objects of one recording automation, in order.
class TCallLog {
public:
    void Add(TAutomationCall call) { calls_.push_back(std::move(call)); }
    const std::vector<TAutomationCall>& Calls() const { return calls_; }
    // The calls as texts.
    std::vector<std::string> Texts() const;
    // The calls "Object.Member" without arguments, as texts.
    std::vector<std::string> Members() const;
    // How many calls have the text `object.member` before their arguments.
    int Count(const std::string& objectMember) const;
    void Clear() { calls_.clear(); }

    // Makes the next `times` calls whose "Object.Member" equals `objectMember`
    // raise TErpAutomationError(`message`) instead of being passed on (they
    // are recorded all the same).
    void FailOn(const std::string& objectMember, const std::string& message, int times = 1);
    // The failure due for this call, if any (used by the recording objects).
    std::optional<std::string> TakeFailure(const TAutomationCall& call);

private:
    std::vector<TAutomationCall> calls_;
    std::map<std::string, std::pair<std::string, int>> failures_; // objectMember -> message, times
};

class TRecordingAutomation : public exchange::TErpAutomation {
public:
    // Passes calls to `inner`, which must outlive this object. `saveWait`:
    // what SaveWait() answers in place of the inner automation's answer.
    explicit TRecordingAutomation(exchange::TErpAutomation& inner,
                                  std::optional<std::chrono::milliseconds> saveWait = {});

    std::unique_ptr<exchange::TErpApplication>
    CreateApplication(const std::filesystem::path& installDir) override;
    std::chrono::milliseconds SaveWait() const override;

    TCallLog& Log() { return *log_; }
    const TCallLog& Log() const { return *log_; }

private:
    exchange::TErpAutomation& inner_;
    std::optional<std::chrono::milliseconds> saveWait_;
    std::shared_ptr<TCallLog> log_;
};

} // namespace pelmora::erp
