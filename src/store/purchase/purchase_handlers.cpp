/*
 * Builds the request of each shop kind, sends it either as an RPC or as a match message, and
 * merges the answer into PlayerData before rewards are shown. The RPC handlers await their outcome
 * directly. The match handlers put a callback into a static FeatureOpCodeExecute hook, send, and
 * then await a completion source that the hook or a detached timer resolves, whichever comes
 * first. The hooks are shared by all handlers of a code, so who sets and clears them, and when,
 * matters throughout. ShowShopItem fills the list, canBuy and the request that ConfirmBuyItemAsync
 * sends, so it has to run first; the two gacha handlers instead fill their request in the
 * constructor.
 */
#include "store/purchase/purchase_handlers.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include "base/json/enum_names.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/game_database.hpp"
#include "data/gacha_data_container.hpp"
#include "data/item/item_function.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/store_records.hpp"
#include "data/item_utils.hpp"
#include "avatar/helpers/avatar_util.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/tasks/completion_source.hpp"
#include "localization/localization_system.hpp"
#include "net/gacha_response.hpp"
#include "net/realtime/chat_records.hpp"
#include "net/realtime/network_service.hpp"
#include "net/realtime/op_code_executors.hpp"
#include "protocol/match_codes.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/wallet.hpp"
#include "player/player_hub.hpp"
#include "protocol/op_code_const.hpp"
#include "store/show_currency.hpp"
#include "store/store_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

namespace {

// The shop whose purchases are told to the world channel.
constexpr const char* kLuxuryCostumeShop = "shop_cos_luxury_01";

// A get-item notice on the world channel, when the chat runs.
void PostGetItemNotice(NoticeType type, const std::string& itemId) {
  // Without a running chat the notice is dropped; the purchase does not depend on it.
  if (TownChat* chat = StoreTown::Chat()) chat->SendGetItemNotice(type, itemId);
}

using AnswerSource = lv::engine::CompletionSource<std::optional<std::string>>;
using DrawSource = lv::engine::CompletionSource<std::optional<GachaResponse>>;

// The box an item opens, read from its item function: chosen with the player's info when byGender
// is set, otherwise the function's first value. An unknown item gives "", which GachaOf turns into
// no cost and the gacha handlers' confirm step turns into a failed purchase.
std::string BoxOf(const std::string& itemId, bool byGender) {
  const std::shared_ptr<const RawItemData> item = StoreTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  if (item == nullptr) return std::string();
  if (byGender) return Function::ItemFunctionExtension::ToBoxId(item->masterItem.ItemFunction(), PlayerData::Info());
  return item->masterItem.ItemFunction().GetValue(0);
}

// Null means no gacha for the box. The handlers keep this raw pointer in GachaCost, so the
// container's record has to outlive them.
const GachaCostData* GachaOf(const std::string& boxId) {
  return boxId.empty() ? nullptr : StoreTown::Database().GachaDataContainer().FindGacha(boxId);
}

// A success that comes after the purchase gave up: the player's state takes it, nobody is told.
void MergeLateAnswer(const std::optional<std::string>& data) {
  // An empty answer has no state to merge.
  if (!data) return;
  // This runs from the message hook after the purchase has ended, so no caller is left to handle a
  // parse error; it is logged and goes no further.
  try {
    BaseRewardResponse late = lv::json::Parse<BaseRewardResponse>(*data);
    lv::engine::Debug::Log("A purchase's answer came after the wait ended; the player's state takes it");
    PlayerData::UpdatePlayerInfoData(std::move(late.playerInfo), late.rewardSet);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("A late purchase answer did not read: ") + error.what());
  }
}

// The appearance slots (5, 9 and 6) and their time limit.
lv::engine::Task<void> GiveUpAppearanceAfter(AnswerSource source, bool gacha) {
  // The task is started with Forget and holds its own copy of the source, so it does not touch the
  // handler, which may be gone when the wait ends.
  co_await lv::engine::Delay(BasePurchase::AnswerLimitMS, true);
  // Copies of the source share one result and the first TrySetResult wins. False means the answer
  // came first, and then the hook must be left alone: it may already be cleared or belong to a
  // newer purchase.
  if (!source.TrySetResult(std::nullopt)) co_return;
  lv::engine::Debug::LogWarning("A purchase's match answer did not come in time");
  auto late = [gacha](std::optional<std::string> data) {
    if (gacha) {
      FeatureOpCodeExecute::OnReceieveAppearanceGachaShopMessage = nullptr;
    } else {
      FeatureOpCodeExecute::OnReceieveAppearanceShopMessage = nullptr;
    }
    MergeLateAnswer(data);
  };
  // The timer won, so the purchase's callback is replaced by one that merges a late answer.
  // Without this a success after the limit would reach the resolved source and be lost.
  if (gacha) {
    FeatureOpCodeExecute::OnReceieveAppearanceGachaShopMessage = late;
  } else {
    FeatureOpCodeExecute::OnReceieveAppearanceShopMessage = late;
  }
}

