// The arcade games' score claims on the world's side: "claim_arcade_reward" {arcadeId, point, at}
// over the master data's arcade table ("Static", "ArcadeGames"). A claim takes one ticket of the
// game and pays the tier its score reaches; the same claim again (the account, the game and `at`)
// gets the first answer and changes nothing. Refusals take nothing.
#include <cstdint>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "protocol/arcade_records.hpp"
#include "protocol/common_response_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/world_master_records.hpp"
#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

namespace {

// A claim may be dated this far after the world's clock (the client's clock runs a little ahead).
constexpr std::int64_t kClockSlackSeconds = 60;
// Scores below the lowest tier pay nothing.
constexpr const char* kClaimsCollection = "RequestAnswers";

const ArcadeGameRecord& GameEntry(const ArcadeGamesRecord& table, const std::string& arcadeId) {
  const ArcadeGameRecord* entry = table.games.Find(arcadeId);
  if (entry == nullptr) throw Refusal(ReplyCode::NotFound, "No arcade game " + arcadeId);
  return *entry;
}

// The rewards of the highest tier the score reaches; none below the lowest.
std::vector<RewardRecord> TierRewards(const ArcadeGameRecord& game, std::int64_t point) {
  std::vector<RewardRecord> rewards;
  std::int64_t reached = -1;
  for (const ArcadeTierRecord& tier : game.tiers) {
    if (point >= tier.minPoint && tier.minPoint > reached) {
      reached = tier.minPoint;
      rewards = tier.rewards;
    }
  }
  return rewards;
}

// Takes one ticket: a held stack of one or more loses one; a rented stack whose rent runs is used
// as it is; a locked or missing ticket refuses.
void TakeTicket(json::object& info, const std::string& ticketId, std::int64_t now) {
  json::value* owned = ObjectMember(info, "items").if_contains(ticketId);
  if (owned == nullptr || !owned->is_object()) throw Refusal(ReplyCode::NotEnough, "No ticket " + ticketId);
  json::object& item = owned->as_object();
  if (const json::value* locked = item.if_contains("isLocked"); locked != nullptr && locked->is_bool() && locked->as_bool()) {
    throw Refusal(ReplyCode::Forbidden, "The ticket " + ticketId + " is locked");
  }
  const std::int64_t amount = IntMember(item, "amount");
  if (amount >= 1) {
    item["amount"] = amount - 1;
    return;
  }
  const std::optional<std::int64_t> rentEnd = ParseTime(item, "rentEndAt");
  if (rentEnd && *rentEnd > now) return;
  throw Refusal(ReplyCode::NotEnough, "No ticket " + ticketId);
}

std::string ClaimKey(const std::string& arcadeId) { return std::string(ProcedureNames::RpcClaimArcadeGameReward) + "/" + arcadeId; }

CommonResponseRecord ClaimArcadeReward(const Call& call, const ClaimArcadeRewardRequest& request) {
  const std::string& arcadeId = Required(request.arcadeId, "arcadeId");
  if (!request.point) throw Refusal(ReplyCode::BadRequest, "point is not a whole number");
  const std::int64_t point = *request.point;
  if (!request.at) throw Refusal(ReplyCode::BadRequest, "at is not a date and time");
  // The claim's time as its key: the same instant, however the client wrote its offset.
  const std::string at = request.at->ToIsoString();
  const std::int64_t atSeconds = (request.at->Ticks() - lv::DateTime::UnixEpochTicks) / lv::TimeSpan::TicksPerSecond;
  if (atSeconds > call.now + kClockSlackSeconds) throw Refusal(ReplyCode::BadRequest, "at lies in the future");

  gs::LocalServer& server = call.world.Server();
  const json::object kept = StoredObject(server, kClaimsCollection, ClaimKey(arcadeId), call.userId);
  if (TextMember(kept, "at") == at) {
    if (const json::value* answer = kept.if_contains("answer")) return ReadCommonResponse(*answer);
  }

  const ArcadeGamesRecord table = MasterTable<ArcadeGamesRecord>(server, "ArcadeGames");
  const ArcadeGameRecord& game = GameEntry(table, arcadeId);
  const std::int64_t maxPoint = game.maxPoint;
  if (point < 0 || point > maxPoint) {
    throw Refusal(ReplyCode::BadRequest, "point is out of 0.." + std::to_string(maxPoint));
  }

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  const std::string ticketId = game.ticketId;
  TakeTicket(info, ticketId, call.now);
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, TierRewards(game, point));
  // The ticket's new total (a use is no gain: "finalItems", not "items").
  rewardSet.DocumentOf(&RewardSetRecord::finalItems)[ticketId] = ObjectMember(ObjectMember(info, "items"), ticketId);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  CommonResponseRecord answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);

  gs::StorageObjectWrite claim;
  claim.Collection = kClaimsCollection;
  claim.Key = ClaimKey(arcadeId);
  claim.Value = json::serialize(json::object{{"at", at}, {"answer", WriteCommonResponse(answer)}});
  claim.PermissionRead = gs::kStorageNoRead;
  claim.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage(call.userId, {claim});
  return answer;
}

}  // namespace

void AddArcadeFeature(World& world) { AddProcedure<ProcedureId::RpcClaimArcadeGameReward>(world, ClaimArcadeReward); }

}  // namespace Lumaville::Server
