/*
 * Drives the screens an arcade game shares: introduction, play, information bar, result and alert.
 * Button presses and pointer events are passed on to callbacks that the game sets, and widgets
 * that are not set are skipped. The introduction, play and result panels bind their buttons from
 * both Start and Open, behind a guard that keeps the listeners from doubling. The result panel
 * counts the score up in a coroutine and then lists the rewards; a press during the count ends it
 * early. The alert is one reusable popup that SetData refills and rebinds for each question.
 */
#include "games/arcade/arcade_panels.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "content/item_icon_name.hpp"
#include "content/sprite_loader.hpp"
#include "core/main_game_message.hpp"
#include "data/sfx_data.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/shown.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_town.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/reward_set_data.hpp"
#include "player/wallet.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::SetShown;
using lv::engine::Task;

namespace {

void SetLabel(const lv::engine::Ref<lv::engine::ui::Text>& label, std::string_view key) {
  if (lv::engine::ui::Text* text = label.Get()) text->SetText(LocalizationSystem::GetArcadeGameLocalized(key));
}

void SetNumber(const lv::engine::Ref<lv::engine::ui::Text>& label, std::int64_t value) {
  if (lv::engine::ui::Text* text = label.Get()) text->SetText(std::to_string(value));
}

void PlaySfx(SfxEnum sound) {
  if (SoundManager* manager = ArcadeTown::Sound()) manager->PlayOneShotSFX(SfxData::GetSfxName(sound));
}

}  // namespace

// ---- introduction

void ArcadeIntroductionPanel::Start() { BindButtons(); }

// Binding here as well as in Start makes the buttons work when the panel is opened before its
// Start has run.
void ArcadeIntroductionPanel::Open() {
  BindButtons();
  ExternalPanel::Open();
}

// The listeners call through the panel and read onStartGame and onQuit only at the press, so the
// game may set or replace those callbacks after the binding.
void ArcadeIntroductionPanel::BindButtons() {
  if (!binding_.Take()) return;
  if (lv::engine::ui::Button* start = startButton.Get()) start->onClick.AddListener([this] { OnStartGame(); });
  if (lv::engine::ui::Button* quit = quitButton.Get()) quit->onClick.AddListener([this] { Quit(); });
}

void ArcadeIntroductionPanel::OnStartGame() {
  // Calling an empty std::function throws, so a press with no callback set has to be filtered out
  // here.
  if (onStartGame) onStartGame();
}

void ArcadeIntroductionPanel::Quit() {
  if (onQuit) onQuit();
}

// ---- main game

void ArcadeMainGamePanel::Start() { BindButtons(); }

void ArcadeMainGamePanel::Open() {
  BindButtons();
  ExternalPanel::Open();
}

void ArcadeMainGamePanel::BindButtons() {
  if (!binding_.Take()) return;
  if (lv::engine::ui::Button* close = closeButton.Get()) close->onClick.AddListener([this] { Close(); });
  if (ImageTrigger* trigger = imageScreenTrigger.Get()) {
    downConnection_ = trigger->onMouseDown().Add([this](lv::engine::Vector2 at) { OnMouseDown(at); });
    upConnection_ = trigger->onMouseUp().Add([this](lv::engine::Vector2 at) { OnMouseUp(at); });
  }
}

// The trigger's handlers hold a bare this. Both connections are cut first, so that a pointer event
// cannot call into a panel that is gone.
void ArcadeMainGamePanel::OnDestroy() {
  downConnection_.Disconnect();
  upConnection_.Disconnect();
  ExternalPanel::OnDestroy();
}

void ArcadeMainGamePanel::OnMouseUp(lv::engine::Vector2 position) {
  if (onMouseUp) onMouseUp(position);
}

void ArcadeMainGamePanel::OnMouseDown(lv::engine::Vector2 position) {
  if (onMouseDown) onMouseDown(position);
}

// ---- information

