#pragma once
// Group changes the server side makes without a session (a procedure acting for its caller), with
// the checks of the owner's own calls, outside the request log.
#include <string>
#include <vector>

#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {

class LocalServer;

// A group owned by ownerId (its superadmin) with memberIds as members. Unknown users, a name in use
// or more members than the group's size raise ApiResponseException; then no group is made. The
// members come in without membership events, so that it may run while the realtime side is busy
// (in a match request); a group made this way has no channel anyone reads yet.
Group AdminCreateGroup(LocalServer& server, const std::string& ownerId, const GroupCreate& group,
                       const std::vector<std::string>& memberIds);
// Disbands the group as its superadmin would (the disband event posted); NotFound for no such group.
void AdminDeleteGroup(LocalServer& server, const std::string& groupId);

}  // namespace lv::services::gameserver
