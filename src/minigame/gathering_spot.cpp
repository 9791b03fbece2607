/*
 * Carries a gathering spot from the player's interaction to the moment the player leaves, and
 * shows other players' rounds at the same spot. Init must come first, as it builds the resource
 * check and the interaction state that the later steps use. An interaction then runs through
 * ExecuteInteraction, ExecuteSpot and OpenMinigameUI, and the opened panel comes back to
 * OnMinigameUiOpen, which ties it to the spot and starts the round. Animations and reward popups
 * are borrowed from shared pools, one pair for the local player and one per user id for the
 * others. Callbacks can outlive the spot, so they test a reference or lifetime token before
 * touching it.
 */
#include "minigame/gathering_spot.hpp"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "core/pooling.hpp"
#include "core/time_utils.hpp"
#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/interaction_records.hpp"
#include "data/item_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/transform.hpp"
#include "core/fight_pirate_schedule.hpp"
#include "core/pirate_ship.hpp"
#include "localization/localization_system.hpp"
#include "minigame/gathering/gathering_minigame.hpp"
#include "minigame/gathering/gathering_resources.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "minigame/minigame_town.hpp"
#include "net/realtime/match_message.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_animation.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/layout/segment_spawner.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/level/level_controller.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {

namespace {

// Passed as the direction when a message should carry none: SendMinigameState then leaves Value1
// out instead of sending -1.
constexpr int kNoDirection = -1;

// An Unknown type becomes an empty id, which PlayEndAnimation reads as "nothing to play".
std::string AnimationIdOf(const AnimationTypeData& data) {
  if (data.type == AvatarAnimationType::Unknown) return {};
  return DefaultAnimation::GetAnimationId(data);
}

}  // namespace

// ---- the spot's animation and reward objects

namespace {

// The pool of a template: the template object's name.
std::string PoolNameOf(const lv::engine::Component* prefab) {
  // Taking from a pool and returning to it must use the same key, so both sides build it here from
  // the template and not from the pooled copy.
  return prefab != nullptr ? prefab->gameObject()->name() : std::string();
}

// Null when the template cannot be loaded or lacks the component; just the second case is logged
// here. Callers store the null, and the Generate methods later turn it into "no object".
template <class T>
T* TemplateComponent(const std::string& path) {
  lv::engine::GameObject* prefab = LoadMinigameTemplate(path);
  T* component = prefab != nullptr ? prefab->GetComponent<T>() : nullptr;
  if (prefab != nullptr && component == nullptr) {
    lv::engine::Debug::LogError("[SpotAnimationAndReward] The template " + path + " has no " + typeid(T).name());
  }
  return component;
}

}  // namespace

// An empty path falls back to the default popup, so a spot that names none still has a reward
// popup. The animation below has no such fallback.
void SpotAnimationAndReward::SetRewardPrefab(const std::string& path) {
  RewardPopupPrefab = TemplateComponent<PublicMinigameRewardPopup>(path.empty() ? std::string(DefaultRewardPopupPath) : path);
}

// An empty path means the spot has no animation: the null template makes SetRewardAndAnimation
// skip that half of the pair.
void SpotAnimationAndReward::SetAnimationPrefab(const std::string& path) {
  SpotAnimationPrefab = path.empty() ? nullptr : TemplateComponent<FurnitureAnimation>(path);
}

// Fills just the halves that are empty, so opening the panel again before the pair was returned
// reuses the same objects instead of taking a second pair from the pools.
void SpotAnimationAndReward::SetRewardAndAnimation(lv::engine::Transform* spot) {
  if (!localMinigameObject_.RewardPopup && RewardPopupPrefab) localMinigameObject_.RewardPopup = GenerateReward(spot);
  if (!localMinigameObject_.MinigameAnimation && SpotAnimationPrefab) {
    localMinigameObject_.MinigameAnimation = GenerateAnimation(spot);
  }
}

// The popup is requested without a parent and merely moved to the spot's position, whereas the
// animation is requested with the spot as its parent. ReturnAll depends on this difference when it
// decides what still has to go back to a pool.
PublicMinigameRewardPopup* SpotAnimationAndReward::GenerateReward(lv::engine::Transform* spot) {
  const PublicMinigameRewardPopup* prefab = RewardPopupPrefab.Get();
  Pooling* pooling = MinigameTown::Pools();
  if (prefab == nullptr || pooling == nullptr) return nullptr;
  PublicMinigameRewardPopup* popup = pooling->GetObject(PoolNameOf(prefab), prefab);
  if (popup == nullptr) return nullptr;
  if (spot != nullptr) popup->transform()->SetPosition(spot->position());
  // A pooled popup may have been shown before, so its showing is ended before it is handed out.
  popup->EndShowPopup();
  return popup;
}

