#include "server/club_memberships.hpp"

#include <boost/json.hpp>

#include "protocol/storage_documents.hpp"
#include "server/player_records.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;

bool IsClubGroup(const gs::Group& group) { return group.Name.rfind(kClubMark, 0) == 0; }

bool IsCoupleGroup(const gs::Group& group) { return group.Name.rfind(kCoupleMark, 0) == 0; }

void WriteClubWarehouse(gs::LocalServer& server, const std::string& groupId, const boost::json::object& items) {
  const std::string key = groupId + StorageDocuments::kClubInfoTag;
  boost::json::object info = StoredObject(server, StorageDocuments::kClubMetadata, key, "");
  info["items"] = items;
  WriteSystemObject(server, StorageDocuments::kClubMetadata, key, info);
}

std::optional<gs::UserGroup> CallersGroup(const Call& call, const std::string& groupId) {
  if (call.session == nullptr) return std::nullopt;
  const gs::UserGroupList groups = call.world.Server().ListUserGroups(*call.session, call.userId, std::nullopt, 100, "");
  for (const gs::UserGroup& entry : groups.UserGroups) {
    if (entry.Group.Id == groupId && entry.State != gs::GroupUserState::JoinRequest) return entry;
  }
  return std::nullopt;
}

std::vector<gs::Group> CallersClubs(const Call& call) {
  std::vector<gs::Group> clubs;
  if (call.session == nullptr) return clubs;
  const gs::UserGroupList groups = call.world.Server().ListUserGroups(*call.session, call.userId, std::nullopt, 100, "");
  for (const gs::UserGroup& entry : groups.UserGroups) {
    if (entry.State != gs::GroupUserState::JoinRequest && IsClubGroup(entry.Group)) clubs.push_back(entry.Group);
  }
  return clubs;
}

}  // namespace Lumaville::Server
