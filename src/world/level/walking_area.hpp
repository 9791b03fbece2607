#pragma once
// WalkingArea: the walkable floor of a room segment: its mesh (filter, collider on the "Ground"
// layer, renderer) and the navigation surface baked from it minus the furniture's obstacles. The
// renderer is enabled only while a bake runs. A tap released over the floor (while playing) ends
// the furniture action in use and walks the local character there. Main thread.
#include <functional>
#include <string_view>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "world/characters/base_interactable_object.hpp"

namespace lv::engine {
class MeshCollider;
class MeshFilter;
class MeshRenderer;
class NavMeshSurface;
}  // namespace lv::engine

namespace Lumaville {

class WalkingArea final : public lv::engine::Cloneable<WalkingArea, BaseInteractableObject> {
 public:
  static constexpr std::string_view MoveParicleName = "004_move_cursor";
  static constexpr std::string_view CompleteMoveParticleName = "004_move_finish";

  WalkingArea();

  // Adds the floor's parts to the object: mesh filter, collider, renderer (disabled) and the
  // navigation surface, on the "Ground" layer. The segment template calls it once.
  static WalkingArea* AddTo(lv::engine::GameObject* object);

  // The floor's parts on this object (null when missing).
  lv::engine::MeshFilter* MeshFilter() const;
  lv::engine::MeshRenderer* MeshRenderer() const;
  lv::engine::MeshCollider* MeshCollider() const;
  lv::engine::NavMeshSurface* Surface() const;

  // The collider on, the old surface removed and the renderer on; at the end of the frame the
  // surface is baked and the renderer switched off again.
  void BakeWalkingArea();
  // The walk marker back to its pool and the collider off (build mode).
  void DisableWalkingArea();
  // Forgets the floor's mesh (filter and collider).
  void ClearNavmeshWalkingArea();
  void SetDeselectFurniture(std::function<void()> action) { OnDeselectFurniture = std::move(action); }
  // The tap: only while playing; always taken.
  bool ExecuteInteraction() override;

  // The number of bakes finished (a bake runs at the end of a frame).
  int BakeCount() const { return bakeCount_; }

  std::function<void()> OnDeselectFurniture;
  lv::engine::Vector3 destinationPosition{0, 0, 0};

  WalkingArea(const WalkingArea& other) : Cloneable(other) {}

 private:
  void FinishBake();

  lv::engine::Ref<lv::engine::GameObject> footPrintObject;
  int bakeCount_ = 0;
  int pendingBakes_ = 0;
};

}  // namespace Lumaville
