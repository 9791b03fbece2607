/*
 * Keeps one static list of enabled virtual cameras, moves them and places the output camera on the
 * winning one. OnEnable appends and OnDisable removes, so the list order is the order of enabling,
 * which live() relies on for ties. The brain updates the rigs before it reads CameraPosition,
 * because that sum includes the correction the extensions made in the same update.
 */
#include "engine/follow_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/player_loop.hpp"

namespace lv::engine {
namespace {

std::vector<Ref<VirtualCamera>>& Registry() {
  static std::vector<Ref<VirtualCamera>> cameras;
  return cameras;
}

void Prune() {
  std::erase_if(Registry(), [](const Ref<VirtualCamera>& c) { return c == nullptr; });
}

// The fraction of the remaining way covered in dt for a damping time (99% in `damping` seconds).
float Follow(float current, float target, float damping, float dt) {
  if (damping <= 0) return target;
  // The result does not depend on the frame rate. With damping 1, a step of 0.5 s gives k = 0.9,
  // so 0 moves to 9 on the way to 10; a second such step reaches 9.9, the same as one step of 1 s.
  const float k = 1.f - std::exp(-dt * std::log(100.f) / damping);
  return current + (target - current) * k;
}

}  // namespace

std::vector<VirtualCamera*> VirtualCamera::activeCameras() {
  // Null entries must go first, since the loop dereferences each one.
  Prune();
  std::vector<VirtualCamera*> out;
  for (auto& c : Registry()) {
    if (c->isActiveAndEnabled()) out.push_back(c.Get());
  }
  return out;
}

VirtualCamera* VirtualCamera::live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : activeCameras()) {
    if (!best || c->priority >= best->priority) best = c;
  }
  return best;
}

void VirtualCamera::OnEnable() {
  Prune();
  Registry().emplace_back(this);
  // Applies to a re-enabled rig too, so it does not glide in from where it was left.
  snap_ = true;
}

void VirtualCamera::OnDisable() {
  auto& r = Registry();
  auto it = std::find_if(r.begin(), r.end(), [&](const Ref<VirtualCamera>& c) { return c.Get() == this; });
  if (it != r.end()) r.erase(it);
}

Vector3 VirtualCamera::CameraPosition() const {
  return transform()->position() + transform()->rotation() * cameraOffset + state_.positionCorrection;
}

void VirtualCamera::RunExtensions(float deltaTime) {
  state_ = CameraState{};
  const std::vector<CameraRigExtension*> extensions = GetComponents<CameraRigExtension>();
  // Stages are the outer loop: the extensions finish Body before one of them gets Aim. They share
  // state_, so a later extension sees the corrections of earlier ones.
  for (CameraStage stage : {CameraStage::Body, CameraStage::Aim, CameraStage::Noise, CameraStage::Finalize}) {
    for (CameraRigExtension* extension : extensions) {
      if (extension->isActiveAndEnabled()) extension->PostPipelineStageCallback(*this, stage, state_, deltaTime);
    }
  }
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
  const std::int64_t frame = Time::FrameCount();
  // The once-per-frame guard holds only inside a tick; outside one, each call moves the rig and
  // leaves lastFrame_ alone.
  if (PlayerLoop::Current() && PlayerLoop::Current()->InTick()) {
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
  }
  Transform* target = follow.Get();
  if (target) {
    const Vector3 desired = target->position() + followOffset;
    // The flag stays set while there is no target, so the first update that has one snaps.
    if (snap_) {
      transform()->SetPosition(desired);
      snap_ = false;
    } else {
      const Vector3 now = transform()->position();
      transform()->SetPosition({Follow(now.x, desired.x, damping.x, deltaTime),
                                Follow(now.y, desired.y, damping.y, deltaTime),
                                Follow(now.z, desired.z, damping.z, deltaTime)});
    }
  }
  RunExtensions(deltaTime);
}

void CameraBrain::LateUpdate() { ManualUpdate(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void CameraBrain::ManualUpdate(float deltaTime) {
  // A list of its own, so an extension that enables or disables a rig does not upset the loop;
  // live() reads the registry again afterwards.
  const std::vector<VirtualCamera*> rigs = VirtualCamera::activeCameras();
  for (VirtualCamera* rig : rigs) rig->UpdateCameraState(deltaTime);
  VirtualCamera* shot = VirtualCamera::live();
  // Recorded before the early return, so it becomes null when no shot is live, while the camera
  // keeps its last placement.
  active_ = shot;
  Camera* camera = outputCamera();
  if (!shot || !camera) return;
  camera->transform()->SetPositionAndRotation(shot->CameraPosition(), shot->transform()->rotation());
  if (camera->orthographic()) {
    camera->SetOrthographicSize(shot->lens.orthographicSize);
  } else {
    camera->SetFieldOfView(shot->lens.fieldOfView);
  }
  camera->SetNearClipPlane(shot->lens.nearClipPlane);
  camera->SetFarClipPlane(shot->lens.farClipPlane);
}

}  // namespace lv::engine
