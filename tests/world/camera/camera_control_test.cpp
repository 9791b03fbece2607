// The follow camera and the segment's camera control: panning bounds from the safe area, pinch
// limits, panning with clamping and its re-anchoring, recentring on a walk, and the follow
// camera's binding to a segment and its resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/main_game_message.hpp"
#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/screen.hpp"
#include "engine/transform.hpp"
#include "support/engine_fixture.hpp"
#include "world/camera/camera_control.hpp"
#include "world/camera/camera_shake.hpp"
#include "world/camera_follow.hpp"
#include "world/characters/character.hpp"
#include "world/input/raycast_controller.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::Rect;
using lv::engine::Screen;
using lv::engine::Vector2;
using lv::engine::Vector3;

// A character as the camera sees it: a transform with move and stop notifications.
class TestCharacter : public Character {
 public:
  std::string CutsceneRefId() const override { return "test"; }
};

// One safe area size with the bound expected for it. The width and height are those of the safe
// area; the test makes the screen itself larger.
struct BoundCase {
  const char* name;
  int width;
  int height;
  float boundWidth;
};

class CameraControlBoundTest : public lv::test::EngineFixture, public ::testing::WithParamInterface<BoundCase> {
 protected:
  // Puts the safe area back by hand, since the engine fixture does not do it.
  void TearDown() override {
    // The safe area outlives the fixture: the whole screen again for the suites that follow.
    Screen::SetSafeArea(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    EngineFixture::TearDown();
  }
};

// The screen is 200 wider and 40 higher than the safe area, so the expected bounds come out only
// if the calculation reads the safe area and not the resolution.
TEST_P(CameraControlBoundTest, SafeAreaGivesTheHorizontalBounds) {
  const BoundCase& c = GetParam();
  Screen::SetResolution(c.width + 200, c.height + 40);
  Screen::SetSafeArea(Rect(100, 20, static_cast<float>(c.width), static_cast<float>(c.height)));
  GameObject* object = GameObject::Create("Segment");
  auto* control = object->AddComponent<CameraControl>();
  control->CalculateBound();
  EXPECT_NEAR(control->boundWidth, c.boundWidth, 1e-4);
  // The left and right bounds are one and a half times boundWidth on each side: 14.22222 gives
  // -21.33333 and 21.33333. The top and bottom are the same for every shape.
  EXPECT_NEAR(control->boundWidthLeft, -1.5f * c.boundWidth, 1e-4);
  EXPECT_NEAR(control->boundWidthRight, 1.5f * c.boundWidth, 1e-4);
  EXPECT_FLOAT_EQ(control->boundHeightTop, 16);
  EXPECT_FLOAT_EQ(control->boundHeightBottom, -8);
}

// Four of the cases follow 28.44444 - 8 * width / height: 2000 x 1000 gives 28.44444 - 16 =
// 12.44444, and 1440 x 1080 gives 17.77778. The 2400 x 1080 case does not: the formula would give
// 10.66667, but the bound stays at the 16:9 value of 14.22222. The uneven width gives 14.21481,
// far enough from the 16:9 value for the tolerance of 1e-4 to tell them apart.
INSTANTIATE_TEST_SUITE_P(SafeAreas, CameraControlBoundTest,
                         ::testing::Values(BoundCase{"Wide16by9", 1920, 1080, 14.22222f},
                                           BoundCase{"Tall20by9", 2400, 1080, 14.22222f},
                                           BoundCase{"TwoByOne", 2000, 1000, 12.44444f},
                                           BoundCase{"FourByThree", 1440, 1080, 28.44444f - 8.0f * 4 / 3},
                                           BoundCase{"Uneven", 1921, 1080, 28.44444f - 8.0f * 1921 / 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// A segment with its rig, the follow camera's template and a character at the origin, on a 1920 x
// 1080 screen whose orthographic main camera of size 5 shows 108 pixels per world unit.
class CameraControlTest : public lv::test::EngineFixture {
 protected:
  // The order matters. The template has to be registered before it is instantiated, and Init needs
  // the player and the segment, so the control and the rig are picked up last. The scale is 1080 /
  // (2 * 5) = 108 pixels per unit. The tests that pan run no frames, so the rig's lens of 4.4 has
  // not reached the main camera and 108 still holds there.
  CameraControlTest() {
    Screen::SetResolution(1920, 1080);
    Screen::SetSafeArea(Rect(0, 0, 1920, 1080));
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
    CameraFollow::RegisterTemplate();
    GameObject* made = lv::engine::PrefabRegistry::Instantiate(CameraFollow::kTemplatePath, nullptr);
    follow = made->GetComponent<CameraFollow>();
    follow->mainCamera->SetOrthographic(true);
    follow->mainCamera->SetOrthographicSize(5);
    GameObject* segmentObject = GameObject::Create("Segment");
    segment = segmentObject->AddComponent<Segment>();
    segment->spaceColor = lv::engine::Color{0.2f, 0.3f, 0.4f, 1};
    player = GameObject::Create("Player")->AddComponent<TestCharacter>();
    // CameraZoomOut looks this child up by name and makes it the rig's target.
    GameObject::Create("ZoomOffset", player->transform());
    follow->Init(player, segment);
    control = segment->cameraControl;
    rig = follow->virtualCamera;
  }
  // RaycastController keeps a static pointer to the segment's control, so it is reset before the
  // engine fixture takes the objects down.
  void TearDown() override {
    RaycastController::ResetForTests();
    lv::engine::PrefabRegistry::ClearForTests();
    EngineFixture::TearDown();
  }

  // Turns pixels into world units with the main camera, the same scale that the pan expectations
  // are worked out in.
  Vector3 World(Vector2 screen) const { return follow->mainCamera->ScreenToWorldPoint(Vector3{screen.x, screen.y, 0}); }
  // MouseDownCamera takes no position, so the pointer has to be set first. Each call counts one
  // more finger in pointCont until MouseUpCamera takes one off.
  void Press(Vector2 at) {
    control->SetPointer(at);
    control->MouseDownCamera();
  }
  // The touch carries a zero delta on purpose: a pan is measured from where the press was anchored
  // to the current position, so the order and number of earlier drags do not add up.
  void Drag(Vector2 to) {
    const std::array<CameraTouch, 1> touch{CameraTouch{to, Vector2{}, CameraTouchPhase::Moved}};
    control->ApplyTouches(touch, to);
  }
  void Pinch(float before, float after) {
    // Two fingers on a horizontal line, their gap going from before to after pixels.
    const float move = (after - before) / 2;
    // Each finger moves half of the change. For a gap from 100 to 200 they stand at 860 and 1060
    // with deltas of -50 and 50, so they were at 910 and 1010 before, 100 pixels apart.
    const std::array<CameraTouch, 2> touches{
        CameraTouch{Vector2{960 - after / 2, 540}, Vector2{-move, 0}, CameraTouchPhase::Moved},
        CameraTouch{Vector2{960 + after / 2, 540}, Vector2{move, 0}, CameraTouchPhase::Moved}};
    control->ApplyTouches(touches, touches[0].position);
  }

  // Plain pointers to components that belong to their game objects. After a test destroys the
  // segment's object, segment and control must not be used any more.
  CameraFollow* follow = nullptr;
  Segment* segment = nullptr;
  Character* player = nullptr;
  CameraControl* control = nullptr;
  lv::engine::VirtualCamera* rig = nullptr;
};

TEST_F(CameraControlTest, InitBindsTheSegmentToThePlayerAtTheNormalSize) {
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->segment, segment);
  EXPECT_EQ(control->player, player);
  EXPECT_EQ(control->cameraFollow, follow);
  EXPECT_EQ(RaycastController::GetCamera(), control) << "the segment hands its control to the taps";
  EXPECT_EQ(follow->Player, player);
  EXPECT_EQ(follow->CurrentSegment(), segment);
  EXPECT_EQ(rig->follow.Get(), player->transform());
  EXPECT_EQ(rig->lookAt.Get(), player->transform());
  // 4.4 is the normal size that the resets and the zoom-out return to. The lens and the UI camera
  // have to carry the same size, or the interface would not match the world beneath it.
  EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 4.4f);
  EXPECT_FLOAT_EQ(follow->UICamera->orthographicSize(), 4.4f);
  EXPECT_FLOAT_EQ(follow->mainCamera->backgroundColor().b, 0.4f);
  EXPECT_FLOAT_EQ(follow->PreviousOrthographicSize, -1);
  EXPECT_EQ(player->MoveSubscriberCount(), 1u);

  // A second Init (the next segment change) keeps one subscription and one control.
  follow->Init(player, segment);
  // A second subscription would run the control's handlers twice for every step of the character.
  EXPECT_EQ(segment->cameraControl, control);
  EXPECT_EQ(player->MoveSubscriberCount(), 1u);
  EXPECT_EQ(player->StopSubscriberCount(), 1u);
}

TEST_F(CameraControlTest, TheUiCameraDrawsTheInterfaceOverTheWorldCamerasPictureAndMovesWithIt) {
  lv::engine::Camera* main = follow->mainCamera;
  lv::engine::Camera* ui = follow->UICamera;
  // Stacked over the world camera, keeping its picture: the world under the HUD stays in sight.
  EXPECT_EQ(ui->renderType(), lv::engine::CameraRenderType::Overlay);
  EXPECT_NE(ui->clearFlags(), lv::engine::CameraClearFlags::Skybox);
  EXPECT_NE(ui->clearFlags(), lv::engine::CameraClearFlags::SolidColor);
  EXPECT_TRUE(main->cameraStack().Contains(ui));
  EXPECT_EQ(ui->transform()->parent(), main->transform());
  // Each layer is drawn by one of them: the interface and the names by the UI camera.
  const std::int32_t interfaceLayers = lv::engine::LayerMask::GetMask({"UI", "NameText", "RewardPopup"});
  EXPECT_EQ(ui->cullingMask(), interfaceLayers);
  EXPECT_EQ(main->cullingMask() & interfaceLayers, 0);
  // No shared bit, and together all 32 bits (-1): the two masks are exact complements, so no layer
  // is drawn twice and none is left out.
  EXPECT_EQ(main->cullingMask() | interfaceLayers, -1);
  // The world camera looks down on the character from the isometric turn the joystick follows.
  for (int i = 0; i < 3; ++i) Tick();
  const Vector3 forward = main->transform()->forward();
  EXPECT_LT(forward.y, -0.3f);
  EXPECT_NEAR(forward.x, -forward.z, 1e-3);
  EXPECT_GT(forward.z, 0);
  const Vector3 toPlayer = player->transform()->position() - main->transform()->position();
  // The length of the cross product of two unit vectors is the sine of the angle between them, so
  // 0.05 allows about 3 degrees off the line to the character.
  EXPECT_LT(Vector3::Cross(toPlayer.normalized(), forward).magnitude(), 0.05f) << "the character is in the middle";
}

// A change of 100 pixels in the gap is worth 1 unit of size, and the size stays within 2 to 8. The
// steps are 4.4 - 1 = 3.4, then 3.4 - 5 held at 2, then 2 + 9 held at 8, where a further pinch
// changes nothing.
TEST_F(CameraControlTest, PinchStaysBetweenTheLimitsAndStopsWhileZoomIsDisabled) {
  Press(Vector2{900, 540});
  Press(Vector2{1000, 540});
  ASSERT_EQ(control->pointCont, 2);
  Pinch(100, 200);  // spreading brings the camera closer by 1
  EXPECT_NEAR(rig->lens.orthographicSize, 3.4f, 1e-4);
  EXPECT_NEAR(follow->UICamera->orthographicSize(), 3.4f, 1e-4);
  Pinch(100, 600);
  EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 2);
  Pinch(1000, 100);
  EXPECT_NEAR(rig->lens.orthographicSize, 8, 1e-4);
  Pinch(1000, 100);
  EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 8);
  EXPECT_FLOAT_EQ(follow->UICamera->orthographicSize(), 8);

