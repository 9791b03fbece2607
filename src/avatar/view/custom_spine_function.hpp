#pragma once
// CustomSpineFunction: slot resets that keep the avatar's tints, and merges of one skin's
// attachments, bones and constraints into another.
#include <vector>

namespace lv::engine::skeleton {
class Skeleton;
class Skin;
struct Slot;
}  // namespace lv::engine::skeleton

namespace Orvenic::Hollowmere::Avatar {

class CustomSpineFunction {
 public:
  CustomSpineFunction() = delete;
  // The draw order back to slot order, then every slot to its setup pose.
  static void SetSlotsToSetupPose(lv::engine::skeleton::Skeleton& skeleton, bool setColor);
  // Colours reset only when setColor; the setup attachment shown again.
  static void SetToSetupPose(lv::engine::skeleton::Skeleton& skeleton, lv::engine::skeleton::Slot& slot, bool setColor);
  static void AddBoneAndConstraint(lv::engine::skeleton::Skin& customSkin, const lv::engine::skeleton::Skin& baseSkin);
  // Entries the custom skin lacks (same slot and name), outside the skipped slots; existing ones win.
  static void AddDefaultAttachment(lv::engine::skeleton::Skin& customSkin, const lv::engine::skeleton::Skin& baseSkin,
                                   const std::vector<int>& skipIndex);
  // Without a list nothing; otherwise every entry outside the skipped slots, replacing.
  static void AddSkinBySkipSomeAttachment(lv::engine::skeleton::Skin& customSkin, const lv::engine::skeleton::Skin& baseSkin,
                                          const std::vector<int>* skipIndex);
};

}  // namespace Orvenic::Hollowmere::Avatar
