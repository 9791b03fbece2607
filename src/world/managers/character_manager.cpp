/*
 * Takes characters from the pools, lists them by user id and gives them back. Two records run side
 * by side: activeCharacters maps an id to its current character, while placed_ lists the
 * characters taken from the pools, including one that has lost its table entry. Looks that arrive
 * before their character wait in avatarDataToExecute. InitializeModule must come before any
 * creation, since creation needs the templates. Creation and removal can suspend, so the code
 * holds Refs and checks them again after a wait.
 */
#include "world/managers/character_manager.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/transform.hpp"
#include "player/player_data.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Task;

CharacterManager::CharacterManager() = default;
CharacterManager::~CharacterManager() = default;

// The templates are loaded first because the pools are filled from them. The local pool holds one
// character, and the initialised flag is set last, after both pools are ready.
Task<void> CharacterManager::InitializeModule() {
  onlineCharacterPrefab = InitPrefabAssets(prefabPath(), onlineCharacterPrefabName());
  localCharacterPrefab = InitPrefabAssets(prefabPath(), localCharacterPrefabName());
  InitObjectPool(onlineCharacterPrefabName(), onlineCharacterPrefab.Get(), onlinePlayerPrefabPool());
  InitObjectPool(localCharacterPrefabName(), localCharacterPrefab.Get(), 1);
  initialized_ = true;
  co_return;
}

lv::engine::GameObject* CharacterManager::InitPrefabAssets(const std::string& defaultPath, const std::string& prefabName) {
  return CharacterTemplates::Load(defaultPath, prefabName);
}

void CharacterManager::InitObjectPool(const std::string& prefabName, const lv::engine::GameObject* poolObject,
                                      std::int32_t amount) {
  CharacterPools::InitObjectPool(prefabName, poolObject, amount);
}

// Fails for an empty id, an unlisted id, or an entry whose character has been destroyed; the
// output is null in each case.
bool CharacterManager::TryGetPlayerCharacter(const std::string& userId, PlayerCharacter*& character) const {
  character = nullptr;
  if (userId.empty()) return false;
  const auto it = activeCharacters.find(userId);
  if (it == activeCharacters.end()) return false;
  character = it->second.Get();
  return character != nullptr;
}

PlayerCharacter* CharacterManager::GetPlayerCharacter(const std::string& userId) const {
  PlayerCharacter* character = nullptr;
  TryGetPlayerCharacter(userId, character);
  return character;
}

// Active here means listed with a living object; the character's own IsActive() is not asked.
bool CharacterManager::TryGetActiveCharacter(const std::string& userId, PlayerCharacter*& character) const {
  character = nullptr;
  const auto it = activeCharacters.find(userId);
  if (it == activeCharacters.end() || !it->second) return false;
  character = it->second.Get();
  return true;
}

// A waiting look is enough: an id with no character but an entry in avatarDataToExecute gives
// true. A listed entry counts even if its object is destroyed.
bool CharacterManager::IsPlayerActiveOrInQueue(const std::string& userId) const {
  if (userId.empty()) return false;
  return activeCharacters.count(userId) != 0 || avatarDataToExecute.count(userId) != 0;
}

void CharacterManager::AddAvatarDataToExecute(std::string userId, std::shared_ptr<AvatarData> avatarData) {
  avatarDataToExecute[std::move(userId)] = std::move(avatarData);
}

// Only looks: the entry stays until CreateOnlineCharacter hands it over.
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
    std::string key = character->CharacterName;
    // The table is walked in id order. If "u1" and "u2" are both called Ann, the keys become "Ann"
    // and "Ann (u2)".
    if (users.count(key) != 0) key += " (" + userId + ")";
    users.emplace(std::move(key), userId);
  }
  return users;
}

std::map<std::string, PlayerCharacter*> CharacterManager::OnlineCharacters() const {
  std::map<std::string, PlayerCharacter*> online;
  for (const auto& [userId, character] : activeCharacters) {
    // The local character is recognised by object, not by PlayerData's id, so it stays out even
    // while the two differ.
    if (character && character != localCharacter) online.emplace(userId, character.Get());
  }
  return online;
}

std::vector<PlayerCharacter*> CharacterManager::ParentChildren() const {
  std::vector<PlayerCharacter*> children;
  for (const lv::engine::Ref<PlayerCharacter>& character : placed_->children) {
    if (character) children.push_back(character.Get());
  }
  return children;
}

const lv::engine::GameObject* CharacterManager::TemplateOfPool(const std::string& poolName) const {
  // Any name other than the local template's falls to the online template.
  return poolName == localCharacterPrefabName() ? localCharacterPrefab.Get() : onlineCharacterPrefab.Get();
}

