#pragma once
// The strict reading of an exchange file, for tests: the serializer ignores a
// "property" element its class does not have, so a misspelt name in a style
// sheet would lose a value without a word. UnknownProperties lists them.

#include "core/Persistent.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::test {

// The "property" elements of `file` under the element of `object`'s class
// (and, below it, of its owned objects and collection items) that the class
// in question does not declare, as "Class.Property", in file order. Raises
// std::runtime_error when the file cannot be read or holds no element of the
// class.
std::vector<std::string> UnknownProperties(const std::filesystem::path& file,
                                           const core::TPersistent& object);

} // namespace pelmora::test