FurnitureAnimation* SpotAnimationAndReward::GenerateAnimation(lv::engine::Transform* spot) {
  const FurnitureAnimation* prefab = SpotAnimationPrefab.Get();
  Pooling* pooling = MinigameTown::Pools();
  if (prefab == nullptr || pooling == nullptr) return nullptr;
  FurnitureAnimation* animation = pooling->GetObject(PoolNameOf(prefab), prefab, spot);
  if (animation == nullptr) return nullptr;
  // A pooled animation can carry the offset of its last use (the fishing spots move theirs next to
  // the character), so it is put back to the parent's origin and reset before use.
  animation->transform()->SetLocalPosition({0, 0, 0});
  animation->Init();
  animation->ResetAnimation();
  return animation;
}

// Loads a single popup ahead of the first reward. A pool that is already loaded is left alone, so
// several spots with the same template don't each add one.
void SpotAnimationAndReward::SetPoolReward() {
  const PublicMinigameRewardPopup* prefab = RewardPopupPrefab.Get();
  Pooling* pooling = MinigameTown::Pools();
  if (prefab == nullptr || pooling == nullptr || pooling->CheckPoolIsLoad(PoolNameOf(prefab))) return;
  pooling->PreLoad(PoolNameOf(prefab), prefab->gameObject(), 1);
}

void SpotAnimationAndReward::ReturnLocalMinigameObject() { ReturnAnimationAndReward(localMinigameObject_); }

// Both references are cleared even when there is no pool to return to, so the pair can be filled
// again and a second call does nothing. If the template is gone, the object's own name serves as
// the pool key.
void SpotAnimationAndReward::ReturnAnimationAndReward(MinigameObject& pair) {
  Pooling* pooling = MinigameTown::Pools();
  if (FurnitureAnimation* animation = pair.MinigameAnimation.Get(); animation != nullptr && pooling != nullptr) {
    animation->ResetAnimation();
    pooling->ReturnObject(SpotAnimationPrefab ? PoolNameOf(SpotAnimationPrefab.Get()) : animation->gameObject()->name(),
                          animation->gameObject());
  }
  if (PublicMinigameRewardPopup* popup = pair.RewardPopup.Get(); popup != nullptr && pooling != nullptr) {
    pooling->ReturnObject(RewardPopupPrefab ? PoolNameOf(RewardPopupPrefab.Get()) : popup->gameObject()->name(),
                          popup->gameObject());
  }
  pair.MinigameAnimation = nullptr;
  pair.RewardPopup = nullptr;
}

// The work is queued, so the token is tested before any member is used and the transform travels
// as a reference that can be tested later. The duplicate check sits inside the queued step on
// purpose: two calls for one user made before the queue runs both get queued, and the second finds
// the first one's entry and stops.
void SpotAnimationAndReward::SetRewardAndAnimationForOnlineUser(const std::string& userId, lv::engine::Transform* spot) {
  const lv::core::LifetimeToken alive = AliveToken();
  lv::engine::Ref<lv::engine::Transform> at(spot);
  lv::engine::MainThreadDispatcher::Enqueue([this, alive, userId, at] {
    if (!alive || onlinePlayerDataDict_.count(userId) != 0) return;
    MinigameObject pair;
    if (SpotAnimationPrefab) pair.MinigameAnimation = GenerateAnimation(at.Get());
    if (RewardPopupPrefab) pair.RewardPopup = GenerateReward(at.Get());
    onlinePlayerDataDict_.emplace(userId, std::move(pair));
  });
}

// Hands out a copy of the references, so the caller's pair stays usable across a wait even if the
// dictionary entry is erased meanwhile. `pair` is left untouched when the user has no entry.
bool SpotAnimationAndReward::TryGetMinigameObjectByUserId(const std::string& userId, MinigameObject& pair) const {
  const auto found = onlinePlayerDataDict_.find(userId);
  if (found == onlinePlayerDataDict_.end()) return false;
  pair = found->second;
  return true;
}

// Unlike the copy above, this points into the dictionary: changes reach the stored pair, and the
// pointer must not be kept past a step that may erase the entry.
MinigameObject* SpotAnimationAndReward::GetMinigameObjectByUserId(const std::string& userId) {
  const auto found = onlinePlayerDataDict_.find(userId);
  return found != onlinePlayerDataDict_.end() ? &found->second : nullptr;
}

// Queued like the creation, so a removal requested after a creation also runs after it and finds
// the entry.
void SpotAnimationAndReward::RemoveMinigameObjectByUserId(const std::string& userId) {
  if (userId.empty()) return;
  const lv::core::LifetimeToken alive = AliveToken();
  lv::engine::MainThreadDispatcher::Enqueue([this, alive, userId] {
    if (!alive) return;
    // While a reward for this user is still counted, the objects stay and the departure is just
    // noted; ReleaseAfterReward then does the removal.
    if (rewardsOnTheirWay_.count(userId) != 0) {
      leftDuringReward_[userId] = true;
      return;
    }
    const auto found = onlinePlayerDataDict_.find(userId);
    if (found == onlinePlayerDataDict_.end()) return;
    ReturnAnimationAndReward(found->second);
    onlinePlayerDataDict_.erase(found);
  });
}

