/*
 * Runs a gacha machine whose pulls are paid with tickets or moons. InitPanel loads the gacha once
 * and builds the buttons and one cell per reward; a click goes through AskConfirmPull to
 * TicketPull or MoonPull, which check funds, lock the panel and start the Pull coroutine. Pull
 * sends the request, plays the roulette over the cells, then books the answer into the player data
 * and shows the reward popup. gachaDataList_ and rewardItems_ share their indexes, and
 * skipCheckDepletedPool_ carries the confirm step's finding through the pull. After a wait, the
 * lifetime token is checked before the store is used again.
 */
#include "store/premium/gachapon_store.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/format.hpp"
#include "base/json/json.hpp"
#include "core/extensions.hpp"
#include "core/restart_event.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/gacha_response.hpp"
#include "net/realtime/network_service.hpp"
#include "net/response_error_type.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/wallet.hpp"
#include "protocol/gacha_records.hpp"
#include "store/premium/gacha_guarantee.hpp"
#include "store/premium/store_manager.hpp"
#include "store/store_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville::Store {

namespace {

// Timing of the highlight, with waits in milliseconds. The ten-pull effect takes kRandomSteps
// steps while it speeds up and as many while it slows down; the single-pull effect slows over its
// last kSlowSteps steps.
constexpr int kRandomSteps = 10;
constexpr double kSlowDown = 1.25;
constexpr int kShortestStep = 60;
constexpr int kLongestStep = 600;
constexpr int kSlowSteps = 9;

// Instant mode skips the delay, so the effect runs through its steps without a pause and the token
// is not consulted.
lv::engine::Task<void> Wait(int milliseconds, bool instant, lv::engine::CancellationToken token) {
  if (instant) co_return;
  co_await lv::engine::Delay(static_cast<std::int64_t>(milliseconds), false, token);
}

}  // namespace

// ---- GachaStoreRewardItem

void GachaStoreRewardItem::Init(const GachaReward* input) {
  if (input == nullptr) return;
  GachaRewardData = *input;
  if (label && input->Reward) label->SetText(input->Reward->GetItemName() + " x" + std::to_string(input->Reward->amount));
}

void GachaStoreRewardItem::SetPoolAmount(std::int32_t available, std::int32_t max) {
  if (poolLabelText) poolLabelText->SetText(lv::Format("{0}/{1}", available, max));
}

void GachaStoreRewardItem::PlayGachaFinalEffect() {
  if (vfxGachaFinal) vfxGachaFinal->SetActive(true);
}

void GachaStoreRewardItem::ClearGachaEffect() {
  if (vfxGachaFinal) vfxGachaFinal->SetActive(false);
}

bool GachaStoreRewardItem::Highlighted() const { return vfxGachaFinal && vfxGachaFinal->activeSelf(); }

// ---- GachaponStore

GachaponStore::~GachaponStore() {
  // The restart handler is removed because it would otherwise stay registered with a pointer to
  // this store; the cancel reaches an effect that is still waiting.
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
  if (cancelTokenSource_) cancelTokenSource_->Cancel();
}

std::string GachaponStore::GachaIdFor(Gender gender) {
  return lv::Format(GachaPoolIdFormat, std::string(lv::EnumName(gender)), GachaId);
}

std::vector<GachaReward> GachaponStore::DisplayOrder(const std::vector<GachaReward>& rewards) {
  std::vector<GachaReward> copy = rewards;
  ListExtension::Shuffle(copy, IapGachaOrderRandomizerSeed);
  return copy;
}

void GachaponStore::ClearPanel() {
  for (GachaStoreRewardItem& cell : rewardItems_) cell.ClearGachaEffect();
}

void GachaponStore::GetPlayerWalletAndTickets(lv::OrderedMap<CurrencyType, std::int64_t>& wallet,
                                              std::optional<lv::OrderedMap<std::string, std::int64_t>>& tickets) const {
  BaseShopStore::GetPlayerWalletAndTickets(wallet, tickets);
  // emplace() throws away whatever the base call put in, so the result lists just this gacha's
  // ticket.
  tickets.emplace();
  tickets->Set(ticketItemId_, PlayerData::Inventory.GetItemAmount(ticketItemId_));
}

