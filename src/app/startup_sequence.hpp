#pragma once
// StartupSequence: the client's start-up against its game server, step by step (remote
// configuration, sign-in or restore of the saved session, realtime socket, server time,
// master-data check, game database, server configuration, the player), one line per step and a
// summary. The clock is synced before the master data and the database, which judge dates by it.
// The main scene's start-up grows out of it; the client is wired (WireClient) before it runs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

struct ClientEnvironment;

class StartupSequence {
 public:
  // Receives each line the sequence prints (one per step, the failure, the summary).
  using Output = std::function<void(const std::string& line)>;
  // Loads the signed-in player (the player hub); true when the player is ready.
  using PlayerLoader = std::function<lv::engine::Task<bool>()>;

  enum class Step { RemoteConfig, SignIn, Socket, ServerTime, Masterdata, Database, ServerConfig, Player };
  // "remote configuration", "sign-in", "socket", "server time", "master data", "game database",
  // "server configuration", "player".
  static std::string StepName(Step step);

  // What the run reached; a failed run names its step and the error.
  struct Summary {
    bool completed = false;
    bool firstRun = false;  // no settings were stored: the first run after install
    bool contentReady = false;  // a content system runs with its catalog up to date
    bool restoredSession = false;  // the saved session was restored (else a guest signed in)
    // A guest sign-in made the game-server account (false when it signed in to an account that
    // already existed, or restored one).
    bool newAccount = false;
    // Why a saved session was given up for a new sign-in (empty when none was).
    std::string abandonedRestore;
    std::string userName;
    bool socketConnected = false;
    std::optional<MasterdataChecker::DownloadOutcome> masterdataDownload;
    // Containers loaded from master data (those of the database's load groups; the character
    // creation container of the 32 reads its own file when asked).
    std::size_t containers = 0;
    int masterdataObjects = 0;  // master-data objects the database asked for
    // "<collection>/<key>" of the objects the load asked for and did not find.
    std::vector<std::string> missingObjects;
    std::optional<lv::DateTimeOffset> serverTime;
    bool configurationSynced = false;
    bool playerLoaded = false;
    std::optional<Step> failedStep;
    std::string error;
  };

  StartupSequence(const ClientEnvironment& environment, Output output);
  ~StartupSequence();
  StartupSequence(const StartupSequence&) = delete;
  StartupSequence& operator=(const StartupSequence&) = delete;

  // The player hub's load, run as the last step (the composition root installs it). Without one
  // the step fails: the client does not run without its player. Main thread.
  static void SetPlayerLoader(PlayerLoader loader);
  static bool HasPlayerLoader();

  // Runs every step in order; true when all succeeded. A failed step prints its error and ends the
  // run (the task never faults). The sequence must outlive the task. Main thread.
  lv::engine::Task<bool> Run();

  const Summary& summary() const { return summary_; }
  // The one-line summary of a completed run ("Start-up complete: ...").
  std::string SummaryLine() const;

 private:
  lv::engine::Task<bool> RunStep(Step step);
  lv::engine::Task<bool> FetchRemoteConfig();
  lv::engine::Task<bool> SignIn();
  // A guest sign-in to the identity service, then to the game server with its user id.
  lv::engine::Task<bool> SignInAsGuest();
  lv::engine::Task<bool> ConnectSocket();
  lv::engine::Task<bool> CheckMasterdata();
  lv::engine::Task<bool> LoadDatabase();
  lv::engine::Task<bool> SyncServerTime();
  lv::engine::Task<bool> SyncServerConfig();
  lv::engine::Task<bool> LoadPlayer();

  // Starts the content system and updates its catalog when one runs (its failure is printed and
  // the run goes on: nothing of the start-up needs the content yet).
  lv::engine::Task<void> BringUpContent();
  // Applies the loaded (or new) settings to the device and prints them.
  void ApplySettings();
  void Print(const std::string& line);
  // Records the failure of the step and prints it; gives false.
  bool Fail(Step step, std::string error);
  // The last error line logged during the run (empty when none).
  std::string LastLoggedError() const;

  const ClientEnvironment& environment_;
  Output output_;
  Summary summary_;
  std::shared_ptr<MasterdataChecker> checker_;
  bool masterdataFailed_ = false;
  std::uint64_t logListener_ = 0;
  mutable std::mutex logMutex_;
  std::string lastLoggedError_;
  std::vector<std::string> missingObjects_;
};

}  // namespace Lumaville
