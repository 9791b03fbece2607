// World processes that share one world over NATS: the directory of leases holds a name for one
// holder at a time, and two servers on one store, each linked as the world process links it, bring
// a channel's messages and a player's notifications to the players connected to the other one,
// keeping them in its lists too; what does not read is dropped and changes nothing. Their voice
// channels, linked alike, are one channel across them.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "realtime_fixture.hpp"
#include "services/gameserver/nats/nats_link.hpp"
#include "services/gameserver/nats/world_link.hpp"
#include "services/gameserver/postgresql/postgres_store.hpp"
#include "services/voice/local_voice_server.hpp"
#include "services/voice/voice_channels.hpp"
#include "support/nats_server.hpp"
#include "support/postgres_server.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::Player;

// Runs pairs of NATS links, voice hubs and world servers inside one test program and checks that
// what is done through one shows on the other. Tests that need a broker start one of their own and
// are skipped, with the reason, when it does not start; LinkedWorlds needs PostgreSQL as well.
// LinkWorldProcesses ties a server to a link and returns its node name, which names the process's
// lease and ends the ids of the matches it holds. Effects that cross NATS are polled for with
// Arrives before they are checked, and VoiceProcess and LinkedWorlds both detach the publish
// callbacks before destroying their links.
TEST(NatsDirectory, ANameIsHeldByOneHolderUntilItIsLetGo) {
  std::string whyNot;
  const std::unique_ptr<lv::test::NatsServer> server(lv::test::NatsServer::Start(whyNot));
  if (!server) GTEST_SKIP() << whyNot;
  nats::NatsLink one(server->Url());
  nats::NatsLink two(server->Url());
  one.OpenDirectory("matches", std::chrono::seconds(30));
  // Thirty seconds is far longer than these calls should take, so a name that goes missing below
  // was released, not lapsed.
  two.OpenDirectory("matches", std::chrono::seconds(30));

  EXPECT_EQ(one.HolderOf("town-1"), std::nullopt);
  EXPECT_EQ(one.Claim("town-1", "world-a"), "world-a");
  // Claim returns whoever holds the name after the call, not a success flag: asking for world-b
  // yields world-a, and the caller learns it lost by comparing the two.
  EXPECT_EQ(two.Claim("town-1", "world-b"), "world-a");
  EXPECT_EQ(two.HolderOf("town-1"), "world-a");
  EXPECT_EQ(one.Claim("town-1", "world-a"), "world-a");  // claimed again by its holder
  EXPECT_TRUE(one.Renew("town-1", "world-a"));
  EXPECT_FALSE(two.Renew("town-1", "world-b"));
  two.Release("town-1", "world-b");  // not its own: nothing changes
  EXPECT_EQ(two.HolderOf("town-1"), "world-a");

  one.Release("town-1", "world-a");
  EXPECT_EQ(two.HolderOf("town-1"), std::nullopt);
  // Renewing does not take a free name back: once released, world-a gets false here and has to
  // claim again, by which time world-b may have it.
  EXPECT_FALSE(one.Renew("town-1", "world-a"));
  EXPECT_EQ(two.Claim("town-1", "world-b"), "world-b");
  EXPECT_EQ(one.Claim("town-1", "world-a"), "world-b");
}

TEST(NatsLink, AServerThatCannotBeReachedIsNamed) {
  try {
    // The connection is made in the constructor, so the failure surfaces here as an exception. No
    // broker is started, so this test has nothing to skip for.
    nats::NatsLink link("nats://127.0.0.1:1");
    ADD_FAILURE() << "a link to no server was made";
  } catch (const nats::NatsError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot connect to NATS at nats://127.0.0.1:1"), std::string::npos)
        << e.what();
  }
}

// A world process's voice channels, linked over NATS as the world process links them.
struct VoiceProcess {
  // Used both to build the voice server and to sign the tokens in Join, so the two agree on the
  // key. Account repeats the issuer and domain as literals; a change here has to be made there
  // too.
  static lv::services::voice::VoiceOptions Settings() {
    lv::services::voice::VoiceOptions options;
    options.server = "https://voice.lumaville.test/api/issuer-1";
    options.domain = "voice.lumaville";
    options.issuer = "issuer-1";
    options.key = "Mn47Bv82Cx19Za63Sd50Fg27Hj94Kl31";
    return options;
  }
  static lv::services::voice::AccountId Account(const std::string& name) {
    return {"issuer-1", name, "voice.lumaville", name, "local"};
  }