// The same race as for the appearance slots, but this hook delivers a GachaResponse that is
// already read, so the late merge needs no parsing.
lv::engine::Task<void> GiveUpDrawAfter(DrawSource source) {
  co_await lv::engine::Delay(BasePurchase::AnswerLimitMS, true);
  if (!source.TrySetResult(std::nullopt)) co_return;
  lv::engine::Debug::LogWarning("The gacha machine's draw did not come in time");
  FeatureOpCodeExecute::OnReceieveGachaMachineMessage = [](std::optional<GachaResponse> draw) {
    FeatureOpCodeExecute::OnReceieveGachaMachineMessage = nullptr;
    if (draw) PlayerData::UpdatePlayerInfoData(std::move(draw->playerInfo), draw->rewardSet);
  };
}

// Re-skins the player's character from the player's look; resolves once done.
lv::engine::Task<void> ReskinMainPlayer() {
  using ::Orvenic::Hollowmere::Avatar::AvatarUtil;
  // With no look loaded or no figure in the scene there is nothing to dress, and the task ends at
  // once instead of waiting for a callback.
  if (!PlayerData::AvatarData) co_return;
  if (AvatarUtil::MainFigure() == nullptr) {
    lv::engine::Debug::Log("No character to dress after the purchase");
    co_return;
  }
  // Turns the callback into something that can be awaited, so what the purchase does next comes
  // after the new look is on.
  lv::engine::CompletionSource<bool> done;
  AvatarUtil::ApplyAvatarDataToMainPlayerCharacter(*PlayerData::AvatarData, [done]() mutable { done.TrySetResult(true); });
  co_await done.GetTask();
}

}  // namespace

// ---- default

void PurchaseDefaultItem::ShowShopItem() {
  // The request starts empty on each call, so showing the items again does not add the same lines
  // twice.
  request_ = PurchasePayload{};
  request_.shopId = shopId;
  ListOrder(request_.items, &PlayerData::Inventory);
  // The base step shows the price, so the list has to be complete before it.
  BasePurchase::ShowShopItem();
}

lv::engine::Task<PurchaseCallbackParam> PurchaseDefaultItem::ConfirmBuyItemAsync() {
  // The popup for a full bag is already shown by this check, so no failure toast follows.
  if (EndsOnAFullBag()) co_return Outcome(false);
  // A copy is sent, so a ShowShopItem call during the wait cannot change the request under way.
  PurchasePayload payload = request_;
  RpcOutcome<CommonResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CommonResponse, PurchasePayload>(eNetworkApi::RpcPurchase, payload, true);
  if (!outcome.success) {
    ToastFailed();
    co_return Outcome(false);
  }
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.RewardSetData;
  // The luxury costume shop tells the world of each item bought.
  if (shopId == kLuxuryCostumeShop && rewardSet && rewardSet->Items) {
    for (const auto& [itemId, item] : *rewardSet->Items) PostGetItemNotice(NoticeType::VIP, itemId);
  }
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.PlayerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  // The price lines are filled here because the purchase may run without a node that displayed
  // them, and the analytics read them from priceDatas.
  FillPricesFromShop();
  LogShopLines(shopId, priceDatas);
  co_return Outcome(true);
}

// ---- auction

PurchaseAuctionItem::PurchaseAuctionItem(const PurchaseItemData& data)
    : BasePurchase(data), auction_(data.Auction), shownCost_(data.AuctionShownCost) {}

