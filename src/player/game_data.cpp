/*
 * Loads the player's save object, keeps its key-value map and counts the online seconds of each
 * game day. GameData::Initialize reads the save, gives its map to StorageSaveManager and builds
 * the played-time clock, in that order, since the clock starts saving as soon as it exists. Map
 * changes and clock saves both update the same SaveData and send it whole through one write lane,
 * so a later write carries the earlier changes too. When the server does not take the time, the
 * clock puts its unsaved seconds in the local store, and a later run of the same day adds them.
 * Coroutines take a lifetime token before waiting and test it before touching members again.
 */
#include "player/game_data.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "base/format.hpp"
#include "engine/tasks/completion_source.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/reward_data_container.hpp"
#include "engine/debug.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_server.hpp"

namespace Lumaville {

namespace {

// The store the clock falls back to when it is given none. A missing key loads as nullopt, and
// deleting a missing key returns before the store is saved.
class LocalSaveStore : public IPlayedTimeLocalStore {
 public:
  std::optional<std::string> Load(const std::string& key) override {
    auto& store = LocalSaveManager::Instance();
    if (!store.HasKey(key)) return std::nullopt;
    return store.LoadString(key);
  }
  void Save(const std::string& key, const std::string& text) override { LocalSaveManager::Instance().Save(key, text); }
  void Delete(const std::string& key) override {
    auto& store = LocalSaveManager::Instance();
    if (!store.HasKey(key)) return;
    store.DeleteKey(key);
    store.Save();
  }
};

std::shared_ptr<IPlayedTimeLocalStore>& LocalStoreSlot() {
  static std::shared_ptr<IPlayedTimeLocalStore> slot;
  return slot;
}

void Log(std::string_view text) { lv::engine::Debug::Log("[GameData] " + std::string(text)); }

// Drops the fraction: 59.9 seconds count as 59.
std::int64_t WholeSeconds(const lv::TimeSpan& span) { return static_cast<std::int64_t>(span.TotalSeconds()); }

// A default-constructed moment stands for "never".
bool IsSet(const lv::DateTimeOffset& moment) { return moment != lv::DateTimeOffset(); }

}  // namespace

// ---- OnlinePlayedTimeController

OnlinePlayedTimeController::OnlinePlayedTimeController(std::int64_t playedSeconds, lv::DateTimeOffset lastSaved,
                                                       RemoteSave remoteSave, std::int32_t maxDurationSeconds,
                                                       std::string user,
                                                       std::shared_ptr<IPlayedTimeLocalStore> store)
    : maxDuration(maxDurationSeconds),
      userId(std::move(user)),
      playedTimeSaveKey(lv::Format(PlayedTimeSaveKeyFormat, userId)),
      callbackRemoteSave(std::move(remoteSave)),
      localStore(store ? std::move(store) : std::make_shared<LocalSaveStore>()),
      sessionStartAt(TimeUtils::Now()),
      lastSavedAt(lastSaved),
      lastRemoteSavedAt(lastSaved),
      playedDurationSeconds(std::max<std::int64_t>(playedSeconds, 0)) {
  // Set before Initialize starts; being a public member, it can be replaced afterwards.
  IsSocketConnected = [] { return PlayerServer::Get().IsSocketConnected(); };
  // Seconds an earlier run of today could not save; they are sent with the next successful save.
  previousRunSeconds = GetLocalSavedPlayedTime();
  // Zero means no record, an unreadable one, one from before today's reset or one without time, so
  // nothing worth keeping is deleted. A record with seconds stays until a remote save succeeds.
  if (previousRunSeconds == 0) DeleteLocalSave();
  // Comes last because the first save already counts previousRunSeconds. Nobody waits for the
  // task; its lifetime token covers the clock being destroyed meanwhile.
  Initialize().Forget();
}

// The lifetime ends before the loop is cancelled, so a coroutine that resumes because of the
// cancel finds its token dead and leaves the members alone.
OnlinePlayedTimeController::~OnlinePlayedTimeController() {
  EndLifetime();
  CancelSchedulePeriodicSave();
}

// Drops what belongs to an earlier game day: the server's total by the moment it was saved, the
// earlier run's seconds by the moment of their record. Every reader of the totals calls this
// first. A total that was never saved remotely has no day to compare and is kept.
void OnlinePlayedTimeController::CheckNewDay() {
  const lv::DateTimeOffset dayStart = TimeUtils::ResetTimeDaily();
  if (IsSet(lastRemoteSavedAt) && lastRemoteSavedAt < dayStart) playedDurationSeconds = 0;
  if (previousRunSeconds != 0 && previousRunSavedAt < dayStart) previousRunSeconds = 0;
}

std::int64_t OnlinePlayedTimeController::GetSessionPlayedTime() {
  const lv::DateTimeOffset now = TimeUtils::Now();
  if (!IsSet(sessionStartAt)) {
    sessionStartAt = now;
  } else {
    const lv::DateTimeOffset dayStart = TimeUtils::ResetTimeDaily();
    // Only the part after the reset counts for today. With a reset at 00:00, a stretch begun at
    // 23:50 and read at 00:20 gives 1200 seconds, not 1800.
    if (sessionStartAt < dayStart) sessionStartAt = dayStart;
  }
  // A clock that moved backwards gives 0, never negative time.
  return std::max<std::int64_t>(WholeSeconds(now - sessionStartAt), 0);
}

std::int64_t OnlinePlayedTimeController::GetLocalSavedPlayedTime() {
  std::optional<std::string> text = localStore->Load(playedTimeSaveKey);
  if (!text || text->empty()) return 0;
  PlayDurationSave record;
  try {
    record = lv::json::Parse<PlayDurationSave>(*text);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("The local played-time record does not read: ") + error.what());
    return 0;
  }
  // Time from before today's reset is worth nothing today. A record without a moment holds the
  // minimum date-time and falls out here too.
  if (record.localSavedAt < TimeUtils::ResetTimeDaily()) return 0;
  // Kept so that CheckNewDay can drop these seconds if the reset passes before they are saved.
  previousRunSavedAt = record.localSavedAt;
  return std::max<std::int64_t>(record.additionDuration, 0);
}

