#pragma once
// What the client and the world share of RuDiruDivove: the game's codes (the peer code, the client
// requests and the server pushes of its match), the players' roles, the main states and the round
// phases, the six skills, and the master-data key of the game's settings.
#include <array>
#include <cstdint>
#include <string_view>

namespace Lumaville {

enum class MTFGameOpCode : std::int32_t {
  PlayAttackAnimation = 0,  // peer: a seeker attacks (State Game, Value1 0)
  MarkReady = 611,
  MarkNotReady = 612,
  GenerateMap = 631,  // neither sent nor handled
  PlayerSpawn = 632,  // neither sent nor handled
  PlayerMoved = 633,  // request: a player's position; a hidden hider leaves its bush
  PlayerHide = 640,   // request and push
  PlayerAttack = 641,
  PlayerUseSkill = 642,
  CheatSetSeed = 691,
  CheatNextParse = 692,
  GameStateChanged = 671,
  GameParseChanged = 672,
  RoleUpdate = 673,
  ParseHideUpdate = 674,
  PlayerDead = 675,
  UpdateScore = 677,
  JarBreak = 678,
  EndGameReward = 680,
  PlayerRevive = 681,
  WaitingReady = 682,
};

enum class eMTFPlayerRole : std::int32_t { RoleUnassign = 0, RoleHider = 1, RoleSeeker = 2 };

enum class eMTFMainStateType : std::int32_t { None = 0, Lobby = 2, Playing = 3, End = 4, Error = 5 };

enum class eMTFParseStateType : std::int32_t {
  ParseWaiting = 11,
  ParseHide = 12,
  ParseSeek = 13,
  ParseRoundResult = 14,
  ParseGameInit = 15,
  ParseMatchResult = 16,
};

namespace MTFProtocol {

// The game's text id (ePartyGame hideandseek).
inline constexpr std::string_view kGameId = "hideandseek";
// The game's settings in the master data ("Static"): phase lengths, rounds, matches, reach, the
// bush sets, the lobby area, the music and the rewards.
inline constexpr std::string_view kMasterDataKey = "MinigameRuDiruDivove";
// The skills of each role, in slot order.
inline constexpr std::array<std::string_view, 3> kHiderSkills = {"skill0001", "skill0002", "skill0003"};
inline constexpr std::array<std::string_view, 3> kSeekerSkills = {"skill0004", "skill0005", "skill0006"};
// The skills that name a bush: the block and the spray of a hider, the camera of a seeker.
inline constexpr std::string_view kBlockSkill = "skill0001";
inline constexpr std::string_view kSpraySkill = "skill0003";
inline constexpr std::string_view kScanSkill = "skill0004";
inline constexpr std::string_view kCameraSkill = "skill0006";
// Below this many players a game shows the small bush set.
inline constexpr std::int32_t kLargeSetPlayers = 12;
inline constexpr std::int32_t kSmallBushSet = 9;
inline constexpr std::int32_t kLargeBushSet = 16;

constexpr bool NeedsTarget(std::string_view skillId) {
  return skillId == kBlockSkill || skillId == kSpraySkill || skillId == kCameraSkill;
}

}  // namespace MTFProtocol

}  // namespace Lumaville
