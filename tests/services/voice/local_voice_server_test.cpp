// The local voice server's tokens: only a token signed with its key, for the account, the request
// and the channel it names, and not expired, is accepted; a server without a key accepts none.
// Two clients in one channel hear each other join and leave.
#include "services/voice/local_voice_server.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "services/voice/voice_channels.hpp"

#include <string>
#include <vector>

#include "support/task_fixture.hpp"

namespace lv::services::voice {
namespace {

// The key is the only part a test chooses. Issuer and domain are fixed, and the account names in
// the tests have to be built from the same two values.
VoiceOptions Settings(std::string key) {
  VoiceOptions options;
  options.server = "https://voice.lumaville.test/api/issuer-1";
  options.domain = "voice.lumaville";
  options.issuer = "issuer-1";
  options.key = std::move(key);
  return options;
}

// The server and the clients are given the same key, so the tokens that a client makes for itself
// are accepted by the server.
constexpr const char* kKey = "Zx81Pq27Lm90Rt45Vb63Nc12Hs78Jd04";

TEST(LocalVoiceServerTokens, OnlyTokensSignedWithTheKeyForTheirRequest) {
  LocalVoiceServer server(Settings(kKey));
  // An account's full name is issuer, name and environment joined by dots, then the domain after
  // the @ sign. "local" is the environment.
  const std::string alice = "issuer-1.alice.local@voice.lumaville";
  // One minute from now, in seconds since the epoch. The expired case takes 120 off, which puts
  // its end one minute into the past.
  const std::int64_t later = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count() + 60;
  struct Case {
    const char* what;
    std::string token;
    const char* kind;
    std::string account;
    const char* channel;
    // Empty when the token is to be accepted, otherwise the exact reason for refusing it.
    std::optional<std::string> refusal;
  };
  // Each row first signs a token and then names the request it is shown for. The refused rows
  // mostly change one thing between the two. For the other issuer, token and request agree and the
  // key is right, so the issuer is all that is left to refuse.
  const Case cases[] = {
      {"a login token", SignToken("login", alice, "", later, kKey), "login", alice, "", std::nullopt},
      {"a connect token", SignToken("join", alice, "lobby", later, kKey), "join", alice, "lobby", std::nullopt},
      {"another key", SignToken("login", alice, "", later, "another"), "login", alice, "", "The token is not signed by this application"},
      {"another account", SignToken("login", alice, "", later, kKey), "login", "issuer-1.bob.local@voice.lumaville", "",
       "The token is for another request"},
      {"a login token used to connect", SignToken("login", alice, "", later, kKey), "join", alice, "lobby",
       "The token is for another request"},
      {"another channel", SignToken("join", alice, "lobby", later, kKey), "join", alice, "hall",
       "The token is for another request"},
      {"expired", SignToken("login", alice, "", later - 120, kKey), "login", alice, "", "The token has expired"},
      {"another issuer", SignToken("login", "issuer-2.alice.local@voice.lumaville", "", later, kKey), "login",
       "issuer-2.alice.local@voice.lumaville", "", "The account's issuer is not this application"},
      {"not a token", "garbage", "login", alice, "", "The token is not well formed"},
  };
  for (const Case& c : cases) EXPECT_EQ(server.CheckToken(c.token, c.kind, c.account, c.channel), c.refusal) << c.what;

  LocalVoiceServer keyless(Settings(""));
  EXPECT_EQ(keyless.CheckToken(SignToken("login", alice, "", later, ""), "login", alice, ""),
            "The voice server accepts no token");
}

class LocalVoiceServerTest : public lv::test::TaskFixture {
 protected:
  // Logs the client in as `name` and connects it to the channel; the answers come in the next tick.
  std::shared_ptr<IChannelSession> Join(LocalVoiceClient& client, const std::string& name, const std::string& channel) {
    EXPECT_TRUE(RunUntilCompleted(client.InitializeServicesAsync(Settings(kKey))));
    client.InitializeVoice();
    AccountId account{"issuer-1", name, "voice.lumaville", name, client.EnvironmentId()};
    std::shared_ptr<ILoginSession> login = client.GetLoginSession(account);
    bool answered = false;
    // The callback ends the login that was begun, with the result it is given. The flag it sets is
    // a local of this method, which is why the Tick that delivers the answer has to come before
    // the method returns.
    login->BeginLogin(login->GetLoginToken(), SubscriptionMode::Accept, [&](const AsyncResult& r) {
      login->EndLogin(r);
      answered = true;
    });
    // Shows that BeginLogin does not call back from within itself, so a caller can finish its own
    // step before the answer comes.
    EXPECT_FALSE(answered) << "answered in the next tick";
    Tick();
    EXPECT_TRUE(answered);
    ChannelId id{"issuer-1", channel, "voice.lumaville", ChannelType::NonPositional, std::nullopt, client.EnvironmentId()};
    std::shared_ptr<IChannelSession> session = login->GetChannelSession(id);
    bool connected = false;
    session->BeginConnect(true, false, true, session->GetConnectToken(), [&](const AsyncResult& r) {
      session->EndConnect(r);
      connected = true;
    });
    Tick();
    EXPECT_TRUE(connected);
    return session;
  }

