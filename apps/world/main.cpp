// lumaville-world: the game's world as a process of its own. It starts the same LocalWorld the
// client embeds on a data folder and serves it on loopback (the game server over HTTP and
// WebSocket, the identity, cloud functions, remote configuration, voice log-in and the content
// host's address as plain endpoints). It prints one line with its address once it listens; on
// SIGTERM or SIGINT it stops taking connections, finishes what is in flight, saves its state and
// exits 0. It logs no token, key or password.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <chrono>
#include <deque>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "base/culture.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/log_output.hpp"
#include "apps/log_level_option.hpp"
#include "apps/option_table.hpp"
#include "apps/world_clock.hpp"
#include "apps/world_switches.hpp"
#include "server/local_world.hpp"
#ifdef LV_TEST_WORLD
#include <boost/json.hpp>

#include "server/player_records.hpp"
#endif
#include "server/world.hpp"
#include "server/player_notices.hpp"
#include "server/world_notice.hpp"
#include "protocol/match_codes.hpp"
#include "protocol/protocol_version.hpp"
#include "services/gameserver/postgresql/pg_connection.hpp"
#include "services/gameserver/nats/nats_link.hpp"
#include "services/gameserver/nats/world_link.hpp"
#include "services/gameserver/postgresql/postgres_store.hpp"
#include "services/net/status_routes.hpp"
#include "services/voice/voice_channels.hpp"
#include "services/net/world_gateway.hpp"
#include "services/voice/voice_settings.hpp"

#ifndef LV_VERSION
#define LV_VERSION "0.0.0"
#endif

namespace {

// The lowest client version the world asks for with --client-too-old.
// The world's signing key of the devices' sign-in providers (a secret shared with the clients that
// sign in with a provider); unset: a key of this run.
constexpr const char* kProviderKeyVariable = "LUMAVILLE_PROVIDER_KEY";

// The operator's console: the lines typed on the standard input, run by the main loop.
class OperatorConsole {
 public:
  // The reader shares the console, so it may stay blocked on the input until the process ends.
  static std::shared_ptr<OperatorConsole> Start() {
    auto console = std::make_shared<OperatorConsole>();
    std::thread([console] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::lock_guard lock(console->mutex_);
        console->lines_.push_back(line);
      }
    }).detach();
    return console;
  }
  std::deque<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> lines_;
};

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void OnStopSignal(int) { stopRequested = 1; }

struct WorldOptions {
  std::string address = "127.0.0.1";
  int port = 0;
  std::optional<std::filesystem::path> data;
  // The world's store in a PostgreSQL database (its address, a secret: its password is never
  // printed); unset: the SQLite file in the data folder.
  std::optional<std::string> store;
  // The NATS server of the world's other processes on the same store; unset: a world of one process.
  std::optional<std::string> nats;
  bool verbose = false;
  bool openStatus = false;  // /healthz and /metrics answered to every address, not only loopback
  bool help = false;     // "--help": the options are printed and nothing starts
  bool version = false;  // "--version": the version is printed and nothing starts
  // New guests from one address in an hour (unset: the world's default; 0: no limit).
  std::optional<std::int32_t> signUpsPerHour;
  // The content host's port (unset: the last start's, or a free one) and the content's address as
  // clients reach it (unset: the host's own).
  std::optional<std::int32_t> contentPort;
  std::optional<std::string> contentUrl;
  // The balancers in front of the world, whose requests name their clients (X-Forwarded-For).
  std::set<std::string> trustedProxies;
  // A developer's world: the console's "raise" brings a player's level and moon up (off unless asked).
  bool developerRaise = false;
  Lumaville::WorldSwitches world;
#ifdef LV_TEST_WORLD
  // The test world's new players start at this level with this much moon (0: as a new player).
  std::int32_t startLevel = 0;
  std::int32_t startMoon = 0;
  // Items every new player holds from the start (id and amount), added to what the world gives.
  std::vector<std::pair<std::string, std::int64_t>> startItems;
  // New accounts are married two by two, in the order they are made.
  bool marriedPairs = false;
  // VuduvAdido's ghosts see nobody: they roam and never chase or strike (rounds about the house).
  bool calmGhosts = false;
  // Calm ghosts that also stand where they come (the boss stays in its first room).
  bool stillGhosts = false;
  // VuduvAdido's ghosts strike for a single hit point: they see, chase, strike and cast, and the
  // round lasts (a player is down only after a hundred blows).
  bool gentleGhosts = false;
  // Spyfall's showing phases last a fifth of their length (the configuration's pace).
  bool quickSpyfall = false;
  // The world's clock reads this time of day (seconds after midnight in the world's calendar zone,
  // UTC+7) at the start and runs on from there; unset: the system's clock.
  std::optional<std::int64_t> clockAt;
  // With clockAt: the day of the week it reads too (0 Sunday to 6 Saturday, in UTC+7).
  std::optional<int> clockOn;
#endif
};

