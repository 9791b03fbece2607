/*
 * Picks the walk or idle animation id for a facing by first reducing the facing to front or back,
 * with a default only for idle ids.
 */
#include "world/characters/character_types.hpp"

#include "data/default_animation.hpp"

namespace Lumaville::Player {

bool MoveAnimationData::IsFront(FacingDirection facing) {
  return facing != FacingDirection::BackwardLeft && facing != FacingDirection::BackwardRight;
}

const std::string& MoveAnimationData::GetMoveAnimation(FacingDirection facing) const {
  // There is no default here: an empty walk id is returned as it is, by reference to the member.
  return IsFront(facing) ? MoveFowardAnimationId : MoveBackwardAnimationId;
}

bool MoveAnimationData::IsMoveAnimation(const std::string& animationId) const {
  // An empty id matches when either walk id is empty.
  return animationId == MoveFowardAnimationId || animationId == MoveBackwardAnimationId;
}

std::string MoveAnimationData::GetIdleAnimation(FacingDirection facing) const {
  const std::string& idle = IsFront(facing) ? IdleFrontAnimationId : IdleBackAnimationId;
  return idle.empty() ? GetDefaultIdle(IsFront(facing)) : idle;
}

std::string MoveAnimationData::GetDefaultIdle(bool isFront) {
  return isFront ? DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None)
                 : DefaultAnimation::GetDefaultBackwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None);
}

}  // namespace Lumaville::Player
