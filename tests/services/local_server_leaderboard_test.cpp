// LocalServer leaderboards: order and ranks, the three operators, pages both ways, owner records
// and the window around an owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "local_server_fixture.hpp"
#include "services/gameserver/local_server_admin_calls.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::LocalServerTest;

class LeaderboardTest : public LocalServerTest {
 protected:
  std::vector<Session> players;
  void MakePlayers(int n) {
    for (int i = 0; i < n; ++i) {
      players.push_back(SignIn("firebase-uid-p" + std::to_string(i), "P" + std::to_string(i)));
    }
  }
  std::vector<std::string> Names(const std::vector<LeaderboardRecord>& records) {
    std::vector<std::string> out;
    for (auto& r : records) out.push_back(r.Username + ":" + std::to_string(r.Rank));
    return out;
  }
};

TEST_F(LeaderboardTest, RanksFollowSortOrderWithTiesToWhoeverScoredFirst) {
  MakePlayers(4);
  ASSERT_TRUE(server.CreateLeaderboard("weekly"));
  EXPECT_FALSE(server.CreateLeaderboard("weekly", LeaderboardSortOrder::Ascending));  // kept as is
  server.WriteLeaderboardRecord(players[0], "weekly", 50, 0, "");
  server.WriteLeaderboardRecord(players[1], "weekly", 80, 0, "");
  now += 5;
  server.WriteLeaderboardRecord(players[2], "weekly", 50, 0, "");  // ties P0, later
  server.WriteLeaderboardRecord(players[3], "weekly", 50, 7, R"({"fish":"tuna"})");
  auto list = server.ListLeaderboardRecords(players[0], "weekly", {}, 10, "");
  EXPECT_EQ(Names(list.Records), (std::vector<std::string>{"P1:1", "P3:2", "P0:3", "P2:4"}));
  EXPECT_EQ(list.Records[1].Metadata, R"({"fish":"tuna"})");
  EXPECT_EQ(list.Records[1].LeaderboardId, "weekly");
  EXPECT_EQ(list.NextCursor, "");
  EXPECT_EQ(list.PrevCursor, "");

  server.CreateLeaderboard("fastest", LeaderboardSortOrder::Ascending);
  server.WriteLeaderboardRecord(players[0], "fastest", 30, 0, "");
  server.WriteLeaderboardRecord(players[1], "fastest", 20, 0, "");
  EXPECT_EQ(Names(server.ListLeaderboardRecords(players[0], "fastest", {}, 10, "").Records),
            (std::vector<std::string>{"P1:1", "P0:2"}));
}

// The rank a write answers is the place the listing gives the record, ties, both orders and a set
// of the values held (which changes nothing) included.
TEST_F(LeaderboardTest, AWriteAnswersTheRankTheListingGivesIt) {
  MakePlayers(5);
  struct Write {
    int player;
    std::int64_t score;
    std::int64_t subscore;
  };
  const std::vector<Write> writes = {{0, 50, 0}, {1, 80, 0}, {2, 50, 0}, {3, 50, 7}, {4, 10, 0},
                                     {2, 50, 0}, {0, 90, 1}, {4, 50, 7}, {1, 80, 0}, {3, 10, 0}};
  for (const auto order : {LeaderboardSortOrder::Descending, LeaderboardSortOrder::Ascending}) {
    const std::string board = order == LeaderboardSortOrder::Descending ? "high" : "low";
    server.CreateLeaderboard(board, order, LeaderboardOperator::Set, true);
    for (std::size_t i = 0; i < writes.size(); ++i) {
      const Write& w = writes[i];
      const std::string& owner = players[w.player].UserId;
      const LeaderboardRecord written = server.AdminWriteLeaderboardRecord(board, owner, w.score, w.subscore, "");
      const auto listed = server.ListLeaderboardRecords(players[0], board, {owner}, 10, "").OwnerRecords;
      ASSERT_EQ(listed.size(), 1u);
      EXPECT_EQ(written.Rank, listed[0].Rank) << board << ", write " << i;
      now += 1;
    }
  }
}

