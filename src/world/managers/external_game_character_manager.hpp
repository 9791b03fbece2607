#pragma once
// ExternalGameCharacterManager: the characters of a game that runs in a match scene of its own (the
// party games). Each game derives its manager and names its templates; 3 online characters are
// preloaded. Its characters appear at the game's spawn point and its online characters are also
// kept in a table of their own.
#include <map>
#include <memory>
#include <string>

#include "engine/math.hpp"
#include "world/managers/character_manager.hpp"

namespace Lumaville {

class ExternalGameCharacterManager : public CharacterManager {
 public:
  std::int32_t onlinePlayerPrefabPool() const override { return 3; }

  // The base's initialisation without a main scene.
  lv::engine::Task<void> Initialize();
  // The local character, made anew on every call, at the spawn point.
  lv::engine::Task<void> OnCreateAndInitlocalCharater() override;
  // The initialisation, then the local character; a failure is logged with the game's name and the
  // game goes on without its character.
  lv::engine::Task<void> PrepareLocalCharacter(std::string game);
  void SetLocalCharacterPosition();
  lv::engine::Task<PlayerCharacter*> CreateOnlineCharacter(std::string userId, std::string username) override;
  void DespawnCharacter(const std::string& userId) override;
  lv::engine::Task<void> DespawnCharacterAsync(std::string userId) override;
  using CharacterManager::DespawnCharacterAsync;
  lv::engine::Task<void> ClearAllRemainCharacterAsync() override;

  // The base's despawn only: the game's own table keeps the user.
  void DespawnWithoutRemoveDict(const std::string& userId);
  PlayerCharacter* GetOnlineCharacter(const std::string& userId) const;
  // Queues the main character's reset and its return to the local pool; the reference stays.
  void DespawnMainCharacter();
  void DespawnAllOnlineCharacter();
  void SetOnlineCharacterPosition();

  lv::engine::Vector3 spawnPoint;
  const std::map<std::string, lv::engine::Ref<PlayerCharacter>>& GameOnlineCharacters() const { return onlineCharacters; }

 protected:
  std::map<std::string, lv::engine::Ref<PlayerCharacter>> onlineCharacters;
};

}  // namespace Lumaville
