// Interface avatars and icons over the skin loader: turning, zooming, recolouring and part swaps of a
// panel avatar; item icons that load, cancel and give their skin back when disabled; still pictures
// borrowed per record and given back.
#include <gtest/gtest.h>

#include "avatar/avatar_templates.hpp"
#include "avatar/ui/avatar_icon_manager.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar_fixture.hpp"
#include "data/default_animation.hpp"
#include "data/item_id.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "engine/ui/image.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

namespace sk = lv::engine::skeleton;
using lv::engine::Vector3;
using Lumaville::FacingDirection;
using Lumaville::ItemSubtype;

// Swaps the single idle of the shared template for a front and a back one, so the name of the
// playing animation tells which side is shown. The text must match the template exactly: if it is
// not found, replace throws std::out_of_range and the tests using this skeleton fail at once.
std::shared_ptr<const sk::SkeletonData> PanelSkeleton() {
  std::string json = TemplateJson();
  const std::string from = R"("animations":[{"name":"idle","duration":1}])";
  json.replace(json.find(from), from.size(), R"("animations":[{"name":"idle_front","duration":1},{"name":"idle_back","duration":1}])");
  return sk::SkeletonData::Parse(json);
}

// Installs the idle animations before it builds the panel avatar, so they are in place when the
// avatar is set up. The tests then act on ui_ and read its record, skeleton and transform.
class AvatarUiTest : public LoaderFixture {
 protected:
  AvatarUiTest() {
    InstallIdleAnimations();
    ui_ = AvatarTemplates::BuildUiAvatar(lv::engine::GameObject::Create("Panel"), PanelSkeleton());
  }
  // The installed idles are shared static state, so they are reset here to keep them from reaching
  // the next test.
  ~AvatarUiTest() override { Lumaville::DefaultAnimation::ResetForTests(); }
  // Reads track 0 and needs an animation playing there, since the entry is used without a null
  // check.
  std::string Idle() { return ui_->SkeletonGraphic()->state()->GetCurrent(0)->animationName; }
  AvatarUiManager* ui_ = nullptr;
};

// The left and right views of a side share one idle and differ in the sign of scaleX. Four steps
// forward end on ForwardLeft, and one step back from there gives BackwardLeft, the facing before
// it in the same circle.
TEST_F(AvatarUiTest, RotatingForwardWalksTheFourFacingsWithTheIdleOfEachSide) {
  struct Step {
    FacingDirection facing;
    const char* idle;
    float scaleX;
  };
  for (const Step& s : {Step{FacingDirection::ForwardRight, "idle_front", -1}, Step{FacingDirection::BackwardRight, "idle_back", -1},
                        Step{FacingDirection::BackwardLeft, "idle_back", 1}, Step{FacingDirection::ForwardLeft, "idle_front", 1}}) {
    ui_->RotateAvatar(true);
    EXPECT_EQ(ui_->currentRotation, s.facing);
    EXPECT_EQ(Idle(), s.idle);
    EXPECT_EQ(ui_->Skeleton()->scaleX, s.scaleX);
  }
  ui_->RotateAvatar(false);
  EXPECT_EQ(ui_->currentRotation, FacingDirection::BackwardLeft);
  // Turning to the front depends on the current view: BackwardLeft becomes ForwardLeft, while a
  // view that already faces forward keeps its side.
  ui_->ForceRotateToForward();
  EXPECT_EQ(ui_->currentRotation, FacingDirection::ForwardLeft) << "a back view turns to the left front";
  ui_->ForceRotateDir(FacingDirection::ForwardRight);
  ui_->ForceRotateToForward();
  EXPECT_EQ(ui_->currentRotation, FacingDirection::ForwardRight) << "a front view stays";
}