// The list is one unit of the auction's item, or empty without an auction. In the empty case
// canBuy is false, and the inventory is not asked.
void PurchaseAuctionItem::ShowShopItem() {
  shopItemInstanceList.clear();
  if (auction_ != nullptr) {
    ItemInstance item(auction_->ItemId);
    item.amount = 1;
    shopItemInstanceList.push_back(item);
  }
  // Reset first, so that a category left by an earlier check is not named in the popup.
  cantAddCategory = ItemCategory::unknown;
  canBuy = auction_ != nullptr && PlayerData::Inventory.CanAddItem(IdsOf(shopItemInstanceList), cantAddCategory);
  BasePurchase::ShowShopItem();
}

// An empty map, unlike the base's nullopt, still says that the price is custom but has no line to
// show. It is returned without an auction and when the start cost's item id is not a currency.
std::optional<BasePurchase::PriceMap> PurchaseAuctionItem::GetCustomPrice() {
  if (auction_ == nullptr) return PriceMap{};
  const std::optional<CurrencyType> currency = lv::TryParseEnum<CurrencyType>(auction_->AuctionStartCost.ItemId);
  if (!currency) return PriceMap{};
  // AddPrice adds to a line it already knows, so a second call without this clear would leave an
  // amount of 2 for the single unit on sale.
  priceDatas.clear();
  AddPrice(auction_->ItemId, *currency, shownCost_, 1);
  return PriceMap{{*currency, shownCost_}};
}

lv::engine::Task<PurchaseCallbackParam> PurchaseAuctionItem::ConfirmBuyItemAsync() {
  closesWithPopup = false;
  if (auction_ == nullptr) {
    ToastFailed();
    co_return Outcome(false);
  }
  // The cost is read again at the moment of buying. For example, shown at 500 and now 650: the
  // alert names 650, accepting stores 650 as the shown cost and goes on, and refusing ends the
  // purchase without a failure toast.
  const std::int64_t current = auction_->GetCurrentCost();
  if (current != shownCost_) {
    // The price moved since it was shown: the player buys at the new one or not at all.
    lv::engine::CompletionSource<bool> choice;
    UIAlertPopupData alert;
    alert.message = LocalizationSystem::GetTextFormat(
        "auction_price", ItemUtils::GetItemNameTextWithColorTier(auction_->ItemId, 0), std::to_string(current));
    alert.confirm = LocalizationSystem::GetText("ok");
    alert.cancel = LocalizationSystem::GetText("cancel");
    alert.OnConfirm = [choice]() mutable { choice.TrySetResult(true); };
    alert.OnCancel = [choice]() mutable { choice.TrySetResult(false); };
    // Closing the alert counts as a refusal. If a close follows a confirm, it changes nothing,
    // because the first result stands.
    alert.OnClose = [choice]() mutable { choice.TrySetResult(false); };
    NavigatorState::ShowAlertPopup(std::move(alert));
    const bool accepted = co_await choice.GetTask();
    if (!accepted) co_return Outcome(false);
    // Stored so that another attempt compares against the price the player has accepted.
    shownCost_ = current;
  }
  // canBuy is the result of the last ShowShopItem. The check comes after the price question and
  // before anything is sent.
  if (!canBuy) {
    closesWithPopup = true;
    ShowPopupCapMax(onPopupClosed);
    co_return Outcome(false);
  }
  // The request carries the auction's id and no price, so the comparison above is where this
  // handler holds the player to the amount shown.
  AuctionRequest payload{auction_->AuctionId};
  StoreTown::Overlays().ShowAlphaOverlay();
  RpcOutcome<CommonResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CommonResponse, AuctionRequest>(eNetworkApi::RpcAuctionBuy, payload, true);
  // Hidden before the outcome is looked at, so the failure branch cannot leave the overlay up.
  StoreTown::Overlays().HideAlphaOverlay();
  // The reward set is dereferenced below without a null check, which relies on this validity test.
  if (!outcome.success || !outcome.result.IsRewardSetDataValid()) {
    ToastFailed();
    co_return Outcome(false);
  }
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.RewardSetData;
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.PlayerInfo), rewardSet);
  RewardSetDisplay::ShowRewardFromData(*rewardSet);
  PostGetItemNotice(NoticeType::Auction, auction_->ItemId);
  co_return Outcome(true);
}

// ---- appearance (5, 9)

