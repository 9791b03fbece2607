// The leaderboard catalogue over the prototypes and the world's boards: which boards list now, by
// kind and order, the filter groups, stepping with wrap-around, the board remembered per kind
// across rebuilds, and the reads of the world's boards (the player among other accounts).
#include "event/leaderboard/leaderboard_manager.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/settings/client_world_fixture.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

using Records = std::optional<LeaderboardManager::RecordList>;

// Makes one prototype. A null date leaves that end of the period unset, which is different from an
// open period: the catalogue test expects such boards to be left out.
LeaderboardMasterData Board(std::string id, std::string group, const char* startAt, const char* endAt) {
  LeaderboardMasterData data(id);
  data.group = std::move(group);
  data.unit = "Score";
  if (startAt != nullptr) data.startAt = lv::DateTimeOffset::Parse(startAt);
  if (endAt != nullptr) data.endAt = lv::DateTimeOffset::Parse(endAt);
  // Searching backwards from position 0 can match at the very start only, so this is a prefix
  // test: rank_a becomes a leaderboard and tour1 a tournament.
  data.isLeaderboard = id.rfind("rank", 0) == 0;
  return data;
}

// The period from kOpen to kClose contains the fixture's server time of 2026-12-27, so a board
// with both dates is listed unless a test moves the clock.
constexpr const char* kOpen = "2026-01-01T00:00:00+07:00";
constexpr const char* kClose = "2099-12-31T23:59:59+07:00";

class LeaderboardManagerTest : public ClientWorldFixture {
 protected:
  // The clock is fixed before any test initialises the manager, because the listing depends on it.
  // Both languages get the same texts, so the expected names hold whichever of the two is active.
  LeaderboardManagerTest() {
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    for (auto language : {lv::engine::SystemLanguage::Thai, lv::engine::SystemLanguage::English}) {
      LocalizationSystem::SetTable(language, LocalizationType::Leaderboard,
                                   {{"rank_a_name", "Levels"}, {"rank_a_desc", "The highest levels"}});
    }
  }
  // The prototypes and the manager are reached through process-wide instances. Without this reset,
  // boards and remembered choices would leak into the next test.
  void TearDown() override {
    Prototypes().reset();
    LeaderboardManager::ResetForTests();
    ClientWorldFixture::TearDown();
  }
  // Returns a reference to the database's own list, so assigning to it replaces what the manager
  // reads at its next Initialize or Reintialize.
  static std::optional<std::vector<LeaderboardMasterData>>& Prototypes() {
    return GameDatabase::Instance().LeaderboardDataContainer().LeaderboardMasterDatas;
  }
  static LeaderboardManager& Manager() { return LeaderboardManager::Instance(); }
  // Writes a board as id#order, for example rank_b#2, so one comparison checks which boards are
  // listed, their sequence and their numbering.
  static std::vector<std::string> Ids(const NakamaLeaderboardGroup& group) {
    std::vector<std::string> ids;
    for (const auto& [id, board] : group.leaderboards) ids.push_back(id + "#" + std::to_string(board.order));
    return ids;
  }
  std::string CurrentId() const {
    return Manager().GetCurrentLeaderboard() ? Manager().GetCurrentLeaderboard()->id : std::string("none");
  }
  // Three tournaments on the world, each with one record of the player.
  void ThreeTournaments() {
    // A leaderboard is added beside the three tournaments, so stepping through the tournaments
    // would show if it strayed into the other kind.
    Prototypes() = std::vector<LeaderboardMasterData>{Board("tour1", "", kOpen, kClose), Board("tour2", "", kOpen, kClose),
                                                      Board("tour3", "club", kOpen, kClose), Board("rank_a", "personal", kOpen, kClose)};
    for (int i = 1; i <= 3; ++i) {
      const std::string id = "tour" + std::to_string(i);
      server.CreateLeaderboard(id);
      // The scores are 10, 20 and 30, so the score read back tells which board answered: 20 can
      // only come from tour2.
      server.AdminWriteLeaderboardRecord(id, session.UserId, 10 * i, 0, "{}");
    }
    Manager().Initialize();
  }
};