Task<PlayerCharacter*> CharacterManager::CreateCharacterAsync(std::string userId, std::string poolName,
                                                             std::string username) {
  co_await lv::engine::SwitchToMainThread();
  const lv::engine::GameObject* characterTemplate = TemplateOfPool(poolName);
  // Reached when the templates were not loaded; the exception goes to whoever awaits the creation.
  if (characterTemplate == nullptr) throw std::runtime_error("The character template " + poolName + " is not loaded");
  PlayerCharacter* character = CharacterPools::GetObject(poolName, characterTemplate, parent());
  // Listed here apart from the table, so the final sweep can still find the character if its id is
  // later given to another one.
  placed_->children.emplace_back(character);
  character->UserId = userId;
  character->CharacterName = std::move(username);
  if (CharacterControl* control = character->Control()) control->SetUserId(userId);
  const auto listed = activeCharacters.find(userId);
  // The entry may already point at the object the pool has just handed out. Despawning it then
  // would send the new character back to the pool, hence the last comparison.
  if (listed != activeCharacters.end() && listed->second && listed->second != character) {
    // Only queued, so the old object is still standing when the next line overwrites its entry;
    // the job keeps its own Ref and does not need the table.
    DespawnCharacterEnqueue(listed->second.Get());
  }
  activeCharacters[userId] = character;
  co_return character;
}

Task<PlayerCharacter*> CharacterManager::CreateLocalCharacter(std::string userId, std::string userName) {
  std::string pool = localCharacterPrefabName();
  PlayerCharacter* character = co_await CreateCharacterAsync(std::move(userId), std::move(pool), std::move(userName));
  co_return character;
}

Task<PlayerCharacter*> CharacterManager::CreateOnlineCharacter(std::string userId, std::string username) {
  std::string pool = onlineCharacterPrefabName();
  // The id is copied rather than moved because it is needed again for the waiting look and for the
  // check after InitAsync.
  PlayerCharacter* character = co_await CreateCharacterAsync(userId, std::move(pool), std::move(username));
  // Until its player's first position comes, the character waits at the parking place, as one
  // taken back from the pool does: a copy made anew stands at the template's place (the middle of
  // the area, among its pieces) and would walk from there to where its player stands; from the
  // parking place, off the floor, the first position puts it there at once.
  Park(character);
  // A waiting look is used once: it is set before initialisation and erased, so a later character
  // with this id does not receive it again.
  if (const auto waiting = avatarDataToExecute.find(userId); waiting != avatarDataToExecute.end()) {
    character->SetAvatarData(waiting->second);
    avatarDataToExecute.erase(waiting);
  }
  lv::engine::Ref<PlayerCharacter> made(character);
  co_await character->InitAsync();
  // Given back (or taken for another player) while its record was read: it is not this player's.
  if (!made || made->UserId != userId || !made->IsActive()) co_return nullptr;
  // Reached only after the check above, so a character given back during the wait gets no move
  // event from here.
  made->AddEventMove(true);
  co_return made.Get();
}

// The table entry goes at once, the object at the dispatcher's next run. In between, the id can be
// listed again with a new character, and the job still removes the old one.
void CharacterManager::DespawnCharacter(const std::string& userId) {
  const auto it = activeCharacters.find(userId);
  if (it == activeCharacters.end()) return;
  if (it->second) DespawnCharacterEnqueue(it->second.Get());
  activeCharacters.erase(it);
}

void CharacterManager::Placed::Remove(const PlayerCharacter* character) {
  children.erase(std::remove_if(children.begin(), children.end(),
                                [character](const lv::engine::Ref<PlayerCharacter>& entry) {
                                  // Entries of destroyed characters are dropped along the way.
                                  return !entry || entry.Get() == character;
                                }),
                 children.end());
}

void CharacterManager::ResetAndPool(const std::shared_ptr<Placed>& placed, PlayerCharacter* character,
                                    const std::string& fallbackPool) {
  // Each character goes back to the pool of the template it was made from.
  const std::string pool = character->TemplateName().empty() ? fallbackPool : character->TemplateName();
  // Taken off the list before it enters the pool, so the sweep over placed characters does not
  // meet a pooled one.
  placed->Remove(character);
  CharacterPools::ReturnObject(pool, character);
  character->SetVisible(false);
}

void CharacterManager::DespawnCharacterEnqueue(PlayerCharacter* character) {
  if (character == nullptr) return;
  // The job may outlive the manager, so it captures no this: it carries a weak link to the list
  // and copies of the names.
  std::weak_ptr<Placed> placed = placed_;
  std::string fallbackPool = onlineCharacterPrefabName();
  // The id as it is at the request; if the character belongs to another player when the job runs,
  // the comparison there stops it.
  std::string userId = character->UserId;
  lv::engine::Ref<PlayerCharacter> ref(character);
  lv::engine::MainThreadDispatcher::Enqueue([placed, ref, fallbackPool, userId] {
    // Destroyed, given back meanwhile or taken again for another player: nothing more to do.
    PlayerCharacter* target = ref.Get();
    if (target == nullptr || !target->IsActive() || target->UserId != userId) return;
    if (CharacterControl* control = target->Control()) control->TryRemoveCharacterFromGatheringSpot();
    if (CharacterAnimator* animator = target->Animator()) animator->ReleaseAvatar(true);
    target->ClearAvatarData();
    ClearMatchingData(*target);
    std::shared_ptr<Placed> group = placed.lock();
    // With the manager gone, an empty list takes its place, so the character can still go back to
    // its pool.
    if (!group) group = std::make_shared<Placed>();
    ResetAndPool(group, target, fallbackPool);
  });
}

