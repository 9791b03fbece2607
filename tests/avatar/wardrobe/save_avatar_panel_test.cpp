// The save-avatar panel on the embedded world's content: the capture avatar in the player's look
// under the capture camera with the first frame in front of it (each frame the content's picture),
// the frames cycled both ways, the
// still picture's target given back at the next capture and at closing (with the camera's own),
// and the gallery save refused and granted.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "avatar/emotes/emote_fixture.hpp"
#include "avatar/emotes/emotional_panel.hpp"
#include "avatar/wardrobe/save_avatar_panel.hpp"
#include "core/export_file.hpp"
#include "core/photo_sprite.hpp"
#include "engine/camera.hpp"
#include "engine/gallery.hpp"
#include "engine/renderer.hpp"
#include "engine/texture.hpp"
#include "engine/ui/raw_image.hpp"
#include "tests/support/game/test_texts.hpp"
#include "ui_state/navigator_state.hpp"
#include "core/texture_by_camera.hpp"

namespace Lumaville::test {
namespace {

using ActionEmotion::EmotionMenuType;
using lv::engine::Vector2;
using lv::engine::Vector3;

// Opens the panel directly, without the navigator, on top of the emote fixture's world. Gallery,
// capture camera, render textures, clock and texts are process-wide, so they are reset around each
// test; otherwise the counts and file names checked below would depend on the tests run before.
class SaveAvatarPanelTest : public EmoteFixture {
 protected:
  void SetUp() override {
    EmoteFixture::SetUp();
    lv::engine::RenderTexture::ResetForTests();
    lv::engine::NativeGallery::ResetForTests();
    TextureByCamera::ResetForTests();
    // The saved file's name carries this time in milliseconds, so a fixed clock makes it
    // predictable: Lumaville_1700000000000.png.
    ExportFile::SetClockForTests([] { return std::int64_t{1700000000000}; });
    lv::test::UseTexts({{"popup_permission_required", "Allow the photos to save the picture"},
                        {"popup_save_success", "Saved"},
                        {"ok", "OK"}});
    SaveAvatarPanel::RegisterTemplate();
  }
  void TearDown() override {
    // The panel goes first, while the camera, gallery and world state it works with still stand.
    // The render textures are reset last, after the base fixture has taken its world down.
    if (saveObject) lv::engine::Object::DestroyImmediate(saveObject);
    TextureByCamera::ResetForTests();
    ExportFile::SetClockForTests(nullptr);
    lv::engine::NativeGallery::ResetForTests();
    NavigatorState::ResetForTests();
    LocalizationSystem::ResetForTests();
    EmoteFixture::TearDown();
    lv::engine::RenderTexture::ResetForTests();
  }

  // The panel opened, its capture scene built.
  SaveAvatarPanel& Open() {
    // Keeping the object in the fixture lets TearDown destroy it even when an assertion ends the
    // test early. A test that opens twice has to destroy the first object itself, because this
    // line overwrites the pointer.
    saveObject = SaveAvatarPanel::BuildTemplate();
    SaveAvatarPanel& panel = *saveObject->GetComponent<SaveAvatarPanel>();
    panel.WhenOpen();
    // The capture scene is not there right after WhenOpen, so it is waited for. EXPECT is used
    // because gtest's ASSERT macros return without a value and cannot stand in a function that
    // returns a reference; callers that need the camera check it again.
    EXPECT_TRUE(Until([&panel] { return panel.renderCamera.Get() != nullptr; })) << "the capture scene";
    return panel;
  }
  // Gives "(none)" for a missing renderer or sprite, so that a failed comparison prints a readable
  // name instead of reading through null.
  static std::string ShownFrame(const SaveAvatarPanel& panel) {
    const lv::engine::SpriteRenderer* frame = panel.frame.Get();
    return frame != nullptr && frame->sprite ? frame->sprite->name : "(none)";
  }