void GachaponStore::InitPanel(const std::string&) {
  ClearPanel();
  // A later call only clears the highlights. A failed load returns before isInit_ is set, so the
  // next call tries again.
  if (isInit_) return;
  gachaId_ = GachaIdFor(PlayerData::Info());
  const GachaCostData* gacha = StoreTown::Database().GachaDataContainer().FindGacha(gachaId_);
  if (gacha == nullptr || !gacha->Rewards) {
    lv::engine::Debug::LogError("gachaData has no data!");
    return;
  }
  gachaDataList_ = DisplayOrder(*gacha->Rewards);
  moonCost_ = gacha->Cost;
  freeTicketCost_ = gacha->TicketAmount;
  ticketItemId_ = gacha->TicketItemId;
  // Taken from the database order, not from the shuffled copy: the first guaranteed reward counts
  // as the top prize in StartRandomGachaEffect.
  guaranteeRewardItemId_.clear();
  for (const GachaReward& reward : *gacha->Rewards) {
    if (reward.IsGuaranteed() && reward.Reward) {
      guaranteeRewardItemId_ = reward.Reward->itemId;
      break;
    }
  }
  // One subscription for the store's life: it goes with the store.
  if (restartHandler_ == 0) {
    const lv::core::LifetimeToken alive = AliveToken();
    restartHandler_ = RestartEvent::Add([this, alive] {
      if (alive) OnRestartGame();
    });
  }
  if (panel) {
    lv::engine::ui::Text* date = setting_page::MakeText("Date", panel->transform());
    date->SetText(LocalizationSystem::GetText("gacha_iap_date"));
    ticketPullButton_ = setting_page::MakeButton("TicketPull", panel->transform());
    setting_page::MakeText("Label", ticketPullButton_->gameObject()->transform());
    moonPullButton_ = setting_page::MakeButton("MoonPull", panel->transform());
    setting_page::MakeText("Label", moonPullButton_->gameObject()->transform());
    lv::engine::ui::Button* guarantee = setting_page::MakeButton("GuaranteeReward", panel->transform());
    setting_page::MakeText("Label", guarantee->gameObject()->transform())->SetText(LocalizationSystem::GetText("gacha_iap_guarantee_list"));
    BindOnlyClick(guarantee, [this] { OpenGuaranteeDetail(); });
    BindOnlyClick(ticketPullButton_, [this] { AskConfirmPull(true); });
    BindOnlyClick(moonPullButton_, [this] { AskConfirmPull(false); });
    rewardItems_.clear();
    for (std::size_t i = 0; i < gachaDataList_.size(); ++i) {
      GachaStoreRewardItem cell;
      cell.object = lv::engine::GameObject::Create("Reward_" + std::to_string(i), panel->transform());
      cell.object->AddComponent<lv::engine::RectTransform>();
      cell.label = setting_page::MakeText("Label", cell.object->transform());
      cell.poolLabelText = setting_page::MakeText("Pool", cell.object->transform());
      cell.vfxGachaFinal = lv::engine::GameObject::Create("VfxGachaFinal", cell.object->transform());
      cell.vfxGachaFinal->SetActive(false);
      rewardItems_.push_back(std::move(cell));
    }
  }
  // Comes after the buttons, because it writes the prices into their labels.
  SetMultiplePull(false);
  // Each cell was created for the entry of the same index, so cell i shows gachaDataList_[i];
  // CellOf relies on the same pairing.
  for (std::size_t i = 0; i < rewardItems_.size(); ++i) rewardItems_[i].Init(&gachaDataList_[i]);
  UpdatePoolNumbers();
  isInit_ = true;
}

