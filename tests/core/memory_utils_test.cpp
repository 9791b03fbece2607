// Memory utilities: the full release and its frames, the every-fifth-call release with one
// counter for both stepped forms, the form that does not await the unload, and the memory size.
#include "core/memory_utils.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/application.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::engine::CompletionSource;
using lv::engine::Task;

class MemoryUtilsTest : public lv::test::EngineFixture {
 protected:
  MemoryUtilsTest() { MemoryUtils::ResetForTests(); }
  ~MemoryUtilsTest() override { MemoryUtils::ResetForTests(); }
};

TEST_F(MemoryUtilsTest, TheFullReleaseClearsTheCacheAfterOneFrameAndUnloadsAfterTwo) {
  std::vector<int> cacheClearedAtFrame;
  MemoryUtils::SetClearSkeletonCacheHook([&] { cacheClearedAtFrame.push_back(static_cast<int>(lv::engine::Time::FrameCount())); });
  const auto start = lv::engine::Time::FrameCount();
  auto release = MemoryUtils::ReleaseAssets();
  EXPECT_FALSE(release.IsCompleted());
  Tick();
  EXPECT_EQ(MemoryUtils::clearSkeletonCacheCount(), 1);
  EXPECT_EQ(MemoryUtils::unloadUnusedAssetsCount(), 0);
  EXPECT_FALSE(release.IsCompleted());
  Tick();
  EXPECT_EQ(MemoryUtils::unloadUnusedAssetsCount(), 1);
  EXPECT_TRUE(release.IsCompleted());
  EXPECT_EQ(cacheClearedAtFrame, (std::vector<int>{static_cast<int>(start + 1)}));
  EXPECT_EQ(MemoryUtils::step(), 0) << "the full release leaves the counter alone";
}

TEST_F(MemoryUtilsTest, TheFullReleaseAwaitsTheUnloadToItsEnd) {
  CompletionSource<void> unloaded;
  MemoryUtils::SetUnloadUnusedAssetsHook([&unloaded] { return unloaded.GetTask(); });
  auto release = MemoryUtils::ReleaseAssets();
  Ticks(5);
  EXPECT_EQ(MemoryUtils::unloadUnusedAssetsCount(), 1);
  EXPECT_FALSE(release.IsCompleted());
  unloaded.TrySetResult();
  EXPECT_TRUE(release.IsCompleted());
}

TEST_F(MemoryUtilsTest, TenSteppedCallsReleaseAtTheFifthAndTheTenth) {
  std::vector<int> releasedAt;
  for (int call = 1; call <= 10; ++call) {
    auto task = MemoryUtils::ReleaseAssetsStep();
    if (task.IsCompleted()) {
      EXPECT_EQ(MemoryUtils::step(), call % 5) << "call " << call;
      continue;
    }
    releasedAt.push_back(call);
    ASSERT_TRUE(RunUntilCompleted(task));
  }
  EXPECT_EQ(releasedAt, (std::vector<int>{5, 10}));
  EXPECT_EQ(MemoryUtils::unloadUnusedAssetsCount(), 2);
  EXPECT_EQ(MemoryUtils::clearSkeletonCacheCount(), 2);
}

TEST_F(MemoryUtilsTest, BothSteppedFormsShareOneCounterAndTheForgettingFormDoesNotAwaitTheUnload) {
  CompletionSource<void> unloaded;
  MemoryUtils::SetUnloadUnusedAssetsHook([&unloaded] { return unloaded.GetTask(); });
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(MemoryUtils::ReleaseAssetsStep().IsCompleted());
  auto fourth = MemoryUtils::ReleaseAssetsStepButForgetUnloadAssetsAsync();
  EXPECT_TRUE(fourth.IsCompleted());
  EXPECT_EQ(MemoryUtils::step(), 4);

  auto fifth = MemoryUtils::ReleaseAssetsStepButForgetUnloadAssetsAsync();
  EXPECT_FALSE(fifth.IsCompleted()) << "the fifth stepped call releases";
  EXPECT_EQ(MemoryUtils::step(), 0);
  ASSERT_TRUE(RunUntilCompleted(fifth));
  EXPECT_EQ(MemoryUtils::clearSkeletonCacheCount(), 1);
  EXPECT_EQ(MemoryUtils::unloadUnusedAssetsCount(), 1);
  unloaded.TrySetResult();  // the unload ends after the call has finished
}

TEST_F(MemoryUtilsTest, AFailedForgottenUnloadIsLogged) {
  MemoryUtils::SetUnloadUnusedAssetsHook([]() -> Task<void> { throw std::runtime_error("unload failed"); });
  for (int i = 0; i < 4; ++i) (void)MemoryUtils::ReleaseAssetsStep().IsCompleted();
  lv::test::LogCapture log;
  auto fifth = MemoryUtils::ReleaseAssetsStepButForgetUnloadAssetsAsync();
  ASSERT_TRUE(RunUntilCompleted(fifth));
  EXPECT_FALSE(fifth.IsFaulted());
  EXPECT_TRUE(log.Contains("unload failed"));
}

TEST_F(MemoryUtilsTest, TheMemorySizeIsTheEnginesInMegabytes) {
  lv::engine::Application::SetSystemMemorySizeOverride(6115);
  EXPECT_EQ(MemoryUtils::SystemMemorySize(), 6115);
}

}  // namespace
}  // namespace Lumaville
