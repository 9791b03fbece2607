#pragma once
// SettingStore: the one settings record of the device (SettingData), kept in the local save
// store under "Setting" and written back whole after every change. Readers at every layer from
// the player up (the stamina's full notice, the UI effects, the FPS counter, the notifications,
// the chat, the sound and the settings pages) take the record here; the application's
// SettingManager applies it to the device. Main thread only; the local save store must be open.
#include <cstdint>
#include <string_view>

#include "player/setting_data.hpp"

namespace Lumaville {

class SettingStore {
 public:
  SettingStore() = delete;

  // The local key of the record.
  static constexpr std::string_view SettingKey = "Setting";
  // Devices with this much system memory (MB) or more may run the High quality level.
  static constexpr std::int32_t LargeDeviceMemoryMb = 6115;

  // The record. On the first read without a loaded one: the stored record, or, when none is
  // stored or the stored text does not read as a record (logged), a new one from the defaults
  // with qualityLevel set to BestAvaliableQualityLevel, saved at once.
  static SettingData& Data();
  // Loads the stored record (an unreadable one counts as none, logged); true when none was
  // stored: the first run after install. Nothing is saved here; the first read creates it.
  static bool PreInitialize();
  // Stores the record (created first when needed) under "Setting".
  static void Save();

  // Medium (1) below LargeDeviceMemoryMb of system memory, else High (2).
  static std::int32_t BestAvaliableQualityLevel();
  // The record's qualityLevel, except that a level above Low becomes Medium below
  // LargeDeviceMemoryMb: High drops on a small device, Low is never raised.
  static std::int32_t FilterAvaliableQualityLevel();

  // Whether a record is held (loaded or created).
  static bool IsLoaded();
  // Forgets the record held in memory (tests; the stored text stays).
  static void ResetForTests();
};

}  // namespace Lumaville
