// Crafting on the craft table: "craft" {itemId, useStardust, useProtection, candyCost} makes the
// recipe's item from its resources (the recipe table "Static"/"Crafts"). The recipe must be known
// to the caller (the record's "activities"."craftUnlocked") or on offer by its date window, and its
// item of the caller's gender (developers make any); every resource held (an item in its amount,
// not locked and not rented; a currency in the wallet) and the bag with room for the item. The
// boosts are paid whatever the outcome (the "shop" section of "Configs"/"ServerConfigs"): stardust
// (currency03) adds a whole 1 to the chance, each candy (currency05, at most 100) its rate, and
// moon shards (currency04) by the recipe's tier buy protection. Chance = rate + 1 (stardust) +
// candies x rate per candy. A success takes the resources, gives one item and learns the recipe;
// a failure takes them too unless protected. Answers {playerInfo, rewardSet, isSuccess}; a refusal
// changes nothing.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include <boost/json.hpp>

#include "protocol/craft_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "server/amounts.hpp"
#include "server/item_catalogue.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace {
namespace craft {

namespace json = boost::json;

constexpr std::int32_t kMaxCandy = 100;
constexpr const char* kStardust = "currency03";
constexpr const char* kMoonshard = "currency04";
constexpr const char* kCandy = "currency05";

bool IsKnown(const json::object& info, const std::string& itemId) {
  const json::value* activities = info.if_contains("activities");
  const json::value* learned = activities && activities->is_object() ? activities->as_object().if_contains("craftUnlocked") : nullptr;
  if (learned == nullptr || !learned->is_array()) return false;
  const json::array& ids = learned->as_array();
  return std::find(ids.begin(), ids.end(), json::value(itemId)) != ids.end();
}

// On offer: both ends of the window unset, or now within them (both included).
bool IsOnOffer(const CraftRecipeRecord& recipe, std::int64_t now) {
  const std::int64_t start = recipe.startAt.UtcTicks();
  const std::int64_t end = recipe.endAt.UtcTicks();
  if (start == 0 && end == 0) return true;
  const std::int64_t ticks = lv::DateTimeOffset::FromUnixTimeSeconds(now).UtcTicks();
  return start <= ticks && ticks <= end;
}

bool IsDeveloper(const json::object& info) {
  return FlagMember(info, "isGameMaster") || FlagMember(info, "isCustomerService");
}

// The master item's gender ("male", "female"; anything else is for all).
std::string ItemGender(lv::services::gameserver::LocalServer& server, const std::string& itemId) {
  const ItemCatalogue catalogue(server);
  const MasterItemRecord* master = catalogue.Master(itemId);
  return master != nullptr ? master->gender : std::string();
}

CraftResponseRecord Craft(const Call& call, const CraftRequest& request) {
  lv::services::gameserver::LocalServer& server = call.world.Server();
  Required(request.itemId, "itemId");
  if (request.candyCost < 0 || request.candyCost > kMaxCandy) {
    throw Refusal(ReplyCode::BadRequest, "A craft takes 0 to 100 candies");
  }
  const CraftRecipesRecord recipes = MasterTable<CraftRecipesRecord>(server, MasterTables::kCrafts);
  const CraftRecipeRecord* recipe = recipes.Find(request.itemId);
  if (recipe == nullptr) throw Refusal(ReplyCode::NotFound, "No recipe makes " + request.itemId);

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  if (!IsKnown(info, request.itemId) && !IsOnOffer(*recipe, call.now)) {
    throw Refusal(ReplyCode::Forbidden, "The recipe of " + request.itemId + " is not on offer");
  }
  const std::string gender = ItemGender(server, request.itemId);
  if ((gender == "male" || gender == "female") && !IsDeveloper(info)) {
    const std::string own = PlayerGender(info);
    if (!own.empty() && own != gender) throw Refusal(ReplyCode::Forbidden, request.itemId + " is not made for the caller's gender");
  }

  // The resources, repeated ids summed.
  Amounts items;
  Amounts currencies;
  for (const RewardRecord& resource : recipe->resources) {
    if (resource.amount < 0) throw std::runtime_error("The recipe of " + request.itemId + " takes a negative amount");
    if (resource.rewardClass == "currency") {
      currencies[resource.itemId] = AddAmounts(currencies[resource.itemId], resource.amount);
    } else {
      items[resource.itemId] = AddAmounts(items[resource.itemId], resource.amount);
    }
  }
  for (const auto& [itemId, amount] : items) {
    if (amount > 0) FreeHeldItem(info, itemId, amount);  // Refusal NotEnough or Forbidden
  }
  RequireBagRoom(call, info, Amounts{{request.itemId, 1}});

  const CraftShopConfig config = ConfigTable<CraftServerConfigs>(server, "ServerConfigs").shop;
  Amounts boosts;
  if (request.useStardust) boosts[kStardust] = std::max<std::int64_t>(config.stardustCost, 0);
  if (request.candyCost > 0) boosts[kCandy] = request.candyCost;
  if (request.useProtection) {
    boosts[kMoonshard] = MultiplyAmounts(std::max<std::int64_t>(recipe->tier, 0), std::max<std::int64_t>(config.moonshardCostPerTier, 0));
  }
  Amounts price = boosts;
  for (const auto& [currency, amount] : currencies) price[currency] = AddAmounts(price[currency], amount);
  json::object wallet = records.Wallet(call.userId);
  {
    json::object check = wallet;
    TakeFromWallet(check, price);  // Refusal NotEnough, nothing written yet
  }

  const double chance = static_cast<double>(recipe->successRate) + (request.useStardust ? 1.0 : 0.0) +
                        static_cast<double>(request.candyCost) * static_cast<double>(config.ratePerCandy);
  std::mt19937_64 random(std::random_device{}() ^ std::hash<std::string>{}(call.userId + request.itemId) ^
                         static_cast<std::uint64_t>(call.now));
  const bool success = chance >= 1.0 || (chance > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(random) < chance);

  json::object finalItems;
  const bool consumed = success || !request.useProtection;
  Amounts charged = consumed ? price : boosts;
  if (consumed) {
    for (const auto& [itemId, amount] : items) {
      if (amount > 0) TakeItem(FreeHeldItem(info, itemId, amount), itemId, amount, finalItems);
    }
  }
  TakeFromWallet(wallet, charged);
  json::object gained;
  if (success) {
    json::object& bag = ObjectMember(info, "items");
    for (auto& [itemId, entry] : AddOrderToBag(bag, Amounts{{request.itemId, 1}})) finalItems[itemId] = entry;
    gained[request.itemId] = json::object{{"amount", 1}};
    json::array& learned = ArrayMember(ObjectMember(info, "activities"), "craftUnlocked");
    if (std::find(learned.begin(), learned.end(), json::value(request.itemId)) == learned.end()) {
      learned.emplace_back(request.itemId);
    }
  }
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  RewardSetRecord rewardSet = PurchaseRewardSet(std::move(finalItems), wallet, charged);
  rewardSet.Give(&RewardSetRecord::items, std::move(gained));
  CraftResponseRecord answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);
  answer.isSuccess = success;
  return answer;
}

}  // namespace craft
}  // namespace

void AddCraftFeature(World& world) { AddProcedure<ProcedureId::RpcCraft>(world, craft::Craft, ProcedureRun::Once); }

}  // namespace Lumaville::Server
