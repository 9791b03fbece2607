// The photo mode opened through the navigator against the world: a capture shown through the
// off-screen camera at 900 units, its render target given back at the next capture and at the
// close, the names shown again, the selfie points and spots, the frames and stickers of a new
// player, the stickers copied onto the picture, and saving with the gallery's permission refused
// and granted.
#include "world/photo/camera_mode.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/main_game_message.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/rect_transform.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/tags.hpp"
#include "minigame/gathering_spot.hpp"
#include "minigame/selfie_controller.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "services/gameserver/local_server.hpp"
#include "minigame/minigame_furniture.hpp"
#include "tests/world/photo/photo_fixture.hpp"
#include "world/world_town.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector2;
using lv::engine::Vector3;

// A square sprite made in memory, without loading an asset. The tests tell sprites apart by the
// name, so a frame's name is its asset key.
PhotoSprite MakeSprite(const std::string& name, int size = 100) {
  auto texture = std::make_shared<lv::engine::Texture2D>(size, size);
  PhotoSprite sprite = lv::engine::Sprite::Create(
      texture, lv::engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), {0.5f, 0.5f});
  sprite->name = name;
  return sprite;
}

// The rectangle's corners on the screen.
lv::engine::Rect ScreenRect(const lv::engine::Transform* transform) {
  // The corners go round the rectangle, so 0 and 2 are opposite: the lower left and the upper
  // right. The transform has to be a RectTransform, as the cast gives null for any other.
  lv::engine::Vector3 corners[4];
  lv::engine::ui::RectTransformUtility::GetWorldCorners(dynamic_cast<const lv::engine::RectTransform*>(transform),
                                                        corners);
  return lv::engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

// The photo mode's selfie spots are the minigame's, as the composition root hands them.
class CameraModeTest : public test::PhotoFixture {
 protected:
  // The hook sits on the shared WorldTown, so it is set before a test opens the panel and cleared
  // again afterwards. Left in place, it would reach tests that do not expect selfies.
  CameraModeTest() { WorldTown::Own().photoSelfies = &SelfieController::Make; }
  ~CameraModeTest() override { WorldTown::Own().photoSelfies = nullptr; }
};

TEST_F(CameraModeTest, ACaptureShowsTheScreenThroughTheOffScreenCameraNineHundredUnitsHigh) {
  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::CameraMode);
  int captures = 0;
  auto listening = CameraMode::OnCapturePhoto().Add([&captures] { ++captures; });
  // The press does its work in two steps. It hides the controls and raises the event at once, but
  // the picture is taken at the end of the frame, so the checks before the Tick find no camera
  // yet.
  panel->captureScreenButton->onClick.Invoke();
  EXPECT_FALSE(panel->cameraUI->activeSelf()) << "the controls are hidden for the picture";
  EXPECT_FALSE(panel->closePhotoFrameUIButton->gameObject()->activeSelf()) << "so is the close cross";
  EXPECT_EQ(captures, 1);
  EXPECT_EQ(panel->renderCamera, nullptr) << "the picture waits for the end of the frame";
  Tick();
  lv::engine::Camera* camera = panel->renderCamera.Get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject()->name(), "checkContinuousCameara");
  EXPECT_EQ(camera->transform()->position(), Vector3(0, -9999, 0));
  EXPECT_EQ(camera->depth(), -10);
  EXPECT_TRUE(camera->orthographic());
  // The orthographic size is half the visible height. 1080 pixels at 0.01 units are 10.8, and with
  // the border of 0.8 that makes 11.6, so 5.8.
  EXPECT_FLOAT_EQ(camera->orthographicSize(), (1080 * 0.01f + 0.8f) * 0.5f) << "the picture and its border in height";
  EXPECT_EQ(camera->clearFlags(), lv::engine::CameraClearFlags::Depth);
  const std::shared_ptr<lv::engine::RenderTexture>& target = camera->targetTexture();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->width(), 1920);
  EXPECT_EQ(target->height(), 1080);
  EXPECT_EQ(target->depth(), 32);
  // Compares the objects themselves: the picture on the screen is the target the camera draws
  // into, not a copy.
  EXPECT_EQ(panel->rawImage->textureObject(), target) << "the raw image shows the camera's target";

  EXPECT_EQ(panel->photoFrame->sizeDelta(), Vector2(1600, 900));
  // How much the 1080-pixel picture shrinks to stand 900 high on the screen, about 0.83.
  EXPECT_FLOAT_EQ(panel->ratio, 900.0f / 1080);
  RenderObject* object = panel->renderPhotoCameraMode.renderObject.Get();
  ASSERT_NE(object, nullptr);
  // The same shown height over 1160, the picture with its border of 80 pixels, about 0.78. The
  // saving test divides by this ratio to carry sticker positions over to the picture.
  EXPECT_FLOAT_EQ(object->ratio, 900.0f / 1160);
  EXPECT_EQ(object->transform()->parent(), camera->transform());
  EXPECT_EQ(object->transform()->localPosition(), Vector3(0, 0, 1));
  EXPECT_EQ(object->photoRenderer->size(), Vector2(19.2f, 10.8f));
  // The frame sprite is 0.8 units larger than the photo in both directions, so it covers the
  // border as well.
  EXPECT_EQ(object->frameRenderer->size(), Vector2(20.0f, 11.6f));
  EXPECT_FALSE(object->frameRenderer->enabled) << "no frame chosen: nothing drawn over the photo";
  EXPECT_TRUE(panel->photoFrame->gameObject()->activeSelf());
  EXPECT_TRUE(panel->photoUI->activeSelf());
  EXPECT_TRUE(panel->closePhotoFrameUIButton->gameObject()->activeSelf());
  // The photo stands in the middle of the screen, and none of its buttons over it (the panel at
  // the size the navigator's canvas gives it, the reference screen's).
  panel->popup->SetSizeDelta({1920, 1080});
  // Both rectangles are read after the panel has been resized, since the layout follows its size.
  const lv::engine::Rect frame = ScreenRect(panel->photoFrame.Get());
  const lv::engine::Rect screen = ScreenRect(panel->popup);
  EXPECT_NEAR(frame.center().x, screen.center().x, 1.0f);
  EXPECT_NEAR(frame.center().y, screen.center().y, 1.0f);
  // On a mat a border wider than the photo, drawn under it.
  const lv::engine::Transform* mat = panel->popup->Find("PhotoMat");
  ASSERT_NE(mat, nullptr);
  EXPECT_TRUE(mat->gameObject()->activeSelf());
  const lv::engine::Rect matBox = ScreenRect(mat);
  EXPECT_GT(matBox.width, frame.width);
  EXPECT_GT(matBox.height, frame.height);
  EXPECT_NEAR(matBox.center().x, frame.center().x, 1.0f);
  EXPECT_LT(mat->GetSiblingIndex(), panel->photoFrame->GetSiblingIndex());
  // Each button has to keep off the photo and stay within the left and right edges of the screen.
  for (lv::engine::ui::Button* button :
       {panel->saveImageButton.Get(), panel->cameraModeFrame.frameButton.Get(),
        panel->cameraModeSticker.stickerButton.Get(), panel->closePhotoFrameUIButton.Get()}) {
    SCOPED_TRACE(button->gameObject()->name());
    const lv::engine::Rect box = ScreenRect(button->transform());
    EXPECT_FALSE(box.Overlaps(frame));
    EXPECT_GE(box.xMin(), screen.xMin());
    EXPECT_LE(box.xMax(), screen.xMax());
  }
}

