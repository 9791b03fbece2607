#pragma once
// ItemFunction: an item's function text ("main[-sub][-value]...") read once into its main
// function, its sub-function and its value texts; ItemFunctionExtension derives the gacha box id
// of gacha items from them.
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/item_enums.hpp"

namespace Lumaville::Function {

enum class MainItemFunction : std::int32_t {
  unknown = 0,
  bag = 1,
  box = 2,
  gift_box = 3,
  invitationCard = 4,
  gasha = 5,
  shopColor = 6,
  trigger = 7,
  chara = 8,
  christmastree = 9,
  functional = 10,
  interact = 11,
  minigame = 12,
  npc = 13,
  onsen = 14,
  space = 15,
  spawn = 16,
  top = 17,
  warp = 18,
  customcollider = 19,
  eventfurniture = 20,
  Profile = 21,
};
BOOST_DESCRIBE_ENUM(MainItemFunction, unknown, bag, box, gift_box, invitationCard, gasha, shopColor, trigger, chara,
                    christmastree, functional, interact, minigame, npc, onsen, space, spawn, top, warp, customcollider,
                    eventfurniture, Profile)

enum class SubItemFunction : std::int32_t {
  unknown = 0,
  spine = 1,
  arcade = 2,
  bed = 3,
  couplebed = 4,
  craftmachine = 5,
  exchangemachine = 6,
  gachapon = 7,
  massagechair = 8,
  musicbox = 9,
  treadmill = 10,
  watermachine = 11,
  invisible = 12,
  achievement = 13,
  vipshop = 14,
  editor = 15,
  harvestmachine = 16,
  sandpagoda = 17,
  graphicboard = 18,
  goldenpie = 19,
  pirateship = 20,
};
BOOST_DESCRIBE_ENUM(SubItemFunction, unknown, spine, arcade, bed, couplebed, craftmachine, exchangemachine, gachapon,
                    massagechair, musicbox, treadmill, watermachine, invisible, achievement, vipshop, editor,
                    harvestmachine, sandpagoda, graphicboard, goldenpie, pirateship)

class ItemFunction {
 public:
  static constexpr char SplitChar = '-';
  static constexpr std::string_view GachaFunction = "box";
  static constexpr std::string_view GiftBoxFunction = "gift_box";

  std::string FunctionId;
  ::Lumaville::Function::MainItemFunction MainItemFunction = ::Lumaville::Function::MainItemFunction::unknown;
  ::Lumaville::Function::SubItemFunction SubItemFunction = ::Lumaville::Function::SubItemFunction::unknown;
  // The value parts in order; none when the text was absent or empty.
  std::optional<std::vector<std::string>> Values;

  ItemFunction() = default;
  // Parses the text: the parts split at "-" (empty parts kept); the first is the main function
  // when it is an exact member name or a decimal number, else gift_box when it contains "gift_box",
  // else box when it contains "box"; the second is the sub-function only when the main one was
  // recognised, it is no 32-bit integer and it is an exact member name; the rest are the values
  // (every part when the main function was not recognised).
  explicit ItemFunction(std::string_view functionId);

  // The value at `index`; "" when there are no values or the index is out of range.
  std::string GetValue(std::int32_t index) const;
  // True and the value when `index` is in range; otherwise false and "".
  bool TryGetValue(std::int32_t index, std::string& value) const;
  // Replaces FunctionId only; nothing is parsed again.
  void SetFunctionId(std::string functionId) { FunctionId = std::move(functionId); }
  // Whether the split parts have an element at `sourceIndex`.
  static bool HasValue(const std::vector<std::string>& functions, std::int32_t sourceIndex);
};

class ItemFunctionExtension {
 public:
  enum class GachaponType : std::int32_t { Unknown = 0, Default = 1, Gender = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(GachaponType, Unknown, Default, Gender)

  ItemFunctionExtension() = delete;

  // Value 0 for a gasha item; GetGachaponBoxId for a gachapon machine; "" otherwise.
  static std::string ToBoxId(const ItemFunction& itemFunction, ::Lumaville::Gender gender);
  // By value 0 read as a GachaponType: Gender gives GetGenderGachaId, Default gives value 1,
  // anything else "".
  static std::string GetGachaponBoxId(const ItemFunction& itemFunction, ::Lumaville::Gender gender);
  // Value 0 read as a GachaponType (exact member name or a number); false and Unknown otherwise.
  static bool TryGetGachaponType(const ItemFunction& itemFunction, GachaponType& gachaponType);
  // "" for gender all; otherwise value 1 as a composite format with {0} the gender's member name.
  // A brace that forms no valid placeholder throws lv::FormatError.
  static std::string GetGenderGachaId(const ItemFunction& itemFunction, ::Lumaville::Gender gender);
};

}  // namespace Lumaville::Function
