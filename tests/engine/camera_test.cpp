/*
 * Checks how cameras are chosen, how they map between world and screen, what rendering clears and
 * how follow rigs drive them. World points become viewport fractions and then pixels of the screen
 * or of the camera's target texture, whose shape also sets the aspect. For rigs, a tick moves the
 * virtual camera towards its target, runs its extensions, and lets the brain put the live shot's
 * position and lens on the real camera. Screen size and layer names are static, so the fixture
 * restores them.
 */
#include "engine/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/follow_camera.hpp"
#include "engine/layer_mask.hpp"
#include "engine/screen.hpp"
#include "engine/tags.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

class CameraTest : public test::SceneFixture {
 protected:
  CameraTest() { Screen::ResetForTests(); }
  ~CameraTest() override {
    Screen::ResetForTests();
    // Layer names are static too, and one test renames a layer.
    LayerMask::ResetForTests();
  }

  // The tag is set before the component is added, so the camera already carries it when it joins
  // the camera list.
  Camera* MakeCamera(const char* name, bool main = false) {
    auto* go = GameObject::Create(name);
    if (main) go->SetTag(Tags::MainCamera);
    return go->AddComponent<Camera>();
  }
};

// Compares axis by axis, so the tolerance bounds each coordinate and not the distance; `what`
// names the failing case.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, ScreenDefaultsEventsAndSafeArea) {
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1920, 1080));
  std::vector<std::pair<int, int>> sizes;
  // The listener writes to the local `sizes` and is disconnected at the end, before that vector
  // goes away.
  auto c = Screen::sizeChanged().Add([&](int w, int h) { sizes.emplace_back(w, h); });

  // On 1920 x 1080 this leaves insets of 80 left, 80 right (1920 - 80 - 1760), 0 at the bottom and
  // 40 at the top. At a width of 2400 the same insets leave 2400 - 160 = 2240.
  Screen::SetSafeArea(Rect(80, 0, 1760, 1040));  // a notch on the left and right, a bar at the top
  Screen::SetResolution(2400, 1080);
  EXPECT_EQ(Screen::safeArea(), Rect(80, 0, 2240, 1040));  // the insets stay with the edges
  Screen::SetResolution(2400, 1080);                       // unchanged: no event
  Screen::SetOrientation(ScreenOrientation::Portrait);     // turns the screen
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 2400);
  EXPECT_EQ(Screen::safeArea().width, 1040.f);
  EXPECT_EQ(Screen::safeArea().height, 2240.f);
  Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);  // same shape: no turn
  // Five calls above change the screen or try to, but only two alter its size, so only two events
  // arrive.
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{2400, 1080}, {1080, 2400}}));

  Screen::SetSafeArea(Rect(-10, -10, 5000, 5000));  // clipped to the screen
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2400));
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
  Screen::SetRefreshRate(120);
  EXPECT_EQ(Screen::currentResolution().refreshRate, 120);
  EXPECT_EQ(Screen::currentResolution().width, 1080);
  c.Disconnect();
}

TEST_F(CameraTest, LayersByNameAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("NameText"), 10);
  EXPECT_EQ(LayerMask::NameToLayer("nametext"), -1);  // exact names only
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  // Unnamed layers have an empty name, yet looking up an empty name finds none of them.
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(5), "UI");
  EXPECT_EQ(LayerMask::LayerToName(31), "");
  // A mask has 32 bits, so 31 is the last layer; 32 gives an empty name and no error.
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  // An unknown name adds no bit and does not spoil the others: 32 + 1024 = 1056.
  EXPECT_EQ(LayerMask::GetMask({"UI", "NameText", "Nope"}), (1 << 5) | (1 << 10));
  LayerMask::SetLayerName(31, "Top");
  // Layer 31 is the sign bit of the 32-bit mask, so the expected value is written unsigned and
  // then cast.
  EXPECT_EQ(LayerMask::GetMask({"Top"}), static_cast<std::int32_t>(0x80000000u));
  // An empty name takes the layer's name away, so "Top" is unknown again.
  LayerMask::SetLayerName(31, "");
  EXPECT_EQ(LayerMask::NameToLayer("Top"), -1);
}

