/*
 * Drives the characters of a round: the one played on this device and the ones that mirror the
 * other players. The local control turns a press into a timed action, sends the game its request
 * through SendRequest and tells the other players through SendPeer; Update counts the action down
 * and finishes it. The online control receives those peer messages in ExecuteGameCommand and
 * ExecuteLobbyCommand and replays them on its character. In both, stats reach OnStatsValueChanged,
 * which decides between alive and dead. The game pointer has to be set before InitStats, which
 * passes it to the buffs.
 */
#include "games/vuduvadido/kkr_characters.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/json/json.hpp"
#include "data/default_animation.hpp"
#include "data/records/party_game/party_game_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_game_root.hpp"
#include "games/vuduvadido/kkr_interaction_system.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "protocol/party_game_codes.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {

namespace en = lv::engine;
using en::Debug;
using ::Orvenic::Hollowmere::Avatar::eAnimationOffsetTarget;

namespace {

constexpr std::int64_t KKRCode(KKRGameOpCode code) { return static_cast<std::int64_t>(code); }

// Turns any parse failure of a peer's text into a warning and an empty optional, so a malformed
// message cannot throw into the message handlers. Each caller has to test the result before using
// it; the second argument only names the kind of message in the log.
template <class T>
std::optional<T> ReadPeer(const std::string& text, const char* what) {
  try {
    return lv::json::Parse<T>(text);
  } catch (const std::exception& e) {
    Debug::LogWarning(std::string("A VuduvAdido peer message (") + what + ") does not parse: " + e.what());
    return std::nullopt;
  }
}

std::string PayloadText(const std::optional<MatchValue>& data) { return data ? data->Text() : std::string(); }

std::string ForwardAnimation(AvatarAnimationType type) {
  return DefaultAnimation::GetForwardAnimationId(type, AvatarAnimationSubtype::None);
}

}  // namespace

// The round's manager lives in the running root; a character outliving it does not reach it.
void ForgetCharacter(KKRGameManager* game, const std::string& userId, const IKKRCharacterController* character) {
  // The manager pointer is only compared by address here and is not dereferenced until it proves
  // to be the running root's own manager. A pointer left over from an ended round therefore fails
  // the test without being read.
  if (game != nullptr && KKRGameRoot::Root != nullptr && &KKRGameRoot::Root->GameManager == game) {
    game->UnregisterCharacter(userId, character);
  }
}

// Moves a character even where the control's own SetCharacterPosition would behave differently:
// the qualified call skips virtual overrides and runs the CharacterControl version. The object is
// then checked and set directly if it still stands more than 0.01 away, so a rest of 0.005 is left
// alone and one of 0.02 is corrected.
void PlaceCharacterAt(CharacterControl& control, en::Vector3 position) {
  control.CharacterControl::SetCharacterPosition(position, std::nullopt, control.CurrentFaceDirection());
  Character* character = control.GetCharacter();
  if (character == nullptr) return;
  if (en::Vector3::Distance(character->transform()->position(), position) > 0.01f) character->transform()->SetPosition(position);
}

// Where the character stands now (its object's place; the control's record before it has one).
en::Vector3 StandingAt(const CharacterControl& control) {
  const Character* character = control.GetCharacter();
  return character != nullptr ? character->transform()->position() : control.Position();
}

// Pairs the anchors 0 with 3 and 1 with 2, because 3 - 0 = 3 and 3 - 1 = 2; applying it twice
// gives the first anchor back. A value outside 0 to 3 is returned unchanged, so 7 stays 7.
std::int32_t OppositeDoorAnchor(std::int32_t enterDoorAnchor) {
  return enterDoorAnchor >= 0 && enterDoorAnchor <= 3 ? 3 - enterDoorAnchor : enterDoorAnchor;
}

// ============================== the local player's control

std::string VuduvAdidoLocalCharacterControl::UserName() const {
  return GetCharacter() != nullptr ? GetCharacter()->CharacterName : std::string();
}

// The flag is set in every case, while the game is told only when there is a manager and a user id
// to report under. OnStatsValueChanged, Dead and ResetAll go through here so that the flag and the
// game's record change together.
void VuduvAdidoLocalCharacterControl::SetIsDead(bool value) {
  m_isDead = value;
  if (game == nullptr || UserId().empty()) return;
  if (value) {
    game->MarkDead(UserId());
  } else {
    game->MarkAlive(UserId());
  }
}

void VuduvAdidoLocalCharacterControl::SetIsExited(bool value) {
  m_isEscaped = value;
  // Only an escape is reported. Passing false clears the flag and tells the game nothing.
  if (game != nullptr && !UserId().empty() && value) game->MarkEscape(UserId());
}

bool VuduvAdidoLocalCharacterControl::IsInteractAble() const {
  // Hiding is left out of this list on purpose of the jar: a hidden player has to be able to
  // interact once more to climb out. The actions that hiding forbids test isHiding themselves.
  return !isSearching && !isCastMythic && !isFreezing && !isCharm && !m_isEscaped && !m_isDead;
}

void VuduvAdidoLocalCharacterControl::InitCharacter(Character* character) {
  // Without an attached interaction system this step is skipped; the character manager's Bind runs
  // Init too, once the system is in place.
  if (interactionSystem) interactionSystem->Init(this);
  PartyGameLocalCharacterControl::InitCharacter(character);
}

void VuduvAdidoLocalCharacterControl::SetArriveRoomId(const std::string& roomId, bool callEvent) {
  currentArriveRoomId_ = roomId;
  if (!callEvent || game == nullptr) return;
  // The ghosts' knocking and the boss's slowing aura follow the room; without ghosts they do nothing.
  game->OnLocalRoomChanged();
}

void VuduvAdidoLocalCharacterControl::EnableSystem(bool value) {
  SetEnabled(value);
  // The control and its navigation agent are switched together, so that one does not go on working
  // while the other is off.
  if (en::NavMeshAgent* agent = NavAgent()) agent->SetEnabled(value);
}

// Starts a fresh stats handler. Since emplace destroys the former one together with its
// subscribers, this control has to subscribe again each time, or OnStatsValueChanged would no
// longer hear of health changes. The buffs ask for the dead flag through a lambda, so they see its
// current value and not the one at this moment.
void VuduvAdidoLocalCharacterControl::InitStats(const Stats& statsData) {
  buffManager.isDead = [this] { return m_isDead; };
  buffManager.game = game;
  statsHandler_.emplace(statsData);
  statsHandler_->AddSubscriber(this);
  if (en::NavMeshAgent* agent = NavAgent()) agent->speed = statsData.moveSpeed;
}

void VuduvAdidoLocalCharacterControl::SetStatsValue(const Stats& statsData, bool isSetSpeed) {
  // The first stats to arrive may come before any InitStats. The handler is then made here, with
  // this control subscribed, before SetValue runs on it.
  if (!statsHandler_) InitStats(statsData);
  statsHandler_->SetValue(statsData);
  if (isSetSpeed) {
    if (en::NavMeshAgent* agent = NavAgent()) agent->speed = statsData.moveSpeed;
  }
}

