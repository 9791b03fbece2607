/*
 * Takes the client from launch to a loaded player without the splash's alerts, printing a line for
 * each stage and filling a summary. Run resets the summary, prepares content and settings, whose
 * reported problems do not stop it, and then awaits the steps of kSteps in order. A step returns
 * true or passes its reason to Fail, and the first failure ends the run. A log listener, active
 * for the object's whole life, collects the last error and the missing storage objects under
 * logMutex_, from which the master-data and database steps explain their result. The player step
 * needs a loader installed beforehand with SetPlayerLoader.
 */
#include "app/startup_sequence.hpp"

#include <exception>
#include <utility>

#include "app/client_environment.hpp"
#include "app/game_checker.hpp"
#include "app/remote_config_manager.hpp"
#include "app/setting_manager.hpp"
#include "app/title_scene_manager.hpp"
#include "content/addressable_helper.hpp"
#include "base/exception_text.hpp"
#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/quality_settings.hpp"
#include "net/custom_firebase_user.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_authentication.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/network_service.hpp"
#include "net/sign_in_providers.hpp"
#include "services/content/content_system.hpp"
#include "services/identity/auth_error.hpp"
#include "ui/state/navigator_state.hpp"

namespace Lumaville {

namespace {

using lv::engine::Debug;
using lv::engine::Task;

// Steps run in this order and build on each other: SignIn leaves the session the later server
// calls use, and Masterdata settles whether Database reads a bundle or server storage. A new step
// needs an entry here, a name in StepName and a case in RunStep, which reports failure for a step
// it does not know.
constexpr StartupSequence::Step kSteps[] = {
    StartupSequence::Step::RemoteConfig, StartupSequence::Step::SignIn,
    StartupSequence::Step::Socket,       StartupSequence::Step::ServerTime,
    StartupSequence::Step::Masterdata,   StartupSequence::Step::Database,
    StartupSequence::Step::ServerConfig, StartupSequence::Step::Player,
};

std::string Describe(const std::exception_ptr& error) { return lv::DescribeException(error, "unknown error"); }

std::string DownloadText(const std::optional<MasterdataChecker::DownloadOutcome>& outcome) {
  // No outcome means that no download was needed, which is different from a download that failed.
  if (!outcome) return "the cached bundle is current";
  switch (*outcome) {
    case MasterdataChecker::DownloadOutcome::Downloaded:
      return "the published bundle was downloaded";
    case MasterdataChecker::DownloadOutcome::NotPublished:
      return "no bundle is published: the database reads server storage";
    case MasterdataChecker::DownloadOutcome::Rejected:
      return "the downloaded bundle was rejected: the database reads server storage";
    case MasterdataChecker::DownloadOutcome::Failed:
      return "the download failed";
  }
  return "unknown";
}

StartupSequence::PlayerLoader& PlayerLoaderSlot() {
  // A local static is built on first use, so a loader can be installed even while other globals
  // are still being initialised. All sequences share this one slot.
  static StartupSequence::PlayerLoader loader;
  return loader;
}



}  // namespace

std::string StartupSequence::StepName(Step step) {
  switch (step) {
    case Step::RemoteConfig: return "remote configuration";
    case Step::SignIn: return "sign-in";
    case Step::Socket: return "socket";
    case Step::ServerTime: return "server time";
    case Step::Masterdata: return "master data";
    case Step::Database: return "game database";
    case Step::ServerConfig: return "server configuration";
    case Step::Player: return "player";
  }
  // Reached only for a value outside the enumerators, which is then named by its number.
  return "step " + std::to_string(static_cast<int>(step));
}

// Replaces any earlier loader; an empty function takes it out again, after which HasPlayerLoader
// is false and the player step fails.
void StartupSequence::SetPlayerLoader(PlayerLoader loader) { PlayerLoaderSlot() = std::move(loader); }

bool StartupSequence::HasPlayerLoader() { return static_cast<bool>(PlayerLoaderSlot()); }

StartupSequence::StartupSequence(const ClientEnvironment& environment, Output output)
    : environment_(environment), output_(std::move(output)) {
  // The listener holds this object's address, so it must not outlive the object; the destructor
  // removes it.
  logListener_ = Debug::AddListener([this](lv::engine::LogType type, const std::string& line) {
    // Ordinary lines and warnings leave before the lock, so they neither wait for it nor replace
    // the last error.
    if (type != lv::engine::LogType::Error && type != lv::engine::LogType::Exception) return;
    std::lock_guard lock(logMutex_);
    lastLoggedError_ = line;
    // "Couldn't find result storage for Collection:<c>, Key:<k>"
    static constexpr std::string_view kMissing = "Couldn't find result storage for Collection:";
    // A search limited to position 0 is a prefix test; the same words later in a line do not
    // count.
    if (line.rfind(kMissing, 0) == 0) {
      const std::string rest = line.substr(kMissing.size());
      const std::size_t comma = rest.find(", Key:");
      // The 6 is the length of ", Key:". A rest of "Items, Key:Shop" has its comma at 5, so the
      // parts are "Items" and "Shop" and the entry is "Items/Shop". Without a key part the whole
      // rest is kept.
      missingObjects_.push_back(comma == std::string::npos ? rest : rest.substr(0, comma) + "/" + rest.substr(comma + 6));
    }
  });
}

// The destructor's body runs before the members are destroyed, so the listener is gone before its
// mutex and lists are.
StartupSequence::~StartupSequence() { Debug::RemoveListener(logListener_); }

void StartupSequence::Print(const std::string& line) {
  // Without an output the sequence runs silently, and the summary still carries the result.
  if (output_) output_(line);
}

// Always returns false, so a step can record its reason and end in one statement. Run also looks
// at failedStep to see whether a reason was already given.
bool StartupSequence::Fail(Step step, std::string error) {
  summary_.failedStep = step;
  summary_.error = std::move(error);
  Print("Start-up failed at the " + StepName(step) + " step: " + summary_.error);
  return false;
}

// Prepares the content system and its catalog. Each problem is printed and ends only this method:
// contentReady stays false and the run goes on to the settings and the steps.
Task<void> StartupSequence::BringUpContent() {
  lv::services::content::ContentSystem* content = lv::services::content::ContentSystem::Current();
  if (content == nullptr) {
    Print("Content: no content system; nothing of the game's content is loaded");
    co_return;
  }
  std::exception_ptr error;
  try {
    co_await AddressableHelper::Init();
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    Print("Content: the content system did not start: " + Describe(error));
    co_return;
  }
  auto update = content->UpdateCatalogs(true, false);
  co_await update.WhenDone();
  // Success and error text are both read before Release gives the operation back; afterwards the
  // handle is not used.
  const bool updated = update.Succeeded();
  const std::string updateError = update.ErrorText();
  update.Release();
  if (!updated) {
    Print("Content: the catalog was not updated: " + updateError);
    co_return;
  }
  summary_.contentReady = true;
  Print("Content: catalog " + content->CatalogId() + " ready");
}

// Needs the firstRun flag that Run stores beforehand. Quality level and frame rate are read back
// from the engine, so the line shows the values in force after Initialize.
void StartupSequence::ApplySettings() {
  SettingManager& settings = SettingManager::Instance();
  settings.Initialize();
  const SettingData& record = settings.SettingData();
  Print(std::string("Settings: ") + (summary_.firstRun ? "first run, defaults" : "stored") + "; quality level " +
        std::to_string(lv::engine::QualitySettings::GetQualityLevel()) + ", " +
        std::to_string(lv::engine::Application::TargetFrameRate()) + " fps, language " +
        std::to_string(static_cast<int>(record.currentLanguage)));
}

std::string StartupSequence::LastLoggedError() const {
  // The listener may be called from another thread, so the text is copied under the lock and the
  // caller gets its own string.
  std::lock_guard lock(logMutex_);
  return lastLoggedError_;
}

Task<bool> StartupSequence::Run() {
  // Starting from an empty summary keeps a second run from showing results or a failed step of the
  // first.
  summary_ = Summary();
  summary_.firstRun = SettingManager::Instance().PreInitialize();
  co_await BringUpContent();
  ApplySettings();
  for (Step step : kSteps) {
    bool ok = false;
    std::exception_ptr error;
    // An exception from a step is turned into a failure of that step, so it does not leave Run.
    try {
      ok = co_await RunStep(step);
    } catch (...) {
      error = std::current_exception();
    }
    if (error) {
      Fail(step, Describe(error));
      co_return false;
    }
    if (!ok) {
      // A step that called Fail has already stored a precise reason, which must not be
      // overwritten; the general text is for one that returned false without giving any.
      if (!summary_.failedStep) Fail(step, "the step did not succeed");
      co_return false;
    }
  }
  summary_.completed = true;
  Print(SummaryLine());
  co_return true;
}

Task<bool> StartupSequence::RunStep(Step step) {
  bool ok = false;
  switch (step) {
    case Step::RemoteConfig: ok = co_await FetchRemoteConfig(); break;
    case Step::SignIn: ok = co_await SignIn(); break;
    case Step::Socket: ok = co_await ConnectSocket(); break;
    case Step::ServerTime: ok = co_await SyncServerTime(); break;
    case Step::Masterdata: ok = co_await CheckMasterdata(); break;
    case Step::Database: ok = co_await LoadDatabase(); break;
    case Step::ServerConfig: ok = co_await SyncServerConfig(); break;
    case Step::Player: ok = co_await LoadPlayer(); break;
  }
  co_return ok;
}

// Turns the checker's callbacks into one awaited result. Unlike the splash, nothing is repeated
// here: a fetch without an answer fails the step.
Task<bool> StartupSequence::FetchRemoteConfig() {
  // The splash's checks: the device services, the document, the server status, the version.
  struct Outcome {
    bool done = false;
    std::string failure;
  };
  // Shared with the callbacks, so it stays valid for a checker that outlives this coroutine.
  auto outcome = std::make_shared<Outcome>();
  GameChecker::Callbacks callbacks;
  // Each way the checks can end has to set done, or the wait below would never finish. An empty
  // failure text stands for a pass.
  callbacks.onPassCheck = [outcome](const std::string&) { outcome->done = true; };
  callbacks.onServerClose = [outcome](const std::string& message) {
    outcome->done = true;
    outcome->failure = "the server is closed: " + message;
  };
  callbacks.onClientVersionLower = [outcome](const std::string& storePage, const std::function<void()>&) {
    outcome->done = true;
    outcome->failure = "this client is older than the server allows; update it at " + storePage;
  };
  callbacks.onFailedFetchRemoteConfig = [outcome](const std::string& reason) {
    outcome->done = true;
    outcome->failure = "the remote configuration was not fetched (" + reason + ")";
  };
  const std::shared_ptr<GameChecker> checker =
      GameChecker::Start(std::move(callbacks), RemoteConfigManager::Instance().DocumentUrl());
  // The plain pointer is enough for the polling, because the shared outcome stays in this
  // coroutine's frame during the wait.
  const Outcome* watched = outcome.get();
  co_await lv::engine::WaitUntil([watched] { return watched->done; });
  if (!outcome->failure.empty()) co_return Fail(Step::RemoteConfig, outcome->failure);
  // Passing the checks is not sufficient: a master-data hash must also be published for this
  // application version and server. Testing it here stops the run before any sign-in.
  if (!MasterdataChecker::GetMasterdataVersion(Config::ApplicationVersion(), Config::ServerString()).hash) {
    co_return Fail(Step::RemoteConfig, "no master-data version is published for " + Config::ApplicationVersion());
  }
  Print("Remote configuration: fetched, master data published for " + Config::ApplicationVersion());
  co_return true;
}

// Restores the saved session if there is one and otherwise signs in as a guest. Both roads meet at
// the session check further down, so no later step runs without a game-server session.
Task<bool> StartupSequence::SignIn() {
  NakamaService& nakama = NetworkService::nakamaService();
  NakamaAuthentication& auth = nakama.nakamaAuthentication();
  auth.GetLocalSaveRestoreKey();
  bool signedIn = false;
  if (auth.CheckSaveToken()) {
    // A saved session belongs to an account: it is restored (a lost identity user is repaired by
    // a new guest identity linked to the same account). When the identity behind it is gone the
    // title's road is a new sign-in; any other failure ends the step.
    NetworkService::RestoreResult restored = co_await NetworkService::RestoreSession();
    const ErrorResponse& error = restored.second;
    if (restored.first) {
      summary_.restoredSession = true;
      signedIn = true;
    } else if (error.ErrorType == ResponseErrorType::None ||
               error.ErrorType == ResponseErrorType::FirebaseCurrentUserNotFound || TitleSceneManager::IsSignInAgainError(error.AuthError)) {
      // Keeps the reason the saved session was given up, with the name of the identity error added
      // only when its code is not 0.
      summary_.abandonedRestore = ResponseErrorTypeName(error.ErrorType);
      if (error.AuthError != 0) {
        summary_.abandonedRestore += ", " + lv::services::identity::AuthErrorName(
                                                static_cast<lv::services::identity::AuthError>(error.AuthError));
      }
      Debug::LogWarning("The saved session could not be restored (" + summary_.abandonedRestore +
                        "): signing in anew");
      // The saved identity and session go; the sign-in below saves its own.
      NetworkService::firebaseService().GetCustomFirebaseUser().SignOut();
      nakama.DeleteAuthenToken();
      Print("Sign-in: the saved session could not be restored (" + summary_.abandonedRestore +
            "); signing in anew");
    } else {
      // Here the saved session is not deleted, unlike in the branch above, so a failure of another
      // kind does not cost the player the account and a later start can try the restore again.
      co_return Fail(Step::SignIn, "the saved session could not be restored (" +
                                       ResponseErrorTypeName(error.ErrorType) + ")");
    }
  }
  if (!signedIn) {
    const bool guest = co_await SignInAsGuest();
    // SignInAsGuest has already recorded its reason through Fail, so the result is only passed on.
    if (!guest) co_return false;
  }
  if (!NakamaService::session()) co_return Fail(Step::SignIn, "no game-server session after the sign-in");
  summary_.userName = NetworkService::GetMainPlayerUserName();
  if (summary_.restoredSession) {
    Print("Sign-in: restored the saved session of " + summary_.userName);
  } else {
    Print(std::string("Sign-in: ") + (summary_.newAccount ? "new guest account " : "guest signed in to its account ") +
          summary_.userName);
  }
  // Analytics, the crash reporter and the device report learn who the player is.
  co_await NetworkService::SetUpAnalytic();
  co_return true;
}

// Works in two stages: the identity service gives a user id, and the game server is then signed in
// to with that id. The id is the link between the two, so a missing and an empty one both count as
// failure.
Task<bool> StartupSequence::SignInAsGuest() {
  std::optional<std::string> identityUserId =
      co_await NetworkService::firebaseService().GetCustomFirebaseAuth().SignIn(SignInMethod::Guest);
  if (!identityUserId || identityUserId->empty()) {
    co_return Fail(Step::SignIn, "the guest sign-in to the identity service failed");
  }
  std::string id = std::move(*identityUserId);
  const bool authenticated = co_await NetworkService::nakamaService().AuthenticateCustomIdAsyncAndSaveToken(id);
  if (!authenticated) co_return Fail(Step::SignIn, "the game server did not accept the guest account");
  // The server says whether this sign-in made the account: a guest identity kept by the identity
  // service signs in to the account it made before.
  const std::optional<lv::services::gameserver::Session> session = NakamaService::session();
  // Without a session this is simply false; SignIn tests for the missing session itself and fails
  // there.
  summary_.newAccount = session && session->Created;
  co_return true;
}

Task<bool> StartupSequence::ConnectSocket() {
  // A socket that is already connected is kept, so the step does not interrupt a live connection.
  if (!NetworkService::IsSocketConnected()) {
    const bool connected = co_await NetworkService::ReconnectSocket();
    if (!connected) co_return Fail(Step::Socket, "the realtime socket did not connect");
  }
  summary_.socketConnected = true;
  Print("Socket: connected");
  co_return true;
}

Task<bool> StartupSequence::CheckMasterdata() {
  // Cleared before the checker is created, since its failure callback may set it from then on and
  // a value from an earlier run would fail this one.
  masterdataFailed_ = false;
  checker_ = MasterdataChecker::Create([] {}, [this] { masterdataFailed_ = true; }, [](const std::string&) {});
  // The member holds the checker during the wait, so the plain pointer in the condition stays
  // valid.
  MasterdataChecker* checker = checker_.get();
  co_await lv::engine::WaitUntil([checker] { return checker->IsDone(); });
  // Stored before the failure test, so the summary shows the download's outcome even when the step
  // fails.
  summary_.masterdataDownload = checker_->LastDownload();
  // Only the checker's failure callback fails the step. NotPublished or Rejected alone lets it
  // pass, as the database can then read server storage.
  if (masterdataFailed_) {
    std::string cause = LastLoggedError();
    co_return Fail(Step::Masterdata, DownloadText(summary_.masterdataDownload) + (cause.empty() ? "" : ": " + cause));
  }
  Print("Master data: " + DownloadText(summary_.masterdataDownload));
  co_return true;
}

Task<bool> StartupSequence::LoadDatabase() {
  GameDatabase& database = GameDatabase::Instance();
  {
    // Emptied so that the list covers this load only. The lock sits in its own block and is
    // released before the await; held across it, the listener would block on every error logged
    // during the load.
    std::lock_guard lock(logMutex_);
    missingObjects_.clear();
  }
  const bool loaded = co_await database.LoadAllGameData();
  // A load that reports success still fails the step if the database does not call itself
  // initialised.
  if (!loaded || !database.isInitialized()) {
    // The failure popup is posted to the main thread.
    co_await lv::engine::NextFrame();
    std::string cause = LastLoggedError();
    if (NavigatorState::IsPopupShowing()) {
      const std::string& message = NavigatorState::AlertPopup().alertPopupData().message;
      // The popup's message leads and the logged error follows in brackets: "Load failed" and
      // "timeout" give "Load failed (timeout)". With only one of them that one is used, and with
      // neither the fixed text below.
      if (!message.empty()) cause = cause.empty() ? message : message + " (" + cause + ")";
    }
    co_return Fail(Step::Database, cause.empty() ? "the game database did not load" : cause);
  }
  std::size_t containers = 0;
  // Adds up the containers of all groups: groups of 4, 3 and 5 give 12.
  for (const auto& group : database.containerList()) containers += group.size();
  summary_.containers = containers;
  summary_.masterdataObjects = database.storageCount();
  {
    std::lock_guard lock(logMutex_);
    // Missing objects do not fail the step; they are copied under the lock and then only listed in
    // the printed line and the summary.
    summary_.missingObjects = missingObjects_;
  }
  std::string line = "Game database: " + std::to_string(containers) + " containers of " +
                     std::to_string(GameDatabase::GroupCount) + " load groups loaded from " +
                     std::to_string(summary_.masterdataObjects) + " master-data objects";
  if (!summary_.missingObjects.empty()) {
    line += "; not in the master data: ";
    for (std::size_t i = 0; i < summary_.missingObjects.size(); ++i) {
      if (i > 0) line += ", ";
      line += summary_.missingObjects[i];
    }
  }
  Print(line);
  co_return true;
}

Task<bool> StartupSequence::SyncServerTime() {
  co_await NetworkService::SyncServerTime();
  const lv::DateTimeOffset now = TimeUtils::Now();
  // A default-constructed time is taken as the sign that the synchronisation brought nothing, so
  // it must not be accepted as the server's time.
  if (now.EqualsExact(lv::DateTimeOffset())) co_return Fail(Step::ServerTime, "the server's clock did not answer with a time");
  summary_.serverTime = now;
  Print("Server time: " + now.ToIsoString());
  co_return true;
}

Task<bool> StartupSequence::SyncServerConfig() {
  const bool synced = co_await Config::SyncServerConfig();
  // Without a synced configuration object the start ends here, before the player is loaded.
  if (!synced) {
    co_return Fail(Step::ServerConfig, "the server has no " + std::string(Config::kConfigCollection) + "/" +
                                           std::string(Config::kConfigKey) + " object");
  }
  summary_.configurationSynced = true;
  Print("Server configuration: synced");
  co_return true;
}

Task<bool> StartupSequence::LoadPlayer() {
  // The loader is copied into this coroutine, so replacing the installed one during the load
  // cannot destroy the function that is still running.
  PlayerLoader loader = PlayerLoaderSlot();
  if (!loader) co_return Fail(Step::Player, "no player loader is installed");
  bool loaded = false;
  std::exception_ptr error;
  try {
    loaded = co_await loader();
  } catch (...) {
    error = std::current_exception();
  }
  // An exception and a plain false both fail the step, but only the exception adds a cause to the
  // text.
  if (error) co_return Fail(Step::Player, "the player did not load: " + Describe(error));
  if (!loaded) co_return Fail(Step::Player, "the player did not load");
  summary_.playerLoaded = true;
  Print("Player: loaded");
  co_return true;
}

// Builds the closing line from the summary alone. Run prints it only after every step has
// succeeded; on an unfinished summary it gives the negative wordings, such as "not connected" or
// "unknown". A restored session takes precedence over the new-account flag, and the count of
// missing objects appears only when it is above zero, as in "12 containers (2 master-data objects
// missing)".
std::string StartupSequence::SummaryLine() const {
  std::string line = "Start-up complete: " + summary_.userName + " signed in (" +
                     (summary_.restoredSession ? "restored session" : summary_.newAccount ? "new account" : "existing account") + "), socket " +
                     (summary_.socketConnected ? "connected" : "not connected") + ", " +
                     std::to_string(summary_.containers) + " containers" +
                     (summary_.missingObjects.empty()
                          ? std::string()
                          : " (" + std::to_string(summary_.missingObjects.size()) + " master-data objects missing)") +
                     ", server time " +
                     (summary_.serverTime ? summary_.serverTime->ToIsoString() : std::string("unknown")) +
                     ", configuration " + (summary_.configurationSynced ? "synced" : "not synced") + ", player " +
                     (summary_.playerLoaded ? "loaded" : "not loaded");
  return line;
}

}  // namespace Lumaville
