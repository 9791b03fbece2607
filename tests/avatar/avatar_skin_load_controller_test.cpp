// The skin loader: one job at a time in queue order, cancellation before a job's turn and at its
// frame waits, failed jobs completed as failed with the runner going on, atlas sizes by quality,
// static icons shared, returned and expelled, and pose pictures.
#include "avatar/build/avatar_skin_load_controller.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "avatar/avatar_templates.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "avatar_fixture.hpp"
#include "core/memory_utils.hpp"
#include "data/item_id.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/graphics.hpp"
#include "engine/material.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/texture.hpp"
#include "support/engine_fixture.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

using Lumaville::AvatarDataV2;
using Lumaville::ItemId;
using Lumaville::ItemSubtype;
using Lumaville::TextureQualityLevel;

using AvatarSkinLoadControllerTest = LoaderFixture;

TEST_F(AvatarSkinLoadControllerTest, JobsRunOneAtATimeInQueueOrder) {
  // Enqueueing starts nothing by itself: both jobs are still in the queue until the first Tick
  // takes one out.
  auto first = loader_->EnqueueLoadAsync(Wearing("csh10001__"), true, {}, false);
  auto second = loader_->EnqueueLoadItemIconAsync("cht10001__", {});
  EXPECT_EQ(loader_->queuedJobs(), 2u);
  Tick();
  EXPECT_TRUE(loader_->isRunningJob());
  EXPECT_EQ(loader_->queuedJobs(), 1u);  // the second waits for the first
  ASSERT_TRUE(RunUntilCompleted(first));
  // Checked at the moment the first job completes, so it shows that the second did not run beside
  // it.
  EXPECT_FALSE(second.IsCompleted());
  ASSERT_TRUE(RunUntilCompleted(second));
  AvatarSkin skin = first.GetResult();
  EXPECT_TRUE(skin.Texture);
  AvatarSkin icon = second.GetResult();
  EXPECT_EQ(icon.Skin->name(), "Avatar");
  // The texture goes back to the loader and the caller's copy is cleared, so the skin cannot be
  // used after it was returned.
  loader_->ReturnSkin(skin);
  EXPECT_FALSE(skin.Texture);
  EXPECT_TRUE(loader_->DefaultSkin());
  EXPECT_EQ(AvatarSkinLoadController::Instance(), loader_);
}

TEST_F(AvatarSkinLoadControllerTest, CancelledRequestsAndFailedJobsAllCompleteAndTheRunnerGoesOn) {
  // Two sources, because the two cancellations fall at different stages: early is cancelled before
  // any Tick, with its job still queued, and late after one Tick, when its job is running.
  lv::engine::CancellationTokenSource early;
  lv::engine::CancellationTokenSource late;
  auto running = loader_->EnqueueLoadAsync(Wearing("csh10001__"), true, late.Token(), false);
  auto cancelledBeforeItsTurn = loader_->EnqueueLoadAsync(Wearing("csh10002__"), true, early.Token(), false);
  auto noBuilder = loader_->EnqueueLoadItemIconAsync("cgs10001__", {});   // no builder for glasses
  auto badId = loader_->EnqueueLoadItemIconAsync("c", {});                 // not an item id
  auto pose = loader_->EnqueueLoadPoseIconAsync(Wearing("csh10001__"), AvatarPoseType::none, {});
  auto last = loader_->EnqueueLoadAsync(Wearing("csh10001__"), true, {}, false);
  early.Cancel();
  Tick();
  late.Cancel();  // seen at the running build's next frame wait
  // Jobs complete in queue order, so waiting for the last one is enough for the five before it.
  // Two of those end as cancelled and three as faulted, and the two states are told apart.
  ASSERT_TRUE(RunUntilCompleted(last));
  EXPECT_TRUE(running.IsCanceled());
  EXPECT_TRUE(cancelledBeforeItsTurn.IsCanceled());
  EXPECT_TRUE(noBuilder.IsFaulted());
  EXPECT_TRUE(badId.IsFaulted());
  EXPECT_TRUE(pose.IsFaulted());
  // The same look as in the cancelled first job now loads, so nothing of the cancelled or failed
  // jobs is left in its way.
  EXPECT_TRUE(last.GetResult().Texture);
}

