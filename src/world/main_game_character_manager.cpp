#include "world/main_game_character_manager.hpp"

#include <utility>

#include "core/main_game_message.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {
MainGameCharacterManager*& CurrentManager() {
  static MainGameCharacterManager* current = nullptr;
  return current;
}
}  // namespace

MainGameCharacterManager::MainGameCharacterManager() { CurrentManager() = this; }

MainGameCharacterManager::~MainGameCharacterManager() {
  if (CurrentManager() == this) CurrentManager() = nullptr;
}

MainGameCharacterManager* MainGameCharacterManager::Current() { return CurrentManager(); }

std::shared_ptr<PlayerCharacter> MainGameCharacterManager::GetPlayerCharacter(const std::string& userId) const {
  if (mainCharacter_ && mainCharacter_->UserId() == userId) return mainCharacter_;
  const auto it = online_.find(userId);
  return it == online_.end() ? nullptr : it->second;
}

lv::engine::Task<void> MainGameCharacterManager::OnCreateAndInitlocalCharater() {
  if (!mainCharacter_ || mainCharacter_->UserId() != PlayerData::UserId) {
    mainCharacter_ = PlayerCharacter::Create(PlayerCharacter::Kind::Local, PlayerData::UserId, PlayerData::Name);
  }
  mainCharacter_->Animator().ResetAnimationState();
  // The player's look goes on the character; once it is on, the loading screen that covered the
  // start-up (or the travel) fades out and the HUD opens when the main scene is ready.
  const AvatarData look = PlayerData::AvatarData ? PlayerData::AvatarData->Clone() : AvatarData{};
  mainCharacter_->Animator().ApplyAvatarDataNewSkin(look, [] { SceneNavigator::FadeOutLoadingAndShowUI(); });
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  co_return;
}

lv::engine::Task<std::shared_ptr<PlayerCharacter>> MainGameCharacterManager::CreateOnlineCharacter(
    std::string userId, std::string userName) {
  std::shared_ptr<PlayerCharacter> character =
      PlayerCharacter::Create(PlayerCharacter::Kind::Online, userId, std::move(userName));
  // The newer character of a user announced twice replaces the older one.
  online_[userId] = character;
  co_return character;
}

lv::engine::Task<void> MainGameCharacterManager::DespawnCharacterAsync(std::string userId) {
  online_.erase(userId);
  co_return;
}

lv::engine::Task<void> MainGameCharacterManager::ClearAllRemainCharacterAsync() {
  online_.clear();
  co_return;
}

void MainGameCharacterManager::AddAvatarDataToExecute(std::string userId, std::shared_ptr<AvatarData> avatarData) {
  avatarDataToExecute_[std::move(userId)] = std::move(avatarData);
}

std::shared_ptr<AvatarData> MainGameCharacterManager::PendingAvatarData(const std::string& userId) const {
  const auto it = avatarDataToExecute_.find(userId);
  return it == avatarDataToExecute_.end() ? nullptr : it->second;
}

}  // namespace Lumaville
