#include "exchange/ExchangeListQueue.h"

#include "core/Log.h"
#include "core/Progress.h"
#include "core/StylesheetCache.h"
#include "core/Text.h"
#include "core/TransformationObject.h"
#include "db/Query.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <system_error>

namespace pelmora::exchange {

namespace fs = std::filesystem;

namespace {

constexpr const char* MsgFilesStart =
    "Rozpoczęcie zbierania obiektów z plików z katalogu roboczego";
constexpr const char* MsgFilesEnd = "Zakończenie zbierania obiektów z plików z katalogu roboczego";
// A failure an item's step raised and nothing below it reported: the step
// ("eksportu", "transformacji", "importu"), the file and the cause.
constexpr const char* MsgStepFailed = "Błąd %s pliku %s:\r\n   %s";
// An object raised while it read a leftover file's key: the collection fails.
constexpr const char* MsgFileUnreadable =
    "Błąd odczytu pliku %s podczas zbierania obiektów z katalogu roboczego:\r\n   %s";
// A name that holds both rule names of the queue: which side it is cannot
// be told, so it is neither read nor deleted.
constexpr const char* MsgTwoRuleNames =
    "Nazwa pliku %s w katalogu roboczym zawiera zarówno nazwę plików źródłowych (%s), jak i "
    "docelowych (%s); plik pozostaje nietknięty i nie jest przetwarzany";
// An entry of the work directory with a rule name that is no regular file:
// its name and what it is. It is neither read nor followed.
constexpr const char* MsgNotARegularFile =
    "Pozycja %s w katalogu roboczym nie jest zwykłym plikiem (%s) i została pominięta";
// A work file that cannot be removed: its name and the cause.
constexpr const char* MsgDeleteFailed = "Nie można usunąć pliku %s z katalogu roboczego:\r\n   %s";
// The work directory cannot be listed: nothing is collected or written.
constexpr const char* MsgNoWorkDirectory =
    "Brak katalogu roboczego:\r\n   %s\r\nPrzetwarzanie obiektu przerwane";
// A rules entry without the file names of its direction: files written under
// an empty name would never be found again, so the queue does not run.
constexpr const char* MsgNoFileNames =
    "Brak nazw plików wymiany obiektu %s w pliku konfiguracyjnym\r\nPrzetwarzanie obiektu "
    "przerwane";

// Separates the rule name from the GUID in an exchange file name.
constexpr const char* FileNameSeparator = "__";
// Ending of the exchange files (matched without regard to case when listing).
constexpr std::string_view XmlExtension = ".xml";

// Whether `name` contains the rule name; an empty rule name matches nothing.
bool ContainsRuleName(const std::string& name, const std::string& ruleName) {
    return !ruleName.empty() && name.find(ruleName) != std::string::npos;
}

bool HasXmlExtension(const std::string& name) {
    return name.size() >= XmlExtension.size() &&
           core::SameText(std::string_view(name).substr(name.size() - XmlExtension.size()),
                          XmlExtension);
}

// What a work-directory entry that is no regular file is, in words.
const char* EntryKindText(fs::file_type type) {
    switch (type) {
    case fs::file_type::symlink:
        return "dowiązanie symboliczne";
    case fs::file_type::directory:
        return "katalog";
    case fs::file_type::fifo:
        return "kolejka FIFO";
    case fs::file_type::block:
    case fs::file_type::character:
        return "urządzenie";
    case fs::file_type::socket:
        return "gniazdo";
    default:
        return "nieznany rodzaj";
    }
}

// Whether `path` is a regular file itself, not a link to one.
bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular && !ec;
}

bool AllEmpty(const TItemKey& key) {
    return std::all_of(key.begin(), key.end(), [](const std::string& s) { return s.empty(); });
}

} // namespace