TEST_F(LeaderboardTest, OperatorsDecideHowAScoreMeetsTheStoredOne) {
  MakePlayers(1);
  server.CreateLeaderboard("best", LeaderboardSortOrder::Descending, LeaderboardOperator::Best);
  server.CreateLeaderboard("set", LeaderboardSortOrder::Descending, LeaderboardOperator::Set);
  server.CreateLeaderboard("incr", LeaderboardSortOrder::Descending,
                           LeaderboardOperator::Increment);
  server.CreateLeaderboard("low", LeaderboardSortOrder::Ascending, LeaderboardOperator::Best);
  for (std::int64_t score : {40, 70, 10}) {
    for (auto board : {"best", "set", "incr", "low"}) {
      server.WriteLeaderboardRecord(players[0], board, score, 1, "");
    }
  }
  auto score = [&](const char* board) {
    auto r =
        server.ListLeaderboardRecords(players[0], board, {players[0].UserId}, 0, "").OwnerRecords;
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? -1 : r[0].Score;
  };
  EXPECT_EQ(score("best"), 70);
  EXPECT_EQ(score("set"), 10);
  EXPECT_EQ(score("incr"), 120);
  EXPECT_EQ(score("low"), 10);
  auto r = server.WriteLeaderboardRecord(players[0], "incr", 1, 0, "");
  EXPECT_EQ(r.Score, 121);
  EXPECT_EQ(r.Subscore, 3);
  EXPECT_EQ(r.NumScore, 4);
  EXPECT_EQ(r.Rank, 1);
  ExpectApiError([&] { server.WriteLeaderboardRecord(players[0], "incr", INT64_MAX, 0, ""); },
                 GrpcCode::OutOfRange, "out of range");
}

TEST_F(LeaderboardTest, PagesForwardAndBackWithCursorsAndOwnerRecords) {
  MakePlayers(7);
  server.CreateLeaderboard("board");
  for (int i = 0; i < 7; ++i) server.WriteLeaderboardRecord(players[i], "board", 100 - i, 0, "");

  auto p1 = server.ListLeaderboardRecords(players[0], "board", {players[6].UserId}, 3, "");
  EXPECT_EQ(Names(p1.Records), (std::vector<std::string>{"P0:1", "P1:2", "P2:3"}));
  EXPECT_EQ(p1.PrevCursor, "");
  ASSERT_FALSE(p1.NextCursor.empty());
  ASSERT_EQ(p1.OwnerRecords.size(), 1u);
  EXPECT_EQ(p1.OwnerRecords[0].Rank, 7);

  auto p2 = server.ListLeaderboardRecords(players[0], "board", {}, 3, p1.NextCursor);
  EXPECT_EQ(Names(p2.Records), (std::vector<std::string>{"P3:4", "P4:5", "P5:6"}));
  auto p3 = server.ListLeaderboardRecords(players[0], "board", {}, 3, p2.NextCursor);
  EXPECT_EQ(Names(p3.Records), (std::vector<std::string>{"P6:7"}));
  EXPECT_EQ(p3.NextCursor, "");
  auto back = server.ListLeaderboardRecords(players[0], "board", {}, 3, p3.PrevCursor);
  EXPECT_EQ(Names(back.Records), Names(p2.Records));
  auto front = server.ListLeaderboardRecords(players[0], "board", {}, 3, back.PrevCursor);
  EXPECT_EQ(Names(front.Records), Names(p1.Records));

  ExpectApiError([&] { server.ListLeaderboardRecords(players[0], "board", {}, 3, "bogus"); },
                 GrpcCode::InvalidArgument, "Malformed cursor");
  ExpectApiError([&] { server.ListLeaderboardRecords(players[0], "nope", {}, 3, ""); },
                 GrpcCode::NotFound, "Leaderboard not found.");
}

