#include "world/managers/character_manager.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "player/player_data.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Task;

CharacterManager::CharacterManager() = default;
CharacterManager::~CharacterManager() = default;

Task<void> CharacterManager::InitializeModule() {
  onlineCharacterPrefab = InitPrefabAssets(prefabPath(), onlineCharacterPrefabName());
  localCharacterPrefab = InitPrefabAssets(prefabPath(), localCharacterPrefabName());
  InitObjectPool(onlineCharacterPrefabName(), onlineCharacterPrefab, onlinePlayerPrefabPool());
  InitObjectPool(localCharacterPrefabName(), localCharacterPrefab, 1);
  initialized_ = true;
  co_return;
}

PlayerCharacterFactory CharacterManager::InitPrefabAssets(const std::string& defaultPath, const std::string& prefabName) {
  return CharacterTemplates::Load(defaultPath, prefabName);
}

void CharacterManager::InitObjectPool(const std::string& prefabName, const PlayerCharacterFactory& poolObject,
                                      std::int32_t amount) {
  CharacterPools::InitObjectPool(prefabName, poolObject, amount);
}

bool CharacterManager::TryGetPlayerCharacter(const std::string& userId,
                                             std::shared_ptr<PlayerCharacter>& character) const {
  character = nullptr;
  if (userId.empty()) return false;
  const auto it = activeCharacters.find(userId);
  if (it == activeCharacters.end()) return false;
  character = it->second;
  return character != nullptr;
}

std::shared_ptr<PlayerCharacter> CharacterManager::GetPlayerCharacter(const std::string& userId) const {
  std::shared_ptr<PlayerCharacter> character;
  TryGetPlayerCharacter(userId, character);
  return character;
}

bool CharacterManager::TryGetActiveCharacter(const std::string& userId,
                                             std::shared_ptr<PlayerCharacter>& character) const {
  character = nullptr;
  const auto it = activeCharacters.find(userId);
  if (it == activeCharacters.end() || !it->second) return false;
  character = it->second;
  return true;
}

bool CharacterManager::IsPlayerActiveOrInQueue(const std::string& userId) const {
  if (userId.empty()) return false;
  return activeCharacters.count(userId) != 0 || avatarDataToExecute.count(userId) != 0;
}

void CharacterManager::AddAvatarDataToExecute(std::string userId, std::shared_ptr<AvatarData> avatarData) {
  avatarDataToExecute[std::move(userId)] = std::move(avatarData);
}

std::shared_ptr<AvatarData> CharacterManager::PendingAvatarData(const std::string& userId) const {
  const auto it = avatarDataToExecute.find(userId);
  return it == avatarDataToExecute.end() ? nullptr : it->second;
}

std::map<std::string, std::string> CharacterManager::GetActiveUser(bool isIncludeMainUser) const {
  std::map<std::string, std::string> users;
  for (const auto& [userId, character] : activeCharacters) {
    if (!character) continue;
    if (!isIncludeMainUser && userId == PlayerData::UserId) continue;
    // A name shown twice keeps both players: the later one's key carries its user id.
    std::string key = character->CharacterName();
    if (users.count(key) != 0) key += " (" + userId + ")";
    users.emplace(std::move(key), userId);
  }
  return users;
}

std::map<std::string, std::shared_ptr<PlayerCharacter>> CharacterManager::OnlineCharacters() const {
  std::map<std::string, std::shared_ptr<PlayerCharacter>> online = activeCharacters;
  if (localCharacter) online.erase(localCharacter->UserId());
  return online;
}

const PlayerCharacterFactory& CharacterManager::TemplateOfPool(const std::string& poolName) const {
  return poolName == localCharacterPrefabName() ? localCharacterPrefab : onlineCharacterPrefab;
}

Task<std::shared_ptr<PlayerCharacter>> CharacterManager::CreateCharacterAsync(std::string userId, std::string poolName,
                                                                             std::string username) {
  co_await lv::engine::SwitchToMainThread();
  const PlayerCharacterFactory& characterTemplate = TemplateOfPool(poolName);
  if (!characterTemplate) throw std::runtime_error("The character template " + poolName + " is not loaded");
  std::shared_ptr<PlayerCharacter> character = CharacterPools::GetObject(poolName, characterTemplate);
  placed_->children.push_back(character);
  character->SetUserId(userId);
  character->SetCharacterName(std::move(username));
  const auto listed = activeCharacters.find(userId);
  if (listed != activeCharacters.end() && listed->second && listed->second != character) {
    DespawnCharacterEnqueue(listed->second);
  }
  activeCharacters[userId] = character;
  co_return character;
}

Task<std::shared_ptr<PlayerCharacter>> CharacterManager::CreateLocalCharacter(std::string userId, std::string userName) {
  std::string pool = localCharacterPrefabName();
  std::shared_ptr<PlayerCharacter> character = co_await CreateCharacterAsync(std::move(userId), std::move(pool),
                                                                             std::move(userName));
  co_return character;
}

