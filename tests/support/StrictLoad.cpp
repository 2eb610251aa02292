/*
 * Parses an exchange file with libxml2 and looks for the first top-level "class" element whose
 * classname matches the object's class. Each "property" name under it is then checked against the
 * class's property table. A name the class does not know is collected as "Class.Property". For
 * properties of the Class kind, the live object supplies the owned instance, and that instance's
 * nested "class" element is checked the same way. A collection's items are checked against its
 * item class with no object, so any class-kind properties within items are not descended into.
 */
#include "support/StrictLoad.h"

#include "core/ClassInfo.h"
#include "core/Collection.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace pelmora::test {

namespace {

using DocPtr = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

bool IsElement(const xmlNode* n, const char* name) {
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// xmlGetProp returns an allocated copy that must be released with xmlFree. A missing attribute
// yields an empty name, which is then looked up like any other.
std::string Attribute(const xmlNode* n, const char* name) {
    xmlChar* value = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr)
        return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

// Declared ahead because CheckItems and CheckClassElement call each other.
void CheckClassElement(const xmlNode* element, const core::TClassInfo& info,
                       const core::TPersistent* object, std::vector<std::string>& unknown);

// The "class" elements of a collection's customdata, each an item of the item class.
void CheckItems(const xmlNode* element, const core::TCollection& collection,
                std::vector<std::string>& unknown) {
    for (const xmlNode* c = element->children; c; c = c->next)
        if (IsElement(c, "customdata"))
            for (const xmlNode* item = c->children; item; item = item->next)
                if (IsElement(item, "class"))
                    CheckClassElement(item, collection.ItemClass(), nullptr, unknown);
}

void CheckClassElement(const xmlNode* element, const core::TClassInfo& info,
                       const core::TPersistent* object, std::vector<std::string>& unknown) {
    for (const xmlNode* c = element->children; c; c = c->next) {
        if (!IsElement(c, "properties"))
            continue;
        for (const xmlNode* p = c->children; p; p = p->next) {
            if (!IsElement(p, "property"))
                continue;
            const std::string name = Attribute(p, "name");
            const core::TPropertyInfo* prop = info.FindProperty(name);
            if (prop == nullptr) {
                unknown.push_back(info.ClassName() + "." + name);
                continue;
            }
            // Without a live object or a getter, the owned instance cannot be reached, so the
            // nested element is not checked.
            if (prop->Kind != core::TPropertyKind::Class || object == nullptr || !prop->GetObject)
                continue;
            const core::TPersistent* owned = prop->GetObject(*object);
            if (owned == nullptr)
                continue;
            for (const xmlNode* inner = p->children; inner; inner = inner->next) {
                if (!IsElement(inner, "class"))
                    continue;
                // A collection's nested element holds items, not properties, so it goes to
                // CheckItems.
                if (const auto* collection = dynamic_cast<const core::TCollection*>(owned))
                    CheckItems(inner, *collection, unknown);
                else
                    CheckClassElement(inner, owned->ClassType(), owned, unknown);
            }
        }
    }
}

} // namespace

std::vector<std::string> UnknownProperties(const std::filesystem::path& file,
                                           const core::TPersistent& object) {
    // XML_PARSE_NONET stops the parser from fetching anything over the network. DocPtr frees the
    // document on every exit, including the throws below.
    DocPtr doc(xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET),
               &xmlFreeDoc);
    if (!doc)
        throw std::runtime_error("Cannot read " + file.string());
    const std::string className = object.ClassName();
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    // With no root element, the loop does nothing and the "No element" error is raised.
    for (const xmlNode* c = root ? root->children : nullptr; c; c = c->next) {
        // Only the first matching element is checked; the function returns as soon as it is done.
        if (IsElement(c, "class") && Attribute(c, "classname") == className) {
            std::vector<std::string> unknown;
            CheckClassElement(c, object.ClassType(), &object, unknown);
            return unknown;
        }
    }
    throw std::runtime_error("No element of class " + className + " in " + file.string());
}

} // namespace pelmora::test