// Counts down the user's rewards and cleans up at the last one. With a count of 2, the first call
// leaves 1 and returns; the second reaches 0, drops the count and, if the user left in between,
// returns the objects and erases the entry. A user who is still present keeps the pair for the
// next round.
void SpotAnimationAndReward::ReleaseAfterReward(const std::string& userId) {
  const auto held = rewardsOnTheirWay_.find(userId);
  if (held == rewardsOnTheirWay_.end()) return;
  if (--held->second > 0) return;
  rewardsOnTheirWay_.erase(held);
  if (leftDuringReward_.erase(userId) == 0) return;
  const auto found = onlinePlayerDataDict_.find(userId);
  if (found == onlinePlayerDataDict_.end()) return;
  ReturnAnimationAndReward(found->second);
  onlinePlayerDataDict_.erase(found);
}

void SpotAnimationAndReward::ReturnAll(lv::engine::Transform* spot) {
  // What hangs under the spot goes with it; the rest (the popups in the world) back to the pools.
  const auto release = [this, spot](MinigameObject& pair) {
    // Dropping the reference keeps ReturnAnimationAndReward from handing the pool an object that
    // is destroyed together with the spot. With a null spot nothing counts as a child and the
    // whole pair is returned.
    if (FurnitureAnimation* animation = pair.MinigameAnimation.Get();
        animation != nullptr && spot != nullptr && animation->transform()->IsChildOf(spot)) {
      pair.MinigameAnimation = nullptr;
    }
    if (PublicMinigameRewardPopup* popup = pair.RewardPopup.Get();
        popup != nullptr && spot != nullptr && popup->transform()->IsChildOf(spot)) {
      pair.RewardPopup = nullptr;
    }
    ReturnAnimationAndReward(pair);
  };
  release(localMinigameObject_);
  for (auto& [userId, pair] : onlinePlayerDataDict_) release(pair);
  // The counts and departure notes go with the entries, so a ReleaseAfterReward that arrives later
  // finds no count and returns at once.
  onlinePlayerDataDict_.clear();
  rewardsOnTheirWay_.clear();
  leftDuringReward_.clear();
}

// ---- the spot

GatheringSpot::GatheringSpot() = default;
GatheringSpot::~GatheringSpot() = default;

// The record is loaded before anything reads it: the animation ids, the equipment and the
// validator all take their data from InteractableObjectData. Without animation data the ids and
// durations keep the values they had.
void GatheringSpot::Init() {
  LoadInteractableData();
  if (const auto& data = InteractableObjectData; data && data->InteractAnimationData) {
    const ::Lumaville::InteractAnimationData& animations = *data->InteractAnimationData;
    startAnimationId = AnimationIdOf(animations.StartAnimation);
    startAnimationDurationMs = animations.StartAnimationDuration;
    idleAnimationId = AnimationIdOf(animations.IdleAnimation);
    endAnimationId = AnimationIdOf(animations.EndAnimation);
    endAnimationDurationMs = animations.EndAnimationDuration;
  }
  spotAnimationAndReward.SetRewardPrefab(rewardPopupPath);
  spotAnimationAndReward.SetAnimationPrefab(spotAnimationPath);
  InitGatheringSpot();
  lv::engine::Ref<GatheringSpot> self(this);
  // The equipment asks for the node through a callback, so it sees the node as it is at the time
  // of the call, and Unknown once the spot is gone.
  equipment_ = std::make_unique<SpotEquipmentAndComsume>(InteractableObjectData, [self] {
    return self ? self->node : ::Lumaville::Node::Unknown;
  });
  // The validator gets a plain pointer to the equipment, so the equipment has to exist first and
  // the two must be replaced together.
  validator_ = std::make_unique<ResourceValidator>(InteractableObjectData, equipment_.get(), node);
}

void GatheringSpot::InitGatheringSpot() {
  InteractableObjectByCondition::Register(WorldObjectId(), this);
  const FurniturePiece* furniture = RefFurniture.Get();
  // A spot without furniture gets no interaction state. ExecuteInteraction then skips the loading
  // step and goes straight to ExecuteSpot, even when the record asks for saving.
  if (furniture == nullptr) return;
  InitInteractionState(furniture->UniqueId, 0);
}

