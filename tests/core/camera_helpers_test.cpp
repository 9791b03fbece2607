// Camera and scene helpers: the main camera's overlay stack and the components that use it, the
// follower and the canvas event camera, scene loads with callbacks, culling-mask bits, animator
// restart and reset, and the line between two rectangles.
#include "core/camera_helpers.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/camera_extension.hpp"
#include "core/line_between_objects.hpp"
#include "core/scene_helper.hpp"
#include "engine/animator.hpp"
#include "engine/layer_mask.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tags.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Animator;
using lv::engine::AnimatorController;
using lv::engine::Camera;
using lv::engine::GameObject;
using lv::engine::LayerMask;
using lv::engine::Object;
using lv::engine::Quaternion;
using lv::engine::RectTransform;
using lv::engine::Vector2;
using lv::engine::Vector3;
using Tools::AnimatorExtension;
using Tools::CameraExtension;
using Tools::LineBetweenObjects;

class CameraHelpersTest : public lv::test::EngineFixture {
 protected:
  // The layer state is reached through static calls and outlives a fixture, so it is reset to keep
  // one test's changes out of the next.
  ~CameraHelpersTest() override { LayerMask::ResetForTests(); }

  // The tag on the game object, not the camera's name, is what makes it the main camera.
  static Camera* MakeCamera(const char* name, bool main = false) {
    GameObject* go = GameObject::Create(name);
    if (main) go->SetTag(lv::engine::Tags::MainCamera);
    return go->AddComponent<Camera>();
  }
  // An overlay camera with an applyer that inserts at `layer`.
  static Camera* MakeOverlay(const char* name, int layer = -1) {
    Camera* camera = MakeCamera(name);
    camera->gameObject()->AddComponent<StackCameraApplyer>()->layer = layer;
    return camera;
  }
};

// ---- the overlay stack ----

TEST_F(CameraHelpersTest, ApplyersAppendInStartOrderAndOneWithPositionZeroGoesFirst) {
  // Both applyers keep the default layer of -1, which appends, so the stack follows the order in
  // which they were created.
  Camera* main = MakeCamera("Main", true);
  Camera* ui = MakeOverlay("UI");
  Camera* fx = MakeOverlay("FX");
  Tick();
  EXPECT_EQ(main->cameraStack().cameras(), (std::vector<Camera*>{ui, fx}));
  // Created after the first Tick, so the other two are already stacked. Position 0 inserts before
  // them and turns {ui, fx} into {front, ui, fx}.
  Camera* front = MakeOverlay("Front", 0);
  Tick();
  EXPECT_EQ(main->cameraStack().cameras(), (std::vector<Camera*>{front, ui, fx}));
}

TEST_F(CameraHelpersTest, AnApplyerDestroyedWhileEnabledTakesItsCameraOffAndADisabledOneLeavesIt) {
  Camera* main = MakeCamera("Main", true);
  GameObject* applyerObject = GameObject::Create("Applyer");
  auto* removing = applyerObject->AddComponent<StackCameraApplyer>();
  Camera* ui = MakeCamera("UI");
  removing->targetCamera = ui;  // a camera on another object
  Camera* hud = MakeOverlay("HUD");
  Tick();
  ASSERT_EQ(main->cameraStack().cameras(), (std::vector<Camera*>{ui, hud}));

  // Still enabled when destroyed, so it must take out ui, the camera it was pointed at, although
  // that camera sits on another object.
  Object::Destroy(removing);
  auto* keeping = hud->GetComponent<StackCameraApplyer>();
  // Disabling has to come before the destroy, because the enabled state at that moment decides
  // whether the camera leaves the stack.
  keeping->SetEnabled(false);
  Object::Destroy(keeping);
  Tick();
  EXPECT_EQ(main->cameraStack().cameras(), (std::vector<Camera*>{hud}));
  // Both components must really be gone; otherwise hud could still be stacked merely because its
  // applyer had not been destroyed yet.
  EXPECT_TRUE(Object::FindObjectOfType<StackCameraApplyer>() == nullptr);
}