// Decides life and death from the health alone. The player is first marked alive and then, at 0 or
// below, taken through Dead; a health of 1 therefore ends a death, and a health of 0 leaves the
// player dead after this call. The health shown for him is measured against the game's default hp,
// not against his own stats.
void VuduvAdidoLocalCharacterControl::OnStatsValueChanged(const Stats& oldStats, const Stats& newStats) {
  static_cast<void>(oldStats);
  if (game != nullptr) {
    game->SetHealthPlayer(UserId(), KKRGameManager::Health(static_cast<std::int32_t>(newStats.hp), game->DefaultPlayerStats.hp));
  }
  SetIsDead(false);
  if (newStats.hp <= 0) Dead();
}

// Carries the player's movement and also what movement interrupts. The magnitude is measured after
// freezing has zeroed the direction, so input from a frozen player neither ends an action nor
// changes the watched player. StopInteract calls back into this method with a zero direction; the
// recursion ends there, because isSearching is already false and zero is not above the minimum.
void VuduvAdidoLocalCharacterControl::MoveToDirection(en::Vector3 direction, FacingDirection facingDirection,
                                                      const std::string& animationId) {
  if (m_isDead) return;
  // A frozen player's input still goes to the base as a zero direction, rather than being dropped
  // as it is for a dead one.
  if (isFreezing) direction = en::Vector3{};
  PartyGameLocalCharacterControl::MoveToDirection(direction, facingDirection, animationId);
  const float m = direction.magnitude();
  if (m > MinMoveMagnitude && isSearching) StopInteract();
  // Moving ends watching another player.
  if (m > MinMoveMagnitude && game != nullptr && game->FocusedUserId() != game->LocalId())
    game->SwitchToFocusLocalView();
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) {
    animator->SetAnimationSpeed(m > MinMoveMagnitude && movementable() ? WalkAnimationSpeed : DefaultAnimationSpeed);
  }
}

void VuduvAdidoLocalCharacterControl::SendPositionDataAsync(en::Vector3 position, bool isStop,
                                                            std::string receiveUserId, UnitMoveType moveType) {
  // While the player lies dead, works at something, hides or is held in place, no movement goes
  // out. Jar, for instance, shifts a hiding player into the jar, and that shift is told through
  // its own messages instead.
  if (m_isDead || isSearching || isHiding || !movementable()) return;
  LocalCharacterControl::SendPositionDataAsync(position, isStop, std::move(receiveUserId), moveType);
  SendPlayerMoved();
}

// Reports the place to the game itself, apart from the base's position stream, and only during
// play and for a player still in the round. The message has two coordinates for the ground plane,
// so PosY carries z: a character at x 2, y 0, z 5 is sent as PosX 2 and PosY 5.
void VuduvAdidoLocalCharacterControl::SendPlayerMoved() {
  if (game == nullptr || game->CurrentState() != KKRGameManager::kPlaying || m_isDead || m_isEscaped) return;
  const en::Vector3 at = StandingAt(*this);
  PlayerMovedMessage moved;
  moved.PlayerId = PlayerData::UserId;
  moved.PosX = at.x;
  moved.PosY = at.z;
  game->SendRequest(KKRCode(KKRGameOpCode::PlayerMoved), lv::json::WriteText(moved));
}

void VuduvAdidoLocalCharacterControl::SendGameMessage(KKRGameOpCode code, std::optional<std::string> payload) {
  if (game != nullptr) game->SendPeer(KKRCode(code), std::move(payload));
}

// Tells the other players which room was entered and through which door; their copies work out the
// arrival point from the door anchor. The position sent to the game afterwards is read from the
// character at that moment, so it has to stand in its new place before this is called.
void VuduvAdidoLocalCharacterControl::SendChangeRoomMessage(const std::string& currentRoomId,
                                                            const std::string& targetRoomId,
                                                            std::int32_t enterDoorAnchor) {
  ChangeRoomMessageData change;
  change.currentRoomId = currentRoomId;
  change.targetRoomId = targetRoomId;
  change.enterDoorAnchor = static_cast<DoorAnchor>(enterDoorAnchor);
  SendGameMessage(KKRGameOpCode::ClientOnly_ChangeRoom, lv::json::WriteText(change));
  SendPlayerMoved();
}

void VuduvAdidoLocalCharacterControl::LoopAnimation(AvatarAnimationType type) {
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) animator->PlayLoopAnimation(ForwardAnimation(type), true, eAnimationOffsetTarget::Skipped, true, false);
}

void VuduvAdidoLocalCharacterControl::Announce(const std::string& messageId, bool toOthers, bool useFormat) {
  // Without a character, or with an unnamed one, the name from the player's data is used, so an
  // announcement does not go out nameless for that reason.
  const std::string name = UserName().empty() ? PlayerData::Name : UserName();
  if (game != nullptr) game->ShowAnnouncement(name, messageId, useFormat);
  if (!toOthers) return;
  AnnoucementMessage message;
  message.userName = name;
  message.messageId = messageId;
  message.isUseFormat = useFormat;
  SendGameMessage(KKRGameOpCode::ClientOnly_AnnoucementMessage, lv::json::WriteText(message));
}

// Takes the player down in a fixed order. The dead flag comes first, so that the zero move at the
// end of StopInteract returns at once. The lying pose comes after StopInteract, which stops the
// animator when an action was running and would otherwise wipe the pose out.
void VuduvAdidoLocalCharacterControl::Dead() {
  SetIsDead(true);
  isCastMythic = false;
  // The buffs' ends give the emotes back (an undone charm or blinding): they go after them.
  buffManager.ClearAllBuff();
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(false);
  StopInteract();
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) {
    animator->PlayLoopAnimation(DefaultAnimation::GetBackwardAnimationId(AvatarAnimationType::Sleep, AvatarAnimationSubtype::None),
                                false, eAnimationOffsetTarget::Skipped, true, false);
  }
  Announce("Player_Dead_Ms", true, true);
  // The place where he lies is not sent now but by Update, once this delay has run out; the room
  // and position are read then, not here.
  deadSends_.push_back(kDeadPositionDelay);
  if (game != nullptr) game->CloseCipherPanel();
}

// Gives back what Dead took: the emotes, the standing animation and the movement, and lifts a
// freeze. The dead flag is not touched here; it is cleared by OnStatsValueChanged when health
// arrives.
void VuduvAdidoLocalCharacterControl::ExecuteResurection() {
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(true);
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  const std::string idle = GetMoveAnimationData().IdleFrontAnimationId;
  if (animator != nullptr && !idle.empty()) animator->PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Skipped, true, false);
  SetMovementable(true);
  UnFreeze();
}

void VuduvAdidoLocalCharacterControl::ExecuteHide(bool isHide) {
  isHiding = isHide;
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) animator->TrySetActive(!isHide);
}

