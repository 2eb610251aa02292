/*
 * Writes the published properties of objects into a libxml2 document as nested "class" elements
 * and loads or saves that document as a file. SaveObject picks the name and the parent, and
 * WriteObject emits each element. WriteProperty fills the element's "properties" child and
 * WriteSpecialClass adds "customdata" for collections, string lists or pictures. Nested objects
 * recurse through WriteObject, counted by writeDepth_. The document is created lazily by
 * Document(), and TxsXMLSettings reads and changes Encoding and Standalone in that same document,
 * so replacing it by a load changes what those settings return.
 */
#include "core/XMLSerializer.h"

#include "core/ClassBuilder.h"
#include "core/Collection.h"
#include "core/DateTime.h"
#include "core/DurableFile.h"
#include "core/Picture.h"
#include "core/Strings.h"
#include "core/Text.h"
#include "core/XMLSerializerNodes.h"

#include <libxml/tree.h>

#include <algorithm>

namespace pelmora::core {

using namespace xmlnodes;

namespace {

// Deepest nesting of objects written, against an object that holds itself.
constexpr int MaxObjectDepth = 100;

// Object nesting of the writer, counted up and down around each object.
class DepthGuard {
public:
    // The count goes up before the check and is undone before throwing, because the destructor
    // does not run when a constructor throws. At depth 100, entering gives 101 > 100, so the count
    // goes back to 100 and the guard throws: one hundred nested objects are allowed.
    explicit DepthGuard(int& depth) : depth_(depth) {
        if (++depth_ > MaxObjectDepth) {
            --depth_;
            throw EXSSerializationException("XML Serializer. Objects nested too deep");
        }
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    // Refers to the serializer's counter, so the guard must not outlive that serializer.
    int& depth_;
};

} // namespace

// The property and the reason are kept apart from the fixed what() so that LoadErrorText can
// append them.
EXSSetPropertyException::EXSSetPropertyException(std::string propertyName, std::string reason)
    : EXSSerializationException("XML Serializer. Cannot set property value"),
      propertyName_(std::move(propertyName)), reason_(std::move(reason)) {}

// The base is built before the members, so the message reads propertyName before the member
// initializer moves it. The file part appears only when fileName is non-empty.
EXSDuplicatePropertyException::EXSDuplicatePropertyException(std::string propertyName,
                                                             const std::string& objectName,
                                                             const std::string& fileName)
    : EXSSerializationException("Właściwość \"" + propertyName +
                                "\" występuje więcej niż raz w obiekcie " + objectName +
                                (fileName.empty() ? std::string() : " pliku " + fileName)),
      propertyName_(std::move(propertyName)) {}

// For example, a set error on "Width" with reason " bad " gives "XML Serializer. Cannot set
// property value: Width: bad", then "a.xml: " in front. The prefix is skipped when the text
// already contains the name, as LoadFromFile's parse messages do.
std::string LoadErrorText(const std::exception& e, const std::string& fileName) {
    std::string text = Trim(e.what());
    if (const auto* set = dynamic_cast<const EXSSetPropertyException*>(&e))
        text += ": " + set->PropertyName() + ": " + Trim(set->Reason());
    if (!fileName.empty() && text.find(fileName) == std::string::npos)
        text = fileName + ": " + text;
    return text;
}

// ---- TxsXMLSettings ----

const TClassInfo& TxsXMLSettings::StaticClass() {
    using T = TxsXMLSettings;
    // Built once on first call. The Default markers are what WriteProperty compares against to
    // leave default enumeration values out.
    static const TClassInfo info =
        TClassBuilder<T>()
            .WideText("Encoding", &T::Encoding, &T::SetEncoding)
            .Enum("Standalone", &T::Standalone, &T::SetStandalone)
            .Default(TxsStandaloneType::Yes)
            .Bool("XSNormalization", &T::XSNormalization, &T::SetXSNormalization)
            .Default(true)
            .Bool("WellFormated", &T::WellFormated, &T::SetWellFormated)
            .Default(false);
    return info;
}

std::string TxsXMLSettings::Encoding() const {
    const _xmlDoc* doc = serializer_.Document();
    // A null encoding reads as an empty string.
    return doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : "";
}

void TxsXMLSettings::SetEncoding(const std::string& encoding) {
    _xmlDoc* doc = serializer_.Document();
    xmlFree(const_cast<xmlChar*>(doc->encoding));
    // An empty encoding leaves the field null, which Encoding() reports back as empty.
    doc->encoding = encoding.empty() ? nullptr : xmlStrdup(X(encoding.c_str()));
}

TxsStandaloneType TxsXMLSettings::Standalone() const {
    // Any stored value other than 1 reads as No.
    return serializer_.Document()->standalone == 1 ? TxsStandaloneType::Yes : TxsStandaloneType::No;
}

void TxsXMLSettings::SetStandalone(TxsStandaloneType value) {
    serializer_.Document()->standalone = value == TxsStandaloneType::Yes ? 1 : 0;
}

// Encoding and Standalone go through the setters because they live in the serializer's document;
// the two flags are plain members. Sources of another type go to the base class.
void TxsXMLSettings::Assign(const TPersistent& source) {
    const auto* from = dynamic_cast<const TxsXMLSettings*>(&source);
    if (!from) {
        TPersistent::Assign(source);
        return;
    }
    if (from == this)
        return;
    SetEncoding(from->Encoding());
    SetStandalone(from->Standalone());
    xsNormalization_ = from->xsNormalization_;
    wellFormated_ = from->wellFormated_;
}

// ---- TXMLSerializer ----

const TClassInfo& TXMLSerializer::StaticClass() {
    using T = TXMLSerializer;
    // XMLSettings is exposed through a getter lambda as a nested object, not as a plain value.
    static const TClassInfo info =
        TClassBuilder<T>()
            .Text("FileName", &T::FileName)
            .Set("SpecialClasses", &T::SpecialClasses)
            .Set("StorageOptions", &T::StorageOptions)
            .Object("XMLSettings",
                    [](const T& s) -> const TxsXMLSettings& { return s.XMLSettings(); })
            .Event("OnXMLLoad")
            .Event("OnXMLSave")
            .Event("OnObjectSave")
            .Event("OnObjectSaving")
            .Event("OnObjectLoad")
            .Event("OnObjectLoading")
            .Event("OnSetPropertyError")
            .Event("OnPropertyLoading")
            .Event("OnPropertySaving");
    return info;
}

// The settings keep a reference to this serializer, so they must not outlive it.
TXMLSerializer::TXMLSerializer(TComponent* owner)
    : TComponent(owner), settings_(std::make_unique<TxsXMLSettings>(*this)) {}

TXMLSerializer::~TXMLSerializer() = default;

// Until a load replaces it, this document carries the defaults listed in the header. Any settings
// call creates it too.
_xmlDoc* TXMLSerializer::Document() {
    if (!document_) {
        XmlDocPtr doc(xmlNewDoc(X("1.0")));
        doc->encoding = xmlStrdup(X("ISO-8859-1"));
        doc->standalone = 1;
        xmlDocSetRootElement(doc.get(), xmlNewDocNode(doc.get(), nullptr, X("classes"), nullptr));
        document_ = std::move(doc);
    }
    return document_.get();
}

TXMLNode TXMLSerializer::Root() {
    return xmlDocGetRootElement(Document());
}

// For example, "  " trims to empty and falls back to the trimmed FileName. When both are empty the
// callers give false.
std::string TXMLSerializer::ResolveFileName(std::string_view fileName) const {
    const std::string name = Trim(fileName);
    return name.empty() ? Trim(FileName) : name;
}

// With an empty path or a missing file, the current document is left as it was.
bool TXMLSerializer::LoadFromFile(std::string_view fileName) {
    const std::string path = ResolveFileName(fileName);
    if (path.empty())
        return false;
    // Only a file that is not there counts as missing; one that cannot be
    // looked at (no permission) or is no regular file is an error.
    std::string bytes;
    const FileReadResult read = ReadRegularFile(path, bytes);
    if (read.Status == FileReadStatus::Missing)
        return false;
    if (!read.Ok())
        throw EXSSerializationException("Nie można odczytać pliku " + path + ": " + read.Cause());
    // If parsing throws, document_ is not assigned, so the old document survives a failed load.
    try {
        LoadFromBytes(bytes);
    } catch (const EXMLParseError& e) {
        // The parser knows no file: its message gets the path and the line.
        std::string where = "Plik " + path + " nie jest poprawnym dokumentem XML: ";
        if (e.Line() > 0)
            where += "wiersz " + std::to_string(e.Line()) + ": ";
        throw EXMLParseError(where + e.what(), e.Line());
    }
    // Must come after LoadFromBytes, which clears loadedFile_.
    loadedFile_ = path;
    if (OnXMLLoad)
        OnXMLLoad(*this);
    return true;
}

void TXMLSerializer::LoadFromBytes(std::string_view bytes) {
    document_ = ParseXMLDocument(bytes);
    loadedFile_.clear();
}

// Creates the document if needed, so saving before anything is written gives just an empty
// "classes" root.
std::string TXMLSerializer::DocumentBytes() {
    return WriteXMLDocument(Document(), settings_->WellFormated());
}

// Clearing first leaves SaveError empty after a success. Everything inside the try is caught,
// including an exception from OnXMLSave after the file is already written, which still yields
// false.
bool TXMLSerializer::SaveToFile(std::string_view fileName) {
    saveError_.clear();
    try {
        const std::string path = ResolveFileName(fileName);
        if (path.empty()) {
            saveError_ = "brak nazwy pliku";
            return false;
        }
        // Either the old file or the complete new one, on the disk before
        // this returns (see DurableFile.h).
        WriteFileDurably(path, DocumentBytes(), WriteMode::Replace);
        if (OnXMLSave)
            OnXMLSave(*this);
        return true;
    } catch (const std::exception& e) {
        saveError_ = Trim(e.what());
        return false;
    }
}

TXMLNode TXMLSerializer::SaveObject(TPersistent* object, std::string name, bool clear,
                                    TXMLNode parent) {
    if (!object)
        return nullptr;
    // ObjectName may turn an empty name into the component's name.
    name = ObjectName(object, std::move(name));
    if (name.empty())
        return nullptr;
    if (!parent)
        parent = Root();
    // Removes every child of the parent, including other objects' elements under the root.
    if (clear)
        while (TXMLNode child = parent->children) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
    return WriteObject(parent, object, name);
}

TXMLNode TXMLSerializer::WriteObject(TXMLNode parent, TPersistent* object,
                                     const std::string& name) {
    // Taken before the skip event, so even skipped objects count toward the depth limit while the
    // handler runs.
    DepthGuard guard(writeDepth_);
    bool skip = false;
    // The handler receives the parent node, since the object's element does not exist yet;
    // skipping adds nothing.
    if (OnObjectSaving)
        OnObjectSaving(*this, object, name, parent, skip);
    if (skip)
        return nullptr;
    TXMLNode element = AddElement(parent, ClassElement);
    SetAttr(element, "classname", object->ClassName());
    SetAttr(element, "name", name);

    const std::vector<const TPropertyInfo*>& declared = object->ClassType().Properties();
    std::vector<const TPropertyInfo*> sorted;
    const std::vector<const TPropertyInfo*>* props = &declared;
    // Sorting is case-insensitive and stable, so names equal in upper case keep their declared
    // order. The copy is made only when sorting, and props points at whichever list is used.
    if (StorageOptions.Contains(soSortProperties) && declared.size() > 1) {
        sorted = declared;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
            return UpperCase(a->Name) < UpperCase(b->Name);
        });
        props = &sorted;
    }
    // The "properties" element is added whenever the class declares any property, even if every
    // property is later skipped.
    if (!props->empty()) {
        TXMLNode properties = AddElement(element, PropertiesElement);
        for (const TPropertyInfo* p : *props)
            WriteProperty(properties, object, name, *p);
    }
    // Special data comes after the properties. OnObjectSave runs last, with the finished element.
    WriteSpecialClass(element, object);
    if (OnObjectSave)
        OnObjectSave(*this, object, name, element);
    return element;
}