TEST_F(AvatarUiTest, FaceAndJewelleryPartsZoomAndOtherPartsShowTheWholeAvatar) {
  // The x of 30 and the z of 4 are there to show that zooming changes the height and leaves the
  // other two as they were.
  ui_->transform()->SetLocalPosition({30, 0, 4});
  // A negative x is the scale of a mirrored avatar. Zooming by 2 must keep the mirroring: (-1, 1,
  // 1) becomes (-2, 2, 2).
  const Vector3 start{-1, 1, 1};
  // The pairs mix near relatives on purpose: eyes zoom in but eyewhite does not, and head does but
  // hat does not. The numbers passed below are the height for the whole view, -345, then the zoom
  // factor and the height for the close-up, -700.
  for (auto [subtype, zoomed] : {std::pair{ItemSubtype::necklace, true}, std::pair{ItemSubtype::head, true}, std::pair{ItemSubtype::eyes, true},
                                 std::pair{ItemSubtype::hat, false}, std::pair{ItemSubtype::eyewhite, false}, std::pair{ItemSubtype::wing, false}}) {
    ui_->UpdateAvatarTransformBySubtype(subtype, start, -345, 2, -700);
    EXPECT_EQ(ui_->transform()->localScale(), zoomed ? Vector3(-2, 2, 2) : start) << static_cast<int>(subtype);
    EXPECT_EQ(ui_->transform()->localPosition(), Vector3(30, zoomed ? -700.f : -345.f, 4)) << static_cast<int>(subtype);
    // The close-up filter for effects and the masking follow the zoom in both directions, so a hat
    // after a necklace must switch them off again.
    EXPECT_EQ(ui_->isShowOnlyCloseUpVfx, zoomed);
    EXPECT_EQ(ui_->funtionalSkinHandler.isMaskable, zoomed);
  }
}

// The colour is set for the back hair alone, and the front hair must follow it. In the record, red
// is written as FF0000 between the two underscores that end an uncoloured id, so ahr10001__
// becomes ahr10001_FF0000_.
TEST_F(AvatarUiTest, RecolouringBackHairAlsoRecoloursHairInTheRecordAndOnTheSkeleton) {
  Provide("ahr10001__", 8);
  Lumaville::AvatarDataV2 look = Wearing("csh10001__");
  look.Hair = "ahr10001__";
  look.Hairback = "ahb10001__";
  auto replace = ui_->ReplaceAvatarDataAsync(look, false);
  ASSERT_TRUE(RunUntilCompleted(replace));
  replace.GetResult();
  ui_->SetColorToAvatar({1, 0, 0, 1}, ItemSubtype::hairback);
  EXPECT_EQ(ui_->currentAvatarData()->Hair, "ahr10001_FF0000_");
  EXPECT_EQ(ui_->currentAvatarData()->Hairback, "ahb10001_FF0000_");
  EXPECT_EQ(look.Hair, "ahr10001__") << "the caller's record is not edited under it";
  // The slot colour is read after one more frame, while the record above is already changed when
  // the call returns.
  Tick();
  EXPECT_EQ(ui_->Skeleton()->FindSlot("app_hair_01")->color, lv::engine::Color(1, 0, 0, 1));
}

// A part needs a record to be put into. The swap stays pending through five frames without one,
// and it completes after the first full record has been applied.
TEST_F(AvatarUiTest, APartSwappedBeforeTheFirstRecordWaitsForItAndThenShows) {
  Provide("csh10001__", 8);
  Provide("cht10001__", 8);
  auto part = ui_->ReplacePartAvatarAsync("cht10001__", {});
  Ticks(5);
  EXPECT_FALSE(part.IsCompleted());
  // A blank id has nothing to wait for, so it completes at once even though no record is there
  // yet.
  auto blank = ui_->ReplacePartAvatarAsync("   ", {});
  EXPECT_TRUE(blank.IsCompleted());
  auto replace = ui_->ReplaceAvatarDataAsync(Wearing("csh10001__"), false);
  ASSERT_TRUE(RunUntilCompleted(replace));
  ASSERT_TRUE(RunUntilCompleted(part));
  part.GetResult();
  EXPECT_EQ(ui_->currentAvatarData()->Hat, "cht10001__");
  // The manager and its customizer each hand out a current record, and the swapped hat must show
  // in both.
  EXPECT_EQ(ui_->GetAvatarCustomizer().CurrentAvatarData()->Hat, "cht10001__");
}

