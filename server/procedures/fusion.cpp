// Fusion: "fusion" {ItemIds} gives up six costumes for one prize of the pool of the hour
// ("Static"/"FusionPrototypes"). Every id a costume (an item of the "avatar" kind) of at least the
// configuration's fusionMinTier ("Configs"/"ServerConfigs" "shop"), held in the count listed, not
// locked and not rented, and never a worn costume's last unit. The pool is the first whose hourMod
// is the hour at +07:00 folded by fusionMod (the plain hour for 0); its cost is paid in the
// pool's own currency. The prize is drawn by weight over all the pool's weights; it goes to the
// bag, or to the mailbox when the bag has no room for it. Answers {playerInfo, rewardSet (its
// isSendToMail set for a mailed prize), reward {rewardClass, itemId, amount}}; a refusal changes
// nothing.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/craft_records.hpp"
#include "protocol/item_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "server/amounts.hpp"
#include "server/item_catalogue.hpp"
#include "server/mail_writer.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace {
namespace fusion {

namespace json = boost::json;

constexpr std::size_t kFusionSlots = 6;
constexpr std::int64_t kPrizeMailLifetimeDays = 30;

bool IsWorn(const json::object& info, const std::string& itemId) {
  const json::value* avatar = info.if_contains("avatar");
  const json::value* costumes = avatar && avatar->is_object() ? avatar->as_object().if_contains("costumes") : nullptr;
  if (costumes == nullptr || !costumes->is_object()) return false;
  for (const auto& entry : costumes->as_object()) {
    if (entry.value().is_string() && entry.value().as_string() == itemId) return true;
  }
  return false;
}

std::int64_t HeldAmount(const json::object& info, const std::string& itemId) {
  const json::value* items = info.if_contains("items");
  const json::value* entry = items && items->is_object() ? items->as_object().if_contains(itemId) : nullptr;
  return entry && entry->is_object() ? IntMember(entry->as_object(), "amount") : 0;
}

FusionResponseRecord Fusion(const Call& call, const FusionRequest& request) {
  lv::services::gameserver::LocalServer& server = call.world.Server();
  if (request.ItemIds.size() != kFusionSlots) throw Refusal(ReplyCode::BadRequest, "A fusion takes six costumes");
  const CraftShopConfig config = ConfigTable<CraftServerConfigs>(server, "ServerConfigs").shop;
  const ItemCatalogue catalogue(server);
  Amounts given;
  for (const std::string& itemId : request.ItemIds) {
    Required(itemId, "ItemIds");
    if (catalogue.CategoryNameOf(itemId) != "avatar") throw Refusal(ReplyCode::Forbidden, itemId + " is no costume");
    const MasterItemRecord* master = catalogue.Master(itemId);
    if (master == nullptr || master->tier < config.fusionMinTier) {
      throw Refusal(ReplyCode::Forbidden, itemId + " is below the fusion's least tier");
    }
    given[itemId] = AddAmounts(given[itemId], 1);
  }

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  for (const auto& [itemId, count] : given) {
    FreeHeldItem(info, itemId, count);  // Refusal NotEnough or Forbidden
    if (IsWorn(info, itemId) && HeldAmount(info, itemId) - count < 1) {
      throw Refusal(ReplyCode::Forbidden, "The last unit of the worn " + itemId + " cannot be given up");
    }
  }

  const FusionPrototypesRecord prototypes = MasterTable<FusionPrototypesRecord>(server, MasterTables::kFusionPrototypes);
  const auto hour = static_cast<std::int32_t>(CalendarSecondOfDay(call.now) / 3600);
  const std::int32_t key = config.fusionMod != 0 ? hour % config.fusionMod : hour;
  const FusionPoolRecord* pool = nullptr;
  for (const FusionPoolRecord& candidate : prototypes.pools) {
    if (candidate.hourMod == key) {
      pool = &candidate;
      break;
    }
  }
  if (pool == nullptr) throw Refusal(ReplyCode::NotFound, "No fusion pool at this hour");
  std::vector<const FusionWeightRecord*> prizes;
  std::vector<double> weights;
  for (const FusionRateGroupRecord& group : pool->rateGroups) {
    for (const FusionWeightRecord& weight : group.weights) {
      if (weight.itemId.empty() || !(weight.weight > 0)) continue;
      prizes.push_back(&weight);
      weights.push_back(weight.weight);
    }
  }
  if (prizes.empty()) throw std::runtime_error("The fusion pool " + pool->poolId + " has no prize");

  Amounts price;
  if (!pool->cost.itemId.empty() && pool->cost.amount > 0) price[pool->cost.itemId] = pool->cost.amount;
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, price);  // Refusal NotEnough, nothing written yet

  std::mt19937_64 random(std::random_device{}() ^ std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now));
  const FusionWeightRecord& prize = *prizes[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random)];
  const std::int64_t amount = prize.amount > 0 ? prize.amount : 1;

  json::object finalItems;
  for (const auto& [itemId, count] : given) TakeItem(FreeHeldItem(info, itemId, count), itemId, count, finalItems);
  bool toMail = false;
  try {
    RequireBagRoom(call, info, Amounts{{prize.itemId, amount}});
  } catch (const Refusal& full) {
    if (full.Code() != ReplyCode::NotEnough) throw;
    toMail = true;
  }
  json::object gained;
  if (!toMail) {
    json::object& bag = ObjectMember(info, "items");
    for (auto& [itemId, entry] : AddOrderToBag(bag, Amounts{{prize.itemId, amount}})) finalItems[itemId] = entry;
    gained[prize.itemId] = json::object{{"amount", amount}};
  }
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  json::object reward{{"rewardClass", "item"}, {"itemId", prize.itemId}, {"amount", amount}};
  if (toMail) {
    json::object mail = NewMail(kSystemMail, call.now, kPrizeMailLifetimeDays);
    mail["subject"] = "mail_fusion_title";
    mail["subjectLocalizeKey"] = "mail_fusion_title";
    mail["message"] = "mail_fusion_message";
    mail["messageLocalizeKey"] = "mail_fusion_message";
    mail["attachments"] = json::array{reward};
    WriteMail(server, call.userId, "fusion-" + call.userId + "-" + std::to_string(call.now), mail);
  }
  RewardSetRecord rewardSet = PurchaseRewardSet(std::move(finalItems), wallet, price);
  rewardSet.Give(&RewardSetRecord::items, std::move(gained)).Give(&RewardSetRecord::isSendToMail, toMail);
  FusionResponseRecord answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);
  answer.reward = RewardRecord{"item", prize.itemId, amount};
  return answer;
}

}  // namespace fusion
}  // namespace

void AddFusionFeature(World& world) { AddProcedure<ProcedureId::RpcFusion>(world, fusion::Fusion, ProcedureRun::Once); }

}  // namespace Lumaville::Server
