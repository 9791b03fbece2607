/*
 * Checks skeleton data and logic without a scene: parsing, posing, skins as tables keyed by slot
 * and name, remapped attachments, atlas packing and animation tracks. Tests that need a document
 * share one parsed copy of kAvatar and build their own Skeleton, Skin or AnimationState, so their
 * changes stay apart. GetRemappedClone gives a template attachment a sprite's picture, and
 * SkinRepacker then moves such pictures into one atlas and returns a new skin. The repacker's
 * cache outlives a test, so its fixture clears it. The animation tests move time by calling Update
 * themselves.
 */
#include <gtest/gtest.h>

#include "engine/material.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/repack.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skin.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"

namespace lv::engine::skeleton {
namespace {

// Tests refer to slots by their place in this list: 0 app_skin, 1 app_hair_01, 2 cos_upper, 3
// weapon_r, 4 vfx_wing; reordering them breaks those numbers. The default skin covers slot 0 alone
// and the template the other four, so a filled slot tells which skin supplied it. weapon_r names
// no setup attachment, though the template has one for it.
constexpr const char* kAvatar = R"({
  "name": "Avatar",
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 10}, {"name": "hand_r", "parent": "body"}],
  "slots": [
    {"name": "app_skin", "bone": "body", "color": "ffccaaff", "attachment": "skin"},
    {"name": "app_hair_01", "bone": "body", "dark": "102030", "attachment": "hair"},
    {"name": "cos_upper", "bone": "body", "attachment": "upper"},
    {"name": "weapon_r", "bone": "hand_r"},
    {"name": "vfx_wing", "bone": "body", "attachment": "point_wing"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "app_skin", "name": "skin", "width": 10, "height": 20}
    ]},
    {"name": "template", "bones": ["hand_r"], "attachments": [
      {"slot": "app_hair_01", "name": "hair", "type": "mesh", "width": 8, "height": 8,
       "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2]},
      {"slot": "cos_upper", "name": "upper", "width": 16, "height": 16, "scaleX": 2},
      {"slot": "weapon_r", "name": "weapon", "width": 4, "height": 4},
      {"slot": "vfx_wing", "name": "point_wing", "type": "point", "x": 3, "y": 4}
    ]}
  ],
  "animations": [{"name": "idle_front", "duration": 1.0}, {"name": "wave", "duration": 0.5}]
})";

std::shared_ptr<const SkeletonData> Avatar() {
  // Parsed on the first call and then shared by later ones; had Parse thrown, the next call would
  // try again. It is handed out as const because the tests read the same copy.
  static auto data = SkeletonData::Parse(kAvatar);
  return data;
}

// One colour throughout, so a single pixel read back from an atlas tells which picture lies there.
std::shared_ptr<Texture2D> Picture(int w, int h, Color32 c) {
  auto t = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
  std::vector<Color32> px(static_cast<std::size_t>(w * h), c);
  t->SetPixels32(px);
  return t;
}

TEST(SkeletonDataTest, ReadsBonesSlotsSkinsAndAnimations) {
  auto data = Avatar();
  ASSERT_EQ(data->slots.size(), 5u);
  // Names become indices: hand_r is bone 2 and its parent, body, is bone 1.
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_EQ(data->slots[3].boneIndex, 2);
  // Each hex pair is divided by 255: cc is 204, and 204 / 255 = 0.8. The dark colour checked below
  // has three pairs, and its alpha reads as 1.
  EXPECT_EQ(data->slots[0].color, Color(1, 0.8f, 0xaa / 255.f, 1));
  EXPECT_TRUE(data->slots[1].hasDarkColor);
  EXPECT_EQ(data->slots[1].darkColor, Color(0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 1));
  EXPECT_EQ(data->defaultSkin()->name(), "default");
  auto tmpl = data->FindSkin("template");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->bones(), std::vector<std::string>{"hand_r"});
  EXPECT_EQ(tmpl->GetAttachment(4, "point_wing")->type(), AttachmentType::Point);
  EXPECT_EQ(tmpl->GetAttachment(1, "hair")->type(), AttachmentType::Mesh);
  EXPECT_FLOAT_EQ(data->FindAnimation("wave")->duration, 0.5f);
  EXPECT_EQ(data->FindAnimation("run"), nullptr);
  EXPECT_EQ(data->FindSlotIndex("weapon_r"), 3);
}