std::int64_t PurchaseAppearanceItem::Code() const {
  // AppearanceColorShop sends code 9; every other kind that reaches this handler sends code 5.
  return static_cast<std::int64_t>(shopType == ShopType::AppearanceColorShop ? OpCodeConst::OpCodePurchaseAppearanceColor
                                                                              : OpCodeConst::OpCodePurchaseAppearance);
}

void PurchaseAppearanceItem::ShowShopItem() {
  shopItemInstanceList.clear();
  request_ = AppearancePurchaseRequest{};
  request_.shopId = shopId;
  // A key such as "1001_red_stripe" becomes the item id "1001__" with the colour "red"; the
  // pattern is not sent. The amount goes to the displayed item, while the request line holds just
  // the id and the colour.
  for (const auto& [key, amount] : shopItemIdDict) {
    const std::string colour = ColorOfKey(key);
    if (colour.empty()) {
      lv::engine::Debug::LogWarning("The appearance " + key + " names no colour and is left out");
      // Skipped before either list is touched, so the displayed items and the request lines stay
      // in step.
      continue;
    }
    ItemInstance item(FullItemIdOf(key));
    item.amount = amount;
    shopItemInstanceList.push_back(item);
    request_.items.push_back(AppearancePurchaseLine{FullItemIdOf(key), colour});
  }
  // Buying depends on at least one usable key; room in the bag is not asked for here.
  canBuy = !request_.items.empty();
  BasePurchase::ShowShopItem();
}

