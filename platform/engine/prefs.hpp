#pragma once
// The plain stored preferences: integers, floats and texts by key in one SQLite file of the data
// folder. Every write is its own committed transaction, so what a call saved survives a crash.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace SQLite {
class Database;
}

namespace lv::engine {

// A store file that cannot be opened, read or written (not a database, disk full, no access).
// The message names the file and SQLite's reason.
class PrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Moves a store file that cannot be opened aside to "<file>.damaged" (kept for a look, never
// written over by the new store) with its side files ("-wal", "-shm", "-journal"), so that no log of the old file is replayed into a
// new one; returns where it went. Throws std::filesystem::filesystem_error when it cannot.
std::filesystem::path MoveStoreAside(const std::filesystem::path& file);

// One store file. A key holds one value of one kind (int, float or string); setting a key again
// replaces its value and kind. A get of another kind than the stored one yields the default.
// Keys are any text (bound as parameters, never part of the SQL). Thread-safe.
class PrefsStore {
 public:
  // Opens the file, creating it and its folder when missing. Throws PrefsError.
  explicit PrefsStore(const std::filesystem::path& file);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);  // NaN and infinities are kept
  void SetString(std::string_view key, std::string_view value);
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every write is on disk when it returns; Save is kept for callers that flush and does nothing.
  void Save();

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::unique_ptr<SQLite::Database> db_;
};

// The engine's player preferences: one PrefsStore at "prefs.db" in the data folder, opened on
// first use and opened again when the data folder changes (test fixtures give each test its own).
class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // The store of the current data folder.
  static std::shared_ptr<PrefsStore> Store();
  // Closes the store (it opens again on the next call): before the data folder is removed.
  static void Close();

  static constexpr const char* kFileName = "prefs.db";
};

}  // namespace lv::engine
