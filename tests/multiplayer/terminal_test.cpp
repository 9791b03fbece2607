// The client at a terminal, as a person plays it: a pseudo-terminal is the client's standard
// input and output, lines are typed as each question is shown (labels in upper and lower case, a
// line that answers nothing, an action's word where a button's label is asked, an empty line at
// the HUD, a HUD button whose screen opens over the HUD) and every typed line gets its answer,
// until "quit" ends the client cleanly.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef LV_CLIENT_EXE
#define LV_CLIENT_EXE ""
#endif

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A sanitized client's start-up on a loaded machine may take a few minutes.
constexpr std::chrono::seconds kLimit{200};

// A process on a pseudo-terminal of its own: what it prints is read in lines (the terminal's
// echo of the typed lines included), and typed lines go to its input. The destructor ends it.
class TerminalProcess {
 public:
  explicit TerminalProcess(const std::vector<std::string>& argv) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      throw std::system_error(errno, std::generic_category(), "posix_openpt");
    }
    const std::string terminal = ptsname(master_);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      setsid();
      const int slave = open(terminal.c_str(), O_RDWR);
      if (slave < 0) _exit(127);
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
      dup2(slave, STDERR_FILENO);
      execv(args[0], args.data());
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~TerminalProcess() {
    if (!Reap()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    close(master_);
  }
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

  void Type(const std::string& line) {
    const std::string typed = line + "\n";
    for (std::size_t sent = 0; sent < typed.size();) {
      const ssize_t n = write(master_, typed.data() + sent, typed.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
    }
    typed_.push_back(lines_.size());
  }
  // Reads what the terminal holds, waiting at most `wait` for something; the terminal's line
  // ends ("\r\n") read as "\n", and the client's "? " before a typed line left out.
  void Pump(std::chrono::milliseconds wait) {
    pollfd entry{master_, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(wait.count())) <= 0) return;
    char buffer[4096];
    for (ssize_t got; (got = read(master_, buffer, sizeof buffer)) > 0;)
      partial_.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
      std::string line = partial_.substr(0, end);
      partial_.erase(0, end + 1);
      while (!line.empty() && line.back() == '\r') line.pop_back();
      while (line.rfind("? ", 0) == 0) line.erase(0, 2);
      lines_.push_back(line);
    }
  }
  bool Reap() {
    if (exited_) return true;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_;
  }
  int Status() const { return status_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  std::string Transcript() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all + partial_;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  std::string partial_;
  std::vector<std::string> lines_;
  std::vector<std::size_t> typed_;
};

// A question the client shows, by the start of its line, and what the person types at it.
struct Reply {
  std::string question;
  std::vector<std::string> typed;  // one a showing, the last again for any later showing
};

// What a person types to take the last button a line shows ("... [next guide]"), in capitals.
constexpr const char* kShownLabel = "<the shown label>";

std::string ShownLabelInCapitals(const std::string& line) {
  const std::size_t open = line.rfind('[');
  const std::size_t close = line.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::string();
  std::string label = line.substr(open + 1, close - open - 1);
  for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return label;
}

class TerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    if (client_.empty() || !fs::exists(client_)) GTEST_SKIP() << "no client executable: " << client_;
    char pattern[] = "/tmp/lumaville-terminal-XXXXXX";
    if (mkdtemp(pattern) == nullptr) FAIL() << "mkdtemp";
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  // The index of the first line from `from` on that starts with `start`.
  static std::optional<std::size_t> Find(const TerminalProcess& client, const std::string& start, std::size_t from) {
    for (std::size_t i = from; i < client.Lines().size(); ++i) {
      if (client.Lines()[i].rfind(start, 0) == 0) return i;
    }
    return std::nullopt;
  }
  // Answers each question as it is shown with its reply, until `done` holds or the client ends.
  bool Answer(TerminalProcess& client, const std::vector<Reply>& replies, const std::function<bool()>& done,
              std::vector<int>& shown) {
    const auto deadline = Clock::now() + kLimit;
    shown.resize(replies.size(), 0);
    while (Clock::now() < deadline) {
      client.Pump(std::chrono::milliseconds(20));
      if (done()) return true;
      if (client.Reap()) {
        client.Pump(std::chrono::milliseconds(0));
        return done();
      }
      for (; seen_ < client.Lines().size(); ++seen_) {
        const std::string& line = client.Lines()[seen_];
        for (std::size_t r = 0; r < replies.size(); ++r) {
          if (line.rfind(replies[r].question, 0) != 0) continue;
          const std::vector<std::string>& typed = replies[r].typed;
          const std::string& reply = typed[std::min<std::size_t>(static_cast<std::size_t>(shown[r]), typed.size() - 1)];
          client.Type(reply == kShownLabel ? ShownLabelInCapitals(line) : reply);
          ++shown[r];
          break;
        }
      }
    }
    return false;
  }

  std::string client_ = LV_CLIENT_EXE;
  fs::path folder_;
  std::size_t seen_ = 0;
};