void GachaponStore::SetMultiplePull(bool tenPulls) {
  tenPulls_ = tenPulls;
  if (tenPulls) {
    // Widened before the multiplication so that the product is computed in 64 bits.
    ticketLabel_ = std::to_string(static_cast<std::int64_t>(freeTicketCost_) * MultiplePulls);
    moonLabel_ = std::to_string(moonCost_ * MultiplePulls);
  } else {
    ticketLabel_ = LongExtension::ToCurrencyFormat(freeTicketCost_);
    moonLabel_ = LongExtension::ToCurrencyFormat(moonCost_);
  }
  if (ticketPullButton_) {
    if (auto* text = ticketPullButton_->gameObject()->GetComponentInChildren<lv::engine::ui::Text>()) text->SetText(ticketLabel_);
  }
  if (moonPullButton_) {
    if (auto* text = moonPullButton_->gameObject()->GetComponentInChildren<lv::engine::ui::Text>()) text->SetText(moonLabel_);
  }
}

void GachaponStore::UpdatePoolNumbers() {
  const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
  const PlayerActivityInfo empty;
  const PlayerActivityInfo& info = activity ? *activity : empty;
  // A cell shows the pulls still available against its guarantee, such as 3/20; a player without
  // an activity record is read as an empty one.
  for (GachaStoreRewardItem& cell : rewardItems_) {
    if (!cell.GachaRewardData) continue;
    cell.SetPoolAmount(info.GetAvailblePullsByPooledGachaId(gachaId_, cell.ItemId()), cell.GachaRewardData->Guarantee);
  }
}

void GachaponStore::AskConfirmPull(bool useTicket) {
  if (!interactable_) return;
  const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
  const PlayerActivityInfo empty;
  const std::int32_t left = (activity ? *activity : empty).GetTotalsPoolLeftByPooledGachaId(gachaId_);
  // With 6 left in the pool and ten pulls asked, the flag goes up and the message warns about it.
  // Confirming leaves the flag set for the effect and the reset alert; cancelling takes it back.
  skipCheckDepletedPool_ = left < GetPullNumber();
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("menu_confirm");
  popup.message = LocalizationSystem::GetText(skipCheckDepletedPool_ ? "gacha_pool_alert_exceed" : "gacha_confirm");
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  const lv::core::LifetimeToken alive = AliveToken();
  popup.OnConfirm = [this, alive, useTicket] {
    if (!alive) return;
    if (useTicket) {
      TicketPull();
    } else {
      MoonPull();
    }
  };
  popup.OnCancel = [this, alive] {
    if (alive) skipCheckDepletedPool_ = false;
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

void GachaponStore::TicketPull() {
  ClearPanel();
  const std::int32_t n = GetPullNumber();
  std::int32_t owned = 0;
  bool locked = false;
  PlayerData::Inventory.IsItemAvailable(ticketItemId_, owned, locked, false, false);
  if (locked) {
    PopupManager::ShowMessageNotification(PopupMessageType::ItemLocked);
    return;
  }
  // Ten pulls at 2 tickets each need 20: 19 owned is refused, 20 passes.
  if (owned < n * freeTicketCost_) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("popup_not_enough_freegachaticket"));
    return;
  }
  // Locked before the coroutine starts, so that a second click cannot send another request while
  // this one runs; Pull unlocks on its way out.
  SetInteractable(false);
  Pull(this, AliveToken(), n, true).Forget();
}

void GachaponStore::MoonPull() {
  ClearPanel();
  const std::int32_t n = GetPullNumber();
  WalletData price;
  price[CurrencyType::currency02] = moonCost_ * n;
  if (!PlayerHub::Wallet().IsEnoughWallet(price, true)) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("popup_not_enough_moon"));
    return;
  }
  SetInteractable(false);
  Pull(this, AliveToken(), n, false).Forget();
}

// Keeps the flag, the buttons and the overlay in step. A lock needs a matching unlock or the
// overlay stays up; Pull hides it directly when the store is gone.
void GachaponStore::SetInteractable(bool value) {
  interactable_ = value;
  if (ticketPullButton_) ticketPullButton_->SetInteractable(value);
  if (moonPullButton_) moonPullButton_->SetInteractable(value);
  if (value) {
    StoreTown::Overlays().HideClearOverlay();
  } else {
    StoreTown::Overlays().ShowClearOverlay();
  }
}

