/*
 * Runs one draw of a tarot card, from the shuffled deck to the reading, as a chain of tasks in
 * which each step starts the next. Opening the panel raises the blocker and starts Initialize,
 * which stacks the cards and hands over to DisplayCards for the deal. A tap then runs
 * RequestDrawCard, FlipCard and the card's PlayFlip, whose done callback starts ShowCardReading.
 * The blocker is the shared gate: it stays up through the deal, the request and the reading. The
 * tasks hold a Ref and fetch the panel again after waiting, because it may be gone by then.
 */
#include "event/daily_tarot.hpp"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "base/json/json.hpp"
#include "content/sprite_loader.hpp"
#include "data/game_database.hpp"
#include "data/sfx_data.hpp"
#include "data/tarot_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/event_town.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// The draw's answer: the common answer and the card drawn.
struct TarotDrawResponse : CommonResponse {
  // Looked up in the tarot table after the draw. It comes from the answer alone: the request does
  // not carry the index of the tapped card.
  std::string tarotCardId;
};
LV_JSON_STRUCT(TarotDrawResponse, (CommonResponse), (tarotCardId))

constexpr int kCardCount = 5;
// With the three waits below this gives the time from the start of the turn to the close button:
// 500 + 800 + 1400 + 1000 = 3700 ms.
constexpr int kSpinMs = 500;
constexpr int kReadingWaitMs = 800;
constexpr int kReadingSlideMs = 1400;
constexpr int kAlertWaitMs = 1000;

// Stays silent when there is no sound manager.
void PlaySound(SfxEnum sfx) {
  if (SoundManager* sound = EventTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

void SetActive(const lv::engine::Ref<lv::engine::GameObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}

// Does nothing when the card or the holder is missing, so the card then keeps its present parent.
void MoveUnder(TarotCard* card, const lv::engine::Ref<lv::engine::GameObject>& holder) {
  if (card != nullptr && holder.Get() != nullptr) card->transform()->SetParent(holder->transform(), false);
}

// Switches whether the card's button takes taps. A missing card or a card without a button is
// passed over.
void SetDealt(TarotCard* card, bool dealt) {
  if (lv::engine::ui::Button* button = card != nullptr ? card->objectButton.Get() : nullptr)
    button->SetInteractable(dealt);
}

// Moves the card sideways only: y is read back and kept, so stacking and dealing leave the row at
// its height.
void SetPositionX(TarotCard* card, float x) {
  if (card == nullptr) return;
  if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(card->transform())) {
    rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
  }
}

}  // namespace

// ---- TarotCard

void TarotCard::Init(std::function<void()> onClick, std::function<void()> onDone, bool startFaceDown) {
  // Both callbacks are stored before BindClick, because that reads onClickCard. An empty onClick
  // leaves the button without a listener.
  onClickCard = std::move(onClick);
  onDoneFlipping = std::move(onDone);
  BindClick();
  if (!startFaceDown) {
    IsFaceUp = true;
    Display();
  } else {
    IsFaceUp = false;
    Display();
  }
}

// Clears the old listeners first, so binding again after a flip does not make one tap count twice.
void TarotCard::BindClick() {
  if (auto* button = objectButton.Get()) {
    button->onClick.RemoveAllListeners();
    if (onClickCard) {
      // The listener holds its own copy of the callback, so it does not reach back into the card
      // when it runs.
      std::function<void()> click = onClickCard;
      button->onClick.AddListener([click] { click(); });
    }
  }
}

// Fills the face without turning the card. Called on a face-down card, as FlipCard does, the new
// texts stay hidden until PlayFlip displays them.
void TarotCard::SetAndDisplay(const std::string& titleText, const std::string& desc, const std::string& iconName) {
  if (auto* t = title.Get()) t->SetText(titleText);
  if (auto* d = description.Get()) d->SetText(desc);
  if (auto* i = icon.Get()) i->SetSprite(iconName);
  Display();
}