TEST(SkeletonDataTest, RefusesBrokenDocumentsNamingTheFault) {
  struct Case {
    const char* json;
    const char* says;
  };
  // The expected text is a part of the message, so the wording around it may change. Slots without
  // a bone appear in several rows and are not what is refused there. In the mesh row one uv pair
  // makes one vertex, so 0 is the one valid index and the triangle's 1 falls outside.
  const Case cases[] = {
      {"{", "skeleton data"},
      {R"({"bones":[{"name":"a","parent":"nope"}]})", "unknown parent"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"b"}]})", "unknown bone"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s"},{"name":"s"}]})", "duplicate slot"},
      {R"({"bones":[{"name":"a"}],"skins":[{"name":"k","attachments":[{"slot":"x","name":"n"}]}]})", "unknown slot"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s"}],"skins":[{"name":"k","attachments":[{"slot":"s","name":"n","type":"clip"}]}]})",
       "unknown attachment type"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s"}],"skins":[{"name":"k","attachments":[{"slot":"s","name":"n","type":"mesh","uvs":[0,0],"triangles":[1]}]}]})",
       "outside its vertices"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","color":"zz0000"}]})", "invalid colour"},
      {R"({"animations":[{"name":"a","duration":-1}]})", "negative duration"},
  };
  for (const Case& c : cases) {
    try {
      SkeletonData::Parse(c.json);
      // Reached only when Parse accepts the document. The failure is recorded and the loop goes on
      // to the remaining rows. An exception of another type is not caught here and would end the
      // test.
      ADD_FAILURE() << c.json;
    } catch (const SkeletonDataException& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(SkeletonTest, SetupPoseShowsDefaultSkinThenTheSkinOfItsName) {
  Skeleton sk(Avatar());
  EXPECT_TRUE(sk.FindSlot("app_skin")->attachment);        // from the default skin
  EXPECT_FALSE(sk.FindSlot("cos_upper")->attachment);      // template not set yet
  EXPECT_EQ(sk.FindSlot("app_skin")->color, Avatar()->slots[0].color);
  // cos_upper asked for "upper" from the start, but the default skin has no such entry. Setting
  // the template fills the slot without a separate call for the setup pose.
  ASSERT_TRUE(sk.SetSkin("template"));
  EXPECT_EQ(sk.FindSlot("cos_upper")->attachment->name(), "upper");
  EXPECT_EQ(sk.FindSlot("app_hair_01")->attachment->name(), "hair");
  EXPECT_FALSE(sk.FindSlot("weapon_r")->attachment);       // no setup attachment
  // A name the data lacks gives false and leaves the current skin set.
  EXPECT_FALSE(sk.SetSkin("missing"));
  EXPECT_EQ(sk.skin()->name(), "template");
  EXPECT_EQ(sk.drawOrder(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SkeletonTest, ChangingSkinSwapsTheShownAttachmentsAndKeepsTheOthers) {
  Skeleton sk(Avatar());
  sk.SetSkin("template");
  auto built = std::make_shared<Skin>("built");
  auto upper = std::make_shared<RegionAttachment>("upper");
  // The same slot and name that the template shows, but another object, so comparing pointers
  // below tells which skin the slot took it from.
  built->SetAttachment(2, "upper", upper);
  sk.SetSkin(built);
  EXPECT_EQ(sk.FindSlot("cos_upper")->attachment, upper);
  EXPECT_EQ(sk.FindSlot("app_hair_01")->attachment->name(), "hair");  // kept: the new skin lacks it
  sk.FindSlot("cos_upper")->color = Color::red();
  // The setup pose is worked out against the skin now set: cos_upper has no colour in kAvatar and
  // returns to white, and its setup name "upper" is found in built.
  sk.SetSlotsToSetupPose();
  EXPECT_EQ(sk.FindSlot("cos_upper")->color, Color::white());
  EXPECT_EQ(sk.FindSlot("cos_upper")->attachment, upper);
}

TEST(SkeletonTest, SetAttachmentLooksInTheSkinsAndClearsWithAnEmptyName) {
  Skeleton sk(Avatar());
  // "weapon" is in the template alone, so this must come before SetAttachment can find it.
  sk.SetSkin("template");
  EXPECT_TRUE(sk.SetAttachment("weapon_r", "weapon"));
  EXPECT_EQ(sk.FindSlot("weapon_r")->attachment->name(), "weapon");
  // Clearing counts as success and gives true, unlike a name the skins lack or an unknown slot.
  EXPECT_TRUE(sk.SetAttachment("weapon_r", ""));
  EXPECT_FALSE(sk.FindSlot("weapon_r")->attachment);
  EXPECT_FALSE(sk.SetAttachment("weapon_r", "sword"));
  EXPECT_FALSE(sk.SetAttachment("nope", "weapon"));
}

TEST(SkinTest, CopyMakesOwnAttachmentsAndMergesBonesAddSharesThem) {
  auto tmpl = Avatar()->FindSkin("template");
  Skin copied("copy");
  copied.CopySkin(*tmpl);
  Skin added("add");
  added.AddSkin(*tmpl);
  EXPECT_EQ(copied.size(), tmpl->size());
  // AddSkin puts the very same objects into the new skin, while CopySkin clones them. A change to
  // an attachment reached through an added skin would therefore show in the template too, which
  // other tests read.
  EXPECT_EQ(added.GetAttachment(2, "upper"), tmpl->GetAttachment(2, "upper"));
  EXPECT_NE(copied.GetAttachment(2, "upper"), tmpl->GetAttachment(2, "upper"));
  auto mesh = std::dynamic_pointer_cast<MeshAttachment>(copied.GetAttachment(1, "hair"));
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->parentMesh);  // meshes are copied as linked meshes
  EXPECT_EQ(copied.bones(), tmpl->bones());
  copied.RemoveAttachment(2, "upper");
  EXPECT_FALSE(copied.GetAttachment(2, "upper"));
  EXPECT_TRUE(tmpl->GetAttachment(2, "upper"));
  EXPECT_EQ(copied.GetAttachments(1).size(), 1u);
  // Setting null removes the entry instead of storing an empty one, so the slot's list comes back
  // empty.
  copied.SetAttachment(1, "hair", nullptr);
  EXPECT_TRUE(copied.GetAttachments(1).empty());
}

TEST(SkinTest, LooksUpAndRemovesOnlyTheExactSlotAndName) {
  // Neighbouring keys: the same slot with a shorter, a longer and a following name, the same name
  // on the slots beside it, and names longer than a short text's inline room.
  const std::string longName = "cos_upper_with_a_name_longer_than_a_short_text_holds";
  const std::pair<int, std::string> keys[] = {{2, "upper"}, {2, "upper_b"}, {2, "uppe"}, {2, "v"}, {1, "upper"},
                                              {3, "upper"}, {2, longName},  {2, ""}};
  Skin skin("s");
  // Runs parallel to keys, index for index; the checks after the removals rely on that, such as
  // attachments[4] for "upper" on slot 1.
  std::vector<std::shared_ptr<Attachment>> attachments;
  for (const auto& [slot, name] : keys) {
    attachments.push_back(std::make_shared<RegionAttachment>(name));
    skin.SetAttachment(slot, name, attachments.back());
  }
  ASSERT_EQ(skin.size(), std::size(keys));
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(skin.GetAttachment(keys[i].first, keys[i].second), attachments[i]) << keys[i].first << " " << keys[i].second;
  }
  // Near misses: another letter case, a prefix of "uppe", the slots on either side of the used 1
  // to 3, one letter more on the long name, and the empty name on a slot that lacks it. An empty
  // name is an ordinary key in a skin, though Skeleton::SetAttachment takes it as a request to
  // clear.
  const std::pair<int, std::string> missing[] = {{2, "Upper"}, {2, "upp"}, {0, "upper"}, {4, "upper"}, {2, longName + "x"}, {1, ""}};
  for (const auto& [slot, name] : missing) EXPECT_FALSE(skin.GetAttachment(slot, name)) << slot << " " << name;

  skin.RemoveAttachment(2, "upp");  // no such entry: nothing goes
  skin.RemoveAttachment(2, longName);
  // Eight entries less one: the call for "upp" took nothing, although "uppe", "upper" and
  // "upper_b" begin with it.
  EXPECT_EQ(skin.size(), std::size(keys) - 1);
  EXPECT_FALSE(skin.GetAttachment(2, longName));
  EXPECT_EQ(skin.GetAttachment(2, "upper_b"), attachments[1]);
  skin.RemoveAttachment(2, "upper");
  EXPECT_FALSE(skin.GetAttachment(2, "upper"));
  EXPECT_EQ(skin.GetAttachment(1, "upper"), attachments[4]);
  EXPECT_EQ(skin.GetAttachment(3, "upper"), attachments[5]);
  EXPECT_EQ(skin.GetAttachment(2, "uppe"), attachments[2]);
}

TEST(AttachmentTest, RemappedCloneShowsTheSpriteWithItsOwnSize) {
  auto tmpl = Avatar()->FindSkin("template");
  Material source("Spine/Skeleton");
  source.SetColor("_Color", Color::gray());
  auto sprite = Sprite::Create(Picture(32, 24, {1, 2, 3, 255}), Rect(0, 0, 32, 24), {0.5f, 0.25f});
  auto clone = GetRemappedClone(*tmpl->GetAttachment(2, "upper"), sprite, source);
  auto region = std::dynamic_pointer_cast<RegionAttachment>(clone);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->name(), "upper");
  EXPECT_EQ(region->region->texture, sprite->texture());
  // The clone's material shows the sprite's texture but takes its settings, here _Color, from
  // source.
  EXPECT_EQ(region->region->material->mainTexture(), sprite->texture());
  EXPECT_EQ(region->region->material->GetColor("_Color"), Color::gray());
  EXPECT_FLOAT_EQ(region->width, 32);
  EXPECT_FLOAT_EQ(region->scaleX, 1);  // the template's scale is not kept
  // The offset is the pivot's distance from the sprite's centre, in pixels: (0.5 - 0.5) * 32 = 0
  // and (0.25 - 0.5) * 24 = -6.
  EXPECT_EQ(region->pivotOffset, Vector2(0, -6));
  // With both options on, the clone keeps the template's width of 16 and scale of 2 in place of
  // the sprite's 32 and a scale of 1.
  RemapOptions keep;
  keep.useOriginalRegionSize = true;
  keep.useOriginalRegionScale = true;
  auto kept = std::dynamic_pointer_cast<RegionAttachment>(GetRemappedClone(*tmpl->GetAttachment(2, "upper"), sprite, source, keep));
  EXPECT_FLOAT_EQ(kept->width, 16);
  EXPECT_FLOAT_EQ(kept->scaleX, 2);
  // A point has no picture to exchange; it is still cloned without error and stays a point.
  auto point = GetRemappedClone(*tmpl->GetAttachment(4, "point_wing"), sprite, source);
  EXPECT_EQ(point->type(), AttachmentType::Point);
}

class RepackTest : public ::testing::Test {
 protected:
  // The cache belongs to SkinRepacker, not to a test, so entries left here would be counted by a
  // later test that reads cacheSize(). This body runs before the member source is destroyed.
  ~RepackTest() override { SkinRepacker::ClearCache(); }
  Material source{"Spine/Skeleton"};
  // The template carries just a name, since the clone takes its size from the sprite. A pivot in
  // the middle gives no offset.
  std::shared_ptr<Attachment> Part(const char* name, int w, int h, Color32 c) {
    RegionAttachment tmpl(name);
    return GetRemappedClone(tmpl, Sprite::Create(Picture(w, h, c), Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}), source);
  }
};

