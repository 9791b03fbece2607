#include "world/main_game_character_manager.hpp"

#include <utility>

#include "core/main_game_message.hpp"
#include "player/player_data.hpp"
#include "world/level/level_controller.hpp"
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

lv::engine::Task<void> MainGameCharacterManager::OnCreateAndInitlocalCharater() {
  if (!IsInitialized()) co_await InitializeModule();
  if (!localCharacter) {
    std::string userId = PlayerData::UserId;
    std::string name = PlayerData::Name;
    localCharacter = co_await CreateLocalCharacter(std::move(userId), std::move(name));
    localCharacter->SetVisible(true);
  } else if (localCharacter->UserId() != PlayerData::UserId) {
    // Another account signed in: the kept character becomes that player's.
    activeCharacters.erase(localCharacter->UserId());
    localCharacter->SetUserId(PlayerData::UserId);
    localCharacter->SetCharacterName(PlayerData::Name);
    activeCharacters[PlayerData::UserId] = localCharacter;
  }
  std::shared_ptr<PlayerCharacter> character = localCharacter;
  co_await character->InitAsync();
  character->AddEventMove(false);
  if (IsResetPosition) {
    SetLocalCharacterPosition();
  } else {
    if (const auto& control = character->Control()) control->SetCharacterPosition(character->Position(), 0);
    IsResetPosition = true;
  }
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
}

void MainGameCharacterManager::SetLocalCharacterPosition() { SetLocalCharacterPositionByPostion(CurrentSpawnPointPosition()); }

void MainGameCharacterManager::SetLocalCharacterPositionByPostion(lv::engine::Vector3 positon) {
  if (!localCharacter) return;
  if (const auto& control = localCharacter->Control()) control->SetCharacterPosition(positon, 0);
}

lv::engine::Vector3 MainGameCharacterManager::CurrentSpawnPointPosition() {
  LevelController* level = LevelController::Current();
  return level != nullptr ? level->LevelSpawnPoint.GetCurrentSpawnPointPosition() : lv::engine::Vector3{};
}

}  // namespace Lumaville
