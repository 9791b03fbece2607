/*
 * Turns the match messages about one character into movement, poses, gathering-spot states and
 * duel steps on that character. CharacterControlStateReceiver owns the specialised receivers,
 * wires them in InitCharacter and passes each message to the one that handles it, so InitCharacter
 * has to run before messages have an effect. Movement and work messages are coroutines that first
 * switch to the main thread; action, duel and visibility messages queue a lambda there;
 * gathering-spot messages are handled directly in the call. The receivers share two things: the
 * spot animation kept by the minigame receiver, which the movement receiver asks for when a walk
 * ends, and the current target, which a Leave state uses to take the character off its spot.
 */
#include "world/characters/character_state_receiver.hpp"

#include <cctype>
#include <charconv>
#include <utility>

#include <boost/json.hpp>

#include "world/match/match_player_manager.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "data/career_records.hpp"
#include "data/default_animation.hpp"
#include "engine/debug.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "player/player_data.hpp"
#include "world/characters/base_interactable_object.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/character_duel.hpp"
#include "world/characters/gathering_place.hpp"
#include "world/characters/interactable_object_by_condition.hpp"
#include "world/characters/main_character_control.hpp"
#include "town/world_doors.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

std::optional<std::string> Text(const MatchData& data, OperationHashKey key) { return MessageStateData::TryGetText(data, key); }

