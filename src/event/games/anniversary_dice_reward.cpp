/*
 * Runs a dice board from first display to reward pop-up. SetData picks the page's variant and
 * ShowEvent builds the DicePanelData, which the node controller and the character then share by
 * raw pointer while the page owns it. A tap goes through DiceButton::RunRoll, which sends the
 * claim, plays the face animation, stores the new player data and calls back into OnDice; that
 * walks the character, re-reads the claim data, refreshes the landing node and asks the button to
 * show the reward. The parts reach the variant through DiceEventComponent::Instance, so the page
 * has to be marked current before they are initialized. Coroutines and callbacks hold a Ref and
 * look the object up again after a wait, because a page can go away while a roll is running.
 */
#include "event/games/anniversary_dice_reward.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/json/enum_names.hpp"
#include "content/sprite_loader.hpp"
#include "data/item/category_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "event/event_town.hpp"
#include "protocol/item_enums.hpp"
#include "data/reward_type.hpp"
#include "engine/animator.hpp"
#include "data/sfx_data.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/shown.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/event_page_templates.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/wallet.hpp"
#include "content/reward_view.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/sound/sound_manager.hpp"
#include "core/texture_by_camera.hpp"

namespace Lumaville::Event {

namespace dice_page {

// Without a sound manager the effect is skipped, so callers need no check of their own.
void PlaySound(SfxEnum sfx) {
  if (SoundManager* sound = EventTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

}  // namespace dice_page

// ---- RewardPopup

void RewardPopup::Initialize() {
  currentShowRewardItems.clear();
  if (lv::engine::ui::Button* close = closeButton.Get()) {
    // Clearing first keeps a second Initialize from stacking a second close listener on the same
    // button.
    close->onClick.RemoveAllListeners();
    const lv::engine::Ref<RewardPopup> self(this);
    close->onClick.AddListener([self] {
      if (RewardPopup* popup = self.Get()) popup->Close();
    });
  }
}

// Fills the popup from a pool: items move from the front of rewardItems to currentShowRewardItems,
// and Close moves them back. The pool limits what is shown; with three free items and four
// rewards, the fourth is left out.
void RewardPopup::ShowRewards(lv::engine::RectTransform* nodeRect, std::vector<BaseReward> rewards) {
  if (lv::engine::ui::Button* close = closeButton.Get()) close->gameObject()->SetActive(true);
  gameObject()->SetActive(true);
  // With either rect missing, the popup still opens but keeps the position it had.
  if (auto* rect = setting_page::RectOf(this); rect != nullptr && nodeRect != nullptr) {
    rect->SetAnchoredPosition(nodeRect->anchoredPosition());
  }
  for (const BaseReward& reward : rewards) {
    // front() on an empty vector is undefined, so the loop has to stop here once the pool runs
    // dry.
    if (rewardItems.empty()) return;
    lv::engine::Ref<MiniRewardItem> item = rewardItems.front();
    rewardItems.erase(rewardItems.begin());
    // The item is recorded before its view is checked, so Close returns it to the pool whether or
    // not the view still exists.
    currentShowRewardItems.push_back(item);
    if (MiniRewardItem* view = item.Get()) {
      view->Initialize(reward);
      view->gameObject()->SetActive(true);
    }
  }
}

// Hides the popup and hands the shown items back to the pool, which the next ShowRewards depends
// on. Hiding the popup object directly would leave those items out of rewardItems. With nothing
// shown the loop does nothing, so closing twice is harmless.
void RewardPopup::Close() {
  if (lv::engine::ui::Button* close = closeButton.Get()) close->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
  for (const lv::engine::Ref<MiniRewardItem>& item : currentShowRewardItems) {
    if (MiniRewardItem* view = item.Get()) view->gameObject()->SetActive(false);
    rewardItems.push_back(item);
  }
  currentShowRewardItems.clear();
}

bool RewardPopup::IsOpen() const { return gameObject()->activeSelf(); }

// ---- DiceNode

void DiceNode::Initialize(std::optional<BaseReward> nodeReward,
                          std::function<void(lv::engine::RectTransform*, std::vector<BaseReward>)> showPopup) {
  // Stored ahead of the Unknown check, since the tap listener set up by RefreshReward reads this
  // member.
  showRewardPopup = std::move(showPopup);
  // An Unknown node stops here: its image is left as it was, and it gets neither a reward nor a
  // tap listener from this call.
  if (NodeType == DiceNodeType::Unknown) return;
  DiceEventComponent* variant = DiceEventComponent::Instance();
  const std::map<DiceNodeType, std::string> keys = variant ? variant->NodeImageKeys() : std::map<DiceNodeType, std::string>{};
  if (lv::engine::ui::Image* image = nodeImage.Get()) {
    const auto key = keys.find(NodeType);
    // Without a current variant the map is empty, and a variant may also have no key for this node
    // type; in both cases the background picture is hidden.
    if (keys.empty() || key == keys.end()) {
      image->gameObject()->SetActive(false);
    } else {
      image->SetSprite(key->second);
      image->gameObject()->SetActive(true);
    }
  }
  RefreshReward(std::move(nodeReward));
}

// Runs once from Initialize and again after a roll lands on this node. The tap listener is
// replaced on each run, so one tap opens one popup however often the node has been refreshed.
void DiceNode::RefreshReward(std::optional<BaseReward> nodeReward) {
  reward = std::move(nodeReward);
  if (lv::engine::ui::Button* tap = button.Get()) {
    tap->onClick.RemoveAllListeners();
    const lv::engine::Ref<DiceNode> self(this);
    tap->onClick.AddListener([self] {
      DiceNode* node = self.Get();
      // The reward is read at the time of the tap, not captured, and a node without a reward
      // ignores the tap.
      if (node == nullptr || !node->showRewardPopup || !node->reward) return;
      node->showRewardPopup(setting_page::RectOf(node), {*node->reward});
    });
  }
  lv::engine::ui::Image* image = itemImage.Get();
  if (image == nullptr || !reward) return;
  std::string sprite;
  const std::shared_ptr<const RawItemData> record = reward->RewardClassType() == RewardType::Item ? reward->RawItemData() : nullptr;
  DiceEventComponent* variant = DiceEventComponent::Instance();
  // A costume item uses the variant's own icon name, wrapped as "Event[name]". Other rewards, and
  // costumes when no variant is current, take the name of the general reward icon instead.
  if (record && record->CategoryData().type == ItemType::costume && variant) {
    sprite = "Event[" + variant->IconCostumeName() + "]";
  } else if (const SpriteLoader::Sprite icon = GetRewardIcon(*reward)) {
    sprite = icon->name();
  }
  // With no sprite name found, the image keeps its present sprite and visibility.
  if (sprite.empty()) return;
  image->SetSprite(sprite);
  image->gameObject()->SetActive(true);
}

// ---- DiceNodeController

void DiceNodeController::Initialize(DicePanelData* data) {
  if (RewardPopup* popup = rewardPopup.Get()) popup->Initialize();
  // Kept as a raw pointer that the page owns: if the page replaces its data, this controller must
  // be initialized again before further use.
  dicePanelData = data;
  diceNodes.clear();
  lv::engine::Transform* container = diceNodeContainer.Get();
  if (container == nullptr || data == nullptr || !data->RewardDatas) return;
  const auto& entries = data->RewardDatas->entries;
  // The popup Ref is captured by value rather than through the controller, so the nodes can keep
  // this function without relying on the controller's lifetime.
  const lv::engine::Ref<RewardPopup> popup = rewardPopup;
  auto show = [popup](lv::engine::RectTransform* rect, std::vector<BaseReward> rewards) {
    if (RewardPopup* shown = popup.Get()) shown->ShowRewards(rect, std::move(rewards));
  };
  // Child order defines the board: child i is position i + 1 and takes entries[i], so child 0 is
  // position 1. The shorter of the two lists ends the loop.
  for (int i = 0; i < container->childCount() && i < static_cast<int>(entries.size()); ++i) {
    DiceNode* node = container->GetChild(i)->gameObject()->GetComponent<DiceNode>();
    // A child without a DiceNode is skipped but still uses up its position, so the nodes after it
    // keep matching their entries.
    if (node == nullptr) continue;
    node->index = i + 1;
    node->Initialize(data->GetReward(i + 1, entries[static_cast<std::size_t>(i)]), show);
    diceNodes[i + 1] = node;
  }
}

// Looks up a position counted from 1. Gives null for a position that has no node, which callers
// use as their range check.
DiceNode* DiceNodeController::NodeAt(int position) const {
  const auto found = diceNodes.find(position);
  return found == diceNodes.end() ? nullptr : found->second.Get();
}

// Updates just the node at the current claim count. Positions start at 1 while entries start at 0,
// so a count of 5 reads entries[4]; a count of 0 or one past the last entry changes nothing.
// OnDice calls this after RefreshClaimDatas so that the count and rewards are the new ones.
void DiceNodeController::RefreshRewardNode() {
  if (dicePanelData == nullptr || !dicePanelData->RewardDatas) return;
  const int position = dicePanelData->ClaimCount;
  DiceNode* node = NodeAt(position);
  const auto& entries = dicePanelData->RewardDatas->entries;
  if (node == nullptr || position < 1 || position > static_cast<int>(entries.size())) return;
  node->RefreshReward(dicePanelData->GetReward(position, entries[static_cast<std::size_t>(position - 1)]));
}

void DiceNodeController::Dispose() {
  diceNodes.clear();
  if (RewardPopup* popup = rewardPopup.Get()) popup->Close();
}

// ---- DiceCharacter

lv::engine::Vector2 DiceCharacter::RaisedPosition(int position) const {
  // Lifts the node's position by the variant's offset so the character stands above it: a node at
  // (450, 0) with an offset of 20 gives (450, 20). Without a variant the offset is 0.
  DiceNode* node = diceNodeController ? diceNodeController->NodeAt(position) : nullptr;
  lv::engine::RectTransform* rect = setting_page::RectOf(node);
  if (rect == nullptr) return {0, 0};
  DiceEventComponent* variant = DiceEventComponent::Instance();
  lv::engine::Vector2 at = rect->anchoredPosition();
  at.y += variant ? variant->CharacterYOffset() : 0.0f;
  return at;
}

void DiceCharacter::Initialize(DicePanelData* data, DiceNodeController* controller) {
  dicePanelData = data;
  diceNodeController = controller;
  lv::engine::RectTransform* rect = characterRect.Get();
  // When the claim count has no node, such as 0 on a board whose positions start at 1, the
  // character stays where its template put it.
  if (rect != nullptr && data != nullptr && controller != nullptr && controller->NodeAt(data->ClaimCount) != nullptr) {
    rect->SetAnchoredPosition(RaisedPosition(data->ClaimCount));
  }
  // False means look but do not advance: this call only turns the character, and the count must
  // not move before a roll.
  SetCharacterDirectionToNextNode(false);
  gameObject()->SetActive(true);
}

lv::engine::Vector2 DiceCharacter::SetCharacterDirectionToNextNode(bool isSetCount) {
  if (dicePanelData == nullptr) return {0, 0};
  // With isSetCount true the count moves on here, before the node lookup, so calling this again is
  // a further step and not a repeat.
  const int next = dicePanelData->GetNextClaimCount(isSetCount);
  if (diceNodeController == nullptr || diceNodeController->NodeAt(next) == nullptr) return {0, 0};
  const lv::engine::Vector2 target = RaisedPosition(next);
  SetCharacterDirection(target);
  return target;
}

// The picture faces left at a positive x scale, so moving right needs a negative one. From x 0 to
// 450 a scale of 1 becomes -1; going back it becomes 1 again. Equal x counts as left. Just the
// sign changes, so the size is kept.
void DiceCharacter::SetCharacterDirection(lv::engine::Vector2 target) {
  lv::engine::RectTransform* rect = characterRect.Get();
  if (rect == nullptr) return;
  lv::engine::Vector3 scale = rect->localScale();
  const bool right = target.x - rect->anchoredPosition().x > 0;
  if (right && scale.x > 0) {
    scale.x = -scale.x;
  } else if (!right && scale.x <= 0) {
    // A zero scale would leave the character invisible, so it becomes 1 when turning left.
    scale.x = std::abs(scale.x) > 0 ? std::abs(scale.x) : 1.0f;
  }
  rect->SetLocalScale(scale);
}

// Makes one jump per point of the roll, so a value of 3 advances the count three times. A value of
// 0 or less makes no jump and just turns the character.
lv::engine::Task<void> DiceCharacter::CharacterJumpAsync(int value) {
  const lv::engine::Ref<DiceCharacter> self(this);
  for (int step = 0; step < value; ++step) {
    DiceCharacter* character = self.Get();
    if (character == nullptr) co_return;
    // Advances the count once for this jump, so it must stay outside the frame loop below.
    const lv::engine::Vector2 target = character->SetCharacterDirectionToNextNode(true);
    lv::engine::RectTransform* rect = character->characterRect.Get();
    if (rect == nullptr) co_return;
    const lv::engine::Vector2 start = rect->anchoredPosition();
    float elapsed = 0;
    while (elapsed < DiceEventComponent::JumpDuration) {
      elapsed += lv::engine::Time::DeltaTime();
      // A long frame can push elapsed past the duration; the clamp keeps the character from
      // overshooting the node.
      const float t = std::clamp(elapsed / DiceEventComponent::JumpDuration, 0.0f, 1.0f);
      // Half a sine wave gives the arc: no lift at t = 0, the full JumpYOffet at t = 0.5 and about
      // none at t = 1.
      const float lift = DiceEventComponent::JumpYOffet * std::sin(std::numbers::pi_v<float> * t);
      rect->SetAnchoredPosition({start.x + (target.x - start.x) * t, start.y + (target.y - start.y) * t + lift});
      co_await lv::engine::NextFrame();
      // The character may be destroyed during the frame wait, so this check has to come before
      // rect is used again.
      if (self.Get() == nullptr) co_return;
    }
    // Sets the exact landing point, since the sine of a float pi is not quite zero; the next jump
    // starts from here.
    rect->SetAnchoredPosition(target);
    dice_page::PlaySound(SfxEnum::pop);
  }
  // After the last landing the character turns to the node that follows, without advancing the
  // count.
  if (DiceCharacter* character = self.Get()) character->SetCharacterDirectionToNextNode(false);
}

// ---- DiceButton

void DiceButton::Initialize(std::string rewardId, std::string boardId, std::function<void(int)> onDice) {
  rewardId_ = std::move(rewardId);
  boardId_ = std::move(boardId);
  onDice_ = std::move(onDice);
  // The click listener is added once, though Initialize may run again with new ids; it calls
  // RollDice on this object, so it picks up the latest ids and callback.
  if (!initialized) {
    initialized = true;
    if (lv::engine::ui::Button* button = rollDiceButton.Get()) {
      const lv::engine::Ref<DiceButton> self(this);
      button->onClick.AddListener([self] {
        if (DiceButton* dice = self.Get()) dice->RollDice();
      });
    }
  }
  if (lv::engine::ui::Text* caption = diceButtonText.Get()) caption->SetText(DiceEventComponent::GetButtonText());
  RefreshButton();
  DiceEventComponent* variant = DiceEventComponent::Instance();
  const std::optional<BaseReward> cost = variant ? variant->EventCost() : std::nullopt;
  // A variant without a cost, or no variant, shows "x0"; an amount of 5 shows "x5".
  if (lv::engine::ui::Text* text = costText.Get()) text->SetText("x" + std::to_string(cost ? cost->amount : 0));
  if (lv::engine::GameObject* dice = diceObject.Get()) {
    TextureByCamera::GetRenderObjectContinuous(dice, 3.5f, {1.0f, -2.25f, 5.0f}, 400, 600);
    if (lv::engine::ui::RawImage* image = diceRawImage.Get()) {
      // The texture is fetched after the render call above, which is given this dice object to
      // draw.
      image->SetTextureObject(TextureByCamera::CurrentRenderTexture());
      image->SetEnabled(true);
    }
    dice->SetActive(true);
  }
}

// The button can be pressed only while the cost is covered. That changes outside this class, so it
// is asked again when the page is shown and after a reward is confirmed.
void DiceButton::RefreshButton() {
  if (lv::engine::ui::Button* button = rollDiceButton.Get()) button->SetInteractable(DiceEventComponent::IsEnoughCostItem());
}

// Starts the roll without waiting for it. RunRoll is static and takes a Ref by value, so the
// running coroutine does not depend on this object staying alive.
void DiceButton::RollDice() { RunRoll(lv::engine::Ref<DiceButton>(this)).Forget(); }

lv::engine::Task<void> DiceButton::RunRoll(lv::engine::Ref<DiceButton> self) {
  DiceButton* button = self.Get();
  if (button == nullptr) co_return;
  // The overlay stays up across the request and the animation. The early returns after this point
  // hide it themselves; on success it is left up, and ShowReward takes it down.
  EventTown::Overlays().ShowClearOverlay();
  ++button->requestsSent;
  ClaimRequest request{button->rewardId_, button->boardId_};
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<RewardResponse, ClaimRequest>(
      eNetworkApi::RpcClaimEvent1YearReward, std::move(request));
  // Refers to a local held in the coroutine's frame, so it stays valid across the waits below.
  RewardResponse& response = answer.first;
  // An answer without an error but with no reward set also counts as a failed roll, so the code
  // below can rely on the set being there.
  if (answer.second != ResponseErrorType::None || !response.RewardSetData) {
    // A failed roll ends here: the overlay goes with it.
    EventTown::Overlays().HideClearOverlay();
    co_return;
  }
  dice_page::PlaySound(SfxEnum::buySuccess);
  button = self.Get();
  if (button == nullptr) {
    EventTown::Overlays().HideClearOverlay();
    co_return;
  }
  co_await button->ShowRollDiceAnimation(response.Value);
  button = self.Get();
  std::shared_ptr<RewardSetData> rewardSet = response.RewardSetData;
  // Applied after the animation, and ahead of the null check so that the player's data is updated
  // even if the button vanished while the dice were rolling.
  PlayerData::UpdatePlayerInfoData(std::move(response.playerInfo), rewardSet);
  if (button == nullptr) {
    EventTown::Overlays().HideClearOverlay();
    co_return;
  }
  // Must be set before onDice_ runs, because that path ends in ShowReward, which reads reward_.
  button->reward_ = rewardSet;
  if (button->onDice_) button->onDice_(response.Value);
}

lv::engine::Task<void> DiceButton::ShowRollDiceAnimation(int value) {
  // Protects the index below: with six faces, values 1 to 6 are played. Other values return at
  // once with no animation, and the caller carries on with the roll.
  if (value < 1 || value > static_cast<int>(diceAnims.size())) co_return;
  const lv::engine::Ref<DiceButton> self(this);
  lv::engine::SetShown(sampleDiceObject, false);
  lv::engine::SetShown(vfxObject, true);
  // Face v sits at index v - 1, so a 4 plays diceAnims[3] with the state named "4". It is kept in
  // a member so that ShowReward can hide the same face after the confirm.
  currentAnimObject = diceAnims[static_cast<std::size_t>(value - 1)];
  lv::engine::SetShown(currentAnimObject, true);
  if (lv::engine::GameObject* anim = currentAnimObject.Get()) {
    if (auto* animator = anim->GetComponent<lv::engine::Animator>()) animator->Play(std::to_string(value));
  }
  // The wait is a fixed time and is not taken from the animator, so a longer or shorter clip needs
  // this number changed with it.
  co_await lv::engine::Delay(1833);
  DiceButton* button = self.Get();
  if (button == nullptr) co_return;
  lv::engine::SetShown(button->vfxObject, false);
  dice_page::PlaySound(SfxEnum::codeSuccess);
}

void DiceButton::ShowReward(std::function<void()> onConfirm) {
  // Comes before the reward check so that the overlay is lifted even when there is nothing to
  // show.
  EventTown::Overlays().HideClearOverlay();
  const lv::engine::Ref<DiceButton> self(this);
  // A shared copy goes into the confirm callback, so the set lives until then even if the button
  // is gone or reward_ is replaced.
  std::shared_ptr<RewardSetData> reward = reward_;
  if (!reward) return;
  RewardSetDisplay::ShowRewardPopup(
      reward,
      [self, reward, onConfirm] {
        // The wallet takes the reward on confirm, not when the answer arrives. It comes before
        // onConfirm, which refreshes the displayed amounts, and before the null check, so it does
        // not need the button to be alive.
        PlayerHub::TakeRewardWallet(*reward);
        if (onConfirm) onConfirm();
        DiceButton* button = self.Get();
        if (button == nullptr) return;
        lv::engine::SetShown(button->currentAnimObject, false);
        lv::engine::SetShown(button->sampleDiceObject, true);
        // Asked after the wallet has changed, so the button reflects what the player now owns.
        button->RefreshButton();
      },
      true, true, false);
}

// The camera and render texture are held by TextureByCamera and reached through static calls, so
// destroying this button alone would not release them.
void DiceButton::Dispose() {
  if (lv::engine::Camera* camera = TextureByCamera::ContinuousCamera()) lv::engine::Object::Destroy(camera->gameObject());
  TextureByCamera::ReleaseRenderTexture();
}

// ---- AnniversaryDiceReward

lv::engine::Task<void> AnniversaryDiceReward::SetData(SectionEventType sectionEventType, std::optional<EventData> eventData,
                                                      RefreshCallback refreshEventMenuNotiPoint,
                                                      lv::engine::Ref<ItemDisplayPanel> itemDisplayPanel) {
  // The variant is chosen and made current before the first wait, so lookups through Instance
  // during the base class's SetData already find it.
  variant = DiceEventComponent::Create(sectionEventType);
  MakeCurrentVariant();
  co_await BaseSectionEvent::SetData(sectionEventType, std::move(eventData), std::move(refreshEventMenuNotiPoint),
                                     std::move(itemDisplayPanel));
}

void AnniversaryDiceReward::MakeCurrentVariant() {
  // A page without a variant leaves the flags alone, so it cannot take the place of a page that
  // has one.
  if (!variant) return;
  for (AnniversaryDiceReward* page : lv::engine::Object::FindObjectsOfType<AnniversaryDiceReward>(true)) {
    // One pass sets this page's flag and clears the others, which keeps at most one of the pages
    // found current.
    page->isCurrentDicePage = page == this;
  }
}

// Finds the current page by searching on each call instead of keeping a pointer, so no stale
// variant is left behind by a disposed page. Returns null when no page is current, and callers
// must allow for that.
DiceEventComponent* DiceEventComponent::Instance() {
  for (AnniversaryDiceReward* page : lv::engine::Object::FindObjectsOfType<AnniversaryDiceReward>(true)) {
    if (page->IsCurrentDicePage()) return page->Variant();
  }
  return nullptr;
}

std::vector<std::any> AnniversaryDiceReward::DisplayObjects() const {
  std::vector<std::any> objects;
  if (variant) objects.emplace_back(variant->ShowItemId());
  objects.emplace_back(CurrencyType::currency01);
  objects.emplace_back(CurrencyType::currency02);
  return objects;
}

TooltipType AnniversaryDiceReward::GetTooltipType() const {
  return variant ? variant->GetTooltipType() : BaseSectionEvent::GetTooltipType();
}

lv::engine::Task<void> AnniversaryDiceReward::ShowEvent() {
  // Another dice page may have become current since this one was last shown, so the claim is
  // renewed on each show.
  MakeCurrentVariant();
  if (IsInitSectionEvent()) {
    if (DiceButton* button = diceButton.Get()) button->RefreshButton();
  } else {
    const int children = nodeContainer.Get() ? nodeContainer.Get()->childCount() : 0;
    // Must exist before InitailizeAsync runs, since that reads the ids from it without a null
    // check. The number of board children is passed in, or 0 without a container.
    dicePanelData = std::make_unique<DicePanelData>(GetSectionEventType(), children);
    const lv::engine::Ref<AnniversaryDiceReward> self(this);
    OverlayUITaskExecute::TaskFunction<void> initialize = [self]() { return InitailizeAsync(self); };
    co_await EventTown::Overlays().ExecuteWithAlphaOverlay(std::move(initialize));
  }
  co_await BaseSectionEvent::ShowEvent();
}

lv::engine::Task<void> AnniversaryDiceReward::InitailizeAsync(lv::engine::Ref<AnniversaryDiceReward> self) {
  AnniversaryDiceReward* page = self.Get();
  if (page == nullptr) co_return;
  DicePanelData* data = page->dicePanelData.get();
  // The controller goes first: the character finds its starting place through NodeAt, which is
  // empty until the nodes are registered.
  if (DiceNodeController* controller = page->diceNodeController.Get()) controller->Initialize(data);
  if (DiceButton* button = page->diceButton.Get()) {
    button->Initialize(data->RewardId, data->BoardId, [self](int value) {
      EventTown::Overlays().ExecuteWithClearOverlayVoid([self, value]() { return OnDice(self, value); });
    });
  }
  if (DiceCharacter* character = page->diceCharacter.Get()) character->Initialize(data, page->diceNodeController.Get());
  co_await lv::engine::NextFrame();
}

lv::engine::Task<void> AnniversaryDiceReward::OnDice(lv::engine::Ref<AnniversaryDiceReward> self, int value) {
  AnniversaryDiceReward* page = self.Get();
  if (page == nullptr) co_return;
  // The walk steps through the panel data itself, so it has to finish before RefreshClaimDatas
  // reloads that data.
  if (DiceCharacter* character = page->diceCharacter.Get()) co_await character->CharacterJumpAsync(value);
  page = self.Get();
  if (page == nullptr) co_return;
  page->dicePanelData->RefreshClaimDatas();
  if (DiceNodeController* controller = page->diceNodeController.Get()) controller->RefreshRewardNode();
  if (DiceButton* button = page->diceButton.Get()) {
    // Runs after the wallet has taken the reward, so the item panel and the menu's badges are
    // refreshed from the new amounts.
    button->ShowReward([self] {
      AnniversaryDiceReward* shown = self.Get();
      if (shown == nullptr) return;
      if (ItemDisplayPanel* panel = shown->itemDisplayPanel.Get()) panel->RefreshOwnValues(true);
      shown->InvokeRefreshNotiPoint();
    });
  }
}

void AnniversaryDiceReward::Dispose() {
  if (DiceNodeController* controller = diceNodeController.Get()) controller->Dispose();
  if (DiceButton* button = diceButton.Get()) button->Dispose();
  // Only this page's own variant goes: another dice page stays current.
  isCurrentDicePage = false;
  // The base class is disposed last, after the page's own parts have been released.
  BaseSectionEvent::Dispose();
}

void AnniversaryDiceReward::RegisterTemplates() {
  // Both sections share one layout; section is captured by value because the factory outlives this
  // loop.
  for (SectionEventType section : {SectionEventType::sectionevent00049, SectionEventType::sectionevent00002}) {
    EventPageTemplates::RegisterSectionEvent(section, [section] {
      const std::string name(lv::EnumToString(section));
      auto* page = EventPageTemplates::MakeSectionPage<AnniversaryDiceReward>(name);
      lv::engine::Transform* at = page->transform();
      lv::engine::RectTransform* board = PopupParts::Rect("Board", at, {1200, 600});
      // The same board later becomes the controller's diceNodeContainer, so the child count given
      // to DicePanelData matches the children the controller walks. Any other child added to the
      // board would take up a position.
      page->nodeContainer = board;
      // Twelve nodes on a loop round the board, every fourth a special one.
      for (int i = 0; i < 12; ++i) {
        lv::engine::RectTransform* rect = PopupParts::Rect("Node" + std::to_string(i + 1), board, {90, 90});
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 12.0f;
        // Places the nodes on an ellipse: i = 0 gives (450, 0), and i = 3 is a quarter turn,
        // giving about (0, 220).
        rect->SetAnchoredPosition({450.0f * std::cos(angle), 220.0f * std::sin(angle)});
        auto* node = rect->gameObject()->AddComponent<DiceNode>();
        // i starts at 0 and positions at 1, so positions 4, 8 and 12 become Special.
        node->NodeType = (i + 1) % 4 == 0 ? DiceNodeType::Special : DiceNodeType::Nomal;
        node->nodeImage = PopupParts::Picture("NodeImage", rect, {90, 90});
        node->itemImage = PopupParts::Picture("ItemImage", rect, {64, 64});
        // Hidden until RefreshReward finds a sprite for the node's reward.
        node->itemImage->gameObject()->SetActive(false);
        node->button = PopupParts::PushButton("Button", rect, nullptr, {90, 90});
      }
      lv::engine::GameObject* popupObject = PopupParts::Rect("RewardPopup", at, {300, 160})->gameObject();
      auto* popup = popupObject->AddComponent<RewardPopup>();
      popup->closeButton = PopupParts::PushButton("Close", popupObject->transform(), nullptr, {60, 60});
      // These three items are the popup's whole pool, so this count is also the most rewards it
      // can show at once.
      for (int i = 0; i < 3; ++i) {
        lv::engine::RectTransform* icon = PopupParts::Rect("Reward" + std::to_string(i), popupObject->transform(), {80, 80});
        auto* mini = icon->gameObject()->AddComponent<MiniRewardItem>();
        mini->iconImage = PopupParts::Picture("Icon", icon, {64, 64});
        mini->valueText = PopupParts::Label("Value", icon, {80, 24});
        icon->gameObject()->SetActive(false);
        popup->rewardItems.emplace_back(mini);
      }
      popupObject->SetActive(false);
      lv::engine::GameObject* controllerObject = EventPageTemplates::MakeObject("Nodes", at);
      auto* controller = controllerObject->AddComponent<DiceNodeController>();
      controller->diceNodeContainer = board;
      controller->rewardPopup = popup;
      page->diceNodeController = controller;
      lv::engine::RectTransform* characterRect = PopupParts::Rect("Character", at, {80, 120});
      auto* character = characterRect->gameObject()->AddComponent<DiceCharacter>();
      character->characterRect = characterRect;
      page->diceCharacter = character;
      lv::engine::GameObject* buttonObject = EventPageTemplates::MakeObject("Dice", at);
      auto* dice = buttonObject->AddComponent<DiceButton>();
      lv::engine::ui::Text* caption = nullptr;
      dice->rollDiceButton = PopupParts::PushButton("Roll", buttonObject->transform(), &caption);
      dice->diceButtonText = caption;
      dice->costText = PopupParts::Label("Cost", buttonObject->transform());
      dice->diceRawImage = PopupParts::Rect("DiceImage", buttonObject->transform(), {200, 300})
                               ->gameObject()
                               ->AddComponent<lv::engine::ui::RawImage>();
      lv::engine::GameObject* diceModel = EventPageTemplates::MakeObject("DiceModel", buttonObject->transform());
      // Stays off until DiceButton::Initialize has set up its rendering. The sample dice and the
      // faces are its children, so they are hidden with it.
      diceModel->SetActive(false);
      dice->diceObject = diceModel;
      dice->sampleDiceObject = EventPageTemplates::MakeObject("SampleDice", diceModel->transform());
      // Faces are added in rising order because ShowRollDiceAnimation finds a face by its place in
      // the list.
      for (int face = 1; face <= 6; ++face) {
        lv::engine::GameObject* anim = EventPageTemplates::MakeObject("Face" + std::to_string(face), diceModel->transform());
        anim->AddComponent<lv::engine::Animator>();
        anim->SetActive(false);
        dice->diceAnims.emplace_back(anim);
      }
      dice->vfxObject = EventPageTemplates::MakeObject("Vfx", buttonObject->transform());
      dice->vfxObject->SetActive(false);
      page->diceButton = dice;
      return page->gameObject();
    });
  }
}

}  // namespace Lumaville::Event
