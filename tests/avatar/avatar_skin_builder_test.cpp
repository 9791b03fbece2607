// The skin builder on a template skeleton: slot tables, content paths, the listing of pictures (bad
// ids skipped), which attachment each slot shows after a build, recolouring through the blit
// shader, the per-frame budget and the repack frame, the atlas cap, colours and the emotion skin.
#include "avatar/build/avatar_skin_builder.hpp"

#include <gtest/gtest.h>

#include <map>

#include "avatar/ui/mask_part_avatar.hpp"
#include "core/memory_utils.hpp"
#include "data/item_id.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/graphics.hpp"
#include "engine/material.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "avatar_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

using Lumaville::AvatarDataV2;
using Lumaville::ItemId;
using Lumaville::ItemSubtype;
using lv::engine::Color;
using lv::engine::Color32;
namespace sk = lv::engine::skeleton;

class AvatarSkinBuilderTest : public lv::test::TaskFixture {
 protected:
  // The order matters. The shader is registered before a material is made under its name, and the
  // skeleton wears the template skin before the builder is made from it, as the builder's tables
  // are drawn from that skin.
  AvatarSkinBuilderTest() {
    Lumaville::MemoryUtils::ResetForTests();  // the stepped release counts across builds
    MaskPartAvatar::RegisterBlitShader();
    data_ = sk::SkeletonData::Parse(TemplateJson());
    skeleton_ = std::make_unique<sk::Skeleton>(data_);
    skeleton_->SetSkin("template");
    blit_ = std::make_shared<lv::engine::Material>(std::string(MaskPartAvatar::kBlitShaderName));
    builder_ = std::make_unique<AvatarSkinBuilder>(*skeleton_, lv::engine::Material("Spine/Skeleton"), blit_);
    images_ = std::make_shared<MapImages>();
  }
  // Graphics and RenderTexture hold static state, which would otherwise carry over into later
  // tests.
  ~AvatarSkinBuilderTest() override {
    lv::engine::Graphics::ResetForTests();
    lv::engine::RenderTexture::ResetForTests();
  }
  int Slot(const char* name) const { return data_->FindSlotIndex(name); }
  // A picture for every attachment of the item.
  void Provide(const std::string& raw, Color32 colour, int size = 8) {
    // Walks the builder's own table and keys each picture with SubtypePath, so the keys are the
    // ones a build asks for. No mask or pattern is added. A second call for the same item
    // overwrites its pictures.
    ItemId id = ItemId::Parse(raw);
    for (const auto& e : builder_->replaceAttachments()) {
      if (e.Subtype == id.Subtype) images_->sprites[AvatarSkinBuilder::SubtypePath(id, e.AttachmentName)] = SpriteOf(Picture(size, size, colour));
    }
  }
  // Starts a build and ticks until it is done, with 100 ticks as a stop for a build that never
  // ends. The number of ticks used goes to frames when the caller passes a pointer.
  AvatarSkin Build(const AvatarDataV2& avatar, int maxAtlas = 1024, int* frames = nullptr) {
    auto task = builder_->BuildAvatarSkin(avatar, maxAtlas, 2, images_, {}, false);
    int ticks = 0;
    while (!task.IsCompleted() && ticks < 100) {
      Tick();
      ++ticks;
    }
    if (frames) *frames = ticks;
    return task.GetResult();
  }

  // Members are destroyed from the last to the first, so the builder goes before the skeleton it
  // was made from; keep this order when adding fields.
  std::shared_ptr<sk::SkeletonData> data_;
  std::unique_ptr<sk::Skeleton> skeleton_;
  std::shared_ptr<lv::engine::Material> blit_;
  std::unique_ptr<AvatarSkinBuilder> builder_;
  std::shared_ptr<MapImages> images_;
};

