// Memory utilities: the full release and its frames, the every-fifth-call release with one
// counter for both stepped forms, and the memory size.
#include "core/memory_utils.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/application.hpp"
#include "engine/material.hpp"
#include "engine/skeleton/repack.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/texture.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

// The counter and the two release counts are static, so they are reset around each test; the tests
// compare them with absolute numbers.
class MemoryUtilsTest : public lv::test::EngineFixture {
 protected:
  MemoryUtilsTest() { MemoryUtils::ResetForTests(); }
  ~MemoryUtilsTest() override { MemoryUtils::ResetForTests(); }
};

TEST_F(MemoryUtilsTest, TheFullReleaseClearsTheCacheAfterOneFrameAndUnloadsAfterTwo) {
  // One picture in the skeleton runtime's repack cache.
  namespace sk = lv::engine::skeleton;
  sk::Skin skin("built");
  auto part = std::make_shared<sk::RegionAttachment>("upper");
  part->region = std::make_shared<sk::AtlasRegion>();
  part->region->texture = std::make_shared<lv::engine::Texture2D>(8, 8);
  part->region->rect = lv::engine::Rect(0, 0, 8, 8);
  skin.SetAttachment(0, "upper", part);
  (void)sk::SkinRepacker::GetRepackedSkin(skin, "Avatar", lv::engine::Material("Spine/Skeleton"));
  // A precondition: with an empty cache, the later check for 0 would prove nothing.
  ASSERT_EQ(sk::SkinRepacker::cacheSize(), 1u);

  // Starting the release changes nothing yet; the cache is cleared in the next frame and the
  // unload follows one frame later.
  auto release = MemoryUtils::ReleaseAssets();
  EXPECT_FALSE(release.IsCompleted());
  EXPECT_EQ(sk::SkinRepacker::cacheSize(), 1u);
  Tick();
  EXPECT_EQ(MemoryUtils::clearSkeletonCacheCount(), 1);
  EXPECT_EQ(sk::SkinRepacker::cacheSize(), 0u);
  EXPECT_EQ(MemoryUtils::unloadUnusedAssetsCount(), 0);
  EXPECT_FALSE(release.IsCompleted());
  Tick();
  EXPECT_EQ(MemoryUtils::unloadUnusedAssetsCount(), 1);
  EXPECT_TRUE(release.IsCompleted());
  EXPECT_EQ(MemoryUtils::step(), 0) << "the full release leaves the counter alone";
}

TEST_F(MemoryUtilsTest, TenSteppedCallsReleaseAtTheFifthAndTheTenth) {
  std::vector<int> releasedAt;
  for (int call = 1; call <= 10; ++call) {
    auto task = MemoryUtils::ReleaseAssetsStep();
    // A task that is complete on return means the call only counted. Calls 1 to 4 leave the step
    // at 1 to 4, and call 7 leaves it at 7 % 5 = 2.
    if (task.IsCompleted()) {
      EXPECT_EQ(MemoryUtils::step(), call % 5) << "call " << call;
      continue;
    }
    releasedAt.push_back(call);
    // Each release is run to its end before the next call, so the totals below count two whole
    // releases.
    ASSERT_TRUE(RunUntilCompleted(task));
  }
  EXPECT_EQ(releasedAt, (std::vector<int>{5, 10}));
  EXPECT_EQ(MemoryUtils::unloadUnusedAssetsCount(), 2);
  EXPECT_EQ(MemoryUtils::clearSkeletonCacheCount(), 2);
}

TEST_F(MemoryUtilsTest, BothSteppedFormsShareOneCounter) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(MemoryUtils::ReleaseAssetsStep().IsCompleted());
  // Three calls of one form and one of the other bring the shared counter to 4. With separate
  // counters this would leave it at 3 or 1, and the next call would not release.
  auto fourth = MemoryUtils::ReleaseAssetsStepButForgetUnloadAssetsAsync();
  EXPECT_TRUE(fourth.IsCompleted());
  EXPECT_EQ(MemoryUtils::step(), 4);

  auto fifth = MemoryUtils::ReleaseAssetsStepButForgetUnloadAssetsAsync();
  EXPECT_FALSE(fifth.IsCompleted()) << "the fifth stepped call releases";
  // The counter is back at 0 as soon as the release starts, before its frames have passed.
  EXPECT_EQ(MemoryUtils::step(), 0);
  ASSERT_TRUE(RunUntilCompleted(fifth));
  EXPECT_EQ(MemoryUtils::clearSkeletonCacheCount(), 1);
  EXPECT_EQ(MemoryUtils::unloadUnusedAssetsCount(), 1);
}

TEST_F(MemoryUtilsTest, TheMemorySizeIsTheEnginesInMegabytes) {
  // The override is returned as it stands, 6115, with no scaling in between.
  lv::engine::Application::SetSystemMemorySizeOverride(6115);
  EXPECT_EQ(MemoryUtils::SystemMemorySize(), 6115);
}

}  // namespace
}  // namespace Lumaville
