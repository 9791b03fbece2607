/*
 * Turns a sound effect into its clip name by position: the enum's number is the index into
 * kClipNames. Several effects share a clip, so a name can appear more than once and cannot be
 * mapped back to one effect. For example, switchTab is 18 and entry 18 is "rotateItem", the same
 * clip as effect 12.
 */
#include "data/sfx_data.hpp"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace Lumaville {

namespace {

// clang-format off
constexpr std::string_view kClipNames[] = {
    "confirm", "cancel", "openMenu", "menuTab", "deleteItem", "click2walk", "camera", "fishing",
    "flipAvatarUi", "levelUp", "notification", "reward", "rotateItem", "selectItem", "tabSlide",
    "buySuccess", "sellSuccess", "placeItem",
    "rotateItem",   // switchTab
    "rotateItem",   // catchInsect
    "deleteItem",   // minging
    "success",      // craftSuccess
    "fail",         // craftFail
    "crafting",
    "wheelTick",    // gachaWheelTrick
    "success",      // gachaWheelReward
    "cardShuffle", "kindTouch", "foundItem", "lightOff", "lightOn", "repairGenerator", "revived", "searching",
    "babyGhostSpawn",
    "doorKnock_v3",  // doorKnock
    "swordSlash", "gunfire", "useConsumableItem", "useMysticItem",
    "code_success", "code_fail", "voting", "VoteOut", "Pop", "Positive_9", "Negative_9", "Negative_6",
    "Positive_5", "GoodNoti", "Countdown", "CountdownTick", "CountdownFinish", "Shoot", "DuckHIt",
    "BalloonHit", "MetalHit", "Explosion", "SlideOpen", "BrokenStick", "StepOnWater", "CardFlip",
    "transform_smoke", "partygame_alert_01", "partygame_alert_02", "partygame_endround", "partygame_hitbush",
    "partygame_lightning", "partygame_revive", "partygame_scan", "partygame_scream", "bellring",
};
// clang-format on

static_assert(std::size(kClipNames) == SfxData::Count);
// Together the two checks catch a list that is too short or too long, but not two entries in the
// wrong order; a new effect needs the same position in both lists.
static_assert(static_cast<std::int32_t>(SfxEnum::bellring) == SfxData::Count - 1);

}  // namespace

std::string SfxData::GetSfxName(SfxEnum sfxEnum) {
  const auto index = static_cast<std::int32_t>(sfxEnum);
  // The enum can hold any 32-bit number by a cast, so -1 and 72 must stop here before they index
  // the table.
  if (index < 0 || index >= Count) return {};
  return std::string(kClipNames[static_cast<std::size_t>(index)]);
}

}  // namespace Lumaville
