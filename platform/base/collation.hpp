#pragma once
// Culture-aware text order (the runtime's default string comparison): ICU collation of a culture
// (the invariant culture uses the root order). It is not byte order: punctuation such as "_" comes
// before digits and letters, so "cht10001__" sorts before "cht10001_0000ff_".
#include <string>
#include <string_view>

#include "base/culture.hpp"

namespace lv {

// Negative, zero or positive as a sorts before, with or after b in the culture's order.
int CompareCulture(std::string_view a, std::string_view b, const CultureInfo& culture);
int CompareCulture(std::string_view a, std::string_view b);  // the current culture
// A key whose byte order is the culture's order of the texts: sorting many texts compares their
// keys, so each text is collated once.
std::string CultureSortKey(std::string_view text, const CultureInfo& culture);
std::string CultureSortKey(std::string_view text);  // the current culture

}  // namespace lv
