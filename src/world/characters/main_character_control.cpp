/*
 * Plays the local player's loops, poses, face emotions, one-shots and work, and tells the match
 * about each of them. The play helpers share one path: GetCharacter picks the character by game
 * mode, the animator or control changes first, then Send hands a MatchData to that character's
 * control. A missing character, or a missing component that the helper plays on, ends it before
 * anything is played or sent. The character found last sits in one static reference that all
 * helpers share. The avatar doors at the end lead into the same helpers.
 */
#include "world/characters/main_character_control.hpp"

#include "world/match/match_player_manager.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "data/career_records.hpp"
#include "data/default_animation.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/external_character_module.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/unit_move_component.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "town/world_doors.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

// The running external game's characters, none while none runs.
ExternalCharacterModule* ExternalGameCharacters() {
  // A world without this door looks the same to callers as a door with no external game running:
  // both give null.
  WorldDoors* doors = WorldTown::Door<WorldDoors>();
  return doors != nullptr ? doors->ExternalGameCharacters() : nullptr;
}

// The text travels as Value2 of a pose message, so these spellings are part of what other clients
// read. A value outside the four cases gives an empty text.
const char* FacingName(FacingDirection facing) {
  switch (facing) {
    case FacingDirection::ForwardRight: return "ForwardRight";
    case FacingDirection::ForwardLeft: return "ForwardLeft";
    case FacingDirection::BackwardLeft: return "BackwardLeft";
    case FacingDirection::BackwardRight: return "BackwardRight";
  }
  return "";
}

// Tells every client of the match what the local character does.
void Send(Character* character, MatchOperationCode code, MatchData data) {
  // Callers have already changed the local animation when they get here, so a character without a
  // control still plays but nothing is told to the match.
  CharacterControl* control = character ? character->Control() : nullptr;
  if (control) control->ActionSendRecieve(code, std::move(data), std::string());
}

// The part that all ActionEmotion records here share: State names the kind and Value1 the
// animation. Callers add the rest, so sitting towards ForwardLeft ends up as State "Sit", Value1
// the animation name and Value2 "ForwardLeft".
MatchData ActionData(const char* state, const std::string& value1) {
  MatchData data;
  data[OperationHashKey::State] = MatchValue::Of(state);
  data[OperationHashKey::Value1] = MatchValue::Of(value1);
  return data;
}

// In an external game the main character plays emotions only when the running game's character
// module allows them.
bool MayPlayEmotion() {
  // Outside an external game the answer is yes without any lookup. Inside one, a missing module
  // counts as a refusal.
  if (MatchPlayerManager::gameMode != GameMode::ExternalGame) return true;
  ExternalCharacterModule* module = ExternalGameCharacters();
  return module && module->IsMainCharacterAbleEmotional();
}

}  // namespace

// Unlike GetCharacter, this ignores the game mode and leaves character_ as it is.
Character* MainCharacterControl::MainGameCharacter() {
  MainGameCharacterManager* manager = WorldTown::Characters();
  return manager != nullptr ? manager->MainCharacter() : nullptr;
}

// The lookup is repeated on each call, so a change of game mode takes effect with the next helper.
// In the main, feature event and external modes a failed lookup also replaces the kept character
// with null, so an older one is not used by mistake.
Character* MainCharacterControl::GetCharacter() {
  switch (MatchPlayerManager::gameMode) {
    case GameMode::MainGame:
    case GameMode::FeatureEventGame:
      character_ = MainGameCharacter();
      break;
    case GameMode::ExternalGame: {
      ExternalCharacterModule* module = ExternalGameCharacters();
      character_ = module ? module->GetMainCharacter() : nullptr;
      break;
    }
    // No lookup in this mode: the result is the character that an earlier call in another mode
    // left behind, or null if there is none.
    case GameMode::PlayGroundGame:
      break;
  }
  return character_.Get();
}