void OnlinePlayedTimeController::DeleteLocalSave() { localStore->Delete(playedTimeSaveKey); }

// Replaces the record with the full unsaved sum and leaves the counters alone, so repeated calls
// do not count time twice: 120 earlier seconds with a session of 300 store 420, and a minute later
// 480.
void OnlinePlayedTimeController::SaveLocalPlayedTime() {
  CheckNewDay();
  PlayDurationSave record;
  record.userId = userId;
  // The earlier run's unsaved seconds stay in the record with this run's.
  record.additionDuration = previousRunSeconds + GetSessionPlayedTime();
  record.localSavedAt = TimeUtils::Now();
  localStore->Save(playedTimeSaveKey, lv::json::WriteText(record));
}

// The three parts never overlap: 600 seconds on the server, 120 from an earlier run and 300 of
// this session give 1020.
std::int64_t OnlinePlayedTimeController::GetTotalPlayedTime() {
  CheckNewDay();
  return playedDurationSeconds + previousRunSeconds + GetSessionPlayedTime();
}

// The cap looks only at seconds the server took today. With a maximum of 3600, a saved 3500 plus
// 200 unsaved seconds is not capped until a save succeeds.
void OnlinePlayedTimeController::RefreshMaxOnlineFlag() {
  CheckNewDay();
  isOnlineTimeMax = playedDurationSeconds >= maxDuration && IsSet(lastRemoteSavedAt) &&
                    lastRemoteSavedAt > TimeUtils::ResetTimeDaily();
}

lv::engine::Task<void> OnlinePlayedTimeController::RequestSaveUnsyncedPlayedTime() {
  const lv::core::LifetimeToken living = AliveToken();
  const std::int64_t total = GetTotalPlayedTime();
  const lv::DateTimeOffset at = TimeUtils::Now();
  lastSavedAt = at;
  // The callable is copied into the coroutine's frame, so it does not depend on the member while
  // the write is under way.
  RemoteSave save = callbackRemoteSave;
  bool saved = false;
  std::exception_ptr failure;
  try {
    saved = co_await save(total, at);
  } catch (...) {
    failure = std::current_exception();
  }
  // The clock may have been destroyed during the write; from here on members are used again.
  if (!living) co_return;
  if (saved) {
    // The server has every second up to the moment of the write; the next stretch starts there.
    playedDurationSeconds = total;
    // Total now includes these seconds, so they are cleared together with the local record;
    // leaving either would count them again.
    previousRunSeconds = 0;
    lastRemoteSavedAt = at;
    // Uses the moment taken before the write, not the current time, so seconds that passed while
    // waiting belong to the next stretch.
    sessionStartAt = at;
    DeleteLocalSave();
    co_return;
  }
  if (failure) lv::engine::Debug::LogException(failure);
  Log("Save remote failed");
  SaveLocalPlayedTime();
}

