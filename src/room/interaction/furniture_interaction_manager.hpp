#pragma once
// FurnitureInteractionManager: the furniture interaction the local character uses (a seat, a bed, a
// machine), one per room manager, so that starting another one ends the first. Interactions the
// player leaves through the furniture's own panel (IsManualLeave) are not ended by it.
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"

namespace Lumaville {

class FurnitureInteraction;

class FurnitureInteractionManager {
 public:
  lv::engine::Ref<FurnitureInteraction> CurrentObject;

  // Another interaction than the current one starts: the current one ends.
  void EndInteractionCurrentFurniture(FurnitureInteraction* furniture);
  // Nothing without a current interaction or for one left by hand; otherwise it ends and is
  // forgotten.
  void EndActionCurrentObject();
  void SetCurrentInteractFurniture(FurnitureInteraction* furniture);
  // Awaits the current interaction's end, then forgets it (before travelling).
  lv::engine::Task<void> EndActionCurrentObjectAsync();
  bool HasCurrentObject() const;
};

}  // namespace Lumaville
