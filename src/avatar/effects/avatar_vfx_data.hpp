#pragma once
// The effect data of avatar auras: where an effect rides on a world avatar's skeleton and how it is
// offset there (per point and per item), and how it is placed on an interface avatar per facing.
// AvatarVfxConst loads both content assets ("AvatarVfx", "AvatarUIVfx") once at start-up.
#include <map>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/math.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {
class Transform;
namespace skeleton {
class PointFollower;
}
}  // namespace lv::engine

namespace Lumaville::Avatar::Vfx {

struct VfxVector3 {
  float x = 0, y = 0, z = 0;
  lv::engine::Vector3 ToVector3() const { return {x, y, z}; }
};
LV_JSON_STRUCT(VfxVector3, (), (x, y, z))

// A flag that is false means the neutral value: rotation 0, position 0, scale 1.
struct AvatarVfxTransform {
  bool IsSetEulerAngles = false;
  VfxVector3 LocalEulerAngles;
  bool IsSetPosition = false;
  VfxVector3 LocalPosition;
  bool IsSetScale = false;
  VfxVector3 LocalScale{1, 1, 1};

  // Rotation, then scale, then position (a world effect).
  static void ApplyTransform(lv::engine::Transform& transform, const AvatarVfxTransform& vfxTransform, bool isSetVfxTransform = true);
  // Rotation, then position, then scale (an interface effect).
  void ApplyUITransform(lv::engine::Transform& transform) const;
};
LV_JSON_STRUCT(AvatarVfxTransform, (), (IsSetEulerAngles, LocalEulerAngles, IsSetPosition, LocalPosition, IsSetScale, LocalScale))

struct AvatarVfxItemTransform {
  std::string ItemId;
  AvatarVfxTransform Transform;
};
LV_JSON_STRUCT(AvatarVfxItemTransform, (), (ItemId, Transform))

// One point of a world avatar.
struct AvatarVfxComponent {
  eEffectSubFeature EffectSubFeature = eEffectSubFeature::None;
  std::string SlotName;
  std::string PointName;
  bool IsFollowRotation = true;
  bool IsFollowFlip = true;
  bool IsFollowSkeletonZPosition = true;
  AvatarVfxTransform Transform;
  std::vector<AvatarVfxItemTransform> ItemTransforms;
  // Built from ItemTransforms at load.
  std::map<std::string, AvatarVfxTransform> MapItemTransforms;
};
LV_JSON_STRUCT(AvatarVfxComponent, (),
               (EffectSubFeature, SlotName, PointName, IsFollowRotation, IsFollowFlip, IsFollowSkeletonZPosition, Transform,
                ItemTransforms))

// The placement of one item's effect on an interface avatar for each facing.
struct AvatarUIVfxTransform {
  std::string ItemId;
  AvatarVfxTransform ForwardRightTransform;
  AvatarVfxTransform BackwardRightTransform;
  AvatarVfxTransform ForwardLeftTransform;
  AvatarVfxTransform BackwardLeftTransform;
  // The transform of that facing; one with every flag false for any other value.
  AvatarVfxTransform GetTransform(FacingDirection facing) const;
};
LV_JSON_STRUCT(AvatarUIVfxTransform, (),
               (ItemId, ForwardRightTransform, BackwardRightTransform, ForwardLeftTransform, BackwardLeftTransform))

struct AvatarUIVfxComponent {
  eEffectSubFeature EffectSubFeature = eEffectSubFeature::None;
  std::vector<AvatarUIVfxTransform> vfxTransforms;
};
LV_JSON_STRUCT(AvatarUIVfxComponent, (), (EffectSubFeature, vfxTransforms))

struct AvatarVfxScriptableObject {
  std::vector<AvatarVfxComponent> AvatarVfxComponents;
};
LV_JSON_STRUCT(AvatarVfxScriptableObject, (), (AvatarVfxComponents))

struct AvatarUIVfxScriptableObject {
  std::vector<AvatarUIVfxComponent> avatarVfxUIComponents;
};
LV_JSON_STRUCT(AvatarUIVfxScriptableObject, (), (avatarVfxUIComponents))

class AvatarVfxConst {
 public:
  AvatarVfxConst() = delete;
  static constexpr const char* AvatarVfxAddress = "AvatarVfx";
  static constexpr const char* AvatarUIVfxAddress = "AvatarUIVfx";

  // Loads both assets once; a failed load fails the task and leaves the tables unloaded.
  static lv::engine::Task<void> LoadData();
  // Sets the tables directly (tests and the load).
  static void SetData(AvatarVfxScriptableObject world, AvatarUIVfxScriptableObject ui);
  static bool isInitailize();
  static const AvatarVfxComponent* GetAvatarVfxComponent(eEffectSubFeature point);
  static bool TryGetAvatarUIVfxTransform(eEffectSubFeature point, const std::string& itemId, AvatarUIVfxTransform& out);
  // The item's offset when listed, else the point's; applied to the effect (the point's first
  // child) when the point takes the skeleton's depth, else to the point itself.
  static void SetTransform(lv::engine::skeleton::PointFollower& follower, const AvatarVfxComponent& component, const std::string& itemId);
  static void ResetForTests();
};

}  // namespace Lumaville::Avatar::Vfx

LV_JSON_EXTERN(Lumaville::Avatar::Vfx::VfxVector3, Lumaville::Avatar::Vfx::AvatarVfxTransform,
               Lumaville::Avatar::Vfx::AvatarVfxItemTransform, Lumaville::Avatar::Vfx::AvatarVfxComponent,
               Lumaville::Avatar::Vfx::AvatarUIVfxTransform, Lumaville::Avatar::Vfx::AvatarUIVfxComponent,
               Lumaville::Avatar::Vfx::AvatarVfxScriptableObject, Lumaville::Avatar::Vfx::AvatarUIVfxScriptableObject)