void TarotCard::Display() {
  if (auto* t = title.Get()) t->gameObject()->SetActive(IsFaceUp);
  if (auto* d = description.Get()) d->gameObject()->SetActive(IsFaceUp);
  if (auto* i = icon.Get()) i->gameObject()->SetActive(IsFaceUp);
}

// Takes a Ref instead of running on this, because the card can be destroyed during the spin; the
// task then ends without calling onDoneFlipping.
lv::engine::Task<void> TarotCard::PlayFlip(lv::engine::Ref<TarotCard> self) {
  TarotCard* card = self.Get();
  if (card == nullptr) co_return;
  // Toggled before the spin, so a second FaceUp during the wait sees the card as already up and
  // starts no second turn. What is shown changes only at the Display call after the wait.
  card->IsFaceUp = !card->IsFaceUp;
  // Takes the tap away for the length of the spin; BindClick gives it back below.
  if (auto* button = card->objectButton.Get()) button->onClick.RemoveAllListeners();
  card->Play(animationNameSpin, false);
  co_await lv::engine::Delay(kSpinMs, false);
  card = self.Get();
  if (card == nullptr) co_return;
  card->Play(animationNameOpen, false);
  card->Display();
  card->BindClick();
  // Comes last, when the face is displayed and the click is bound. For the panel's cards this call
  // starts ShowCardReading.
  if (card->onDoneFlipping) card->onDoneFlipping();
}

void TarotCard::FaceUp() {
  if (!IsFaceUp) PlayFlip(lv::engine::Ref<TarotCard>(this)).Forget();
}

void TarotCard::FaceDown() {
  if (IsFaceUp) PlayFlip(lv::engine::Ref<TarotCard>(this)).Forget();
}

void TarotCard::PlayShuffleLoop() { Play(animationNameShuffle, true); }

void TarotCard::StopAnimation() { Play(animationNameStop, false); }

void TarotCard::SetEffect(bool on) { SetActive(fx, on); }

// The name is recorded before the skeleton is checked, so LastAnimation follows the card's steps
// even where nothing can be animated.
void TarotCard::Play(const char* animation, bool loop) {
  lastAnimation_ = animation;
  lv::engine::skeleton::SkeletonGraphic* graphic = skeleton.Get();
  if (graphic == nullptr || graphic->state() == nullptr) return;
  graphic->state()->SetAnimation(0, animation, loop);
}

// Points each reference at its mapped counterpart. A new reference field of the card has to be
// added here too, or it would keep its old target. The two callbacks are not mapped; Init sets
// them.
void TarotCard::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  title = remap(title);
  description = remap(description);
  icon = remap(icon);
  skeleton = remap(skeleton);
  objectButton = remap(objectButton);
  fx = remap.Map(fx.Get());
}

// ---- DailyTarot

bool DailyTarot::IsBlocked() const { return blockPanel.Get() != nullptr && blockPanel->activeSelf(); }

void DailyTarot::SetBlocked(bool blocked) { SetActive(blockPanel, blocked); }

void DailyTarot::ShowClose(bool shown) {
  if (closeButton != nullptr) closeButton->gameObject()->SetActive(shown);
}

// The blocker goes up and the close button away before Initialize starts. DisplayCards lowers the
// blocker after the deal, but the close button comes back only after the reading or a failed draw.
void DailyTarot::WhenOpen() {
  NavigationNode::WhenOpen();
  SetBlocked(true);
  ShowClose(false);
  Initialize(lv::engine::Ref<DailyTarot>(this)).Forget();
}

// The reward or mail notice that RequestDrawCard added runs from here, so it appears when the
// panel closes and not over the reading.
void DailyTarot::WhenClose() {
  NavigationNode::WhenClose();
  OnPanelClose.Invoke();
}