void VuduvAdidoLocalCharacterControl::ExecuteStopCastMagicCircle() {
  // A dead player keeps the lying pose: stopping the animator and giving movement back would undo
  // what Dead has set.
  if (m_isDead) return;
  isCastMythic = false;
  SetMovementable(true);
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) animator->Stop();
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(true);
}

void VuduvAdidoLocalCharacterControl::Freeze() {
  isFreezing = true;
  // Has to come before the emotes are switched off, because StopInteract switches them on again
  // when it ends a running action.
  StopInteract();
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(false);
  SendPlayerMoved();
}

void VuduvAdidoLocalCharacterControl::UnFreeze() {
  isFreezing = false;
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(true);
}

// The running action is ended first, since StopInteract gives the emotes back, stops the animator
// and makes a zero move. Only after that can the emotes be forbidden, the movement be held and the
// cheering loop stay in place.
void VuduvAdidoLocalCharacterControl::Charm() {
  isCharm = true;
  StopInteract();
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(false);
  SetMovementable(false);
  LoopAnimation(AvatarAnimationType::Cheer);
  SendPlayerMoved();
}

void VuduvAdidoLocalCharacterControl::UnCharm() {
  isCharm = false;
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(true);
  SetMovementable(true);
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  const std::string idle = GetMoveAnimationData().IdleFrontAnimationId;
  if (animator != nullptr && !idle.empty()) animator->PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Skipped, true, false);
}

void VuduvAdidoLocalCharacterControl::Blinding() {
  // Remembers the hat shown at this moment, so that ExecuteUnblind can put back the player's own
  // and not a default one.
  m_OriginalHat = shownHat;
  shownHat = BlindHat;
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(false);
}

void VuduvAdidoLocalCharacterControl::ExecuteUnblind() {
  shownHat = m_OriginalHat;
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(true);
}

void VuduvAdidoLocalCharacterControl::ResetPullup() {
  if (statsHandler_ && game != nullptr) statsHandler_->stats.pullUpSpeed = game->DefaultPlayerStats.pullUpSpeed;
}

// Adds an absolute amount to the current speed and copies the sum to the navigation agent, which
// keeps a speed of its own. A delta of 0.5 on a speed of 3 gives 3.5, and the same delta with a
// minus sign takes it back to 3.
void VuduvAdidoLocalCharacterControl::ModiflyMoveSpeed(float delta) {
  if (!statsHandler_) return;
  statsHandler_->stats.moveSpeed += delta;
  if (en::NavMeshAgent* agent = NavAgent()) agent->speed = statsHandler_->stats.moveSpeed;
}

// The multiplier is a share of the game's default and not of the current value, so repeated
// changes add up evenly and can be undone exactly. With a default of 5, -0.2 gives 4 and a second
// -0.2 gives 3; +0.2 then leads back to 4.
void VuduvAdidoLocalCharacterControl::ModiflyPullup(float multiply) {
  if (statsHandler_ && game != nullptr) statsHandler_->stats.pullUpSpeed += game->DefaultPlayerStats.pullUpSpeed * multiply;
}

void VuduvAdidoLocalCharacterControl::ModiflySearchSpeed(float delta) {
  if (statsHandler_) statsHandler_->stats.searchSpeed += delta;
}

// Marks the escape before the object is switched off. ResetAll switches it on again for the next
// round.
void VuduvAdidoLocalCharacterControl::Exited() {
  SetIsExited(true);
  if (interactionSystem) interactionSystem->ClearDetectingStatus();
  if (GetCharacter() != nullptr) GetCharacter()->gameObject()->SetActive(false);
}

// Brings the player back to the start of a round, whatever state the last one left. The buffs go
// first, so that anything their ending changes is overwritten by the defaults and flags set below.
// The action is cancelled by hand and not through StopInteract, so the other players get no search
// message from a reset; that is why the two looping sounds are stopped here.
void VuduvAdidoLocalCharacterControl::ResetAll() {
  buffManager.ClearAllBuff();
  m_isEscaped = false;
  if (statsHandler_) {
    // Copied out first, so that the value passed on does not refer into the handler that SetValue
    // is about to change.
    const Stats defaults = statsHandler_->defaultStats;
    SetStatsValue(defaults, true);
  } else if (game != nullptr) {
    SetStatsValue(game->DefaultPlayerStats, true);
  }
  SetMovementable(true);
  SetIsDead(false);
  if (isSearching && game != nullptr) {
    game->LoopSound(SfxEnum::searching, false);
    game->LoopSound(SfxEnum::repairGenerator, false);
  }
  isSearching = false;
  isHiding = false;
  isStartFlameTower = false;
  isCastMythic = false;
  isCharm = false;
  // With the timer and its callback gone, Update cannot finish an action that was begun before the
  // reset; the emptied list likewise drops a down position not sent yet.
  interactLeft_.reset();
  interactDone_ = nullptr;
  deadSends_.clear();
  if (GetCharacter() != nullptr) {
    GetCharacter()->SetIsAbleEmotional(true);
    GetCharacter()->SetActiveInteractProgress(false);
  }
  if (interactionSystem) {
    interactionSystem->ClearDetectingStatus();
    interactionSystem->ClearCurrentDetectPlayer();
    interactionSystem->ClearDetectFurniture();
  }
  ExecuteHide(false);
  UnFreeze();
  if (GetCharacter() != nullptr) GetCharacter()->gameObject()->SetActive(true);
}

// The share of time left, so the bar runs from 1 down to 0: with a duration of 4 and 1 second left
// it gives 0.25. Without a running action, or with a duration of 0 or less, it gives 0 and so
// avoids dividing by zero.
float VuduvAdidoLocalCharacterControl::InteractProgress() const {
  if (!interactLeft_ || !(interactDuration > 0)) return 0;
  return std::clamp(*interactLeft_ / interactDuration, 0.0f, 1.0f);
}

void VuduvAdidoLocalCharacterControl::Update() {
  PartyGameLocalCharacterControl::Update();
  const float dt = en::Time::DeltaTime();
  buffManager.Update(dt);
  if (!deadSends_.empty()) {
    // Counts the waits that have run out, removes them and only then sends one message for each.
    // With a frame of 0.5 and waits of 0.3 and 1.2, they become -0.2 and 0.7: one message goes out
    // and 0.7 stays for later frames.
    int due = 0;
    for (float& left : deadSends_) {
      left -= dt;
      if (left <= 0) ++due;
    }
    deadSends_.erase(std::remove_if(deadSends_.begin(), deadSends_.end(), [](float left) { return left <= 0; }),
                     deadSends_.end());
    for (int i = 0; i < due; ++i) {
      const en::Vector3 at = StandingAt(*this);
      PlayerMovedMessage body;
      body.roomId = currentArriveRoomId_;
      body.PlayerId = PlayerData::UserId;
      body.PosX = at.x;
      body.PosY = at.z;
      SendGameMessage(KKRGameOpCode::ClientOnly_OnPlayerDead, lv::json::WriteText(body));
    }
  }
  if (interactLeft_) {
    *interactLeft_ -= dt;
    if (GetCharacter() != nullptr && isSearching) GetCharacter()->SetInteractProgress(InteractProgress());
    if (*interactLeft_ <= 0) {
      interactLeft_.reset();
      // The callback is moved out before it runs, so a callback that starts another action can
      // store its own without losing it. StopInteract comes first because it clears the action's
      // state, and would cancel such a new action if it ran afterwards.
      std::function<void()> done = std::move(interactDone_);
      interactDone_ = nullptr;
      StopInteract();
      TryActiveSearchMark();
      if (done) done();
    }
  }
}

