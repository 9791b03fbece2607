/*
 * Drives the party games' view by writing lens size, shake, focus and pan offset to virtual-camera
 * rigs, and by turning touch or mouse input into changes of those values. The input side keeps
 * only the state of the running pan; size and offset are read back from the camera control before
 * they are changed, so the main rig is the one store for both. In a frame the pan state is brought
 * up to date first, then the zoom, then the offset moves. Rigs and cameras are tested before use,
 * so a setter called without a rig skips it.
 */
#include "games/party/party_game_camera.hpp"

#include <cmath>
#include <string>

#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace en = lv::engine;

// ---- PartyGameCameraControl

float PartyGameCameraControl::OrthographicSize() const {
  const en::VirtualCamera* rig = virtualCamera.Get();
  return rig ? rig->lens.orthographicSize : 0.0f;
}

void PartyGameCameraControl::SetOrthographicSize(float size) {
  if (en::VirtualCamera* rig = virtualCamera.Get()) rig->lens.orthographicSize = size;
  if (en::VirtualCamera* rig = offsetCamera.Get()) rig->lens.orthographicSize = size;
  // The overlay camera has its own size, so it is set together with the rigs; otherwise what it
  // draws would be scaled differently from the main view.
  if (en::Camera* overlay = StackingCamera()) overlay->SetOrthographicSize(size);
}

void PartyGameCameraControl::UpdateStackingCameraOrthographicSize() {
  if (en::Camera* overlay = StackingCamera()) overlay->SetOrthographicSize(OrthographicSize());
}

void PartyGameCameraControl::ResetToDefaultOrthorGraphicSize() { SetOrthographicSize(defaultOrthorgraphicSize); }

void PartyGameCameraControl::SetShakeAmplitudeGain(float gain) {
  // The gain is kept here as well as on the rigs because Update fades the stored value. The shake
  // therefore runs down even while a rig is missing.
  _shakeAmlitudeGain = gain;
  if (en::VirtualCamera* rig = virtualCamera.Get()) rig->noise.amplitudeGain = gain;
  if (en::VirtualCamera* rig = offsetCamera.Get()) rig->noise.amplitudeGain = gain;
}

// A new shake replaces the running one: neither the gain nor the damping is added to what was
// there.
void PartyGameCameraControl::Shake(float intensity, float smoothTime) {
  SetShakeAmplitudeGain(intensity);
  _shakeSmoothTime = smoothTime;
}

void PartyGameCameraControl::SampleShake() { Shake(2.0f, 0.2f); }

float PartyGameCameraControl::ShakeDecay(float smoothTime) {
  // The curve runs from 0 at 0 to 1 at 1. Damping 0.2 gives 3 * 0.04 - 2 * 0.008 = 0.104, so a
  // gain of 2 becomes 1.792 after one frame. Damping 0 takes nothing away and the shake goes on;
  // damping 1 ends it in a single frame.
  const float t = en::Mathf::Clamp01(smoothTime);
  return 3 * t * t - 2 * t * t * t;
}

void PartyGameCameraControl::Update() {
  if (_shakeAmlitudeGain == 0) return;
  SetShakeAmplitudeGain(_shakeAmlitudeGain * (1 - ShakeDecay(_shakeSmoothTime)));
}

void PartyGameCameraControl::BuildRigs(lv::engine::Transform* parent, std::string_view name, const RigView& view) {
  const lv::engine::Quaternion turn = lv::engine::Quaternion::Euler(view.pitch, view.yaw, 0);
  // The camera sits behind the followed point along its own view direction, then is lifted by 0.9
  // in world space, after the turn, so the lift does not tilt with the pitch. With pitch 0, yaw 0
  // and distance 30 the offset is (0, 0.9, -30).
  const lv::engine::Vector3 offset = turn * lv::engine::Vector3{0, 0, -view.distance} + lv::engine::Vector3{0, 0.9f, 0};
  const auto rig = [&](const char* kind, int priority) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create(std::string(name) + kind, parent);
    object->transform()->SetRotation(turn);
    auto* camera = object->AddComponent<lv::engine::VirtualCamera>();
    camera->priority = priority;
    camera->followOffset = offset;
    camera->lens.orthographicSize = view.lensSize;
    return camera;
  };
  virtualCamera = rig("FollowCamera", view.priority);
  // Both rigs start with the same turn, offset and lens. ActiveCameraOffset later switches only
  // this rig's object and leaves the priorities alone.
  lv::engine::VirtualCamera* zoom = rig("OffsetCamera", view.priority + 1);
  zoom->gameObject()->SetActive(false);
  offsetCamera = zoom;
  defaultOrthorgraphicSize = view.lensSize;
}

