#include "data/game_database.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "core/firebase_analytics_manager.hpp"
#include <vector>

#include "base/errors.hpp"
#include "base/exception_text.hpp"
#include "base/format.hpp"
#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/game_database_hooks.hpp"
#include "data/masterdata_checker.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

// "1h 2m 3.456s", leading zero units left out ("0.125s").
std::string ElapsedText(std::chrono::steady_clock::duration elapsed) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  const long long hours = ms / 3600000;
  const long long minutes = (ms / 60000) % 60;
  const long long millis = ms % 60000;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%lld.%03llds", millis / 1000, millis % 1000);
  std::string text;
  if (hours > 0) text += std::to_string(hours) + "h ";
  if (hours > 0 || minutes > 0) text += std::to_string(minutes) + "m ";
  return text + seconds;
}

// The localized pattern of key filled with one argument; the pattern as it is when it is empty or
// cannot be filled.
std::string GetTextFormat(std::string_view key, const std::string& argument) {
  std::string pattern = LocalizationSystem::GetText(key);
  if (pattern.empty()) return pattern;
  try {
    return lv::Format(pattern, argument);
  } catch (const std::exception& error) {
    Debug::LogError("The text of " + std::string(key) + " is not a valid format: " + error.what());
    return pattern;
  }
}

std::string PairsText(const std::vector<StorageObjectId>& ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += ",";
    text += "(" + ids[i].collection + ", " + ids[i].key + ")";
  }
  return text;
}

// One parallel step of the load: its jobs run on worker threads, at most `level` at once, in queue
// order. Each lane takes the next job as soon as it has ended one, so a job starts the moment a
// slot is free rather than at a later frame; a failure stops the start of further jobs (those
// running finish). The jobs from `secondPass` on form a second pass: none of them starts before
// every job of the first pass has ended, and none once one has failed. Shared by the lanes and the
// step's task.
struct ParallelStep {
  explicit ParallelStep(int level) : level(std::max(level, 1)) {}
  const int level;
  std::atomic<bool> success{true};
  std::vector<std::function<void()>> jobs;
  std::size_t secondPass = static_cast<std::size_t>(-1);
  std::atomic<std::size_t> next{0};

  // Clears the flag (never set back): no further job starts. Any thread.
  void Fail() {
    success.store(false, std::memory_order_release);
    std::lock_guard lock(mutex_);
    firstPassEnded_.notify_all();
  }

  // One lane: jobs in queue order until none is left or the step has failed. A worker thread, or
  // the main thread helping; a lane that takes a job of the second pass first waits for the first
  // pass's jobs that are still running (they never wait for the main thread).
  void Drain() {
    while (success.load(std::memory_order_acquire)) {
      const std::size_t i = next.fetch_add(1, std::memory_order_acq_rel);
      if (i >= jobs.size()) return;
      if (i >= secondPass && !AwaitFirstPass()) return;
      try {
        jobs[i]();
      } catch (const std::exception& error) {
        Debug::LogError(std::string("GameDatabase: a parallel step failed: ") + error.what());
        Fail();
      }
      if (i < secondPass) EndFirstPassJob();
    }
  }