TEST_F(CameraTest, TagsByName) {
  EXPECT_EQ(Tags::NameToTag("MainCamera"), Tags::MainCamera);
  EXPECT_EQ(Tags::NameToTag(""), Tags::Untagged);
  const int aura = Tags::NameToTag("AuraFloor");
  // Asking twice gives the same number, which is what lets tags be compared as integers.
  EXPECT_EQ(Tags::NameToTag("AuraFloor"), aura);
  EXPECT_EQ(Tags::TagToName(aura), "AuraFloor");
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B", a->transform());
  auto* c = GameObject::Create("C");
  a->SetTag(aura);
  b->SetTag(aura);
  c->SetTag(aura);
  c->SetActive(false);
  // The search returns the parent before its child and skips `c`, which has the tag but is
  // inactive.
  EXPECT_EQ(Tags::FindGameObjectsWithTag("AuraFloor"), (std::vector<GameObject*>{a, b}));
  EXPECT_EQ(Tags::FindWithTag("AuraFloor"), a);
  EXPECT_EQ(Tags::FindWithTag("Nothing"), nullptr);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = MakeCamera("UI");
  Camera* first = MakeCamera("First", true);
  Camera* second = MakeCamera("Second", true);
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(Camera::allCamerasCount(), 3);
  // Disabling takes a camera out of the list and enabling appends it, so the order is that of the
  // last enable and not of creation.
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->SetEnabled(true);  // enabled again: now after the second
  EXPECT_EQ(Camera::main(), second);
  Object::Destroy(second->gameObject());
  EXPECT_EQ(Camera::main(), second);  // until the frame ends
  Tick();
  EXPECT_EQ(Camera::main(), first);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // An untagged camera is listed but is not picked as main, even when it is the only one left.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{ui}));
}

TEST_F(CameraTest, OverlayStack) {
  Camera* base = MakeCamera("Main", true);
  Camera* ui = MakeCamera("UI");
  Camera* hud = MakeCamera("HUD");
  Camera* fx = MakeCamera("FX");
  CameraStack& stack = base->cameraStack();
  stack.Add(ui);
  stack.Add(hud);
  stack.Insert(0, fx);
  stack.Add(ui);  // a camera may be added twice
  EXPECT_EQ(stack.cameras(), (std::vector<Camera*>{fx, ui, hud, ui}));
  EXPECT_TRUE(stack.Remove(ui));  // the first occurrence
  EXPECT_EQ(stack.cameras(), (std::vector<Camera*>{fx, hud, ui}));
  EXPECT_FALSE(stack.Remove(base));
  // With three entries, Insert accepts 0 to 3, where 3 appends, while At accepts only 0 to 2.
  EXPECT_THROW(stack.Insert(4, ui), std::out_of_range);
  EXPECT_THROW(stack.At(3), std::out_of_range);
  stack.Insert(3, base);  // at the end
  EXPECT_EQ(stack.At(3), base);
  // The stack held fx, hud, ui and base; it loses the destroyed camera at once, without a tick.
  Object::DestroyImmediate(hud->gameObject());
  EXPECT_EQ(stack.Count(), 3);  // a destroyed camera drops out
  EXPECT_FALSE(stack.Contains(hud));
}

