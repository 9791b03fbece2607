// The party-game scenes' voice switches against the local voice service: the defaults (speaker on,
// microphone off), a press on one switch shown on its pair and told to the voice layer once, and
// the looks read back from the voice layer's state.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "games/party/labelled_widgets.hpp"
#include "games/party/party_game_lobby_settings.hpp"
#include "services/voice/local_voice_server.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "social/chat/voice_chat_service_manager.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

namespace voice = lv::services::voice;
using VoiceChat::VoiceChatManager;
using VoiceChat::VoiceServiceManager;

// Given both to the chat manager and to the local voice server, so that the two sides agree.
voice::VoiceOptions Settings() {
  voice::VoiceOptions options;
  options.server = "https://voice.lumaville.test/api/lumaville-party";
  options.domain = "voice.lumaville";
  options.issuer = "lumaville-party";
  options.key = "Wq2XtR5mK9zLp4Vb8Nc3Hs6Jd1Fg7Ya0";
  return options;
}

class PartyVoiceSwitchesTest : public lv::test::EngineFixture {
 protected:
  PartyVoiceSwitchesTest() {
    // The voice managers and the microphone keep static state, so it is cleared before each test
    // and again after it. The members are built before this body runs, so the address of game is
    // already valid.
    VoiceChatManager::ResetForTests();
    VoiceChatManager::SetSettings(Settings());
    VoiceServiceManager::SetService(&game);
    lv::engine::Microphone::ResetForTests();
  }
  void SetUp() override {
    EngineFixture::SetUp();
    // The order is fixed: the voice layer is initialized, then the user logs in, and only then are
    // the switches built.
    Run(VoiceChatManager::Initialize());
    Run(VoiceChatManager::LoginServer("hana"));
    ASSERT_TRUE(VoiceChatManager::IsLoggedIn());
    controller = VoiceChatGUIController::Build(nullptr);
    Tick();  // the switches' Start binds their buttons
  }
  void TearDown() override {
    // The controller goes first, while the voice layer still exists. The service pointer is then
    // cleared because game is a member of this fixture and is destroyed with it.
    lv::engine::Object::DestroyImmediate(controller->gameObject());
    VoiceServiceManager::SetService(nullptr);
    VoiceChatManager::ResetForTests();
    lv::engine::Microphone::ResetForTests();
    EngineFixture::TearDown();
  }
  void Run(lv::engine::Task<void> task) {
    // A failed ASSERT leaves only Run and not the SetUp that called it, which is why SetUp checks
    // the login itself.
    ASSERT_TRUE(RunUntilCompleted(task));
    task.GetResult();
  }
  // Whether the switch shows its on look (the button that switches the function off).
  static bool ShowsOn(const SwitchButton& s) {
    // Both buttons are looked at: a switch showing both or neither does not count as on.
    return s.disableButton->gameObject()->activeSelf() && !s.enableButton->gameObject()->activeSelf();
  }
  int Count(const std::string& line) const {
    int n = 0;
    // Counts lines that contain the text, each at most once, so the rest of a log line does not
    // matter.
    for (const auto& l : log.Lines()) n += l.text.find(line) != std::string::npos ? 1 : 0;
    return n;
  }

  // The server is declared before the client that holds its address, so it is built first and
  // destroyed last.
  voice::LocalVoiceServer server{Settings()};
  voice::LocalVoiceClient game{&server};
  lv::test::LogCapture log;
  VoiceChatGUIController* controller = nullptr;
};

TEST_F(PartyVoiceSwitchesTest, TheDefaultsAreSpeakerOnAndMicrophoneOff) {
  // Both functions are set to the opposite of their defaults first, so Initialize has to change
  // them for the checks to pass.
  VoiceChatManager::SetActiveMicrophoneAudioInput(true);
  VoiceChatManager::SetActiveSpeakerAudioOutput(false);
  controller->Initialize();
  EXPECT_FALSE(VoiceChatManager::IsMicrophoneActive());
  EXPECT_TRUE(VoiceChatManager::IsSpeakerActive());
  EXPECT_TRUE(ShowsOn(*controller->lobbySpeakerButton));
  EXPECT_TRUE(ShowsOn(*controller->gamePlaySpeakerButton));
  EXPECT_FALSE(ShowsOn(*controller->lobbyMicrophoneButton));
  EXPECT_FALSE(ShowsOn(*controller->gamePlayMicrophoneButton));
}

TEST_F(PartyVoiceSwitchesTest, APressIsShownOnItsPairAndToldOnce) {
  controller->Initialize();
  // Cleared after Initialize, so that only the lines of the presses are counted.
  log.Clear();
  controller->lobbyMicrophoneButton->enableButton->onClick.Invoke();
  EXPECT_TRUE(VoiceChatManager::IsMicrophoneActive());
  EXPECT_TRUE(ShowsOn(*controller->lobbyMicrophoneButton));
  EXPECT_TRUE(ShowsOn(*controller->gamePlayMicrophoneButton)) << "the play's switch follows the lobby's";
  // Exactly one line: bringing the paired switch to the same look must not act as a press of its
  // own, or the voice layer would be told twice.
  EXPECT_EQ(Count("Set active microphon audio input -> True"), 1);
  EXPECT_TRUE(ShowsOn(*controller->lobbySpeakerButton)) << "the speaker pair is untouched";

  // This time the press comes from the play's switch and the lobby's follows, so the pairing works
  // in both directions.
  controller->gamePlaySpeakerButton->disableButton->onClick.Invoke();
  EXPECT_FALSE(VoiceChatManager::IsSpeakerActive());
  EXPECT_FALSE(ShowsOn(*controller->lobbySpeakerButton));
  EXPECT_EQ(Count("Set active other user audio in the channel -> False"), 1);

  // The looks follow the voice layer when it changed elsewhere.
  VoiceChatManager::SetActiveSpeakerAudioOutput(true);
  VoiceChatManager::SetActiveMicrophoneAudioInput(false);
  // The state was changed past the switches, so they are brought up to date here by reading it
  // back.
  controller->UpdateStatus();
  EXPECT_TRUE(ShowsOn(*controller->lobbySpeakerButton));
  EXPECT_TRUE(ShowsOn(*controller->gamePlaySpeakerButton));
  EXPECT_FALSE(ShowsOn(*controller->lobbyMicrophoneButton));
  controller->Active(false);
  EXPECT_FALSE(controller->gamePlayMicrophoneButton->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Lumaville