 private:
  // Every job of the first pass is under way once a lane has taken a job of the second: this waits
  // only for jobs that are running. True when every job of the first pass succeeded: a job of the
  // second pass that was taken then runs, as a running job finishes, even when another job of the
  // second pass fails meanwhile.
  bool AwaitFirstPass() {
    std::unique_lock lock(mutex_);
    firstPassEnded_.wait(lock, [this] {
      return firstPassDone_ >= secondPass || !success.load(std::memory_order_acquire);
    });
    return firstPassDone_ >= secondPass && firstPassSucceeded_;
  }
  void EndFirstPassJob() {
    std::lock_guard lock(mutex_);
    if (++firstPassDone_ != secondPass) return;
    // No job of the second pass has started yet: a failure so far is one of the first pass.
    firstPassSucceeded_ = success.load(std::memory_order_acquire);
    firstPassEnded_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable firstPassEnded_;
  std::size_t firstPassDone_ = 0;
  bool firstPassSucceeded_ = false;
};

// Whether the main thread takes jobs of a step beside its lanes.
enum class MainThreadHelp { None, TakesJobs };

// Runs the step's lanes on the pool and completes on the main thread once every lane has ended.
// `meanwhile` runs on the main thread as soon as the lanes are started. With `help`, the main
// thread then takes jobs in queue order too, until none is left (it may wait there for the first
// pass's running jobs): a busy pool does not hold the step up.
Task<bool> RunStep(std::shared_ptr<ParallelStep> step, MainThreadHelp help = MainThreadHelp::None,
                   std::function<void()> meanwhile = {}) {
  const std::size_t lanes = std::min(static_cast<std::size_t>(step->level), step->jobs.size());
  std::vector<Task<void>> running;
  running.reserve(lanes);
  for (std::size_t i = 0; i < lanes; ++i) {
    running.push_back(lv::engine::RunOnThreadPool([step] { step->Drain(); }));
  }
  if (meanwhile) meanwhile();
  if (help == MainThreadHelp::TakesJobs) step->Drain();
  std::exception_ptr error;
  try {
    co_await lv::engine::WhenAll(std::move(running));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    Debug::LogError("GameDatabase: a parallel step failed: " + lv::DescribeException(error));
    co_return false;
  }
  co_return step->success.load(std::memory_order_acquire);
}

// Reads the containers' local data files ahead of their initialisation, but for the interactable
// container's tables (read through a task of their own on the main thread, while the conversions
// start): jobs of a parallel step on the workers, started at once. The step's task must be awaited
// before any container initialises (and before the load ends, whatever its outcome), so that each
// initialisation finds its files and nothing read ahead is left behind.
Task<bool> ReadContainersLocalDataAhead(GameDatabase& db) {
  auto step = std::make_shared<ParallelStep>(2);
  const auto add = [&step](const auto& container) {
    const auto* target = &container;
    step->jobs.push_back([target] { ReadLocalDataAhead(*target); });
  };
  // The larger files first, so that the lanes end together.
  add(db.PlayerDataContainer());
  add(db.NpcDataContainer());
  add(db.SkillEffectDataContainer());
  add(db.AchievementDataContainer());
  add(db.QuestDataContainer());
  add(db.StorePurchaseContainer());
  add(db.WorkMasterDataContainer());
  add(db.DialogueDataContainer());
  add(db.CharacterProfileDataContainer());
  add(db.TarotDataContainer());
  add(db.TutorialDataContainer());
  add(db.WeddingDialogueDataContainer());
  return RunStep(std::move(step));
}

}  // namespace

