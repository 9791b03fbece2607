/*
 * Drives a gathering round from its start to its reward and builds the panels it plays in. The
 * controller waits, then sets up and plays its gameplay, which calls Gather when it ends; the
 * result goes to the server, and the reward step then starts another round or closes the panel.
 * The gameplay base supplies widgets, sounds and the delayed hand-back. Rounds run in coroutines
 * that nobody awaits, so code that goes on after a wait first tests a Ref to its object, and
 * OnClose stops the loop by setting isClosed and dropping the spot.
 */
#include "minigame/gathering/gathering_minigame.hpp"

#include <algorithm>
#include <utility>

#include "avatar/view/avatar_manager.hpp"
#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "minigame/gathering/bird_watching.hpp"
#include "minigame/gathering/fight_pirate.hpp"
#include "minigame/gathering/fill_bar.hpp"
#include "minigame/gathering/fishing.hpp"
#include "minigame/gathering/gathering_parts.hpp"
#include "minigame/gathering/gathering_resources.hpp"
#include "minigame/gathering/insect_catching.hpp"
#include "minigame/gathering/mining.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "minigame/gathering/sea_fishing.hpp"
#include "minigame/gathering/songkran.hpp"
#include "minigame/gathering/stargazing.hpp"
#include "minigame/gathering/sweep_leaves.hpp"
#include "minigame/minigame_town.hpp"
#include "net/network_api.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "social/club/club_manager.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Task;

namespace {

using gathering_parts::AnimatorOf;
using gathering_parts::Show;

}  // namespace

// ---- the gameplay base

void BaseGatheringMinigameGameplay::Play(BaseGatheringMinigameController* owner) {
  controller = owner;
  isPlaying = true;
}

float BaseGatheringMinigameGameplay::AreaWidth() const {
  // A missing RectTransform or a rect without width gives areaWidth, so a layout that is not ready
  // does not yield a width of 0.
  const auto* rect = dynamic_cast<const lv::engine::RectTransform*>(transform());
  const float width = rect != nullptr ? rect->rect().width : 0.0f;
  return width > 0 ? width : areaWidth;
}

void BaseGatheringMinigameGameplay::PlaySound(const char* soundName) {
  if (SoundManager* sound = MinigameTown::Sound()) sound->PlayOneShotSFX(soundName);
}

lv::engine::Transform* BaseGatheringMinigameGameplay::WidgetParent() {
  // Widgets put under the interface are shown and hidden with it by ChangeGatheringState.
  if (lv::engine::GameObject* ui = gameplayInterface.Get()) return ui->transform();
  return transform();
}

lv::engine::RectTransform* BaseGatheringMinigameGameplay::MakeWidget(const std::string& name,
                                                                     lv::engine::Transform* parent,
                                                                     lv::engine::Vector2 size, lv::engine::Color color,
                                                                     bool shown) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name);
  auto* rect = object->AddComponent<lv::engine::RectTransform>();
  rect->SetParent(parent, false);
  rect->SetSizeDelta(size);
  auto* image = object->AddComponent<lv::engine::ui::Image>();
  image->SetColor(color);
  // A drawn widget must not catch the pointer meant for what lies beneath it.
  image->SetRaycastTarget(false);
  if (!shown) object->SetActive(false);
  return rect;
}

// Waits out the tap effect and then whatever is left of the play time before reporting. A tap at
// 2.5 s of 4 leaves 1.5 s after the effect. The Ref is a parameter so that it lives in the
// coroutine's frame, and it is tested after each wait before any member is used.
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
  // The lambda captures nothing: its object is gone once this statement ends, while parameters are
  // copied into the coroutine's frame. A round ended at 1.5 s of 4 waits 2500 ms, and one that
  // used up its time waits 0.
  [](Ref<BaseGatheringMinigameGameplay> gameplay, int waitMs) -> Task<void> {
    co_await lv::engine::Delay(waitMs);
    if (!gameplay) co_return;
    if (BaseGatheringMinigameController* owner = gameplay->Controller()) owner->Gather(gameplay->isFever);
  }(Ref<BaseGatheringMinigameGameplay>(this), static_cast<int>(wait * 1000)).Forget();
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
  // The fishing panels set the spot's LookDirection before calling this, since the flip reads it
  // here.
  if (animator != nullptr) animator->Flip(spot->LookDirection);
}

