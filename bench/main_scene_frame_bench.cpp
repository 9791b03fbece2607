// A frame of the main scene with 0, 20 and 50 other players in the client's match. The client runs
// its own start-up road to the HUD against the embedded world (every question taking its default,
// the engine on a virtual clock); then the other players' sockets join its match on the world's
// server, and each of them sends a movement record every third fixed step of 0.02 s, as a held
// joystick does, relayed by the server to everyone in the match. "frame_cpu_us" is the CPU of the
// whole process (every thread: the client's frame, the relay, the world) per 1/60 s frame, the
// median of the rounds, with its lowest and highest; the goal is under 1 ms at 50 players. Each
// count runs in a process of its own.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "driver/client_road.hpp"
#include "driver/client_text_view.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "answered_frames.hpp"
#include "client_process.hpp"
#include "process_cpu.hpp"
#include "net/realtime/network_service.hpp"
#include "raw_parse.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/socket.hpp"

namespace {

namespace gs = lv::services::gameserver;

constexpr double kFrame = 1.0 / 60;
constexpr int kRounds = 5;
constexpr int kFramesPerRound = 120;

// A walking character's movement record, as the joystick sends it.
std::string WalkRecord(const std::string& userId, int step) {
  const std::string unitMove = "{\"posX\":" + std::to_string((step % 40) * 0.1) +
                               ",\"posY\":0,\"posZ\":1.5,\"animationData\":{\"moveForward\":\"walk_f\","
                               "\"moveBackward\":\"walk_b\",\"idleFront\":\"idle_f\",\"idleBack\":\"idle_b\"},"
                               "\"moveType\":1,\"isVisible\":true,\"facingDirection\":2,\"workId\":null,"
                               "\"animationId\":null,\"state\":0,\"hasAnimationState\":false}";
  return Lumaville::NetworkService::MatchMessageBody(
      userId, "",
      {{Lumaville::OperationHashKey::Value1, Lumaville::MatchValue::FromJson(unitMove)},
       {Lumaville::OperationHashKey::FacingDirection, Lumaville::MatchValue::Of(2)}});
}

// The client's road to its match, then the rounds with `players` walking others in it.
void RoundsWithPlayers(lv::bench::ClientProcess& process, int players, std::vector<double>& rounds) {
  Lumaville::LocalWorld& world = process.world;
  {
    lv::bench::AnsweredFrames frame(process);
    const bool atTheHud = frame.ToTheHud();
    Lumaville::MainGameMatchManager* match = Lumaville::MainGameMatchManager::Current();
    if (atTheHud && match != nullptr && !match->currentMatchId.empty()) {
      const std::string matchId = match->currentMatchId;
      gs::Client client{"http", "127.0.0.1", 7350, "defaultkey", world.Server()};
      std::vector<std::shared_ptr<gs::ISocket>> sockets;
      std::vector<std::string> ids;
      for (int i = 0; i < players; ++i) {
        const std::string guest = world.Identity().ServeSignInAnonymously().user.userId;
        const gs::Session session = world.Server().AuthenticateCustom(guest, "walker" + std::to_string(i), true, {},
                                                                      world.Identity().ServeIdToken(guest));
        auto socket = gs::NewSocket(client, true);
        socket->ConnectAsync(session).GetResult();
        (void)socket->JoinMatchAsync(matchId).GetResult();
        ids.push_back(session.UserId);
        sockets.push_back(std::move(socket));
      }
      // The newcomers' characters are made over the next frames.
      for (int i = 0; i < 600; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      int step = 0;
      double gathered = 0;
      std::vector<double> sinceSent(ids.size());
      for (std::size_t i = 0; i < ids.size(); ++i) sinceSent[i] = 0.05 * static_cast<double>(i) / static_cast<double>(ids.size());
      for (int round = 0; round < kRounds; ++round) {
        const double before = lv::bench::ProcessCpuSeconds();
        for (int f = 0; f < kFramesPerRound; ++f) {
          gathered += kFrame;
          while (gathered >= 0.02) {
            gathered -= 0.02;
            ++step;
            for (std::size_t i = 0; i < ids.size(); ++i) {
              sinceSent[i] += 0.02;
              if (sinceSent[i] <= 0.05) continue;
              sinceSent[i] = 0;
              sockets[i]->SendMatchStateAsync(matchId, 0, WalkRecord(ids[i], step)).GetResult();
            }
          }
          frame();
        }
        rounds.push_back((lv::bench::ProcessCpuSeconds() - before) / kFramesPerRound * 1e6);
      }
      for (auto& socket : sockets) socket->CloseAsync().GetResult();
    }
    process.LeaveScenes();
  }
}

// The rounds' CPU microseconds per frame in a child process; empty when the client did not get
// to its match.
std::vector<double> FramesWithPlayers(int players) {
  std::vector<double> rounds;
  std::string pattern = (std::filesystem::temp_directory_path() / "lumaville-frame-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return rounds;
  const std::filesystem::path folder = pattern;
  {
    lv::bench::ClientProcess process({folder, true, true});
    RoundsWithPlayers(process, players, rounds);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return rounds;
}

void BM_MainSceneFrameWithPlayers(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  std::vector<double> rounds;
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) break;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      const std::vector<double> mine = FramesWithPlayers(players);
      const auto bytes = static_cast<ssize_t>(mine.size() * sizeof(double));
      const bool written = ::write(fds[1], mine.data(), static_cast<std::size_t>(bytes)) == bytes;
      ::_exit(written && !mine.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    double figures[kRounds] = {};
    const ssize_t got = child > 0 ? ::read(fds[0], figures, sizeof figures) : -1;
    ::close(fds[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof figures) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the client did not reach its match");
      break;
    }
    rounds.assign(figures, figures + kRounds);
    state.SetIterationTime(lv::bench::Median(rounds) * 1e-6);
  }
  if (rounds.empty()) return;
  state.counters["frame_cpu_us"] = lv::bench::Median(rounds);
  state.counters["frame_cpu_us_low"] = *std::min_element(rounds.begin(), rounds.end());
  state.counters["frame_cpu_us_high"] = *std::max_element(rounds.begin(), rounds.end());
}
BENCHMARK(BM_MainSceneFrameWithPlayers)->Arg(0)->Arg(20)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