TEST_F(CameraModeTest, TheSelfiePointsComeFromTheConfigurationAndAPhotoAsksForTheActiveSpots) {
  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  // The panel holds its selfies without knowing the minigame's type, and Of leads back to the
  // controller. It would have nothing to find without the hook set in the constructor.
  SelfieController* selfies = SelfieController::Of(panel->selfies.get());
  ASSERT_NE(selfies, nullptr);
  // Taken from the configuration and not written as a number, so the test follows a changed limit.
  // It may be 0, hence the condition further down.
  const int cap = Config::MaxSelfie();
  EXPECT_EQ(selfies->selfiePoints.maxSelfiePointCap, cap);
  EXPECT_EQ(selfies->selfiePoints.CurrentSelfiePoint(), cap) << "a new player has claimed nothing";
  // The list is filled by the check that a photo starts, so it is empty before the first one.
  EXPECT_TRUE(SelfieArea::ActiveSelfieFurnitureIds().empty());
  {
    // The world's open transaction holds the check (sent from a worker) while the overlay is looked
    // at, whatever the machine's load.
    lv::services::gameserver::LocalServer::Transaction hold(server);
    Capture(*panel);
    EXPECT_TRUE(NavigatorState::IsClearOverlayShown()) << "the check runs behind the clear overlay";
    // Ends the transaction, after which the waiting check can go on.
    hold.Commit();
  }
  // The overlay's disappearance marks the end of the check. It is waited for in real time because
  // the answer comes from a worker.
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  // With a limit of 0 there is no point to claim, so the results of the check are left alone.
  if (cap > 0) {
    EXPECT_EQ(SelfieArea::ActiveSelfieFurnitureIds().size(), 3u) << "the town's selfie points, active every hour";
    EXPECT_TRUE(selfies->LastClaim().claimed.empty()) << "none is in view in the own room";
  }
}

