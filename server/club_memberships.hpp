#pragma once
// The clubs the caller of a procedure is a member of (a join request is no membership).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/fwd.hpp>

#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

struct Call;

// A club is a group the club's procedures made (club_create, the sample club): of the kind
// kClubKind, which the world sets on it (gs::Group::Kind, kept with the group), its name beginning
// with kClubMark.
inline constexpr const char* kClubKind = "club";
inline constexpr const char* kClubMark = "Club:";
bool IsClubGroup(const lv::services::gameserver::Group& group);
// A couple's group (the one whose marital house it is) is what the marriage made: of the kind
// kCoupleKind, its name beginning with kCoupleMark. A group of neither kind, whatever its name, is
// a plain group of the server's, which serves as no club and no marital house.
inline constexpr const char* kCoupleKind = "couple";
inline constexpr const char* kCoupleMark = "Couple:";
bool IsCoupleGroup(const lv::services::gameserver::Group& group);

// The world's groups on the server: the marks reserved to their kinds (no client's group name
// holds one, and a client's listing shows a group whose name holds one only when it is of that
// kind), and the clubs and couples of an earlier store, made with no kind recorded, given theirs
// once: a "Club:" group whose club record ("ClubMetadata"/<id>:ClubInfo) names its creator, as only
// the club's creation writes it, and a "Couple:" group the marriage's records name: the couple's
// record ("MarryMetadata"/<id>:MarryInfo) or its creator's player record (`marry.marryUid`).
// Another group of such a name stays plain (logged). Answers how many groups it gave a kind.
int InstallGroupKinds(lv::services::gameserver::LocalServer& server);
// Lifts the reservations (the world leaves the server).
void UninstallGroupKinds(lv::services::gameserver::LocalServer& server);

// The caller's membership of that group (a club or a couple's); none outside a request, for a
// group the caller is not in and for a join request.
std::optional<lv::services::gameserver::UserGroup> CallersGroup(const Call& call, const std::string& groupId);

// The club's warehouse (item id -> {"amount"}) into its full record ("ClubMetadata"/<id>:ClubInfo),
// which the members' clients read it from; the summary keeps the same items for the world's room
// saves.
void WriteClubWarehouse(lv::services::gameserver::LocalServer& server, const std::string& groupId,
                        const boost::json::object& items);

// The club's share of a member's reward: that many of the item go into the club's warehouse when
// the group is the caller's club and the warehouse has room for it (an item held already needs no
// place). Answers the warehouse's changed entries by item id; empty when the club takes nothing.
boost::json::object GiveClubShare(const Call& call, const std::string& groupId, const std::string& itemId,
                                  std::int64_t amount);

// How many members a club of that level takes (the level's row of "Static"/"ClubLevels"); at least 1,
// also past the last row.
std::int32_t ClubMemberCapacity(lv::services::gameserver::LocalServer& server, std::int64_t level);

// None outside a request; the caller's couple group is no club.
std::vector<lv::services::gameserver::Group> CallersClubs(const Call& call);

}  // namespace Lumaville::Server