GameDatabase::GameDatabase() {
  configurationContainer_ = std::make_unique<::Lumaville::ConfigurationContainer>();
  storePurchaseContainer_ = std::make_unique<::Lumaville::StorePurchaseDataContainer>();
  itemDataContainer_ = std::make_unique<::Lumaville::ItemDataContainer>();
  npcDataContainer_ = std::make_unique<::Lumaville::NpcDataContainer>();
  playerDataContainer_ = std::make_unique<::Lumaville::PlayerDataContainer>();
  interactableObjectDataContainer_ = std::make_unique<::Lumaville::InteractableObjectDataContainer>();
  shopDataContainer_ = std::make_unique<::Lumaville::ShopDataContainer>();
  questDataContainer_ = std::make_unique<::Lumaville::QuestDataContainer>();
  dialogueDataContainer_ = std::make_unique<::Lumaville::DialogueDataContainer>();
  achievementDataContainer_ = std::make_unique<::Lumaville::AchievementDataContainer>();
  craftDataContainer_ = std::make_unique<::Lumaville::CraftDataContainer>();
  workMasterDataContainer_ = std::make_unique<::Lumaville::WorkMasterDataContainer>();
  careerMasterDataContainer_ = std::make_unique<::Lumaville::CareerMasterDataContainer>();
  skillEffectDataContainer_ = std::make_unique<::Lumaville::SkillEffectDataContainer>();
  uiDataContainer_ = std::make_unique<::Lumaville::UiDataContainer>();
  characterProfileDataContainer_ = std::make_unique<::Lumaville::CharacterProfileDataContainer>();
  staminaAndExpDataContainer_ = std::make_unique<::Lumaville::StaminaAndExpDataContainer>();
  travelDataContainer_ = std::make_unique<::Lumaville::TravelDataContainer>();
  rewardDataContainer_ = std::make_unique<::Lumaville::RewardDataContainer>();
  leaderboardDataContainer_ = std::make_unique<::Lumaville::LeaderboardDataContainer>();
  tarotDataContainer_ = std::make_unique<::Lumaville::TarotDataContainer>();
  vuduvAdidoDataContainer_ = std::make_unique<::Lumaville::VuduvAdidoDataContainer>();
  tutorialDataContainer_ = std::make_unique<::Lumaville::TutorialDataContainer>();
  vipDataContainer_ = std::make_unique<::Lumaville::VipDataContainer>();
  noticeDataContainer_ = std::make_unique<::Lumaville::NoticeDataContainer>();
  dailyMissionDataContainer_ = std::make_unique<::Lumaville::DailyMissionDataContainer>();
  weddingDialogueDataContainer_ = std::make_unique<::Lumaville::WeddingDialogueDataContainer>();
  gachaDataContainer_ = std::make_unique<::Lumaville::GachaDataContainer>();
  eventDataContainer_ = std::make_unique<::Lumaville::Data::EventDataContainer>();
  fusionDataContainer_ = std::make_unique<::Lumaville::FusionDataContainer>();
  ringBellDataContainer_ = std::make_unique<::Lumaville::RingBellDataContainer>();
  stickerBookDataContainer_ = std::make_unique<::Lumaville::StickerBookDataContainer>();
  storageInit = StorageRequestList();
  containerList_ = LoadGroups{{
      {itemDataContainer_.get()},
      {shopDataContainer_.get()},
      {achievementDataContainer_.get()},
      {questDataContainer_.get()},
      {playerDataContainer_.get(), interactableObjectDataContainer_.get(), craftDataContainer_.get(), careerMasterDataContainer_.get(), workMasterDataContainer_.get(), staminaAndExpDataContainer_.get(), dialogueDataContainer_.get(), skillEffectDataContainer_.get(), characterProfileDataContainer_.get(), leaderboardDataContainer_.get(), tarotDataContainer_.get(), tutorialDataContainer_.get(), noticeDataContainer_.get(), weddingDialogueDataContainer_.get(), vuduvAdidoDataContainer_.get(), storePurchaseContainer_.get()},
      {configurationContainer_.get(), rewardDataContainer_.get(), vipDataContainer_.get(), travelDataContainer_.get(), dailyMissionDataContainer_.get(), gachaDataContainer_.get(), npcDataContainer_.get(), eventDataContainer_.get(), fusionDataContainer_.get(), ringBellDataContainer_.get()},
      {stickerBookDataContainer_.get()}}};
}

GameDatabase::~GameDatabase() = default;

std::string GameDatabase::InitFailureCountText(int count) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", count);
  return digits;
}

void GameDatabase::GetStorageObjectDatas(StorageRequestList& sumStaticStorage) {
  if (!sumStaticStorage.empty()) return;
  for (const auto& group : containerList_) {
    for (BaseDataContainer* container : group) container->AddStaticStorageObjects(sumStaticStorage);
  }
  storageCount_ = static_cast<int>(sumStaticStorage.size());
}

Task<bool> GameDatabase::LoadAllGameData() {
  if (loading_) {
    Debug::LogWarning("GameDatabase: a load is already running; waiting for it to end");
    const bool* loading = &loading_;
    auto idle = [loading] { return !*loading; };
    co_await lv::engine::WaitUntil(idle);
  }
  loading_ = true;
  std::exception_ptr error;
  bool result = false;
  try {
    result = co_await RunLoad();
  } catch (...) {
    error = std::current_exception();
  }
  loading_ = false;
  // What was read ahead and not taken (a load that failed before some container's turn).
  DataResource::DropReadAhead();
  if (error) std::rethrow_exception(error);
  co_return result;
}

