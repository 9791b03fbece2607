#pragma once
// Opens the game's local save store in a test's data folder (with a cheap key derivation) and
// forgets the settings record held in memory; on leaving, the record and the store's settings go
// back to their defaults.
#include <filesystem>
#include <optional>

namespace lv::test {

class ScopedLocalSaveStore {
 public:
  // In local_save_store.cpp, which alone includes the save store.
  explicit ScopedLocalSaveStore(const std::filesystem::path& folder);
  ~ScopedLocalSaveStore();
  ScopedLocalSaveStore(const ScopedLocalSaveStore&) = delete;
  ScopedLocalSaveStore& operator=(const ScopedLocalSaveStore&) = delete;
};

}  // namespace lv::test
