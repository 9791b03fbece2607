/*
 * Turns item ids, tiers and menu files into values for the screens. Menu text passes from the text
 * asset loader through a JSON parse into readers that work from the outside in, and one unreadable
 * key or element makes the whole menu absent. The tier colour maps, the bag menu and the
 * block-index list live in one mutex-guarded state, and callers get copies. InitValues has to run
 * before the colour lookups give real colours, while the colour codes and the id functions work
 * without it. Only the bag menu is cached; the other menus are read again on each request.
 */
#include "data/item_utils.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <mutex>

#include "base/json/enum_names.hpp"
#include "base/regex.hpp"
#include "base/text.hpp"
#include "core/color_utils.hpp"
#include "core/enum_utils.hpp"
#include "core/operation_errors.hpp"
#include "data/data_resource.hpp"
#include "data/player_state_hooks.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {
namespace {

using lv::engine::Color;
using ColorPair = std::pair<Color, Color>;

// The one mutex covers every field below. It is not recursive, so a function holding it must not
// call another that locks it.
struct State {
  std::mutex mutex;
  std::map<std::int32_t, Color> defineTierBorderColor;
  std::map<std::int32_t, Color> defineTierBgColor;
  // Absent until a bag menu file has been read and parsed, which is how LoadUIData knows whether
  // to read.
  std::optional<ItemUtils::CategoryMenu> uiData;
  // Absent and an empty list are different states here, and both reach the caller unchanged.
  std::optional<std::vector<std::string>> blockIndexItemIds;
};

// Built on the first call, which the language makes safe between threads, so no start-up order
// matters.
State& Shared() {
  static State state;
  return state;
}

// The patterns are built once and kept, so repeated id tests do not compile them again.
const std::array<lv::Regex, 3>& ItemFormatPatterns() {
  static const std::array<lv::Regex, 3> patterns = {lv::Regex(ItemUtils::itemFormats[0]),
                                                    lv::Regex(ItemUtils::itemFormats[1]),
                                                    lv::Regex(ItemUtils::itemFormats[2])};
  return patterns;
}

Color CodeColor(std::string_view code) {
  Color color;
  ColorUtils::TryGetRGBColor(code, color);
  return color;
}

// ---- menu files ----

// An enumeration member in a menu file: a name (exact, then ignoring case) or a number, as a JSON
// text or number.
template <class E>
std::optional<E> ReadEnum(const boost::json::value& value) {
  if (value.is_string()) return EnumFromNameOrNumber<E>(std::string_view(value.get_string()), true);
  if (value.is_int64() || value.is_uint64()) {
    // The parser stores an integer as unsigned only when it is too big for the signed kind, so
    // both kinds are looked at. A number with a fraction or exponent is a double and ends at the
    // last return.
    const std::optional<std::int64_t> number = value.is_int64() ? std::optional(value.get_int64())
                                               : value.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX)
                                                   ? std::optional(static_cast<std::int64_t>(value.get_uint64()))
                                                   : std::nullopt;
    // Checked before narrowing, since 4294967297 would otherwise become 1 and pick an unrelated
    // member.
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
    // The cast does not ask whether a member has this number; it only relies on the range check
    // above.
    return static_cast<E>(static_cast<std::int32_t>(*number));
  }
  return std::nullopt;
}

// A map key: a member name or a number text.
template <class E>
std::optional<E> ReadEnumKey(std::string_view key) {
  return EnumFromNameOrNumber<E>(key, true);
}

// Adds or replaces an entry, keeping the place of its first occurrence.
template <class K, class V>
void Put(std::vector<std::pair<K, V>>& menu, K key, V value) {
  // Different JSON keys can mean the same member, such as its name and its number. With keys A, B,
  // A the result is A with the last value, then B. The search is linear, which keeps the file's
  // order without a second index.
  for (auto& entry : menu) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  menu.emplace_back(key, std::move(value));
}

// A null counts as an empty list, whereas one unreadable element rejects the whole list, so a
// caller never gets a shortened one.
std::optional<std::vector<ItemSubtype>> ReadSubtypes(const boost::json::value& value) {
  if (value.is_null()) return std::vector<ItemSubtype>();
  if (!value.is_array()) return std::nullopt;
  std::vector<ItemSubtype> subtypes;
  for (const boost::json::value& element : value.get_array()) {
    const std::optional<ItemSubtype> subtype = ReadEnum<ItemSubtype>(element);
    if (!subtype) return std::nullopt;
    subtypes.push_back(*subtype);
  }
  return subtypes;
}

