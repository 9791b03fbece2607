#pragma once
// The components that show a skeleton: SkeletonAnimation in the world (drawn by a MeshRenderer
// with its sorting) and SkeletonGraphic on a canvas (a graphic with a tint and a maskable flag).
// Both hold one Skeleton and its AnimationState, step the state and pose the bones from it each
// frame, and keep what they would draw as data (drawn(): the visible slots in draw order with their
// attachment and colour).
//
// Around them: PointFollower keeps an object on a point attachment of a slot, BoneFollower (world)
// and BoneFollowerGraphic (UI) on a bone, SkeletonUtilityBone names a bone, and
// SkeletonRenderSeparator splits the draw order into parts shown by SkeletonPartsRenderers.
// A bone is placed by its world transform (the bones' local poses composed down the chain), scaled
// by the skeleton's scale.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ui/graphic.hpp"

namespace lv::engine {
class MeshRenderer;
}

namespace lv::engine::skeleton {

class AnimationState;
class Attachment;
class Skeleton;
class SkeletonData;

// One drawn slot.
struct DrawnSlot {
  int slotIndex = 0;
  std::string slotName;
  std::string attachmentName;
  std::shared_ptr<Attachment> attachment;
  Color color;
};

// What a skeleton component builds its mesh from; an override of the mesh generation gets it.
struct SkeletonRenderInstruction {
  std::vector<DrawnSlot> slots;
};

// What the world and UI components share.
class SkeletonHolder {
 public:
  virtual ~SkeletonHolder() = default;
  // Makes the skeleton (with initialSkinName when set) and its state; again only when overwrite.
  void Initialize(std::shared_ptr<const SkeletonData> data, bool overwrite = false);
  bool valid() const { return skeleton_ != nullptr; }
  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() const { return state_.get(); }
  const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
  virtual GameObject* holderObject() const = 0;

  std::string initialSkinName;
  // While frozen the state does not advance.
  bool freeze = false;
  // Visible slots in draw order (an attachment shown and a colour with alpha above 0).
  std::vector<DrawnSlot> drawn() const;
  // Raised instead of the default mesh generation when it has handlers.
  Event<SkeletonRenderInstruction&> GenerateMeshOverride;
  // Times the mesh was generated (by default or by an override).
  int meshGenerations() const { return meshGenerations_; }
  // Steps the state and poses the skeleton from it, and builds the mesh data (the components do
  // both each frame).
  void Step(float delta);
  void GenerateMesh();
  // The world placement of a bone or of a slot's point attachment, relative to the holder's object
  // (skeleton scale applied); false when there is none.
  bool TryGetBonePosition(std::string_view boneName, Vector2& position, float& rotation) const;
  bool TryGetPointPosition(std::string_view slotName, std::string_view pointName, Vector2& position, float& rotation) const;
  // The same by the bone's or the slot's index in the skeleton's data (-1: none), for callers that
  // resolved the name once.
  bool TryGetBonePositionAt(int boneIndex, Vector2& position, float& rotation) const;
  bool TryGetPointPositionAt(int slotIndex, std::string_view pointName, Vector2& position, float& rotation) const;

 protected:
  SkeletonHolder() = default;
  // A copy shows the same data on a skeleton and state of its own (in the setup pose).
  SkeletonHolder(const SkeletonHolder& other);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<Skeleton> skeleton_;
  std::shared_ptr<AnimationState> state_;
  int meshGenerations_ = 0;
};

class SkeletonAnimation final : public Cloneable<SkeletonAnimation>, public SkeletonHolder {
 public:
  SkeletonAnimation() = default;
  GameObject* holderObject() const override { return gameObject(); }
  // The renderer on the object (added at the first Initialize when missing).
  MeshRenderer* meshRenderer() const;
  void InitializeRenderer();

 protected:
  void Update() override;
  void LateUpdate() override;
};

class SkeletonGraphic final : public Cloneable<SkeletonGraphic, ui::Graphic>, public SkeletonHolder {
 public:
  SkeletonGraphic() = default;
  GameObject* holderObject() const override { return gameObject(); }
  bool maskable = true;
  // The tint is the graphic's colour.
  Color tint() const { return color(); }