void PartyGameCameraControl::SetFollowTarget(PlayerCharacter* playerCharacter) {
  // Null keeps the old focus instead of clearing it. The focus is recorded even when a rig is
  // missing, and a repeated call with the same character returns here, so the rigs must be in
  // place before the first call.
  if (playerCharacter == nullptr || currentTargetFocus.Get() == playerCharacter) return;
  currentTargetFocus = playerCharacter;
  en::Transform* body = playerCharacter->transform();
  if (en::VirtualCamera* rig = virtualCamera.Get()) {
    rig->follow = body;
    rig->lookAt = body;
  }
  en::GameObject* zoom = playerCharacter->ZoomOffset.Get();
  // A character without a zoom point is followed by its own transform on both rigs.
  en::Transform* zoomPoint = zoom ? zoom->transform() : body;
  if (en::VirtualCamera* rig = offsetCamera.Get()) {
    rig->follow = zoomPoint;
    rig->lookAt = zoomPoint;
  }
}

bool PartyGameCameraControl::IsCurrentFocusTarget(std::string_view userId) const {
  const PlayerCharacter* target = currentTargetFocus.Get();
  return target != nullptr && target->UserId == userId;
}

bool PartyGameCameraControl::IsFocusLocalPlayer() const {
  const PlayerCharacter* target = currentTargetFocus.Get();
  return target != nullptr && target->IsSelf();
}

void PartyGameCameraControl::ActiveCameraOffset(bool active) {
  if (en::VirtualCamera* rig = offsetCamera.Get()) rig->gameObject()->SetActive(active);
}

en::Vector3 PartyGameCameraControl::CameraOffset() const {
  const en::VirtualCamera* rig = virtualCamera.Get();
  return rig ? rig->cameraOffset : en::Vector3{};
}

void PartyGameCameraControl::SetCameraOffset(en::Vector3 offset) {
  if (en::VirtualCamera* rig = virtualCamera.Get()) rig->cameraOffset = offset;
}

en::Camera* PartyGameCameraControl::StackingCamera() {
  // The found camera is kept, so the main camera's children are searched only while there is none.
  // The lookup depends on child order: the overlay has to be child 0.
  if (en::Camera* kept = _stackingCamera.Get()) return kept;
  en::Camera* main = en::Camera::main();
  if (main == nullptr || main->transform()->childCount() == 0) return nullptr;
  _stackingCamera = main->transform()->GetChild(0)->GetComponent<en::Camera>();
  return _stackingCamera.Get();
}

// ---- PartyGameCameraVolumeController

void PartyGameCameraVolumeController::Update() {
  // The order matters when a second finger lands: MobilePanInput ends the pan first, so
  // PanCameraOffset does nothing in the frame in which MobileZoom starts.
  MobilePanInput();
  MobileZoom();
  PanCameraOffset();
}

void PartyGameCameraVolumeController::PitchZoom(float increment) {
  PartyGameCameraControl* control = cameraControl.Get();
  if (control == nullptr) return;
  // A positive increment makes the lens smaller, which brings the view closer: size 4 with
  // increment 0.5 gives 3.5, and size 2.2 stops at 2.
  control->SetOrthographicSize(en::Mathf::Clamp(control->OrthographicSize() - increment, zoomOutMin, zoomOutMax));
}

void PartyGameCameraVolumeController::ResetZoom() {
  PartyGameCameraControl* control = cameraControl.Get();
  if (control != nullptr && control->OrthographicSize() != zoomDefault) control->SetOrthographicSize(zoomDefault);
}

void PartyGameCameraVolumeController::ResetPanValue() {
  m_Paning = false;
  m_originPanTap = en::Vector3{};
  m_differencePan = en::Vector3{};
}

void PartyGameCameraVolumeController::ResetPaning() {
  ResetPanValue();
  if (PartyGameCameraControl* control = cameraControl.Get()) control->SetCameraOffset(en::Vector3{});
}

en::Vector3 PartyGameCameraVolumeController::WorldPointOf(en::Vector3 screenPoint) {
  en::Camera* main = en::Camera::main();
  // Depth is dropped on the way in and out, so pan points differ only in x and y. Without a main
  // camera each point is zero, and a pan then has no distance to move by.
  en::Vector3 world = main ? main->ScreenToWorldPoint(en::Vector3{screenPoint.x, screenPoint.y, 0}) : en::Vector3{};
  world.z = 0;
  return world;
}

bool PartyGameCameraVolumeController::AnyTouchOverWidget() const {
  const en::ui::EventSystem* events = en::ui::EventSystem::current();
  if (events == nullptr) return false;
  for (const en::Touch& touch : en::Input::touches()) {
    if (events->IsPointerOverGameObject(touch.fingerId)) return true;
  }
  return false;
}