void VuduvAdidoLocalCharacterControl::OnDestroy() {
  // This also covers a character that is destroyed without being despawned through the character
  // manager, for example together with its scene.
  ForgetCharacter(game, UserId(), this);
  PartyGameLocalCharacterControl::OnDestroy();
}

// ---- actions

void VuduvAdidoLocalCharacterControl::SendRequest(std::int64_t code, std::optional<std::string> payload) {
  if (game != nullptr) game->SendRequest(code, std::move(payload));
}

// Tells the other players about work at a piece of furniture. The id comes from the last piece
// InteractObject chose, so that has to be set before a search or repair begins. The receiving side
// reads a finished message as a search mark only, and otherwise starts or stops the animation
// according to isSearching.
void VuduvAdidoLocalCharacterControl::SendSearchStatus(bool isSearchingNow, bool isFinish, KKRFurnitureType type) {
  KKRClientOnlyFurnitureActionMessage message;
  message.furnitureId = lastestInteractFurnitureID;
  message.isSearching = isSearchingNow;
  message.isFinishSearch = isFinish;
  message.furnitureType = type;
  SendGameMessage(KKRGameOpCode::ClientOnly_SearchStatus, lv::json::WriteText(message));
}

void VuduvAdidoLocalCharacterControl::SendHideStatus(bool hiding) {
  KKRClientOnlyFurnitureActionMessage message;
  message.furnitureId = lastestInteractFurnitureID;
  message.isHiding = hiding;
  SendGameMessage(KKRGameOpCode::ClientOnly_HideStatus, lv::json::WriteText(message));
}

// One press does at most one thing. A dead player within reach is handled first; Revive starts an
// action, which makes the second IsInteractAble fail and keeps the furniture out of it. When
// Revive refuses because the player is hiding, nothing has started and the furniture is still
// tried, so he can leave his jar even beside a fallen player.
void VuduvAdidoLocalCharacterControl::InteractObject() {
  if (!IsInteractAble()) return;
  KKRInteractionSystem* system = interactionSystem.Get();
  if (system == nullptr) return;
  if (system->currentInteractPlayer != nullptr && system->currentInteractPlayer->isDead()) {
    Revive(system->currentInteractPlayer->UserId());
  }
  KKRFurnitureObject* furniture = system->currentInteractFurniture;
  if (furniture == nullptr || !IsInteractAble()) return;
  // Stored before the action starts, because the messages at its start and end are built from
  // these fields and not from the piece itself.
  lastestInteractFurnitureID = furniture->decorId;
  lastestInteractFurnitureType = furniture->furnitureType;
  switch (furniture->furnitureType) {
    case KKRFurnitureType::Furniture:
      Search(*furniture);
      break;
    case KKRFurnitureType::Generator:
      Repair(*furniture);
      break;
    case KKRFurnitureType::HidePoint:
      Jar(*furniture);
      break;
    case KKRFurnitureType::FlameTower:
      Torch(*furniture);
      break;
    case KKRFurnitureType::Decipher:
      Cipher();
      break;
    case KKRFurnitureType::None:
      break;
  }
}

// Starts the countdown shared by searching, repairing and reviving. The caller has to fill in the
// title, duration and animation first. The callback may be empty; it runs only if the time runs
// out in Update, not when the action is broken off. A duration of 0 ends in the next Update that
// has the timer set.
void VuduvAdidoLocalCharacterControl::StartInteract(std::function<void()> onSuccess) {
  isSearching = true;
  KKRFurnitureObject* furniture = interactionSystem ? interactionSystem->currentInteractFurniture : nullptr;
  if (furniture != nullptr) {
    furniture->PlayAnimation();
    if (game != nullptr) game->FurnitureManager.SetLastInteractFurniture(game->LocalId(), furniture);
  }
  interactDone_ = std::move(onSuccess);
  interactLeft_ = interactDuration;
  if (Character* character = GetCharacter()) {
    character->SetIsAbleEmotional(false);
    StopMoving(false);
    if (CharacterAnimator* animator = character->Animator()) {
      // The former animation is stopped and the figure turned to the front before the action's
      // loop begins, since stopping afterwards would end the new loop as well.
      animator->Stop();
      animator->ForceRotateToForward();
      if (!interactAnimationId.empty()) {
        animator->PlayLoopAnimation(interactAnimationId, true, eAnimationOffsetTarget::Skipped, true, false);
      }
    }
    character->SetInteractTitle(interactTitle);
    character->SetActiveInteractProgress(true);
    // The bar starts full and drains, matching InteractProgress, which reports the time left.
    character->SetInteractProgress(1);
  }
}

// Ends an action both when its time is up and when it is broken off by moving, freezing, charm or
// death. The early return makes it harmless to call without a running action. Dropping the timer
// is what cancels the rest: the stored callback is not run, and the next StartInteract replaces
// it.
void VuduvAdidoLocalCharacterControl::StopInteract() {
  if (!isSearching) return;
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(true);
  isSearching = false;
  interactLeft_.reset();
  if (game != nullptr) {
    game->LoopSound(SfxEnum::searching, false);
    game->LoopSound(SfxEnum::repairGenerator, false);
  }
  KKRFurnitureObject* furniture = interactionSystem ? interactionSystem->currentInteractFurniture : nullptr;
  if (furniture != nullptr) {
    furniture->StopAnimation();
    if (furniture->furnitureType == KKRFurnitureType::Generator && game != nullptr)
      game->FurnitureManager.ActiveGeneratorRepairVFX(false);
  }
  SendSearchStatus(false, false, lastestInteractFurnitureType);
  if (Character* character = GetCharacter()) {
    if (CharacterAnimator* animator = character->Animator()) animator->Stop();
    character->SetActiveInteractProgress(false);
  }
  // A zero move brings the figure back to standing. It cannot lead back into this method, because
  // isSearching was cleared above; for a dead player it does nothing.
  MoveToDirection(en::Vector3{}, FacingDirection::ForwardRight, std::string());
}

