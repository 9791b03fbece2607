// Several clients in one world: a world process on a free loopback port and two client processes
// against it, each with its own data folder. The test reads what each process prints and ends every
// process it started, also when a check fails.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/nats_server.hpp"
#include "support/postgres_server.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifndef LV_WORLD_EXE
#define LV_WORLD_EXE ""
#endif
#ifndef LV_CLIENT_EXE
#define LV_CLIENT_EXE ""
#endif
#ifndef LV_TEST_WORLD_EXE
#define LV_TEST_WORLD_EXE ""
#endif

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A loaded machine runs the sanitized builds slowly: a start may take a minute.
constexpr std::chrono::seconds kStartLimit{90};
// How long a process has to end after SIGTERM before it is killed.
constexpr std::chrono::seconds kGrace{10};

// A temporary folder, removed with what it holds.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "lumaville-multiplayer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// One child process whose stdout and stderr come through one non-blocking pipe, read in lines.
// The destructor ends it: SIGTERM, then SIGKILL after the grace period, and reaps it.
class ChildProcess {
 public:
  ChildProcess(std::string name, const std::vector<std::string>& argv) : name_(std::move(name)) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
      close(fds[0]);
      close(fds[1]);
      throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (pid_ == 0) {
      // The child dies with the test process, should the test itself be killed.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      const int devnull = open("/dev/null", O_RDONLY);
      if (devnull >= 0) dup2(devnull, STDIN_FILENO);
      dup2(fds[1], STDOUT_FILENO);
      dup2(fds[1], STDERR_FILENO);
      execv(args[0], args.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~ChildProcess() {
    Stop();
    if (fd_ >= 0) close(fd_);
  }
  // Ends the process (SIGTERM, then SIGKILL after the grace period) and gives its wait status.
  int Stop() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      const auto deadline = Clock::now() + kGrace;
      while (!Reap() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        exited_ = true;
      }
    }
    return status_;
  }
  // Kills the process at once (SIGKILL), as a crash or a pulled plug would, and reaps it.
  void Kill() {
    if (pid_ <= 0 || exited_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    exited_ = true;
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads what the pipe holds now, waiting at most `wait` for something.
  void Pump(std::chrono::milliseconds wait) {
    if (fd_ < 0) return;
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(wait.count())) <= 0) return;
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        partial_.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      if (got == 0) {
        close(fd_);
        fd_ = -1;
      }
      break;
    }
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
      lines_.push_back(partial_.substr(0, end));
      partial_.erase(0, end + 1);
    }
  }
  // True once the process has ended (and was reaped).
  bool Reap() {
    if (exited_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = status;
    }
    return exited_;
  }
  // The first line read so far that contains `text`, from line `from` on.
  std::optional<std::string> FindLine(const std::string& text, std::size_t from = 0) const {
    for (std::size_t i = from; i < lines_.size(); ++i) {
      if (lines_[i].find(text) != std::string::npos) return lines_[i];
    }
    return std::nullopt;
  }
  // The index of the first line read so far that contains `text` (LineCount() when none does).
  std::size_t LineIndex(const std::string& text) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].find(text) != std::string::npos) return i;
    }
    return lines_.size();
  }
  bool Ended() const { return exited_; }
  std::size_t LineCount() const { return lines_.size(); }
  const std::string& Name() const { return name_; }
  // Everything read so far, for a failure's message.
  std::string Transcript() const {
    std::string all = "--- " + name_ + (exited_ ? " (ended, status " + std::to_string(status_) + ")" : "") + "\n";
    for (const std::string& line : lines_) all += line + "\n";
    return all + partial_;
  }

 private:
  std::string name_;
  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
  int status_ = 0;
  std::string partial_;
  std::vector<std::string> lines_;
};

// Pumps every process until `done` holds, one of them ends (one that had ended before does not
// count), or the limit passes. True when done.
bool WaitUntil(const std::vector<ChildProcess*>& processes, std::chrono::seconds limit,
               const std::function<bool()>& done) {
  const auto deadline = Clock::now() + limit;
  std::vector<ChildProcess*> running;
  for (ChildProcess* process : processes) {
    if (!process->Ended()) running.push_back(process);
  }
  while (Clock::now() < deadline) {
    for (ChildProcess* process : processes) process->Pump(std::chrono::milliseconds(10));
    if (done()) return true;
    for (ChildProcess* process : running) {
      if (process->Reap()) {
        process->Pump(std::chrono::milliseconds(0));
        return done();
      }
    }
  }
  return false;
}

std::string Transcripts(const std::vector<ChildProcess*>& processes) {
  std::string all;
  for (const ChildProcess* process : processes) all += process->Transcript();
  return all;
}

// The name a client's start-up line gives its player ("Start-up complete: NAME signed in, ...").
std::string SignedInName(const std::string& line) {
  const std::string head = "Start-up complete: ";
  const std::size_t from = line.find(head);
  const std::size_t to = line.find(" signed in");
  if (from == std::string::npos || to == std::string::npos || to < from + head.size()) return {};
  return line.substr(from + head.size(), to - from - head.size());
}

// One POST of a JSON body to the world at `url` ("http://127.0.0.1:PORT"), as any program outside
// the game may send it: the answer's status (0 when there was none) and body.
std::pair<int, std::string> RequestToWorld(const std::string& method, const std::string& url, const std::string& path,
                                           const std::string& body) {
  const std::string hostPort = url.substr(std::string("http://").size());
  const std::size_t colon = hostPort.rfind(':');
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(hostPort.substr(colon + 1))));
  if (inet_pton(AF_INET, hostPort.substr(0, colon).c_str(), &address.sin_addr) != 1) return {0, "bad address"};
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {0, "no socket"};
  std::string answer;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = method + " " + path + " HTTP/1.1\r\nHost: " + hostPort +
                                "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body;
    for (std::size_t sent = 0; sent < request.size();) {
      const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  const std::size_t space = answer.find(' ');
  const std::size_t head = answer.find("\r\n\r\n");
  if (space == std::string::npos || head == std::string::npos) return {0, answer};
  return {std::atoi(answer.c_str() + space + 1), answer.substr(head + 4)};
}

std::pair<int, std::string> PostToWorld(const std::string& url, const std::string& path, const std::string& body) {
  return RequestToWorld("POST", url, path, body);
}

// The text of a JSON member "name":"..." in a flat answer ("" when it has none).
std::string JsonText(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\":\"";
  const std::size_t from = json.find(key);
  if (from == std::string::npos) return {};
  const std::size_t begin = from + key.size();
  return json.substr(begin, json.find('"', begin) - begin);
}

class MultiplayerTest : public testing::Test {
 protected:
  void SetUp() override {
    world_exe_ = LV_WORLD_EXE;
    client_exe_ = LV_CLIENT_EXE;
    if (world_exe_.empty() || !fs::exists(world_exe_)) GTEST_SKIP() << "no world executable: " << world_exe_;
    if (client_exe_.empty() || !fs::exists(client_exe_)) GTEST_SKIP() << "no client executable: " << client_exe_;
    // The world and the clients share the sign-in providers' key for this run.
    setenv("LUMAVILLE_PROVIDER_KEY", "multiplayer-test-provider-key", 0);
  }

  // Starts the world and returns its address ("http://127.0.0.1:PORT"), or "" when it did not listen.
  // On `address` ("127.0.0.1:PORT"), a free port without one; the data folder is the same each time.
  std::string StartWorld(const std::string& address = "127.0.0.1:0") {
    return StartWorldProgram(world_exe_, address, {});
  }
  // The test world (the world's program with a head start for new players: their level and
  // moon), on a free port.
  std::string StartTestWorld(const std::vector<std::string>& headStart) {
    const std::string exe = LV_TEST_WORLD_EXE;
    if (exe.empty() || !fs::exists(exe)) return std::string();
    return StartWorldProgram(exe, "127.0.0.1:0", headStart);
  }
  std::string StartWorldProgram(const std::string& exe, const std::string& address, const std::vector<std::string>& extra) {
    std::vector<std::string> argv{exe, "--listen", address, "--data", (folder_.Path() / "world").string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    world_ = std::make_unique<ChildProcess>("world", argv);
    std::string url;
    WaitUntil({world_.get()}, kStartLimit, [&] {
      const std::optional<std::string> line = world_->FindLine("World listening on http://");
      if (!line) return false;
      const std::size_t from = line->find("http://");
      url = line->substr(from, line->find(' ', from) - from);
      return true;
    });
    return url;
  }

  // A client against the world, with its own data folder; it stays in the town until ended.
  ChildProcess& StartClient(const std::string& url) {
    const std::string name = "client" + std::to_string(clients_.size() + 1);
    clients_.push_back(std::make_unique<ChildProcess>(
        name, std::vector<std::string>{client_exe_, "--server", url, "--data-dir", (folder_.Path() / name).string(),
                                       "--frames", "1000000"}));
    return *clients_.back();
  }

  // A new player named `player` against the world, whose answer script answers the first run's
  // questions with their defaults and the name, then does `actions` at the HUD and stays.
  ChildProcess& StartPlayer(const std::string& url, const std::string& player, const std::vector<std::string>& actions) {
    const fs::path script = folder_.Path() / (player + ".script");
    {
      std::ofstream out(script);
      // The language, the content download, the terms, the guest's sign-in, the gender, the parts.
      for (int i = 0; i < 6; ++i) out << "default\n";
      out << player << "\n";
      for (const std::string& action : actions) out << action << "\n";
      out << "stay\n";
    }
    clients_.push_back(std::make_unique<ChildProcess>(
        player, std::vector<std::string>{client_exe_, "--server", url, "--data-dir", (folder_.Path() / player).string(),
                                         "--script", script.string()}));
    return *clients_.back();
  }

  // The player's client started again on its data folder: every start-up question takes its
  // default (the script holds only actions), then `actions` at the HUD, and it stays.
  ChildProcess& StartAgain(const std::string& url, const std::string& player, const std::vector<std::string>& actions) {
    const fs::path script = folder_.Path() / (player + ".again.script");
    {
      std::ofstream out(script);
      for (const std::string& action : actions) out << action << "\n";
      out << "stay\n";
    }
    clients_.push_back(std::make_unique<ChildProcess>(
        player + " again", std::vector<std::string>{client_exe_, "--server", url, "--data-dir",
                                                    (folder_.Path() / player).string(), "--script", script.string()}));
    return *clients_.back();
  }

  // A VuduvAdido room made by Hanako, the host, on the world at hostUrl and joined by Bojana, the
  // guest, from the world at guestUrl; the two play its round (the ghosts calm) to their rewards
  // and are back in its lobby.
  void PlayAVuduvAdidoRound(const std::string& hostUrl, const std::string& guestUrl) {
    // The first escape gives the others a minute before the round ends: the host searches and tries
    // the code beside the guest, then waits for the guest's escape before its own, so that a slow
    // machine cannot close the door on the second player.
    const auto end = [](const char* card) {
      return std::vector<std::string>{"kkr await Victory", std::string("kkr pick ") + card,
                                      "kkr await Reward:", "kkr await Back in the lobby"};
    };
    std::vector<std::string> hostScript{"party create vuduvadidorun Haunt 2",
                                        "wait Party lobby: Haunt-(2/2)",
                                        "wait Bojana (Ready)",
                                        "party start",
                                        "kkr await The round begins",
                                        "kkr search all",
                                        "kkr cipher auto",
                                        "kkr await Bojana escaped",
                                        "kkr escape"};
    std::vector<std::string> guestScript{"party find Haunt", "party join Haunt", "party ready",
                                         "kkr await The round begins", "kkr play"};
    for (const std::string& line : end("2")) hostScript.push_back(line);
    for (const std::string& line : end("1")) guestScript.push_back(line);
    ChildProcess& host = StartPlayer(hostUrl, "Hanako", hostScript);
    ChildProcess& guest = StartPlayer(guestUrl, "Bojana", guestScript);
    ASSERT_TRUE(AllPrinted({{&host, "Party match created: Haunt"}, {&guest, "Joined party match Haunt"}}));
    ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: The house: Hall (1)"}, {&guest, "VuduvAdido: The house: Hall (1)"}}));
    ASSERT_TRUE(AllPrinted({{&host, "Escaped through the exit door"}, {&guest, "Escaped through the exit door"}},
                           std::chrono::seconds(240)));
    ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: Round over: rank "},
                            {&guest, "VuduvAdido: Victory"},
                            {&host, "Seen in the game: Reward:"},
                            {&guest, "Seen in the game: Reward:"},
                            {&host, "Seen in the game: Back in the lobby"},
                            {&guest, "Seen in the game: Back in the lobby"}},
                           std::chrono::seconds(120)));
    for (ChildProcess* player : {&host, &guest}) {
      EXPECT_TRUE(player->FindLine("VuduvAdido: The code is solved")) << player->Transcript();
      EXPECT_TRUE(player->FindLine("VuduvAdido: The four keys are in the bag")) << player->Transcript();
      EXPECT_TRUE(player->FindLine("the code was solved")) << player->Transcript();
      EXPECT_FALSE(player->FindLine("The card could not be pressed")) << player->Transcript();
    }
    // Out of the house first, the guest watches the host, who is still in it; the host, last out,
    // has nobody left to watch.
    EXPECT_TRUE(guest.FindLine("VuduvAdido: Watching Hanako in room ")) << guest.Transcript();
    EXPECT_FALSE(host.FindLine("VuduvAdido: Watching ")) << host.Transcript();
    EXPECT_TRUE(guest.FindLine("Party lobby: Haunt-(2/2): Hanako (Host), Bojana (Not ready)")) << guest.Transcript();
  }

  // A married couple holds its wedding with a guest: she (Albina, a client of herUrl) buys the
  // wedding-room ticket at the chapel desk (its rows: the registry's shop, "hold a wedding" for a
  // married player, "attend a wedding") and opens the wedding from the lobby; he (of hisUrl) and a
  // guest (Carla, of guestUrl) join it from the lobby's list; she asks the priest to begin, he
  // accepts, and every client shows the ceremony's lines as they come, the priest's, the spouses'
  // and the system's, until the ceremony ends and all three are moved on to the party.
  void HoldAWeddingWithAGuest(const std::string& herUrl, const std::string& hisUrl, const std::string& guestUrl) {
    ChildProcess& albina = StartPlayer(herUrl, "Albina",
                                       {"buy shop_general_00001 eis00080__",
                                        "travel loc_downtown 1",
                                        "wait Player arrived: Bruno",
                                        "marry propose Bruno",
                                        "marry await engaged",
                                        "wait Chat (zone): Bruno: Ready",
                                        "close",
                                        "marry register",
                                        "marry await married",
                                        "chat Wedding soon",
                                        "close",
                                        "talk npc_0047",
                                        "answer next",
                                        "answer 2",
                                        "marry ticket",
                                        "talk npc_0047",
                                        "answer next",
                                        "answer 3",
                                        "marry lobby create",
                                        "marry present Bruno",
                                        "marry present Carla",
                                        "talk npc_0049",
                                        "answer next",
                                        "answer 2",
                                        "marry watch"});
    ChildProcess& bruno = StartPlayer(
        hisUrl, "Bruno",
        {"travel loc_downtown 1", "wait Player arrived: Albina", "marry accept engage", "marry await engaged",
         "chat Ready", "close", "marry accept marry", "marry await married", "chat Married", "close", "talk npc_0047",
         "answer next", "answer 3", "marry lobby join 1", "marry accept wedding", "marry watch"});
    // The guest waits in the town until the bride says the wedding is near.
    ChildProcess& carla =
        StartPlayer(guestUrl, "Carla",
                    {"travel loc_downtown 1", "wait Chat (zone): Albina: Wedding soon", "talk npc_0047", "answer next",
                     "answer 2", "marry lobby join 1", "marry watch"});
    ASSERT_TRUE(AllPrinted({{&albina, "Marriage: Married to Bruno"}, {&bruno, "Marriage: Married to Albina"}},
                           std::chrono::seconds(300)));
    ASSERT_TRUE(AllPrinted({{&albina, "Wedding ticket bought, held: yes"},
                            {&albina, "Wedding entered: "},
                            {&bruno, "Wedding entered: "},
                            {&carla, "Wedding entered: "}},
                           std::chrono::seconds(300)));
    const std::string entered = *albina.FindLine("Wedding entered: ");
    EXPECT_NE(entered.find("(its creator)"), std::string::npos) << entered;
    const std::string weddingId = entered.substr(entered.find(": ") + 2, entered.find(" (") - entered.find(": ") - 2);
    EXPECT_TRUE(bruno.FindLine("Wedding entered: " + weddingId)) << bruno.Transcript();
    EXPECT_TRUE(carla.FindLine("Wedding entered: " + weddingId)) << carla.Transcript();
    EXPECT_FALSE(bruno.FindLine("(its creator)")) << bruno.Transcript();
    EXPECT_TRUE(albina.FindLine("Wedding create panel: Albina and Bruno's wedding, tickets 1, size 50"))
        << albina.Transcript();

    ASSERT_TRUE(AllPrinted({{&bruno, "Accepted the wedding request of Albina"},
                            {&albina, "Wedding: The ceremony has ended"},
                            {&bruno, "Wedding: The ceremony has ended"},
                            {&carla, "Wedding: The ceremony has ended"}},
                           std::chrono::seconds(240)));
    // Every client showed the same lines in the same order: the priest's with the spouses' names,
    // each spouse's own, and the system's.
    const std::vector<std::string> lines{"Wedding: npc_0049: We are gathered here today to celebrate a marriage.",
                                         "Wedding: npc_0049: Albina, do you take your partner to be your spouse?",
                                         "Wedding: Albina: I do.",
                                         "Wedding: npc_0049: Bruno, do you take your partner to be your spouse?",
                                         "Wedding: Bruno: I do.",
                                         "Wedding: npc_0049: I now pronounce Albina and Bruno a married couple!",
                                         "Wedding: system: The guests cheer for Albina and Bruno.",
                                         "Wedding: The ceremony has ended"};
    for (ChildProcess* client : {&albina, &bruno, &carla}) {
      SCOPED_TRACE(client->Name());
      std::size_t previous = 0;
      for (const std::string& line : lines) {
        ASSERT_TRUE(client->FindLine(line)) << line << "\n" << client->Transcript();
        EXPECT_GE(client->LineIndex(line), previous) << line << "\n" << client->Transcript();
        previous = client->LineIndex(line);
      }
    }
    ASSERT_TRUE(AllPrinted({{&albina, "Wedding: Arrived at the party"},
                            {&bruno, "Wedding: Arrived at the party"},
                            {&carla, "Wedding: Arrived at the party"}},
                           std::chrono::seconds(180)));
  }

  // The voice service's settings, the same for the world and every client (set before they start).
  static void SetVoiceSettings() {
    setenv("LUMAVILLE_VOICE_SERVER", "https://voice.lumaville.test/api/lumaville-multiplayer", 0);
    setenv("LUMAVILLE_VOICE_DOMAIN", "voice.lumaville", 0);
    setenv("LUMAVILLE_VOICE_ISSUER", "lumaville-multiplayer", 0);
    setenv("LUMAVILLE_VOICE_KEY", "multiplayerVoiceKey0123456789abcd", 0);
  }

  // Albina (a client of herUrl) and Bruno (of hisUrl) meet in the town; she joins the voice channel
  // first and says so in the chat, and only then he joins and finds her there. He leaves once she
  // said that she sees him, and she sees him go.
  void JoinOneVoiceChannel(const std::string& herUrl, const std::string& hisUrl) {
    ChildProcess& albina =
        StartPlayer(herUrl, "Albina",
                    {"travel loc_downtown 1", "wait Player arrived: Bruno", "voice join party-voice",
                     "chat In the voice channel", "voice members Bruno", "chat Bruno is here", "voice members -Bruno"});
    ChildProcess& bruno = StartPlayer(
        hisUrl, "Bruno",
        {"travel loc_downtown 1", "wait Player arrived: Albina", "wait Chat (zone): Albina: In the voice channel",
         "voice join party-voice", "voice members Albina", "wait Chat (zone): Albina: Bruno is here", "voice leave"});
    ASSERT_TRUE(
        AllPrinted({{&albina, "Voice channel joined: party-voice"}, {&bruno, "Voice channel joined: party-voice"}},
                   std::chrono::seconds(240)));
    ASSERT_TRUE(AllPrinted({{&bruno, "Voice members: "}, {&bruno, "Voice channel left"}}, std::chrono::seconds(150)));
    EXPECT_NE(bruno.FindLine("Voice members: ")->find("Albina"), std::string::npos) << Transcripts(All());
    // Albina's two readouts: Bruno came, then Bruno went.
    ASSERT_TRUE(WaitUntil(All(), std::chrono::seconds(150), [&] {
      const std::optional<std::string> came = albina.FindLine("Voice members: ");
      return albina.FindLine("No voice member") || albina.FindLine("Voice member still there") ||
             (came && albina.FindLine("Voice members: ", albina.LineIndex("Voice members: ") + 1));
    })) << Transcripts(All());
    const std::optional<std::string> came = albina.FindLine("Voice members: ");
    ASSERT_TRUE(came) << Transcripts(All());
    EXPECT_NE(came->find("Bruno"), std::string::npos) << Transcripts(All());
    const std::optional<std::string> went = albina.FindLine("Voice members: ", albina.LineIndex("Voice members: ") + 1);
    ASSERT_TRUE(went) << Transcripts(All());
    EXPECT_EQ(went->find("Bruno"), std::string::npos) << *went << "\n" << Transcripts(All());
    EXPECT_NE(went->find("Albina"), std::string::npos) << *went;
  }

  // Albina (a client of herUrl) proposes to Bruno (of hisUrl) in the town, he accepts, she
  // registers them, he accepts: both are married and see their couple line, which her divorce then
  // takes away on both. She buys the ring first: the world has to give new players the moon for it.
  void ProposeRegisterAndDivorce(const std::string& herUrl, const std::string& hisUrl) {
    ChildProcess& albina =
        StartPlayer(herUrl, "Albina",
                    {"buy shop_general_00001 eis00080__", "travel loc_downtown 1", "wait Player arrived: Bruno",
                     "marry propose Bruno", "marry await engaged", "wait Chat (zone): Bruno: Ready", "marry register",
                     "marry await married", "wait Couple line: ", "marry divorce", "marry await single"});
    ChildProcess& bruno = StartPlayer(hisUrl, "Bruno",
                                      {"travel loc_downtown 1", "wait Player arrived: Albina", "marry accept engage",
                                       "marry await engaged", "chat Ready", "marry accept marry", "marry await married",
                                       "wait Couple line: ", "wait Couple line gone: ", "marry await single"});
    ASSERT_TRUE(
        AllPrinted({{&albina, "Bought "}, {&albina, "Player arrived: Bruno"}, {&bruno, "Player arrived: Albina"}},
                   std::chrono::seconds(240)));
    ASSERT_TRUE(AllPrinted({{&albina, "Proposal sent to Bruno"},
                            {&bruno, "Accepted the engage request of Albina"},
                            {&albina, "Marriage: Engaged to Bruno"},
                            {&bruno, "Marriage: Engaged to Albina"}},
                           std::chrono::seconds(120)));
    // An engagement draws no couple line.
    EXPECT_FALSE(albina.FindLine("Couple line: ")) << albina.Transcript();
    ASSERT_TRUE(AllPrinted({{&bruno, "Accepted the marry request of Albina"},
                            {&albina, "Marriage: Married to Bruno"},
                            {&bruno, "Marriage: Married to Albina"},
                            {&albina, "Couple line: "},
                            {&bruno, "Couple line: "}},
                           std::chrono::seconds(120)));
    for (ChildProcess* client : {&albina, &bruno}) {
      const std::string line = *client->FindLine("Couple line: ");
      EXPECT_NE(line.find("Albina"), std::string::npos) << line;
      EXPECT_NE(line.find("Bruno"), std::string::npos) << line;
    }
    EXPECT_TRUE(AllPrinted({{&albina, "Divorced"},
                            {&albina, "Marriage: Single"},
                            {&bruno, "Marriage: Single"},
                            {&albina, "Couple line gone: "},
                            {&bruno, "Couple line gone: "}},
                           std::chrono::seconds(120)));
  }

  // Waits until every process named has printed a line holding its text; the failure's message
  // names what is missing and shows every transcript.
  testing::AssertionResult AllPrinted(const std::vector<std::pair<ChildProcess*, std::string>>& expected,
                                      std::chrono::seconds limit = kStartLimit) {
    const std::vector<ChildProcess*> all = All();
    const bool done = WaitUntil(all, limit, [&] {
      for (const auto& [process, text] : expected) {
        if (!process->FindLine(text)) return false;
      }
      return true;
    });
    if (done) return testing::AssertionSuccess();
    std::string missing;
    for (const auto& [process, text] : expected) {
      if (!process->FindLine(text)) missing += "  " + process->Name() + ": \"" + text + "\"\n";
    }
    return testing::AssertionFailure() << "not printed:\n" << missing << Transcripts(all);
  }

  std::vector<ChildProcess*> All() const {
    std::vector<ChildProcess*> all{world_.get()};
    for (const auto& client : clients_) all.push_back(client.get());
    return all;
  }

  std::string world_exe_;
  std::string client_exe_;
  TempFolder folder_;
  // Declared after the folder: the processes end before their folders go.
  std::unique_ptr<ChildProcess> world_;
  std::vector<std::unique_ptr<ChildProcess>> clients_;
};

