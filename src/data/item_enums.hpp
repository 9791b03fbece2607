/*
 * Defines the item enumerations with fixed 32-bit values and describes them to Boost.Describe,
 * which supplies the member names at compile time. Subtypes can be reached in two ways: from the
 * three-letter code at the start of an item id, through a constexpr table, or from a member name,
 * through the description. A new subtype therefore needs an enumerator, an entry in one of the
 * description lists and, if item ids use it, a row in the code table.
 */
#pragma once
// The item enumerations (subtype, category, type, tier, gender) with their member names, and the
// table of the three-letter codes that start every item id and give its subtype.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <boost/describe/enum.hpp>
#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>

namespace Lumaville {

// The values are written out, so adding a member does not renumber the others. A member left out
// of the description below still compiles, but ItemSubtypeName then gives its number and
// TryParseItemSubtype does not find it.
enum class ItemSubtype : std::int32_t {
  // Zero is head, so a value-initialised ItemSubtype reads as head and not as unknown.
  head = 0,
  hair = 1,
  hairback = 2,
  eyes = 3,
  eyebrow = 4,
  eyeshadow = 5,
  eyeliner = 6,
  // No code in ItemSubtypeCodes gives this subtype.
  eyewhite = 7,
  brush = 8,
  nose = 9,
  mouth = 10,
  mustache = 11,
  neck = 12,
  hat = 13,
  upper = 14,
  lower = 15,
  shoes = 16,
  glasses = 17,
  earring = 18,
  facelow = 19,
  necklace = 20,
  toolR = 21,
  toolL = 22,
  ringR = 23,
  ringL = 24,
  wing = 25,
  tail = 26,
  bag = 27,
  flag = 28,
  spirit = 29,
  table = 30,
  seat = 31,
  decor = 32,
  interactive = 33,
  wallpaper = 34,
  floor = 35,
  plant = 36,
  etc = 37,
  walkingarea = 38,
  background = 39,
  consume = 40,
  food = 41,
  material = 42,
  action = 43,
  emoticon = 44,
  sticker = 45,
  symbol = 46,
  quest = 47,
  special = 48,
  // Neither this member nor eyesclose has an item id code.
  all = 49,
  eyesclose = 50,
  // The fallback of ItemSubtypeFromCode. It is not the highest value, so a range test against it
  // would miss the members that follow.
  unknown = 51,
  // This member and those after it have no item id code, so parsing an id never yields them.
  frameavatar = 52,
  framelevel = 53,
  backgroundavatar = 54,
  backgroundprofile = 55,
  barColor = 56,
  fontColor = 57,
};
// Described in two lists: one description list holds at most 52 members.
static_assert(std::is_enum_v<ItemSubtype>);
// Spells out by hand what BOOST_DESCRIBE_ENUM would generate, so that the 58 members can be split
// into 30 (head to spirit, 0 to 29) and 28 (table to fontColor, 30 to 57).
BOOST_DESCRIBE_MAYBE_UNUSED BOOST_DESCRIBE_ENUM_BEGIN(ItemSubtype)
BOOST_DESCRIBE_PP_FOR_EACH(BOOST_DESCRIBE_ENUM_ENTRY, ItemSubtype, head, hair, hairback, eyes, eyebrow, eyeshadow,
                           eyeliner, eyewhite, brush, nose, mouth, mustache, neck, hat, upper, lower, shoes, glasses,
                           earring, facelow, necklace, toolR, toolL, ringR, ringL, wing, tail, bag, flag, spirit)
BOOST_DESCRIBE_PP_FOR_EACH(BOOST_DESCRIBE_ENUM_ENTRY, ItemSubtype, table, seat, decor, interactive, wallpaper, floor,
                           plant, etc, walkingarea, background, consume, food, material, action, emoticon, sticker,
                           symbol, quest, special, all, eyesclose, unknown, frameavatar, framelevel, backgroundavatar,
                           backgroundprofile, barColor, fontColor)
BOOST_DESCRIBE_ENUM_END(ItemSubtype)

enum class ItemCategory : std::int32_t {
  // Zero here, so a value-initialised category is unknown, unlike ItemType, where zero is skin and
  // unknown is 10.
  unknown = 0,
  stat = 1,
  // GetGiftableItemIds leaves out prototypes of this category even when their master record is
  // giftable.
  avatar = 2,
  furniture = 3,
  consume = 4,
  material = 5,
  etc = 6,
};
BOOST_DESCRIBE_ENUM(ItemCategory, unknown, stat, avatar, furniture, consume, material, etc)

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
  unknown = 10,
  profile = 11,
};
BOOST_DESCRIBE_ENUM(ItemType, skin, appearance, costume, indoor, outdoor, consume, material, chat, item, shop, unknown,
                    profile)

enum class ItemTier : std::int32_t {
  // Sorts below Common, so comparing values puts an unknown tier under each real one. It must not
  // be used as an array index without a check; the real tiers run from 0 to 7 without gaps.
  Unknown = -1,
  Common = 0,
  Uncommon = 1,
  Rare = 2,
  Epic = 3,
  Mythical = 4,
  Immortal = 5,
  Legendary = 6,
  Ancient = 7,
};
BOOST_DESCRIBE_ENUM(ItemTier, Unknown, Common, Uncommon, Rare, Epic, Mythical, Immortal, Legendary, Ancient)

