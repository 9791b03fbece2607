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
  const std::u16string units = Units(rawId.substr(0, std::min<std::size_t>(rawId.size(), 16)));
  if (units.size() < 4) return ::Lumaville::Gender::all;
  const auto digit = static_cast<std::uint16_t>(units[3] - u'0');
  if (digit <= 2) return static_cast<::Lumaville::Gender>(digit);
  return ::Lumaville::Gender::all;
}

ItemSubtype ItemId::ExtractSubype(std::string_view rawId) {
  if (rawId.size() < 3) return ItemSubtype::unknown;
  return ItemSubtypeFromCode(rawId.substr(0, 3));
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
