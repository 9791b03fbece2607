#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "protocol/op_code_const.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/social_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/club_memberships.hpp"
#include "server/match_requests.hpp"
#include "server/player_notices.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// The votes a player may give a day: "social"."popularDailyLimit" of the server configuration
// ("Configs"/"ServerConfigs", read as the record the client reads); 0 when it names none.
std::int64_t PopularDailyLimit(gs::LocalServer& server) {
  return ConfigTable<PlayerServerConfigs>(server, StorageDocuments::kServerConfigs).social.popularDailyLimit;
}

double NumberMember(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  if (!member) return 0;
  if (member->is_double()) return member->as_double();
  return static_cast<double>(IntMember(object, key));
}

// "add_popular" {"uid"}: one popularity vote of the caller for another player, within the daily
// limit. Answers the caller's player record.
StoredDocument AddPopular(const Call& call, const AddPopularPayLoad& request) {
  const std::string target = Required(request.uid, "uid");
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
  NotifyPopularVote(call.world.Server(), target, call.userId);
  return voter;
}

// "target_friend_count" {"targetId"}: how many mutual friends (state 0) a player has.
TargetFriendCountResponse TargetFriendCount(const Call& call, const CommunityRequest& request) {
  const std::string target = Required(request.TargetId, "targetId");
  const std::optional<gs::Account> account = call.world.Server().AdminGetAccount(target);
  if (!account) throw Refusal(ReplyCode::NotFound, "No such player");
  return TargetFriendCountResponse{static_cast<std::int32_t>(account->User.EdgeCount)};
}

// ---- the personality search

// The most players one personality search answers.
constexpr std::size_t kPersonalitySearchLimit = 50;
// The most players suggested as friends at a game start.
constexpr std::size_t kSuggestedFriendCount = 5;
constexpr std::string_view kPersonalityScores[] = {"realistic", "artistic",       "enterprising",
                                                   "social",    "conventional",  "investigative"};

// The public personality scores of a player record (equipment and own room added); zeros for none.
std::array<std::int64_t, 6> PersonalityScores(const json::object& metadata) {
  std::array<std::int64_t, 6> scores{};
  const json::value* personality = metadata.if_contains("personality");
  if (!personality || !personality->is_object()) return scores;
  for (std::size_t i = 0; i < scores.size(); ++i) scores[i] = IntMember(personality->as_object(), kPersonalityScores[i]);
  return scores;
}

bool WearsCostumes(const json::object& metadata) {
  const json::value* avatar = metadata.if_contains("avatar");
  if (!avatar || !avatar->is_object()) return false;
  const json::value* costumes = avatar->as_object().if_contains("costumes");
  return costumes && costumes->is_object() && !costumes->as_object().empty();
}

bool BlocksEitherWay(gs::LocalServer& server, const std::string& a, const std::string& b) {
  return server.AdminGetFriendState(a, b) == gs::FriendState::Blocked ||
         server.AdminGetFriendState(b, a) == gs::FriendState::Blocked;
}

struct PersonalityHit {
  std::int64_t diff;
  std::string userId;
  json::object metadata;
};

// Other dressed players, closest personality first (the sum of the six score differences; ties by
// user id), without blocks either way and, with withoutRelations, without anyone the player has a
// friend relation with in either direction (friends, invitations, blocks).
std::vector<PersonalityHit> PersonalityNeighbours(gs::LocalServer& server, const std::string& userId,
                                                  bool withoutRelations) {
  PlayerRecords records(server);
  const std::array<std::int64_t, 6> own = PersonalityScores(PlayerRecords::MetadataOf(records.Read(userId)));
  std::vector<PersonalityHit> hits;
  for (const std::string& id : server.AdminListUserIds()) {
    if (id == userId || BlocksEitherWay(server, userId, id)) continue;
    if (withoutRelations && (server.AdminGetFriendState(userId, id) || server.AdminGetFriendState(id, userId))) continue;
    const std::optional<json::object> info = records.Find(id);
    if (!info) continue;
    json::object metadata = PlayerRecords::MetadataOf(*info);
    if (!WearsCostumes(metadata)) continue;
    const std::array<std::int64_t, 6> scores = PersonalityScores(metadata);
    std::int64_t diff = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) diff += std::abs(scores[i] - own[i]);
    hits.push_back({diff, id, std::move(metadata)});
  }
  std::sort(hits.begin(), hits.end(), [](const PersonalityHit& a, const PersonalityHit& b) {
    return a.diff != b.diff ? a.diff < b.diff : a.userId < b.userId;
  });
  return hits;
}

