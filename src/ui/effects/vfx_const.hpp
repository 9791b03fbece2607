/*
 * Supplies compile-time names that spawning code and the template table share, so that both build
 * the same address from one spelling.
 */
#pragma once
// VfxConst: the file names of the common effects under ParticleFactory::ParticlePath.
namespace Lumaville {

// Each name has a row in kEffects in vfx_templates.cpp, which sets its duration and kind. A name
// added here needs a row there too before VfxTemplates::Register covers it.
struct VfxConst {
  static constexpr const char* PublicMinigameInteractVfxId = "001_bomb_01";
  static constexpr const char* PublicMinigameFeverVfxId = "001_bomb_02";
  static constexpr const char* FishingVfxId = "002_charge_01";
  static constexpr const char* MinigameInsectVfxId = "003_firefly_01";
  static constexpr const char* MoveCursorVfxId = "004_move_cursor";
  static constexpr const char* MoveFinishVfxId = "004_move_finish";
  static constexpr const char* RewardGoodVfxId = "006_light_tail";
  static constexpr const char* RewardBadVfxId = "007_emeraldl_tail";
  static constexpr const char* LevelupVfxId = "009_level_up";
  static constexpr const char* WarpVfxId = "010_warp01";
  static constexpr const char* OnsenSakuraVfxId = "011_sakura";
  static constexpr const char* OnsenSteamVfxId = "012_steam";
  static constexpr const char* PlaySongParticle = "086_play_song";
};

}  // namespace Lumaville