  control->DisableZoom();
  Pinch(100, 400);
  EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 8);
  control->AnableZoom();
  // The pinch made while zoom was disabled is not caught up: the size goes from 8 by 3 to 5, not
  // further.
  Pinch(100, 400);
  EXPECT_NEAR(rig->lens.orthographicSize, 5, 1e-4);
}

// ForceZoom ignores the disabled flag, which stops pinches only, but keeps the same limits: 12
// becomes 8, 0.5 becomes 2, and 4.8 passes unchanged.
TEST_F(CameraControlTest, ForceZoomClampsBothCamerasEvenWhileZoomIsDisabled) {
  control->DisableZoom();
  for (const auto& [value, expected] : std::vector<std::pair<float, float>>{{12, 8}, {0.5f, 2}, {4.8f, 4.8f}}) {
    control->ForceZoom(value);
    EXPECT_FLOAT_EQ(rig->lens.orthographicSize, expected) << value;
    EXPECT_FLOAT_EQ(follow->UICamera->orthographicSize(), expected) << value;
  }
}

// One drag from the middle of the screen, with the camera offset it should give and whether OnDrag
// is raised.
struct PanCase {
  const char* name;
  Vector2 drag;  // pixels from the press, 108 per world unit
  Vector3 expected;
  bool dragRaised;
};

