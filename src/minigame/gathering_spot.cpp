#include "minigame/gathering_spot.hpp"

#include <algorithm>
#include <any>
#include <cstdio>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <utility>

#include "avatar/view/avatar_manager.hpp"
#include "core/time_utils.hpp"
#include "data/default_animation.hpp"
#include "dialog/tutorial_controller.hpp"
#include "event/fight_pirate_event.hpp"
#include "data/game_database.hpp"
#include "data/interaction_records.hpp"
#include "data/item_data_container.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/random.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tags.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "localization/localization_system.hpp"
#include "minigame/gathering/gathering_minigame.hpp"
#include "minigame/gathering/gathering_resources.hpp"
#include "minigame/gathering/stargazing.hpp"
#include "minigame/gathering/sweep_leaves.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "minigame/gathering/minigame_items.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "room/furniture/furniture_animation.hpp"
#include <typeinfo>
#include "minigame/gathering/select_item_button.hpp"
#include "content/addressable_helper.hpp"
#include "core/pooling.hpp"
#include "services/content/content_system.hpp"
#include "world/input/character_control_panel.hpp"
#include "app/hud/ui_main_game.hpp"
#include "net/network_api.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "player/inventory.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/stamina.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "social/club/club_data.hpp"
#include "social/club/club_manager.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/layout/segment_spawner.hpp"
#include "world/level/level_controller.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"