// The state is shared because OnPlayerLeaveMinigame keeps its own copy across a wait. It may
// therefore outlive the spot, which is why its callback tests the reference.
void GatheringSpot::InitInteractionState(const std::string& furnitureId, int index) {
  lv::engine::Ref<GatheringSpot> self(this);
  interactionState_ = std::make_shared<InteractionGatheringState>(
      [self](bool isValidToSaveState) {
        if (self) self->ExecuteSpot(isValidToSaveState);
      },
      furnitureId, index);
}

// Identifies the spot in the registry and in the messages to other players. Placed furniture uses
// its own unique id, so two pieces of the same kind stay distinct; other spots use FunctionId.
std::string GatheringSpot::WorldObjectId() const {
  const FurniturePiece* furniture = RefFurniture.Get();
  return furniture != nullptr ? furniture->UniqueId : FunctionId;
}

MatchOperationCode GatheringSpot::OpCode() const {
  return static_cast<MatchOperationCode>(InteractableObjectData ? InteractableObjectData->OpCode : 0);
}

// Before Init there is no equipment object, so the image ids are empty and the two
// sub-interactions below do nothing.
std::string GatheringSpot::GetSubinteractionLeftImageId() const {
  return equipment_ ? equipment_->GetEquipmentItemId() : std::string();
}

std::string GatheringSpot::GetSubinteractionRightImageId() const {
  return equipment_ ? equipment_->GetConsumeItemId() : std::string();
}

void GatheringSpot::ExecuteSubInteractionLeft(CharacterControlPanel* panel) {
  if (equipment_) equipment_->OnClickEquipment(panel);
}

void GatheringSpot::ExecuteSubInteractionRight(CharacterControlPanel* panel) {
  if (equipment_) equipment_->OnClickConsume(panel);
}

// Prepares one continuation and lets the execute type decide when it runs: at once for OnCollide,
// or handed to OnAutoExecute for OnAutoInteract. Other types open nothing and still report true.
bool GatheringSpot::ExecuteInteraction() {
  if (!CurrentExecuteChatacter) CurrentExecuteChatacter = MainCharacterControl::GetCharacter();
  lv::engine::Ref<GatheringSpot> self(this);
  const bool saves = InteractableObjectData && InteractableObjectData->IsSaveInteract;
  std::function<void()> ready = [self, saves] {
    if (!self) return;
    // A spot that saves goes through its interaction state first, which comes back to ExecuteSpot
    // by the callback given in InitInteractionState. A spot that doesn't save passes true, which
    // has no effect there because ExecuteSpot tests the saving flag as well.
    if (saves && self->interactionState_) {
      self->interactionState_->TryLoadAndSaveExecuteInteractionAsync();
    } else {
      self->ExecuteSpot(true);
    }
  };
  switch (GetExecuteType()) {
    case ExecuteType::OnCollide:
      ready();
      break;
    case ExecuteType::OnAutoInteract:
      return OnAutoExecute(std::move(ready), InteractSetting::Default(), SpotType::Around, FacingDirection::ForwardRight,
                           nullptr, nullptr);
    default:
      break;
  }
  return true;
}

// Resources are checked before anything is saved or opened, so a player who lacks them leaves no
// trace of an interaction. Saving needs three things together: the caller's permission, a record
// that saves and an existing state. The panel then opens from the save's callback and stays closed
// if the save failed.
void GatheringSpot::ExecuteSpot(bool isValidToSaveState) {
  if (!validator_ || !validator_->VerifyResourceConsumptionAndHandleErrors()) return;
  const bool saves = InteractableObjectData && InteractableObjectData->IsSaveInteract;
  if (isValidToSaveState && saves && interactionState_) {
    lv::engine::Ref<GatheringSpot> self(this);
    interactionState_->SaveActionFurnitureAndTryOpenUI([self](bool isSuccess) {
      if (self) self->OpenMinigameUI(isSuccess);
    });
    return;
  }
  OpenMinigameUI(true);
}

void GatheringSpot::OpenMinigameUI(bool isSuccess) {
  if (!isSuccess) return;
  if (InteractableObjectData && InteractableObjectData->IsSaveInteract) {
    FurnitureInteractEnterSendMessage(RefFurniture.Get(), "");
  }
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) return;
  lv::engine::Ref<GatheringSpot> self(this);
  OpenNodeParameters parameters;
  // The stored times are wrapped one by one as node parameters, in their order, for the panel to
  // read.
  for (const lv::DateTimeOffset& time : nodeParameters) parameters.emplace_back(time);
  navigator->GoToNode(
      node,
      [self](NavigationNode* panel) {
        if (self) self->OnMinigameUiOpen(panel);
      },
      false, true, std::move(parameters));
}

