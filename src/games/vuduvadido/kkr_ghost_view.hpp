#pragma once
// The ghosts of a VuduvAdido round in the scene. KKRGhostLookView is one ghost's look made from its
// look template: an object with the skeletal animation of the template's rig, an animator of its
// controller (the states idle, move, attack, skill and dead, the parameters "Movement", "Attack",
// "Dead", "Skill" and "NightmareMode") and the KKRGhostAnimator over them, with the second form's
// rig and controller where the template has one. Each frame it stands where its body is, flipped by
// the body's facing, its mesh shown or hidden with the body. KKRGhostLooks keeps one look per body of
// the ghost manager: made when a body appears, bound to it, destroyed when it goes. Main thread.
#include <cstdint>
#include <map>
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "games/vuduvadido/kkr_ghost_animator.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class KKRGhostCharacter;
class KKRGhostManager;
struct KKRGhostLook;

class KKRGhostLookView final : public lv::engine::Cloneable<KKRGhostLookView> {
 public:
  // A new object under the parent with the template's look; its KKRGhostAnimator not yet bound.
  static KKRGhostLookView* Create(lv::engine::Transform* parent, const KKRGhostLook& look);

  KKRGhostAnimator look;
  std::string ghostId;
  const KKRGhostCharacter* body = nullptr;

  // Stands at the body's place (its look's height above it), faces by the body's flip and shows the
  // mesh while the body is seen.
  void Follow(const KKRGhostCharacter& followed);
  // "ghost_022_SkeletonData Idle": the rig shown and the animator's state.
  std::string Describe() const;
};

class KKRGhostLooks {
 public:
  // One look per body of the manager, under the parent; the looks of bodies gone are destroyed.
  void Sync(KKRGhostManager& ghosts, lv::engine::Transform* parent);
  // Every look destroyed, its body let go.
  void Clear(KKRGhostManager& ghosts);
  std::size_t Count() const { return views_.size(); }
  // The looks by ghost index: "0 ghost_030_SkeletonData Move; 3 ghost_001_SkeletonData Idle", "none".
  std::string Describe() const;

 private:
  std::map<std::int32_t, lv::engine::Ref<KKRGhostLookView>> views_;
};

}  // namespace Lumaville
