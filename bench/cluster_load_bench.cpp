// The world as its processes serve it, over loopback: one world process on its SQLite store, one on
// a PostgreSQL store, and three on that store behind HAProxy (scripts/cluster starts them: the
// PostgreSQL server, the NATS server with JetStream, the processes and the balancer), and those
// three again with each guest calling one of them itself, as evenly as they come (the balancer's
// hop left out, to tell its cost from the processes'), and the one PostgreSQL process and the three
// behind the balancer once more with each world process on CPUs of its own (a seventh of those the
// benchmark was given each, as if each had a machine; the database, NATS, the balancer and the
// guests on the CPUs left), so that what three processes serve is not bounded by one machine's
// cores. 50 and 200 guests signed in (each its own connection) call a cheap read ("now") or a
// write that changes one document of the player record ("update_profile") as fast as the answers
// come, for a while. Side by side in one run:
//   p50_us, p99_us   a call's round trip as the client sees it;
//   calls_per_s      the calls answered a second;
//   refused          calls answered with a failure or not at all;
//   load_1m          the machine's load average when it ended (the machine may be shared).
// BM_ChatAcrossProcesses: a chat line's time from a player on the first process to a player on
// the second, in one room (one line at a time, each waited for).
// The programs: the world's own (built beside this benchmark), the cluster's script, PostgreSQL's
// (LV_POSTGRES_BIN or the system's), nats-server and haproxy.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "protocol/protocol_version.hpp"
#include "services/gameserver/realtime.hpp"
#include "services/net/remote_game_server.hpp"
#include "services/web/json_call.hpp"

#ifndef LV_WORLD_PROGRAM
#define LV_WORLD_PROGRAM "lumaville-world"
#endif
#ifndef LV_CLUSTER_SCRIPT
#define LV_CLUSTER_SCRIPT "scripts/cluster"
#endif

