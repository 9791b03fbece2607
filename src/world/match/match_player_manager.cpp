/*
 * Each access to a character goes through CharacterManager(), so a change of the static gameMode
 * takes effect at the next call. SetupComponents has to run first: until then the message calls
 * return without effect. A join creates the local character, then its presence, then its receiver;
 * a leave runs the features' step, clears the presence, parks the character and drops the message
 * data before the remaining presences are cleared.
 */
#include "world/match/match_player_manager.hpp"

#include "net/realtime/match_message_receiver.hpp"
#include "player/player_data.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/i_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Task;

// Defined here because the header only forward-declares MatchMessageManager, and the unique_ptr
// needs the complete type to destroy it.
MatchPlayerManager::MatchPlayerManager() = default;
MatchPlayerManager::~MatchPlayerManager() = default;

ICharacterManager* MatchPlayerManager::CharacterManager() const {
  switch (gameMode) {
    case GameMode::MainGame:
    case GameMode::FeatureEventGame:
      return mainGameCharacterManager_;
    case GameMode::ExternalGame:
    case GameMode::PlayGroundGame:
      return externalGameCharacterManager_;
  }
  // Reached only for a value outside the enumerators. The cases above can also give null, while
  // the manager of that game is not set, so callers test the result.
  return nullptr;
}

void MatchPlayerManager::SetupComponents() {
  matchMessageManager_ = std::make_unique<MatchMessageManager>();
  // The lambda picks the manager when it is called, so the handler follows later changes of
  // gameMode. The message manager stays owned here; the handler gets only a raw pointer.
  handleJoinLeaveMatch_.SetupComponents([this] { return CharacterManager(); }, matchMessageManager_.get());
}

PlayerCharacter* MatchPlayerManager::GetMainCharacter() const {
  ICharacterManager* manager = CharacterManager();
  return manager ? manager->GetMainCharacter() : nullptr;
}

Task<void> MatchPlayerManager::OnCreateAndInitLocalCharacter() {
  ICharacterManager* manager = CharacterManager();
  if (!manager) co_return;
  co_await manager->OnCreateAndInitlocalCharater();
}

Task<void> MatchPlayerManager::InitMainCharacterOnJoinedNewMatch() {
  co_await OnCreateAndInitLocalCharacter();
  HandleJoinLeaveMatch::UpdatePlayerPresence(PlayerData::UserId, PlayerData::Name);
  // Comes last because the receiver belongs to the character that the awaited creation brings;
  // without a main character nothing is registered.
  if (PlayerCharacter* main = GetMainCharacter()) InitSenderRecieverForCharacter(main->Control());
}

Task<void> MatchPlayerManager::OnMainCharacterLeaveMatch() {
  // The features' records of this match (the pending requests, the wedding, the matching data, the
  // room's radio) go first.
  if (mainCharacterLeaving_) mainCharacterLeaving_(GetMainCharacter());
  HandleJoinLeaveMatch::RemovePlayerPresenceIfExists(PlayerData::UserId);
  if (PlayerCharacter* main = GetMainCharacter()) {
    if (CharacterControl* control = main->Control()) {
      control->SetCharacterPosition(TmpPosition, std::nullopt, control->CurrentFaceDirection());
    }
    if (CharacterAnimator* animator = main->Animator()) animator->ResetAnimationState();
  }
  if (matchMessageManager_) matchMessageManager_->Receiver().GetOpCodeClientExecute().ClearRecieverClientAndData();
  co_await handleJoinLeaveMatch_.HandlePlayerPresenceClearance();
}

void MatchPlayerManager::InitSenderRecieverForCharacter(CharacterControl* control) {
  if (!matchMessageManager_ || control == nullptr) return;
  Character* character = control->GetCharacter();
  if (character == nullptr) return;
  matchMessageManager_->InitSenderAndRecieverForCharacter(control->Receiver(), character->UserId);
}

void MatchPlayerManager::InitSenderReciever(std::shared_ptr<IMessageReceiver> receiver) {
  if (matchMessageManager_) matchMessageManager_->InitSenderAndReciever(std::move(receiver));
}

void MatchPlayerManager::RemoveSenderReciever(const std::string& userId) {
  if (matchMessageManager_) matchMessageManager_->RemoveReciever(userId);
}

}  // namespace Lumaville
