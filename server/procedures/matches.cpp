// The match look-ups of the world: every answer a real authoritative match of the segment base,
// found by its label and made on the first ask. One match per channel of a public map's zone, per
// owner and zone of a player's room, per club and zone, per couple and zone (the weddings' matches
// are marriage.cpp's, the party games' party_games.cpp's, the board games' board_games.cpp's).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "server/area_data.hpp"
#include "server/club_memberships.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/records.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// What the request road reads as a group that is not there.
constexpr const char* kGroupNotFound = "group not found";

struct FoundMatch {
  std::string id;
  std::int32_t size = 0;
};

// The match of that label, made with it when there is none.
FoundMatch MatchOfLabel(const Call& call, const json::object& labelObject) {
  const std::string label = json::serialize(labelObject);
  gs::LocalServer& server = call.world.Server();
  const gs::IApiMatchList list = server.ListMatches(*call.session, std::nullopt, std::nullopt, 1, true, label);
  if (!list.Matches.empty()) return FoundMatch{list.Matches.front().MatchId, list.Matches.front().Size};
  return FoundMatch{CreateSegmentMatch(server, label), 0};
}

std::int32_t IntPayload(const json::object& payload, std::string_view key) {
  const json::value* member = payload.if_contains(key);
  if (!member || member->is_null()) return 0;
  if (!member->is_int64()) throw Refusal(ReplyCode::BadRequest, std::string(key) + " is not a whole number");
  return static_cast<std::int32_t>(member->as_int64());
}

std::vector<std::string> AskedZones(const json::object& payload) {
  std::vector<std::string> zones;
  if (const json::value* areas = payload.if_contains("areas"); areas && !areas->is_null()) {
    if (!areas->is_array()) throw Refusal(ReplyCode::BadRequest, "areas is not a list");
    for (const json::value& zone : areas->as_array()) {
      if (!zone.is_string()) throw Refusal(ReplyCode::BadRequest, "areas holds a value that is not a text");
      zones.emplace_back(zone.as_string());
    }
  }
  if (zones.empty()) {
    std::string area = PayloadText(payload, "area");
    if (!area.empty()) zones.push_back(std::move(area));
  }
  if (zones.empty()) throw Refusal(ReplyCode::BadRequest, "No zone was asked for");
  return zones;
}

// "query_system_match" {area, areas, ChannelNumber}: for each asked zone of a public map, its
// channels (only the one asked when ChannelNumber is given): {matchInfos: [...]}.
json::value QuerySystemMatch(const Call& call, const AreaData& areas) {
  const json::object payload = call.PayloadObject();
  const std::vector<std::string> zones = AskedZones(payload);
  const std::int32_t asked = IntPayload(payload, "ChannelNumber");
  std::vector<const AreaMap*> maps;
  for (const std::string& zone : zones) {
    const AreaMap* map = areas.MapOfZone(zone);
    if (!map) throw Refusal(ReplyCode::NotFound, "No public map has the zone " + zone);
    maps.push_back(map);
  }
  json::array infos;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    for (std::int32_t channel = 1; channel <= maps[i]->channels; ++channel) {
      if (asked > 0 && channel != asked) continue;
      const FoundMatch match = MatchOfLabel(call, {{"segment", "System"}, {"zoneId", zones[i]}, {"channel", channel}});
      infos.push_back(json::object{{"Id", match.id},
                                   {"Area", zones[i]},
                                   {"ChannelNumber", channel},
                                   {"Population", match.size},
                                   {"IsTerminated", false}});
    }
  }
  return json::object{{"matchInfos", std::move(infos)}};
}

// "get_or_create_my_room_match" {userId, areaId}: the match of that owner's room zone.
json::value GetOrCreateRoomMatch(const Call& call, const AreaData& areas) {
  const json::object payload = call.PayloadObject();
  const std::string owner = RequiredPayloadText(payload, "userId");
  const std::string zone = RequiredPayloadText(payload, "areaId");
  if (!areas.IsRoomZone(zone)) throw Refusal(ReplyCode::NotFound, "No room stands in the zone " + zone);
  if (!call.world.Server().AdminGetAccount(owner)) throw Refusal(ReplyCode::NotFound, "No such player");
  const FoundMatch match = MatchOfLabel(call, {{"segment", "MyRoom"}, {"zoneId", zone}, {"ownerId", owner}});
  return json::object{{"MatchId", match.id}, {"Size", match.size}};
}