  // The link exists before the body runs, and the node name that LinkWorldProcesses returns is
  // needed to link the voice channels, so the two calls cannot be swapped.
  explicit VoiceProcess(const std::string& url) : link(std::make_unique<nats::NatsLink>(url)) {
    node = nats::LinkWorldProcesses(*link, world);
    nats::LinkVoiceChannels(*link, node, hub);
  }
  // The hub and the world drop their callbacks first, so neither publishes through a link that is
  // gone. The link is then reset by hand: left to member order, heard and m would be destroyed
  // before it, while its thread could still be delivering an event that uses them.
  ~VoiceProcess() {
    hub.SetPeers("", nullptr, nullptr);
    world.SetPeerPublish(nullptr);
    link.reset();
  }
  // Opens the user's connection; what it hears is kept as "+name@channel" / "-name@channel".
  void Open(const std::string& sid, const std::string& user) {
    hub.Open(sid, user, [this](const lv::services::voice::VoiceMemberEvent& event) {
      // Events caused by the other process come on the link's thread while the test reads the list
      // on its own, hence the lock here and in Heard.
      std::lock_guard lock(m);
      heard.push_back((event.joined ? "+" : "-") + event.account.name + "@" + event.channel);
    });
  }
  std::vector<lv::services::voice::AccountId> Join(const std::string& sid, const std::string& name) {
    const std::int64_t later =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
        60;
    // The token is signed for the same account and channel as the join itself, and with a time 60
    // seconds ahead, so at second 1000 it carries 1060.
    return hub.Join(sid, Account(name), "lobby",
                    lv::services::voice::SignToken("join", Account(name).UniqueName(), "lobby", later, Settings().key));
  }
  // Waits (ten seconds at most) until `done`: what crosses NATS comes on the link's thread.
  template <class Done>
  static bool Arrives(Done done) {
    // The steady clock keeps the limit at ten seconds even if the system time is changed. The
    // condition is tried before the limit, so one that already holds returns true without a sleep.
    // It runs on the calling thread and has to take whatever lock its data needs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  std::vector<std::string> Heard() {
    // The copy is made under the lock, so callers can compare it while more events arrive.
    std::lock_guard lock(m);
    return heard;
  }

  LocalServer world;
  // Declared before hub, which is constructed from it, and therefore destroyed after it.
  lv::services::voice::LocalVoiceServer voice{Settings()};
  lv::services::voice::VoiceChannelHub hub{voice};
  std::unique_ptr<nats::NatsLink> link;
  std::string node;
  std::mutex m;
  std::vector<std::string> heard;
};

// A join on one process answers the other's members and is heard there; a process that let its
// lease go has its members leave the channel at the other's renewal.
TEST(NatsVoiceChannels, AJoinOnOneProcessIsHeardOnTheOtherUntilItsLeaseGoes) {
  std::string whyNot;
  const std::unique_ptr<lv::test::NatsServer> server(lv::test::NatsServer::Start(whyNot));
  if (!server) GTEST_SKIP() << whyNot;
  VoiceProcess first(server->Url());
  VoiceProcess second(server->Url());
  first.Open("s-alice", "u-alice");
  second.Open("s-bob", "u-bob");
  second.Open("s-mallory", "u-mallory");
  // The result lists the members already there, without the one joining, so the first to join gets
  // an empty list.
  EXPECT_TRUE(first.Join("s-alice", "alice").empty());
  // The next two checks depend on the second process knowing of alice; without this wait her
  // account could still look free there, and bob could join an apparently empty channel.
  ASSERT_TRUE(VoiceProcess::Arrives([&] { return second.hub.MembersOf("lobby").size() == 1; }));
  // Another user's connection asks for alice's account, and the second process refuses although
  // alice joined on the first.
  EXPECT_THROW(second.Join("s-mallory", "alice"), lv::services::voice::VoiceError);
  const std::vector<lv::services::voice::AccountId> members = second.Join("s-bob", "bob");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].name, "alice");
  ASSERT_TRUE(VoiceProcess::Arrives([&] { return !first.Heard().empty(); }));
  EXPECT_EQ(first.Heard(), std::vector<std::string>{"+bob@lobby"});

  // Giving up the node's lease stands in for a process that has gone, while its link stays open.
  // KeepPeers is then called by hand and has its effect before it returns, so no polling follows.
  first.link->Release(LocalServer::NodeLeaseName(first.node), first.node);
  second.hub.KeepPeers();
  EXPECT_EQ(second.Heard(), std::vector<std::string>{"-alice@lobby"});
  EXPECT_EQ(second.hub.MembersOf("lobby"), std::vector<std::string>{VoiceProcess::Account("bob").UniqueName()});
}