void BaseGatheringMinigameController::StartGather() { StartGatherAsync().Forget(); }

void BaseGatheringMinigameController::PlayStartAnimation() {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? AnimatorOf(spot->CurrentExecuteChatacter) : nullptr;
  if (animator == nullptr) return;
  // An empty start id skips only the one-time animation; the idle one below is handed over
  // independently.
  if (!spot->startAnimationId.empty()) animator->PlayOneTimeAnimation(spot->startAnimationId, nullptr, false);
  Character* character = spot->CurrentExecuteChatacter.Get();
  if (character != nullptr && character->Control() != nullptr && !spot->idleAnimationId.empty()) {
    character->Control()->AnimationController().SetExecuteAnimation(spot->idleAnimationId);
  }
}

// Leads a round up to play: start animation, facing, the Waiting state with its close button, then
// the WaitTime pause.
Task<void> BaseGatheringMinigameController::StartGatherAsync() {
  Ref<BaseGatheringMinigameController> self = Self();
  if (!gatheringSpot || isClosed) co_return;
  PlayStartAnimation();
  SetFacingDirection();
  ChangeGatheringState(GatheringState::Waiting);
  if (gameplay) gameplay->SetupTapOverUIException();
  co_await lv::engine::Delay(WaitTime);
  // The close button is shown during the wait, so the conditions are tested again before the round
  // starts.
  if (!self || !gatheringSpot || isClosed) co_return;
  StartMinigame();
}

void BaseGatheringMinigameController::StartMinigame() {
  BaseGatheringMinigameGameplay* play = gameplay.Get();
  if (play == nullptr) return;
  play->Setup();
  ChangeGatheringState(GatheringState::Playing);
  // Play comes last because it sets isPlaying: a gameplay that started earlier could act on values
  // Setup has not yet reset.
  play->Play(this);
}

void BaseGatheringMinigameController::Gather(bool fever) {
  // Kept for the reward step, which shows the fever text once the server has answered.
  isFever = fever;
  SendEndMinigameAsync(fever).Forget();
}

MinigameRequest BaseGatheringMinigameController::BuildRequest(bool fever) const {
  MinigameRequest request;
  const auto& club = PlayerData::ClubInfo();
  // A player without a club sends an empty group id; without a spot or equipment the matching ids
  // keep their initial values.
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
  // Built before the wait, so it describes the spot and equipment as the round ended, whatever
  // changes while the server answers.
  MinigameRequest request = BuildRequest(fever);
  CommonResponse answer = co_await NetworkService::SendAndReceiveRpcAsync<CommonResponse>(eNetworkApi::RpcDoMinigame, request);
  if (!self) co_return;
  co_await ReceiveServerResponse(std::move(answer));
}

Task<void> BaseGatheringMinigameController::ReceiveServerResponse(CommonResponse answer) {
  Ref<BaseGatheringMinigameController> self = Self();
  // Without a reward set the panel closes, and neither the player's nor the club's data is
  // updated.
  if (!answer.RewardSetData) {
    OnClose();
    co_return;
  }
  std::shared_ptr<RewardSetData> rewardSet = answer.RewardSetData;
  PlayerData::UpdatePlayerInfoData(std::move(answer.PlayerInfo), rewardSet);
  // The club's share of the round.
  MinigameTown::Clubs().PlayerClub().UpdateFromClubReward(answer.ClubRewardSet);
  // Virtual: the fishing panels put the spot's end animation before this step and the pirate fight
  // replaces it. Player and club data are already updated by now.
  co_await OnGetRewardId(rewardSet);
  if (!self) co_return;
  const ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  lv::engine::Debug::Log(std::string("[Analytics] ActivityGame ") + std::string(NodeName(spot != nullptr ? spot->node : Node::Unknown)) +
                         (isFever ? " fever" : ""));
}

