// The VIP tiers' rewards: "claim_vip_rank_reward" pays the caller's next unclaimed tier once its
// VIP points reach the tier's points, and counts the tier as claimed.
#include <string>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// The tiers of the master data ("Static"/"VIPs", member "data"), in their order.
json::array VipTiers(lv::services::gameserver::LocalServer& server) {
  const json::object vips = SystemObject(server, "Static", "VIPs");
  const json::value* data = vips.if_contains("data");
  return data && data->is_array() ? data->as_array() : json::array();
}

// "claim_vip_rank_reward" {vipId}: the tier must exist, be the caller's next unclaimed one
// (rewardCount.vipRank counts the claimed tiers) and be reached by activities.vipPoint. Its
// currencies go into the wallet, its items into the record; vipRank rises by one. Answers
// {playerInfo, rewardSet}. Any refusal changes nothing.
json::value ClaimVipRankReward(const Call& call) {
  const json::object payload = call.PayloadObject();
  const std::string vipId = RequiredPayloadText(payload, "vipId");
  const json::array tiers = VipTiers(call.world.Server());
  std::size_t index = tiers.size();
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    if (tiers[i].is_object() && TextMember(tiers[i].as_object(), "vipId") == vipId) {
      index = i;
      break;
    }
  }
  if (index == tiers.size()) throw Refusal(ReplyCode::NotFound, "No VIP tier " + vipId);
  const json::object& tier = tiers[index].as_object();

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& rewardCount = ObjectMember(info, "rewardCount");
  const std::int64_t claimed = IntMember(rewardCount, "vipRank");
  if (static_cast<std::int64_t>(index) < claimed) throw Refusal(ReplyCode::AlreadyDone, "The tier is claimed");
  if (static_cast<std::int64_t>(index) > claimed) throw Refusal(ReplyCode::Forbidden, "An earlier tier is unclaimed");
  json::object& activity = ObjectMember(info, "activities");
  if (IntMember(activity, "vipPoint") < IntMember(tier, "point")) {
    throw Refusal(ReplyCode::Forbidden, "Too few VIP points for " + vipId);
  }

  rewardCount["vipRank"] = claimed + 1;

  json::object wallet = records.Wallet(call.userId);
  const json::value* rewards = tier.if_contains("rewards");
  json::object rewardSet = GiveRewards(info, wallet, rewards && rewards->is_array() ? rewards->as_array() : json::array());
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return json::object{{"playerInfo", std::move(info)}, {"rewardSet", std::move(rewardSet)}};
}

}  // namespace

void AddVipFeature(World& world) { world.AddProcedure(ProcedureNames::RpcVipTierRewardClaim, &ClaimVipRankReward); }

}  // namespace Lumaville::Server