// Everything the round needs is in place before StartGather: the acting character, without whom
// SendMinigameState sends nothing, the rod and popup, and the controller's link back to this spot.
// A panel of another type is logged and no round starts.
void GatheringSpot::OnMinigameUiOpen(NavigationNode* panel) {
  MainCharacter = MainCharacterControl::GetCharacter();
  auto* controller = dynamic_cast<BaseGatheringMinigameController*>(panel);
  if (controller == nullptr) {
    lv::engine::Debug::LogError("[GatheringSpot] The panel of " + std::string(NodeName(node)) + " is no gathering panel");
    return;
  }
  CurrentController = controller;
  if (!CurrentExecuteChatacter) CurrentExecuteChatacter = MainCharacter;
  spotAnimationAndReward.SetRewardAndAnimation(transform());
  if (FurnitureAnimation* animation = spotAnimationAndReward.MinigameAnimation()) {
    SetAnimationPos(animation->transform(), spotAnimationAndReward.RewardPopup(), MainCharacter.Get());
  }
  controller->gatheringSpot = this;
  controller->StartGather();
}

// The base leaves the animation and popup where they were generated and just turns the character
// towards LookDirection. Spots with a rod override this to place it.
void GatheringSpot::SetAnimationPos(lv::engine::Transform* animation, PublicMinigameRewardPopup* popup, Character* character) {
  static_cast<void>(animation);
  static_cast<void>(popup);
  CharacterAnimator* animator = character != nullptr ? character->Animator() : nullptr;
  if (animator != nullptr) animator->Flip(LookDirection);
}

// Apart from the Fishing node, other players are told Waiting whatever the real state is: Playing
// and Ending both go out as Waiting. Spots whose other states matter to onlookers override this.
void GatheringSpot::OnGatheringStateChange(GatheringState state) {
  const GatheringState told = node == ::Lumaville::Node::Fishing ? state : GatheringState::Waiting;
  SendMinigameState(told, OpCode(), static_cast<int>(LookDirection));
}

// Sends through the acting character's control, so it has to run while CurrentExecuteChatacter is
// still set; without a control the message is dropped.
void GatheringSpot::SendMinigameState(GatheringState state, MatchOperationCode code, int direction) {
  Character* character = CurrentExecuteChatacter.Get();
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (control == nullptr) return;
  MatchData data;
  data[OperationHashKey::State] = MatchValue::Of(static_cast<int>(state));
  data[OperationHashKey::WorldObjectId] = MatchValue::Of(WorldObjectId());
  if (direction != kNoDirection) data[OperationHashKey::Value1] = MatchValue::Of(direction);
  control->MinigameSendRecieve(code, std::move(data), character->UserId);
}

lv::engine::Task<void> GatheringSpot::OnPlayerLeaveMinigame() {
  lv::engine::Ref<GatheringSpot> self(this);
  // The local copy keeps the state alive during the wait even if the spot is destroyed; members
  // are used again only after `self` has been tested.
  std::shared_ptr<InteractionGatheringState> state = interactionState_;
  if (state) co_await state->SaveLeaveInteraction();
  if (!self) co_return;
  spotAnimationAndReward.ReturnLocalMinigameObject();
  SendMinigameState(GatheringState::Leave, OpCode(), kNoDirection);
  if (InteractableObjectData && InteractableObjectData->IsSaveInteract) {
    FurnitureInteractLeaveSendMessage(RefFurniture.Get(), "");
  }
  // Cleared last, because the Leave message above is sent through this character. The next
  // ExecuteInteraction then picks the main character afresh.
  CurrentController = nullptr;
  CurrentExecuteChatacter = nullptr;
}

lv::engine::Task<void> GatheringSpot::ShowRewardPopupAsync(lv::engine::Ref<PublicMinigameRewardPopup> popup,
                                                           std::string rewardId, std::function<void()> onClose) {
  // Noted before the null test, so a local reward is recorded even when the spot has no popup:
  // both sides of the comparison are null then.
  if (popup.Get() == spotAnimationAndReward.RewardPopup()) localRewards_.push_back(rewardId);
  if (!popup) co_return;
  co_await popup->ShowRewardAsync(rewardId, std::string(NodeName(node)), std::move(onClose));
}

// The objects appear when the queue runs, while the state is noted at once, so a noted user may
// briefly have no pair.
void GatheringSpot::GenerateAndSetupForOnlinePlayer(const std::string& userId, GatheringState state, Character* character) {
  static_cast<void>(character);
  spotAnimationAndReward.SetRewardAndAnimationForOnlineUser(userId, transform());
  NoteOnlineState(userId, state);
}

// Waits for the duration given in the record, not for the animation itself: 800 there means 800
// ms, however long the clip is. The animator is used before the wait and not after it, so it may
// disappear meanwhile.
lv::engine::Task<void> GatheringSpot::PlayEndAnimation(CharacterAnimator* characterAnimator) {
  if (endAnimationId.empty() || !characterAnimator) co_return;
  characterAnimator->PlayOneTimeAnimation(endAnimationId, nullptr, false);
  co_await lv::engine::Delay(endAnimationDurationMs);
}

