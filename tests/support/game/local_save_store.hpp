#pragma once
// Opens the game's local save store in a test's data folder (with a cheap key derivation) and
// forgets the settings record held in memory; on leaving, the record and the store's settings go
// back to their defaults.
#include <filesystem>
#include <optional>

#include "player/local_save_manager.hpp"
#include "player/setting_store.hpp"

namespace lv::test {

class ScopedLocalSaveStore {
 public:
  explicit ScopedLocalSaveStore(const std::filesystem::path& folder) {
    Lumaville::LocalSaveSettings save;
    save.iterations = 1000;  // the derivation's cost is not what the tests look at
    save.file = folder / "saves.db";
    Lumaville::LocalSaveManager::SetSettings(save);
    Lumaville::LocalSaveManager::Instance().Initialize();
    Lumaville::SettingStore::ResetForTests();
  }
  ~ScopedLocalSaveStore() {
    Lumaville::SettingStore::ResetForTests();
    Lumaville::LocalSaveManager::ResetSettings();
  }
  ScopedLocalSaveStore(const ScopedLocalSaveStore&) = delete;
  ScopedLocalSaveStore& operator=(const ScopedLocalSaveStore&) = delete;
};

}  // namespace lv::test
