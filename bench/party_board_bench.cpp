// The party-game board turning an answer of 100 open matches into boxes. The client runs its own
// start-up road to the HUD against the embedded world (every question taking its default, the
// engine on a virtual clock); 100 other players, each signed in with a socket of its own, make a
// room and stay in it. A round is the board's refresh until each of the 100 boxes shows its texts:
// the list read, the boxes taken and filled, and each box's two reads of its host (the record and
// the name) over the client's request road. "round_ms" is the wall time of a round (the median of
// the rounds, with its lowest and highest), "round_cpu_ms" the CPU of the whole process in it and
// "frames" the frames of 1/60 s it took. The rounds run in a process of their own.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/json.hpp>

#include "driver/client_road.hpp"
#include "driver/client_text_view.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "answered_frames.hpp"
#include "client_process.hpp"
#include "process_cpu.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_board.hpp"
#include "games/party/party_game_match_box.hpp"
#include "raw_parse.hpp"
#include "server/world.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/socket.hpp"

namespace {

namespace gs = lv::services::gameserver;

constexpr int kMatches = 100;
constexpr int kRounds = 7;
// Three figures a round: wall ms, CPU ms, frames.
constexpr int kFigures = 3;

bool EveryBoxFilled(const Lumaville::PrivateGameBoardPanel& board) {
  const std::vector<Lumaville::MatchBox*> boxes = board.Boxes();
  if (board.IsRefreshing() || boxes.size() != static_cast<std::size_t>(kMatches)) return false;
  return std::all_of(boxes.begin(), boxes.end(), [](const Lumaville::MatchBox* box) { return !box->memberText.text().empty(); });
}

// The road to the HUD, the rooms, then the rounds; `figures` gets kFigures numbers a round.
void BoardRounds(lv::bench::ClientProcess& process, std::vector<double>& figures) {
  Lumaville::LocalWorld& world = process.world;
  lv::bench::AnsweredFrames frame(process);
  if (!frame.ToTheHud()) {
    std::fprintf(stderr, "board bench: the client did not reach the HUD\n");
    return;
  }

  gs::Client client{"http", "127.0.0.1", 7350, "defaultkey", world.Server()};
  std::vector<std::shared_ptr<gs::ISocket>> sockets;
  for (int i = 0; i < kMatches; ++i) {
    const std::string guest = world.Identity().ServeSignInAnonymously().user.userId;
    const gs::Session host = world.Server().AuthenticateCustom(guest, "host" + std::to_string(i), true, {},
                                                               world.Identity().ServeIdToken(guest));
    world.Game().SetUpAccount(host.UserId);
    const std::string procedure = i % 2 == 0 ? "party_game_create_kkr" : "party_game_create_hideandseek";
    const gs::Rpc made = world.Server().CallRpc(
        host, procedure,
        R"({"ghostType":"ghost_022","difficulty":)" + std::to_string(1 + i % 6) + R"(,"matchName":"Room )" + std::to_string(i) +
            R"(","maxPlayer":)" + (i % 2 == 0 ? "4" : "6") + "}");
    const boost::json::value envelope = boost::json::parse(made.Payload);
    if (!envelope.at("ok").as_bool()) {
      std::fprintf(stderr, "board bench: a room was refused: %s\n", made.Payload.c_str());
      return;
    }
    const std::string matchId(envelope.at("data").at("matchId").as_string());
    auto socket = gs::NewSocket(client, true);
    socket->ConnectAsync(host).GetResult();
    (void)socket->JoinMatchAsync(matchId).GetResult();
    sockets.push_back(std::move(socket));
  }

  lv::engine::GameObject* boardObject = Lumaville::PrivateGameBoardPanel::BuildTemplate();
  auto* board = boardObject->GetComponent<Lumaville::PrivateGameBoardPanel>();
  board->WhenOpen();
  // The first read, and the hosts' records the boxes ask for, before the rounds.
  for (int i = 0; i < 20000 && !EveryBoxFilled(*board); ++i) frame();
  if (EveryBoxFilled(*board)) {
    for (int round = 0; round < kRounds; ++round) {
      for (Lumaville::MatchBox* box : board->Boxes()) box->memberText.SetText("");
      const double cpuBefore = lv::bench::ProcessCpuSeconds();
      const auto before = std::chrono::steady_clock::now();
      board->Refresh();
      int frames = 0;
      for (; frames < 20000 && !EveryBoxFilled(*board); ++frames) frame();
      const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - before;
      if (!EveryBoxFilled(*board)) break;
      figures.push_back(wall.count());
      figures.push_back((lv::bench::ProcessCpuSeconds() - cpuBefore) * 1e3);
      figures.push_back(frames);
    }
  }
  board->WhenClose();
  lv::engine::GameObject::DestroyImmediate(boardObject);
  for (auto& socket : sockets) socket->CloseAsync().GetResult();
  process.LeaveScenes();
}

std::vector<double> BoardFigures() {
  std::vector<double> figures;
  std::string pattern = (std::filesystem::temp_directory_path() / "lumaville-board-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return figures;
  const std::filesystem::path folder = pattern;
  {
    lv::bench::ClientProcess process({folder, true, true});
    BoardRounds(process, figures);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return figures;
}

void BM_PartyBoardHundredMatches(benchmark::State& state) {
  std::vector<double> wall;
  std::vector<double> cpu;
  std::vector<double> frames;
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) break;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      const std::vector<double> mine = BoardFigures();
      const auto bytes = static_cast<ssize_t>(mine.size() * sizeof(double));
      const bool written = ::write(fds[1], mine.data(), static_cast<std::size_t>(bytes)) == bytes;
      ::_exit(written && mine.size() == static_cast<std::size_t>(kRounds * kFigures) ? 0 : 1);
    }
    ::close(fds[1]);
    double got[kRounds * kFigures] = {};
    const ssize_t read = child > 0 ? ::read(fds[0], got, sizeof got) : -1;
    ::close(fds[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    if (read != static_cast<ssize_t>(sizeof got) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the board did not show its 100 boxes");
      break;
    }
    for (int round = 0; round < kRounds; ++round) {
      wall.push_back(got[round * kFigures]);
      cpu.push_back(got[round * kFigures + 1]);
      frames.push_back(got[round * kFigures + 2]);
    }
    state.SetIterationTime(lv::bench::Median(wall) * 1e-3);
  }
  if (wall.empty()) return;
  state.counters["round_ms"] = lv::bench::Median(wall);
  state.counters["round_ms_low"] = *std::min_element(wall.begin(), wall.end());
  state.counters["round_ms_high"] = *std::max_element(wall.begin(), wall.end());
  state.counters["round_cpu_ms"] = lv::bench::Median(cpu);
  state.counters["frames"] = lv::bench::Median(frames);
}
BENCHMARK(BM_PartyBoardHundredMatches)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