TEST_F(LeaderboardManagerTest, TheCatalogueListsTheBoardsInTheirPeriodByKindFilterAndOrder) {
  // Of these nine, two lack a date, tour_ended closed in 2024 and rank_later opens five days after
  // the server time. Three leaderboards and two tournaments remain, and the order numbers count
  // from 1 within each kind.
  Prototypes() = std::vector<LeaderboardMasterData>{
      Board("rank_a", "personal", kOpen, kClose),
      Board("tour1", "club", kOpen, kClose),
      Board("rank_unset_end", "personal", kOpen, nullptr),
      Board("rank_unset", "club", nullptr, nullptr),
      Board("rank_b", "club", kOpen, kClose),
      Board("tour_ended", "", "2024-06-01T10:00:00+07:00", "2024-06-30T23:59:59+07:00"),
      Board("rank_later", "club", "2027-01-01T00:00:00+07:00", kClose),
      Board("rank_nogroup", "", kOpen, kClose),
      Board("tour2", "", kOpen, kClose),
  };
  Manager().Initialize();
  EXPECT_EQ(Ids(Manager().leaderboardGroup), (std::vector<std::string>{"rank_a#1", "rank_b#2", "rank_nogroup#3"}));
  EXPECT_EQ(Ids(Manager().tournamentGroup), (std::vector<std::string>{"tour1#1", "tour2#2"}));
  ASSERT_EQ(Manager().tournamentBoardList.size(), 2u);
  EXPECT_EQ(Manager().tournamentBoardList[1].id, "tour2");
  EXPECT_TRUE(Manager().HasTournamentBoard());
  const std::optional<NakamaLeaderboard> levels = Manager().leaderboardGroup.GetLeaderboardById("rank_a");
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->name, "Levels");
  EXPECT_EQ(levels->description, "The highest levels");
  EXPECT_EQ(levels->unit, "Score");

  // A filter narrows the leaderboard kind only; a group no board has empties it.
  Manager().SelectLeaderboardSortItem(LeaderboardSortType::Club);
  // The order is given anew after filtering: rank_b was number 2 in the full list and is number 1
  // here.
  EXPECT_EQ(Ids(Manager().leaderboardGroup), (std::vector<std::string>{"rank_b#1"}));
  EXPECT_EQ(Ids(Manager().tournamentGroup), (std::vector<std::string>{"tour1#1", "tour2#2"}));
  Manager().SelectLeaderboardSortItem(LeaderboardSortType::Arcade);
  EXPECT_TRUE(Manager().leaderBoardList.empty());
  // With an empty list the reader must return no value, and it must not leave a current board
  // behind.
  EXPECT_FALSE(Await(Manager().GetDefaultLeaderboardAsync(true)));
  EXPECT_EQ(CurrentId(), "none");
  // The rebuild also drops the filter, so the three leaderboards are back without another
  // selection.
  Manager().Reintialize();
  EXPECT_EQ(Manager().leaderBoardList.size(), 3u);

  // No board within its period: both kinds empty, every reader none.
  TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2025-06-01T12:00:00+07:00"));
  // The new time is taken into account by rebuilding. June 2025 lies before kOpen and after the
  // end of tour_ended, so none of the nine boards qualifies.
  Manager().Reintialize();
  EXPECT_FALSE(Manager().HasTournamentBoard());
  EXPECT_TRUE(Manager().leaderBoardList.empty());
  for (bool kind : {true, false}) {
    EXPECT_FALSE(Await(Manager().GetDefaultLeaderboardAsync(kind)));
    EXPECT_FALSE(Await(Manager().GetNextLeaderboardAsync(kind)));
    EXPECT_FALSE(Await(Manager().GetPreviousLeaderboardAsync(kind)));
    EXPECT_FALSE(Await(Manager().GetCurrentBeforeSwapAsyn(kind)));
  }
}