#ifdef LV_TEST_WORLD
// The test world's head start of every new account: its level and moon raised after the world's
// own set-up wrote the player record.
void AddHeadStart(Lumaville::LocalWorld& world, std::int32_t level, std::int32_t moon,
                  std::vector<std::pair<std::string, std::int64_t>> items) {
  if (level <= 0 && moon <= 0 && items.empty()) return;
  world.Game().AddAccountSetUp([level, moon, items = std::move(items)](Lumaville::Server::World& game,
                                                                       const std::string& userId, std::int64_t) {
    Lumaville::Server::PlayerRecords records(game.Server());
    if (level > 0 || !items.empty()) {
      boost::json::object info = records.Read(userId);
      if (level > 0) Lumaville::Server::ObjectMember(info, "baseLevel")["level"] = level;
      for (const auto& [itemId, amount] : items) {
        boost::json::object& owned = Lumaville::Server::ObjectMember(Lumaville::Server::ObjectMember(info, "items"), itemId);
        owned["amount"] = Lumaville::Server::IntMember(owned, "amount") + amount;
      }
      records.Write(userId, info);
    }
    if (moon > 0) {
      boost::json::object wallet = records.Wallet(userId);
      wallet["currency02"] = moon;
      records.WriteWallet(userId, wallet);
    }
  });
}

// The test world's married pairs: every second new account marries the one made before it (each
// record's "marry" names the other as the partner).
void AddMarriedPairs(Lumaville::LocalWorld& world) {
  auto waiting = std::make_shared<std::string>();
  world.Game().AddAccountSetUp([waiting](Lumaville::Server::World& game, const std::string& userId, std::int64_t) {
    if (waiting->empty()) {
      *waiting = userId;
      return;
    }
    const std::string partner = std::exchange(*waiting, std::string());
    Lumaville::Server::PlayerRecords records(game.Server());
    const std::string marryUid = "couple-" + partner + "-" + userId;
    for (const auto& [self, other] : {std::pair{partner, userId}, std::pair{userId, partner}}) {
      boost::json::object info = records.Read(self);
      info["marry"] = boost::json::object{{"State", 2}, {"marryUid", marryUid}, {"partnerUid", other}};
      records.Write(self, info);
    }
    std::printf("Married: %s and %s\n", partner.c_str(), userId.c_str());
    std::fflush(stdout);
  });
}

// The test world's tame ghosts: calm ones (every ghost of VuduvAdido's master data sees nobody),
// still ones (calm, and they do not move either), gentle ones (each blow one hit point).
void TameGhosts(Lumaville::LocalWorld& world, bool calm, bool still, bool gentle) {
  boost::json::object data = Lumaville::Server::SystemObject(world.Server(), "Static", "MinigameVuduvAdido");
  boost::json::value* ghosts = data.if_contains("ghostDatas");
  if (ghosts == nullptr || !ghosts->is_array()) return;
  for (boost::json::value& ghost : ghosts->as_array()) {
    if (!ghost.is_object()) continue;
    if (calm) Lumaville::Server::ObjectMember(ghost.as_object(), "ai")["vision"] = 0;
    if (still) Lumaville::Server::ObjectMember(ghost.as_object(), "stat")["moveSpeed"] = 0;
    if (gentle) Lumaville::Server::ObjectMember(ghost.as_object(), "stat")["attackDamage"] = 1;
  }
  Lumaville::Server::WriteSystemObject(world.Server(), "Static", "MinigameVuduvAdido", data);
}

