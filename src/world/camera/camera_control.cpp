/*
 * Turns finger and wheel input into a camera offset and lens size, and gives the camera back to
 * the character when it walks. Presses on the world are counted in pointCont, and ApplyTouches
 * ignores fingers while that count is zero. The first counted press sets the drag's anchor and
 * shifts the bounds to the character's place; later frames pan inside those bounds. Init has to
 * run first, as it supplies the rig, the character and the starting bounds.
 */
#include "world/camera/camera_control.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/main_game_message.hpp"
#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/screen.hpp"
#include "engine/transform.hpp"
#include "social/chat/chat_manager.hpp"
#include "town/world_doors.hpp"
#include "world/camera_follow.hpp"
#include "world/characters/character.hpp"
#include "world/level/segment.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Vector2;
using lv::engine::Vector3;

namespace {

constexpr float kWideBoundWidth = 14.22222f;
constexpr float kBoundHeight = 16;

bool ChatIsOpen() {
  const TownChat* chat = WorldTown::Chat();
  return chat != nullptr && chat->IsChatOpen();
}

}  // namespace

void CameraControl::Init(Character* character, CameraFollow* follow) {
  // Dropping the old connections first lets Init run again without the previous character still
  // driving this camera.
  moveConnection_.Disconnect();
  stopConnection_.Disconnect();
  rig = segment != nullptr ? segment->CurrentCamera() : nullptr;
  if (rig == nullptr && follow != nullptr) rig = follow->virtualCamera;
  player = character;
  cameraFollow = follow;
  if (player != nullptr) {
    moveConnection_ = player->AddEventOnMove([this](const std::string&, FacingDirection) { OnPlayerMove(); });
    stopConnection_ = player->AddEventOnStop([this] { OnPlayerStop(); });
  }
  CalculateBound();
}

float CameraControl::BoundWidthFor(int width, int height) {
  const int g = std::gcd(width, height);
  // The gcd is 0 when both sides are 0, which would otherwise divide by zero below.
  if (g == 0) return kWideBoundWidth;
  const int w = width / g;
  const int h = height / g;
  // Any ratio that reduces to ninths takes the wide width: 1920x1080 gives 16:9, and 2400x1080
  // gives 20:9.
  if (h == 9) return kWideBoundWidth;
  // Example: 1024x768 reduces to 4:3, so 4 * (-8/3) + 28.44 gives about 17.78.
  return static_cast<float>(w) * (-8.0f / static_cast<float>(h)) + 2 * kWideBoundWidth;
}

void CameraControl::CalculateBound() {
  const lv::engine::Rect area = lv::engine::Screen::safeArea();
  boundWidth = BoundWidthFor(static_cast<int>(area.width), static_cast<int>(area.height));
  // Starting limits, used until SetFirstTouch replaces them with ones measured from the character.
  boundWidthLeft = -1.5f * boundWidth;
  boundWidthRight = 1.5f * boundWidth;
  boundHeight = kBoundHeight;
  boundHeightTop = kBoundHeight;
  boundHeightBottom = -8;
}

void CameraControl::MouseDownCamera() {
  if (ChatIsOpen()) return;
  // Further fingers are counted but leave the anchor of the first one alone.
  const int before = pointCont++;
  if (before == 0) SetFirstTouch();
}

void CameraControl::MouseUpCamera() {
  // A release whose press was not counted, such as one made while the chat was open, must not take
  // the count below zero.
  if (pointCont < 1) return;
  --pointCont;
  if (pointCont == 1) {
    // The second finger went up: the one still down becomes the anchor.
    touchStart = Vector3{};
    SetFirstTouch();
  } else if (pointCont == 0) {
    startTouch = false;
    touchStart = Vector3{};
  }
}

// The rig's lens and the UI camera get the same size, so both views stay at one scale.
void CameraControl::SetSize(float size) {
  if (rig != nullptr) rig->lens.orthographicSize = size;
  if (cameraFollow != nullptr && cameraFollow->UICamera != nullptr) cameraFollow->UICamera->SetOrthographicSize(size);
}

void CameraControl::ForceZoom(float zoomValue) { SetSize(std::clamp(zoomValue, kMinZoom, kMaxZoom)); }

void CameraControl::PitchZoom(float increment) {
  if (!isZoomable || rig == nullptr) return;
  // A positive increment shrinks the lens size and so zooms in: size 5 with increment 0.5 becomes
  // 4.5.
  SetSize(std::clamp(rig->lens.orthographicSize - increment, kMinZoom, kMaxZoom));
}

Vector3 CameraControl::PointerWorld() const {
  lv::engine::Camera* camera = lv::engine::Camera::main();
  if (camera == nullptr && cameraFollow != nullptr) camera = cameraFollow->mainCamera;
  if (camera == nullptr) return Vector3{pointer_.x, pointer_.y, 0};
  return camera->ScreenToWorldPoint(Vector3{pointer_.x, pointer_.y, 0});
}

void CameraControl::SetFirstTouch() {
  // The ray through the raised player point of an orthographic camera meets the ground along the
  // camera's axis; the anchor sits at that point in the segment's space.
  if (player != nullptr && segment != nullptr) {
    if (checkBoundObject == nullptr) checkBoundObject = lv::engine::GameObject::Create("hitPoint", segment->transform());
    // Placed in world space and read back in local space, which converts the point into the
    // segment's coordinates.
    checkBoundObject->transform()->SetPosition(player->transform()->position() + Vector3{0, kBoundAnchorHeight, 0});
    const Vector3 local = checkBoundObject->transform()->localPosition();
    // Offsets count from the character, so the limits shift against its position: with boundWidth
    // 14.22 and local.x 5 they run from -19.22 to 9.22. Likewise boundHeight 16 and local.y 2 give
    // a top of 14 and a bottom of -10.
    boundWidthLeft = -boundWidth - local.x;
    boundWidthRight = boundWidth - local.x;
    boundHeightTop = boundHeight - local.y;
    boundHeightBottom = -(0.5f * boundHeight + local.y);
  }
  SetTouchStart();
}