class CameraControlPanTest : public CameraControlTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(CameraControlPanTest, PanMovesTheOffsetOppositeToTheFingerInsideTheBounds) {
  const PanCase& c = GetParam();
  int drags = 0;
  control->OnDrag = [&drags] { ++drags; };
  const Vector2 press{960, 540};
  // The press sets the bounds anew around the anchor. The right bound is now boundWidth itself and
  // not one and a half times it, as CalculateBound sets it. The top is 16 - 0.958333 = 15.041667
  // and the bottom is -8.958333.
  Press(press);
  // The bounds shift by the anchor at the character's raised point: x 0, y 0.958333.
  EXPECT_NEAR(control->boundWidthRight, 14.22222f, 1e-4);
  EXPECT_NEAR(control->boundHeightTop, 16 - 0.958333f, 1e-4);
  EXPECT_NEAR(control->boundHeightBottom, -(8 + 0.958333f), 1e-4);
  // A z other than 0 shows whether the pan writes the whole offset or leaves z alone.
  rig->cameraOffset = Vector3{0, 0, 0.5f};
  Drag(Vector2{press.x + c.drag.x, press.y + c.drag.y});
  EXPECT_NEAR(rig->cameraOffset.x, c.expected.x, 1e-3) << c.name;
  EXPECT_NEAR(rig->cameraOffset.y, c.expected.y, 1e-3) << c.name;
  EXPECT_NEAR(rig->cameraOffset.z, c.expected.z, 1e-4) << c.name;
  EXPECT_EQ(drags, c.dragRaised ? 1 : 0) << c.name;
  // While the finger pans, the rig follows the drag anchor put at the character.
  EXPECT_EQ(rig->follow.Get(), control->newFollowObject->transform());
}