TEST_F(CameraTest, ConversionsTable) {
  struct Case {
    const char* what;
    bool orthographic;
    // For an orthographic camera this is half the visible height in world units, otherwise the
    // vertical field of view in degrees.
    float sizeOrFov;
    Vector3 position;
    Vector3 euler;
    // In fractions of the screen: an x of 0.5 and a width of 0.5 cover pixels 960 to 1920, so the
    // centre lies at 1440.
    Rect viewport;
    Vector3 world;
    // x and y are pixels from the bottom-left corner; z is the distance from the camera along its
    // view direction, for example 3 - (-10) = 13.
    Vector3 screen;
  };
  const float halfWidth = 5.f * 1920.f / 1080.f;  // orthographic size 5 on a 16:9 screen
  // In "ortho moved" the point lies 2.5 above the camera, half of the half height 5 and so a
  // quarter of the screen: 540 + 270 = 810. In "ortho turned to +x" a turn of 90 degrees about y
  // points the camera's right along -z, so a negative z lands on the right edge. In "persp fov 60"
  // half the view at depth 10 is 10 * tan(30°), about 5.77, which reaches the top edge.
  const std::vector<Case> cases = {
      {"ortho centre", true, 5, {0, 0, -10}, {}, {0, 0, 1, 1}, {0, 0, 0}, {960, 540, 10}},
      {"ortho top right", true, 5, {0, 0, -10}, {}, {0, 0, 1, 1}, {halfWidth, 5, 0}, {1920, 1080, 10}},
      {"ortho bottom left", true, 5, {0, 0, -10}, {}, {0, 0, 1, 1}, {-halfWidth, -5, 3}, {0, 0, 13}},
      {"ortho moved", true, 5, {10, 2, -10}, {}, {0, 0, 1, 1}, {10, 4.5f, 0}, {960, 540 + 0.25f * 1080, 10}},
      {"ortho turned to +x", true, 5, {0, 0, 0}, {0, 90, 0}, {0, 0, 1, 1}, {10, 0, -halfWidth}, {1920, 540, 10}},
      {"ortho right half viewport", true, 5, {0, 0, -10}, {}, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {1440, 540, 10}},
      {"persp centre", false, 90, {0, 0, 0}, {}, {0, 0, 1, 1}, {0, 0, 5}, {960, 540, 5}},
      {"persp top edge", false, 90, {0, 0, 0}, {}, {0, 0, 1, 1}, {0, 2, 2}, {960, 1080, 2}},
      {"persp right edge", false, 90, {0, 0, 0}, {}, {0, 0, 1, 1}, {2 * 1920.f / 1080.f, 0, 2}, {1920, 540, 2}},
      {"persp fov 60", false, 60, {0, 0, -10}, {}, {0, 0, 1, 1}, {0, 10 * std::tan(Mathf::PI / 6), 0}, {960, 1080, 10}},
  };
  // One camera serves all rows, so each row sets projection, position, rotation and viewport
  // again. The size or angle of the other projection may be left over, as it plays no part.
  Camera* cam = MakeCamera("Cam");
  for (const Case& c : cases) {
    cam->SetOrthographic(c.orthographic);
    if (c.orthographic) {
      cam->SetOrthographicSize(c.sizeOrFov);
    } else {
      cam->SetFieldOfView(c.sizeOrFov);
    }
    cam->transform()->SetPosition(c.position);
    cam->transform()->SetEulerAngles(c.euler);
    cam->SetRect(c.viewport);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 2e-3f, c.what);
    // The way back works because the depth in z is kept; without it a pixel would stand for a
    // whole line of points.
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 2e-3f, std::string(c.what) + " (back)");
    // Going through the viewport must end at the same pixel, so the two routes cannot drift apart.
    const Vector3 vp = cam->WorldToViewportPoint(c.world);
    ExpectNear(cam->ViewportToScreenPoint(vp), c.screen, 2e-3f, std::string(c.what) + " (viewport)");
  }
}

TEST_F(CameraTest, AspectFollowsTheTargetTexture) {
  Camera* cam = MakeCamera("Cam");
  EXPECT_NEAR(cam->aspect(), 1920.f / 1080.f, 1e-6);
  cam->SetTargetTexture(std::make_shared<RenderTexture>(256, 128));
  EXPECT_EQ(cam->pixelWidth(), 256);
  EXPECT_EQ(cam->pixelHeight(), 128);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
  // An explicit aspect overrides the 256 / 128 = 2 of the target until it is reset.
  cam->SetAspect(1);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
}

