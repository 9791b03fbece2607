/*
 * Ties the world's clubs and couples to the group kinds of the game server and answers which of
 * them a caller belongs to. InstallGroupKinds reserves the two name marks and then walks the
 * stored groups, giving a kind to those whose records prove their making. The tests IsClubGroup
 * and IsCoupleGroup, and so CallersClubs, go by the kind alone and not by the name, so they see an
 * older club as one after that walk.
 */
#include "server/club_memberships.hpp"

#include <exception>
#include <string>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "protocol/storage_documents.hpp"
#include "server/player_records.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_groups.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;

bool IsClubGroup(const gs::Group& group) { return group.Kind == kClubKind; }

bool IsCoupleGroup(const gs::Group& group) { return group.Kind == kCoupleKind; }

namespace {

bool Begins(const std::string& name, const char* mark) { return name.rfind(mark, 0) == 0; }

// A club the club's creation made: its record names the creator.
bool HasClubRecord(gs::LocalServer& server, const gs::Group& group) {
  const boost::json::object info = StoredObject(server, StorageDocuments::kClubMetadata, group.Id + StorageDocuments::kClubInfoTag, "");
  const boost::json::value* creator = info.if_contains("creatorName");
  return creator != nullptr && creator->is_string();
}

// A couple the marriage made: the couple's record (written under the couple's id only by the
// marriage) or its creator's player record names the group.
bool NamedByMarriage(gs::LocalServer& server, const gs::Group& group) {
  // Either record is proof enough. The creator's player record is read just when the couple's own
  // record is empty, and it must name this very group, since the creator may have married into
  // another one.
  if (!StoredObject(server, StorageDocuments::kMarryMetadata, group.Id + StorageDocuments::kMarryInfoTag, "").empty()) return true;
  const std::optional<boost::json::object> creator = PlayerRecords(server).Find(group.CreatorId);
  const boost::json::value* marry = creator ? creator->if_contains("marry") : nullptr;
  return marry != nullptr && marry->is_object() && TextMember(marry->as_object(), "marryUid") == group.Id;
}

}  // namespace

// The walk can be repeated: a group that has a kind is skipped, so the count covers the groups
// changed by this call. The listing comes in pages, each asked for with the cursor of the one
// before, until a page brings an empty cursor.
int InstallGroupKinds(gs::LocalServer& server) {
  gs::ReserveGroupNames(server, kClubMark, kClubKind);
  gs::ReserveGroupNames(server, kCoupleMark, kCoupleKind);
  int given = 0;
  gs::GroupQuery query;
  for (;;) {
    const gs::GroupList page = gs::AdminListGroups(server, query);
    for (const gs::Group& group : page.Groups) {
      if (!group.Kind.empty()) continue;
      const bool club = Begins(group.Name, kClubMark);
      if (!club && !Begins(group.Name, kCoupleMark)) continue;
      // The try stands inside the loop so that one group whose records fail to read does not keep
      // the groups after it from getting their kind.
      try {
        if (club ? HasClubRecord(server, group) : NamedByMarriage(server, group)) {
          gs::AdminSetGroupKind(server, group.Id, club ? kClubKind : kCoupleKind);
          ++given;
        } else {
          lv::engine::Debug::LogWarning("World: the group " + group.Id + " \"" + group.Name + "\" is no " +
                                        (club ? "club" : "couple") + " the world made; it stays a plain group");
        }
      } catch (const std::exception& error) {
        // The next start tries again; the group stays plain meanwhile.
        lv::engine::Debug::LogError("World: the group " + group.Id + " could not be given its kind: " + error.what());
      }
    }
    if (page.Cursor.empty()) break;
    query.Cursor = page.Cursor;
  }
  if (given > 0) lv::engine::Debug::Log("World: " + std::to_string(given) + " clubs and couples of an earlier store given their kind");
  return given;
}

void UninstallGroupKinds(gs::LocalServer& server) {
  // The empty kind lifts the reservation of the mark; the kinds already set on groups are not
  // touched.
  gs::ReserveGroupNames(server, kClubMark, "");
  gs::ReserveGroupNames(server, kCoupleMark, "");
}

void WriteClubWarehouse(gs::LocalServer& server, const std::string& groupId, const boost::json::object& items) {
  const std::string key = groupId + StorageDocuments::kClubInfoTag;
  // The whole record is read, changed in one member and written back. Writing the items alone
  // would lose the rest, among it "creatorName", by which HasClubRecord knows a club.
  boost::json::object info = StoredObject(server, StorageDocuments::kClubMetadata, key, "");
  info["items"] = items;
  WriteSystemObject(server, StorageDocuments::kClubMetadata, key, info);
}

std::optional<gs::UserGroup> CallersGroup(const Call& call, const std::string& groupId) {
  if (call.session == nullptr) return std::nullopt;
  const gs::UserGroupList groups = call.world.Server().ListUserGroups(*call.session, call.userId, std::nullopt, 100, "");
  for (const gs::UserGroup& entry : groups.UserGroups) {
    // The kind is not tested, so a plain group the caller is in is answered too; a caller that
    // needs a club or a couple must check for it. The listing is asked for without a state filter,
    // so join requests are sorted out here.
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
