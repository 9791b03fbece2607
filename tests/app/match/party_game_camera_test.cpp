// The party games' camera: the shake's decay, the pan's arithmetic per axis, the zoom's limits
// from touch and wheel, pans that never start over a widget, the follow target set once and the
// blindfold mask that follows its target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/screen.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "games/party/party_game_camera.hpp"
#include "support/ui_fixture.hpp"
#include "world/player_character.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::Input;
using lv::engine::InputDriver;
using lv::engine::Vector3;
using lv::engine::VirtualCamera;

class PartyGameCameraTest : public lv::test::UiFixture {
 protected:
  PartyGameCameraTest() {
    Input::ResetForTests();
    lv::engine::Screen::SetResolution(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(lv::engine::Tags::MainCamera);
    auto* camera = cameraObject->AddComponent<lv::engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    overlay = GameObject::Create("Overlay", cameraObject->transform())->AddComponent<lv::engine::Camera>();

    GameObject* cameras = GameObject::Create("Cameras");
    control = cameras->AddComponent<PartyGameCameraControl>();
    control->virtualCamera = GameObject::Create("Follow", cameras->transform())->AddComponent<VirtualCamera>();
    control->offsetCamera = GameObject::Create("Offset", cameras->transform())->AddComponent<VirtualCamera>();
    control->ResetToDefaultOrthorGraphicSize();
    volume = cameras->AddComponent<PartyGameCameraVolumeController>();
    volume->cameraControl = control;
    volume->minOffset = Vector3{-3, -2, 0};
    volume->maxOffset = Vector3{3, 2, 0};
  }
  ~PartyGameCameraTest() override { Input::ResetForTests(); }

  float Size() const { return control->OrthographicSize(); }

  PartyGameCameraControl* control = nullptr;
  PartyGameCameraVolumeController* volume = nullptr;
  lv::engine::Camera* overlay = nullptr;
};

TEST_F(PartyGameCameraTest, AShakeDiesAwayByTheDampingAndReachesBothRigs) {
  control->SampleShake();
  EXPECT_FLOAT_EQ(control->virtualCamera->noise.amplitudeGain, 2.0f);
  EXPECT_FLOAT_EQ(control->offsetCamera->noise.amplitudeGain, 2.0f);
  Tick();
  EXPECT_NEAR(control->ShakeAmplitudeGain(), 2.0f * 0.896f, 1e-5);
  EXPECT_NEAR(control->offsetCamera->noise.amplitudeGain, 2.0f * 0.896f, 1e-5);

  struct Case {
    float damping;
    float kept;  // the part of the gain one frame keeps
  };
  for (const Case& c : {Case{0, 1}, Case{-2, 1}, Case{1, 0}, Case{7, 0}, Case{0.5f, 0.5f}}) {
    control->Shake(5, c.damping);
    Tick();
    EXPECT_NEAR(control->ShakeAmplitudeGain(), 5 * c.kept, 1e-5) << c.damping;
  }
}

TEST_F(PartyGameCameraTest, PanMovesEachAxisByTheDifferenceOfDistancesFromZeroWithinTheLimits) {
  struct Case {
    float offset, origin, current, expected;
  };
  const Case cases[] = {
      {0, 1, 3, -0.4f},  // finger right of the origin: the offset moves left
      {0, 3, 1, 0.4f},
      {0, -2, 2, 0},      // equal distances on both sides of zero: no move
      {0, -1, 2, -0.2f},  // |1 - 2| = 1, origin below current
      {2.9f, 0, -10, 3},  // clamped to the maximum
      {-2.9f, 0, 10, -3},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PartyGameCameraVolumeController::PanAxis(c.offset, c.origin, c.current, -3, 3), c.expected, 1e-5)
        << c.origin << " -> " << c.current;
  }

  // A finger held away from the origin keeps the offset moving every frame; z never changes.
  control->SetCameraOffset(Vector3{0, 0, 7});
  volume->m_Paning = true;
  volume->m_originPanTap = Vector3{0, 0, 0};
  volume->m_differencePan = Vector3{1, -5, 0};
  volume->PanCameraOffset();
  volume->PanCameraOffset();
  EXPECT_NEAR(control->CameraOffset().x, -0.4f, 1e-5);
  EXPECT_NEAR(control->CameraOffset().y, 2.0f, 1e-5);
  EXPECT_FLOAT_EQ(control->CameraOffset().z, 7);
  volume->ResetPanValue();
  EXPECT_NEAR(control->CameraOffset().x, -0.4f, 1e-5);
  volume->ResetPaning();
  EXPECT_FALSE(volume->m_Paning);
  EXPECT_FLOAT_EQ(control->CameraOffset().x, 0);
}

