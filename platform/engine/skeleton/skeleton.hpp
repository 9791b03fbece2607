#pragma once
// Skeleton: one posed instance of skeleton data. Its slots carry the colour, dark colour and
// attachment that are shown; the draw order lists slot indexes back to front. Attachments are
// looked up in the skeleton's skin, then in the data's default skin.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace lv::engine::skeleton {

class Attachment;
class Skin;

struct Slot {
  const SlotData* data = nullptr;
  Color color = Color::white();
  bool hasDarkColor = false;
  Color darkColor = Color::black();
  std::shared_ptr<Attachment> attachment;
  int index() const { return data->index; }
  const std::string& name() const { return data->name; }
};

// A bone's local pose (x, y, rotation in degrees, scale) and, after UpdateWorldTransform, its
// place in the skeleton's space: the matrix [a b; c d] that takes the bone's own axes there and
// the point (worldX, worldY) its origin lands on. Parents' rotations and scales carry down the chain.
struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  const std::string& name() const { return data->name; }
  // The world angle of the bone's x axis, in degrees.
  float worldRotation() const;
  // A point in the bone's space, in the skeleton's space.
  Vector2 LocalToWorld(Vector2 local) const {
    return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
  }
};

class Skeleton {
 public:
  // Starts in the setup pose with no skin of its own (the default skin's attachments show).
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const std::shared_ptr<const SkeletonData>& data() const { return data_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  Slot* FindSlot(std::string_view name);
  const Slot* FindSlot(std::string_view name) const;
  Bone* FindBone(std::string_view name);

  float scaleX = 1;
  float scaleY = 1;

  const std::shared_ptr<Skin>& skin() const { return skin_; }
  // Changes the skin. With an earlier skin, each slot then shows the new skin's attachment of the
  // name it showed (a slot keeps its attachment when the new skin lacks it); without one, each slot
  // shows its setup attachment from the new skin. A null skin removes the skin. False (nothing
  // changed) for a name no skin has.
  void SetSkin(std::shared_ptr<Skin> skin);
  bool SetSkin(std::string_view skinName);

  // The attachment of that name for the slot: the skin's, then the default skin's; null if none.
  std::shared_ptr<Attachment> GetAttachment(int slotIndex, std::string_view name) const;
  // Shows the named attachment on the slot ("" hides it). False, with an error line, for an unknown
  // slot or an attachment the skins do not have.
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

  // The bones' world places from their local poses, parents first (the data lists a parent before
  // its children). The constructor and the setup poses update them; after posing bones by hand,
  // call it again.
  void UpdateWorldTransform();

  void SetBonesToSetupPose();
  // Colours, attachments and draw order back to the setup pose.
  void SetSlotsToSetupPose();
  void SetToSetupPose();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Slot> slots_;
  std::vector<Bone> bones_;
  std::vector<int> drawOrder_;
  std::shared_ptr<Skin> skin_;
};

}  // namespace lv::engine::skeleton
