/*
 * Runs the characters of one game on top of the base manager: it creates them, puts them at
 * spawnPoint and lists the online ones in a second table, onlineCharacters. Creation and despawn
 * go through the base first or last, and this class keeps its own table in step.
 * PrepareLocalCharacter is the entry that runs initialisation and then the local character, since
 * the character is made from the pools that initialisation fills.
 */
#include "world/managers/external_game_character_manager.hpp"

#include <exception>
#include <string>
#include <utility>

#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "player/player_data.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Task;

Task<void> ExternalGameCharacterManager::Initialize() { co_await InitializeModule(); }

Task<void> ExternalGameCharacterManager::PrepareLocalCharacter(std::string game) {
  std::exception_ptr failure;
  try {
    co_await Initialize();
    co_await OnCreateAndInitlocalCharater();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  try {
    // Thrown again only to read its text; a failure that does not derive from std::exception is
    // not handled here and passes on to the caller.
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError("The " + game + " characters could not be set up: " + e.what());
  }
}

Task<void> ExternalGameCharacterManager::OnCreateAndInitlocalCharater() {
  std::string userId = PlayerData::UserId;
  std::string name = PlayerData::Name;
  PlayerCharacter* made = co_await CreateLocalCharacter(std::move(userId), std::move(name));
  localCharacter = made;
  if (CharacterAnimator* animator = made->Animator()) animator->Flip(FacingDirection::ForwardRight);
  // The awaited InitAsync can span frames in which the character is destroyed or localCharacter is
  // replaced. This reference follows the character made here, and the check after the wait stops
  // before a destroyed one is used.
  lv::engine::Ref<PlayerCharacter> character = localCharacter;
  co_await character->InitAsync();
  if (!character) co_return;
  character->AddEventMove(false);
  SetLocalCharacterPosition();
}

void ExternalGameCharacterManager::SetLocalCharacterPosition() {
  if (!localCharacter) return;
  if (CharacterControl* control = localCharacter->Control()) {
    // Passes the current facing back in, so that moving to the spawn point does not turn the
    // character.
    control->SetCharacterPosition(spawnPoint, std::nullopt, control->CurrentFaceDirection());
  }
}

Task<PlayerCharacter*> ExternalGameCharacterManager::CreateOnlineCharacter(std::string userId, std::string username) {
  PlayerCharacter* character = co_await CharacterManager::CreateOnlineCharacter(userId, username);
  if (character == nullptr) co_return nullptr;
  if (CharacterControl* control = character->Control()) {
    control->SetCharacterPosition(spawnPoint, std::nullopt, control->CurrentFaceDirection());
  }
  // Keyed by the id the character itself carries; an earlier entry of that user is overwritten.
  onlineCharacters[character->UserId] = character;
  co_return character;
}

void ExternalGameCharacterManager::DespawnCharacter(const std::string& userId) {
  CharacterManager::DespawnCharacter(userId);
  onlineCharacters.erase(userId);
}

Task<void> ExternalGameCharacterManager::DespawnCharacterAsync(std::string userId) {
  // Erased before the base call, which takes the id by move and leaves nothing dependable to erase
  // with.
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

PlayerCharacter* ExternalGameCharacterManager::GetOnlineCharacter(const std::string& userId) const {
  if (userId.empty()) return nullptr;
  const auto it = onlineCharacters.find(userId);
  // An entry can outlast its character, so a listed user does not guarantee a live one.
  return it == onlineCharacters.end() ? nullptr : it->second.Get();
}

void ExternalGameCharacterManager::DespawnMainCharacter() {
  if (!localCharacter) return;
  DespawnCharacterEnqueue(localCharacter.Get());
}

void ExternalGameCharacterManager::DespawnAllOnlineCharacter() {
  for (const auto& [userId, character] : onlineCharacters) {
    // DespawnCharacter would erase from onlineCharacters during this loop and invalidate the
    // iterator and the userId reference; the table is emptied once after the loop instead.
    if (character) DespawnWithoutRemoveDict(userId);
  }
  onlineCharacters.clear();
}

void ExternalGameCharacterManager::SetOnlineCharacterPosition() {
  for (const auto& [userId, character] : onlineCharacters) {
    CharacterControl* control = character ? character->Control() : nullptr;
    if (control) control->SetCharacterPosition(spawnPoint, std::nullopt, control->CurrentFaceDirection());
  }
}

}  // namespace Lumaville
