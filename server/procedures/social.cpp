#include <algorithm>
#include <vector>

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
  const std::string target = RequiredPayloadText(call.PayloadObject(), "uid");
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
  const std::string target = RequiredPayloadText(call.PayloadObject(), "targetId");
  const std::optional<gs::Account> account = call.world.Server().AdminGetAccount(target);
  if (!account) throw Refusal(ReplyCode::NotFound, "No such player");
  return json::object{{"count", account->User.EdgeCount}};
}

// ---- the follow relation: the server's own object "Follows"/<follower id> {"followings": [ids]}

constexpr const char* kFollowsCollection = "Follows";
constexpr std::int64_t kFollowPageLimit = 100;

std::vector<std::string> IdsOf(const std::string& value) {
  std::vector<std::string> ids;
  const json::value parsed = json::parse(value.empty() ? std::string("{}") : value);
  const json::value* list = parsed.is_object() ? parsed.as_object().if_contains("followings") : nullptr;
  if (!list || !list->is_array()) return ids;
  for (const json::value& id : list->as_array()) {
    if (id.is_string()) ids.emplace_back(id.as_string());
  }
  return ids;
}

std::vector<std::string> FollowingsOf(gs::LocalServer& server, const std::string& userId) {
  const auto objects = server.AdminReadStorage({{kFollowsCollection, userId, ""}});
  return objects.empty() ? std::vector<std::string>() : IdsOf(objects.front().Value);
}

// {"count": all of them, <member>: the page from offset, at most limit (and 100)}.
json::value Page(const std::vector<std::string>& ids, const json::object& payload, const char* member) {
  const std::int64_t offset = std::max<std::int64_t>(IntMember(payload, "offset"), 0);
  std::int64_t limit = IntMember(payload, "limit");
  if (limit <= 0 || limit > kFollowPageLimit) limit = kFollowPageLimit;
  json::array page;
  for (std::int64_t i = offset; i < static_cast<std::int64_t>(ids.size()) && i < offset + limit; ++i) {
    page.emplace_back(ids[static_cast<std::size_t>(i)]);
  }
  return json::object{{"count", static_cast<std::int64_t>(ids.size())}, {member, std::move(page)}};
}

std::string RequiredAccount(const Call& call, const json::object& payload, std::string_view key) {
  const std::string id = RequiredPayloadText(payload, key);
  if (!call.world.Server().AdminGetAccount(id)) throw Refusal(ReplyCode::NotFound, "No such player");
  return id;
}

// "list_followings" {offset, limit, sourceId}: whom the player follows.
json::value ListFollowings(const Call& call) {
  const json::object payload = call.PayloadObject();
  const std::string source = RequiredAccount(call, payload, "sourceId");
  return Page(FollowingsOf(call.world.Server(), source), payload, "followings");
}

// "list_followers" {offset, limit, destinationId}: who follows the player.
json::value ListFollowers(const Call& call) {
  const json::object payload = call.PayloadObject();
  const std::string destination = RequiredAccount(call, payload, "destinationId");
  std::vector<std::string> followers;
  std::string cursor;
  do {
    const gs::StorageObjectList list = call.world.Server().AdminListStorage(kFollowsCollection, "", 100, cursor);
    for (const gs::StorageObject& object : list.Objects) {
      const std::vector<std::string> followings = IdsOf(object.Value);
      if (std::find(followings.begin(), followings.end(), destination) != followings.end()) {
        followers.push_back(object.Key);
      }
    }
    cursor = list.Cursor;
  } while (!cursor.empty());
  return Page(followers, payload, "followers");
}

}  // namespace

void SetFollowings(World& world, const std::string& followerId, const std::vector<std::string>& followedIds) {
  json::array ids;
  for (const std::string& id : followedIds) ids.emplace_back(id);
  std::vector<gs::StorageObjectWrite> writes(1);
  writes[0].Collection = kFollowsCollection;
  writes[0].Key = followerId;
  writes[0].Value = json::serialize(json::object{{"followings", std::move(ids)}});
  writes[0].PermissionRead = 0;
  writes[0].PermissionWrite = 0;
  world.Server().AdminWriteStorage("", writes);
}

void AddSocialFeature(World& world) {
  world.AddProcedure("add_popular", AddPopular);
  world.AddProcedure("target_friend_count", TargetFriendCount);
  world.AddProcedure("list_followers", ListFollowers);
  world.AddProcedure("list_followings", ListFollowings);
}

}  // namespace Lumaville::Server