  // The clients hold a pointer to this server. As a member of the fixture it outlives the clients
  // that a test declares in its body.
  LocalVoiceServer server{Settings(kKey)};
};

// Alice listens only after her own join is complete, so what she hears is about bob alone: his
// coming and then his going.
TEST_F(LocalVoiceServerTest, ClientsInOneChannelHearEachOther) {
  LocalVoiceClient a(&server);
  LocalVoiceClient b(&server);
  std::shared_ptr<IChannelSession> alice = Join(a, "alice", "lobby");
  // Declared before the two connections, so it is destroyed after them and no handler can write to
  // a vector that is gone.
  std::vector<std::string> heard;
  lv::ScopedConnection added = alice->ParticipantAdded.Add([&](const std::string& key) { heard.push_back("+" + key); });
  lv::ScopedConnection removed =
      alice->BeforeParticipantRemoved.Add([&](const std::string& key) { heard.push_back("-" + key); });
  std::shared_ptr<IChannelSession> bob = Join(b, "bob", "lobby");
  EXPECT_EQ(alice->AudioState(), ConnectionState::Connected);
  EXPECT_TRUE(alice->IsTransmitting());
  // The participants include the listener himself, hence two: alice and bob.
  EXPECT_EQ(bob->Participants().size(), 2u);
  bob->Disconnect();
  const std::string bobKey = "issuer-1.bob.local@voice.lumaville";
  EXPECT_EQ(heard, (std::vector<std::string>{"+" + bobKey, "-" + bobKey}));
  EXPECT_EQ(server.ParticipantsOf("lobby"), (std::vector<std::string>{"issuer-1.alice.local@voice.lumaville"}));
  // The server keeps a record of what it was asked. The signing key must not appear in that text.
  for (const std::string& request : server.Requests()) EXPECT_EQ(request.find(kKey), std::string::npos) << request;
}

}  // namespace
}  // namespace lv::services::voice

namespace lv::services::voice {
namespace {

// The world's channels as a device's voice server mirrors them: what it was asked, and members of
// other devices reported as the world would.
class FakeRelay final : public VoiceChannelRelay {
 public:
  std::vector<AccountId> Join(const AccountId& account, const std::string& channel, const std::string&) override {
    std::lock_guard lock(m);
    // Noted before the refusal below, so a refused join counts as asked too, and a test can wait
    // for it by the number of requests.
    asked.push_back("join " + account.name + " " + channel);
    if (refuse) throw VoiceError("refused by the world");
    // The world's reports that overtake its answer, sent from the socket's reader meanwhile.
    for (const VoiceMemberEvent& event : overtaking) listener(event);
    overtaking.clear();
    return already;
  }
  void Leave(const std::string& accountKey, const std::string& channel) override {
    std::lock_guard lock(m);
    asked.push_back("leave " + accountKey + " " + channel);
  }
  void SetListener(std::function<void(const VoiceMemberEvent&)> l) override { listener = std::move(l); }
  void SetReconnectListener(std::function<void()> l) override { reconnect = std::move(l); }
  // Returns a copy made under the lock, because the tests poll it while joins and leaves may be
  // noted on another thread.
  std::vector<std::string> Asked() {
    std::lock_guard lock(m);
    return asked;
  }

