#pragma once
// The ghosts of a VuduvAdido round as far as a round without them needs: KKRGhostCharacter, a
// ghost body known by its index and pool; KKRGhostManager, which answers as with no ghost (no
// boss, no nightmare, its hooks doing nothing) and keeps the ghosts the character manager's
// operations make by index. The characters' buffs are in kkr_buffs.hpp.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "games/vuduvadido/kkr_buffs.hpp"

namespace Lumaville {

class KKRGhostCharacter {
 public:
  void Initialize(std::int32_t index, std::string pool);
  void Dispose();
  std::int32_t Index() const { return index_; }
  const std::string& Pool() const { return pool_; }
  bool Active() const { return active_; }

 private:
  std::int32_t index_ = 0;
  std::string pool_;
  bool active_ = false;
};

class KKRGhostManager {
 public:
  static constexpr std::int32_t kBossIndex = 0;

  bool HasBoss() const { return ghosts_.contains(kBossIndex); }
  bool IsOnNightmareMode() const { return false; }
  // The boss's slowing aura and the preview room's cool filter: no boss, nothing to do.
  void SlowLocalPlayerInTheSameYukiRoom() {}
  void ShowCoolfilterOtherPlayerInTheSamePreviewRoom() {}

  // A ghost under its index (the boss under 0) from its pool; false (logged) when the index is
  // held: the ghost there stays.
  bool SpawnGhost(std::int32_t index, const std::string& pool);
  // The boss goes; without a boss nothing happens (logged).
  void DespawnGhostBoss();
  // The baby ghost of that index goes; an index without a ghost changes nothing (logged).
  void DespawnGhostBaby(std::int32_t index);
  void Clear();
  std::size_t Count() const { return ghosts_.size(); }

 private:
  std::map<std::int32_t, KKRGhostCharacter> ghosts_;
};

}  // namespace Lumaville