void CameraControl::SetTouchStart() {
  if (newFollowObject == nullptr && segment != nullptr)
    newFollowObject = lv::engine::GameObject::Create("hitPoint", segment->transform());
  // The follow object starts at the character's position, so moving the camera's target from one
  // to the other does not shift the view.
  if (newFollowObject != nullptr && player != nullptr) newFollowObject->transform()->SetPosition(player->transform()->position());
  touchStart = PointerWorld();
  startTouch = true;
}

void CameraControl::ApplyTouches(std::span<const CameraTouch> touches, Vector2 pointer) {
  pointer_ = pointer;
  if (isPlayerMoving || pointCont <= 0) return;
  if (touches.size() == 2) {
    const CameraTouch& a = touches[0];
    const CameraTouch& b = touches[1];
    // Each finger's previous position is its current one minus its delta, which gives the finger
    // distance of the last frame.
    const Vector2 before{(a.position.x - a.deltaPosition.x) - (b.position.x - b.deltaPosition.x),
                         (a.position.y - a.deltaPosition.y) - (b.position.y - b.deltaPosition.y)};
    const Vector2 now{a.position.x - b.position.x, a.position.y - b.position.y};
    // Fingers that spread from 200 to 250 pixels apart give 50 * 0.01 = 0.5, which zooms in.
    const float increment = (std::hypot(now.x, now.y) - std::hypot(before.x, before.y)) * 0.01f;
    PitchZoom(increment);
    return;
  }
  if (touches.size() != 1) return;
  const WorldDoors* doors = WorldTown::Door<WorldDoors>();
  const bool editingRoom = doors != nullptr && doors->IsEditingRoom();
  // A drag pans around the resting follow object instead of the character; while a room is edited
  // the rig's target is left as it is.
  if (!editingRoom && newFollowObject != nullptr && rig != nullptr) {
    lv::engine::Transform* anchor = newFollowObject->transform();
    if (rig->follow.Get() != anchor) {
      rig->follow = lv::engine::Ref<lv::engine::Transform>(anchor);
      rig->lookAt = lv::engine::Ref<lv::engine::Transform>(anchor);
    }
  }
  if (touches[0].phase == CameraTouchPhase::Moved) MoveCameraOffset();
}

void CameraControl::MoveCameraOffset() {
  if (!startTouch || rig == nullptr) return;
  const Vector3 w = PointerWorld();
  const Vector3 o = rig->cameraOffset;
  // Dragging left moves the camera right: touchStart.x 3, pointer 1 and offset 0.5 give 2.5.
  const float nx = (touchStart.x - w.x) + o.x;
  const float ny = (touchStart.y - w.y) + o.y;
  const bool outX = nx < boundWidthLeft || nx > boundWidthRight;
  const bool outY = ny < boundHeightBottom || ny > boundHeightTop;
  const float cx = std::clamp(nx, boundWidthLeft, boundWidthRight);
  const float cy = std::clamp(ny, boundHeightBottom, boundHeightTop);
  // An axis that leaves its bounds is held at the limit while the other still moves. OnDrag is
  // raised just when neither axis was held.
  if (outX && outY) {
    rig->cameraOffset = Vector3{cx, cy, 0};
  } else if (outX) {
    rig->cameraOffset = Vector3{cx, ny, o.z};
  } else if (outY) {
    rig->cameraOffset = Vector3{nx, cy, o.z};
  } else {
    rig->cameraOffset = Vector3{nx, ny, 0};
    if (OnDrag) OnDrag();
  }
}

void CameraControl::OnPlayerMove() {
  if (rig != nullptr && player != nullptr) {
    lv::engine::Transform* target = player->transform();
    // The target returns to the character in the Playing state alone, but the offset is cleared in
    // any state.
    if (rig->follow.Get() != target && MainGameMessageState::CurrentMessage() == MainGameMessage::Playing) {
      rig->follow = lv::engine::Ref<lv::engine::Transform>(target);
      rig->lookAt = lv::engine::Ref<lv::engine::Transform>(target);
    }
    rig->cameraOffset = Vector3{};
  }
  // Blocks pan and pinch in ApplyTouches until the stop event clears it.
  isPlayerMoving = true;
}

void CameraControl::Update() {
  // The wheel is read before the check for fingers, since a mouse wheel can turn with no touch
  // present.
  const float wheel = lv::engine::Input::mouseScrollDelta().y;
  if (wheel != 0) PitchZoom(wheel * kWheelZoomStep);
  const std::vector<lv::engine::Touch> fingers = lv::engine::Input::touches();
  if (fingers.empty()) return;
  std::vector<CameraTouch> touches;
  touches.reserve(fingers.size());
  for (const lv::engine::Touch& t : fingers) {
    // The phase is converted by number, so CameraTouchPhase must keep the same order as the
    // engine's phases.
    touches.push_back({t.position, t.deltaPosition, static_cast<CameraTouchPhase>(static_cast<int>(t.phase))});
  }
  const lv::engine::Vector3 pointer = lv::engine::Input::mousePosition();
  ApplyTouches(touches, Vector2{pointer.x, pointer.y});
}

void CameraControl::OnDestroy() {
  // Both handlers capture this and must not be called after the component is gone.
  moveConnection_.Disconnect();
  stopConnection_.Disconnect();
}

}  // namespace Lumaville