TEST_F(LeaderboardTest, AroundOwnerCentresOnTheOwnerAndClampsAtTheEdges) {
  MakePlayers(9);
  server.CreateLeaderboard("board");
  for (int i = 0; i < 9; ++i) server.WriteLeaderboardRecord(players[i], "board", 100 - i, 0, "");
  auto around = [&](int who, int limit) {
    return server.ListLeaderboardRecordsAroundOwner(players[0], "board", players[who].UserId,
                                                    limit);
  };
  EXPECT_EQ(Names(around(4, 3).Records), (std::vector<std::string>{"P3:4", "P4:5", "P5:6"}));
  EXPECT_EQ(Names(around(0, 3).Records), (std::vector<std::string>{"P0:1", "P1:2", "P2:3"}));
  EXPECT_EQ(Names(around(8, 3).Records), (std::vector<std::string>{"P6:7", "P7:8", "P8:9"}));
  auto middle = around(4, 3);
  EXPECT_FALSE(middle.NextCursor.empty());
  EXPECT_FALSE(middle.PrevCursor.empty());
  ASSERT_EQ(middle.OwnerRecords.size(), 1u);
  EXPECT_EQ(middle.OwnerRecords[0].Rank, 5);
  // Empty owner = the caller.
  EXPECT_EQ(server.ListLeaderboardRecordsAroundOwner(players[8], "board", "", 1).Records[0].Rank,
            9);

  auto stranger = SignIn("firebase-uid-none");
  EXPECT_TRUE(server.ListLeaderboardRecordsAroundOwner(stranger, "board", stranger.UserId, 3)
                  .Records.empty());
}

TEST_F(LeaderboardTest, AuthoritativeBoardTakesServerWritesOnly) {
  MakePlayers(1);
  server.CreateLeaderboard("tour0001", LeaderboardSortOrder::Descending,
                           LeaderboardOperator::Increment, true);
  ExpectApiError([&] { server.WriteLeaderboardRecord(players[0], "tour0001", 5, 0, ""); },
                 GrpcCode::PermissionDenied, "authoritative");
  // The server writes for a user, and for a club (a group) as the owner.
  auto club = server.CreateGroup(players[0], {.Name = "Club:Tour"});
  server.AdminWriteLeaderboardRecord("tour0001", players[0].UserId, 5, 0, "");
  auto clubRecord = server.AdminWriteLeaderboardRecord("tour0001", club.Id, 9, 0, R"({"c":1})");
  EXPECT_EQ(clubRecord.Username, "Club:Tour");
  EXPECT_EQ(clubRecord.Rank, 1);
  auto list = server.ListLeaderboardRecords(players[0], "tour0001", {club.Id}, 1, "");
  ASSERT_EQ(list.OwnerRecords.size(), 1u);
  EXPECT_EQ(list.OwnerRecords[0].OwnerId, club.Id);
  EXPECT_EQ(list.OwnerRecords[0].Rank, 1);
  ExpectApiError([&] { server.WriteLeaderboardRecord(players[0], "tour0001", 1, 0, "[1]"); },
                 GrpcCode::PermissionDenied, "authoritative");
}

// The server side's write to a board it names with its settings: a missing board is made with them
// (kept when the write after it is refused), one there keeps its own, a bad ID is refused as the
// board's making refuses it.
TEST_F(LeaderboardTest, AServerSideWriteMakesAMissingBoardAndKeepsOneThere) {
  MakePlayers(2);
  ExpectApiError(
      [&] {
        AdminWriteBoardRecord(server, "", LeaderboardSortOrder::Ascending, LeaderboardOperator::Increment, true,
                              players[0].UserId, 1, 0, "{}");
      },
      GrpcCode::InvalidArgument, "Leaderboard ID must be 1-128 bytes.");

  const LeaderboardRecord first =
      AdminWriteBoardRecord(server, "laps", LeaderboardSortOrder::Ascending, LeaderboardOperator::Increment, true,
                            players[0].UserId, 5, 0, R"({"a":1})");
  EXPECT_EQ(first.Score, 5);
  EXPECT_EQ(first.Rank, 1);
  EXPECT_FALSE(server.CreateLeaderboard("laps"));
  ExpectApiError([&] { server.WriteLeaderboardRecord(players[0], "laps", 1, 0, ""); }, GrpcCode::PermissionDenied,
                 "authoritative");
  // The board's own settings stand: scores add up, and the lower ranks first.
  const LeaderboardRecord again = AdminWriteBoardRecord(server, "laps", LeaderboardSortOrder::Descending,
                                                        LeaderboardOperator::Set, false, players[0].UserId, 3, 0, "");
  EXPECT_EQ(again.Score, 8);
  AdminWriteBoardRecord(server, "laps", LeaderboardSortOrder::Descending, LeaderboardOperator::Set, false,
                        players[1].UserId, 2, 0, "");
  EXPECT_EQ(Names(server.ListLeaderboardRecords(players[0], "laps", {}, 10, "").Records),
            (std::vector<std::string>{"P1:1", "P0:2"}));

  // A refused write leaves a record there as it was, and a board it made.
  ExpectApiError(
      [&] {
        AdminWriteBoardRecord(server, "laps", LeaderboardSortOrder::Ascending, LeaderboardOperator::Increment, true,
                              players[0].UserId, 1, 0, "[1]");
      },
      GrpcCode::InvalidArgument, "Metadata must be a JSON object.");
  ExpectApiError(
      [&] {
        AdminWriteBoardRecord(server, "made", LeaderboardSortOrder::Ascending, LeaderboardOperator::Increment, true,
                              players[0].UserId, 1, 0, "[1]");
      },
      GrpcCode::InvalidArgument, "Metadata must be a JSON object.");
  EXPECT_EQ(server.ListLeaderboardRecords(players[0], "laps", {}, 10, "").Records.at(1).Score, 8);
  EXPECT_FALSE(server.CreateLeaderboard("made"));
  EXPECT_TRUE(server.ListLeaderboardRecords(players[0], "made", {}, 10, "").Records.empty());
}