lv::engine::Task<PurchaseCallbackParam> PurchaseAppearanceItem::ConfirmBuyItemAsync() {
  closesWithPopup = false;
  if (request_.items.empty()) {
    ToastFailed();
    co_return Outcome(false);
  }
  if (onConfirmPurchase) onConfirmPurchase();
  AnswerSource source;
  // Hooked before sending, because the answer may arrive while the send is still awaited and would
  // otherwise find no receiver.
  FeatureOpCodeExecute::OnReceieveAppearanceShopMessage = [source](std::optional<std::string> data) mutable {
    source.TrySetResult(std::move(data));
  };
  std::optional<std::string> body(lv::json::WriteText(request_));
  const std::int64_t code = Code();
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, body, std::string());
  if (!sent) {
    // Nothing went out, so the hook is released and no timer is started.
    FeatureOpCodeExecute::OnReceieveAppearanceShopMessage = nullptr;
    ToastFailed();
    co_return Outcome(false);
  }
  // The limit counts from here, after the send has finished, so the time spent sending is not part
  // of the 20 seconds.
  GiveUpAppearanceAfter(source, false).Forget();
  std::optional<std::string> data = co_await source.GetTask();
  // Empty after a timeout or an empty answer. The hook is deliberately not cleared in this branch:
  // after a timeout it already holds the callback that merges a late answer.
  if (!data) {
    ToastFailed();
    co_return Outcome(false);
  }
  FeatureOpCodeExecute::OnReceieveAppearanceShopMessage = nullptr;
  CommonResponse answer;
  try {
    answer = lv::json::Parse<CommonResponse>(*data);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The appearance purchase's answer did not read: ") + error.what());
    ToastFailed();
    co_return Outcome(false);
  }
  std::shared_ptr<RewardSetData> rewardSet = answer.RewardSetData;
  // The state is merged before the character is dressed, since ReskinMainPlayer reads the look
  // from PlayerData.
  PlayerData::UpdatePlayerInfoData(std::move(answer.PlayerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  StoreTown::Own().MergeClubShare(answer.ClubRewardSet);
  co_await ReskinMainPlayer();
  ToastSucceeded();
  // priceDatas is keyed by item id, so two colours of one item find the same price line and each
  // gets its own event. Lines without a price are not logged.
  for (const AppearancePurchaseLine& line : request_.items) {
    auto price = priceDatas.find(line.itemId);
    if (price == priceDatas.end()) continue;
    FirebaseAnalyticsManager::LogEventShopAppearance(shopId, line.itemId, line.colorId,
                                                     Wallet::CurrencyName(price->second.Currency), price->second.Cost);
  }
  co_return Outcome(true);
}

// ---- appearance gacha (6)

PurchaseAppearanceGachaItem::PurchaseAppearanceGachaItem(const PurchaseItemData& data) : BasePurchase(data) {
  std::int32_t count = 0;
  // Each key that names a colour overwrites the one before, so the last one is sent. A key without
  // a colour still counts towards the amount used for the ticket spend.
  for (const auto& [key, amount] : shopItemIdDict) {
    count += amount;
    const std::string colour = ColorOfKey(key);
    if (!colour.empty()) request_.colorId = colour;
  }
  // The first key alone decides the box, since one request draws from one box. With no keys the
  // box id keeps its default and GachaOf looks it up as it stands.
  if (!shopItemIdDict.empty()) request_.boxId = BoxOf(FullItemIdOf(shopItemIdDict.begin()->first), false);
  GachaCost = GachaOf(request_.boxId);
  // Also writes the ticket cost into ticketSpendDict, which the price display receives.
  const auto [has, locked] = PurchaseGachaMachineItem::HasTicket(request_.boxId, count, ticketSpendDict);
  request_.useTicket = has;
  isLocked_ = locked;
}

void PurchaseAppearanceGachaItem::ShowShopItem() {
  ListGachaShopItems();
  BasePurchase::ShowShopItem();
}

void PurchaseAppearanceGachaItem::SetCurrency(Store::ShowCurrency& bar) {
  // The bar's mode follows the box's cost instead of the base's mint and moon.
  bar.SetMode(StoreTown::Database().GachaDataContainer().GetGachaCostDisplayMode(request_.boxId));
}

std::optional<BasePurchase::PriceMap> PurchaseAppearanceGachaItem::GetCustomPrice() { return GachaPrice(); }

lv::engine::Task<PurchaseCallbackParam> PurchaseAppearanceGachaItem::ConfirmBuyItemAsync() {
  closesWithPopup = false;
  // The player's choice of payment replaces the flag set in the constructor. A locked ticket
  // blocks the draw just when tickets are to be spent, so paying in currency drops the lock.
  if (currentGachaponPurchaseType == GachaponPurchaseType::WithTicket) {
    request_.useTicket = true;
  } else {
    request_.useTicket = false;
    isLocked_ = false;
  }
  if (isLocked_) {
    PopupManager::ShowMessagePopup(PopupMessageType::ItemLocked);
    co_return Outcome(false);
  }
  if (request_.boxId.empty()) {
    ToastFailed();
    co_return Outcome(false);
  }
  // From here each way out has to hide the overlay: the failed send does it itself, and the other
  // paths share the call right after the wait.
  StoreTown::Overlays().ShowAlphaOverlay();
  if (onConfirmPurchase) onConfirmPurchase();
  AnswerSource source;
  FeatureOpCodeExecute::OnReceieveAppearanceGachaShopMessage = [source](std::optional<std::string> data) mutable {
    source.TrySetResult(std::move(data));
  };
  std::optional<std::string> body(lv::json::WriteText(request_));
  const std::int64_t code = static_cast<std::int64_t>(OpCodeConst::OpCodePurchaseGachaAppearance);
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, body, std::string());
  if (!sent) {
    FeatureOpCodeExecute::OnReceieveAppearanceGachaShopMessage = nullptr;
    StoreTown::Overlays().HideAlphaOverlay();
    ToastFailed();
    co_return Outcome(false);
  }
  GiveUpAppearanceAfter(source, true).Forget();
  std::optional<std::string> data = co_await source.GetTask();
  StoreTown::Overlays().HideAlphaOverlay();
  // As with the appearance purchase, the hook stays untouched here so that a late draw can still
  // be merged.
  if (!data) {
    ToastFailed();
    co_return Outcome(false);
  }
  FeatureOpCodeExecute::OnReceieveAppearanceGachaShopMessage = nullptr;
  AppearanceGachaResponse answer;
  try {
    answer = lv::json::Parse<AppearanceGachaResponse>(*data);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The appearance gacha's answer did not read: ") + error.what());
    ToastFailed();
    co_return Outcome(false);
  }
  std::shared_ptr<RewardSetData> rewardSet = answer.rewardSet;
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), rewardSet);
  // The draw's price and a currency won reach the wallet; a currency's notice names its amount.
  if (rewardSet) RewardSetDisplay::UpdateWallet(*rewardSet);
  co_await ReskinMainPlayer();
  // The won id is also the outcome's text, which tells the awaiting node what was drawn.
  const std::string won = answer.rewardItemId;
  // An id that parses as a currency gets no item notification here.
  if (!lv::TryParseEnum<CurrencyType>(won)) NavigatorState::ShowNotificationReward(LocalizationSystem::GetItemName(won), nullptr);
  if (GachaCost != nullptr) {
    FirebaseAnalyticsManager::LogEventGacha(request_.boxId, request_.useTicket, Wallet::CurrencyName(GachaCost->CurrencyType),
                                            GachaCost->Cost);
  }
  co_return Outcome(true, won);
}

