/*
 * Gives the game's item-related enumerations fixed numbers and attaches their member names through
 * Boost.Describe, so that values can be turned into text and back at run time. The subtype has the
 * most support: a constant table maps the codes of item ids to subtypes, one function looks a code
 * up in it, and two more convert between a subtype and its member name. These conversions see only
 * what the describe lists hold, so a new member has to be added both to its enumeration and to its
 * list. Nothing here keeps mutable state, and the functions can be called in any order.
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

#include "base/json/tables.hpp"

namespace Lumaville {

// The numbers are written out, so moving a line changes no value. Ten members have no three-letter
// code: eyewhite, all, eyesclose, unknown and the six after unknown. ItemSubtypeFromCode can give
// unknown only as its fallback and never gives the other nine.
enum class ItemSubtype : std::int32_t {
  // Zero is a real subtype, so a value-initialised ItemSubtype reads as head and not as unknown.
  head = 0,
  hair = 1,
  hairback = 2,
  eyes = 3,
  eyebrow = 4,
  eyeshadow = 5,
  eyeliner = 6,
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
  all = 49,
  eyesclose = 50,
  // The fallback of ItemSubtypeFromCode. It is neither zero nor the last value, so a test such as
  // "below unknown" would leave out the members from 52 on.
  unknown = 51,
  frameavatar = 52,
  framelevel = 53,
  backgroundavatar = 54,
  backgroundprofile = 55,
  barColor = 56,
  fontColor = 57,
};
// Described in two lists: one description list holds at most 52 members.
static_assert(std::is_enum_v<ItemSubtype>);
// The first list holds the 30 members from head to spirit (0 to 29), the second the 28 from table
// to fontColor (30 to 57). A member left out of both still compiles, but ItemSubtypeName then
// gives its number and TryParseItemSubtype rejects its name.
BOOST_DESCRIBE_MAYBE_UNUSED BOOST_DESCRIBE_ENUM_BEGIN(ItemSubtype)
    BOOST_DESCRIBE_PP_FOR_EACH(BOOST_DESCRIBE_ENUM_ENTRY, ItemSubtype, head, hair, hairback, eyes, eyebrow, eyeshadow,
                               eyeliner, eyewhite, brush, nose, mouth, mustache, neck, hat, upper, lower, shoes,
                               glasses, earring, facelow, necklace, toolR, toolL, ringR, ringL, wing, tail, bag, flag,
                               spirit)
        BOOST_DESCRIBE_PP_FOR_EACH(BOOST_DESCRIBE_ENUM_ENTRY, ItemSubtype, table, seat, decor, interactive, wallpaper,
                                   floor, plant, etc, walkingarea, background, consume, food, material, action,
                                   emoticon, sticker, symbol, quest, special, all, eyesclose, unknown, frameavatar,
                                   framelevel, backgroundavatar, backgroundprofile, barColor, fontColor)
            BOOST_DESCRIBE_ENUM_END(ItemSubtype)

                enum class ItemCategory : std::int32_t {
                  // Here zero is unknown, unlike in ItemSubtype and ItemType, where zero is an
                  // ordinary member.
                  unknown = 0,
                  stat = 1,
                  avatar = 2,
                  furniture = 3,
                  // The same names recur with other numbers: consume is 4 here, 40 in ItemSubtype
                  // and 5 in ItemType. A raw number therefore means nothing without its
                  // enumeration.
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
  // Not the end of the range: profile follows with 11.
  unknown = 10,
  profile = 11,
};
BOOST_DESCRIBE_ENUM(ItemType, skin, appearance, costume, indoor, outdoor, consume, material, chat, item, shop, unknown,
                    profile)

enum class ItemTier : std::int32_t {
  // The one negative value in these enumerations; check for it before using a tier as an index.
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
  all = 0,
  male = 1,
  female = 2,
};
// With the Name style chosen below, these member names are the JSON text, so renaming a member
// changes the data format.
BOOST_DESCRIBE_ENUM(Gender, all, male, female)
constexpr ::lv::json::EnumStyle LvJsonEnumStyle(::lv::json::TypeTag<Gender>) { return ::lv::json::EnumStyle::Name; }

enum class CurrencyType : std::int32_t {
  // Only the first value is written; the rest count up from it, which makes currency09 equal 9. A
  // member inserted in the middle would shift all those after it, so add new ones at the end.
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

// The career an item belongs to: "car_" followed by four digits equal to the value.
enum class CareerType : std::int32_t {
  car_0000 = 0,
  car_0001 = 1,
  car_0002 = 2,
  car_0003 = 3,
  car_0004 = 4,
  car_0005 = 5,
  car_0006 = 6,
  car_0007 = 7,
  car_0008 = 8,
  car_0009 = 9,
  car_0010 = 10,
  car_0011 = 11,
  car_0012 = 12,
  car_0013 = 13,
  car_0014 = 14,
  car_0015 = 15,
  car_0016 = 16,
  car_0017 = 17,
  car_0018 = 18,
  car_0019 = 19,
  car_0020 = 20,
  car_0021 = 21,
  car_0022 = 22,
  car_0023 = 23,
  car_0024 = 24,
  car_0025 = 25,
  car_0026 = 26,
  car_0027 = 27,
  car_0028 = 28,
  car_0029 = 29,
  car_0030 = 30,
  car_0031 = 31,
  car_0032 = 32,
  car_0033 = 33,
  car_0034 = 34,
  car_0035 = 35,
  car_0036 = 36,
  car_0037 = 37,
  car_0038 = 38,
  car_0039 = 39,
  car_0040 = 40,
  car_0041 = 41,
  car_0042 = 42,
};
// 43 members in one list: nine more fit under the limit of 52 before it must be split as
// ItemSubtype's is.
BOOST_DESCRIBE_ENUM(CareerType, car_0000, car_0001, car_0002, car_0003, car_0004, car_0005, car_0006, car_0007,
                    car_0008, car_0009, car_0010, car_0011, car_0012, car_0013, car_0014, car_0015, car_0016, car_0017,
                    car_0018, car_0019, car_0020, car_0021, car_0022, car_0023, car_0024, car_0025, car_0026, car_0027,
                    car_0028, car_0029, car_0030, car_0031, car_0032, car_0033, car_0034, car_0035, car_0036, car_0037,
                    car_0038, car_0039, car_0040, car_0041, car_0042)

// Where an item can be obtained: "source" followed by three digits equal to the value.
enum class SourceItemType : std::int32_t {
  source000 = 0,
  source001 = 1,
  source002 = 2,
  source003 = 3,
  source004 = 4,
  source005 = 5,
  source006 = 6,
  source007 = 7,
  source008 = 8,
  source009 = 9,
  source010 = 10,
  source011 = 11,
  source012 = 12,
  source013 = 13,
  source014 = 14,
  source015 = 15,
  source016 = 16,
  source017 = 17,
  source018 = 18,
  source019 = 19,
  source020 = 20,
  source021 = 21,
  source022 = 22,
  source023 = 23,
  source024 = 24,
  source025 = 25,
  source026 = 26,
  source027 = 27,
  source028 = 28,
  source029 = 29,
  source030 = 30,
  source031 = 31,
  source032 = 32,
  source033 = 33,
  source034 = 34,
  source035 = 35,
  source036 = 36,
  source037 = 37,
  source038 = 38,
  source039 = 39,
  source040 = 40,
};
// 41 members, so eleven more fit in this single list.
BOOST_DESCRIBE_ENUM(SourceItemType, source000, source001, source002, source003, source004, source005, source006,
                    source007, source008, source009, source010, source011, source012, source013, source014, source015,
                    source016, source017, source018, source019, source020, source021, source022, source023, source024,
                    source025, source026, source027, source028, source029, source030, source031, source032, source033,
                    source034, source035, source036, source037, source038, source039, source040)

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
  // A linear search through the 51 pairs. The array's size must equal the number of rows: a larger
  // size would add pairs of empty text and value zero, and an empty code would then give head.
  for (const auto& [text, subtype] : ItemSubtypeCodes) {
    // The whole text must match, so the caller passes just the code: "shd" gives head, while "SHD"
    // or a full item id falls through to unknown.
    if (text == code) return subtype;
  }
  return ItemSubtype::unknown;
}

// The subtype's member name; the number as text for a value without a member.
inline std::string ItemSubtypeName(ItemSubtype subtype) {
  // The nullptr is the default Boost returns when no described member has this value, which sends
  // the call on to the number below.
  if (const char* name = boost::describe::enum_to_string(subtype, nullptr)) return name;
  // For example, the value 58 gives "58". TryParseItemSubtype does not read such text back, as it
  // knows member names only.
  return std::to_string(static_cast<std::int32_t>(subtype));
}

// The subtype of an exact member name.
inline std::optional<ItemSubtype> TryParseItemSubtype(std::string_view name) {
  // Starts as head (zero), so it must not be used unless the parse below succeeds.
  ItemSubtype value{};
  // The copy into a std::string supplies the terminating null that the C string needs and a
  // string_view need not have. "toolR" gives 21; "toolr" gives nullopt, because case counts.
  if (boost::describe::enum_from_string(std::string(name).c_str(), value)) return value;
  return std::nullopt;
}

}  // namespace Lumaville