// At the one marked difficulty, a finished search of ordinary furniture leaves a mark, shown here
// and reported to the others with isFinish set. Update calls this only when the time has run out,
// so a search broken off leaves no mark.
void VuduvAdidoLocalCharacterControl::TryActiveSearchMark() {
  if (game == nullptr || game->difficulty != kMarkedDifficulty) return;
  KKRFurnitureObject* furniture = interactionSystem ? interactionSystem->currentInteractFurniture : nullptr;
  if (furniture == nullptr || furniture->furnitureType != KKRFurnitureType::Furniture) return;
  SendSearchStatus(false, true, KKRFurnitureType::Furniture);
  furniture->ShowSearchedMark();
  game->ActiveSearchMark(furniture->decorId);
}

// Searching needs the light on and no nightmare; each refusal is announced to this player alone.
// The duration is the player's current searchSpeed, so it is a time and a smaller value means a
// faster search. The request goes out at the start of the search and not at its end.
void VuduvAdidoLocalCharacterControl::Search(KKRFurnitureObject& furniture) {
  if (game != nullptr && game->GhostManagerForCharacters().IsOnNightmareMode()) return Announce("IsOnNightmareMode", false, false);
  if (game != nullptr && !game->LightOn()) return Announce("RepairGeneratorFirst", false, false);
  if (isHiding) return;
  interactTitle = LocalizationSystem::GetKKRLocalized("Action_Searching");
  interactDuration = statsHandler_ ? statsHandler_->stats.searchSpeed : 0;
  interactAnimationId = ForwardAnimation(AvatarAnimationType::Search);
  SendSearchStatus(true, false, KKRFurnitureType::Furniture);
  if (game != nullptr) game->LoopSound(SfxEnum::searching, true);
  StartGetItemMessage request;
  request.decorateId = furniture.decorId;
  // The generator's own id selects the request to turn the light on; any other piece asks for an
  // item.
  SendRequest(KKRCode(furniture.decorId == GENERATOR_ID ? KKRGameOpCode::StartLightOn : KKRGameOpCode::StartGetItem),
              lv::json::WriteText(request));
  StartInteract(nullptr);
}

// The mirror image of Search: it is refused while the light is on, since there is nothing to
// repair then. The duration comes from the game's default searchSpeed, so changes made to the
// player's own search speed do not alter a repair.
void VuduvAdidoLocalCharacterControl::Repair(KKRFurnitureObject& furniture) {
  if (game != nullptr && game->LightOn()) return Announce("GeneratorIsNotBrokenYet", false, false);
  if (game != nullptr && game->GhostManagerForCharacters().IsOnNightmareMode()) return Announce("IsOnNightmareMode", false, false);
  if (isHiding) return;
  interactTitle = LocalizationSystem::GetKKRLocalized("Action_Repairing");
  interactDuration = game != nullptr ? game->DefaultPlayerStats.searchSpeed : 0;
  interactAnimationId = ForwardAnimation(AvatarAnimationType::Repair);
  if (game != nullptr) game->FurnitureManager.ActiveGeneratorRepairVFX(true);
  SendSearchStatus(true, false, KKRFurnitureType::Generator);
  if (game != nullptr) game->LoopSound(SfxEnum::repairGenerator, true);
  StartGetItemMessage request;
  request.decorateId = furniture.decorId;
  SendRequest(KKRCode(furniture.decorId == GENERATOR_ID ? KKRGameOpCode::StartLightOn : KKRGameOpCode::StartGetItem),
              lv::json::WriteText(request));
  KKRGameManager* round = game;
  // The repair effect is switched off here when the time runs out; a repair broken off leaves that
  // to StopInteract, as the callback is then not run. The lambda keeps the manager pointer, which
  // is all it needs.
  StartInteract([round] {
    if (round != nullptr) round->FurnitureManager.ActiveGeneratorRepairVFX(false);
  });
}

// Works as a switch: the first use puts the player into the jar, the next one returns him to the
// place remembered on entering. Movement stays off in between, and the position and the warp are
// both set each way.
void VuduvAdidoLocalCharacterControl::Jar(KKRFurnitureObject& furniture) {
  furniture.PlayAnimation();
  if (isHiding) {
    if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(true);
    isHiding = false;
    SetMovementable(true);
    SetCharacterPosition(beforeHidePosition, std::nullopt, FacingDirection::ForwardRight);
    WarpToPosition(beforeHidePosition);
    SendHideStatus(false);
    return;
  }
  // Has to be read before the character is moved, or the way out would lead to the jar's centre.
  beforeHidePosition = StandingAt(*this);
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(false);
  SetMovementable(false);
  isHiding = true;
  // Only x and z come from the jar; the height stays the player's own. A jar centred at x 4, y 1,
  // z 6 and a player at height 0 give x 4, y 0, z 6.
  const en::Vector3 jar{furniture.Center.x, StandingAt(*this).y, furniture.Center.z};
  SetCharacterPosition(jar, std::nullopt, FacingDirection::ForwardRight);
  WarpToPosition(jar);
  HideInJarMessage request;
  request.playerId = PlayerData::UserId;
  request.isHide = true;
  SendRequest(KKRCode(KKRGameOpCode::HideInJar), lv::json::WriteText(request));
  SendHideStatus(true);
}

// Begins or leaves work at a flame tower when the light is on and no nightmare runs. Otherwise a
// player already at work is released, so a power cut or a nightmare cannot hold him there, and
// anyone else is told why it is refused. With the light off, the generator message is chosen even
// during a nightmare.
void VuduvAdidoLocalCharacterControl::Torch(KKRFurnitureObject& furniture) {
  const bool nightmare = game != nullptr && game->GhostManagerForCharacters().IsOnNightmareMode();
  const bool running = game == nullptr || game->LightOn();
  if (running && !nightmare) {
    if (furniture.isFlameTowerCooldown || isHiding) return;
    StartFlameTower(furniture);
    return;
  }
  if (isStartFlameTower) return FinishFlameTower();
  Announce(running ? "IsOnNightmareMode" : "RepairGeneratorFirst", false, false);
}

// A second press undoes the first. The first holds the player in place with the working animation,
// the second gives movement and emotes back. A tower already lit changes nothing.
void VuduvAdidoLocalCharacterControl::StartFlameTower(KKRFurnitureObject& furniture) {
  if (furniture.isFlameLightOn) return;
  isStartFlameTower = !isStartFlameTower;
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (isStartFlameTower) {
    SetMovementable(false);
    if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(false);
    LoopAnimation(AvatarAnimationType::Work);
  } else {
    SetMovementable(true);
    if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(true);
    if (animator != nullptr) {
      animator->Stop();
      animator->ForceRotateToForward();
    }
  }
}

void VuduvAdidoLocalCharacterControl::FinishFlameTower() {
  isStartFlameTower = false;
  SetMovementable(true);
  if (GetCharacter() != nullptr) GetCharacter()->SetIsAbleEmotional(true);
}

