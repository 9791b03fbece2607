// The VIP tiers' rewards: "claim_vip_rank_reward" pays the caller's next unclaimed tier once its
// VIP points reach the tier's points, and counts the tier as claimed.
#include <string>

#include <boost/json.hpp>

#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/request_records.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/work_rules.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// "claim_vip_rank_reward" {vipId}: the tier must exist, be the caller's next unclaimed one
// (rewardCount.vipRank counts the claimed tiers) and be reached by activities.vipPoint. Its
// currencies go into the wallet, its items into the record; vipRank rises by one. Answers
// {playerInfo, rewardSet}. Any refusal changes nothing.
CommonResponseRecord ClaimVipRankReward(const Call& call, const VipRewardClaimRequest& request) {
  const std::string vipId = Required(request.vipId, "vipId");
  // The tiers of the master data ("Static"/"VIPs", member "data"), in their order.
  const std::vector<VipTierRecord> tiers = MasterTable<VipsRecord>(call.world.Server(), MasterTables::kVIPs).data;
  std::size_t index = tiers.size();
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    if (tiers[i].vipId == vipId) {
      index = i;
      break;
    }
  }
  if (index == tiers.size()) throw Refusal(ReplyCode::NotFound, "No VIP tier " + vipId);
  const VipTierRecord& tier = tiers[index];

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& rewardCount = ObjectMember(info, "rewardCount");
  const std::int64_t claimed = IntMember(rewardCount, "vipRank");
  if (static_cast<std::int64_t>(index) < claimed) throw Refusal(ReplyCode::AlreadyDone, "The tier is claimed");
  if (static_cast<std::int64_t>(index) > claimed) throw Refusal(ReplyCode::Forbidden, "An earlier tier is unclaimed");
  json::object& activity = ObjectMember(info, "activities");
  if (IntMember(activity, "vipPoint") < tier.point) {
    throw Refusal(ReplyCode::Forbidden, "Too few VIP points for " + vipId);
  }

  rewardCount["vipRank"] = claimed + 1;

  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, tier.rewards);
  PayActivityExperience(call, info, tier.rewards, rewardSet);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

}  // namespace

void AddVipFeature(World& world) { AddProcedure<ProcedureId::RpcVipTierRewardClaim>(world, &ClaimVipRankReward); }

}  // namespace Lumaville::Server