// Two servers on one database, linked over one NATS server; the fixture's server is the first.
class LinkedWorlds : public lv::test::RealtimeTest {
 protected:
  void SetUp() override {
    std::string whyNot;
    lv::test::PostgresServer* postgres = lv::test::PostgresServer::Shared(whyNot);
    // A skip returns from SetUp at once and the test body does not run, but GoogleTest still calls
    // TearDown, where the links are then null and resetting them does nothing.
    if (!postgres) GTEST_SKIP() << whyNot;
    nats_.reset(lv::test::NatsServer::Start(whyNot));
    if (!nats_) GTEST_SKIP() << whyNot;
    const std::string database = postgres->NewDatabase();
    postgresql::OpenPostgresStore(server, database);
    postgresql::OpenPostgresStore(other, database);
    // Both servers have opened the same new database before either is linked. The order of these
    // two calls also fixes nodes: index 0 is the first server's, index 1 the other's.
    Link(server, firstLink);
    Link(other, otherLink);
  }

  void TearDown() override {
    // Both servers stop publishing before either link is destroyed, so neither is left calling
    // into a dead one.
    server.SetPeerPublish(nullptr);
    other.SetPeerPublish(nullptr);
    firstLink.reset();
    otherLink.reset();
  }

  // Links the server as the world process does.
  void Link(LocalServer& linked, std::unique_ptr<nats::NatsLink>& link) {
    link = std::make_unique<nats::NatsLink>(nats_->Url());
    nodes.push_back(nats::LinkWorldProcesses(*link, linked));
  }

  // A player of the other server, connected to it (kept here: the players end before the server).
  Player& AddOtherPlayer(const std::string& name) {
    // Each player is allocated on its own, so references returned earlier stay valid when the
    // vector grows.
    others_.push_back(std::make_unique<Player>());
    Player& p = *others_.back();
    p.session = other.AuthenticateCustom("custom-" + name, name, true, {});
    p.socket = otherClient.NewSocket(true);
    // Subscribed before connecting, so that events delivered as the connection opens are not
    // missed.
    Subscribe(p);
    Await(p.socket->ConnectAsync(p.session));
    Tick();
    return p;
  }

  // Ticks until `done` (what crosses NATS comes on the link's thread).
  template <class Done>
  bool Arrives(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  LocalServer other;
  // Constructed on other, so it has to be declared after it.
  Client otherClient{"http", "127.0.0.1", 7350, "defaultkey", other};
  std::unique_ptr<nats::NatsLink> firstLink;
  std::unique_ptr<nats::NatsLink> otherLink;
  std::vector<std::string> nodes;  // the first's and the other's

 private:
  // Declared after the links, so member order alone would stop the broker first; TearDown has
  // already reset them by then.
  std::unique_ptr<lv::test::NatsServer> nats_;
  std::vector<std::unique_ptr<Player>> others_;
};

TEST_F(LinkedWorlds, AChannelsMessagesReachItsMembersOnTheOtherServerAndItsHistory) {
  Player& ann = AddPlayer("ann");
  Player& bob = AddOtherPlayer("bob");
  const IChannel there = Await(ann.socket->JoinChatAsync("town", ChannelType::Room, true));
  const IChannel here = Await(bob.socket->JoinChatAsync("town", ChannelType::Room, true));
  ASSERT_EQ(there.Id, here.Id);

  Await(ann.socket->WriteChatMessageAsync(there.Id, R"({"text":"hello from the first"})"));
  // Waiting for the first message before bob writes fixes the order of the two, which the index
  // checks and both histories rely on.
  ASSERT_TRUE(Arrives([&] { return bob.messages.size() == 1; }));
  Await(bob.socket->WriteChatMessageAsync(here.Id, R"({"text":"hello from the other"})"));
  // A sender hears its own message too: ann has hers at index 0 and bob's at index 1.
  ASSERT_TRUE(Arrives([&] { return ann.messages.size() == 2 && bob.messages.size() == 2; }))
      << ann.messages.size() << " and " << bob.messages.size() << " messages";
  EXPECT_EQ(bob.messages[0].Content, R"({"text":"hello from the first"})");
  EXPECT_EQ(ann.messages[1].Content, R"({"text":"hello from the other"})");

  // Each server's history holds both, in one order.
  for (LocalServer* each : {&server, &other}) {
    const Session& reader = each == &server ? ann.session : bob.session;
    const auto listed = each->ListChannelMessages(reader, there.Id, 10, true, "");
    ASSERT_EQ(listed.Messages.size(), 2u);
    EXPECT_EQ(listed.Messages[0].Content, R"({"text":"hello from the first"})");
    EXPECT_EQ(listed.Messages[1].Content, R"({"text":"hello from the other"})");
  }
}

TEST_F(LinkedWorlds, ANotificationReachesThePlayerOnTheOtherServer) {
  Player& bob = AddOtherPlayer("bob");
  // Sent through the server where bob has no connection, so it has to cross the link to reach his
  // socket.
  server.SendNotification(bob.Id(), "a gift", R"({"item":"hat"})", 7, "", true);
  ASSERT_TRUE(Arrives([&] { return bob.notifications.size() == 1; }));
  EXPECT_EQ(bob.notifications[0].Subject, "a gift");
  const auto kept = other.ListNotifications(bob.session, 10, "");
  ASSERT_EQ(kept.Notifications.size(), 1u);
  EXPECT_EQ(kept.Notifications[0].Content, R"({"item":"hat"})");
}

TEST_F(LinkedWorlds, WhatDoesNotReadIsDroppedAndChangesNothing) {
  Player& bob = AddOtherPlayer("bob");
  const IChannel town = Await(bob.socket->JoinChatAsync("town", ChannelType::Room, true));
  // In turn: no JSON at all, JSON that is not an object, a missing message, a negative sequence
  // number, and a notification with an empty id. Each goes to both subjects, so a body shaped for
  // one is also tried on the other.
  const char* bodies[] = {"", "[1]", R"({"seq":1})", R"({"seq":-1,"message":"{}"})",
                          R"({"seq":1,"user_id":"x","notification":"{\"id\":\"\"}"})"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    other.FromPeer(LocalServer::kPeerChat, body);
    other.FromPeer(LocalServer::kPeerNotification, body);
    other.FromPeer("lumaville.world.elsewhere", body);
  }
  // That nothing arrives cannot be waited for, so a few ticks give anything wrongly queued the
  // chance to show. The lists are checked as well, since a bad body could be stored without being
  // heard.
  Ticks(3);
  EXPECT_TRUE(bob.messages.empty());
  EXPECT_TRUE(bob.notifications.empty());
  EXPECT_TRUE(other.ListChannelMessages(bob.session, town.Id, 10, true, "").Messages.empty());
  EXPECT_TRUE(other.ListNotifications(bob.session, 10, "").Notifications.empty());
}