TEST_F(LeaderboardTest, DeleteRemovesTheCallersRecord) {
  MakePlayers(2);
  server.CreateLeaderboard("board");
  server.WriteLeaderboardRecord(players[0], "board", 1, 0, "");
  server.WriteLeaderboardRecord(players[1], "board", 2, 0, "");
  server.DeleteLeaderboardRecord(players[1], "board");
  EXPECT_EQ(Names(server.ListLeaderboardRecords(players[0], "board", {}, 10, "").Records),
            (std::vector<std::string>{"P0:1"}));
  ExpectApiError([&] { server.WriteLeaderboardRecord(players[0], "board", 1, 0, "[1]"); },
                 GrpcCode::InvalidArgument, "Metadata must be a JSON object.");
}

// A board as the players see it: each owner's score pair and when it was reached, ranked by one
// pass over every record.
struct BoardModel {
  struct Entry {
    std::int64_t score, subscore;
    std::uint64_t reached;
  };
  LeaderboardSortOrder order;
  std::map<std::string, Entry> entries;
  std::uint64_t clock = 0;

  void Set(const std::string& owner, std::int64_t score, std::int64_t subscore) {
    auto it = entries.find(owner);
    if (it == entries.end() || it->second.score != score || it->second.subscore != subscore) {
      entries[owner] = {score, subscore, ++clock};
    }
  }
  bool Before(const Entry& a, const Entry& b) const {
    const bool desc = order == LeaderboardSortOrder::Descending;
    if (a.score != b.score) return desc ? a.score > b.score : a.score < b.score;
    if (a.subscore != b.subscore) return desc ? a.subscore > b.subscore : a.subscore < b.subscore;
    return a.reached < b.reached;
  }
  std::int64_t Rank(const std::string& owner) const {
    std::int64_t rank = 1;
    for (const auto& [other, entry] : entries) rank += other != owner && Before(entry, entries.at(owner));
    return rank;
  }
  std::string Leader() const {
    for (const auto& [owner, entry] : entries) {
      if (Rank(owner) == 1) return owner;
    }
    return "";
  }
  // The owners in the board's order, by a sort of the whole board.
  std::vector<std::string> Ranked() const {
    std::vector<std::string> out;
    for (const auto& [owner, entry] : entries) out.push_back(owner);
    std::sort(out.begin(), out.end(),
              [&](const std::string& a, const std::string& b) { return Before(entries.at(a), entries.at(b)); });
    return out;
  }
  // The number of owners that rank before a place, and of those that do not rank after it.
  std::size_t CountBefore(const Entry& place) const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return Before(e.second, place); }));
  }
  std::size_t CountNotAfter(const Entry& place) const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return !Before(place, e.second); }));
  }
};

// A cursor a listing answered, with the place in the board of the record it was made at.
struct HeldCursor {
  std::string cursor;
  bool next;
  BoardModel::Entry at;
};

