// Voice chat against the local voice service with two clients: the game's (through
// VoiceChatManager) and a peer's (driven on the service directly). Initialisation and its
// failures, the preconditions, the login and its time-out and refusals, joining, leaving and
// switching channels, speech and energy, mute and volume, a dropped channel, a lost login, the
// microphone, and the key absent from every log line and every request the server records.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "services/voice/local_voice_server.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "social/chat/voice_chat_microphone.hpp"
#include "social/chat/voice_chat_service_manager.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::VoiceChat {
namespace {

namespace voice = lv::services::voice;

constexpr const char* kKey = "Kq7ZtR2mW9xLp4Vb8Nc3Hs6Jd1Fg5Ya0";
constexpr const char* kIssuer = "lumaville-voice-test_01";

// Matches the server's settings except for the key, which a test may replace to get a client whose
// tokens the server does not accept.
voice::VoiceOptions Settings(std::string key = kKey) {
  voice::VoiceOptions options;
  options.server = std::string("https://voice.lumaville.test/api/") + kIssuer;
  options.domain = "voice.lumaville";
  options.issuer = kIssuer;
  options.key = std::move(key);
  return options;
}

// Two clients share one local server. The game's client sits behind VoiceServiceManager and is
// driven through the static VoiceChatManager, while the peer's is called directly. Static state
// outlives a fixture, so it is reset both before and after a test.
class VoiceChatTest : public lv::test::EngineFixture {
 protected:
  // The reset comes first, so that the settings and the service are laid on a clean state. The
  // manager is given the address of a fixture member, which TearDown takes back.
  VoiceChatTest() {
    VoiceChatManager::ResetForTests();
    VoiceChatManager::SetSettings(Settings());
    VoiceServiceManager::SetService(&game);
    lv::engine::Microphone::ResetForTests();
  }
  // The search for the key closes each test of this fixture, so a new test gets it without asking.
  // The service pointer is cleared here because the client it points to is destroyed with the
  // fixture soon afterwards.
  void TearDown() override {
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
    for (const std::string& request : server.Requests()) EXPECT_EQ(request.find(kKey), std::string::npos) << request;
    VoiceServiceManager::SetService(nullptr);
    VoiceChatManager::ResetForTests();
    lv::engine::Microphone::ResetForTests();
    EngineFixture::TearDown();
  }

  // For tasks that should succeed: GetResult throws again whatever the task failed with. The
  // assertion returns from this helper only, so the calling test carries on after a time-out.
  void Run(lv::engine::Task<void> task) {
    ASSERT_TRUE(RunUntilCompleted(task)) << "the task did not end";
    task.GetResult();
  }
  // Turns the outcome into text, so one comparison checks both the type and the message. E must be
  // caught before std::exception, its base. For example, LoginServer("") with E as
  // std::invalid_argument gives "user name id is null or empty"; an exception of an unrelated type
  // gives "another failure: " and its message.
  template <class E>
  std::string FailureOf(lv::engine::Task<void> task) {
    if (!RunUntilCompleted(task)) return "the task did not end";
    try {
      task.GetResult();
    } catch (const E& e) {
      return e.what();
    } catch (const std::exception& e) {
      return std::string("another failure: ") + e.what();
    }
    return "no failure";
  }
  // The order is fixed: a login before the initialisation fails with kNotInitialized.
  void InitializeAndLogIn(const std::string& name = "alice") {
    Run(VoiceChatManager::Initialize());
    ASSERT_TRUE(VoiceChatManager::IsInitialized());
    Run(VoiceChatManager::LoginServer(name));
    ASSERT_TRUE(VoiceChatManager::IsLoggedIn());
  }
  VoiceServiceManager& Manager() { return *VoiceServiceManager::Instance(); }
  // The name under which the server lists the game's client. It is read from the manager's current
  // account, so ask for it after the login; a login under another player id changes it.
  std::string AliceKey() { return Manager().Account().UniqueName(); }

