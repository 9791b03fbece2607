#include "games/vuduvadido/kkr_ghosts.hpp"

#include <utility>

#include "engine/debug.hpp"

namespace Lumaville {

using lv::engine::Debug;

void KKRGhostCharacter::Initialize(std::int32_t index, std::string pool) {
  index_ = index;
  pool_ = std::move(pool);
  active_ = true;
}

void KKRGhostCharacter::Dispose() { active_ = false; }

bool KKRGhostManager::SpawnGhost(std::int32_t index, const std::string& pool) {
  if (ghosts_.contains(index)) {
    Debug::LogWarning("A ghost is under index " + std::to_string(index) + " already: the spawn is refused");
    return false;
  }
  ghosts_[index].Initialize(index, pool);
  return true;
}

void KKRGhostManager::DespawnGhostBoss() {
  const auto it = ghosts_.find(kBossIndex);
  if (it == ghosts_.end()) {
    Debug::LogWarning("No boss ghost to send away");
    return;
  }
  it->second.Dispose();
  ghosts_.erase(it);
}

void KKRGhostManager::DespawnGhostBaby(std::int32_t index) {
  const auto it = index == kBossIndex ? ghosts_.end() : ghosts_.find(index);
  if (it == ghosts_.end()) {
    Debug::LogWarning("No baby ghost under index " + std::to_string(index));
    return;
  }
  it->second.Dispose();
  ghosts_.erase(it);
}

void KKRGhostManager::Clear() {
  for (auto& [index, ghost] : ghosts_) ghost.Dispose();
  ghosts_.clear();
}

}  // namespace Lumaville