void ArcadeInfomationElement::Start() {
  SetLabel(totalScoreLabel, ArcadeGameLocalizedKey::TotalScoreLabel);
  SetLabel(rewardLabel, ArcadeGameLocalizedKey::RewardLabel);
  SetLabel(pointLabel, ArcadeGameLocalizedKey::PointLabel);
  SetLabel(howToPlayLabel, ArcadeGameLocalizedKey::HowToPlayLabel);
  // The bar starts at 0; a total written before Start runs is replaced by this.
  SetTotalScore(0);
}

void ArcadeInfomationElement::SetTotalScore(std::int32_t totalScore) { SetNumber(totalScoreText, totalScore); }

void ArcadeInfomationElement::SetHowToPlayInfomation(const std::string& text) {
  if (lv::engine::ui::Text* label = howToPlayInfoText.Get()) label->SetText(text);
}

void ArcadeInfomationElement::SetTicketDisplay(std::int32_t count) { SetNumber(ticketText, count); }

// The amount is read from the inventory once, at this call. After tickets are gained or spent,
// this or SetTicketDisplay has to be called again for the bar to follow.
void ArcadeInfomationElement::SetDisplayTicket(const std::string& ticketId) {
  if (lv::engine::ui::Image* image = ticketImage.Get()) image->SetSprite(ItemIconName(ticketId));
  SetTicketDisplay(PlayerData::Inventory.GetItemAmount(ticketId));
}

// ---- result

ArcadeGameResultPanel::ArcadeGameResultPanel(const ArcadeGameResultPanel& other)
    : Cloneable(other),
      title(other.title),
      textScore(other.textScore),
      textReward(other.textReward),
      textNextButtonLabel(other.textNextButtonLabel),
      rewardField(other.rewardField),
      loadingIcon(other.loadingIcon),
      rewardNotifyParent(other.rewardNotifyParent),
      window(other.window),
      closeButton(other.closeButton),
      playAgainButton(other.playAgainButton),
      awayShowGameOverTitle(other.awayShowGameOverTitle),
      onContinuse(other.onContinuse) {}

void ArcadeGameResultPanel::Start() { BindButtons(); }

void ArcadeGameResultPanel::Open() {
  BindButtons();
  ExternalPanel::Open();
}

void ArcadeGameResultPanel::BindButtons() {
  if (!binding_.Take()) return;
  if (lv::engine::ui::Button* close = closeButton.Get()) close->onClick.AddListener([this] { Close(); });
  if (lv::engine::ui::Button* again = playAgainButton.Get()) again->onClick.AddListener([this] { Continuous(); });
}

// Ends a running count before the base class tears down. EndLifetime makes the token held by
// ScoreToRewardDraining read as dead, so the coroutine returns before it touches a member again.
void ArcadeGameResultPanel::OnDestroy() {
  if (draining_) draining_->Cancel();
  EndLifetime();
  ExternalPanel::OnDestroy();
}

// Names the continue button "next" as well as setting the title, whereas ShowGameLose leaves that
// button's label as it is. With awayShowGameOverTitle set, both outcomes carry the same game-over
// title.
void ArcadeGameResultPanel::ShowGameVictory() {
  Open();
  SetLabel(textNextButtonLabel, ArcadeGameLocalizedKey::NextLabel);
  SetLabel(title, awayShowGameOverTitle ? ArcadeGameLocalizedKey::GameOver : ArcadeGameLocalizedKey::GameVicotry);
}

void ArcadeGameResultPanel::ShowGameLose() {
  Open();
  SetLabel(title, awayShowGameOverTitle ? ArcadeGameLocalizedKey::GameOver : ArcadeGameLocalizedKey::GameLose);
}

void ArcadeGameResultPanel::SetScore(std::int32_t score) {
  if (lv::engine::ui::Text* text = textScore.Get()) {
    text->SetText(fmt::format("{0} : {1}", LocalizationSystem::GetArcadeGameLocalized(ArcadeGameLocalizedKey::TotalScoreLabel),
                              score));
  }
}

void ArcadeGameResultPanel::SetReward(std::int32_t rewardCount) {
  if (lv::engine::ui::Text* text = textReward.Get()) text->SetText("+" + std::to_string(rewardCount));
}