TEST_F(RepackTest, PacksEveryPictureIntoOneAtlasAndKeepsPoints) {
  Skin skin("built");
  skin.SetAttachment(0, "skin", Part("skin", 64, 64, {255, 0, 0, 255}));
  skin.SetAttachment(2, "upper", Part("upper", 32, 16, {0, 255, 0, 255}));
  auto point = std::make_shared<PointAttachment>("point_wing");
  skin.SetAttachment(4, "point_wing", point);
  skin.AddBone("hand_r");
  RepackOptions options;
  options.maxAtlasSize = 1024;
  options.padding = 2;
  auto out = SkinRepacker::GetRepackedSkin(skin, "Avatar", source, options);
  ASSERT_TRUE(out.texture);
  EXPECT_EQ(out.texture->name, "Avatar");
  EXPECT_LE(out.texture->width(), 1024);
  EXPECT_EQ(out.material->mainTexture(), out.texture);
  // Nothing to pack in a point: the new skin holds the same object, not a clone.
  EXPECT_EQ(out.skin->GetAttachment(4, "point_wing"), point);
  EXPECT_EQ(out.skin->bones(), std::vector<std::string>{"hand_r"});
  for (auto [slot, name, colour] : {std::tuple{0, "skin", Color32{255, 0, 0, 255}}, std::tuple{2, "upper", Color32{0, 255, 0, 255}}}) {
    auto r = std::dynamic_pointer_cast<RegionAttachment>(out.skin->GetAttachment(slot, name));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->region->texture, out.texture);
    EXPECT_EQ(r->region->material, out.material);
    const Rect rect = r->region->rect;
    // The region's rect is in atlas pixels. Its middle is read because that lies well away from
    // the padding and the neighbouring picture.
    EXPECT_EQ(Color32(out.texture->GetPixel(static_cast<int>(rect.x + rect.width / 2), static_cast<int>(rect.y + rect.height / 2))), colour);
  }
  // The regions do not overlap, padding included.
  auto a = std::dynamic_pointer_cast<RegionAttachment>(out.skin->GetAttachment(0, "skin"))->region->rect;
  auto b = std::dynamic_pointer_cast<RegionAttachment>(out.skin->GetAttachment(2, "upper"))->region->rect;
  EXPECT_FALSE(Rect(a.x, a.y, a.width + 2, a.height + 2).Overlaps(b));
}