void MainCharacterControl::PlayerLoopAnimationAndSendMessage(const std::string& animationNameFront,
                                                             const std::string& animationNameBack, bool isForceSetForward) {
  if (!MayPlayEmotion()) return;
  Character* character = GetCharacter();
  CharacterAnimator* animator = character ? character->Animator() : nullptr;
  if (!animator) return;
  if (isForceSetForward) animator->ForceRotateToForward();
  // An empty back name selects the plain loop of the front animation. With a back name the
  // animator gets both and plays the facing variant.
  if (animationNameBack.empty()) {
    animator->PlayLoopAnimation(animationNameFront, true, eAnimationOffsetTarget::Unspecified, true, true);
  } else {
    animator->PlayLoopAnimationFacing(animationNameFront, animationNameBack, eAnimationOffsetTarget::Unspecified);
  }
  // The state stays on the animator, where UnitMoveComponent::GetUnitMoveComponent reads it for a
  // later stop record. Without this line such a record would pair the new animation with the
  // previous state.
  animator->SetCharacterAnimationState(CharacterAnimationState::Action);
  MatchData data = ActionData("Action", animationNameFront);
  // Value2 is left out rather than sent empty, so its presence in an "Action" record means that
  // there is a back animation.
  if (!animationNameBack.empty()) data[OperationHashKey::Value2] = MatchValue::Of(animationNameBack);
  Send(character, MatchOperationCode::ActionEmotion, std::move(data));
}

namespace {

// The common path of sitting, sleeping and the treadmill. It needs the control as well as the
// animator, because the model offset is set through the control; if either is missing, neither the
// pose nor the message happens.
void PosePlayer(const char* state, const std::string& animationName, FacingDirection facingDirection, bool isFront,
                bool isActionAnimation, bool setsSitState) {
  Character* character = MainCharacterControl::GetCharacter();
  CharacterAnimator* animator = character ? character->Animator() : nullptr;
  CharacterControl* control = character ? character->Control() : nullptr;
  if (!animator || !control) return;
  // The loop is started with the Skipped offset target, and the offset of the pose comes from the
  // control call that follows, which takes the animation name and the facing.
  animator->PlayLoopAnimation(animationName, isFront, eAnimationOffsetTarget::Skipped, true, isActionAnimation);
  control->SetModelOffsetPosition(animationName, facingDirection);
  // Sleeping uses the Sit state too, and only the State text of the message ("Sit" or "Sleep")
  // tells the two apart. The treadmill leaves the animator's state to whatever the loop call made
  // of it.
  if (setsSitState) animator->SetCharacterAnimationState(CharacterAnimationState::Sit);
  MatchData data = ActionData(state, animationName);
  data[OperationHashKey::Value2] = MatchValue::Of(FacingName(facingDirection));
  Send(character, MatchOperationCode::ActionEmotion, std::move(data));
}

}  // namespace

void MainCharacterControl::PlayerSitAnimationAndSendMessage(const std::string& animationName, FacingDirection facingDirection) {
  // Sitting is the one pose whose front or back view follows the facing; sleeping and the
  // treadmill pass true for the front.
  PosePlayer("Sit", animationName, facingDirection, MoveAnimationData::IsFront(facingDirection), false, true);
}

void MainCharacterControl::PlayerSleepAnimationAndSendMessage(const std::string& animationName, FacingDirection facingDirection) {
  PosePlayer("Sleep", animationName, facingDirection, true, true, true);
}

void MainCharacterControl::PlayerTreadmillAnimationAndSendMessage(const std::string& animationName,
                                                                 FacingDirection facingDirection) {
  PosePlayer("Treadmill", animationName, facingDirection, true, true, false);
}

void MainCharacterControl::PlayerLoopFaceEmotionAndSendMessage(const std::string& animationName, bool isOneShot) {
  if (!MayPlayEmotion()) return;
  Character* character = GetCharacter();
  CharacterAnimator* animator = character ? character->Animator() : nullptr;
  if (!animator) return;
  // A one-shot passes false and a time of 0, a lasting emotion passes true and emotionPlayTime.
  // The message sent afterwards is the same for both.
  animator->PlayLoopFaceEmotion(animationName, !isOneShot, isOneShot ? 0.0f : CharacterAnimator::emotionPlayTime);
  animator->SetCharacterAnimationState(CharacterAnimationState::Emotion);
  Send(character, MatchOperationCode::ActionEmotion, ActionData("Emotion", animationName));
}

