#pragma once
// Message texts that both sales document objects (CRM and ERP) use.

namespace pelmora::objects::sales {

// The kind of a document is not set (no prefix, no ending of its own).
inline constexpr const char* MsgKindNotSet =
    "Typ \"ZlecenieSP\" musi być określony\r\nDokument nie został dodany/załadowany";
// A document without lines (prefixed; the ending follows).
inline constexpr const char* MsgNoPositions = "Nie znaleziono pozycji dokumentu";
// An exchange file that cannot be read (not well-formed, or a value that does
// not fit its property): the file's name and the cause.
inline constexpr const char* MsgUnreadableFile =
    "Nie można odczytać pliku wymiany %s: plik nie jest poprawnym dokumentem XML albo jego "
    "wartości nie pasują do pól dokumentu:\r\n   %s";

} // namespace pelmora::objects::sales