namespace Lumaville {

namespace {

constexpr int kNoDirection = -1;

std::string AnimationIdOf(const AnimationTypeData& data) {
  if (data.type == AvatarAnimationType::Unknown) return {};
  return DefaultAnimation::GetAnimationId(data);
}

}  // namespace

// ---- the spot's animation and reward objects

namespace {

// The pool of a template: the template object's name.
std::string PoolNameOf(const lv::engine::Component* prefab) {
  return prefab != nullptr ? prefab->gameObject()->name() : std::string();
}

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

void SpotAnimationAndReward::SetRewardPrefab(const std::string& path) {
  RewardPopupPrefab = TemplateComponent<PublicMinigameRewardPopup>(path.empty() ? std::string(DefaultRewardPopupPath) : path);
}

void SpotAnimationAndReward::SetAnimationPrefab(const std::string& path) {
  SpotAnimationPrefab = path.empty() ? nullptr : TemplateComponent<FurnitureAnimation>(path);
}

void SpotAnimationAndReward::SetRewardAndAnimation(lv::engine::Transform* spot) {
  if (!localMinigameObject_.RewardPopup && RewardPopupPrefab) localMinigameObject_.RewardPopup = GenerateReward(spot);
  if (!localMinigameObject_.MinigameAnimation && SpotAnimationPrefab) {
    localMinigameObject_.MinigameAnimation = GenerateAnimation(spot);
  }
}

PublicMinigameRewardPopup* SpotAnimationAndReward::GenerateReward(lv::engine::Transform* spot) {
  const PublicMinigameRewardPopup* prefab = RewardPopupPrefab.Get();
  Pooling* pooling = Pooling::Instance();
  if (prefab == nullptr || pooling == nullptr) return nullptr;
  PublicMinigameRewardPopup* popup = pooling->GetObject(PoolNameOf(prefab), prefab);
  if (popup == nullptr) return nullptr;
  if (spot != nullptr) popup->transform()->SetPosition(spot->position());
  popup->EndShowPopup();
  return popup;
}

FurnitureAnimation* SpotAnimationAndReward::GenerateAnimation(lv::engine::Transform* spot) {
  const FurnitureAnimation* prefab = SpotAnimationPrefab.Get();
  Pooling* pooling = Pooling::Instance();
  if (prefab == nullptr || pooling == nullptr) return nullptr;
  FurnitureAnimation* animation = pooling->GetObject(PoolNameOf(prefab), prefab, spot);
  if (animation == nullptr) return nullptr;
  animation->transform()->SetLocalPosition({0, 0, 0});
  animation->Init();
  animation->ResetAnimation();
  return animation;
}

void SpotAnimationAndReward::SetPoolReward() {
  const PublicMinigameRewardPopup* prefab = RewardPopupPrefab.Get();
  Pooling* pooling = Pooling::Instance();
  if (prefab == nullptr || pooling == nullptr || pooling->CheckPoolIsLoad(PoolNameOf(prefab))) return;
  pooling->PreLoad(PoolNameOf(prefab), prefab->gameObject(), 1);
}

void SpotAnimationAndReward::ReturnLocalMinigameObject() { ReturnAnimationAndReward(localMinigameObject_); }

void SpotAnimationAndReward::ReturnAnimationAndReward(MinigameObject& pair) {
  Pooling* pooling = Pooling::Instance();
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

bool SpotAnimationAndReward::TryGetMinigameObjectByUserId(const std::string& userId, MinigameObject& pair) const {
  const auto found = onlinePlayerDataDict_.find(userId);
  if (found == onlinePlayerDataDict_.end()) return false;
  pair = found->second;
  return true;
}

MinigameObject* SpotAnimationAndReward::GetMinigameObjectByUserId(const std::string& userId) {
  const auto found = onlinePlayerDataDict_.find(userId);
  return found != onlinePlayerDataDict_.end() ? &found->second : nullptr;
}

void SpotAnimationAndReward::RemoveMinigameObjectByUserId(const std::string& userId) {
  if (userId.empty()) return;
  const lv::core::LifetimeToken alive = AliveToken();
  lv::engine::MainThreadDispatcher::Enqueue([this, alive, userId] {
    if (!alive) return;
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
  onlinePlayerDataDict_.clear();
  rewardsOnTheirWay_.clear();
  leftDuringReward_.clear();
}

// ---- the spot

GatheringSpot::GatheringSpot() = default;
GatheringSpot::~GatheringSpot() = default;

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
  equipment_ = std::make_unique<SpotEquipmentAndComsume>(InteractableObjectData, [self] {
    return self ? self->node : ::Lumaville::Node::Unknown;
  });
  validator_ = std::make_unique<ResourceValidator>(InteractableObjectData, equipment_.get(), node);
}

void GatheringSpot::InitGatheringSpot() {
  InteractableObjectByCondition::Register(WorldObjectId(), this);
  const BaseFurnitureObject* furniture = RefFurniture.Get();
  if (furniture == nullptr) return;
  InitInteractionState(furniture->UniqueId, 0);
}

void GatheringSpot::InitInteractionState(const std::string& furnitureId, int index) {
  lv::engine::Ref<GatheringSpot> self(this);
  interactionState_ = std::make_shared<InteractionGatheringState>(
      [self](bool isValidToSaveState) {
        if (self) self->ExecuteSpot(isValidToSaveState);
      },
      furnitureId, index);
}

std::string GatheringSpot::WorldObjectId() const {
  const BaseFurnitureObject* furniture = RefFurniture.Get();
  return furniture != nullptr ? furniture->UniqueId : FunctionId;
}

MatchOperationCode GatheringSpot::OpCode() const {
  return static_cast<MatchOperationCode>(InteractableObjectData ? InteractableObjectData->OpCode : 0);
}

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

bool GatheringSpot::ExecuteInteraction() {
  if (!CurrentExecuteChatacter) CurrentExecuteChatacter = MainCharacterControl::GetCharacter();
  lv::engine::Ref<GatheringSpot> self(this);
  const bool saves = InteractableObjectData && InteractableObjectData->IsSaveInteract;
  std::function<void()> ready = [self, saves] {
    if (!self) return;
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
  for (const lv::DateTimeOffset& time : nodeParameters) parameters.emplace_back(time);
  navigator->GoToNode(
      node,
      [self](NavigationNode* panel) {
        if (self) self->OnMinigameUiOpen(panel);
      },
      false, true, std::move(parameters));
}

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

void GatheringSpot::SetAnimationPos(lv::engine::Transform* animation, PublicMinigameRewardPopup* popup, Character* character) {
  static_cast<void>(animation);
  static_cast<void>(popup);
  CharacterAnimator* animator = character != nullptr ? character->Animator() : nullptr;
  if (animator != nullptr) animator->Flip(LookDirection);
}

void GatheringSpot::OnGatheringStateChange(GatheringState state) {
  const GatheringState told = node == ::Lumaville::Node::Fishing ? state : GatheringState::Waiting;
  SendMinigameState(told, OpCode(), static_cast<int>(LookDirection));
}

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
  std::shared_ptr<InteractionGatheringState> state = interactionState_;
  if (state) co_await state->SaveLeaveInteraction();
  if (!self) co_return;
  spotAnimationAndReward.ReturnLocalMinigameObject();
  SendMinigameState(GatheringState::Leave, OpCode(), kNoDirection);
  if (InteractableObjectData && InteractableObjectData->IsSaveInteract) {
    FurnitureInteractLeaveSendMessage(RefFurniture.Get(), "");
  }
  CurrentController = nullptr;
  CurrentExecuteChatacter = nullptr;
}

lv::engine::Task<void> GatheringSpot::ShowRewardPopupAsync(lv::engine::Ref<PublicMinigameRewardPopup> popup,
                                                           std::string rewardId, std::function<void()> onClose) {
  if (popup.Get() == spotAnimationAndReward.RewardPopup()) localRewards_.push_back(rewardId);
  if (!popup) co_return;
  co_await popup->ShowRewardAsync(rewardId, std::string(NodeName(node)), std::move(onClose));
}

void GatheringSpot::GenerateAndSetupForOnlinePlayer(const std::string& userId, GatheringState state, Character* character) {
  static_cast<void>(character);
  spotAnimationAndReward.SetRewardAndAnimationForOnlineUser(userId, transform());
  NoteOnlineState(userId, state);
}

lv::engine::Task<void> GatheringSpot::PlayEndAnimation(CharacterAnimator* characterAnimator) {
  if (endAnimationId.empty() || !characterAnimator) co_return;
  characterAnimator->PlayOneTimeAnimation(endAnimationId, nullptr, false);
  co_await lv::engine::Delay(endAnimationDurationMs);
}

lv::engine::Task<void> GatheringSpot::ShowRewardPopupForOnlinePlayer(std::string userId, std::string rewardId) {
  lv::engine::Ref<GatheringSpot> self(this);
  co_await lv::engine::SwitchToMainThread();
  if (!self) co_return;
  shownRewards_.emplace_back(userId, rewardId);
  MinigameObject pair;
  if (!spotAnimationAndReward.TryGetMinigameObjectByUserId(userId, pair) || !pair.RewardPopup) co_return;
  std::function<void()> noAction;
  co_await ShowRewardPopupAsync(pair.RewardPopup, rewardId, std::move(noAction));
}

void GatheringSpot::OnDestroy() {
  spotAnimationAndReward.ReturnAll(transform());
  if (BaseGatheringMinigameController* controller = CurrentController.Get()) controller->gatheringSpot = nullptr;
  InteractableObjectByCondition::OnDestroy();
}

// ---- the fishing spots' rod

FishingSpot::FishingSpot()
    : fishingAnimationRotate(lv::engine::Quaternion::Euler(90, -45, 0)),
      defaultRotate(lv::engine::Quaternion::Euler(30, -45, 0)) {}

void FishingSpot::SetRightDirection(lv::engine::Transform* popup) {
  if (popup == nullptr) return;
  popup->SetLocalScale({1, 1, 1});
  popup->SetRotation(lv::engine::Quaternion::identity());
}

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
  lv::engine::Ref<Character> player(character);
  lv::engine::MainThreadDispatcher::Enqueue([self, player, userId, state] {
    if (!self) return;
    MinigameObject* pair = self->spotAnimationAndReward.GetMinigameObjectByUserId(userId);
    if (pair == nullptr) return;
    FurnitureAnimation* rod = pair->MinigameAnimation.Get();
    if (rod != nullptr) self->SetAnimationPos(rod->transform(), pair->RewardPopup.Get(), player.Get());
    self->ShowRecieveStateChange(state, rod);
    if (rod == nullptr) return;
    const std::string shown = !rod->gameObject()->activeSelf()  ? std::string("hidden")
                              : rod->CurrentAnimation().empty() ? std::string("still")
                                                                : rod->CurrentAnimation();
    self->onlineRodLog_.emplace_back(userId, shown);
  });
}

void FishingSpot::PlayRod(FurnitureAnimation* rod, const lv::engine::Quaternion* rotation, int number, bool loop) const {
  if (rotation != nullptr) rod->transform()->SetLocalRotation(*rotation);
  rod->PlayAnimationState(number, loop);
}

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
  if (character != nullptr) animation->SetPosition(character->transform()->position() + animatorPoisition);
}

void LoykratongSpot::OnGatheringStateChange(GatheringState state) {
  FurnitureAnimation* rod = MinigameAnimation();
  if (rod == nullptr) return;
  switch (state) {
    case GatheringState::Waiting:
      rod->gameObject()->SetActive(false);
      SendMinigameState(state, OpCode(), static_cast<int>(LookDirection));
      break;
    case GatheringState::Playing:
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

}  // namespace Lumaville




namespace Lumaville {

namespace {

template <class T>
std::vector<T> Read(const boost::json::array& entries) {
  std::vector<T> items;
  for (const boost::json::value& entry : entries) {
    if (!entry.is_object()) continue;
    try {
      T item = lv::json::Read<T>(entry);
      if (!item.ItemId.empty()) items.push_back(std::move(item));
    } catch (const std::exception& e) {
      lv::engine::Debug::LogWarning(std::string("[Minigame] An entry of a minigame record is skipped: ") + e.what());
    }
  }
  return items;
}

std::vector<std::string> IdsOf(const std::vector<MinigameItemData>& items) {
  std::vector<std::string> ids;
  ids.reserve(items.size());
  for (const MinigameItemData& item : items) ids.push_back(item.ItemId);
  return ids;
}

}  // namespace

std::vector<MinigameItemData> MinigameItems::Equipments(const MinigameData& minigame) {
  return Read<MinigameItemData>(minigame.Equipments);
}

std::vector<MinigameItemData> MinigameItems::Baits(const MinigameData& minigame) {
  return Read<MinigameItemData>(minigame.Baits);
}

std::vector<MinigameReward> MinigameItems::Rewards(const MinigameData& minigame) {
  std::vector<MinigameReward> rewards;
  for (const boost::json::value& entry : minigame.Rewards) {
    if (!entry.is_object()) continue;
    try {
      MinigameReward reward = lv::json::Read<MinigameReward>(entry);
      if (!reward.itemId.empty()) rewards.push_back(std::move(reward));
    } catch (const std::exception& e) {
      lv::engine::Debug::LogWarning(std::string("[Minigame] A reward of a minigame record is skipped: ") + e.what());
    }
  }
  return rewards;
}

bool MinigameItems::HasSubinteractionLeft(const MinigameData& minigame) { return minigame.RequireEquipment; }
bool MinigameItems::HasSubinteractionRight(const MinigameData& minigame) { return minigame.RequireBait; }
bool MinigameItems::IsConsumeRightItem(const MinigameData& minigame) { return minigame.RequireBait; }
bool MinigameItems::IsConsumeStamina(const MinigameData& minigame) { return minigame.StaminaRequest > 0; }
bool MinigameItems::IsConsumeResource(const MinigameData& minigame) {
  return minigame.RequireBait || minigame.StaminaRequest > 0;
}

std::vector<std::string> MinigameItems::PossibleLeftButtonItemIds(const MinigameData& minigame) {
  return IdsOf(Equipments(minigame));
}

std::vector<std::string> MinigameItems::PossibleRightButtonItemIds(const MinigameData& minigame) {
  return IdsOf(Baits(minigame));
}

std::string MinigameItems::DefaultLeftImageId(const MinigameData& minigame) {
  const std::vector<MinigameItemData> items = Equipments(minigame);
  return items.empty() ? std::string() : items.front().ItemId;
}

std::string MinigameItems::DefaultRightImageId(const MinigameData& minigame) {
  const std::vector<MinigameItemData> items = Baits(minigame);
  return items.empty() ? std::string() : items.front().ItemId;
}

}  // namespace Lumaville




namespace Lumaville {

namespace {

const char* SideName(ButtonSide side) { return side == ButtonSide::Right ? "Right" : "Left"; }

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// ---- SpotEquipmentAndComsume

namespace {

// The side panel's item button template from the content; null without a content system.
lv::engine::GameObject* SubItemButtonTemplate() {
  if (lv::services::content::ContentSystem::Current() == nullptr) return nullptr;
  return ResourcesHelper::LoadPrefabGameObject(std::string(SpotEquipmentAndComsume::SubItemButtonPath), "", true);
}

}  // namespace

SpotEquipmentAndComsume::SpotEquipmentAndComsume(std::shared_ptr<const InteractableObjectData> data,
                                                 std::function<::Lumaville::Node()> node)
    : data_(std::move(data)), node_(std::move(node)) {
  const MinigameData* minigame = Minigame();
  if (minigame == nullptr || !(MinigameItems::HasSubinteractionLeft(*minigame) || MinigameItems::HasSubinteractionRight(*minigame))) {
    return;
  }
  try {
    itemButtonTemplate_ = lv::engine::Ref<lv::engine::GameObject>(SubItemButtonTemplate());
    if (!itemButtonTemplate_) {
      // Without a content system (tools and tests) the registered factory makes this object's own
      // template, kept under an inactive holder.
      lv::engine::GameObject* holder = lv::engine::GameObject::Create("(minigame item button)");
      holder->SetActive(false);
      templateHolder_ = lv::engine::Ref<lv::engine::GameObject>(holder);
      itemButtonTemplate_ = lv::engine::Ref<lv::engine::GameObject>(
          lv::engine::PrefabRegistry::Instantiate(SubItemButtonPath, holder->transform()));
    }
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError(std::string("[Minigame] The side panel's item button could not be loaded: ") + e.what());
  }
}

SpotEquipmentAndComsume::~SpotEquipmentAndComsume() {
  if (lv::engine::GameObject* holder = templateHolder_.Get()) lv::engine::Object::Destroy(holder);
}

void SpotEquipmentAndComsume::OnClickItem(const std::string& itemId, ButtonSide side,
                                          const std::function<void(const std::string&)>& setImage,
                                          const std::function<void()>& hidePanel) {
  SetPreviousActiveItem(itemId, side);
  if (setImage) setImage(itemId);
  if (hidePanel) hidePanel();
}

bool SpotEquipmentAndComsume::IsEquipmentPanelOpened(CharacterControlPanel* panel) {
  if (panel == nullptr || !panel->IsLeftPanelActive()) return false;
  panel->HideLeftPanel();
  return true;
}

bool SpotEquipmentAndComsume::IsConsumePanelOpened(CharacterControlPanel* panel) {
  if (panel == nullptr || !panel->IsRightPanelActive()) return false;
  panel->HideRightPanel();
  return true;
}

void SpotEquipmentAndComsume::ShowEquipmentPanel(CharacterControlPanel* panel) {
  if (panel == nullptr) return;
  panel->ShowLeftPanel();
  panel->HideRightPanel();
}

void SpotEquipmentAndComsume::ShowConsumePanel(CharacterControlPanel* panel) {
  if (panel == nullptr) return;
  panel->ShowRightPanel();
  panel->HideLeftPanel();
}

void SpotEquipmentAndComsume::OnClickEquipment(CharacterControlPanel* panel) {
  if (panel == nullptr || IsEquipmentPanelOpened(panel)) return;
  ShowEquipmentPanel(panel);
  lv::engine::Transform* container = panel->SubInteractionLeftContainer();
  ClearButtons(container);
  CreateToolItemButtons(container, OwnedItemIds(ButtonSide::Left), ButtonSide::Left,
                        [panel](const std::string& id) { panel->SetSubInteractionLeftImage(id); },
                        [panel] { panel->HideLeftPanel(); });
}

void SpotEquipmentAndComsume::OnClickConsume(CharacterControlPanel* panel) {
  if (panel == nullptr || IsConsumePanelOpened(panel)) return;
  ShowConsumePanel(panel);
  lv::engine::Transform* container = panel->SubInteractionRightContainer();
  ClearButtons(container);
  CreateToolItemButtons(container, OwnedItemIds(ButtonSide::Right), ButtonSide::Right,
                        [panel](const std::string& id) { panel->SetSubInteractionRightImage(id); },
                        [panel] { panel->HideRightPanel(); });
}

void SpotEquipmentAndComsume::ClearButtons(lv::engine::Transform* container) {
  Pooling* pooling = Pooling::Instance();
  if (container == nullptr || pooling == nullptr) return;
  const int count = container->childCount();
  for (int i = 0; i < count && container->childCount() > 0; ++i) {
    lv::engine::GameObject* child = container->GetChild(0)->gameObject();
    if (auto* button = child->GetComponent<PublicMinigameSelectItemButton>()) button->ResetButton();
    // A child that is not a pooled button still leaves the container.
    pooling->ReturnObject(itemButtonTemplate_ ? itemButtonTemplate_->name() : child->name(), child);
  }
}

void SpotEquipmentAndComsume::CreateToolItemButtons(lv::engine::Transform* container, const std::vector<std::string>& owned,
                                                    ButtonSide side, std::function<void(const std::string&)> setImage,
                                                    std::function<void()> hidePanel) {
  Pooling* pooling = Pooling::Instance();
  const lv::engine::GameObject* prefab = itemButtonTemplate_.Get();
  if (container == nullptr || pooling == nullptr || prefab == nullptr) return;
  const std::string remembered = GetLastEquipItemId(side);
  // A press outlives nothing of the spot's: the choice goes to the store under the side's key.
  const std::string key = SideToolItemStringKey(side);
  for (const std::string& itemId : owned) {
    lv::engine::GameObject* taken = pooling->GetObjectUi(prefab->name(), prefab, container);
    auto* button = taken != nullptr ? taken->GetComponent<PublicMinigameSelectItemButton>() : nullptr;
    if (button == nullptr) continue;
    button->Initialize(itemId, side, [key, itemId, setImage, hidePanel] {
      LocalSaveManager& store = LocalSaveManager::Instance();
      if (store.IsInitialized()) store.Save(key, itemId);
      if (setImage) setImage(itemId);
      if (hidePanel) hidePanel();
    });
    if (itemId == remembered) button->Select();
  }
}

const MinigameData* SpotEquipmentAndComsume::Minigame() const { return data_ ? data_->MinigameData.get() : nullptr; }

std::string SpotEquipmentAndComsume::SideToolItemStringKey(ButtonSide side) const {
  const ::Lumaville::Node node = node_ ? node_() : ::Lumaville::Node::Unknown;
  return std::string(NodeName(node)) + "_" + SideName(side);
}

std::string SpotEquipmentAndComsume::RememberedOf(ButtonSide side) const {
  const MinigameData* minigame = Minigame();
  if (minigame == nullptr) return {};
  const std::vector<std::string> possible = side == ButtonSide::Left ? MinigameItems::PossibleLeftButtonItemIds(*minigame)
                                                                       : MinigameItems::PossibleRightButtonItemIds(*minigame);
  LocalSaveManager& store = LocalSaveManager::Instance();
  const std::optional<std::string> saved = store.IsInitialized() ? store.LoadString(SideToolItemStringKey(side)) : std::nullopt;
  if (!saved || saved->empty() || !Contains(possible, *saved)) return {};
  return *saved;
}

std::string SpotEquipmentAndComsume::GetLeftButtonItemId() const { return RememberedOf(ButtonSide::Left); }

std::string SpotEquipmentAndComsume::GetRightButtonItemId() const { return RememberedOf(ButtonSide::Right); }

std::string SpotEquipmentAndComsume::GetLastEquipItemId(ButtonSide side) const {
  switch (side) {
    case ButtonSide::Left: return GetLeftButtonItemId();
    case ButtonSide::Right: return GetRightButtonItemId();
  }
  return {};
}

void SpotEquipmentAndComsume::SetPreviousActiveItem(const std::string& itemId, ButtonSide side) {
  LocalSaveManager& store = LocalSaveManager::Instance();
  if (!store.IsInitialized()) return;
  store.Save(SideToolItemStringKey(side), itemId);
}

std::vector<std::string> SpotEquipmentAndComsume::OwnedItemIds(ButtonSide side) const {
  std::vector<std::string> owned;
  const MinigameData* minigame = Minigame();
  if (minigame == nullptr) return owned;
  const bool hasSide = side == ButtonSide::Left ? MinigameItems::HasSubinteractionLeft(*minigame)
                                                : MinigameItems::HasSubinteractionRight(*minigame);
  if (!hasSide) return owned;
  const std::vector<std::string> possible = side == ButtonSide::Left ? MinigameItems::PossibleLeftButtonItemIds(*minigame)
                                                                       : MinigameItems::PossibleRightButtonItemIds(*minigame);
  for (const std::string& id : possible) {
    if (PlayerData::Inventory.GetItemInstanceById(id) != nullptr && !Contains(owned, id)) owned.push_back(id);
  }
  return owned;
}

std::string SpotEquipmentAndComsume::ShownItemId(ButtonSide side) {
  const std::vector<std::string> owned = OwnedItemIds(side);
  if (owned.empty()) return {};
  const std::string remembered = GetLastEquipItemId(side);
  if (!remembered.empty() && Contains(owned, remembered)) return remembered;
  SetPreviousActiveItem(owned.front(), side);
  return owned.front();
}

std::string SpotEquipmentAndComsume::GetEquipmentItemId() { return ShownItemId(ButtonSide::Left); }

std::string SpotEquipmentAndComsume::GetConsumeItemId() { return ShownItemId(ButtonSide::Right); }

// ---- ResourceValidator

ResourceValidator::ResourceValidator(std::shared_ptr<const InteractableObjectData> data, SpotEquipmentAndComsume* equipment,
                                     ::Lumaville::Node node)
    : data_(std::move(data)), equipment_(equipment), node_(node) {}

std::string ResourceValidator::NotEnoughEquipmentKey(::Lumaville::Node node) {
  switch (node) {
    case ::Lumaville::Node::Fishing: return "noti_minigame_rod";
    case ::Lumaville::Node::Mining: return "noti_minigame_shovel";
    case ::Lumaville::Node::InsectCatching: return "noti_minigame_net";
    case ::Lumaville::Node::BirdWatching: return "noti_minigame_camera";
    case ::Lumaville::Node::SeaFishing: return "noti_minigame_harp";
    case ::Lumaville::Node::Stargazing: return "noti_minigame_star";
    default: return "data_item_error";
  }
}

std::string ResourceValidator::NotEnoughRightItemKey(::Lumaville::Node node) {
  switch (node) {
    case ::Lumaville::Node::Fishing: return "noti_minigame_bait";
    case ::Lumaville::Node::Loykratong: return "noti_minigame_loy";
    case ::Lumaville::Node::FightPirate: return "noti_minigame_bomb";
    default: return "data_item_error";
  }
}

void ResourceValidator::Notify(const std::string& key) {
  NavigatorState::ShowNotification(LocalizationSystem::GetText(key), true, true);
}

bool ResourceValidator::CheckEntry(const ResourceValidateData& entry) {
  if (!entry.IsEnable) return true;
  if (entry.ItemId.empty()) {
    Notify(entry.NotificationKey);
    return false;
  }
  std::int32_t amount = 0;
  bool isLocked = false;
  if (PlayerData::Inventory.IsItemAvailable(entry.ItemId, amount, isLocked, true, false)) return true;
  // A locked item: the inventory's own popup said so.
  if (isLocked) return false;
  Notify(entry.NotificationKey);
  return false;
}

bool ResourceValidator::VerifyResourceConsumptionAndHandleErrors() {
  const MinigameData* minigame = data_ ? data_->MinigameData.get() : nullptr;
  if (minigame == nullptr || equipment_ == nullptr) return false;
  const ResourceValidateData entries[] = {
      {MinigameItems::HasSubinteractionLeft(*minigame), equipment_->GetLeftButtonItemId(), NotEnoughEquipmentKey(node_)},
      {MinigameItems::HasSubinteractionRight(*minigame), equipment_->GetRightButtonItemId(), NotEnoughRightItemKey(node_)},
  };
  if (!MinigameItems::IsConsumeResource(*minigame)) return false;
  for (const ResourceValidateData& entry : entries) {
    if (!CheckEntry(entry)) return false;
  }
  if (MinigameItems::IsConsumeRightItem(*minigame)) return true;
  return ValidateStaminaConsume(minigame->StaminaRequest);
}

bool ResourceValidator::ValidateStaminaForConsumption(std::int32_t amount) {
  return PlayerHub::Stamina().CurrentStaminaAmount >= amount;
}

bool ResourceValidator::ValidateStaminaConsume(std::int32_t amount) {
  if (ValidateStaminaForConsumption(amount)) return true;
  Notify(StaminaErrorKey);
  return false;
}

}  // namespace Lumaville




namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Task;

namespace {

CharacterAnimator* AnimatorOf(const Ref<Character>& character) {
  return character ? character->Animator() : nullptr;
}

void Show(const Ref<lv::engine::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

// ---- the gameplay base

void BaseGatheringMinigameGameplay::Play(BaseGatheringMinigameController* owner) {
  controller = owner;
  isPlaying = true;
}

Task<void> BaseGatheringMinigameGameplay::DelayGather(Ref<BaseGatheringMinigameGameplay> self, float playedSeconds) {
  Show(self->tapParticle, true);
  co_await lv::engine::Delay(static_cast<int>(tapParticleSeconds * 1000));
  if (!self) co_return;
  if (playedSeconds < gameplayTime) {
    co_await lv::engine::Delay(static_cast<int>((gameplayTime - playedSeconds) * 1000));
    if (!self) co_return;
  }
  Show(self->tapParticle, false);
  if (BaseGatheringMinigameController* owner = self->controller.Get()) owner->Gather(self->isFever);
}

void BaseGatheringMinigameGameplay::GatherWhenTimeIsUp(float playedSeconds) {
  const float wait = playedSeconds < gameplayTime ? gameplayTime - playedSeconds : 0.0f;
  [](Ref<BaseGatheringMinigameGameplay> gameplay, int waitMs) -> Task<void> {
    co_await lv::engine::Delay(waitMs);
    if (!gameplay) co_return;
    if (BaseGatheringMinigameController* owner = gameplay->Controller()) owner->Gather(gameplay->isFever);
  }(Ref<BaseGatheringMinigameGameplay>(this), static_cast<int>(wait * 1000)).Forget();
}

// ---- fishing

void FishingGameplay::Setup() {
  value_ = StartValue;
  isFever = false;
  speedSign_ = true;
  time_ = 0;
  speed_ = lv::engine::Random::Range(DefaultSliderSpeed, 1.0f);
  SetupHitZone();
}

void FishingGameplay::SetupHitZone() {
  const float redX = DefaultRedZonePosX + lv::engine::Random::Range(0.0f, std::max(0.0f, barWidth - DefaultRedZonePosX - redZoneWidth));
  const float fill = lv::engine::Random::Range(StartFillSlider, 1.0f);
  const float hitX = lv::engine::Random::Range(redX, redX + fill * redZoneWidth);
  const float half = hitZoneWidth * 0.5f + handleWidth / 3.0f;
  preferedValue_ = lv::engine::Vector2(hitX - half, hitX + half);
}

void FishingGameplay::OnTapArea() { EndMinigame(true); }

void FishingGameplay::Update() {
  if (!isPlaying) return;
  const float dt = lv::engine::Time::DeltaTime();
  time_ += dt;
  value_ = std::clamp(value_ + (speedSign_ ? speed_ : -speed_) * dt, 0.0f, 1.0f);
  if (value_ >= 1.0f) speedSign_ = !speedSign_;
  if (value_ <= 0.0f && !speedSign_) {
    speedSign_ = !speedSign_;
    EndMinigame(false);
  }
}

void FishingGameplay::EndMinigame(bool tapped) {
  if (!isPlaying) return;
  isPlaying = false;
  isFever = tapped && IsInsideWindow();
  if (BaseGatheringMinigameController* owner = Controller()) owner->ChangeGatheringState(GatheringState::Ending);
  DelayGather(Ref<BaseGatheringMinigameGameplay>(this), time_).Forget();
}

// ---- mining

void MiningGameplay::Setup() {
  isFever = true;
  elapsed_ = 0;
  playTime_ = gameplayTime;
  currentPlayStarIndex_ = 0;
}

void MiningGameplay::Play(BaseGatheringMinigameController* owner) {
  controller = owner;
  isPlaying = true;
}

float MiningGameplay::Ratio() const {
  if (currentPlayStarIndex_ >= starNum) return 0;
  const float started = elapsed_ - currentPlayStarIndex_ * waitNextStep;
  if (started <= 0) return startScale;
  return std::max(0.0f, startScale * (1.0f - started / starTime));
}

void MiningGameplay::OnTapArea() { Strike(); }

void MiningGameplay::Strike() {
  if (!CurrentStarStarted()) return;
  ++currentPlayStarIndex_;
  if (currentPlayStarIndex_ < starNum) return;
  isPlaying = false;
  const float wait = (playTime_ > 0 ? playTime_ : 0.0f) + 0.5f;
  Ref<BaseGatheringMinigameGameplay> self(this);
  [](Ref<BaseGatheringMinigameGameplay> gameplay, int waitMs) -> Task<void> {
    co_await lv::engine::Delay(waitMs);
    if (!gameplay) co_return;
    if (BaseGatheringMinigameController* owner = gameplay->Controller()) owner->Gather(gameplay->isFever);
  }(self, static_cast<int>(wait * 1000)).Forget();
}

void MiningGameplay::Update() {
  if (!isPlaying) return;
  const float dt = lv::engine::Time::DeltaTime();
  elapsed_ += dt;
  if (CurrentStarStarted() && Ratio() <= minimunRatio) {
    isFever = false;
    Strike();
  }
  playTime_ -= dt;
}

// ---- bird watching

void BirdGameplay::MakeParts() {
  using lv::engine::GameObject;
  using lv::engine::RectTransform;
  auto part = [this](const char* name, lv::engine::Vector2 size) {
    GameObject* object = GameObject::Create(name);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetParent(transform(), false);
    rect->SetSizeDelta(size);
    return rect;
  };
  if (!birdTransform) {
    birdTransform = part("Bird", {birdWidth, birdWidth * 0.75f});
    GameObject* bird = birdTransform->gameObject();
    bird->SetTag(lv::engine::Tags::NameToTag(tagToDetect));
    bird->AddComponent<lv::engine::BoxCollider2D>()->size = birdTransform->rect().size();
  }
  if (!frameTransform) frameTransform = part("CameraFrame", {frameWidth, frameWidth * 0.75f});
  if (!boxCollider2D) {
    boxCollider2D = gameObject()->AddComponent<lv::engine::BoxCollider2D>();
    boxCollider2D->size = frameTransform->rect().size();
    boxCollider2D->isTrigger = true;
  }
}

float BirdGameplay::AreaWidth() const {
  const auto* rect = dynamic_cast<const lv::engine::RectTransform*>(transform());
  const float width = rect != nullptr ? rect->rect().width : 0.0f;
  return width > 0 ? width : areaWidth;
}

float BirdGameplay::BirdX() const { return birdTransform ? birdTransform->anchoredPosition().x : 0.0f; }

float BirdGameplay::FrameX() const { return frameTransform ? frameTransform->anchoredPosition().x : 0.0f; }

void BirdGameplay::PlaceFrame(float randomMultiply) {
  MakeParts();
  randomMultiply_ = randomMultiply;
  const float x = AreaWidth() * 0.5f * randomMultiply;
  frameTransform->SetAnchoredPosition({x, frameTransform->anchoredPosition().y});
  boxCollider2D->offset = lv::engine::Vector2(x, boxCollider2D->offset.y);
}

void BirdGameplay::Setup() {
  MakeParts();
  isFever = false;
  time_ = 0;
  // The bird's flag is left to the trigger: a bird placed where it already overlaps the frame (the
  // last round ended in it) stays in without a new entry.
  const float w = AreaWidth();
  birdTransform->SetAnchoredPosition({w * 0.25f, birdTransform->anchoredPosition().y});
  birdAnimation_ = flyingBirdAnimationName;
  distance_ = w * 0.5f;
  speed_ = -distance_ / gameplayTime;
  previousWidth_ = w;
  PlaceFrame(lv::engine::Random::Range(-0.4f, 0.4f));
}

void BirdGameplay::OnTriggerEnter2D(lv::engine::Collider2D& other) {
  if (other.gameObject()->tag() == lv::engine::Tags::NameToTag(tagToDetect)) birdIn_ = true;
}

void BirdGameplay::OnTriggerExit2D(lv::engine::Collider2D& other) {
  if (other.gameObject()->tag() == lv::engine::Tags::NameToTag(tagToDetect)) birdIn_ = false;
}

void BirdGameplay::OnTapArea() {
  if (!isPlaying) return;
  birdAnimation_ = birdIn_ ? goodEndAnimationName : badEndAnimationName;
  isFever = birdIn_;
  End();
}

void BirdGameplay::Update() {
  if (!isPlaying || !birdTransform) return;
  if (AreaWidth() != previousWidth_) PlaceFrame(randomMultiply_);
  const float dt = lv::engine::Time::DeltaTime();
  const lv::engine::Vector2 at = birdTransform->anchoredPosition();
  birdTransform->SetAnchoredPosition({at.x + speed_ * dt, at.y});
  time_ += dt;
  if (time_ < gameplayTime) return;
  isFever = false;
  End();
}

void BirdGameplay::End() {
  isPlaying = false;
  GatherWhenTimeIsUp(time_);
}

// ---- insect catching

void InsectCatchingGameplay::Setup() {
  isFever = false;
  time_ = gameplayTime;
  insectX_ = -areaWidth * 0.25f;
  speed_ = (areaWidth * 0.5f) / gameplayTime;
  trapX_ = areaWidth * 0.5f * lv::engine::Random::Range(-0.4f, 0.4f);
}

void InsectCatchingGameplay::OnTapArea() {
  if (!isPlaying) return;
  End(true);
}

void InsectCatchingGameplay::Update() {
  if (!isPlaying) return;
  const float dt = lv::engine::Time::DeltaTime();
  insectX_ += speed_ * dt;
  if (time_ <= 0) {
    End(false);
    return;
  }
  time_ -= dt;
}

void InsectCatchingGameplay::End(bool tested) {
  isPlaying = false;
  isFever = tested && InReach();
  // The trap closes for 0.5 s, then the tap effect and the verdict.
  Ref<BaseGatheringMinigameGameplay> self(this);
  [](Ref<BaseGatheringMinigameGameplay> gameplay, int waitMs) -> Task<void> {
    co_await lv::engine::Delay(waitMs);
    if (!gameplay) co_return;
    co_await DelayGather(gameplay, gameplayTime);
  }(self, static_cast<int>(endAnimationTime * 1000)).Forget();
}

// ---- fill bar

void FillBarGameplay::Setup() {
  isFever = false;
  fill_ = 1;
  time_ = 0;
}

void FillBarGameplay::Update() {
  if (!isPlaying) return;
  fill_ = time_ / gameplayTime;
  time_ += lv::engine::Time::DeltaTime();
  if (time_ < gameplayTime) return;
  isPlaying = false;
  if (BaseGatheringMinigameController* owner = Controller()) owner->Gather(false);
}

// ---- the effect over the character

void CharacterMinigameEffect::Set(Character* character, const std::string& effectName, lv::engine::Vector3 offset,
                                  lv::engine::Vector3 scale) {
  if (character == nullptr) return;
  Remove(character);
  lv::engine::GameObject* effect = ParticleFactory::GenerateParticle(effectName, offset, character->transform(), scale);
  if (effect == nullptr) return;
  auto* holder = character->GetComponent<CharacterMinigameEffect>();
  if (holder == nullptr) holder = character->gameObject()->AddComponent<CharacterMinigameEffect>();
  holder->effect_ = effect;
  holder->name_ = effectName;
}

void CharacterMinigameEffect::Remove(Character* character) {
  auto* holder = character != nullptr ? character->GetComponent<CharacterMinigameEffect>() : nullptr;
  if (holder == nullptr) return;
  if (lv::engine::GameObject* effect = holder->effect_.Get()) lv::engine::Object::Destroy(effect);
  holder->effect_ = nullptr;
  holder->name_.clear();
}

std::string CharacterMinigameEffect::Current(const Character* character) {
  const auto* holder = character != nullptr ? character->GetComponent<CharacterMinigameEffect>() : nullptr;
  return holder != nullptr && holder->effect_ ? holder->name_ : std::string();
}

// ---- sea fishing

void SeaFishingInput::OnPointerDown(lv::engine::ui::PointerEventData& eventData) {
  static_cast<void>(eventData);
  Press();
}

void SeaFishingInput::OnPointerUp(lv::engine::ui::PointerEventData& eventData) {
  static_cast<void>(eventData);
  Release();
}

void SeaFishingInput::Press() {
  IsMouseDown = true;
  IsMouseDownPerLoop = true;
}

SeaFishingInput* SeaFishingGameplay::Input() {
  if (!seaFishingInput && gameObject() != nullptr) {
    seaFishingInput = gameObject()->GetComponent<SeaFishingInput>();
    if (!seaFishingInput) seaFishingInput = gameObject()->AddComponent<SeaFishingInput>();
  }
  return seaFishingInput.Get();
}

void SeaFishingGameplay::Setup() {
  Dispose();
  isFever = false;
  Show(tapParticle, false);
  starX_ = StartBarPosX;
  totalTime_ = 0;
  state_ = State::Idle;
  if (SeaFishingInput* input = Input()) input->IsMouseDownPerLoop = false;
  holdTime_ = 0;
  barTime_ = 0;
  barFill_ = 1;
  barWidth_ = lv::engine::Random::Range(BarMinSize, BarMaxSize);
  canvasWidth_ = 0;
}

void SeaFishingGameplay::Play(BaseGatheringMinigameController* owner) {
  controller = owner;
  if (Character* own = MainCharacterControl::GetCharacter()) playerCharacter = own;
  CharacterMinigameEffect::Set(playerCharacter.Get(), PlayEffectName, {0, 1.2f, 0}, {1, 1, 1});
  StartMovePhase();
}

void SeaFishingGameplay::OnDestroy() {
  Dispose();
  // A panel gone during the round takes the song with it.
  if (isPlaying) CharacterMinigameEffect::Remove(playerCharacter.Get());
  BaseGatheringMinigameGameplay::OnDestroy();
}

void SeaFishingGameplay::StartMovePhase() {
  Dispose();
  isPlaying = true;
  state_ = State::Move;
  movingActive_ = true;
  // Whole milliseconds of a draw in [0, 0.25] s.
  startDelay_ = static_cast<float>(static_cast<int>(lv::engine::Random::Range(0.0f, MaxDelayOnStart) * 1000)) / 1000.0f;
}

void SeaFishingGameplay::StartHoldPhase() {
  Dispose();
  state_ = State::Hold;
  starX_ = -std::abs(noteX);
  holdingActive_ = true;
}

void SeaFishingGameplay::StepMovePhase(float dt) {
  if (!movingActive_) return;
  if (startDelay_ > 0) {
    startDelay_ -= dt;
    return;
  }
  if (!isPlaying) {
    StopLoop();
    return;
  }
  if (areaWidth != canvasWidth_) {
    canvasWidth_ = areaWidth;
    multiply_ = lv::engine::Random::Range(1.0f, 3.0f);
    speed_ = -std::abs(noteX * multiply_);
  }
  starX_ += speed_ * dt;
  totalTime_ += dt;
  if (totalTime_ >= MovePhaseTime / multiply_) StartHoldPhase();
}

void SeaFishingGameplay::StepHoldPhase(float dt) {
  if (!holdingActive_) return;
  barFill_ -= dt;
  totalTime_ += dt;
  barTime_ += dt;
  if (barFill_ <= 0) SetFeverAndEndMinigame(barTime_ > 0 && holdTime_ / barTime_ >= FeverHoldShare);
}

void SeaFishingGameplay::Update() {
  const float dt = lv::engine::Time::DeltaTime();
  if (!isPlaying) {
    Dispose();
    return;
  }
  SeaFishingInput* input = Input();
  if (input != nullptr && input->IsMouseDownPerLoop) {
    if (input->IsMouseDown) {
      if (state_ == State::Hold) {
        Show(holdParticleObject, true);
        holdTime_ += dt;
      } else if (state_ == State::Move) {
        if (IsTapOnArea()) {
          StartHoldPhase();
        } else {
          // A press beside the note fails the round.
          SetFeverAndEndMinigame(false);
          return;
        }
      }
    } else if (state_ == State::Hold) {
      Show(holdParticleObject, false);
      state_ = State::Fail;
    }
  }
  StepMovePhase(dt);
  StepHoldPhase(dt);
}

void SeaFishingGameplay::SetFeverAndEndMinigame(bool fever) {
  isFever = fever;
  EndMinigame();
}

void SeaFishingGameplay::EndMinigame() {
  if (!isPlaying) return;
  Dispose();
  state_ = State::Idle;
  isPlaying = false;
  Show(tapParticle, true);
  Show(holdParticleObject, false);
  CharacterMinigameEffect::Remove(playerCharacter.Get());
  GatherWhenTimeIsUp(totalTime_);
}

void SeaFishingGameplay::ScriptTurn(bool fever) {
  SeaFishingInput* input = Input();
  if (input == nullptr) return;
  if (!isPlaying) {
    input->Release();
    return;
  }
  if (state_ != State::Move || input->IsMouseDown) return;
  if (IsTapOnArea() == fever) input->Press();
}

// ---- the controller

void BaseGatheringMinigameController::WhenOpen() {
  happyAnimationId = DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Happy, AvatarAnimationSubtype::None);
  sadAnimationId = DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Sad, AvatarAnimationSubtype::None);
  NavigationNode::WhenOpen();
}

void BaseGatheringMinigameController::SetFacingDirection() {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? AnimatorOf(spot->MainCharacter) : nullptr;
  if (animator != nullptr) animator->Flip(spot->LookDirection);
}

void BaseGatheringMinigameController::StartGather() { StartGatherAsync().Forget(); }

void BaseGatheringMinigameController::PlayStartAnimation() {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? AnimatorOf(spot->CurrentExecuteChatacter) : nullptr;
  if (animator == nullptr) return;
  if (!spot->startAnimationId.empty()) animator->PlayOneTimeAnimation(spot->startAnimationId, nullptr, false);
  Character* character = spot->CurrentExecuteChatacter.Get();
  if (character != nullptr && character->Control() != nullptr && !spot->idleAnimationId.empty()) {
    character->Control()->AnimationController().SetExecuteAnimation(spot->idleAnimationId);
  }
}

Task<void> BaseGatheringMinigameController::StartGatherAsync() {
  Ref<BaseGatheringMinigameController> self = Self();
  if (!gatheringSpot || isClosed) co_return;
  PlayStartAnimation();
  SetFacingDirection();
  ChangeGatheringState(GatheringState::Waiting);
  if (gameplay) gameplay->SetupTapOverUIException();
  co_await lv::engine::Delay(WaitTime);
  if (!self || !gatheringSpot || isClosed) co_return;
  StartMinigame();
}

void BaseGatheringMinigameController::StartMinigame() {
  BaseGatheringMinigameGameplay* play = gameplay.Get();
  if (play == nullptr) return;
  play->Setup();
  ChangeGatheringState(GatheringState::Playing);
  play->Play(this);
}

void BaseGatheringMinigameController::Gather(bool fever) {
  isFever = fever;
  SendEndMinigameAsync(fever).Forget();
}

MinigameRequest BaseGatheringMinigameController::BuildRequest(bool fever) const {
  MinigameRequest request;
  const auto& club = PlayerData::ClubInfo();
  request.groupId = club ? club->ClubUid : std::string();
  const ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot != nullptr) {
    request.spotId = spot->FunctionId;
    if (SpotEquipmentAndComsume* equipment = spot->Equipment()) {
      request.equipmentId = equipment->GetLeftButtonItemId();
      request.baitId = equipment->GetRightButtonItemId();
    }
  }
  request.isFever = fever;
  return request;
}

Task<void> BaseGatheringMinigameController::SendEndMinigameAsync(bool fever) {
  Ref<BaseGatheringMinigameController> self = Self();
  MinigameRequest request = BuildRequest(fever);
  CommonResponse answer = co_await NetworkService::SendAndReceiveRpcAsync<CommonResponse>(eNetworkApi::RpcDoMinigame, request);
  if (!self) co_return;
  co_await ReceiveServerResponse(std::move(answer));
}

Task<void> BaseGatheringMinigameController::ReceiveServerResponse(CommonResponse answer) {
  Ref<BaseGatheringMinigameController> self = Self();
  if (!answer.RewardSetData) {
    OnClose();
    co_return;
  }
  std::shared_ptr<RewardSetData> rewardSet = answer.RewardSetData;
  PlayerData::UpdatePlayerInfoData(std::move(answer.PlayerInfo), rewardSet);
  // The club's share of the round.
  ClubManager::Instance().PlayerClub().UpdateFromClubReward(answer.ClubRewardSet);
  co_await OnGetRewardId(rewardSet);
  if (!self) co_return;
  const ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  lv::engine::Debug::Log(std::string("[Analytics] ActivityGame ") + std::string(NodeName(spot != nullptr ? spot->node : Node::Unknown)) +
                         (isFever ? " fever" : ""));
}

Task<void> BaseGatheringMinigameController::OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) {
  Ref<BaseGatheringMinigameController> self = Self();
  std::string itemId;
  if (rewardSet && rewardSet->Items && !rewardSet->Items->empty()) itemId = rewardSet->Items->begin()->first;
  const std::shared_ptr<const RawItemData> item =
      itemId.empty() ? nullptr : GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId);
  if (item == nullptr) {
    lv::engine::Debug::LogWarning("[Minigame] The reward item \"" + itemId + "\" is not known; the panel closes");
    OnClose();
    co_return;
  }
  lastRewardId = itemId;
  ChangeGatheringState(GatheringState::Reward);
  const std::int32_t tier = item->masterItem.tier;
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? AnimatorOf(spot->CurrentExecuteChatacter) : nullptr;
  if (animator != nullptr) animator->PlayOneTimeAnimation(tier < 1 ? sadAnimationId : happyAnimationId, nullptr, true);
  SendRewardState(itemId, tier > 0, itemId);
  if (spot != nullptr) co_await ShowRewardAsync(itemId);
  if (!self) co_return;
  if (isFever) Show(feverText, true);
  co_await lv::engine::Delay(DelayShowResult);
  if (!self) co_return;
  Show(feverText, false);
  RewardSetDisplay::ShowRewardFromData(*rewardSet);
  co_await lv::engine::Delay(DelayShowResult);
  if (!self) co_return;
  spot = gatheringSpot.Get();
  ResourceValidator* validator = spot != nullptr ? spot->Validator() : nullptr;
  if (validator != nullptr && validator->VerifyResourceConsumptionAndHandleErrors()) {
    StartGatherAsync().Forget();
  } else {
    OnClose();
  }
}

Task<void> BaseGatheringMinigameController::ShowRewardAsync(std::string itemId) {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot == nullptr) co_return;
  Ref<PublicMinigameRewardPopup> popup(spot->spotAnimationAndReward.RewardPopup());
  std::function<void()> noAction;
  co_await spot->ShowRewardPopupAsync(popup, std::move(itemId), std::move(noAction));
}