void PartyGameCameraVolumeController::MobilePanInput() {
  if (en::Input::touchCount() == 1) {
    const en::Touch touch = en::Input::GetTouch(0);
    const en::Vector3 point = WorldPointOf(en::Vector3{touch.position.x, touch.position.y, 0});
    if (!m_Paning) {
      // The test runs only before a pan has begun. A finger that started on a widget is tested
      // again each frame and begins its pan where it leaves the widget; a running pan is not
      // stopped by passing over one.
      if (AnyTouchOverWidget()) return;
      m_originPanTap = point;
      m_Paning = true;
    }
    m_differencePan = point;
  } else if (m_Paning) {
    // Any touch count other than one ends the pan. When one of two fingers lifts, the other starts
    // anew from its present point, so the view does not jump by the old distance.
    ResetPanValue();
  }
}

float PartyGameCameraVolumeController::PanAxis(float offset, float origin, float current, float min, float max) {
  // With offset 0, origin 1 and current point 2 the distance is 1 and the offset goes to -0.2. The
  // caller feeds the result back in on the next frame, so the offset keeps moving while the point
  // stays away from the origin, until a limit holds it.
  const float distance = std::fabs(std::fabs(origin) - std::fabs(current));
  const float step = origin > current ? -distance : distance;
  return en::Mathf::Clamp(offset - kPanSpeed * step, min, max);
}

void PartyGameCameraVolumeController::PanCameraOffset() {
  PartyGameCameraControl* control = cameraControl.Get();
  if (!m_Paning || control == nullptr) return;
  en::Vector3 offset = control->CameraOffset();
  offset.x = PanAxis(offset.x, m_originPanTap.x, m_differencePan.x, minOffset.x, maxOffset.x);
  offset.y = PanAxis(offset.y, m_originPanTap.y, m_differencePan.y, minOffset.y, maxOffset.y);
  control->SetCameraOffset(offset);
}

void PartyGameCameraVolumeController::MobileZoom() {
  if (en::Input::touchCount() != 2) return;
  const en::Touch first = en::Input::GetTouch(0);
  const en::Touch second = en::Input::GetTouch(1);
  // Subtracting each touch's movement gives the finger distance of the frame before, so no pinch
  // state has to be stored. A distance growing from 300 to 350 pixels gives an increment of 0.5.
  const float previous =
      en::Vector2::Distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
  const float current = en::Vector2::Distance(first.position, second.position);
  PitchZoom((current - previous) * kPinchSpeed);
}

void PartyGameCameraVolumeController::PCPanInput() {
  if (en::Input::GetMouseButtonDown(0)) {
    const en::ui::EventSystem* events = en::ui::EventSystem::current();
    if (events != nullptr && events->IsPointerOverGameObject(0)) {
      // A press on a widget also puts the view back to its unpanned place, which the touch form
      // does not do.
      ResetPaning();
      return;
    }
    m_originPanTap = WorldPointOf(en::Input::mousePosition());
    m_differencePan = m_originPanTap;
    m_Paning = true;
  }
  if (en::Input::GetMouseButtonUp(0)) {
    m_Paning = false;
    return;
  }
  if (m_Paning) m_differencePan = WorldPointOf(en::Input::mousePosition());
}

void PartyGameCameraVolumeController::PCZoom() {
  const float axis = en::Input::mouseScrollDelta().y;
  PartyGameCameraControl* control = cameraControl.Get();
  if (axis == 0 || control == nullptr) return;
  // The wheel is added where PitchZoom subtracts: a scroll of 1 takes size 4 to 5.
  control->SetOrthographicSize(en::Mathf::Clamp(control->OrthographicSize() + axis, zoomOutMin, zoomOutMax));
}

// ---- BlindfoldController

void BlindfoldController::Show() {
  if (en::GameObject* camera = renderCamera.Get()) camera->SetActive(true);
  if (en::Transform* shape = mask.Get()) shape->gameObject()->SetActive(true);
}

void BlindfoldController::Hide() {
  if (en::GameObject* camera = renderCamera.Get()) camera->SetActive(false);
  if (en::Transform* shape = mask.Get()) shape->gameObject()->SetActive(false);
}

void BlindfoldController::LateUpdate() {
  en::Transform* target = m_taret.Get();
  en::Transform* shape = mask.Get();
  // Only the position is copied, so the mask keeps its own rotation and scale. Without a target it
  // stays where it was last put.
  if (target != nullptr && shape != nullptr) shape->SetPosition(target->position());
}

}  // namespace Lumaville