// Both programs read their command line by one table: an option they do not know (or a stray
// word) ends them with status 2 and their usage, and "--help" lists every option with its text.
TEST(ProgramOptions, AnUnknownOptionEndsAProgramWithItsUsageAndHelpListsEveryOption) {
  const auto run = [](const std::vector<std::string>& argv) {
    ChildProcess child(argv.front(), argv);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!child.Reap() && Clock::now() < deadline) child.Pump(std::chrono::milliseconds(50));
    child.Pump(std::chrono::milliseconds(50));
    return std::make_pair(child.Stop(), child.Transcript());
  };
  for (const std::string exe : {LV_CLIENT_EXE, LV_WORLD_EXE}) {
    for (const std::string wrong : {"--bogus", "stray"}) {
      const auto [status, transcript] = run({exe, wrong});
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << transcript;
      EXPECT_NE(transcript.find("unknown option \"" + wrong + "\""), std::string::npos) << transcript;
      EXPECT_NE(transcript.find("usage: "), std::string::npos) << transcript;
    }
    const auto [status, usage] = run({exe, "--help"});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << usage;
    for (const char* option : {"--data", "--verbose", "--version", "--durable", "--new-world", "--server-closed",
                               "--client-too-old", "--no-remote-config", "--content-failing", "--sample-sign-in",
                               "--world-notice NAME"}) {
      EXPECT_NE(usage.find("  " + std::string(option)), std::string::npos) << option << " missing in\n" << usage;
    }
  }
}

// Both clients start together against one world, each reaches the main scene as its own player
// with its socket connected, and the world keeps running and ends cleanly once they have left.
// (A new player's first match is its own room, so the two do not meet there.)
TEST_F(MultiplayerTest, TwoClientsReachTheMainSceneAsTwoPlayers) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& first = StartClient(url);
  ChildProcess& second = StartClient(url);
  const std::vector<ChildProcess*> all = All();
  ASSERT_TRUE(WaitUntil(all, kStartLimit,
                        [&] { return first.FindLine("Start-up complete: ") && second.FindLine("Start-up complete: "); }))
      << "both clients did not complete the start-up\n" << Transcripts(all);
  const std::string firstName = SignedInName(*first.FindLine("Start-up complete: "));
  const std::string secondName = SignedInName(*second.FindLine("Start-up complete: "));
  ASSERT_FALSE(firstName.empty());
  ASSERT_FALSE(secondName.empty());
  EXPECT_NE(firstName, secondName) << "two devices signed in as one player";
  for (const ChildProcess* client : {&first, &second}) {
    EXPECT_NE(client->FindLine("Start-up complete: ")->find("socket connected"), std::string::npos)
        << client->Transcript();
  }
  for (const ChildProcess* process : all) EXPECT_FALSE(process->Ended()) << process->Transcript();

  // The clients leave first; the world then saves on SIGTERM and exits 0.
  for (const auto& client : clients_) client->Stop();
  const int status = world_->Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n"
                                                              << world_->Transcript();
}

// The libraries the dynamic loader opened for the processes started while `folder` was named in
// LD_DEBUG_OUTPUT (its "files" lines, one file a process), as one text.
std::string LoaderLines(const fs::path& folder) {
  std::string all;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::ifstream in(entry.path());
    all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return all;
}

// A client whose world runs in its own process asks that world's content host for nothing over
// HTTP: its start-up, a first one with the content's download, reaches the HUD without opening
// libcurl. A client of a world process reaches the same world's host over the network.
TEST_F(MultiplayerTest, OnlyAClientOfAWorldProcessOpensLibcurl) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  struct Case {
    const char* name;
    const char* player;
    bool inProcess;
  };
  for (const Case& c : {Case{"embedded", "Elsina", true}, Case{"remote", "Romolo", false}}) {
    SCOPED_TRACE(c.name);
    const fs::path loader = folder_.Path() / (std::string("loader-") + c.name);
    fs::create_directories(loader);
    const fs::path script = folder_.Path() / (std::string(c.name) + ".script");
    {
      std::ofstream out(script);
      for (int i = 0; i < 6; ++i) out << "default\n";
      out << c.player << "\n";
    }
    std::vector<std::string> argv{client_exe_, "--data-dir", (folder_.Path() / c.name).string(), "--script",
                                  script.string()};
    if (!c.inProcess) argv.insert(argv.begin() + 1, {"--server", url});
    // Only the client's own process reads them.
    setenv("LD_DEBUG", "files", 1);
    setenv("LD_DEBUG_OUTPUT", (loader / "ld").c_str(), 1);
    clients_.push_back(std::make_unique<ChildProcess>(c.name, argv));
    unsetenv("LD_DEBUG");
    unsetenv("LD_DEBUG_OUTPUT");
    ChildProcess& client = *clients_.back();
    ASSERT_TRUE(AllPrinted({{&client, std::string("Start-up complete: ") + c.player + " signed in"}}));
    client.Stop();
    const std::string opened = LoaderLines(loader);
    ASSERT_NE(opened.find("file="), std::string::npos) << "the loader wrote no lines";
    EXPECT_EQ(opened.find("libcurl") != std::string::npos, !c.inProcess) << client.Transcript();
  }
}

// Three new players travel to the same channel of the town: each sees the two others arrive and
// walk, a line one types shows in the others' chat and as a bubble over its character, and a
// client killed outright is seen to leave by the two who stay.
TEST_F(MultiplayerTest, ThreePlayersInTheTownSeeEachOtherArriveWalkChatAndLeave) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  const std::vector<std::string> names{"Albina", "Bruno", "Chiara"};
  const std::vector<std::pair<float, float>> spots{{-12, 3}, {-14, -3}, {-10, 0}};
  std::vector<ChildProcess*> players;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::vector<std::string> actions{"travel loc_downtown 1"};
    for (const std::string& other : names) {
      if (other != names[i]) actions.push_back("wait Player arrived: " + other);
    }
    // Seen to arrive is not yet seen by all: a client still making the others' characters misses
    // their first walks. So each, once it has seen the others walk (they have its character by
    // then), walks once more, which every other client sees.
    actions.push_back("walk " + std::to_string(spots[i].first) + " " + std::to_string(spots[i].second));
    actions.push_back("walk " + std::to_string(spots[i].first + 3) + " " + std::to_string(spots[i].second));
    for (const std::string& other : names) {
      if (other != names[i]) actions.push_back("wait Player walked: " + other);
    }
    actions.push_back("walk " + std::to_string(spots[i].first) + " " + std::to_string(spots[i].second));
    if (i == 0) actions.push_back("chat Hello from Albina");
    players.push_back(&StartPlayer(url, names[i], actions));
  }
  std::vector<std::pair<ChildProcess*, std::string>> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    seen.emplace_back(players[i], "Start-up complete: " + names[i] + " signed in, socket connected");
    seen.emplace_back(players[i], "Arrived: zone_town01, channel 1");
  }
  ASSERT_TRUE(AllPrinted(seen));
  seen.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (i == j) continue;
      seen.emplace_back(players[i], "Player arrived: " + names[j]);
      seen.emplace_back(players[i], "Player walked: " + names[j] + " to ");
    }
  }
  ASSERT_TRUE(AllPrinted(seen));
  ASSERT_TRUE(AllPrinted({{players[1], "Chat (zone): Albina: Hello from Albina"},
                          {players[2], "Chat (zone): Albina: Hello from Albina"},
                          {players[1], "Bubble over Albina: Hello from Albina"},
                          {players[2], "Bubble over Albina: Hello from Albina"}}));

  // The third client dies without a word: the world drops its presence and the others see it go.
  players[2]->Kill();
  EXPECT_TRUE(AllPrinted({{players[0], "Player left: Chiara"}, {players[1], "Player left: Chiara"}}));
  for (ChildProcess* process : {world_.get(), players[0], players[1]}) EXPECT_FALSE(process->Ended()) << process->Transcript();
}

// A friend request one player sends in the town is accepted by the other, and both friend lists
// then hold the other.
TEST_F(MultiplayerTest, AFriendRequestSentByOneIsAcceptedByTheOtherAndBothListsShowIt) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& first =
      StartPlayer(url, "Dario", {"travel loc_downtown 1", "wait Player arrived: Elena", "friend Elena", "friends Elena"});
  ChildProcess& second = StartPlayer(url, "Elena", {"travel loc_downtown 1", "accept Dario", "friends Dario"});
  EXPECT_TRUE(AllPrinted({{&first, "Friend request sent to Elena"},
                          {&second, "Friend request of Dario accepted"},
                          {&first, "Friends: Elena"},
                          {&second, "Friends: Dario"}}));
}

// A friend request sent while the other player's community panel shows its requests tab reaches that
// tab, whose row opens the asking player's profile; once the two are friends, a gift one sends
// through the community's gift mode reaches the other's mailbox as a friend mail under its title and
// its sender.
TEST_F(MultiplayerTest, ARequestRowOpensTheProfileAndAFriendsGiftArrivesAsAFriendMail) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& first =
      StartPlayer(url, "Dario",
                  {"travel loc_downtown 1", "wait Player arrived: Elena", "wait Elena: Requests open", "friend Elena",
                   "friends Elena", "wait Elena: Friends now", "friendgift con00002__ Elena", "chat Gift sent"});
  ChildProcess& second =
      StartPlayer(url, "Elena",
                  {"travel loc_downtown 1", "wait Player arrived: Dario", "Community", "community request",
                   "chat Requests open", "community request Dario", "community row 1", "close", "close", "accept Dario",
                   "chat Friends now", "wait Dario: Gift sent", "mail friend"});
  EXPECT_TRUE(AllPrinted({{&second, "Community request: (none)"},
                          {&second, "Community request: Dario"},
                          {&second, "Profile of Dario open"},
                          {&second, "Friend request of Dario accepted"},
                          {&first, "Gift of con00002__ sent to Elena"},
                          {&second, "Mail 1: A gift from a friend : Dario"}},
                         std::chrono::seconds(180)));
}

// A new player whose names the world refuses stays on character creation: each refusal is a popup
// the player closes, with the world's words or the taken-name text, and the next name typed is
// tried; the one the world takes goes on to the town. The first player holds the name tried second.
TEST_F(MultiplayerTest, NamesTheWorldRefusesKeepTheNewPlayerOnCreationUntilOneIsTaken) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& first = StartPlayer(url, "Albina", {});
  ASSERT_TRUE(AllPrinted({{&first, "Start-up complete: Albina signed in"}}));
  // Each refused name: its confirmation, the refusal closed, the next name.
  ChildProcess& second = StartPlayer(url, "abcd", {"ok", "close", "Albina", "ok", "close", "Bruno5", "ok"});
  EXPECT_TRUE(AllPrinted({{&second, "Popup: Error | Name has to be longer than 4 letters [x]"},
                          {&second, "Popup: Error | This name is already taken. Please choose another one. [x]"},
                          {&second, "Start-up complete: Bruno5 signed in"}},
                         2 * kStartLimit));  // three saves on top of a start-up
  EXPECT_FALSE(second.FindLine("Back to Title")) << second.Transcript();
  EXPECT_FALSE(second.FindLine("Scene: CreateCharacter", second.LineIndex("Scene: CreateCharacter") + 1))
      << "the creation screen opened once\n" << second.Transcript();
}

// From outside the game, over the world's own endpoints: a sample player's id, known to every
// player of the town, signs nobody in without its credential (nor does a guest's id without its
// token); the identity's id token of a new guest signs that guest in. Only a world started with
// the developer's switch takes the sample pair by their ids.
TEST_F(MultiplayerTest, AKnownCustomIdSignsInOnlyWithItsIdentitysTokenOnAWorldProcess) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  const std::string sample = R"({"id":"sample-player-somchai","create":false})";
  const auto stranger = PostToWorld(url, "/v2/api/authenticate_custom", sample);
  EXPECT_EQ(stranger.first, 401) << stranger.second;
  EXPECT_EQ(JsonText(stranger.second, "AuthToken"), "");

  const auto signUp = PostToWorld(url, "/identity/v1/signInAnonymously", "{}");
  ASSERT_EQ(signUp.first, 200) << signUp.second;
  const std::string userId = JsonText(signUp.second, "userId");
  const std::string idToken = JsonText(signUp.second, "idToken");
  ASSERT_FALSE(userId.empty()) << signUp.second;
  const auto bare = PostToWorld(url, "/v2/api/authenticate_custom", R"({"id":")" + userId + R"(","create":true})");
  EXPECT_EQ(bare.first, 401) << bare.second;
  const auto proven = PostToWorld(url, "/v2/api/authenticate_custom",
                                  R"({"id":")" + userId + R"(","create":true,"credential":")" + idToken + R"("})");
  EXPECT_EQ(proven.first, 200) << proven.second;
  EXPECT_NE(JsonText(proven.second, "AuthToken"), "") << proven.second;

  world_.reset();
  const std::string developers = StartWorldProgram(world_exe_, "127.0.0.1:0", {"--sample-sign-in"});
  ASSERT_FALSE(developers.empty()) << world_->Transcript();
  const auto sampleIn = PostToWorld(developers, "/v2/api/authenticate_custom", sample);
  EXPECT_EQ(sampleIn.first, 200) << sampleIn.second;
}

// The host's kick and the ready rows: both guests mark ready, the host kicks one, who goes home
// with the host's word; the one who stayed keeps his ready row. The host kicks once the guest's own
// ready has reached him, so the guest has joined on his side too.
TEST_F(MultiplayerTest, TheHostKicksOneGuestFromTheLobbyAndTheOtherKeepsHisReadyRow) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(
      url, "Hanako",
      {"party create vuduvadidorun Kickers 3", "wait Party lobby: Kickers-(3/3)", "wait Bojana (Ready)",
       "wait Cleona (Ready)", "party kick Cleona", "wait Party lobby: Kickers-(2/3): Hanako (Host), Bojana (Ready)"});
  ChildProcess& bojana = StartPlayer(url, "Bojana",
                                     {"party find Kickers", "party join Kickers", "wait Kickers-(3/3)", "party ready",
                                      "wait-next Party lobby: Kickers-(2/3)"});
  ChildProcess& cleona =
      StartPlayer(url, "Cleona", {"party find Kickers", "party join Kickers", "wait Kickers-(3/3)", "party ready"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Kickers"},
                          {&bojana, "Joined party match Kickers"},
                          {&cleona, "Joined party match Kickers"}}));
  ASSERT_TRUE(AllPrinted({{&cleona, "Back home from the party game"},
                          {&host, "Party lobby: Kickers-(2/3): Hanako (Host), Bojana (Ready)"},
                          {&bojana, "Party lobby: Kickers-(2/3): Hanako (Host), Bojana (Ready)"}}));
  for (ChildProcess* process : {world_.get(), &host, &bojana, &cleona})
    EXPECT_FALSE(process->Ended()) << process->Transcript();
}

// The world is killed while two friends play: each client takes its lost-connection path back to
// the title. A world started again on the same folder and port still holds their friendship: a
// client started again on each data folder signs in as its player and lists the other.
TEST_F(MultiplayerTest, AKilledWorldSendsTheClientsBackToTheTitleAndKeepsTheFriendshipItAcknowledged) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& first =
      StartPlayer(url, "Fabio", {"travel loc_downtown 1", "wait Player arrived: Greta", "friend Greta", "friends Greta"});
  ChildProcess& second = StartPlayer(url, "Greta", {"travel loc_downtown 1", "accept Fabio", "friends Fabio"});
  ASSERT_TRUE(AllPrinted({{&first, "Friends: Greta"}, {&second, "Friends: Fabio"}}));

  world_->Kill();
  ASSERT_TRUE(AllPrinted({{&first, "Popup: Error | A network error occurred"},
                          {&second, "Popup: Error | A network error occurred"},
                          {&first, "Scene: Splash"},
                          {&second, "Scene: Splash"}}));
  const std::string again = StartWorld(url.substr(std::string("http://").size()));
  ASSERT_EQ(again, url) << world_->Transcript();
  first.Stop();
  second.Stop();
  ChildProcess& firstAgain = StartAgain(url, "Fabio", {"friends Greta"});
  ChildProcess& secondAgain = StartAgain(url, "Greta", {"friends Fabio"});
  EXPECT_TRUE(AllPrinted({{&firstAgain, "Start-up complete: Fabio signed in"},
                          {&secondAgain, "Start-up complete: Greta signed in"},
                          {&firstAgain, "Friends: Greta"},
                          {&secondAgain, "Friends: Fabio"}}));
}