lv::engine::Task<void> OnlinePlayedTimeController::SaveRemotePlayedTime(bool preventSaveTooOften) {
  const lv::core::LifetimeToken living = AliveToken();
  // Without a connection the time goes to the local record at once; this comes before the gap
  // test, so offline saves are not held back by it.
  if (!IsSocketConnected || !IsSocketConnected()) {
    SaveLocalPlayedTime();
    co_return;
  }
  if (preventSaveTooOften) {
    const lv::DateTimeOffset now = TimeUtils::Now();
    // The gap runs from the last attempt, even a failed one. A call 4 minutes after it does
    // nothing, and one at exactly 5 minutes goes on.
    if (now - lastSavedAt < lv::TimeSpan::FromMinutes(MinSaveGapMinutes)) co_return;
    lastSavedAt = now;
  }
  co_await RequestSaveUnsyncedPlayedTime();
  if (!living) co_return;
  RefreshMaxOnlineFlag();
}

// The first save runs before the loop is scheduled and whatever its outcome, since a failed write
// is handled inside the request. The cap flag must be fresh by then, because the loop picks its
// first wait by it.
lv::engine::Task<void> OnlinePlayedTimeController::Initialize() {
  const lv::core::LifetimeToken living = AliveToken();
  co_await RequestSaveUnsyncedPlayedTime();
  if (!living) co_return;
  RefreshMaxOnlineFlag();
  SchedulePeriodicSave();
}

void OnlinePlayedTimeController::SchedulePeriodicSave() {
  // Ends an earlier loop first, so calling this twice does not leave two loops saving.
  CancelSchedulePeriodicSave();
  scheduleCancelTokenSource = std::make_shared<lv::engine::CancellationTokenSource>();
  PeriodicSaveLoop(scheduleCancelTokenSource).Forget();
}

void OnlinePlayedTimeController::CancelSchedulePeriodicSave() {
  if (scheduleCancelTokenSource) {
    scheduleCancelTokenSource->Cancel();
    scheduleCancelTokenSource.reset();
  }
}

// Takes its own share of the source, because CancelSchedulePeriodicSave drops the member while the
// loop may still be waiting on its token.
lv::engine::Task<void> OnlinePlayedTimeController::PeriodicSaveLoop(
    std::shared_ptr<lv::engine::CancellationTokenSource> source) {
  const lv::core::LifetimeToken living = AliveToken();
  const lv::engine::CancellationToken token = source->Token();
  while (!source->IsCancellationRequested()) {
    if (isOnlineTimeMax) {
      const lv::TimeSpan remaining = TimeUtils::ResetTimeDaily().AddDays(1) - TimeUtils::Now();
      Log("wait for new day: " + std::to_string(WholeSeconds(remaining)) + " s");
      // The extra second puts the wake-up past the reset. With two hours left the wait is 7200000
      // + 1000 ms.
      const std::int64_t waitMs = static_cast<std::int64_t>(remaining.TotalMilliseconds()) + 1000;
      co_await lv::engine::Delay(waitMs, false, token);
      if (!living) co_return;
      playedDurationSeconds = 0;
      // With the total at 0 and a positive maximum the flag turns false, so the loop returns to
      // its ten-minute waits.
      RefreshMaxOnlineFlag();
    } else {
      co_await lv::engine::Delay(static_cast<std::int64_t>(TenMinutesValue), false, token);
      if (!living) co_return;
    }
    // Passes false so that a save made shortly before by another caller does not make the periodic
    // one skip.
    co_await SaveRemotePlayedTime(false);
    if (!living) co_return;
  }
}

// ---- StorageSaveManager

void StorageSaveManager::SetupStorageSaveData(std::shared_ptr<boost::json::object> map) {
  // The map is shared with the SaveData, not copied. When the save has none, the new map reaches
  // the SaveData with the first Save or DeleteKey.
  storageSaveDatas = map ? std::move(map) : std::make_shared<boost::json::object>();
}

bool StorageSaveManager::HasKey(std::string_view key) const { return storageSaveDatas->contains(key); }

namespace {
// Does not wait for the write; a failure is only logged. Without a current GameData the change
// stays in memory.
void WriteThroughGameData(const std::shared_ptr<boost::json::object>& map) {
  if (auto& game = GameData::Current()) game->UpdateSaveStorageData(map).Forget();
}
}  // namespace

void StorageSaveManager::Save(std::string_view key, boost::json::value value) {
  (*storageSaveDatas)[key] = std::move(value);
  WriteThroughGameData(storageSaveDatas);
}