TEST_F(AvatarSkinLoadControllerTest, TheAtlasFollowsTheQualitySetting) {
  const std::pair<TextureQualityLevel, int> cases[] = {
      {TextureQualityLevel::Low, 512}, {TextureQualityLevel::Medium, 1024}, {TextureQualityLevel::High, 2048}};
  Provide("csh10001__", 300);  // twenty 300-pixel parts fit none of the caps unscaled
  for (auto [level, cap] : cases) {
    EXPECT_EQ(AvatarSkinLoadController::GetMaxAtlasSize(level), cap);
    // A static setting, so it has to be in place before the job is queued, and it stays until the
    // next case changes it.
    AvatarSkinLoadController::SetQualityLevel(level);
    auto task = loader_->EnqueueLoadAsync(Wearing("csh10001__"), true, {}, false);
    ASSERT_TRUE(RunUntilCompleted(task));
    AvatarSkin skin = task.GetResult();
    EXPECT_LE(skin.Texture->width(), cap);
    EXPECT_LE(skin.Texture->height(), cap);
    // With the upper limit this gives ranges that do not overlap: 257 to 512, 513 to 1024 and 1025
    // to 2048. An atlas stuck at one level's size would fail at the others.
    EXPECT_GT(skin.Texture->width(), cap / 2);
  }
}

TEST_F(AvatarSkinLoadControllerTest, StaticIconsAreSharedByEqualRecordsAndExpelledAfterFourReturned) {
  AvatarDataV2 a = Wearing("csh10001__");
  AvatarDataV2 same = Wearing("csh10001__");  // another record, equal by value
  auto t1 = loader_->EnqueueLoadStaticIconAsync(a, {});
  auto t2 = loader_->EnqueueLoadStaticIconAsync(same, {});
  // The second request was queued later, so the first has to be complete when it is; that is only
  // checked, not waited for.
  ASSERT_TRUE(RunUntilCompleted(t2));
  ASSERT_TRUE(t1.IsCompleted());
  auto icon = t1.GetResult();
  EXPECT_EQ(t2.GetResult(), icon);
  EXPECT_EQ(icon->width(), 256);
  a.Upper = "csh10009__";  // the caller edits its record: the cache keeps its own key
  // Two loans need two returns. The picture stays created even after the second, as returned icons
  // are kept for the next request; the second return uses yet another equal record.
  loader_->ReturnStaticIcon(same);
  loader_->ReturnStaticIcon(Wearing("csh10001__"));
  EXPECT_TRUE(icon->IsCreated());

  // Each round lends and returns one more icon. With the first that makes five returned icons, one
  // more than are kept, and the oldest has to go.
  for (const char* other : {"csh10002__", "csh10003__", "csh10004__", "csh10005__"}) {
    auto t = loader_->EnqueueLoadStaticIconAsync(Wearing(other), {});
    ASSERT_TRUE(RunUntilCompleted(t));
    loader_->ReturnStaticIcon(Wearing(other));
  }
  EXPECT_FALSE(icon->IsCreated());  // the fifth returned icon pushed the first out
  auto again = loader_->EnqueueLoadStaticIconAsync(Wearing("csh10001__"), {});
  ASSERT_TRUE(RunUntilCompleted(again));
  // The test still holds the expelled picture, so its address cannot be used again and a different
  // pointer really means a new picture.
  EXPECT_NE(again.GetResult(), icon);
  // A cached icon is lent at once, without a job, even for a cancelled token.
  lv::engine::CancellationTokenSource cancelled;
  cancelled.Cancel();
  // csh10005__ was the last icon returned in the loop, so it is still among those kept. No Tick
  // comes between the request and the check.
  auto cached = loader_->EnqueueLoadStaticIconAsync(Wearing("csh10005__"), cancelled.Token());
  EXPECT_TRUE(cached.IsCompleted());
  EXPECT_EQ(loader_->queuedJobs(), 0u);
}

TEST_F(AvatarSkinLoadControllerTest, PosePicturesHaveTheirPosesSize) {
  auto pose = loader_->EnqueueLoadPoseIconAsync(Wearing("csh10001__"), AvatarPoseType::usernode, {});
  ASSERT_TRUE(RunUntilCompleted(pose));
  auto picture = pose.GetResult();
  EXPECT_EQ(picture->width(), 256);
  EXPECT_EQ(picture->height(), 512);
  EXPECT_FLOAT_EQ(AvatarSkinLoadController::mapPoseToTransform().at(AvatarPoseType::usernode).orthographicSize, 2.8f);
  // A pose picture is released as soon as it is returned, unlike a static icon, which stays
  // created for reuse.
  loader_->ReturnPoseIcon(picture);
  EXPECT_FALSE(picture->IsCreated());
}

