// The customizer: an apply shows the borrowed skin with its colours and emotion skin; a newer apply
// cancels the older one and only one borrowed skin is held; clearing gives the skin back.
#include "avatar/customize/avatar_customizer.hpp"

#include <gtest/gtest.h>

#include "avatar_fixture.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skin.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

namespace sk = lv::engine::skeleton;

class AvatarCustomizerTest : public LoaderFixture {
 protected:
  AvatarCustomizerTest() : skeleton_(lv::engine::skeleton::SkeletonData::Parse(TemplateJson())) {
    skeleton_.SetSkin("template");
    customizer_.SetAvatarCustomizerData(&skeleton_, SkinType::player);
  }
  sk::Skeleton skeleton_;
  AvatarCustomizer customizer_;
};

TEST_F(AvatarCustomizerTest, AnApplyShowsTheBuiltSkinWithItsColoursAndEmotionSkin) {
  Provide("csh10001__", 8);
  Lumaville::AvatarDataV2 avatar = Wearing("csh10001__");
  avatar.Hair = "ahr10001_00ff00_";
  auto apply = customizer_.ApplyAvatarDataAsync(avatar, &skeleton_, true, false);
  ASSERT_TRUE(RunUntilCompleted(apply));
  apply.GetResult();
  ASSERT_NE(customizer_.currentAvatarSkin(), nullptr);
  EXPECT_EQ(skeleton_.skin(), customizer_.currentAvatarSkin()->Skin);
  EXPECT_EQ(skeleton_.FindSlot("app_hair_01")->color, lv::engine::Color(0, 1, 0, 1));
  EXPECT_EQ(customizer_.CurrentAvatarData(), avatar);
  customizer_.ApplyEmotionSkin();
  EXPECT_EQ(skeleton_.skin()->name(), "EmotionSkin");
  EXPECT_FALSE(skeleton_.FindSlot("app_eyes_r")->attachment);
  EXPECT_EQ(skeleton_.FindSlot("app_hair_01")->color, lv::engine::Color(0, 1, 0, 1));  // colours kept
  customizer_.ApplyCustomSkin();
  EXPECT_EQ(skeleton_.skin(), customizer_.currentAvatarSkin()->Skin);
}

TEST_F(AvatarCustomizerTest, ANewerApplyCancelsTheOlderAndOneLentSkinIsHeld) {
  Provide("csh10001__", 8);
  Provide("csh10002__", 8);
  auto older = customizer_.ApplyAvatarDataAsync(Wearing("csh10001__"), &skeleton_, true, false);
  Tick();
  auto newer = customizer_.ApplyAvatarDataAsync(Wearing("csh10002__"), &skeleton_, true, false);
  ASSERT_TRUE(RunUntilCompleted(newer));
  ASSERT_TRUE(older.IsCompleted());
  EXPECT_TRUE(older.IsCanceled());
  newer.GetResult();
  EXPECT_EQ(*customizer_.CurrentAvatarData()->Upper, "csh10002__");
  const auto texture = customizer_.currentAvatarSkin()->Texture;
  ASSERT_TRUE(texture);

  // Applying again gives the held skin back (its atlas let go) before holding the new one.
  auto again = customizer_.ApplyAvatarDataAsync(Wearing("csh10001__"), &skeleton_, true, false);
  ASSERT_TRUE(RunUntilCompleted(again));
  EXPECT_EQ(texture.use_count(), 1);  // only this test still holds the old atlas
  customizer_.ClearSkinData();
  EXPECT_EQ(customizer_.currentAvatarSkin(), nullptr);
  EXPECT_FALSE(customizer_.CurrentAvatarData());
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