void BaseGatheringMinigameController::SendRewardState(const std::string& itemId, bool isGood, const std::string& rewardText) {
  static_cast<void>(itemId);
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  Character* character = spot != nullptr ? spot->CurrentExecuteChatacter.Get() : nullptr;
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (control == nullptr) return;
  MatchData data;
  data[OperationHashKey::State] = MatchValue::Of(static_cast<int>(gatheringState));
  data[OperationHashKey::Value1] = MatchValue::Of(isGood);
  data[OperationHashKey::Reward] = MatchValue::Of(rewardText);
  data[OperationHashKey::WorldObjectId] = MatchValue::Of(spot->WorldObjectId());
  control->MinigameSendRecieve(spot->OpCode(), std::move(data), character->UserId);
}

void BaseGatheringMinigameController::ChangeGatheringState(GatheringState state) {
  if (!gameplay) return;
  gatheringState = state;
  lv::engine::GameObject* close = closeButton != nullptr ? closeButton->gameObject() : nullptr;
  switch (state) {
    case GatheringState::Idle:
      Show(gameplay->gameplayInterface, false);
      if (close != nullptr) close->SetActive(true);
      break;
    case GatheringState::Waiting:
      Show(gameplay->gameplayInterface, false);
      Show(feverText, false);
      if (close != nullptr) close->SetActive(true);
      break;
    case GatheringState::Playing:
      Show(gameplay->gameplayInterface, true);
      if (close != nullptr) close->SetActive(false);
      break;
    case GatheringState::Reward:
      Show(gameplay->gameplayInterface, false);
      if (close != nullptr) close->SetActive(false);
      break;
    default:
      break;
  }
  if (::Lumaville::GatheringSpot* spot = gatheringSpot.Get()) spot->OnGatheringStateChange(state);
}

