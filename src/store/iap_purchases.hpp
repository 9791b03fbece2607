#pragma once
// IapPurchases: the store products bought through the in-app store (services/iap). A purchase
// ends purchased, cancelled, failed or pending; a purchased one is redeemed with the world
// ("iap_purchase": the product, the transaction and its receipt), its rewards are shown and merged,
// and only then is the transaction finished, so a purchase paid before the game stopped or before
// the world answered is redeemed at the next start (RedeemUnfinished). A transaction the world
// refuses (it was redeemed already) is finished too; one that got no answer is kept. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/singleton.hpp"
#include "engine/tasks.hpp"

namespace lv::services::iap {
class IapStore;
struct IapTransaction;
struct PurchaseResult;
}  // namespace lv::services::iap

namespace Lumaville {

class SlotList;
struct RewardSetData;

class IapPurchases : public Singleton<IapPurchases> {
 public:
  enum class Outcome { Redeemed, Cancelled, Failed, Pending, NotRedeemed };

  // The in-app store (the composition root sets it; none: store products cannot be bought).
  void SetStore(std::shared_ptr<lv::services::iap::IapStore> store);
  lv::services::iap::IapStore* Store() const { return store_.get(); }
  // The price text the in-app store shows for the product; "" when it does not sell it.
  std::string PriceText(const std::string& productId) const;

  // What a purchase's caller is given once the reward popup of a redeemed product is confirmed.
  using RewardConfirmed = std::function<void(std::shared_ptr<RewardSetData>)>;

  // Buys one unit of the store product through the in-app store and redeems it; onRewardConfirmed
  // (may be empty) runs when its reward popup is confirmed.
  static lv::engine::Task<Outcome> Purchase(std::string productId, RewardConfirmed onRewardConfirmed = {});
  // Redeems every purchased transaction of the signed-in account that is not finished yet; the
  // number redeemed.
  static lv::engine::Task<std::int32_t> RedeemUnfinished();
  // Redeems one purchased transaction with the world and, once it answered, finishes it.
  static lv::engine::Task<Outcome> Redeem(lv::services::iap::IapTransaction transaction, bool showPopup,
                                          RewardConfirmed onRewardConfirmed = {});

  // The local in-app store of this machine: its transactions in "iap/transactions.json" of the
  // data folder, its receipt key from the environment (services/iap/iap_receipt.hpp), its
  // products the master data's store catalog.
  static std::shared_ptr<lv::services::iap::IapStore> MakeLocalStore();
  // Its entry in the client's slot list.
  static void AddSlots(SlotList& list);

  // Told after every redemption (the store panel refreshes).
  std::function<void()> onRedeemed;
  // The last outcome's line ("Redeemed pack081 ..."), for the script's report.
  std::string lastReport;

 private:
  void OnTransactionUpdated(const lv::services::iap::PurchaseResult& result);

  std::shared_ptr<lv::services::iap::IapStore> store_;
};

}  // namespace Lumaville
