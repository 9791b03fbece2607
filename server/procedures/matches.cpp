// The match look-ups of the world: every answer a real authoritative match of the segment base,
// found by its label and made on the first ask. One match per channel of a public map's zone, per
// owner and zone of a player's room, per club and zone, per couple and zone (the weddings' matches
// are marriage.cpp's, the party games' party_games.cpp's, the board games' board_games.cpp's).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "protocol/match_lookup_records.hpp"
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
  // Two look-ups of one label on this process find or make one match.
  const World::LookUpTurn turn(call.world, "label " + label);
  gs::LocalServer& server = call.world.Server();
  const gs::IApiMatchList list = server.ListMatches(*call.session, std::nullopt, std::nullopt, 1, true, label);
  if (!list.Matches.empty()) return FoundMatch{list.Matches.front().MatchId, list.Matches.front().Size};
  // Made here, or held by another world process, which tells how many are in it.
  FoundMatch found{CreateSegmentMatch(server, label), 0};
  try {
    found.size = server.MatchPopulation(found.id).value_or(0);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("The population of match " + found.id + " is not known: " + e.what());
  }
  return found;
}

// The zones asked for: "areas", or "area" when the list is missing or empty.
std::vector<std::string> AskedZones(const QuerySystemMatchRequest& request) {
  std::vector<std::string> zones = request.areas.value_or(std::vector<std::string>());
  for (const std::string& zone : zones) {
    if (zone.empty()) throw Refusal(ReplyCode::BadRequest, "areas holds a value that is not a zone");
  }
  if (zones.empty() && !request.area.empty()) zones.push_back(request.area);
  if (zones.empty()) throw Refusal(ReplyCode::BadRequest, "No zone was asked for");
  return zones;
}

// "query_system_match" {area, areas, ChannelNumber}: for each asked zone of a public map, its
// channels (only the one asked when ChannelNumber is given): {matchInfos: [...]}.
SystemChannelResponse QuerySystemMatch(const Call& call, const QuerySystemChannelMatchRequest& request,
                                       const AreaData& areas) {
  const std::vector<std::string> zones = AskedZones(request);
  const std::int32_t asked = request.ChannelNumber;
  std::vector<const AreaMap*> maps;
  for (const std::string& zone : zones) {
    const AreaMap* map = areas.MapOfZone(zone);
    if (!map) throw Refusal(ReplyCode::NotFound, "No public map has the zone " + zone);
    maps.push_back(map);
  }
  SystemChannelResponse answer;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    for (std::int32_t channel = 1; channel <= maps[i]->channels; ++channel) {
      if (asked > 0 && channel != asked) continue;
      const FoundMatch match = MatchOfLabel(call, {{"segment", "System"}, {"zoneId", zones[i]}, {"channel", channel}});
      answer.matchInfos.push_back(SystemChannelInfo{match.id, zones[i], channel, match.size, false});
    }
  }
  return answer;
}

// "get_or_create_my_room_match" {userId, areaId}: the match of that owner's room zone.
MyRoomResponse GetOrCreateRoomMatch(const Call& call, const GetMyRoomPayload& request, const AreaData& areas) {
  const std::string& owner = Required(request.userId, "userId");
  const std::string& zone = Required(request.areaId, "areaId");
  if (!areas.IsRoomZone(zone)) throw Refusal(ReplyCode::NotFound, "No room stands in the zone " + zone);
  if (!call.world.Server().AdminGetAccount(owner)) throw Refusal(ReplyCode::NotFound, "No such player");
  const FoundMatch match = MatchOfLabel(call, {{"segment", "MyRoom"}, {"zoneId", zone}, {"ownerId", owner}});
  return MyRoomResponse{match.id, match.size};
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
GetOrCreateRoomResponse ClubGetOrCreateRoom(const Call& call, const GetOrCreateRoomRequest& request, const AreaData& areas) {
  const gs::Group club = RequiredGroup(call, request.groupId, true);
  const std::string& zone = Required(request.areaId, "areaId");
  if (!areas.IsClubZone(zone)) throw Refusal(ReplyCode::NotFound, "No club room stands in the zone " + zone);
  const FoundMatch match = MatchOfLabel(call, {{"segment", "MyClub"}, {"zoneId", zone}, {"groupId", club.Id}});
  return GetOrCreateRoomResponse{match.id, match.size};
}

// "marry_get_or_create_marry" {groupId, areaId}: the couple's marital house, with its owners.
MarryRoomMatchResponse MarryGetOrCreateMatch(const Call& call, const MarryRoomMatchRequest& request, const AreaData& areas) {
  const gs::Group couple = RequiredGroup(call, request.groupId, false);
  const std::string& zone = Required(request.areaId, "areaId");
  if (!areas.IsMaritalZone(zone)) throw Refusal(ReplyCode::NotFound, "No marital house stands in the zone " + zone);
  const FoundMatch match =
      MatchOfLabel(call, {{"segment", "MaritalHouse"}, {"zoneId", zone}, {"groupId", couple.Id}});
  MarryRoomMatchResponse answer{match.id, match.size, {}};
  const gs::GroupUserList members = call.world.Server().ListGroupUsers(*call.session, couple.Id, std::nullopt, 100, "");
  for (const gs::GroupUser& member : members.GroupUsers) answer.owners.push_back(member.User.Id);
  return answer;
}

}  // namespace

void AddMatchesFeature(World& world) {
  std::shared_ptr<const AreaData> areas = world.Areas();
  AddProcedure<ProcedureId::RpcQuerySystemMatch>(
      world, [areas](const Call& call, const QuerySystemChannelMatchRequest& request) { return QuerySystemMatch(call, request, *areas); },
      ProcedureRun::MatchLookUp);
  AddProcedure<ProcedureId::RpcGetOrCreateRoomMatch>(
      world, [areas](const Call& call, const GetMyRoomPayload& request) { return GetOrCreateRoomMatch(call, request, *areas); },
      ProcedureRun::MatchLookUp);
  AddProcedure<ProcedureId::RpcClubGetOrCreateRoom>(
      world, [areas](const Call& call, const GetOrCreateRoomRequest& request) { return ClubGetOrCreateRoom(call, request, *areas); },
      ProcedureRun::MatchLookUp);
  AddProcedure<ProcedureId::RpcMarryGetOrCreateMatch>(
      world, [areas](const Call& call, const MarryRoomMatchRequest& request) { return MarryGetOrCreateMatch(call, request, *areas); },
      ProcedureRun::MatchLookUp);
}

}  // namespace Lumaville::Server