void BaseGatheringMinigameController::OnClose() {
  if (isClosed) return;
  isClosed = true;
  if (closeButton != nullptr) closeButton->SetInteractable(false);
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  Character* character = spot != nullptr ? spot->CurrentExecuteChatacter.Get() : nullptr;
  if (character != nullptr && character->Control() != nullptr) {
    const std::string idle = character->Control()->GetMoveAnimationData().IdleFrontAnimationId;
    if (CharacterAnimator* animator = character->Animator(); animator != nullptr && !idle.empty()) {
      animator->PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Skipped, true, false);
    }
  }
  ChangeGatheringState(GatheringState::Idle);
  if (gameplay) gameplay->isPlaying = false;
  if (spot != nullptr) spot->OnPlayerLeaveMinigame().Forget();
  gatheringSpot = nullptr;
  TryCloseMinigamePanel();
}

void BaseGatheringMinigameController::TryCloseMinigamePanel() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr || navigator->IsStackEmpty()) return;
  if (navigator->GetCurrentNode().nodeObject != this) return;
  navigator->Back();
}

void BaseGatheringMinigameController::SetCanvasForChatPanel() {
  if (isSetCanvasForChat) return;
  lv::engine::RectTransform* rect = rectTransform.Get();
  if (rect == nullptr) return;
  const float width = rect->rect().width;
  if (width > 0) rect->SetAnchorMax({(width - ChatPanelWidth) / width, 1});
  isSetCanvasForChat = true;
}