void StorageSaveManager::DeleteKey(std::string_view key) {
  storageSaveDatas->erase(key);
  WriteThroughGameData(storageSaveDatas);
}

std::optional<std::string> StorageSaveManager::LoadString(std::string_view key) const {
  const boost::json::value* value = storageSaveDatas->if_contains(key);
  if (!value || !value->is_string()) return std::nullopt;
  return std::string(value->as_string());
}

// Gives -1 for a missing key and for anything not stored as an integer, such as 3.0 or "3", so a
// stored -1 cannot be told apart from no value.
std::int32_t StorageSaveManager::LoadInt(std::string_view key) const {
  const boost::json::value* value = storageSaveDatas->if_contains(key);
  if (!value) return -1;
  if (value->is_int64()) return static_cast<std::int32_t>(value->as_int64());
  if (value->is_uint64()) return static_cast<std::int32_t>(value->as_uint64());
  return -1;
}

bool StorageSaveManager::LoadBool(std::string_view key) const {
  const boost::json::value* value = storageSaveDatas->if_contains(key);
  // A missing key and a non-boolean value both read as false, even the number 1.
  return value && value->is_bool() && value->as_bool();
}

// ---- GameData

GameData::GameData() = default;

GameData::~GameData() {
  EndLifetime();
  onlineTimeModule.reset();
}

// Returns the slot itself, so assigning to the result replaces the current GameData.
std::shared_ptr<GameData>& GameData::Current() {
  static std::shared_ptr<GameData> current;
  return current;
}

// Read when Initialize builds the clock; a clock already running keeps its store.
void GameData::SetLocalStore(std::shared_ptr<IPlayedTimeLocalStore> store) { LocalStoreSlot() = std::move(store); }

lv::engine::Task<SaveData> GameData::ReadOrCreateSave(std::string key) {
  std::string collection = key;
  std::string owner = PlayerData::UserId;
  // A failed read faults here: it never counts as "no save".
  std::optional<std::string> text = co_await PlayerServer::Get().ReadStorageValue(collection, key, owner);
  // A stored save that does not read is an error too; nothing is written over it.
  if (text) co_return lv::json::Parse<SaveData>(*text);
  SaveData fresh;
  const bool written = co_await WriteSaveObject(lv::json::WriteText(fresh));
  if (!written) lv::engine::Debug::LogWarning("[GameData] The new save object could not be written");
  // Defaults are used even if their first write failed; the next save sends the whole object
  // again.
  co_return fresh;
}

lv::engine::Task<void> GameData::RetrieveGameData() {
  const lv::core::LifetimeToken living = AliveToken();
  SaveData save = co_await ReadOrCreateSave(std::string(SaveKeyword));
  if (!living) co_return;
  // Replaced only after a successful read, so a fault leaves the former save in place.
  saveData = std::make_shared<SaveData>(std::move(save));
}

namespace {

// The one lane of the save object's writes.
struct SaveWriteLane {
  bool inFlight = false;
  std::optional<std::string> waiting;
  std::shared_ptr<lv::engine::CompletionSource<bool>> waitingDone;
};

SaveWriteLane& Lane() {
  static SaveWriteLane lane;
  return lane;
}

// Turns an exception into a logged false, so a failed request does not break the lane's loop or
// leave waiting callers without an answer.
lv::engine::Task<bool> WriteOnce(std::string value) {
  std::string collection(SaveData::CollectionId);
  std::string key(SaveData::KeyId);
  bool ok = false;
  std::exception_ptr failure;
  try {
    ok = co_await PlayerServer::Get().WriteStorageValue(collection, key, value, SaveData::PermissionRead,
                                                        SaveData::PermissionWrite);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) lv::engine::Debug::LogException(failure);
  co_return ok;
}

}  // namespace

