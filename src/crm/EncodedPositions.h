#pragma once
// The text in which the CRM's procedures keep a document's positions: one
// line per position ending in LineEnd, its fields separated by
// FieldSeparator; a whole or decimal number as digits, a text in quotes with
// its quotes doubled, NULL as an empty field. The warehouse and the sales
// procedures share it; each has its own fields and store table.

#include "core/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::crm {

// What a field of an encoded position holds.
enum class TFieldKind { Whole, Decimal, Text };

// Separates the fields of a position.
constexpr char FieldSeparator = ';';
// Ends a position.
constexpr char LineEnd = '\n';
// Encloses a text field.
constexpr char Quote = '"';

// Where an encoded text is kept, for the message when it is damaged.
struct TEncodedStore {
    const char* DocumentKind; // "warehouse document"
    const char* Table;        // "dba.PRODINFO_MAG"
};

// Raises the database error of a damaged encoded text.
[[noreturn]] void Damaged(const TEncodedStore& store, int64_t documentId, const std::string& what);

// Appends one field (without its separator); raises on a decimal that is no number.
void AppendField(std::string& out, const core::Variant& value, TFieldKind kind);

// The fields of one encoded line, texts unquoted; `quoted` tells which were.
void SplitLine(std::string_view line, const TEncodedStore& store, int64_t documentId,
               std::vector<std::string>& fields, std::vector<bool>& quoted);

// The value of one field as split; raises when it does not fit its kind.
core::Variant DecodeField(const std::string& text, bool quoted, TFieldKind kind,
                          const TEncodedStore& store, int64_t documentId);

} // namespace pelmora::crm
