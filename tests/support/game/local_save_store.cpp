/*
 * Points the save manager at saves.db in the given folder for as long as the object lives.
 */
#include "support/game/local_save_store.hpp"

#include "player/local_save_manager.hpp"
#include "player/setting_store.hpp"

namespace lv::test {

ScopedLocalSaveStore::ScopedLocalSaveStore(const std::filesystem::path& folder) {
  Lumaville::LocalSaveSettings save;
  save.iterations = 1000;  // the derivation's cost is not what the tests look at
  save.file = folder / "saves.db";
  // The settings go in before Initialize, so the file and the iteration count are set when it
  // runs.
  Lumaville::LocalSaveManager::SetSettings(save);
  Lumaville::LocalSaveManager::Instance().Initialize();
  Lumaville::SettingStore::ResetForTests();
}

ScopedLocalSaveStore::~ScopedLocalSaveStore() {
  Lumaville::SettingStore::ResetForTests();
  Lumaville::LocalSaveManager::ResetSettings();
}

}  // namespace lv::test