 protected:
  void Update() override;
  void LateUpdate() override;
};

// The skeleton of a SkeletonAnimation or SkeletonGraphic, or null (also for a destroyed one).
SkeletonHolder* HolderOf(const Ref<Behaviour>& component);

// A bone's or a slot's name resolved to its index in one skeleton data, again only when the data
// or the name changes.
class SkeletonNameIndex {
 public:
  enum class Kind { Bone, Slot };
  int Of(const SkeletonHolder& holder, const std::string& name, Kind kind);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::string name_;
  int index_ = -1;
};

// Places its object on a bone or a point of a skeleton each frame (LateUpdate), in world space
// relative to the skeleton's object.
class SkeletonFollowerBase : public Behaviour {
 public:
  // The skeleton to follow (a SkeletonAnimation or a SkeletonGraphic); found on the parents when
  // not set.
  Ref<Behaviour> skeletonRenderer;
  bool followRotation = true;
  bool followSkeletonFlip = true;
  // Take the skeleton object's depth (z); otherwise the object keeps its own.
  bool followZPosition = true;
  // Places the object now; false (and no move) when the target is missing.
  bool Follow();

 protected:
  virtual bool Target(const SkeletonHolder& holder, Vector2& position, float& rotation) const = 0;
  void LateUpdate() override { Follow(); }

 private:
  // The skeleton found on the parents, kept while the hierarchy has not changed since the search.
  SkeletonHolder* ParentHolder();
  Ref<Behaviour> parentHolder_;
  std::uint64_t parentSearchedAt_ = 0;
};

class PointFollower final : public Cloneable<PointFollower, SkeletonFollowerBase> {
 public:
  std::string slotName;
  std::string pointAttachmentName;

 protected:
  bool Target(const SkeletonHolder& holder, Vector2& position, float& rotation) const override {
    return holder.TryGetPointPositionAt(slot_.Of(holder, slotName, SkeletonNameIndex::Kind::Slot),
                                        pointAttachmentName, position, rotation);
  }

 private:
  mutable SkeletonNameIndex slot_;
};

class BoneFollowerBase : public SkeletonFollowerBase {
 public:
  std::string boneName;

 protected:
  bool Target(const SkeletonHolder& holder, Vector2& position, float& rotation) const override {
    return holder.TryGetBonePositionAt(bone_.Of(holder, boneName, SkeletonNameIndex::Kind::Bone), position,
                                       rotation);
  }

 private:
  mutable SkeletonNameIndex bone_;
};

class BoneFollower final : public Cloneable<BoneFollower, BoneFollowerBase> {};

// The canvas form of BoneFollower.
class BoneFollowerGraphic final : public Cloneable<BoneFollowerGraphic, BoneFollowerBase> {};

// Names one bone of the skeleton above it.
class SkeletonUtilityBone final : public Cloneable<SkeletonUtilityBone> {
 public:
  std::string boneName;
  // Objects placed on the bone take the skeleton object's depth.
  bool followZPosition = true;
  Ref<Behaviour> skeletonRenderer;
  // The bone's index in the skeleton, or -1.
  int boneIndex() const;
};

// Shows the slots of one part of a separated skeleton, sorted on its own.
class SkeletonPartsRenderer final : public Cloneable<SkeletonPartsRenderer> {
 public:
  SkeletonPartsRenderer() = default;
  // The slot indexes this part shows, in draw order.
  const std::vector<int>& slots() const { return slots_; }
  MeshRenderer* meshRenderer() const;

 private:
  friend class SkeletonRenderSeparator;
  std::vector<int> slots_;
};

// Splits the skeleton's draw order at its separator slots (each starts a new part) and hands part
// i to partsRenderers[i]; parts beyond the renderers go to the last one. While enabled the
// skeleton's own renderer is disabled.
class SkeletonRenderSeparator final : public Cloneable<SkeletonRenderSeparator> {
 public:
  Ref<Behaviour> skeletonRenderer;
  std::vector<std::string> separatorSlotNames;
  std::vector<Ref<SkeletonPartsRenderer>> partsRenderers;
  // The parts of the current draw order.
  std::vector<std::vector<int>> Parts() const;
  void Apply();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { Apply(); }
};

}  // namespace lv::engine::skeleton