// At 108 pixels per unit, a drag of (-540, 216) gives (5, -2), which is inside the bounds. A drag
// of -2160 would give 20 and is held at 14.22222; 1080 upwards would give -10 and is held at
// -8.958333. The offset's z becomes 0 inside the bounds and when both axes are held, but keeps its
// 0.5 when only one axis is held. OnDrag is raised only for the drag that stays inside.
INSTANTIATE_TEST_SUITE_P(
    Clamping, CameraControlPanTest,
    ::testing::Values(PanCase{"Inside", Vector2{-540, 216}, Vector3{5, -2, 0}, true},
                      PanCase{"PastTheRightEdge", Vector2{-2160, 108}, Vector3{14.22222f, -1, 0.5f}, false},
                      PanCase{"PastTheBottomEdge", Vector2{108, 1080}, Vector3{-1, -(8 + 0.958333f), 0.5f}, false},
                      PanCase{"PastTheTopLeftCorner", Vector2{2160, -2160}, Vector3{-14.22222f, 16 - 0.958333f, 0},
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlTest, OnlyAMovedFingerPansAndNothingWithoutACountedPress) {
  Drag(Vector2{100, 100});
  EXPECT_FLOAT_EQ(rig->cameraOffset.x, 0);
  Press(Vector2{960, 540});
  // The finger is 460 pixels from the press, but its phase is Stationary, so the distance alone
  // must not pan.
  const std::array<CameraTouch, 1> still{CameraTouch{Vector2{500, 540}, Vector2{}, CameraTouchPhase::Stationary}};
  control->ApplyTouches(still, still[0].position);
  EXPECT_FLOAT_EQ(rig->cameraOffset.x, 0);
  control->MouseUpCamera();
  EXPECT_EQ(control->pointCont, 0);
  EXPECT_FALSE(control->startTouch);
  // After the release the count is 0, so even a moved finger pans nothing until the next press.
  Drag(Vector2{500, 540});
  EXPECT_FLOAT_EQ(rig->cameraOffset.x, 0);
  control->MouseUpCamera();  // an extra release does not count below zero
  EXPECT_EQ(control->pointCont, 0);
}

TEST_F(CameraControlTest, LiftingTheSecondFingerReanchorsOnTheRemainingOne) {
  Press(Vector2{960, 540});
  Press(Vector2{1200, 540});
  Pinch(240, 300);
  // The remaining finger is at (400, 540) when the other lifts: the pan starts there, no jump.
  control->SetPointer(Vector2{400, 540});
  // The release reads the pointer set just before it and makes that the new anchor. One finger
  // stays counted, and startTouch stays true so that it can go on panning.
  control->MouseUpCamera();
  EXPECT_EQ(control->pointCont, 1);
  EXPECT_TRUE(control->startTouch);
  EXPECT_NEAR(control->touchStart.x, World(Vector2{400, 540}).x, 1e-4);
  // Measured from the first press at 960, this position would make the camera jump by 560 / 108,
  // about 5.2 units. From the new anchor it is 0, and 108 pixels further left give exactly 1.
  Drag(Vector2{400, 540});
  EXPECT_NEAR(rig->cameraOffset.x, 0, 1e-4);
  Drag(Vector2{400 - 108, 540});
  EXPECT_NEAR(rig->cameraOffset.x, 1, 1e-3);
}

// The character's move and stop notifications drive the control: a move sets isPlayerMoving,
// zeroes the offset and gives the rig back to the character, and a stop lets the finger pan again.
TEST_F(CameraControlTest, WalkingRecentresAndStopsPanningUntilTheCharacterStops) {
  Press(Vector2{960, 540});
  Drag(Vector2{960 - 324, 540});
  ASSERT_NEAR(rig->cameraOffset.x, 3, 1e-3);
  ASSERT_NE(rig->follow.Get(), player->transform());

  player->TriggerOnMove("walk", FacingDirection{});
  EXPECT_TRUE(control->isPlayerMoving);
  EXPECT_EQ(rig->follow.Get(), player->transform());
  EXPECT_FLOAT_EQ(rig->cameraOffset.x, 0);
  EXPECT_FLOAT_EQ(rig->cameraOffset.y, 0);
  // The finger is still down and would pan by 5 units, but drags are ignored while the character
  // walks.
  Drag(Vector2{960 - 540, 540});
  EXPECT_FLOAT_EQ(rig->cameraOffset.x, 0);

  player->TriggerOnStop();
  EXPECT_FALSE(control->isPlayerMoving);
  // No new press is needed after the stop. The drag is still measured from the press at 960, so
  // 108 pixels give 1, whatever was dragged in between.
  Drag(Vector2{960 - 108, 540});
  EXPECT_NEAR(rig->cameraOffset.x, 1, 1e-3);

  // Outside play (a segment loading) a walk zeroes the offset but leaves the rig's target alone.
  ASSERT_NE(rig->follow.Get(), player->transform());
  MainGameMessageState::SetCurrentMessage(MainGameMessage::LoadingSegment);
  player->TriggerOnMove("walk", FacingDirection{});
  EXPECT_NE(rig->follow.Get(), player->transform());
  EXPECT_FLOAT_EQ(rig->cameraOffset.x, 0);
  // The message is global state, so it is put back to what the constructor set.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
}

// The player outlives the segment, so the control has to drop its subscriptions when it is
// destroyed. The last call would otherwise run handlers of an object that no longer exists.
TEST_F(CameraControlTest, DestroyingTheSegmentEndsTheSubscriptions) {
  lv::engine::Object::DestroyImmediate(segment->gameObject());
  EXPECT_EQ(player->MoveSubscriberCount(), 0u);
  EXPECT_EQ(player->StopSubscriberCount(), 0u);
  player->TriggerOnMove("walk", FacingDirection{});
}

TEST_F(CameraControlTest, FollowCameraResetsAndUiCameraHelpers) {
  Press(Vector2{960, 540});
  Drag(Vector2{960 - 216, 540});
  control->ForceZoom(7);
  // Undoes both changes made above: the offset of 2 units and the forced size of 7.
  follow->ResetCamera();
  EXPECT_FLOAT_EQ(rig->cameraOffset.x, 0);
  EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 4.4f);
  EXPECT_FLOAT_EQ(follow->UICamera->orthographicSize(), 4.4f);

  control->MouseUpCamera();
  // After the release the reset leaves one finger counted and startTouch set, the same state as
  // after a single press.
  follow->ResetCameraControl();
  EXPECT_EQ(control->pointCont, 1);
  EXPECT_TRUE(control->startTouch);

  follow->UICamera->SetCullingMask(-1);
  // The layer number is taken modulo 32: 37 - 32 = 5. The toggle with 5 below therefore hits the
  // same bit and restores the full mask.
  follow->ToggleLayerFromStackCamera(37);  // bit 5
  EXPECT_EQ(follow->UICamera->cullingMask(), ~(1 << 5));
  follow->ToggleLayerFromStackCamera(5);
  EXPECT_EQ(follow->UICamera->cullingMask(), -1);
  // Layer 31 is the sign bit of the mask, so clearing it turns -1 into the largest positive value.
  follow->ToggleLayerFromStackCamera(31);
  EXPECT_EQ(follow->UICamera->cullingMask(), 0x7fffffff);

  follow->SetStackCameraFacing2dCamera();
  // Angles are read back between 0 and 360, so a tilt of -30 degrees shows as 330.
  EXPECT_NEAR(follow->UICamera->transform()->localEulerAngles().x, 330, 1e-2);
  follow->ResetStackCameraFacing();
  EXPECT_NEAR(follow->UICamera->transform()->localEulerAngles().x, 0, 1e-2);

  Character* other = GameObject::Create("Other")->AddComponent<TestCharacter>();
  follow->SetCameraTarget(other->transform());
  EXPECT_EQ(follow->Target(), other->transform());
}

// The camera state is computed by hand with UpdateCameraState, once with the shake off and once
// with it on, so no frame has to run and nothing else moves the camera.
TEST_F(CameraControlTest, TheShakeJittersTheCameraOnlyWhileToggled) {
  lv::engine::VirtualCamera* own = follow->GetComponentInChildren<lv::engine::VirtualCamera>();
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own->GetComponent<CameraShake>(), nullptr);
  own->follow = player->transform();
  own->UpdateCameraState(1.0f / 60);
  EXPECT_FLOAT_EQ(own->State().positionCorrection.z, 0);

  // The switch is static and would shake the cameras of later tests, so it is turned off as soon
  // as the state has been read.
  CameraShake::toggleShake = true;
  own->UpdateCameraState(1.0f / 60);
  const Vector3 jitter = own->State().positionCorrection;
  CameraShake::toggleShake = false;
  const float m = CameraShake::magnitude;
  // The jitter is random, so only its range is checked: it lies in a ball of radius magnitude
  // around (0, 0, -10). With the shake off the z correction was 0, so the -10 comes with the
  // shake.
  EXPECT_LE(jitter.x * jitter.x + jitter.y * jitter.y + (jitter.z + 10) * (jitter.z + 10), m * m + 1e-4f);
  EXPECT_LT(jitter.z, -10 + m + 1e-4f);
  EXPECT_GT(jitter.z, -10 - m - 1e-4f);
}

