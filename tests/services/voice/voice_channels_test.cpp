// The world's voice channels: a connection joins only with a connect token signed for its account
// and the channel, the others of the channel hear each join and leave, a connection that ends
// leaves every channel, and no player joins or leaves as an account another player holds. Over the
// realtime socket, two devices hear each other come and go, also when one's socket closes.
#include "services/voice/voice_channels.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "../transport_fixture.hpp"
#include "services/net/http_routes.hpp"
#include "services/voice/local_voice_server.hpp"
#include "services/voice/voice_routes.hpp"
#include "support/task_fixture.hpp"

namespace lv::services::voice {
namespace {

// Checks voice channel membership at three depths: calls straight on the hub, relays over a
// gateway's realtime socket, and whole voice clients that mirror the channels through such relays.
// The helpers build matching settings, accounts and signed tokens, so a refusal comes from the one
// thing a test changes. Joins answer with the members already there, while later changes arrive as
// pushes, noted as strings such as "+bob@lobby". Hub tests read those notes at once; the socket
// tests wait or tick until they arrive. Each fixture declares the hub ahead of the gateway, and
// the gateway ahead of the devices connected to it.
constexpr const char* kChannelsKey = "Zx81Pq27Lm90Rt45Vb63Nc12Hs78Jd04";

// The hub's server and the devices' own voice servers are all built from these settings. Issuer,
// domain and key must agree with Account and JoinToken, or valid joins would be refused.
VoiceOptions Settings() {
  VoiceOptions options;
  options.server = "https://voice.lumaville.test/api/issuer-1";
  options.domain = "voice.lumaville";
  options.issuer = "issuer-1";
  options.key = kChannelsKey;
  return options;
}

AccountId Account(const std::string& name) { return AccountId{"issuer-1", name, "voice.lumaville", name, "local"}; }

// Signs a join for exactly one account and one channel, with an expiry 60 seconds ahead in epoch
// seconds. The key can be replaced to make a token the server must refuse.
std::string JoinToken(const std::string& name, const std::string& channel, const std::string& key = kChannelsKey) {
  const std::int64_t later =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() + 60;
  return SignToken("join", Account(name).UniqueName(), channel, later, key);
}

std::vector<std::string> Names(const std::vector<AccountId>& accounts) {
  std::vector<std::string> names;
  for (const AccountId& account : accounts) names.push_back(account.name);
  return names;
}

// Drives the hub directly, without sockets, so the pushes of a call can be checked on the next
// line. The server is declared before the hub, which is built on it, and notes are kept by
// connection id, not by user.
class VoiceChannelHubTest : public ::testing::Test {
 protected:
  // Opens a connection of the user whose pushes are heard as "+name@channel" / "-name@channel".
  void Open(const std::string& sid, const std::string& user) {
    // The sid is captured by value because the callback stays with the hub after this call has
    // returned.
    hub.Open(sid, user, [this, sid](const VoiceMemberEvent& event) {
      heard[sid].push_back((event.joined ? "+" : "-") + event.account.name + "@" + event.channel);
    });
  }
  std::vector<std::string> Members(const std::string& channel) {
    std::vector<std::string> names;
    // Cuts the account name out of a unique name by position. The issuer and its separator take 9
    // characters, so in a key starting "issuer-1.alice." the next dot is at 14 and 14 - 9 = 5
    // characters give "alice". Another issuer length or a dot in a name would break this.
    for (const std::string& key : hub.MembersOf(channel)) names.push_back(key.substr(9, key.find('.', 9) - 9));
    return names;
  }

