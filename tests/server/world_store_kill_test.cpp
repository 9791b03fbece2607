// A world process killed at random moments loses nothing it answered, on an SQLite file and on a
// PostgreSQL database alike: a child process buys,
// claims, edits its profile and writes kept chat messages through the world on a store as fast as
// it can, telling each acknowledged change down a pipe, and is killed (SIGKILL); the next start
// holds every acknowledged change and message, a request in flight wholly or not at all, the
// wallet matches the books, and the start finds no acknowledged commit missing.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "services/gameserver/local_server.hpp"
#include "tests/server/stored_world.hpp"
#include "tests/server/world_fixture.hpp"
#include "tests/support/postgres_server.hpp"
#include "tests/support/temp_data_dir.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

constexpr int kKillsPerRun = 50;  // four runs: 200 kills
constexpr std::int64_t kStartMint = 1'000'000;
constexpr std::int64_t kJeansMintPrice = 150;  // "clw00001__" of "shop_cos_00", in mint (currency01)
constexpr std::int64_t kBindingGift = 100;  // moons (currency02), rules.json
constexpr const char* kPlayer = "kill-test-player";
constexpr const char* kRoom = "kill-test-room";
constexpr const char* kRoomChannel = "2...kill-test-room";
const std::string kPurchase =
    R"({"shopId":"shop_cos_00","items":[{"itemId":"clw00001__","amount":1}]})";

void KillTestTell(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(3);
}

struct KillTestNoSink final : gs::RealtimeSink {
  void Deliver(gs::RealtimeEvent) override {}
};

// The numbers of the kept messages of the room's history.
std::set<std::int64_t> KillTestChatNumbers(gs::LocalServer& server, const gs::Session& session) {
  std::set<std::int64_t> numbers;
  std::string cursor;
  do {
    const gs::IApiChannelMessageList page = server.ListChannelMessages(session, kRoomChannel, 100, true, cursor);
    for (const gs::IApiChannelMessage& message : page.Messages) {
      numbers.insert(json::parse(message.Content).as_object().at("n").as_int64());
    }
    cursor = page.NextCursor;
  } while (!cursor.empty());
  return numbers;
}

bool KillTestOk(gs::LocalServer& server, const gs::Session& session, const std::string& name, const std::string& payload) {
  return json::parse(server.CallRpc(session, name, payload).Payload).as_object().at("ok").as_bool();
}

// The child: never returns.
[[noreturn]] void KillTestChild(const StoredWorldStore& store, int fd, std::int64_t firstNumber) {
  try {
    StoredWorld running(store);
    const gs::Session session = running.server.AuthenticateCustom(kPlayer, std::nullopt, false, {});
    const std::string sid = running.server.SocketConnect(session, true, "en", std::make_shared<KillTestNoSink>()).SessionId;
    running.server.SocketJoinChat(sid, kRoom, gs::ChannelType::Room, true, false);
    KillTestTell(fd, "R");
    for (std::int64_t n = firstNumber;; ++n) {
      if (KillTestOk(running.server, session, "purchase", kPurchase)) KillTestTell(fd, "P");
      const std::string profile = json::serialize(json::object{{"description", "d" + std::to_string(n)}});
      if (KillTestOk(running.server, session, "update_profile", profile)) KillTestTell(fd, "D " + std::to_string(n));
      if (n % 5 == 0 && KillTestOk(running.server, session, "player_bind_account", "")) KillTestTell(fd, "B");
      // The answer of a kept message is its acknowledgement.
      running.server.SocketWriteChatMessage(sid, kRoomChannel, json::serialize(json::object{{"n", n}}));
      KillTestTell(fd, "C " + std::to_string(n));
    }
  } catch (const std::exception& e) {
    KillTestTell(fd, std::string("E ") + e.what());
  }
  ::_exit(2);
}

// What the child acknowledged over all its runs.
struct KillTestBooks {
  std::int64_t purchases = 0;
  std::int64_t description = 0;
  bool claimed = false;
  std::int64_t moonsAtStart = 0;
  std::set<std::int64_t> messages;
};

// A run: the store's kind and the seed of its kills.
struct KillTestRun {
  const char* kind;
  int seed;
};

void PrintTo(const KillTestRun& run, std::ostream* out) { *out << run.kind << " run " << run.seed; }

class WorldStoreKill : public ::testing::TestWithParam<KillTestRun> {};