Task<bool> GameDatabase::RunLoad() {
  bool needed = co_await CheckIfNeedToInitialize();
  if (!needed) co_return true;

  isInitialized_ = false;
  const auto started = std::chrono::steady_clock::now();
  bool read = co_await InitStaticStorageObjects();
  if (!read) {
    DropRequests();
    ShowRestartGamePopup(LocalizationSystem::GetText("system_init_remote_data_error"));
    co_return false;
  }

  int count = 0;
  const float total = static_cast<float>(std::max(storageCount_, 1));
  for (std::size_t g = 0; g < containerList_.size(); ++g) {
    for (std::size_t c = 0; c < containerList_[g].size(); ++c) {
      BaseDataContainer* container = containerList_[g][c];
      bool initialised = false;
      std::exception_ptr error;
      try {
        initialised = co_await container->InitAsync();
      } catch (...) {
        error = std::current_exception();
      }
      if (error) {
        Debug::LogError("GameDatabase: a container failed to initialise: " + lv::DescribeException(error));
        initialised = false;
      }
      const float subPercent = static_cast<float>(count + 1) / total;
      co_await GameDatabaseHooks::SetInitializePercent(DatabaseInitStep, subPercent);
      if (!initialised) {
        DropRequests();
        ShowRestartGamePopup(GetTextFormat("system_init_data_error", InitFailureCountText(count)));
        co_return false;
      }
      ++count;
    }
  }

  isInitialized_ = true;
  hasCompletedLoad_ = true;
  const auto elapsed = std::chrono::steady_clock::now() - started;
  Debug::Log("GameDatabase init time spent: " + ElapsedText(elapsed));
  FirebaseAnalyticsManager::LogEventTimeSec(FirebaseAnalyticsManager::EventType::GameDataBaseInitializeTime,
                                            std::chrono::duration<double>(elapsed).count());
  ClearUnusedResources();
  co_return true;
}

Task<bool> GameDatabase::CheckIfNeedToInitialize() {
  if (!isInitialized_ || NewMasterdataLoaded) co_return true;
  bool anyFalse = false;
  for (std::size_t g = 0; g < containerList_.size(); ++g) {
    for (std::size_t c = 0; c < containerList_[g].size(); ++c) {
      BaseDataContainer* container = containerList_[g][c];
      bool stillGood = false;
      std::exception_ptr error;
      try {
        stillGood = co_await container->ReInitializeAsync();
      } catch (...) {
        error = std::current_exception();
      }
      if (error) {
        Debug::LogError("GameDatabase: a container failed to re-initialise: " + lv::DescribeException(error));
        stillGood = false;
      }
      if (!stillGood) anyFalse = true;
    }
  }
  co_return anyFalse;
}

Task<bool> GameDatabase::InitStaticStorageObjects() {
  // The local data files are read on the workers while this thread reads the bundle (or the
  // server's storage) and the conversions run.
  Task<bool> readingAhead = ReadContainersLocalDataAhead(*this);
  bool converted = false;
  std::exception_ptr error;
  try {
    std::vector<StorageObject> results;
    GetStorageObjectDatas(storageInit);
    std::optional<std::vector<StorageObject>> bulk = MasterdataChecker::LocalMasterdataObjects();
    if (bulk) {
      results.insert(results.end(), std::make_move_iterator(bulk->begin()), std::make_move_iterator(bulk->end()));
    }
    bool read = true;
    if (results.empty()) read = co_await ReadServerStorage(&results);
    if (read) converted = co_await ConvertJsonData(storageInit, std::move(results), true);
  } catch (...) {
    error = std::current_exception();
  }
  // Awaited on every outcome: nothing read ahead may arrive after the load has ended.
  co_await std::move(readingAhead);
  if (error) std::rethrow_exception(error);
  co_return converted;
}

Task<bool> GameDatabase::ReadServerStorage(std::vector<StorageObject>* results) {
  for (std::size_t g = 0; g < containerList_.size(); ++g) {
    // New request objects, used only for the names of this read.
    StorageRequestList groupRequests;
    for (BaseDataContainer* container : containerList_[g]) container->AddStaticStorageObjects(groupRequests);
    std::vector<StorageObjectId> ids;
    ids.reserve(groupRequests.size());
    for (const auto& request : groupRequests) ids.push_back(StorageObjectId{request->collection(), request->key()});
    if (ids.empty()) continue;

    std::optional<std::vector<StorageObject>> objects;
    std::exception_ptr error;
    try {
      objects = co_await GameDatabaseHooks::ReadStorageObjectsAsync(ids);
    } catch (...) {
      error = std::current_exception();
    }
    if (error) {
      Debug::LogError("GameDatabase: the storage read failed: " + lv::DescribeException(error));
      objects.reset();
    } else if (objects && objects->size() != ids.size()) {
      Debug::LogError(lv::Format("GameDatabase: the storage read gave {0} objects for {1} keys", objects->size(),
                                 ids.size()));
      objects.reset();
    }
    if (!objects) {
      Debug::LogError("Cannot read storage of these values: " + PairsText(ids));
      co_return false;
    }
    results->insert(results->end(), std::make_move_iterator(objects->begin()),
                    std::make_move_iterator(objects->end()));
  }
  co_return true;
}