// Three players in one party game: the host makes a VuduvAdido room and sets its password; one
// player joins with a wrong password (refused with the room's text, back home) and then with the
// right one, the other with the right one at once; both mark ready and the host starts. A player
// who left the started game is refused on his way back in, and the host's lost connection sends
// the one who stayed home. Every way out ends in the own room.
TEST_F(MultiplayerTest, ThreePlayersGatherInAPrivatePartyLobbyStartAndEveryWayOutEndsAtHome) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  // Names of at least five letters, as the character creation asks.
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Spooks 3", "wait Party lobby: Spooks-(1/3)",
                                                   "party password secret", "wait Bojana (Ready)", "wait Cleona (Ready)",
                                                   "party start"});
  ChildProcess& bojana = StartPlayer(url, "Bojana", {"party find Spooks private", "party join Spooks wrong",
                                                     "wait Back home from the party game", "party join Spooks secret",
                                                     "party ready", "wait | playing", "party leave",
                                                     "wait-next Back home from the party game", "party join Spooks secret"});
  ChildProcess& cleona = StartPlayer(url, "Cleona", {"party find Spooks private", "party join Spooks secret", "party ready"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Spooks"},
                          {&bojana, "Popup: The password is incorrect. [OK]"},
                          {&bojana, "Did not join party match Spooks"},
                          {&bojana, "Joined party match Spooks"},
                          {&cleona, "Joined party match Spooks"}}));
  ASSERT_TRUE(AllPrinted({{&host, "Party lobby: Spooks-(3/3): Hanako (Host)"},
                          {&host, "| playing"},
                          {&bojana, "| playing"},
                          {&cleona, "| playing"}}));
  // Her way back in comes after she saw herself home from the started game.
  ASSERT_TRUE(AllPrinted({{&bojana, "Popup: The game has already started. [OK]"}, {&host, "Spooks-(2/3)"}}));

  // The host is gone without a word: the match ends and the one who stayed goes home.
  host.Kill();
  EXPECT_TRUE(AllPrinted({{&cleona, "Popup: The host has left the room. [OK]"},
                          {&cleona, "Back home from the party game"}}));
  for (ChildProcess* process : {world_.get(), &bojana, &cleona}) EXPECT_FALSE(process->Ended()) << process->Transcript();
}

// The world is killed while two friends play: each client takes its lost-connection path back to
// the title and the splash, whose alert says the game server cannot be reached. A world started
// again on the same folder and port holds their friendship: each client, still running, goes on by
// itself, signs in as its player again, reaches the main scene and lists the other.
TEST_F(MultiplayerTest, AKilledWorldSendsTheClientsBackAndTheyReturnByThemselvesOnceItRunsAgain) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& first = StartPlayer(url, "Fabio",
                                    {"travel loc_downtown 1", "wait Player arrived: Greta", "friend Greta", "friends Greta",
                                     "wait-next Scene: Splash", "friends Greta"});
  ChildProcess& second =
      StartPlayer(url, "Greta", {"travel loc_downtown 1", "accept Fabio", "friends Fabio", "wait-next Scene: Splash",
                                 "friends Fabio"});
  ASSERT_TRUE(AllPrinted({{&first, "Friends: Greta"}, {&second, "Friends: Fabio"}}));

  world_->Kill();
  ASSERT_TRUE(AllPrinted({{&first, "Popup: Error | "},
                          {&second, "Popup: Error | "},
                          {&first, "Scene: Splash"},
                          {&second, "Scene: Splash"},
                          {&first, "Could not reach the game server"},
                          {&second, "Could not reach the game server"}}));
  const std::size_t firstFrom = first.LineCount();
  const std::size_t secondFrom = second.LineCount();
  const std::string again = StartWorld(url.substr(std::string("http://").size()));
  ASSERT_EQ(again, url) << world_->Transcript();
  const std::vector<ChildProcess*> all = All();
  EXPECT_TRUE(WaitUntil(all, kStartLimit,
                        [&] {
                          return first.FindLine("Start-up complete: Fabio signed in, socket connected", firstFrom) &&
                                 second.FindLine("Start-up complete: Greta signed in, socket connected", secondFrom) &&
                                 first.FindLine("Friends: Greta", firstFrom) &&
                                 second.FindLine("Friends: Fabio", secondFrom);
                        }))
      << "the clients did not come back to the main scene by themselves\n" << Transcripts(all);
  for (const ChildProcess* client : {&first, &second}) EXPECT_FALSE(client->Ended()) << client->Transcript();
}