// Every page of a board (each limit, from the first page on by the next cursors, and back by each
// page's previous cursor), every window around an owner and the pages of cursors kept from the
// board as it was before (their records since moved or removed) are those of a sort of the board.
// The cursors the board answers are added to `held`, a few of them in place of older ones.
void ExpectPagesAndWindows(LocalServer& from, const Session& caller, const std::string& board,
                           const BoardModel& expected, const std::string& when, std::vector<HeldCursor>& held,
                           std::mt19937& random) {
  const std::vector<std::string> ranked = expected.Ranked();
  const std::size_t n = ranked.size();
  // Expects the list to be the records at places [begin, end) with the cursors out of it, and
  // keeps those cursors.
  const auto expectPage = [&](const LeaderboardRecordList& list, std::size_t begin, std::size_t end,
                              const std::string& what) {
    end = std::min(end, n);
    begin = std::min(begin, end);
    ASSERT_EQ(list.Records.size(), end - begin) << when << ", " << what;
    for (std::size_t i = begin; i < end; ++i) {
      const LeaderboardRecord& r = list.Records[i - begin];
      const BoardModel::Entry& entry = expected.entries.at(ranked[i]);
      EXPECT_EQ(r.OwnerId, ranked[i]) << when << ", " << what << ", place " << i;
      EXPECT_EQ(r.Rank, static_cast<std::int64_t>(i) + 1) << when << ", " << what;
      EXPECT_EQ(r.Score, entry.score) << when << ", " << what;
      EXPECT_EQ(r.Subscore, entry.subscore) << when << ", " << what;
    }
    EXPECT_EQ(!list.NextCursor.empty(), end < n && end > begin) << when << ", " << what;
    EXPECT_EQ(!list.PrevCursor.empty(), begin > 0 && end > begin) << when << ", " << what;
    const auto keep = [&](const std::string& cursor, bool next, std::size_t place) {
      if (cursor.empty()) return;
      HeldCursor c{cursor, next, expected.entries.at(ranked[place])};
      if (held.size() < 48) {
        held.push_back(std::move(c));
      } else if (random() % 8 == 0) {
        held[random() % held.size()] = std::move(c);
      }
    };
    keep(list.NextCursor, true, end - 1);
    keep(list.PrevCursor, false, begin);
  };

  for (const int limit : {1, 2, 5, 100}) {
    const std::string pages = "pages of " + std::to_string(limit);
    auto size = static_cast<std::size_t>(limit);
    std::string cursor;
    std::size_t begin = 0;
    for (std::size_t walked = 0; walked <= n; ++walked) {
      const LeaderboardRecordList page = from.ListLeaderboardRecords(caller, board, {}, limit, cursor);
      expectPage(page, begin, begin + size, pages + " from " + std::to_string(begin));
      if (!page.PrevCursor.empty()) {
        expectPage(from.ListLeaderboardRecords(caller, board, {}, limit, page.PrevCursor),
                   begin > size ? begin - size : 0, begin, pages + " back from " + std::to_string(begin));
      }
      if (page.NextCursor.empty()) break;
      cursor = page.NextCursor;
      begin += size;
    }

    for (std::size_t at = 0; at < n; ++at) {
      const LeaderboardRecordList window = from.ListLeaderboardRecordsAroundOwner(caller, board, ranked[at], limit);
      std::size_t first = at > size / 2 ? at - size / 2 : 0;
      const std::size_t last = std::min(n, first + size);
      first = last > size ? last - size : 0;
      const std::string what = "window of " + std::to_string(limit) + " around " + std::to_string(at);
      expectPage(window, first, last, what);
      ASSERT_EQ(window.OwnerRecords.size(), 1u) << when << ", " << what;
      EXPECT_EQ(window.OwnerRecords[0].OwnerId, ranked[at]) << when << ", " << what;
      EXPECT_EQ(window.OwnerRecords[0].Rank, static_cast<std::int64_t>(at) + 1) << when << ", " << what;
    }
  }

  const std::vector<HeldCursor> before = held;
  for (std::size_t i = 0; i < before.size(); ++i) {
    for (const int limit : {1, 3}) {
      const auto size = static_cast<std::size_t>(limit);
      const LeaderboardRecordList page = from.ListLeaderboardRecords(caller, board, {}, limit, before[i].cursor);
      const std::string what = "kept cursor " + std::to_string(i) + " (" + (before[i].next ? "next" : "prev") +
                               ") with " + std::to_string(limit);
      if (before[i].next) {
        const std::size_t begin = expected.CountNotAfter(before[i].at);
        expectPage(page, begin, begin + size, what);
      } else {
        const std::size_t end = expected.CountBefore(before[i].at);
        expectPage(page, end > size ? end - size : 0, end, what);
      }
    }
  }
}