TEST_F(CameraTest, RaysThroughScreenPoints) {
  Camera* cam = MakeCamera("Cam");
  cam->SetOrthographic(true);
  cam->transform()->SetPosition({0, 0, -10});
  // An orthographic ray starts at the pixel's own place on the near plane, 0.3 in front of the
  // camera, and runs straight ahead.
  Ray r = cam->ScreenPointToRay({1920, 1080, 0});
  ExpectNear(r.origin, {5.f * 1920 / 1080, 5, -10 + 0.3f}, 1e-3f, "ortho origin on the near plane");
  ExpectNear(r.direction, {0, 0, 1}, 1e-6f, "ortho direction");

  cam->SetOrthographic(false);
  cam->SetFieldOfView(90);
  // A square target makes the horizontal angle 90 degrees as well, so the corner ray runs equally
  // along x, y and z: 1 / sqrt(3) each once normalised.
  cam->SetTargetTexture(std::make_shared<RenderTexture>(100, 100));
  r = cam->ScreenPointToRay({100, 100, 0});
  const float k = 1 / std::sqrt(3.f);
  ExpectNear(r.direction, {k, k, k}, 1e-5f, "persp corner direction");
  ExpectNear(r.origin, {0.3f, 0.3f, -10 + 0.3f}, 1e-4f, "persp corner origin");
  // Distance counts from the near plane and not from the camera: sqrt(3) along the ray adds 1 to
  // each axis, and 0.3 becomes 1.3.
  ExpectNear(r.GetPoint(std::sqrt(3.f)), {1.3f, 1.3f, -10 + 1.3f}, 1e-4f, "a point along the ray");
}

TEST_F(CameraTest, RenderClearsTheTargetByItsClearFlags) {
  Camera* cam = MakeCamera("Cam");
  cam->Render();  // without a target: counted only
  auto rt = RenderTexture::GetTemporary(4, 2);
  cam->SetTargetTexture(rt);
  cam->SetClearFlags(CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(Color(1, 0, 0, 0.5f));
  cam->Render();
  // Alpha 0.5 is 127.5 of 255 and rounds up to 128.
  EXPECT_EQ(rt->GetPixel32(3, 1), Color32(255, 0, 0, 128));
  cam->SetClearFlags(CameraClearFlags::Depth);
  cam->SetBackgroundColor(Color::blue());
  cam->Render();
  EXPECT_EQ(rt->GetPixel32(0, 0), Color32(255, 0, 0, 128));  // depth only: colours stay
  // The first render had no target and still counts.
  EXPECT_EQ(cam->renderCount(), 3);
  RenderTexture::ReleaseTemporary(rt);
  // The fixture does not reset render textures, so this test empties the static pool itself.
  RenderTexture::ResetForTests();
}

TEST_F(CameraTest, CopiedCameraKeepsItsSettings) {
  Camera* cam = MakeCamera("Cam", true);
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(7);
  cam->SetCullingMask(LayerMask::GetMask({"UI"}));
  GameObject* copy = Object::Instantiate(cam->gameObject());
  auto* c2 = copy->GetComponent<Camera>();
  ASSERT_NE(c2, nullptr);
  EXPECT_TRUE(c2->orthographic());
  EXPECT_FLOAT_EQ(c2->orthographicSize(), 7.f);
  EXPECT_EQ(c2->cullingMask(), 1 << 5);
  // The clone is a camera in its own right and joins the list, yet main() still yields the
  // original.
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, FollowRigPlacesTheCameraOnTheLiveShot) {
  Camera* cam = MakeCamera("Main", true);
  cam->SetOrthographic(true);
  cam->gameObject()->AddComponent<CameraBrain>();
  auto* player = GameObject::Create("Player");
  player->transform()->SetPosition({4, 2, 0});

  auto* rigObject = GameObject::Create("Rig");
  auto* rig = rigObject->AddComponent<VirtualCamera>();
  rig->follow = player->transform();
  rig->lens.orthographicSize = 8;
  rig->damping = {0, 0, 0};
  rig->cameraOffset = {0, 1, 0};
  Tick();
  // With no damping one update is enough: the target (4, 2) plus the offset of 1 in y, seen from
  // 10 units in front of the player's plane.
  ExpectNear(cam->transform()->position(), {4, 3, -10}, 1e-5f, "on the target with the offset");
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 8.f);

  // Damped: 99% of the way in `damping` seconds.
  rig->damping = {1, 1, 0};
  player->transform()->SetPosition({14, 2, 0});
  for (int i = 0; i < 60; ++i) Tick(1.0 / 60);
  // The target jumped 10 units and one second has passed in 60 steps, so 1% of the jump, 0.1, is
  // still to go: x is 13.9.
  EXPECT_NEAR(rigObject->transform()->position().x, 14 - 0.1f, 1e-3);
  // Tells the rig that the target jumped, so the next update closes the remaining gap at once
  // instead of damping it.
  rig->OnTargetObjectWarped();
  Tick();
  EXPECT_FLOAT_EQ(rigObject->transform()->position().x, 14.f);

  // A shot of higher priority takes over; disabling it gives the camera back.
  auto* closeUp = GameObject::Create("CloseUp")->AddComponent<VirtualCamera>();
  closeUp->priority = 20;
  closeUp->lens.orthographicSize = 3;
  // Without a follow target the shot stays where its own transform is, and no offset is applied.
  closeUp->transform()->SetPosition({0, 0, -5});
  Tick();
  EXPECT_EQ(VirtualCamera::live(), closeUp);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 3.f);
  ExpectNear(cam->transform()->position(), {0, 0, -5}, 1e-5f, "the close-up without a target");
  // Disabling is enough to lose the live place; the next tick picks the best shot that remains.
  closeUp->SetEnabled(false);
  Tick();
  EXPECT_EQ(cam->gameObject()->GetComponent<CameraBrain>()->activeVirtualCamera(), rig);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 8.f);
}