Task<bool> GameDatabase::ConvertJsonData(StorageRequestList requests, std::vector<StorageObject> resultStorageRead,
                                         bool readInteractionsAhead) {
  auto step = std::make_shared<ParallelStep>(2);
  // The requests converted, in queue order.
  StorageRequestList converted;
  // The object each request takes (the first with its collection and key); a value is moved into
  // the last request that takes it and copied into the others.
  std::vector<std::vector<StorageObject>::iterator> taken;
  taken.reserve(requests.size());
  for (const auto& request : requests) {
    taken.push_back(std::find_if(resultStorageRead.begin(), resultStorageRead.end(), [&](const StorageObject& object) {
      return object.collection == request->collection() && object.key == request->key();
    }));
  }
  for (std::size_t r = 0; r < requests.size(); ++r) {
    const auto& request = requests[r];
    const auto found = taken[r];
    if (found == resultStorageRead.end()) {
      Debug::LogError("Couldn't find result storage for Collection:" + request->collection() +
                      ", Key:" + request->key());
      continue;
    }
    const bool takenLater = std::find(taken.begin() + static_cast<std::ptrdiff_t>(r) + 1, taken.end(), found) != taken.end();
    std::string value = takenLater ? found->value : std::move(found->value);
    // Versions tell what the containers already hold. Before any load has completed they hold
    // nothing, so an object without a version (the bundle's entries after Clear) is new, not
    // "unchanged", and a first load never succeeds with its containers left empty.
    if (!hasCompletedLoad_ && !found->version && !request->version()) {
      request->SetValue(std::move(value), std::string());
    } else {
      request->SetValue(std::move(value), found->version);
    }
    if (!request->HasUpdatedValue()) continue;
    std::shared_ptr<StorageInitializeDataBase> target = request;
    converted.push_back(target);
    ParallelStep* owner = step.get();
    step->jobs.push_back([target, owner] {
      if (!target->ConvertJson()) owner->Fail();
    });
  }
  // Once every conversion has succeeded, each container is handed its records, in the same lanes.
  step->secondPass = step->jobs.size();
  const std::size_t converting = step->jobs.size();
  for (std::size_t j = 0; j < converting; ++j) {
    std::shared_ptr<StorageInitializeDataBase> target = converted[j];
    ParallelStep* owner = step.get();
    step->jobs.push_back([target, owner] {
      if (!target->InitializeContainer()) {
        Debug::LogError("Something is wrong with InitializeContainers " + target->collection() + " - " +
                        target->key());
        owner->Fail();
      }
    });
  }
  // The interactable container's tables are read on this thread while the lanes take the first
  // conversions.
  std::function<void()> meanwhile;
  if (readInteractionsAhead) meanwhile = [this] { ReadLocalDataAhead(InteractableObjectDataContainer()); };
  bool ok = co_await RunStep(step, MainThreadHelp::TakesJobs, std::move(meanwhile));
  co_return ok;
}


void GameDatabase::ShowRestartGamePopup(std::string message) {
  auto show = [message = std::move(message)] {
    UIAlertPopupData alert;
    alert.title = LocalizationSystem::GetText("title_error_popup");
    alert.message = message;
    alert.confirm = LocalizationSystem::GetText("game_setting_return_to_title");
    alert.canClose = false;
    alert.OnConfirm = [] { GameDatabaseHooks::RestartGame(); };
    NavigatorState::ShowAlertPopup(std::move(alert));
  };
  if (!lv::engine::MainThreadDispatcher::Enqueue(std::move(show))) {
    Debug::LogError("GameDatabase: the restart popup could not be posted to the main thread");
  }
}

void GameDatabase::ClearUnusedResources() {
  MasterdataChecker::ClearLocalMasterdata();
  storageInit.clear();
}

void GameDatabase::DropRequests() { storageInit.clear(); }

}  // namespace Lumaville