void VuduvAdidoLocalCharacterControl::Cipher() {
  if (game != nullptr && game->GhostManagerForCharacters().IsOnNightmareMode()) return Announce("IsOnNightmareMode", false, false);
  if (game != nullptr && !game->LightOn()) return Announce("RepairGeneratorFirst", false, false);
  if (game != nullptr && game->Solved()) return;
  // Every refusal has to stand above this line: the player is held from here on, and returning
  // without opening the panel would leave him stuck.
  SetMovementable(false);
  if (game != nullptr) game->OpenCipherPanel();
}

// Reviving takes the player's current pullUpSpeed as its time. The search status carries the
// furniture type None, which the other players' side shows as a revival; for that type it ignores
// the furniture id, so it does not matter which piece was used last.
void VuduvAdidoLocalCharacterControl::Revive(const std::string& userId) {
  if (isHiding) return;
  interactTitle = LocalizationSystem::GetKKRLocalized("Action_Resurection");
  interactDuration = statsHandler_ ? statsHandler_->stats.pullUpSpeed : 0;
  interactAnimationId = ForwardAnimation(AvatarAnimationType::Resurrect);
  StartResurrectMessage request;
  request.playerId = userId;
  SendRequest(KKRCode(KKRGameOpCode::StartResurrect), lv::json::WriteText(request));
  SendSearchStatus(true, false, KKRFurnitureType::None);
  StartInteract(nullptr);
}

// Only asks: nothing changes on the player until the game answers. UseMythicItem sends the same
// fields and differs in the request code alone.
void VuduvAdidoLocalCharacterControl::UseConsumableItem(const std::string& itemId) {
  StartUseItemMessage request;
  request.playerId = PlayerData::UserId;
  request.itemId = itemId;
  SendRequest(KKRCode(KKRGameOpCode::StartUseItem), lv::json::WriteText(request));
}

void VuduvAdidoLocalCharacterControl::UseMythicItem(const std::string& itemId) {
  StartUseItemMessage request;
  request.playerId = PlayerData::UserId;
  request.itemId = itemId;
  SendRequest(KKRCode(KKRGameOpCode::StartMythicCircle), lv::json::WriteText(request));
}

void VuduvAdidoLocalCharacterControl::PutItemToFlameTower(const std::string& itemId, const std::string& furnitureId) {
  // The piece counts as the tower only if the player is still at the one with this id. Otherwise
  // its lit state is unknown here, and the request is sent without that check.
  KKRFurnitureObject* tower = interactionSystem && interactionSystem->currentInteractFurniture != nullptr &&
                                      interactionSystem->currentInteractFurniture->decorId == furnitureId
                                  ? interactionSystem->currentInteractFurniture
                                  : nullptr;
  // The player is released before the test for a lit tower, so he gets his movement back even when
  // no request follows.
  isStartFlameTower = false;
  SetMovementable(true);
  if (GetCharacter() != nullptr) {
    GetCharacter()->SetIsAbleEmotional(true);
    if (CharacterAnimator* animator = GetCharacter()->Animator()) animator->Stop();
  }
  if (tower != nullptr && tower->isFlameLightOn) return;
  PutInTorchMessage request;
  request.playerId = PlayerData::UserId;
  request.decorateId = furnitureId;
  request.itemId = itemId;
  SendRequest(KKRCode(KKRGameOpCode::PutMythicToTorch), lv::json::WriteText(request));
}

// ============================== another player's control

std::string VuduvAdidoOnlineCharacterControl::UserName() const {
  return GetCharacter() != nullptr ? GetCharacter()->CharacterName : std::string();
}

void VuduvAdidoOnlineCharacterControl::SetIsDead(bool value) {
  m_isDead = value;
  // A dead player's copy also has its position locked, and is unlocked as soon as he counts as
  // alive again.
  IsLockPosition = value;
  if (game == nullptr || UserId().empty()) return;
  if (value) {
    game->MarkDead(UserId());
  } else {
    game->MarkAlive(UserId());
  }
}

void VuduvAdidoOnlineCharacterControl::SetIsExited(bool value) {
  m_isEcaped = value;
  if (game != nullptr && !UserId().empty()) game->MarkEscape(UserId());
}

void VuduvAdidoOnlineCharacterControl::SetArriveRoomId(const std::string& roomId, bool callEvent) {
  // The room event belongs to the local player's surroundings, so another player's room is only
  // recorded.
  static_cast<void>(callEvent);
  currentArriveRoomId_ = roomId;
}

void VuduvAdidoOnlineCharacterControl::InitStats(const Stats& statsData) {
  buffManager.isDead = [this] { return m_isDead; };
  buffManager.game = game;
  statsHandler_.emplace(statsData);
  if (en::NavMeshAgent* agent = NavAgent()) agent->speed = statsData.moveSpeed;
  statsHandler_->AddSubscriber(this);
}

void VuduvAdidoOnlineCharacterControl::SetStatsValue(const Stats& statsData, bool isSetSpeed) {
  if (!statsHandler_) InitStats(statsData);
  statsHandler_->SetValue(statsData);
  if (isSetSpeed) {
    if (en::NavMeshAgent* agent = NavAgent()) agent->speed = statsData.moveSpeed;
  }
}

// Follows the same rule as the local control: alive first, then dead again at a health of 0 or
// less. It makes no announcement and sends nothing, because the fallen player's own device does
// both. The lying pose is set after movement and animator have been stopped, so that neither ends
// it.
void VuduvAdidoOnlineCharacterControl::OnStatsValueChanged(const Stats& oldStats, const Stats& newStats) {
  static_cast<void>(oldStats);
  if (game != nullptr) {
    game->SetHealthPlayer(UserId(), KKRGameManager::Health(static_cast<std::int32_t>(newStats.hp), game->DefaultPlayerStats.hp));
  }
  SetIsDead(false);
  if (newStats.hp > 0) return;
  SetIsDead(true);
  StopMoving(false);
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) {
    animator->Stop();
    animator->PlayLoopAnimation(DefaultAnimation::GetBackwardAnimationId(AvatarAnimationType::Sleep, AvatarAnimationSubtype::None),
                                false, eAnimationOffsetTarget::Skipped, true, false);
  }
  buffManager.ClearAllBuff();
}

void VuduvAdidoOnlineCharacterControl::LoopAnimation(AvatarAnimationType type) {
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) animator->PlayLoopAnimation(ForwardAnimation(type), true, eAnimationOffsetTarget::Skipped, true, false);
}

void VuduvAdidoOnlineCharacterControl::ExecuteResurection() {
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  const std::string idle = GetMoveAnimationData().IdleFrontAnimationId;
  if (animator != nullptr && !idle.empty()) animator->PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Skipped, true, false);
}

void VuduvAdidoOnlineCharacterControl::ExecuteHide(bool isHide) {
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) animator->TrySetActive(!isHide);
}

void VuduvAdidoOnlineCharacterControl::ExecuteStopCastMagicCircle() {
  // Stopping the animator would take a dead player out of the lying pose.
  if (m_isDead) return;
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) animator->Stop();
}

