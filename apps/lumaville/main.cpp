// The Lumaville client. Starts the engine and the embedded local world in process and runs the
// client's start-up road against it in the frame loop, showing it as text. It runs until the
// player quits, the answer script ends or the road stops (0 once the start-up completed, 1 when it
// stopped or the client could not start).
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "driver/client_text_view.hpp"
#include "app/client_wiring.hpp"
#include "app/device_environment.hpp"
#include "app/remote_world.hpp"
#include "driver/script_actions.hpp"
#include "driver/client_road.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/shipped_folders.hpp"
#include "base/culture.hpp"
#include "core/config.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "protocol/protocol_version.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/frame_pacer.hpp"
#include "engine/heap.hpp"
#include "engine/paths.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "player/local_save_manager.hpp"
#include "apps/log_level_option.hpp"
#include "apps/option_table.hpp"
#include "apps/world_clock.hpp"
#include "apps/world_switches.hpp"
#include "server/local_world.hpp"
#include "server/world.hpp"
#include "server/world_notice.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "client_view.hpp"
#include "kept_memory.hpp"

#ifndef LV_VERSION
#define LV_VERSION "0.0.0"
#endif

namespace {

constexpr int kDefaultFrames = 60;
constexpr std::size_t kStartHeapBytes = std::size_t{8} << 20;
// The longest the start-up may take before the client gives up (real time).
constexpr std::chrono::seconds kStartupLimit{120};
// How long an alert without a button stays before the client takes it for a stopping alert.
constexpr std::chrono::seconds kStoppingAlertWait{2};
// The lowest client version the world asks for with --client-too-old.

struct Options {
  int frames = kDefaultFrames;
  bool verbose = false;
  bool help = false;
  bool version = false;
  std::optional<std::string> script;
  std::optional<std::filesystem::path> dataDir;
  Lumaville::ViewOptions view;
  // The switches of the world in this process; its notice is posted once the main scene is up.
  Lumaville::WorldSwitches world;
  // A world process to play in ("http://127.0.0.1:PORT"); none: the world in this process.
  std::optional<std::string> server;
  // The new player's name (none: the character's name is asked, or made up without input).
  std::optional<std::string> name;
};

constexpr const char* kClientSummary =
    "The game's client. Without --server it plays in a world of its own, in this process; the\n"
    "world's switches below apply to that world (a world process takes its own).";

// Every option of the client: the table "--help" prints.
Lumaville::OptionTable ClientOptions(Options& options) {
  Lumaville::OptionTable table;
  table
      .Value("--server", "URL",
             "play in a world process (\"http://127.0.0.1:PORT\"); without it, a world in this process",
             [&options](const std::string& url) { options.server = url; })
      .Value("--data-dir", "DIR", "the client's own folder (its session, cache and settings)",
             [&options](const std::string& dir) { options.dataDir = dir; })
      .Value("--script", "FILE", "the answers, one a line, instead of the terminal",
             [&options](const std::string& file) { options.script = file; })
      .Value("--frames", "N", "frames run after the start-up when nobody answers (a whole number from 0)",
             [&options](const std::string& value) {
               const std::optional<std::int32_t> frames = lv::TryParseInt32(value);
               if (!frames || *frames < 0) {
                 throw std::invalid_argument("--frames needs a whole number from 0, not \"" + value + "\"");
               }
               options.frames = *frames;
             })
      .Value("--screenshots", "DIR", "a picture of every screen shown, into DIR",
             [&options](const std::string& dir) { options.view.screenshots = dir; })
      .Flag("--window", "a window to play in", [&options] { options.view.window = true; })
      .Value("--window-tile", "I/N",
             "the window is the I-th of N side by side or in rows, each fitting its part of the display",
             [&options](const std::string& tile) { Lumaville::ReadWindowTile(tile, options.view); })
      .Value("--name", "NAME", "a new player's name, given at the character's creation instead of asking",
             [&options](const std::string& name) { options.name = name; })
      .Flag("--verbose", "the log on the console", [&options] { options.verbose = true; })
      .Flag("--version", "the client's version and the protocol version it speaks, and nothing starts",
            [&options] { options.version = true; })
      .Flag("--help", "this list, and nothing starts", [&options] { options.help = true; })
      .Flag("-h", "the same as --help", [&options] { options.help = true; });
  Lumaville::AddLogLevelOption(table);
  options.world.AddTo(table);
  return table;
}

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The answers: the script, else the terminal when there is one, else none (every default).
Lumaville::ScriptReader MakeReader(const Options& options) {
  if (options.script) {
    auto file = std::make_shared<std::ifstream>(*options.script);
    if (!*file) throw std::invalid_argument("the script \"" + *options.script + "\" cannot be read");
    return Lumaville::ScriptReader([file](std::string& line) { return static_cast<bool>(std::getline(*file, line)); });
  }
  if (isatty(STDIN_FILENO) != 0) {
    return Lumaville::ScriptReader(
        [](std::string& line) {
          std::printf("? ");
          std::fflush(stdout);
          return static_cast<bool>(std::getline(std::cin, line));
        },
        Lumaville::ScriptReader::Source::Terminal);
  }
  return Lumaville::ScriptReader();
}

}  // namespace