// The zoom routines: a tenth of a second from one size to the other on the lens and the UI camera
// alike, one step a frame, and the target they leave the rig on.
TEST_F(CameraControlTest, ZoomOutRoutineReturnsToTheNormalSizeFollowingTheZoomOffset) {
  follow->CameraZoomOut(2.4f);
  EXPECT_EQ(rig->follow.Get(), player->transform()->Find("ZoomOffset"));
  EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 2.4f) << "the first step runs at once";
  // Frames of 25 ms: a few steps between the sizes, never back, then the normal size.
  std::vector<float> sizes;
  // Seven frames of 25 ms make 175 ms, well past the routine's tenth of a second, so the last
  // sizes are the final ones.
  for (int i = 0; i < 7; ++i) {
    Tick(0.025);
    sizes.push_back(rig->lens.orthographicSize);
    EXPECT_FLOAT_EQ(follow->UICamera->orthographicSize(), sizes.back());
  }
  EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
  // At least two sizes strictly between the ends rule out a jump straight to the normal size.
  EXPECT_GE(std::count_if(sizes.begin(), sizes.end(), [](float s) { return s > 2.5f && s < 4.3f; }), 2);
  EXPECT_NEAR(sizes.back(), 4.4f, 1e-4);
  // A routine still running would write over the forced 7 in one of the next frames.
  control->ForceZoom(7);
  Ticks(3, 0.025);
  EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 7) << "the routine has ended";

  GameObject* roomOffset = GameObject::Create("RoomCameraOffset");
  // A transform passed as the second argument takes the place of the character's ZoomOffset as the
  // rig's target.
  follow->CameraZoomOut(4.4f, roomOffset->transform());
  EXPECT_EQ(rig->follow.Get(), roomOffset->transform());
  Ticks(6, 0.025);
  EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 4.4f);
}