TEST_F(LeaderboardManagerTest, StepsWrapAroundAndEachKindReturnsToItsRememberedBoard) {
  ThreeTournaments();
  // The flag chooses the kind: true for the leaderboards, false for the tournaments. The default
  // is the first board listed, here tour1.
  const Records first = Await(Manager().GetDefaultLeaderboardAsync(false));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->Records.size(), 1u);
  EXPECT_EQ(first->Records[0].Score, 10);
  EXPECT_EQ(CurrentId(), "tour1");

  // Previous from the first is the last; next from the last is the first.
  const Records last = Await(Manager().GetPreviousLeaderboardAsync(false));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->Records[0].Score, 30);
  EXPECT_EQ(CurrentId(), "tour3");
  EXPECT_TRUE(Await(Manager().GetNextLeaderboardAsync(false)));
  EXPECT_EQ(CurrentId(), "tour1");
  EXPECT_TRUE(Await(Manager().GetNextLeaderboardAsync(false)));
  EXPECT_EQ(CurrentId(), "tour2");
  // The remembered board is kept per kind under the same flag, so false holds the tournament
  // reached last.
  EXPECT_EQ(Manager().currentBoardMap.at(false).id, "tour2");

  // A rebuild drops the current board but not the remembered one, which is looked up again.
  Manager().Reintialize();
  EXPECT_EQ(CurrentId(), "none");
  // With no current board there is nothing to step from, so the answer is none rather than the
  // first board.
  EXPECT_FALSE(Await(Manager().GetNextLeaderboardAsync(false)));
  // Finds tour2 again through the remembered entry and makes it current, which the score of 20
  // confirms.
  const Records back = Await(Manager().GetCurrentBeforeSwapAsyn(false));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Records[0].Score, 20);
  EXPECT_EQ(CurrentId(), "tour2");

  // A remembered board no longer listed gives none and is logged.
  lv::test::LogCapture log;
  // This board is in no prototype, so the lookup has to fail. The fields are id, name,
  // description, unit and order.
  Manager().SetCurrentBoard(true, NakamaLeaderboard{"rank_gone", "Gone", "", "Score", 4});
  EXPECT_FALSE(Await(Manager().GetCurrentBeforeSwapAsyn(true)));
  // The failed lookup must also clear the current board, or the manager would go on pointing at
  // one that is not listed.
  EXPECT_EQ(CurrentId(), "none");
  EXPECT_EQ(log.Count("Cannot find leaderboard wth id: rank_gone"), 1);
  // The initialisation forgets every remembered board.
  Manager().Initialize();
  EXPECT_TRUE(Manager().currentBoardMap.empty());
}

TEST_F(LeaderboardManagerTest, TheWorldsLevelBoardRanksThePlayerAmongOtherAccounts) {
  // The rivals score 5 and 6, so both stand above the player's 1 and the list reads rival1,
  // rival0, player. The player's record is not written by this test.
  for (int i = 0; i < 2; ++i) {
    const auto other = server.AuthenticateCustom("custom-rival" + std::to_string(i), "rival" + std::to_string(i), true, {});
    world->SetUpAccount(other.UserId);
    server.AdminWriteLeaderboardRecord("rank_level", other.UserId, 5 + i, 0, R"({"career":"chef","gender":1})");
  }
  Prototypes() = std::vector<LeaderboardMasterData>{Board("rank_level", "personal", kOpen, kClose)};
  Manager().Initialize();
  const Records board = Await(Manager().GetDefaultLeaderboardAsync(true));
  ASSERT_TRUE(board);
  ASSERT_EQ(board->Records.size(), 3u);
  EXPECT_EQ(board->Records[0].Username, "rival1");
  EXPECT_EQ(board->Records[0].Score, 6);
  EXPECT_EQ(board->Records[2].OwnerId, session.UserId);
  EXPECT_EQ(board->Records[2].Score, 1);
  // The player's own record must carry metadata too, as the rivals' records do.
  EXPECT_NE(board->Records[2].Metadata.find("\"gender\""), std::string::npos);

  // The player's record comes back in OwnerRecords, apart from the ranked list in Records. Ranks
  // count from 1, so the last of three is rank 3.
  const Records own = Await(Manager().GetOwnerRecordAsync(*Manager().GetCurrentLeaderboard()));
  ASSERT_TRUE(own);
  ASSERT_EQ(own->OwnerRecords.size(), 1u);
  EXPECT_EQ(own->OwnerRecords[0].Rank, 3);
  // The world writes the level board itself: the client's write is refused.
  EXPECT_FALSE(Await(Manager().SubmitScoreAsync(*Manager().GetCurrentLeaderboard(), 99)));
}

}  // namespace
}  // namespace Lumaville::test