// The pictures are the off-screen figure in the asked look, seen by the icon camera (its own
// size) or the pose camera (the pose's size) into a new target of the picture's size; between
// pictures the figure is put away and the cameras draw nowhere.
TEST_F(AvatarSkinLoadControllerTest, APictureIsTheFigureInTheLookAsItsCameraSeesIt) {
  // Built on the loader's own object, and it fills the loader's avatarManager and both cameras.
  // The figure starts out inactive and is shown only while a picture is taken.
  AvatarTemplates::BuildRenderStage(loader_->gameObject(), *loader_,
                                    lv::engine::skeleton::SkeletonData::Parse(TemplateJson()), nullptr);
  ASSERT_TRUE(loader_->avatarManager && loader_->iconCamera && loader_->poseCamera);
  AvatarManager* figure = loader_->avatarManager.Get();
  EXPECT_FALSE(figure->gameObject()->activeInHierarchy());
  // A copy of what held at the moment of drawing. It cannot be read afterwards, because by then
  // the camera has lost its target and the figure is inactive again.
  struct Drawn {
    const lv::engine::Camera* camera;
    float size;
    int width, height;
    bool figureShown;
    std::string skin;
  };
  std::vector<Drawn> drawn;
  // The drawer is static and captures local variables by reference, so it has to be taken out at
  // the end of the test, before they go.
  lv::engine::Camera::SetPictureDrawer([&](const lv::engine::Camera& camera) {
    const auto* skeleton = figure->MainSkeletonAnimation()->skeleton();
    drawn.push_back({&camera, camera.orthographicSize(), camera.targetTexture()->width(),
                     camera.targetTexture()->height(), figure->gameObject()->activeInHierarchy(),
                     skeleton->skin() ? skeleton->skin()->name() : ""});
  });
  struct Case {
    const char* name;
    AvatarPoseType pose;  // none: a static icon
    const lv::engine::Camera* camera;
    float size;
    int width, height;
  };
  const Case cases[] = {
      {"statue", AvatarPoseType::statue, loader_->poseCamera.Get(), 4.0f, 512, 512},
      {"user node", AvatarPoseType::usernode, loader_->poseCamera.Get(), 2.8f, 256, 512},
      {"static icon", AvatarPoseType::none, loader_->iconCamera.Get(), AvatarTemplates::kIconCameraSize, 256, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that a size of 1 below means exactly one drawing per picture and
    // drawn[0] belongs to this case.
    drawn.clear();
    std::shared_ptr<lv::engine::RenderTexture> picture;
    if (c.pose == AvatarPoseType::none) {
      auto icon = loader_->EnqueueLoadStaticIconAsync(Wearing("csh10001__"), {});
      ASSERT_TRUE(RunUntilCompleted(icon));
      picture = icon.GetResult();
    } else {
      auto pose = loader_->EnqueueLoadPoseIconAsync(Wearing("csh10001__"), c.pose, {});
      ASSERT_TRUE(RunUntilCompleted(pose));
      picture = pose.GetResult();
    }
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].camera, c.camera);
    EXPECT_FLOAT_EQ(drawn[0].size, c.size);
    EXPECT_EQ(drawn[0].width, c.width);
    EXPECT_EQ(drawn[0].height, c.height);
    EXPECT_TRUE(drawn[0].figureShown);
    EXPECT_NE(drawn[0].skin, "template") << "the figure wears the look's own skin";
    EXPECT_EQ(picture->width(), c.width);
    EXPECT_FALSE(figure->gameObject()->activeInHierarchy());
    EXPECT_FALSE(loader_->poseCamera->targetTexture());
    EXPECT_FALSE(loader_->iconCamera->targetTexture());
    EXPECT_FALSE(loader_->iconCamera->enabled()) << "no camera of the stage draws to the screen";
  }
  lv::engine::Camera::SetPictureDrawer(nullptr);
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar

namespace Orvenic::Hollowmere::Avatar {
namespace {

TEST(AvatarDataKeyHashTest, WholeAvatarsThatDifferInOneItemKeepApartWhereTheRecordsOwnHashJoinsThem) {
  std::set<std::size_t> own, keyed;
  for (int i = 0; i < 200; ++i) {
    Lumaville::AvatarDataV2 look;
    // Fills every slot with its own value, so that many hashed parts come together. Upper is
    // overwritten after this loop and is the only item that differs between the 200 looks.
    for (Lumaville::ItemSubtype subtype : Lumaville::AvatarDataV2::SlotOrder()) {
      look[subtype] = "cxx" + std::to_string(10000 + static_cast<int>(subtype)) + "__";
    }
    look.Upper = "csh" + std::to_string(10000 + i) + "__";
    own.insert(look.GetHashCode());
    keyed.insert(AvatarDataKeyHash()(look));
  }
  EXPECT_LT(own.size(), 20u) << "the OR of 28 parts saturates";
  // As many keys as looks: no two of them may share a hash, although 27 of their 28 items are
  // equal.
  EXPECT_EQ(keyed.size(), 200u);
  Lumaville::AvatarDataV2 absent, empty;
  empty.Hat = "";
  EXPECT_NE(AvatarDataKeyHash()(absent), AvatarDataKeyHash()(empty));
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
