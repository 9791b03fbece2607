#pragma once
// The player's server and social parts as the composition root installs them, for suites against the
// embedded world whose code reads other players' records or follows their online state (the club
// holder's load among them).
#include <memory>

#include "net/network_player_server.hpp"
#include "player/player_server.hpp"
#include "player/player_social.hpp"
#include "player/social_services.hpp"
#include "social/community/community_parts.hpp"

namespace lv::test {

inline void InstallPlayerServices() {
  using namespace ::Lumaville;
  PlayerServer::Set(std::make_shared<NetworkPlayerServer>());
  SocialServices::ResetForTests();
  PlayerSocial::ResetForTests();
  CommunityParts::Install();
  PlayerSocial::Install();
}

inline void ResetPlayerServices() {
  using namespace ::Lumaville;
  PlayerSocial::ResetForTests();
  SocialServices::ResetForTests();
  PlayerServer::ResetForTests();
}

}  // namespace lv::test
