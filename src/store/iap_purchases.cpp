/*
 * Buys store products through the in-app store and redeems them with the world. Purchase handles
 * the immediate result, OnTransactionUpdated the later result of a pending one, and
 * RedeemUnfinished the transactions left over from before; their paid transactions all pass
 * through Redeem. Redeem alone finishes a transaction, and only after an answer that settles it.
 * The in-app store is reached through the singleton and may be absent, so the static methods test
 * it for null.
 */
#include "store/iap_purchases.hpp"

#include <filesystem>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "core/slot_list.hpp"
#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "engine/paths.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "net/response_error_type.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "protocol/store_product_records.hpp"
#include "services/iap/iap_receipt.hpp"
#include "services/iap/iap_store.hpp"
#include "services/iap/local_iap_store.hpp"
#include "store/in_app_purchase_store.hpp"
#include "store/premium/store_manager.hpp"
#include "store/store_town.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

namespace iap = lv::services::iap;

void Report(const std::string& line) {
  IapPurchases::Instance().lastReport = line;
  lv::engine::Debug::Log(line);
}

}  // namespace

std::shared_ptr<iap::IapStore> IapPurchases::MakeLocalStore() {
  iap::LocalIapStoreSettings settings;
  settings.transactionsFile = std::filesystem::path(lv::engine::PersistentDataPath()) / "iap" / "transactions.json";
  settings.receiptKey = iap::ReceiptKeyFromEnvironment();
  // The catalog is read each time the source is called, so the products follow the master data
  // loaded at that moment.
  settings.productSource = [] {
    std::vector<iap::IapProduct> products;
    for (const auto& [productId, entry] : StoreTown::Database().StorePurchaseContainer().StoreCatalog()) {
      products.push_back(iap::IapProduct{productId, entry.title, entry.price, entry.currency, std::string()});
    }
    return products;
  };
  return std::make_shared<iap::LocalIapStore>(std::move(settings));
}

void IapPurchases::AddSlots(SlotList& list) {
  // The first lambda tells whether a store is set, the second takes it away again through
  // SetStore, which also unhooks its callback.
  list.Add("`IapPurchases` in-app store", "store", "`IapPurchases::Instance().SetStore(IapPurchases::MakeLocalStore());`",
           [] { return Instance().Store() != nullptr; }, [] { Instance().SetStore(nullptr); });
}

void IapPurchases::SetStore(std::shared_ptr<iap::IapStore> store) {
  // Others may still share the old store, so it is unhooked first; otherwise its updates would go
  // on reaching this object. Setting the same store twice also works, as the hook is put back
  // below.
  if (store_) store_->onTransactionUpdated = nullptr;
  store_ = std::move(store);
  if (store_) store_->onTransactionUpdated = [this](const iap::PurchaseResult& result) { OnTransactionUpdated(result); };
}

std::string IapPurchases::PriceText(const std::string& productId) const {
  if (!store_) return {};
  for (const iap::IapProduct& product : store_->Products()) {
    if (product.productId == productId) return product.priceText;
  }
  return {};
}

// Takes the updates that come outside a Purchase call, such as a pending purchase that is paid
// later. Cancelled and pending updates need no action here. The original caller's
// onRewardConfirmed is not kept, so the popup runs without it.
void IapPurchases::OnTransactionUpdated(const iap::PurchaseResult& result) {
  if (result.state == iap::PurchaseState::Purchased) {
    Redeem(result.transaction, true).Forget();
  } else if (result.state == iap::PurchaseState::Failed) {
    Report("The pending purchase of " + result.transaction.productId + " failed: " + result.error);
    StoreManager::ShowPurchaseFailed(std::string());
  }
}

lv::engine::Task<IapPurchases::Outcome> IapPurchases::Purchase(std::string productId, RewardConfirmed onRewardConfirmed) {
  iap::IapStore* store = Instance().Store();
  if (store == nullptr) {
    Report("No in-app store: " + productId + " cannot be bought");
    StoreManager::ShowPurchaseFailed(std::string());
    co_return Outcome::Failed;
  }
  // The purchase carries the signed-in user's id; RedeemUnfinished later compares a transaction's
  // accountId with that id, so one account does not redeem what another bought.
  const iap::PurchaseResult result = store->Purchase(productId, NetworkService::GetMainPlayerUserId());
  switch (result.state) {
    case iap::PurchaseState::Cancelled:
      Report("The purchase of " + productId + " was cancelled");
      co_return Outcome::Cancelled;
    case iap::PurchaseState::Failed:
      Report("The purchase of " + productId + " failed: " + result.error);
      StoreManager::ShowPurchaseFailed(std::string());
      co_return Outcome::Failed;
    case iap::PurchaseState::Pending: {
      Report("The purchase of " + productId + " is pending");
      std::string text = LocalizationSystem::GetText("iap_purchase_pending");
      NavigatorState::ShowNotification(text);
      co_return Outcome::Pending;
    }
    case iap::PurchaseState::Purchased:
      break;
  }
  const Outcome outcome = co_await Redeem(result.transaction, true, std::move(onRewardConfirmed));
  co_return outcome;
}