void TXMLSerializer::WriteProperty(TXMLNode properties, TPersistent* object,
                                   const std::string& objectName, const TPropertyInfo& prop) {
    // Method properties and unstored ones are dropped before OnPropertySaving is asked.
    if (prop.Kind == TPropertyKind::Method || !prop.IsStored(*object))
        return;
    bool skip = false;
    if (OnPropertySaving)
        OnPropertySaving(*this, object, objectName, prop.Name, skip);
    if (skip)
        return;

    switch (prop.Kind) {
    case TPropertyKind::Enumeration: {
        // Equal to the declared default: not written. Without a default the
        // marker counts as true for a Boolean, so a true Boolean is not written.
        const int64_t value = prop.GetOrdinal(*object);
        // For a Boolean, only truth is compared. Default 1 with value 3 counts as default and is
        // not written; Default 0 with value 5 is written. Other enumerations need an exact match.
        const bool isDefault =
            prop.Enum->IsBoolean() ? (value != 0) == (prop.Default != 0) : value == prop.Default;
        if (isDefault)
            return;
        std::string identifier = prop.Enum->Name(value);
        // A value with no identifier is written as its number, for example "7".
        if (identifier.empty())
            identifier = std::to_string(value);
        AddText(AddPropertyElement(properties, prop.Name, "Enumeration"), identifier);
        return;
    }
    case TPropertyKind::Class: {
        TPersistent* value = prop.GetObject(*object);
        if (!value)
            return;
        if (auto* component = dynamic_cast<TComponent*>(value)) {
            auto* self = dynamic_cast<TComponent*>(object);
            const bool owned = self && component->Owner() == self;
            // A component is written as a link unless this object owns it and FindComponent by its
            // name does not return it. Without soIncludeObjectLinks a link is omitted entirely.
            if (!owned || self->FindComponent(component->Name()) == component) {
                if (!StorageOptions.Contains(soIncludeObjectLinks))
                    return;
                TXMLNode node = AddPropertyElement(properties, prop.Name, "ObjectLink");
                SetAttr(node, "class", component->ClassName());
                AddText(node, component->Name());
                return;
            }
        }
        // Non-component objects, and owned components not found by name, are embedded. They are
        // named after the property, and a self-reference stops at the depth limit with an
        // exception.
        TXMLNode node = AddPropertyElement(properties, prop.Name, "Object");
        SetAttr(node, "class", value->ClassName());
        WriteObject(node, value, prop.Name);
        return;
    }
    default: {
        // Any other kind is written as text, tagged with its variant type name.
        const Variant value = prop.Get(*object);
        AddText(AddPropertyElement(properties, prop.Name, VarTypeName(value.Type())),
                VariantToText(value));
        return;
    }
    }
}

