/*
 * Splits an item id into its parts and reads the subtype from its first three characters and the
 * gender from the fourth. TryParse is lenient; CheckCanonical tests the strict grammar, and
 * TryParseCanonical runs it before parsing. ToString builds its text from the separate parts,
 * while RawId keeps the original input, so a colour set through SetColor shows in ToString but not
 * in RawId.
 */
#include "data/item_id.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/errors.hpp"
#include "base/text.hpp"
#include "core/color_utils.hpp"
#include "core/operation_errors.hpp"

namespace Lumaville {
namespace {

// Positions in an id are UTF-16 indexes, as the game counts characters.
std::u16string Units(std::string_view text) { return lv::Utf8ToUtf16(text); }

}  // namespace

bool ItemId::TryParse(std::string_view rawId, ItemId& id) {
  id = ItemId();
  id.RawId = std::string(rawId);
  // Fixed positions are read below: a text too short for the gender digit does not parse.
  if (lv::Utf16Length(rawId) < 4) {
    id.IsValid = false;
    return false;
  }
  // Pieces beyond the third survive only in RawId, so ToString does not restore them.
  const std::vector<std::string> pieces = lv::Split(rawId, '_');
  id.MasterId = pieces[0];
  if (pieces.size() > 1) id.ColorId = pieces[1];
  if (pieces.size() > 2) id.PatternId = pieces[2];
  id.Gender = ExtractGender(rawId);
  id.Subtype = ExtractSubype(rawId);
  id.IsValid = true;
  return true;
}

ItemId ItemId::Parse(std::string_view rawId) {
  ItemId id;
  if (!TryParse(rawId, id)) throw lv::FormatError("Error to parse " + std::string(rawId) + " as ItemId");
  return id;
}

::Lumaville::Gender ItemId::ExtractGender(std::string_view rawId) {
  // Four UTF-16 units take at most 12 bytes of UTF-8, so the first 16 bytes are enough to reach
  // index 3 however long the text is.
  const std::u16string units = Units(rawId.substr(0, std::min<std::size_t>(rawId.size(), 16)));
  if (units.size() < 4) return ::Lumaville::Gender::all;
  // Characters below '0' wrap to large unsigned values ('/' becomes 65535), so the single upper
  // bound rejects both sides.
  const auto digit = static_cast<std::uint16_t>(units[3] - u'0');
  if (digit <= 2) return static_cast<::Lumaville::Gender>(digit);
  return ::Lumaville::Gender::all;
}

ItemSubtype ItemId::ExtractSubype(std::string_view rawId) {
  if (rawId.size() < 3) return ItemSubtype::unknown;
  return ItemSubtypeFromCode(rawId.substr(0, 3));
}

ItemId::CanonicalError ItemId::CheckCanonical(std::string_view rawId) {
  if (rawId.empty()) return CanonicalError::Empty;
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto hex = [&digit](char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
  const std::size_t first = rawId.find('_');
  const std::string_view master = rawId.substr(0, first);
  // The size test comes first, which keeps begin() + 3 in range. Any gender digit passes:
  // "cht90001__" is canonical, though its gender reads as all.
  if (master.size() != 8 || !std::all_of(master.begin(), master.begin() + 3, lower) ||
      !std::all_of(master.begin() + 3, master.end(), digit))
    return CanonicalError::BadMasterId;
  // Reached only with a good master id, so "fob00001" reports a missing separator but "fob1" a bad
  // master id.
  if (first == std::string_view::npos) return CanonicalError::MissingSeparator;
  const std::size_t second = rawId.find('_', first + 1);
  if (second == std::string_view::npos) return CanonicalError::MissingSeparator;
  const std::string_view color = rawId.substr(first + 1, second - first - 1);
  if (!color.empty() && (color.size() != 6 || !std::all_of(color.begin(), color.end(), hex)))
    return CanonicalError::BadColor;
  if (rawId.find('_', second + 1) != std::string_view::npos) return CanonicalError::BadPattern;
  return CanonicalError::None;
}

std::optional<ItemId> ItemId::TryParseCanonical(std::string_view rawId, CanonicalError* error) {
  const CanonicalError found = CheckCanonical(rawId);
  if (error) *error = found;
  if (found != CanonicalError::None) return std::nullopt;
  ItemId id;
  // The result needs no check, as a canonical text has at least 10 characters and TryParse
  // requires 4.
  TryParse(rawId, id);
  return id;
}

std::string ItemId::ColorCode() const {
  std::string code = "#";
  if (ColorId) code.append(*ColorId);
  return code;
}

bool ItemId::HasColor() const { return ColorId && lv::Utf16Length(*ColorId) == 6; }

bool ItemId::HasPattern() const { return PatternId && !PatternId->empty(); }

bool ItemId::IsEmpty() const {
  const std::u16string units = Units(RawId);
  if (units.size() < 8) throw InvalidOperationError("Item id is invalid");
  // Tests the gender digit and the four digits after it, so "fob00000__" is empty and "fob10000__"
  // is not.
  return units.compare(3, 5, u"00000") == 0;
}

lv::engine::Color ItemId::Color() const {
  if (!HasColor()) return lv::engine::Color::clear();
  return ColorUtils::ParseHtmlColor(ColorCode()).value_or(lv::engine::Color::clear());
}

void ItemId::SetColor(lv::engine::Color color) { ColorId = ColorUtils::GetColorCodeFromColor(color); }

std::string ItemId::ToString() const {
  std::string text = MasterId;
  text.push_back('_');
  if (ColorId) text.append(*ColorId);
  text.push_back('_');
  if (PatternId) text.append(*PatternId);
  return text;
}

}  // namespace Lumaville
