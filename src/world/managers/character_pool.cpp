/*
 * Hands out and takes back characters through the scene's Pooling object and counts, per pool
 * name, how many copies were made. Preloading and taking both read the idle count before they call
 * Pooling, because that is how they learn whether new copies appear. Taking and returning a
 * character throw when the scene has no Pooling object, while the queries answer false or zero.
 */
#include "world/managers/character_pool.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/content_hooks.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "world/player_character.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

// Kept apart from the Pooling object, so the counts stay until ResetForTests clears them.
std::map<std::string, std::int32_t>& Made() {
  static std::map<std::string, std::int32_t> made;
  return made;
}

Pooling& Pools() {
  Pooling* pooling = WorldTown::Pools();
  if (pooling == nullptr) throw std::runtime_error("The character pools need the scene's Pooling object");
  return *pooling;
}

// Compares object identity over the whole idle stack, so the cost grows with the number of idle
// copies.
bool IsIdleIn(const Pooling& pooling, const std::string& poolName, const lv::engine::GameObject* object) {
  const auto it = pooling.pools().find(poolName);
  if (it == pooling.pools().end()) return false;
  const auto& idle = it->second.objectPool;
  return std::any_of(idle.begin(), idle.end(), [object](const auto& entry) { return entry.Get() == object; });
}

}  // namespace

lv::engine::GameObject* CharacterTemplates::Load(const std::string& path, const std::string& name) {
  return ContentHooks::LoadPrefabGameObject(path + name, "", true);
}

void CharacterPools::InitObjectPool(const std::string& poolName, const lv::engine::GameObject* characterTemplate,
                                    std::int32_t amount) {
  if (CheckPoolIsLoad(poolName)) return;
  if (characterTemplate == nullptr) {
    lv::engine::Debug::LogError("The pool " + poolName + " has no template to preload");
    return;
  }
  Pooling& pooling = Pools();
  const std::int32_t before = pooling.IdleCount(poolName);
  pooling.PreLoad(poolName, characterTemplate, amount);
  // Adds the difference, not the requested amount: an idle count that goes from 0 to 19 adds 19.
  Made()[poolName] += pooling.IdleCount(poolName) - before;
}

bool CharacterPools::CheckPoolIsLoad(const std::string& poolName) {
  const Pooling* pooling = Pooling::GetExitInstance();
  return pooling != nullptr && pooling->CheckPoolIsLoad(poolName);
}

PlayerCharacter* CharacterPools::GetObject(const std::string& poolName, const lv::engine::GameObject* characterTemplate,
                                           lv::engine::Transform* parent) {
  Pooling& pooling = Pools();
  // Read before the take, because afterwards the count no longer tells: with one idle copy the
  // take also leaves 0, yet nothing was made.
  const bool grows = pooling.IdleCount(poolName) == 0;
  // A null template is accepted as long as an idle copy is left to hand out.
  if (grows && characterTemplate == nullptr) throw std::runtime_error("No character template for the pool " + poolName);
  lv::engine::GameObject* taken = pooling.GetObject(poolName, characterTemplate, parent);
  if (grows) ++Made()[poolName];
  PlayerCharacter* character = taken != nullptr ? taken->GetComponent<PlayerCharacter>() : nullptr;
  if (character == nullptr) throw std::runtime_error("The character template of the pool " + poolName + " made no character");
  if (!taken->activeSelf()) taken->SetActive(true);
  return character;
}

void CharacterPools::ReturnObject(const std::string& poolName, PlayerCharacter* character) {
  if (character == nullptr) return;
  Pooling& pooling = Pools();
  lv::engine::GameObject* object = character->gameObject();
  // A second entry for the same object would let two later takes hand one character to two users.
  if (IsIdleIn(pooling, poolName, object)) return;
  pooling.ReturnObject(poolName, object);
}

std::int32_t CharacterPools::IdleCount(const std::string& poolName) {
  const Pooling* pooling = Pooling::GetExitInstance();
  return pooling != nullptr ? pooling->IdleCount(poolName) : 0;
}

std::int32_t CharacterPools::MadeCount(const std::string& poolName) {
  // Looks up with find, so asking about an unknown pool adds no entry.
  const auto it = Made().find(poolName);
  return it == Made().end() ? 0 : it->second;
}

void CharacterPools::ResetForTests() {
  Made().clear();
  if (Pooling* pooling = Pooling::GetExitInstance()) pooling->CleanAllPool();
}

}  // namespace Lumaville