// Remembers where each card lies, then gathers them all at x = 0 as one deck. DisplayCards needs
// the remembered places to deal them out again.
lv::engine::Task<void> DailyTarot::Initialize(lv::engine::Ref<DailyTarot> self) {
  DailyTarot* panel = self.Get();
  if (panel == nullptr) co_return;
  panel->startingPosX.clear();
  for (std::size_t i = 0; i < panel->cardObjs.size(); ++i) {
    TarotCard* card = panel->cardObjs[i].Get();
    float x = 0.0f;
    if (card != nullptr) {
      if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(card->transform())) x = rect->anchoredPosition().x;
    }
    // Pushed for a missing card as well, with 0, so startingPosX keeps the same indexes as
    // cardObjs.
    panel->startingPosX.push_back(x);
    SetPositionX(card, 0.0f);
    if (card == nullptr) continue;
    // A card of the shuffled deck takes no tap until it is dealt to its place.
    SetDealt(card, false);
    const int index = static_cast<int>(i);
    // The callbacks capture the Ref and the index, not the panel pointer, so a late tap or flip
    // finds out by itself that the panel is gone. Passing true starts the card face down.
    card->Init([self, index] { RequestDrawCard(self, index).Forget(); },
               [self, index] { ShowCardReading(self, index).Forget(); }, true);
  }
  // The deal waits for the navigator's fade, then one frame more.
  while (true) {
    // Asked for again in each round, since the loop spans frames. Without a navigator there is no
    // fade to wait for and the deal goes on.
    SceneNavigator* navigator = EventTown::Navigator();
    if (self.Get() == nullptr) co_return;
    if (navigator == nullptr || !navigator->IsFading()) break;
    co_await lv::engine::NextFrame();
  }
  co_await lv::engine::NextFrame();
  co_await DisplayCards(self);
}

// Shuffles for 2000 ms, pauses 50 ms, then deals the cards one by one. Initialize must have run
// first, as startingPosX is read with the index of each card.
lv::engine::Task<void> DailyTarot::DisplayCards(lv::engine::Ref<DailyTarot> self) {
  DailyTarot* panel = self.Get();
  if (panel == nullptr) co_return;
  SetActive(panel->stepOne, true);
  PlaySound(SfxEnum::cardShuffle);
  // Only the last card plays the shuffle: all of them lie at the same x now, so it stands for the
  // whole deck. An empty list gives an empty Ref and the waits run without animation.
  lv::engine::Ref<TarotCard> top = panel->cardObjs.empty() ? lv::engine::Ref<TarotCard>() : panel->cardObjs.back();
  if (TarotCard* card = top.Get()) card->PlayShuffleLoop();
  co_await lv::engine::Delay(shuffleMs, false);
  if (TarotCard* card = top.Get()) card->StopAnimation();
  co_await lv::engine::Delay(50, false);
  // The wait grows by 10 ms with each card: five cards wait 30, 40, 50, 60 and 70 ms, 250 ms
  // together. The wait also follows the last card, so the header appears 70 ms after it is dealt.
  int delay = firstDealDelayMs;
  panel = self.Get();
  if (panel == nullptr) co_return;
  panel->dealDelays_.clear();
  const std::size_t count = panel->cardObjs.size();
  for (std::size_t i = 0; i < count; ++i) {
    panel = self.Get();
    if (panel == nullptr) co_return;
    SetPositionX(panel->cardObjs[i].Get(), panel->startingPosX[i]);
    // The button takes taps from here on, but RequestDrawCard still ignores them until the blocker
    // falls at the end of the deal.
    SetDealt(panel->cardObjs[i].Get(), true);
    panel->dealDelays_.push_back(delay);
    co_await lv::engine::Delay(delay, false);
    delay += dealDelayStepMs;
  }
  panel = self.Get();
  if (panel == nullptr) co_return;
  if (auto* header = panel->headerText.Get()) header->gameObject()->SetActive(true);
  panel->SetBlocked(false);
}