// Random writes, removals and transactions taken back over boards of both orders, with few score
// values so that ties are common: every write answers the rank the pass over the board gives, the
// listing's leader and owners' ranks stay the model's, and so do its pages and windows, also once
// the world is read back from its file.
TEST_F(LeaderboardTest, RanksOfWritesRemovalsAndTakenBackChangesAreThoseOfAPassOverTheBoard) {
  MakePlayers(40);
  std::mt19937 random(20270103);
  std::mt19937 keeping(7);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "ranked_boards.json";
  for (const auto order : {LeaderboardSortOrder::Descending, LeaderboardSortOrder::Ascending}) {
    const std::string board = order == LeaderboardSortOrder::Descending ? "high" : "low";
    server.CreateLeaderboard(board, order, LeaderboardOperator::Set, false);
    BoardModel model{order, {}};
    std::vector<HeldCursor> held;
    const auto expectListing = [&](LocalServer& from, const BoardModel& expected, const std::string& when) {
      // Every player asked for, one twice: those with a record, once each and in the order asked.
      std::vector<std::string> owners, holding;
      for (const Session& player : players) owners.push_back(player.UserId);
      owners.push_back(players[0].UserId);
      for (const Session& player : players) {
        if (expected.entries.count(player.UserId)) holding.push_back(player.UserId);
      }
      const auto list = from.ListLeaderboardRecords(players[0], board, owners, 1, "");
      ASSERT_EQ(list.OwnerRecords.size(), holding.size()) << when;
      for (std::size_t i = 0; i < holding.size(); ++i) {
        EXPECT_EQ(list.OwnerRecords[i].OwnerId, holding[i]) << when;
        EXPECT_EQ(list.OwnerRecords[i].Rank, expected.Rank(holding[i])) << when;
      }
      ExpectPagesAndWindows(from, players[0], board, expected, when, held, keeping);
      for (const Session& player : players) {
        if (expected.entries.count(player.UserId)) continue;
        EXPECT_TRUE(from.ListLeaderboardRecordsAroundOwner(players[0], board, player.UserId, 5).Records.empty())
            << when;
      }
      if (expected.entries.empty()) return;
      ASSERT_EQ(list.Records.size(), 1u) << when;
      EXPECT_EQ(list.Records[0].OwnerId, expected.Leader()) << when;
    };
    const auto change = [&](BoardModel& into, int step) {
      const int player = pick(static_cast<int>(players.size()));
      const std::string& owner = players[player].UserId;
      if (pick(5) == 0) {
        server.DeleteLeaderboardRecord(players[player], board);
        into.entries.erase(owner);
        return;
      }
      const std::int64_t score = pick(6) - 2, subscore = pick(3);
      const LeaderboardRecord written = server.WriteLeaderboardRecord(players[player], board, score, subscore, "");
      into.Set(owner, score, subscore);
      EXPECT_EQ(written.Rank, into.Rank(owner)) << board << ", step " << step;
    };
    for (int step = 0; step < 400; ++step) {
      if (pick(8) == 0) {
        // A few changes in one transaction, then taken back: the board is as it was before it.
        BoardModel inside = model;
        {
          LocalServer::Transaction transaction(server);
          for (int i = 0, n = 1 + pick(4); i < n; ++i) change(inside, step);
          transaction.Rollback();
        }
        expectListing(server, model, board + ", taken back at step " + std::to_string(step));
      } else {
        change(model, step);
        if (step % 20 == 0) expectListing(server, model, board + ", at step " + std::to_string(step));
      }
      now += pick(2);
    }
    expectListing(server, model, board + ", at the end");
    server.SaveToFile(file);
    LocalServer read;
    read.SetClock([this] { return now; });
    ASSERT_TRUE(read.LoadFromFile(file));
    expectListing(read, model, board + ", read back");
    // A write to the board read back ranks as the pass does.
    const std::string& owner = players[0].UserId;
    const LeaderboardRecord written = read.WriteLeaderboardRecord(players[0], board, 3, 5, "");
    model.Set(owner, 3, 5);
    EXPECT_EQ(written.Rank, model.Rank(owner));
  }
  std::filesystem::remove(file);
}

}  // namespace