Task<std::shared_ptr<PlayerCharacter>> CharacterManager::CreateOnlineCharacter(std::string userId, std::string username) {
  std::string pool = onlineCharacterPrefabName();
  std::shared_ptr<PlayerCharacter> character = co_await CreateCharacterAsync(userId, std::move(pool),
                                                                             std::move(username));
  if (const auto waiting = avatarDataToExecute.find(userId); waiting != avatarDataToExecute.end()) {
    character->SetAvatarData(waiting->second);
    avatarDataToExecute.erase(waiting);
  }
  co_await character->InitAsync();
  character->AddEventMove(true);
  co_return character;
}

void CharacterManager::DespawnCharacter(const std::string& userId) {
  const auto it = activeCharacters.find(userId);
  if (it == activeCharacters.end()) return;
  if (it->second) DespawnCharacterEnqueue(it->second);
  activeCharacters.erase(it);
}

void CharacterManager::Placed::Remove(const std::shared_ptr<PlayerCharacter>& character) {
  children.erase(std::remove(children.begin(), children.end(), character), children.end());
}

void CharacterManager::ResetAndPool(const std::shared_ptr<Placed>& placed,
                                    const std::shared_ptr<PlayerCharacter>& character,
                                    const std::string& fallbackPool) {
  // Each character goes back to the pool of the template it was made from.
  const std::string pool = character->TemplateName().empty() ? fallbackPool : character->TemplateName();
  placed->Remove(character);
  CharacterPools::ReturnObject(pool, character);
  character->SetVisible(false);
}

void CharacterManager::DespawnCharacterEnqueue(std::shared_ptr<PlayerCharacter> character) {
  if (!character) return;
  std::weak_ptr<Placed> placed = placed_;
  std::string fallbackPool = onlineCharacterPrefabName();
  std::string userId = character->UserId();
  lv::engine::MainThreadDispatcher::Enqueue([placed, character, fallbackPool, userId] {
    // Given back meanwhile (or taken again for another player): nothing more to do.
    if (!character->IsActive() || character->UserId() != userId) return;
    character->Animator().ResetAnimationState();
    character->Animator().HideAvatarGraphic();
    character->Animator().ClearAvatar();
    character->ClearAvatarData();
    ClearMatchingData(*character);
    std::shared_ptr<Placed> group = placed.lock();
    if (!group) group = std::make_shared<Placed>();
    ResetAndPool(group, character, fallbackPool);
  });
}

void CharacterManager::ResetCharacterAnimator(PlayerCharacter& character) {
  character.Animator().ResetAnimationState();
  character.Animator().HideAvatarGraphic();
  character.Animator().RemoveRefCurrentSkin();
}

void CharacterManager::ClearMatchingData(PlayerCharacter& character) { static_cast<void>(character); }

void CharacterManager::ReturnOnlineCharacterToPool(const std::shared_ptr<PlayerCharacter>& character) {
  character->SetPosition(tmpPosition);
  const std::string pool = character->TemplateName().empty() ? onlineCharacterPrefabName() : character->TemplateName();
  placed_->Remove(character);
  CharacterPools::ReturnObject(pool, character);
}

Task<void> CharacterManager::DespawnCharacterAsync(std::shared_ptr<PlayerCharacter> character) {
  co_await lv::engine::SwitchToMainThread();
  if (!character) co_return;
  ResetCharacterAnimator(*character);
  character->ClearAvatarData();
  ClearMatchingData(*character);
  ReturnOnlineCharacterToPool(character);
  character->SetVisible(false);
}

Task<void> CharacterManager::DespawnCharacterAsync(std::string userId) {
  const auto it = activeCharacters.find(userId);
  if (it == activeCharacters.end()) co_return;
  std::shared_ptr<PlayerCharacter> character = it->second;
  if (!character) {
    activeCharacters.erase(it);
    co_return;
  }
  co_await DespawnCharacterAsync(character);
  // The table may have changed meanwhile: only the entry of this character goes.
  const auto still = activeCharacters.find(userId);
  if (still != activeCharacters.end() && still->second == character) activeCharacters.erase(still);
}

Task<void> CharacterManager::ClearAllRemainCharacterAsync() {
  std::vector<std::string> removed;
  std::vector<std::shared_ptr<PlayerCharacter>> despawn;
  for (const auto& [userId, character] : activeCharacters) {
    if (userId == PlayerData::UserId) continue;
    removed.push_back(userId);
    if (character) despawn.push_back(character);
  }
  for (std::shared_ptr<PlayerCharacter>& character : despawn) {
    co_await DespawnCharacterAsync(std::move(character));
  }
  for (const std::string& userId : removed) activeCharacters.erase(userId);
  co_await ClearCharacterObjectRemainAsync();
}

Task<void> CharacterManager::ClearCharacterObjectRemainAsync() {
  if (placed_->children.size() <= 1) co_return;
  std::vector<std::shared_ptr<PlayerCharacter>> remaining;
  for (const std::shared_ptr<PlayerCharacter>& character : placed_->children) {
    if (character && character->IsActive() && character->UserId() != PlayerData::UserId) remaining.push_back(character);
  }
  for (std::shared_ptr<PlayerCharacter>& character : remaining) {
    co_await DespawnCharacterAsync(std::move(character));
  }
}

}  // namespace Lumaville
