// The save object's writes on the virtual clock: one at a time, the newest waiting map replacing an
// older one, so an older write never lands after a newer one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tasks.hpp"
#include "local_player_server.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

// Each write takes a second of game time before the server has it, and is recorded as it lands.
class SlowPlayerServer : public test::LocalPlayerServer {
 public:
  using LocalPlayerServer::LocalPlayerServer;

  Task<bool> WriteStorageValue(std::string collectionId, std::string keyId, std::string value,
                               std::int32_t permissionRead, std::int32_t permissionWrite) override {
    ++inFlight;
    maxInFlight = std::max(maxInFlight, inFlight);
    co_await lv::engine::Delay(1000);
    landed.push_back(value);
    --inFlight;
    if (refuse) co_return false;
    const bool ok = co_await LocalPlayerServer::WriteStorageValue(collectionId, keyId, value, permissionRead,
                                                                  permissionWrite);
    co_return ok;
  }

  std::vector<std::string> landed;
  int inFlight = 0;
  int maxInFlight = 0;
  bool refuse = false;
};

class SaveWriteLaneTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    server_ = std::make_shared<SlowPlayerServer>(std::make_shared<gs::LocalServer>());
    PlayerServer::Set(server_);
    PlayerData::UserId = server_->UserId();
  }
  void TearDown() override {
    PlayerServer::ResetForTests();
    PlayerData::ResetForTests();
    EngineFixture::TearDown();
  }

  std::shared_ptr<SlowPlayerServer> server_;
};

TEST_F(SaveWriteLaneTest, OverlappingWritesGoOneAtATimeAndTheNewestWaitingOneWins) {
  auto first = GameData::WriteSaveObject(R"({"v":1})");
  auto second = GameData::WriteSaveObject(R"({"v":2})");
  auto third = GameData::WriteSaveObject(R"({"v":3})");
  ASSERT_TRUE(RunUntilCompleted(first));
  ASSERT_TRUE(RunUntilCompleted(second));
  ASSERT_TRUE(RunUntilCompleted(third));
  EXPECT_EQ(server_->maxInFlight, 1);
  // The second map was replaced while it waited: it never goes out after the third.
  EXPECT_EQ(server_->landed, (std::vector<std::string>{R"({"v":1})", R"({"v":3})"}));
  EXPECT_TRUE(first.GetResult());
  EXPECT_TRUE(second.GetResult()) << "the replaced caller hears the newer write's outcome";
  EXPECT_TRUE(third.GetResult());
  EXPECT_EQ(server_->StoredValue("game", "game"), R"({"v":3})");

  // The lane is free again: a later write goes out at once.
  auto later = GameData::WriteSaveObject(R"({"v":4})");
  ASSERT_TRUE(RunUntilCompleted(later));
  EXPECT_EQ(server_->landed.back(), R"({"v":4})");
}

TEST_F(SaveWriteLaneTest, AWaitingCallerHearsTheFailureOfTheWriteThatReplacedIt) {
  auto first = GameData::WriteSaveObject(R"({"v":1})");
  auto second = GameData::WriteSaveObject(R"({"v":2})");
  server_->refuse = true;
  ASSERT_TRUE(RunUntilCompleted(second));
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_FALSE(first.GetResult());
  EXPECT_FALSE(second.GetResult());
}

}  // namespace
}  // namespace Lumaville