void VuduvAdidoOnlineCharacterControl::Exited() {
  SetIsExited(true);
  if (GetCharacter() != nullptr) GetCharacter()->gameObject()->SetActive(false);
}

// Undoes what a round can leave on the copy: the object switched off by Exited, the figure hidden
// by ExecuteHide, the dead flag with its position lock, and the freeze.
void VuduvAdidoOnlineCharacterControl::ResetAll() {
  if (CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr) animator->Stop();
  m_isEcaped = false;
  SetIsDead(false);
  if (statsHandler_) statsHandler_->Reset();
  buffManager.ClearAllBuff();
  UnFreeze();
  if (GetCharacter() != nullptr) {
    GetCharacter()->SetActiveInteractProgress(false);
    GetCharacter()->gameObject()->SetActive(true);
  }
  ExecuteHide(false);
}

void VuduvAdidoOnlineCharacterControl::OnDestroy() {
  ForgetCharacter(game, UserId(), this);
  PartyGameOnlineCharacterControl::OnDestroy();
}

void VuduvAdidoOnlineCharacterControl::Freeze() { isFreezing = true; }
void VuduvAdidoOnlineCharacterControl::UnFreeze() { isFreezing = false; }

void VuduvAdidoOnlineCharacterControl::Charm() {
  isCharm = true;
  LoopAnimation(AvatarAnimationType::Cheer);
}

void VuduvAdidoOnlineCharacterControl::UnCharm() {
  isCharm = false;
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  const std::string idle = GetMoveAnimationData().IdleFrontAnimationId;
  if (animator != nullptr && !idle.empty()) animator->PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Skipped, true, false);
}

void VuduvAdidoOnlineCharacterControl::ExecuteBlind() {
  m_OriginalHat = shownHat;
  shownHat = BlindHat;
}

void VuduvAdidoOnlineCharacterControl::ExecuteUnblind() { shownHat = m_OriginalHat; }

void VuduvAdidoOnlineCharacterControl::Update() {
  PartyGameOnlineCharacterControl::Update();
  buffManager.Update(en::Time::DeltaTime());
}

void VuduvAdidoOnlineCharacterControl::ModifyMoveSpeed(float delta) {
  if (!statsHandler_) return;
  statsHandler_->stats.moveSpeed += delta;
  if (en::NavMeshAgent* agent = NavAgent()) agent->speed = statsHandler_->stats.moveSpeed;
}

// Puts the copy into a room at a given place. The control's own SetCharacterPosition runs first;
// PlaceCharacterAt then goes past any override and corrects the object if it still stands
// elsewhere.
void VuduvAdidoOnlineCharacterControl::SetRoomOcclusion(const std::string& roomId, en::Vector3 position) {
  currentArriveRoomId_ = roomId;
  if (m_isDead) LoopAnimation(AvatarAnimationType::Dead);
  SetCharacterPosition(position, std::nullopt, CurrentFaceDirection());
  PlaceCharacterAt(*this, position);
}

// Entry point for what other players send during a round; this control stands for the sender. A
// code that cannot be read is logged and dropped, while a readable one without a case here is
// passed over silently. Cases that need a payload do nothing when it is absent.
void VuduvAdidoOnlineCharacterControl::ExecuteGameCommand(const PartyGameMessage& msgDict,
                                                          const std::optional<MatchValue>& data) {
  const std::optional<std::string> text = MessageStateData::TryGetText(msgDict, OperationHashKey::Value1);
  const std::optional<KKRGameOpCode> code = text ? ParseKKRGameOpCode(*text) : std::nullopt;
  if (!code) {
    Debug::Log("Can't parse enum <" + text.value_or(std::string()) + "> to kkr game commnad op code");
    return;
  }
  switch (*code) {
    case KKRGameOpCode::ClientOnly_ChangeRoom:
      if (data) OnChangeRoom(data->Text());
      return;
    case KKRGameOpCode::ClientOnly_SearchStatus:
      if (data) OnSearchStatus(data->Text());
      return;
    case KKRGameOpCode::ClientOnly_HideStatus: {
      if (!data) return;
      const auto hide = ReadPeer<KKRClientOnlyFurnitureActionMessage>(data->Text(), "hide status");
      if (hide && game != nullptr) game->AddLine(UserName() + (hide->isHiding ? " slips into " : " climbs out of ") + hide->furnitureId);
      return;
    }
    case KKRGameOpCode::ClientOnly_EscapeCountDown:
      if (game != nullptr) game->StartCountdownDoorLock();
      return;
    case KKRGameOpCode::ClientOnly_WeelChat:
    // Both kinds share one payload type and are told apart by the code below: quick chat uses only
    // the message id, an announcement also its format flag and, if wanted, an item icon.
    case KKRGameOpCode::ClientOnly_AnnoucementMessage: {
      if (!data) return;
      const auto message = ReadPeer<AnnoucementMessage>(data->Text(), "announcement");
      if (!message || game == nullptr) return;
      // The sender's own display name, never the name the payload claims.
      if (*code == KKRGameOpCode::ClientOnly_WeelChat) {
        game->ShowQuickChat(UserName(), message->messageId);
      } else {
        game->ShowAnnouncement(UserName(), message->messageId, message->isUseFormat,
                               message->isShowItemIcon ? message->itemId : std::string());
      }
      Debug::Log("Anounce Message : " + UserName() + " : " + message->messageId);
      return;
    }
    case KKRGameOpCode::ClientOnly_OnPlayerDead:
      if (data) OnPlayerDead(data->Text());
      return;
    case KKRGameOpCode::UpdatePlayerPosition:
      if (data) OnUpdatePosition(data->Text());
      return;
    default:
      return;
  }
}

void VuduvAdidoOnlineCharacterControl::OnChangeRoom(const std::string& text) {
  const auto change = ReadPeer<ChangeRoomMessageData>(text, "room change");
  if (!change || game == nullptr) return;
  // The room is looked up before anything moves, so an id the house does not know leaves the copy
  // where it was. The name shown comes from the house, not from the message.
  const KKRRoom* room = game->House().FindRoom(change->targetRoomId);
  if (room == nullptr) {
    Debug::LogWarning("A room change names no room of the house: " + change->targetRoomId);
    return;
  }
  // A door is left on one side and entered on the other: whoever goes out by anchor 0 appears at
  // anchor 3 of the target room. The height stays that of the copy.
  const KKRPoint out = game->House().RoomOutPoint(change->targetRoomId, OppositeDoorAnchor(static_cast<std::int32_t>(change->enterDoorAnchor)));
  SetRoomOcclusion(change->targetRoomId, en::Vector3{out.x, StandingAt(*this).y, out.z});
  game->AddLine(UserName() + " went to the " + room->name);
}