TEST_F(CameraControlTest, ZoomInResetsTheOffsetAndFollowsThePlayerAtTheNormalSize) {
  follow->CameraZoomOut(3.0f);
  rig->cameraOffset = Vector3{3, 2, 0};
  Tick(0.025);
  // Called after a single 25 ms frame, while the zoom-out is still on its way from 3 to 4.4. It
  // has to stop that routine, or the next frames would pull the size back below 4.4.
  follow->CameraZoomIn();
  EXPECT_EQ(rig->follow.Get(), player->transform());
  EXPECT_FLOAT_EQ(rig->cameraOffset.x, 0);
  for (int i = 0; i < 6; ++i) {
    Tick(0.025);
    EXPECT_FLOAT_EQ(rig->lens.orthographicSize, 4.4f) << "the zoom-in replaced the zoom-out, frame " << i;
    EXPECT_FLOAT_EQ(follow->UICamera->orthographicSize(), 4.4f);
  }
  EXPECT_EQ(follow->GetCamera(), follow->mainCamera);
}

TEST_F(CameraControlTest, ZoomTweensMoveBothCamerasAndTheCameraFollowsTheLens) {
  // The arguments are the target size and the time in seconds. Halfway through, only the range
  // between 4.4 and 6 is checked, so the test does not depend on the shape of the curve.
  follow->CameraZoomInLerp(6, 1);
  Tick(0.5);
  const float halfway = rig->lens.orthographicSize;
  EXPECT_GT(halfway, 4.4f);
  EXPECT_LT(halfway, 6.0f);
  // Six frames of 0.2 s make 1.2 s, a margin past the one second of the tween.
  Ticks(6, 0.2);
  EXPECT_NEAR(rig->lens.orthographicSize, 6, 1e-4);
  EXPECT_NEAR(follow->UICamera->orthographicSize(), 6, 1e-4);
  EXPECT_NEAR(follow->mainCamera->orthographicSize(), 6, 1e-4) << "the rig gives the camera its lens";

  follow->CameraZoomOutLerp(4.5f, 1);  // from the zoom size, as the wedding ceremony asks
  Ticks(6, 0.2);
  EXPECT_NEAR(rig->lens.orthographicSize, 4.5f, 1e-4);
  // With one argument the 1 is the time and not a size, and the target is the normal 4.4.
  follow->CameraZoomOutLerp(1);  // from the zoom size back to the normal size
  Ticks(6, 0.2);
  EXPECT_NEAR(rig->lens.orthographicSize, 4.4f, 1e-4);
  EXPECT_NEAR(follow->UICamera->orthographicSize(), 4.4f, 1e-4);
}

}  // namespace
}  // namespace Lumaville