// The test world's quick Spyfall: the configuration has the game's showing phases (results,
// reveals, the start and end countdowns) last a fifth of their length; the phases in which the
// players act keep theirs.
void QuickSpyfall(Lumaville::LocalWorld& world) {
  boost::json::object data = Lumaville::Server::SystemObject(world.Server(), "Configs", "ServerConfigs");
  Lumaville::Server::ObjectMember(data, "partyGame")["spyfallShowingPace"] = 0.2;
  Lumaville::Server::WriteSystemObject(world.Server(), "Configs", "ServerConfigs", data);
}

// "Sun" to "Sat": 0 to 6.
std::optional<int> WeekdayOf(const std::string& text) {
  constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (int day = 0; day < 7; ++day) {
    if (text == kDays[day]) return day;
  }
  return std::nullopt;
}

#endif

// The whole number from `low` of an option, or the option's refusal.
std::int32_t WholeNumber(const std::string& option, const std::string& value, std::int32_t low) {
  const std::optional<std::int32_t> number = lv::TryParseInt32(value);
  if (!number || *number < low) {
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(low) + ", not \"" + value + "\"");
  }
  return *number;
}

constexpr const char* kWorldSummary =
    "The game's world as a process of its own, served on loopback; it prints its address once it\n"
    "listens, and on SIGTERM or SIGINT it finishes what is in flight, saves its state and exits.";

// Every option of the world: the table "--help" prints.
Lumaville::OptionTable WorldOptionTable(WorldOptions& options) {
  Lumaville::OptionTable table;
  table
      .Value("--listen", "ADDRESS:PORT", "where clients reach the world (port 0: a free one, printed at the start)",
             [&options](const std::string& listen) {
               const std::size_t colon = listen.rfind(':');
               const std::optional<std::int32_t> port =
                   colon == std::string::npos ? std::nullopt : lv::TryParseInt32(listen.substr(colon + 1));
               if (!port || *port < 0 || *port > 65535 || colon == 0) {
                 throw std::invalid_argument("--listen needs ADDRESS:PORT (a port from 0 to 65535), not \"" + listen +
                                             "\"");
               }
               options.address = listen.substr(0, colon);
               options.port = *port;
             })
      .Value("--data", "DIR", "the folder of the world's store (kept across starts)",
             [&options](const std::string& dir) { options.data = dir; })
      .Value("--store", "postgresql://USER:PASSWORD@HOST:PORT/DB",
             "the world's store in a PostgreSQL database (default: the SQLite file in DIR/world)",
             [&options](const std::string& address) {
               if (address.rfind("postgresql://", 0) != 0 && address.rfind("postgres://", 0) != 0) {
                 throw std::invalid_argument("--store needs a postgresql:// address");
               }
               options.store = address;
             })
      .Value("--nats", "nats://HOST:PORT",
             "the NATS server of the other world processes on the same --store: chat and notifications reach "
             "their players",
             [&options](const std::string& url) {
               if (url.rfind("nats://", 0) != 0) throw std::invalid_argument("--nats needs a nats:// address");
               options.nats = url;
             })
      .Value("--content-port", "PORT", "the content host's port (default: the last start's, or a free one)",
             [&options](const std::string& value) {
               options.contentPort = WholeNumber("--content-port", value, 1);
               if (*options.contentPort > 65535) throw std::invalid_argument("--content-port needs a port up to 65535");
             })
      .Value("--content-url", "URL",
             "the content's address as clients reach it, e.g. a balancer in front of the processes' content hosts "
             "(default: the host's own)",
             [&options](const std::string& url) {
               if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
                 throw std::invalid_argument("--content-url needs an http:// or https:// address");
               }
               options.contentUrl = url;
             })
      .Value("--sign-ups-per-hour", "N", "new guests one address may make in an hour (default 30, 0: no limit)",
             [&options](const std::string& value) {
               options.signUpsPerHour = WholeNumber("--sign-ups-per-hour", value, 0);
             })
      .Value("--trusted-proxy", "ADDRESS",
             "a balancer in front of the world: its requests count as the clients they name in X-Forwarded-For "
             "(may be given again)",
             [&options](const std::string& value) { options.trustedProxies.insert(value); })
      .Flag("--developer-raise",
            "the console's \"raise USER_ID-OR-NAME LEVEL MOON\" lifts a player (a developer's world)",
            [&options] { options.developerRaise = true; })
      .Flag("--verbose", "the log on the console (the world writes it to DIR/world/logs/world.log too)",
            [&options] { options.verbose = true; })
      .Flag("--open-status", "/healthz and /metrics answered to every address (default: loopback peers only)",
            [&options] { options.openStatus = true; })
      .Flag("--version", "the world's version and the protocol version it speaks, and nothing starts",
            [&options] { options.version = true; })
      .Flag("--help", "this list, and nothing starts", [&options] { options.help = true; })
      .Flag("-h", "the same as --help", [&options] { options.help = true; });
  Lumaville::AddLogLevelOption(table);
  options.world.AddTo(table);
