// An avatar built from the embedded world's content: the template skeleton and the part pictures
// come through the content system, and the loader lends the skin showing them.
#include <gtest/gtest.h>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/build/content_avatar_part_images.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "content/pin_asset.hpp"
#include "core/memory_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "services/content/assets.hpp"
#include "support/content_fixture.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

namespace content = lv::services::content;
namespace addressable = Lumaville::Orvenic::Hollowmere::Addressable;
namespace sk = lv::engine::skeleton;

// Checks the avatar build against real catalog content: the fixture brings the catalog up, the
// skeleton and the part pictures are fetched as assets, and the loader composes them into a skin.
// Every load is asynchronous, so its task is driven with WaitTask before the result is read. One
// test stops at the loaded pictures; the other goes on to the finished texture and samples pixels
// from it slot by slot.
constexpr const char* kSkeleton = "Assets/QvResources/Graphic/avatar/skeleton/Avatar.json";

class AvatarWorldContentTest : public lv::test::ContentFixture {
 protected:
  void SetUp() override {
    Lumaville::MemoryUtils::ResetForTests();
    BringUpCatalog();
  }
  std::shared_ptr<const sk::SkeletonData> LoadSkeleton() {
    auto pin = addressable::PinAsset<content::SkeletonDataAsset>::LoadAssetAsync(kSkeleton);
    auto result = pin.GetResultOrDefaultAsync();
    EXPECT_TRUE(WaitTask(result));
    auto asset = result.GetResult();
    // The asset pointer is taken out before the pin is disposed, and the returned shared pointer
    // is what the caller holds afterwards. A missing asset comes back as null, which the caller
    // asserts on.
    pin.Dispose();
    return asset ? asset->data() : nullptr;
  }
};

TEST_F(AvatarWorldContentTest, PartPicturesLoadWithTheirPixelsAndAMissingOneReadsAsMissing) {
  const std::string hat = "Assets/QvResources/Graphic/avatar/costume/hat/cht10001_cos_hat.png";
  // Three paths go in but one image counts as loaded: the repeated hat is counted once and the
  // missing file not at all.
  auto load = ContentAvatarPartImages::LoadAsync({hat, hat, "Assets/QvResources/Graphic/avatar/costume/hat/none.png"});
  ASSERT_TRUE(WaitTask(load));
  auto images = load.GetResult();
  ASSERT_NE(images->Find(hat), nullptr);
  EXPECT_EQ(lv::engine::Color32(images->Find(hat)->texture()->GetPixel(0, 0)), lv::engine::Color32(200, 60, 60, 255));
  EXPECT_EQ(images->Find("Assets/QvResources/Graphic/avatar/costume/hat/none.png"), nullptr);
  EXPECT_EQ(images->loadedCount(), 1u);
}

TEST_F(AvatarWorldContentTest, TheLoaderBuildsAWorldAvatarFromTheContent) {
  auto data = LoadSkeleton();
  ASSERT_NE(data, nullptr);
  auto* go = lv::engine::GameObject::Create("AvatarSkinBuilder");
  auto* loader = go->AddComponent<AvatarSkinLoadController>();
  MaskPartAvatar::RegisterBlitShader();
  loader->Initialize(data, lv::engine::Material("Spine/Skeleton"),
                     std::make_shared<lv::engine::Material>(std::string(MaskPartAvatar::kBlitShaderName)), {}, nullptr);
  Lumaville::AvatarDataV2 avatar;
  avatar.Upper = "csh10001__";
  avatar.Hat = "cht10001_00ff00_";  // recoloured through its mask
  auto build = loader->EnqueueLoadAsync(avatar, true, {}, false);
  ASSERT_TRUE(WaitTask(build));
  AvatarSkin skin = build.GetResult();
  ASSERT_TRUE(skin.Texture);
  auto pixelOf = [&](const char* slot) {
    // The slot's name doubles as the attachment's name. A missing attachment fails the check and
    // yields a default colour instead of a null dereference.
    auto a = std::dynamic_pointer_cast<sk::RegionAttachment>(skin.Skin->GetAttachment(data->FindSlotIndex(slot), slot));
    EXPECT_TRUE(a && a->region && a->region->texture == skin.Texture) << slot;
    if (!a || !a->region) return lv::engine::Color32();
    return lv::engine::Color32(skin.Texture->GetPixel(static_cast<int>(a->region->rect.x + 2), static_cast<int>(a->region->rect.y + 2)));
  };
  EXPECT_EQ(pixelOf("cos_hand_r"), lv::engine::Color32(60, 160, 220, 255));
  // Per channel, the picture's (200, 60, 60) times the tint (0, 255, 0) over 255 gives (0, 60, 0).
  EXPECT_EQ(pixelOf("cos_hat"), lv::engine::Color32(0, 60, 0, 255));  // green x the hat's red picture
  // The skin goes back after the last pixel is read, since pixelOf samples through its texture.
  loader->ReturnSkin(skin);
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
