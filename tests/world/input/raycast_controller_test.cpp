/*
 * Taps and drags on a small scene and compares the log of camera and object calls, in order, with
 * the expected lines. A press looks for an object that takes it; the release tells the camera and
 * then runs or ends the chosen object. The tests vary one condition at a time: the execute type,
 * the hold time and distance, what stands in front, widgets over the world, the joystick, and the
 * switches that turn touching off. The controller's state is read through static calls, so only
 * one controller counts at a time.
 */
#include <gtest/gtest.h>

#include "engine/ui/joystick.hpp"
#include "player/player_records.hpp"
#include "support/log_capture.hpp"
#include "world/input/input_fixture.hpp"
#include "world/characters/character.hpp"

namespace Lumaville::test {
namespace {

using lv::test::Lines;
using Taps = InputFixture;

TEST_F(Taps, ATapRunsByItsDurationAndDistanceForEveryExecuteType) {
  struct Case {
    ExecuteType type;
    double seconds;
    float move;
    Lines expected;
  };
  // A tap runs the object after the camera has heard the release, so target.execute comes last.
  const Lines tapped{"camera.down", "camera.up", "target.execute"};
  const Lines untapped{"camera.down", "camera.up"};
  // The rows sit on both sides of two limits. The hold must be shorter than 0.5 s (0.499 runs, 0.5
  // does not), and the drag may be at most 100 px either way (100 runs, 101 and -101 do not).
  const Case cases[] = {
      {ExecuteType::OnMouseUpAsButton, 0.499, 0, tapped},
      {ExecuteType::OnMouseUpAsButton, 0.5, 0, untapped},
      {ExecuteType::OnMouseUpAsButton, 0.1, 100, tapped},
      {ExecuteType::OnMouseUpAsButton, 0.1, 101, untapped},
      {ExecuteType::OnAutoInteract, 0.499, 100, tapped},
      {ExecuteType::OnAutoInteract, 0.5, 0, untapped},
      {ExecuteType::OnRemoteInteraction, 0.499, 0, tapped},
      {ExecuteType::OnRemoteInteraction, 0.1, -101, untapped},
      // Runs at the press and ends at the release, even after a long drag; the camera hears only
      // the release.
      {ExecuteType::OnMouseDown, 0.1, 0, {"target.execute", "camera.up", "target.end"}},
      {ExecuteType::OnMouseDown, 2.0, 300, {"target.execute", "camera.up", "target.end"}},
      // Never chosen by a touch: the camera gets it and nothing runs.
      {ExecuteType::OnMouseUp, 0.1, 0, untapped},
      {ExecuteType::OnCamera, 0.1, 0, untapped},
      {ExecuteType::OnCollide, 0.1, 0, untapped},
      {ExecuteType::Ignore, 0.1, 0, untapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", " << c.seconds << " s, " << c.move << " px");
    auto* target = Object("target", c.type, 5);
    log.clear();
    // A drag along x keeps the pointer on the target (the box is 100 px wide at the centre).
    Tap(c.seconds, {0, c.move});
    EXPECT_EQ(log, c.expected);
    // The choice lasts for one touch only: once the release is handled nothing may stay selected,
    // whether the object ran or not.
    EXPECT_EQ(RaycastController::Interactable(), nullptr);
    // Removed at once, so the next row's target, placed at the same distance, is the only one the
    // ray can meet.
    lv::engine::Object::DestroyImmediate(target->gameObject());
  }
}

// A quick click of a mouse arrives as a press and a release between the same two frames.
TEST_F(Taps, APressAndReleaseWithinOneFrameAreATap) {
  Object("target", ExecuteType::OnMouseUpAsButton, 5);
  lv::engine::InputDriver::Press({500, 250});
  lv::engine::InputDriver::Release({500, 250});
  // One tick handles both events. No time passes and the pointer does not move, so the touch is
  // within both tap limits.
  Tick(0.0);
  EXPECT_EQ(log, (Lines{"camera.down", "camera.up", "target.execute"}));
  EXPECT_EQ(RaycastController::Interactable(), nullptr);
}

TEST_F(Taps, TheTouchReachesTheObjectBehindThoseThatDoNotTakeIt) {
  struct Case {
    ExecuteType front;
    // Whether the passed-over object still gets the hit written into its HitCollider. Only Ignore
    // leaves it empty; the other three are recorded and then not chosen.
    bool frontRecorded;
  };
  const Case cases[] = {{ExecuteType::Ignore, false}, {ExecuteType::OnMouseUp, true}, {ExecuteType::OnCamera, true},
                        {ExecuteType::OnCollide, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.front));
    auto* front = Object("front", c.front, 2);
    auto* floor = Object("floor", ExecuteType::OnMouseUpAsButton, 8);
    log.clear();
    lv::engine::InputDriver::Press({500, 250});
    // Handles the press alone, because the selection and hit position checked next are gone or
    // stale after the release.
    Tick(0.0);
    EXPECT_EQ(RaycastController::Interactable(), floor);
    EXPECT_NEAR(RaycastController::MouseDownHitPosition().z, 8, 1e-3f) << "the chosen hit is the last recorded";
    EXPECT_EQ(front->HitCollider.collider != nullptr, c.frontRecorded);
    EXPECT_NEAR(floor->HitCollider.point.z, 8, 1e-3f);
    lv::engine::InputDriver::Release({500, 250});
    Tick(0.0);
    EXPECT_EQ(log, (Lines{"camera.down", "camera.up", "floor.execute"}));
    lv::engine::Object::DestroyImmediate(front->gameObject());
    lv::engine::Object::DestroyImmediate(floor->gameObject());
  }
}

TEST_F(Taps, APressThatAnObjectRefusesGoesOnUntilOneIsChosen) {
  // An OnMouseDown object runs during the search itself, and its answer decides whether the search
  // stops. This one runs, refuses, and the press goes on to the floor behind it.
  auto* refusing = Object("lever", ExecuteType::OnMouseDown, 2, /*takes=*/false);
  Object("floor", ExecuteType::OnMouseUpAsButton, 8);
  Tap();
  // lever.execute comes before camera.down because the camera is told only when no object has
  // taken the press at once. There is no lever.end, since the lever never became the chosen
  // object.
  EXPECT_EQ(log, (Lines{"lever.execute", "camera.down", "camera.up", "floor.execute"}));
  (void)refusing;
}

TEST_F(Taps, AnObjectAtExactlyTheSameDistanceReplacesTheChosenOneAndAFartherOneDoesNot) {
  Object("first", ExecuteType::OnMouseUpAsButton, 5);
  // Both stand at 5, so the tie goes to this one; the object at 9 cannot replace it.
  auto* second = Object("second", ExecuteType::OnRemoteInteraction, 5);
  Object("farther", ExecuteType::OnMouseUpAsButton, 9);
  lv::engine::InputDriver::Press({500, 250});
  Tick(0.0);
  EXPECT_EQ(RaycastController::Interactable(), second);
}

TEST_F(Taps, ATouchOnWidgetsEndsThereAndRaisesTheUiTap) {
  Object("floor", ExecuteType::OnMouseUpAsButton, 8);
  // Spans 450 to 550 by 200 to 300, so the tap at (500, 250) lands in its middle, in front of the
  // floor.
  Box("Button", root, 450, 200, 100, 100)->gameObject()->AddComponent<lv::engine::ui::Image>();
  int taps = 0;
  lv::engine::Vector2 tapAt;
  auto connection = controller->OnUITap.Add([&](const auto& hits, lv::engine::Vector2 at) {
    ++taps;
    tapAt = at;
    EXPECT_EQ(hits.size(), 1u);
  });
  Tap();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(tapAt, (lv::engine::Vector2{500, 250})) << "canvas and screen are the same size";
  // The release still reaches the camera (the touch did not begin on the joystick).
  EXPECT_EQ(log, (Lines{"camera.up"}));
}

TEST_F(Taps, ATouchBeginningOnTheJoystickNeverMovesTheCameraButStillTouchesTheWorld) {
  Object("floor", ExecuteType::OnMouseUpAsButton, 8);
  auto* stick = Box("Floating Joystick", root, 400, 150, 200, 200);
  stick->gameObject()->AddComponent<lv::engine::ui::Image>();
  stick->gameObject()->AddComponent<lv::engine::ui::Joystick>();
  Tap();
  // Still true after the release: the flag tells where the last press began, not whether a finger
  // is down. It is what keeps both camera lines out of the log, while the floor behind the stick
  // runs as usual.
  EXPECT_TRUE(RaycastController::IsMouseDownJoystick());
  EXPECT_EQ(log, (Lines{"floor.execute"}));
}

TEST_F(Taps, WithInteractionsDisallowedOnlyTheCameraHearsTheRelease) {
  Object("floor", ExecuteType::OnMouseUpAsButton, 8);
  RaycastController::AllowInteractable = false;
  Tap();
  // The press is dropped whole, with no camera.down and no object chosen, so the release has
  // nothing to run.
  EXPECT_EQ(log, (Lines{"camera.up"}));
}

TEST_F(Taps, WithoutAMainCameraOrEventSystemATouchDoesNothing) {
  Object("floor", ExecuteType::OnMouseUpAsButton, 8);
  // Each half takes away one thing the press needs and leaves the other in place, so either one
  // missing is enough to stop it.
  camera->gameObject()->SetActive(false);
  Tap();
  EXPECT_EQ(log, (Lines{"camera.up"}));
  log.clear();
  camera->gameObject()->SetActive(true);
  events->SetEnabled(false);
  Tap();
  EXPECT_EQ(log, (Lines{"camera.up"})) << "the release still reaches the camera";
}

TEST_F(Taps, ASecondControllerTakesThePlaceOfThePriorOne) {
  lv::test::LogCapture capture;
  // A Ref turns false once its object is destroyed, which a plain pointer could not show.
  lv::engine::Ref<RaycastController> prior(controller);
  auto* second = lv::engine::GameObject::Create("Second")->AddComponent<RaycastController>();
  EXPECT_EQ(RaycastController::Instance(), second);
  EXPECT_TRUE(capture.Contains("Duplicated RaycastController! Destroying the prior one..."));
  // The prior controller is checked only after a frame has passed, while the second one is already
  // the instance as soon as it is added.
  Tick();
  EXPECT_FALSE(prior);
  EXPECT_EQ(RaycastController::Instance(), second);
}

// Exposes its metadata as a plain member, so a test can switch the game master flag on a live
// character.
class DeveloperCharacter : public Character {
 public:
  std::string CutsceneRefId() const override { return "dev"; }
  const Metadata* GetMetadata() const override { return &metadata; }
  Metadata metadata;
};

// Goes through all four mixes of visible and game master. Only hidden together with game master
// refuses the touch; either one alone does not.
TEST_F(Taps, ADevelopersHiddenCharacterCannotBeTouched) {
  auto* character = lv::engine::GameObject::Create("dev")->AddComponent<DeveloperCharacter>();
  EXPECT_TRUE(RaycastController::CanInteract(character));
  character->IsVisible = false;
  EXPECT_TRUE(RaycastController::CanInteract(character)) << "not a developer";
  character->metadata.IsGameMaster = true;
  EXPECT_FALSE(RaycastController::CanInteract(character));
  character->IsVisible = true;
  EXPECT_TRUE(RaycastController::CanInteract(character));
}

}  // namespace
}  // namespace Lumaville::test