// Two players of level 20 in one world make a club: the first creates it, the second asks to join,
// the head accepts, and both clients then see the club with two members; the head makes the other
// an admin, and the other's client reads its new rank.
TEST_F(MultiplayerTest, AClubOfTwoIsMadeAndBothMembersSeeIt) {
  const std::string url = StartTestWorld({"--start-level", "20", "--start-moon", "1000"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  // The club answers are the HUD's: the first action holds them back until the start-up is over.
  ChildProcess& head = StartPlayer(url, "Hanna",
                                   {"wait Start-up complete", "club create Harbor", "club accept Ivano",
                                    "club await 2 members", "club promote Ivano"});
  ChildProcess& member = StartPlayer(url, "Ivano",
                                     {"wait Start-up complete", "club join Harbor", "ok", "club await 2 members",
                                      "club await (Admin)"});
  ASSERT_TRUE(AllPrinted({{&head, "Club created"},
                          {&member, "Join request sent"},
                          {&head, "Join request of Ivano accepted"},
                          {&head, "Club: Harbor (Superadmin), level 1, 2 members, 0 join requests"},
                          {&member, "level 1, 2 members, 0 join requests"}},
                         std::chrono::seconds(240)));
  EXPECT_TRUE(AllPrinted({{&head, "Ivano promoted"}, {&member, "Club: Harbor (Admin), level 1, 2 members"}},
                         std::chrono::seconds(120)));
}

// A join request sent by one client reaches the head's client as the world's notification: the
// head's join-requests red dot lights by itself (its client reloads the members on the notification,
// it does not ask), and the head's acceptance lets the applicant in.
TEST_F(MultiplayerTest, AJoinRequestLightsTheHeadsRedDotThroughTheWorldsNotification) {
  const std::string url = StartTestWorld({"--start-level", "20", "--start-moon", "1000"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& head = StartPlayer(url, "Hanna", {"wait Start-up complete", "club create Harbor", "club dot",
                                                  "club accept Ivano", "club await 2 members"});
  ChildProcess& member = StartPlayer(url, "Ivano", {"wait Start-up complete", "club join Harbor",
                                                    "ok", "club await 2 members"});
  ASSERT_TRUE(AllPrinted({{&head, "Club created"}, {&member, "Join request sent"}, {&head, "Club request dot on"}},
                         std::chrono::seconds(240)));
  EXPECT_FALSE(head.FindLine("Club request dot off")) << head.Transcript();
  EXPECT_TRUE(AllPrinted({{&head, "Join request of Ivano accepted"}, {&member, "Club: Harbor (Member), level 1, 2 members"}},
                         std::chrono::seconds(120)));
}

// Two admins of one club share its room's editing: the head edits alone and the member who then
// arrives is told so at the build button; once she ends, he edits and she is told; once he is gone
// from the room (his client killed), the lock he held goes with him and she edits again.
TEST_F(MultiplayerTest, TwoClubMembersTakeTurnsAtTheClubRoomsEditing) {
  const std::string url = StartTestWorld({"--start-level", "20", "--start-moon", "1000"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  const std::string editor = "RoomEditor (";
  const std::string told = "Popup: The club room is being edited by another member right now.";
  ChildProcess& head = StartPlayer(url, "Hanna",
                                   {"wait Start-up complete", "club create Harbor", "club accept Ivano",
                                    "club await 2 members", "club promote Ivano", "club room", "RoomEditor",
                                    "chat world Editing the room", "wait Chat (zone): Ivano: Told", "close",
                                    "chat Done", "wait Chat (zone): Ivano: Editing", "RoomEditor",
                                    "wait Player left: Ivano", "RoomEditor"});
  ChildProcess& member = StartPlayer(url, "Ivano",
                                     {"wait Start-up complete", "club join Harbor", "ok", "club await (Admin)",
                                      "wait Chat (world): Hanna: Editing the room", "club room",
                                      "wait Player arrived: Hanna", "RoomEditor", "chat Told",
                                      "wait Chat (zone): Hanna: Done", "RoomEditor", "chat Editing"});
  ASSERT_TRUE(AllPrinted({{&head, "Ivano promoted"}, {&head, editor}, {&member, "Player arrived: Hanna"}},
                         std::chrono::seconds(240)));
  // The arrival learnt from the editor's client who edits: the build button refuses.
  ASSERT_TRUE(AllPrinted({{&member, told}, {&head, "Chat (zone): Ivano: Told"}}, std::chrono::seconds(120)));
  EXPECT_FALSE(member.FindLine(editor)) << member.Transcript();
  // She ends; his turn.
  ASSERT_TRUE(AllPrinted({{&member, "Chat (zone): Hanna: Done"}, {&member, editor}, {&head, told}},
                         std::chrono::seconds(120)));
  const std::size_t from = head.LineCount();
  member.Kill();
  EXPECT_TRUE(WaitUntil(All(), std::chrono::seconds(120), [&] {
    return head.FindLine("Player left: Ivano", from) && head.FindLine(editor, from);
  })) << "the lock left with its editor\n" << head.Transcript();
}

// A married pair (the test world marries its new players two by two) meets in the town: each
// client joins the two by their couple line.
TEST_F(MultiplayerTest, AMarriedPairInTheTownIsJoinedByItsCoupleLine) {
  const std::string url = StartTestWorld({"--married-pairs"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& first = StartPlayer(url, "Albina", {"travel loc_downtown 1", "wait Player arrived: Bruno"});
  ASSERT_TRUE(AllPrinted({{&first, "Start-up complete: Albina signed in"}}, std::chrono::seconds(240)));
  // The second account is made once the first has its own.
  ChildProcess& second = StartPlayer(url, "Bruno", {"travel loc_downtown 1", "wait Player arrived: Albina"});
  ASSERT_TRUE(AllPrinted({{world_.get(), "Married: "},
                          {&first, "Player arrived: Bruno"},
                          {&second, "Player arrived: Albina"},
                          {&first, "Couple line: "},
                          {&second, "Couple line: "}},
                         std::chrono::seconds(180)));
  for (ChildProcess* client : {&first, &second}) {
    const std::string line = *client->FindLine("Couple line: ");
    EXPECT_NE(line.find("Albina"), std::string::npos) << line;
    EXPECT_NE(line.find("Bruno"), std::string::npos) << line;
  }
}

// A room made through the party-game board: the host opens the board from the HUD and creates a
// VuduvAdido room with its form; the other player's board lists it, she taps its box and joins,
// and both see the two of them in its lobby.
TEST_F(MultiplayerTest, ARoomMadeOnThePartyBoardIsListedAndJoinedOnAnotherBoard) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Marisol", {"party board create vuduvadidorun Lanterns 2",
                                                    "wait Party lobby: Lanterns-(2/2)"});
  ChildProcess& guest = StartPlayer(url, "Teodora", {"party board join Lanterns", "wait Party lobby: Lanterns-(2/2)"});
  ASSERT_TRUE(AllPrinted({{&host, "Party board: "},
                          {&host, "Party match created: Lanterns"},
                          // The host may not have entered it yet when the guest's board reads it.
                          {&guest, "Party board: Lanterns ("},
                          {&guest, "Joined party match Lanterns"}}));
  EXPECT_TRUE(AllPrinted({{&host, "Party lobby: Lanterns-(2/2): Marisol (Host), Teodora"},
                          {&guest, "Party lobby: Lanterns-(2/2): Marisol (Host), Teodora"}}));
}

// Two players join one voice channel through the world, each from its own client: the one who
// joins later finds the one already there, and the one already there sees the later one come and,
// once it leaves, go.
TEST_F(MultiplayerTest, TwoPlayersJoinOneVoiceChannelAndEachSeesTheOtherComeAndGo) {
  SetVoiceSettings();
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  JoinOneVoiceChannel(url, url);
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two single players in the town: she buys the engagement ring and proposes to him, he accepts
// the request in his confirmation bar, and both are engaged; she asks him to register the
// marriage (paid in moon, as she holds no ticket), he accepts, and both clients join the two by
// their couple line; her divorce then makes both single again and takes the line away on both.
TEST_F(MultiplayerTest, AProposalAcceptedAndARegistrationMakeACoupleThatADivorceParts) {
  const std::string url = StartTestWorld({"--start-moon", "1000"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ProposeRegisterAndDivorce(url, url);
}

// A married couple in its house lies on the double bed, each on a side the world shows free: she
// lies down first, he on the other side; he is asked to rest together and asks her, she accepts,
// and both see the couple's activity start and end.
TEST_F(MultiplayerTest, AMarriedCoupleLiesOnBothSidesOfTheDoubleBedAndRestsTogether) {
  const std::string url = StartTestWorld({"--start-moon", "1000"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& albina =
      StartPlayer(url, "Albina", {"buy shop_general_00001 eis00080__", "travel loc_downtown 1", "wait Player arrived: Bruno",
                                  "marry propose Bruno", "marry await engaged", "wait Chat (zone): Bruno: Ready", "close",
                                  "marry register", "marry await married", "marry house", "close", "marry present Bruno",
                                  "marry bed", "chat Lying", "marry accept rest", "marry rest"});
  ChildProcess& bruno = StartPlayer(url, "Bruno", {"travel loc_downtown 1", "wait Player arrived: Albina",
                                                   "marry accept engage", "marry await engaged", "chat Ready", "close",
                                                   "marry accept marry", "marry await married", "marry house", "close",
                                                   "marry present Albina", "wait Chat (zone): Albina: Lying", "marry bed",
                                                   "marry confirm", "marry rest"});
  ASSERT_TRUE(AllPrinted({{&albina, "Marriage: Married to Bruno"}, {&bruno, "Marriage: Married to Albina"}},
                         std::chrono::seconds(300)));
  ASSERT_TRUE(AllPrinted({{&albina, "Lying on the couple bed's side "}, {&bruno, "Lying on the couple bed's side "}},
                         std::chrono::seconds(180)));
  const std::string hers = *albina.FindLine("Lying on the couple bed's side ");
  const std::string his = *bruno.FindLine("Lying on the couple bed's side ");
  const std::size_t side = std::string("Lying on the couple bed's side ").size();
  EXPECT_NE(hers.substr(hers.find("Lying"), side + 1), his.substr(his.find("Lying"), side + 1)) << hers << "\n" << his;
  EXPECT_NE(hers.substr(hers.find(" at ")), his.substr(his.find(" at "))) << "not on one spot: " << hers << "\n" << his;
  EXPECT_TRUE(AllPrinted({{&bruno, "Alert confirmed: "},
                          {&albina, "Accepted the rest request of Bruno"},
                          {&albina, "Couple activity started"},
                          {&bruno, "Couple activity started"},
                          {&albina, "Couple activity ended"},
                          {&bruno, "Couple activity ended"}},
                         std::chrono::seconds(120)));
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Four players reach one board-game match: the first finds none and makes it, the three after her
// find it in the listing and join it, and all four learn from the world that she is its host.
TEST_F(MultiplayerTest, FourPlayersJoinOneBoardGameMatchAndAllLearnTheFirstIsHost) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& albina = StartPlayer(url, "Albina", {"boardgame join SpyfallTextMode", "boardgame host"});
  ASSERT_TRUE(AllPrinted({{&albina, "Board-game host: "}}, std::chrono::seconds(240)));
  const std::string joined = *albina.FindLine("Board-game match joined: ");
  const std::string matchId = joined.substr(joined.find(": ") + 2);
  const std::string hostLine = *albina.FindLine("Board-game host: ");
  EXPECT_NE(hostLine.find("(this player)"), std::string::npos) << hostLine;
  const std::string hostId = hostLine.substr(hostLine.find(": ") + 2, hostLine.find(" (") - hostLine.find(": ") - 2);
  std::vector<ChildProcess*> others;
  for (const char* name : {"Bruno", "Carla", "Dario"}) {
    others.push_back(&StartPlayer(url, name, {"boardgame join SpyfallTextMode", "boardgame host"}));
  }
  std::vector<std::pair<ChildProcess*, std::string>> expected;
  for (ChildProcess* other : others) expected.emplace_back(other, "Board-game host: ");
  ASSERT_TRUE(AllPrinted(expected, std::chrono::seconds(240)));
  for (ChildProcess* other : others) {
    EXPECT_TRUE(other->FindLine("Board-game match joined: " + matchId)) << other->Transcript();
    const std::string line = *other->FindLine("Board-game host: ");
    EXPECT_NE(line.find(hostId), std::string::npos) << line;
    EXPECT_EQ(line.find("(this player)"), std::string::npos) << line;
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Three players in the town: Albina challenges Bruno, he accepts, she shows rock and he scissors,
// and each client judges its own side; Carla, in the same match, never sees the challenge, which
// the world passes to Bruno alone.
TEST_F(MultiplayerTest, AChallengedPlayerAcceptsAndTheTwoDuelWhileAThirdSeesNothing) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& albina = StartPlayer(url, "Albina", {"travel loc_downtown 1", "wait Player arrived: Bruno",
                                                     "wait Player arrived: Carla", "wait Chat (zone): Carla: Here",
                                                     "rps challenge Bruno", "rps pick rock", "rps await"});
  ChildProcess& bruno = StartPlayer(url, "Bruno", {"travel loc_downtown 1", "wait Player arrived: Albina",
                                                   "rps accept", "rps pick scissors", "rps await"});
  ChildProcess& carla = StartPlayer(url, "Carla", {"travel loc_downtown 1", "wait Player arrived: Albina",
                                                   "wait Player arrived: Bruno", "chat Here", "rps accept"});
  ASSERT_TRUE(AllPrinted({{&albina, "Challenge sent to Bruno"}}, std::chrono::seconds(240)));
  ASSERT_TRUE(AllPrinted({{&bruno, "Accepted the duel of Albina"},
                          {&albina, "Picked rock"},
                          {&bruno, "Picked scissors"},
                          {&albina, "Duel result: win, rock against scissors"},
                          {&bruno, "Duel result: lose, scissors against rock"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&carla, "No challenge within"}}, std::chrono::seconds(120)));
  EXPECT_FALSE(carla.FindLine("Accepted the duel")) << carla.Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Four players play a whole Spyfall text-mode game: each loads the game's scene from the town, the
// first makes the match and hosts it, all four ready up, hint, vote Dario out and then Carla, the
// voted-out spy (if one is) answers with the first word offered, and every client sees
// the same winner and is back in the lobby; each waited on the waiting panel for the others'
// hints; the world's referee drops none of their moves.
TEST_F(MultiplayerTest, FourPlayersPlayASpyfallGameToOneWinnerAndAreBackInTheLobby) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  const auto script = [](const std::string& hint) {
    return std::vector<std::string>{"spyfall play",        "spyfall ready",      "spyfall hint " + hint,
                                    "spyfall vote Dario",  "spyfall hint more " + hint, "spyfall vote Carla",
                                    "spyfall guess 1",     "spyfall await Spyfall winner",
                                    "spyfall await Spyfall lobby opened"};
  };
  ChildProcess& albina = StartPlayer(url, "Albina", script("sweet"));
  ASSERT_TRUE(AllPrinted({{&albina, "Spyfall lobby joined: "}}, std::chrono::seconds(240)));
  EXPECT_TRUE(albina.FindLine("(this player)")) << albina.Transcript();
  std::vector<ChildProcess*> players{&albina};
  const char* hints[] = {"round", "yellow", "tropical"};
  const char* names[] = {"Bruno", "Carla", "Dario"};
  for (int i = 0; i < 3; ++i) players.push_back(&StartPlayer(url, names[i], script(hints[i])));
  std::vector<std::pair<ChildProcess*, std::string>> winners;
  for (ChildProcess* player : players) winners.emplace_back(player, "Spyfall saw: Spyfall lobby opened");
  ASSERT_TRUE(AllPrinted(winners, std::chrono::seconds(420)));
  const std::string winner = *albina.FindLine("Spyfall winner: ");
  const std::string side = winner.substr(winner.find("Spyfall winner: "), winner.find(" (") - winner.find("Spyfall winner: "));
  for (ChildProcess* player : players) {
    const std::optional<std::string> line = player->FindLine("Spyfall winner: ");
    ASSERT_TRUE(line) << player->Transcript();
    EXPECT_NE(line->find(side), std::string::npos) << *line << " against " << winner;
    EXPECT_TRUE(player->FindLine("Spyfall keyword: ")) << player->Transcript();
    EXPECT_TRUE(player->FindLine("Spyfall voted out: ")) << player->Transcript();
    EXPECT_TRUE(player->FindLine("Spyfall waiting: The others are still describing their keywords"))
        << "each waited for the others' hints\n"
        << player->Transcript();
  }
  EXPECT_FALSE(world_->FindLine("dropped: ")) << world_->Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Three players choose Spyfall at the same moment: none finds a match to join, each asks the world
// for one, and the world gives all three the one it made first, so they meet in one lobby.
TEST_F(MultiplayerTest, ThreePlayersChoosingSpyfallAtOnceMeetInOneLobby) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  std::vector<ChildProcess*> players;
  for (const char* name : {"Albina", "Bruno", "Carla"}) {
    players.push_back(&StartPlayer(url, name, {"spyfall play"}));
  }
  std::vector<std::pair<ChildProcess*, std::string>> joined;
  for (ChildProcess* player : players) joined.emplace_back(player, "Spyfall lobby joined: ");
  ASSERT_TRUE(AllPrinted(joined, std::chrono::seconds(300)));
  const std::string first = *players.front()->FindLine("Spyfall lobby joined: ");
  const std::string match = first.substr(first.find("joined: ") + 8);
  ASSERT_FALSE(match.empty()) << first;
  for (ChildProcess* player : players) {
    EXPECT_TRUE(player->FindLine("Spyfall lobby joined: " + match)) << Transcripts(All());
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Four players play a Spyfall voice-mode game: the turns go round the seats in order on every
// client (each speaker taps the finish button), the vote follows the last turn, and all four see one
// winner and are back in the lobby; the world's referee drops none of the turns.
TEST_F(MultiplayerTest, FourPlayersPlayASpyfallVoiceGameTurnByTurnToOneWinner) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  const std::vector<std::string> script{"spyfall play voice",  "spyfall ready",      "spyfall speak",
                                        "spyfall vote Dario",  "spyfall speak",      "spyfall vote Carla",
                                        "spyfall guess 1",     "spyfall await Spyfall winner",
                                        "spyfall await Spyfall lobby opened"};
  ChildProcess& albina = StartPlayer(url, "Albina", script);
  ASSERT_TRUE(AllPrinted({{&albina, "Spyfall lobby joined: "}}, std::chrono::seconds(240)));
  std::vector<ChildProcess*> players{&albina};
  for (const char* name : {"Bruno", "Carla", "Dario"}) players.push_back(&StartPlayer(url, name, script));
  std::vector<std::pair<ChildProcess*, std::string>> ends;
  for (ChildProcess* player : players) ends.emplace_back(player, "Spyfall saw: Spyfall lobby opened");
  ASSERT_TRUE(AllPrinted(ends, std::chrono::seconds(420)));
  const std::string winner = *albina.FindLine("Spyfall winner: ");
  for (ChildProcess* player : players) {
    SCOPED_TRACE(player->Name());
    EXPECT_EQ(player->FindLine("Spyfall winner: ").value_or(""), winner) << player->Transcript();
    EXPECT_TRUE(player->FindLine("Spyfall voice turn: " + player->Name() + " (this player)")) << player->Transcript();
    EXPECT_TRUE(player->FindLine("Spyfall voice turn finished")) << player->Transcript();
    EXPECT_TRUE(player->FindLine("Spyfall: every turn spoken, the vote follows")) << player->Transcript();
  }
  // The first round's turns came in the same seat order on every client.
  const auto turnOrder = [](const ChildProcess& player) {
    std::vector<std::string> names{"Albina", "Bruno", "Carla", "Dario"};
    std::sort(names.begin(), names.end(), [&player](const std::string& a, const std::string& b) {
      return player.LineIndex("Spyfall voice turn: " + a) < player.LineIndex("Spyfall voice turn: " + b);
    });
    return names;
  };
  for (ChildProcess* player : players) EXPECT_EQ(turnOrder(*player), turnOrder(albina)) << player->Name();
  EXPECT_FALSE(world_->FindLine("dropped: ")) << world_->Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Four players play a Spyfall text-mode game on a world whose configuration shortens the showing
// phases (results, reveals, the start and end countdowns), so the game takes far less than its
// full length; the phases in which they act keep theirs. The host says "Good luck" once the game
// has started and every client shows it in the game's chat; all see one winner and are back in
// the lobby, and the world's referee drops none of their moves.
TEST_F(MultiplayerTest, FourPlayersPlayAQuickSpyfallGameAndChatInItOnAWorldOfShortResults) {
  const std::string url = StartTestWorld({"--quick-spyfall"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  const auto script = [](const std::string& hint, bool host) {
    std::vector<std::string> lines{"spyfall play", "spyfall ready", "spyfall await Spyfall game started"};
    if (host) lines.push_back("spyfall chat Good luck");
    lines.insert(lines.end(), {"spyfall hint " + hint, "spyfall vote Dario", "spyfall hint more " + hint,
                               "spyfall vote Carla", "spyfall guess 1", "spyfall await Spyfall winner",
                               "spyfall await Spyfall lobby opened"});
    return lines;
  };
  ChildProcess& albina = StartPlayer(url, "Albina", script("sweet", true));
  ASSERT_TRUE(AllPrinted({{&albina, "Spyfall lobby joined: "}}, std::chrono::seconds(240)));
  std::vector<ChildProcess*> players{&albina};
  const char* hints[] = {"round", "yellow", "tropical"};
  const char* names[] = {"Bruno", "Carla", "Dario"};
  for (int i = 0; i < 3; ++i) players.push_back(&StartPlayer(url, names[i], script(hints[i], false)));
  std::vector<std::pair<ChildProcess*, std::string>> ends;
  for (ChildProcess* player : players) ends.emplace_back(player, "Spyfall saw: Spyfall lobby opened");
  ASSERT_TRUE(AllPrinted(ends, std::chrono::seconds(420)));
  const std::string winner = *albina.FindLine("Spyfall winner: ");
  const std::string side = winner.substr(winner.find("Spyfall winner: "), winner.find(" (") - winner.find("Spyfall winner: "));
  for (ChildProcess* player : players) {
    SCOPED_TRACE(player->Name());
    const std::optional<std::string> line = player->FindLine("Spyfall winner: ");
    ASSERT_TRUE(line) << player->Transcript();
    EXPECT_NE(line->find(side), std::string::npos) << *line << " against " << winner;
    EXPECT_TRUE(player->FindLine("Spyfall chat: Albina |  : Good luck")) << player->Transcript();
    EXPECT_TRUE(player->FindLine("Spyfall voted out: ")) << player->Transcript();
  }
  EXPECT_FALSE(world_->FindLine("dropped: ")) << world_->Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two engaged players in the town: each closes the engagement's reward notice (no NPC talks over
// an open panel), she registers the marriage at the marriage office's row (its question, paid in
// moon, answered "OK"), he accepts in his confirmation bar, and both are married.
TEST_F(MultiplayerTest, AnEngagedCoupleRegistersAtTheMarriageOfficesRow) {
  const std::string url = StartTestWorld({"--start-moon", "1000"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& albina =
      StartPlayer(url, "Albina", {"buy shop_general_00001 eis00080__", "travel loc_downtown 1", "wait Player arrived: Bruno",
                                  "marry propose Bruno", "marry await engaged", "wait Chat (zone): Bruno: Ready",
                                  "close", "talk npc_0003", "answer next", "answer 1", "marry await married"});
  ChildProcess& bruno = StartPlayer(url, "Bruno", {"travel loc_downtown 1", "wait Player arrived: Albina",
                                                   "marry accept engage", "marry await engaged", "chat Ready", "close",
                                                   "marry accept marry", "marry await married"});
  ASSERT_TRUE(AllPrinted({{&albina, "Marriage: Engaged to Bruno"}, {&bruno, "Marriage: Engaged to Albina"}},
                         std::chrono::seconds(300)));
  ASSERT_TRUE(AllPrinted({{&albina, "Popup: Marriage registration | "},
                          {&bruno, "Accepted the marry request of Albina"},
                          {&albina, "Marriage: Married to Bruno"},
                          {&bruno, "Marriage: Married to Albina"}},
                         std::chrono::seconds(150)));
  // The office's question named the partner and the price in moon (no ticket is held).
  const std::string asked = *albina.FindLine("Popup: Marriage registration | ");
  EXPECT_NE(asked.find("Bruno"), std::string::npos) << asked;
  EXPECT_NE(asked.find("300"), std::string::npos) << asked;
}

// A married couple holds its wedding with a guest and all go on to the party, on one world.
TEST_F(MultiplayerTest, ACoupleHoldsItsWeddingCeremonyWithAGuestAndAllGoOnToTheParty) {
  const std::string url = StartTestWorld({"--start-moon", "1000"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  HoldAWeddingWithAGuest(url, url, url);
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Six players in one Spyfall lobby start a game (the five others ready once the sixth has joined);
// the host quits in the hint phase: the five others see him leave, the world names a new host and
// the round goes on into the hint results. A player who comes while that game runs finds no open
// match and hosts a lobby of his own.
TEST_F(MultiplayerTest, SixPlayersGoOnWithANewHostWhenTheHostQuitsMidGameAndALateJoinerHostsHisOwn) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  const std::vector<std::string> waitForFabio = {"spyfall play", "spyfall await Spyfall joined: Fabio", "spyfall ready"};
  auto host = waitForFabio;
  host.insert(host.end(), {"spyfall await Spyfall: Explain your keyword", "spyfall quit"});
  ChildProcess& albina = StartPlayer(url, "Albina", host);
  ASSERT_TRUE(AllPrinted({{&albina, "Spyfall lobby joined: "}}, std::chrono::seconds(240))) << albina.Transcript();
  auto stays = waitForFabio;
  stays.insert(stays.end(), {"spyfall await Spyfall left: Albina", "spyfall await Spyfall: Consider other players'"});
  std::vector<ChildProcess*> others;
  for (const char* name : {"Bruno", "Carla", "Dario", "Elena"}) others.push_back(&StartPlayer(url, name, stays));
  std::vector<std::pair<ChildProcess*, std::string>> joined;
  for (ChildProcess* player : others) joined.emplace_back(player, "Spyfall lobby joined: ");
  ASSERT_TRUE(AllPrinted(joined, std::chrono::seconds(240)));
  others.push_back(&StartPlayer(url, "Fabio", {"spyfall play", "spyfall ready", "spyfall await Spyfall left: Albina",
                                               "spyfall await Spyfall: Consider other players'"}));
  std::vector<std::pair<ChildProcess*, std::string>> goOn{{&albina, "Left Spyfall for the own room"}};
  for (ChildProcess* player : others) goOn.emplace_back(player, "Spyfall saw: Spyfall: Consider other players'");
  ASSERT_TRUE(AllPrinted(goOn, std::chrono::seconds(240)));
  EXPECT_TRUE(albina.FindLine("Spyfall game started with 6 players")) << albina.Transcript();
  // Every one of the five names the same new host, one of them.
  std::optional<std::string> named;
  for (ChildProcess* player : others) {
    const std::optional<std::string> left = player->FindLine("Spyfall left: Albina");
    ASSERT_TRUE(left) << player->Transcript();
    const std::optional<std::string> line = player->FindLine("Spyfall host: ", player->LineIndex("Spyfall left: Albina"));
    ASSERT_TRUE(line) << player->Transcript();
    const std::string host = line->substr(line->find("Spyfall host: ") + 14, 5);
    EXPECT_NE(host, "Albin") << *line;
    if (!named) named = host;
    EXPECT_EQ(host, *named) << player->Transcript();
  }
  ChildProcess& greta = StartPlayer(url, "Greta", {"spyfall play"});
  ASSERT_TRUE(AllPrinted({{&greta, "Spyfall lobby joined: "}}, std::chrono::seconds(240))) << greta.Transcript();
  EXPECT_TRUE(greta.FindLine("(this player)")) << greta.Transcript();
  EXPECT_NE(*greta.FindLine("Spyfall lobby joined: "), *albina.FindLine("Spyfall lobby joined: ")) << "a match of his own";
  EXPECT_FALSE(world_->FindLine("dropped: ")) << world_->Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// A player fishes at the town's pier while another watches: she buys a rod and two baits, picks
// them, plays a fever round and a missed one against the world, and the panel closes once the bait
// is gone; her rod and the pier's popup come with the panel and drop what she won. The watcher sees
// her at the pier, her rod go through the round and her reward drop from a popup and rod of her
// own, the same item she won.
TEST_F(MultiplayerTest, APlayerFishesAtTheTownsPierAndAnotherSeesHerRoundAndItsReward) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& albina = StartPlayer(
      url, "Albina",
      {"buy shop_general_00001 ctr00001__", "buy shop_general_00001 ccf00001__ 2", "travel loc_downtown 1",
       "wait Player arrived: Bruno", "wait Chat (zone): Bruno: Ready", "minigame equip ctr00001__",
       "minigame equip ccf00001__", "minigame sit fishing_01", "minigame play fever", "minigame play miss",
       "minigame await closed"});
  ChildProcess& bruno = StartPlayer(url, "Bruno", {"travel loc_downtown 1", "wait Player arrived: Albina", "chat Ready",
                                                   "minigame watch"});
  ASSERT_TRUE(AllPrinted({{&albina, "Minigame equipped: ctr00001__ for Fishing_Left"},
                          {&albina, "Minigame equipped: ccf00001__ for Fishing_Right"},
                          {&albina, "Minigame opened: Fishing at fishing_01"}},
                         std::chrono::seconds(240)));
  ASSERT_TRUE(AllPrinted({{&albina, "Minigame round: fever, reward "},
                          {&bruno, "Minigame seen: Albina at fishing_01: Waiting"},
                          {&bruno, "Minigame seen: Albina got "}},
                         std::chrono::seconds(120)));
  const std::string won = *albina.FindLine("Minigame round: fever, reward ");
  const std::string item = won.substr(won.rfind(' ') + 1);
  EXPECT_TRUE(bruno.FindLine("Minigame seen: Albina got " + item + " at fishing_01")) << bruno.Transcript();
  EXPECT_NE(albina.FindLine("Minigame opened: Fishing at fishing_01")->find("popup FishingPopup, animation SpotFishingAnimation"),
            std::string::npos)
      << albina.Transcript();
  EXPECT_TRUE(AllPrinted({{&albina, "Minigame reward popup at fishing_01: FishingPopup drops Fishing[" + item + "]"},
                          {&bruno, "Minigame seen: Albina's reward popup at fishing_01: FishingPopup drops Fishing[" + item +
                                       "], animation SpotFishingAnimation"}},
                         std::chrono::seconds(60)));
  // Her rod beside her, as he saw it through the round: cast, playing, ending, then at rest.
  std::size_t rodAt = 0;
  for (const char* shown : {"cast", "playing", "ending", "idle"}) {
    const std::string line = std::string("Minigame seen: Albina's rod at fishing_01: ") + shown;
    ASSERT_TRUE(bruno.FindLine(line)) << line << "\n" << bruno.Transcript();
    EXPECT_GE(bruno.LineIndex(line), rodAt) << line << "\n" << bruno.Transcript();
    rodAt = bruno.LineIndex(line);
  }
  ASSERT_TRUE(AllPrinted({{&albina, "Minigame round: no fever, reward "}, {&albina, "Minigame: no panel is open"}},
                         std::chrono::seconds(120)));
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// A player walks onto the pier's spot (used on reaching it), picks her rod and her bait on the HUD's
// side buttons (each then shows the chosen item's picture), uses the spot from the HUD and plays a
// round against the world: the reward drops.
TEST_F(MultiplayerTest, APlayerWalksOntoThePierPicksRodAndBaitOnTheHudAndWinsARound) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& albina = StartPlayer(
      url, "Albina",
      {"buy shop_general_00001 ctr00001__", "buy shop_general_00001 ccf00001__ 2", "travel loc_downtown 1",
       "minigame walk fishing_01", "minigame left ctr00001__", "minigame right ccf00001__", "minigame use",
       "minigame play fever"});
  ASSERT_TRUE(AllPrinted({{&albina, "Minigame walked to fishing_01: the HUD offers it (left ctr00001__, right ccf00001__)"},
                          {&albina, "Minigame picked: ctr00001__ for Fishing_Left, the button shows ctr00001__"},
                          {&albina, "Minigame picked: ccf00001__ for Fishing_Right, the button shows ccf00001__"},
                          {&albina, "Minigame opened: Fishing at fishing_01"}},
                         std::chrono::seconds(240)));
  ASSERT_TRUE(AllPrinted({{&albina, "Minigame round: fever, reward "}}, std::chrono::seconds(120)));
  EXPECT_FALSE(albina.FindLine("Minigame refused")) << albina.Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// A player mines at the town's ore vein, watches birds at the hide and catches insects at the
// flower bed while another watches: he sees her state at each spot, each reward she won as it drops
// and her leaving each spot (the ore vein's rounds go out on the mining code, which the minigame set
// of the protocol leaves out).
TEST_F(MultiplayerTest, AnotherPlayerSeesTheMiningBirdAndInsectRoundsOfAPlayerAndTheirRewards) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& albina = StartPlayer(
      url, "Albina",
      {"travel loc_downtown 1", "wait Player arrived: Bruno", "wait Chat (zone): Bruno: Ready", "minigame walk mining_02",
       "minigame sit mining_02",
       "minigame play fever", "minigame leave", "minigame sit bird_01", "minigame play miss", "minigame leave",
       "minigame sit insect_01", "minigame play fever", "minigame leave"});
  ChildProcess& bruno = StartPlayer(url, "Bruno", {"travel loc_downtown 1", "wait Player arrived: Albina", "chat Ready",
                                                   "minigame watch", "minigame watch", "minigame watch"});
  const std::pair<const char*, const char*> spots[] = {
      {"mining_02", "Mining"}, {"bird_01", "BirdWatching"}, {"insect_01", "InsectCatching"}};
  for (const auto& [spot, node] : spots) {
    SCOPED_TRACE(spot);
    // The first spot's wait holds both start-ups and the travel too.
    const bool first = spot == spots[0].first;
    ASSERT_TRUE(AllPrinted({{&albina, std::string("Minigame opened: ") + node + " at " + spot},
                            {&bruno, std::string("Minigame seen: Albina at ") + spot + ": Waiting"},
                            {&bruno, std::string("Minigame seen: Albina got ")}},
                           std::chrono::seconds(first ? 240 : 120)));
  }
  ASSERT_TRUE(AllPrinted({{&bruno, "Minigame seen: Albina at insect_01: Leave"},
                          {&albina, "Minigame opened: InsectCatching at insect_01"}},
                         std::chrono::seconds(120)));
  // Each reward he saw is the one she won, at the spot she won it.
  for (const auto& [spot, node] : spots) {
    SCOPED_TRACE(spot);
    const std::size_t from = albina.LineIndex(std::string("Minigame opened: ") + node + " at " + spot);
    const std::optional<std::string> won = albina.FindLine("Minigame round: ", from);
    ASSERT_TRUE(won) << albina.Transcript();
    const std::string item = won->substr(won->rfind(' ') + 1);
    // Her reward popup shows him after her end animation and reaction, maybe after her leave.
    EXPECT_TRUE(AllPrinted({{&bruno, "Minigame seen: Albina got " + item + " at " + spot}}, std::chrono::seconds(60)));
    // The spots without an animation of their own drop it from the default popup, with its
    // picture from the node's group, for her and for him.
    const std::string drop = std::string("MinigameRewardPopup drops ") + node + "[" + item + "]";
    EXPECT_TRUE(AllPrinted({{&albina, std::string("Minigame reward popup at ") + spot + ": " + drop},
                            {&bruno, std::string("Minigame seen: Albina's reward popup at ") + spot + ": " + drop +
                                         ", animation none"}},
                           std::chrono::seconds(60)));
    EXPECT_TRUE(bruno.FindLine(std::string("Minigame seen: Albina at ") + spot + ": Reward")) << bruno.Transcript();
    EXPECT_TRUE(bruno.FindLine(std::string("Minigame seen: Albina at ") + spot + ": Leave")) << bruno.Transcript();
  }
  EXPECT_TRUE(albina.FindLine("Minigame round: no fever, reward ")) << "the missed photo";
  // The ore vein asks no equipment or bait: the HUD's right button shows its stamina cost.
  EXPECT_TRUE(albina.FindLine("Minigame walked to mining_02: the HUD offers it (left none, right icon_cur_stamina)"))
      << albina.Transcript();
  // He saw her character play each spot's animation.
  for (const char* animation : {"playing mining", "playing bird_watching", "playing insect_catching"}) {
    EXPECT_TRUE(bruno.FindLine(animation)) << animation << "\n" << bruno.Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// On a Monday evening a player fights the town's pirates while another watches: she walks to the
// fight's spot, aims a bomb as in sea fishing (the song over her) and holds it, the world answers
// her round, and the fight only cheers: no reward drops for her or for him. He sees her fighting
// and cheering, and her leaving.
TEST_F(MultiplayerTest, APlayerFightsThePiratesOnTheirEveningAndAnotherSeesHerCheerWithoutAReward) {
  const std::string url = StartTestWorld({"--clock-at", "19:00", "--clock-on", "Mon"});
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& albina = StartPlayer(
      url, "Albina",
      {"travel loc_downtown 1", "wait Player arrived: Bruno", "wait Chat (zone): Bruno: Ready",
       "minigame sit fightpirate_01", "minigame play fever", "minigame leave"});
  // No reward ends his watch: the second one sees the rest of her fight.
  ChildProcess& bruno = StartPlayer(url, "Bruno", {"travel loc_downtown 1", "wait Player arrived: Albina", "chat Ready",
                                                   "minigame watch", "minigame watch"});
  ASSERT_TRUE(AllPrinted({{&albina, "Minigame opened: FightPirate at fightpirate_01"},
                          {&bruno, "Minigame seen: Albina at fightpirate_01: Waiting"}},
                         std::chrono::seconds(240)));
  ASSERT_TRUE(AllPrinted({{&albina, "Minigame effect over the character: 086_play_song"},
                          {&albina, "Minigame round: "},
                          {&bruno, "Minigame seen: Albina at fightpirate_01: Reward"}},
                         std::chrono::seconds(120)));
  EXPECT_NE(albina.FindLine("Minigame round: ")->find(", the pirates hit, no reward shown"), std::string::npos)
      << albina.Transcript();
  EXPECT_TRUE(bruno.FindLine("playing fight_pirate")) << bruno.Transcript();
  ASSERT_TRUE(AllPrinted({{&albina, "Minigame left"}, {&bruno, "Minigame seen: Albina at fightpirate_01: Leave"}},
                         std::chrono::seconds(120)));
  EXPECT_FALSE(albina.FindLine("Minigame reward popup")) << albina.Transcript();
  EXPECT_FALSE(bruno.FindLine("Minigame seen: Albina got")) << "the fight's reward message names no item";
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two new players, each in the own room the world wrote for them: she plants one of her two plots
// and waters it; he then finds both of his plots (of the same ids)
// still empty, and plants one of his own. Her plant's growing time ends: the world tells her room
// and her plot shows it ripe.
TEST_F(MultiplayerTest, NewPlayersPlantAndWaterThePlotsOfTheirOwnRooms) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  constexpr const char* kPlots = "0f1a7000-0000-4000-8000-00000000000";
  ChildProcess& albina =
      StartPlayer(url, "Albina", {"farm", "farm plant", "farm water", "farm", "farm await finished"});
  ASSERT_TRUE(AllPrinted({{&albina, std::string("Farm: ") + kPlots + "1 fip00002__ idle"},
                          {&albina, std::string("Farm: ") + kPlots + "2 fip00002__ idle"}},
                         std::chrono::seconds(180)));
  ASSERT_TRUE(AllPrinted({{&albina, std::string("Farm planted: ") + kPlots}}, std::chrono::seconds(60)));
  const std::string planted = *albina.FindLine("Farm planted: ");
  EXPECT_NE(planted.find(" fip00002__ growing"), std::string::npos) << planted;
  ASSERT_TRUE(AllPrinted({{&albina, std::string("Farm watered: ") + kPlots}}, std::chrono::seconds(60)));
  EXPECT_NE(albina.FindLine("Farm watered: ")->find(" growing"), std::string::npos) << albina.Transcript();

  ChildProcess& bruno = StartPlayer(url, "Bruno", {"farm", "farm plant"});
  ASSERT_TRUE(AllPrinted({{&bruno, std::string("Farm: ") + kPlots + "1 fip00002__ idle"},
                          {&bruno, std::string("Farm: ") + kPlots + "2 fip00002__ idle"}},
                         std::chrono::seconds(180)))
      << "her plant is in her room only";
  ASSERT_TRUE(AllPrinted({{&bruno, std::string("Farm planted: ") + kPlots}}, std::chrono::seconds(60)));
  EXPECT_FALSE(albina.FindLine("No farming spot")) << albina.Transcript();
  // Forty seconds after the seed (the plant's growing time).
  ASSERT_TRUE(AllPrinted({{&albina, std::string("Farm finished: ") + kPlots}}, std::chrono::seconds(90)))
      << albina.Transcript();
  EXPECT_NE(albina.FindLine("Farm finished: ")->find(" fip00002__ protect"), std::string::npos) << albina.Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players in the town: one harvests the square's public garden plant (the world's system
// harvest), which gives its result and grows again; the other player's garden turns growing by the
// world's push, and a second harvest of the growing plant finds nothing to harvest; the square's
// leaf pile is swept and piles up again.
TEST_F(MultiplayerTest, APublicPlantHarvestedByOnePlayerGrowsAgainForTheOther) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& albina = StartPlayer(url, "Albina", {"travel loc_downtown 1", "wait Player arrived: Bruno", "farm",
                                                     "wait Chat (zone): Bruno: Watching", "farm harvest", "farm harvest",
                                                     "farm sweep"});
  ChildProcess& bruno = StartPlayer(url, "Bruno", {"travel loc_downtown 1", "wait Player arrived: Albina", "farm",
                                                   "chat Watching", "farm await growing"});
  ASSERT_TRUE(AllPrinted({{&albina, "Farm: f1a70000-0000-4000-8000-000000000001 fip00015__ unProtect"},
                          {&bruno, "Farm: f1a70000-0000-4000-8000-000000000001 fip00015__ unProtect"}},
                         std::chrono::seconds(180)));
  ASSERT_TRUE(AllPrinted({{&albina, "Farm harvested: f1a70000-0000-4000-8000-000000000001 fip00015__ growing"},
                          {&bruno, "Farm seen: f1a70000-0000-4000-8000-000000000001 fip00015__ growing"}},
                         std::chrono::seconds(120)));
  const std::string harvested = *albina.FindLine("Farm harvested: ");
  EXPECT_NE(harvested.find(", reward mat0000"), std::string::npos) << harvested;
  EXPECT_NE(harvested.find("(MinigameRewardPopup drops DefaultPlant[mat0000"), std::string::npos)
      << "the reward drops over the plant, its picture from the plant's group: " << harvested;
  // The plant now grows: the second tap shows its times and sends nothing.
  ASSERT_TRUE(AllPrinted({{&albina, "No farming spot to harvest here"}}, std::chrono::seconds(60)));
  // The square's leaf pile is swept: its reward, and it piles up again.
  ASSERT_TRUE(AllPrinted({{&albina, "Farm swept: f1a70000-0000-4000-8000-000000000002 fip00019__ growing"}},
                         std::chrono::seconds(60)));
  EXPECT_NE(albina.FindLine("Farm swept: ")->find(", reward mat00001__"), std::string::npos) << albina.Transcript();
  // The sweep took the pile's stamina (one), which the harvest did not.
  const auto staminaAfter = [&albina](const std::string& done) {
    const std::optional<std::string> line = albina.FindLine("Stamina: ", albina.LineIndex(done));
    return line ? std::stoi(line->substr(line->find("Stamina: ") + 9)) : -1;
  };
  // The stamina shown may follow the sweep's line a moment later.
  EXPECT_TRUE(WaitUntil(All(), std::chrono::seconds(30), [&] { return staminaAfter("Farm swept: ") >= 0; }))
      << albina.Transcript();
  EXPECT_EQ(staminaAfter("Farm swept: "), staminaAfter("Farm harvested: ") - 1) << albina.Transcript();
  // The sweep is played in its minigame panel, which closed before the pile was told swept.
  EXPECT_TRUE(albina.FindLine("Minigame opened: SweepLeaves at f1a70000-0000-4000-8000-000000000002")) << albina.Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players play a VuduvAdido round to its end: the host makes the room, the other joins and
// marks ready, the host starts; both search the house for the shared bag's keys and cipher digits,
// repair the generator when it breaks, try the code at the cipher machine until it opens and escape
// through the exit door (the first out watching the other); each picks a face-down card once the
// play logs have shown, sees the reward and is back in the lobby on its own countdown.
TEST_F(MultiplayerTest, TwoPlayersPlayAVuduvAdidoRoundToTheirRewardsAndAreBackInTheLobby) {
  // The ghosts roam without seeing anyone: the round is about the house.
  const std::string url = StartTestWorld({"--calm-ghosts"});
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  PlayAVuduvAdidoRound(url, url);
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Out of the house while the host is still in it, the guest's view goes to the host: the camera
// follows her character and her room is previewed; both HUDs mark the guest escaped, and the host,
// who watches nobody, keeps the camera on her own character.
TEST_F(MultiplayerTest, AVuduvAdidoPlayerOutOfTheHouseWatchesTheOneStillInIt) {
  const std::string url = StartTestWorld({"--calm-ghosts"});
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(
      url, "Hanako",
      {"party create vuduvadidorun Watch 2", "wait Party lobby: Watch-(2/2)", "wait Bojana (Ready)", "party start",
       "kkr await The round begins", "kkr search all", "kkr cipher auto", "kkr await Bojana escaped", "kkr hud"});
  ChildProcess& guest =
      StartPlayer(url, "Bojana",
                  {"party find Watch", "party join Watch", "party ready", "kkr await The round begins", "kkr play",
                   "kkr await Watching Hanako in room ", "kkr hud"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Watch"}, {&guest, "Joined party match Watch"}}));
  ASSERT_TRUE(AllPrinted({{&guest, "Escaped through the exit door"},
                          {&guest, "VuduvAdido: Watching Hanako in room "},
                          {&host, "VuduvAdido: Bojana escaped"}},
                         std::chrono::seconds(240)));
  ASSERT_TRUE(AllPrinted({{&guest, "HUD: shown"}, {&host, "HUD: shown"}}, std::chrono::seconds(60)));
  const std::string guestHud = *guest.FindLine("HUD: shown");
  const std::string hostHud = *host.FindLine("HUD: shown");
  EXPECT_NE(guestHud.find("Bojana 100% escaped"), std::string::npos) << guest.Transcript();
  const std::string watching = *guest.FindLine("VuduvAdido: Watching Hanako in room ");
  const std::string room = watching.substr(watching.find(" in room ") + 9);
  ASSERT_FALSE(room.empty()) << guest.Transcript();
  EXPECT_NE(guestHud.find("the camera on Hanako, room " + room + " previewed"), std::string::npos)
      << guest.Transcript();
  EXPECT_NE(hostHud.find("Bojana 100% escaped"), std::string::npos) << host.Transcript();
  EXPECT_NE(hostHud.find("the camera on it"), std::string::npos) << host.Transcript();
  EXPECT_EQ(hostHud.find("Hanako 100% escaped"), std::string::npos) << host.Transcript();
  EXPECT_FALSE(host.FindLine("VuduvAdido: Watching ")) << host.Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players' characters in one VuduvAdido house: the host walks into the kitchen, which the other
// sees her do through her room change, and presses the interact button beside a cupboard there; the
// other presses it beside one in the hall. Each search ends with the world's find on both clients.
TEST_F(MultiplayerTest, TwoVuduvAdidoPlayersSeeEachOtherChangeRoomsAndSearchWithTheInteractButton) {
  const std::string url = StartTestWorld({"--calm-ghosts"});
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Peeks 2", "wait Party lobby: Peeks-(2/2)",
                                                   "wait Bojana (Ready)", "party start", "kkr await The round begins",
                                                   "kkr await Bojana appears", "kkr hud", "kkr walk Kitchen",
                                                   "kkr interact r2_f1", "kkr await in r1_f1"});
  ChildProcess& guest = StartPlayer(url, "Bojana", {"party find Peeks", "party join Peeks", "party ready",
                                                    "kkr await The round begins", "kkr await went to the Kitchen",
                                                    "kkr interact r1_f1", "kkr await in r2_f1"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Peeks"}, {&guest, "Joined party match Peeks"}}));
  ASSERT_TRUE(AllPrinted({{&host, "Interacting with r2_f1"},
                          {&guest, "VuduvAdido: Hanako went to the Kitchen"},
                          {&guest, "Interacting with r1_f1"},
                          {&host, "Seen in the game: in r1_f1"},
                          {&guest, "Seen in the game: in r2_f1"}},
                         std::chrono::seconds(120)));
  // The match layer makes the local character once; the interact button and the camera are on it.
  EXPECT_NE(host.FindLine("HUD: shown")->find("; local characters 1, the controls on it, the camera on it"), std::string::npos)
      << host.Transcript();
  for (ChildProcess* player : {&host, &guest}) {
    EXPECT_FALSE(player->FindLine("did not end")) << player->Transcript();
    EXPECT_FALSE(player->FindLine("Nothing to interact with")) << player->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Three players against the ghosts of one world: the boss roams the house room by room; the host
// walks up to it, is chased and struck down hit by hit while the others wait hidden in the hall's
// jar; one of them comes out and revives her; then all three stand by the boss until nobody is left
// and the round is lost. Every client follows the boss's strikes on the host's hit points.
TEST_F(MultiplayerTest, ThreePlayersAreHuntedByTheBossOneIsRevivedAndTheRoundIsLostWhenNobodyStands) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Hunt 3", "wait Party lobby: Hunt-(3/3)",
                                                   "wait Bojana (Ready)", "wait Cleona (Ready)", "party start",
                                                   "kkr await The round begins", "kkr await ghost_030 went to room",
                                                   "kkr ghosts", "kkr walk ghost", "kkr await Hanako is down",
                                                   "kkr await revived Hanako", "kkr walk ghost", "kkr await Defeat"});
  ChildProcess& bojana = StartPlayer(url, "Bojana", {"party find Hunt", "party join Hunt", "party ready",
                                                     "kkr await The round begins", "kkr hide", "kkr await Hanako is down",
                                                     "kkr revive Hanako", "kkr walk ghost", "kkr await Defeat"});
  ChildProcess& cleona = StartPlayer(url, "Cleona", {"party find Hunt", "party join Hunt", "party ready",
                                                     "kkr await The round begins", "kkr hide", "kkr await revived Hanako",
                                                     "kkr walk ghost", "kkr await Defeat"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Hunt"}, {&bojana, "Joined party match Hunt"}, {&cleona, "Joined party match Hunt"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: The boss ghost ghost_030 is in the house"},
                          {&cleona, "VuduvAdido: The boss ghost ghost_030 is in the house"},
                          {&host, "Ghosts: 0 ghost_030 in "},
                          {&host, "Beside the ghost ghost_030"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: ghost_030 attacks Hanako"},
                          {&bojana, "VuduvAdido: Hanako is hit: hp "},
                          {&cleona, "VuduvAdido: Hanako is hit: hp "},
                          {&bojana, "VuduvAdido: Hanako is down"},
                          {&cleona, "VuduvAdido: Hanako is down"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: Bojana revived Hanako"},
                          {&cleona, "VuduvAdido: Bojana revived Hanako"},
                          {&bojana, "VuduvAdido: Bojana revived Hanako"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "Seen in the game: Defeat"},
                          {&bojana, "Seen in the game: Defeat"},
                          {&cleona, "Seen in the game: Defeat"}},
                         std::chrono::seconds(180)));
  // The last fall comes before the defeat on the wire; a busy client may print the two the other
  // way round.
  EXPECT_TRUE(AllPrinted({{&host, "VuduvAdido: Cleona is down"},
                          {&bojana, "VuduvAdido: Cleona is down"},
                          {&cleona, "VuduvAdido: Cleona is down"}},
                         std::chrono::seconds(30)));
  for (ChildProcess* player : {&host, &bojana, &cleona}) {
    EXPECT_FALSE(player->FindLine("did not end")) << player->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Three players against the shape-shifting boss chosen for their room: ghosts that see nobody, so
// the round is about its skills. Every client sees it take its second form and give it back; the
// players keep beside it until its room-wide blow, which shakes every client's camera and strikes
// whoever stood in its room (a blow with nobody in its room is spent: the boss roams, and one
// player alone behind it may miss every blow of a minute; the host walks two minutes of them).
TEST_F(MultiplayerTest, ThreePlayersSeeTheShapeShiftingBossChangeFormAndShakeTheHouse) {
  const std::string url = StartTestWorld({"--calm-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(
      url, "Hanako",
      {"party create vuduvadidorun Quake 3 ghost_022", "wait Party lobby: Quake-(3/3)", "wait Bojana (Ready)",
       "wait Cleona (Ready)", "party start", "kkr await The round begins", "kkr await ghost_022 takes its second form",
       "kkr walk ghost until The house shakes", "kkr walk ghost until The house shakes", "kkr ghosts"});
  const std::vector<std::string> guest{"party find Quake",
                                       "party join Quake",
                                       "party ready",
                                       "kkr await The round begins",
                                       "kkr await ghost_022 takes its second form",
                                       "kkr walk ghost until The house shakes"};
  ChildProcess& bojana = StartPlayer(url, "Bojana", guest);
  ChildProcess& cleona = StartPlayer(url, "Cleona", guest);
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Quake"}, {&bojana, "Joined party match Quake"}, {&cleona, "Joined party match Quake"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: The boss ghost ghost_022 is in the house"},
                          {&bojana, "VuduvAdido: The boss ghost ghost_022 is in the house"},
                          {&cleona, "VuduvAdido: The boss ghost ghost_022 is in the house"},
                          {&host, "VuduvAdido: ghost_022 takes its second form"},
                          {&bojana, "VuduvAdido: ghost_022 takes its second form"},
                          {&cleona, "VuduvAdido: ghost_022 takes its second form"}},
                         std::chrono::seconds(120)));
  // The blow strikes whoever stands in the boss's room.
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: ghost_022 casts skill_018"},
                          {&bojana, "VuduvAdido: ghost_022 casts skill_018"},
                          {&host, "VuduvAdido: The house shakes"},
                          {&bojana, "VuduvAdido: The house shakes"},
                          {&cleona, "VuduvAdido: The house shakes"},
                          {&host, "Beside the ghost ghost_022 until The house shakes"},
                          {&cleona, " is hit: hp "}},
                         std::chrono::seconds(180)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: ghost_022 is back in its first form"},
                          {&bojana, "VuduvAdido: ghost_022 is back in its first form"},
                          {&cleona, "VuduvAdido: ghost_022 is back in its first form"}},
                         std::chrono::seconds(120)));
  for (ChildProcess* player : {&host, &bojana, &cleona}) {
    EXPECT_FALSE(player->FindLine("chases")) << player->Transcript();
    EXPECT_FALSE(player->FindLine("Not seen in the game")) << player->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players against the dark-side boss: its nightmare darkens the generator's look on both
// clients and bars a search; the generator breaks under it (the world's lighting runs out a few
// seconds after the first cast), so its end leaves the lamps dark until the host repairs it.
TEST_F(MultiplayerTest, TwoPlayersSeeTheDarkSideNightmareDarkenTheGeneratorUntilItIsRepaired) {
  const std::string url = StartTestWorld({"--calm-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Dark 2 ghost_005", "wait Party lobby: Dark-(2/2)",
                                                   "wait Bojana (Ready)", "party start", "kkr await The round begins",
                                                   "kkr await Nightmare: the generator goes dark", "kkr search 1",
                                                   "kkr await The nightmare ends", "kkr repair",
                                                   "kkr await The generator's lamps glow"});
  ChildProcess& guest = StartPlayer(url, "Bojana", {"party find Dark", "party join Dark", "party ready",
                                                    "kkr await The round begins", "kkr await The nightmare ends",
                                                    "kkr await The generator's lamps glow"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Dark"}, {&guest, "Joined party match Dark"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: The boss ghost ghost_005 is in the house"},
                          {&guest, "VuduvAdido: Shadows: "},
                          {&host, "VuduvAdido: Nightmare: the generator goes dark"},
                          {&guest, "VuduvAdido: Nightmare: the generator goes dark"},
                          {&host, "VuduvAdido: The generator's lamps are dark"},
                          {&guest, "VuduvAdido: The generator's lamps are dark"},
                          {&host, "VuduvAdido: Refused: IsOnNightmareMode"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: The nightmare ends"},
                          {&guest, "VuduvAdido: The nightmare ends"},
                          {&host, "VuduvAdido: The generator runs again"},
                          {&host, "VuduvAdido: The generator's lamps glow"},
                          {&guest, "VuduvAdido: The generator's lamps glow"}},
                         std::chrono::seconds(120)));
  for (ChildProcess* player : {&host, &guest}) {
    // The lamps went dark at the nightmare and stayed so through its end: they lit again with the
    // repair, not before.
    const std::string transcript = player->Transcript();
    const std::size_t dark = transcript.find("VuduvAdido: The generator's lamps are dark");
    const std::size_t broke = transcript.find("VuduvAdido: The generator broke");
    const std::size_t ended = transcript.find("VuduvAdido: The nightmare ends");
    const std::size_t glow = transcript.find("VuduvAdido: The generator's lamps glow", dark);
    const std::size_t runs = transcript.find("VuduvAdido: The generator runs again");
    ASSERT_NE(broke, std::string::npos) << transcript;
    EXPECT_LT(broke, ended) << "the generator broke under the nightmare\n" << transcript;
    EXPECT_GT(glow, ended) << transcript;
    EXPECT_GT(runs, ended) << transcript;
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players against the snow ghost, which stays in its first room: the guest waits hidden, so
// the host, beside the boss, is the only one its freeze can aim at. Both clients see the cast on her and her freeze; the
// frozen aura of the boss's room is the host's own, never shown for her on the other client.
TEST_F(MultiplayerTest, TwoPlayersSeeTheSnowGhostFreezeTheOneBesideIt) {
  const std::string url = StartTestWorld({"--still-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Frost 2 ghost_014", "wait Party lobby: Frost-(2/2)",
                                                   "wait Bojana (Ready)", "party start", "kkr await The round begins",
                                                   "kkr walk ghost until Hanako suffers Freeze", "kkr ghosts"});
  ChildProcess& guest = StartPlayer(url, "Bojana", {"party find Frost", "party join Frost", "party ready",
                                                    "kkr await The round begins", "kkr hide",
                                                    "kkr await Hanako suffers Freeze"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Frost"}, {&guest, "Joined party match Frost"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: The boss ghost ghost_014 is in the house"},
                          {&guest, "VuduvAdido: The boss ghost ghost_014 is in the house"},
                          {&host, "VuduvAdido: Hanako suffers FrozenAura"},
                          {&host, "VuduvAdido: ghost_014 casts skill_009 on Hanako"},
                          {&guest, "VuduvAdido: ghost_014 casts skill_009 on Hanako"},
                          {&host, "VuduvAdido: Hanako suffers Freeze"},
                          {&guest, "VuduvAdido: Hanako suffers Freeze"},
                          {&host, "Beside the ghost ghost_014 until Hanako suffers Freeze"},
                          {&guest, "Seen in the game: Hanako suffers Freeze"}},
                         std::chrono::seconds(150)));
  EXPECT_FALSE(guest.FindLine("Hanako suffers FrozenAura")) << "the aura slows only this client's own player\n" << guest.Transcript();
  for (ChildProcess* player : {&host, &guest}) {
    EXPECT_FALSE(player->FindLine("casts skill_009 on Bojana")) << "a hidden player is no target\n" << player->Transcript();
    EXPECT_FALSE(player->FindLine("chases")) << player->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Three players against the snow ghost, whose blows take one hit point: the others wait hidden, so
// the host, beside the boss, is chased, struck and frozen. Every client sees the freeze and the
// boss's next blow thaw her; the world lets her walk again at once. The frozen aura of the boss's
// room (its slow, its lasting status box and the cool filter) is hers alone.
TEST_F(MultiplayerTest, ThreePlayersSeeTheSnowGhostsBlowThawThePlayerItFroze) {
  const std::string url = StartTestWorld({"--gentle-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Thaw 3 ghost_014", "wait Party lobby: Thaw-(3/3)",
                                                   "wait Bojana (Ready)", "wait Cleona (Ready)", "party start",
                                                   "kkr await The round begins", "kkr walk ghost until Hanako is free of Freeze",
                                                   "kkr buffs", "kkr hud", "kkr walk Hall"});
  const std::vector<std::string> guest{"party find Thaw", "party join Thaw", "party ready", "kkr await The round begins",
                                       "kkr hide", "kkr await Hanako suffers Freeze", "kkr await Hanako is free of Freeze",
                                       "kkr buffs"};
  ChildProcess& bojana = StartPlayer(url, "Bojana", guest);
  ChildProcess& cleona = StartPlayer(url, "Cleona", guest);
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Thaw"}, {&bojana, "Joined party match Thaw"}, {&cleona, "Joined party match Thaw"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: The boss ghost ghost_014 is in the house"},
                          {&host, "VuduvAdido: Hanako suffers FrozenAura"},
                          {&host, "VuduvAdido: ghost_014 attacks Hanako"},
                          {&bojana, "VuduvAdido: Hanako is hit: hp "},
                          {&host, "VuduvAdido: Hanako suffers Freeze"},
                          {&bojana, "VuduvAdido: Hanako suffers Freeze"},
                          {&cleona, "VuduvAdido: Hanako suffers Freeze"}},
                         std::chrono::seconds(240)));
  // A freeze can run out before the boss's next blow lands; the next cast then comes in its time.
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: Hanako is free of Freeze"},
                          {&bojana, "VuduvAdido: Hanako is free of Freeze"},
                          {&cleona, "VuduvAdido: Hanako is free of Freeze"},
                          {&host, "Beside the ghost ghost_014 until Hanako is free of Freeze"},
                          {&host, "Buffs: me "},
                          {&host, "HUD: shown"},
                          {&host, "Walked to the Hall"},
                          {&bojana, "Buffs: me "},
                          {&cleona, "Buffs: me "}},
                         std::chrono::seconds(240)));
  // Thawed on the world's side too: no request of hers is refused for the freeze after the blow
  // (until a later freeze, if one came).
  const std::string transcript = host.Transcript();
  const std::size_t thawed = transcript.find("VuduvAdido: Hanako is free of Freeze");
  const std::size_t refrozen = transcript.find("VuduvAdido: Hanako suffers Freeze", thawed);
  const std::size_t refused = transcript.find("Refused: The player is frozen", thawed);
  EXPECT_TRUE(refused == std::string::npos || refused > refrozen) << transcript;
  // The aura is the host's own: she is slowed with its lasting box under the cool filter while she
  // stands in the boss's room; the others' clients never put it on her character.
  const std::string buffs = *host.FindLine("Buffs: me ");
  EXPECT_NE(buffs.find("FrozenAura lasting"), std::string::npos) << buffs;
  EXPECT_NE(buffs.find("boxes FrozenAura (lasting)"), std::string::npos) << buffs;
  EXPECT_NE(host.FindLine("HUD: shown")->find("; the cool filter"), std::string::npos) << host.Transcript();
  for (ChildProcess* other : {&bojana, &cleona}) {
    EXPECT_FALSE(other->FindLine("Hanako suffers FrozenAura")) << other->Transcript();
    const std::string theirs = *other->FindLine("Buffs: me ");
    const std::size_t hers = theirs.find("; Hanako ");
    ASSERT_NE(hers, std::string::npos) << theirs;
    EXPECT_EQ(theirs.substr(hers, theirs.find(';', hers + 1) - hers).find("FrozenAura"), std::string::npos) << theirs;
  }
  for (ChildProcess* player : {&host, &bojana, &cleona}) {
    EXPECT_FALSE(player->FindLine("casts skill_009 on Bojana")) << "a hidden player is no target\n" << player->Transcript();
    EXPECT_FALSE(player->FindLine("casts skill_009 on Cleona")) << player->Transcript();
    EXPECT_FALSE(player->FindLine("Hanako is down")) << player->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players against the brown bear, which stays in its first room: the guest waits hidden, so its
// slowing skill can aim only at the host beside it. Her client slows her with its status box; the
// guest's client sees the cast and leaves the status to hers.
TEST_F(MultiplayerTest, TwoPlayersSeeTheBearSlowTheOneBesideItOnHerOwnClient) {
  const std::string url = StartTestWorld({"--still-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Paws 2 ghost_002", "wait Party lobby: Paws-(2/2)",
                                                   "wait Bojana (Ready)", "party start", "kkr await The round begins",
                                                   "kkr walk ghost until Hanako suffers MS", "kkr buffs"});
  ChildProcess& guest = StartPlayer(url, "Bojana", {"party find Paws", "party join Paws", "party ready",
                                                    "kkr await The round begins", "kkr hide",
                                                    "kkr await ghost_002 casts skill_004 on Hanako", "kkr buffs"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Paws"}, {&guest, "Joined party match Paws"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: ghost_002 casts skill_004 on Hanako"},
                          {&guest, "VuduvAdido: ghost_002 casts skill_004 on Hanako"},
                          {&host, "VuduvAdido: Hanako suffers MS"},
                          {&host, "Buffs: me "},
                          {&guest, "Buffs: me "}},
                         std::chrono::seconds(150)));
  const std::string buffs = *host.FindLine("Buffs: me ");
  EXPECT_NE(buffs.find("me ReduceMoveSpeed "), std::string::npos) << buffs;
  EXPECT_NE(buffs.find("boxes ReduceMoveSpeed "), std::string::npos) << buffs;
  EXPECT_FALSE(guest.FindLine("Hanako suffers MS")) << "the status is her client's own\n" << guest.Transcript();
  EXPECT_NE(guest.FindLine("Buffs: me ")->find("Hanako none"), std::string::npos) << guest.Transcript();
  for (ChildProcess* player : {&host, &guest}) {
    EXPECT_FALSE(player->FindLine("casts skill_004 on Bojana")) << "a hidden player is no target\n" << player->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players against the mourning ghost, which stays in its first room: the guest waits hidden, so
// its skill that slows searching and reviving can aim only at the host beside it. Her client puts
// the slow on her with its status box; the guest's client sees the cast and leaves it to hers.
TEST_F(MultiplayerTest, TwoPlayersSeeTheBossSlowTheSearchAndReviveOfTheOneBesideIt) {
  const std::string url = StartTestWorld({"--still-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Sloth 2 ghost_026", "wait Party lobby: Sloth-(2/2)",
                                                   "wait Bojana (Ready)", "party start", "kkr await The round begins",
                                                   "kkr walk ghost until Hanako suffers SS,PU", "kkr buffs"});
  ChildProcess& guest = StartPlayer(url, "Bojana", {"party find Sloth", "party join Sloth", "party ready",
                                                    "kkr await The round begins", "kkr hide",
                                                    "kkr await ghost_026 casts skill_005 on Hanako", "kkr buffs"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Sloth"}, {&guest, "Joined party match Sloth"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: ghost_026 casts skill_005 on Hanako"},
                          {&guest, "VuduvAdido: ghost_026 casts skill_005 on Hanako"},
                          {&host, "VuduvAdido: Hanako suffers SS,PU"},
                          {&host, "Buffs: me "},
                          {&guest, "Buffs: me "}},
                         std::chrono::seconds(180)));
  const std::string buffs = *host.FindLine("Buffs: me ");
  // The one skill is two slows on her character, each with its box.
  for (const char* slow : {"ReduceSearch", "ReducePullup"}) {
    const std::size_t boxes = buffs.find("; boxes ");
    ASSERT_NE(boxes, std::string::npos) << buffs;
    EXPECT_NE(buffs.substr(0, boxes).find(std::string(slow) + " "), std::string::npos) << buffs;
    EXPECT_NE(buffs.find(std::string(slow) + " ", boxes), std::string::npos) << buffs;
  }
  EXPECT_FALSE(guest.FindLine("Hanako suffers SS,PU")) << "the status is her client's own\n" << guest.Transcript();
  EXPECT_NE(guest.FindLine("Buffs: me ")->find("Hanako none"), std::string::npos) << guest.Transcript();
  for (ChildProcess* player : {&host, &guest}) {
    EXPECT_FALSE(player->FindLine("casts skill_005 on Bojana")) << "a hidden player is no target\n" << player->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players against a boss that keeps to its room: the host walks into a room next to it and hears
// it knock at the door, the knocking a loop of her client's sound.
TEST_F(MultiplayerTest, APlayerNextToTheBossesRoomHearsItKnockAtTheDoor) {
  const std::string url = StartTestWorld({"--still-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Knock 2 ghost_030", "wait Party lobby: Knock-(2/2)",
                                                   "wait Bojana (Ready)", "party start", "kkr await The round begins",
                                                   "kkr walk next ghost", "kkr await A ghost knocks at the door", "kkr sound"});
  ChildProcess& guest = StartPlayer(url, "Bojana", {"party find Knock", "party join Knock", "party ready",
                                                    "kkr await The round begins", "kkr hide"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Knock"}, {&guest, "Joined party match Knock"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "Next to the ghost's room "},
                          {&host, "Seen in the game: A ghost knocks at the door"},
                          {&host, "Sound: last "}},
                         std::chrono::seconds(180)));
  const std::string sound = *host.FindLine("Sound: last ");
  EXPECT_NE(sound.find("loops "), std::string::npos) << sound;
  EXPECT_NE(sound.substr(sound.find("loops ")).find("doorKnock"), std::string::npos) << host.Transcript();
  EXPECT_FALSE(host.FindLine("No room next to the ghost's room")) << host.Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players against the raging ghost, with ghosts that see nobody: its skill turns it invisible on
// both clients, its body and its look alike, and with no blow to show it again it stays so.
TEST_F(MultiplayerTest, TwoPlayersSeeTheRagingGhostTurnInvisible) {
  const std::string url = StartTestWorld({"--calm-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  const std::vector<std::string> watch{"kkr await ghost_003 casts skill_006", "kkr ghosts"};
  std::vector<std::string> hostScript{"party create vuduvadidorun Veil 2 ghost_003", "wait Party lobby: Veil-(2/2)",
                                      "wait Bojana (Ready)", "party start", "kkr await The round begins"};
  std::vector<std::string> guestScript{"party find Veil", "party join Veil", "party ready", "kkr await The round begins"};
  hostScript.insert(hostScript.end(), watch.begin(), watch.end());
  guestScript.insert(guestScript.end(), watch.begin(), watch.end());
  ChildProcess& host = StartPlayer(url, "Hanako", hostScript);
  ChildProcess& guest = StartPlayer(url, "Bojana", guestScript);
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Veil"}, {&guest, "Joined party match Veil"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: ghost_003 casts skill_006"},
                          {&guest, "VuduvAdido: ghost_003 casts skill_006"},
                          {&host, "Ghost looks: "},
                          {&guest, "Ghost looks: "}},
                         std::chrono::seconds(150)));
  for (ChildProcess* player : {&host, &guest}) {
    const std::string ghosts = *player->FindLine("Ghosts: 0 ghost_003");
    EXPECT_NE(ghosts.find("(unseen)"), std::string::npos) << ghosts;
    const std::string looks = *player->FindLine("Ghost looks: ");
    const std::size_t boss = looks.find("0 ghost_003_SkeletonData");
    ASSERT_NE(boss, std::string::npos) << looks;
    EXPECT_NE(looks.substr(boss, looks.find(';', boss) - boss).find("(hidden)"), std::string::npos) << looks;
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players against the shape-shifting boss, which stays in its first room: the guest waits hidden
// in the hall, the host stands beside the boss. Its room-wide charm holds her on her own client, the
// one in the boss's room; the guest's client, in another room, sees the cast and charms nobody.
TEST_F(MultiplayerTest, TwoPlayersSeeTheShapeShiftersCharmHoldOnlyTheOneInItsRoom) {
  const std::string url = StartTestWorld({"--still-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Spell 2 ghost_022", "wait Party lobby: Spell-(2/2)",
                                                   "wait Bojana (Ready)", "party start", "kkr await The round begins",
                                                   "kkr walk ghost until Hanako suffers Charm", "kkr buffs"});
  ChildProcess& guest = StartPlayer(url, "Bojana", {"party find Spell", "party join Spell", "party ready",
                                                    "kkr await The round begins", "kkr hide",
                                                    "kkr await ghost_022 casts skill_019 on Hanako", "kkr buffs"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Spell"}, {&guest, "Joined party match Spell"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: ghost_022 casts skill_019 on Hanako"},
                          {&guest, "VuduvAdido: ghost_022 casts skill_019 on Hanako"},
                          {&host, "VuduvAdido: Hanako suffers Charm"},
                          {&host, "Buffs: me "},
                          {&guest, "Buffs: me "}},
                         std::chrono::seconds(180)));
  EXPECT_NE(host.FindLine("Buffs: me ")->find("me Charm "), std::string::npos) << host.Transcript();
  EXPECT_FALSE(guest.FindLine("Hanako suffers Charm")) << "the guest stands in another room\n" << guest.Transcript();
  EXPECT_NE(guest.FindLine("Buffs: me ")->find("Hanako none"), std::string::npos) << guest.Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players against the white lady: her skill brings two clones beside her on both clients, the
// host's list of ghosts holds them, and both see them leave again at the end of the skill.
TEST_F(MultiplayerTest, TwoPlayersSeeTheWhiteLadyBringHerClonesAndLoseThem) {
  const std::string url = StartTestWorld({"--calm-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  const std::vector<std::string> watch{"kkr await ghost_023 casts skill_010", "kkr await A baby ghost ghost_024 appears",
                                       "kkr await A baby ghost ghost_024 appears", "kkr ghosts", "kkr await A baby ghost leaves"};
  std::vector<std::string> hostScript{"party create vuduvadidorun Lady 2 ghost_023", "wait Party lobby: Lady-(2/2)",
                                      "wait Bojana (Ready)", "party start", "kkr await The round begins"};
  std::vector<std::string> guestScript{"party find Lady", "party join Lady", "party ready", "kkr await The round begins"};
  hostScript.insert(hostScript.end(), watch.begin(), watch.end());
  guestScript.insert(guestScript.end(), watch.begin(), watch.end());
  ChildProcess& host = StartPlayer(url, "Hanako", hostScript);
  ChildProcess& guest = StartPlayer(url, "Bojana", guestScript);
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Lady"}, {&guest, "Joined party match Lady"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: The boss ghost ghost_023 is in the house"},
                          {&guest, "VuduvAdido: The boss ghost ghost_023 is in the house"},
                          {&host, "VuduvAdido: ghost_023 casts skill_010"},
                          {&guest, "VuduvAdido: ghost_023 casts skill_010"},
                          {&host, "Ghosts: 0 ghost_023 in "},
                          {&guest, "Ghosts: 0 ghost_023 in "},
                          {&host, "Seen in the game: A baby ghost leaves"},
                          {&guest, "Seen in the game: A baby ghost leaves"}},
                         std::chrono::seconds(150)));
  for (ChildProcess* player : {&host, &guest}) {
    const std::string transcript = player->Transcript();
    const std::size_t cast = transcript.find("VuduvAdido: ghost_023 casts skill_010");
    std::size_t clones = 0;
    for (std::size_t at = transcript.find("A baby ghost ghost_024 appears", cast); at != std::string::npos;
         at = transcript.find("A baby ghost ghost_024 appears", at + 1)) {
      ++clones;
    }
    EXPECT_GE(clones, 2u) << "two clones come with the cast\n" << transcript;
    const std::optional<std::string> ghosts = player->FindLine("Ghosts: 0 ghost_023");
    ASSERT_TRUE(ghosts.has_value());
    EXPECT_NE(ghosts->find("ghost_024"), std::string::npos) << *ghosts;
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Three players against the ghost who takes their looks, which stays in its first room: the others
// wait hidden, so the host, beside the boss, is the one it disguises itself as. Every client sees it take her look
// and name (her avatar found on each) and drop it again.
TEST_F(MultiplayerTest, ThreePlayersSeeTheBossTakeTheLookOfTheOneBesideItAndDropIt) {
  const std::string url = StartTestWorld({"--still-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Masks 3 ghost_010", "wait Party lobby: Masks-(3/3)",
                                                   "wait Bojana (Ready)", "wait Cleona (Ready)", "party start",
                                                   "kkr await The round begins", "kkr walk ghost until ghost_010 looks like Hanako",
                                                   "kkr await ghost_010 drops its disguise", "kkr ghosts"});
  const std::vector<std::string> guest{"party find Masks", "party join Masks", "party ready", "kkr await The round begins",
                                       "kkr hide", "kkr await ghost_010 looks like Hanako",
                                       "kkr await ghost_010 drops its disguise", "kkr ghosts"};
  ChildProcess& bojana = StartPlayer(url, "Bojana", guest);
  ChildProcess& cleona = StartPlayer(url, "Cleona", guest);
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Masks"}, {&bojana, "Joined party match Masks"}, {&cleona, "Joined party match Masks"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: ghost_010 casts skill_008 on Hanako"},
                          {&bojana, "VuduvAdido: ghost_010 casts skill_008 on Hanako"},
                          {&cleona, "VuduvAdido: ghost_010 casts skill_008 on Hanako"},
                          {&host, "VuduvAdido: ghost_010 looks like Hanako"},
                          {&bojana, "VuduvAdido: ghost_010 looks like Hanako"},
                          {&cleona, "VuduvAdido: ghost_010 looks like Hanako"}},
                         std::chrono::seconds(150)));
  ASSERT_TRUE(AllPrinted({{&host, "VuduvAdido: ghost_010 drops its disguise"},
                          {&bojana, "VuduvAdido: ghost_010 drops its disguise"},
                          {&cleona, "VuduvAdido: ghost_010 drops its disguise"},
                          {&host, "Ghosts: 0 ghost_010 in "},
                          {&bojana, "Ghosts: 0 ghost_010 in "},
                          {&cleona, "Ghosts: 0 ghost_010 in "}},
                         std::chrono::seconds(120)));
  for (ChildProcess* player : {&host, &bojana, &cleona}) {
    EXPECT_FALSE(player->FindLine("The disguise finds no avatar")) << player->Transcript();
    // Back in its own look: the list names no player's look.
    EXPECT_EQ(player->FindLine("Ghosts: 0 ghost_010")->find("(as "), std::string::npos) << player->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Three players send the boss to heaven: with ghosts that see nobody, the three search the house,
// the host lights the flame towers with the totems and casts the piece of relationship at the
// circle; every client sees the boss go to heaven, its babies leave and the round won.
TEST_F(MultiplayerTest, ThreePlayersSendTheBossToHeavenAtTheMagicCircleAndWinTheRound) {
  const std::string url = StartTestWorld({"--calm-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Saints 3", "wait Party lobby: Saints-(3/3)",
                                                   "wait Bojana (Ready)", "wait Cleona (Ready)", "party start",
                                                   "kkr await The round begins", "kkr search all", "kkr circle",
                                                   "kkr ghosts", "kkr await Victory"});
  ChildProcess& bojana = StartPlayer(url, "Bojana", {"party find Saints", "party join Saints", "party ready",
                                                     "kkr await The round begins", "kkr search all",
                                                     "kkr await The boss is sent to heaven", "kkr await Victory"});
  ChildProcess& cleona = StartPlayer(url, "Cleona", {"party find Saints", "party join Saints", "party ready",
                                                     "kkr await The round begins", "kkr search all",
                                                     "kkr await The boss is sent to heaven", "kkr await Victory"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Saints"}, {&bojana, "Joined party match Saints"}, {&cleona, "Joined party match Saints"}},
                         std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "The boss is sent away"},
                          {&host, "VuduvAdido: The boss is sent to heaven"},
                          {&bojana, "VuduvAdido: The boss is sent to heaven"},
                          {&cleona, "VuduvAdido: The boss is sent to heaven"},
                          {&host, "Seen in the game: Victory"},
                          {&bojana, "Seen in the game: Victory"},
                          {&cleona, "Seen in the game: Victory"}},
                         std::chrono::seconds(240)));
  for (ChildProcess* player : {&host, &bojana, &cleona}) {
    EXPECT_TRUE(player->FindLine("VuduvAdido: ghost_030 went to room")) << player->Transcript();
    EXPECT_FALSE(player->FindLine("chases")) << player->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players send the boss to hell: the host lights the flame towers and casts three mystic items
// other than the piece of relationship at the circle, one after another; both clients see each
// cast, the boss go to hell and the round won.
TEST_F(MultiplayerTest, TwoPlayersSendTheBossToHellWithThreeMysticItemsAtTheCircle) {
  const std::string url = StartTestWorld({"--calm-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Sinners 2", "wait Party lobby: Sinners-(2/2)",
                                                   "wait Bojana (Ready)", "party start", "kkr await The round begins",
                                                   "kkr search all", "kkr circle hell", "kkr await Victory"});
  ChildProcess& guest = StartPlayer(url, "Bojana", {"party find Sinners", "party join Sinners", "party ready",
                                                    "kkr await The round begins", "kkr await The boss is sent to hell",
                                                    "kkr ghosts", "kkr await Victory"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Sinners"}, {&guest, "Joined party match Sinners"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "The boss is sent away"},
                          {&host, "VuduvAdido: The boss is sent to hell"},
                          {&guest, "VuduvAdido: The boss is sent to hell"},
                          {&guest, "Ghosts: "},
                          {&host, "Seen in the game: Victory"},
                          {&guest, "Seen in the game: Victory"}},
                         std::chrono::seconds(240)));
  // Three casts, each seen by both; the first two leave the boss in the house.
  for (ChildProcess* player : {&host, &guest}) {
    const std::string transcript = player->Transcript();
    std::size_t casts = 0;
    for (std::size_t at = transcript.find("Hanako made the magic circle"); at != std::string::npos;
         at = transcript.find("Hanako made the magic circle", at + 1)) {
      ++casts;
    }
    EXPECT_EQ(casts, 3u) << transcript;
    EXPECT_FALSE(player->FindLine("The boss is sent to heaven")) << transcript;
  }
  EXPECT_TRUE(host.FindLine("Cast item")) << host.Transcript();
  EXPECT_FALSE(host.FindLine("did not end")) << host.Transcript();
  EXPECT_NE(guest.FindLine("Ghosts: ")->find("gone to hell"), std::string::npos) << guest.Transcript();
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Two players and a baby ghost, with ghosts whose blows take one hit point: the guest waits hidden,
// the host walks up to the first baby in the house until it touches her. Every client puts the
// touch on her character: the baby's slow, or the dancer's baby's blindness, which darkens only her
// own screen.
TEST_F(MultiplayerTest, TwoPlayersSeeABabyGhostsTouchOnTheOneItTouched) {
  const std::string url = StartTestWorld({"--gentle-ghosts"});
  ASSERT_FALSE(url.empty()) << "the test world did not print its address\n" << world_->Transcript();
  ChildProcess& host = StartPlayer(url, "Hanako", {"party create vuduvadidorun Cradle 2 ghost_002", "wait Party lobby: Cradle-(2/2)",
                                                   "wait Bojana (Ready)", "party start", "kkr await The round begins",
                                                   "kkr await A baby ghost", "kkr walk baby until Hanako suffers", "kkr buffs"});
  ChildProcess& guest = StartPlayer(url, "Bojana", {"party find Cradle", "party join Cradle", "party ready",
                                                    "kkr await The round begins", "kkr hide", "kkr await Hanako suffers",
                                                    "kkr buffs"});
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Cradle"}, {&guest, "Joined party match Cradle"}}, std::chrono::seconds(120)));
  ASSERT_TRUE(AllPrinted({{&host, "Beside the baby ghost ghost_0"},
                          {&host, "Buffs: me "},
                          {&guest, "Seen in the game: Hanako suffers"},
                          {&guest, "Buffs: me "}},
                         std::chrono::seconds(240)));
  // The first baby is the slowing one or the dancer's; each client tells which struck her.
  const bool slowed = host.FindLine("VuduvAdido: Hanako suffers BabyGhostTouch").has_value();
  const std::string touch = slowed ? "BabyGhostTouch" : "VisionBlind";
  const std::string baby = slowed ? "ghost_001" : "ghost_021";
  for (ChildProcess* player : {&host, &guest}) {
    EXPECT_TRUE(player->FindLine("VuduvAdido: " + baby + " attacks Hanako")) << player->Transcript();
    EXPECT_TRUE(player->FindLine("VuduvAdido: Hanako suffers " + touch)) << player->Transcript();
  }
  const std::string mine = *host.FindLine("Buffs: me ");
  EXPECT_NE(mine.find("me " + touch + " "), std::string::npos) << mine;
  EXPECT_EQ(mine.find("; blind") != std::string::npos, !slowed) << mine;
  const std::string theirs = *guest.FindLine("Buffs: me ");
  EXPECT_NE(theirs.find("Hanako " + touch + " "), std::string::npos) << theirs;
  EXPECT_EQ(theirs.find("; blind"), std::string::npos) << "the blindness darkens her screen only\n" << theirs;
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// Three players play a whole RuDiruDivove game against one world: the host makes the room, the
// others join and mark themselves ready, the host starts; each round every player tries its part
// (a hider hides in its own bush, the seeker, blindfolded while they hide, breaks bush 1 and
// scans), over the two rounds of both matches; the end ranks the three, each picks a face-down card, and twenty seconds
// later all are back in the room's lobby.
TEST_F(MultiplayerTest, ThreePlayersPlayAWholeRuDiruDivoveGameAndAreBackInTheLobby) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  auto round = [](const std::string& at, const std::string& bush) {
    return std::vector<std::string>{"mtf await " + at + " hide", "mtf hide " + bush, "mtf skill skill0002",
                                    "mtf characters", "mtf await " + at + " seek", "mtf skill skill0004",
                                    "mtf break 1", "mtf bushes", "mtf characters", "mtf panels"};
  };
  auto script = [&](std::vector<std::string> lobby, const std::string& bush) {
    for (const char* at : {"match 1 round 1", "match 1 round 2", "match 2 round 1", "match 2 round 2"}) {
      for (std::string& action : round(at, bush)) lobby.push_back(std::move(action));
    }
    for (const char* action : {"mtf await the end", "mtf card 2", "mtf panels", "mtf await Party lobby"}) lobby.emplace_back(action);
    return lobby;
  };
  ChildProcess& host = StartPlayer(url, "Hanako", script({"party create hideandseek Bushes 5",
                                                          "wait Party lobby: Bushes-(3/5)", "mtf play"}, "2"));
  ChildProcess& bojana = StartPlayer(url, "Bojana", script({"party find Bushes", "party join Bushes", "mtf play"}, "1"));
  ChildProcess& cleona = StartPlayer(url, "Cleona", script({"party find Bushes", "party join Bushes", "mtf play"}, "5"));
  ASSERT_TRUE(AllPrinted({{&host, "Party match created: Bushes"},
                          {&bojana, "Joined party match Bushes"},
                          {&cleona, "Joined party match Bushes"}}));
  ASSERT_TRUE(AllPrinted({{&host, "RuDiruDivove: roles dealt: you are "},
                          {&bojana, "RuDiruDivove: roles dealt: you are "},
                          {&cleona, "RuDiruDivove: roles dealt: you are "}}));
  ASSERT_TRUE(AllPrinted({{&host, "RuDiruDivove: bush 1 broke"},
                          {&bojana, "RuDiruDivove: bush 1 broke"},
                          {&cleona, "RuDiruDivove: bush 1 broke"},
                          {&host, "RuDiruDivove: match 2 round 1: "},
                          {&host, "RuDiruDivove: ranking: "},
                          {&bojana, "RuDiruDivove: ranking: "},
                          {&cleona, "RuDiruDivove: ranking: "}},
                         std::chrono::seconds(150)));
  ASSERT_TRUE(AllPrinted({{&host, "RuDiruDivove: card 2: "},
                          {&bojana, "RuDiruDivove: card 2: "},
                          {&cleona, "RuDiruDivove: card 2: "},
                          {&host, "RuDiruDivove shows: Party lobby"},
                          {&bojana, "RuDiruDivove shows: Party lobby"},
                          {&cleona, "RuDiruDivove shows: Party lobby"}},
                         std::chrono::seconds(60)));
  // Each client saw its own role (the seekers of the two matches differ) and the first round.
  int seekers = 0;
  for (ChildProcess* client : {&host, &bojana, &cleona}) {
    if (client->FindLine("RuDiruDivove: roles dealt: you are Seeker")) ++seekers;
    EXPECT_TRUE(client->FindLine("RuDiruDivove: match 1 round 1: ")) << client->Transcript();
    EXPECT_FALSE(client->FindLine("Popup: ", client->LineIndex("Scene: PartyGame/RuDiruDivove")))
        << "a refused game request shows no popup\n" << client->Transcript();
  }
  EXPECT_GE(seekers, 1);
  // A seeker is blindfolded while the hiders hide and sees again for the seek; a client who never
  // seeks never wears it.
  for (ChildProcess* client : {&host, &bojana, &cleona}) {
    const bool seeker = static_cast<bool>(client->FindLine("RuDiruDivove: roles dealt: you are Seeker"));
    EXPECT_EQ(static_cast<bool>(client->FindLine("RuDiruDivove: the blindfold is on")), seeker) << client->Transcript();
    EXPECT_EQ(static_cast<bool>(client->FindLine("RuDiruDivove: the blindfold is off")), seeker)
        << client->Transcript();
  }
  // The panels: the ranking and the round during play, the picked card and the rows by rank at the end.
  for (ChildProcess* client : {&host, &bojana, &cleona}) {
    EXPECT_TRUE(client->FindLine("RuDiruDivove panel: Match info: Match 2 Round 2")) << client->Transcript();
    EXPECT_TRUE(client->FindLine("RuDiruDivove panel: Ranking: 1st ")) << client->Transcript();
    EXPECT_TRUE(client->FindLine("RuDiruDivove panel: Your cards: [1 ?] [2 ?*]")) << client->Transcript();
    EXPECT_TRUE(client->FindLine("RuDiruDivove panel: Reward row: 1st ")) << client->Transcript();
  }
  // The scene shows the same: the world's bush 1 is the scene's first bush, broken on every client;
  // the seekers stand as totems while the hiders hide; a hider sees how many hide in a bush, a
  // seeker never does; a player broken out of its bush is unseen by the living.
  bool hiddenStackSeen = false;
  bool totemSeen = false;
  bool deadUnseen = false;
  for (ChildProcess* client : {&host, &bojana, &cleona}) {
    EXPECT_TRUE(client->FindLine("RuDiruDivove: bush 0 at (-4, -4) broken")) << client->Transcript();
    hiddenStackSeen = hiddenStackSeen || client->FindLine(", 1 hidden").has_value();
    totemSeen = totemSeen || client->FindLine("standing, totem").has_value();
    deadUnseen = deadUnseen || client->FindLine(" unseen").has_value();
    const std::size_t seeker = client->LineIndex("RuDiruDivove: roles dealt: you are Seeker");
    const std::size_t hider = client->LineIndex("RuDiruDivove: roles dealt: you are Hider");
    if (seeker < hider) {
      EXPECT_GE(client->LineIndex(", 1 hidden"), hider) << "a seeker sees no hidden stack\n" << client->Transcript();
    }
  }
  EXPECT_TRUE(hiddenStackSeen);
  EXPECT_TRUE(totemSeen);
  EXPECT_TRUE(deadUnseen);
  // A skill without a bush mark shows only in its caster's own lines.
  for (ChildProcess* client : {&host, &bojana, &cleona}) {
    EXPECT_TRUE(client->FindLine("RuDiruDivove: you used skill0002")) << client->Transcript();
    for (const char* other : {"Hanako", "Bojana", "Cleona"}) {
      EXPECT_FALSE(client->FindLine(std::string("RuDiruDivove: ") + other + " used skill0002")) << client->Transcript();
    }
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}

// A player leaves a RuDiruDivove game while the hiders hide: the others see the leave, the game
// goes on to the next round without waiting for the leaver, and nobody gets a popup.
TEST_F(MultiplayerTest, APlayerLeavingARuDiruDivoveGameDuringPlayLeavesTheOthersPlaying) {
  const std::string url = StartWorld();
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  const std::vector<std::string> stay = {"mtf await match 1 round 1 hide", "mtf hide 2",
                                         "mtf await match 1 round 2 hide"};
  auto script = [](std::vector<std::string> lobby, const std::vector<std::string>& rest) {
    lobby.insert(lobby.end(), rest.begin(), rest.end());
    return lobby;
  };
  ChildProcess& host = StartPlayer(url, "Hanako", script({"party create hideandseek Leavers 5",
                                                          "wait Party lobby: Leavers-(3/5)", "mtf play"}, stay));
  ChildProcess& bojana = StartPlayer(url, "Bojana", script({"party find Leavers", "party join Leavers", "mtf play"}, stay));
  ChildProcess& cleona = StartPlayer(url, "Cleona", script({"party find Leavers", "party join Leavers", "mtf play"},
                                                           {"mtf await match 1 round 1 hide", "mtf leave"}));
  ASSERT_TRUE(AllPrinted({{&host, "RuDiruDivove: roles dealt: you are "},
                          {&bojana, "RuDiruDivove: roles dealt: you are "},
                          {&cleona, "RuDiruDivove: roles dealt: you are "}}));
  ASSERT_TRUE(AllPrinted({{&host, "RuDiruDivove: Cleona left the game"},
                          {&bojana, "RuDiruDivove: Cleona left the game"},
                          {&host, "RuDiruDivove shows: match 1 round 2 hide"},
                          {&bojana, "RuDiruDivove shows: match 1 round 2 hide"}},
                         std::chrono::seconds(90)));
  for (ChildProcess* client : {&host, &bojana}) {
    EXPECT_FALSE(client->FindLine("Popup: ", client->LineIndex("Scene: PartyGame/RuDiruDivove")))
        << "a leave during play shows the others no popup\n" << client->Transcript();
  }
  EXPECT_FALSE(world_->Ended()) << world_->Transcript();
}


// Two players in the town take the mayor's quest. One gives the mayor a gift on the gift screen his
// gift row opens, claims the reached relationship step by talking to him again, hands the quest in
// from the tracker's quest screen and is paid, claims the planks series to its trophy and submits
// daily missions up to a milestone; the world decides each, and the other sees her news in the chat.
// The world's clock reads mid-morning: the mayor's night-time quest is not offered, so his menu
// holds the bridge quest alone (the gift row is the ninth) and he has no quest left once it is taken.
TEST_F(MultiplayerTest, TwoPlayersTakeTheMayorsQuestAndOneClaimsARelationshipStepAnAchievementAndAMilestone) {
  const std::string url = StartTestWorld({"--start-moon", "1000", "--clock-at", "10:00"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  const std::vector<std::string> takeQuest = {"talk npc001", "answer next", "answer 7", "answer next",
                                              "answer next", "answer 1",   "answer next"};
  std::vector<std::string> fayla = {"buy shop_general_00001 mat00002__ 12", "buy shop_general_00001 mat00001__ 35",
                                    "travel loc_downtown 1", "wait Player arrived: Gusto", "npc npc001",
                                    "talk npc001", "answer next", "answer 9", "gift mat00002__ 10", "close",
                                    "relationship npc001", "talk npc001", "close"};
  fayla.insert(fayla.end(), takeQuest.begin(), takeQuest.end());
  for (const char* action : {"npc npc001", "tracker tap 1", "quest row 1", "answer next", "answer next", "close", "close",
                             "achievement claim ach_growth_101", "achievement claim ach_growth_102",
                             "achievement claim ach_growth_103", "daily", "daily submit dms_g001", "daily submit dms_g002",
                             "daily submit dms_g003", "daily claim 1", "chat Done Gusto"}) {
    fayla.emplace_back(action);
  }
  std::vector<std::string> gusto = {"travel loc_downtown 1", "wait Player arrived: Fayla"};
  gusto.insert(gusto.end(), takeQuest.begin(), takeQuest.end());
  gusto.insert(gusto.end(), {"tracker", "wait Chat (zone): Fayla: Done Gusto"});
  ChildProcess& her = StartPlayer(url, "Fayla", fayla);
  ChildProcess& him = StartPlayer(url, "Gusto", gusto);
  ASSERT_TRUE(AllPrinted({{&her, "NPC npc001: icon_Quest_Unlocked"},
                          {&her, "Gift of mat00002__ x10 given: +100"},
                          {&her, "Relationship Mayor Anan: 100/300, a step to claim"},
                          {&her, "Toast: [eis00001__] x 1"},
                          {&him, "Toast: [mat00001__] x 3"},
                          {&him, "Quest tracker: DisplayExtend"}},
                         std::chrono::seconds(300)));
  ASSERT_TRUE(AllPrinted({{&her, "NPC npc001: no quest icon"},
                          {&her, "Quest screen on row 1"},
                          {&her, "Dialog Shopkeeper Malee: The bridge will stand thanks to you. Here is your pay."},
                          {&her, "Node: RewardNotify"},
                          {&her, "Achievement ach_growth_103 claimed"},
                          {&her, "Trophies: trp00403"},
                          {&her, "Daily claim of milestone 1 done"},
                          {&her, "Milestones: 20: currency01 x100 [alreadyClaimed]"},
                          {&him, "Chat (zone): Fayla: Done Gusto"}},
                         std::chrono::seconds(300)));
  EXPECT_TRUE(her.FindLine("Daily submit of ")) << her.Transcript();
  EXPECT_TRUE(her.FindLine("Milestones: 20: currency01 x100 [alreadyClaimed]")) << her.Transcript();
  EXPECT_FALSE(her.FindLine("refused by the world")) << her.Transcript();
}

// At night the mayor also offers his night-time quest: the client lists it beside the bridge quest
// and the world, whose clock reads the same hour, starts and pays it.
TEST_F(MultiplayerTest, AtNightTheMayorOffersTheNightMarketAndTheWorldStartsAndPaysIt) {
  const std::string url = StartTestWorld({"--clock-at", "22:00"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& her = StartPlayer(url, "Hanna", {"travel loc_downtown 1", "talk npc001", "answer next", "answer 8",
                                                 "answer next", "answer next"});
  ASSERT_TRUE(AllPrinted({{&her, "[7] \u25cf A Bridge for the Town (icon_Quest_Unlocked)"},
                          {&her, "[8] \u25cf The Night Market (icon_Quest_Unlocked)"},
                          {&her, "Dialog Mayor Anan: Enjoy the lanterns!"},
                          {&her, "Node: RewardNotify"}}));
  EXPECT_FALSE(her.FindLine("refused by the world")) << her.Transcript();
}

// The head of a new club buys the craft bench in the club shop into the warehouse, places it in
// the club's room with the room editor and saves, then sets a recipe on it, fills its materials
// against the world, abandons it (the machine idles again, the stored materials spent) and sets
// the other recipe (its condition item, the crafting licence, held), fills it with the put-all
// button and starts the timed craft.
TEST_F(MultiplayerTest, AClubHeadPlacesTheCraftBenchFromTheWarehouseFillsAbandonsAndStartsACraft) {
  const std::string url =
      StartTestWorld({"--start-level", "20", "--start-moon", "5000", "--start-items", "mat00001__:7,mat00002__:4,eis00001__:1"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& head = StartPlayer(url, "Hanna",
                                   {"wait Start-up complete", "club create Harbor", "clubshop buy fii00003__", "club room",
                                    "room place fii00003__", "clubcraft", "clubcraft choose 1", "clubcraft add 1 3",
                                    "clubcraft add 2 2", "clubcraft fill", "clubcraft close", "clubcraft",
                                    "clubcraft abandon", "clubcraft", "clubcraft choose 2", "clubcraft all",
                                    "clubcraft fill", "clubcraft start"});
  ASSERT_TRUE(AllPrinted({{&head, "Club created"},
                          {&head, "Bought 1 fii00003__ for the club: the warehouse holds 1"},
                          {&head, "Placed in the room: fii00003__"},
                          {&head, "Room saved"},
                          {&head, "Club machine \"Craft Bench\" recipes: [1] fit00001__ Oak Table, [2] fis00001__ Wooden Chair"},
                          {&head, "mat00001__ 3/3 held 4 +0, mat00002__ 2/2 held 2 +0; start on, fill off"},
                          {&head, "Club machine Idle"},
                          {&head, "Advanced craft fis00001__ \"Wooden Chair\" (0H. 30M.): mat00001__ 2/2 held 2 +2; start off, fill on"},
                          {&head, "Advanced craft fis00001__ \"Wooden Chair\" (0H. 30M.): mat00001__ 2/2 held 2 +0; start on, fill off"},
                          {&head, "Club machine Process"}},
                         std::chrono::seconds(240)));
  EXPECT_FALSE(head.FindLine("refused by the world")) << head.Transcript();
  EXPECT_FALSE(head.FindLine("Not in the room editor's list")) << head.Transcript();
}

// A new player holding six costumes of the fusion's least tier (the test world's head start) opens
// the fusion panel through the shopkeeper's "fusion_shop" row, places the six, sees the card of the
// world's hour (12:00 folds to the Diamond pool, paid in moon) and fuses them against the world
// into one of that pool's prizes, which the world chat names.
TEST_F(MultiplayerTest, APlayerFusesSixCostumesFromTheShopkeepersMenuIntoAPrizeOfThePoolOfTheHour) {
  const std::string url =
      StartTestWorld({"--start-items", "cgs00001__:3,ctr00001__:3", "--start-moon", "1000", "--clock-at", "12:00"});
  if (url.empty() && !world_) GTEST_SKIP() << "no test world executable";
  ASSERT_FALSE(url.empty()) << "the world did not print its address\n" << world_->Transcript();
  ChildProcess& her = StartPlayer(url, "Fiona", {"travel loc_downtown 1", "talk npc002", "answer next", "answer 8", "fusion",
                                                 "fusion put cgs00001__ 3", "fusion put ctr00001__ 3", "fusion make"});
  ASSERT_TRUE(AllPrinted({{&her, "[8] \u25cf Costume fusion"},
                          {&her, "Fusion costumes: cgs00001__ x3, ctr00001__ x3"},
                          {&her, "card fusion_card_Diamond"},
                          {&her, "Fusion prize "},
                          {&her, "Chat (world): Fiona: Fiona fused "}},
                         std::chrono::seconds(300)));
  const std::optional<std::string> prize = her.FindLine("Fusion prize ");
  ASSERT_TRUE(prize);
  const bool flag = prize->find("cfg00001__ x1") != std::string::npos;
  EXPECT_TRUE(flag || prize->find("cwg00002__ x1") != std::string::npos) << "a prize of the Diamond pool: " << *prize;
  // Both prizes are of tier 4: the town is told, by the prize's name.
  const std::optional<std::string> notice = her.FindLine("Chat (world): Fiona: Fiona fused ");
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->find(flag ? ">Town Flag<" : ">Spirit Wings<"), std::string::npos) << *notice;
  EXPECT_FALSE(her.FindLine("Fusion refused")) << her.Transcript();
}

// ---- one world on several processes: a PostgreSQL store, NATS between them, HAProxy in front

// A program on this machine: the first of the places that has it, "" when none does.
std::string FindProgram(const std::string& name) {
  std::vector<std::string> places{"/usr/sbin", "/usr/bin", "/usr/local/bin"};
  for (const std::string& place : places) {
    const fs::path program = fs::path(place) / name;
    if (access(program.c_str(), X_OK) == 0) return program.string();
  }
  return {};
}

// A loopback port nothing listens on now.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0) {
    port = ntohs(at.sin_port);
  }
  close(fd);
  return port;
}

// The world's realtime sockets, as its /metrics counts them (-1 when it does not answer).
int SocketsOf(const std::string& url) {
  const auto [status, body] = RequestToWorld("GET", url, "/metrics", "");
  if (status != 200) return -1;
  const std::string key = "lumaville_connections{kind=\"socket\"} ";
  const std::size_t at = body.find(key);
  return at == std::string::npos ? -1 : std::atoi(body.c_str() + at + key.size());
}

// The world on N processes of the test world's program, each with a data folder of its own and
// one token key, on one PostgreSQL database and one NATS server, behind HAProxy as scripts/cluster
// puts them: the identity's requests to the first process, the game's to the others by a
// consistent hash of the account. Skipped where PostgreSQL, nats-server or haproxy are missing.
class MultiplayerClusterTest : public MultiplayerTest {
 protected:
  void SetUp() override {
    MultiplayerTest::SetUp();
    if (IsSkipped()) return;
    testWorld_ = LV_TEST_WORLD_EXE;
    if (testWorld_.empty() || !fs::exists(testWorld_)) GTEST_SKIP() << "no test world executable";
    haproxy_ = FindProgram("haproxy");
    if (haproxy_.empty()) GTEST_SKIP() << "no haproxy (looked in /usr/sbin, /usr/bin and /usr/local/bin)";
    std::string whyNot;
    postgres_ = lv::test::PostgresServer::Shared(whyNot);
    if (!postgres_) GTEST_SKIP() << whyNot;
    nats_.reset(lv::test::NatsServer::Start(whyNot));
    if (!nats_) GTEST_SKIP() << whyNot;
  }

  // Starts the processes and the balancer; the balancer's address ("" when something did not start).
  std::string StartCluster(int processes, const std::vector<std::string>& headStart) {
    const std::string store = postgres_->NewDatabase();
    const std::string key(64, 'a');
    std::string identity;
    std::string worlds;
    std::string contents;
    // The processes' content hosts behind the balancer too: a client whose process is gone
    // downloads the content from the others.
    const int contentPort = FreeLoopbackPort();
    for (int i = 0; i < processes; ++i) {
      const fs::path data = folder_.Path() / ("world" + std::to_string(i));
      fs::create_directories(data / "world" / "identity");
      {
        std::ofstream out(data / "world" / "identity" / "token-key");
        out << key;
      }
      fs::permissions(data / "world" / "identity" / "token-key", fs::perms::owner_read | fs::perms::owner_write);
      const int ownContentPort = FreeLoopbackPort();
      std::vector<std::string> argv{testWorld_,
                                    "--listen",
                                    "127.0.0.1:0",
                                    "--data",
                                    data.string(),
                                    "--store",
                                    store,
                                    "--nats",
                                    nats_->Url(),
                                    "--content-port",
                                    std::to_string(ownContentPort),
                                    "--content-url",
                                    "http://127.0.0.1:" + std::to_string(contentPort)};
      contents += "    server content" + std::to_string(i) + " 127.0.0.1:" + std::to_string(ownContentPort) +
                  " check inter 300ms fall 2 rise 2\n";
      argv.insert(argv.end(), headStart.begin(), headStart.end());
      auto process = std::make_unique<ChildProcess>("world" + std::to_string(i), argv);
      std::string url;
      // One start at a time: the first writes the world.
      WaitUntil({process.get()}, kStartLimit, [&] {
        const std::optional<std::string> line = process->FindLine("World listening on http://");
        if (!line) return false;
        const std::size_t from = line->find("http://");
        url = line->substr(from, line->find(' ', from) - from);
        return true;
      });
      if (url.empty()) {
        ADD_FAILURE() << process->Transcript();
        return {};
      }
      const std::string server =
          "    server world" + std::to_string(i) + " " + url.substr(7) + " check inter 300ms fall 2 rise 2\n";
      (i == 0 ? identity : worlds) += server;
      urls_.push_back(url);
      if (i == 0) {
        world_ = std::move(process);
      } else {
        processes_.push_back(std::move(process));
      }
    }
    const int port = FreeLoopbackPort();
    const fs::path config = folder_.Path() / "haproxy.cfg";
    {
      std::ofstream out(config);
      out << "defaults\n    mode http\n    timeout connect 2s\n    timeout client 60s\n    timeout server 60s\n"
             "    timeout tunnel 1h\n    option redispatch\n    retries 2\n"
             "frontend players\n    bind 127.0.0.1:"
          << port
          << "\n"
             "    http-request set-var(txn.account) http_auth_bearer,jwt_payload_query('$.uid') if { http_auth_bearer "
             "-m found }\n"
             "    use_backend identity if { path_beg /identity/ }\n    default_backend worlds\n"
             "backend worlds\n    balance hash var(txn.account)\n    hash-type consistent\n"
             "    option httpchk GET /healthz\n    http-check expect status 200\n"
          << worlds << "backend identity\n    option httpchk GET /healthz\n"
          << identity << "frontend content\n    bind 127.0.0.1:" << contentPort
          << "\n    default_backend contents\n"
             "backend contents\n    balance roundrobin\n    option httpchk GET /catalog.json\n"
          << contents;
    }
    balancer_ =
        std::make_unique<ChildProcess>("haproxy", std::vector<std::string>{haproxy_, "-db", "-f", config.string()});
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    const bool up = WaitUntil({balancer_.get()}, std::chrono::seconds(20),
                              [&] { return RequestToWorld("GET", url, "/healthz", "").first == 200; });
    if (!up) {
      ADD_FAILURE() << balancer_->Transcript();
      return {};
    }
    return url;
  }

  std::string testWorld_;
  std::string haproxy_;
  lv::test::PostgresServer* postgres_ = nullptr;
  std::unique_ptr<lv::test::NatsServer> nats_;
  // Each process's own address, the first (the identity's) at 0.
  std::vector<std::string> urls_;
  std::vector<std::unique_ptr<ChildProcess>> processes_;
  std::unique_ptr<ChildProcess> balancer_;
};

// A player plays through the balancer; the world process that holds her socket is killed (SIGKILL)
// after her purchase was acknowledged. Her client takes its lost-connection path, comes back by
// itself through the balancer to the other process, signs in as her and still holds what she
// bought.
TEST_F(MultiplayerClusterTest, AKilledWorldProcessKeepsWhatItAcknowledgedAndItsPlayersComeBackThroughAnother) {
  const std::string url = StartCluster(3, {"--start-moon", "1000"});
  ASSERT_FALSE(url.empty());
  ChildProcess& albina =
      StartPlayer(url, "Albina",
                  {"buy shop_general_00001 eis00080__", "bag eis00080__", "wait-next Scene: Splash", "bag eis00080__"});
  ASSERT_TRUE(
      AllPrinted({{&albina, "Start-up complete: "}, {&albina, "Bought 1 eis00080__"}, {&albina, "eis00080__ x1"}},
                 std::chrono::seconds(240)));
  const std::string name = SignedInName(*albina.FindLine("Start-up complete: "));
  ASSERT_FALSE(name.empty()) << albina.Transcript();
  std::size_t holder = 0;
  for (std::size_t i = 1; i < urls_.size(); ++i) {
    if (SocketsOf(urls_[i]) > 0) holder = i;
  }
  ASSERT_NE(holder, 0u) << "no game process holds her socket";
  const std::size_t from = albina.LineCount();
  processes_[holder - 1]->Kill();
  const std::vector<ChildProcess*> all = All();
  EXPECT_TRUE(WaitUntil(all, kStartLimit,
                        [&] {
                          return albina.FindLine("Scene: Splash", from) &&
                                 albina.FindLine("Start-up complete: " + name + " signed in, socket connected", from) &&
                                 albina.FindLine("eis00080__ x1", from);
                        }))
      << "the player did not come back through another process\n"
      << Transcripts(all);
  const std::size_t other = holder == 1 ? 2 : 1;
  EXPECT_EQ(SocketsOf(urls_[other]), 1) << Transcripts(all);
  EXPECT_FALSE(albina.Ended()) << albina.Transcript();
}

// Two players whose clients are on two world processes meet in one town channel: the process that
// claimed the channel runs it and the other forwards its player there. Each sees the other arrive
// and walk, the second hears the first's chat line, and a friend request of one is accepted by the
// other.
TEST_F(MultiplayerClusterTest, TwoPlayersOnTwoProcessesSeeEachOtherInOneTownChannelChatAndBefriend) {
  const std::string url = StartCluster(3, {});
  ASSERT_FALSE(url.empty());
  // Each the client of one game process, the balancer aside: the two are surely on two.
  ChildProcess& dario = StartPlayer(
      urls_[1], "Dario",
      {"travel loc_downtown 1", "wait Player arrived: Elena", "walk -12 3", "walk -9 3", "wait Player walked: Elena",
       "walk -12 3", "chat Hello from Dario", "friend Elena", "friends Elena"});
  ChildProcess& elena =
      StartPlayer(urls_[2], "Elena",
                  {"travel loc_downtown 1", "wait Player arrived: Dario", "walk -14 -3", "walk -11 -3",
                   "wait Player walked: Dario", "walk -14 -3", "accept Dario", "friends Dario"});
  ASSERT_TRUE(AllPrinted({{&dario, "Arrived: zone_town01, channel 1"},
                          {&elena, "Arrived: zone_town01, channel 1"},
                          {&dario, "Player arrived: Elena"},
                          {&elena, "Player arrived: Dario"}}));
  EXPECT_EQ(SocketsOf(urls_[1]), 1);
  EXPECT_EQ(SocketsOf(urls_[2]), 1);
  ASSERT_TRUE(AllPrinted({{&dario, "Player walked: Elena to "},
                          {&elena, "Player walked: Dario to "},
                          {&elena, "Chat (zone): Dario: Hello from Dario"}}));
  EXPECT_TRUE(AllPrinted({{&dario, "Friend request sent to Elena"},
                          {&elena, "Friend request of Dario accepted"},
                          {&dario, "Friends: Elena"},
                          {&elena, "Friends: Dario"}}));
}

// The town runs on the process of the player who came first; a player of the other process joins
// her there. Her process is killed (SIGKILL): the town went with it, so the living process tells
// him and lets his connection go, and his client comes back home on it by itself, as from a lost
// world.
TEST_F(MultiplayerClusterTest, TheTownOfAKilledProcessIsGoneAndItsPlayerOnTheOtherIsHomeAgain) {
  const std::string url = StartCluster(3, {});
  ASSERT_FALSE(url.empty());
  ChildProcess& albina = StartPlayer(urls_[1], "Albina", {"travel loc_downtown 1", "wait Player arrived: Bruno"});
  ASSERT_TRUE(AllPrinted({{&albina, "Arrived: zone_town01, channel 1"}}));
  ChildProcess& bruno = StartPlayer(urls_[2], "Bruno", {"travel loc_downtown 1", "wait Player arrived: Albina"});
  ASSERT_TRUE(AllPrinted({{&bruno, "Arrived: zone_town01, channel 1"},
                          {&bruno, "Player arrived: Albina"},
                          {&albina, "Player arrived: Bruno"}}));
  const std::string name = SignedInName(*bruno.FindLine("Start-up complete: "));
  ASSERT_FALSE(name.empty()) << bruno.Transcript();
  const std::size_t from = bruno.LineCount();
  processes_[0]->Kill();
  const std::vector<ChildProcess*> all = All();
  EXPECT_TRUE(WaitUntil(all, kStartLimit,
                        [&] {
                          return bruno.FindLine("You have been disconnected from the game.", from) &&
                                 bruno.FindLine("Scene: Splash", from) &&
                                 bruno.FindLine("Start-up complete: " + name + " signed in, socket connected", from);
                        }))
      << "the player of the living process did not come back home\n"
      << Transcripts(all);
  EXPECT_EQ(SocketsOf(urls_[2]), 1) << Transcripts(all);
  EXPECT_FALSE(bruno.Ended()) << bruno.Transcript();
}

// A VuduvAdido room made on one world process is listed on another: its player finds it on the
// party board, joins it on the process that made it and the two play a round there, to their
// rewards and back to its lobby.
TEST_F(MultiplayerClusterTest, TwoPlayersOnTwoProcessesMeetInOnePartyRoomAndPlayARound) {
  const std::string url = StartCluster(3, {"--calm-ghosts"});
  ASSERT_FALSE(url.empty());
  PlayAVuduvAdidoRound(urls_[1], urls_[2]);
  EXPECT_EQ(SocketsOf(urls_[1]), 1) << Transcripts(All());
  EXPECT_EQ(SocketsOf(urls_[2]), 1) << Transcripts(All());
}

// A board game's open lobby on one world process is the one a player of another process is given:
// he joins it on its holder, and both learn that the first is its host.
TEST_F(MultiplayerClusterTest, APlayerOfAnotherProcessIsGivenTheOpenBoardGameLobbyAndJoinsItThere) {
  const std::string url = StartCluster(3, {});
  ASSERT_FALSE(url.empty());
  ChildProcess& albina = StartPlayer(urls_[1], "Albina", {"boardgame join SpyfallTextMode", "boardgame host"});
  ASSERT_TRUE(AllPrinted({{&albina, "Board-game host: "}}, std::chrono::seconds(240)));
  const std::string joined = *albina.FindLine("Board-game match joined: ");
  const std::string matchId = joined.substr(joined.find(": ") + 2);
  ChildProcess& bruno = StartPlayer(urls_[2], "Bruno", {"boardgame join SpyfallTextMode", "boardgame host"});
  ASSERT_TRUE(AllPrinted({{&bruno, "Board-game host: "}}, std::chrono::seconds(240)));
  EXPECT_TRUE(bruno.FindLine("Board-game match joined: " + matchId)) << Transcripts(All());
  const std::string host = *bruno.FindLine("Board-game host: ");
  EXPECT_EQ(host.find("(this player)"), std::string::npos) << host;
  EXPECT_EQ(SocketsOf(urls_[1]), 1) << Transcripts(All());
  EXPECT_EQ(SocketsOf(urls_[2]), 1) << Transcripts(All());
}

// Two players whose clients are on two world processes join one voice channel: each process tells
// its player the members of the other's, and she sees him come and go.
TEST_F(MultiplayerClusterTest, TwoPlayersOnTwoProcessesJoinOneVoiceChannelAndEachSeesTheOtherComeAndGo) {
  SetVoiceSettings();
  const std::string url = StartCluster(3, {});
  ASSERT_FALSE(url.empty());
  JoinOneVoiceChannel(urls_[1], urls_[2]);
  EXPECT_EQ(SocketsOf(urls_[1]), 1) << Transcripts(All());
  EXPECT_EQ(SocketsOf(urls_[2]), 1) << Transcripts(All());
}

// Bruno's process holds the town; Albina, a client of another process, joins his voice channel.
// Her process is killed (SIGKILL): once its lease lapsed, his process lets her member go, and he
// sees her leave the channel.
TEST_F(MultiplayerClusterTest, TheVoiceMemberOfAKilledProcessLeavesTheChannelOnTheOther) {
  SetVoiceSettings();
  const std::string url = StartCluster(3, {});
  ASSERT_FALSE(url.empty());
  ChildProcess& bruno = StartPlayer(urls_[2], "Bruno",
                                    {"travel loc_downtown 1", "wait Player arrived: Albina", "voice join party-voice",
                                     "voice members Albina", "voice members -Albina"});
  ASSERT_TRUE(AllPrinted({{&bruno, "Arrived: zone_town01, channel 1"}}));
  ChildProcess& albina = StartPlayer(
      urls_[1], "Albina",
      {"travel loc_downtown 1", "wait Player arrived: Bruno", "voice join party-voice", "voice members Bruno"});
  ASSERT_TRUE(AllPrinted({{&albina, "Voice members: "}, {&bruno, "Voice members: "}}, std::chrono::seconds(240)));
  EXPECT_NE(albina.FindLine("Voice members: ")->find("Bruno"), std::string::npos) << Transcripts(All());
  ASSERT_NE(bruno.FindLine("Voice members: ")->find("Albina"), std::string::npos) << Transcripts(All());
  processes_[0]->Kill();
  const std::size_t first = bruno.LineIndex("Voice members: ");
  ASSERT_TRUE(WaitUntil(All(), std::chrono::seconds(60), [&] {
    return bruno.FindLine("Voice members: ", first + 1) || bruno.FindLine("Voice member still there");
  })) << Transcripts(All());
  const std::optional<std::string> went = bruno.FindLine("Voice members: ", first + 1);
  ASSERT_TRUE(went) << Transcripts(All());
  EXPECT_EQ(went->find("Albina"), std::string::npos) << *went;
  EXPECT_FALSE(bruno.Ended()) << bruno.Transcript();
}

// A proposal, its acceptance, a registration and a divorce between two players whose clients are on
// two world processes: each step's notification and the couple line reach the other process.
TEST_F(MultiplayerClusterTest, TwoPlayersOnTwoProcessesMarryAndDivorce) {
  const std::string url = StartCluster(3, {"--start-moon", "1000"});
  ASSERT_FALSE(url.empty());
  ProposeRegisterAndDivorce(urls_[1], urls_[2]);
}

// Two players whose clients are on two world processes befriend in the town, marry and hold their
// wedding; the guest is a client of a third process: she finds the wedding in her lobby, joins it
// on the process that holds it, and all three see the ceremony through to the party.
TEST_F(MultiplayerClusterTest, TwoPlayersOnTwoProcessesMarryAndHoldTheirWeddingWithAGuestOfAThird) {
  const std::string url = StartCluster(3, {"--start-moon", "1000"});
  ASSERT_FALSE(url.empty());
  HoldAWeddingWithAGuest(urls_[1], urls_[2], urls_[0]);
  EXPECT_EQ(SocketsOf(urls_[0]), 1) << Transcripts(All());
  EXPECT_EQ(SocketsOf(urls_[1]), 1) << Transcripts(All());
  EXPECT_EQ(SocketsOf(urls_[2]), 1) << Transcripts(All());
}

}  // namespace
