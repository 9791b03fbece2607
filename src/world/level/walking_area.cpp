/*
 * Bakes the floor's navigation surface and turns a tap on the floor into a walk order. A bake has
 * two halves: BakeWalkingArea prepares the parts and counts the request, then a task waits for the
 * end of the frame and calls FinishBake, which builds once for all overlapping requests. The
 * callbacks hold a Ref to the floor instead of a bare pointer, because it may be destroyed before
 * they run.
 */
#include "world/level/walking_area.hpp"

#include <utility>

#include "core/main_game_message.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"
#include "engine/physics/collider.hpp"
#include "engine/renderer.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/input/raycast_controller.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

constexpr const char* kClickToWalkSound = "click2walk";

// The bake of one request, at the end of the frame it was asked in, while the floor stands.
lv::engine::Task<void> BakeAtEndOfFrame(lv::engine::Ref<WalkingArea> area, std::function<void()> finish) {
  co_await lv::engine::WaitForEndOfFrame();
  // Tested after the wait, since the floor can go away during it.
  if (area.Get() != nullptr) finish();
}

}  // namespace

WalkingArea::WalkingArea() { executeType = ExecuteType::OnMouseUpAsButton; }

WalkingArea* WalkingArea::AddTo(lv::engine::GameObject* object) {
  object->SetLayer(lv::engine::LayerMask::NameToLayer("Ground"));
  object->AddComponent<lv::engine::MeshFilter>();
  object->AddComponent<lv::engine::MeshCollider>();
  object->AddComponent<lv::engine::MeshRenderer>()->enabled = false;
  object->AddComponent<lv::engine::NavMeshSurface>();
  // Added last, so the parts that its lookups return are already on the object.
  return object->AddComponent<WalkingArea>();
}

lv::engine::MeshFilter* WalkingArea::MeshFilter() const { return gameObject()->GetComponent<lv::engine::MeshFilter>(); }
lv::engine::MeshRenderer* WalkingArea::MeshRenderer() const {
  return gameObject()->GetComponent<lv::engine::MeshRenderer>();
}
lv::engine::MeshCollider* WalkingArea::MeshCollider() const {
  return gameObject()->GetComponent<lv::engine::MeshCollider>();
}
lv::engine::NavMeshSurface* WalkingArea::Surface() const {
  return gameObject()->GetComponent<lv::engine::NavMeshSurface>();
}

void WalkingArea::BakeWalkingArea() {
  if (lv::engine::MeshCollider* collider = MeshCollider()) collider->SetEnabled(true);
  // The old data goes at the request, not at the build, so nothing should count on this floor's
  // surface until the frame has ended.
  if (lv::engine::NavMeshSurface* surface = Surface()) surface->RemoveData();
  if (lv::engine::MeshRenderer* renderer = MeshRenderer()) renderer->enabled = true;
  ++pendingBakes_;
  lv::engine::Ref<WalkingArea> self = this;
  std::function<void()> finish = [self] {
    if (WalkingArea* area = self.Get()) area->FinishBake();
  };
  // No caller awaits the task; a rise in BakeCount() is the sign that the build has run.
  BakeAtEndOfFrame(self, std::move(finish)).Forget();
}

void WalkingArea::FinishBake() {
  // Only the last pending request builds. Three calls in one frame raise the count to 3; the
  // finishes lower it to 2, 1 and 0, and the third builds, so bakeCount_ grows by one.
  if (--pendingBakes_ > 0) return;
  pendingBakes_ = 0;
  if (lv::engine::NavMeshSurface* surface = Surface()) surface->BuildNavMesh();
  if (lv::engine::MeshRenderer* renderer = MeshRenderer()) renderer->enabled = false;
  ++bakeCount_;
}

void WalkingArea::DisableWalkingArea() {
  if (lv::engine::GameObject* marker = footPrintObject.Get()) marker->SetActive(false);
  footPrintObject = nullptr;
  if (lv::engine::MeshCollider* collider = MeshCollider()) collider->SetEnabled(false);
}

void WalkingArea::ClearNavmeshWalkingArea() {
  lv::engine::MeshFilter* filter = MeshFilter();
  // A floor without a mesh returns here, which leaves its collider untouched.
  if (filter == nullptr || !filter->sharedMesh) return;
  filter->sharedMesh.reset();
  if (lv::engine::MeshCollider* collider = MeshCollider()) collider->SetSharedMesh(nullptr);
}

bool WalkingArea::ExecuteInteraction() {
  if (MainGameMessageState::CurrentMessage() != MainGameMessage::Playing) return true;
  // Comes before the character lookup, so the furniture action ends even when there is no
  // character to move.
  if (OnDeselectFurniture) OnDeselectFurniture();
  Character* character = MainCharacterControl::GetCharacter();
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (control == nullptr) return true;
  lv::engine::Ref<WalkingArea> self = this;
  // The sound and the stored destination wait for the control's callback; the tap alone changes
  // neither.
  std::function<void(lv::engine::Vector3)> onPathValidate = [self](lv::engine::Vector3 position) {
    WalkingArea* area = self.Get();
    if (area == nullptr) return;
    if (SoundManager* sound = WorldTown::Sound()) sound->PlayOneShotSFX(kClickToWalkSound);
    area->destinationPosition = position;
  };
  std::function<void(bool)> onStop = [self](bool) {
    // The outcome is ignored: any stop drops the reference, whereas DisableWalkingArea also
    // deactivates the marker.
    if (WalkingArea* area = self.Get()) area->footPrintObject = nullptr;
  };
  // The target is the point hit when the press began, not the one under the release.
  control->MoveToPosition(RaycastController::MouseDownHitPosition(), std::move(onPathValidate), std::move(onStop),
                          std::nullopt, false);
  return true;
}

}  // namespace Lumaville
