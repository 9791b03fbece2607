// Entry point of every test binary: quiet console log, a data folder of this process's own, then
// GoogleTest.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/debug.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  lv::engine::Debug::SetConsoleEnabled(std::getenv("LV_TEST_LOG") != nullptr);
  // The tests run as many processes at once: the default data folder (preferences, saves, caches)
  // of each is its own, never the user's, so one process's preferences never reach another's.
  std::string home = (std::filesystem::temp_directory_path() / "lv-test-data-XXXXXX").string();
  if (::mkdtemp(home.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}
