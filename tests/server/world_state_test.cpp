// The embedded world keeps its players' progress in its state file between runs.
#include <filesystem>
#include <memory>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/local_world.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "tests/server/world_fixture.hpp"
#include "tests/support/temp_data_dir.hpp"

namespace Lumaville::Server::test {
namespace {

TEST(WorldState, ARestartedWorldKeepsThePlayersProgress) {
  lv::test::TempDataDir dataDir;
  LocalWorldSettings settings;
  settings.folder = dataDir.Path() / "world";
  std::string userId;
  {
    LocalWorld world(settings);
    EXPECT_FALSE(world.LoadedSavedState());
    const gs::Session session = world.Server().AuthenticateCustom("restart-player-1", std::nullopt, true, {});
    userId = session.UserId;
    ASSERT_TRUE(ReadReply(world.Server().CallRpc(session, "player_bind_account", "").Payload).ok);
  }
  // Written whole, beside its folder's other files, with no temporary file left over.
  for (const auto& entry : std::filesystem::directory_iterator(settings.folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
  LocalWorld world(settings);
  EXPECT_TRUE(world.LoadedSavedState());
  const gs::Session session = world.Server().AuthenticateCustom("restart-player-1", std::nullopt, true, {});
  EXPECT_FALSE(session.Created);
  EXPECT_EQ(session.UserId, userId);
  const Reply again = ReadReply(world.Server().CallRpc(session, "player_bind_account", "").Payload);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::AlreadyDone));
  EXPECT_EQ(PlayerRecords(world.Server()).Wallet(userId).at("currency02").as_int64(), 120);
}

}  // namespace
}  // namespace Lumaville::Server::test
