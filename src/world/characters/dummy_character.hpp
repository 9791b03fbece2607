#pragma once
// DummyCharacter: the posed figure a character furniture item shows in a room: it wears a given
// avatar, loops poses and face emotions picked at random intervals and shows a name label.
#include <string>
#include <vector>

#include "engine/routine.hpp"
#include "world/characters/interactable_object_by_condition.hpp"

namespace Orvenic::Hollowmere::Avatar {
class AvatarManager;
}  // namespace Orvenic::Hollowmere::Avatar

namespace Lumaville {

class AvatarData;

class DummyCharacter : public InteractableObjectByCondition {
 public:
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarManager> avatarManager;

  void SetAvatarData(const AvatarData& avatarData, float scale);
  // Only the two front facings, and only while the avatar is shown.
  void Flip(FacingDirection facingDirection);
  // The poses (comma-separated ids) looped one after another at random gaps of milliseconds.
  void SetPose(const std::string& actions, int minRandomGap, int maxRandomGap);
  void ResetPose();
  void SetEmotion(const std::string& emotions, int minRandomGap, int maxRandomGap);
  void ResetEmotion();
  void SetNameLabel(const std::string& text, bool isGM);
  bool IsPosing() const { return playAnimation.IsRunning(); }
  bool IsEmoting() const { return playEmotion.IsRunning(); }

  static std::vector<std::string> SplitIds(const std::string& ids);

 protected:
  void OnDisable() override;

 private:
  static lv::engine::Task<void> LoopAnimation(DummyCharacter* self, std::vector<std::string> actions, int minRandomGap,
                                              int maxRandomGap, lv::engine::CancellationToken token);
  static lv::engine::Task<void> LoopFace(DummyCharacter* self, std::vector<std::string> emotions, int minRandomGap,
                                         int maxRandomGap, lv::engine::CancellationToken token);

  lv::engine::Routine playAnimation;
  lv::engine::Routine playEmotion;
};

}  // namespace Lumaville