// A null gives an empty menu, which lets a category stand in the file without types. ParseTypeMenu
// refuses a null root before it gets here.
std::optional<ItemUtils::TypeMenu> ReadTypeMenu(const boost::json::value& value) {
  if (value.is_null()) return ItemUtils::TypeMenu();
  if (!value.is_object()) return std::nullopt;
  ItemUtils::TypeMenu menu;
  for (const auto& member : value.get_object()) {
    const std::optional<ItemType> type = ReadEnumKey<ItemType>(std::string_view(member.key()));
    std::optional<std::vector<ItemSubtype>> subtypes = ReadSubtypes(member.value());
    if (!type || !subtypes) return std::nullopt;
    Put(menu, *type, std::move(*subtypes));
  }
  return menu;
}

// Unlike in ReadTypeMenu, a null is refused: at this level it would be the whole file, not an
// entry without content.
std::optional<ItemUtils::CategoryMenu> ReadCategoryMenu(const boost::json::value& value) {
  if (!value.is_object()) return std::nullopt;
  ItemUtils::CategoryMenu menu;
  for (const auto& member : value.get_object()) {
    const std::optional<ItemCategory> category = ReadEnumKey<ItemCategory>(std::string_view(member.key()));
    std::optional<ItemUtils::TypeMenu> types = ReadTypeMenu(member.value());
    if (!category || !types) return std::nullopt;
    Put(menu, *category, std::move(*types));
  }
  return menu;
}

// The community enumerations are written by their JSON names ("friend" for friend_) or numbers.
template <class E>
std::optional<E> ReadCommunityEnum(const boost::json::value& value) {
  // A text is decided here alone, after trimming; only numbers go on to ReadEnum.
  if (value.is_string()) return lv::TryParseEnum<E>(lv::Trim(std::string_view(value.get_string())));
  return ReadEnum<E>(value);
}

std::optional<ItemUtils::CommunityMenu> ReadCommunityMenu(const boost::json::value& value) {
  if (!value.is_object()) return std::nullopt;
  ItemUtils::CommunityMenu menu;
  for (const auto& member : value.get_object()) {
    const std::optional<CommunityCategory> category =
        ReadCommunityEnum<CommunityCategory>(boost::json::value(member.key()));
    // Stays absent for a value that is neither null nor an array, so the check after the branches
    // rejects it together with unreadable elements.
    std::optional<std::vector<CommunitySubtype>> subtypes;
    if (member.value().is_null()) {
      subtypes.emplace();
    } else if (member.value().is_array()) {
      subtypes.emplace();
      for (const boost::json::value& element : member.value().get_array()) {
        const std::optional<CommunitySubtype> subtype = ReadCommunityEnum<CommunitySubtype>(element);
        if (!subtype) {
          // Drops the subtypes read so far; leaving them would let a partial list pass the check
          // below.
          subtypes.reset();
          break;
        }
        subtypes->push_back(*subtype);
      }
    }
    if (!category || !subtypes) return std::nullopt;
    Put(menu, *category, std::move(*subtypes));
  }
  return menu;
}

std::optional<boost::json::value> ParseJson(std::string_view json) {
  // With an error code the parser reports malformed text through it instead of throwing, so bad
  // JSON becomes an absent value.
  boost::system::error_code error;
  boost::json::value value = boost::json::parse(json, error);
  if (error) return std::nullopt;
  return value;
}

std::optional<std::string> ReadDataFile(std::string_view key) {
  if (key.empty()) return std::nullopt;
  return TextAssets::Loader()->LoadText(DataResource::AddressOf(key));
}

std::optional<ItemUtils::CategoryMenu> ReadCategoryMenuFile(std::string_view key) {
  const std::optional<std::string> text = ReadDataFile(key);
  if (!text) return std::nullopt;
  return ItemUtils::ParseCategoryMenu(*text);
}

}  // namespace

// ---- tier colours ----

void ItemUtils::InitValues() {
  // Both maps are filled locally and moved in under one lock, so a reader sees either the old pair
  // or the new pair, never a half-built one.
  std::map<std::int32_t, Color> border;
  std::map<std::int32_t, Color> background;
  // The border table sets the bound for both tables, so they must keep the same length.
  for (std::int32_t tier = 0; tier < static_cast<std::int32_t>(defineCodeTierBorderColor.size()); ++tier) {
    border[tier] = CodeColor(defineCodeTierBorderColor[static_cast<std::size_t>(tier)]);
    background[tier] = CodeColor(defineCodeTierBgColor[static_cast<std::size_t>(tier)]);
  }
  // The key -1 lies outside the loop's range and cannot replace a real tier.
  border[nonItemTier] = CodeColor(nonItemCodeTierBorderColor);
  background[nonItemTier] = CodeColor(nonItemCodeTierBgColor);
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  state.defineTierBorderColor = std::move(border);
  state.defineTierBgColor = std::move(background);
}

