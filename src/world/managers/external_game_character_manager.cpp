#include "world/managers/external_game_character_manager.hpp"

#include <utility>

#include "engine/tasks/main_thread_dispatcher.hpp"
#include "player/player_data.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Task;

Task<void> ExternalGameCharacterManager::Initialize() { co_await InitializeModule(); }

Task<void> ExternalGameCharacterManager::OnCreateAndInitlocalCharater() {
  std::string userId = PlayerData::UserId;
  std::string name = PlayerData::Name;
  localCharacter = co_await CreateLocalCharacter(std::move(userId), std::move(name));
  std::shared_ptr<PlayerCharacter> character = localCharacter;
  co_await character->InitAsync();
  character->AddEventMove(false);
  SetLocalCharacterPosition();
}

void ExternalGameCharacterManager::SetLocalCharacterPosition() {
  if (!localCharacter) return;
  if (const auto& control = localCharacter->Control()) control->SetCharacterPosition(spawnPoint, 0);
}

Task<std::shared_ptr<PlayerCharacter>> ExternalGameCharacterManager::CreateOnlineCharacter(std::string userId,
                                                                                          std::string username) {
  std::shared_ptr<PlayerCharacter> character = co_await CharacterManager::CreateOnlineCharacter(userId, username);
  character->SetPosition(spawnPoint);
  onlineCharacters[character->UserId()] = character;
  co_return character;
}

void ExternalGameCharacterManager::DespawnCharacter(const std::string& userId) {
  CharacterManager::DespawnCharacter(userId);
  onlineCharacters.erase(userId);
}

Task<void> ExternalGameCharacterManager::DespawnCharacterAsync(std::string userId) {
  onlineCharacters.erase(userId);
  co_await CharacterManager::DespawnCharacterAsync(std::move(userId));
}

Task<void> ExternalGameCharacterManager::ClearAllRemainCharacterAsync() {
  co_await CharacterManager::ClearAllRemainCharacterAsync();
  DespawnMainCharacter();
  DespawnAllOnlineCharacter();
}

void ExternalGameCharacterManager::DespawnWithoutRemoveDict(const std::string& userId) {
  CharacterManager::DespawnCharacter(userId);
}

std::shared_ptr<PlayerCharacter> ExternalGameCharacterManager::GetOnlineCharacter(const std::string& userId) const {
  if (userId.empty()) return nullptr;
  const auto it = onlineCharacters.find(userId);
  return it == onlineCharacters.end() ? nullptr : it->second;
}

void ExternalGameCharacterManager::DespawnMainCharacter() {
  if (!localCharacter) return;
  DespawnCharacterEnqueue(localCharacter);
}

void ExternalGameCharacterManager::DespawnAllOnlineCharacter() {
  for (const auto& [userId, character] : onlineCharacters) {
    if (character) DespawnWithoutRemoveDict(userId);
  }
  onlineCharacters.clear();
}

void ExternalGameCharacterManager::SetOnlineCharacterPosition() {
  for (const auto& [userId, character] : onlineCharacters) {
    if (character && character->Control()) character->Control()->SetCharacterPosition(spawnPoint, 0);
  }
}

}  // namespace Lumaville