void BaseGatheringMinigameController::SetDefaultCanvasSize() {
  if (!isSetCanvasForChat) return;
  if (lv::engine::RectTransform* rect = rectTransform.Get()) rect->SetAnchorMax({1, 1});
  isSetCanvasForChat = false;
}

// ---- fishing and the float festival

void FishingController::SetFacingDirection() {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot == nullptr) return;
  spot->LookDirection = FacingDirection::ForwardRight;
  BaseGatheringMinigameController::SetFacingDirection();
}

Task<void> FishingController::OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) {
  Ref<BaseGatheringMinigameController> self = Self();
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot == nullptr) co_return;
  co_await spot->PlayEndAnimation(AnimatorOf(spot->CurrentExecuteChatacter));
  if (!self) co_return;
  co_await BaseGatheringMinigameController::OnGetRewardId(std::move(rewardSet));
}

void LoykratongController::SetFacingDirection() {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot == nullptr) return;
  spot->LookDirection = FacingDirection::ForwardLeft;
  BaseGatheringMinigameController::SetFacingDirection();
}

void LoykratongController::PlayStartAnimation() {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? AnimatorOf(spot->CurrentExecuteChatacter) : nullptr;
  if (animator == nullptr || spot->startAnimationId.empty()) return;
  lv::engine::Ref<CharacterAnimator> playing(animator);
  const std::string idle = spot->idleAnimationId;
  animator->PlayOneTimeAnimation(
      spot->startAnimationId,
      [playing, idle] {
        if (playing && !idle.empty()) playing->PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Skipped, false, false);
      },
      false);
}