  // The peer's client logs in as bob and connects to the channel (audio, and text when asked).
  std::string PeerJoins(const std::string& channel, bool text = false) {
    // The peer is set up on the first call only, so a test can call this again. The player id
    // given to the service is the one the account below is built with.
    if (!peer.IsInitialized()) {
      Run(peer.InitializeServicesAsync(Settings()));
      peer.InitializeVoice();
      peer.SetPlayerId("bob-id");
    }
    voice::AccountId bob{kIssuer, "bob-id", "voice.lumaville", "bob", peer.EnvironmentId()};
    peerLogin = peer.GetLoginSession(bob);
    // A peer that is already logged in goes straight on to the channel.
    if (peerLogin->State() != voice::LoginState::LoggedIn) {
      bool answered = false;
      peerLogin->BeginLogin(peerLogin->GetLoginToken(), voice::SubscriptionMode::Accept,
                            [this, &answered](const voice::AsyncResult& r) {
                              // Begin and end are the two halves of one operation: the callback
                              // has to hand the result back to EndLogin, and only then counts as
                              // answered.
                              peerLogin->EndLogin(r);
                              answered = true;
                            });
      EXPECT_TRUE(TickUntil([&answered] { return answered; }));
    }
    voice::ChannelId id{kIssuer, channel, "voice.lumaville", voice::ChannelType::NonPositional, std::nullopt,
                        peer.EnvironmentId()};
    std::shared_ptr<voice::IChannelSession> session = peerLogin->GetChannelSession(id);
    bool connected = false;
    // The flags are audio, text and switch transmission, in that order. The session is captured by
    // value, so the shared pointer keeps it alive until the callback has run.
    session->BeginConnect(true, text, true, session->GetConnectToken(), [&connected, session](const voice::AsyncResult& r) {
      session->EndConnect(r);
      connected = true;
    });
    EXPECT_TRUE(TickUntil([&connected] { return connected; }));
    // Returns the unique name, the form in which participant lists and speech events name a user;
    // text messages carry the display name instead.
    return bob.UniqueName();
  }
  // This is a plain substring search, so "connect" counts "disconnect" requests as well. Give a
  // fragment long enough to tell the two apart.
  int RequestsWith(const std::string& fragment) const {
    int n = 0;
    for (const std::string& request : server.Requests()) n += request.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }

  // Members are built in this order and destroyed in reverse. The log therefore listens before the
  // server and the clients exist, and the server outlives both clients that point to it.
  lv::test::LogCapture log;
  voice::LocalVoiceServer server{Settings()};
  voice::LocalVoiceClient game{&server};
  voice::LocalVoiceClient peer{&server};
  std::shared_ptr<voice::ILoginSession> peerLogin;
};

TEST_F(VoiceChatTest, InitialisesOnceAfterItsWait) {
  EXPECT_FALSE(VoiceChatManager::IsInitialized());
  EXPECT_TRUE(VoiceChatManager::IsMicrophoneActive()) << "the devices are readable before initialisation";
  EXPECT_TRUE(VoiceChatManager::IsSpeakerActive());
  lv::engine::Task<void> first = VoiceChatManager::Initialize();
  // Sixty ticks make one second, which is short of the 3000 ms wait. That catches the moment when
  // the service is already up but the facade does not yet report it.
  Ticks(60);  // one second of game time
  EXPECT_TRUE(Manager().IsInitialized()) << "the service is up";
  EXPECT_FALSE(VoiceChatManager::IsInitialized()) << "the facade waits 3000 ms";
  EXPECT_FALSE(first.IsCompleted());
  Run(std::move(first));
  EXPECT_TRUE(VoiceChatManager::IsInitialized());
  EXPECT_TRUE(log.Contains("Server : " + Settings().server));
  EXPECT_TRUE(log.Contains("Issuer : " + std::string(kIssuer)));
  EXPECT_TRUE(log.Contains("<color=green>[VoiceService]</color> Domain : voice.lumaville"));
  lv::engine::Task<void> again = VoiceChatManager::Initialize();
  // No tick has run since the call, so the task was complete when it was returned. The count below
  // shows that it did not reach the service a second time.
  EXPECT_TRUE(again.IsCompleted()) << "a second call ends at once";
  EXPECT_EQ(RequestsWith("initialize voice"), 1);
}

TEST_F(VoiceChatTest, InitialisationFailuresLeaveItUninitialised) {
  // Each row pairs settings and reachability with the log text that tells its failure from the
  // others.
  struct Case {
    const char* what;
    voice::VoiceOptions settings;
    bool reachable;
    const char* logged;
  };
  // One setting that is not empty is enough to get past the check for missing settings, so this
  // case fails later, at the service.
  voice::VoiceOptions keyOnly;
  keyOnly.key = kKey;
  const Case cases[] = {
      {"all four settings empty", voice::VoiceOptions{}, true,
       "Voice chat is off: no voice settings are given"},
      {"only the key passes the check, and no service answers there", keyOnly, true, "Initialize error: No voice service"},
      {"the service cannot be reached", Settings(), false, "Initialize error: The voice server cannot be reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VoiceChatManager::ResetForTests();
    VoiceChatManager::SetSettings(c.settings);
    // Set for each case, so that the order of the rows does not matter. Clearing the log likewise
    // keeps a message of an earlier row from satisfying this one.
    server.SetReachable(c.reachable);
    log.Clear();
    // Run would throw if the task failed, so these failures must end in the log alone. A caller
    // learns of them from IsInitialized.
    Run(VoiceChatManager::Initialize());
    EXPECT_FALSE(VoiceChatManager::IsInitialized());
    EXPECT_TRUE(log.Contains(c.logged));
  }
  // Counted over all the cases together: none of them got as far as a recorded initialisation.
  EXPECT_EQ(RequestsWith("initialize voice"), 0);
}

TEST_F(VoiceChatTest, CallsBeforeTheirPreconditionsFail) {
  // Login and join return tasks and report the failure through them. LeaveChanel is no task and
  // throws at the call itself, hence the different checks.
  EXPECT_EQ(FailureOf<VoiceChatError>(VoiceChatManager::LoginServer("alice")), VoiceChatManager::kNotInitialized);
  EXPECT_EQ(FailureOf<VoiceChatError>(VoiceChatManager::JoinChannel("match-1")), VoiceChatManager::kNotInitialized);
  EXPECT_EQ(FailureOf<VoiceChatError>(VoiceChatManager::LoginAndJoin("alice", "match-1")),
            VoiceChatManager::kNotInitialized);
  EXPECT_THROW(VoiceChatManager::LeaveChanel(), VoiceChatError);

  Run(VoiceChatManager::Initialize());
  // With the initialisation done, the same join now fails on the next condition, the login.
  EXPECT_EQ(FailureOf<VoiceChatError>(VoiceChatManager::JoinChannel("match-1")), VoiceChatManager::kNotLoggedIn);
  EXPECT_THROW(VoiceChatManager::LeaveChanel(), VoiceChatError);
  EXPECT_EQ(FailureOf<std::invalid_argument>(VoiceChatManager::LoginServer("")), "user name id is null or empty");
  // Mute and volume are ignored before the login: the login starts with the devices as they are.
  VoiceChatManager::SetActiveMicrophoneAudioInput(false);
  VoiceChatManager::SetActiveSpeakerAudioOutput(false);
  VoiceChatManager::SetMicrophonVolume(30);
  EXPECT_TRUE(VoiceChatManager::IsMicrophoneActive());
  EXPECT_TRUE(VoiceChatManager::IsSpeakerActive());
  EXPECT_EQ(VoiceChatManager::MicrophonVolume(), 0);
  // The getters alone could hide a mute that was sent all the same, so the server's record is
  // checked too.
  EXPECT_EQ(RequestsWith("muted"), 0);

  Run(VoiceChatManager::LoginServer("alice"));
  EXPECT_EQ(FailureOf<std::invalid_argument>(VoiceChatManager::JoinChannel("")), "Channel id is null or empty");
  VoiceChatManager::LeaveChanel();  // no current channel: nothing
  EXPECT_EQ(RequestsWith("disconnect"), 0);
}

TEST_F(VoiceChatTest, LoginReportsItsStatesAndTimesOut) {
  Run(VoiceChatManager::Initialize());
  std::vector<std::string> events;
  // The connections are held in named variables because a ScopedConnection ends its subscription
  // when it is destroyed; a temporary would hear nothing.
  lv::ScopedConnection in = Manager().OnUserLoggedInEvent.Add([&events] { events.push_back("in"); });
  lv::ScopedConnection out = Manager().OnUserLoggedOutEvent.Add([&events] { events.push_back("out"); });
  Run(VoiceChatManager::LoginServer("alice"));
  EXPECT_EQ(events, (std::vector<std::string>{"in"}));
  EXPECT_TRUE(log.Contains("User <alice> Login "));
  EXPECT_TRUE(log.Contains("Check exited player ID : "));
  EXPECT_TRUE(log.Contains("Logging in"));
  EXPECT_TRUE(log.Contains("Connected to voice server and logged in."));
  EXPECT_EQ(Manager().Account().displayName, "alice");
  // A GUID written with hyphens has 32 hexadecimal digits and 4 hyphens, which makes 36.
  EXPECT_EQ(Manager().Account().name.size(), 36u) << "a new GUID when the service knows no player id";
  EXPECT_TRUE(server.IsLoggedIn(AliceKey()));

  // The server loses the login: through logging out to logged out.
  server.LogOutClient(AliceKey());
  // There is no tick after the server's call: the change of state and its event must have arrived
  // by the time LogOutClient returns.
  EXPECT_FALSE(VoiceChatManager::IsLoggedIn());
  EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
  EXPECT_TRUE(log.Contains("Logging out"));
  EXPECT_EQ(FailureOf<VoiceChatError>(VoiceChatManager::JoinChannel("match-1")), VoiceChatManager::kNotLoggedIn);

  // A login that never answers fails after 120 s of game time.
  server.HoldLogins(true);
  // Set between the two logins, so the second account takes this id where the first had to make a
  // GUID. The last check of the test depends on it.
  game.SetPlayerId("alice-id");
  lv::engine::Task<void> held = VoiceChatManager::LoginServer("alice");
  // Ticks of one second keep this short. After 119 s the limit of 120 s is not reached; two more
  // make 121 s, which is past it.
  Ticks(119, 1.0);
  EXPECT_FALSE(held.IsCompleted());
  Ticks(2, 1.0);
  ASSERT_TRUE(held.IsCompleted());
  EXPECT_THROW(held.GetResult(), VoiceLoginTimeout);
  EXPECT_FALSE(VoiceChatManager::IsLoggedIn());
  EXPECT_EQ(Manager().Account().name, "alice-id") << "the service's player id when it has one";
}

TEST_F(VoiceChatTest, RefusedLoginsFail) {
  // The two rows fail at different points: the first when the server checks the token, the second
  // when the client ends a login that was answered.
  struct Case {
    const char* what;
    std::string clientKey;
    bool failEnd;
    const char* error;
  };
  const Case cases[] = {
      {"a token signed with another key", "AnotherKeyOf32LettersAndDigits00", false,
       "The token is not signed by this application"},
      {"the login's end fails", kKey, true, "The login could not be completed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VoiceChatManager::ResetForTests();
    VoiceChatManager::SetSettings(Settings(c.clientKey));
    // This client lives for one pass of the loop. Before the pass ends the manager that used it
    // has to be destroyed and the fixture's client put back, or the service pointer would outlast
    // its object.
    voice::LocalVoiceClient client(&server);
    VoiceServiceManager::SetService(&client);
    Run(VoiceChatManager::Initialize());
    // Armed after the initialisation and just before the login it is meant for, since it applies
    // to the next end of a login.
    if (c.failEnd) server.FailNextEndLogin();
    // The service's own error type comes through the facade unchanged; it is not wrapped in a
    // VoiceChatError.
    EXPECT_EQ(FailureOf<voice::VoiceError>(VoiceChatManager::LoginServer("alice")), c.error);
    EXPECT_FALSE(VoiceChatManager::IsLoggedIn());
    EXPECT_TRUE(log.Contains(c.error)) << "logged";
    // Destroyed at once and not at the end of a frame, so that the next row starts with a manager
    // made for its own client.
    if (VoiceServiceManager* manager = VoiceServiceManager::GetExitInstance()) {
      lv::engine::Object::DestroyImmediate(manager->gameObject());
    }
    VoiceServiceManager::SetService(&game);
  }
}

TEST_F(VoiceChatTest, JoinsLeavesAndSwitchesOneChannelAtATime) {
  Run(VoiceChatManager::Initialize());
  std::vector<std::string> added;
  // Subscribed before the first join, so that alice's own arrival is among the recorded events.
  lv::ScopedConnection watch = VoiceServiceManager::Instance()->OnParticipantAddedEvent.Add(
      [&added](const std::string& user, const std::string& channel, const voice::IParticipant&) {
        added.push_back(user + " in " + channel);
      });
  // Not logged in: the login, one frame and 500 ms, then the join.
  lv::engine::Task<void> joining = VoiceChatManager::LoginAndJoin("alice", "match-1");
  ASSERT_TRUE(TickUntil([] { return VoiceChatManager::IsLoggedIn(); }));
  // Twenty ticks of a sixtieth of a second are about 333 ms, still inside the 500 ms wait, so no
  // connect may have been sent yet.
  Ticks(20);  // a third of a second
  EXPECT_EQ(RequestsWith("connect"), 0) << "the join waits 500 ms after the login";
  Run(std::move(joining));
  EXPECT_EQ(VoiceChatManager::CurrentChannelID(), "match-1");
  EXPECT_EQ(RequestsWith("to match-1 audio true text false switch transmission true"), 1) << "audio only, transmitting";
  ASSERT_NE(Manager().TransmittingSession(), nullptr);
  EXPECT_EQ(Manager().TransmittingSession()->Key(), "match-1");

  const std::string bob = PeerJoins("match-1");
  // Participants are listed in the order they joined, so alice stands before bob; the events below
  // follow the same order.
  EXPECT_EQ(server.ParticipantsOf("match-1"), (std::vector<std::string>{AliceKey(), bob}));
  EXPECT_EQ(added, (std::vector<std::string>{AliceKey() + " in match-1", bob + " in match-1"}));

  // Logged in: the join comes at once; the current channel again: nothing.
  Run(VoiceChatManager::LoginAndJoin("alice", "match-1"));
  // Still 1, the connect of the first join: a repeated join of the current channel sends nothing.
  EXPECT_EQ(RequestsWith("connect " + AliceKey()), 1);

  // Another channel: every channel is left first.
  Run(VoiceChatManager::JoinChannel("match-2"));
  EXPECT_EQ(VoiceChatManager::CurrentChannelID(), "match-2");
  // Switching takes away alice alone. The peer stays in the first channel, which shows that the
  // channel itself was not closed.
  EXPECT_EQ(server.ParticipantsOf("match-1"), (std::vector<std::string>{bob}));
  EXPECT_EQ(server.ParticipantsOf("match-2"), (std::vector<std::string>{AliceKey()}));
  EXPECT_TRUE(log.Contains("Disconnect current voice channel"));
  ASSERT_TRUE(Manager().ActiveChannels().has_value());
  EXPECT_EQ(Manager().ActiveChannels()->size(), 1u) << "the left connection is gone";

  VoiceChatManager::LeaveChanel();
  EXPECT_EQ(VoiceChatManager::CurrentChannelID(), "");
  EXPECT_TRUE(server.ParticipantsOf("match-2").empty());
  // The count is taken after the real leave, so the second call is measured by itself whatever was
  // sent before.
  const int disconnects = RequestsWith("disconnect");
  VoiceChatManager::LeaveChanel();
  EXPECT_EQ(RequestsWith("disconnect"), disconnects) << "nothing to leave";
}

TEST_F(VoiceChatTest, SpeechEnergyAndTextReachTheManagersEvents) {
  InitializeAndLogIn();
  const std::optional<voice::Channel3DProperties> none;
  // The manager is called directly because the facade joins with audio only, and this test needs
  // text as well. The lambda captures nothing: parameters are copied into the coroutine's frame,
  // while captures would stay in the lambda object and depend on its lifetime.
  Run([](VoiceServiceManager* manager, std::optional<voice::Channel3DProperties> props) -> lv::engine::Task<void> {
    std::string joined = co_await manager->JoinChannel("lobby", voice::ChannelType::NonPositional,
                                                       ChatCapability::TextAndAudio, true, props);
    (void)joined;
  }(&Manager(), none));
  const std::string bob = PeerJoins("lobby", true);
  std::vector<std::string> events;
  lv::ScopedConnection speech = Manager().OnSpeechDetectedEvent.Add(
      [&events](const std::string& user, const std::string& channel, bool speaking) {
        events.push_back(user + " " + channel + (speaking ? " speaks" : " stops"));
      });
  lv::ScopedConnection energy = Manager().OnAudioEnergyChangedEvent.Add(
      [&events](const std::string& user, const std::string&, double value) {
        // std::to_string gives six decimals, so 0.25 becomes "0.250000"; the first four characters
        // are "0.25".
        events.push_back(user + " energy " + std::to_string(value).substr(0, 4));
      });
  lv::ScopedConnection text = Manager().OnTextMessageLogReceivedEvent.Add(
      [&events](const std::string& sender, const std::string& message) { events.push_back(sender + ": " + message); });
  // From here to the comparison nothing ticks, so the events must arrive during the calls and in
  // their order.
  server.SetSpeaking(bob, "lobby", true);
  server.SetAudioEnergy(bob, "lobby", 0.25);
  server.SetSpeaking(bob, "lobby", false);
  peerLogin->ChannelSessions().front()->SendText("hello", "", "");
  // The sender's own message comes back through the same event as the peer's, so the list ends
  // with a line from alice.
  Manager().SendTextMessage("hi bob", "lobby");
  EXPECT_EQ(events, (std::vector<std::string>{bob + " lobby speaks", bob + " energy 0.25", bob + " lobby stops",
                                              "bob: hello", "alice: hi bob"}));
  EXPECT_TRUE(log.Contains("OnSpeechDetectedEvent: " + bob + " in lobby."));

  EXPECT_THROW(Manager().SendTextMessage("", "lobby"), std::invalid_argument);
  EXPECT_THROW(Manager().SendTextMessage("hi", ""), std::invalid_argument);
  // An unknown channel ends in the log, while an empty message or channel name above throws.
  Manager().SendTextMessage("anyone?", "no-such-channel");
  EXPECT_TRUE(log.Contains("SendTextMessage failed with exception "));
}

TEST_F(VoiceChatTest, MuteAndVolumeOnceLoggedIn) {
  InitializeAndLogIn();
  VoiceChatManager::SetActiveMicrophoneAudioInput(false);
  VoiceChatManager::SetActiveSpeakerAudioOutput(false);
  EXPECT_FALSE(VoiceChatManager::IsMicrophoneActive());
  EXPECT_FALSE(VoiceChatManager::IsSpeakerActive());
  EXPECT_TRUE(log.Contains("Set active microphon audio input -> False"));
  EXPECT_TRUE(log.Contains("Set active other user audio in the channel -> False"));
  VoiceChatManager::SetActiveMicrophoneAudioInput(true);
  // The microphone and the speaker are separate switches: turning the first back on leaves the
  // second muted.
  EXPECT_TRUE(VoiceChatManager::IsMicrophoneActive());
  EXPECT_FALSE(VoiceChatManager::IsSpeakerActive());

  // Set while the microphone is usable. This value is the mark the cases below look for on the
  // device.
  VoiceChatManager::SetMicrophonVolume(-20);
  EXPECT_EQ(VoiceChatManager::MicrophonVolume(), -20);
  EXPECT_EQ(game.AudioInputDevices().VolumeAdjustment(), -20);

  // The warnings column lists what must be logged. With both the permission and the device
  // missing, both warnings are expected, so the first check must not cut off the second.
  struct Case {
    const char* what;
    bool permission;
    std::vector<std::string> devices;
    std::vector<const char*> warnings;
  };
  const Case cases[] = {
      {"no microphone", true, {}, {"This device not have any microphone"}},
      {"no permission", false, {"Microphone"}, {"User not allow to use or access microphone"}},
      {"neither", false, {}, {"User not allow to use or access microphone", "This device not have any microphone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lv::engine::Microphone::SetPermission(c.permission);
    lv::engine::Microphone::SetDevices(c.devices);
    log.Clear();
    // The 40 must turn up nowhere: the facade reads 0 because no microphone can be used, while the
    // device keeps the -20 set before.
    VoiceChatManager::SetMicrophonVolume(40);
    EXPECT_EQ(VoiceChatManager::MicrophonVolume(), 0) << "reads 0";
    EXPECT_EQ(game.AudioInputDevices().VolumeAdjustment(), -20) << "ignored";
    for (const char* warning : c.warnings) EXPECT_TRUE(log.Contains(warning));
    EXPECT_FALSE(MicrophoneAccesser::IsMicrophoneAvaiableToUse());
  }
}

TEST_F(VoiceChatTest, ADroppedChannelIsNoLongerCurrentSoJoiningItAgainJoins) {
  InitializeAndLogIn();
  Run(VoiceChatManager::JoinChannel("match-1"));
  const std::string bob = PeerJoins("match-1");
  // Bob is speaking and alice is not, yet the drop below must report a stop for both, so that no
  // speaking sign can be left on.
  server.SetSpeaking(bob, "match-1", true);
  std::vector<std::string> stopped;
  lv::ScopedConnection speech = Manager().OnSpeechDetectedEvent.Add(
      [&stopped](const std::string& user, const std::string&, bool speaking) {
        if (!speaking) stopped.push_back(user);
      });

  // The checks follow without a tick, so the clean-up of the connection and of the current channel
  // has to be finished when this call returns.
  server.DropChannel("match-1");
  EXPECT_TRUE(log.Contains("Audio disconnected from: match-1"));
  EXPECT_TRUE(log.Contains("Unsubscribing from: match-1"));
  EXPECT_EQ(stopped, (std::vector<std::string>{AliceKey(), bob})) << "everyone in the channel stops speaking";
  EXPECT_EQ(VoiceChatManager::CurrentChannelID(), "");
  EXPECT_TRUE(Manager().ActiveChannels()->empty()) << "the connection is deleted";

  Run(VoiceChatManager::JoinChannel("match-1"));
  EXPECT_EQ(VoiceChatManager::CurrentChannelID(), "match-1");
  // One connect from the first join and one from the join after the drop. Had the dropped channel
  // still counted as current, the second join would have sent nothing and left the count at 1.
  EXPECT_EQ(RequestsWith("connect " + AliceKey() + " to match-1"), 2);
  // The drop took the peer out as well, and nobody has joined it again.
  EXPECT_EQ(server.ParticipantsOf("match-1"), (std::vector<std::string>{AliceKey()}));

  // A connect whose end fails: logged, and the current channel stays as it was (left already).
  server.FailNextEndConnect();
  // The join leaves match-1 before it tries match-3, so after the failure there is no channel to
  // fall back to and the current one is empty.
  EXPECT_EQ(FailureOf<voice::VoiceError>(VoiceChatManager::JoinChannel("match-3")), "The channel could not be connected");
  EXPECT_TRUE(log.Contains("Could not connect to voice channel: The channel could not be connected"));
  EXPECT_EQ(VoiceChatManager::CurrentChannelID(), "");
}

TEST_F(VoiceChatTest, MicrophonePermissionIsAskedOnlyWhenMissing) {
  MicrophoneAccesser* microphone = MicrophoneAccesser::Instance();
  microphone->RequestPermission();
  // The counter tells a request that was skipped from one that was started and granted at once,
  // which the permission alone could not show.
  EXPECT_EQ(microphone->RequestsStarted(), 0) << "granted already";
  lv::engine::Microphone::SetPermission(false);
  EXPECT_FALSE(MicrophoneAccesser::CheckIsUserAuthor());
  microphone->RequestPermission();
  EXPECT_EQ(microphone->RequestsStarted(), 1);
  // Gives the request that was started some frames to run before the fixture is torn down.
  Ticks(3);
}

}  // namespace
}  // namespace Lumaville::VoiceChat
