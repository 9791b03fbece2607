// The store products bought through the in-app store:
// - "iap_purchase" {productId, transactionId, receipt} (request 1079): a store product of the master
//   data ("Static", "IapShops", member "storeProducts") whose package is enabled, with a receipt
//   the in-app store signed (services/iap/iap_receipt.hpp, the world's receipt key) for that
//   product, that transaction and the caller, and a transaction not redeemed before
//   ("IapTransactions", by transaction id, any account). The package's rewards are given, its
//   counter in rewardCount.packageLimits raised, and activities.vipActivityPoint,
//   activities.vipPoint and the refill events' stat ("refill.currency02") raised by the moon
//   (currency02) it gives, in one change with the transaction's record. Answers {playerInfo, rewardSet}; a refusal changes nothing (a
//   transaction already redeemed is refused AlreadyDone, so the store may finish it).
#include <cstdint>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/store_product_records.hpp"
#include "protocol/world_master_records.hpp"
#include "server/amounts.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/iap/iap_receipt.hpp"

namespace Lumaville::Server {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

namespace {

constexpr const char* kTransactions = "IapTransactions";

CommonResponseRecord RedeemStoreProduct(const Call& call, const IapPurchaseRequest& request) {
  const std::string& productId = Required(request.productId, "productId");
  const std::string& transactionId = Required(request.transactionId, "transactionId");
  const std::string& receipt = Required(request.receipt, "receipt");

  const std::optional<lv::services::iap::ReceiptFields> fields =
      lv::services::iap::VerifyReceipt(call.world.IapReceiptKey(), receipt);
  if (!fields || fields->productId != productId || fields->transactionId != transactionId ||
      fields->accountId != call.userId) {
    throw Refusal(ReplyCode::Forbidden, "The receipt is not the in-app store's for this purchase");
  }
  gs::LocalServer& server = call.world.Server();
  if (!SystemObject(server, kTransactions, transactionId).empty()) {
    throw Refusal(ReplyCode::AlreadyDone, "The transaction " + transactionId + " is redeemed already");
  }
  const IapShopsRecord shops = MasterTable<IapShopsRecord>(server, MasterTables::kIapShops);
  const IapStoreProductRecord* product = shops.storeProducts.Find(productId);
  if (product == nullptr || !product->package || !product->package->enabled) {
    throw Refusal(ReplyCode::NotFound, "No store product " + productId);
  }
  const IapPackageRecord& package = *product->package;

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  ResetPackageLimits(server, info, call.now);
  if (!package.limitKey.empty()) {
    json::object& limits = ObjectMember(ObjectMember(info, "rewardCount"), "packageLimits");
    limits[package.limitKey] = AddAmounts(IntMember(limits, package.limitKey), 1);
  }
  std::int64_t moon = 0;
  for (const RewardRecord& reward : package.rewards) {
    if (reward.rewardClass == "currency" && reward.itemId == kMoon && reward.amount > 0) moon = AddAmounts(moon, reward.amount);
  }
  if (moon > 0) {
    json::object& activities = ObjectMember(info, "activities");
    activities["vipActivityPoint"] = AddAmounts(IntMember(activities, "vipActivityPoint"), moon);
    activities["vipPoint"] = AddAmounts(IntMember(activities, "vipPoint"), moon);
    // The moon bought counts toward the refill events.
    json::object& stats = ObjectMember(ObjectMember(info, "quest"), "achievementStats");
    stats["refill.currency02"] = AddAmounts(IntMember(stats, "refill.currency02"), moon);
  }
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, package.rewards);
  rewardSet.Give(&RewardSetRecord::updatedWallet, wallet);
  WriteSystemObject(server, kTransactions, transactionId,
                    json::object{{"userId", call.userId}, {"productId", productId}, {"redeemedAt", IsoTime(call.now)}});
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

}  // namespace

void AddStoreProductFeature(World& world) {
  AddProcedure<ProcedureId::RpcIapPurchase>(world, RedeemStoreProduct, ProcedureRun::Once);
}

}  // namespace Lumaville::Server
