#pragma once
// The encrypted stored preferences: texts, integers, floats and flags by key in one SQLite file,
// unreadable without the password and salt the caller opens it with (settings of the game).
//
// Keys: the store derives a 32-byte master key with PBKDF2-HMAC-SHA256 (password, salt,
// kDefaultIterations = 600000 unless the caller gives another count; that count is part of the
// settings, as another one opens nothing) and from it, by HMAC-SHA256, a cipher key and a key-id
// key. The master key is derived once per install and kept owner-only beside the store
// (KeyFile: "<file>.key"), bound to the password, salt and count it came from; it is derived again
// when that file is missing, damaged, made for other settings or readable by others. The store
// file and its side files ("-wal", "-shm", "-journal") are the owner's alone from their creation. A preference key is stored as its id, HMAC-SHA256(key-id key, key): found again exactly,
// the key's text never on disk. A value is sealed with AES-256-GCM (random 12-byte nonce, 16-byte
// tag) with the row's id as associated data, so a value moved to another key fails to open.
// A value that fails to open (damaged, tampered, written with other settings) reads as missing and
// is logged as a warning; a file written with other settings is logged once when opened. Nothing
// secret is ever logged. Every write is its own committed transaction. Thread-safe.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/bytes.hpp"
#include "engine/prefs.hpp"  // PrefsError

namespace SQLite {
class Database;
class Statement;
}

namespace lv::engine {

class EncryptedPrefs {
 public:
  static constexpr std::uint32_t kDefaultIterations = 600'000;
  static constexpr const char* kFileName = "encrypted_prefs.db";

  // Opens `file` (created with its folder when missing) with the key derived from `password` and
  // `salt`. Throws PrefsError when the file cannot be opened or is not a store of this kind, and
  // lv::CryptoError when `iterations` is 0.
  EncryptedPrefs(const std::filesystem::path& file, std::string_view password,
                 std::string_view salt, std::uint32_t iterations = kDefaultIterations);
  ~EncryptedPrefs();  // wipes the keys from memory
  EncryptedPrefs(const EncryptedPrefs&) = delete;
  EncryptedPrefs& operator=(const EncryptedPrefs&) = delete;

  // "encrypted_prefs.db" in the persistent data folder.
  static std::filesystem::path DefaultFile();
  // Where the store at `file` keeps its derived key: "<file>.key".
  static std::filesystem::path KeyFile(const std::filesystem::path& file);

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetBool(std::string_view key, bool value);

  // Nothing when the key is absent, its value fails to open, or it holds another kind of value
  // (the last two are logged as warnings).
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<std::int32_t> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;

  // The value, or `defaultValue` where the typed get gives nothing. T is std::string,
  // std::int32_t, float or bool.
  template <typename T>
  T Get(std::string_view key, T defaultValue) const {
    if constexpr (std::is_same_v<T, std::string>) {
      return GetString(key).value_or(std::move(defaultValue));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      return GetInt(key).value_or(defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
      return GetFloat(key).value_or(defaultValue);
    } else {
      static_assert(std::is_same_v<T, bool>, "EncryptedPrefs holds std::string, int32_t, float, bool");
      return GetBool(key).value_or(defaultValue);
    }
  }

  // True when the key holds a value that opens (of any kind): what a get can read.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  // Removes every value, those written with other settings included; the file then belongs to
  // these settings.
  void DeleteAll();
  // Every write is on disk when it returns; Save is kept for callers that flush and does nothing.
  void Save();

  // False when the file was written with other settings (another password, salt or iteration
  // count): its earlier values read as missing until DeleteAll.
  bool SettingsMatch() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  enum class Kind : std::uint8_t;
  struct Read;
  void Put(std::string_view key, Kind kind, ByteSpan payload);
  Read Fetch(std::string_view key) const;
  std::optional<Bytes> FetchKind(std::string_view key, Kind kind, std::size_t payloadSize) const;
  Bytes KeyId(std::string_view key) const;
  // The sealed value stored under the id, through the one prepared query; under mutex_.
  std::optional<Bytes> StoredSealedLocked(const Bytes& id) const;
  // Takes the cipher and key-id keys from the master key, then wipes it.
  void UseMasterKey(Bytes& master);

  std::filesystem::path file_;
  Bytes cipherKey_;
  Bytes idKey_;
  bool settingsMatch_ = true;
  mutable std::mutex mutex_;
  std::unique_ptr<SQLite::Database> db_;
  mutable std::unique_ptr<SQLite::Statement> select_;  // made at the first read; goes before db_
};

}  // namespace lv::engine
