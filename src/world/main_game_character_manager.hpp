#pragma once
// MainGameCharacterManager: the main scene's characters by user id: the local player's character
// (made once, kept across matches) and the online characters of the other players of the match.
#include <map>
#include <memory>
#include <string>

#include "world/i_character_manager.hpp"

namespace Lumaville {

class MainGameCharacterManager : public ICharacterManager {
 public:
  MainGameCharacterManager();
  ~MainGameCharacterManager() override;
  MainGameCharacterManager(const MainGameCharacterManager&) = delete;
  MainGameCharacterManager& operator=(const MainGameCharacterManager&) = delete;
  // The main scene's manager now alive (the newest), or null.
  static MainGameCharacterManager* Current();
  std::shared_ptr<PlayerCharacter> GetMainCharacter() const override { return mainCharacter_; }
  std::shared_ptr<PlayerCharacter> GetPlayerCharacter(const std::string& userId) const override;
  // The local character of PlayerData's user, made on the first call; each call puts it back to
  // its normal state, applies the player's look (its skin shown again, then the navigator's loading
  // screen faded out and the HUD opened) and tells the main game it is playing.
  lv::engine::Task<void> OnCreateAndInitlocalCharater() override;
  lv::engine::Task<std::shared_ptr<PlayerCharacter>> CreateOnlineCharacter(std::string userId,
                                                                          std::string userName) override;
  lv::engine::Task<void> DespawnCharacterAsync(std::string userId) override;
  lv::engine::Task<void> ClearAllRemainCharacterAsync() override;
  void AddAvatarDataToExecute(std::string userId, std::shared_ptr<AvatarData> avatarData) override;

  // The online characters by user id.
  const std::map<std::string, std::shared_ptr<PlayerCharacter>>& OnlineCharacters() const { return online_; }
  // The look kept for a user whose character comes later, or none.
  std::shared_ptr<AvatarData> PendingAvatarData(const std::string& userId) const;

 private:
  std::shared_ptr<PlayerCharacter> mainCharacter_;
  std::map<std::string, std::shared_ptr<PlayerCharacter>> online_;
  std::map<std::string, std::shared_ptr<AvatarData>> avatarDataToExecute_;
};

}  // namespace Lumaville