TEST_F(AvatarSkinBuilderTest, TablesOrderTheReplaceableAttachmentsAndTrimTheColourSlots) {
  const auto& list = builder_->replaceAttachments();
  ASSERT_FALSE(list.empty());
  // Comparing neighbours is enough to prove the whole order: descending by slot, then descending
  // by place within the slot. Both comparisons are strict, so no pair of slot and place may occur
  // twice.
  for (std::size_t i = 1; i < list.size(); ++i) {
    const bool ordered = list[i - 1].SlotIndex > list[i].SlotIndex ||
                         (list[i - 1].SlotIndex == list[i].SlotIndex && list[i - 1].SkinIndex > list[i].SkinIndex);
    EXPECT_TRUE(ordered) << i;
  }
  // Each entry names the attachment at its place in the template skin's slot, and every slot of
  // the tables keeps all its attachments.
  const auto skin = skeleton_->skin();
  std::map<int, std::size_t> perSlot;
  for (const auto& e : list) {
    const auto entries = skin->GetAttachments(e.SlotIndex);
    ASSERT_LT(static_cast<std::size_t>(e.SkinIndex), entries.size()) << e.AttachmentName;
    EXPECT_EQ(e.AttachmentName, entries[static_cast<std::size_t>(e.SkinIndex)].name) << e.SlotIndex;
    ++perSlot[e.SlotIndex];
  }
  // A slot gets into the map only after the ASSERT above found an attachment in it, so the divisor
  // is never zero. As each pair occurs once, a multiple of the size can only be the size itself:
  // every attachment of the slot is listed.
  for (const auto& [slot, count] : perSlot) EXPECT_EQ(count % skin->GetAttachments(slot).size(), 0u) << slot;
  EXPECT_TRUE(std::none_of(list.begin(), list.end(), [&](const auto& e) { return e.SlotIndex == Slot("shadow"); }));
  for (const auto& [subtype, slots] : AvatarSkinBuilder::subtypeToSlotNameForColor()) {
    if (subtype == ItemSubtype::eyes) {
      EXPECT_EQ(slots, (std::vector<std::string>{"app_eyes_r", "app_eyes_l"}));
    }
    // The skeleton also has app_hair_02, which is left out here; the colour test below relies on
    // that slot staying white.
    if (subtype == ItemSubtype::hair) {
      EXPECT_EQ(slots, (std::vector<std::string>{"app_hair_01", "app_hair_03"}));
    }
    EXPECT_NE(subtype, ItemSubtype::upper);  // costumes have no colour slots
  }
}

TEST_F(AvatarSkinBuilderTest, PathsOfPartsPatternsAndMasks) {
  struct Case {
    const char* id;
    const char* part;
    const char* mask;
  };
  // The colour part of an id does not reach the path: csh10001_ff0000_ gives csh10001 only. Wings
  // are the special case, as their parts lie in a sprite folder while their masks lie one level
  // above it.
  const Case cases[] = {
      {"csh10001_ff0000_", "Assets/QvResources/Graphic/avatar/costume/upper/csh10001_cos_hand_r_a.png",
       "Assets/QvResources/Graphic/avatar/costume/upper/csh10001_cos_hand_r_a_color.png"},
      {"cwg10001__", "Assets/QvResources/Graphic/avatar/costume/wing/sprite/cwg10001_cos_hand_r_a.png",
       "Assets/QvResources/Graphic/avatar/costume/wing/cwg10001_cos_hand_r_a_color.png"},
      {"ahr10001__", "Assets/QvResources/Graphic/avatar/appearance/hair/ahr10001_cos_hand_r_a.png",
       "Assets/QvResources/Graphic/avatar/appearance/hair/ahr10001_cos_hand_r_a_color.png"},
  };
  for (const Case& c : cases) {
    ItemId id = ItemId::Parse(c.id);
    EXPECT_EQ(AvatarSkinBuilder::SubtypePath(id, "cos_hand_r_a"), c.part);
    EXPECT_EQ(AvatarSkinBuilder::MaskPath(id, "cos_hand_r_a"), c.mask);
  }
  // The pattern's path is made from the attachment and the pattern number alone. The item is an
  // upper and the attachment belongs to a hat, yet neither the item code nor its folder appears.
  EXPECT_EQ(AvatarSkinBuilder::PatternPath(ItemId::Parse("csh10001__p07"), "cos_hat_a"),
            "Assets/QvResources/Graphic/avatar/pattern/cos_hat_a_p07.png");
}

