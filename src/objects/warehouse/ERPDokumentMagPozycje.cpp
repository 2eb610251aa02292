/*
 * Registers the warehouse position and its collection with the class system and builds each
 * position's staging text. SaveLines calls SetContext first, which copies the owning document's
 * record number, message prefix and kind word into the position. Only after that does it check the
 * position and write BodyLine as one body row.
 */
#include "objects/warehouse/ERPDokumentMagPozycje.h"

#include "core/ClassBuilder.h"
#include "core/Text.h"

namespace pelmora::objects::warehouse {

const core::TClassInfo& TERPDokumentMagPozycjeCollectionItem::StaticClass() {
    using T = TERPDokumentMagPozycjeCollectionItem;
    static const core::TClassInfo info = core::TClassBuilder<T>().Apply(T::Properties);
    return info;
}

const core::TClassInfo& TERPDokumentMagPozycjeCollection::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TERPDokumentMagPozycjeCollection>();
    return info;
}

void TERPDokumentMagPozycjeCollectionItem::SetContext(const std::string& documentPrefix,
                                                      const std::string& kindName,
                                                      const core::Variant& queueNumber) {
    QueueNumber = queueNumber.ToInt();
    MessagePrefix = documentPrefix +
                    core::Format("Produkt ERPID=%s, jednostka=%s \r\n", {ProduktID, JednostkaName});
    KindName = kindName;
}

std::string TERPDokumentMagPozycjeCollectionItem::BodyLine() const {
    return "B;" + ProduktID.ToString() + ";" + std::to_string(Ilosc.ToInt64()) + ";" +
           Jednostka.ToString();
}

} // namespace pelmora::objects::warehouse
