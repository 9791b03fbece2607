// Voice chat on the client's road: with the four voice settings the world's voice server answers
// as they name it, the main scene initialises voice chat at its start and logs the player in by
// name without waiting, and the key shows nowhere the client prints or the server records.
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

class VoiceChatRoadTest : public test::ClientRunFixture {
 protected:
  VoiceChatRoadTest() {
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

TEST_F(VoiceChatRoadTest, TheMainSceneInitialisesVoiceChatAndLogsThePlayerIn) {
  lv::test::LogCapture log;
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  EXPECT_TRUE(VoiceChat::VoiceChatManager::IsInitialized());
  ASSERT_TRUE(WaitFor([] { return VoiceChat::VoiceChatManager::IsLoggedIn(); }));
  const lv::services::voice::LocalVoiceServer& server = world->VoiceServer();
  bool loggedInByName = false;
  for (const std::string& request : server.Requests()) {
    loggedInByName = loggedInByName || request.ends_with(" as " + PlayerData::Name + " accepting subscriptions");
    EXPECT_EQ(request.find(kKey), std::string::npos) << request;
  }
  EXPECT_TRUE(loggedInByName) << "the voice login takes the player's display name";
  for (const std::string& line : lines) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
}

}  // namespace
}  // namespace Lumaville::voice_chat_road_test