// "query_psn" {}: other players wearing avatar costumes, closest personality first, without
// players who block the caller or whom the caller blocks. [{userId, user {metadata, displayName}, diff}].
PersonalityMatchRecords QueryPersonality(const Call& call, const EmptyPayload&) {
  gs::LocalServer& server = call.world.Server();
  std::vector<PersonalityHit> hits = PersonalityNeighbours(server, call.userId, false);
  if (hits.size() > kPersonalitySearchLimit) hits.resize(kPersonalitySearchLimit);
  PersonalityMatchRecords answer;
  for (PersonalityHit& hit : hits) {
    const std::optional<gs::Account> account = server.AdminGetAccount(hit.userId);
    const std::string displayName = account ? account->User.DisplayName : std::string();
    answer.push_back(
        PersonalityMatchRecord{hit.userId, PersonalityUserRecord{std::move(hit.metadata), displayName}, hit.diff});
  }
  return answer;
}

// ---- the follow relation: the server's own object "Follows"/<follower id> {"followings": [ids]}

constexpr const char* kFollowsCollection = "Follows";
constexpr std::int64_t kFollowPageLimit = 100;
// The most mutual friends a player may have.
constexpr std::int32_t kFriendLimit = 100;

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

// The page from offset, at most limit (and 100) of the ids.
std::vector<std::string> Page(const std::vector<std::string>& ids, const FollowRequest& request) {
  const std::int64_t offset = std::max<std::int64_t>(request.offset, 0);
  std::int64_t limit = request.limit;
  if (limit <= 0 || limit > kFollowPageLimit) limit = kFollowPageLimit;
  std::vector<std::string> page;
  for (std::int64_t i = offset; i < static_cast<std::int64_t>(ids.size()) && i < offset + limit; ++i) {
    page.push_back(ids[static_cast<std::size_t>(i)]);
  }
  return page;
}

const std::string& RequiredAccount(const Call& call, const std::string& id, std::string_view key) {
  Required(id, key);
  if (!call.world.Server().AdminGetAccount(id)) throw Refusal(ReplyCode::NotFound, "No such player");
  return id;
}

// "list_followings" {offset, limit, sourceId}: whom the player follows; {count: all of them,
// followings: the page}.
ListFollowingResponse ListFollowings(const Call& call, const ListFollowingsRequest& request) {
  const std::vector<std::string> ids =
      FollowingsOf(call.world.Server(), RequiredAccount(call, request.sourceId, "sourceId"));
  return ListFollowingResponse{static_cast<std::int32_t>(ids.size()), Page(ids, request)};
}

// Whether blockerId blocked userId (friend state 3 on the blocker's side).
bool HasBlocked(gs::LocalServer& server, const std::string& blockerId, const std::string& userId) {
  return server.AdminGetFriendState(blockerId, userId) == gs::FriendState::Blocked;
}

// "list_followers" {offset, limit, destinationId}: who follows the player; a player the destination
// blocked is no follower of it.
ListFollowerResponse ListFollowers(const Call& call, const ListFollowersRequest& request) {
  const std::string& destination = RequiredAccount(call, request.destinationId, "destinationId");
  std::vector<std::string> followers;
  std::string cursor;
  do {
    const gs::StorageObjectList list = call.world.Server().AdminListStorage(kFollowsCollection, "", 100, cursor);
    for (const gs::StorageObject& object : list.Objects) {
      const std::vector<std::string> followings = IdsOf(object.Value);
      if (std::find(followings.begin(), followings.end(), destination) != followings.end() &&
          !HasBlocked(call.world.Server(), destination, object.Key)) {
        followers.push_back(object.Key);
      }
    }
    cursor = list.Cursor;
  } while (!cursor.empty());
  return ListFollowerResponse{static_cast<std::int32_t>(followers.size()), Page(followers, request)};
}

void WriteFollowings(gs::LocalServer& server, const std::string& followerId, const std::vector<std::string>& followedIds);