TEST_F(PartyGameCameraTest, ZoomStaysWithinTwoAndEightAndReachesTheOverlayCamera) {
  volume->PitchZoom(1.5f);
  EXPECT_FLOAT_EQ(Size(), 2.5f);
  EXPECT_FLOAT_EQ(overlay->orthographicSize(), 2.5f);
  EXPECT_FLOAT_EQ(control->offsetCamera->lens.orthographicSize, 2.5f);
  volume->PitchZoom(10);
  EXPECT_FLOAT_EQ(Size(), 2);
  volume->PitchZoom(-100);
  EXPECT_FLOAT_EQ(Size(), 8);
  volume->ResetZoom();
  EXPECT_FLOAT_EQ(Size(), 4);

  // Two fingers spreading by 200 pixels zoom in by 2.
  InputDriver::Press({400, 250}, 0);
  InputDriver::Press({500, 250}, 1);
  Tick();
  InputDriver::Move({300, 250}, 0);
  InputDriver::Move({600, 250}, 1);
  Tick();
  EXPECT_NEAR(Size(), 2, 1e-4);
  InputDriver::Release({300, 250}, 0);
  InputDriver::Release({600, 250}, 1);
  Tick();

  // Between frames the wheel's turn belongs to the frame to come, which reads it.
  Input::FeedScroll({0, 30});
  volume->PCZoom();
  EXPECT_FLOAT_EQ(Size(), 8);
}

TEST_F(PartyGameCameraTest, APanStartsOnlyOffTheWidgetsAndEndsWithAnotherTouchCount) {
  ImageBox("Button", root, 0, 0, 200, 200);
  InputDriver::Press({100, 100});
  Tick();
  EXPECT_FALSE(volume->m_Paning);
  InputDriver::Release({100, 100});
  Tick();

  InputDriver::Press({600, 300});
  Tick();
  EXPECT_TRUE(volume->m_Paning);
  // Passing over the widget does not end a pan in progress.
  InputDriver::Move({100, 100});
  Tick();
  EXPECT_TRUE(volume->m_Paning);
  InputDriver::Press({700, 300}, 1);
  Tick();
  EXPECT_FALSE(volume->m_Paning);
}

TEST_F(PartyGameCameraTest, TheFollowTargetIsAimedOnceAndTheBlindfoldFollowsItsTarget) {
  GameObject* body = GameObject::Create("Hana");
  auto* hana = body->AddComponent<PlayerCharacter>();
  hana->UserId = "u1";
  hana->ZoomOffset = GameObject::Create("ZoomOffset", body->transform());
  control->SetFollowTarget(hana);
  EXPECT_EQ(control->virtualCamera->follow.Get(), body->transform());
  EXPECT_EQ(control->offsetCamera->lookAt.Get(), hana->ZoomOffset->transform());
  EXPECT_TRUE(control->IsCurrentFocusTarget("u1"));
  EXPECT_FALSE(control->IsCurrentFocusTarget("u2"));

  // The same target again leaves the rigs as they are.
  control->virtualCamera->follow = nullptr;
  control->SetFollowTarget(hana);
  EXPECT_EQ(control->virtualCamera->follow.Get(), nullptr);

  control->ActiveCameraOffset(false);
  EXPECT_FALSE(control->offsetCamera->gameObject()->activeSelf());

  auto* blindfold = GameObject::Create("Blindfold")->AddComponent<BlindfoldController>();
  blindfold->renderCamera = GameObject::Create("BlindfoldCamera");
  blindfold->mask = GameObject::Create("Mask")->transform();
  blindfold->Hide();
  EXPECT_FALSE(blindfold->mask->gameObject()->activeSelf());
  blindfold->Show();
  EXPECT_TRUE(blindfold->renderCamera->activeSelf());
  Tick();
  EXPECT_EQ(blindfold->mask->position(), Vector3{});
  blindfold->SetTarget(body->transform());
  body->transform()->SetPosition(Vector3{4, 0, -2});
  Tick();
  EXPECT_EQ(blindfold->mask->position(), (Vector3{4, 0, -2}));
}

}  // namespace
}  // namespace Lumaville