// The strings are taken by value because the coroutine runs on after the caller has returned. The
// switch to the main thread can resume after the spot is gone, hence the test that follows it.
lv::engine::Task<void> GatheringSpot::ShowRewardPopupForOnlinePlayer(std::string userId, std::string rewardId) {
  lv::engine::Ref<GatheringSpot> self(this);
  co_await lv::engine::SwitchToMainThread();
  if (!self) co_return;
  // Recorded before the lookup, so the list also holds rewards for which no popup could be shown.
  shownRewards_.emplace_back(userId, rewardId);
  MinigameObject pair;
  if (!spotAnimationAndReward.TryGetMinigameObjectByUserId(userId, pair) || !pair.RewardPopup) co_return;
  std::function<void()> noAction;
  co_await ShowRewardPopupAsync(pair.RewardPopup, rewardId, std::move(noAction));
}

// Pooled objects are sorted out while the spot's transform still exists, since ReturnAll compares
// against it. The panel's link is cut so that a panel still open no longer refers to this spot.
void GatheringSpot::OnDestroy() {
  spotAnimationAndReward.ReturnAll(transform());
  if (BaseGatheringMinigameController* controller = CurrentController.Get()) controller->gatheringSpot = nullptr;
  InteractableObjectByCondition::OnDestroy();
}

// ---- the fishing spots' rod

FishingSpot::FishingSpot()
    : fishingAnimationRotate(lv::engine::Quaternion::Euler(90, -45, 0)),
      defaultRotate(lv::engine::Quaternion::Euler(30, -45, 0)) {}

// Sets the rotation itself and not the local one, so the popup stands upright although its parent,
// the rod, is tilted.
void FishingSpot::SetRightDirection(lv::engine::Transform* popup) {
  if (popup == nullptr) return;
  popup->SetLocalScale({1, 1, 1});
  popup->SetRotation(lv::engine::Quaternion::identity());
}

// The rod is turned before the popup is hung under it and straightened; in the other order the
// popup would tilt along with the rod. The rod keeps its height and stands 4.5 beside the
// character: a character at (10, 0, 3) and a rod at height 1 give (14.5, 1, 3).
void FishingSpot::SetAnimationPos(lv::engine::Transform* animation, PublicMinigameRewardPopup* popup, Character* character) {
  if (animation == nullptr) return;
  animation->SetLocalRotation(defaultRotate);
  if (popup != nullptr) {
    popup->transform()->SetParent(animation);
    SetRightDirection(popup->transform());
  }
  if (character != nullptr) {
    const lv::engine::Vector3 at = character->transform()->position();
    animation->SetPosition({at.x + 4.5f, animation->position().y, at.z});
  }
}

// Avoids queuing a creation on each state message. Two messages in quick succession may still both
// pass, and the queued step's own check then keeps it to one pair.
void FishingSpot::SetupMinigameObject(const std::string& userId) {
  if (!spotAnimationAndReward.HasObjectsOf(userId)) {
    spotAnimationAndReward.SetRewardAndAnimationForOnlineUser(userId, transform());
  }
}

void FishingSpot::GenerateAndSetupForOnlinePlayer(const std::string& userId, GatheringState state, Character* character) {
  SetupMinigameObject(userId);
  NoteOnlineState(userId, state);
  // Behind the creation: the creation itself is queued.
  lv::engine::Ref<FishingSpot> self(this);
  // The character may leave before the queued step runs, so it is held as a reference; if it is
  // gone, the rod is still turned but not moved.
  lv::engine::Ref<Character> player(character);
  lv::engine::MainThreadDispatcher::Enqueue([self, player, userId, state] {
    if (!self) return;
    // No pair means the creation yielded none or the user was removed in between; the state is
    // then not shown.
    MinigameObject* pair = self->spotAnimationAndReward.GetMinigameObjectByUserId(userId);
    if (pair == nullptr) return;
    FurnitureAnimation* rod = pair->MinigameAnimation.Get();
    // Placing comes first because it sets the default rotation each time; ShowRecieveStateChange
    // then applies the rotation that belongs to the state.
    if (rod != nullptr) self->SetAnimationPos(rod->transform(), pair->RewardPopup.Get(), player.Get());
    self->ShowRecieveStateChange(state, rod);
    if (rod == nullptr) return;
    // The log notes what an onlooker sees after the change. A hidden rod counts as hidden even if
    // an animation is still set on it.
    const std::string shown = !rod->gameObject()->activeSelf()  ? std::string("hidden")
                              : rod->CurrentAnimation().empty() ? std::string("still")
                                                                : rod->CurrentAnimation();
    self->onlineRodLog_.emplace_back(userId, shown);
  });
}

