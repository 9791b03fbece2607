// Login rewards and the main scene's start: the daily login board's claim ("claim_daily_reward")
// and the selfie spots active now ("get_latest_selfie_point").
#include <string>

#include <boost/json.hpp>

#include "protocol/login_reward_records.hpp"
#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// The login board of that id among the reward boards of the master data ("Static"/"DailyRewards",
// member "rewards"): a board whose "rewardFeature" is "daily"; NotFound otherwise.
DailyRewardBoardRecord LoginBoard(World& world, const std::string& boardId) {
  DailyRewardsRecord boards = MasterTable<DailyRewardsRecord>(world.Server(), "DailyRewards");
  DailyRewardBoardRecord* board = boards.rewards.Find(boardId);
  if (!board) throw Refusal(ReplyCode::NotFound, "No such login board");
  if (board->rewardFeature != "daily") throw Refusal(ReplyCode::NotFound, "The board is not a login board");
  return std::move(*board);
}

// The currencies of a reward entry (its rewards of class "currency"); items are not paid by login
// boards of this world.
Amounts CurrenciesOf(const DailyRewardEntryRecord& entry) {
  Amounts amounts;
  for (const RewardRecord& reward : entry.rewards) {
    if (reward.rewardClass == "currency") amounts[reward.itemId] += reward.amount;
  }
  return amounts;
}

// "claim_daily_reward" {rewardId, boardId}: the board's next unclaimed reward, once between two
// daily resets. Answers {playerInfo, rewardSet}.
json::value ClaimDailyReward(const Call& call) {
  const ClaimDailyRewardRequest request = PayloadAs<ClaimDailyRewardRequest>(call);
  const std::string& boardId = Required(request.boardId, "boardId");
  const std::string& rewardId = Required(request.rewardId, "rewardId");
  const DailyRewardBoardRecord board = LoginBoard(call.world, boardId);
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
  if (number < 0 || number >= static_cast<std::int64_t>(board.entries.size())) {
    throw Refusal(ReplyCode::NotFound, "The board has no reward left");
  }
  const DailyRewardEntryRecord& next = board.entries[static_cast<std::size_t>(number)];
  if (next.rewardId != rewardId) throw Refusal(ReplyCode::Forbidden, "The reward is not the board's next one");
  const Amounts gift = CurrenciesOf(next);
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