// Static with an explicit token, because the store can be destroyed during a wait. The order is
// request, effect, booking, popup, unlock.
lv::engine::Task<void> GachaponStore::Pull(GachaponStore* self, lv::core::LifetimeToken alive, std::int32_t pulls,
                                           bool useTicket) {
  GachaPullRequest request{self->gachaId_, pulls, useTicket};
  const std::string gachaId = self->gachaId_;
  std::pair<GachaResponse, ResponseErrorType> answer;
  try {
    answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<GachaResponse, GachaPullRequest>(
        eNetworkApi::RpcGachaPool, std::move(request));
  } catch (...) {
    // The overlay comes down whatever ended the request; the failure is reported below.
    lv::engine::Debug::LogException(std::current_exception());
  }
  // The store is gone, so SetInteractable cannot be called; the shared overlay is still up and is
  // taken down directly.
  if (!alive) {
    StoreTown::Overlays().HideClearOverlay();
    co_return;
  }
  // A failed request also ends here, since answer is then still default-built.
  if (!answer.first.rewardSet) {
    lv::engine::Debug::LogError(lv::Format("Cannot pull gacha x{0}, gachaId {1}", pulls, gachaId));
    self->SetInteractable(true);
    self->lastReport = "Gachapon: the pull failed";
    StoreManager::ShowPurchaseFailed(std::string());
    co_return;
  }
  bool topPrize = false;
  std::exception_ptr failure;
  try {
    self->cancelTokenSource_ = std::make_unique<lv::engine::CancellationTokenSource>();
    const lv::engine::CancellationToken token = self->cancelTokenSource_->Token();
    topPrize = co_await StartRandomGachaEffect(self, alive, answer.first.rewards, token);
  } catch (...) {
    // Kept until the end: the server has already answered with the rewards, so a cancelled or
    // broken animation must not stop them from being booked and shown. topPrize then stays false.
    failure = std::current_exception();
  }
  if (!alive) {
    StoreTown::Overlays().HideClearOverlay();
    co_return;
  }
  // The reward set and the pools are taken out first, because playerInfo is moved away in the
  // UpdatePlayerInfoData call.
  const std::shared_ptr<RewardSetData> rewardSet = answer.first.rewardSet;
  const SharedTextMap<TextMap<std::int32_t>> pools =
      answer.first.playerInfo.Activity ? answer.first.playerInfo.Activity->GachaPools : nullptr;
  PlayerData::UpdatePlayerInfoData(std::move(answer.first.playerInfo), rewardSet);
  if (self->onCurrencyChanged) self->onCurrencyChanged();
  const std::vector<BaseReward> won = answer.first.rewards;
  std::string line = "Gachapon: won";
  for (const BaseReward& reward : won) line += " " + reward.itemId + " x" + std::to_string(reward.amount);
  RewardSetDisplay::ShowRewardPopup(
      rewardSet,
      [self, alive, won, pools] {
        if (!alive) return;
        for (const std::string& item : self->NoticeItems(won)) lv::engine::Debug::Log("Gachapon notice: " + item);
        // Reads skipCheckDepletedPool_, so the flag is cleared only after this test.
        if (self->ShouldAlertCounterReset(pools)) {
          UIAlertPopupData alert;
          alert.title = LocalizationSystem::GetText("alert");
          alert.message = LocalizationSystem::GetText("gacha_pool_reset");
          alert.confirm = LocalizationSystem::GetText("ok");
          NavigatorState::ShowAlertPopup(std::move(alert));
        }
        self->UpdatePoolNumbers();
        self->skipCheckDepletedPool_ = false;
      },
      true, true, topPrize);
  self->SetInteractable(true);
  self->lastReport = line + (topPrize ? " (top prize)" : "") + "; " + self->PoolLine();
  if (failure) lv::engine::Debug::LogException(failure);
}

std::string GachaponStore::PoolLine() const {
  const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
  const PlayerActivityInfo empty;
  const PlayerActivityInfo& info = activity ? *activity : empty;
  std::int32_t full = 0;
  // Negative guarantees count as 0. Guarantees of 5, 0 and 20 make 25, so with 18 left the line
  // reads "pool 18/25".
  for (const GachaReward& reward : gachaDataList_) full += std::max(reward.Guarantee, 0);
  return "pool " + std::to_string(info.GetTotalsPoolLeftByPooledGachaId(gachaId_)) + "/" + std::to_string(full);
}