MinigameRequest LoykratongController::BuildRequest(bool fever) const {
  MinigameRequest request = BaseGatheringMinigameController::BuildRequest(fever);
  request.equipmentId.clear();
  return request;
}

// ---- the Songkran splash

void SongkranGameplay::Setup() {
  isFever = false;
  progress_ = 0;
}

void SongkranGameplay::Update() {
  if (!isPlaying) return;
  progress_ += lv::engine::Time::DeltaTime() * SpeedMultiplier / GameplayDuration;
  if (progress_ < MaxSimplifiedValue) return;
  isPlaying = false;
  Ref<BaseGatheringMinigameGameplay> self(this);
  [](Ref<BaseGatheringMinigameGameplay> gameplay) -> Task<void> {
    co_await lv::engine::Delay(500);
    if (!gameplay) co_return;
    if (BaseGatheringMinigameController* owner = gameplay->Controller()) owner->Gather(false);
  }(self).Forget();
}

bool SongkranController::IsInWindow() const { return hasWindow && TimeUtils::IsNowInRange(start, end); }

void SongkranController::WhenOpen() {
  if (initParameters.size() >= 2) {
    const auto* from = std::any_cast<lv::DateTimeOffset>(&initParameters[0]);
    const auto* to = std::any_cast<lv::DateTimeOffset>(&initParameters[1]);
    if (from != nullptr && to != nullptr) {
      start = *from;
      end = to->AddSeconds(-5);
      hasWindow = true;
    }
  }
  if (IsInWindow()) {
    BaseGatheringMinigameController::WhenOpen();
    return;
  }
  NavigatorState::ShowNotification(LocalizationSystem::GetText(NotActiveKey), true, true);
  OnClose();
}