#ifdef LV_TEST_WORLD
  table
      .Value("--start-level", "N", "the test world: every new player starts at this level",
             [&options](const std::string& value) { options.startLevel = WholeNumber("--start-level", value, 0); })
      .Value("--start-moon", "N", "the test world: every new player starts with this much moon",
             [&options](const std::string& value) { options.startMoon = WholeNumber("--start-moon", value, 0); })
      .Value("--start-items", "ID:N,ID:N", "the test world: items every new player holds from the start",
             [&options](const std::string& items) {
               std::size_t begin = 0;
               while (begin < items.size()) {
                 std::size_t end = items.find(',', begin);
                 if (end == std::string::npos) end = items.size();
                 const std::string entry = items.substr(begin, end - begin);
                 begin = end + 1;
                 if (entry.empty()) continue;
                 const std::size_t colon = entry.rfind(':');
                 const std::optional<std::int32_t> amount = colon == std::string::npos
                                                                ? std::optional<std::int32_t>(1)
                                                                : lv::TryParseInt32(entry.substr(colon + 1));
                 const std::string itemId = colon == std::string::npos ? entry : entry.substr(0, colon);
                 if (itemId.empty() || !amount || *amount <= 0) {
                   throw std::invalid_argument("--start-items needs ID:N entries (N above 0), not \"" + entry + "\"");
                 }
                 options.startItems.emplace_back(itemId, *amount);
               }
             })
      .Flag("--married-pairs", "the test world: new players married two by two, in the order they are made",
            [&options] { options.marriedPairs = true; })
      .Flag("--calm-ghosts", "the test world: VuduvAdido's ghosts see nobody (they roam, never chase or strike)",
            [&options] { options.calmGhosts = true; })
      .Flag("--still-ghosts", "the test world: calm ghosts that do not move either",
            [&options] {
              options.calmGhosts = true;
              options.stillGhosts = true;
            })
      .Flag("--gentle-ghosts", "the test world: each ghost's blow takes one hit point",
            [&options] { options.gentleGhosts = true; })
      .Flag("--quick-spyfall", "the test world: Spyfall's showing phases a fifth of their length",
            [&options] { options.quickSpyfall = true; })
      .Value("--clock-at", "HH:MM", "the test world: the world's clock reads that time of day (UTC+7) at the start",
             [&options](const std::string& clock) {
               options.clockAt = Lumaville::TimeOfDayOf(clock);
               if (!options.clockAt)
                 throw std::invalid_argument("--clock-at needs HH:MM (00:00 to 23:59), not \"" + clock + "\"");
             })
      .Value("--clock-on", "DAY", "the test world: with --clock-at, that day of the week too (Sun, Mon, ... Sat)",
             [&options](const std::string& day) {
               options.clockOn = WeekdayOf(day);
               if (!options.clockOn) {
                 throw std::invalid_argument("--clock-on needs Sun, Mon, Tue, Wed, Thu, Fri or Sat, not \"" + day + "\"");
               }
             });
#endif
  return table;
}

// A line for the operator: on the console, and in the log file.
void WorldLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  lv::engine::LogOutput::Note(line);
}

// The log file's size before it is rotated, and the older files kept.
constexpr std::size_t kLogFileBytes = std::size_t{16} << 20;
constexpr std::size_t kLogFilesKept = 5;

}  // namespace

