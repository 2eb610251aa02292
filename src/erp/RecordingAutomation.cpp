/*
 * Wraps each automation object in a recorder: application, login, session, connection, collection
 * and record. Each wrapped call is added to the shared TCallLog and may raise a scripted failure;
 * only then is it passed to the inner object. Every object a wrapper returns is wrapped in turn,
 * and record or connection arguments are unwrapped before they go inward. That way the inner
 * automation only ever sees its own objects. All wrappers made from one CreateApplication share
 * one TShared: the automation's log, plus one AddNew counter map for that application.
 */
#include "erp/RecordingAutomation.h"

namespace pelmora::erp {

using namespace exchange;

// No arguments gives "Object.Member()". Arguments are joined by ", " without quoting, so an
// argument holding a comma reads like two.
std::string TAutomationCall::Text() const {
    std::string text = Object + "." + Member + "(";
    for (size_t i = 0; i < Args.size(); ++i)
        text += (i ? ", " : "") + Args[i];
    return text + ")";
}

std::vector<std::string> TCallLog::Texts() const {
    std::vector<std::string> out;
    for (const auto& call : calls_)
        out.push_back(call.Text());
    return out;
}

std::vector<std::string> TCallLog::Members() const {
    std::vector<std::string> out;
    for (const auto& call : calls_)
        out.push_back(call.Object + "." + call.Member);
    return out;
}

// Compares the whole label, so "CDN.DokumentyHaMag#1.Put" counts only that one record's Put calls,
// not those of #2.
int TCallLog::Count(const std::string& objectMember) const {
    int n = 0;
    for (const auto& call : calls_)
        if (call.Object + "." + call.Member == objectMember)
            ++n;
    return n;
}

// Replaces any earlier failure set for the same member. For example, times 2 makes the next two
// matching calls raise and the third pass; zero or less makes none raise.
void TCallLog::FailOn(const std::string& objectMember, const std::string& message, int times) {
    failures_[objectMember] = {message, times};
}

std::optional<std::string> TCallLog::TakeFailure(const TAutomationCall& call) {
    const auto it = failures_.find(call.Object + "." + call.Member);
    // A used-up entry stays in the map with its count at zero and simply matches no more.
    if (it == failures_.end() || it->second.second <= 0)
        return std::nullopt;
    --it->second.second;
    return it->second.first;
}

namespace {

// Numbers of the labels: AddNew per collection, elements per document.
using TCounters = std::map<std::string, int>;

// Copied by value into every wrapper, but both members are shared pointers, so all copies write
// one log and one counter map.
struct TShared {
    std::shared_ptr<TCallLog> Log;
    std::shared_ptr<TCounters> Counters;
    // The map value-initialises a new key to 0, so the first number handed out for a key is 1.
    int Next(const std::string& key) { return ++(*Counters)[key]; }
};

// Null is tested before Empty, so a value that reports both is written as "Null".
std::string ValueText(const core::Variant& value) {
    if (value.IsNull())
        return "Null";
    if (value.IsEmpty())
        return "Empty";
    return value.ToString();
}

// The call is logged before the failure is taken, so a raising call still shows in the log. The
// throw comes before the caller forwards, so the inner object never receives that call.
void Record(TShared& shared, const std::string& object, const std::string& member,
            std::vector<std::string> args = {}) {
    TAutomationCall call{object, member, std::move(args)};
    shared.Log->Add(call);
    if (auto failure = shared.Log->TakeFailure(call))
        throw TErpAutomationError(*failure);
}

class RCollection;

class RRecord : public TErpRecord {
public:
    RRecord(std::shared_ptr<TErpRecord> inner, TShared shared, std::string label)
        : inner_(std::move(inner)), shared_(std::move(shared)), label_(std::move(label)) {}

    const std::string& Label() const { return label_; }
    const std::shared_ptr<TErpRecord>& Inner() const { return inner_; }