TEST_F(CameraHelpersTest, AReplacedMainCameraIsFoundAgainWithItsOwnStack) {
  Camera* first = MakeCamera("Main", true);
  EXPECT_EQ(MainCameraModiflyer::MainCamera(), first);
  Camera* ui = MakeCamera("UI");
  MainCameraModiflyer::AddStackingCamera(ui, -1);
  // The old main camera goes at once, with no Tick before the next lookup, so a pointer remembered
  // from the first lookup must not be handed out again.
  Object::DestroyImmediate(first->gameObject());

  Camera* second = MakeCamera("Main 2", true);
  EXPECT_EQ(MainCameraModiflyer::MainCamera(), second);
  EXPECT_EQ(MainCameraModiflyer::UniversalMainCameraData(), &second->cameraStack());
  // Each camera owns its stack: ui was added to the first camera's stack and is not carried over,
  // so it has to be added again.
  EXPECT_EQ(second->cameraStack().Count(), 0);
  MainCameraModiflyer::AddStackingCamera(ui, -1);
  MainCameraModiflyer::AddStackingCamera(ui, -1);  // added again
  // Duplicates are kept, which gives a count of 2, and a removal drops a single entry, which
  // leaves 1. A camera added twice therefore needs two removals.
  EXPECT_EQ(second->cameraStack().Count(), 2);
  MainCameraModiflyer::RemoveStackingCamera(ui);
  EXPECT_EQ(second->cameraStack().Count(), 1);
}

TEST_F(CameraHelpersTest, WithoutAMainCameraTheStackHelpersDoNothing) {
  Camera* ui = MakeCamera("UI");
  EXPECT_EQ(MainCameraModiflyer::MainCamera(), nullptr);
  EXPECT_EQ(MainCameraModiflyer::UniversalMainCameraData(), nullptr);
  MainCameraModiflyer::AddStackingCamera(ui, 0);
  MainCameraModiflyer::RemoveStackingCamera(ui);
  // The main camera appears only now, so the final count of 0 shows two things: the earlier add
  // was not held back for it, and adding a null camera is ignored.
  Camera* main = MakeCamera("Main", true);
  MainCameraModiflyer::AddStackingCamera(nullptr, -1);
  EXPECT_EQ(main->cameraStack().Count(), 0);
}

// ---- follower and canvas ----

TEST_F(CameraHelpersTest, TheFollowerTakesTheMainCamerasPositionRotationAndSizeEveryFrame) {
  Camera* main = MakeCamera("Main", true);
  main->SetOrthographicSize(7);
  Camera* second = MakeCamera("Second");
  GameObject::Create("Follower")->AddComponent<MainCameraValueFollower>()->follower = second;
  // This Tick runs with the old values, so the second one proves that the follower copies again on
  // a later frame and not just once at its start: the size has to go from 7 to 3.5.
  Tick();
  main->transform()->SetPosition(Vector3(1, 2, -10));
  main->transform()->SetRotation(Quaternion::Euler(10, 20, 0));
  main->SetOrthographicSize(3.5f);
  Tick();
  EXPECT_EQ(second->transform()->position(), Vector3(1, 2, -10));
  EXPECT_EQ(second->transform()->rotation(), Quaternion::Euler(10, 20, 0));
  EXPECT_FLOAT_EQ(second->orthographicSize(), 3.5f);
}

// Keeps the camera it is given so that a test can read the choice back. It is a Behaviour as well
// as an ICanvasEventCamera, so it can be added to a game object and also be reached through the
// interface.
class FakeCanvas : public lv::engine::Behaviour, public ICanvasEventCamera {
 public:
  Camera* worldCamera() const override { return camera_; }
  void SetWorldCamera(Camera* camera) override { camera_ = camera; }

 private:
  Camera* camera_ = nullptr;
};

