// Login rewards and the main scene's start: the daily login board's claim ("claim_daily_reward")
// and the selfie spots active now ("get_latest_selfie_point").
#include <string>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// The reward boards of the master data ("Static"/"DailyRewards", member "rewards").
constexpr const char* kRewardsCollection = "Static";
constexpr const char* kRewardsKey = "DailyRewards";

// The login board of that id: a board whose "rewardFeature" is "daily"; NotFound otherwise.
json::object LoginBoard(World& world, const std::string& boardId) {
  const json::object boards = SystemObject(world.Server(), kRewardsCollection, kRewardsKey);
  const json::value* all = boards.if_contains("rewards");
  const json::value* board = all && all->is_object() ? all->as_object().if_contains(boardId) : nullptr;
  if (!board || !board->is_object()) throw Refusal(ReplyCode::NotFound, "No such login board");
  const json::value* feature = board->as_object().if_contains("rewardFeature");
  if (!feature || !feature->is_string() || feature->as_string() != "daily") {
    throw Refusal(ReplyCode::NotFound, "The board is not a login board");
  }
  return board->as_object();
}

// The currencies of a reward entry ("rewards" of class "currency"); items are not paid by login
// boards of this world.
Amounts CurrenciesOf(const json::object& entry) {
  Amounts amounts;
  const json::value* rewards = entry.if_contains("rewards");
  if (!rewards || !rewards->is_array()) return amounts;
  for (const json::value& reward : rewards->as_array()) {
    if (!reward.is_object()) continue;
    const json::object& r = reward.as_object();
    const json::value* itemClass = r.if_contains("rewardClass");
    const json::value* itemId = r.if_contains("itemId");
    if (!itemClass || !itemClass->is_string() || itemClass->as_string() != "currency") continue;
    if (!itemId || !itemId->is_string()) continue;
    amounts[std::string(itemId->as_string())] += IntMember(r, "amount");
  }
  return amounts;
}

// "claim_daily_reward" {rewardId, boardId}: the board's next unclaimed reward, once between two
// daily resets. Answers {playerInfo, rewardSet}.
json::value ClaimDailyReward(const Call& call) {
  const json::object payload = call.PayloadObject();
  const std::string boardId = RequiredPayloadText(payload, "boardId");
  const std::string rewardId = RequiredPayloadText(payload, "rewardId");
  const json::object board = LoginBoard(call.world, boardId);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  ApplyDailyReset(info, call.now);
  json::object& activity = ObjectMember(info, "activities");
  json::object& claims = ObjectMember(activity, "dailyRewards");
  json::object& progress = ObjectMember(claims, boardId);
  const std::int64_t number = IntMember(progress, "number");
  if (IntMember(progress, "claimed") > 0) {
    throw Refusal(ReplyCode::AlreadyDone, "The board was claimed since the last daily reset");
  }
  const json::value* entries = board.if_contains("entries");
  if (!entries || !entries->is_array() || number >= static_cast<std::int64_t>(entries->as_array().size())) {
    throw Refusal(ReplyCode::NotFound, "The board has no reward left");
  }
  const json::value& next = entries->as_array()[static_cast<std::size_t>(number)];
  const json::value* nextId = next.is_object() ? next.as_object().if_contains("rewardId") : nullptr;
  if (!nextId || !nextId->is_string() || nextId->as_string() != rewardId) {
    throw Refusal(ReplyCode::Forbidden, "The reward is not the board's next one");
  }
  const Amounts gift = CurrenciesOf(next.as_object());
  progress["number"] = number + 1;
  progress["claimed"] = 1;
  json::object wallet = records.Wallet(call.userId);
  AddToWallet(wallet, gift);
  json::object change;
  for (const auto& [currency, amount] : gift) change[currency] = amount;
  const json::object claimed = claims;
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  json::object rewardSet{{"updatedWallet", wallet}, {"walletChangeSet", std::move(change)}, {"dailyRewards", claimed}};
  return json::object{{"playerInfo", std::move(info)}, {"rewardSet", std::move(rewardSet)}};
}

// "get_latest_selfie_point" {}: the furniture ids of the selfie spots active now (possibly none).
json::value LatestSelfiePoints(const Call& call) {
  json::array ids;
  for (const SelfieSpot& spot : call.world.Rules().selfieSpots) {
    if (call.now < spot.activeFrom) continue;
    if (spot.activeUntil != 0 && call.now >= spot.activeUntil) continue;
    ids.emplace_back(spot.furnitureId);
  }
  return ids;
}

}  // namespace

void AddLoginRewardFeature(World& world) {
  world.AddProcedure(ProcedureNames::RpcDailyLogin, &ClaimDailyReward);
  world.AddProcedure(ProcedureNames::RpcGetSelfiePoints, &LatestSelfiePoints);
}

}  // namespace Lumaville::Server
