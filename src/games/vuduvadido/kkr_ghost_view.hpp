#pragma once
// The ghosts of a VuduvAdido round in the scene. KKRGhostLookView is one ghost's look made from its
// look template: an object with the skeletal animation of the template's rig, an animator of its
// controller (the states idle, move, attack, skill and dead, the parameters "Movement", "Attack",
// "Dead", "Skill" and "NightmareMode") and the KKRGhostAnimator over them, with the second form's
// rig and controller where the template has one. The looks of the ghosts who take players' looks
// also hold a hidden player avatar, which the states of their controller make play the player's
// idle, walk, cheer, joy and fall, and the name and popularity icon shown over a disguise. Each frame
// it stands where its body is, flipped by the body's facing, its mesh shown or hidden with the body
// (and while the avatar shows in its place), its trail drawn behind it. KKRGhostLooks keeps one look
// per body of the ghost manager: made when a body appears, bound to it, destroyed when it goes. Main
// thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "games/vuduvadido/kkr_ghost_animator.hpp"

namespace lv::engine {
class GameObject;
class Mesh;
class MeshRenderer;
class Transform;
namespace ui {
class ContentSizeFitter;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace lv::engine::skeleton {
class SkeletonData;
}  // namespace lv::engine::skeleton

namespace Lumaville {

class KKRGhostCharacter;
class KKRGhostManager;
struct KKRGhostLook;

class KKRGhostLookView final : public lv::engine::Cloneable<KKRGhostLookView> {
 public:
  // A new object under the parent with the template's look; its KKRGhostAnimator not yet bound.
  // A look that disguises itself builds its player avatar on the given body and face skeletons
  // (the content's when none is given).
  static KKRGhostLookView* Create(lv::engine::Transform* parent, const KKRGhostLook& look,
                                  std::shared_ptr<const lv::engine::skeleton::SkeletonData> avatarBody = nullptr,
                                  std::shared_ptr<const lv::engine::skeleton::SkeletonData> avatarFace = nullptr);

  KKRGhostAnimator look;
  std::string ghostId;
  const KKRGhostCharacter* body = nullptr;
  // The name over a disguise and its popularity icon (none on a look that never disguises itself).
  lv::engine::GameObject* nameLabel = nullptr;
  lv::engine::ui::Text* textName = nullptr;
  lv::engine::ui::Image* imagePop = nullptr;
  // Fits the row of the icon and the name to what they hold.
  lv::engine::ui::ContentSizeFitter* nameSizeFilter = nullptr;

  // Stands at the body's place (its look's height above it), faces by the body's flip and shows the
  // mesh while the body is seen.
  void Follow(const KKRGhostCharacter& followed);
  // "ghost_022_SkeletonData Idle": the rig shown and the animator's state; a disguise adds the
  // player's name and what the avatar plays: "ghost_010_SkeletonData Move (hidden) as Hanako
  // playing walk_front".
  std::string Describe() const;

 protected:
  void OnDisable() override;

 private:
  // The name label's text, colour and icon, when they changed.
  void ShowName(const KKRGhostCharacter& followed);
  std::string shownName_;
  std::string shownColour_;
  std::string shownPop_;
};

// The trail behind a ghost: a ribbon on the floor through where the look stood in the last
// kSeconds, widest at the ghost and narrowing to nothing, in the ghost's tint half seen through.
// Hiding its object forgets the way it came (a long jump leaves no streak); a ghost standing still
// leaves none.
class KKRGhostTrail final : public lv::engine::Cloneable<KKRGhostTrail> {
 public:
  static constexpr float kSeconds = 0.35f;
  static constexpr float kWidth = 0.6f;
  // Closer points than this are not kept.
  static constexpr float kMinStep = 0.02f;
  // The ribbon's mesh and its renderer (set by the look).
  std::shared_ptr<lv::engine::Mesh> mesh;
  lv::engine::MeshRenderer* meshRenderer = nullptr;
  // The way kept, oldest first: world places on the floor and their age in seconds.
  std::size_t PointCount() const { return points_.size(); }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Point {
    lv::engine::Vector3 at;
    float age = 0;
  };
  void Rebuild();
  std::vector<Point> points_;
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