  LocalVoiceServer server{Settings()};
  VoiceChannelHub hub{server};
  std::map<std::string, std::vector<std::string>> heard;
};

TEST_F(VoiceChannelHubTest, MembersHearEachOtherJoinAndLeaveAndAClosedConnectionLeavesEveryChannel) {
  Open("s-alice", "u-alice");
  Open("s-bob", "u-bob");
  EXPECT_TRUE(hub.Join("s-alice", Account("alice"), "lobby", JoinToken("alice", "lobby")).empty());
  EXPECT_EQ(Names(hub.Join("s-bob", Account("bob"), "lobby", JoinToken("bob", "lobby"))),
            (std::vector<std::string>{"alice"}));
  // A second join of the same channel changes nothing and tells no one.
  EXPECT_EQ(Names(hub.Join("s-bob", Account("bob"), "lobby", JoinToken("bob", "lobby"))),
            (std::vector<std::string>{"alice"}));
  // Bob is now in two channels at once, which lets the later Close show that it clears both and
  // not just the latest.
  EXPECT_TRUE(hub.Join("s-bob", Account("bob"), "hall", JoinToken("bob", "hall")).empty());
  EXPECT_EQ(Members("lobby"), (std::vector<std::string>{"alice", "bob"}));
  EXPECT_EQ(heard["s-alice"], (std::vector<std::string>{"+bob@lobby"}));
  // The joiner learns of earlier members from the answer of Join, not from a push, so bob has
  // heard nothing although alice was there first.
  EXPECT_TRUE(heard["s-bob"].empty());

  hub.Leave("s-alice", Account("alice").UniqueName(), "lobby");
  hub.Leave("s-alice", Account("alice").UniqueName(), "lobby");  // not in it any more: nothing
  EXPECT_EQ(heard["s-bob"], (std::vector<std::string>{"-alice@lobby"}));
  EXPECT_EQ(Names(hub.Join("s-alice", Account("alice"), "hall", JoinToken("alice", "hall"))),
            (std::vector<std::string>{"bob"}));
  EXPECT_EQ(heard["s-bob"], (std::vector<std::string>{"-alice@lobby", "+alice@hall"}));

  hub.Close("s-bob");
  // Bob was still in the lobby too, but alice had left it, so she hears only of the hall.
  EXPECT_EQ(heard["s-alice"], (std::vector<std::string>{"+bob@lobby", "-bob@hall"}));
  EXPECT_TRUE(Members("lobby").empty());
  EXPECT_EQ(Members("hall"), (std::vector<std::string>{"alice"}));
  // The token and account are valid here; the closed connection alone is the reason for the
  // refusal.
  EXPECT_THROW(hub.Join("s-bob", Account("bob"), "hall", JoinToken("bob", "hall")), VoiceError) << "closed";
  hub.Leave("s-alice", Account("alice").UniqueName(), "hall");
  EXPECT_EQ(heard["s-bob"].size(), 2u) << "a closed connection hears nothing";
}

TEST_F(VoiceChannelHubTest, APlayerJoinsAndLeavesOnlyAsItself) {
  Open("s-alice", "u-alice");
  Open("s-mallory", "u-mallory");
  // This join ties the account alice to the user u-alice, which the first case below and the
  // refused Leave depend on.
  hub.Join("s-alice", Account("alice"), "lobby", JoinToken("alice", "lobby"));
  struct Case {
    const char* what;
    AccountId account;
    std::string channel;
    std::string token;
  };
  // Each case breaks one rule and keeps the rest valid. In the first, the token truly fits alice
  // and the lobby, so only the hold of the other user can refuse it.
  const Case joins[] = {
      {"as another player's account", Account("alice"), "lobby", JoinToken("alice", "lobby")},
      {"with a token for another account", Account("mallory"), "lobby", JoinToken("alice", "lobby")},
      {"with a token for another channel", Account("mallory"), "lobby", JoinToken("mallory", "hall")},
      {"with a token of another key", Account("mallory"), "lobby", JoinToken("mallory", "lobby", "another")},
      {"with no channel", Account("mallory"), "", JoinToken("mallory", "")},
  };
  for (const Case& c : joins) {
    EXPECT_THROW(hub.Join("s-mallory", c.account, c.channel, c.token), VoiceError) << c.what;
  }
  // Leaving as another player's account throws, unlike leaving a channel one is no longer in,
  // which does nothing.
  EXPECT_THROW(hub.Leave("s-mallory", Account("alice").UniqueName(), "lobby"), VoiceError);
  EXPECT_THROW(hub.Join("s-unknown", Account("eve"), "lobby", JoinToken("eve", "lobby")), VoiceError);
  EXPECT_EQ(Members("lobby"), (std::vector<std::string>{"alice"}));
  EXPECT_TRUE(heard["s-alice"].empty());

  // The holder's own second connection (a reconnect) takes the member's place.
  Open("s-alice-2", "u-alice");
  // The answer is empty because the member already there is the same account, and a joiner is not
  // told of itself.
  EXPECT_TRUE(hub.Join("s-alice-2", Account("alice"), "lobby", JoinToken("alice", "lobby")).empty());
  // The member now belongs to s-alice-2, so the end of the older connection must not remove it.
  hub.Close("s-alice");
  EXPECT_EQ(Members("lobby"), (std::vector<std::string>{"alice"}));
}

// Two devices over the realtime socket of a gateway that serves the hub.
class VoiceChannelsOverTheSocketTest : public ::testing::Test {
 protected:
  // The socket extension works on the hub, and the routes are moved into the gateway, so the
  // extension has to be set first. The gateway must be started before Connect uses its address.
  VoiceChannelsOverTheSocketTest() {
    net::HttpRoutes routes;
    routes.SetSocketExtension(VoiceSocketExtension(hub));
    gateway = std::make_unique<net::WorldGateway>(net::GatewayOptions{}, game, game, std::move(routes));
    gateway->Start();
  }
  // Devices go first, while the gateway they are connected to still exists; the gateway then goes
  // before the hub and game it serves.
  ~VoiceChannelsOverTheSocketTest() override {
    devices.clear();
    gateway.reset();
  }

