/*
 * Keeps one settings record in memory, filled from the local save store or from defaults. Data()
 * is the way in for the other methods that need the record, so saving or filtering may itself load
 * or create it. The quality helpers depend on the device's memory size.
 */
#include "player/setting_store.hpp"

#include <exception>
#include <optional>
#include <string>

#include "core/memory_utils.hpp"
#include "engine/debug.hpp"
#include "player/local_save_manager.hpp"

namespace Lumaville {
namespace {

std::optional<SettingData>& Held() {
  static std::optional<SettingData> record;
  return record;
}

// The stored record; nothing when none is stored or when its text does not read (logged, so
// that the caller treats it as missing and the next save replaces it).
std::optional<SettingData> LoadStored() {
  try {
    // Only a JSON fault is turned into "nothing stored"; other exceptions reach the caller.
    return LocalSaveManager::Instance().LoadObject<SettingData>(SettingStore::SettingKey);
  } catch (const lv::json::JsonError& e) {
    lv::engine::Debug::LogError(std::string("The stored settings do not read (") + e.what() +
                                "); the default settings are used and saved");
    return std::nullopt;
  }
}

SettingData& CreateDefault() {
  SettingData record;
  // Replaces the record's built-in Low with the level for this device: 4096 MB gives Medium, 6115
  // MB gives High.
  record.qualityLevel = static_cast<TextureQualityLevel>(SettingStore::BestAvaliableQualityLevel());
  SettingData& held = Held().emplace(record);
  LocalSaveManager::Instance().Save(SettingStore::SettingKey, held);
  return held;
}

bool IsSmallDevice() { return MemoryUtils::SystemMemorySize() < SettingStore::LargeDeviceMemoryMb; }

}  // namespace

SettingData& SettingStore::Data() {
  std::optional<SettingData>& held = Held();
  if (held) return *held;
  if (std::optional<SettingData> stored = LoadStored()) return held.emplace(std::move(*stored));
  return CreateDefault();
}

bool SettingStore::PreInitialize() {
  std::optional<SettingData> stored = LoadStored();
  // Overwrites whatever is held, and an empty result clears it, so a reference taken from Data()
  // earlier must not be used after this call.
  Held() = std::move(stored);
  return !Held().has_value();
}

void SettingStore::Save() { LocalSaveManager::Instance().Save(SettingKey, Data()); }

std::int32_t SettingStore::BestAvaliableQualityLevel() {
  return static_cast<std::int32_t>(IsSmallDevice() ? TextureQualityLevel::Medium : TextureQualityLevel::High);
}

std::int32_t SettingStore::FilterAvaliableQualityLevel() {
  const auto stored = static_cast<std::int32_t>(Data().qualityLevel);
  // Only the returned number is lowered; the stored choice stays. A stored High returns Medium on
  // a small device.
  if (IsSmallDevice() && stored > static_cast<std::int32_t>(TextureQualityLevel::Low)) {
    return static_cast<std::int32_t>(TextureQualityLevel::Medium);
  }
  return stored;
}

bool SettingStore::IsLoaded() { return Held().has_value(); }

void SettingStore::ResetForTests() { Held().reset(); }

}  // namespace Lumaville