TEST_F(AvatarSkinBuilderTest, AnIdTooShortIsLoggedAndSkippedWithoutStoppingTheBuild) {
  AvatarDataV2 avatar;
  avatar.Hat = "cht1234";  // parses, but is no item id
  avatar.Upper = "csh10001__";
  Provide("csh10001__", {0, 200, 0, 255});
  // The capture has to exist before the listing, because the message is written during that call.
  lv::test::LogCapture log;
  const auto paths = builder_->ListAssetPartForAvatar(avatar, false);
  EXPECT_TRUE(log.Contains("Fail to parse item id cht1234"));
  // Exactly twenty means that the bad hat added nothing, and that an upper without colour or
  // pattern lists no masks or patterns.
  EXPECT_EQ(paths.size(), 20u);  // the ten upper slots, two attachments each
  AvatarSkin skin = Build(avatar);
  ASSERT_TRUE(skin.Skin);
  EXPECT_TRUE(skin.Skin->GetAttachment(Slot("cos_hat"), "cos_hat_a"));  // the template stays
}

TEST_F(AvatarSkinBuilderTest, ListingPutsMasksAndPatternsOnlyOnCostumes) {
  AvatarDataV2 avatar;
  // The hat has both a colour and a pattern and so needs both extra pictures. The hair has a
  // colour too but gets no mask: appearance items are coloured through their slots, which is
  // ApplyColor's work.
  avatar.Hat = "cht10001_00ff00_p01";
  avatar.Hair = "ahr10001_00ff00_";
  avatar.Lower = "clw00000__";  // the empty item lists no part picture
  const auto paths = builder_->ListAssetPartForAvatar(avatar, false);
  auto has = [&](const std::string& p) { return std::find(paths.begin(), paths.end(), p) != paths.end(); };
  EXPECT_TRUE(has("Assets/QvResources/Graphic/avatar/costume/hat/cht10001_cos_hat_a_color.png"));
  EXPECT_TRUE(has("Assets/QvResources/Graphic/avatar/pattern/cos_hat_b_p01.png"));
  EXPECT_TRUE(has("Assets/QvResources/Graphic/avatar/appearance/hair/ahr10001_app_hair_02_a.png"));
  EXPECT_FALSE(has("Assets/QvResources/Graphic/avatar/appearance/hair/ahr10001_app_hair_02_a_color.png"));
  EXPECT_TRUE(std::none_of(paths.begin(), paths.end(), [](const std::string& p) { return p.find("clw") != std::string::npos; }));
}

TEST_F(AvatarSkinBuilderTest, EachSlotShowsTheRemappedPictureTheTemplateOrNothing) {
  AvatarDataV2 avatar;
  avatar.Upper = "csh10001__";     // pictures present: remapped
  avatar.Lower = "clw00000__";     // empty item without pictures: the template
  avatar.Hat = "cht10002__";       // pictures missing: removed
  avatar.Skin = "shd10001_ffcc99_";  // the head item never swaps attachments
  Provide("csh10001__", {0, 200, 0, 255});
  // A picture is offered for the head on purpose to see it ignored: the last check would fail if
  // it had been packed into the atlas.
  Provide("shd10001__", {9, 9, 9, 255});
  AvatarSkin built = Build(avatar);
  ASSERT_TRUE(built.Skin && built.Texture);
  // The cast gives null both for a removed attachment and for one that is not a region, so the
  // ASSERT covers the two before the region is read.
  auto upper = std::dynamic_pointer_cast<sk::RegionAttachment>(built.Skin->GetAttachment(Slot("cos_hand_r"), "cos_hand_r_a"));
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->region->texture, built.Texture);
  const auto r = upper->region->rect;
  // The sample is taken one pixel inside the region, away from its border, and finds the colour
  // that Provide painted.
  EXPECT_EQ(Color32(built.Texture->GetPixel(static_cast<int>(r.x + 1), static_cast<int>(r.y + 1))), Color32(0, 200, 0, 255));
  auto lower = built.Skin->GetAttachment(Slot("cos_lower"), "cos_lower_a");
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->name(), "cos_lower_a");
  EXPECT_FALSE(built.Skin->GetAttachment(Slot("cos_hat"), "cos_hat_a"));
  EXPECT_FALSE(built.Skin->GetAttachment(Slot("cos_hat"), "cos_hat_b"));
  // The head's attachment is the template's (no picture of its own in the atlas).
  auto head = std::dynamic_pointer_cast<sk::RegionAttachment>(built.Skin->GetAttachment(Slot("skn_head"), "head"));
  ASSERT_TRUE(head);
  EXPECT_NE(head->region->texture, built.Texture);
}

