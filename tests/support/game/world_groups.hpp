#pragma once
// The world's groups as its procedures make them, for tests that need a club or a couple without
// going through the club's or the marriage's requests: a group of the world's kind.
#include <string>
#include <vector>

#include "server/club_memberships.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_groups.hpp"

namespace lv::test {

// A club (Lumaville::Server::kClubKind) or a couple's group (kCoupleKind) of that name, led by
// ownerId, with memberIds as its members; without the records the procedures write.
inline lv::services::gameserver::Group WorldGroup(lv::services::gameserver::LocalServer& server, const char* kind,
                                                 const std::string& ownerId, const std::string& name,
                                                 const std::vector<std::string>& memberIds = {}, bool open = true) {
  lv::services::gameserver::GroupCreate create;
  create.Name = name;
  create.Open = open;
  return lv::services::gameserver::AdminCreateGroup(server, ownerId, create, memberIds, kind);
}

inline lv::services::gameserver::Group WorldClub(lv::services::gameserver::LocalServer& server, const std::string& ownerId,
                                                const std::string& name, const std::vector<std::string>& memberIds = {},
                                                bool open = true) {
  return WorldGroup(server, Lumaville::Server::kClubKind, ownerId, name, memberIds, open);
}

inline lv::services::gameserver::Group WorldCouple(lv::services::gameserver::LocalServer& server, const std::string& ownerId,
                                                  const std::string& name, const std::vector<std::string>& memberIds = {}) {
  return WorldGroup(server, Lumaville::Server::kCoupleKind, ownerId, name, memberIds, false);
}

}  // namespace lv::test