  struct Device {
    std::unique_ptr<net::RemoteGameServer> remote;
    std::shared_ptr<SocketVoiceRelay> relay;
    std::shared_ptr<lv::test::RecordingSink> sink = std::make_shared<lv::test::RecordingSink>();
    gameserver::UserPresence self;
    // Guards heard, which the relay's listener fills and WaitHeard reads; cv signals each new
    // entry.
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> heard;

    // Waits (at most five seconds) for the count of member reports.
    std::vector<std::string> WaitHeard(std::size_t count) {
      std::unique_lock lock(m);
      // The predicate also covers reports that came before the wait began. After a timeout the
      // shorter list is returned, so the comparison in the test shows what was missing.
      cv.wait_for(lock, std::chrono::seconds(5), [&] { return heard.size() >= count; });
      return heard;
    }
  };
  // Builds one signed-in device. It lives on the heap because the handlers keep its raw address
  // and the tests keep references to it, and both must stay valid when the devices vector grows.
  Device& Connect(const std::string& name) {
    auto device = std::make_unique<Device>();
    Device* d = device.get();
    d->remote = std::make_unique<net::RemoteGameServer>(
        net::RemoteServerOptions{gateway->Url(), std::chrono::milliseconds(2000), std::chrono::milliseconds(5000)});
    net::RemoteGameServer* remote = d->remote.get();
    // The relay calls through a raw pointer to remote. Device declares remote before relay, so its
    // own relay pointer is released first.
    d->relay = MakeSocketVoiceRelay(
        [remote](std::string_view op, std::string args) { return remote->CallOnSocket(op, std::move(args)); });
    AsRelay(d->relay)->SetListener([d](const VoiceMemberEvent& event) {
      std::lock_guard lock(d->m);
      d->heard.push_back((event.joined ? "+" : "-") + event.account.name + "@" + event.channel);
      d->cv.notify_all();
    });
    // Set before SocketConnect, so that a push cannot arrive on the open socket without a handler.
    d->remote->SetPushHandler(std::string(kVoiceMemberPush), [d](const std::string& event) { OnVoicePush(*d->relay, event); });
    // Signs in on the same game object the gateway serves, so the session is known there. The name
    // in the custom id gives each device its own user, which the hold on accounts needs.
    const gameserver::Session session = game.AuthenticateCustom("custom-" + name, name, true, {});
    d->self = d->remote->SocketConnect(session, true, "en", d->sink);
    devices.push_back(std::move(device));
    return *d;
  }