TEST_F(RepackTest, TheAtlasNeverExceedsItsCap) {
  Skin skin("built");
  // A skin takes plain slot numbers and knows no skeleton, so 5 is allowed although kAvatar ends
  // at 4.
  for (int i = 0; i < 6; ++i) skin.SetAttachment(i, "part", Part("part", 200, 200, {10, 20, 30, 255}));
  // Six squares of 200 cannot share one texture at full size under the first two caps: 256 has
  // room for one, 512 for two rows of two. The limit must hold there as well; 2048 would take them
  // even in a single row of 1200.
  for (int cap : {256, 512, 2048}) {
    RepackOptions options;
    options.maxAtlasSize = cap;
    auto out = SkinRepacker::GetRepackedSkin(skin, "Avatar", source, options);
    EXPECT_LE(out.texture->width(), cap);
    EXPECT_LE(out.texture->height(), cap);
    auto r = std::dynamic_pointer_cast<RegionAttachment>(out.skin->GetAttachment(5, "part"));
    // The region has to lie inside the atlas too, or the part would sample beyond the texture's
    // edge.
    EXPECT_LE(r->region->rect.x + r->region->rect.width, static_cast<float>(cap));
    EXPECT_LE(r->region->rect.y + r->region->rect.height, static_cast<float>(cap));
  }
}