  // Owned by the fixture while not null: whoever destroys the object earlier must set this back to
  // null, or TearDown would destroy it a second time.
  lv::engine::GameObject* saveObject = nullptr;
};

TEST_F(SaveAvatarPanelTest, OpeningPutsTheCaptureAvatarInThePlayersLookUnderTheCameraWithTheFirstFrame) {
  // The look is set before opening and holds a hat, so the comparison further down is made with a
  // look that is not empty.
  auto look = std::make_shared<AvatarData>();
  look->costumes.Set(ItemSubtype::hat, "cht00001__");
  PlayerData::AvatarData = look;
  SaveAvatarPanel& panel = Open();
  lv::engine::Camera* camera = panel.renderCamera.Get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera, TextureByCamera::ContinuousCamera());
  EXPECT_EQ(camera->orthographicSize(), 9);
  ASSERT_NE(camera->targetTexture(), nullptr);
  EXPECT_EQ(camera->targetTexture()->width(), 1080);
  EXPECT_EQ(camera->targetTexture()->height(), 1920);
  EXPECT_EQ(panel.editRawImage->textureObject(), camera->targetTexture()) << "the edit view shows the live picture";

  // The panel keeps only the general AvatarFigure, while the character link and the current look
  // are read here through CharacterAnimator, hence the cast.
  auto* avatar = dynamic_cast<CharacterAnimator*>(panel.characterAnimator.Get());
  ASSERT_NE(avatar, nullptr) << "the world's animator, on no character";
  EXPECT_EQ(avatar->transform()->parent(), camera->transform());
  EXPECT_EQ(avatar->transform()->localPosition(), Vector3(-0.25f, -6.1f, 1));
  EXPECT_EQ(avatar->transform()->localScale(), Vector3(2.2f, 2.2f, 2.2f));
  EXPECT_EQ(avatar->GetPlayerCharacter(), nullptr) << "the capture avatar belongs to no world character";
  ASSERT_TRUE(avatar->CurrentAvatarData().has_value());
  // Both sides are brought into the AvatarDataV2 form first, so the looks are compared in one
  // representation.
  EXPECT_EQ(AvatarDataV2::From(*avatar->CurrentAvatarData()), AvatarDataV2::From(*PlayerData::AvatarData));

  ASSERT_EQ(panel.frameList.size(), 4u) << "the four frames of the content";
  EXPECT_EQ(ShownFrame(panel), "frame_avatar/frame_avatar_01.png");
  lv::engine::SpriteRenderer* frame = panel.frame.Get();
  EXPECT_EQ(frame->gameObject()->name(), "frame");
  EXPECT_EQ(frame->drawMode, lv::engine::SpriteDrawMode::Sliced);
  // The same shape as the target at 100 pixels to the unit: 1080 / 100 is 10.8 and 1920 / 100 is
  // 19.2.
  EXPECT_EQ(frame->size(), Vector2(10.8f, 19.2f)) << "over the whole picture";
  EXPECT_EQ(frame->transform()->parent(), camera->transform());
  EXPECT_EQ(frame->transform()->localPosition(), Vector3(0, 0, 2));
  // Each frame is the content's picture: a band of its own colour round the edge and a clear middle
  // where the avatar stands.
  std::set<std::uint32_t> bands;
  for (const PhotoSprite& sprite : panel.frameList) {
    ASSERT_TRUE(sprite && sprite->texture());
    SCOPED_TRACE(sprite->name);
    const lv::engine::Texture2D& picture = *sprite->texture();
    const std::vector<lv::engine::Color32> pixels = picture.GetPixels32();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(picture.width() * picture.height()));
    // Pixels lie row by row, so (x, y) is at y * width + x; the size check above keeps the two
    // probes below inside the vector.
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * picture.width() + x)]; };
    const lv::engine::Color32 edge = at(0, picture.height() / 2);
    EXPECT_EQ(edge.a, 255) << "no band at the edge";
    EXPECT_EQ(at(picture.width() / 2, picture.height() / 2).a, 0) << "the middle is covered";
    // Packs the colour into 24 bits, red highest: (255, 0, 128) becomes 0xFF0080. Two frames with
    // the same band colour collapse into one set entry, and the count after the loop falls below
    // four.
    bands.insert((std::uint32_t{edge.r} << 16) | (std::uint32_t{edge.g} << 8) | edge.b);
  }
  EXPECT_EQ(bands.size(), 4u) << "frames alike";
}