void CharacterManager::ResetCharacterAnimator(PlayerCharacter& character) {
  if (CharacterAnimator* animator = character.Animator()) {
    animator->ReleaseAvatar(false);
    animator->ResetAnimationState();
  }
}

void CharacterManager::ClearMatchingData(PlayerCharacter& character) { static_cast<void>(character); }

void CharacterManager::Park(PlayerCharacter* character) {
  if (character == nullptr) return;
  if (CharacterControl* control = character->Control()) {
    control->characterMoveController.navMeshAgentController.SetPosition(tmpPosition);
  } else {
    character->transform()->SetPosition(tmpPosition);
  }
}

// Parked before it is returned, so the next player to receive it does not start from where the
// last one stood.
void CharacterManager::ReturnOnlineCharacterToPool(PlayerCharacter* character) {
  Park(character);
  const std::string pool = character->TemplateName().empty() ? onlineCharacterPrefabName() : character->TemplateName();
  placed_->Remove(character);
  CharacterPools::ReturnObject(pool, character);
}

Task<void> CharacterManager::DespawnCharacterAsync(PlayerCharacter* character) {
  // Taken before the thread switch, because the object can be destroyed during it and the bare
  // pointer would not show that.
  lv::engine::Ref<PlayerCharacter> ref(character);
  co_await lv::engine::SwitchToMainThread();
  PlayerCharacter* target = ref.Get();
  if (target == nullptr) co_return;
  if (CharacterControl* control = target->Control()) control->TryRemoveCharacterFromGatheringSpot();
  ResetCharacterAnimator(*target);
  target->ClearAvatarData();
  ClearMatchingData(*target);
  // Returned after the gathering spot, animation and look are cleared, so the pool gets a
  // character without its last player's state. The table entry is left to the caller.
  ReturnOnlineCharacterToPool(target);
  target->SetVisible(false);
}

// The id is taken by value because the coroutine reads it again after its wait, when a caller's
// string could be gone.
Task<void> CharacterManager::DespawnCharacterAsync(std::string userId) {
  const auto it = activeCharacters.find(userId);
  if (it == activeCharacters.end()) co_return;
  lv::engine::Ref<PlayerCharacter> character = it->second;
  // The object is already destroyed, so the entry is all there is to remove.
  if (!character) {
    activeCharacters.erase(it);
    co_return;
  }
  co_await DespawnCharacterAsync(character.Get());
  // The table may have changed meanwhile: only the entry of this character goes.
  const auto still = activeCharacters.find(userId);
  // Searched afresh, since the wait may have invalidated the first iterator. If a new character
  // was listed under the id meanwhile, its entry stays.
  if (still != activeCharacters.end() && (!still->second || still->second == character)) activeCharacters.erase(still);
}

// Gathers ids and Refs before despawning anyone: each despawn can suspend, and the table may
// change while it does, which would break a loop running over it directly.
Task<void> CharacterManager::ClearAllRemainCharacterAsync() {
  std::vector<std::string> removed;
  std::vector<lv::engine::Ref<PlayerCharacter>> despawn;
  for (const auto& [userId, character] : activeCharacters) {
    if (userId == PlayerData::UserId) continue;
    removed.push_back(userId);
    if (character) despawn.push_back(character);
  }
  for (const lv::engine::Ref<PlayerCharacter>& character : despawn) {
    // A character destroyed since the gathering yields null here, and the despawn then ends at its
    // own null test.
    co_await DespawnCharacterAsync(character.Get());
  }
  for (const std::string& userId : removed) activeCharacters.erase(userId);
  // Catches characters that are placed but have no table entry, which the loop above cannot see.
  co_await ClearCharacterObjectRemainAsync();
}

Task<void> CharacterManager::ClearCharacterObjectRemainAsync() {
  if (placed_->children.size() <= 1) co_return;
  // A copy is needed because each despawn removes its character from placed_->children, the list
  // being read here.
  std::vector<lv::engine::Ref<PlayerCharacter>> remaining;
  for (const lv::engine::Ref<PlayerCharacter>& character : placed_->children) {
    if (character && character->IsActive() && character->UserId != PlayerData::UserId) remaining.push_back(character);
  }
  for (const lv::engine::Ref<PlayerCharacter>& character : remaining) {
    co_await DespawnCharacterAsync(character.Get());
  }
}

}  // namespace Lumaville