TEST_F(AvatarSkinBuilderTest, MaskedAndPatternedPartsAreBlendedThroughTheBlitShader) {
  AvatarDataV2 avatar;
  avatar.Hat = "cht10001_ff0000_";
  // Hat is optional and may be read this way because it was set on the line before.
  ItemId hat = ItemId::Parse(*avatar.Hat);
  // Grey part; the mask's left half says "recolour" (blue 1, alpha 1), its right half does not.
  for (const char* att : {"cos_hat_a", "cos_hat_b"}) {
    images_->sprites[AvatarSkinBuilder::SubtypePath(hat, att)] = SpriteOf(Picture(4, 4, {128, 128, 128, 255}));
    auto mask = Picture(4, 4, {0, 0, 0, 0});
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 2; ++x) mask->SetPixel(x, y, Color(0, 0, 1, 1));
    }
    images_->sprites[AvatarSkinBuilder::MaskPath(hat, att)] = SpriteOf(mask);
  }
  // Receives the textures that had to be made for a sprite. The one call with a mask adds one; the
  // list is handed on to the later calls and its size is not looked at again.
  std::vector<std::shared_ptr<lv::engine::Texture2D>> made;
  auto sprite = builder_->GetAttachmentSprite(*images_, hat, "cos_hat_a", made);
  ASSERT_TRUE(sprite);
  ASSERT_EQ(made.size(), 1u);
  // Pixel 0 is in the marked half: the red (255,0,0) times the grey 128 gives (128,0,0). Pixel 3
  // is in the other half and keeps its grey.
  EXPECT_EQ(Color32(sprite->texture()->GetPixel(0, 0)), Color32(128, 0, 0, 255));   // red x grey
  EXPECT_EQ(Color32(sprite->texture()->GetPixel(3, 0)), Color32(128, 128, 128, 255)); // left alone
  EXPECT_FALSE(blit_->GetTexture("_MaskTex"));  // the material's inputs are put back

  // A pattern pixel that shows replaces the colour.
  ItemId patterned = ItemId::Parse("cht10001__p02");
  images_->sprites[AvatarSkinBuilder::SubtypePath(patterned, "cos_hat_a")] = SpriteOf(Picture(4, 4, {128, 128, 128, 255}));
  images_->sprites[AvatarSkinBuilder::PatternPath(patterned, "cos_hat_a")] = SpriteOf(Picture(4, 4, {10, 20, 30, 100}));
  auto withPattern = builder_->GetAttachmentSprite(*images_, patterned, "cos_hat_a", made);
  // The pattern has alpha 100, but the result is its plain colour at alpha 255. The alpha
  // therefore only decides that the pattern shows: used as a weight it would have mixed in the
  // grey 128, and copied it would have left 100 here.
  EXPECT_EQ(Color32(withPattern->texture()->GetPixel(1, 1)), Color32(10, 20, 30, 255));
  // Without mask and pattern pictures the part is used as it is.
  ItemId plain = ItemId::Parse("cht10009_00ff00_");
  images_->sprites[AvatarSkinBuilder::SubtypePath(plain, "cos_hat_a")] = SpriteOf(Picture(4, 4, {1, 2, 3, 255}));
  // Compares pointers, not pixels: the very sprite of the image source comes back, without a copy.
  EXPECT_EQ(builder_->GetAttachmentSprite(*images_, plain, "cos_hat_a", made), images_->sprites[AvatarSkinBuilder::SubtypePath(plain, "cos_hat_a")]);
}