// True when the answer has no pool for this gacha or an empty one, or when the pull asked for more
// than was left. Only a filled pool with the flag down gives false.
bool GachaponStore::ShouldAlertCounterReset(const SharedTextMap<TextMap<std::int32_t>>& pools) const {
  const TextMap<std::int32_t>* pool = pools ? pools->Find(gachaId_) : nullptr;
  if (pool != nullptr && !pool->empty() && !skipCheckDepletedPool_) return false;
  return true;
}

// Keeps the order of the win and lists an item as often as it was won. The item needs the reward
// class "item" and a tier above 3, read from the first gacha entry with its id.
std::vector<std::string> GachaponStore::NoticeItems(const std::vector<BaseReward>& won) const {
  std::vector<std::string> items;
  const GachaCostData* gacha = StoreTown::Database().GachaDataContainer().FindGacha(gachaId_);
  if (gacha == nullptr || !gacha->Rewards) return items;
  for (const BaseReward& reward : won) {
    const GachaReward* listed = nullptr;
    for (const GachaReward& entry : *gacha->Rewards) {
      if (entry.Reward && entry.Reward->itemId == reward.itemId) {
        listed = &entry;
        break;
      }
    }
    if (listed != nullptr && listed->Tier > 3 && reward.rewardClass == "item") items.push_back(reward.itemId);
  }
  return items;
}

// The position in gachaDataList_ is the cell index. The first entry with the id decides; -1 stands
// for an unlisted item or an entry without a cell.
std::int32_t GachaponStore::CellOf(const std::string& itemId) const {
  for (std::size_t i = 0; i < gachaDataList_.size(); ++i) {
    if (gachaDataList_[i].Reward && gachaDataList_[i].Reward->itemId == itemId) {
      return i < rewardItems_.size() ? static_cast<std::int32_t>(i) : -1;
    }
  }
  return -1;
}

// Leaves out the previous cell so that the highlight visibly moves. With the depleted-pool flag up
// the candidate list is ignored. Repeated candidates do not raise a cell's chance, as the list is
// only searched.
std::int32_t GachaponStore::ChooseRandomCell(const std::vector<std::string>& candidates, std::int32_t previous) {
  std::vector<std::int32_t> cells;
  const std::int32_t n = static_cast<std::int32_t>(rewardItems_.size());
  for (std::int32_t i = 0; i < n - 1; ++i) {
    if (i == previous) continue;
    const std::string item = rewardItems_[static_cast<std::size_t>(i)].ItemId();
    if (skipCheckDepletedPool_ || std::find(candidates.begin(), candidates.end(), item) != candidates.end()) cells.push_back(i);
  }
  // Keeps the highlight where it is; with no cells, cells.size() - 1 below would wrap around.
  if (cells.empty()) return previous;
  std::uniform_int_distribution<std::size_t> pick(0, cells.size() - 1);
  return cells[pick(tickRandom_)];
}