// A new player's start-up typed at the terminal: each question takes the labels it shows in any
// case, refuses a line that is none of them saying what it takes, and an action's word is no
// answer to a button ("accept" at the terms is the terms' button); at the HUD an empty line asks
// again, a wrong name is told what is offered, the manual opens over the HUD and closes again,
// and "quit" ends the client.
TEST_F(TerminalTest, APersonTypesTheStartUpAndTheHudAndEveryLineIsAnswered) {
  if (HasFatalFailure()) return;
  TerminalProcess client({client_, "--data-dir", (folder_ / "client").string()});
  const std::vector<Reply> replies = {
      {"Choose the language:", {"english"}},
      {"Terms:", {"maybe"}},
      {"Not an answer here: maybe", {"friends"}},
      {"Not an answer here: friends", {"accept"}},
      {"Sign in with:", {"GUEST"}},
      {"Popup:", {""}},
      {"Character gender:", {"Female"}},
      {"Character parts:", {""}},
      {"Character name:", {"Albina"}},
      {"Tutorial ", {kShownLabel}},
      {"Notice banners: [close]", {"Close"}},
      {"Daily tarot: [close]", {"CLOSE"}},
      {"Friend suggestion:", {"skip today"}},
      {"HUD:", {"", "nowhere", "manual", "Club", "GachaClub", "quit"}},
      {"Manual: [close]", {"close"}},
      {"Club: [close]", {"close"}},
      {"GachaClub: [close]", {"close"}},
  };
  std::vector<int> shown;
  const bool ended = Answer(
      client, replies, [&] { return client.Reap(); }, shown);
  const std::string transcript = client.Transcript();
  ASSERT_TRUE(ended) << "the client did not end\n" << transcript;
  EXPECT_TRUE(WIFEXITED(client.Status()) && WEXITSTATUS(client.Status()) == 0) << transcript;
  const auto printed = [&](const std::string& start) { return Find(client, start, 0).has_value(); };
  EXPECT_TRUE(printed("> English")) << transcript;
  EXPECT_TRUE(printed("Not an answer here: maybe (the answers: [Accept] default or quit)")) << transcript;
  EXPECT_TRUE(
      printed("Not an answer here: friends (the answers: [Accept] default or quit); actions are taken at the HUD"))
      << transcript;
  EXPECT_TRUE(printed("> Accept")) << transcript;
  EXPECT_TRUE(printed("> Guest")) << transcript;
  EXPECT_TRUE(printed("> female")) << transcript;
  EXPECT_TRUE(printed("> Albina")) << transcript;
  EXPECT_TRUE(printed("Start-up complete: Albina signed in")) << "the name typed, not one made up\n" << transcript;
  // The HUD: asked again after the empty line, a wrong name told what is offered, the manual
  // opened and closed, then quit.
  const std::optional<std::size_t> hud = Find(client, "HUD:", 0);
  ASSERT_TRUE(hud) << transcript;
  const auto hudReply =
      std::find_if(replies.begin(), replies.end(), [](const Reply& r) { return r.question == "HUD:"; });
  ASSERT_GE(shown[static_cast<std::size_t>(hudReply - replies.begin())], 6) << "the HUD was offered after each line\n"
                                                                            << transcript;
  EXPECT_TRUE(printed("Not on the HUD: nowhere (the HUD offers: ")) << transcript;
  // The HUD's button by its name in any case, though "manual" is also an action's word.
  EXPECT_TRUE(printed("> Manual")) << transcript;
  EXPECT_TRUE(printed("Manual: [close]")) << transcript;
  EXPECT_TRUE(printed("> close")) << transcript;
  // The club's buttons answer too (their screen, or that it did not open), and the HUD comes back.
  for (const std::string name : {"Club", "GachaClub"}) {
    const std::optional<std::size_t> press = Find(client, "> " + name, 0);
    ASSERT_TRUE(press) << transcript;
    EXPECT_TRUE(Find(client, name + " did not open", *press) || Find(client, name + ": [close]", *press)) << transcript;
  }
  EXPECT_TRUE(printed("> quit")) << transcript;
  EXPECT_TRUE(printed("Leaving Lumaville")) << transcript;
}

}  // namespace