// With two points left and the town's three active points in view, a photo claims the first two
// in the order they came into view; the world pays them and the points text follows.
TEST_F(CameraModeTest, APhotoClaimsTheActiveUnclaimedSpotsInViewUpToThePointsLeft) {
  const int cap = Config::MaxSelfie();
  ASSERT_GE(cap, 2);
  {
    // Writes claims straight into the server's record until two points are left. With a limit of
    // 10 these would be earlier-0 to earlier-7. A limit under 2 would leave no room for that,
    // hence the assertion above.
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    boost::json::array claimed;
    for (int i = 0; i < cap - 2; ++i) claimed.emplace_back("earlier-" + std::to_string(i));
    Server::ObjectMember(info, "rewardCount")["selfieUid"] = std::move(claimed);
    records.Write(session.UserId, info);
  }
  // The client's copy is older than the record just written, so it has to be read again before the
  // panel counts the points.
  LoadPlayer();
  // Whether a spot is in view depends on a main camera, so the test makes one. It shows 5 units
  // above and below the origin, and the three pieces stand at x -2, 0 and 2 in front of it.
  auto* camera = lv::engine::GameObject::Create("world camera")->AddComponent<lv::engine::Camera>();
  camera->gameObject()->SetTag(lv::engine::Tags::MainCamera);
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  camera->transform()->SetPosition({0, 0, -10});
  SelfieFurniture setUp(nullptr, false);
  std::vector<SelfieSpot*> spots;
  // The ids are deliberately out of order, 3 then 1 then 2, so the claim can be told apart from
  // one that goes by id.
  for (const auto& [uid, x] : {std::pair{"5e1f1e10-0000-4000-8000-000000000003", -2.0f},
                               std::pair{"5e1f1e10-0000-4000-8000-000000000001", 0.0f},
                               std::pair{"5e1f1e10-0000-4000-8000-000000000002", 2.0f}}) {
    auto* piece = lv::engine::GameObject::Create(uid)->AddComponent<BaseFurnitureObject>();
    piece->UniqueId = uid;
    piece->ItemId = "foe00016__";
    piece->transform()->SetPosition({x, 0, 0});
    setUp.SetupSelfieFurniture(*piece, "selfie_01", 2);
    spots.push_back(piece->GetComponentInChildren<SelfieSpot>(true));
    ASSERT_NE(spots.back(), nullptr);
    // Each piece gets its frames before the next one is made, so the spots come into view one at a
    // time and their order is known.
    Tick();
    Tick();
  }
  ASSERT_EQ(SelfieSpot::VisibleObjecList().size(), 3u);
  EXPECT_EQ(SelfieSpot::VisibleObjecList()[0].Get(), spots[0]) << "in the order they came into view";

  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  SelfieController* selfies = SelfieController::Of(panel->selfies.get());
  ASSERT_NE(selfies, nullptr);
  // The limit less the limit - 2 claims written above.
  EXPECT_EQ(selfies->selfiePoints.CurrentSelfiePoint(), 2);
  Capture(*panel);
  // Waits for the count of ended claims, as the request is answered later than the frame that took
  // the photo.
  ASSERT_TRUE(TickUntilReal([selfies] { return selfies->EndedClaims() == 1; }));
  const SelfieController::ClaimRecord& claim = selfies->LastClaim();
  // The first two in order of appearance, 3 and 1. Spot 2 is in view and active too, but the
  // points have run out.
  EXPECT_EQ(claim.claimed, (std::vector<std::string>{"5e1f1e10-0000-4000-8000-000000000003",
                                                     "5e1f1e10-0000-4000-8000-000000000001"}));
  EXPECT_TRUE(claim.answered);
  EXPECT_FALSE(claim.rewards.empty());
  EXPECT_EQ(selfies->SpotId(), "selfie_01");
  EXPECT_EQ(selfies->selfiePoints.CurrentSelfiePoint(), 0) << "the answer's claimed list";
  ASSERT_TRUE(PlayerData::RewardCount() && PlayerData::RewardCount()->SelfieUid);
  // The two new claims on top of the earlier ones bring the list exactly to the limit.
  EXPECT_EQ(PlayerData::RewardCount()->SelfieUid->size(), static_cast<std::size_t>(cap));

  // No point left: the next photo sends nothing.
  Capture(*panel);
  // The count also rises for a photo that claims nothing, so it can be waited for here as well.
  ASSERT_TRUE(TickUntilReal([selfies] { return selfies->EndedClaims() == 2; }));
  EXPECT_TRUE(selfies->LastClaim().claimed.empty());
  // The list of visible spots is static, so the pieces are destroyed at once. A spot left in it
  // would be claimed by a photo in a later test.
  for (SelfieSpot* spot : spots) lv::engine::Object::DestroyImmediate(spot->RefFurniture->gameObject());
  EXPECT_TRUE(SelfieSpot::VisibleObjecList().empty());
  lv::engine::Object::DestroyImmediate(camera->gameObject());
}