// The payload's "uid": another player with a player record (the one whose count changes).
std::string FollowTarget(const Call& call, const FollowPayLoad& request, PlayerRecords& records, json::object& target) {
  const std::string uid = Required(request.uid, "uid");
  if (uid == call.userId) throw Refusal(ReplyCode::Forbidden, "A player cannot follow itself");
  std::optional<json::object> found = records.Find(uid);
  if (!found) throw Refusal(ReplyCode::NotFound, "No such player");
  target = std::move(*found);
  return uid;
}

// "follow" {"uid"}: the caller follows the player (once); the player's follower count goes up. A
// player who blocked the caller is not followed.
EmptyAnswer FollowUser(const Call& call, const FollowPayLoad& request) {
  PlayerRecords records(call.world.Server());
  json::object target;
  const std::string uid = FollowTarget(call, request, records, target);
  if (HasBlocked(call.world.Server(), uid, call.userId)) throw Refusal(ReplyCode::Forbidden, "The player blocked the caller");
  std::vector<std::string> followings = FollowingsOf(call.world.Server(), call.userId);
  if (std::find(followings.begin(), followings.end(), uid) != followings.end()) return EmptyAnswer{};
  followings.push_back(uid);
  json::object& profile = ObjectMember(target, "profile");
  profile["followerCount"] = IntMember(profile, "followerCount") + 1;
  WriteFollowings(call.world.Server(), call.userId, followings);
  records.Write(uid, target);
  return EmptyAnswer{};
}

// "unfollow" {"uid"}: the caller no longer follows the player; its follower count goes down when
// the caller followed it, never below 0.
EmptyAnswer UnFollowUser(const Call& call, const FollowPayLoad& request) {
  PlayerRecords records(call.world.Server());
  json::object target;
  const std::string uid = FollowTarget(call, request, records, target);
  std::vector<std::string> followings = FollowingsOf(call.world.Server(), call.userId);
  auto edge = std::find(followings.begin(), followings.end(), uid);
  if (edge == followings.end()) return EmptyAnswer{};
  followings.erase(edge);
  json::object& profile = ObjectMember(target, "profile");
  profile["followerCount"] = std::max<std::int64_t>(IntMember(profile, "followerCount") - 1, 0);
  WriteFollowings(call.world.Server(), call.userId, followings);
  records.Write(uid, target);
  return EmptyAnswer{};
}

void WriteFollowings(gs::LocalServer& server, const std::string& followerId, const std::vector<std::string>& followedIds) {
  json::array ids;
  for (const std::string& id : followedIds) ids.emplace_back(id);
  std::vector<gs::StorageObjectWrite> writes(1);
  writes[0].Collection = kFollowsCollection;
  writes[0].Key = followerId;
  writes[0].Value = json::serialize(json::object{{"followings", std::move(ids)}});
  writes[0].PermissionRead = 0;
  writes[0].PermissionWrite = 0;
  server.AdminWriteStorage("", writes);
}

}  // namespace

void SetFollowings(World& world, const std::string& followerId, const std::vector<std::string>& followedIds) {
  WriteFollowings(world.Server(), followerId, followedIds);
}

namespace {

// The sample players around the married pair: their profile, level and personality scores.
struct SampleNeighbour {
  const char* customId;
  const char* name;
  std::int64_t gender;  // 1 male, 2 female
  const char* description;
  const char* status;
  double popularPoint;
  std::int64_t level;
  std::int64_t personality[6];  // realistic, artistic, enterprising, social, conventional, investigative
};

constexpr SampleNeighbour kSampleNeighbours[] = {
    {"sample-player-kittipong", "Kittipong", 1, "I fish by the pond every evening", "single", 12, 24,
     {30, 10, 20, 5, 15, 40}},
    {"sample-player-siriporn", "Siriporn", 2, "Baker of the town's best buns", "seeingsomeone", 48, 37,
     {5, 45, 10, 35, 0, 20}},
    {"sample-player-wanida", "Wanida", 2, "Looking for people to sing with", "looking", 3, 9,
     {10, 30, 30, 40, 10, 5}},
    {"sample-player-prasert", "Prasert", 1, "Collector of old radios", "single", 27, 52,
     {40, 5, 25, 10, 35, 15}},
};

constexpr const char* kSamplePairIds[] = {"sample-player-somchai", "sample-player-malee"};

}  // namespace