// ---- gacha machine (10)

PurchaseGachaMachineItem::PurchaseGachaMachineItem(const PurchaseItemData& data) : BasePurchase(data) {
  std::int32_t count = 0;
  for (const auto& [key, amount] : shopItemIdDict) count += amount;
  // The box is looked up by the key as it stands, without FullItemIdOf, and with the player's
  // info, so the same machine can open a different box for another player.
  if (!shopItemIdDict.empty()) request_.boxId = BoxOf(shopItemIdDict.begin()->first, true);
  GachaCost = GachaOf(request_.boxId);
  const auto [has, locked] = HasTicket(request_.boxId, count, ticketSpendDict);
  request_.useTicket = has;
  isLocked_ = locked;
  // A new handler starts on a single pull; ToggleTenMultiply or SetBuyMultiple changes it.
  request_.multiple = 1;
}

// With an amount of 1, 2 tickets per pull and 5 owned, the spend is 1 x 2 = 2. With none owned the
// entry is still written, as 0. For a box without a gacha or a ticket the map is left as it was.
std::pair<bool, bool> PurchaseGachaMachineItem::HasTicket(const std::string& boxId, std::int32_t amount,
                                                          TicketSpend& ticketSpend) {
  const GachaCostData* gacha = GachaOf(boxId);
  if (gacha == nullptr || !gacha->HasTicket()) return {false, false};
  const std::shared_ptr<ItemInstance> ticket = PlayerData::Inventory.GetItemInstanceById(gacha->TicketItemId);
  const std::int64_t owned = ticket != nullptr ? ticket->amount : 0;
  const std::int64_t perPull = owned > 0 ? gacha->TicketAmount : 0;
  ticketSpend[gacha->TicketItemId] = static_cast<std::int64_t>(amount) * perPull;
  return {owned > 0, ticket != nullptr && ticket->isLocked};
}

// Splits ten pulls between tickets and currency. With 3 tickets per pull and 23 owned, 23 / 3
// gives 7 ticket pulls, 3 are left for currency, and the spend is 7 x 3 = 21. With 50 owned, 16
// pulls are cut to 10 and the spend is 30.
PurchaseGachaMachineItem::TicketPulls PurchaseGachaMachineItem::GetTicketAmount(const std::string& boxId,
                                                                                TicketSpend& ticketSpend) {
  const GachaCostData* gacha = GachaOf(boxId);
  if (gacha == nullptr || !gacha->HasTicket()) return {};
  const std::shared_ptr<ItemInstance> ticket = PlayerData::Inventory.GetItemInstanceById(gacha->TicketItemId);
  const std::int64_t owned = ticket != nullptr ? ticket->amount : 0;
  const std::int64_t per = gacha->TicketAmount;
  // A ticket price of 0 gives no ticket pulls, which avoids dividing by zero. The cap is applied
  // in 64 bits, so the narrowing cast sees at most 10.
  const std::int32_t pulls = per > 0 ? static_cast<std::int32_t>(std::min<std::int64_t>(owned / per, 10)) : 0;
  const std::int64_t perPull = owned >= per ? per : 0;
  ticketSpend[gacha->TicketItemId] = pulls * perPull;
  return TicketPulls{pulls, 10 - pulls, ticket != nullptr && ticket->isLocked};
}

// Keeps the multiple, the ticket flag, the lock and ticketSpendDict in line with the switch;
// changing one without the others would make the shown price and the request disagree.
std::pair<std::int32_t, std::int32_t> PurchaseGachaMachineItem::ToggleTenMultiply(bool isOn) {
  if (isOn) {
    const TicketPulls pulls = GetTicketAmount(request_.boxId, ticketSpendDict);
    request_.multiple = 10;
    request_.useTicket = pulls.ticketPulls > 0;
    isLocked_ = pulls.isLocked;
    // The two numbers add up to ten, for example {7, 3}.
    return {pulls.ticketPulls, 10 - pulls.ticketPulls};
  }
  std::int32_t count = 0;
  for (const auto& [key, amount] : shopItemIdDict) count += amount;
  const auto [has, locked] = HasTicket(request_.boxId, count, ticketSpendDict);
  request_.multiple = 1;
  request_.useTicket = has;
  isLocked_ = locked;
  // For a single pull the numbers are not a split: {1, 1} offers either way of paying, and {0, 1}
  // leaves currency alone.
  return {has ? 1 : 0, 1};
}