// Provides skins for two hat items, so that one request can replace another, and builds an icon
// for the hat category.
class AvatarIconTest : public LoaderFixture {
 protected:
  AvatarIconTest() {
    Provide("cht10001__", 8);
    Provide("cht10002__", 8);
    icon_ = AvatarTemplates::BuildIcon(lv::engine::GameObject::Create("Icon"), lv::engine::skeleton::SkeletonData::Parse(TemplateJson()),
                                       Lumaville::CategoryData(Lumaville::ItemCategory::avatar, Lumaville::ItemType::costume, ItemSubtype::hat));
  }
  AvatarIconManager* icon_ = nullptr;
};

// The counter follows which requests run their finish: the first makes it 1, the second is
// replaced and adds nothing, the third makes it 2, and the id that does not parse leaves it at 2.
TEST_F(AvatarIconTest, AnIconShowsItsItemAfterAFrameAndANewerRequestGivesTheFirstSkinBack) {
  int finished = 0;
  auto first = icon_->AddQueueReplaceItemAvatar("cht10001__", {}, [&] { ++finished; });
  EXPECT_FALSE(icon_->SkeletonGraphic()->enabled()) << "hidden while it loads";
  ASSERT_TRUE(RunUntilCompleted(first));
  EXPECT_EQ(finished, 1);
  ASSERT_NE(icon_->skin(), nullptr);
  // Kept to compare with the skin shown at the end of the second round.
  const auto firstSkin = icon_->skin()->Skin;
  EXPECT_TRUE(icon_->SkeletonGraphic()->enabled());
  EXPECT_EQ(icon_->Skeleton()->skin(), icon_->skin()->Skin);

  auto second = icon_->AddQueueReplaceItemAvatar("cht10002__", {}, [&] { ++finished; });
  // Asked for before the second request gets a frame, so the second is replaced while it is still
  // waiting.
  auto third = icon_->AddQueueReplaceItemAvatar("cht10001__", {}, [&] { ++finished; });
  ASSERT_TRUE(RunUntilCompleted(third));
  ASSERT_TRUE(RunUntilCompleted(second));
  EXPECT_TRUE(second.IsCanceled()) << "a replaced request ends without its finish";
  EXPECT_EQ(finished, 2);
  ASSERT_NE(icon_->skin(), nullptr);
  // The third request names the same item as the first, yet its skin is a different object: the
  // first was given back and not kept for reuse.
  EXPECT_NE(icon_->skin()->Skin, firstSkin) << "one borrowed skin: the latest";

  auto bad = icon_->AddQueueReplaceItemAvatar("cht", {}, [&] { ++finished; });
  EXPECT_TRUE(bad.IsCompleted());
  EXPECT_EQ(finished, 2);
  EXPECT_NE(icon_->skin(), nullptr) << "an id that does not parse leaves the icon as it was";
}

// Disabling is the moment at which the skin is given back or kept. The icon is therefore switched
// on again before the flag is cleared, so that the second disabling takes the other branch.
TEST_F(AvatarIconTest, DisablingAShownIconGivesItsSkinBackUnlessItIsKept) {
  auto shown = icon_->AddQueueReplaceItemAvatar("cht10001__", {}, nullptr);
  ASSERT_TRUE(RunUntilCompleted(shown));
  icon_->SetKeepAvatarWhenDisable(true);
  icon_->gameObject()->SetActive(false);
  EXPECT_NE(icon_->skin(), nullptr);
  icon_->gameObject()->SetActive(true);
  icon_->SetKeepAvatarWhenDisable(false);
  icon_->gameObject()->SetActive(false);
  EXPECT_EQ(icon_->skin(), nullptr);
  // The id and the running flag are cleared together with the skin, so the icon holds no trace of
  // its item.
  EXPECT_EQ(icon_->itemId, "");
  EXPECT_FALSE(icon_->isExecute);
}