TEST_F(CameraHelpersTest, TheCanvasOfTheObjectGetsTheMainCameraOrTheGivenOne) {
  Camera* main = MakeCamera("Main", true);
  GameObject* board = GameObject::Create("Board");
  auto* canvas = board->AddComponent<FakeCanvas>();
  // With neither field set, the assigner falls back to the canvas on its own object and to the
  // main camera.
  board->AddComponent<WorldCanvasEventAssigner>();

  GameObject* sign = GameObject::Create("Sign");
  auto* signCanvas = sign->AddComponent<FakeCanvas>();
  Camera* other = MakeCamera("Other");
  auto* assigner = GameObject::Create("Assigner")->AddComponent<WorldCanvasEventAssigner>();
  // Here both fields are set: the canvas belongs to a different object, and the given camera must
  // win over the main camera, which exists as well.
  assigner->canvas = signCanvas;
  assigner->targetCamera = other;
  Tick();
  EXPECT_EQ(canvas->worldCamera(), main);
  EXPECT_EQ(signCanvas->worldCamera(), other);
}

// ---- scenes ----

TEST_F(CameraHelpersTest, SceneCallbacksRunOnceAfterTheirOperationIsDone) {
  std::vector<std::string> events;
  Scenes().RegisterScene("Town", [&](lv::engine::Scene&) { events.push_back("built Town"); });
  Scenes().RegisterScene("Shop", [&](lv::engine::Scene&) { events.push_back("built Shop"); });
  SceneHelpler::LoadScene("Town", [&] { events.push_back("Town loaded"); });
  SceneHelpler::LoadAdditionScene("Shop", [&] { events.push_back("Shop added"); });
  // Loading is only requested so far. No scene is built and no callback runs inside the two calls;
  // that takes the frames run below.
  EXPECT_TRUE(events.empty());
  Ticks(3);
  // Both scenes are built before either callback runs, and the callbacks keep the order of the
  // requests. Comparing the whole list also catches a callback that runs twice.
  EXPECT_EQ(events, (std::vector<std::string>{"built Town", "built Shop", "Town loaded", "Shop added"}));
  EXPECT_NE(Scenes().GetSceneByName("Shop"), nullptr);

  SceneHelpler::RemoveAdditionScene("Shop", [&] { events.push_back("Shop removed"); });
  SceneHelpler::LoadScene("Nowhere");  // no callback: nothing to run, the failure is logged
  Ticks(3);
  // The failed load, requested after the removal, must neither stop the removal from finishing nor
  // add an event of its own.
  EXPECT_EQ(events.back(), "Shop removed");
  EXPECT_EQ(Scenes().GetSceneByName("Shop"), nullptr);
}

// ---- culling-mask bits ----

TEST_F(CameraHelpersTest, LayerBitsTakeTheLowFiveBitsOfTheIndex) {
  struct Case {
    int layer;
    std::uint32_t bit;
  };
  // The index is reduced to index & 31 before the shift: -1 becomes 31, 32 becomes 0 and 37
  // becomes 5. A negative index therefore selects layer 31 and not an empty mask.
  const Case cases[] = {{0, 1u}, {10, 1u << 10}, {31, 1u << 31}, {-1, 1u << 31}, {32, 1u}, {37, 1u << 5}};
  for (const Case& c : cases) {
    // The cast to unsigned lets bit 31 be compared as an ordinary bit and not as a sign.
    EXPECT_EQ(static_cast<std::uint32_t>(CameraExtension::LayerBit(c.layer)), c.bit) << "layer " << c.layer;
  }
}