void PurchaseGachaMachineItem::ShowShopItem() {
  ListGachaShopItems();
  BasePurchase::ShowShopItem();
}

void PurchaseGachaMachineItem::SetCurrency(Store::ShowCurrency& bar) {
  bar.SetMode(StoreTown::Database().GachaDataContainer().GetGachaCostDisplayMode(request_.boxId));
}

std::optional<BasePurchase::PriceMap> PurchaseGachaMachineItem::GetCustomPrice() { return GachaPrice(); }

lv::engine::Task<PurchaseCallbackParam> PurchaseGachaMachineItem::ConfirmBuyItemAsync() {
  closesWithPopup = false;
  // The payment chosen at confirm time decides, whatever ToggleTenMultiply set before. The lock is
  // tested together with it, so a locked ticket does not stop a pull paid in currency.
  request_.useTicket = currentGachaponPurchaseType == GachaponPurchaseType::WithTicket;
  if (isLocked_ && request_.useTicket) {
    PopupManager::ShowMessagePopup(PopupMessageType::ItemLocked);
    co_return Outcome(false);
  }
  // The id is empty when the shop listed no key or the first key's item is unknown.
  if (request_.boxId.empty()) {
    lv::engine::Debug::LogWarning("The gacha machine names no box");
    ToastFailed();
    co_return Outcome(false);
  }
  if (onConfirmPurchase) onConfirmPurchase();
  DrawSource source;
  // Set before the send for the same reason as in the appearance handlers: a quick answer must
  // find its receiver.
  FeatureOpCodeExecute::OnReceieveGachaMachineMessage = [source](std::optional<GachaResponse> draw) mutable {
    source.TrySetResult(std::move(draw));
  };
  std::optional<std::string> body(lv::json::WriteText(request_));
  const std::int64_t code = static_cast<std::int64_t>(OpCodeConst::OpCodePurchaseGachaMachine);
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, body, std::string());
  if (!sent) {
    FeatureOpCodeExecute::OnReceieveGachaMachineMessage = nullptr;
    ToastFailed();
    co_return Outcome(false);
  }
  GiveUpDrawAfter(source).Forget();
  std::optional<GachaResponse> draw = co_await source.GetTask();
  // After a timeout the hook belongs to the late merge set by GiveUpDrawAfter, so it is cleared
  // only past this point.
  if (!draw) {
    ToastFailed();
    co_return Outcome(false);
  }
  FeatureOpCodeExecute::OnReceieveGachaMachineMessage = nullptr;
  if (draw->rewards.empty()) {
    lv::engine::Debug::LogError("rewardItemIds is incorrect.");
    co_return Outcome(false);
  }
  // The result is already here, but the merge and the reward display are held back for 2 seconds.
  // The handler's members are used afterwards, so it has to stay alive through this wait too.
  co_await lv::engine::Delay(GachaDelayTimeMS);
  PlayerData::UpdatePlayerInfoData(std::move(draw->playerInfo), draw->rewardSet);
  if (draw->rewardSet) RewardSetDisplay::ShowRewardFromData(*draw->rewardSet);
  ToastSucceeded();
  if (GachaCost != nullptr) {
    const std::int64_t ticketPulls = ticketSpendDict.empty() ? 0 : ticketSpendDict.begin()->second;
    // Each pull is logged as its own event, so a multiple of 10 writes ten.
    for (std::int32_t i = 0; i < request_.multiple; ++i) {
      const bool byTicket = request_.useTicket && i < ticketPulls;
      FirebaseAnalyticsManager::LogEventGacha(request_.boxId, byTicket, Wallet::CurrencyName(GachaCost->CurrencyType),
                                              byTicket ? 0 : GachaCost->Cost);
    }
  }
  // The text is the reward tier as a number, unlike the appearance gacha, whose text is the won
  // item's id.
  co_return Outcome(true, std::to_string(draw->rewardTier));
}

}  // namespace Lumaville