void ArcadeGameResultPanel::ShowReward() { SetShown(rewardField, true); }
void ArcadeGameResultPanel::HideReward() { SetShown(rewardField, false); }

void ArcadeGameResultPanel::ShowWindow() {
  if (ExternalPanel* panel = window.Get()) panel->Open();
}

void ArcadeGameResultPanel::HideWindow() {
  if (ExternalPanel* panel = window.Get()) panel->Close();
}

void ArcadeGameResultPanel::ShowLoadingIcon() { SetShown(loadingIcon, true); }
void ArcadeGameResultPanel::HideLoadingIcon() { SetShown(loadingIcon, false); }

// Starts the result afresh. The row of the previous result is emptied by listing zero rewards, and
// the reward field stays hidden until the count ends. The score and the reward set are stored
// before the coroutine starts, because it reads them from the members. A null reward set is
// accepted: the score still counts up, and no rewards follow.
void ArcadeGameResultPanel::ShowRewardSet(std::int32_t score, std::shared_ptr<RewardSetData> rewardSet) {
  totalScore_ = score;
  rewardSetData_ = std::move(rewardSet);
  shownRewards_.clear();
  ListRewards();
  HideReward();
  SetScore(0);
  ShowWindow();
  // A count still running from an earlier result is cancelled, so that two coroutines do not write
  // the same score text.
  if (draining_) draining_->Cancel();
  draining_ = std::make_unique<lv::engine::CancellationTokenSource>();
  ScoreToRewardDraining(draining_->Token()).Forget();
}

// Pause, count, pause, then rewards. The panel can be destroyed during any of the waits, so the
// alive token is taken before the first one and tested after each, ahead of any member access. A
// score of 0 or less skips the loop and leaves the 0 that ShowRewardSet wrote.
Task<void> ArcadeGameResultPanel::ScoreToRewardDraining(lv::engine::CancellationToken token) {
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::Delay(std::chrono::duration<double>(kWaitPrepareDraining), false, token);
  if (!alive) co_return;
  // The count takes about 1.5 / interval steps of one interval each, so roughly 1.5 seconds
  // whatever the score. Cutting the step to a whole number lengthens this somewhat, and the
  // minimum of 1 keeps a small score from standing still: 0.4 would become 0 and the loop would
  // not end.
  const float raw = static_cast<float>(totalScore_) / 1.5f * kWaitDrainingIntervalPerScore;
  const std::int32_t step = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::trunc(raw)));
  std::int32_t shown = 0;
  while (shown < totalScore_) {
    co_await lv::engine::Delay(std::chrono::duration<double>(kWaitDrainingIntervalPerScore), false, token);
    if (!alive) co_return;
    // The cap makes the last step land exactly on the total: with a total of 10 and a step of 4
    // the text shows 4, 8, 10.
    shown = std::min(totalScore_, shown + step);
    SetScore(shown);
  }
  co_await lv::engine::Delay(std::chrono::duration<double>(kWaitPrepareDraining), false, token);
  if (!alive) co_return;
  StopDraingingTransition();
}

// Both the count's own end and a press that skips it come through here. The score text is not
// written, so a caller that cuts the count short has to write the full total itself.
void ArcadeGameResultPanel::StopDraingingTransition() {
  if (draining_) {
    draining_->Cancel();
    draining_.reset();
  }
  ShowRewardPanel();
}

// Currencies come first, then items. Amounts below 1 are left out, and so are currencies without a
// sprite key and items without an instance.
std::vector<ArcadeGameResultPanel::ShownReward> ArcadeGameResultPanel::RewardsOf(const RewardSetData& rewardSet) {
  std::vector<ShownReward> rewards;
  if (rewardSet.WalletChangeSet) {
    for (const auto& [currency, gain] : Wallet::FromJson(*rewardSet.WalletChangeSet)) {
      std::string icon;
      if (gain >= 1 && SpriteLoader::GetCurrencySpriteKey(currency, "", icon))
        rewards.push_back({std::move(icon), gain});
    }
  }
  if (rewardSet.Items) {
    for (const auto& [itemId, instance] : *rewardSet.Items) {
      if (instance && instance->amount >= 1) rewards.push_back({ItemIconName(itemId), instance->amount});
    }
  }
  return rewards;
}

