#pragma once
// What the client and the world share of VuduvAdido's round: the codes of its requests and pushes
// (wire type × 1000 + code), the state numbers of its game-state push and the bag's key items.
#include <array>
#include <cstdint>

namespace Lumaville::VuduvAdidoProtocol {

enum class Code : std::int64_t {
  MarkPickedReward = 618,
  GenerateMap = 631,
  PlayerSpawn = 632,
  PlayerMoved = 633,
  StartUseItem = 634,
  StartGetItem = 635,
  StartResurrect = 636,
  StartLightOn = 637,
  StartMythicCircle = 638,
  InteractExitDoor = 639,
  HideInJar = 640,
  PutMythicToTorch = 641,
  Decipher = 642,
  GhostBossSpawned = 651,
  GhostBabySpawned = 652,
  GhostMoved = 653,
  GhostBeginAttack = 654,
  UnspawnGhostBoss = 655,
  GhostBossActiveSkill = 656,
  DespawnGhostBaby = 657,
  DarkSideGirlShadows = 660,
  GameStateChanged = 671,
  GetItem = 672,
  SetLight = 673,
  EnableMagicRing = 674,
  CreateMythicCircle = 675,
  EndGame = 677,
  UpdatePlayerHp = 678,
  Resurrected = 679,
  EndGameReward = 680,
  TutorialInfo = 681,
  // Developer requests, honoured for developer accounts only.
  CheatGetKeys = 691,
  CheatGetHolyItem = 692,
  CheatSetLight = 694,
  CheatGetMythicItem = 695,
  CheatGetCipherItem = 699,
  DebugMatchMessage = 901,
};

inline constexpr std::int64_t kLobbyState = 2;
inline constexpr std::int64_t kPlayingState = 3;
inline constexpr std::int64_t kVictoryState = 4;
inline constexpr std::int64_t kLoseState = 5;

// The four keys the exit door asks for, each in its own slot of the bag.
inline constexpr std::array<const char*, 4> kKeyItems = {"item011", "item012", "item013", "item014"};

}  // namespace Lumaville::VuduvAdidoProtocol
