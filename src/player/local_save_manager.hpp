#pragma once
// LocalSaveManager: the device's key-value save store (session tokens, settings, flags, badges,
// favourites) on the encrypted preferences, with a memory cache in front of it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/json/json.hpp"
#include "core/singleton.hpp"
#include "engine/encrypted_prefs.hpp"

namespace Lumaville {

// The settings the store is opened with. The names are the historical ones: `SaveUserName` is the
// password and `SavePassword` the salt handed to the encrypted store. Never logged.
struct LocalSaveSettings {
  static constexpr std::string_view kDefaultSaveUserName = "PelkaRoun";
  static constexpr std::string_view kDefaultSavePassword = "TorvaMilden";
  // Environment settings LoadFromEnvironment reads.
  static constexpr const char* kSaveUserNameVariable = "LUMAVILLE_SAVE_PASSWORD";
  static constexpr const char* kSavePasswordVariable = "LUMAVILLE_SAVE_SALT";

  std::string SaveUserName{kDefaultSaveUserName};  // the password
  std::string SavePassword{kDefaultSavePassword};  // the salt
  // PBKDF2 rounds of the key derivation; part of the settings (another count opens nothing).
  std::uint32_t iterations = lv::engine::EncryptedPrefs::kDefaultIterations;
  // The store's file; empty: EncryptedPrefs::DefaultFile() in the persistent data folder.
  std::filesystem::path file;
};

// All operations may be called from any thread (the main thread in the game); each runs under
// one lock, so overlapping saves never lose a key. Every typed save is on disk when it returns.
//
// Failures: a value that fails to open (damaged, or written with other settings) reads as missing
// and is logged by the store; a store file that cannot be opened at all is moved aside to
// "<file>.damaged" (logged as an error) and a new one is started; when even that fails the store
// runs in memory for the run (logged as an error). An operation before Initialize throws
// std::logic_error.
class LocalSaveManager : public Singleton<LocalSaveManager> {
 public:
  // Cached value: a text, an integer, a float, or a live object saved by Save(key, object).
  using CachedValue = std::variant<std::string, std::int32_t, float, std::shared_ptr<const void>>;

  static LocalSaveSettings Settings();
  static void SetSettings(LocalSaveSettings settings);
  // Takes the password and salt from the environment settings that are set (the others keep
  // their values); true when one was read. Called once at start-up.
  static bool LoadFromEnvironment();
  // Back to the default settings.
  static void ResetSettings();

  LocalSaveManager() = default;

  // Empties the cache and opens the encrypted store with the settings (again, when called again).
  void Initialize();
  bool IsInitialized() const;
  // Closes the encrypted store, its file complete on disk, and empties the cache; Initialize opens
  // it again. For the end of a run that leaves the manager itself to the system.
  void Close();

  bool HasKey(std::string_view key);

  void Save(std::string_view key, std::string_view text);
  void Save(std::string_view key, const char* text) { Save(key, std::string_view(text)); }
  void Save(std::string_view key, const std::string& text) { Save(key, std::string_view(text)); }
  void Save(std::string_view key, std::int32_t value);
  void Save(std::string_view key, float value);
  // Stores the object's JSON text (its own member names), then caches the object itself.
  template <class T>
    requires(std::is_class_v<T> && !std::is_convertible_v<const T&, std::string_view>)
  void Save(std::string_view key, const T& object) {
    std::string text = lv::json::WriteText(object);
    SaveObjectText(key, text, std::make_shared<const T>(object));
  }
  // Flushes the store (every write already is on disk; kept for the callers that flush).
  void Save();

  // The text, or nothing when the key is absent.
  std::optional<std::string> LoadString(std::string_view key);
  // The integer; -1 when the key is absent (store default 0 for a key of another kind).
  std::int32_t LoadInt(std::string_view key);
  // The float; -1.0 when the key is absent.
  float LoadFloat(std::string_view key);
  // A new T read from the stored JSON text; nothing for an absent or empty text. A text that does
  // not read as T raises the reader's error (lv::json::JsonError).
  template <class T>
  std::optional<T> LoadObject(std::string_view key) {
    const std::string converted = TryConvertParrellKey(std::string(key));
    std::optional<std::string> text = LoadString(converted);
    if (!text || text->empty()) return std::nullopt;
    return std::optional<T>(lv::json::Parse<T>(*text));
  }

  // Removes the key from the store and the cache.
  void DeleteKey(std::string_view key);

  // The key unchanged: the one place where object keys could be rewritten.
  static std::string TryConvertParrellKey(std::string key);

  // The opened encrypted store, for the one writer that goes to it directly ("accept_service");
  // null before Initialize and when the store runs in memory.
  lv::engine::EncryptedPrefs* Store();

  // What the cache holds for the key (for tests).
  std::optional<CachedValue> CachedForTests(std::string_view key) const;

 private:
  void RequireInitialized() const;
  void SaveObjectText(std::string_view key, std::string_view text,
                      std::shared_ptr<const void> object);
  void OpenStore(const LocalSaveSettings& settings);

  mutable std::mutex mutex_;
  bool initialized_ = false;
  std::unique_ptr<lv::engine::EncryptedPrefs> store_;
  std::map<std::string, CachedValue, std::less<>> cacheKeys;
};

}  // namespace Lumaville
