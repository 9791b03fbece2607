// The client library over the remote game server: its calls, its socket's events and the socket's
// Closed when the world stops, as with the in-process server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/gameserver/client.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/socket.hpp"
#include "services/net/remote_game_server.hpp"
#include "services/net/world_gateway.hpp"
#include "support/task_fixture.hpp"

namespace lv::test {
namespace {

namespace gs = lv::services::gameserver;
namespace net = lv::services::net;

// Runs the client library against an in-process server, but through a gateway on loopback, so that
// calls and socket events cross the network layer. Sessions are made directly on the server and
// then used through the client. Tasks are driven by ticking until they complete, and the remote
// pieces are torn down before the gateway and server they talk to.
class TransportClientTest : public TaskFixture {
 protected:
  TransportClientTest() {
    server.RegisterRpc("echo", [](const gs::RpcContext&, const std::string& p) { return p; });
    // Started before the next lines read Url() and Port(), which the remote server and the client
    // are built with.
    gateway.Start();
    remote = std::make_unique<net::RemoteGameServer>(net::RemoteServerOptions{gateway.Url()});
    client = std::make_unique<gs::Client>("http", "127.0.0.1", gateway.Port(), "defaultkey", *remote);
  }
  ~TransportClientTest() override {
    // The client was built over *remote, so it goes first; the gateway and server members outlive
    // both.
    client.reset();
    remote.reset();
  }

  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(TickUntilReal([&task] { return task.IsCompleted(); }));
    if constexpr (std::is_void_v<T>) {
      task.GetResult();
    } else {
      return task.GetResult();
    }
  }

  // Declared before the gateway, which is built from it, so it is also destroyed after it.
  gs::LocalServer server;
  net::WorldGateway gateway{net::GatewayOptions{}, server, server};
  std::unique_ptr<net::RemoteGameServer> remote;
  std::unique_ptr<gs::Client> client;
};

TEST_F(TransportClientTest, TheClientsSocketRaisesItsEventsAndClosedWhenTheWorldStops) {
  const gs::Session alice = server.AuthenticateCustom("custom-alice", std::string("alice"), true, {});
  const gs::Session bob = server.AuthenticateCustom("custom-bob", std::string("bob"), true, {});
  EXPECT_EQ(Await(client->RpcAsync(alice, "echo", "{\"a\":1}")).Payload, "{\"a\":1}");

  auto a = client->NewSocket();
  auto b = client->NewSocket();
  int closedA = 0;
  int closedB = 0;
  std::vector<std::string> atB;
  // Declared after the counters and the vector their handlers capture by reference, so they are
  // destroyed before them.
  ScopedConnection c1(a->Closed().Add([&] { ++closedA; }));
  ScopedConnection c2(b->Closed().Add([&] { ++closedB; }));
  ScopedConnection c3(b->ReceivedMatchState().Add([&](const gs::IMatchState& s) { atB.push_back(s.State); }));
  Await(a->ConnectAsync(alice));
  Await(b->ConnectAsync(bob));
  const gs::IMatch match = Await(a->CreateMatchAsync());
  (void)Await(b->JoinMatchAsync(match.Id));
  // Sent only once b has joined, since b's handler is the one that must record "step".
  Await(a->SendMatchStateAsync(match.Id, 2, "step"));
  EXPECT_TRUE(TickUntilReal([&] { return !atB.empty(); }));
  // Stops the test here on a wrong count, so atB[0] is never read from an empty vector.
  ASSERT_EQ(atB.size(), 1u);
  EXPECT_EQ(atB[0], "step");

  gateway.Stop();
  // Needs exactly one Closed per socket: a count that reached 2 would never match again.
  EXPECT_TRUE(TickUntilReal([&] { return closedA == 1 && closedB == 1; }));
  EXPECT_FALSE(a->IsConnected());
}

}  // namespace
}  // namespace lv::test
