#pragma once
// FurnitureAnimation: the skeletal animation of a furniture's spot in the world (a fishing spot's
// rod): its animations numbered in the skeleton data's order, one of them played on the first
// track, looped or once, and the skeleton put back to its setup pose. Main thread only.
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace lv::engine::skeleton {
class SkeletonAnimation;
}

namespace Lumaville {

class FurnitureAnimation : public lv::engine::Cloneable<FurnitureAnimation> {
 public:
  // The skeleton it plays; found among the object's own children when not set (a copy finds its
  // own).
  lv::engine::Ref<lv::engine::skeleton::SkeletonAnimation> mainAnimation;
  // The skeleton's animations, in the skeleton data's order.
  std::vector<std::string> animationList;

  // Takes the skeleton's animations.
  void Init();
  // Plays animation number `state` on the first track; a number the skeleton does not have plays
  // nothing (logged).
  virtual void PlayAnimationState(int state, bool loop);
  // The skeleton back to its setup pose, its tracks emptied.
  void ResetAnimation();
  // The animation on the first track ("" when none).
  std::string CurrentAnimation() const;
  bool IsLooping() const;

 protected:
  void Awake() override;

 private:
  lv::engine::skeleton::SkeletonAnimation* Skeleton();
};

}  // namespace Lumaville