// Shows another player's work, in two independent parts: the piece of furniture and then the
// figure. A finished message only sets the search mark and leaves the figure alone, since the stop
// was sent separately by StopInteract.
void VuduvAdidoOnlineCharacterControl::OnSearchStatus(const std::string& text) {
  const auto status = ReadPeer<KKRClientOnlyFurnitureActionMessage>(text, "search status");
  if (!status) return;
  if (status->isFinishSearch) {
    if (game != nullptr) game->ActiveSearchMark(status->furnitureId);
    return;
  }
  AvatarAnimationType animation = AvatarAnimationType::Search;
  switch (status->furnitureType) {
    // None stands for a revival here, as sent by Revive; types without a case keep the search
    // animation.
    case KKRFurnitureType::None:
      animation = AvatarAnimationType::Resurrect;
      break;
    case KKRFurnitureType::Generator:
      animation = AvatarAnimationType::Repair;
      break;
    case KKRFurnitureType::FlameTower:
      animation = AvatarAnimationType::Work;
      break;
    default:
      break;
  }
  // A revival and a hiding place have no piece to shake, and an empty id names none.
  const bool involved = status->furnitureType != KKRFurnitureType::None &&
                        status->furnitureType != KKRFurnitureType::HidePoint && !status->furnitureId.empty();
  if (involved) lastInteractFurniture = status->furnitureId;
  // The piece that player works at shakes while he does (the generator with its repair effect).
  if (involved && game != nullptr) {
    if (KKRFurnitureObject* piece = game->FurnitureManager.GetFurniture(status->furnitureId)) {
      if (status->isSearching) {
        piece->PlayAnimation();
        game->FurnitureManager.SetLastInteractFurniture(UserId(), piece);
      } else {
        piece->StopAnimation();
      }
      if (piece->furnitureType == KKRFurnitureType::Generator)
        game->FurnitureManager.ActiveGeneratorRepairVFX(status->isSearching);
    }
  }
  // Tested only after the furniture, so a piece still stops shaking when its player has died,
  // while his lying pose is left untouched.
  if (m_isDead) return;
  if (status->isSearching) {
    StopMoving(false);
    // The figure is put at its last synchronised place before it starts working, as its movement
    // has just been cut short.
    SetCharacterToLastSyncPosition();
    if (CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr) {
      animator->ForceRotateToForward();
    }
    LoopAnimation(animation);
  } else if (CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr) {
    animator->Stop();
  }
}

// Receives the delayed position that the fallen player's Update sends. PosY is z here as well, so
// a body with PosX 2 and PosY 5 lies at x 2, z 5, at the copy's present height.
void VuduvAdidoOnlineCharacterControl::OnPlayerDead(const std::string& text) {
  const auto body = ReadPeer<PlayerMovedMessage>(text, "down position");
  if (!body) return;
  // Where the player lies, for the ones who come to revive him.
  if (game != nullptr) game->NoteDownPlace(body->PlayerId, KKRPoint{body->PosX, body->PosY});
  SetRoomOcclusion(body->roomId, en::Vector3{body->PosX, StandingAt(*this).y, body->PosY});
  if (GetCharacter() != nullptr) GetCharacter()->gameObject()->SetActive(true);
}

void VuduvAdidoOnlineCharacterControl::OnUpdatePosition(const std::string& text) {
  const auto moved = ReadPeer<PlayerMovedMessage>(text, "position");
  if (!moved) return;
  const en::Vector3 at{moved->PosX, StandingAt(*this).y, moved->PosY};
  SetCharacterPosition(at, std::nullopt, CurrentFaceDirection());
  PlaceCharacterAt(*this, at);
}

// Handles lobby messages, again with this control standing for the sender. The code may come as a
// number or as a name, so "3" and "UnitKick" mean the same.
void VuduvAdidoOnlineCharacterControl::ExecuteLobbyCommand(const PartyGameMessage& msgDict,
                                                           const std::optional<MatchValue>& data) {
  const std::optional<std::string> text = MessageStateData::TryGetText(msgDict, OperationHashKey::Value1);
  std::optional<PartyGameLobbyOpCode> code;
  if (text) {
    if (*text == "3" || *text == "UnitKick") code = PartyGameLobbyOpCode::UnitKick;
    if (*text == "99" || *text == "ClientOnly_Starting") code = PartyGameLobbyOpCode::ClientOnly_Starting;
    if (*text == "615" || *text == "EditMatch") code = PartyGameLobbyOpCode::EditMatch;
    if (*text == "616" || *text == "UpdateReadyState") code = PartyGameLobbyOpCode::UpdateReadyState;
    // These codes are known but need no action here; returning early keeps them out of the log
    // line for unreadable codes.
    if (*text == "2" || *text == "UnitLeave" || *text == "98" || *text == "ClientOnly_CancelStart" || *text == "611" ||
        *text == "MarkReady" || *text == "612" || *text == "MarkNotReady" || *text == "617" || *text == "StartGame") {
      return;
    }
  }
  if (!code) {
    Debug::Log("Can't parse enum <" + text.value_or(std::string()) + "> to kkr lobby command op code");
    return;
  }
  KKRGameRoot* root = KKRGameRoot::Root;
  // Also false when there is no running root, so the cases that demand the host can use root
  // without testing it again.
  const bool fromHost = root != nullptr && root->MatchData().meta.hostUserId == UserId();
  switch (*code) {
    case PartyGameLobbyOpCode::UnitKick: {
      std::string kicked = PayloadText(data);
      // The id may arrive as a quoted JSON string: "u42" in quotes has 5 characters, and substr(1,
      // 3) leaves u42. The size test keeps a single quote character from being taken for both
      // ends.
      if (kicked.size() >= 2 && kicked.front() == '"' && kicked.back() == '"') kicked = kicked.substr(1, kicked.size() - 2);
      // The kick applies only to the player it names and only when the host sent it; everyone else
      // ignores it.
      if (kicked != PlayerData::UserId || !fromHost) return;
      root->AudioPlayer.StopAllLoopSFX();
      root->GetKicked();
      return;
    }
    case PartyGameLobbyOpCode::ClientOnly_Starting:
      if (game != nullptr) game->OnReceiveGameStarting();
      return;
    case PartyGameLobbyOpCode::EditMatch: {
      if (!data || !fromHost) return;
      const auto edited = ReadPeer<PartyGameMatchData>(data->Text(), "edited match");
      if (!edited) return;
      // The new match data has to be stored before OnMatchEdited runs, so that whatever it
      // refreshes sees the edited match.
      root->SetMatchData(*edited);
      root->OnMatchEdited();
      return;
    }
    case PartyGameLobbyOpCode::UpdateReadyState: {
      if (!data || root == nullptr || !root->lobby) return;
      const auto row = ReadPeer<PartyGamePlayerLobbyInfo>(data->Text(), "ready state");
      // A player tells his own state only.
      if (!row || row->id != UserId()) return;
      root->lobby->UpdatePlayerReadyStatus(*row);
      return;
    }
    default:
      return;
  }
}

}  // namespace Lumaville