// Sends the transaction with its receipt and reads the answer in three ways. A reward set means
// redeemed; no reward set with the error Other means a final refusal; no reward set with another
// error leaves the matter open. The first two finish the transaction, the third keeps it for
// RedeemUnfinished.
lv::engine::Task<IapPurchases::Outcome> IapPurchases::Redeem(iap::IapTransaction transaction, bool showPopup,
                                                              RewardConfirmed onRewardConfirmed) {
  IapPurchaseRequest request{transaction.productId, transaction.transactionId, transaction.receipt};
  std::pair<CommonResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, IapPurchaseRequest>(
          eNetworkApi::RpcIapPurchase, std::move(request));
  // The store is fetched after the wait, since SetStore may have replaced or removed it while the
  // request was running.
  iap::IapStore* store = Instance().Store();
  if (!answer.first.RewardSetData) {
    if (answer.second == ResponseErrorType::Other) {
      // The world refused it for good (most often: redeemed already, its answer lost): the store
      // need not offer it again.
      if (store != nullptr) store->FinishTransaction(transaction.transactionId);
      Report("The world refused the purchase " + transaction.transactionId + " of " + transaction.productId +
             "; it is finished");
    } else {
      // Not finishing the transaction is what keeps a paid product redeemable: it stays among the
      // unfinished ones and is sent again later. The failure is shown even when showPopup is
      // false.
      Report("The purchase " + transaction.transactionId + " of " + transaction.productId +
             " was not redeemed; it is kept for the next start");
      StoreManager::ShowPurchaseFailed(std::string());
    }
    co_return answer.second == ResponseErrorType::Other ? Outcome::Failed : Outcome::NotRedeemed;
  }
  if (store != nullptr) store->FinishTransaction(transaction.transactionId);
  // The reward set is shared, because the popup, its confirm callback and the merge into the
  // player data all use it, and the callback can run long after this method has ended.
  const std::shared_ptr<RewardSetData> rewardSet = answer.first.RewardSetData;
  PlayerInfo playerInfo = std::move(answer.first.PlayerInfo);
  if (showPopup) {
    std::function<void()> confirmed;
    if (onRewardConfirmed) confirmed = [onRewardConfirmed, rewardSet] { onRewardConfirmed(rewardSet); };
    RewardSetDisplay::ShowRewardPopup(rewardSet, std::move(confirmed), true, true, false);
  } else {
    RewardSetDisplay::ShowRewardFromData(*rewardSet);
  }
  // The player data is merged without waiting for the popup to be confirmed. It has to come before
  // the refreshes below, which would otherwise draw the old amounts.
  PlayerData::UpdatePlayerInfoData(std::move(playerInfo), rewardSet);
  Report("Redeemed " + transaction.productId + " (transaction " + transaction.transactionId + ")");
  StorePanel::RefreshCurrency();
  StorePanel::RefreshPanel();
  if (Instance().onRedeemed) Instance().onRedeemed();
  co_return Outcome::Redeemed;
}

lv::engine::Task<std::int32_t> IapPurchases::RedeemUnfinished() {
  iap::IapStore* store = Instance().Store();
  if (store == nullptr) co_return 0;
  const std::string account = NetworkService::GetMainPlayerUserId();
  // The owed transactions are copied out first, because Redeem finishes them in the store and that
  // could change the list while it is being walked.
  std::vector<iap::IapTransaction> owed;
  for (const iap::IapTransaction& transaction : store->UnfinishedTransactions()) {
    if (transaction.state == iap::PurchaseState::Purchased && transaction.accountId == account) owed.push_back(transaction);
  }
  std::int32_t redeemed = 0;
  for (iap::IapTransaction& transaction : owed) {
    // The transactions are redeemed one after another, and one that is refused or unanswered does
    // not stop the rest. Only the outcome Redeemed counts: three owed with one refused give 2.
    const Outcome outcome = co_await Redeem(std::move(transaction), false);
    if (outcome == Outcome::Redeemed) ++redeemed;
  }
  co_return redeemed;
}

}  // namespace Lumaville