// The world pays a score in currencies as well as items: the card lists both.
void ArcadeGameResultPanel::ShowRewardPanel() {
  // A score equal to kRewardPopupMinScore passes. On each early return the reward field stays
  // hidden and rewardPopupsShown_ does not move, so that counter tells only of popups that had
  // something to list.
  if (totalScore_ < kRewardPopupMinScore || !rewardSetData_) return;
  std::vector<ShownReward> rewards = RewardsOf(*rewardSetData_);
  if (rewards.empty()) return;
  ++rewardPopupsShown_;
  shownRewards_ = std::move(rewards);
  ListRewards();
  ShowReward();
}

// The row's entries side by side around its middle, each the icon with its amount beside it.
void ArcadeGameResultPanel::ListRewards() {
  // Rebuilds the row from shownRewards_; with an empty list it only clears the old entries.
  lv::engine::GameObject* row = rewardNotifyParent.Get();
  if (row == nullptr) return;
  lv::engine::Transform* parent = row->transform();
  while (parent->childCount() > 0) {
    lv::engine::GameObject* old = parent->GetChild(parent->childCount() - 1)->gameObject();
    // Detaching is what lowers childCount and lets the loop end, whenever Destroy actually removes
    // the object.
    old->transform()->SetParent(nullptr);
    lv::engine::Object::Destroy(old);
  }
  constexpr float kEntryWidth = 220;
  constexpr float kEntryHeight = 72;
  const lv::engine::Vector2 middle{0.5f, 0.5f};
  // Centre of the leftmost entry. Three rewards give -(3 - 1) * 220 / 2 = -220, so the entries
  // stand at -220, 0 and 220; a single one stands at 0. The size becomes a float before the
  // subtraction, so an empty list does not wrap around as an unsigned value would.
  const float first = -(static_cast<float>(shownRewards_.size()) - 1) * kEntryWidth / 2;
  for (std::size_t i = 0; i < shownRewards_.size(); ++i) {
    lv::engine::GameObject* entry = lv::engine::GameObject::Create("Reward", parent);
    auto* rect = entry->AddComponent<lv::engine::RectTransform>();
    setting_page::Place(rect, middle, {first + static_cast<float>(i) * kEntryWidth, 0}, {kEntryWidth, kEntryHeight});
    lv::engine::GameObject* icon = lv::engine::GameObject::Create("Icon", entry->transform());
    setting_page::Place(icon->AddComponent<lv::engine::RectTransform>(), {0, 0.5f}, {0, 0},
                        {kEntryHeight, kEntryHeight});
    icon->AddComponent<lv::engine::ui::Image>()->SetSprite(shownRewards_[i].icon);
    lv::engine::GameObject* amount = lv::engine::GameObject::Create("Amount", entry->transform());
    // The amount gets what the icon leaves of the entry, less a gap of 12: 220 - 72 - 12 = 136.
    setting_page::Place(amount->AddComponent<lv::engine::RectTransform>(), {1, 0.5f}, {0, 0},
                        {kEntryWidth - kEntryHeight - 12, kEntryHeight});
    auto* text = amount->AddComponent<lv::engine::ui::Text>();
    text->SetFontSize(36);
    text->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
    text->SetText("+" + std::to_string(shownRewards_[i].amount));
  }
}

// A press during the count only completes it: the rewards appear and the score jumps to the total.
// It takes another press to reach onContinuse.
void ArcadeGameResultPanel::Continuous() {
  if (IsDraining()) {
    StopDraingingTransition();
    SetScore(totalScore_);
    return;
  }
  if (onContinuse) onContinuse();
}

