#include "world/characters/character_state_receiver.hpp"

#include "minigame/gathering_spot.hpp"
#include "world/characters/base_interactable_object.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

CharacterControlStateReceiver::CharacterControlStateReceiver() = default;

CharacterControlStateReceiver::~CharacterControlStateReceiver() { *alive_ = false; }

void CharacterControlStateReceiver::InitCharacter(Character* character, CharacterAnimationController* characterAnimationController,
                                                  ActionGameCharacterController* actionGameController) {
  character_ = character;
  characterAnimationController_ = characterAnimationController;
  currentTarget_.Reset();
  static_cast<void>(actionGameController);
}

void CharacterControlStateReceiver::TryRemoveCharacterFromGatheringSpot() {
  if (auto* spot = dynamic_cast<GatheringSpot*>(currentTarget_.Get()); spot && character_) {
    spot->spotAnimationAndReward.RemoveMinigameObjectByUserId(character_->UserId);
  }
}

void CharacterControlStateReceiver::SetCurrentTargetCharacter(BaseInteractableObject* target) { currentTarget_ = target; }

BaseInteractableObject* CharacterControlStateReceiver::CurrentTarget() const { return currentTarget_.Get(); }

}  // namespace Lumaville