namespace {

namespace gs = lv::services::gameserver;
namespace net = lv::services::net;
namespace web = lv::services::web;
using Clock = std::chrono::steady_clock;

double LoadAverage() {
  double load[1] = {-1};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

int FreePort() {
  // The kernel's choice of a free loopback port, let go at once for the world to take.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

// A program started in a process group of its own, its output read line by line; ended with the
// whole group.
class Started {
 public:
  Started(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("no fork");
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::dup2(pipeFds[1], STDOUT_FILENO);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);
    ::close(pipeFds[1]);
    out_ = pipeFds[0];
  }
  ~Started() {
    ::kill(-pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(out_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  // The lines the program printed until one starting with `until` (that one last); throws when it
  // ended or did not print it within the time.
  std::vector<std::string> ReadUntil(const std::string& until, std::chrono::seconds within) {
    std::vector<std::string> lines;
    const auto end = Clock::now() + within;
    while (Clock::now() < end) {
      const std::size_t eol = pending_.find('\n');
      if (eol != std::string::npos) {
        lines.push_back(pending_.substr(0, eol));
        pending_.erase(0, eol + 1);
        if (lines.back().rfind(until, 0) == 0) return lines;
        continue;
      }
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(out_, buffer, sizeof(buffer));
      if (n <= 0) break;
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
    std::string said;
    for (const std::string& line : lines) said += line + "\n";
    throw std::runtime_error("no \"" + until + "\" came; the program said:\n" + said + pending_);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
};

enum class Setup {
  OneSqlite = 0,
  OnePostgres = 1,
  ThreePostgres = 2,
  ThreePostgresApart = 3,
  OnePostgresOwnCpus = 4,
  ThreePostgresOwnCpus = 5
};

bool OnOwnCpus(Setup setup) { return setup == Setup::OnePostgresOwnCpus || setup == Setup::ThreePostgresOwnCpus; }

// The CPUs the benchmark was given at its start (all of the machine's, unless it was started on
// fewer).
const cpu_set_t& FirstCpus() {
  static const cpu_set_t first = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    ::sched_getaffinity(0, sizeof set, &set);
    return set;
  }();
  return first;
}

// Where the setups on CPUs of their own run, of those the benchmark was given: world process i on
// the `each` CPUs from the (i * each)th, what is left (the database, NATS, the balancer, the
// guests) on the CPUs after the first 3 * each.
struct CpuPlan {
  std::vector<int> cpus;
  std::size_t each = 0;
  static CpuPlan Given() {
    CpuPlan plan;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
      if (CPU_ISSET(c, &FirstCpus())) plan.cpus.push_back(c);
    }
    plan.each = plan.cpus.size() / 7;
    return plan;
  }
  bool Enough() const { return each >= 1 && cpus.size() >= 3 * each + 2; }
  // For taskset: "0,1".
  std::string ProcessCpus(std::size_t i) const {
    std::string list;
    for (std::size_t c = i * each; c < (i + 1) * each; ++c) list += (list.empty() ? "" : ",") + std::to_string(cpus[c]);
    return list;
  }
  cpu_set_t Rest() const {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (std::size_t c = 3 * each; c < cpus.size(); ++c) CPU_SET(cpus[c], &set);
    return set;
  }
};

// The benchmark's own thread on the CPUs the setup leaves to the guests (what it starts and the
// guests' threads it makes take them from it); the CPUs it was given for the other setups.
void PlaceGuests(Setup setup) {
  const cpu_set_t wanted = OnOwnCpus(setup) ? CpuPlan::Given().Rest() : FirstCpus();
  ::sched_setaffinity(0, sizeof wanted, &wanted);
}

// The world as one of the setups serves it, with its processes' own addresses.
struct RunningWorld {
  Setup setup;
  std::filesystem::path folder;
  std::unique_ptr<Started> started;
  std::string url;                       // where the clients go (the balancer, for a cluster)
  std::vector<std::string> processUrls;  // each world process's own

  static std::unique_ptr<RunningWorld> Start(Setup setup) {
    auto w = std::make_unique<RunningWorld>();
    w->setup = setup;
    w->folder = std::filesystem::temp_directory_path() / ("lv_cluster_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(w->folder);
    std::filesystem::create_directories(w->folder);
    // Every guest comes from the one loopback address.
    const std::string args = "--sign-ups-per-hour 0";
    if (setup == Setup::OneSqlite) {
      const int port = FreePort();
      w->started = std::make_unique<Started>(
          std::vector<std::string>{LV_WORLD_PROGRAM, "--listen", "127.0.0.1:" + std::to_string(port), "--data",
                                   (w->folder / "world").string(), "--sign-ups-per-hour", "0"},
          std::vector<std::pair<std::string, std::string>>{});
      w->started->ReadUntil("World listening on ", std::chrono::seconds(60));
      w->url = "http://127.0.0.1:" + std::to_string(port);
      w->processUrls = {w->url};
    } else {
      const int count = setup == Setup::OnePostgres || setup == Setup::OnePostgresOwnCpus ? 1 : 3;
      std::string cpus;
      if (OnOwnCpus(setup)) {
        const CpuPlan plan = CpuPlan::Given();
        for (int i = 0; i < count; ++i) cpus += (i > 0 ? " " : "") + plan.ProcessCpus(static_cast<std::size_t>(i));
      }
      const int port = FreePort();
      // The cluster's folder is nobody's below a folder anyone may enter (PostgreSQL's rule).
      std::filesystem::permissions(w->folder, std::filesystem::perms::all);
      w->started = std::make_unique<Started>(
          std::vector<std::string>{"bash", LV_CLUSTER_SCRIPT, std::to_string(count), "--port", std::to_string(port)},
          std::vector<std::pair<std::string, std::string>>{{"LV_WORLD_BIN", LV_WORLD_PROGRAM},
                                                           {"LV_CLUSTER_DIR", (w->folder / "cluster").string()},
                                                           {"LV_WORLD_ARGS", args},
                                                           {"LV_WORLD_CPUS", cpus}});
      for (const std::string& line : w->started->ReadUntil("Cluster listening on ", std::chrono::seconds(120))) {
        constexpr std::string_view kProcess = "World process ";
        if (line.rfind(kProcess, 0) != 0) continue;
        const std::size_t on = line.find(" on ");
        const std::size_t colon = line.find(':', on + 4);
        const std::size_t end = line.find(':', colon + 1);
        w->processUrls.push_back("http://" + line.substr(on + 4, end - on - 4));
      }
      w->url = "http://127.0.0.1:" + std::to_string(port);
    }
    // Ready when the balancer (or the process) answers its health check a few times over.
    for (int ok = 0, tries = 0; ok < 5 && tries < 200; ++tries) {
      web::JsonCallRequest health;
      health.method = "GET";
      health.url = w->url + "/healthz";
      ok = web::JsonCall(health).status == 200 ? ok + 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return w;
  }
  ~RunningWorld() {
    started.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

RunningWorld& WorldOf(Setup wanted) {
  // The three processes called apart are those behind the balancer.
  const Setup setup = wanted == Setup::ThreePostgresApart ? Setup::ThreePostgres : wanted;
  static std::unique_ptr<RunningWorld> running;
  if (!running || running->setup != setup) {
    running.reset();
    running = RunningWorld::Start(setup);
  }
  return *running;
}

struct Player {
  std::string userId;
  std::unique_ptr<net::RemoteGameServer> remote;
  gs::Session session;
};

// The loopback address guest `i` calls from: each its own, as players on their own devices (the
// world counts its limits by address).
std::string GuestAddress(int i) { return "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1); }

// A new guest: signed up at the identity's endpoint (the first process, behind the balancer),
// signed in to the game server at `gameUrl` from its own address. A sign-up the world could not
// take at once (its process busy) is asked again.
Player SignIn(const std::string& identityUrl, const std::string& gameUrl, int guest) {
  web::JsonCallRequest request;
  request.url = web::JoinUrl(identityUrl, "/identity/v1/signInAnonymously");
  request.body = "{}";
  web::HttpOutcome outcome;
  for (int attempt = 0; attempt < 50; ++attempt) {
    outcome = web::JsonCall(request);
    if (outcome.status == 200) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  if (outcome.status != 200) throw std::runtime_error("a guest's sign-up failed: " + std::to_string(outcome.status));
  const boost::json::object answer = boost::json::parse(outcome.body).as_object();
  Player p;
  p.userId = std::string(answer.at("user").at("userId").as_string());
  const std::string idToken(answer.at("idToken").as_string());
  net::RemoteServerOptions options{gameUrl};
  options.localAddress = GuestAddress(guest);
  p.remote = std::make_unique<net::RemoteGameServer>(options);
  const gs::SessionVars vars{
      {Lumaville::ProtocolVersion::kSessionVar, std::to_string(Lumaville::ProtocolVersion::kCurrent)}};
  p.session = p.remote->AuthenticateCustom(p.userId, std::nullopt, true, vars, idToken);
  return p;
}

// range(0): the setup; range(1): clients; range(2): 1 for the write.
void BM_ClusterUnderLoad(benchmark::State& state) {
  lv::engine::Debug::SetConsoleEnabled(false);
  const auto setup = static_cast<Setup>(state.range(0));
  const int clients = static_cast<int>(state.range(1));
  const bool write = state.range(2) != 0;
  if (OnOwnCpus(setup) && !CpuPlan::Given().Enough()) {
    state.SkipWithError("too few CPUs for three world processes on CPUs of their own");
    for (auto _ : state) {
    }
    return;
  }
  PlaceGuests(setup);
  RunningWorld& world = WorldOf(setup);
  std::vector<Player> players(clients);
  std::string signInFailure;
  {
    std::mutex failureMutex;
    std::vector<std::thread> signing;
    for (int t = 0; t < 10; ++t) {
      signing.emplace_back([&, t] {
        try {
          for (int i = t; i < clients; i += 10) {
            const bool apart = setup == Setup::ThreePostgresApart && !world.processUrls.empty();
            players[i] = SignIn(world.url, apart ? world.processUrls[i % world.processUrls.size()] : world.url, i);
          }
        } catch (const std::exception& e) {
          std::lock_guard lock(failureMutex);
          signInFailure = e.what();
        }
      });
    }
    for (auto& t : signing) t.join();
  }
  if (!signInFailure.empty()) {
    state.SkipWithError(signInFailure.c_str());
    for (auto _ : state) {
    }
    return;
  }
  const std::string procedure = write ? "update_profile" : "now";
  const auto lasting = std::chrono::seconds(3);
  std::vector<double> latencies;
  std::size_t calls = 0;
  std::size_t refused = 0;
  std::string label;
  double seconds = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> each(clients);
    std::vector<std::size_t> failed(clients, 0);
    std::vector<std::string> firstFailure(clients);
    const auto start = Clock::now();
    const auto end = start + lasting;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
      threads.emplace_back([&, i] {
        Player& p = players[i];
        for (int k = 0; Clock::now() < end; ++k) {
          const std::string payload =
              write ? "{\"description\":\"Out fishing, back at " + std::to_string(k) + "\"}" : "";
          const auto t0 = Clock::now();
          std::string failure;
          try {
            std::string answer = p.remote->CallRpc(p.session, procedure, payload).Payload;
            if (answer.find("\"ok\":true") == std::string::npos) failure = std::move(answer);
          } catch (const std::exception& e) {
            failure = e.what();
            if (failure.empty()) failure = "a failure without a message";
          }
          each[i].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
          if (!failure.empty()) {
            if (failed[i]++ == 0) firstFailure[i] = failure.substr(0, 160);
          }
        }
      });
    }
    for (auto& t : threads) t.join();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& l : each) {
      calls += l.size();
      latencies.insert(latencies.end(), l.begin(), l.end());
    }
    for (const std::size_t f : failed) refused += f;
    for (const std::string& f : firstFailure) {
      if (!f.empty() && label.empty()) label = "first refusal: " + f;
    }
  }
  state.SetLabel(label);
  std::sort(latencies.begin(), latencies.end());
  state.counters["p50_us"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  state.counters["p99_us"] = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
  state.counters["calls_per_s"] = static_cast<double>(calls) / seconds;
  state.counters["refused"] = static_cast<double>(refused);
  state.counters["load_1m"] = LoadAverage();
}

void ClusterArgs(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"setup", "clients", "write"});
  for (const int setup : {0, 1, 2, 3, 4, 5}) {
    for (const int write : {0, 1}) {
      for (const int clients : {50, 200}) bench->Args({setup, clients, write});
    }
  }
}
BENCHMARK(BM_ClusterUnderLoad)->Apply(ClusterArgs)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The lines a player's socket received, with when each came.
class ArrivalSink final : public gs::RealtimeSink {
 public:
  void Deliver(gs::RealtimeEvent event) override {
    const auto* message = std::get_if<gs::IApiChannelMessage>(&event);
    if (message == nullptr) return;
    const auto came = Clock::now();
    boost::system::error_code error;
    const boost::json::value content = boost::json::parse(message->Content, error);
    const boost::json::value* line =
        !error && content.is_object() ? content.as_object().if_contains("Message") : nullptr;
    if (line == nullptr || !line->is_string()) return;
    std::lock_guard lock(m_);
    arrived_[std::string(line->as_string())] = came;
    cv_.notify_all();
  }
  // When the line came; none when it did not come within the time.
  std::optional<Clock::time_point> WaitFor(const std::string& content, std::chrono::milliseconds within) {
    std::unique_lock lock(m_);
    if (!cv_.wait_for(lock, within, [&] { return arrived_.count(content) > 0; })) return std::nullopt;
    return arrived_[content];
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::map<std::string, Clock::time_point> arrived_;
};

void BM_ChatAcrossProcesses(benchmark::State& state) {
  lv::engine::Debug::SetConsoleEnabled(false);
  PlaceGuests(Setup::ThreePostgres);
  RunningWorld& world = WorldOf(Setup::ThreePostgres);
  Player writer = SignIn(world.url, world.processUrls.at(0), 0);
  Player reader = SignIn(world.url, world.processUrls.at(1), 1);
  auto writerSink = std::make_shared<ArrivalSink>();
  auto readerSink = std::make_shared<ArrivalSink>();
  const gs::UserPresence writerSelf = writer.remote->SocketConnect(writer.session, true, "en", writerSink);
  const gs::UserPresence readerSelf = reader.remote->SocketConnect(reader.session, true, "en", readerSink);
  const gs::IChannel channel =
      writer.remote->SocketJoinChat(writerSelf.SessionId, "bench-room", gs::ChannelType::Room, false, false);
  reader.remote->SocketJoinChat(readerSelf.SessionId, "bench-room", gs::ChannelType::Room, false, false);
  std::vector<double> latencies;
  std::size_t lost = 0;
  for (auto _ : state) {
    for (int k = 0; k < 300; ++k) {
      const std::string line = "line " + std::to_string(k);
      const auto sent = Clock::now();
      writer.remote->SocketWriteChatMessage(writerSelf.SessionId, channel.Id, "{\"Message\":\"" + line + "\"}");
      const std::optional<Clock::time_point> came = readerSink->WaitFor(line, std::chrono::milliseconds(2000));
      if (!came) {
        ++lost;
        continue;
      }
      latencies.push_back(std::chrono::duration<double, std::micro>(*came - sent).count());
    }
  }
  writer.remote->SocketDisconnect(writerSelf.SessionId);
  reader.remote->SocketDisconnect(readerSelf.SessionId);
  std::sort(latencies.begin(), latencies.end());
  state.counters["p50_us"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  state.counters["p99_us"] = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
  state.counters["lost"] = static_cast<double>(lost);
  state.counters["load_1m"] = LoadAverage();
}
BENCHMARK(BM_ChatAcrossProcesses)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