// Disabling clears the item id even when no skin is shown yet, but the load already under way goes
// on. It ends normally and marks the icon as executed.
TEST_F(AvatarIconTest, DisablingAnIconWhoseFirstSkinIsLoadingCancelsNothing) {
  auto loading = icon_->AddQueueReplaceItemAvatar("cht10001__", {}, nullptr);
  icon_->gameObject()->SetActive(false);
  EXPECT_EQ(icon_->itemId, "");
  icon_->gameObject()->SetActive(true);
  ASSERT_TRUE(RunUntilCompleted(loading));
  EXPECT_FALSE(loading.IsCanceled());
  EXPECT_TRUE(icon_->isExecute);
}

TEST_F(AvatarIconTest, TheStillPictureShowsTheLaterOfTwoRecordsAndGivesBothBack) {
  Provide("csh10001__", 8);
  auto* go = lv::engine::GameObject::Create("Picture");
  auto* picture = go->AddComponent<AvatarCharacterIconUI>();
  picture->image = lv::engine::GameObject::Create("Image", go->transform())->AddComponent<lv::engine::ui::RawImage>();
  picture->loading = lv::engine::GameObject::Create("Loading", go->transform());
  const Lumaville::AvatarDataV2 a = Wearing("csh10001__");
  Lumaville::AvatarDataV2 b = a;
  // A different hat makes b a record of its own, so the loader counts two separate borrows.
  b.Hat = "cht10001__";
  picture->Apply(a);
  EXPECT_TRUE(picture->loading->activeSelf());
  // Applied with no frame in between, so the picture for a is still on its way when b is asked
  // for.
  picture->Apply(b);
  ASSERT_TRUE(TickUntil([&] { return picture->shownTexture() != nullptr && !picture->loading->activeSelf(); }));
  // Thirty more frames leave time for a picture of the earlier record that arrives late, before
  // the shown texture is read.
  Ticks(30);
  auto shown = picture->shownTexture();
  EXPECT_EQ(picture->image->textureObject().get(), shown) << "the canvas draws the still picture itself";
  picture->Clear();
  EXPECT_EQ(picture->image->texture(), "");
  EXPECT_EQ(picture->image->textureObject(), nullptr);
  EXPECT_FALSE(picture->image->enabled());
  // Returning a record that is not borrowed throws. Each record was borrowed once, so a throw for
  // both shows that neither borrow is still open.
  EXPECT_THROW(loader_->ReturnStaticIcon(a), std::exception) << "the first borrow was given back already";
  EXPECT_THROW(loader_->ReturnStaticIcon(b), std::exception) << "the second borrow was given back already";
  (void)shown;
}

// A picture destroyed while its still icon renders (a game's HUD closed at once) touches nothing of
// its own when the icon comes, and the borrow goes back.
TEST_F(AvatarIconTest, APictureDestroyedWhileItsIconRendersGivesTheBorrowBack) {
  Provide("csh10001__", 8);
  auto* go = lv::engine::GameObject::Create("Picture");
  auto* picture = go->AddComponent<AvatarCharacterIconUI>();
  picture->image = lv::engine::GameObject::Create("Image", go->transform())->AddComponent<lv::engine::ui::RawImage>();
  const Lumaville::AvatarDataV2 a = Wearing("csh10001__");
  picture->Apply(a);
  // No frame has run since Apply, so the picture goes while its icon is still pending. From here
  // on picture points to a destroyed object, and the test asks just the loader.
  lv::engine::GameObject::DestroyImmediate(go);
  Ticks(60);
  EXPECT_THROW(loader_->ReturnStaticIcon(a), std::exception) << "the borrow was given back already";
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
