#pragma once
// The world's sample club ("Club:Lotus Garden", seeded by Server::SeedSamplePair): its id, and the
// client's road signed in as its leader or as its plain member.
#include <string>

#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "services/gameserver/local_server.hpp"

namespace lv::test {

// The club's leader (may arrange the club room) and its plain member (may not).
inline constexpr const char* kSampleClubLeader = "sample-player-somchai";
inline constexpr const char* kSampleClubMember = "sample-player-malee";

// The id of the seeded club: the key of its shared record "ClubMetadata"/<id>:ClubInfo.
inline std::string SampleClubId(lv::services::gameserver::LocalServer& server) {
  const std::string tag = ":ClubInfo";
  for (const auto& object : server.AdminListStorage("ClubMetadata", "", 100, "").Objects) {
    if (object.Key.ends_with(tag)) return object.Key.substr(0, object.Key.size() - tag.size());
  }
  return std::string();
}

// The request road and the player's id now belong to that sample account.
inline lv::services::gameserver::Session SignInAsSample(lv::services::gameserver::LocalServer& server,
                                                        const std::string& customId) {
  lv::services::gameserver::Session session = server.AuthenticateCustom(customId, std::nullopt, false, {});
  Lumaville::NetworkService::SetSession(session);
  Lumaville::PlayerData::UserId = session.UserId;
  return session;
}

}  // namespace lv::test