  gameserver::LocalServer game;
  LocalVoiceServer server{Settings()};
  VoiceChannelHub hub{server};
  std::unique_ptr<net::WorldGateway> gateway;
  std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(VoiceChannelsOverTheSocketTest, TwoDevicesHearEachOtherAndAClosedSocketLeaves) {
  Device& alice = Connect("alice");
  Device& bob = Connect("bob");
  VoiceChannelRelay& aliceRelay = *AsRelay(alice.relay);
  VoiceChannelRelay& bobRelay = *AsRelay(bob.relay);
  EXPECT_TRUE(aliceRelay.Join(Account("alice"), "party-1", JoinToken("alice", "party-1")).empty());
  EXPECT_EQ(Names(bobRelay.Join(Account("bob"), "party-1", JoinToken("bob", "party-1"))),
            (std::vector<std::string>{"alice"}));
  // The push travels apart from bob's answer, so alice has to wait for it. The counts are totals
  // since she connected: join 1, leave 2, join again 3, closed socket 4.
  EXPECT_EQ(alice.WaitHeard(1), (std::vector<std::string>{"+bob@party-1"}));
  bobRelay.Leave(Account("bob").UniqueName(), "party-1");
  EXPECT_EQ(alice.WaitHeard(2), (std::vector<std::string>{"+bob@party-1", "-bob@party-1"}));

  // The world's refusal comes back with its reason.
  try {
    bobRelay.Leave(Account("alice").UniqueName(), "party-1");
    ADD_FAILURE() << "left as another player";
  } catch (const VoiceError& e) {
    // Checks the text and not just the type, because the reason must survive the way over the
    // socket.
    EXPECT_NE(std::string(e.what()).find("another player"), std::string::npos) << e.what();
  }
  // The token is signed for party-2 while the join names party-1, so the world refuses it.
  EXPECT_THROW(bobRelay.Join(Account("bob"), "party-1", JoinToken("bob", "party-2")), VoiceError);

  bobRelay.Join(Account("bob"), "party-1", JoinToken("bob", "party-1"));
  EXPECT_EQ(alice.WaitHeard(3).back(), "+bob@party-1");
  bob.remote->SocketDisconnect(bob.self.SessionId);
  // Bob sends no Leave here; the end of his socket alone must make the hub drop him and tell
  // alice.
  EXPECT_EQ(alice.WaitHeard(4).back(), "-bob@party-1");
  EXPECT_EQ(hub.MembersOf("party-1"), (std::vector<std::string>{Account("alice").UniqueName()}));
  EXPECT_THROW(bobRelay.Join(Account("bob"), "party-1", JoinToken("bob", "party-1")), VoiceError) << "no socket";
}

}  // namespace
}  // namespace lv::services::voice

namespace lv::services::voice {
namespace {

// Devices whose voice servers mirror the world's channels over their realtime sockets, wired as
// a client against a world process wires them.
class DevicesOverTheSocketTest : public lv::test::TaskFixture {
 protected:
  DevicesOverTheSocketTest() {
    net::HttpRoutes routes;
    routes.SetSocketExtension(VoiceSocketExtension(hub));
    gateway = std::make_unique<net::WorldGateway>(net::GatewayOptions{}, game, game, std::move(routes));
    gateway->Start();
  }

  // A full client on its own voice server, linked to the world only by the relay. The client holds
  // a raw pointer to voiceServer, which is therefore declared before it. The session is kept for
  // connecting again, and channel stays null until the fixture's Join sets it.
  struct Device {
    std::unique_ptr<net::RemoteGameServer> remote;
    std::shared_ptr<SocketVoiceRelay> relay;
    std::unique_ptr<LocalVoiceServer> voiceServer;
    std::unique_ptr<LocalVoiceClient> client;
    std::shared_ptr<lv::test::RecordingSink> sink = std::make_shared<lv::test::RecordingSink>();
    gameserver::Session session;
    gameserver::UserPresence self;
    std::shared_ptr<IChannelSession> channel;

    std::vector<std::string> Members() const {
      std::vector<std::string> names;
      for (const IParticipant* participant : channel->Participants()) names.push_back(participant->Account().name);
      return names;
    }
  };

  Device& Start(const std::string& name) {
    auto device = std::make_unique<Device>();
    Device* d = device.get();
    d->remote = std::make_unique<net::RemoteGameServer>(
        net::RemoteServerOptions{gateway->Url(), std::chrono::milliseconds(2000), std::chrono::milliseconds(5000)});
    net::RemoteGameServer* remote = d->remote.get();
    d->relay = MakeSocketVoiceRelay(
        [remote](std::string_view op, std::string args) { return remote->CallOnSocket(op, std::move(args)); });
    // The handlers are stored in remote and hold the relay weakly, so they do not extend its life
    // and do nothing once it is gone.
    std::weak_ptr<SocketVoiceRelay> relay = d->relay;
    d->remote->SetPushHandler(std::string(kVoiceMemberPush), [relay](const std::string& event) {
      if (const auto live = relay.lock()) OnVoicePush(*live, event);
    });
    // Tells the relay of each newly opened socket. The test relies on this for bob's return, since
    // it never calls Join a second time.
    d->remote->SetSocketOpenedHandler([relay] {
      if (const auto live = relay.lock()) OnVoiceSocketOpened(*live);
    });
    d->voiceServer = std::make_unique<LocalVoiceServer>(Settings());
    // From here on the device's own server passes its channel changes to the world. Both servers
    // use the same key, so connect tokens made on the device also pass at the hub.
    d->voiceServer->SetChannelRelay(AsRelay(d->relay));
    d->client = std::make_unique<LocalVoiceClient>(d->voiceServer.get());
    d->session = game.AuthenticateCustom("custom-" + name, name, true, {});
    d->self = d->remote->SocketConnect(d->session, true, "en", d->sink);
    devices.push_back(std::move(device));
    return *d;
  }