TEST_F(CameraHelpersTest, HidingShowingAndTogglingLayersByName) {
  Camera* ui = MakeCamera("UI");
  // In -1 all 32 bits are set, so every layer is shown. The next constant relies on "NameText"
  // being layer 10 in the layer table.
  const std::int32_t all = -1;
  const std::int32_t nameText = 1 << 10;
  CameraExtension::SetLayerHiddenByLayerName(ui, "NameText");
  EXPECT_EQ(ui->cullingMask(), all & ~nameText);
  CameraExtension::SetLayerHiddenByLayerName(ui, "NameText");
  EXPECT_EQ(ui->cullingMask(), all & ~nameText) << "hiding twice changes nothing more";
  CameraExtension::SetLayerVisibleByLayerName(ui, "NameText");
  EXPECT_EQ(ui->cullingMask(), all);

  // Only bits 0 and 2 are set, so layer 10 starts hidden. The first toggle must add its bit and
  // the second must clear it, leaving the other two alone.
  ui->SetCullingMask(0b101);
  CameraExtension::ToggleLayerVisibilityByLayerName(ui, "NameText");
  EXPECT_EQ(ui->cullingMask(), 0b101 | nameText);
  CameraExtension::ToggleLayerVisibilityByLayerName(ui, "NameText");
  EXPECT_EQ(ui->cullingMask(), 0b101) << "toggling twice restores the mask";

  CameraExtension::SetLayerVisibleByLayerName(ui, "No Such Layer");  // index -1: layer 31
  EXPECT_EQ(static_cast<std::uint32_t>(ui->cullingMask()), 0b101u | (1u << 31));
  // Clears bit 0 of 0b101, which leaves 0b100, and must keep bit 31, set just before through the
  // unknown name.
  CameraExtension::SetLayerHiddenByLayer(ui, 0);
  EXPECT_EQ(static_cast<std::uint32_t>(ui->cullingMask()), 0b100u | (1u << 31));

  CameraExtension::ToggleLayerVisibilityByLayer(nullptr, 3);  // a missing camera: nothing
}

// ---- animators ----

std::shared_ptr<AnimatorController> GhostController() {
  // Each call builds a new controller, so tests share no animator data. Idle is the default state
  // and 0.25 the default of Glow. Float has a length of 1, so seconds played and normalized time
  // are the same number.
  auto c = std::make_shared<AnimatorController>("Ghost");
  c->AddState("Idle", 2.0f, true).AddState("Float", 1.0f, true);
  c->AddFloat("Glow", 0.25f);
  return c;
}

TEST_F(CameraHelpersTest, RestartingTheCurrentStateStartsItAgainFromItsFirstFrame) {
  auto* animator = GameObject::Create("Ghost")->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(GhostController());
  animator->Play("Float");
  animator->Update(1.5f);  // halfway through its second loop
  ASSERT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-5);

  // A looping state keeps counting past 1, so the time has to fall from 1.5 to 0 while the state
  // stays Float. A restart that was skipped because the state is already playing would leave it at
  // 1.5.
  AnimatorExtension::RestartCurrentState(animator);
  const auto info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Float"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.f);

  // A missing animator and one without a controller have no current state to restart, and both
  // calls must return without failing.
  AnimatorExtension::RestartCurrentState(nullptr);
  AnimatorExtension::RestartCurrentState(GameObject::Create("Bare")->AddComponent<Animator>());
}

TEST_F(CameraHelpersTest, ResetToDefaultRestoresTheDefaultStateAndParameters) {
  auto* animator = GameObject::Create("Ghost")->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(GhostController());
  animator->Play("Float");
  // State, time and parameter are all moved off their defaults before the reset, with Glow at 0.9
  // against 0.25, so each expectation below can fail by itself.
  animator->SetFloat("Glow", 0.9f);
  animator->Update(0.3f);
  AnimatorExtension::ResetToDefault(animator);
  const auto info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Glow"), 0.25f);
}

// ---- the line between two rectangles ----

