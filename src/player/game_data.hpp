#pragma once
// GameData: the player's remote save object ("game"/"game") with its key-value map, and the
// played-time clock that counts the player's online seconds of each game day, saves them every ten
// minutes and keeps unsaved time in the local save store until the server has it.
#include <boost/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "core/lifetime.hpp"
#include "core/singleton.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// The remote save object.
struct SaveData {
  static constexpr std::string_view CollectionId = "game";
  static constexpr std::string_view KeyId = "game";
  static constexpr std::int32_t PermissionRead = 2;   // public read
  static constexpr std::int32_t PermissionWrite = 1;  // owner write

  std::int64_t playedTimeInSeconds = 0;
  lv::DateTimeOffset lastPlayedTimeUpdate;  // the minimum date-time when never saved
  std::shared_ptr<boost::json::object> storageSaveData;  // null until the first key is saved
};
LV_JSON_STRUCT(SaveData, (), (playedTimeInSeconds, lastPlayedTimeUpdate, storageSaveData))

// Where the played-time clock keeps time the server does not have yet. The default is the local
// save store (LocalSaveManager).
class IPlayedTimeLocalStore {
 public:
  virtual ~IPlayedTimeLocalStore() = default;
  virtual std::optional<std::string> Load(const std::string& key) = 0;
  // Written and flushed at once.
  virtual void Save(const std::string& key, const std::string& text) = 0;
  virtual void Delete(const std::string& key) = 0;
};

// The local record of unsaved seconds (OnlinePlayedTimeController::PlayDurationSave).
struct PlayDurationSave {
  std::string userId;
  std::int64_t additionDuration = 0;
  lv::DateTimeOffset localSavedAt;
};
LV_JSON_STRUCT(PlayDurationSave, (), (userId, additionDuration, localSavedAt))

class OnlinePlayedTimeController : public lv::core::WithLifetime {
 public:
  using PlayDurationSave = ::Lumaville::PlayDurationSave;
  static constexpr std::int32_t MinSaveGapMinutes = 5;
  static constexpr std::int32_t TenMinutesValue = 600000;
  static constexpr std::string_view PlayedTimeSaveKeyFormat = "{0}_playedTime";

  using RemoteSave = std::function<lv::engine::Task<bool>(std::int64_t totalSeconds, lv::DateTimeOffset at)>;

  // Starts counting now and starts Initialize (the first save, then the periodic loop).
  OnlinePlayedTimeController(std::int64_t playedSeconds, lv::DateTimeOffset lastSavedAt, RemoteSave remoteSave,
                             std::int32_t maxDuration, std::string userId,
                             std::shared_ptr<IPlayedTimeLocalStore> localStore);
  ~OnlinePlayedTimeController();
  OnlinePlayedTimeController(const OnlinePlayedTimeController&) = delete;
  OnlinePlayedTimeController& operator=(const OnlinePlayedTimeController&) = delete;

  // The day's online seconds: the total the server has plus every second not yet saved, each once.
  std::int64_t GetTotalPlayedTime();
  // Seconds of this run's stretch that the server does not have (never before today's reset).
  std::int64_t GetSessionPlayedTime();
  // The unsaved seconds of an earlier run of today, as the local record holds them.
  std::int64_t GetLocalSavedPlayedTime();
  void SaveLocalPlayedTime();
  void DeleteLocalSave();
  void RefreshMaxOnlineFlag();
  // Writes the day's total; on failure the unsaved time goes to the local record.
  lv::engine::Task<void> RequestSaveUnsyncedPlayedTime();
  lv::engine::Task<void> SaveRemotePlayedTime(bool preventSaveTooOften);
  void SchedulePeriodicSave();
  void CancelSchedulePeriodicSave();

  bool IsOnlineTimeMax() const { return isOnlineTimeMax; }
  bool IsPeriodicSaveRunning() const { return scheduleCancelTokenSource != nullptr; }
  const std::string& PlayedTimeSaveKey() const { return playedTimeSaveKey; }
  // Whether the realtime socket is connected (the server hook unless set; tests).
  std::function<bool()> IsSocketConnected;

 private:
  lv::engine::Task<void> Initialize();
  lv::engine::Task<void> PeriodicSaveLoop(std::shared_ptr<lv::engine::CancellationTokenSource> source);
  void CheckNewDay();

