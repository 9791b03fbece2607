#include <optional>

#include <boost/json.hpp>

#include "protocol/level_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/world_master_records.hpp"
#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/work_rules.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// The stamina capacity of level 1 in the master data's level table ("Static"/"Levels"); 0 when
// the table has none.
std::int64_t StartingStaminaCapacity(gs::LocalServer& server) {
  for (const LevelData& level : MasterTable<StaminaAndExpResponse>(server, MasterTables::kLevels).baseLevels) {
    if (level.currentLevel == 1) return level.staminaCapacity;
  }
  return 0;
}

// A new account: the player record (level 1, full stamina, the first career active, the starting
// items and unlocked ids, the binding gift still to claim), its public metadata, and the starting
// wallet.
void SetUpNewPlayer(World& world, const std::string& userId, std::int64_t now) {
  PlayerRecords records(world.Server());
  const std::int64_t capacity = StartingStaminaCapacity(world.Server());
  json::object info;
  info["profile"] = json::object{{"gender", 0}};
  info["baseLevel"] = json::object{{"level", 1}, {"exp", 0}};
  info["jobLevels"] = json::object();
  info["stamina"] = json::object{{"capacity", capacity}, {"bonus", 0}, {"updatedAt", IsoTime(now)}, {"stamina", capacity}};
  json::object items;
  for (const auto& [itemId, amount] : world.Rules().startingItems) items[itemId] = json::object{{"amount", amount}};
  info["items"] = std::move(items);
  if (!world.Rules().startingUnlocked.empty()) {
    json::array unlocked;
    for (const std::string& id : world.Rules().startingUnlocked) unlocked.emplace_back(id);
    info["activities"] = json::object{{"unlocked", std::move(unlocked)}};
  }
  info["itemCapacityBonus"] = 0;
  info["career"] = kStartCareerId;  // the one career a new player holds is the active one
  SyncCareerSkills(info, CareerTableOf(world.Server()), now);
  ApplyDailyReset(info, now);
  ObjectMember(info, "rewardCount")["bindAccount"] = 1;
  json::object wallet = records.Wallet(userId);
  AddToWallet(wallet, world.Rules().startingWallet);
  records.WriteWallet(userId, wallet);
  records.Write(userId, info);
}

// "player_bind_account": pays the account-binding gift once.
CommonResponseRecord ClaimBindingGift(const Call& call, const EmptyPayload&) {
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& counts = ObjectMember(info, "rewardCount");
  if (IntMember(counts, "bindAccount") == 0) {
    throw Refusal(ReplyCode::AlreadyDone, "The account-binding gift was received before");
  }
  counts["bindAccount"] = 0;
  json::object wallet = records.Wallet(call.userId);
  const Amounts& gift = call.world.Rules().accountBindingGift;
  AddToWallet(wallet, gift);
  json::object change;
  for (const auto& [currency, amount] : gift) change[currency] = amount;
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  RewardSetRecord rewardSet = WalletChange(wallet, std::move(change));
  rewardSet.Give(&RewardSetRecord::rewardCount, counts);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

}  // namespace

void AddPlayerFeature(World& world) {
  world.AddAccountSetUp(SetUpNewPlayer);
  AddProcedure<ProcedureId::RpcGetGivawayMoon>(world, ClaimBindingGift);
}

}  // namespace Lumaville::Server
