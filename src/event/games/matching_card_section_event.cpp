/*
 * Runs a pair-matching card page in which the server decides the outcome of a turn. A tap goes
 * from the card's Select through the component's OnSelect callback to the page, which sends the
 * card's index, stores the answered player data and reports whether the turn counted. Only then
 * does the card flip and call RefreshCard, which brings the cards' rewards and flags in line with
 * machingCardDatas and may start a board change. InitializeCards has to run first, because it
 * creates that data and hands out the callbacks. Coroutines hold a Ref to their object and look it
 * up again after an await, since it may be gone by then.
 */
#include "event/games/matching_card_section_event.hpp"

#include <memory>
#include <utility>

#include "content/reward_view.hpp"
#include "event/event_town.hpp"
#include "protocol/item_enums.hpp"
#include "data/reward_type.hpp"
#include "data/sfx_data.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/event_page_templates.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_amount_text.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville::Event {

namespace matching_page {

void PlaySound(SfxEnum sfx) {
  if (SoundManager* sound = EventTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

// Reads the record anew from the player data, so a call made after UpdatePlayerInfoData sees the
// new values. The result is null when there are no activities or no record in them.
std::shared_ptr<EventNewYear2025Data> Record() {
  const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
  return activity ? activity->EventNewYear2025 : nullptr;
}

}  // namespace matching_page

// ---- MatchingCardObject

void MatchingCardObject::Initialize(std::shared_ptr<MatchCardComponent> component) {
  // The first component stays for the card's life and a later one is ignored. To change what a
  // card shows, alter its component in place and call Initialize with no argument, as RefreshCards
  // does.
  if (component && !component_) component_ = std::move(component);
  if (!component_) return;
  InitReward();
  if (lv::engine::ui::Button* button = interactionButton.Get()) {
    button->SetInteractable(!component_->IsClaimed);
    // Initialize runs again on every refresh, so the old listener has to go first; otherwise one
    // tap would start several selections.
    button->onClick.RemoveAllListeners();
    const lv::engine::Ref<MatchingCardObject> self(this);
    button->onClick.AddListener([self] {
      if (self.Get() == nullptr) return;
      EventTown::Overlays().ExecuteWithClearOverlayVoid([self]() { return RunSelect(self); });
    });
  }
  // Both flips return at once when the card already lies the right way, so a refresh animates just
  // the cards whose side changes. A new card starts with isShowReward false and therefore stays
  // still when it has to be hidden.
  if (component_->IsClaimed || component_->IsPending) {
    FlipShowReward().Forget();
  } else {
    FlipHideReward().Forget();
  }
}

void MatchingCardObject::InitReward() {
  lv::engine::ui::Image* image = cardImage.Get();
  lv::engine::ui::Text* label = cardLabel.Get();
  // Only the first reward of an entry is shown. A missing or empty entry falls through to the
  // blank state below.
  if (component_ && component_->RewardEntry && !component_->RewardEntry->rewards.empty()) {
    baseReward = component_->RewardEntry->rewards.front();
    if (image != nullptr) {
      const SpriteLoader::Sprite sprite = GetRewardIcon(*baseReward);
      // The blank branch disables the image, so it must be enabled again when a reward comes back.
      image->SetEnabled(true);
      image->SetSprite(sprite ? sprite->name() : std::string());
    }
    if (label != nullptr) label->SetText(GetAmountText(*baseReward, true));
    return;
  }
  baseReward.reset();
  if (image != nullptr) {
    image->SetSprite(std::string());
    image->SetEnabled(false);
  }
  if (label != nullptr) label->SetText("");
}

lv::engine::Task<void> MatchingCardObject::RunSelect(lv::engine::Ref<MatchingCardObject> self) {
  if (MatchingCardObject* card = self.Get()) co_await card->Select();
}

// Turns the card if the page accepts the turn. Claimed and pending cards are refused here, which
// matters for pending ones because their button stays interactable. The local shared_ptr keeps the
// component alive across the awaits even if the card is destroyed.
lv::engine::Task<void> MatchingCardObject::Select() {
  const lv::engine::Ref<MatchingCardObject> self(this);
  std::shared_ptr<MatchCardComponent> component = component_;
  if (!component || component->IsClaimed || component->IsPending || !component->OnSelect) co_return;
  lv::engine::Task<bool> turn = component->OnSelect(*component);
  const bool turned = co_await std::move(turn);
  if (!turned || self.Get() == nullptr) co_return;
  co_await self.Get()->FlipShowReward();
  // The refresh comes after the awaited flip, so the player sees the turned card before anything
  // else moves. It then flips back open cards that are neither pending nor claimed, such as two
  // that did not match.
  if (component->RefreshCard) component->RefreshCard(false);
}

lv::engine::Task<void> MatchingCardObject::RotateAroundLocalAsync(lv::engine::Ref<lv::engine::GameObject> target, float from,
                                                                  float to, float duration) {
  lv::engine::GameObject* object = target.Get();
  if (object == nullptr) co_return;
  lv::engine::Transform* at = object->transform();
  // The flag is shared because the tween's callback may outlive this coroutine. The wait ends when
  // the tween is killed, and nothing else sets the flag.
  auto done = std::make_shared<bool>(false);
  std::shared_ptr<lv::engine::Tween> tween =
      lv::engine::Tweens::Value(from, to, duration, [at](float angle) { at->SetLocalEulerAngles({0, angle, 0}); });
  tween->SetTarget(object);
  tween->OnKill([done] { *done = true; });
  const bool* finished = done.get();
  co_await lv::engine::WaitUntil([finished] { return *finished; });
}

// Turns the card in two halves of 0.25 seconds, 0 to 90 and 90 to 180 degrees. The cover is
// switched off at 90 degrees, when the card is edge on and the change can't be seen.
lv::engine::Task<void> MatchingCardObject::FlipShowReward() {
  if (isShowReward) co_return;
  // Set before the first await, so a second call during the animation returns instead of starting
  // another turn.
  isShowReward = true;
  const lv::engine::Ref<MatchingCardObject> self(this);
  lv::engine::Ref<lv::engine::GameObject> flip = flipObject;
  co_await RotateAroundLocalAsync(flip, 0.0f, 90.0f, AnimationDuration);
  MatchingCardObject* card = self.Get();
  // The card may have been destroyed during the first half. The flip object was copied to a local
  // beforehand, so the second half needs no member.
  if (card == nullptr) co_return;
  if (lv::engine::GameObject* back = card->cover.Get()) back->SetActive(false);
  co_await RotateAroundLocalAsync(flip, 90.0f, 180.0f, AnimationDuration);
}

// Mirrors FlipShowReward: 180 to 90 degrees, cover back on, then 90 to 0.
lv::engine::Task<void> MatchingCardObject::FlipHideReward() {
  if (!isShowReward) co_return;
  isShowReward = false;
  const lv::engine::Ref<MatchingCardObject> self(this);
  lv::engine::Ref<lv::engine::GameObject> flip = flipObject;
  co_await RotateAroundLocalAsync(flip, 180.0f, 90.0f, AnimationDuration);
  MatchingCardObject* card = self.Get();
  if (card == nullptr) co_return;
  if (lv::engine::GameObject* back = card->cover.Get()) back->SetActive(true);
  co_await RotateAroundLocalAsync(flip, 90.0f, 0.0f, AnimationDuration);
}

// ---- MatchingCardSectionEvent

lv::engine::Task<void> MatchingCardSectionEvent::ShowEvent() {
  // The cards are set up before the base class shows the page, and the data object is built afresh
  // at each show.
  InitializeCards();
  co_await BaseSectionEvent::ShowEvent();
}

void MatchingCardSectionEvent::InitializeCards() {
  machingCardDatas = std::make_unique<MatchingCardDatas>(GetSectionEventType(), PairCountPerRound(), MaxDuplicate());
  const lv::engine::Ref<MatchingCardSectionEvent> self(this);
  // The callbacks live in the components, which the cards own, so they hold a Ref to the page.
  // Once the page is gone a selection answers false and the card stays as it is.
  auto onSelect = [self](MatchCardComponent& component) -> lv::engine::Task<bool> {
    MatchingCardSectionEvent* page = self.Get();
    if (page == nullptr) return lv::engine::FromResult(false);
    // The page gets a copy of the component, so a change made to it in OnSelectCard would not
    // reach the card.
    return page->OnSelectCard(std::make_shared<MatchCardComponent>(component));
  };
  auto refresh = [self](bool clear) {
    if (MatchingCardSectionEvent* page = self.Get()) page->RefreshCards(clear);
  };
  const auto components = machingCardDatas->GenerateMachineCardComponents(onSelect, refresh);
  // Card i takes component i. If the lists differ in length, the surplus of the longer one is left
  // alone.
  for (std::size_t i = 0; i < matchingCards.size() && i < components.size(); ++i) {
    if (MatchingCardObject* card = matchingCards[i].Get()) card->Initialize(components[i]);
  }
  SetPoint02Text();
  SetBoardText();
}

void MatchingCardSectionEvent::SetPoint02Text() {
  const int points = machingCardDatas && machingCardDatas->EventData ? machingCardDatas->EventData->Point02 : 0;
  if (lv::engine::ui::Text* text = pointText.Get()) text->SetText(std::to_string(points) + "/3");
}

void MatchingCardSectionEvent::SetBoardText() {
  int set = machingCardDatas && machingCardDatas->EventData ? machingCardDatas->EventData->CurrentSet : 0;
  // A set of 0, also used when there is no data, is shown as set 1.
  if (set == 0) set = 1;
  if (lv::engine::ui::Text* text = boardText.Get()) text->SetText(LocalizationSystem::GetEventMenuLocalized("setnumber", set) + "/15");
}

lv::engine::Task<bool> MatchingCardSectionEvent::OnSelectCard(std::shared_ptr<MatchCardComponent> component) {
  const lv::engine::Ref<MatchingCardSectionEvent> self(this);
  const bool hasData = machingCardDatas && machingCardDatas->EventData;
  const bool noPoint = !hasData || machingCardDatas->EventData->Point01 == 0;
  const bool noPending = !hasData || machingCardDatas->EventData->PendingCard.empty();
  // A turn needs a point or a pending card. With Point01 at 0 and a card pending, the second half
  // of the pair can still be turned; with Point01 at 0 and nothing pending, no request is sent.
  // Missing data counts as both lacking, so machingCardDatas is known to exist below.
  if (noPoint && noPending) co_return false;
  const bool turned = co_await RequestMatchingResult(component->Index);
  MatchingCardSectionEvent* page = self.Get();
  if (!turned || page == nullptr) co_return false;
  // The data is updated first because the point label reads its number from EventData.
  page->machingCardDatas->UpdateData(true);
  page->SetPoint02Text();
  co_return true;
}

lv::engine::Task<bool> MatchingCardSectionEvent::RequestMatchingResult(int index) {
  const lv::engine::Ref<MatchingCardSectionEvent> self(this);
  // Must be read before the request, since the answer updates the player data. It tells whether
  // this turn completes a pair.
  const bool wasPending = machingCardDatas && machingCardDatas->EventData && !machingCardDatas->EventData->PendingCard.empty();
  ClaimRequestPayload payload{machingCardDatas ? machingCardDatas->RewardSheetId : std::string(), index};
  ++requestsSent;
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, ClaimRequestPayload>(
      eNetworkApi::RpcClaimEventNewYear25Reward, std::move(payload));
  CommonResponse& response = answer.first;
  // An answer without a reward set counts as a failure even when no error is reported, so the card
  // stays face down.
  if (answer.second != ResponseErrorType::None || !response.RewardSetData) co_return false;
  matching_page::PlaySound(SfxEnum::cardFlip);
  std::shared_ptr<RewardSetData> rewardSet = response.RewardSetData;
  PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), rewardSet);
  RewardSetDisplay::ShowRewardFromData(*rewardSet);
  // Only the second card of a pair gets a result sound: success if the reward set holds items or
  // wallet changes, failure if both are missing or empty.
  if (wasPending) {
    const bool gained = (rewardSet->Items && !rewardSet->Items->empty()) ||
                        (rewardSet->WalletChangeSet && !rewardSet->WalletChangeSet->empty());
    matching_page::PlaySound(gained ? SfxEnum::craftSuccess : SfxEnum::craftFail);
  }
  MatchingCardSectionEvent* page = self.Get();
  // The turn has already been accepted and stored, so the result is true even without a page.
  // OnSelectCard checks its own Ref before touching the page.
  if (page == nullptr) co_return true;
  if (ItemDisplayPanel* panel = page->itemDisplayPanel.Get()) panel->RefreshOwnValues(true);
  const auto record = matching_page::Record();
  if (!record || record->Point01 == 0) page->InvokeRefreshNotiPoint();
  co_return true;
}

