/*
 * Builds the embedded world on the server that the base fixture supplies, signs the local player
 * into it and leaves the facade freshly reset, so a test starts offline and without a second
 * player. Tests call Connect, LoadAccount and SecondPlayer as they need them, and Until to wait
 * for pushes. The facade, the player server and the player data are static state, so the
 * constructor and TearDown reset them around a test.
 */
#pragma once
// The network facade against the embedded world, with a second player on its own socket
// (facade_test.cpp, facade_storage_and_social_test.cpp).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/network_player_server.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/realtime/network_service.hpp"
#include "data/records/avatar_data.hpp"
#include "player/account_records.hpp"
#include "player/club_records.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "player/player_records.hpp"
#include "player/reward_set_data.hpp"
#include "player/local_player_server.hpp"  // the played-time store of the player suite
#include "net/request_road_fixture.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"
#include "services/crash/local_crash_reporter.hpp"
#include "services/gameserver/socket.hpp"
#include "support/log_capture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {

namespace gs = lv::services::gameserver;

class FacadeTest : public lv::test::RequestRoadFixture {
 protected:
  // The facade is reset before anything else touches it. Features are added to the world before
  // Install, and the account is set up last, once the world is in place to receive it.
  FacadeTest() {
    NetworkService::ResetFacadeForTests();
    world = std::make_unique<Server::World>(server, Server::WorldRules::Load(Server::WorldRules::SourceTreeFile()));
    Server::AddFeatures(*world);
    world->Install();
    world->SetUpAccount(session.UserId);
    Service().SetSocketLogout(nullptr);
  }
  // The second socket closes while the server and dispatcher still run, because Await needs them.
  // The world goes before the base teardown, since it was built on the base's server.
  void TearDown() override {
    if (other) Await(other->CloseAsync());
    other.reset();
    NetworkService::ResetFacadeForTests();
    Service().SetAccount(std::nullopt);
    PlayerServer::ResetForTests();
    PlayerData::ResetForTests();
    world.reset();
    RequestRoadFixture::TearDown();
  }

  static NakamaService& Service() { return NetworkService::nakamaService(); }

  // A failed ASSERT in this helper returns from the helper alone; the calling test carries on.
  void Connect() {
    ASSERT_TRUE(Await(NetworkService::ReconnectSocket()));
    Tick();
  }
  void LoadAccount() { ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount())); }

  // The second player, signed in with a socket of its own.
  void SecondPlayer(const std::string& name = "niran") {
    // The name doubles as the username, which the match presence test expects to get back.
    otherSession = server.AuthenticateCustom("custom-" + name, name, true, {});
    world->SetUpAccount(otherSession.UserId);
    other = client->NewSocket(true);
    Await(other->ConnectAsync(otherSession));
    Tick();
  }
  // Ticks until the condition holds (the server's pushes arrive on the dispatcher).
  template <class Done>
  void Until(Done done) {
    TickUntilReal(done);
  }

  std::unique_ptr<Server::World> world;
  gs::Session otherSession;
  std::shared_ptr<gs::ISocket> other;
};

}  // namespace Lumaville::test