  std::int32_t maxDuration;
  std::string userId;
  std::string playedTimeSaveKey;
  RemoteSave callbackRemoteSave;
  std::shared_ptr<IPlayedTimeLocalStore> localStore;
  bool isOnlineTimeMax = false;
  lv::DateTimeOffset sessionStartAt;
  // The moment of the last save or its attempt (the gap of preventSaveTooOften).
  lv::DateTimeOffset lastSavedAt;
  // The moment the server last took the day's total (decides when that total belongs to an
  // earlier day).
  lv::DateTimeOffset lastRemoteSavedAt;
  // The day's seconds the server has.
  std::int64_t playedDurationSeconds = 0;
  // Unsaved seconds of an earlier run of today, read from the local record at start.
  std::int64_t previousRunSeconds = 0;
  lv::DateTimeOffset previousRunSavedAt;
  std::shared_ptr<lv::engine::CancellationTokenSource> scheduleCancelTokenSource;
};

// The remote key-value map (the tutorial's done steps). Every change writes the whole save object.
class StorageSaveManager : public Singleton<StorageSaveManager> {
 public:
  void SetupStorageSaveData(std::shared_ptr<boost::json::object> map);
  bool HasKey(std::string_view key) const;
  void Save(std::string_view key, boost::json::value value);
  void DeleteKey(std::string_view key);
  std::optional<std::string> LoadString(std::string_view key) const;
  std::int32_t LoadInt(std::string_view key) const;
  bool LoadBool(std::string_view key) const;
  const std::shared_ptr<boost::json::object>& Map() const { return storageSaveDatas; }

 private:
  std::shared_ptr<boost::json::object> storageSaveDatas = std::make_shared<boost::json::object>();
};

class GameData : public lv::core::WithLifetime {
 public:
  static constexpr std::string_view SaveKeyword = "game";

  GameData();
  ~GameData();
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  // Reads the save object (a failed read faults the task: defaults are never written over a save
  // that may exist), hands its map to StorageSaveManager and starts the played-time clock.
  lv::engine::Task<void> Initialize();
  // The player's save object; a new empty one is written and used only when the server answers
  // that there is none. A failed read, or a stored object that does not read as SaveData, faults.
  lv::engine::Task<void> RetrieveGameData();
  // The loaded player's save object of collection and key `key` (ReadOrCreate's rules), the one
  // road by which a save is read and first created.
  static lv::engine::Task<SaveData> ReadOrCreateSave(std::string key);
  // Writes the save object (collection and key SaveData's). Writes go out one at a time: a write
  // asked while one is in flight waits, and a newer one replaces one still waiting, whose caller
  // then gets the newer write's outcome. False when the server refused or the request failed.
  static lv::engine::Task<bool> WriteSaveObject(std::string value);
  void Reset();
  lv::engine::Task<std::shared_ptr<boost::json::object>> GetStorageSaveDataAsync();
  // Writes the whole save object with the map (not awaited by the callers).
  lv::engine::Task<void> UpdateSaveStorageData(std::shared_ptr<boost::json::object> map);
  lv::engine::Task<bool> SavePlayedTimeStorage(std::int64_t totalPlayedSeconds, lv::DateTimeOffset updateAt);
  std::int64_t GetTotalPlayedTime();
  // Saves the played time of the hub's GameData; logs "Couldn't save online time!! Too early.."
  // before it exists.
  static lv::engine::Task<void> SaveOnlinePlayedTime(bool preventSaveTooOften);

  const std::shared_ptr<SaveData>& Save() const { return saveData; }
  OnlinePlayedTimeController* Controller() const { return onlineTimeModule.get(); }

  // The local store of the played-time clock (null: the local save store).
  static void SetLocalStore(std::shared_ptr<IPlayedTimeLocalStore> store);
  // The GameData of the loaded player (the hub's); null before a load. StorageSaveManager writes
  // through it.
  static std::shared_ptr<GameData>& Current();

 private:
  lv::engine::Task<bool> WriteSave();

  std::shared_ptr<SaveData> saveData;
  std::unique_ptr<OnlinePlayedTimeController> onlineTimeModule;
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::SaveData, Lumaville::PlayDurationSave)