  // The device's player logs in and connects to the channel through the world.
  void Join(Device& d, const std::string& name, const std::string& channel) {
    EXPECT_TRUE(RunUntilCompleted(d.client->InitializeServicesAsync(Settings())));
    d.client->InitializeVoice();
    std::shared_ptr<ILoginSession> login = d.client->GetLoginSession(Account(name));
    login->BeginLogin(login->GetLoginToken(), SubscriptionMode::Accept, [](const AsyncResult&) {});
    // A failed ASSERT ends only this helper, not the test that called it.
    ASSERT_TRUE(TickUntilReal([&] { return login->State() == LoginState::LoggedIn; }));
    d.channel = login->GetChannelSession(
        ChannelId{"issuer-1", channel, "voice.lumaville", ChannelType::NonPositional, std::nullopt, "local"});
    // Stays empty until the callback runs, which tells "no answer yet" apart from an answer that
    // carries an error.
    std::optional<AsyncResult> answer;
    d.channel->BeginConnect(true, false, true, d.channel->GetConnectToken(), [&](const AsyncResult& r) { answer = r; });
    ASSERT_TRUE(TickUntilReal([&] { return answer.has_value(); }));
    ASSERT_FALSE(answer->error) << *answer->error;
  }

  void TearDown() override {
    // The channels are left on the world before the loop goes.
    for (const auto& device : devices) device->client->Cleanup();
    // Leaving needs the loop to run, so it ticks until the hub has let the members go. Only
    // party-1 is watched; a test with another channel would need its own wait here.
    TickUntilReal([&] { return hub.MembersOf("party-1").empty(); });
    Ticks(5);
    TaskFixture::TearDown();
  }

  gameserver::LocalServer game;
  LocalVoiceServer server{Settings()};
  VoiceChannelHub hub{server};
  std::unique_ptr<net::WorldGateway> gateway;
  std::vector<std::unique_ptr<Device>> devices;
};

// The earlier member sees the later come and go; a device whose socket was dropped joins its
// channel again on its new socket, and the other sees it come back.
TEST_F(DevicesOverTheSocketTest, TheEarlierMemberSeesTheLaterAndADroppedSocketJoinsAgain) {
  Device& alice = Start("alice");
  Device& bob = Start("bob");
  Join(alice, "alice", "party-1");
  Join(bob, "bob", "party-1");
  // Bob's list is complete as soon as his connect is answered, with himself first. Alice learns of
  // him by a push, so her list needs ticks.
  EXPECT_EQ(bob.Members(), (std::vector<std::string>{"bob", "alice"}));
  EXPECT_TRUE(TickUntilReal([&] { return alice.Members().size() == 2; }));
  EXPECT_EQ(alice.Members(), (std::vector<std::string>{"alice", "bob"}));

  bob.remote->SocketDisconnect(bob.self.SessionId);
  EXPECT_TRUE(TickUntilReal([&] { return alice.Members().size() == 1; })) << "the world let bob's member go";
  // The same session opens a new socket, and self is replaced because SocketDisconnect needs the
  // id of the current one.
  bob.self = bob.remote->SocketConnect(bob.session, true, "en", bob.sink);
  EXPECT_TRUE(TickUntilReal([&] { return alice.Members().size() == 2; })) << "bob joined again";
  EXPECT_EQ(alice.Members(), (std::vector<std::string>{"alice", "bob"}));
  EXPECT_EQ(bob.Members(), (std::vector<std::string>{"bob", "alice"}));
  EXPECT_EQ(hub.MembersOf("party-1"), (std::vector<std::string>{Account("alice").UniqueName(), Account("bob").UniqueName()}));
  // The channel object is the one from before the drop; it has to be connected after the return
  // without a new BeginConnect.
  EXPECT_EQ(bob.channel->AudioState(), ConnectionState::Connected);

  bob.channel->Disconnect();
  EXPECT_TRUE(TickUntilReal([&] { return alice.Members().size() == 1; })) << "bob left";
  // Asks the hub as well as alice's list, to show that the local Disconnect reached the world.
  EXPECT_EQ(hub.MembersOf("party-1"), (std::vector<std::string>{Account("alice").UniqueName()}));
}

}  // namespace
}  // namespace lv::services::voice