  std::mutex m;
  std::vector<std::string> asked;
  std::vector<AccountId> already;
  bool refuse = false;
  std::vector<VoiceMemberEvent> overtaking;
  std::function<void(const VoiceMemberEvent&)> listener;
  std::function<void()> reconnect;
};

// Ticks until the condition holds (at most about five seconds of real time).
template <class F, class T>
bool TickUntil(F&& done, T&& tick) {
  for (int i = 0; i < 500 && !done(); ++i) {
    tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// With a relay set, the server passes a join on to the world and merges the members that come back
// into its own channel. The test follows one device through joining, two reports about another
// member and leaving.
TEST_F(LocalVoiceServerTest, ADeviceMirrorsTheWorldsChannel) {
  auto relay = std::make_shared<FakeRelay>();
  relay->already = {AccountId{"issuer-1", "carol", "voice.lumaville", "carol", "local"}};
  server.SetChannelRelay(relay);
  LocalVoiceClient a(&server);
  ASSERT_TRUE(RunUntilCompleted(a.InitializeServicesAsync(Settings(kKey))));
  a.InitializeVoice();
  std::shared_ptr<ILoginSession> login = a.GetLoginSession(AccountId{"issuer-1", "alice", "voice.lumaville", "alice", "local"});
  login->BeginLogin(login->GetLoginToken(), SubscriptionMode::Accept, [](const AsyncResult&) {});
  Tick();
  ASSERT_EQ(login->State(), LoginState::LoggedIn);
  std::shared_ptr<IChannelSession> alice = login->GetChannelSession(
      ChannelId{"issuer-1", "lobby", "voice.lumaville", ChannelType::NonPositional, std::nullopt, "local"});
  std::optional<AsyncResult> answer;
  alice->BeginConnect(true, false, true, alice->GetConnectToken(), [&](const AsyncResult& r) { answer = r; });
  // Polled, unlike the single Tick that is enough without a relay: the answer now has to come back
  // from the relay first.
  ASSERT_TRUE(TickUntil([&] { return answer.has_value(); }, [this] { Tick(); }));
  EXPECT_FALSE(answer->error);
  ASSERT_EQ(alice->AudioState(), ConnectionState::Connected);
  EXPECT_EQ(alice->Participants().size(), 2u) << "alice and the world's carol";
  const AccountId dave{"issuer-1", "dave", "voice.lumaville", "dave", "local"};
  // The last field says whether the member came or went. The same member is reported both ways,
  // and each report has to show in alice's list after some ticks.
  relay->listener(VoiceMemberEvent{"lobby", dave, true});
  EXPECT_TRUE(TickUntil([&] { return alice->Participant(dave.UniqueName()) != nullptr; }, [this] { Tick(); }));
  relay->listener(VoiceMemberEvent{"lobby", dave, false});
  EXPECT_TRUE(TickUntil([&] { return alice->Participant(dave.UniqueName()) == nullptr; }, [this] { Tick(); }));
  alice->Disconnect();
  EXPECT_TRUE(TickUntil([&] { return relay->Asked().size() == 2; }, [this] { Tick(); }));
  // The two requests name alice differently: the join passes the whole account, of which the relay
  // notes the name, and the leave passes the account's full key.
  EXPECT_EQ(relay->Asked(), (std::vector<std::string>{"join alice lobby", "leave issuer-1.alice.local@voice.lumaville lobby"}));
  server.SetChannelRelay(nullptr);
}

}  // namespace
}  // namespace lv::services::voice

namespace lv::services::voice {
namespace {

// The name doubles as the display name. Issuer, domain and environment are those of the other
// accounts, so UniqueName() gives keys of the same form.
AccountId Member(const std::string& name) { return AccountId{"issuer-1", name, "voice.lumaville", name, "local"}; }

class DeviceChannelTest : public LocalVoiceServerTest {
 protected:
  // `relay` has its value from its own initializer before this body runs. Setting it here means
  // that it is in place before a client connects.
  DeviceChannelTest() { server.SetChannelRelay(relay); }
  // Detaches the relay while both it and the server still exist, since the members are destroyed
  // only after this body.
  ~DeviceChannelTest() override { server.SetChannelRelay(nullptr); }

  // Alice logged in and connected to the lobby through the world.
  std::shared_ptr<IChannelSession> Connect(LocalVoiceClient& client) {
    EXPECT_TRUE(RunUntilCompleted(client.InitializeServicesAsync(Settings(kKey))));
    client.InitializeVoice();
    // Kept in the fixture and not in a local, so the login session is still held after this method
    // has returned the channel.
    login = client.GetLoginSession(Member("alice"));
    login->BeginLogin(login->GetLoginToken(), SubscriptionMode::Accept, [](const AsyncResult&) {});
    Tick();
    EXPECT_EQ(login->State(), LoginState::LoggedIn);
    std::shared_ptr<IChannelSession> alice = login->GetChannelSession(
        ChannelId{"issuer-1", "lobby", "voice.lumaville", ChannelType::NonPositional, std::nullopt, "local"});
    std::optional<AsyncResult> answer;
    alice->BeginConnect(true, false, true, alice->GetConnectToken(), [&](const AsyncResult& r) { answer = r; });
    EXPECT_TRUE(TickUntil([&] { return answer.has_value(); }, [this] { Tick(); }));
    EXPECT_TRUE(answer && !answer->error);
    return alice;
  }
  // The tests compare the result as an ordered list, so they also rely on the order in which
  // Participants() gives the members.
  static std::vector<std::string> Names(const IChannelSession& session) {
    std::vector<std::string> names;
    for (const IParticipant* participant : session.Participants()) names.push_back(participant->Account().name);
    return names;
  }