// Relays what a player sends to every presence, and answers a request to its sender.
class Relaying final : public MatchHandler {
 public:
  // In the test below this runs for code 1001 but not for 15: messages with code 15 are passed to
  // the presences without it, while "ping" reaches nobody but this handler, whose answer goes to
  // the sender alone.
  void Received(MatchDispatcher& d, const UserPresence& sender, std::int64_t, const std::string& state) override {
    d.BroadcastMessage(2001, "answer:" + state, {sender});
  }
};

TEST_F(LinkedWorlds, APlayerOfTheOtherServerJoinsTheNamedMatchOnItsHolderAndBothHearEachOther) {
  for (LocalServer* each : {&server, &other}) {
    each->RegisterMatchHandler("relay",
                               [](const std::map<std::string, std::string>&) { return std::make_unique<Relaying>(); });
  }
  Player& ann = AddPlayer("ann");
  Player& bob = AddOtherPlayer("bob");
  // The first server asks first and so claims the name; the other, asking with the same label, is
  // given the same id and makes no match of its own.
  const std::string town = server.NamedAuthoritativeMatch("relay", R"({"zoneId":"town"})");
  EXPECT_TRUE(town.ends_with("." + nodes[0])) << town;
  ASSERT_EQ(other.NamedAuthoritativeMatch("relay", R"({"zoneId":"town"})"), town);
  EXPECT_TRUE(other.MatchIds().empty());

  Await(ann.socket->JoinMatchAsync(town));
  const IMatch joined = Await(bob.socket->JoinMatchAsync(town));
  ASSERT_EQ(joined.Presences.size(), 1u);
  EXPECT_EQ(joined.Presences[0].UserId, ann.Id());
  ASSERT_TRUE(Arrives([&] { return ann.presences.size() == 1; }));
  EXPECT_EQ(ann.presences[0].Joins.at(0).UserId, bob.Id());

  Await(bob.socket->SendMatchStateAsync(town, 15, "hello from the other"));
  ASSERT_TRUE(Arrives([&] { return ann.states.size() == 1; }));
  Await(ann.socket->SendMatchStateAsync(town, 15, "hello from the first"));
  Await(bob.socket->SendMatchStateAsync(town, 1001, "ping"));
  // ann has the two relayed greetings, her own included; bob has those and the answer to his ping,
  // which makes three. The ping is sent once ann's send has completed, so its answer is expected
  // last.
  ASSERT_TRUE(Arrives([&] { return ann.states.size() == 2 && bob.states.size() == 3; }))
      << ann.states.size() << " and " << bob.states.size() << " messages";
  EXPECT_EQ(ann.Payloads(), (std::vector<std::string>{"hello from the other", "hello from the first"}));
  EXPECT_EQ(bob.Payloads(), (std::vector<std::string>{"hello from the other", "hello from the first", "answer:ping"}));

  Await(bob.socket->LeaveMatchAsync(town));
  ASSERT_TRUE(Arrives([&] { return ann.presences.size() == 2; }));
  // Index 0 was bob's join, so his leave is the second event; at() throws on an empty list instead
  // of reading past its end.
  EXPECT_EQ(ann.presences[1].Leaves.at(0).UserId, bob.Id());
}

}  // namespace