    void Put(std::string_view property, const core::Variant& value) override {
        Record(shared_, label_, "Put", {std::string(property), ValueText(value)});
        inner_->Put(property, value);
    }
    void PutRecord(std::string_view property, std::shared_ptr<TErpRecord> value) override {
        Record(shared_, label_, "PutRecord", {std::string(property), LabelOf(value)});
        // The inner record gets the unwrapped value, never a recorder.
        inner_->PutRecord(property, Unwrap(value));
    }
    std::shared_ptr<TErpRecord> Numerator() override {
        Record(shared_, label_, "Numerator");
        return std::make_shared<RRecord>(inner_->Numerator(), shared_, label_ + ".Numerator");
    }
    std::shared_ptr<TErpCollection> Elementy() override;
    std::shared_ptr<TErpCollection> Atrybuty() override;
    core::Variant ID() override {
        Record(shared_, label_, "ID");
        return inner_->ID();
    }
    std::string Symbol() override {
        Record(shared_, label_, "Symbol");
        return inner_->Symbol();
    }
    void UstawDokumentyKB(std::shared_ptr<TErpRecord> entry, std::shared_ptr<TErpRecord> event,
                          int mode) override {
        Record(shared_, label_, "UstawDokumentyKB",
               {LabelOf(entry), LabelOf(event), std::to_string(mode)});
        inner_->UstawDokumentyKB(Unwrap(entry), Unwrap(event), mode);
    }

    // A record not made by this recorder is logged as "?", and a null one as "Null".
    static std::string LabelOf(const std::shared_ptr<TErpRecord>& record) {
        if (!record)
            return "Null";
        const auto* r = dynamic_cast<const RRecord*>(record.get());
        return r ? r->Label() : "?";
    }
    static std::shared_ptr<TErpRecord> Unwrap(const std::shared_ptr<TErpRecord>& record) {
        const auto* r = dynamic_cast<const RRecord*>(record.get());
        return r ? r->Inner() : record;
    }

private:
    std::shared_ptr<TErpRecord> inner_;
    TShared shared_;
    std::string label_;
};

class RCollection : public TErpCollection {
public:
    RCollection(std::shared_ptr<TErpCollection> inner, TShared shared, std::string label,
                std::string elementLabel = {})
        : inner_(std::move(inner)), shared_(std::move(shared)), label_(std::move(label)),
          elementLabel_(std::move(elementLabel)) {}