TEST_F(RepackTest, SharedPicturesArePackedOnceAndCachedUntilCleared) {
  Skin skin("built");
  auto part = Part("upper", 16, 16, {1, 1, 1, 255});
  skin.SetAttachment(2, "upper", part);
  // One attachment under two slots: after packing, both lead to the same region, so the picture
  // takes atlas space once.
  skin.SetAttachment(3, "upper", part);
  auto out = SkinRepacker::GetRepackedSkin(skin, "Avatar", source);
  auto r2 = std::dynamic_pointer_cast<RegionAttachment>(out.skin->GetAttachment(2, "upper"));
  auto r3 = std::dynamic_pointer_cast<RegionAttachment>(out.skin->GetAttachment(3, "upper"));
  EXPECT_EQ(r2->region, r3->region);
  EXPECT_EQ(SkinRepacker::cacheSize(), 1u);
  SkinRepacker::ClearCache();
  EXPECT_EQ(SkinRepacker::cacheSize(), 0u);
  RepackOptions clearing;
  // With this set, the call leaves the cache empty, its own result included.
  clearing.clearCache = true;
  (void)SkinRepacker::GetRepackedSkin(skin, "Avatar", source, clearing);
  EXPECT_EQ(SkinRepacker::cacheSize(), 0u);
}

