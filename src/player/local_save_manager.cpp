/*
 * Stores values by key in an encrypted file and keeps a typed copy of each saved or loaded value
 * in memory. A save writes the store, flushes it and then updates the cache; a load asks the cache
 * first and fills it from the store on a miss. Initialize must run before these operations, and
 * when no store can be opened the cache alone serves the run. The settings sit in a separate
 * process-wide slot with its own lock and take effect at the next Initialize.
 */
#include "player/local_save_manager.hpp"

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/bytes.hpp"
#include "base/crypto.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

struct SettingsState {
  std::mutex mutex;
  LocalSaveSettings settings;
};

// A function-local static is built on first use, and its construction is thread-safe, so the
// settings can be set before a manager exists.
SettingsState& SettingsSlot() {
  static SettingsState state;
  return state;
}

// Overwrites the characters in place; the string keeps its length and other copies are not
// touched.
void Wipe(std::string& text) {
  lv::SecureZero(lv::MutableByteSpan(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

// ---- settings

LocalSaveSettings LocalSaveManager::Settings() {
  std::lock_guard lock(SettingsSlot().mutex);
  return SettingsSlot().settings;
}

void LocalSaveManager::SetSettings(LocalSaveSettings settings) {
  std::lock_guard lock(SettingsSlot().mutex);
  // The old texts are wiped before the assignment, which may release or reuse their buffers and
  // put the old characters out of reach.
  Wipe(SettingsSlot().settings.SaveUserName);
  Wipe(SettingsSlot().settings.SavePassword);
  SettingsSlot().settings = std::move(settings);
}

// One variable is enough; the other setting keeps its current value. A variable set to an empty
// text counts as set. The settings lock is not held here, because Settings and SetSettings each
// take it and it is not recursive.
bool LocalSaveManager::LoadFromEnvironment() {
  const char* password = std::getenv(LocalSaveSettings::kSaveUserNameVariable);
  const char* salt = std::getenv(LocalSaveSettings::kSavePasswordVariable);
  if (password == nullptr && salt == nullptr) return false;
  LocalSaveSettings settings = Settings();
  if (password != nullptr) settings.SaveUserName = password;
  if (salt != nullptr) settings.SavePassword = salt;
  SetSettings(std::move(settings));
  return true;
}

void LocalSaveManager::ResetSettings() { SetSettings(LocalSaveSettings{}); }

// ---- opening

void LocalSaveManager::Initialize() {
  // Copied before mutex_ is taken, so the two locks are not held together here.
  LocalSaveSettings settings = Settings();
  {
    std::lock_guard lock(mutex_);
    cacheKeys.clear();
    // The old store is destroyed before a new one opens, possibly on the same file. It also leaves
    // store_ null if opening fails.
    store_.reset();
    OpenStore(settings);
    // Set even when no store could be opened, so operations still run on the cache.
    initialized_ = true;
  }
  Wipe(settings.SaveUserName);
  Wipe(settings.SavePassword);
}

// The caller holds mutex_ and has emptied store_. At most two attempts are made: one on the file
// as it is and one after moving it aside.
void LocalSaveManager::OpenStore(const LocalSaveSettings& settings) {
  const std::filesystem::path file =
      settings.file.empty() ? lv::engine::EncryptedPrefs::DefaultFile() : settings.file;
  // Opens the store at the file; on failure logs `failure` with the reason.
  const auto tryOpen = [&](const char* failure) {
    try {
      // store_ is assigned only once the constructor has succeeded, so a failed attempt leaves it
      // null.
      store_ = std::make_unique<lv::engine::EncryptedPrefs>(file, settings.SaveUserName,
                                                            settings.SavePassword,
                                                            settings.iterations);
      return true;
    } catch (const std::exception& error) {
      lv::engine::Debug::LogError(std::string(failure) + error.what());
      return false;
    }
  };
  if (tryOpen("The local save store could not be opened: ")) return;
  // A file that is not a store: keep it aside (never overwritten) and start a new one.
  std::error_code ec;
  // With the error code, a failed check counts as no file instead of throwing.
  if (std::filesystem::exists(file, ec)) {
    try {
      const auto aside = lv::engine::MoveStoreAside(file);
      lv::engine::Debug::LogError("The damaged local save store was moved to " + aside.string());
      if (tryOpen("A new local save store could not be made: ")) return;
    } catch (const std::filesystem::filesystem_error& e) {
      lv::engine::Debug::LogError("The damaged local save store could not be moved aside: " +
                                  e.code().message());
    }
  }
  // Reached when there was no file to move, when the move failed, or when the second attempt
  // failed; store_ is null in each case.
  lv::engine::Debug::LogError("The local save store runs in memory: nothing is kept after this run");
}

void LocalSaveManager::Close() {
  std::lock_guard lock(mutex_);
  cacheKeys.clear();
  store_.reset();
  initialized_ = false;
}

bool LocalSaveManager::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

// Does not lock: callers already hold mutex_, and locking it twice on one thread is not allowed.
void LocalSaveManager::RequireInitialized() const {
  if (!initialized_) throw std::logic_error("LocalSaveManager.Initialize has not run");
}

// The lock covers only the fetch. The manager keeps ownership, and Close or Initialize destroys
// the store behind the pointer. Writes through it bypass the cache, so a key already cached is
// still answered with the cached value.
lv::engine::EncryptedPrefs* LocalSaveManager::Store() {
  std::lock_guard lock(mutex_);
  return store_.get();
}

// ---- operations

bool LocalSaveManager::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (cacheKeys.find(key) != cacheKeys.end()) return true;
  return store_ && store_->HasKey(key);
}

// The store is written first: if it throws, the cache keeps its earlier value. The cache entry is
// replaced whatever kind it held before.
void LocalSaveManager::Save(std::string_view key, std::string_view text) {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (store_) {
    store_->SetString(key, text);
    store_->Save();
  }
  cacheKeys.insert_or_assign(std::string(key), CachedValue(std::string(text)));
}

void LocalSaveManager::Save(std::string_view key, std::int32_t value) {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (store_) {
    store_->SetInt(key, value);
    store_->Save();
  }
  cacheKeys.insert_or_assign(std::string(key), CachedValue(value));
}

void LocalSaveManager::Save(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (store_) {
    store_->SetFloat(key, value);
    store_->Save();
  }
  cacheKeys.insert_or_assign(std::string(key), CachedValue(value));
}

// The store gets the text, the cache only the object. The next LoadObject therefore finds no
// cached text, reads the store and replaces the cached object with that text; later loads parse
// the cached text.
void LocalSaveManager::SaveObjectText(std::string_view key, std::string_view text,
                                      std::shared_ptr<const void> object) {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (store_) {
    store_->SetString(key, text);
    store_->Save();
  }
  cacheKeys.insert_or_assign(std::string(key), CachedValue(std::move(object)));
}

void LocalSaveManager::Save() {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (store_) store_->Save();
}

std::optional<std::string> LocalSaveManager::LoadString(std::string_view key) {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (auto it = cacheKeys.find(key); it != cacheKeys.end()) {
    // A cached value of another kind is no answer here; the store decides.
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  }
  if (!store_ || !store_->HasKey(key)) return std::nullopt;
  std::optional<std::string> text = store_->GetString(key);
  if (!text) return std::nullopt;  // another kind of value: the store logged it
  cacheKeys.insert_or_assign(std::string(key), CachedValue(*text));
  return text;
}

// A saved -1 looks the same as an absent key; HasKey tells them apart.
std::int32_t LocalSaveManager::LoadInt(std::string_view key) {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (auto it = cacheKeys.find(key); it != cacheKeys.end()) {
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  }
  if (!store_ || !store_->HasKey(key)) return -1;
  // For a key holding a text, the default 0 is returned and cached as an integer, replacing the
  // cached text; the stored text stays, so LoadString still finds it.
  const std::int32_t value = store_->Get<std::int32_t>(key, 0);
  cacheKeys.insert_or_assign(std::string(key), CachedValue(value));
  return value;
}

// Kinds must match exactly: a cached integer is not converted but looked up in the store as a
// float.
float LocalSaveManager::LoadFloat(std::string_view key) {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (auto it = cacheKeys.find(key); it != cacheKeys.end()) {
    if (const auto* value = std::get_if<float>(&it->second)) return *value;
  }
  if (!store_ || !store_->HasKey(key)) return -1.0f;
  const float value = store_->Get<float>(key, 0.0f);
  cacheKeys.insert_or_assign(std::string(key), CachedValue(value));
  return value;
}

void LocalSaveManager::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  RequireInitialized();
  if (store_) store_->DeleteKey(key);
  // Both copies must go, or a later load would still find the one left. Erasing by iterator avoids
  // building a std::string for the key.
  if (auto it = cacheKeys.find(key); it != cacheKeys.end()) cacheKeys.erase(it);
}

// LoadObject passes its key through here, but Save(key, object) does not. A rewrite added here
// needs the same rewrite on the save side, or saved objects would not be found.
std::string LocalSaveManager::TryConvertParrellKey(std::string key) { return key; }

std::optional<LocalSaveManager::CachedValue> LocalSaveManager::CachedForTests(
    std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto it = cacheKeys.find(key); it != cacheKeys.end()) return it->second;
  return std::nullopt;
}

}  // namespace Lumaville
