#pragma once
// The match module against the embedded world: the client's request road and socket signed in as
// the local player, the world's features installed, the player record's id and name set, and other
// players on raw sockets of their own. The world's level (with a scene for its segment) takes the
// travels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <deque>
#include <optional>
#include <vector>

#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "core/config.hpp"
#include "core/main_game_message.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/network_service.hpp"
#include "net/request_road_fixture.hpp"
#include "net/storage_seed.hpp"
#include "player/player_data.hpp"
#include "server/world.hpp"
#include "social/club/club_manager.hpp"
#include "server/world_rules.hpp"
#include "services/gameserver/socket.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/handle_join_leave_match.hpp"
#include "world/level/level_controller.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/managers/test_player_templates.hpp"
#include "world/travel_controller.hpp"
#include "room/room_manager.hpp"

namespace lv::test {

class MatchFixture : public RequestRoadFixture {
 protected:
  struct OtherPlayer {
    services::gameserver::Session session;
    std::shared_ptr<services::gameserver::ISocket> socket;
  };

  MatchFixture() {
    ResetMatchState();
    world = std::make_unique<Lumaville::Server::World>(
        server, Lumaville::Server::WorldRules::Load(Lumaville::Server::WorldRules::SourceTreeFile()));
    Lumaville::Server::AddFeatures(*world);
    world->Install();
    world->SetUpAccount(session.UserId);
    Lumaville::NetworkService::nakamaService().SetSocketLogout(nullptr);
    Lumaville::PlayerData::UserId = session.UserId;
    Lumaville::PlayerData::Name = "road";
    levelScenes.emplace(loop_);
    playerTemplates.emplace();
    Lumaville::AreaSpawner::RegisterTemplate();
    level = std::make_unique<Lumaville::LevelController>(&Lumaville::RoomManager::MakeLevelRoom);
  }

  void TearDown() override {
    for (OtherPlayer& player : others) {
      if (player.socket) Await(player.socket->CloseAsync());
    }
    others.clear();
    level.reset();
    lv::engine::PrefabRegistry::Unregister(Lumaville::AreaSpawner::kDefaultSegmentKey);
    playerTemplates.reset();
    levelScenes.reset();
    ResetMatchState();
    Lumaville::PlayerData::ResetForTests();
    world.reset();
    RequestRoadFixture::TearDown();
  }

  static void ResetMatchState() {
    Lumaville::NetworkService::ResetFacadeForTests();
    Lumaville::Match::JoinedMatch::Data = Lumaville::Match::JoinMatchData();
    Lumaville::HandleJoinLeaveMatch::SetPlayerPresences({});
    Lumaville::MainGameMatchManager::OnJoinMatch.Clear();
    Lumaville::MainGameMatchManager::OnLeaveMatchSuccess.Clear();
    Lumaville::MatchPlayerManager::gameMode = Lumaville::GameMode::MainGame;
    Lumaville::TravelController::ResetForTests();
    Lumaville::ClubManager::ResetForTests();
  }

  void ConnectSocket() {
    ASSERT_TRUE(Await(Lumaville::NetworkService::ReconnectSocket()));
    Tick();
  }

  // The main scene's match module as the main scene makes and starts it (in
  // tests/support/game/match_fixture.cpp, which alone includes the main scene). The doors the main
  // scene gives the module when it makes it:
  static void GiveMatchModuleDoors(Lumaville::MainGameMatchManager& matches);
  // Whether the test gave the module its doors when it made it, or the start gives them.
  enum class ModuleDoors { Give, AlreadyGiven };
  // The module started on these characters as the main scene starts it, driven to the end of its
  // first travel (into the own room); false when it did not end.
  [[nodiscard]] bool StartMatchModule(Lumaville::MainGameMatchManager& matches,
                                      Lumaville::MainGameCharacterManager& characters,
                                      ModuleDoors doors = ModuleDoors::Give);

  // Another player signed in with a socket of its own.
  OtherPlayer& AddOtherPlayer(const std::string& name) {
    OtherPlayer player;
    player.session = server.AuthenticateCustom("custom-" + name, name, true, {});
    world->SetUpAccount(player.session.UserId);
    player.socket = client->NewSocket(true);
    Await(player.socket->ConnectAsync(player.session));
    Tick();
    others.push_back(std::move(player));
    return others.back();
  }

  // The server configuration with these match limits, read by the client.
  void UseMatchLimits(const std::string& limits) {
    WriteSystemObject(server, "Configs", "ServerConfigs",
                      R"({"player":{"staminaRegenDuration":"6m","onsenStaminaRegenDuration":"2m",)"
                      R"("onsenStaminaRegenDurationVip":"1m","bedStaminaRegenDuration":"3m"},)"
                      R"("matchLimit":)" + limits + "}");
    ASSERT_TRUE(Await(Lumaville::Config::SyncServerConfig()));
  }

  template <class Done>
  bool Until(Done done) {
    return TickUntilReal(done);
  }

  std::unique_ptr<Lumaville::Server::World> world;
  std::optional<lv::engine::SceneManager> levelScenes;
  // The player characters' templates (characters are scene objects of the level's scene).
  std::optional<Lumaville::test::TestPlayerTemplates> playerTemplates;
  std::unique_ptr<Lumaville::LevelController> level;
  std::deque<OtherPlayer> others;  // stable references as players are added
};

}  // namespace lv::test