class LineTest : public CameraHelpersTest {
 protected:
  // The line and both ends are children of panel, so their positions share one space. The ends lie
  // 30 and 40 apart, a 3-4-5 triangle, which gives a length of exactly 50.
  LineTest() {
    panel = GameObject::Create("Panel")->AddComponent<RectTransform>();
    panel->SetSizeDelta(Vector2(400, 400));
    end1 = End("End1", Vector2(0, 0));
    end2 = End("End2", Vector2(30, 40));
    GameObject* lineObject = GameObject::Create("Line", panel);
    lineObject->AddComponent<RectTransform>();
    image = lineObject->AddComponent<LineImage>();
    line = lineObject->AddComponent<LineBetweenObjects>();
    line->object1 = end1;
    line->object2 = end2;
    line->image = image;
  }

  // An empty Behaviour is enough for the image, because the tests look only at its enabled flag.
  class LineImage : public lv::engine::Behaviour {};

  // Parents the new rectangle to panel, so panel must be created before the first call.
  RectTransform* End(const char* name, Vector2 at) {
    auto* rect = GameObject::Create(name, panel)->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(at);
    return rect;
  }
  // The cast is unchecked; it holds because the constructor gives the line's object a
  // RectTransform.
  RectTransform* LineRect() const { return static_cast<RectTransform*>(line->transform()); }

  RectTransform* panel = nullptr;
  RectTransform* end1 = nullptr;
  RectTransform* end2 = nullptr;
  LineImage* image = nullptr;
  LineBetweenObjects* line = nullptr;
};

TEST_F(LineTest, TheLineIsCentredSizedAndTurnedBetweenItsEnds) {
  Tick();
  // The midpoint of (0, 0) and (30, 40) is (15, 20). The length is the root of 900 + 1600, which
  // is 50, the thickness is 5, and the angle is atan(40 / 30), about 53.13 degrees.
  EXPECT_EQ(LineRect()->localPosition(), Vector3(15, 20, 0));
  EXPECT_EQ(LineRect()->sizeDelta(), Vector2(50, 5));
  EXPECT_NEAR(LineRect()->localEulerAngles().z, 53.13f, 0.01f);
  EXPECT_TRUE(image->enabled());
}

TEST_F(LineTest, AnInactiveEndDisablesTheImageAndTheLineStaysWhereItWas) {
  Tick();
  end2->gameObject()->SetActive(false);
  // Moving the other end while this one is inactive shows that the layout is skipped as well: had
  // it run, the line would have left (15, 20).
  end1->SetAnchoredPosition(Vector2(-100, -100));
  Tick();
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(LineRect()->localPosition(), Vector3(15, 20, 0));
  end2->gameObject()->SetActive(true);
  Tick();
  EXPECT_TRUE(image->enabled()) << "enabled again with both ends back";
}

TEST_F(LineTest, TheAngleIsTheSameForSwappedEndsAndDefinedForVerticalAndPointLines) {
  struct Case {
    Vector3 from, to;
    float degrees;
  };
  // The angle is that of the slope dy / dx. Swapping the ends flips both signs, so 40 / 30 gives
  // 53.13 either way. With dx = 0 the sign of dy chooses 90 or -90, so a vertical line does depend
  // on the order, and two equal points give 0.
  const Case cases[] = {
      {{0, 0, 0}, {30, 40, 0}, 53.1301f}, {{30, 40, 0}, {0, 0, 0}, 53.1301f}, {{0, 0, 0}, {-30, 40, 0}, -53.1301f},
      {{5, 0, 0}, {5, 10, 0}, 90.f},      {{5, 10, 0}, {5, 0, 0}, -90.f},     {{2, 2, 0}, {2, 2, 0}, 0.f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(LineBetweenObjects::AngleDegrees(c.from, c.to), c.degrees, 1e-3f)
        << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")";
  }
  // Both ends are now at the origin, so the length is 0 while the thickness stays 5. UpdateLine is
  // called directly, so no frame has to run.
  end2->SetAnchoredPosition(Vector2(0, 0));
  line->UpdateLine();
  EXPECT_EQ(LineRect()->sizeDelta(), Vector2(0, 5));
}

}  // namespace
}  // namespace Lumaville
