#pragma once
// CharacterManager: the player characters of the match the client is in, by user id: the local
// player's own character (the main character, kept across matches) and one online character per
// other player. It loads its two templates once, keeps their pools, makes characters for user ids,
// hands over looks that came before a character existed, and takes characters back into their
// pools when their players leave or the match ends. The main game's manager and each external
// game's derive from it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "world/i_character_manager.hpp"
#include "world/managers/character_pool.hpp"

namespace Lumaville {

class CharacterManager : public ICharacterManager {
 public:
  // Where returned online characters are parked.
  static constexpr lv::engine::Vector3 tmpPosition{1000, 1000, 1000};

  CharacterManager();
  ~CharacterManager() override;
  CharacterManager(const CharacterManager&) = delete;
  CharacterManager& operator=(const CharacterManager&) = delete;

  virtual std::string onlineCharacterPrefabName() const = 0;
  virtual std::string localCharacterPrefabName() const = 0;
  virtual std::string prefabPath() const = 0;
  virtual std::int32_t onlinePlayerPrefabPool() const { return 19; }
  // Where characters are placed (the scene's root when none).
  virtual lv::engine::Transform* parent() const { return nullptr; }

  // Loads the online, then the local template and preloads their pools (online: the pool amount,
  // local: one) unless pools of those names exist. Completes at once.
  lv::engine::Task<void> InitializeModule();
  bool IsInitialized() const { return initialized_; }
  lv::engine::GameObject* InitPrefabAssets(const std::string& defaultPath, const std::string& prefabName);
  void InitObjectPool(const std::string& prefabName, const lv::engine::GameObject* poolObject, std::int32_t amount);

  PlayerCharacter* MainCharacter() const { return localCharacter.Get(); }
  PlayerCharacter* GetMainCharacter() const override { return localCharacter.Get(); }
  // False with none for an empty or missing user id.
  bool TryGetPlayerCharacter(const std::string& userId, PlayerCharacter*& character) const;
  PlayerCharacter* GetPlayerCharacter(const std::string& userId) const override;
  // True only when the table holds the id and its character still exists.
  bool TryGetActiveCharacter(const std::string& userId, PlayerCharacter*& character) const;
  // An active character, or a look waiting for the user.
  bool IsPlayerActiveOrInQueue(const std::string& userId) const;
  void AddAvatarDataToExecute(std::string userId, std::shared_ptr<AvatarData> avatarData) override;
  std::shared_ptr<AvatarData> PendingAvatarData(const std::string& userId) const;
  // Each active character's name to its user id; the local player's only when asked. Two
  // characters of one name both stay: the later one is keyed by its name and its user id.
  std::map<std::string, std::string> GetActiveUser(bool isIncludeMainUser) const;

  lv::engine::Task<PlayerCharacter*> CreateLocalCharacter(std::string userId, std::string userName);
  lv::engine::Task<PlayerCharacter*> CreateOnlineCharacter(std::string userId, std::string username) override;

  void DespawnCharacter(const std::string& userId) override;
  lv::engine::Task<void> DespawnCharacterAsync(std::string userId) override;
  lv::engine::Task<void> DespawnCharacterAsync(PlayerCharacter* character);
  lv::engine::Task<void> ClearAllRemainCharacterAsync() override;
  // Despawns the characters still placed under the parent that no table lists (the local one
  // stays); nothing when the parent holds one character or none.
  lv::engine::Task<void> ClearCharacterObjectRemainAsync();

  // Queues the full reset of the character and its return to the pool it was made from; it runs
  // on the main thread in a later frame.
  void DespawnCharacterEnqueue(PlayerCharacter* character);
  static void ResetCharacterAnimator(PlayerCharacter& character);
  static void ClearMatchingData(PlayerCharacter& character);
  void ReturnOnlineCharacterToPool(PlayerCharacter* character);
  // Moves the character to the parking place (tmpPosition), off every floor.
  static void Park(PlayerCharacter* character);

  // Every live character by user id, the main character included.
  const std::map<std::string, lv::engine::Ref<PlayerCharacter>>& ActiveCharacters() const { return activeCharacters; }
  // The online characters by user id (the active table without the local player's entry).
  std::map<std::string, PlayerCharacter*> OnlineCharacters() const;
  // The characters the manager placed and has not given back yet.
  std::vector<PlayerCharacter*> ParentChildren() const;

 protected:
  // A copy from the template's pool placed under the parent, with the user's id and name; an
  // earlier character of that user is despawned in a later frame and the new one is listed.
  lv::engine::Task<PlayerCharacter*> CreateCharacterAsync(std::string userId, std::string poolName, std::string username);
  const lv::engine::GameObject* TemplateOfPool(const std::string& poolName) const;

  std::map<std::string, lv::engine::Ref<PlayerCharacter>> activeCharacters;
  std::map<std::string, std::shared_ptr<AvatarData>> avatarDataToExecute;
  lv::engine::Ref<PlayerCharacter> localCharacter;
  lv::engine::Ref<lv::engine::GameObject> localCharacterPrefab;
  lv::engine::Ref<lv::engine::GameObject> onlineCharacterPrefab;

 private:
  // The characters placed and not given back, shared with the queued despawns so that they outlive
  // nothing.
  struct Placed {
    std::vector<lv::engine::Ref<PlayerCharacter>> children;
    void Remove(const PlayerCharacter* character);
  };
  static void ResetAndPool(const std::shared_ptr<Placed>& placed, PlayerCharacter* character,
                           const std::string& fallbackPool);
  std::shared_ptr<Placed> placed_ = std::make_shared<Placed>();
  bool initialized_ = false;
};

}  // namespace Lumaville