// A null rotation leaves the rod as it is turned. The rod itself is not tested, so callers check
// it first.
void FishingSpot::PlayRod(FurnitureAnimation* rod, const lv::engine::Quaternion* rotation, int number, bool loop) const {
  if (rotation != nullptr) rod->transform()->SetLocalRotation(*rotation);
  rod->PlayAnimationState(number, loop);
}

// The local player's rod and the messages to the others. Without a rod neither happens. The
// fishing rotation is set at Waiting and carries on through Playing and Ending; the direction also
// goes out just once, with Waiting.
void FishingSpot::OnGatheringStateChange(GatheringState state) {
  FurnitureAnimation* rod = MinigameAnimation();
  if (rod == nullptr) return;
  switch (state) {
    case GatheringState::Waiting:
      rod->transform()->SetLocalRotation(fishingAnimationRotate);
      SendMinigameState(state, OpCode(), static_cast<int>(LookDirection));
      rod->PlayAnimationState(1, true);
      break;
    case GatheringState::Playing:
      SendMinigameState(state, OpCode(), kNoDirection);
      rod->PlayAnimationState(2, true);
      break;
    case GatheringState::Ending:
      SendMinigameState(state, OpCode(), kNoDirection);
      rod->PlayAnimationState(3, true);
      break;
    case GatheringState::Reward:
      // The controller's reward message tells this state.
      PlayRod(rod, &defaultRotate, 0, false);
      break;
    default:
      break;
  }
}

void FishingSpot::ShowRecieveStateChange(GatheringState state, FurnitureAnimation* otherAnimator) {
  if (otherAnimator == nullptr) return;
  switch (state) {
    case GatheringState::Waiting:
    case GatheringState::Playing:
    case GatheringState::Ending:
      // Here the state's number is the animation's number, while the local side writes 1, 2 and 3
      // for Waiting, Playing and Ending. Renumbering the enum would make onlookers see a different
      // animation. The rotation is given for each state because placing the rod has just reset it.
      PlayRod(otherAnimator, &fishingAnimationRotate, static_cast<int>(state), true);
      break;
    case GatheringState::Reward:
      PlayRod(otherAnimator, &defaultRotate, 0, false);
      break;
    default:
      break;
  }
}

void LoykratongSpot::SetAnimationPos(lv::engine::Transform* animation, PublicMinigameRewardPopup* popup,
                                     Character* character) {
  if (animation == nullptr) return;
  animation->SetLocalRotation(defaultRotate);
  if (popup != nullptr) {
    popup->transform()->SetParent(animation);
    popup->transform()->SetRotation(lv::engine::Quaternion::identity());
  }
  // The offset is added on all three axes, so the rod's height follows the character, unlike
  // FishingSpot, which keeps the rod's own height.
  if (character != nullptr) animation->SetPosition(character->transform()->position() + animatorPoisition);
}

void LoykratongSpot::OnGatheringStateChange(GatheringState state) {
  FurnitureAnimation* rod = MinigameAnimation();
  if (rod == nullptr) return;
  switch (state) {
    case GatheringState::Waiting:
      // The rod stays hidden until Playing, so Waiting turns and plays nothing.
      rod->gameObject()->SetActive(false);
      SendMinigameState(state, OpCode(), static_cast<int>(LookDirection));
      break;
    case GatheringState::Playing:
      // Shown before it is turned and played, so the animation starts on an active object.
      rod->gameObject()->SetActive(true);
      rod->transform()->SetLocalRotation(fishingAnimationRotate);
      SendMinigameState(state, OpCode(), static_cast<int>(LookDirection));
      rod->PlayAnimationState(2, true);
      break;
    case GatheringState::Ending:
      SendMinigameState(state, OpCode(), kNoDirection);
      rod->PlayAnimationState(3, true);
      break;
    case GatheringState::Reward:
      PlayRod(rod, &defaultRotate, 0, false);
      break;
    default:
      break;
  }
}

// The onlooker's side of the states above, with the same animation numbers 2 and 3 written out
// instead of being taken from the enum. Hiding comes first in a round, so the log in
// GenerateAndSetupForOnlinePlayer reads "hidden" after Waiting.
void LoykratongSpot::ShowRecieveStateChange(GatheringState state, FurnitureAnimation* otherAnimator) {
  if (otherAnimator == nullptr) return;
  switch (state) {
    case GatheringState::Waiting:
      otherAnimator->gameObject()->SetActive(false);
      break;
    case GatheringState::Playing:
      otherAnimator->gameObject()->SetActive(true);
      PlayRod(otherAnimator, &fishingAnimationRotate, 2, true);
      break;
    case GatheringState::Ending:
      PlayRod(otherAnimator, &fishingAnimationRotate, 3, true);
      break;
    case GatheringState::Reward:
      PlayRod(otherAnimator, &defaultRotate, 0, false);
      break;
    default:
      break;
  }
}

