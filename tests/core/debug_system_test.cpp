/*
 * Checks that a DebugSystem takes its class name from its type argument, as "Stamina.StaminaModel"
 * without the outer namespace, keeps its enable flag, and writes nothing to the log even when
 * enabled.
 */
#include "core/debug_system.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"

namespace Lumaville {

namespace Stamina {
class StaminaModel {};
}  // namespace Stamina

namespace {

TEST(DebugSystem, KnowsItsOwnerAndWritesNothing) {
  lv::test::LogCapture log;
  DebugSystem<Stamina::StaminaModel> logger(true);
  EXPECT_EQ(logger.className, "Stamina.StaminaModel");
  EXPECT_TRUE(logger.enable);
  logger.Log("hello");
  logger.LogWarning("careful");
  logger.LogError("broken");
  DebugSystem<Stamina::StaminaModel>* asBase = &logger;
  asBase->LogError("through the base");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(DebugSystem<int>(false).enable);
}

}  // namespace
}  // namespace Lumaville
