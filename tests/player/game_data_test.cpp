/*
 * Checks how played time and key-value data are loaded, counted and saved, mainly that no online
 * second is lost or counted twice. GameData talks to an in-process server through a wrapper that
 * counts writes and can go offline, while time that could not be sent waits in a local memory
 * store. Each test may place a save or a local record first, then loads the game and ticks through
 * minutes of play. Server time starts at noon, which decides what counts as today.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/json/json.hpp"
#include "core/singleton.hpp"
#include "core/time_utils.hpp"
#include "local_player_server.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "services/gameserver/server_api.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

class GameDataTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(now_);
    PlayerData::ResetForTests();
    local_ = std::make_shared<gs::LocalServer>();
    server_ = std::make_shared<test::LocalPlayerServer>(local_);
    PlayerServer::Set(server_);
    // The local record's key is built from this id, so it must match the server's user.
    PlayerData::UserId = server_->UserId();
    GameData::SetLocalStore(store_);
  }
  void TearDown() override {
    // Current and game_ both hold the game, so both are let go before the store and the server are
    // taken away.
    GameData::Current().reset();
    game_.reset();
    GameData::SetLocalStore(nullptr);
    PlayerServer::ResetForTests();
    PlayerData::ResetForTests();
    StorageSaveManager::ResetForTests();
    TimeUtils::ResetForTests();
    EngineFixture::TearDown();
  }

  void StoreSave(const std::string& value) {
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = "game";
    writes[0].Key = "game";
    writes[0].Value = value;
    // Writes straight to the inner server, past the wrapper, so the writes counter shows only what
    // GameData itself wrote.
    local_->AdminWriteStorage(server_->UserId(), writes);
  }
  static std::string SaveText(std::int64_t seconds, lv::DateTimeOffset at) {
    SaveData save;
    save.playedTimeInSeconds = seconds;
    save.lastPlayedTimeUpdate = at;
    return lv::json::WriteText(save);
  }
  SaveData Stored() const { return lv::json::Parse<SaveData>(server_->StoredValue("game", "game")); }

  // Loads the save as the hub does and lets the first save run.
  void Load() {
    game_ = std::make_shared<GameData>();
    // Static calls such as SaveOnlinePlayedTime have no object of their own, so the game is made
    // current first, as in the real start.
    GameData::Current() = game_;
    auto task = game_->Initialize();
    ASSERT_TRUE(RunUntilCompleted(task));
    ASSERT_FALSE(task.IsFaulted());
    Tick();
  }
  // Ticks in whole seconds, 60 to the minute, so played time comes out as exact numbers.
  void Minutes(int count) { Ticks(count * 60, 1.0); }
  std::string LocalKey() const { return server_->UserId() + "_playedTime"; }

  const lv::DateTimeOffset now_{2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)};
  std::shared_ptr<gs::LocalServer> local_;
  std::shared_ptr<test::LocalPlayerServer> server_;
  std::shared_ptr<test::MemoryStore> store_ = std::make_shared<test::MemoryStore>();
  std::shared_ptr<GameData> game_;
};

TEST_F(GameDataTest, AFirstStartWritesAnEmptySaveThenTheSecondsPlayed) {
  Load();
  ASSERT_TRUE(game_->Save());
  EXPECT_EQ(server_->writes, 2) << "the empty save, then the first played-time save";
  const SaveData stored = Stored();
  EXPECT_EQ(stored.playedTimeInSeconds, 0);
  EXPECT_FALSE(stored.storageSaveData);
  // The periodic save has run by the tenth minute and stores 10 × 60 = 600 seconds.
  Minutes(10);
  EXPECT_EQ(Stored().playedTimeInSeconds, 600);
}

TEST_F(GameDataTest, AFailedReadOfAnExistingSaveIsAnErrorAndNothingIsWrittenOverIt) {
  const std::string existing = SaveText(500, now_.AddHours(-1));
  StoreSave(existing);
  // Neither error may be taken for "no save yet"; that would write an empty save over the stored
  // 500 seconds.
  for (gs::FaultKind kind : {gs::FaultKind::ServerError, gs::FaultKind::TimeOut}) {
    SCOPED_TRACE(static_cast<int>(kind));
    gs::Fault fault;
    fault.kind = kind;
    local_->InjectFault(gs::operation::ReadStorage, fault);
    auto game = std::make_shared<GameData>();
    auto task = game->Initialize();
    ASSERT_TRUE(RunUntilCompleted(task));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(game->Controller(), nullptr);
  }
  EXPECT_EQ(server_->writes, 0);
  EXPECT_EQ(server_->StoredValue("game", "game"), existing);
}

TEST_F(GameDataTest, AStoredSaveThatDoesNotReadIsAnErrorAndIsKept) {
  // The played time is a word instead of a number, so the read succeeds but the parse fails. The
  // broken text must stay on the server as it was.
  StoreSave(R"({"playedTimeInSeconds":"lots"})");
  auto game = std::make_shared<GameData>();
  auto task = game->Initialize();
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_EQ(server_->writes, 0);
  EXPECT_EQ(server_->StoredValue("game", "game"), R"({"playedTimeInSeconds":"lots"})");
}

TEST_F(GameDataTest, TimeIsCountedOnceAfterFailedSaves) {
  StoreSave(SaveText(100, now_.AddHours(-1)));
  Load();
  EXPECT_EQ(Stored().playedTimeInSeconds, 100);

  gs::Fault fault;
  // The next two writes fail, which here are the saves at 10 and at 20 minutes.
  fault.times = 2;
  local_->InjectFault(gs::operation::WriteStorage, fault);
  Minutes(10);
  EXPECT_EQ(Stored().playedTimeInSeconds, 100);
  EXPECT_TRUE(store_->values.count(LocalKey())) << "the unsaved time waits in the local record";
  Minutes(10);
  EXPECT_EQ(Stored().playedTimeInSeconds, 100);
  // The total already includes the 1200 unsent seconds, although the server still holds 100.
  EXPECT_EQ(game_->GetTotalPlayedTime(), 100 + 1200);
  Minutes(10);
  // The third save sends the whole backlog at once: 100 + 3 × 600 = 1900. The local record then
  // has to go, or its time would be added again.
  EXPECT_EQ(Stored().playedTimeInSeconds, 100 + 1800) << "every online second once, after two failed writes";
  EXPECT_FALSE(store_->values.count(LocalKey()));
  Minutes(10);
  EXPECT_EQ(Stored().playedTimeInSeconds, 100 + 2400);
}

TEST_F(GameDataTest, AnEarlierRunsUnsavedTimeOfTodayIsSentOnceWithTheNextSave) {
  StoreSave(SaveText(100, now_.AddHours(-1)));
  // An earlier run today left 250 seconds unsent. The first save adds them to the stored 100 for
  // 350, and ten more minutes give 950; a second count of the 250 would show as 1200.
  PlayDurationSave record{server_->UserId(), 250, now_.AddMinutes(-30)};
  store_->values[LocalKey()] = lv::json::WriteText(record);
  Load();
  EXPECT_EQ(Stored().playedTimeInSeconds, 350);
  EXPECT_FALSE(store_->values.count(LocalKey()));
  Minutes(10);
  EXPECT_EQ(Stored().playedTimeInSeconds, 950);
}

TEST_F(GameDataTest, YesterdaysTimeAndStaleLocalRecordsCountAsZero) {
  // Both the stored 4000 seconds and the local 900 date from yesterday. Played time is counted per
  // day, so neither may enter today's total, and the old local record is removed.
  StoreSave(SaveText(4000, now_.AddDays(-1)));
  PlayDurationSave stale{server_->UserId(), 900, now_.AddDays(-1)};
  store_->values[LocalKey()] = lv::json::WriteText(stale);
  Load();
  EXPECT_EQ(Stored().playedTimeInSeconds, 0);
  EXPECT_FALSE(store_->values.count(LocalKey()));
  Minutes(10);
  EXPECT_EQ(Stored().playedTimeInSeconds, 600);
}

TEST_F(GameDataTest, GuardedSavesOfflineAndTooOften) {
  Load();
  const int writes = server_->writes;
  Minutes(4);
  // Passing true turns on the guard against saving too often. Four minutes is too soon, so neither
  // the server nor the local store is touched.
  auto early = GameData::SaveOnlinePlayedTime(true);
  ASSERT_TRUE(RunUntilCompleted(early));
  EXPECT_EQ(server_->writes, writes) << "4 minutes after the last save: nothing at all";
  EXPECT_FALSE(store_->values.count(LocalKey()));

  server_->connected = false;
  // Without the guard but offline, the 4 × 60 = 240 seconds go to the local record instead.
  auto offline = GameData::SaveOnlinePlayedTime(false);
  ASSERT_TRUE(RunUntilCompleted(offline));
  EXPECT_EQ(server_->writes, writes);
  ASSERT_TRUE(store_->values.count(LocalKey()));
  EXPECT_EQ(lv::json::Parse<PlayDurationSave>(store_->values[LocalKey()]).additionDuration, 240);

  server_->connected = true;
  // The fifth minute lets the guarded save through. It stores 300: the 240 kept locally plus the
  // last 60, each counted once.
  Minutes(1);
  auto late = GameData::SaveOnlinePlayedTime(true);
  ASSERT_TRUE(RunUntilCompleted(late));
  EXPECT_EQ(Stored().playedTimeInSeconds, 300);
}

TEST_F(GameDataTest, SavingBeforeTheLoadIsLoggedAndDoesNothing) {
  lv::test::LogCapture log;
  // Nothing has been loaded, so there is no current game; the call still completes and only logs.
  auto task = GameData::SaveOnlinePlayedTime(false);
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_TRUE(log.Contains("Couldn't save online time!! Too early.."));
  EXPECT_EQ(server_->writes, 0);
}

TEST_F(GameDataTest, KeyValueChangesWriteTheWholeSaveObject) {
  Load();
  auto& map = StorageSaveManager::Instance();
  map.Save("tutorial_intro", true);
  // The changed key reaches the server on the next tick, inside the same stored object as the
  // played time.
  Tick();
  EXPECT_TRUE(map.HasKey("tutorial_intro"));
  SaveData stored = Stored();
  ASSERT_TRUE(stored.storageSaveData);
  EXPECT_TRUE(stored.storageSaveData->contains("tutorial_intro"));
  const int writes = server_->writes;
  // The key was never stored, so only the write counter can show what the delete did.
  map.DeleteKey("never_saved");
  Tick();
  EXPECT_EQ(server_->writes, writes + 1) << "deleting an absent key still writes";
}

}  // namespace
}  // namespace Lumaville