void MatchingCardSectionEvent::RefreshCards(bool clear) {
  if (!machingCardDatas) return;
  if (clear) SetBoardText();
  for (const lv::engine::Ref<MatchingCardObject>& ref : matchingCards) {
    MatchingCardObject* card = ref.Get();
    if (card == nullptr || !card->Component()) continue;
    MatchCardComponent& component = *card->Component();
    // Clearing drops the rewards, which makes Initialize blank the faces. Without clearing, only
    // missing entries are looked up and those already present are kept.
    if (clear) {
      component.RewardEntry.reset();
    } else if (!component.RewardEntry) {
      component.RewardEntry = machingCardDatas->GetReward(component.Index);
    }
    // Both flags must be set before Initialize, which picks the flip direction and the button
    // state from them.
    component.IsPending = machingCardDatas->IsPending(component.Index);
    component.IsClaimed = machingCardDatas->IsClaimed(component.Index);
    card->Initialize();
  }
  // Checked after the loop, so the cards already match the data when a board change starts. The
  // change is handed a callback to RefreshCards, so this method can run again from within it.
  if (machingCardDatas->TryUpdateSet()) {
    const lv::engine::Ref<MatchingCardSectionEvent> self(this);
    EventTown::Overlays().ExecuteWithClearOverlayVoid([self]() { return RunBoardChange(self); });
  }
}

