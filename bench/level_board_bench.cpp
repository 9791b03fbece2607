// The CPU of one player-record write (what "update_profile" writes once it has read the record:
// the record, the account's metadata and the level board "rank_level") with 50, 10,000 and
// 100,000 other players on the level board, the writer in the middle of it; the world in memory,
// with no store (the seeded board is kept in the temporary folder for the next run). A write's
// rank follows the board's own order, so its cost grows with the log of the board, not its size.
// Beside it the board's two reads at the same sizes: a page of 20 from the middle of the board
// (by the cursor of the page before it) and the window of 20 around the writer, each located in
// the board's order, so that neither sorts the board.
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/debug.hpp"
#include "server/player_records.hpp"
#include "services/gameserver/local_server.hpp"

namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

constexpr const char* kBoard = "rank_level";
constexpr int kPage = 20;

// The level board with `others` players on it, seeded once and kept in a state file beside the
// benchmark's runs, so that a world that ranks a write with a pass over the board reads the same
// board instead of seeding it.
void SeedLevelBoard(gs::LocalServer& server, int others) {
  const std::filesystem::path seeded =
      std::filesystem::temp_directory_path() / ("lv_level_board_bench_" + std::to_string(others) + ".json");
  if (std::filesystem::exists(seeded) && server.LoadFromFile(seeded)) return;
  server.CreateLeaderboard(kBoard, gs::LeaderboardSortOrder::Descending, gs::LeaderboardOperator::Set, true);
  std::mt19937 random(7);
  gs::LocalServer::Transaction seeding(server);
  for (int i = 0; i < others; ++i) {
    const gs::Session player =
        server.AuthenticateCustom("level-board-player-" + std::to_string(i), std::nullopt, true, {});
    server.AdminWriteLeaderboardRecord(kBoard, player.UserId, 1 + static_cast<std::int64_t>(random() % 100),
                                       static_cast<std::int64_t>(random() % 1000), R"({"career":"","gender":0})");
  }
  seeding.Commit();
  server.SaveToFile(seeded);
}

// The writer's player record at level 50 with the given exp.
json::object WriterInfo(std::int64_t exp) {
  return {{"profile", json::object{{"gender", 1}}},
          {"career", "car_0001"},
          {"baseLevel", json::object{{"level", 50}, {"exp", exp}}}};
}

// The world of a benchmark: the seeded board of `others` players and the writer signed in (the
// console quiet meanwhile).
struct SeededBoard {
  explicit SeededBoard(int others) {
    lv::engine::Debug::SetConsoleEnabled(false);
    SeedLevelBoard(server, others);
    writer = server.AuthenticateCustom("level-board-writer", std::nullopt, true, {});
  }
  gs::LocalServer server;
  gs::Session writer;
};

void BM_PlayerRecordWriteOnLevelBoard(benchmark::State& state) {
  const int others = static_cast<int>(state.range(0));
  SeededBoard world(others);
  gs::LocalServer& server = world.server;
  const gs::Session& writer = world.writer;
  Lumaville::Server::PlayerRecords records(server);
  json::object info = WriterInfo(0);
  std::int64_t exp = 0;
  for (auto _ : state) {
    // A new exp each time: the record moves on the board and is ranked again.
    info["baseLevel"].as_object()["exp"] = ++exp;
    benchmark::DoNotOptimize(records.Write(writer.UserId, info));
  }
  state.counters["board"] = static_cast<double>(others + 1);
}
BENCHMARK(BM_PlayerRecordWriteOnLevelBoard)
    ->ArgName("others")
    ->Arg(50)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

// A page of 20 from the middle of the board: the page after the one the window around the writer
// (at level 50, in the middle of the seeded levels) shows, read by that window's next cursor.
void BM_PageOfLevelBoard(benchmark::State& state) {
  const int others = static_cast<int>(state.range(0));
  SeededBoard world(others);
  gs::LocalServer& server = world.server;
  const gs::Session& writer = world.writer;
  Lumaville::Server::PlayerRecords(server).Write(writer.UserId, WriterInfo(1));
  const std::string cursor = server.ListLeaderboardRecordsAroundOwner(writer, kBoard, writer.UserId, kPage).NextCursor;
  for (auto _ : state) {
    benchmark::DoNotOptimize(server.ListLeaderboardRecords(writer, kBoard, {}, kPage, cursor));
  }
  state.counters["board"] = static_cast<double>(others + 1);
}
BENCHMARK(BM_PageOfLevelBoard)->ArgName("others")->Arg(50)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The window of 20 around the writer in the middle of the board.
void BM_WindowAroundOwnerOnLevelBoard(benchmark::State& state) {
  const int others = static_cast<int>(state.range(0));
  SeededBoard world(others);
  gs::LocalServer& server = world.server;
  const gs::Session& writer = world.writer;
  Lumaville::Server::PlayerRecords(server).Write(writer.UserId, WriterInfo(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(server.ListLeaderboardRecordsAroundOwner(writer, kBoard, writer.UserId, kPage));
  }
  state.counters["board"] = static_cast<double>(others + 1);
}
BENCHMARK(BM_WindowAroundOwnerOnLevelBoard)
    ->ArgName("others")
    ->Arg(50)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