TEST_F(SaveAvatarPanelTest, TheFrameButtonsCycleTheFourFramesBothWays) {
  struct Case {
    const char* button;
    std::vector<std::string> shown;
  };
  // Five clicks over four frames go once past the wrap: 02, 03, 04, 01 and 02 again. Both buttons
  // show the same sequence from a fresh panel; what tells the directions apart is the counter,
  // which ends at -5 for left and at 5 for right.
  for (const Case& c : {Case{"left", {"02", "03", "04", "01", "02"}}, Case{"right", {"02", "03", "04", "01", "02"}}}) {
    SaveAvatarPanel& panel = Open();
    lv::engine::ui::Button* button = std::string(c.button) == "left" ? panel.leftFrameButton.Get() : panel.rightFrameButton.Get();
    std::vector<std::string> shown;
    for (std::size_t n = 0; n < c.shown.size(); ++n) {
      button->onClick.Invoke();
      shown.push_back(ShownFrame(panel));
    }
    std::vector<std::string> expected;
    for (const std::string& id : c.shown) expected.push_back("frame_avatar/frame_avatar_" + id + ".png");
    EXPECT_EQ(shown, expected) << c.button;
    EXPECT_EQ(panel.currentFrame, std::string(c.button) == "left" ? -5 : 5);
    panel.WhenClose();
    // Each direction needs a new panel with its counter at the start. The old one is closed,
    // destroyed and forgotten before the next Open, and the pointer is cleared so that TearDown
    // leaves it alone.
    lv::engine::Object::DestroyImmediate(saveObject);
    saveObject = nullptr;
    Tick();
  }
}

TEST_F(SaveAvatarPanelTest, ACaptureShowsAStillCopyAndGivesTheEarlierCopyBackAndClosingGivesEveryTargetBack) {
  SaveAvatarPanel& panel = Open();
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 1) << "the camera's live target";
  panel.cameraButton->onClick.Invoke();
  EXPECT_FALSE(panel.editPopup->activeSelf());
  EXPECT_TRUE(panel.savePopup->activeSelf());
  // The test holds its own reference to the first copy across the second capture. The in-use count
  // still stays at two there, so it follows what was given back to the pool, not who still holds a
  // pointer; a copy not given back would make it three.
  const std::shared_ptr<lv::engine::RenderTexture> first = panel.renderTexture;
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, panel.renderCamera->targetTexture()) << "a copy, not the live target";
  EXPECT_EQ(first->width(), 1080);
  EXPECT_EQ(first->height(), 1920);
  EXPECT_EQ(panel.saveRawImage->textureObject(), first);
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 2);

  panel.cameraButton->onClick.Invoke();
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 2) << "the earlier copy went back at the new capture";
  EXPECT_EQ(panel.saveRawImage->textureObject(), panel.renderTexture);

  // These handles are copied before closing because the test is about them turning empty: they
  // become false once their objects are destroyed, which is looked at after a tick.
  lv::engine::Ref<lv::engine::Camera> camera = panel.renderCamera;
  lv::engine::Ref<AvatarFigure> avatar = panel.characterAnimator;
  panel.WhenClose();
  Tick();
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 0) << "closing gives the copy and the live target back";
  EXPECT_EQ(panel.renderTexture, nullptr);
  EXPECT_FALSE(camera) << "the capture camera's object is gone";
  EXPECT_FALSE(avatar) << "and the capture avatar under it";
}

