#pragma once
// The scene parts of functional skins: the renderer on the root of a functional-skin template (world
// mesh or interface graphic), its animation player and turn guides, the avatar's attachment points
// with their mirrored roots, and the per-subtype sibling orderer of interface avatars. A template's
// parts find each other in their own hierarchy when they wake, so every copy points into itself.
#include <map>
#include <string>
#include <vector>

#include "avatar/functional/functional_skin_configure.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class MeshRenderer;
}  // namespace lv::engine
namespace lv::engine::skeleton {
class SkeletonAnimation;
class SkeletonGraphic;
}  // namespace lv::engine::skeleton
namespace Lumaville {
class UIOrderer;
}

namespace Orvenic::Hollowmere::Avatar {

class FunctionalSkinAnimationPlayer : public lv::engine::Cloneable<FunctionalSkinAnimationPlayer> {
 public:
  std::string CurrentAniamtionName;
  // Records the name (the skeleton players first loop it on track 0).
  virtual void Play(const std::string& animationName) { CurrentAniamtionName = animationName; }
};

class FunctionalSpineSkinAnimationPlayer final
    : public lv::engine::Cloneable<FunctionalSpineSkinAnimationPlayer, FunctionalSkinAnimationPlayer> {
 public:
  lv::engine::Ref<lv::engine::skeleton::SkeletonAnimation> skeleton;
  void Play(const std::string& animationName) override;

 protected:
  void Awake() override;
};

class FunctionalSpinSkinAnimationPlayerUI final
    : public lv::engine::Cloneable<FunctionalSpinSkinAnimationPlayerUI, FunctionalSkinAnimationPlayer> {
 public:
  lv::engine::Ref<lv::engine::skeleton::SkeletonGraphic> skeletonGraphic;
  void Play(const std::string& animationName) override;

 protected:
  void Awake() override;
};

// An object shown on one side only.
class FunctionalSkinTurnGuid final : public lv::engine::Cloneable<FunctionalSkinTurnGuid> {
 public:
  TurnDirectionForFunctionalSkin turnDir = TurnDirectionForFunctionalSkin::Front;
  // Active exactly when the side matches.
  void ActiveMatchesTurn(TurnDirectionForFunctionalSkin dir);
};

class FuntionalSkinRenderer : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<FunctionalSkinAnimationPlayer> animationPlayer;
  std::vector<lv::engine::Ref<FunctionalSkinTurnGuid>> multiObjectTurnGuide;
  std::string itemMasterId;

  virtual void SetMeshSortingOrder(int order) = 0;
  virtual void SetMeshSortingLayer(int layer) = 0;
  virtual void SetObjectLayer(int layer) = 0;
  // Single and multi-object guides switch the turn guides by side; the multi-animation guide plays
  // itemMasterId + "_front" / "_back" unless it already plays it.
  void SetTurnDirection(TurnDirectionForFunctionalSkin turnDir, SkinTurnGuide turnGuide);

 protected:
  FuntionalSkinRenderer() = default;
  FuntionalSkinRenderer(const FuntionalSkinRenderer&) = default;
  // Finds the player and the turn guides in the object's own hierarchy (a copy points into itself).
  void Awake() override;
};

class FunctionalSpineSkinRenderer final : public lv::engine::Cloneable<FunctionalSpineSkinRenderer, FuntionalSkinRenderer> {
 public:
  std::vector<lv::engine::Ref<lv::engine::MeshRenderer>> meshRenderer;
  void SetMeshSortingOrder(int order) override;
  // The sorting layer by its place in the sorting-layer list.
  void SetMeshSortingLayer(int layer) override;
  void SetObjectLayer(int layer) override;

 protected:
  void Awake() override;
};

class FunctionalSpineUISkinRenderer final : public lv::engine::Cloneable<FunctionalSpineUISkinRenderer, FuntionalSkinRenderer> {
 public:
  std::vector<lv::engine::Ref<lv::engine::skeleton::SkeletonGraphic>> graphics;
  bool IsMaskable() const { return isMaskable_; }
  void SetIsMaskable(bool maskable);
  // Interface order comes from the orderer.
  void SetMeshSortingOrder(int) override {}
  void SetMeshSortingLayer(int) override {}
  void SetObjectLayer(int) override {}

 protected:
  void Awake() override;

 private:
  bool isMaskable_ = false;
};

class PointAttachemnt final : public lv::engine::Cloneable<PointAttachemnt> {
 public:
  std::string attachementName;
};

// The points of an avatar that functional skins hang on, and the roots mirrored with the facing.
class AvatarPointAttachmentLinker final : public lv::engine::Cloneable<AvatarPointAttachmentLinker> {
 public:
  std::vector<lv::engine::Ref<PointAttachemnt>> followersArray;
  std::vector<lv::engine::Ref<PointAttachemnt>> root;

  // By name; the first point of a name wins.
  void Initialize();
  // Hangs obj on the follower point at the local origin, unrotated, unscaled; false without one.
  bool TrySetChild(lv::engine::GameObject* obj, const std::string& attachmentName);
  // The root's local x scale: -1 for the right-facing views, 1 otherwise (y and z kept).
  void FlibRootScale(const std::string& attachmentName, Lumaville::FacingDirection facingDirection);

 private:
  std::map<std::string, lv::engine::Ref<PointAttachemnt>> followersDict;
  std::map<std::string, lv::engine::Ref<PointAttachemnt>> rootDict;
};

// The per-type sibling orderer of interface avatars ("wing", "toolR", "tool" ...).
class SkinOrdererUI final : public lv::engine::Cloneable<SkinOrdererUI> {
 public:
  struct Slot {
    std::string type;
    lv::engine::Ref<Lumaville::UIOrderer> orderer;
  };
  std::vector<Slot> slots;
  bool isInitialized = false;

  // Once: each slot's orderer remembers its place and the slot is registered under its type.
  void Initialize();
  // The slot's orderer moves into the container of that order; an unknown type does nothing.
  void SetOrder(const std::string& type, int order);

 private:
  std::map<std::string, Slot> slotsDict;
};

}  // namespace Orvenic::Hollowmere::Avatar
