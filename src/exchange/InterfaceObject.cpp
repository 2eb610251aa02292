#include "exchange/InterfaceObject.h"

#include "core/ClassBuilder.h"
#include "core/XMLSerializer.h"
#include "exchange/DataModule.h"

#include <memory>

namespace pelmora::exchange {

namespace {

// The serializer of every exchange file (the settings CreateSerializer gives).
std::unique_ptr<core::TXMLSerializer> NewSerializer() {
    return core::CreateProgramSerializer(nullptr);
}

[[noreturn]] void NotOverridden(std::string_view operation) {
    throw EInterfaceObjectError("Nie nadpisana funkcja " + std::string(operation));
}

} // namespace

const core::TClassInfo& TInterfaceObject::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TInterfaceObject>();
    return info;
}

bool TInterfaceObject::LoadFromXML() {
    NotOverridden("LoadFromXML");
}

bool TInterfaceObject::SaveToXML() {
    NotOverridden("SaveToXML");
}

bool TInterfaceObject::LoadFromDB() {
    NotOverridden("LoadFromDB");
}

bool TInterfaceObject::SaveToDB() {
    NotOverridden("SaveToDB");
}

bool TInterfaceObject::StandardLoadFromXML() {
    try {
        std::unique_ptr<core::TXMLSerializer> serializer = NewSerializer();
        // A missing file keeps the empty document: nothing is read.
        serializer->LoadFromFile(XmlFilePath);
        serializer->LoadObject(this, ClassName());
        return true;
    } catch (...) {
        return false;
    }
}

bool TInterfaceObject::StandardSaveToXML() {
    try {
        std::unique_ptr<core::TXMLSerializer> serializer = NewSerializer();
        serializer->SaveObject(this, ClassName());
        return serializer->SaveToFile(XmlFilePath);
    } catch (...) {
        return false;
    }
}

const TExchangeContext& TInterfaceObject::Ctx() const {
    if (Context == nullptr)
        throw EInterfaceObjectError(std::string("Obiekt ") + ClassName() +
                                    " nie ma kontekstu wymiany danych");
    return *Context;
}

TSharedOperations& TInterfaceObject::Shared() const {
    const TExchangeContext& c = Ctx();
    if (c.Shared == nullptr)
        throw EInterfaceObjectError(std::string("Obiekt ") + ClassName() +
                                    " nie ma dostępu do wspólnych operacji");
    return *c.Shared;
}

core::TLog& TInterfaceObject::Log() const {
    const TExchangeContext& c = Ctx();
    if (c.Log == nullptr)
        throw EInterfaceObjectError(std::string("Obiekt ") + ClassName() + " nie ma dziennika");
    return *c.Log;
}

const TDataModules& TInterfaceObject::Modules() const {
    const TExchangeContext& c = Ctx();
    if (c.Modules == nullptr)
        throw EInterfaceObjectError(std::string("Obiekt ") + ClassName() +
                                    " nie ma modułów danych");
    return *c.Modules;
}

void TInterfaceObject::NotImplemented(std::string_view operation) const {
    throw EInterfaceObjectError(NotImplementedText(ClassName(), operation));
}

std::string NotImplementedText(std::string_view className, std::string_view operation) {
    return "Funkcja " + std::string(className) + "." + std::string(operation) +
           " nie jest zaimplementowana";
}

} // namespace pelmora::exchange