TEST_F(SaveAvatarPanelTest, ARefusedGalleryShowsThePermissionMessageAndSavesNothing) {
  // The answer is set before the save button asks for it. The refusal must leave no trace on disk,
  // so the test looks for the gallery folder itself and not just for a picture in it.
  lv::engine::NativeGallery::SetPermissionAnswer(lv::engine::GalleryPermission::Denied);
  SaveAvatarPanel& panel = Open();
  panel.cameraButton->onClick.Invoke();
  panel.saveButton->onClick.Invoke();
  ASSERT_TRUE(Until([] { return NavigatorState::IsPopupShowing(); }));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Allow the photos to save the picture");
  EXPECT_FALSE(std::filesystem::exists(lv::engine::NativeGallery::GalleryFolder()));
  EXPECT_TRUE(panel.savePopup->activeSelf()) << "the panel stays as it was";
}

TEST_F(SaveAvatarPanelTest, AGrantedGallerySavesTheCamerasPictureTwice) {
  SaveAvatarPanel& panel = Open();
  panel.cameraButton->onClick.Invoke();
  // No permission answer is set in this test: it relies on the reset in SetUp leaving the gallery
  // granted.
  const std::filesystem::path folder = lv::engine::NativeGallery::GalleryFolder() / "Lumaville";
  panel.saveButton->onClick.Invoke();
  ASSERT_TRUE(Until([&folder] { return std::filesystem::exists(folder / "Lumaville_1700000000000.png"); }));
  // One millisecond later is enough for a new name. With the clock unchanged, the second wait
  // would look for a name that the first save had already written and would prove nothing.
  ExportFile::SetClockForTests([] { return std::int64_t{1700000000001}; });
  panel.saveButton->onClick.Invoke();
  ASSERT_TRUE(Until([&folder] { return std::filesystem::exists(folder / "Lumaville_1700000000001.png"); }))
      << "a second save writes a second file";
  // The two left are the camera's live target and the still copy; a target kept by either save
  // would raise the count.
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 2) << "the save's own target went back";
}

TEST_F(SaveAvatarPanelTest, TheEmotePanelInsideTheScreenPosesTheCaptureAvatarAndClosingHidesIt) {
  SaveAvatarPanel& panel = Open();
  EmotionalPanel* emotes = panel.emotionalPanel.Get();
  ASSERT_NE(emotes, nullptr);
  EXPECT_FALSE(emotes->gameObject()->activeSelf());
  panel.emotionButton->onClick.Invoke();
  EXPECT_TRUE(emotes->gameObject()->activeSelf());
  // The local reference hides the fixture's member of the same name, so this-> is needed. The
  // member is pointed at the emote panel inside the screen because the fixture's emote helpers are
  // used on it next.
  this->panel = emotes;
  emotes->ShowItemByType(EmotionMenuType::Action);
  // The item id ends in two underscores, while the animation it starts is named without them:
  // eca00002__ plays eca00002.
  Tap("eca00002__");
  Settle();
  EXPECT_EQ(panel.characterAnimator->GetAvatarManager()->CurrentAnimationName(), "eca00002")
      << "the action plays on the capture avatar";
  EXPECT_TRUE(Emotes().empty()) << "nothing is sent to the other players";
  EXPECT_NE(Playing(me), "eca00002");
  ASSERT_NE(emotes->closeButton, nullptr);
  ASSERT_TRUE(emotes->closeButton->Click());
  EXPECT_FALSE(emotes->gameObject()->activeSelf()) << "its close hides it inside the screen";
  EXPECT_EQ(saveObject->GetComponent<SaveAvatarPanel>(), &panel) << "the screen stays";
  // Cleared before TearDown, which destroys the screen with this emote panel inside it before the
  // base fixture's own TearDown runs.
  this->panel = nullptr;
}

}  // namespace
}  // namespace Lumaville::test
