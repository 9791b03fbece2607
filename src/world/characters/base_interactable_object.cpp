/*
 * Supplies the default interaction and lifecycle hooks of interactables, and turns furniture sizes
 * into box colliders. Both box methods use half the furniture's height and put the centre at a
 * quarter of it, so a box reaches from the object's origin up to half height.
 */
#include "world/characters/base_interactable_object.hpp"

#include "town/beginner_guide_events.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"

namespace Lumaville {

// An override that does not call this version leaves the beginner guide unaware of the click.
bool BaseInteractableObject::ExecuteInteraction() {
  BeginnerGuideEvents::ClickButtonGuide().Invoke();
  return true;
}

lv::engine::Task<void> BaseInteractableObject::InitAsync() { co_return; }

// Subclasses that override this must call it, or listeners of OnObjectDestroy hear nothing.
void BaseInteractableObject::OnDestroy() { OnObjectDestroy.Invoke(); }

void BaseInteractableObject::SetupBoxColliderFromRawData(const FurnitureBoxSize& furniture,
                                                         lv::engine::BoxCollider* boxCollider, bool setXYCenter) {
  if (!boxCollider) boxCollider = GetComponent<lv::engine::BoxCollider>();
  if (!boxCollider) return;
  const float l = static_cast<float>(furniture.sizeLong);
  const float h = static_cast<float>(furniture.sizeHeight);
  const float w = static_cast<float>(furniture.sizeWidth);
  boxCollider->size = lv::engine::Vector3{l, h * 0.5f, w};
  // With long 2, height 4 and width 6, the offset centre is (-1, 1, 3), so the box spans x -2 to 0
  // and z 0 to 6. Otherwise it is centred on x and z, spanning -1 to 1 and -3 to 3.
  boxCollider->center = setXYCenter ? lv::engine::Vector3{-l * 0.5f, h * 0.25f, w * 0.5f}
                                    : lv::engine::Vector3{0, h * 0.25f, 0};
}

void BaseInteractableObject::SetupBoxColliderForMultiActiveArea(
    const FurnitureBoxSize& furniture, const std::vector<lv::engine::BoxCollider*>& boxColliders) {
  const int n = static_cast<int>(boxColliders.size());
  // Keeps the division below from dividing by zero.
  if (n == 0) return;
  const int w = furniture.sizeWidth / n;
  const float l = static_cast<float>(furniture.sizeLong);
  const float h = static_cast<float>(furniture.sizeHeight);
  for (int i = 0; i < n; ++i) {
    lv::engine::BoxCollider* box = boxColliders[static_cast<std::size_t>(i)];
    // A null entry still uses up its index, so the other boxes keep their places.
    if (!box) continue;
    box->size = lv::engine::Vector3{l, h * 0.5f, static_cast<float>(w)};
    box->center = lv::engine::Vector3{-l * 0.5f, h * 0.25f,
                                      static_cast<float>(i * w) + static_cast<float>(w) * 0.5f -
                                          static_cast<float>(n) * 0.5f + static_cast<float>(furniture.sizeWidth) * 0.5f};
  }
}

}  // namespace Lumaville