Task<void> BaseGatheringMinigameController::OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) {
  Ref<BaseGatheringMinigameController> self = Self();
  std::string itemId;
  // Only the first item picks the popup, the animation and the sent text; the complete set goes to
  // ShowRewardFromData later.
  if (rewardSet && rewardSet->Items && !rewardSet->Items->empty()) itemId = rewardSet->Items->begin()->first;
  const std::shared_ptr<const RawItemData> item =
      itemId.empty() ? nullptr : MinigameTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  // Covers an empty or missing item list as well as an id the database lacks, since both give a
  // null item.
  if (item == nullptr) {
    lv::engine::Debug::LogWarning("[Minigame] The reward item \"" + itemId + "\" is not known; the panel closes");
    OnClose();
    co_return;
  }
  lastRewardId = itemId;
  // Has to come before SendRewardState, which sends the current gatheringState.
  ChangeGatheringState(GatheringState::Reward);
  const std::int32_t tier = item->masterItem.tier;
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  CharacterAnimator* animator = spot != nullptr ? AnimatorOf(spot->CurrentExecuteChatacter) : nullptr;
  // Tier 0 plays the sad animation and tier 1 or more the happy one, the same split as the isGood
  // flag sent below.
  if (animator != nullptr) animator->PlayOneTimeAnimation(tier < 1 ? sadAnimationId : happyAnimationId, nullptr, true);
  SendRewardState(itemId, tier > 0, itemId);
  if (spot != nullptr) co_await ShowRewardAsync(itemId);
  if (!self) co_return;
  // The fever text stays for one DelayShowResult and is hidden before the reward set is displayed.
  if (isFever) Show(feverText, true);
  co_await lv::engine::Delay(DelayShowResult);
  if (!self) co_return;
  Show(feverText, false);
  RewardSetDisplay::ShowRewardFromData(*rewardSet);
  co_await lv::engine::Delay(DelayShowResult);
  if (!self) co_return;
  spot = gatheringSpot.Get();
  ResourceValidator* validator = spot != nullptr ? spot->Validator() : nullptr;
  // The validator decides whether the loop goes on; without a spot or a validator the panel
  // closes.
  if (validator != nullptr && validator->VerifyResourceConsumptionAndHandleErrors()) {
    // Forgotten rather than awaited, so this coroutine ends and successive rounds do not nest
    // inside one another.
    StartGatherAsync().Forget();
  } else {
    // A new player whose resources ran out is shown the working guide as the minigame closes.
    TutorialController::CheckWorkingGuideTutorial().Forget();
    OnClose();
  }
}

Task<void> BaseGatheringMinigameController::ShowRewardAsync(std::string itemId) {
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  if (spot == nullptr) co_return;
  Ref<PublicMinigameRewardPopup> popup(spot->spotAnimationAndReward.RewardPopup());
  std::function<void()> noAction;
  // Awaited, so the reward step goes on only once the popup call has finished; the callback it
  // takes is left empty.
  co_await spot->ShowRewardPopupAsync(popup, std::move(itemId), std::move(noAction));
}

void BaseGatheringMinigameController::SendRewardState(const std::string& itemId, bool isGood, const std::string& rewardText) {
  static_cast<void>(itemId);
  ::Lumaville::GatheringSpot* spot = gatheringSpot.Get();
  Character* character = spot != nullptr ? spot->CurrentExecuteChatacter.Get() : nullptr;
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  // A control can only come from a spot and its character, so past this test both are used without
  // further checks.
  if (control == nullptr) return;
  MatchData data;
  data[OperationHashKey::State] = MatchValue::Of(static_cast<int>(gatheringState));
  data[OperationHashKey::Value1] = MatchValue::Of(isGood);
  // The text is what travels, not itemId; the pirate fight sends a single space here with no item.
  data[OperationHashKey::Reward] = MatchValue::Of(rewardText);
  data[OperationHashKey::WorldObjectId] = MatchValue::Of(spot->WorldObjectId());
  control->MinigameSendRecieve(spot->OpCode(), std::move(data), character->UserId);
}

// Moves the panel to a state, adjusts what is shown and tells the spot. The close button shows in
// Idle and Waiting and is hidden in Playing and Reward, so the player cannot leave through it
// while a round or its reward is under way. Without a gameplay nothing happens, not even the state
// change.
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
    // Ending lands here: the interface stays as it was in play, while the spot is still told
    // below.
    default:
      break;
  }
  if (::Lumaville::GatheringSpot* spot = gatheringSpot.Get()) spot->OnGatheringStateChange(state);
}