// An extension that records the stages it is called at and shifts the camera in the body stage.
class StageRecorder : public Cloneable<StageRecorder, CameraRigExtension> {
 public:
  // One entry per call, so both the order of the stages and the number of updates can be read from
  // it.
  std::vector<CameraStage> stages;
  Vector3 shift{0, 0, 0};
  void PostPipelineStageCallback(VirtualCamera& /*rig*/, CameraStage stage, CameraState& state,
                                 float /*deltaTime*/) override {
    stages.push_back(stage);
    // Adds to the correction and does not replace it, so several extensions on one rig add up.
    if (stage == CameraStage::Body) state.positionCorrection = state.positionCorrection + shift;
  }
};

TEST_F(CameraTest, RigExtensionsCorrectTheCameraPositionAfterEachStage) {
  Camera* cam = MakeCamera("Main", true);
  cam->gameObject()->AddComponent<CameraBrain>();
  auto* player = GameObject::Create("Player");
  player->transform()->SetPosition({4, 2, 0});
  auto* rigObject = GameObject::Create("Rig");
  auto* rig = rigObject->AddComponent<VirtualCamera>();
  rig->follow = player->transform();
  rig->damping = {0, 0, 0};
  rig->cameraOffset = {0, 1, 0};
  auto* first = rigObject->AddComponent<StageRecorder>();
  auto* second = rigObject->AddComponent<StageRecorder>();
  first->shift = {1, 0, 0};
  second->shift = {0, 0, 2};
  Tick();
  // One update calls each extension once per stage, in this order.
  const std::vector<CameraStage> all{CameraStage::Body, CameraStage::Aim, CameraStage::Noise, CameraStage::Finalize};
  EXPECT_EQ(first->stages, all);
  EXPECT_EQ(second->stages, all);
  // The rig alone would stand at (4, 3, -10); adding (1, 0, 0) and (0, 0, 2) gives (5, 3, -8).
  ExpectNear(cam->transform()->position(), {5, 3, -8}, 1e-5f, "both corrections on the rig and its offset");

  // The correction starts at zero on every update; a disabled extension is not called.
  second->SetEnabled(false);
  Tick();
  // Still the four calls of the first update.
  EXPECT_EQ(second->stages.size(), 4u);
  // Had the correction been carried over, x would be 6 by now and z still -8.
  ExpectNear(cam->transform()->position(), {5, 3, -10}, 1e-5f, "only the enabled extension's correction");
  ExpectNear(rig->State().positionCorrection, {1, 0, 0}, 1e-6f, "the last update's state");
}

}  // namespace
}  // namespace lv::engine