    std::shared_ptr<TErpRecord> Item(std::string_view filter) override {
        Record(shared_, label_, "Item", {std::string(filter)});
        return std::make_shared<RRecord>(inner_->Item(filter), shared_,
                                         label_ + "[" + std::string(filter) + "]");
    }
    std::shared_ptr<TErpRecord> AddNew() override {
        Record(shared_, label_, "AddNew");
        // The number is taken only after the inner AddNew returns, so a call that raises consumes
        // no number.
        auto record = inner_->AddNew();
        // Records are numbered per base label across the whole application, not per collection
        // object. Two CreateObject calls for the same ProgID share one count, and so do repeated
        // Elementy() calls on one record. For example, "CDN.DokumentyHaMag#1.Elementy" yields
        // "#1", then "#2", even from a fresh collection.
        const std::string base = elementLabel_.empty() ? label_ : elementLabel_;
        return std::make_shared<RRecord>(std::move(record), shared_,
                                         base + "#" + std::to_string(shared_.Next(base)));
    }

private:
    std::shared_ptr<TErpCollection> inner_;
    TShared shared_;
    std::string label_;
    std::string elementLabel_; // elements: the label their records are numbered under
};

// Label and element label are the same, so elements come out as "<record>.Elementy#n".
std::shared_ptr<TErpCollection> RRecord::Elementy() {
    Record(shared_, label_, "Elementy");
    return std::make_shared<RCollection>(inner_->Elementy(), shared_, label_ + ".Elementy",
                                         label_ + ".Elementy");
}

std::shared_ptr<TErpCollection> RRecord::Atrybuty() {
    Record(shared_, label_, "Atrybuty");
    return std::make_shared<RCollection>(inner_->Atrybuty(), shared_, label_ + ".Atrybuty",
                                         label_ + ".Atrybuty");
}

class RConnection : public TErpConnection {
public:
    RConnection(std::shared_ptr<TErpConnection> inner, TShared shared)
        : inner_(std::move(inner)), shared_(std::move(shared)) {}
    const std::shared_ptr<TErpConnection>& Inner() const { return inner_; }
    int State() override {
        Record(shared_, "Connection", "State");
        return inner_->State();
    }
    void Open() override {
        Record(shared_, "Connection", "Open");
        inner_->Open();
    }
    void Execute(std::string_view statement) override {
        Record(shared_, "Connection", "Execute", {std::string(statement)});
        inner_->Execute(statement);
    }

private:
    std::shared_ptr<TErpConnection> inner_;
    TShared shared_;
};

class RSession;

class RLogin : public TErpLogin {
public:
    RLogin(std::shared_ptr<TErpLogin> inner, TShared shared, std::string label)
        : inner_(std::move(inner)), shared_(std::move(shared)), label_(std::move(label)) {}
    std::shared_ptr<TErpSession> CreateSession() override;
    void PushBackConnection(std::shared_ptr<TErpConnection> connection, int mode) override {
        Record(shared_, label_, "PushBackConnection",
               {connection ? "Connection" : "Null", std::to_string(mode)});
        // The inner login gets its own connection back when the argument is a recorder; any other
        // connection is passed as it is.
        const auto* r = dynamic_cast<const RConnection*>(connection.get());
        inner_->PushBackConnection(r ? r->Inner() : connection, mode);
    }

private:
    std::shared_ptr<TErpLogin> inner_;
    TShared shared_;
    std::string label_;
};

class RSession : public TErpSession {
public:
    RSession(std::shared_ptr<TErpSession> inner, TShared shared)
        : inner_(std::move(inner)), shared_(std::move(shared)) {}
    std::shared_ptr<TErpConnection> Connection() override {
        Record(shared_, "Session", "Connection");
        // Every call builds a new wrapper over whatever the inner session returns.
        return std::make_shared<RConnection>(inner_->Connection(), shared_);
    }
    std::shared_ptr<TErpLogin> Login() override {
        Record(shared_, "Session", "Login");
        // "SessionLogin" keeps these calls apart in the log from the application's login, which is
        // labelled "Login".
        return std::make_shared<RLogin>(inner_->Login(), shared_, "SessionLogin");
    }
    std::shared_ptr<TErpCollection> CreateObject(std::string_view progId,
                                                 bool nullSecond) override {
        std::vector<std::string> args{std::string(progId)};
        // The trailing "Null" argument appears only when nullSecond is set, matching the two forms
        // of the call.
        if (nullSecond)
            args.push_back("Null");
        Record(shared_, "Session", "CreateObject", std::move(args));
        // A collection made here has no element label, so its AddNew numbers records under the
        // ProgID itself.
        return std::make_shared<RCollection>(inner_->CreateObject(progId, nullSecond), shared_,
                                             std::string(progId));
    }
    void Save() override {
        Record(shared_, "Session", "Save");
        inner_->Save();
    }

private:
    std::shared_ptr<TErpSession> inner_;
    TShared shared_;
};

std::shared_ptr<TErpSession> RLogin::CreateSession() {
    Record(shared_, label_, "CreateSession");
    return std::make_shared<RSession>(inner_->CreateSession(), shared_);
}

class RApplication : public TErpApplication {
public:
    RApplication(std::unique_ptr<TErpApplication> inner, TShared shared)
        : inner_(std::move(inner)), shared_(std::move(shared)) {}
    void LockApp(int mode, int waitMs) override {
        Record(shared_, "Application", "LockApp", {std::to_string(mode), std::to_string(waitMs)});
        inner_->LockApp(mode, waitMs);
    }
    std::shared_ptr<TErpLogin> Login(std::string_view operatorName, std::string_view password,
                                     std::string_view company) override {
        Record(shared_, "Application", "Login",
               {std::string(operatorName), std::string(password), std::string(company)});
        return std::make_shared<RLogin>(inner_->Login(operatorName, password, company), shared_,
                                        "Login");
    }
    void UnlockApp() override {
        Record(shared_, "Application", "UnlockApp");
        inner_->UnlockApp();
    }

private:
    std::unique_ptr<TErpApplication> inner_;
    TShared shared_;
};

} // namespace

TRecordingAutomation::TRecordingAutomation(TErpAutomation& inner,
                                           std::optional<std::chrono::milliseconds> saveWait)
    : inner_(inner), saveWait_(saveWait), log_(std::make_shared<TCallLog>()) {}

std::unique_ptr<TErpApplication>
TRecordingAutomation::CreateApplication(const std::filesystem::path& installDir) {
    // Each application gets fresh counters, so numbering restarts at 1 per application, while the
    // log stays the automation's one log.
    TShared shared{log_, std::make_shared<TCounters>()};
    // Logged and possibly failed before the inner automation creates anything.
    Record(shared, "Automation", "CreateApplication", {installDir.string()});
    return std::make_unique<RApplication>(inner_.CreateApplication(installDir), shared);
}

std::chrono::milliseconds TRecordingAutomation::SaveWait() const {
    // Logged with Add rather than Record, so FailOn cannot make SaveWait raise. It still records
    // from this const method because the log sits behind a shared pointer.
    log_->Add({"Automation", "SaveWait", {}});
    return saveWait_ ? *saveWait_ : inner_.SaveWait();
}

} // namespace pelmora::erp