Task<void> SongkranController::SendEndMinigameAsync(bool fever) {
  static_cast<void>(fever);
  Ref<BaseGatheringMinigameController> self = Self();
  MinigameRequest request = BaseGatheringMinigameController::BuildRequest(false);
  request.equipmentId.clear();
  request.baitId.clear();
  CommonResponse answer =
      co_await NetworkService::SendAndReceiveRpcAsync<CommonResponse>(eNetworkApi::RpcEventSongkranSplash, request);
  if (!self) co_return;
  co_await ReceiveServerResponse(std::move(answer));
}

Task<void> SongkranController::OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) {
  static_cast<void>(rewardSet);
  Ref<BaseGatheringMinigameController> self = Self();
  ChangeGatheringState(GatheringState::Reward);
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot != nullptr) co_await spot->PlayEndAnimation(AnimatorOf(spot->CurrentExecuteChatacter));
  if (!self) co_return;
  co_await lv::engine::Delay(DelayEndRound);
  if (!self) co_return;
  if (!IsInWindow()) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText(NotActiveKey), true, true);
    OnClose();
    co_return;
  }
  spot = gatheringSpot.Get();
  ResourceValidator* validator = spot != nullptr ? spot->Validator() : nullptr;
  if (validator != nullptr && validator->VerifyResourceConsumptionAndHandleErrors()) {
    StartGather();
  } else {
    OnClose();
  }
}

// ---- the pirate fight

Tools::TimeSchedule FightPirateSpot::ShipSchedule() { return FightPirateEvent::ShipSchedule(); }

bool FightPirateSpot::IsInSchedule(const lv::DateTimeOffset& now) { return FightPirateEvent::IsInSchedule(now); }

bool FightPirateSpot::ExecuteInteraction() {
  TimeSchedule = FightPirateEvent::ShipSchedule();
  if (TimeSchedule.IsWithinSchedule(TimeUtils::ClientNowOrOverride())) return GatheringSpot::ExecuteInteraction();
  OnEventEnd();
  return true;
}

