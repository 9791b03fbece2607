#pragma once
// SfxEnum and SfxData: the sound effects every screen plays and the name of each one's clip, which
// the sound manager loads by that name.
#include <cstdint>
#include <string>

namespace Lumaville {

// clang-format off
enum class SfxEnum : std::int32_t {
  confirm, cancel, openMenu, menuTab, deleteItem, click2walk, camera, fishing, flipAvatarUi, levelUp,
  notification, reward, rotateItem, selectItem, tabSlide, buySuccess, sellSuccess, placeItem, switchTab,
  catchInsect, minging, craftSuccess, craftFail, crafting, gachaWheelTrick, gachaWheelReward, cardShuffle,
  kindTouch, foundItem, lightOff, lightOn, repairGenerator, revived, searching, babyGhostSpawn, doorKnock,
  swordSlash, gunfire, useConsumableItem, useMysticItem, codeSuccess, codeFail, voting, voteOut, pop,
  positive_9, negative_9, negative_6, positive_5, goodNoti, countdown, countdownTick, countdownFinish, shoot,
  duckHit, balloonHit, metalHit, explosion, slideOpen, brokenStick, stepOnWater, cardFlip,
  ubutu_sekker_transform, ubutu_beginSeekAlert, ubutu_deadAlert, ubutu_endroundAlert, ubutu_bushBreak,
  ubutu_lightingStrike, ubutu_revive, ububu_scan, ububu_scream, bellring,
};
// clang-format on

class SfxData {
 public:
  static constexpr std::int32_t Count = 72;

  // The clip name of a sound effect; the empty text for a number outside 0..71.
  static std::string GetSfxName(SfxEnum sfxEnum);
};

}  // namespace Lumaville