  std::shared_ptr<FakeRelay> relay = std::make_shared<FakeRelay>();
  std::shared_ptr<ILoginSession> login;
};

// Members who come or go after the world let alice in, reported before the world's answer to her
// join arrives: she sees each of them as the last report has it.
TEST_F(DeviceChannelTest, ReportsThatOvertakeTheJoinsAnswerAreTaken) {
  // The answer brings carol and dave. The reports then add erin and remove dave, while frank's is
  // about another channel and alice's would remove the listener herself, so neither changes her
  // list. What is left is alice, carol and erin.
  relay->already = {Member("carol"), Member("dave")};
  relay->overtaking = {VoiceMemberEvent{"lobby", Member("erin"), true}, VoiceMemberEvent{"lobby", Member("dave"), false},
                       VoiceMemberEvent{"hall", Member("frank"), true},
                       VoiceMemberEvent{"lobby", Member("alice"), false}};
  LocalVoiceClient client(&server);
  std::shared_ptr<IChannelSession> alice = Connect(client);
  ASSERT_EQ(alice->AudioState(), ConnectionState::Connected);
  EXPECT_EQ(Names(*alice), (std::vector<std::string>{"alice", "carol", "erin"}));
  // Later reports still reach her; the kept ones are not taken twice.
  relay->listener(VoiceMemberEvent{"lobby", Member("erin"), false});
  EXPECT_TRUE(TickUntil([&] { return alice->Participant(Member("erin").UniqueName()) == nullptr; }, [this] { Tick(); }));
  EXPECT_EQ(Names(*alice), (std::vector<std::string>{"alice", "carol"}));
}

// A new connection to the world (the former one was lost, and the world let its members go): the
// device joins its connected channel there again, takes the members the world has now and keeps
// the reports that overtake that answer; a refusal leaves the channel as it was.
TEST_F(DeviceChannelTest, ANewConnectionJoinsTheChannelAgain) {
  relay->already = {Member("carol"), Member("dave")};
  LocalVoiceClient client(&server);
  std::shared_ptr<IChannelSession> alice = Connect(client);
  ASSERT_EQ(Names(*alice), (std::vector<std::string>{"alice", "carol", "dave"}));
  // Calling an empty std::function would throw, so the test stops here if the server has not
  // registered for new connections.
  ASSERT_TRUE(relay->reconnect);

  // The world's new answer lacks carol, and gina is reported before it arrives. Alice, dave, erin
  // and gina make four, one more than before, so the wait below cannot be satisfied by the old
  // list.
  relay->already = {Member("dave"), Member("erin")};
  relay->overtaking = {VoiceMemberEvent{"lobby", Member("gina"), true}};
  relay->reconnect();
  EXPECT_TRUE(TickUntil([&] { return Names(*alice).size() == 4; }, [this] { Tick(); }));
  EXPECT_EQ(Names(*alice), (std::vector<std::string>{"alice", "dave", "erin", "gina"})) << "carol went meanwhile";
  // Two joins and no leave between them: the device joins again without first leaving the channel.
  EXPECT_EQ(relay->Asked(), (std::vector<std::string>{"join alice lobby", "join alice lobby"}));
  EXPECT_EQ(alice->AudioState(), ConnectionState::Connected);

  relay->refuse = true;
  relay->reconnect();
  EXPECT_TRUE(TickUntil([&] { return relay->Asked().size() == 3; }, [this] { Tick(); }));
  // The refusal has been noted by now but may still have to reach the channel. The extra ticks let
  // any change it caused show before the list is compared.
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Names(*alice), (std::vector<std::string>{"alice", "dave", "erin", "gina"}));
  EXPECT_EQ(alice->AudioState(), ConnectionState::Connected);

  // A disconnected channel is not joined again.
  relay->refuse = false;
  alice->Disconnect();
  // Two accepted joins, one refused and this leave make four. Waiting for the leave first keeps it
  // from being mistaken for an answer to the reconnect that follows.
  EXPECT_TRUE(TickUntil([&] { return relay->Asked().size() == 4; }, [this] { Tick(); }));
  relay->reconnect();
  for (int i = 0; i < 5; ++i) Tick();
  // Still four after several ticks, and the last is the leave, so the new connection brought no
  // further join.
  EXPECT_EQ(relay->Asked().size(), 4u) << relay->Asked().back();
  EXPECT_EQ(relay->Asked().back(), "leave " + Member("alice").UniqueName() + " lobby");
}

}  // namespace
}  // namespace lv::services::voice