TEST_F(CameraModeTest, ANewCaptureAndTheCloseGiveTheEarlierRenderTargetBack) {
  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  Capture(*panel);
  // Holding the pointer keeps the first target alive, so the comparison below cannot meet a new
  // target at the same address.
  const std::shared_ptr<lv::engine::RenderTexture> first = TextureByCamera::CurrentRenderTexture();
  // A Ref compares equal to null once its object is destroyed, which is how the test sees that the
  // earlier picture is gone.
  const lv::engine::Ref<RenderObject> firstObject = panel->renderPhotoCameraMode.renderObject;
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 1);
  // Calls the handler directly, since the capture controls are hidden while a photo is shown.
  panel->OnClickCapture();
  Tick();
  Tick();
  EXPECT_NE(TextureByCamera::CurrentRenderTexture(), first);
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 1) << "one target in use, whatever the captures";
  EXPECT_EQ(firstObject, nullptr) << "the earlier picture object is gone";
  EXPECT_NE(panel->renderPhotoCameraMode.renderObject, nullptr);

  panel->closePhotoFrameUIButton->onClick.Invoke();
  ASSERT_TRUE(Closed());
  Tick();
  // From one target in use to none: the close has to give back the last one, as no further capture
  // will.
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 0);
  EXPECT_EQ(TextureByCamera::ContinuousCamera(), nullptr) << "the off-screen camera's object is destroyed";
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);
}

TEST_F(CameraModeTest, ClosingWhileTheNamesAreHiddenShowsThemAgain) {
  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  // The test supplies its own camera for the names, so their layer can be read from its mask.
  auto* uiCamera = lv::engine::GameObject::Create("UICamera")->AddComponent<lv::engine::Camera>();
  panel->uiCamera = uiCamera;
  const std::int32_t nameText = 1 << lv::engine::LayerMask::NameToLayer("NameText");
  panel->hideNameButton->onClick.Invoke();
  EXPECT_TRUE(panel->isHideName);
  // Just the bit of the NameText layer is looked at, since hiding the names must clear that one.
  EXPECT_EQ(uiCamera->cullingMask() & nameText, 0);
  panel->hideNameButton->onClick.Invoke();
  EXPECT_NE(uiCamera->cullingMask() & nameText, 0) << "a second press shows them";
  // The third press leaves the names hidden, and the panel closes in that state.
  panel->hideNameButton->onClick.Invoke();
  panel->OnClose();
  ASSERT_TRUE(Closed());
  // -1 has every bit set. Comparing the whole mask also catches a close that would alter another
  // layer.
  EXPECT_EQ(uiCamera->cullingMask(), -1) << "every layer shown again, nothing else changed";
}