lv::engine::Task<void> DailyTarot::RequestDrawCard(lv::engine::Ref<DailyTarot> self, int selectedIndex) {
  DailyTarot* panel = self.Get();
  if (panel == nullptr || panel->IsBlocked() || panel->drawn_) co_return;
  // Raised before the request is awaited, so a second tap while the answer is on its way cannot
  // send another draw.
  panel->SetBlocked(true);
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<TarotDrawResponse>(eNetworkApi::RpcTarotDraw);
  panel = self.Get();
  if (panel == nullptr) co_return;
  TarotDrawResponse& response = answer.first;
  // After a failed request drawn_ stays false and the blocker falls, so the player can close the
  // panel or tap a card again.
  if (answer.second != ResponseErrorType::None) {
    lv::engine::Debug::LogError("Cannot draw tarot card!");
    panel->ShowClose(true);
    panel->SetBlocked(false);
    co_return;
  }
  // Kept in a shared pointer of its own: the listener added below captures it, and it must outlive
  // this task and its answer until the panel closes.
  std::shared_ptr<RewardSetData> rewardSet = response.RewardSetData;
  PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), rewardSet);
  const TarotMasterData* card = EventTown::Database().TarotDataContainer().GetTarotDataByTarotId(response.tarotCardId);
  if (card == nullptr) {
    lv::engine::Debug::LogError("The tarot card " + response.tarotCardId + " is not in the tarot table");
    panel->ShowClose(true);
    panel->SetBlocked(false);
    co_return;
  }
  // Both a missing reward set and one without final items lead to the mail notice instead of the
  // reward display.
  if (rewardSet != nullptr && rewardSet->FinalItems && !rewardSet->FinalItems->empty()) {
    panel->OnPanelClose.Add([rewardSet] { RewardSetDisplay::ShowRewardFromData(*rewardSet); });
  } else {
    panel->OnPanelClose.Add([] {
      NavigatorState::ShowNotification(LocalizationSystem::GetText("alert_inventory_full_mail_noti"), true, true);
    });
  }
  // Must be set before FlipCard, which takes the title and description from it; ShowCardReading
  // later takes the prediction from it.
  panel->selectedTarotId = response.tarotCardId;
  panel->drawn_ = true;
  panel->FlipCard(selectedIndex, card->itemId);
}

// Brings the chosen card alone to the middle, fills its face and starts the turn. The index says
// only which back was tapped; the face comes from selectedTarotId and cardItemId.
void DailyTarot::FlipCard(int index, const std::string& cardItemId) {
  if (index < 0 || index >= static_cast<int>(cardObjs.size())) return;
  TarotCard* card = cardObjs[static_cast<std::size_t>(index)].Get();
  if (card == nullptr) return;
  PlaySound(SfxEnum::tabSlide);
  SetActive(stepTwo, true);
  // The card leaves stepOne before that is hidden; otherwise it would disappear together with the
  // cards not chosen.
  MoveUnder(card, stepTwo);
  SetActive(stepOne, false);
  SetPositionX(card, 0.0f);
  // Loads the picture before SetAndDisplay names it as the icon's sprite. The failure is caught
  // here because the turn has to go on: its end starts the reading, which brings back the close
  // button and lowers the blocker.
  try {
    SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Tarot, cardItemId, SpriteLoader::LoadSpriteType::Panel);
  } catch (const std::exception& e) {
    // A card without its picture still turns over.
    lv::engine::Debug::LogWarning("The tarot picture " + cardItemId + " did not load: " + e.what());
  }
  card->SetAndDisplay(LocalizationSystem::GetTarotTitle(selectedTarotId), LocalizationSystem::GetTarotDescription(selectedTarotId),
                      cardItemId);
  TarotCard::PlayFlip(lv::engine::Ref<TarotCard>(card)).Forget();
}