// The first caller becomes the writer and also sends whatever queues up behind it. If A is in
// flight, B waits and C arrives, then C replaces B, only A and C are sent, and B and C both get
// C's outcome. Nothing is lost, since each text is the whole object.
lv::engine::Task<bool> GameData::WriteSaveObject(std::string value) {
  SaveWriteLane& lane = Lane();
  if (lane.inFlight) {
    // The newest map wins: a write still waiting is replaced, and its caller hears this outcome.
    lane.waiting = std::move(value);
    if (!lane.waitingDone) lane.waitingDone = std::make_shared<lv::engine::CompletionSource<bool>>();
    // A share of its own, because the writer moves the lane's pointer out before finishing.
    std::shared_ptr<lv::engine::CompletionSource<bool>> done = lane.waitingDone;
    const bool ok = co_await *done;
    co_return ok;
  }
  lane.inFlight = true;
  // A writer whose frame goes before it finishes (the scheduler's shutdown) frees the lane.
  struct LaneRelease {
    ~LaneRelease() { Lane() = SaveWriteLane(); }
  } release;
  const bool ok = co_await WriteOnce(std::move(value));
  while (lane.waiting) {
    std::string next = std::move(*lane.waiting);
    // The slot and its completion are emptied before the write, so a request arriving during it
    // starts a new wait instead of joining one whose text has already gone.
    lane.waiting.reset();
    std::shared_ptr<lv::engine::CompletionSource<bool>> done = std::move(lane.waitingDone);
    lane.waitingDone.reset();
    const bool nextOk = co_await WriteOnce(std::move(next));
    done->TrySetResult(nextOk);
  }
  // The writer gets the outcome of its own text, but only after the queue is empty.
  co_return ok;
}

lv::engine::Task<void> GameData::Initialize() {
  const lv::core::LifetimeToken living = AliveToken();
  co_await RetrieveGameData();
  if (!living) co_return;
  StorageSaveManager::Instance().SetupStorageSaveData(saveData->storageSaveData);
  // The online-reward board's longest duration; without that board the day's time is never taken
  // as capped.
  std::int32_t maxDuration = GameDatabase::Instance().RewardDataContainer().GetMaxOnlineRewardDurationInSecond();
  if (maxDuration <= 0) maxDuration = std::numeric_limits<std::int32_t>::max();
  OnlinePlayedTimeController::RemoteSave save = [this, living](std::int64_t total, lv::DateTimeOffset at) -> lv::engine::Task<bool> {
    // The token is tested before the captured pointer is used. A false answer makes the clock
    // treat the save as failed.
    if (!living) return lv::engine::FromResult(false);
    return SavePlayedTimeStorage(total, at);
  };
  onlineTimeModule = std::make_unique<OnlinePlayedTimeController>(saveData->playedTimeInSeconds,
                                                                  saveData->lastPlayedTimeUpdate, std::move(save),
                                                                  maxDuration, PlayerData::UserId, LocalStoreSlot());
}

// The clock object stays and still answers, but with no save data its writes return false, so
// unsaved seconds go to the local record.
void GameData::Reset() {
  saveData.reset();
  if (onlineTimeModule) onlineTimeModule->CancelSchedulePeriodicSave();
}

// Reads the save again from the server rather than using the loaded one. The empty map returned
// when there is none is not attached to the save.
lv::engine::Task<std::shared_ptr<boost::json::object>> GameData::GetStorageSaveDataAsync() {
  const lv::core::LifetimeToken living = AliveToken();
  co_await RetrieveGameData();
  if (!living || !saveData || !saveData->storageSaveData) co_return std::make_shared<boost::json::object>();
  co_return saveData->storageSaveData;
}

lv::engine::Task<bool> GameData::WriteSave() {
  if (!saveData) co_return false;
  // The text is made before waiting, so changes made during the write go out only with a later
  // one.
  const bool ok = co_await WriteSaveObject(lv::json::WriteText(*saveData));
  co_return ok;
}

lv::engine::Task<void> GameData::UpdateSaveStorageData(std::shared_ptr<boost::json::object> map) {
  if (!saveData) co_return;
  saveData->storageSaveData = std::move(map);
  const bool ok = co_await WriteSave();
  if (!ok) Log("Storage save data failed");
}

lv::engine::Task<bool> GameData::SavePlayedTimeStorage(std::int64_t totalPlayedSeconds, lv::DateTimeOffset updateAt) {
  if (!saveData) co_return false;
  saveData->playedTimeInSeconds = totalPlayedSeconds;
  saveData->lastPlayedTimeUpdate = updateAt;
  const bool ok = co_await WriteSave();
  co_return ok;
}

std::int64_t GameData::GetTotalPlayedTime() { return onlineTimeModule ? onlineTimeModule->GetTotalPlayedTime() : 0; }

lv::engine::Task<void> GameData::SaveOnlinePlayedTime(bool preventSaveTooOften) {
  // Holds a share for the whole wait, so replacing the current GameData does not destroy the clock
  // in the middle of its save.
  std::shared_ptr<GameData> game = Current();
  if (!game || !game->onlineTimeModule) {
    lv::engine::Debug::LogError("Couldn't save online time!! Too early..");
    co_return;
  }
  co_await game->onlineTimeModule->SaveRemotePlayedTime(preventSaveTooOften);
}

}  // namespace Lumaville
