/*
 * Numbers the kinds of items and converts a subtype between its value and its name. The four
 * smaller enums hand their names to a JSON macro, while ItemSubtype uses kItemSubtypeNames, where
 * the position of a name is the value of its member. ItemSubtypeName reads that table by index and
 * TryParseItemSubtype searches it for the text, so both depend on the enum and the table keeping
 * the same order. CategoryData joins a category, a type and a subtype under one code.
 */
#pragma once
// The item enumerations of the master data (category, type, subtype, gender, currency) and the
// category record of a three-letter item code, in the least form the sprite loaders need; the
// item master data extends them. Member names are the texts used in icon paths and atlas names.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.hpp"

namespace Lumaville {

// Several member names recur in the other enums under different numbers: consume is 4 here, 5 in
// ItemType and 40 in ItemSubtype. A cast by number therefore changes the meaning, as 5 is material
// here but consume in ItemType.
enum class ItemCategory : std::int32_t {
  unknown = 0,
  stat = 1,
  avatar = 2,
  furniture = 3,
  consume = 4,
  material = 5,
  etc = 6
};
LV_JSON_ENUM_NAMES(ItemCategory, unknown, stat, avatar, furniture, consume, material, etc)

enum class ItemType : std::int32_t {
  skin = 0,
  appearance = 1,
  costume = 2,
  indoor = 3,
  outdoor = 4,
  consume = 5,
  material = 6,
  chat = 7,
  item = 8,
  shop = 9,
  // Unlike in ItemCategory, unknown is not 0, so a zero-initialised ItemType is skin; an unknown
  // type has to be set explicitly.
  unknown = 10,
  profile = 11,
};
LV_JSON_ENUM_NAMES(ItemType, skin, appearance, costume, indoor, outdoor, consume, material, chat, item, shop, unknown,
                   profile)

enum class Gender : std::int32_t { all = 0, male = 1, female = 2 };
LV_JSON_ENUM_NAMES(Gender, all, male, female)

enum class CurrencyType : std::int32_t {
  // The later members count up from this one, so currency07 is 7. A member inserted in the middle
  // would renumber those after it.
  currency00 = 0,
  currency01,
  currency02,
  currency03,
  currency04,
  currency05,
  currency06,
  currency07,
  currency08,
  currency09,
};
LV_JSON_ENUM_NAMES(CurrencyType, currency00, currency01, currency02, currency03, currency04, currency05, currency06,
                   currency07, currency08, currency09)

// 58 members: more than the JSON descriptions take, so its names come from a table of its own.
enum class ItemSubtype : std::int32_t {
  // The values run from 0 to 57 without a gap, which lets them serve as indexes into
  // kItemSubtypeNames.
  head = 0,
  hair,
  hairback,
  eyes,
  eyebrow,
  eyeshadow,
  eyeliner,
  eyewhite,
  brush,
  nose,
  // The written value is the one the member would have anyway, since nose is 9. With a new member
  // inserted above, nose would become 10 too, and C++ accepts two enumerators of equal value.
  mouth = 10,
  mustache,
  neck,
  hat,
  upper,
  lower,
  shoes,
  glasses,
  earring,
  facelow,
  necklace = 20,
  toolR,
  toolL,
  ringR,
  ringL,
  wing,
  tail,
  bag,
  flag,
  spirit,
  table = 30,
  seat,
  decor,
  interactive,
  wallpaper,
  floor,
  plant,
  etc,
  walkingarea,
  background,
  consume = 40,
  food,
  material,
  action,
  emoticon,
  sticker,
  symbol,
  quest,
  special,
  all,
  // Value 50 lies apart from the other eye members (3 to 7), so a range test from hair to mustache
  // does not include it.
  eyesclose = 50,
  unknown,
  frameavatar,
  framelevel,
  backgroundavatar,
  backgroundprofile,
  barColor,
  fontColor,
};

// Has to follow the enum's order exactly: element 21 is toolR because toolR is 21. With the size
// fixed at 58, an extra name fails to compile, but a missing one only leaves an empty last
// element, and swapped names go unnoticed.
inline constexpr std::array<std::string_view, 58> kItemSubtypeNames = {"head",
                                                                       "hair",
                                                                       "hairback",
                                                                       "eyes",
                                                                       "eyebrow",
                                                                       "eyeshadow",
                                                                       "eyeliner",
                                                                       "eyewhite",
                                                                       "brush",
                                                                       "nose",
                                                                       "mouth",
                                                                       "mustache",
                                                                       "neck",
                                                                       "hat",
                                                                       "upper",
                                                                       "lower",
                                                                       "shoes",
                                                                       "glasses",
                                                                       "earring",
                                                                       "facelow",
                                                                       "necklace",
                                                                       "toolR",
                                                                       "toolL",
                                                                       "ringR",
                                                                       "ringL",
                                                                       "wing",
                                                                       "tail",
                                                                       "bag",
                                                                       "flag",
                                                                       "spirit",
                                                                       "table",
                                                                       "seat",
                                                                       "decor",
                                                                       "interactive",
                                                                       "wallpaper",
                                                                       "floor",
                                                                       "plant",
                                                                       "etc",
                                                                       "walkingarea",
                                                                       "background",
                                                                       "consume",
                                                                       "food",
                                                                       "material",
                                                                       "action",
                                                                       "emoticon",
                                                                       "sticker",
                                                                       "symbol",
                                                                       "quest",
                                                                       "special",
                                                                       "all",
                                                                       "eyesclose",
                                                                       "unknown",
                                                                       "frameavatar",
                                                                       "framelevel",
                                                                       "backgroundavatar",
                                                                       "backgroundprofile",
                                                                       "barColor",
                                                                       "fontColor"};

// The member's name; the number as text for a value without a member.
inline std::string ItemSubtypeName(ItemSubtype subtype) {
  const auto i = static_cast<std::int32_t>(subtype);
  // The lower bound matters because the value is signed: -1 would otherwise index before the
  // table. 57 gives fontColor, and 58 falls through to the number.
  if (i >= 0 && i < static_cast<std::int32_t>(kItemSubtypeNames.size())) return std::string(kItemSubtypeNames[i]);
  // TryParseItemSubtype does not read this text back, as it accepts names only.
  return std::to_string(i);
}

// Compares the whole text and its case: toolR gives value 21, toolr gives no result. The names are
// all different, so the first match is the only one.
inline std::optional<ItemSubtype> TryParseItemSubtype(std::string_view name) {
  for (std::size_t i = 0; i < kItemSubtypeNames.size(); ++i) {
    if (kItemSubtypeNames[i] == name) return static_cast<ItemSubtype>(i);
  }
  // An unmatched text, the empty one included, is reported as no result and not as
  // ItemSubtype::unknown, which comes only from the text unknown.
  return std::nullopt;
}

// The category record of one three-letter item code.
struct CategoryData {
  // Set by neither constructor, so it stays empty until the owner assigns it.
  std::string categoryId;
  ItemCategory category = ItemCategory::unknown;
  ItemType type = ItemType::skin;
  ItemSubtype subtype = ItemSubtype::head;

  // Gives category unknown but type skin and subtype head, so only the category tells that nothing
  // was filled in.
  CategoryData() = default;
  CategoryData(ItemCategory category, ItemType type, ItemSubtype subtype)
      : category(category), type(type), subtype(subtype) {}
};

}  // namespace Lumaville