// The checks run in the order collection, strings, bitmap, and only the first match writes data.
void TXMLSerializer::WriteSpecialClass(TXMLNode element, TPersistent* object) {
    if (SpecialClasses.Contains(scTCollection))
        if (auto* collection = dynamic_cast<TCollection*>(object)) {
            TXMLNode data = AddElement(element, CustomDataElement);
            for (int i = 0; i < collection->Count(); ++i)
                WriteObject(data, collection->Items(i), ItemName(i));
            return;
        }
    if (SpecialClasses.Contains(scTStrings))
        if (auto* strings = dynamic_cast<TStrings*>(object)) {
            TXMLNode data = AddElement(element, CustomDataElement);
            AddText(AddPropertyElement(data, "Text", "String"), strings->Text());
            return;
        }
    if (SpecialClasses.Contains(scTBitmap))
        if (auto* picture = dynamic_cast<TPicture*>(object)) {
            TXMLNode data = AddElement(element, CustomDataElement);
            const std::string base64 = EncodeBase64(picture->Bitmap());
            // The Base64 picture goes into a CDATA block, and its length is cast to int for
            // libxml2.
            xmlAddChild(data, xmlNewCDataBlock(element->doc, X(base64.c_str()),
                                               static_cast<int>(base64.size())));
            return;
        }
}