TEST(AnimationStateTest, LoopingTrackCompletesEveryLoopAndEndsWhenReplaced) {
  AnimationState state(Avatar());
  auto idle = state.SetAnimation(0, "idle_front", true);
  ASSERT_TRUE(idle);
  int completes = 0, ends = 0;
  idle->Complete.Add([&](TrackEntry&) { ++completes; });
  idle->End.Add([&](TrackEntry&) { ++ends; });
  state.Update(0.6f);
  EXPECT_EQ(completes, 0);
  // One Update can cross several loop ends and raises Complete for each: from 0.6 to 2.2 it passes
  // 1.0 and 2.0.
  state.Update(1.6f);  // 2.2 s: two loops
  EXPECT_EQ(completes, 2);
  // The scale multiplies the step, so 0.5 counts as 1.0 and the track goes from 2.2 to 3.2, past
  // one more end.
  state.timeScale = 2;
  state.Update(0.5f);  // 3.2 s
  EXPECT_EQ(completes, 3);
  // End is raised within this call, without waiting for another Update.
  auto wave = state.SetAnimation(0, "wave", false);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(state.GetCurrent(0), wave);
}

TEST(AnimationStateTest, OneShotCompletesOnceAndStaysOnItsTrack) {
  AnimationState state(Avatar());
  auto wave = state.SetAnimation(0, "wave", false);
  int completes = 0;
  // This handler sits on the state, not on an entry, so it compares the name; a match adds 1.
  state.Complete.Add([&](TrackEntry& e) { completes += e.animationName == "wave"; });
  state.Update(0.3f);
  // 0.3 + 0.3 passes wave's end at 0.5. The 5 s that follow must not raise Complete again, and the
  // finished entry stays current until something replaces it.
  state.Update(0.3f);
  state.Update(5);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(state.GetCurrent(0), wave);
  EXPECT_EQ(state.SetAnimation(0, "run", true), nullptr);  // unknown animation
  EXPECT_EQ(state.GetCurrent(0), wave);
}

TEST(AnimationStateTest, EmptyAnimationMixesOutAndClearEndsTheEntry) {
  AnimationState state(Avatar());
  auto idle = state.SetAnimation(0, "idle_front", true);
  int ends = 0;
  state.End.Add([&](TrackEntry&) { ++ends; });
  // Replaces idle_front at once, hence the first End. The empty animation is an entry of its own
  // and holds the track until its 0.2 s mix is over.
  auto empty = state.SetEmptyAnimation(0, 0.2f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(empty->isEmptyAnimation());
  state.Update(0.1f);
  EXPECT_EQ(state.GetCurrent(0), empty);
  // 0.1f twice is exactly 0.2f, so the mix is over on this step: the track empties and the empty
  // entry raises its own End, the second.
  state.Update(0.1f);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_EQ(ends, 2);
  state.SetAnimation(0, "wave", false);
  // Takes effect without an Update: wave gets its End and the track is empty on return.
  state.ClearTracks();
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_EQ(ends, 3);
}

TEST(AnimationStateTest, AHandlerMayReplaceTheAnimationThatCompleted) {
  AnimationState state(Avatar());
  auto wave = state.SetAnimation(0, "wave", false);
  // Runs inside Update, while that is still working on the entry being replaced. The 2.0 s step
  // goes far past wave's end at 0.5; afterwards idle_front must still be on the track and wave
  // must have counted a single completion.
  wave->Complete.Add([&](TrackEntry&) { state.SetAnimation(0, "idle_front", true); });
  state.Update(2.0f);
  ASSERT_TRUE(state.GetCurrent(0));
  EXPECT_EQ(state.GetCurrent(0)->animationName, "idle_front");
  EXPECT_EQ(wave->completedCount(), 1);
}

}  // namespace
}  // namespace lv::engine::skeleton