void FightPirateSpot::OnEventEnd() {
  LevelController* level = LevelController::Current();
  ::Lumaville::SegmentSpawner* spawner = level != nullptr ? level->RoomManager.SegmentSpawner() : nullptr;
  if (spawner != nullptr) {
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    for (BaseFurnitureObject* furniture : spawner->FurnitureManager().GetAllTrackedObjects()) {
      if (furniture == nullptr) continue;
      const std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(furniture->ItemId);
      if (!raw || raw->masterItem.ItemFunction().SubItemFunction != Function::SubItemFunction::pirateship) continue;
      lv::engine::Transform* model = furniture->ModelTransform();
      lv::engine::GameObject* holder = model != nullptr ? model->gameObject() : furniture->gameObject();
      if (PirateShip* ship = holder != nullptr ? holder->GetComponent<PirateShip>() : nullptr) ship->SetActive(false);
      break;
    }
  }
  NavigatorState::ShowNotification(LocalizationSystem::GetEventMenuLocalized(FleeKey), true, false);
}

void FightPirateSpot::OnGatheringStateChange(GatheringState state) {
  SendMinigameState(state, OpCode(), static_cast<int>(LookDirection));
}

Task<void> FightPirateController::OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) {
  static_cast<void>(rewardSet);
  Ref<BaseGatheringMinigameController> self = Self();
  ChangeGatheringState(GatheringState::Reward);
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? AnimatorOf(spot->CurrentExecuteChatacter) : nullptr;
  if (animator != nullptr) animator->PlayOneTimeAnimation(happyAnimationId, nullptr, true);
  SendRewardState(std::string(), true, " ");
  co_await lv::engine::Delay(DelayMs);
  if (!self) co_return;
  spot = gatheringSpot.Get();
  ResourceValidator* validator = spot != nullptr ? spot->Validator() : nullptr;
  const bool resources = validator != nullptr && validator->VerifyResourceConsumptionAndHandleErrors();
  auto* pirate = dynamic_cast<FightPirateSpot*>(spot);
  const bool inSchedule = pirate != nullptr ? pirate->TimeSchedule.IsWithinSchedule(TimeUtils::ClientNowOrOverride())
                                            : FightPirateSpot::IsInSchedule(TimeUtils::Now());
  if (!inSchedule) {
    if (pirate != nullptr) pirate->OnEventEnd();
    // A new player is shown the working guide as the fight ends.
    TutorialController::CheckWorkingGuideTutorial().Forget();
    OnClose();
  } else if (resources) {
    StartGather();
  } else {
    TutorialController::CheckWorkingGuideTutorial().Forget();
    OnClose();
  }
}

// ---- the panels

namespace {

template <class Controller, class Gameplay>
lv::engine::GameObject* BuildPanel(Node node) {
  using lv::engine::GameObject;
  using lv::engine::RectTransform;
  GameObject* root = GameObject::Create(std::string(NodeName(node)));
  auto* rootRect = root->AddComponent<RectTransform>();
  rootRect->SetAnchorMin({0, 0});
  rootRect->SetAnchorMax({1, 1});
  rootRect->SetSizeDelta({0, 0});
  auto* controller = root->AddComponent<Controller>();
  controller->rectTransform = rootRect;
  // The gameplay's area covers the panel (and narrows with it for the chat).
  GameObject* play = GameObject::Create("Gameplay");
  auto* playRect = play->AddComponent<RectTransform>();
  playRect->SetParent(rootRect, false);
  playRect->SetAnchorMin({0, 0});
  playRect->SetAnchorMax({1, 1});
  playRect->SetSizeDelta({0, 0});
  auto* gameplay = play->AddComponent<Gameplay>();
  controller->gameplay = gameplay;
  GameObject* ui = GameObject::Create("Interface");
  auto* uiRect = ui->AddComponent<RectTransform>();
  uiRect->SetParent(play->GetComponent<RectTransform>(), false);
  uiRect->SetSizeDelta({900, 120});
  ui->AddComponent<lv::engine::ui::Image>()->SetColor({0.1f, 0.3f, 0.5f, 0.9f});
  gameplay->gameplayInterface = ui;
  ui->SetActive(false);
  GameObject* particle = GameObject::Create("TapParticle");
  particle->AddComponent<RectTransform>()->SetParent(rootRect, false);
  particle->SetActive(false);
  gameplay->tapParticle = particle;
  GameObject* fever = GameObject::Create("Fever");
  fever->AddComponent<RectTransform>()->SetParent(rootRect, false);
  fever->SetActive(false);
  controller->feverText = fever;
  GameObject* close = GameObject::Create("Close");
  auto* closeRect = close->AddComponent<RectTransform>();
  closeRect->SetParent(rootRect, false);
  closeRect->SetAnchorMin({1, 1});
  closeRect->SetAnchorMax({1, 1});
  closeRect->SetPivot({1, 1});
  closeRect->SetSizeDelta({96, 96});
  close->AddComponent<lv::engine::ui::Image>();
  controller->closeButton = close->AddComponent<lv::engine::ui::Button>();
  return root;
}

template <class Controller, class Gameplay>
void Register(Node node) {
  lv::engine::PrefabRegistry::Register(PanelAddress(node), [node] { return BuildPanel<Controller, Gameplay>(node); });
}

constexpr Node kGatheringNodes[] = {Node::Fishing,    Node::Mining,      Node::InsectCatching, Node::BirdWatching,
                                    Node::Loykratong, Node::SeaFishing,  Node::SweepLeaves,    Node::Songkran,
                                    Node::Stargazing, Node::FightPirate};

}  // namespace

void GatheringMinigamePanels::RegisterTemplates() {
  Register<FishingController, FishingGameplay>(Node::Fishing);
  Register<LoykratongController, FishingGameplay>(Node::Loykratong);
  Register<BaseGatheringMinigameController, MiningGameplay>(Node::Mining);
  Register<BaseGatheringMinigameController, BirdGameplay>(Node::BirdWatching);
  Register<BaseGatheringMinigameController, InsectCatchingGameplay>(Node::InsectCatching);
  Register<SongkranController, SongkranGameplay>(Node::Songkran);
  // The pirate fight is played as sea fishing: a bomb aimed at the ship and held.
  Register<FightPirateController, SeaFishingGameplay>(Node::FightPirate);
  Register<BaseGatheringMinigameController, SeaFishingGameplay>(Node::SeaFishing);
  Register<BaseGatheringMinigameController, Minigame::Stargazing::StargazingGameplay>(Node::Stargazing);
  Register<SweepLeavesController, FillBarGameplay>(Node::SweepLeaves);
  for (Node node : kGatheringNodes) {
    if (node == Node::Fishing || node == Node::Loykratong || node == Node::Mining || node == Node::BirdWatching ||
        node == Node::InsectCatching || node == Node::Songkran || node == Node::FightPirate || node == Node::SeaFishing ||
        node == Node::Stargazing || node == Node::SweepLeaves) {
      continue;
    }
    Register<BaseGatheringMinigameController, FillBarGameplay>(node);
  }
}

bool GatheringMinigamePanels::IsGatheringNode(Node node) {
  return std::find(std::begin(kGatheringNodes), std::end(kGatheringNodes), node) != std::end(kGatheringNodes);
}

void GatheringMinigamePanels::SetMinigameNodeForChat(NavigationNode* panel, bool isOpen) {
  auto* controller = dynamic_cast<BaseGatheringMinigameController*>(panel);
  if (controller == nullptr) return;
  if (isOpen) {
    controller->SetCanvasForChatPanel();
  } else {
    controller->SetDefaultCanvasSize();
  }
}

}  // namespace Lumaville




namespace Lumaville {

// ---- selfie points in view

std::vector<lv::engine::Ref<SelfieSpot>> SelfieSpot::VisibleObjecList() {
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
  if (GetComponent<lv::engine::VisibilityWatch>() == nullptr) gameObject()->AddComponent<lv::engine::VisibilityWatch>();
}

void SelfieSpot::RefreshVisibility() {
  if (lv::engine::VisibilityWatch* watch = GetComponent<lv::engine::VisibilityWatch>()) watch->Refresh();
}

void SelfieSpot::OnBecameVisible() {
  visible_ = true;
  const lv::engine::PlayerLoop* loop = lv::engine::PlayerLoop::Current();
  seenFrame_ = loop != nullptr ? loop->FrameCount() : 0;
}

void SelfieSpot::OnBecameInvisible() { visible_ = false; }

void SelfieSpot::OnDestroy() {
  visible_ = false;
  onDestroyed.Invoke();
  GatheringSpot::OnDestroy();
}

}  // namespace Lumaville