int main(int argc, char** argv) {
  Options cli;
  const Lumaville::OptionTable table = ClientOptions(cli);
  try {
    table.Parse(argc, argv);
  } catch (const Lumaville::UsageError& e) {
    std::fprintf(stderr, "lumaville: %s\n%s", e.what(), table.Usage("lumaville", kClientSummary).c_str());
    return 2;
  }
  if (cli.help) {
    std::fputs(table.Usage("lumaville", kClientSummary).c_str(), stdout);
    return 0;
  }
  if (cli.version) {
    std::printf("Lumaville %s (protocol %lld)\n", LV_VERSION,
                static_cast<long long>(Lumaville::ProtocolVersion::kCurrent));
    return 0;
  }
  Lumaville::HandOverToView(argc, argv);
  // A start to the HUD takes about this much of the heap: made present at once (after the hand-over,
  // which may start the program with the view in this process's place).
  lv::engine::PrepareHeap(kStartHeapBytes);
  std::printf("Lumaville %s\n", LV_VERSION);
  std::fflush(stdout);
  int exitCode = 0;
  try {
    Lumaville::ScriptReader reader = MakeReader(cli);
    lv::engine::Debug::SetConsoleEnabled(cli.verbose);
    lv::engine::EngineOptions options;
    options.dataDir = cli.dataDir;
    options.version = LV_VERSION;
    lv::engine::EngineHost engine(options);
    // Without a shipped folder the start would wait its whole limit for a title that never comes.
    if (const auto missing = Lumaville::FindMissingShippedFolder()) throw std::runtime_error(missing->Message());
    lv::services::analytics::LocalAnalytics analytics;
    // The settings the environment gives (the store's and the bundle's keys) come first.
    Lumaville::MasterdataCipherSettings::LoadFromEnvironment();
    Lumaville::LocalSaveManager::LoadFromEnvironment();
    {
      Lumaville::LocalWorldSettings worldSettings;
      worldSettings.server = Lumaville::Config::ServerString();
      cli.world.ApplyTo(worldSettings);
      // The voice service's four settings name the world's voice server and the client's.
      worldSettings.voice = lv::services::voice::VoiceOptions::FromEnvironment();
      // The world in this process, or a world process over the network (its switches are its own).
      std::optional<Lumaville::LocalWorld> world;
      std::optional<Lumaville::RemoteWorld> remote;
      if (cli.server) {
        Lumaville::RemoteWorldSettings remoteSettings;
        remoteSettings.url = *cli.server;
        remoteSettings.deviceFolder = lv::engine::PersistentDataPath();
        if (const char* key = std::getenv("LUMAVILLE_PROVIDER_KEY"); key != nullptr) remoteSettings.providerKey = key;
        remoteSettings.voice = worldSettings.voice;
        remote.emplace(remoteSettings);
        PrintLine("World: " + remote->Url() + " (content on " + remote->ContentUrl() + ")");
      } else {
        // What the operator has to see of the world's store (commits found missing, a full disk).
        worldSettings.storeNotice = [](const std::string& line) { PrintLine("World: " + line); };
        world.emplace(worldSettings);
        for (const std::filesystem::path& aside : world->MovedAside()) {
          PrintLine("World: the damaged world was moved aside to " + aside.string() + "; a new world starts");
        }
        cli.world.ApplyTo(*world);
        PrintLine("World: " + std::to_string(world->SeededObjects()) + " master-data objects seeded, " +
                  (world->LoadedSavedState() ? "saved server state loaded" : "new server state") + " (" +
                  world->Folder().string() + ")");
      }
      const lv::services::WorldServices worldServices = remote ? remote->Services() : world->Services();
      Lumaville::DeviceEnvironment device(worldServices);
      const Lumaville::ClientEnvironment environment = Lumaville::EnvironmentOf(worldServices, device, &analytics);
      // The game's content from the world's host, cached in the data folder.
      lv::services::content::ContentSettings contentSettings;
      contentSettings.remoteUrl = environment.contentUrl + "/";
      contentSettings.inProcessHost = environment.contentHost;
      lv::services::content::ContentSystem content(contentSettings, engine.Loop());
      Lumaville::WireClient(environment);
      {
        // The script's actions at the HUD see every line the client prints (their "wait" reads them).
        Lumaville::ScriptActions actions(PrintLine);
        const auto print = [&actions](const std::string& line) {
          actions.Saw(line);
          PrintLine(line);
        };
        Lumaville::ClientTextView view(engine.Scenes(), print);
        // A line that answers nothing is told what the question offers.
        reader.SetRefusals([&view](const std::string& line) { view.Print(line); });
        const std::unique_ptr<Lumaville::ClientView> pictures =
            Lumaville::ClientView::Make(cli.view, engine.Scenes(), PrintLine);
        Lumaville::ClientRoad road([&view](const std::string& line) { view.Print(line); });
        road.SetActions(&actions);
        if (cli.name) road.SetName(*cli.name);
        if (pictures) actions.SetPictureTaker([&pictures](const std::string& name) { pictures->TakePicture(name); });
        if (world) {
          actions.SetWorldClock([&world](const std::string& timeOfDay) -> std::optional<std::string> {
            const std::optional<std::int64_t> secondOfDay = Lumaville::TimeOfDayOf(timeOfDay);
            if (!secondOfDay) return std::nullopt;
            return Lumaville::SetWorldClockAt(*world, *secondOfDay, std::nullopt);
          });
        }
        // Every mode runs its frames at the target frame rate and sleeps between them.
        lv::engine::FramePacer pacer;
        const auto frame = [&engine, &world, &view, &pictures, &road, &reader, &pacer] {
          engine.Tick();
          // The world in this process runs its matches' ticks on the frame loop's real time.
          if (world) {
            world->Server().AdvanceMatches(
                static_cast<std::int64_t>(engine.Loop().RealtimeSinceStartupAsDouble() * 1000.0));
            world->Game().AdvanceClock();
          }
          view.Poll();
          if (pictures) pictures->AfterFrame();
          if (!view.AnswerPopup(reader)) road.AnswerQuestion(reader);
          pacer.WaitForNextFrame();
        };
        // The road starts at the splash and ends when the main scene's start-up prompts have ended.
        engine.Scenes().LoadScene(Lumaville::GameDatabaseAppHooks::kSplashScene);
        using StartupEnd = Lumaville::ClientRoad::StartupEnd;
        const StartupEnd end = road.RunStartup(frame, kStartupLimit, kStoppingAlertWait);
        switch (end) {
          case StartupEnd::Started:
            break;
          case StartupEnd::Failed:
            exitCode = 1;
            break;
          case StartupEnd::Stopped:
            PrintLine("Stopped at the alert");
            exitCode = 1;
            break;
          case StartupEnd::Left:
            PrintLine("Left during the start-up");
            exitCode = 1;
            break;
          case StartupEnd::TimedOut:
            PrintLine("Start-up failed: no answer within " + std::to_string(kStartupLimit.count()) + " seconds");
            exitCode = 1;
            break;
        }
        std::fflush(stdout);
        const bool started = end == StartupEnd::Started;
        if (started && cli.world.worldNotice && world) {
          Lumaville::Server::PostWorldNotice(world->Server(), "Online", {*cli.world.worldNotice});
          PrintLine("World notice posted on " + std::string(Lumaville::kWorldChatRoom) + ": notice_Online " +
                    *cli.world.worldNotice);
        }
        if (started && reader.HasInput()) {
          // The player (or the script) goes on until quitting or the end of the answers.
          // An action under way (a "stay") keeps it going after the answers have ended.
          while (!lv::engine::Application::IsQuitRequested() && (!reader.Ended() || actions.UnderWay())) {
            frame();
            // While the road offers the HUD, its questions take the answers.
            if (!lv::engine::Application::IsQuitRequested() && !Lumaville::NavigatorState::AlertPopup().IsShowing() &&
                !road.DrivesHud()) {
              if (reader.Next() == Lumaville::ScriptReader::Answer::Quit) lv::engine::Application::Quit();
            }
          }
          PrintLine("Leaving Lumaville");
        } else if (started) {
          // An open window keeps the client running until it is closed.
          for (int i = 0; (i < cli.frames || (pictures && pictures->HasWindow())) &&
                          !lv::engine::Application::IsQuitRequested();
               ++i) {
            frame();
          }
          PrintLine("Ran " + std::to_string(cli.frames) + " frames; exiting");
        } else {
          // A start that did not end in the main scene leaves the road's scenes with work under way
          // (a request, a wait at an alert): the scenes go first and take their work with them, so
          // nothing of the road is left waiting on the world when the world goes.
          engine.Scenes().RegisterScene("Exit", [](lv::engine::Scene&) {});
          engine.Scenes().LoadScene("Exit");
          for (int i = 0; i < 3; ++i) engine.Tick();
        }
        // The teardown closes and writes what it must; the blocks it would free go with the process.
        Lumaville::KeepDeletedMemoryToTheEnd();
      }
      Lumaville::UnwireClient();
      engine.Tick();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaville: %s\n", e.what());
    return 1;
  }
  // The world, the content and the engine have closed their files above; the local save store is
  // the one file a singleton keeps open. What else static storage holds is memory the system takes
  // back at once.
  Lumaville::LocalSaveManager::Instance().Close();
  lv::engine::ExitLeavingTheHeap(exitCode);
}
