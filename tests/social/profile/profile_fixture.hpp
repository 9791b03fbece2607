#pragma once
// The profile against the embedded world: the request road signed in as the local player, the
// world's features installed, the local player's id, name and metadata, other players the world
// has set up, and a scene for the profile screen's objects.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "engine/scene_manager.hpp"
#include "net/network_player_server.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_server.hpp"
#include "net/request_road_fixture.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "player/social_services.hpp"
#include "player/community.hpp"
#include "server/world.hpp"
#include "social/community/community_parts.hpp"
#include "server/world_rules.hpp"
#include "social/profile/target_profile_data.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::profile_test {

namespace gs = lv::services::gameserver;

class ProfileFixture : public lv::test::RequestRoadFixture {
 protected:
  void SetUp() override {
    world = std::make_unique<Server::World>(server, Server::WorldRules::Load(Server::WorldRules::SourceTreeFile()));
    Server::AddFeatures(*world);
    world->Install();
    world->SetUpAccount(session.UserId);
    PlayerData::ResetForTests();
    PlayerData::UserId = session.UserId;
    PlayerData::Name = "road";
    TargetProfileData::Reset();
    TargetProfileData::FriendState = CommunitySubtype::unidentified;
    TargetProfileData::FollowState = CommunitySubtype::unidentified;
    TargetProfileData::OnClose = nullptr;
    scenes.emplace(loop_);
    PlayerServer::Set(std::make_shared<NetworkPlayerServer>());
    SocialServices::ResetForTests();
    PlayerSocial::ResetForTests();
    CommunityParts::Install();  // the community's friend list, presence and follows, as the client's
    PlayerSocial::Install();
    Await(PlayerHub::RefreshMetadata(true, Metadata()));
  }
  void TearDown() override {
    scenes.reset();
    TargetProfileData::Reset();
    TargetProfileData::OnClose = nullptr;
    PlayerData::ResetForTests();
    PlayerServer::ResetForTests();
    PlayerSocial::ResetForTests();
    SocialServices::ResetForTests();
    NavigatorState::ResetForTests();
    world.reset();
    RequestRoadFixture::TearDown();
  }

  // Another player the world has set up.
  gs::Session Other(const std::string& name) {
    gs::Session other = server.AuthenticateCustom("custom-" + name, name, true, {});
    world->SetUpAccount(other.UserId);
    return other;
  }
  // The account's metadata with one member set.
  void SetMetadataMember(const std::string& userId, const std::string& member, boost::json::value value) {
    boost::json::object metadata = boost::json::parse(server.AdminGetAccount(userId)->User.Metadata).as_object();
    metadata[member] = std::move(value);
    server.AdminSetMetadata(userId, boost::json::serialize(metadata));
  }
  std::size_t Calls(const std::string& procedure) {
    return server.RequestLog(gs::RpcOperation(procedure)).size();
  }
  // Drives the task, declining each retry question the request road asks.
  template <class T>
  T AwaitDecliningRetries(lv::engine::Task<T> task) {
    for (int asked = 0; asked < 5 && DriveUntilPopup(task); ++asked) {
      if (!NavigatorState::CancelPopup()) break;
    }
    return Await(std::move(task));
  }
  // The messages of the alerts showing and waiting, each put away.
  static std::vector<std::string> DismissAlerts() {
    std::vector<std::string> messages;
    for (int i = 0; i < 10 && NavigatorState::IsPopupShowing(); ++i) {
      messages.push_back(NavigatorState::AlertPopup().alertPopupData().message);
      NavigatorState::HideAlertPopup();
    }
    return messages;
  }
  static std::string AlertMessage() {
    return NavigatorState::IsPopupShowing() ? NavigatorState::AlertPopup().alertPopupData().message : std::string();
  }

  std::unique_ptr<Server::World> world;
  std::optional<lv::engine::SceneManager> scenes;
};

}  // namespace Lumaville::profile_test
