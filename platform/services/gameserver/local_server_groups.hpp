#pragma once
// Group changes the server side makes without a session (a procedure acting for its caller), with
// the checks of the owner's own calls, outside the request log; and the groups of a kind.
//
// A group's kind (Group::Kind, kept with the group) is what the server side made it as: the server
// side alone sets it. A group of a kind changes only through the server side: a client's own
// join, leave, add, kick, promote, update or delete of it is refused (PermissionDenied), whatever
// the client's role in it. A mark of group names may be reserved to a kind: a client's creation of
// a group, or rename of one, to a name holding it anywhere is refused (InvalidArgument), and a
// client's listing shows a group whose name holds it only when it is of that kind.
#include <optional>
#include <string>
#include <vector>

#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {

class LocalServer;

// A group owned by ownerId (its superadmin) with memberIds as members, of that kind ("" a plain
// group). Unknown users, a name in use or more members than the group's size raise
// ApiResponseException; then no group is made. The members come in without membership events, so
// that it may run while the realtime side is busy (in a match request); a group made this way has
// no channel anyone reads yet.
Group AdminCreateGroup(LocalServer& server, const std::string& ownerId, const GroupCreate& group,
                       const std::vector<std::string>& memberIds, const std::string& kind = std::string());
// Disbands the group as its superadmin would (the disband event posted); NotFound for no such group.
void AdminDeleteGroup(LocalServer& server, const std::string& groupId);
// Gives the group that kind ("" makes it plain); NotFound for no such group.
void AdminSetGroupKind(LocalServer& server, const std::string& groupId, const std::string& kind);
// The group of that id; none when there is no such group.
std::optional<Group> AdminGetGroup(LocalServer& server, const std::string& groupId);
// The groups the query names, as a client's listing pages them but whatever their names' kinds.
GroupList AdminListGroups(LocalServer& server, const GroupQuery& query);
// Reserves the mark of group names to the kind (an empty kind lifts the reservation).
void ReserveGroupNames(LocalServer& server, const std::string& mark, const std::string& kind);

// The user's own group calls, made by the server side for it: the same checks of the user's rights
// and the same membership events as the client's calls, on a group of any kind and with any name.
// They raise the same ApiResponseException as the client's calls.
void JoinGroupAs(LocalServer& server, const std::string& userId, const std::string& groupId);
void LeaveGroupAs(LocalServer& server, const std::string& userId, const std::string& groupId);
void AddGroupUsersAs(LocalServer& server, const std::string& userId, const std::string& groupId,
                     const std::vector<std::string>& userIds);
void KickGroupUsersAs(LocalServer& server, const std::string& userId, const std::string& groupId,
                      const std::vector<std::string>& userIds);
void UpdateGroupAs(LocalServer& server, const std::string& userId, const std::string& groupId, const GroupUpdate& update);
void DeleteGroupAs(LocalServer& server, const std::string& userId, const std::string& groupId);

}  // namespace lv::services::gameserver
