#include <boost/json.hpp>

#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// A non-empty text member of the payload; Refusal BadRequest otherwise.
std::string RequiredText(const json::object& payload, std::string_view key) {
  const json::value* member = payload.if_contains(key);
  if (!member || !member->is_string() || member->as_string().empty()) {
    throw Refusal(ReplyCode::BadRequest, "The payload names no \"" + std::string(key) + "\"");
  }
  return std::string(member->as_string());
}

// The votes a player may give a day: "social"."popularDailyLimit" of the server configuration
// ("Configs"/"ServerConfigs"); 0 when it names none.
std::int64_t PopularDailyLimit(gs::LocalServer& server) {
  const json::object config = SystemObject(server, "Configs", "ServerConfigs");
  const json::value* social = config.if_contains("social");
  if (!social || !social->is_object()) return 0;
  return IntMember(social->as_object(), "popularDailyLimit");
}

double NumberMember(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  if (!member) return 0;
  if (member->is_double()) return member->as_double();
  return static_cast<double>(IntMember(object, key));
}

// "add_popular" {"uid"}: one popularity vote of the caller for another player, within the daily
// limit. Answers the caller's player record.
json::value AddPopular(const Call& call) {
  const std::string target = RequiredText(call.PayloadObject(), "uid");
  if (target == call.userId) throw Refusal(ReplyCode::Forbidden, "A player cannot vote for itself");
  PlayerRecords records(call.world.Server());
  json::object voter = records.Read(call.userId);
  std::optional<json::object> voted = records.Find(target);
  if (!voted) throw Refusal(ReplyCode::NotFound, "No such player");
  ApplyDailyReset(voter, call.now);
  json::object& counts = ObjectMember(voter, "rewardCount");
  const std::int64_t given = IntMember(counts, "popular");
  if (given >= PopularDailyLimit(call.world.Server())) {
    throw Refusal(ReplyCode::LimitReached, "No popularity vote is left today");
  }
  counts["popular"] = given + 1;
  json::object& profile = ObjectMember(*voted, "profile");
  profile["popularPoint"] = NumberMember(profile, "popularPoint") + 1;
  records.Write(target, *voted);
  records.Write(call.userId, voter);
  return voter;
}

// "target_friend_count" {"targetId"}: how many friends a player has.
json::value TargetFriendCount(const Call& call) {
  const std::string target = RequiredText(call.PayloadObject(), "targetId");
  const std::optional<gs::Account> account = call.world.Server().AdminGetAccount(target);
  if (!account) throw Refusal(ReplyCode::NotFound, "No such player");
  return json::object{{"count", account->User.EdgeCount}};
}

}  // namespace

void AddSocialFeature(World& world) {
  world.AddProcedure("add_popular", AddPopular);
  world.AddProcedure("target_friend_count", TargetFriendCount);
}

}  // namespace Lumaville::Server