void SeedSampleCommunity(World& world) {
  gs::LocalServer& server = world.Server();
  if (server.AdminFindUserByCustomId(kSampleNeighbours[0].customId)) return;
  std::vector<std::string> pair;
  for (const char* customId : kSamplePairIds) {
    if (std::optional<std::string> id = server.AdminFindUserByCustomId(customId)) pair.push_back(*id);
  }
  if (pair.size() != 2) return;
  std::vector<gs::Session> sessions;
  for (const SampleNeighbour& player : kSampleNeighbours) {
    sessions.push_back(SignUpSamplePlayer(world, player.customId, player.name));
  }
  const std::string& somchai = pair[0];
  const std::string& malee = pair[1];
  const std::string& kittipong = sessions[0].UserId;
  const std::string& siriporn = sessions[1].UserId;
  const std::string& wanida = sessions[2].UserId;
  const std::string& prasert = sessions[3].UserId;
  // Kittipong and Siriporn are friends; Wanida has asked Kittipong; Prasert has blocked Wanida.
  server.AddFriends(sessions[0], {siriporn}, {});
  server.AddFriends(sessions[1], {kittipong}, {});
  server.AddFriends(sessions[2], {kittipong}, {});
  server.BlockFriends(sessions[3], {wanida}, {});
  for (const gs::Session& session : sessions) server.SessionLogout(session);

  // Who follows whom (the pair's own follows of each other are kept).
  const std::map<std::string, std::vector<std::string>> follows{
      {somchai, {malee, siriporn}},
      {malee, {somchai}},
      {kittipong, {somchai, siriporn}},
      {siriporn, {somchai, kittipong, prasert}},
      {wanida, {malee, siriporn}},
      {prasert, {siriporn}},
  };
  std::map<std::string, std::int64_t> followers;
  for (const auto& [follower, followed] : follows) {
    WriteFollowings(server, follower, followed);
    for (const std::string& id : followed) ++followers[id];
  }

  PlayerRecords records(server);
  for (const std::string& id : pair) {
    json::object info = records.Read(id);
    ObjectMember(info, "profile")["followerCount"] = followers[id];
    records.Write(id, info);
  }
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const SampleNeighbour& player = kSampleNeighbours[i];
    json::object info = records.Read(sessions[i].UserId);
    json::object& profile = ObjectMember(info, "profile");
    profile["gender"] = player.gender;
    profile["description"] = player.description;
    profile["status"] = player.status;
    profile["popularPoint"] = player.popularPoint;
    profile["followerCount"] = followers[sessions[i].UserId];
    info["baseLevel"] = json::object{{"level", player.level}, {"exp", 0}};
    info["equipmentPersonality"] =
        json::object{{"realistic", player.personality[0]}, {"artistic", player.personality[1]},
                     {"enterprising", player.personality[2]}, {"social", player.personality[3]},
                     {"conventional", player.personality[4]}, {"investigative", player.personality[5]}};
    records.Write(sessions[i].UserId, info);
  }
  server.ClearRequestLog();
}

std::vector<std::string> SuggestedFriends(World& world, const std::string& userId) {
  std::vector<std::string> ids;
  for (const PersonalityHit& hit : PersonalityNeighbours(world.Server(), userId, true)) {
    if (ids.size() == kSuggestedFriendCount) break;
    ids.push_back(hit.userId);
  }
  return ids;
}

void AddSocialFeature(World& world) {
  // Friends are the local server's own; an acceptance past the cap on either side is refused.
  world.Server().SetFriendLimit(kFriendLimit);
  AddProcedure<ProcedureId::RpcAddPopular>(world, AddPopular);
  AddProcedure<ProcedureId::RpcFollow>(world, FollowUser);
  AddProcedure<ProcedureId::RpcUnFollow>(world, UnFollowUser);
  AddProcedure<ProcedureId::RpcTargetFriendCount>(world, TargetFriendCount);
  AddProcedure<ProcedureId::RpcListFollowers>(world, ListFollowers);
  AddProcedure<ProcedureId::RpcListFollowing>(world, ListFollowings);
  AddProcedure<ProcedureId::RpcSearchFriendByPSN>(world, QueryPersonality);
}

}  // namespace Lumaville::Server