void BaseGatheringMinigameController::OnClose() {
  // Several paths lead to closing, so the flag makes later calls do nothing.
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
  // Must run before gatheringSpot is cleared, because ChangeGatheringState reads it to tell the
  // spot about Idle.
  ChangeGatheringState(GatheringState::Idle);
  if (gameplay) gameplay->isPlaying = false;
  if (spot != nullptr) spot->OnPlayerLeaveMinigame().Forget();
  // A start that is still waiting finds no spot here and gives up.
  gatheringSpot = nullptr;
  TryCloseMinigamePanel();
}

void BaseGatheringMinigameController::TryCloseMinigamePanel() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr || navigator->IsStackEmpty()) return;
  // Back names no panel, so it is called only while this one is the current node.
  if (navigator->GetCurrentNode().nodeObject != this) return;
  navigator->Back();
}

void BaseGatheringMinigameController::SetCanvasForChatPanel() {
  // Applying this twice would measure the already narrowed rect and take the chat's width off
  // again.
  if (isSetCanvasForChat) return;
  lv::engine::RectTransform* rect = rectTransform.Get();
  if (rect == nullptr) return;
  const float width = rect->rect().width;
  // The anchor is a fraction: if the panel were 2000 wide and the chat 500, it would be 0.75. A
  // width of 0 is skipped, as it would divide by zero.
  if (width > 0) rect->SetAnchorMax({(width - ChatPanelWidth) / width, 1});
  isSetCanvasForChat = true;
}

void BaseGatheringMinigameController::SetDefaultCanvasSize() {
  if (!isSetCanvasForChat) return;
  if (lv::engine::RectTransform* rect = rectTransform.Get()) rect->SetAnchorMax({1, 1});
  isSetCanvasForChat = false;
}

// ---- the panels

namespace {

// Builds a panel in code: a root with the controller, a gameplay child that fills it, and an
// interface under that. The fever text and the close button hang from the root instead, because
// they are shown while the interface is hidden.
template <class Controller, class Gameplay>
lv::engine::GameObject* BuildPanel(Node node) {
  using lv::engine::GameObject;
  using lv::engine::RectTransform;
  GameObject* root = GameObject::Create(std::string(NodeName(node)));
  auto* rootRect = root->AddComponent<RectTransform>();
  // Anchors from 0 to 1 with no extra size make the rect fill its parent; the gameplay does the
  // same, so moving the root's right anchor narrows both.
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
  // The idle glow while the round waits for a tap, the burst of the tap.
  gameplay->idleParticle =
      BaseGatheringMinigameGameplay::MakeWidget("IdleParticle", uiRect, {960, 160}, {1, 1, 0.7f, 0.12f}, false)
          ->gameObject();
  gameplay->tapParticle =
      BaseGatheringMinigameGameplay::MakeWidget("TapParticle", uiRect, {300, 300}, {1, 1, 1, 0.5f}, false)
          ->gameObject();
  GameObject* fever = GameObject::Create("Fever");
  fever->AddComponent<RectTransform>()->SetParent(rootRect, false);
  fever->SetActive(false);
  controller->feverText = fever;
  GameObject* close = GameObject::Create("Close");
  auto* closeRect = close->AddComponent<RectTransform>();
  closeRect->SetParent(rootRect, false);
  // Anchors and pivot share one corner, which keeps the button in that corner when the chat
  // narrows the panel.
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
  // The node is captured by value because the factory can run after this function has returned.
  lv::engine::PrefabRegistry::Register(PanelAddress(node), [node] { return BuildPanel<Controller, Gameplay>(node); });
}

// Both IsGatheringNode and the registration loop read this list, so a new gathering node has to be
// added here.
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
    // Nodes registered above are skipped, so that their templates are not registered a second
    // time; a listed node with no line above would get the plain fill bar.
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
  // The cast gives null for a null panel too, so that case and panels of other kinds are left
  // alone.
  auto* controller = dynamic_cast<BaseGatheringMinigameController*>(panel);
  if (controller == nullptr) return;
  if (isOpen) {
    controller->SetCanvasForChatPanel();
  } else {
    controller->SetDefaultCanvasSize();
  }
}

}  // namespace Lumaville