lv::engine::Task<void> MatchingCardSectionEvent::RunBoardChange(lv::engine::Ref<MatchingCardSectionEvent> self) {
  // The callback holds a Ref rather than the page, so a call that arrives after the page is gone
  // does nothing.
  std::function<void(bool)> refresh = [self](bool clear) {
    if (MatchingCardSectionEvent* page = self.Get()) page->RefreshCards(clear);
  };
  co_await MatchingCardDatas::RefreshCard(std::move(refresh));
}

// ---- NewYear25MatchingSectionEvent

std::vector<std::any> NewYear25MatchingSectionEvent::DisplayObjects() const {
  // The entries mix two enum types, so a reader has to cast each std::any to the exact type
  // stored.
  return {std::any(RewardType::EventPointNewYear2412), std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)};
}

void NewYear25MatchingSectionEvent::RegisterTemplate() {
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00019, [] {
    auto* page = EventPageTemplates::MakeSectionPage<NewYear25MatchingSectionEvent>("sectionevent00019");
    lv::engine::Transform* at = page->transform();
    page->pointText = PopupParts::Label("PointText", at);
    page->boardText = PopupParts::Label("BoardText", at);
    lv::engine::GameObject* cards = EventPageTemplates::MakeObject("Cards", at);
    // Ten cards are the two halves of the five pairs given by PairCountPerRound; change the two
    // numbers together.
    for (int i = 0; i < 10; ++i) {
      lv::engine::GameObject* root = EventPageTemplates::MakeObject("Card" + std::to_string(i), cards->transform());
      auto* card = root->AddComponent<MatchingCardObject>();
      lv::engine::GameObject* flip = EventPageTemplates::MakeObject("Flip", root->transform());
      card->flipObject = flip;
      card->cardImage = PopupParts::Picture("Image", flip->transform(), {100, 100});
      card->cardLabel = PopupParts::Label("Amount", flip->transform(), {120, 30});
      card->cover = EventPageTemplates::MakeObject("Cover", flip->transform());
      // The button sits on the card's root, outside Flip, so it does not rotate with the face.
      card->interactionButton = PopupParts::PushButton("Button", root->transform(), nullptr, {120, 160});
      // The order of insertion sets which component a card receives in InitializeCards.
      page->matchingCards.emplace_back(card);
    }
    return page->gameObject();
  });
}

}  // namespace Lumaville::Event