TEST_F(CameraModeTest, TheFramePickerOffersTheUnlockedFramesOnceAndPutsTheChosenOneOnThePicture) {
  EXPECT_EQ(CameraModeFrame::GetFrameKeys(),
            (std::vector<std::string>{"frame/frame_photo_01.png", "frame/frame_photo_02.png", "frame/frame_photo_03.png"}))
      << "a new player's frames";
  // Replaces the unlocked list with one that tests each rule: a repeated frame_b, a sticker's id
  // among the frames, and b ahead of a, so a sorted result would fail.
  PlayerData::Activities()->Unlocked =
      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"frame_b", "ecs00001__", "frame_a", "frame_b"});
  EXPECT_EQ(CameraModeFrame::GetFrameKeys(), (std::vector<std::string>{"frame/frame_b.png", "frame/frame_a.png"}))
      << "frames only, in order, without repeats";

  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  Capture(*panel);
  std::vector<std::vector<std::string>> loads;
  // Replaces the asset loading, counts its calls and answers with a task that is already complete.
  // The picker is therefore filled as soon as the button is pressed, without a frame in between.
  panel->cameraModeFrame.loadFrameSprites = [&loads](std::vector<std::string> keys) {
    loads.push_back(keys);
    std::vector<PhotoSprite> sprites;
    for (const std::string& key : keys) sprites.push_back(MakeSprite(key));
    return lv::engine::FromResult(std::move(sprites));
  };
  CameraModeFrame& frames = panel->cameraModeFrame;
  // The picker takes the place of the button row, and its own close button swaps them back.
  frames.frameButton->onClick.Invoke();
  EXPECT_FALSE(frames.buttonPanelObject->activeSelf());
  EXPECT_TRUE(frames.panelObject->activeSelf());
  EXPECT_TRUE(frames.closeFrameButton->gameObject()->activeSelf());
  ASSERT_EQ(frames.FrameNodes().size(), 2u);
  EXPECT_EQ(frames.FrameNodes()[0]->image->sprite(), "frame/frame_b.png");
  frames.closeFrameButton->onClick.Invoke();
  EXPECT_TRUE(frames.buttonPanelObject->activeSelf());
  EXPECT_FALSE(frames.panelObject->activeSelf());
  frames.frameButton->onClick.Invoke();
  // One load and still two nodes: the second opening reuses what the first one made.
  EXPECT_EQ(loads.size(), 1u) << "a second opening does not load the frames again";
  EXPECT_EQ(frames.FrameNodes().size(), 2u);

  // Node 1 is frame_a, as the list kept the order b, a. The renderer is disabled until a frame is
  // chosen, so the choice has to enable it too.
  frames.FrameNodes()[1]->button->onClick.Invoke();
  EXPECT_EQ(panel->renderPhotoCameraMode.renderObject->frameRenderer->sprite->name, "frame/frame_a.png");
  EXPECT_TRUE(panel->renderPhotoCameraMode.renderObject->frameRenderer->enabled);
}

TEST_F(CameraModeTest, TheStickerPickerOffersTheOwnedStickersAndPlacesTheChosenOne) {
  EXPECT_EQ(CameraModeSticker::OwnedStickerIds(), (std::vector<std::string>{"ecs00001__", "ecs00002__", "ecs00003__"}))
      << "a new player's stickers";
  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  Capture(*panel);
  CameraModeSticker& stickers = panel->cameraModeSticker;
  stickers.stickerButton->onClick.Invoke();
  EXPECT_TRUE(stickers.panelObject->activeSelf());
  // An assertion, because the second node is used next.
  ASSERT_EQ(stickers.PickerNodes().size(), 3u);
  EXPECT_EQ(stickers.PickerNodes()[1]->image->sprite(), "Sticker[ecs00002__]") << "the item's icon";
  // Picking does several things at once: it places the sticker, selects it for editing, closes the
  // picker and takes away the buttons that would leave the photo.
  stickers.PickerNodes()[1]->button->onClick.Invoke();
  ASSERT_EQ(stickers.StickerDragList().size(), 1u);
  StickerEditTransform* placed = stickers.StickerDragList()[0].Get();
  EXPECT_EQ(placed->stickerImage->sprite(), "Sticker[ecs00002__]");
  EXPECT_EQ(stickers.currentSelectSticker, placed);
  EXPECT_FALSE(stickers.panelObject->activeSelf()) << "the picker closes";
  EXPECT_FALSE(panel->closePhotoFrameUIButton->gameObject()->activeSelf()) << "no close while a sticker is edited";
  EXPECT_FALSE(stickers.buttonPanelObject->activeSelf());
  EXPECT_EQ(placed->containerSize, Vector2(1600, 900)) << "the stickers lie over the shown picture";
  // Ending the edit brings back the close cross and the button row, while the sticker stays on the
  // picture.
  stickers.closeEditbutton->onClick.Invoke();
  EXPECT_TRUE(panel->closePhotoFrameUIButton->gameObject()->activeSelf());
  EXPECT_TRUE(stickers.buttonPanelObject->activeSelf());
  stickers.stickerButton->onClick.Invoke();
  // Still 3 and not 6, since a second opening must not add the buttons again.
  EXPECT_EQ(stickers.PickerNodes().size(), 3u) << "the buttons are made once";
}

