// Entry point of every test binary: quiet console log, then GoogleTest.
#include <gtest/gtest.h>

#include "engine/debug.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  lv::engine::Debug::SetConsoleEnabled(std::getenv("LV_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