std::size_t ItemKeyHash::operator()(const TItemKey& key) const noexcept {
    std::size_t h = key.size();
    for (const std::string& text : key)
        h ^= std::hash<std::string>{}(text) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

TExchangeListQueue::TExchangeListQueue(TQueueEnvironment& environment, TQueueDirection direction)
    : TObjectListQueue(environment), direction_(direction) {}

TExchangeListQueue::~TExchangeListQueue() = default;

const std::string& TExchangeListQueue::SourceName() const {
    return direction_ == ErpToCrm ? Rules.ERPLoadName : Rules.CRMLoadName;
}

const std::string& TExchangeListQueue::TargetName() const {
    return direction_ == ErpToCrm ? Rules.CRMSaveName : Rules.ERPSaveName;
}

const std::string& TExchangeListQueue::StyleSheetName() const {
    return direction_ == ErpToCrm ? Rules.TransERPtoCRMName : Rules.TransCRMtoERPName;
}

db::Connection* TExchangeListQueue::SourceConnection() const {
    return direction_ == ErpToCrm ? ErpConnection : CrmConnection;
}

db::Connection* TExchangeListQueue::TargetConnection() const {
    return direction_ == ErpToCrm ? CrmConnection : ErpConnection;
}

fs::path TExchangeListQueue::WorkDirectory() const {
    return Environment().WorkDirectory();
}

fs::path TExchangeListQueue::FilePath(const std::string& fileName) const {
    return WorkDirectory() / fileName;
}

std::string TExchangeListQueue::NewFileName(const std::string& name) const {
    std::string guid;
    if (!Environment().NewFileGuid(guid) || guid.empty())
        return {};
    return name + FileNameSeparator + guid + std::string(XmlExtension);
}

std::string TExchangeListQueue::CollectionStartText() const {
    return {};
}

void TExchangeListQueue::Prepare(TInterfaceObject& object, bool sourceSide) const {
    object.Connection = sourceSide ? SourceConnection() : TargetConnection();
    object.Context = &ObjectContext();
}

bool TExchangeListQueue::CollectItems() {
    Items.clear();
    DatabaseItemCount = 0;
    databaseKeys_.clear();
    db::Query* query = SelectQuery();
    if (query == nullptr)
        return false;
    if (SourceName().empty() || TargetName().empty()) {
        Log().AddError(core::Format(MsgNoFileNames, {Rules.ObjectName}));
        return false;
    }
    if (!CollectFromDatabase(*query))
        return false;
    orderKeys_.clear();
    const int count = std::min(DatabaseItemCount, static_cast<int>(Items.size()));
    for (int i = 0; i < count; ++i)
        NoteOrderKey(*Items[static_cast<size_t>(i)], DatabaseKeyOf(*Items[static_cast<size_t>(i)]));
    if (!CollectFromWorkDirectory())
        return false;
    SortByOrderKeys();
    return true;
}

void TExchangeListQueue::NoteOrderKey(const WorkItem& item, const TItemKey& key) {
    if (const std::optional<std::int64_t> order = OrderKey(key))
        orderKeys_[&item] = *order;
}

void TExchangeListQueue::SortByOrderKeys() {
    if (orderKeys_.empty())
        return; // the queue keeps the collection order
    // Items without an order key (a file whose key could not be read) last.
    std::stable_sort(
        Items.begin(), Items.end(),
        [this](const std::unique_ptr<WorkItem>& a, const std::unique_ptr<WorkItem>& b) {
            const auto ka = orderKeys_.find(a.get());
            const auto kb = orderKeys_.find(b.get());
            if (ka == orderKeys_.end() || kb == orderKeys_.end())
                return ka != orderKeys_.end() && kb == orderKeys_.end();
            return ka->second < kb->second;
        });
    orderKeys_.clear();
}

std::optional<std::int64_t> TExchangeListQueue::OrderKey(const TItemKey&) const {
    return std::nullopt;
}

void TExchangeListQueue::Process() {
    if (SelectQuery() == nullptr)
        return; // a kind this queue does not serve
    ownStyleSheets_.reset();
    RunPattern();
}

bool TExchangeListQueue::RunItem(int index) {
    WorkItem& item = *Items[static_cast<size_t>(index)];
    switch (item.Stage) {
    case StageDatabase:
        return RunFromDatabase(item);
    case StageSourceFile:
        return RunFromSourceFile(item);
    case StageTargetFile:
        // A file that stays after its import fails the item: the record is in
        // the target already, and the next run takes the file up again.
        return ImportTarget(item) && DeleteWorkFile(item.FileName);
    default:
        return false;
    }
}

bool TExchangeListQueue::CollectFromDatabase(db::Query& query) {
    int rows = 0;
    const bool ok = CollectRows(
        query,
        [this](const db::Query& row) {
            std::unique_ptr<WorkItem> item = NewItem();
            item->Stage = StageDatabase;
            ReadItemRow(row, *item);
            Items.push_back(std::move(item));
        },
        rows, CollectionStartText());
    if (ok)
        DatabaseItemCount = static_cast<int>(Items.size());
    return ok;
}

void TExchangeListQueue::IndexDatabaseItems() {
    databaseKeys_.clear();
    const int count = std::min(DatabaseItemCount, static_cast<int>(Items.size()));
    databaseKeys_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        databaseKeys_.insert(DatabaseKeyOf(*Items[static_cast<size_t>(i)]));
}

bool TExchangeListQueue::IsDatabaseItem(const TItemKey& key) {
    ProcessEvents();
    if (StopRequested())
        return false;
    if (AllEmpty(key))
        return false;
    return databaseKeys_.contains(key);
}

bool TExchangeListQueue::CollectFromWorkDirectory() {
    Log().AddInfo(MsgFilesStart);
    const fs::path dir = WorkDirectory();
    // The XML entries with a rule name of the queue and what they are.
    std::vector<std::pair<std::string, fs::file_type>> entries;
    try {
        std::error_code ec;
        fs::directory_iterator it(dir, ec);
        if (ec || !fs::is_directory(dir)) {
            Log().AddError(core::Format(MsgNoWorkDirectory, {dir.string()}));
            return false;
        }
        for (const fs::directory_entry& entry : it) {
            std::string name = entry.path().filename().string();
            if (!HasXmlExtension(name) ||
                (!ContainsRuleName(name, SourceName()) && !ContainsRuleName(name, TargetName())))
                continue; // not this queue's file: never touched
            // The entry itself: a symbolic link is not followed.
            std::error_code typeError;
            const fs::file_type type = entry.symlink_status(typeError).type();
            entries.emplace_back(std::move(name), typeError ? fs::file_type::unknown : type);
        }
    } catch (...) {
        Log().AddError(core::Format(MsgNoWorkDirectory, {dir.string()}));
        return false;
    }
    // Name order, so the order of the file items does not depend on the file system.
    std::sort(entries.begin(), entries.end());

    IndexDatabaseItems();
    int added = 0;
    for (const auto& [name, type] : entries) {
        const bool source = ContainsRuleName(name, SourceName());
        const bool target = ContainsRuleName(name, TargetName());
        if (type != fs::file_type::regular) {
            // A FIFO would block the reading, a link could lead anywhere.
            Log().AddWarning(core::Format(MsgNotARegularFile, {name, EntryKindText(type)}));
        } else if (source && target) {
            Log().AddError(core::Format(MsgTwoRuleNames, {name, SourceName(), TargetName()}));
        } else {
            const TCollectResult result =
                CollectFile(name, source ? StageSourceFile : StageTargetFile);
            if (result == TCollectResult::Failed)
                return false;
            if (result == TCollectResult::Added)
                ++added;
        }
        ProcessEvents();
        if (StopRequested())
            return false;
    }
    Log().AddInfo(core::Format(ItemCountText, {added}));
    Log().AddInfo(MsgFilesEnd);
    return true;
}

TExchangeListQueue::TCollectResult TExchangeListQueue::CollectFile(const std::string& name,
                                                                   std::uint8_t stage) {
    // The file may be gone since the listing.
    if (!IsRegularFile(FilePath(name)))
        return TCollectResult::Skipped;
    std::unique_ptr<WorkItem> item = NewItem();
    item->Stage = stage;
    item->FileName = name;
    TItemKey key;
    try {
        // A failure LoadFromXML raises fails the whole collection.
        key = KeyOfFile(name, stage);
    } catch (const std::exception& e) {
        Log().AddError(core::Format(MsgFileUnreadable, {name, core::Trim(e.what())}));
        return TCollectResult::Failed;
    } catch (...) {
        Log().AddError(core::Format(MsgFileUnreadable, {name, std::string()}));
        return TCollectResult::Failed;
    }
    if (IsDatabaseItem(key)) {
        // The record is pending again: it goes through the whole chain afresh.
        // A file that cannot be removed is no item either (an error entry).
        DeleteWorkFile(name);
        return TCollectResult::Skipped;
    }
    NoteOrderKey(*item, key);
    Items.push_back(std::move(item));
    return TCollectResult::Added;
}

std::unique_ptr<TInterfaceObject> TExchangeListQueue::NewStageObject(std::uint8_t stage) const {
    const bool source = stage == StageSourceFile;
    std::unique_ptr<TInterfaceObject> object = source ? NewSourceObject() : NewTargetObject();
    Prepare(*object, source);
    return object;
}

TItemKey TExchangeListQueue::KeyOfFile(const std::string& fileName, std::uint8_t stage) const {
    std::unique_ptr<TInterfaceObject> object = NewStageObject(stage);
    object->XmlFilePath = FilePath(fileName).string();
    // Its result is not looked at: a file it cannot read leaves the key empty.
    object->LoadFromXML();
    return stage == StageSourceFile ? SourceKeyOf(*object) : TargetKeyOf(*object);
}

bool TExchangeListQueue::ExportSource(WorkItem& item) {
    try {
        std::unique_ptr<TInterfaceObject> source = NewSourceObject();
        Prepare(*source, true);
        SetSourceKeys(item, *source);
        item.FileName = NewFileName(SourceName());
        if (item.FileName.empty())
            return false;
        source->XmlFilePath = FilePath(item.FileName).string();
        if (!source->LoadFromDB())
            return false;
        if (!source->SaveToXMLReported(RecordText(item)))
            return false;
        return AfterExportOf(item);
    } catch (const std::exception& e) {
        // The object reports the failures it knows; this one it did not catch.
        Log().AddError(
            core::Format(MsgStepFailed, {"eksportu", item.FileName, core::Trim(e.what())}));
        return false;
    } catch (...) {
        return false;
    }
}

core::TStylesheetCache& TExchangeListQueue::StyleSheetCache() {
    if (StyleSheets != nullptr)
        return *StyleSheets;
    if (!ownStyleSheets_)
        ownStyleSheets_ = std::make_unique<core::TStylesheetCache>();
    return *ownStyleSheets_;
}

bool TExchangeListQueue::TransformSource(WorkItem& item) {
    try {
        core::TTransformationObject transformation(
            Log(), WorkDirectory(), Environment().TransformationDirectory(), StyleSheetCache());
        transformation.SourceName = item.FileName;
        transformation.StyleSheetName = StyleSheetName();
        item.FileName = NewFileName(TargetName());
        if (item.FileName.empty())
            return false;
        transformation.TargetName = item.FileName;
        return transformation.Transform();
    } catch (const std::exception& e) {
        Log().AddError(
            core::Format(MsgStepFailed, {"transformacji", item.FileName, core::Trim(e.what())}));
        return false;
    } catch (...) {
        return false;
    }
}

bool TExchangeListQueue::ImportTarget(WorkItem& item) {
    try {
        // LoadFromXML reads nothing from a missing file and succeeds, so the
        // target would write an empty record for a file gone since the
        // collection; nor is a link put in its place followed.
        if (item.FileName.empty() || !IsRegularFile(FilePath(item.FileName)))
            return false;
        std::unique_ptr<TInterfaceObject> target = NewTargetObject();
        Prepare(*target, false);
        target->XmlFilePath = FilePath(item.FileName).string();
        return target->LoadFromXMLReported() && target->SaveToDB();
    } catch (const std::exception& e) {
        Log().AddError(
            core::Format(MsgStepFailed, {"importu", item.FileName, core::Trim(e.what())}));
        return false;
    } catch (...) {
        return false;
    }
}

bool TExchangeListQueue::RunFromDatabase(WorkItem& item) {
    if (!ExportSource(item))
        return false;
    ProcessEvents();
    if (StopRequested())
        return false; // the source file stays
    return TransformAndImport(item);
}

bool TExchangeListQueue::RunFromSourceFile(WorkItem& item) {
    return TransformAndImport(item);
}

bool TExchangeListQueue::TransformAndImport(WorkItem& item) {
    const std::string sourceFile = item.FileName;
    if (!TransformSource(item))
        return false; // the source file stays
    if (!DeleteWorkFile(sourceFile)) {
        // Both files would be items of the next run, the record imported
        // twice: the new target file goes, the source file is the item's
        // checkpoint as before the transformation.
        DeleteWorkFile(item.FileName);
        return false;
    }
    ProcessEvents();
    if (StopRequested())
        return false; // the target file stays
    if (!ImportTarget(item))
        return false; // the target file stays
    // The record is in the target; a target file that stays fails the item
    // (the next run takes it up again as a stage 2 item).
    return DeleteWorkFile(item.FileName);
}

bool TExchangeListQueue::DeleteWorkFile(const std::string& fileName) const {
    if (fileName.empty())
        return true;
    std::error_code ec;
    fs::remove(FilePath(fileName), ec); // a file that is not there is no failure
    if (!ec)
        return true;
    Log().AddError(core::Format(MsgDeleteFailed, {fileName, ec.message()}));
    return false;
}

std::string TExchangeListQueue::RecordText(const WorkItem& item) const {
    std::string text;
    for (const std::string& part : DatabaseKeyOf(item))
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

} // namespace pelmora::exchange