void MainCharacterControl::PlayOneShotAnimation(const std::string& aniamtionName, std::function<void()> onFinish) {
  // An empty name returns before the animator is touched, and so does a missing animator below; in
  // both cases onFinish is not called from here.
  if (aniamtionName.empty()) return;
  Character* character = GetCharacter();
  CharacterAnimator* animator = character ? character->Animator() : nullptr;
  if (!animator) return;
  animator->ForceRotateToForward();
  animator->PlayOneTimeAnimation(aniamtionName, std::move(onFinish), true);
  animator->SetCharacterAnimationState(CharacterAnimationState::Action);
  MatchData data = ActionData("Action", aniamtionName);
  // Loops and one-shots both send the State "Action". Value3 is set only here, so it is what marks
  // the record as a one-shot.
  data[OperationHashKey::Value3] = MatchValue::Of(true);
  Send(character, MatchOperationCode::ActionEmotion, std::move(data));
}

void MainCharacterControl::PlayerLoopWorkAnimationAndSendMessage(const WorkAnimationData& workAnimationData) {
  Character* character = GetCharacter();
  CharacterControl* control = character ? character->Control() : nullptr;
  if (!control) return;
  control->SetWorkAnimation(workAnimationData);
  MatchData data;
  // The whole work record travels as JSON, not just its id, so the message describes the work by
  // itself.
  data[OperationHashKey::Value1] = MatchValue::FromJson(WorkAnimationJson(workAnimationData));
  Send(character, MatchOperationCode::Work, std::move(data));
}

void MainCharacterControl::EndWorkAnimationAndSendMessage() {
  Character* character = GetCharacter();
  CharacterControl* control = character ? character->Control() : nullptr;
  CharacterAnimator* animator = character ? character->Animator() : nullptr;
  if (!control || !animator) return;
  const std::string idle = control->GetMoveAnimationData().IdleFrontAnimationId;
  if (animator->GetAvatarManager()) animator->GetAvatarManager()->EndWorkAnimation(idle);
  animator->PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Default, true, false);
  MatchData data;
  // A Work message that starts work carries Value1, while the one that ends it carries only
  // Value2, so the key tells start from end. The idle sent is the default forward idle, whereas
  // the local character returns to the idle of its own move animation data.
  data[OperationHashKey::Value2] =
      MatchValue::Of(DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None));
  Send(character, MatchOperationCode::Work, std::move(data));
}

void MainCharacterControl::SetActionState() {
  Character* character = GetCharacter();
  // Changes the local state only; no message is sent from here.
  if (CharacterControl* control = character ? character->Control() : nullptr) control->SetAnimationStateToActionState();
}

void MainCharacterControl::ResetForTests() { character_.Reset(); }

AvatarFigure* CharacterAvatarDoors::MainFigure() {
  // Goes straight to the main game's manager and not through GetCharacter, so the figure is the
  // main game's character even while an external game runs. A missing manager or character gives
  // null.
  MainGameCharacterManager* manager = WorldTown::Characters();
  PlayerCharacter* character = manager != nullptr ? manager->GetMainCharacter() : nullptr;
  return character != nullptr ? character->Animator() : nullptr;
}

void CharacterAvatarDoors::PlayMainLoopAnimation(const std::string& front, const std::string& back,
                                                 bool isForceSetForward) {
  MainCharacterControl::PlayerLoopAnimationAndSendMessage(front, back, isForceSetForward);
}

void CharacterAvatarDoors::PlayMainOneShotAnimation(const std::string& animationName) {
  // The door has no way to report the end of the animation, so no finish callback is passed.
  MainCharacterControl::PlayOneShotAnimation(animationName, nullptr);
}

void CharacterAvatarDoors::PlayMainFaceEmotion(const std::string& animationName, bool isOneShot) {
  MainCharacterControl::PlayerLoopFaceEmotionAndSendMessage(animationName, isOneShot);
}

void CharacterAvatarDoors::SetMainActionState() { MainCharacterControl::SetActionState(); }

AvatarFigure* CharacterAvatarDoors::AddLoneFigure(lv::engine::GameObject& root) {
  return root.AddComponent<CharacterAnimator>();
}

}  // namespace Lumaville