// The group of that id, or none.
std::optional<gs::Group> FindGroup(const Call& call, const std::string& groupId) {
  gs::GroupQuery query;
  for (;;) {
    const gs::GroupList page = call.world.Server().ListGroups(*call.session, query);
    for (const gs::Group& group : page.Groups) {
      if (group.Id == groupId) return group;
    }
    if (page.Cursor.empty() || page.Groups.empty()) return std::nullopt;
    query.Cursor = page.Cursor;
  }
}

// The group of the payload when it is a club (club true) or a couple's (club false); otherwise the
// call fails as a group that is not there.
gs::Group RequiredGroup(const Call& call, const std::string& groupId, bool club) {
  std::optional<gs::Group> group = groupId.empty() ? std::nullopt : FindGroup(call, groupId);
  if (!group || !(club ? IsClubGroup(*group) : IsCoupleGroup(*group))) throw gs::RpcError(gs::GrpcCode::NotFound, kGroupNotFound);
  return *group;
}

// "club_get_or_create_my_club" {groupId, areaId}: the club's room in that zone.
json::value ClubGetOrCreateRoom(const Call& call, const AreaData& areas) {
  const json::object payload = call.PayloadObject();
  const gs::Group club = RequiredGroup(call, PayloadText(payload, "groupId"), true);
  const std::string zone = RequiredPayloadText(payload, "areaId");
  if (!areas.IsClubZone(zone)) throw Refusal(ReplyCode::NotFound, "No club room stands in the zone " + zone);
  const FoundMatch match = MatchOfLabel(call, {{"segment", "MyClub"}, {"zoneId", zone}, {"groupId", club.Id}});
  return json::object{{"matchId", match.id}, {"size", match.size}};
}

// "marry_get_or_create_marry" {groupId, areaId}: the couple's marital house, with its owners.
json::value MarryGetOrCreateMatch(const Call& call, const AreaData& areas) {
  const json::object payload = call.PayloadObject();
  const gs::Group couple = RequiredGroup(call, PayloadText(payload, "groupId"), false);
  const std::string zone = RequiredPayloadText(payload, "areaId");
  if (!areas.IsMaritalZone(zone)) throw Refusal(ReplyCode::NotFound, "No marital house stands in the zone " + zone);
  const FoundMatch match =
      MatchOfLabel(call, {{"segment", "MaritalHouse"}, {"zoneId", zone}, {"groupId", couple.Id}});
  json::array owners;
  const gs::GroupUserList members = call.world.Server().ListGroupUsers(*call.session, couple.Id, std::nullopt, 100, "");
  for (const gs::GroupUser& member : members.GroupUsers) owners.emplace_back(member.User.Id);
  return json::object{{"matchId", match.id}, {"size", match.size}, {"owners", std::move(owners)}};
}

}  // namespace

void AddMatchesFeature(World& world) {
  std::shared_ptr<const AreaData> areas = world.Areas();
  AddProcedure<ProcedureId::RpcQuerySystemMatch>(world, [areas](const Call& call) { return QuerySystemMatch(call, *areas); }, ProcedureRun::MatchLookUp);
  AddProcedure<ProcedureId::RpcGetOrCreateRoomMatch>(world, [areas](const Call& call) { return GetOrCreateRoomMatch(call, *areas); }, ProcedureRun::MatchLookUp);
  AddProcedure<ProcedureId::RpcClubGetOrCreateRoom>(world, [areas](const Call& call) { return ClubGetOrCreateRoom(call, *areas); }, ProcedureRun::MatchLookUp);
  AddProcedure<ProcedureId::RpcMarryGetOrCreateMatch>(world, [areas](const Call& call) { return MarryGetOrCreateMatch(call, *areas); }, ProcedureRun::MatchLookUp);
}

}  // namespace Lumaville::Server
