#include "world/managers/character_pool.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/debug.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

struct Pool {
  std::vector<std::shared_ptr<PlayerCharacter>> idle;  // the top is the back
  std::int32_t made = 0;
};

std::map<std::string, Pool>& Pools() {
  static std::map<std::string, Pool> pools;
  return pools;
}

std::map<std::string, PlayerCharacterFactory>& Registered() {
  static std::map<std::string, PlayerCharacterFactory> templates;
  return templates;
}

PlayerCharacterFactory MainGameTemplate(const std::string& fullPath) {
  const std::string base = CharacterTemplates::kPrefabPath;
  if (fullPath == base + CharacterTemplates::kLocalPlayer) {
    return [] { return PlayerCharacter::CreateFromTemplate(PlayerCharacter::Kind::Local, CharacterTemplates::kLocalPlayer); };
  }
  if (fullPath == base + CharacterTemplates::kOnlinePlayer) {
    return [] { return PlayerCharacter::CreateFromTemplate(PlayerCharacter::Kind::Online, CharacterTemplates::kOnlinePlayer); };
  }
  return {};
}

std::shared_ptr<PlayerCharacter> MakeCopy(Pool& pool, const std::string& poolName, const PlayerCharacterFactory& characterTemplate) {
  if (!characterTemplate) throw std::runtime_error("No character template for the pool " + poolName);
  std::shared_ptr<PlayerCharacter> copy = characterTemplate();
  if (!copy) throw std::runtime_error("The character template of the pool " + poolName + " made nothing");
  ++pool.made;
  return copy;
}

}  // namespace

PlayerCharacterFactory CharacterTemplates::Load(const std::string& path, const std::string& name) {
  const std::string fullPath = path + name;
  if (auto it = Registered().find(fullPath); it != Registered().end()) return it->second;
  PlayerCharacterFactory found = MainGameTemplate(fullPath);
  if (!found) lv::engine::Debug::LogError("The character template \"" + fullPath + "\" does not exist");
  return found;
}

void CharacterTemplates::Register(std::string fullPath, PlayerCharacterFactory characterTemplate) {
  Registered()[std::move(fullPath)] = std::move(characterTemplate);
}

void CharacterTemplates::ResetForTests() { Registered().clear(); }

void CharacterPools::InitObjectPool(const std::string& poolName, const PlayerCharacterFactory& characterTemplate,
                                    std::int32_t amount) {
  if (CheckPoolIsLoad(poolName)) return;
  Pool& pool = Pools()[poolName];
  if (!characterTemplate) {
    lv::engine::Debug::LogError("The pool " + poolName + " has no template to preload");
    return;
  }
  for (std::int32_t i = 0; i < amount; ++i) {
    std::shared_ptr<PlayerCharacter> copy = MakeCopy(pool, poolName, characterTemplate);
    copy->SetActive(false);
    pool.idle.push_back(std::move(copy));
  }
}

bool CharacterPools::CheckPoolIsLoad(const std::string& poolName) { return Pools().count(poolName) != 0; }

std::shared_ptr<PlayerCharacter> CharacterPools::GetObject(const std::string& poolName,
                                                           const PlayerCharacterFactory& characterTemplate) {
  Pool& pool = Pools()[poolName];
  std::shared_ptr<PlayerCharacter> character;
  if (!pool.idle.empty()) {
    character = std::move(pool.idle.back());
    pool.idle.pop_back();
  } else {
    character = MakeCopy(pool, poolName, characterTemplate);
  }
  character->SetActive(true);
  return character;
}

void CharacterPools::ReturnObject(const std::string& poolName, const std::shared_ptr<PlayerCharacter>& character) {
  if (!character) return;
  Pool& pool = Pools()[poolName];
  character->SetActive(false);
  if (std::find(pool.idle.begin(), pool.idle.end(), character) != pool.idle.end()) return;
  pool.idle.push_back(character);
}

std::int32_t CharacterPools::IdleCount(const std::string& poolName) {
  auto it = Pools().find(poolName);
  return it == Pools().end() ? 0 : static_cast<std::int32_t>(it->second.idle.size());
}

std::int32_t CharacterPools::MadeCount(const std::string& poolName) {
  auto it = Pools().find(poolName);
  return it == Pools().end() ? 0 : it->second.made;
}

void CharacterPools::ResetForTests() { Pools().clear(); }

}  // namespace Lumaville