// Returns whether the top prize is among the won rewards, even if the animation cannot show it.
// Ten-pull mode jumps between random cells and ends with the won cells lit; a single pull runs
// round the cells in order and stops on the won one.
lv::engine::Task<bool> GachaponStore::StartRandomGachaEffect(GachaponStore* self, lv::core::LifetimeToken alive,
                                                             std::vector<BaseReward> won, lv::engine::CancellationToken token) {
  const bool instant = self->instantRoulette;
  const std::int32_t n = static_cast<std::int32_t>(self->rewardItems_.size());
  bool topPrize = false;
  for (const BaseReward& reward : won) topPrize = topPrize || reward.itemId == self->guaranteeRewardItemId_;
  if (n == 0) co_return topPrize;
  const auto light = [self](std::int32_t cell) {
    for (GachaStoreRewardItem& item : self->rewardItems_) item.ClearGachaEffect();
    if (cell >= 0 && cell < static_cast<std::int32_t>(self->rewardItems_.size())) {
      self->rewardItems_[static_cast<std::size_t>(cell)].PlayGachaFinalEffect();
    }
  };
  if (self->tenPulls_) {
    std::vector<std::string> candidates;
    const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
    if (activity) candidates = activity->GetPossibleRewardsItemIdByPooledGachaId(self->gachaId_);
    // Won items are added so that their cells can light up even when the pool does not list them.
    for (const BaseReward& reward : won) candidates.push_back(reward.itemId);
    std::int32_t lit = self->ChooseRandomCell(candidates, -1);
    light(lit);
    int d = 700;
    for (int i = 0; i < kRandomSteps; ++i) {
      co_await Wait(d, instant, token);
      if (!alive) co_return topPrize;
      // Waits shrink from 700 through 525 and 393 down to 51. The limit is tested before the cut,
      // so 69 still drops to 51, and there it stays.
      if (d > kShortestStep) d = static_cast<int>(0.75 * d);
      lit = self->ChooseRandomCell(candidates, lit);
      light(lit);
    }
    for (int i = 0; i < kRandomSteps; ++i) {
      co_await Wait(d, instant, token);
      if (!alive) co_return topPrize;
      // Waits grow again from 51 through 63 and 78 to 366 in this loop, which leaves 457 for the
      // pause after it.
      if (d < kLongestStep) d = static_cast<int>(kSlowDown * d);
      lit = self->ChooseRandomCell(candidates, lit);
      light(lit);
    }
    co_await Wait(d, instant, token);
    if (!alive) co_return topPrize;
    // light() would clear the other cells, so after one clearing the won cells are lit directly
    // and stay lit together.
    light(-1);
    for (const BaseReward& reward : won) {
      const std::int32_t cell = self->CellOf(reward.itemId);
      if (cell < 0) {
        lv::engine::Debug::LogError(lv::Format("Cannot find index {0}, {1} --> skip show", cell, reward.itemId));
        continue;
      }
      self->rewardItems_[static_cast<std::size_t>(cell)].PlayGachaFinalEffect();
    }
    co_return topPrize;
  }
  const std::string wonItem = won.empty() ? std::string() : won.front().itemId;
  const std::int32_t k = self->CellOf(wonItem);
  if (k < 0) {
    // A won item the cells do not show gets no final effect.
    lv::engine::Debug::LogError(lv::Format("Cannot find index {0}, {1} --> skip show", k, wonItem));
    co_return topPrize;
  }
  // Two full rounds plus k steps, so current ends on k. With 8 cells and k = 3 there are 19 steps;
  // the last one lights cell 2, and current is then 3 for the final light.
  const std::int32_t total = k + 2 * n;
  std::int32_t current = 0;
  int d = kShortestStep;
  for (std::int32_t step = 0; step < total; ++step) {
    // The last nine waits grow from 75, 93 and 116 up to 440; earlier ones stay at 60.
    if (total - step > kSlowSteps) {
      co_await Wait(kShortestStep, instant, token);
    } else {
      d = static_cast<int>(kSlowDown * d);
      co_await Wait(d, instant, token);
    }
    if (!alive) co_return topPrize;
    light(current);
    current = (current + 1) % n;
  }
  co_await Wait(kLongestStep, instant, token);
  if (!alive) co_return topPrize;
  light(current);
  co_await Wait(kLongestStep, instant, token);
  co_return topPrize;
}

void GachaponStore::OpenGuaranteeDetail() {
  SceneNavigator* navigator = StoreTown::Navigator();
  if (navigator == nullptr) return;
  const std::string gachaId = gachaId_;
  navigator->GoToNode(
      Node::GuaranteeDetail,
      [gachaId](NavigationNode* node) {
        if (auto* detail = dynamic_cast<GuaranteeDetail*>(node)) {
          detail->Init(gachaId, StoreTown::Database().GachaDataContainer());
        }
      },
      false, true);
}

void GachaponStore::OnRestartGame() {
  if (cancelTokenSource_) {
    // Reaches only the effect's waits. The request is sent without a token, so a restart does not
    // stop one that is still pending.
    cancelTokenSource_->Cancel();
    cancelTokenSource_.reset();
  }
}

}  // namespace Lumaville::Store
