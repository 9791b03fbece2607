/*
 * Connects the local player's character to the match session when a match is joined and left.
 * gameMode picks which character manager supplies the character, and the other methods ask for it
 * anew on each call. SetupComponents has to run before a join, because the sender and receiver
 * methods do nothing while there is no message manager. Joining creates the character, then
 * publishes presence, then wires messages; leaving undoes the player's traces in the match and
 * ends with the presence clearance.
 */
#include "app/match/match_player_manager.hpp"

#include "net/realtime/match_message_receiver.hpp"
#include "app/radio/radio_controller.hpp"
#include "player/player_data.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/community/psn_matching_manager.hpp"
#include "world/i_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Task;

MatchPlayerManager::MatchPlayerManager() = default;
MatchPlayerManager::~MatchPlayerManager() = default;

// The result is null for a gameMode outside the four cases, so callers test it before use.
ICharacterManager* MatchPlayerManager::CharacterManager() const {
  switch (gameMode) {
    case GameMode::MainGame:
    case GameMode::FeatureEventGame:
      return mainGameCharacterManager_;
    case GameMode::ExternalGame:
    case GameMode::PlayGroundGame:
      return externalGameCharacterManager_;
  }
  return nullptr;
}

void MatchPlayerManager::SetupComponents() {
  matchMessageManager_ = std::make_unique<MatchMessageManager>();
  // The lambda asks for the manager at each call, so a later change of gameMode is followed. The
  // message manager is passed as a bare pointer and stays owned here.
  handleJoinLeaveMatch_.SetupComponents([this] { return CharacterManager(); }, matchMessageManager_.get());
}

std::shared_ptr<PlayerCharacter> MatchPlayerManager::GetMainCharacter() const {
  ICharacterManager* manager = CharacterManager();
  return manager ? manager->GetMainCharacter() : nullptr;
}

Task<void> MatchPlayerManager::OnCreateAndInitLocalCharacter() {
  ICharacterManager* manager = CharacterManager();
  if (!manager) co_return;
  co_await manager->OnCreateAndInitlocalCharater();
}

// The character is awaited first because the message setup needs it to exist. Presence is
// published even when no character came out of it.
Task<void> MatchPlayerManager::InitMainCharacterOnJoinedNewMatch() {
  co_await OnCreateAndInitLocalCharacter();
  HandleJoinLeaveMatch::UpdatePlayerPresence(PlayerData::UserId, PlayerData::Name);
  if (std::shared_ptr<PlayerCharacter> main = GetMainCharacter()) InitSenderRecieverForCharacter(main->Control());
}

Task<void> MatchPlayerManager::OnMainCharacterLeaveMatch() {
  // The pending requests with players of this match end without a message.
  ConfirmationNotificationManager::Instance().OnMainPlayerLeaveMatch();
  HandleJoinLeaveMatch::RemovePlayerPresenceIfExists(PlayerData::UserId);
  // The pointer is null when there is no main character; the temporary shared_ptr keeps the
  // character alive for the length of the call.
  Psn::PSNMatchingManager::Instance().ClearMatchingData(GetMainCharacter().get());
  // The room's radio plays only in its room.
  RadioController::Instance().Stop();
  if (std::shared_ptr<PlayerCharacter> main = GetMainCharacter()) {
    if (const auto& control = main->Control()) control->SetCharacterPosition(TmpPosition, 0);
    main->Animator().ResetAnimationState();
  }
  if (matchMessageManager_) matchMessageManager_->Receiver().GetOpCodeClientExecute().ClearRecieverClientAndData();
  co_await handleJoinLeaveMatch_.HandlePlayerPresenceClearance();
}

// The receiver is registered under the character's user id, the kind of key RemoveSenderReciever
// takes to remove one. A missing message manager, control or character leaves nothing registered.
void MatchPlayerManager::InitSenderRecieverForCharacter(const std::shared_ptr<PlayerControl>& control) {
  if (!matchMessageManager_ || !control) return;
  std::shared_ptr<PlayerCharacter> character = control->Character();
  if (!character) return;
  matchMessageManager_->InitSenderAndRecieverForCharacter(control, character->UserId());
}

void MatchPlayerManager::InitSenderReciever(std::shared_ptr<IMessageReceiver> receiver) {
  if (matchMessageManager_) matchMessageManager_->InitSenderAndReciever(std::move(receiver));
}

void MatchPlayerManager::RemoveSenderReciever(const std::string& userId) {
  if (matchMessageManager_) matchMessageManager_->RemoveReciever(userId);
}

}  // namespace Lumaville