// Written in JSON by member name.
enum class Gender : std::int32_t {
  // The values equal the gender digit of an item id, because ItemId::ExtractGender casts the digit
  // directly: "cht10001" has 1 and reads as male. Renumbering them would change how ids are read.
  all = 0,
  male = 1,
  female = 2,
};
BOOST_DESCRIBE_ENUM(Gender, all, male, female)

enum class CurrencyType : std::int32_t {
  // Only the first value is written out and the rest count up to 9, so inserting a member in the
  // middle would shift those after it.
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
BOOST_DESCRIBE_ENUM(CurrencyType, currency00, currency01, currency02, currency03, currency04, currency05, currency06,
                    currency07, currency08, currency09)

// The three-letter codes of item ids (case matters) and their subtypes. "sbd"/"csh" both give
// upper, "slw"/"clw" lower, "fii"/"foi" interactive; any other code gives unknown.
inline constexpr std::array<std::pair<std::string_view, ItemSubtype>, 51> ItemSubtypeCodes = {{
    // body
    {"shd", ItemSubtype::head},
    {"snc", ItemSubtype::neck},
    {"sbd", ItemSubtype::upper},
    {"slw", ItemSubtype::lower},
    // face and hair
    {"ahr", ItemSubtype::hair},
    {"ahb", ItemSubtype::hairback},
    {"aey", ItemSubtype::eyes},
    {"aeb", ItemSubtype::eyebrow},
    {"aes", ItemSubtype::eyeshadow},
    {"ael", ItemSubtype::eyeliner},
    {"abr", ItemSubtype::brush},
    {"ano", ItemSubtype::nose},
    {"amo", ItemSubtype::mouth},
    {"amu", ItemSubtype::mustache},
    // worn
    {"cht", ItemSubtype::hat},
    {"cer", ItemSubtype::earring},
    {"cgs", ItemSubtype::glasses},
    {"cfl", ItemSubtype::facelow},
    {"cnl", ItemSubtype::necklace},
    {"csh", ItemSubtype::upper},
    {"clw", ItemSubtype::lower},
    {"cse", ItemSubtype::shoes},
    // carried and attached
    {"ctr", ItemSubtype::toolR},
    {"ctl", ItemSubtype::toolL},
    {"crr", ItemSubtype::ringR},
    {"crl", ItemSubtype::ringL},
    {"cwg", ItemSubtype::wing},
    {"cta", ItemSubtype::tail},
    {"cbg", ItemSubtype::bag},
    {"cfg", ItemSubtype::flag},
    {"csp", ItemSubtype::spirit},
    // room, inner
    {"fit", ItemSubtype::table},
    {"fis", ItemSubtype::seat},
    {"fid", ItemSubtype::decor},
    {"fii", ItemSubtype::interactive},
    {"fiw", ItemSubtype::wallpaper},
    {"fif", ItemSubtype::floor},
    {"fip", ItemSubtype::plant},
    // room, outer
    {"foe", ItemSubtype::etc},
    {"foi", ItemSubtype::interactive},
    {"fow", ItemSubtype::walkingarea},
    {"fob", ItemSubtype::background},
    // goods
    {"con", ItemSubtype::consume},
    {"ccf", ItemSubtype::food},
    {"mat", ItemSubtype::material},
    // chat and special
    {"eca", ItemSubtype::action},
    {"ece", ItemSubtype::emoticon},
    {"ecs", ItemSubtype::sticker},
    {"ecy", ItemSubtype::symbol},
    {"eiq", ItemSubtype::quest},
    {"eis", ItemSubtype::special},
}};

// The subtype of a three-letter code; unknown for any other text.
constexpr ItemSubtype ItemSubtypeFromCode(std::string_view code) {
  // A linear search over the 51 rows that compares the whole text: "csh" gives upper, while "CSH"
  // or "csh1" falls through to unknown. Being constexpr, it also works in constant expressions.
  for (const auto& [text, subtype] : ItemSubtypeCodes) {
    if (text == code) return subtype;
  }
  return ItemSubtype::unknown;
}

// The subtype's member name; the number as text for a value without a member.
inline std::string ItemSubtypeName(ItemSubtype subtype) {
  // The null default is what enum_to_string returns for a value without a member, so 13 gives
  // "hat" and 58 gives "58".
  if (const char* name = boost::describe::enum_to_string(subtype, nullptr)) return name;
  return std::to_string(static_cast<std::int32_t>(subtype));
}

// The subtype of an exact member name.
inline std::optional<ItemSubtype> TryParseItemSubtype(std::string_view name) {
  ItemSubtype value{};
  // The copy supplies the terminating null that enum_from_string needs and a string_view does not
  // guarantee. Case matters, and digits are not accepted, so the number text ItemSubtypeName can
  // produce does not parse back.
  if (boost::describe::enum_from_string(std::string(name).c_str(), value)) return value;
  return std::nullopt;
}

}  // namespace Lumaville