TEST_P(WorldStoreKill, EveryAcknowledgedChangeSurvivesAKill) {
  lv::test::TempDataDir dir;
  StoredWorldStore store{dir.Path() / "server-state.db", ""};
  if (std::string(GetParam().kind) == "postgresql") {
    std::string whyNot;
    lv::test::PostgresServer* postgres = lv::test::PostgresServer::Shared(whyNot);
    if (!postgres) GTEST_SKIP() << whyNot;
    store.address = postgres->NewDatabase();
  }
  KillTestBooks books;
  std::string userId;
  {
    StoredWorld first(store);
    const gs::Session session = first.server.AuthenticateCustom(kPlayer, std::nullopt, true, {});
    userId = session.UserId;
    json::object wallet = PlayerRecords(first.server).Wallet(userId);
    books.moonsAtStart = IntMember(wallet, "currency02");
    wallet["currency01"] = kStartMint;
    PlayerRecords(first.server).WriteWallet(userId, wallet);
  }
  std::mt19937 random(static_cast<unsigned>(GetParam().seed));
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(100);
  int acknowledged = 0;
  // How long a kill may wait into the child's work: it doubles after a kill that found nothing
  // acknowledged, so that a loaded machine still kills the world in the middle of its work.
  int workSpanMs = 40;
  for (int kill = 0; kill < kKillsPerRun; ++kill) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit) << "after " << kill << " kills";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      KillTestChild(store, fds[1], (kill + 1) * 1'000'000LL);
    }
    ::close(fds[1]);
    // Mostly while it works, now and then while it starts.
    const bool duringStart = random() % 8 == 0;
    const int delayMs = static_cast<int>(random() % static_cast<unsigned>(duringStart ? 150 : workSpanMs));
    const int acknowledgedBefore = acknowledged;
    std::string received;
    auto readSome = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      char buffer[4096];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) return false;
      received.append(buffer, static_cast<std::size_t>(n));
      return true;
    };
    if (!duringStart) {
      const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (received.find('R') == std::string::npos && std::chrono::steady_clock::now() < started) readSome(100);
    }
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    while (std::chrono::steady_clock::now() < killAt) readSome(1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (readSome(0)) {
    }
    ::close(fds[0]);
    ASSERT_EQ(received.find("E "), std::string::npos) << received;
    std::istringstream lines(received);
    for (std::string line; std::getline(lines, line);) {
      if (line == "P") {
        ++books.purchases;
        ++acknowledged;
      } else if (line.rfind("D ", 0) == 0) {
        books.description = std::stoll(line.substr(2));
        ++acknowledged;
      } else if (line == "B") {
        books.claimed = true;
        ++acknowledged;
      } else if (line.rfind("C ", 0) == 0) {
        books.messages.insert(std::stoll(line.substr(2)));
        ++acknowledged;
      }
    }

    if (!duringStart && acknowledged == acknowledgedBefore) workSpanMs = std::min(workSpanMs * 2, 640);
    // The next start.
    std::vector<std::string> notices;
    gs::LocalServerSettings settings;
    settings.storeNotice = [&notices](const std::string& line) { notices.push_back(line); };
    gs::LocalServer next(settings);
    ASSERT_EQ(store.Open(next), gs::LocalServer::StoreStart::Loaded);
    EXPECT_TRUE(notices.empty()) << "a kill loses no acknowledged commit: " << notices.front();
    const json::object info = PlayerRecords(next).Read(userId);
    const json::object wallet = PlayerRecords(next).Wallet(userId);
    const json::value* jeans = info.at("items").as_object().if_contains("clw00001__");
    const std::int64_t held = jeans ? IntMember(jeans->as_object(), "amount") : 0;
    SCOPED_TRACE("kill " + std::to_string(kill) + ", " + std::to_string(held) + " pairs held");
    EXPECT_EQ(IntMember(wallet, "currency01") + held * kJeansMintPrice, kStartMint)
        << "each purchase paid, none paid twice";
    EXPECT_GE(held, books.purchases) << "an acknowledged purchase was lost";
    EXPECT_LE(held, books.purchases + 1) << "only the purchase in flight may be there unacknowledged";
    books.purchases = held;
    const std::string description = TextMember(info.at("profile").as_object(), "description");
    if (books.description > 0) {
      ASSERT_FALSE(description.empty());
      EXPECT_GE(std::stoll(description.substr(1)), books.description) << "an acknowledged profile change was lost";
    }
    const bool claimed = IntMember(info.at("rewardCount").as_object(), "bindAccount") == 0;
    EXPECT_TRUE(claimed || !books.claimed) << "an acknowledged claim was lost";
    books.claimed = claimed;
    EXPECT_EQ(IntMember(wallet, "currency02"), books.moonsAtStart + (claimed ? kBindingGift : 0))
        << "the claim and its gift together";
    const std::set<std::int64_t> kept = KillTestChatNumbers(next, next.AuthenticateCustom(kPlayer, std::nullopt, false, {}));
    for (const std::int64_t n : books.messages) {
      if (kept.count(n) == 0) ADD_FAILURE() << "the acknowledged message " << n << " was lost";
    }
    books.messages = kept;
    if (HasFailure()) return;
  }
  // The kills come on a clock, so a loaded machine acknowledges fewer changes between them; a run
  // still has to have killed the world in the middle of its work often enough to mean something.
  EXPECT_GT(acknowledged, kKillsPerRun / 4) << "the child had time to work between kills";
}

INSTANTIATE_TEST_SUITE_P(Runs, WorldStoreKill,
                         ::testing::Values(KillTestRun{"sqlite", 1}, KillTestRun{"sqlite", 2}, KillTestRun{"sqlite", 3},
                                           KillTestRun{"sqlite", 4}, KillTestRun{"postgresql", 1}),
                         [](const ::testing::TestParamInfo<KillTestRun>& info) {
                           return std::string(info.param.kind) + "_" + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace Lumaville::Server::test