std::string TXMLSerializer::VariantToText(const Variant& value) const {
    // Only dates get the local UTC offset; other types use 0.
    const int offset = value.Type() == varDate ? LocalUtcOffsetMinutes() : 0;
    return XSVariantToText(value, settings_->XSNormalization(), offset);
}

Variant TXMLSerializer::TextToVariant(const std::string& text, int type) const {
    const int offset = type == varDate ? LocalUtcOffsetMinutes() : 0;
    return XSTextToVariant(text, type, settings_->XSNormalization(), offset);
}

// The document itself is not copied, only the options and the settings' values.
void TXMLSerializer::Assign(const TPersistent& source) {
    const auto* from = dynamic_cast<const TXMLSerializer*>(&source);
    if (!from) {
        TComponent::Assign(source);
        return;
    }
    if (from == this)
        return;
    FileName = from->FileName;
    SpecialClasses = from->SpecialClasses;
    StorageOptions = from->StorageOptions;
    settings_->Assign(*from->settings_);
}

std::unique_ptr<TXMLSerializer> CreateProgramSerializer(TComponent* owner) {
    auto serializer = std::make_unique<TXMLSerializer>(owner);
    serializer->XMLSettings().SetWellFormated(true);
    // SetEncoding acts on the document, so the document is created here already.
    serializer->XMLSettings().SetEncoding("ISO-8859-2");
    serializer->StorageOptions = {soRecreateCollectionItems};
    serializer->SpecialClasses = {scTCollection};
    return serializer;
}

} // namespace pelmora::core