int main(int argc, char** argv) {
  WorldOptions cli;
  const Lumaville::OptionTable table = WorldOptionTable(cli);
  try {
    table.Parse(argc, argv);
  } catch (const Lumaville::UsageError& e) {
    std::fprintf(stderr, "lumaville-world: %s\n%s", e.what(), table.Usage("lumaville-world", kWorldSummary).c_str());
    return 2;
  }
  if (cli.help) {
    std::fputs(table.Usage("lumaville-world", kWorldSummary).c_str(), stdout);
    return 0;
  }
  if (cli.version) {
    std::printf("Lumaville world %s (protocol %lld, serving from %lld)\n", LV_VERSION,
                static_cast<long long>(Lumaville::ProtocolVersion::kCurrent),
                static_cast<long long>(Lumaville::ProtocolVersion::kOldestServed));
    return 0;
  }
  try {
    lv::engine::Debug::SetConsoleEnabled(cli.verbose);
    lv::engine::EngineOptions engineOptions;
    engineOptions.dataDir = cli.data;
    engineOptions.version = LV_VERSION;
    lv::engine::EngineHost engine(engineOptions);

    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);

    Lumaville::LocalWorldSettings settings;
    if (cli.data) settings.folder = *cli.data / "world";
    cli.world.ApplyTo(settings);
    if (cli.signUpsPerHour) settings.signUpsPerHour = *cli.signUpsPerHour;
    if (cli.contentPort) settings.contentPort = *cli.contentPort;
    if (cli.contentUrl) settings.contentUrl = *cli.contentUrl;
    settings.voice = lv::services::voice::VoiceOptions::FromEnvironment();
    if (const char* key = std::getenv(kProviderKeyVariable); key != nullptr) settings.providerKey = key;
    // What the operator has to see of the store (commits found missing, a full disk) is printed
    // whatever --verbose says.
    settings.storeNotice = [](const std::string& line) { WorldLine("World: " + line); };
    // One of several processes: the identity's users are another's.
    settings.identityElsewhere = cli.nats.has_value();
    if (cli.store) {
      settings.openStore = [address = *cli.store](lv::services::gameserver::LocalServer& server) {
        return lv::services::gameserver::postgresql::OpenPostgresStore(server, address);
      };
    }
    Lumaville::LocalWorld world(settings);
    for (const std::filesystem::path& aside : world.MovedAside()) {
      WorldLine("The damaged world was moved aside to " + aside.string() + "; a new world starts");
    }
    cli.world.ApplyTo(world);
#ifdef LV_TEST_WORLD
    AddHeadStart(world, cli.startLevel, cli.startMoon, cli.startItems);
    if (cli.marriedPairs) AddMarriedPairs(world);
    if (cli.calmGhosts || cli.gentleGhosts) TameGhosts(world, cli.calmGhosts, cli.stillGhosts, cli.gentleGhosts);
    if (cli.quickSpyfall) QuickSpyfall(world);
    if (cli.clockOn && !cli.clockAt) throw std::invalid_argument("--clock-on needs --clock-at");
    if (cli.clockAt) {
      std::printf("%s\n", Lumaville::SetWorldClockAt(world, *cli.clockAt, cli.clockOn).c_str());
      std::fflush(stdout);
    }
#endif
    if (cli.world.worldNotice) Lumaville::Server::PostWorldNotice(world.Server(), "Online", {*cli.world.worldNotice});

    // Its folder is the world's own now (its lock held): the log goes there. A log that cannot be
    // written is said, and the world serves without it.
    try {
      lv::engine::LogOutput::SetFile((world.Folder() / "logs" / "world.log").string(), kLogFileBytes, kLogFilesKept);
    } catch (const std::runtime_error& e) {
      WorldLine(std::string("World: ") + e.what() + "; the log goes to the console only");
    }

    // The other processes of the world: what they publish reaches the players here, and what is
    // written here reaches theirs.
    std::unique_ptr<lv::services::gameserver::nats::NatsLink> peers;
    std::string node;
    if (cli.nats) {
      if (!cli.store) throw std::invalid_argument("--nats needs --store: the processes share one store");
      peers = std::make_unique<lv::services::gameserver::nats::NatsLink>(*cli.nats);
      node = lv::services::gameserver::nats::LinkWorldProcesses(*peers, world.Server());
      lv::services::gameserver::nats::LinkVoiceChannels(*peers, node, world.VoiceChannels());
    }

    lv::services::net::GatewayOptions gatewayOptions;
    gatewayOptions.address = cli.address;
    gatewayOptions.port = cli.port;
    gatewayOptions.metrics = std::make_shared<lv::services::net::GatewayMetrics>();
    gatewayOptions.trustedProxies = cli.trustedProxies;
    // A commit sent to the shared store is a round trip: the requests wait for theirs on workers,
    // so those at work together are written in one commit. On the file, synced or not, the
    // requests run on the connections' threads, sparing the hand-off: an answer waits for its
    // commit without its thread, and the commits written while a sync is under way are grouped
    // all the same (docs/server.md, "Threads").
    gatewayOptions.workers = cli.store ? 64 : 0;
    // Synced, the thread that writes a commit sits in its sync, and the other connections of its
    // thread wait with it: twice the threads halve those held, for a little more CPU a write.
    if (settings.durable && !cli.store) gatewayOptions.threads = 8;
    // A character's movement counts by its newest message.
    gatewayOptions.lastWinsOpCodes = {Lumaville::MatchOpCode::Compose(
        Lumaville::OpCodeType::ClientToClient, static_cast<std::int64_t>(Lumaville::MatchOperationCode::UnitMove))};
    // Ready once it listens over its opened store, not ready again once it stops.
    auto ready = std::make_shared<std::atomic<bool>>(false);
    lv::services::net::HttpRoutes routes = world.Routes();
    lv::services::net::AddStatusRoutes(
        routes, {[ready] { return ready->load(); }, gatewayOptions.metrics,
                 [&world] {
                   return std::vector<std::pair<std::string, double>>{
                       {"lumaville_matches", static_cast<double>(world.Server().MatchIds().size())}};
                 },
                 cli.openStatus});
    lv::services::net::WorldGateway gateway(gatewayOptions, world.Server(), world.Server(), std::move(routes));
    gateway.Start();
    ready->store(true);
    WorldLine("World listening on " + gateway.Url() + " (" + std::to_string(world.SeededObjects()) +
              " master-data objects seeded, " +
              (world.LoadedSavedState() ? "saved server state loaded" : "new server state") + ", " +
              world.Folder().string() +
              (cli.store ? ", store " + lv::services::gameserver::postgresql::PgAddressForLog(*cli.store) : "") +
              (cli.nats ? ", peers on " + *cli.nats + " as node " + node : "") + ")");
    // The matches' ticks run on the process's own monotonic clock.
    const auto started = std::chrono::steady_clock::now();
    auto leasesKept = started;
    const std::shared_ptr<OperatorConsole> console = OperatorConsole::Start();
    while (stopRequested == 0) {
      engine.Tick();
      for (const std::string& command : console->Take()) {
        if (!command.empty()) {
          WorldLine(Lumaville::Server::RunOperatorCommand(world.Server(), command, cli.developerRaise));
        }
      }
      world.Server().AdvanceMatches(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - started)
                                        .count());
      if (peers &&
          std::chrono::steady_clock::now() - leasesKept >= lv::services::gameserver::nats::kMatchLeaseRenewal) {
        world.Server().KeepMatchLeases();
        world.VoiceChannels().KeepPeers();
        leasesKept = std::chrono::steady_clock::now();
      }
      world.Game().AdvanceClock();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // No new connections; what is in flight finishes; the realtime sockets close.
    ready->store(false);
    gateway.Stop();
    world.Server().SetPeerPublish(nullptr);
    world.VoiceChannels().SetPeers("", nullptr, nullptr);
    if (peers) {
      // The others need not wait for the lease to lapse to know this process gone.
      try {
        peers->Release(lv::services::gameserver::LocalServer::NodeLeaseName(node), node);
      } catch (const lv::services::gameserver::nats::NatsError& e) {
        lv::engine::Debug::LogError(std::string("World: ") + e.what());
      }
    }
    peers.reset();
    world.Server().FlushAutoSave();
    WorldLine("World stopped; its state is saved");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaville-world: %s\n", e.what());
    return 1;
  }
  return 0;
}