// Both lookups happen under one lock, so the two colours come from the same InitValues run. Tier
// 9, for example, has no entry and gives white twice.
ColorPair ItemUtils::GetItemTierColor(std::int32_t tier) {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  const auto border = state.defineTierBorderColor.find(tier);
  const auto background = state.defineTierBgColor.find(tier);
  if (border == state.defineTierBorderColor.end() || background == state.defineTierBgColor.end())
    return {Color::white(), Color::white()};
  return {border->second, background->second};
}

ColorPair ItemUtils::GetNonItemColor() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  const auto border = state.defineTierBorderColor.find(nonItemTier);
  const auto background = state.defineTierBgColor.find(nonItemTier);
  if (border == state.defineTierBorderColor.end() || background == state.defineTierBgColor.end())
    throw InvalidOperationError("ItemUtils.GetNonItemColor: the tier colours are not built (InitValues)");
  return {border->second, background->second};
}

// Reads the constant code tables, so it needs neither the lock nor InitValues.
std::pair<std::string, std::string> ItemUtils::GetItemTierColorCode(std::int32_t tier) {
  if (tier >= 0 && tier < static_cast<std::int32_t>(defineCodeTierBorderColor.size())) {
    const auto index = static_cast<std::size_t>(tier);
    return {std::string(defineCodeTierBorderColor[index]), std::string(defineCodeTierBgColor[index])};
  }
  return {std::string(defineCodeTierBorderColor[0]), std::string(defineCodeTierBorderColor[0])};
}

std::pair<std::string, std::string> ItemUtils::GetNonItemColorCode() {
  return {std::string(nonItemCodeTierBorderColor), std::string(nonItemCodeTierBgColor)};
}

// Tier 4 opens the text with "<color=#e2991a>". The name is inserted as the localization system
// returns it.
std::string ItemUtils::GetItemNameTextWithColorTier(std::string_view itemId, std::int32_t tier) {
  std::string text = "<color=#";
  text.append(GetItemTierColorCode(tier).first)
      .append(">")
      .append(LocalizationSystem::GetItemName(itemId))
      .append("</color>");
  return text;
}

// ---- item ids ----

std::string ItemUtils::ConvertToNewItemId(std::string_view id, std::string_view colorId, std::string_view patternId) {
  if (id.empty()) return {};
  // Cutting to the master part first keeps old suffixes from piling up: "abc00001_aabbcc_" with
  // colour "112233" becomes "abc00001_112233_".
  std::string out = ItemIdToMasterId(id);
  out += '_';
  out.append(colorId);
  out += '_';
  out.append(patternId);
  return out;
}

std::string ItemUtils::ItemIdToMasterId(std::string_view itemId) {
  // Without a "_" the search gives npos, which substr takes as "up to the end".
  return std::string(itemId.substr(0, itemId.find('_')));
}

// The patterns are anchored at both ends, so an id inside a longer text does not match.
// "abc00001", "abc00001__" and "abc00001_aabbcc_" pass.
bool ItemUtils::IsInItemFormat(std::string_view itemId) {
  for (const lv::Regex& pattern : ItemFormatPatterns()) {
    if (pattern.IsMatch(itemId)) return true;
  }
  return false;
}

bool ItemUtils::ExtractItemId(std::string_view prefix, std::string_view input, std::string& result) {
  // A plain search: the prefix and the input are bytes to compare, whatever text they hold.
  constexpr std::size_t kDigits = 5;
  const auto matchesAt = [&](std::size_t at) {
    // The last 2 is for the closing "__". Testing the end first keeps the digit loop inside the
    // input. For prefix "abc" in "x_abc00001__y", at is 2 and end is 12, and the result is
    // "abc00001__".
    const std::size_t end = at + prefix.size() + kDigits + 2;
    if (end > input.size()) return false;
    for (std::size_t i = at + prefix.size(); i < at + prefix.size() + kDigits; ++i) {
      if (input[i] < '0' || input[i] > '9') return false;
    }
    return input.substr(end - 2, 2) == "__";
  };
  // Advances by one character, not by the prefix length, so overlapping places are tried: "aa" in
  // "aaa00001__" fails at 0 and matches at 1.
  for (std::size_t at = input.find(prefix); at != std::string_view::npos;
       at = input.find(prefix, at + 1)) {
    if (matchesAt(at)) {
      result.assign(input.substr(at, prefix.size() + kDigits + 2));
      return true;
    }
  }
  // Cleared on failure so that a text from an earlier call cannot be taken for a match.
  result.clear();
  return false;
}