// Follows the same rule as Continuous, and for calls from code as well as for the button: during
// the count the panel stays open, and a further call is needed to close it.
void ArcadeGameResultPanel::Close() {
  if (IsDraining()) {
    StopDraingingTransition();
    SetScore(totalScore_);
    return;
  }
  ExternalPanel::Close();
}

// ---- alert

void ArcadeAlertPopup::BindButton(lv::engine::ui::Button* button, lv::engine::ui::Text* label, const std::string& text,
                                  std::function<void()> action) {
  if (button == nullptr) return;
  // Either a text or an action is enough to show the button. One with a text but no action just
  // hides the popup; one with neither is switched off and left without listeners.
  const bool visible = !text.empty() || static_cast<bool>(action);
  if (button->gameObject()->activeSelf() != visible) button->gameObject()->SetActive(visible);
  if (label != nullptr) label->SetText(text);
  button->onClick.RemoveAllListeners();
  if (!visible) return;
  button->onClick.AddListener([this, action = std::move(action)] {
    if (action) action();
    HidePopup();
  });
}

// Fills the popup for one question and shows it. The close button is bound ahead of the check for
// an error message, so it still hides the popup when that check returns early and leaves the texts
// and the other buttons as they were.
void ArcadeAlertPopup::SetData(UIAlertPopupData data, const std::string& ticketId) {
  lv::engine::ui::Button* close = closeButton.Get();
  if (close != nullptr) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([this] { HidePopup(); });
  }
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Error) return;
  SetShown(ticketElement, false);
  const auto write = [](const lv::engine::Ref<lv::engine::ui::Text>& target, const std::string& text) {
    if (lv::engine::ui::Text* label = target.Get()) {
      label->SetText(text);
      SetShown(label->gameObject(), !text.empty());
    }
  };
  write(title, data.title);
  write(message, data.message);
  write(confirmText, data.confirm);
  write(cancelText, data.cancel);
  std::function<void()> onConfirm = data.OnConfirm;
  // The ticket picture belongs to a question that can be confirmed with an action; without
  // OnConfirm it stays hidden.
  if (onConfirm) {
    if (lv::engine::ui::Image* icon = ticketIcon.Get()) icon->SetSprite(ItemIconName(ticketId));
    SetShown(ticketElement, true);
    // The sound is wrapped into the action, so it plays after the action has run and not for a
    // button that merely hides the popup.
    onConfirm = [inner = std::move(onConfirm)] {
      inner();
      PlaySfx(static_cast<SfxEnum>(0));
    };
  }
  // The label is passed as null because write has already set confirmText above; the cancel button
  // does the same.
  BindButton(confirmButton.Get(), nullptr, data.confirm, std::move(onConfirm));
  std::function<void()> onCancel = data.OnCancel;
  if (onCancel) {
    onCancel = [inner = std::move(onCancel)] {
      inner();
      PlaySfx(static_cast<SfxEnum>(1));
    };
  }
  BindButton(cancelButton.Get(), nullptr, data.cancel, std::move(onCancel));
  if (close != nullptr) {
    if (data.canClose) {
      close->onClick.RemoveAllListeners();
      close->onClick.AddListener([this] { HidePopup(); });
      // With an empty text the close button stays visible on account of its action. BindButton
      // replaces the plain listener with one that runs OnClose and then hides the popup.
      if (data.OnClose) BindButton(close, nullptr, std::string(), data.OnClose);
      SetShown(close->gameObject(), true);
    } else {
      SetShown(close->gameObject(), false);
    }
  }
  // Moved last, since everything above still reads data. The callbacks were copied out of it, so
  // the stored record keeps the plain ones without the sounds.
  shown_ = std::move(data);
  ShowPopup();
}

void ArcadeAlertPopup::ShowPopup() { gameObject()->SetActive(true); }
// The object is only switched off; its texts and listeners stay until the next SetData.
void ArcadeAlertPopup::HidePopup() { gameObject()->SetActive(false); }
// Reads the popup's own switch, so it can be true while an inactive parent keeps the popup out of
// sight.
bool ArcadeAlertPopup::IsShowing() const { return gameObject()->activeSelf(); }

}  // namespace Lumaville