// The whole text has to be one decimal number: "12" gives 12, while "12a" stops before the end and
// gives nothing. An empty text, a leading plus sign, spaces and a value beyond 64 bits are refused
// too.
std::optional<std::int64_t> Integer(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A facing by its member name or its number.
std::optional<FacingDirection> ParseFacing(const std::string& text) {
  // The index of the match is cast straight to FacingDirection, so the names must stand in the
  // order of the enum's values. "BackwardLeft" is found at index 2 and gives the same facing as
  // the text "2".
  static constexpr const char* names[] = {"ForwardRight", "ForwardLeft", "BackwardLeft", "BackwardRight"};
  for (int i = 0; i < 4; ++i) {
    if (text == names[i]) return static_cast<FacingDirection>(i);
  }
  const std::optional<std::int64_t> number = Integer(text);
  // The range is checked before the cast, so "4" or "-1" gives no facing instead of an enum value
  // without a name.
  if (number && *number >= 0 && *number <= 3) return static_cast<FacingDirection>(*number);
  return std::nullopt;
}

std::string ForwardId(AvatarAnimationType type, AvatarAnimationSubtype subtype = AvatarAnimationSubtype::None) {
  return DefaultAnimation::GetForwardAnimationId(type, subtype);
}

bool IsBlank(const std::string& text) {
  for (const char c : text) {
    // isspace is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the cast. An empty text never enters the loop and counts as blank.
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

// ---- UnitMoveReceiver

void UnitMoveReceiver::InitCharacter(Character* character, CharacterAnimationController* characterAnimationController) {
  character_ = character;
  characterAnimationController_ = characterAnimationController;
}

// The component is written only after the record has been read completely; on false the caller's
// object is unchanged.
bool UnitMoveReceiver::TryGetUnitMoveComponent(const MatchData& data, UnitMoveComponent& component) {
  const auto it = data.find(OperationHashKey::Value1);
  if (it == data.end()) return false;
  std::optional<UnitMoveComponent> record = UnitMoveComponent::FromJson(it->second.Json());
  if (!record) return false;
  component = std::move(*record);
  return true;
}

// Takes the data by value because the coroutine suspends at once and the caller's map may be gone
// when it resumes. The order of the steps matters: position, then the sitting pose, then the club
// editor and visibility.
lv::engine::Task<void> UnitMoveReceiver::UnitMoveStateHandle(MatchData data) {
  co_await lv::engine::SwitchToMainThread();
  if (!character_) co_return;
  UnitMoveComponent record;
  if (!TryGetUnitMoveComponent(data, record)) co_return;
  lv::engine::Vector3 position;
  // A record without a position ends here, so its animation state, club editor and visibility are
  // not applied either.
  if (!record.TryGetPosition(position)) co_return;
  LastSyncPosition = position;
  MessageMoveToPosition(position, record.AnimationId.value_or(std::string()), record.IsWorking(), record.WorkAnimationData(),
                        record.FacingDirection, record.MoveAnimationData, record.MoveType);
  // Runs after the move so that a sitting placement is made last and isn't overridden by the
  // placement the move may have done.
  SetCharacterAnimationState(record.HasAnimationState, record.AnimationId.value_or(std::string()), record.FacingDirection);
  // In an external game the record moves and poses the character, but neither its editor entry nor
  // its visibility is used.
  if (MatchPlayerManager::gameMode != GameMode::ExternalGame) {
    UpdateClubBuildState(data);
    character_->SetVisible(record.IsVisible);
  }
}

// Without a usable surface the character is put at the target at once and treated as having
// arrived; on the surface the move type decides. Only the off-surface path and MovePosition go
// through OnStopMove, so the work data has no effect in the other cases.
void UnitMoveReceiver::MessageMoveToPosition(lv::engine::Vector3 position, const std::string& animationName, bool isWorking,
                                             const std::optional<WorkAnimationData>& workAnimation,
                                             FacingDirection facingDirection,
                                             const std::optional<MoveAnimationData>& moveAnimationData,
                                             UnitMoveType moveType) {
  CharacterControl* control = character_ ? character_->Control() : nullptr;
  if (!control) return;
  if (!control->characterMoveController.IsOnNavMesh()) {
    control->SetCharacterPosition(position, std::nullopt, facingDirection);
    std::string animation = animationName;
    const MoveAnimationData& walks = moveAnimationData ? *moveAnimationData : control->GetMoveAnimationData();
    // The character was placed, not walked, so a walk animation named by the record is dropped
    // here; otherwise it would be started on a character that stands still. Other animations pass
    // through unchanged.
    if (walks.IsMoveAnimation(animation)) animation.clear();
    // Passing true counts the placement as an arrival; with false OnStopMove would return without
    // applying the work data or the animation.
    OnStopMove(true, isWorking, facingDirection, workAnimation, animation);
    return;
  }
  // The record's walk set goes in before the switch because MoveDirection reads its animation back
  // from the control, and the speed is set after it. A record without a set keeps the one in use.
  if (moveAnimationData) {
    control->SetMoveAnimationData(*moveAnimationData);
    control->SetMoveSpeed();
  }
  switch (moveType) {
    case UnitMoveType::MoveDirection:
      control->MoveToDirection(position, facingDirection, control->GetMoveAnimationData().GetMoveAnimation(facingDirection));
      break;
    case UnitMoveType::MovePosition: {
      // The callback runs when the walk ends, after this call's arguments are gone, so the work
      // data and the facing are captured as copies. The animation name is left empty: the one in
      // the record is not played on arrival.
      std::function<void(bool)> onStop = [this, isWorking, facingDirection, workAnimation](bool isPathComplete) {
        OnStopMove(isPathComplete, isWorking, facingDirection, workAnimation, std::string());
      };
      control->MoveToPosition(position, nullptr, std::move(onStop), moveAnimationData, false);
      break;
    }
    case UnitMoveType::SetPositiom:
      control->SetCharacterPosition(position, std::nullopt, facingDirection);
      break;
    case UnitMoveType::Unknown:
      break;
  }
}

// Applies what the character does once it stands at its target. A walk that was cut short or
// replaced reports false and changes nothing, which leaves the pose to whatever took over.
void UnitMoveReceiver::OnStopMove(bool isPathComplete, bool isWorking, FacingDirection facingDirection,
                                  const std::optional<WorkAnimationData>& workAnimation, const std::string& animationName) {
  if (!isPathComplete || !character_ || !characterAnimationController_) return;
  CharacterAnimator* animator = character_->Animator();
  if (animator) animator->SetFacingDirection(facingDirection);
  characterAnimationController_->SetWorkAnimation(workAnimation, std::string());
  // A working character is finished here. Without this return, Stop and the animation call below
  // would run over the work animation that was just set.
  if (isWorking) return;
  if (animator) animator->Stop();
  characterAnimationController_->SetCharacterAnimation(animationName, std::string(), eAnimationOffsetTarget::Unspecified);
  // The walk to a spot ends after the spot's state arrived (or a stop is sent while playing there):
  // the spot's animation stays.
  if (const std::string spot = spotAnimation_ ? spotAnimation_() : std::string(); !spot.empty()) {
    characterAnimationController_->SetExecuteAnimation(spot);
  }
}

void UnitMoveReceiver::SetCharacterAnimationState(bool hasAnimationState, const std::string& animationName,
                                                  FacingDirection facingDirection) {
  if (!hasAnimationState || !character_) return;
  const AvatarAnimation* animation = DefaultAnimation::GetAvatarAnimation(animationName);
  // The decision rests on the type of the looked-up animation, not on its name. An unknown id or
  // one of another type leaves the character where the move put it.
  if (!animation || animation->Type() != AvatarAnimationType::Sit) return;
  if (CharacterControl* control = character_->Control()) control->SetCharacterSitPosition(animationName, facingDirection);
}

// Reads an object with a boolean Item1 and a string Item2, such as Item1 true and Item2 holding
// this character's own id. With Item1 false, or a field missing or of another kind, it returns
// early, so this method can hold the editor but never lets go of it.
void UnitMoveReceiver::UpdateClubBuildState(const MatchData& data) {
  const auto it = data.find(OperationHashKey::Value4);
  if (it == data.end() || !character_) return;
  // The object may arrive as text inside a string or as plain JSON; both end up as text for the
  // parser.
  std::string text = it->second.IsString() ? it->second.Text() : it->second.Json();
  boost::json::error_code ec;
  // The overload with an error code reports malformed text through ec instead of throwing out of
  // the movement coroutine.
  const boost::json::value tuple = boost::json::parse(text, ec);
  if (ec || !tuple.is_object()) return;
  const boost::json::value* editing = tuple.as_object().if_contains("Item1");
  const boost::json::value* editor = tuple.as_object().if_contains("Item2");
  if (!editing || !editing->is_bool() || !editing->get_bool() || !editor || !editor->is_string()) return;
  const std::string userId(editor->get_string());
  // A record speaks only for its own player: naming somebody else as the editor is refused.
  if (userId != character_->UserId) {
    lv::engine::Debug::LogWarning("A movement record of " + character_->UserId + " named " + userId +
                                  " as the club room's editor and was not taken");
    return;
  }
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->HoldClubEditor(userId);
}

// ---- ActionStateReceiver

void ActionStateReceiver::InitCharacter(CharacterAnimationController* characterAnimationController,
                                        std::function<void()> stopCharacter) {
  characterAnimationController_ = characterAnimationController;
  stopCharacter_ = std::move(stopCharacter);
}

// Reads the values in the calling thread and queues only copies for the main thread. Value1 and
// State are required; Value2 and Value3 are optional, and a missing Value3 means not one-shot.
void ActionStateReceiver::ActionStateHandle(const MatchData& data, const std::string& targetUserId) {
  static_cast<void>(targetUserId);
  std::string value1;
  std::string state;
  if (!MessageStateData::TryGetValue(data, OperationHashKey::Value1, value1) ||
      !MessageStateData::TryGetValue(data, OperationHashKey::State, state)) {
    return;
  }
  std::string back;
  const bool hasBack = MessageStateData::TryGetValue(data, OperationHashKey::Value2, back);
  bool isOneShot = false;
  MessageStateData::TryGetValue(data, OperationHashKey::Value3, isOneShot);
  // Value2 has two meanings: for Action it is the id of the back animation, for the seat states it
  // is the facing. Both readings are taken here and the state picks one later.
  const std::optional<std::string> facingText = Text(data, OperationHashKey::Value2);
  // The queued lambda can run after this receiver has been destroyed. It carries its own token and
  // tests it before touching a member, so that check has to stay first.
  const lv::core::LifetimeToken alive = alive_;
  lv::engine::MainThreadDispatcher::Enqueue([this, alive, state, value1, back = hasBack ? back : std::string(), isOneShot, facingText] {
    if (!alive || !characterAnimationController_) return;
    if (state == "Action") {
      ActionStateHandle(value1, back, isOneShot);
    } else if (state == "Emotion") {
      characterAnimationController_->SetFaceEmotion(value1);
    } else if (state == "Sit" || state == "Sleep" || state == "Treadmill") {
      const std::optional<FacingDirection> facing = facingText ? ParseFacing(*facingText) : std::nullopt;
      // A seat state without a readable facing is dropped whole; the character isn't placed with a
      // default facing.
      if (!facing) return;
      // The last argument is false for Sit and true for Sleep and Treadmill.
      characterAnimationController_->SetCharacterPosition(value1, *facing, state != "Sit");
    }
  });
}

// Without a back animation the avatar is first turned forward, then a one-shot ends in
// stopCharacter_, a trigger item plays once without a callback, and anything else is set as the
// character's animation. With a back animation both ids are set and isOneShot has no influence.
void ActionStateReceiver::ActionStateHandle(const std::string& animationFront, const std::string& animationIdBack, bool isOneShot) {
  if (!characterAnimationController_) return;
  if (animationIdBack.empty()) {
    characterAnimationController_->ForceRotateToForword();
    if (isOneShot) {
      characterAnimationController_->PlayerOneShotAnimation(animationFront, stopCharacter_);
    } else if (CharacterAnimationController::IsTriggerItem(animationFront)) {
      characterAnimationController_->PlayerOneShotAnimation(animationFront, nullptr);
    } else {
      characterAnimationController_->SetCharacterAnimation(animationFront, std::string(), eAnimationOffsetTarget::Unspecified);
    }
  } else {
    characterAnimationController_->SetCharacterAnimation(animationFront, animationIdBack, eAnimationOffsetTarget::Unspecified);
  }
  // Reached from every branch above, so one-shots and lasting animations alike mark the action
  // state, after the animation has been started.
  characterAnimationController_->SetAnimationStateToActionState();
}

// ---- MinigameStateReceiver

void MinigameStateReceiver::InitCharacter(Character* character, CharacterAnimationController* characterAnimationController,
                                          std::function<void()> onCharacterLeaveMatch,
                                          std::function<void(BaseInteractableObject*)> setTargetCharacter) {
  character_ = character;
  characterAnimationController_ = characterAnimationController;
  // Clears the animation of an earlier spot, which the end of the next walk would otherwise bring
  // back.
  spotAnimation_.clear();
  onCharacterLeaveMatch_ = std::move(onCharacterLeaveMatch);
  setTargetCharacter_ = std::move(setTargetCharacter);
}

bool MinigameStateReceiver::TryGetGatheringSpot(const MatchData& data, GatheringPlace*& spot) {
  const std::optional<std::string> id = Text(data, OperationHashKey::WorldObjectId);
  // Two things can yield null: an id that finds no object, and an object that is not a
  // GatheringPlace. The output is overwritten in both cases, also when the id is missing.
  spot = id ? dynamic_cast<GatheringPlace*>(InteractableObjectByCondition::Find(*id)) : nullptr;
  return spot != nullptr;
}

bool MinigameStateReceiver::TryGetGatheringState(const MatchData& data, GatheringState& state) {
  const std::optional<std::string> text = Text(data, OperationHashKey::State);
  const std::optional<std::int64_t> number = text ? Integer(*text) : std::nullopt;
  if (!number) return false;
  state = static_cast<GatheringState>(*number);
  return true;
}

// Accepts only the numbers 0 to 3; unlike ParseFacing it refuses names. The callers use the result
// as their flip flag, so a missing facing means that the avatar isn't turned.
bool MinigameStateReceiver::TryGetFacingDirection(const MatchData& data, FacingDirection& facing) {
  const std::optional<std::string> text = Text(data, OperationHashKey::Value1);
  const std::optional<std::int64_t> number = text ? Integer(*text) : std::nullopt;
  if (!number || *number < 0 || *number > 3) return false;
  facing = static_cast<FacingDirection>(*number);
  return true;
}

// The two encodings read differently: a boolean is good when true, a number is good when 0. So
// true and 0 are good, false and 1 are not, and text that is no number counts as not good. Only a
// missing Value1 makes the method return false.
bool MinigameStateReceiver::TryGetIsGoodReward(const MatchData& data, bool& isGood) {
  const auto it = data.find(OperationHashKey::Value1);
  if (it == data.end()) return false;
  if (it->second.IsBool()) {
    isGood = it->second.Json() == "true";
  } else if (const std::optional<std::int64_t> number = Integer(it->second.Text())) {
    isGood = *number == 0;
  } else {
    isGood = false;
  }
  return true;
}

bool MinigameStateReceiver::TryGetRewardId(const MatchData& data, std::string& rewardId) {
  return MessageStateData::TryGetValue(data, OperationHashKey::Reward, rewardId);
}

// Value1 depends on the state: a facing for Waiting and Playing, the outcome for Reward. A message
// without a known spot is ignored entirely.
void MinigameStateReceiver::MinigameStateHandle(MatchOperationCode code, const MatchData& data, const std::string& targetUserId) {
  GatheringPlace* spot = nullptr;
  if (!TryGetGatheringSpot(data, spot)) return;
  auto* object = dynamic_cast<InteractableObjectByCondition*>(spot);
  // The target is recorded before the state is read, because the Leave callback looks up the spot
  // to leave through it.
  if (setTargetCharacter_) setTargetCharacter_(object);
  GatheringState state = GatheringState::Idle;
  if (!TryGetGatheringState(data, state)) return;
  spot->GenerateAndSetupForOnlinePlayer(targetUserId, state, character_);
  FacingDirection facing = FacingDirection::ForwardRight;
  switch (state) {
    case GatheringState::Waiting: {
      const bool isFlip = TryGetFacingDirection(data, facing);
      ExecuteWaitingState(code, facing, isFlip);
      return;
    }
    case GatheringState::Playing: {
      const bool isFlip = TryGetFacingDirection(data, facing);
      ExecutePlayingState(code, facing, isFlip);
      return;
    }
    case GatheringState::Reward: {
      bool isGood = false;
      std::string rewardId;
      // Both values are needed; if either is missing, neither the end animation nor the popup is
      // started.
      if (!TryGetIsGoodReward(data, isGood) || !TryGetRewardId(data, rewardId)) return;
      ExecuteRewardState(lv::engine::Ref<InteractableObjectByCondition>(object), spot, targetUserId, isGood, rewardId)
          .Forget();
      return;
    }
    case GatheringState::Leave:
      // Emptied before the idle animation is set, so that a walk ending later doesn't put the
      // character back into the spot's pose.
      spotAnimation_.clear();
      if (characterAnimationController_) {
        CharacterControl* control = character_ ? character_->Control() : nullptr;
        const std::string idle = control ? control->GetMoveAnimationData().IdleFrontAnimationId : std::string();
        characterAnimationController_->SetCharacterAnimation(idle, std::string(), eAnimationOffsetTarget::Unspecified);
        characterAnimationController_->ResetPose();
      }
      // Comes last: the callback takes the character off the spot once its pose has been reset.
      if (onCharacterLeaveMatch_) onCharacterLeaveMatch_();
      return;
    default:
      return;
  }
}

// Maps the operation to a lasting animation and remembers it. An operation without an entry keeps
// the current animation, and the flip is still applied.
void MinigameStateReceiver::ExecuteWaitingState(MatchOperationCode code, FacingDirection facingDirection, bool isFlip) {
  if (!characterAnimationController_) return;
  std::optional<AvatarAnimationType> type;
  switch (code) {
    case MatchOperationCode::Fishing: type = AvatarAnimationType::Fishing; break;
    case MatchOperationCode::Mining: type = AvatarAnimationType::Mining; break;
    case MatchOperationCode::BirdWatching: type = AvatarAnimationType::BirdWatching; break;
    case MatchOperationCode::InsectCatching: type = AvatarAnimationType::InsectCatching; break;
    case MatchOperationCode::SeaFishing: type = AvatarAnimationType::SeaFishing; break;
    case MatchOperationCode::SweepLeaves: type = AvatarAnimationType::SweepLeaves; break;
    case MatchOperationCode::SongkranSplashing: type = AvatarAnimationType::Splashing; break;
    case MatchOperationCode::Stargazing: type = AvatarAnimationType::Stargazing; break;
    case MatchOperationCode::FightPirate: type = AvatarAnimationType::FightPirate; break;
    case MatchOperationCode::Loykratong:
      // The start animation plays once and sets no type, so spotAnimation_ keeps its value; the
      // lasting animation for this operation is set by the Playing state.
      characterAnimationController_->PlayerOneShotAnimation(ForwardId(AvatarAnimationType::LoyKratong, AvatarAnimationSubtype::Start),
                                                           nullptr);
      break;
    default: break;
  }
  if (type) {
    // The id is kept as well as played because the walk to the spot may still be under way; when
    // it ends, UnitMoveReceiver::OnStopMove reads the id and plays it again.
    spotAnimation_ = ForwardId(*type);
    characterAnimationController_->SetExecuteAnimation(spotAnimation_);
  }
  if (isFlip) characterAnimationController_->Flip(facingDirection);
}

// Only these operations change their animation between Waiting and Playing. Mining, for example,
// has no entry here, so type stays empty and the animation and spotAnimation_ from Waiting remain.
void MinigameStateReceiver::ExecutePlayingState(MatchOperationCode code, FacingDirection facingDirection, bool isFlip) {
  if (!characterAnimationController_) return;
  std::optional<AvatarAnimationType> type;
  switch (code) {
    case MatchOperationCode::SeaFishing: type = AvatarAnimationType::SeaFishing; break;
    case MatchOperationCode::Loykratong: type = AvatarAnimationType::LoyKratong; break;
    case MatchOperationCode::Fishing: type = AvatarAnimationType::Fishing; break;
    default: break;
  }
  if (type) {
    spotAnimation_ = ForwardId(*type);
    characterAnimationController_->SetExecuteAnimation(spotAnimation_);
  }
  if (isFlip) characterAnimationController_->Flip(facingDirection);
}

// Plays the end of a round in order: hold the player at the spot, the spot's end animation, the
// happy or sad reaction, the popup, release. The strings are taken by value because they must
// outlive the caller's message across the waits.
lv::engine::Task<void> MinigameStateReceiver::ExecuteRewardState(lv::engine::Ref<InteractableObjectByCondition> object,
                                                                 GatheringPlace* spot, std::string targetUserId,
                                                                 bool isGood, std::string rewardId) {
  lv::engine::Ref<CharacterAnimator> animator(character_ ? character_->Animator() : nullptr);
  // spot is a plain pointer to the same object that the reference tracks. The object can disappear
  // during a wait, so the reference is tested again before each use of spot; a single test at the
  // top would not be enough.
  if (object) spot->HoldForReward(targetUserId);
  if (object) co_await spot->PlayEndAnimation(animator.Get());
  if (animator) {
    animator->PlayOneTimeAnimation(ForwardId(isGood ? AvatarAnimationType::Happy : AvatarAnimationType::Sad), nullptr, true);
  }
  // A blank reward id skips only the popup. The release below still follows, which pairs it with
  // the hold above as long as the spot exists.
  if (!IsBlank(rewardId) && object) co_await spot->ShowRewardPopupForOnlinePlayer(targetUserId, rewardId);
  if (object) spot->ReleaseAfterReward(targetUserId);
}

// ---- ActionGameReceiver

void ActionGameReceiver::InitCharacter(Character* character, CharacterDuel* duel) {
  character_ = character;
  duel_ = duel;
}

void ActionGameReceiver::ActionGameHandle(MatchOperationCode operationCode, const MatchData& data) {
  const lv::core::LifetimeToken alive = alive_;
  // The data is captured as a copy since the caller's map may not live until the lambda runs.
  lv::engine::MainThreadDispatcher::Enqueue([this, alive, operationCode, data] {
    if (!alive) return;
    // Looked up when the lambda runs, not when it is queued, so a duel that was replaced or has
    // gone in between is noticed.
    CharacterDuel* duel = duel_.Get();
    if (duel == nullptr || character_ == nullptr) return;
    switch (operationCode) {
      // Sending and confirming an invitation share one handler, which receives the data but not
      // the operation code.
      case MatchOperationCode::SendInvitation:
      case MatchOperationCode::ConfirmInvitation:
        duel->MirrorConfirmation(character_, data);
        return;
      case MatchOperationCode::RpsActionGame:
        duel->MirrorAnswer(character_, data);
        return;
      default:
        return;
    }
  });
}

// ---- CharacterControlStateReceiver

CharacterControlStateReceiver::CharacterControlStateReceiver() = default;

// The destructor body runs before the members are destroyed, so the lifetime ends while the
// receivers still exist, and actions queued with its token find it ended.
CharacterControlStateReceiver::~CharacterControlStateReceiver() { EndLifetime(); }

// Connects the receivers to one character and to each other. The character may be null; then the
// animator reference is empty and the stop callback does nothing.
void CharacterControlStateReceiver::InitCharacter(Character* character,
                                                  CharacterAnimationController* characterAnimationController,
                                                  CharacterDuel* duel) {
  character_ = character;
  characterAnimationController_ = characterAnimationController;
  // Drops the previous target so that a Leave for the new character can't act on an earlier
  // character's spot.
  currentTarget_.Reset();
  minigameStateReceiver_.InitCharacter(character, characterAnimationController, [this] { TryRemoveCharacterFromGatheringSpot(); },
                                       [this](BaseInteractableObject* target) { SetCurrentTargetCharacter(target); });
  CharacterAnimator* animator = character ? character->Animator() : nullptr;
  // The callback holds a reference, not a bare pointer, because a one-shot can finish after the
  // animator has been destroyed.
  lv::engine::Ref<CharacterAnimator> stopTarget(animator);
  actionStateReceiver_.InitCharacter(characterAnimationController, [stopTarget] {
    if (stopTarget) stopTarget->Stop();
  });
  actionStateReceiver_.SetAlive(AliveToken());
  unitMoveReceiver_.InitCharacter(character, characterAnimationController);
  // Passes a function instead of the current id: the spot animation changes with each spot state,
  // and the walk's end needs the one valid at that moment.
  unitMoveReceiver_.SetSpotAnimationSource([this] { return minigameStateReceiver_.SpotAnimation(); });
  actionGameReceiver_.InitCharacter(character, duel);
  actionGameReceiver_.SetAlive(AliveToken());
}

void CharacterControlStateReceiver::UnitMoveReceiver(const MatchData& data) { unitMoveReceiver_.UnitMoveStateHandle(data).Forget(); }

void CharacterControlStateReceiver::ActionStateRecieve(MatchOperationCode code, const MatchData& data, const std::string& targetUserId) {
  static_cast<void>(code);
  actionStateReceiver_.ActionStateHandle(data, targetUserId);
}

// Value1 describes the work; only when it is absent is Value2 read, as the idle animation. With
// neither, the controller gets no work and an empty idle id.
lv::engine::Task<void> CharacterControlStateReceiver::WorkStateRecieve(MatchData data) {
  co_await lv::engine::SwitchToMainThread();
  if (!characterAnimationController_) co_return;
  std::optional<WorkAnimationData> work;
  std::string idle;
  if (const auto it = data.find(OperationHashKey::Value1); it != data.end()) {
    work = ReadWorkAnimation(it->second.IsString() ? it->second.Text() : it->second.Json());
    // A Value1 that can't be read leaves the current work animation alone; going on would pass on
    // an empty record as if the work had ended.
    if (!work) co_return;
  } else if (const std::optional<std::string> text = Text(data, OperationHashKey::Value2)) {
    idle = *text;
  }
  characterAnimationController_->SetWorkAnimation(work, idle);
}

void CharacterControlStateReceiver::MinigameStateRecieve(MatchOperationCode code, const MatchData& data, const std::string& targetUserId) {
  minigameStateReceiver_.MinigameStateHandle(code, data, targetUserId);
}

void CharacterControlStateReceiver::ActionGameReceiver(MatchOperationCode operationCode, const MatchData& data) {
  actionGameReceiver_.ActionGameHandle(operationCode, data);
}

void CharacterControlStateReceiver::OnGetSetVisibleMessage(const MatchData& data) {
  const lv::core::LifetimeToken alive = AliveToken();
  lv::engine::MainThreadDispatcher::Enqueue([this, alive, data] {
    if (!alive || !character_) return;
    bool isVisible = false;
    // The character is touched only when the flag was read, so a message without it doesn't hide
    // the character through the default of false.
    if (MessageStateData::TryGetValue(data, OperationHashKey::IsVisible, isVisible)) character_->SetVisible(isVisible);
  });
}

// Called through the Leave state. A target that is gone or isn't a GatheringPlace is skipped, and
// currentTarget_ itself is not cleared.
void CharacterControlStateReceiver::TryRemoveCharacterFromGatheringSpot() {
  if (auto* spot = dynamic_cast<GatheringPlace*>(currentTarget_.Get()); spot && character_) {
    spot->RemoveOnlinePlayer(character_->UserId);
  }
}

void CharacterControlStateReceiver::SetCurrentTargetCharacter(BaseInteractableObject* target) { currentTarget_ = target; }

BaseInteractableObject* CharacterControlStateReceiver::CurrentTarget() const { return currentTarget_.Get(); }

}  // namespace Lumaville