// ---- block-index item ids ----

std::optional<std::vector<std::string>> ItemUtils::BlockIndexItemIds() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.blockIndexItemIds;
}

void ItemUtils::SetBlockIndexItemIds(std::optional<std::vector<std::string>> itemIds) {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  state.blockIndexItemIds = std::move(itemIds);
}

// ---- category menus ----

std::optional<ItemUtils::CategoryMenu> ItemUtils::GetCategoryUIData() {
  // Has to come before the lock below, because LoadUIData takes the same mutex.
  LoadUIData();
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.uiData;
}

std::optional<ItemUtils::TypeMenu> ItemUtils::GetCategoryUIDataByCategory(ItemCategory category) {
  LoadUIData();
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  if (!state.uiData) return std::nullopt;
  for (const auto& [key, menu] : *state.uiData) {
    if (key == category) return menu;
  }
  return std::nullopt;
}

// The lock is released while the file is read, so slow loading does not block the colour lookups.
// Two threads may therefore both read the file.
void ItemUtils::LoadUIData() {
  {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (state.uiData) return;
  }
  const bool developer = PlayerStateHooks::IsDeveloper();
  std::optional<CategoryMenu> menu = ReadCategoryMenuFile(developer ? DevBagCategoryDataPath : BagCategoryDataPath);
  // Nothing is cached on failure, so the next request tries the file again.
  if (!menu) return;
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  // Tested again because another thread may have stored its menu during the read; the first one
  // stored stays.
  if (!state.uiData) state.uiData = std::move(menu);
}

std::optional<ItemUtils::TypeMenu> ItemUtils::GetFurnitureUIDataByCategory() {
  const std::optional<std::string> text = ReadDataFile(RoomEditorCategoryDataPath);
  if (!text) return std::nullopt;
  return ParseTypeMenu(*text);
}

std::optional<ItemUtils::CategoryMenu> ItemUtils::GetAppearanceUIDataByCategory() {
  return ReadCategoryMenuFile(AppearanceCategoryDataPath);
}

std::optional<ItemUtils::CategoryMenu> ItemUtils::ParseCategoryMenu(std::string_view json) {
  const std::optional<boost::json::value> value = ParseJson(json);
  if (!value) return std::nullopt;
  return ReadCategoryMenu(*value);
}

std::optional<ItemUtils::TypeMenu> ItemUtils::ParseTypeMenu(std::string_view json) {
  const std::optional<boost::json::value> value = ParseJson(json);
  // The object test is needed for a null root, which ReadTypeMenu would turn into an empty menu
  // instead of nothing.
  if (!value || !value->is_object()) return std::nullopt;
  return ReadTypeMenu(*value);
}

std::optional<ItemUtils::CommunityMenu> ItemUtils::GetCommunityUIData() {
  const std::optional<std::string> text = ReadDataFile(CommunityCategoryDataPath);
  if (!text) {
    lv::engine::Debug::LogError("ItemUtils: the community menu file " + std::string(CommunityCategoryDataPath) + " is missing");
    return std::nullopt;
  }
  // Parsing itself logs nothing, so a missing file and an unreadable one are told apart by the
  // messages here.
  std::optional<CommunityMenu> menu = ParseCommunityMenu(*text);
  if (!menu) lv::engine::Debug::LogError("ItemUtils: the community menu file " + std::string(CommunityCategoryDataPath) + " does not read");
  return menu;
}

std::optional<ItemUtils::CommunityMenu> ItemUtils::ParseCommunityMenu(std::string_view json) {
  const std::optional<boost::json::value> value = ParseJson(json);
  if (!value) return std::nullopt;
  return ReadCommunityMenu(*value);
}

// Afterwards GetNonItemColor throws until InitValues runs again, and the next bag menu request
// reads its file anew.
void ItemUtils::ResetForTests() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  state.defineTierBorderColor.clear();
  state.defineTierBgColor.clear();
  state.uiData.reset();
  state.blockIndexItemIds.reset();
}

}  // namespace Lumaville