// ---- the pirate fight

Tools::TimeSchedule FightPirateSpot::ShipSchedule() { return FightPirateSchedule::ShipSchedule(); }

bool FightPirateSpot::IsInSchedule(const lv::DateTimeOffset& now) { return FightPirateSchedule::IsInSchedule(now); }

bool FightPirateSpot::ExecuteInteraction() {
  // Read again at each interaction, so a spot that has stood in the scene for a while judges by
  // the current schedule and not by the one it started with.
  TimeSchedule = FightPirateSchedule::ShipSchedule();
  if (TimeSchedule.IsWithinSchedule(TimeUtils::ClientNowOrOverride())) return GatheringSpot::ExecuteInteraction();
  OnEventEnd();
  return true;
}

// Hides the ship and tells the player the event is over. The notification appears even when there
// is no level, no spawner or no ship to hide.
void FightPirateSpot::OnEventEnd() {
  LevelController* level = MinigameTown::Level();
  ::Lumaville::SegmentSpawner* spawner = level != nullptr ? level->RoomManager.SegmentSpawner() : nullptr;
  if (spawner != nullptr) {
    ItemDataContainer& items = MinigameTown::Database().ItemDataContainer();
    for (BaseFurnitureObject* furniture : spawner->FurnitureManager().GetAllTrackedObjects()) {
      if (furniture == nullptr) continue;
      const std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(furniture->ItemId);
      // Items without data are skipped; the ship is recognised by its item function, not by its
      // name or id.
      if (!raw || raw->masterItem.ItemFunction().SubItemFunction != Function::SubItemFunction::pirateship) continue;
      lv::engine::Transform* model = furniture->ModelTransform();
      // The ship component is looked for on the model when there is one, otherwise on the
      // furniture object. The search ends at the first piece with the ship's function.
      lv::engine::GameObject* holder = model != nullptr ? model->gameObject() : furniture->gameObject();
      if (PirateShip* ship = holder != nullptr ? holder->GetComponent<PirateShip>() : nullptr) ship->SetActive(false);
      break;
    }
  }
  NavigatorState::ShowNotification(LocalizationSystem::GetEventMenuLocalized(FleeKey), true, false);
}

// Passes the real state on with the direction each time, where the base would report Waiting
// throughout.
void FightPirateSpot::OnGatheringStateChange(GatheringState state) {
  SendMinigameState(state, OpCode(), static_cast<int>(LookDirection));
}

// ---- selfie points in view

std::vector<lv::engine::Ref<SelfieSpot>> SelfieSpot::VisibleObjecList() {
  // Built afresh from the scene on each call, so no list has to be kept in step with spots coming
  // and going. With scene order A, B, C and frames 40, 12, 40, the result is B, A, C.
  std::vector<SelfieSpot*> seen;
  for (SelfieSpot* spot : lv::engine::Object::FindObjectsOfType<SelfieSpot>()) {
    if (spot->visible_) seen.push_back(spot);
  }
  // In the order they came into view; spots seen in the same frame keep the scene's order.
  std::stable_sort(seen.begin(), seen.end(),
                   [](const SelfieSpot* a, const SelfieSpot* b) { return a->seenFrame_ < b->seenFrame_; });
  return std::vector<lv::engine::Ref<SelfieSpot>>(seen.begin(), seen.end());
}

void SelfieSpot::Awake() {
  GatheringSpot::Awake();
  // Added only when missing, so an object that already carries a watch doesn't get a second one.
  // RefreshVisibility does nothing without it.
  if (GetComponent<lv::engine::VisibilityWatch>() == nullptr) gameObject()->AddComponent<lv::engine::VisibilityWatch>();
}

void SelfieSpot::RefreshVisibility() {
  if (lv::engine::VisibilityWatch* watch = GetComponent<lv::engine::VisibilityWatch>()) watch->Refresh();
}

void SelfieSpot::OnBecameVisible() {
  visible_ = true;
  const lv::engine::PlayerLoop* loop = lv::engine::PlayerLoop::Current();
  // A spot that leaves the view and returns gets a new frame and so moves behind those seen
  // earlier. Without a running loop the frame is 0, which sorts first.
  seenFrame_ = loop != nullptr ? loop->FrameCount() : 0;
}

void SelfieSpot::OnBecameInvisible() { visible_ = false; }

void SelfieSpot::OnDestroy() {
  // Cleared before the listeners run, so one that asks for the visible spots in response doesn't
  // get this one back. The base clean-up follows, so listeners still find the spot's pooled
  // objects in place.
  visible_ = false;
  onDestroyed.Invoke();
  GatheringSpot::OnDestroy();
}

}  // namespace Lumaville