// Runs when the card has turned and leads to the point where the panel may close. The blocker
// raised by RequestDrawCard stays up through all three waits, 3200 ms in total.
lv::engine::Task<void> DailyTarot::ShowCardReading(lv::engine::Ref<DailyTarot> self, int index) {
  DailyTarot* panel = self.Get();
  if (panel == nullptr || index < 0 || index >= static_cast<int>(panel->cardObjs.size())) co_return;
  lv::engine::Ref<TarotCard> card = panel->cardObjs[static_cast<std::size_t>(index)];
  PlaySound(SfxEnum::foundItem);
  if (TarotCard* c = card.Get()) c->SetEffect(true);
  if (auto* header = panel->headerText.Get()) header->gameObject()->SetActive(false);
  co_await lv::engine::Delay(kReadingWaitMs, false);
  panel = self.Get();
  if (panel == nullptr) co_return;
  // Same order as in FlipCard: the card moves to the next step before the old one is hidden, so it
  // stays in view.
  MoveUnder(card.Get(), panel->stepThree);
  SetActive(panel->stepThree, true);
  SetActive(panel->stepTwo, false);
  if (auto* reading = panel->readingText.Get()) reading->SetText(LocalizationSystem::GetTarotPrediction(panel->selectedTarotId));
  SetActive(panel->readingObj, true);
  co_await lv::engine::Delay(kReadingSlideMs, false);
  panel = self.Get();
  if (panel == nullptr) co_return;
  if (auto* alert = panel->alertText.Get()) alert->gameObject()->SetActive(true);
  co_await lv::engine::Delay(kAlertWaitMs, false);
  panel = self.Get();
  if (panel == nullptr) co_return;
  // The close button returns before the blocker falls. Further taps on cards stay without effect,
  // because drawn_ is now true.
  panel->ShowClose(true);
  panel->SetBlocked(false);
}

namespace {
// The cards' size on the 1920 x 1080 canvas and the step between their middles.
constexpr float kCardWidth = 300;
constexpr float kCardHeight = 460;
// Wider than a card by 40, which is the gap between neighbours. Five cards span 4 * 340 + 300 =
// 1660 and so fit the canvas width of 1920.
constexpr float kCardStep = 340;
constexpr const char* kCardBackSprite = "tarot_card_back";

// The card back's picture, "" where the content has none (the back keeps its plain face).
std::string CardBackSprite() {
  // A load that throws and one that returns nothing both end in the empty address, so a missing
  // picture does not stop the template from being built.
  try {
    const SpriteLoader::Sprite back = SpriteLoader::LoadUIIconAndMainSprite(kCardBackSprite);
    return back ? back->address() : std::string();
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("The tarot card back did not load: ") + error.what());
    return std::string();
  }
}
}  // namespace

