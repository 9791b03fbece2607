/*
 * Keeps the list of enabled cameras and the overlay stacks, draws into target textures, and
 * converts points between world, viewport and screen. Enabling and disabling a camera edit the
 * shared list that main and allCameras search. The conversions rest on two helpers: pixelRect
 * gives the viewport in pixels, and HalfExtents gives its half size in world units at a depth,
 * using the aspect that pixelRect supplies unless one is set. Screen conversions go through
 * viewport space, and the rays are built from viewport points.
 */
#include "engine/camera.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/screen.hpp"
#include "engine/tags.hpp"

namespace lv::engine {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Ref<Camera>>& Registry() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

void PruneRegistry() {
  std::erase_if(Registry(), [](const Ref<Camera>& c) { return c == nullptr; });
}

// The smallest depth a perspective projection divides by; nearer to the camera's plane the extents
// would shrink to zero.
constexpr float kPlaneEpsilon = 1e-6f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// CameraStack

void CameraStack::Prune() const {
  // Runs from const readers too, which is why the items are mutable. Indices close up when a
  // destroyed camera drops out, so an index kept from earlier may name another camera.
  std::erase_if(items_, [](const Ref<Camera>& c) { return c == nullptr; });
}

int CameraStack::Count() const {
  Prune();
  return static_cast<int>(items_.size());
}

Camera* CameraStack::At(int index) const {
  Prune();
  if (index < 0 || index >= static_cast<int>(items_.size())) {
    throw std::out_of_range("CameraStack: index " + std::to_string(index) + " is outside 0.." +
                            std::to_string(static_cast<int>(items_.size()) - 1));
  }
  return items_[static_cast<std::size_t>(index)].Get();
}

std::vector<Camera*> CameraStack::cameras() const {
  Prune();
  std::vector<Camera*> out;
  out.reserve(items_.size());
  for (auto& c : items_) out.push_back(c.Get());
  return out;
}

bool CameraStack::Contains(const Camera* camera) const {
  Prune();
  return camera && std::any_of(items_.begin(), items_.end(), [&](const Ref<Camera>& c) { return c.Get() == camera; });
}

void CameraStack::Add(Camera* camera) {
  if (!camera || !camera->IsAlive()) return;
  Prune();
  items_.emplace_back(camera);
}

void CameraStack::Insert(int index, Camera* camera) {
  Prune();
  // The index is checked against the pruned stack and before the camera, so a bad index throws
  // even when the camera is null.
  if (index < 0 || index > static_cast<int>(items_.size())) {
    throw std::out_of_range("CameraStack.Insert: index " + std::to_string(index) + " is outside 0.." +
                            std::to_string(items_.size()));
  }
  if (!camera || !camera->IsAlive()) return;
  items_.insert(items_.begin() + index, Ref<Camera>(camera));
}

bool CameraStack::Remove(const Camera* camera) {
  Prune();
  if (!camera) return false;
  auto it = std::find_if(items_.begin(), items_.end(), [&](const Ref<Camera>& c) { return c.Get() == camera; });
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Camera

Camera* Camera::main() {
  PruneRegistry();
  for (auto& c : Registry()) {
    Camera* cam = c.Get();
    if (cam->isActiveAndEnabled() && cam->gameObject()->CompareTag(Tags::MainCamera)) return cam;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  PruneRegistry();
  std::vector<Camera*> out;
  for (auto& c : Registry()) {
    if (c->isActiveAndEnabled()) out.push_back(c.Get());
  }
  return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

void Camera::OnEnable() {
  PruneRegistry();
  // Appended at the end: a camera disabled and enabled again moves behind the others, which can
  // change the one main() picks.
  Registry().emplace_back(this);
}

void Camera::OnDisable() {
  auto& r = Registry();
  auto it = std::find_if(r.begin(), r.end(), [&](const Ref<Camera>& c) { return c.Get() == this; });
  if (it != r.end()) r.erase(it);
}

// Keeps the half angle between 0 and 89.5 degrees, where its tangent is positive and finite;
// HalfExtents depends on that.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = Mathf::Clamp(degrees, 1e-5f, 179.f); }

float Camera::aspect() const {
  if (aspectSet_) return aspect_;
  const Rect r = pixelRect();
  // A viewport without height gives 1 rather than a division by zero.
  return r.height > 0 ? r.width / r.height : 1.f;
}

void Camera::SetAspect(float value) {
  aspect_ = value;
  aspectSet_ = true;
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetTexture_ ? targetTexture_->width() : Screen::width());
  const float h = static_cast<float>(targetTexture_ ? targetTexture_->height() : Screen::height());
  // The edges are clamped, not the size: x 0.5 with width 1 ends at 1, not 1.5, so on a 1920 pixel
  // wide screen the viewport starts at 960 and is 960 wide.
  const float x0 = Mathf::Clamp01(rect_.xMin()), x1 = Mathf::Clamp01(rect_.xMax());
  const float y0 = Mathf::Clamp01(rect_.yMin()), y1 = Mathf::Clamp01(rect_.yMax());
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

namespace {
// One drawer serves all cameras; it starts empty, and an empty function tests false in Render, so
// nothing is called.
Camera::PictureDrawer& InstalledPictureDrawer() {
  static Camera::PictureDrawer drawer;
  return drawer;
}
}  // namespace

void Camera::SetPictureDrawer(PictureDrawer drawer) { InstalledPictureDrawer() = std::move(drawer); }

void Camera::Render() {
  // Counted before the early return, so frames without a usable target count as well. Such frames
  // reach neither the clear nor the picture drawer.
  ++renderCount_;
  if (!targetTexture_ || targetTexture_->released()) return;
  targetTexture_->Create();
  if (clearFlags_ == CameraClearFlags::Skybox || clearFlags_ == CameraClearFlags::SolidColor) {
    targetTexture_->Clear(backgroundColor_);
  }
  if (const PictureDrawer& drawer = InstalledPictureDrawer()) drawer(*this);
}

Vector2 Camera::HalfExtents(float z) const {
  const float a = aspect();
  // An orthographic view has the same size at every depth, so z is ignored. In perspective it
  // grows with z: 60 degrees at z 10 gives a half height of 10 * tan(30°), about 5.77.
  if (orthographic_) return {orthographicSize_ * a, orthographicSize_};
  const float halfHeight = z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * a, halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform* t = transform();
  // The inverse rotation brings the offset from the camera into its own axes, where z is the
  // distance in front.
  const Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
  float z = local.z;
  if (!orthographic_ && std::fabs(z) < kPlaneEpsilon) z = kPlaneEpsilon;
  const Vector2 half = HalfExtents(z);
  const float vx = half.x != 0 ? local.x / (2 * half.x) + 0.5f : 0.5f;
  const float vy = half.y != 0 ? local.y / (2 * half.y) + 0.5f : 0.5f;
  // Returns the true depth, not the nudged one. Behind a perspective camera the extents turn
  // negative and mirror the point: at 90 degrees and aspect 1, local x 0.5 lands at 0.75 for z 1
  // but at 0.25 for z -1, so callers must check the sign of z.
  return {vx, vy, local.z};
}

// Reverses WorldToViewportPoint, and needs the depth in z. With z 0 a perspective camera has no
// extent, so every viewport point gives the camera's own position.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform* t = transform();
  const Vector2 half = HalfExtents(viewport.z);
  const Vector3 local{(viewport.x - 0.5f) * 2 * half.x, (viewport.y - 0.5f) * 2 * half.y, viewport.z};
  return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  // With a viewport starting at pixel 960 and 960 wide, viewport x 0.5 is screen x 1440.
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  // An empty viewport gives 0 on that axis instead of dividing by zero.
  return {r.width != 0 ? (screen.x - r.x) / r.width : 0.f, r.height != 0 ? (screen.y - r.y) / r.height : 0.f,
          screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane_});
  if (orthographic_) return Ray(origin, transform()->forward());
  const Vector3 through = ViewportToWorldPoint({viewport.x, viewport.y, 1.f});
  // The point at depth 1 and the origin lie on one line through the camera, so the direction does
  // not depend on the near plane and holds even when that is 0.
  return Ray(origin, through - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace lv::engine