TEST_F(CameraModeTest, SavingCopiesTheStickersFromTheLastPlacedToTheFirstSoTheLastLiesOnTop) {
  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  Capture(*panel);
  CameraModeSticker& stickers = panel->cameraModeSticker;
  // Placed directly and not through the picker, so each sticker has a name to follow into the
  // copy.
  for (const char* name : {"first", "second", "third"}) stickers.SelectSticker(MakeSprite(name));
  StickerEditTransform* first = stickers.StickerDragList()[0].Get();
  // Just the first sticker is moved, scaled and turned, so its copy can be checked value by value.
  // The scale step is added to 1, which makes the side 150 pixels, and the 15 degrees count twice.
  first->GetRectTransform()->SetAnchoredPosition({200, -100});
  first->SetScaleImage(0.5f);
  first->RotateImage(15);
  ASSERT_NO_THROW(Await(CameraMode::ApplyStickerToPhoto(lv::engine::Ref<CameraMode>(panel))));
  const RenderObject* object = panel->renderPhotoCameraMode.renderObject.Get();
  ASSERT_EQ(object->Stickers().size(), 3u);
  // Collects the names in the order of copying, which runs against the order of placing.
  std::vector<std::string> order;
  for (const auto& sticker : object->Stickers()) order.push_back(sticker->sprite->name);
  EXPECT_EQ(order, (std::vector<std::string>{"third", "second", "first"}));
  EXPECT_EQ(object->stickerCount, 3);
  // Leads from the shown size to the picture with its border: 200 / 0.776 is about 258 pixels, or
  // 2.58 units at 100 pixels each. The side of 150 becomes about 1.93 units.
  const float ratio = 900.0f / 1160;
  // Index 2 is the sticker placed first, as it is copied last.
  const lv::engine::SpriteRenderer* copied = object->Stickers()[2].Get();
  EXPECT_EQ(copied->transform()->localPosition(), Vector3(200 / ratio / 100, -100 / ratio / 100, 3))
      << "the first placed lies farthest from the camera";
  EXPECT_EQ(copied->size(), Vector2(150 / ratio * 0.01f, 150 / ratio * 0.01f));
  EXPECT_NEAR(copied->transform()->localEulerAngles().z, 30, 1e-3);
  // The depth is the sticker's place in the copying order, 1 to 3. The camera looks along z, so
  // the smallest depth is drawn on top.
  EXPECT_EQ(object->Stickers()[0]->transform()->localPosition().z, 1) << "the last placed lies nearest";
}

TEST_F(CameraModeTest, ARefusedGalleryShowsThePermissionMessageAndSavesNothing) {
  // Set before the save button is pressed, since the permission is asked for during the saving.
  lv::engine::NativeGallery::SetPermissionAnswer(lv::engine::GalleryPermission::Denied);
  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  Capture(*panel);
  panel->saveImageButton->onClick.Invoke();
  // The saving runs on after the press, so the popup is waited for.
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Allow the photos to save the picture");
  // Not even the folder may exist, so a refusal has to come before anything is written.
  EXPECT_FALSE(std::filesystem::exists(lv::engine::NativeGallery::GalleryFolder()));
  EXPECT_NE(SceneNavigator::Instance()->Record(Node::CameraMode).nodeObject, nullptr) << "the photo mode stays";
}

TEST_F(CameraModeTest, AGrantedGallerySavesThePictureAndClosesThePhotoMode) {
  CameraMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  Capture(*panel);
  // With a sticker on the photo the saving also has to go through copying it onto the picture.
  panel->cameraModeSticker.SelectSticker(MakeSprite("heart"));
  panel->saveImageButton->onClick.Invoke();
  // Nobody presses close here: the saving itself has to end the photo mode, and the file is looked
  // for after that.
  ASSERT_TRUE(Closed());
  const std::filesystem::path saved = lv::engine::NativeGallery::GalleryFolder() / "Lumaville" / "Lumaville_1700000000000.png";
  EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Saved");
  // The target is given back on this way out too, not just when the close cross is pressed.
  EXPECT_EQ(lv::engine::RenderTexture::temporaryInUseCount(), 0);
}

}  // namespace
}  // namespace Lumaville
