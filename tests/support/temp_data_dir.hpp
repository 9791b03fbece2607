#pragma once
// Gives a test its own empty data folder (a fresh temporary directory) for as long as it lives, so
// stored preferences and files never leak between tests or into the user's data directory.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/paths.hpp"
#include "engine/prefs.hpp"

namespace lv::test {

class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumaville-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    engine::PlayerPrefs::Close();
    engine::SetDataDirectory(path_);
  }
  ~TempDataDir() {
    engine::PlayerPrefs::Close();
    engine::ResetDataDirectory();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace lv::test