TEST_F(AvatarSkinBuilderTest, FortyAttachmentsTakeThreeFramesAndTheRepackOneMore) {
  AvatarDataV2 avatar;
  avatar.Upper = "csh10001__";  // 20
  avatar.Lower = "clw10001__";  // 10
  avatar.Hair = "ahr10001__";   // 6
  avatar.Eyes = "aey10001__";   // 4
  for (const char* id : {"csh10001__", "clw10001__", "ahr10001__", "aey10001__"}) Provide(id, {50, 60, 70, 255});
  // The call itself runs up to the first frame wait, so 17 attachments are done before any Tick
  // and the loop below counts only the waits. The 40 attachments make batches of 17, 17 and 6; a
  // change to the budget or to the template's attachment counts moves the expected 4.
  auto task = builder_->BuildAvatarSkin(avatar, 1024, 2, images_, {}, false);
  // 17 re-mapped before the first frame wait, 17 after it, 6 after the second; then a frame, the
  // repack, and a frame.
  int frames = 0;
  while (!task.IsCompleted() && frames < 10) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(frames, 4);
  AvatarSkin built = task.GetResult();
  EXPECT_EQ(built.Texture->name, "Avatar");
}

TEST_F(AvatarSkinBuilderTest, TheAtlasKeepsToItsCapAndIsCompressedOnlyInMultiplesOfFour) {
  AvatarDataV2 avatar;
  avatar.Upper = "csh10001__";
  // Twenty pictures of 100 x 100 cover 200,000 pixels. An atlas of 512 x 512 has 262,144, but one
  // of 256 x 256 has only 65,536, so the smaller cap can be kept only by scaling the pictures
  // down.
  Provide("csh10001__", {1, 1, 1, 255}, 100);
  for (int cap : {512, 256}) {
    AvatarSkin built = Build(avatar, cap);
    EXPECT_LE(built.Texture->width(), cap);
    EXPECT_LE(built.Texture->height(), cap);
    EXPECT_TRUE(built.Texture->isCompressed());
  }
  AvatarSkin odd;
  // 1022 is 4 x 255 + 2, so the width alone rules out compression although 1024 would do. The
  // texture stays usable and uncompressed.
  odd.Texture = std::make_shared<lv::engine::Texture2D>(1022, 1024);
  odd.CompessTexture();
  EXPECT_FALSE(odd.Texture->isCompressed());
  odd.Dispose();
  EXPECT_FALSE(odd.Texture);
}

TEST_F(AvatarSkinBuilderTest, BuildingStopsAtAFrameWaitWhenCancelled) {
  AvatarDataV2 avatar;
  avatar.Upper = "csh10001__";
  lv::engine::CancellationTokenSource cancel;
  auto task = builder_->BuildAvatarSkin(avatar, 1024, 2, images_, cancel.Token(), false);
  // The build has already been started when the token is cancelled, so it must notice the request
  // while it runs. The loop is bounded, and the ASSERT after it reports a build that did not stop.
  cancel.Cancel();
  for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Tick();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.IsCanceled());
}

TEST_F(AvatarSkinBuilderTest, ColoursAndTheEmotionSkin) {
  AvatarDataV2 avatar;
  avatar.Hair = "ahr10001_0000ff_";
  avatar.Eyes = "aey10001__";
  // Red is planted so that the white expected below proves a write: an id without colour resets
  // its slots and does not just leave them as they were.
  skeleton_->FindSlot("app_eyes_r")->color = Color::red();
  builder_->ApplyColor(avatar, *skeleton_);
  EXPECT_EQ(skeleton_->FindSlot("app_hair_01")->color, Color(0, 0, 1, 1));
  EXPECT_EQ(skeleton_->FindSlot("app_hair_02")->color, Color::white());  // not a colour slot
  EXPECT_EQ(skeleton_->FindSlot("app_eyes_r")->color, Color::white());   // an id without colour
  EXPECT_EQ(skeleton_->FindSlot("cos_hat")->color, Color::white());

  // The emotion skin loses the eyes and the mouth, while hair and costume slots keep both of their
  // attachments.
  auto emotion = builder_->SkinWithoutFace(*skeleton_->skin());
  EXPECT_EQ(emotion->name(), "EmotionSkin");
  EXPECT_TRUE(emotion->GetAttachments(Slot("app_eyes_r")).empty());
  EXPECT_TRUE(emotion->GetAttachments(Slot("app_mouth")).empty());
  EXPECT_EQ(emotion->GetAttachments(Slot("app_hair_01")).size(), 2u);
  EXPECT_EQ(emotion->GetAttachments(Slot("cos_hat")).size(), 2u);
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