void DailyTarot::RegisterTemplate() {
  // Registers a builder, not a finished panel: the objects below are created when the registry
  // runs it, and the localized texts are looked up then.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::DailyTarot), [] {
    using lv::engine::GameObject;
    GameObject* root = GameObject::Create(std::string(NodeName(Node::DailyTarot)));
    auto* rect = root->AddComponent<lv::engine::RectTransform>();
    auto* panel = root->AddComponent<DailyTarot>();
    panel->popup = rect;
    lv::engine::Transform* at = root->transform();
    panel->closeButton = setting_page::MakeButton("Close", at);
    setting_page::Place(panel->closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-40, -30}, {90, 90});
    panel->headerText = setting_page::MakeText("Header", at);
    setting_page::Place(panel->headerText->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -60}, {1200, 80});
    panel->headerText->SetFontSize(48);
    panel->headerText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
    panel->headerText->SetText(LocalizationSystem::GetText("tarot_header"));
    // Hidden until DisplayCards shows it after the deal; ShowCardReading hides it again.
    panel->headerText->gameObject()->SetActive(false);
    panel->stepOne = setting_page::MakePage("StepOne", at);
    panel->stepTwo = setting_page::MakePage("StepTwo", at);
    panel->stepThree = setting_page::MakePage("StepThree", at);
    panel->stepOne->SetActive(true);
    for (GameObject* step : {panel->stepOne.Get(), panel->stepTwo.Get(), panel->stepThree.Get()}) {
      setting_page::Fill(step->GetComponent<lv::engine::RectTransform>());
    }
    for (int i = 0; i < kCardCount; ++i) {
      GameObject* cardObject = GameObject::Create("Card" + std::to_string(i));
      auto* cardRect = cardObject->AddComponent<lv::engine::RectTransform>();
      // The cards start under stepOne, the step shown during the deal. The chosen one later moves
      // to stepTwo and stepThree.
      cardRect->SetParent(panel->stepOne->transform(), false);
      // The five cards face down in a row across the middle, each its back's button; a card
      // turned over shows its picture with its name over it and its meaning under it.
      cardRect->SetAnchoredPosition({(static_cast<float>(i) - 2.0f) * kCardStep, -20.0f});
      cardRect->SetSizeDelta({kCardWidth, kCardHeight});
      auto* card = cardObject->AddComponent<TarotCard>();
      // Covers the whole card, so a tap anywhere on it counts. DailyTarot::Initialize switches it
      // off until the card is dealt.
      card->objectButton = setting_page::MakeButton("Button", cardObject->transform());
      setting_page::Fill(card->objectButton->GetComponent<lv::engine::RectTransform>());
      // The back: its picture over the whole card, its name along its foot.
      if (auto* back = card->objectButton->GetComponent<lv::engine::ui::Image>()) back->SetSprite(CardBackSprite());
      lv::engine::ui::Text* backName =
          setting_page::LabelWithKey(card->objectButton->transform(), "tarot_card_back", 30);
      setting_page::Place(backName->rectTransform(), {0.5f, 0}, {0, 16}, {kCardWidth - 24, 56});
      backName->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
      backName->SetColor(lv::engine::Color::white());
      card->title = setting_page::MakeText("Title", cardObject->transform());
      setting_page::Place(card->title->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -16},
                          {kCardWidth - 24, 56});
      card->title->SetFontSize(28);
      card->title->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
      card->description = setting_page::MakeText("Description", cardObject->transform());
      setting_page::Place(card->description->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {0, 16},
                          {kCardWidth - 24, 150});
      card->description->SetFontSize(20);
      card->description->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
      GameObject* iconObject = GameObject::Create("Icon");
      iconObject->AddComponent<lv::engine::RectTransform>()->SetParent(cardObject->transform(), false);
      setting_page::Place(iconObject->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 30}, {200, 200});
      card->icon = iconObject->AddComponent<lv::engine::ui::Image>();
      card->fx = setting_page::MakePage("Fx", cardObject->transform());
      // IsFaceUp is still false here, so this hides the title, description and picture just made.
      card->Display();
      // The order of adding is the order of dealing and gives the index passed with a tap; the
      // card added last plays the shuffle.
      panel->cardObjs.emplace_back(card);
    }
    // The reading under the turned card, the skill's note at the bottom.
    panel->readingObj = setting_page::MakePage("Reading", at);
    setting_page::Place(panel->readingObj->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {0, 130}, {1400, 150});
    panel->readingText = setting_page::MakeText("ReadingText", panel->readingObj->transform());
    setting_page::Fill(panel->readingText->GetComponent<lv::engine::RectTransform>(), 8);
    panel->readingText->SetFontSize(30);
    panel->readingText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
    panel->alertText = setting_page::MakeText("Alert", at);
    setting_page::Place(panel->alertText->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {0, 50}, {1400, 60});
    panel->alertText->SetFontSize(28);
    panel->alertText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
    panel->alertText->SetText(LocalizationSystem::GetText("tarot_alert"));
    // Shown by ShowCardReading, 1400 ms after the reading.
    panel->alertText->gameObject()->SetActive(false);
    panel->blockPanel = setting_page::MakePage("Block", at);
    // Active from the start, so IsBlocked holds from the moment the panel exists and no tap can
    // draw before the deal is over.
    panel->blockPanel->SetActive(true);
    return root;
  });
}

}  // namespace Lumaville
