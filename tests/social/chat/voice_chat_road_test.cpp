// Voice chat on the client's road: with the four voice settings the world's voice server answers
// as they name it, the main scene initialises voice chat at its start and logs the player in by
// name without waiting, and the key shows nowhere the client prints or the server records. Against
// the world served on a loopback gateway the world's voice log-in checks the device's login, and
// refuses one signed with another key.
#include <gtest/gtest.h>

#include <string>

#include "app/road_fixture.hpp"
#include "services/voice/local_voice_server.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "support/log_capture.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "player/player_data.hpp"
#include "app/device_environment.hpp"
#include "server/local_world.hpp"

namespace Lumaville::voice_chat_road_test {
namespace {

constexpr const char* kKey = "RoadKey0123456789abcdefghijKLMNOP";

class VoiceChatRoadTest : public test::ClientRunFixture, public testing::WithParamInterface<bool> {
 protected:
  VoiceChatRoadTest() {
    overNetwork = GetParam();
    VoiceChat::VoiceChatManager::ResetForTests();
    device.reset();
    world.reset();
    LocalWorldSettings settings;
    settings.folder = dataDir.Path() / "world";
    settings.voice.server = "https://voice.lumaville.test/api/road-issuer";
    settings.voice.domain = "voice.lumaville";
    settings.voice.issuer = "road-issuer";
    settings.voice.key = kKey;
    world = std::make_unique<LocalWorld>(settings);
    device = std::make_unique<DeviceEnvironment>(world->Services());
  }
  ~VoiceChatRoadTest() override { VoiceChat::VoiceChatManager::ResetForTests(); }
};

TEST_P(VoiceChatRoadTest, TheMainSceneInitialisesVoiceChatAndLogsThePlayerIn) {
  lv::test::LogCapture log;
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  EXPECT_TRUE(VoiceChat::VoiceChatManager::IsInitialized());
  ASSERT_TRUE(WaitFor([] { return VoiceChat::VoiceChatManager::IsLoggedIn(); }));
  // Over the network the device's side records the login the world's voice log-in accepted.
  ASSERT_TRUE(!overNetwork || device->DeviceVoiceServer() != nullptr);
  const lv::services::voice::LocalVoiceServer& server = overNetwork ? *device->DeviceVoiceServer() : world->VoiceServer();
  bool loggedInByName = false;
  for (const std::string& request : server.Requests()) {
    loggedInByName = loggedInByName || request.ends_with(" as " + PlayerData::Name + " accepting subscriptions");
    EXPECT_EQ(request.find(kKey), std::string::npos) << request;
  }
  EXPECT_TRUE(loggedInByName) << "the voice login takes the player's display name";
  for (const std::string& line : lines) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
}

// A device whose key is not the world's signs a login the world's voice log-in refuses: voice chat
// stays logged out and the rest of the start-up goes on.
TEST_P(VoiceChatRoadTest, ALoginSignedWithAnotherKeyIsRefusedAndTheStartUpGoesOn) {
  if (!overNetwork) GTEST_SKIP() << "in process the device's voice settings are the world's";
  remoteVoiceKey = "AnotherKey0123456789abcdefghijKLM";
  lv::test::LogCapture log;
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  ASSERT_NE(device->DeviceVoiceServer(), nullptr);
  const lv::services::voice::LocalVoiceServer& server = *device->DeviceVoiceServer();
  const auto refused = [&server] {
    for (const std::string& request : server.Requests()) {
      if (request.rfind("login refused ", 0) == 0 &&
          request.find("The token is not signed by this application") != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(WaitFor(refused)) << ::testing::PrintToString(server.Requests());
  EXPECT_FALSE(VoiceChat::VoiceChatManager::IsLoggedIn());
  for (const std::string& request : server.Requests()) EXPECT_EQ(request.find(remoteVoiceKey), std::string::npos) << request;
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(remoteVoiceKey), std::string::npos) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Transports, VoiceChatRoadTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OverTheNetwork" : "InProcess");
                         });

}  // namespace
}  // namespace Lumaville::voice_chat_road_test
