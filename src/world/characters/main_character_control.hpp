#pragma once
// MainCharacterControl: the local player's character in the current game mode, and the helpers that
// play its actions, poses, emotions and work and tell the other players of the match at once. Main
// thread only.
#include <functional>
#include <string>

#include "avatar/avatar_doors.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/object.hpp"

namespace Lumaville {

class Character;
struct WorkAnimationData;

class MainCharacterControl {
 public:
  MainCharacterControl() = delete;

  // The local player's character of the current game mode (kept as the last one found).
  static Character* GetCharacter();
  // The main character of the main game's character manager, or null.
  static Character* MainGameCharacter();

  static void PlayerLoopAnimationAndSendMessage(const std::string& animationNameFront,
                                                const std::string& animationNameBack, bool isForceSetForward);
  static void PlayerSitAnimationAndSendMessage(const std::string& animationName, FacingDirection facingDirection);
  static void PlayerSleepAnimationAndSendMessage(const std::string& animationName, FacingDirection facingDirection);
  static void PlayerTreadmillAnimationAndSendMessage(const std::string& animationName, FacingDirection facingDirection);
  static void PlayerLoopFaceEmotionAndSendMessage(const std::string& animationName, bool isOneShot);
  static void PlayOneShotAnimation(const std::string& aniamtionName, std::function<void()> onFinish);
  static void PlayerLoopWorkAnimationAndSendMessage(const WorkAnimationData& workAnimationData);
  static void EndWorkAnimationAndSendMessage();
  static void SetActionState();

  // Forgets the character found last (tests).
  static void ResetForTests();

 private:
  static inline lv::engine::Ref<Character> character_;
};

// The avatar's doors over the world's characters: the main game's local character's animator, the
// emotes played and told through MainCharacterControl, and a character animator on no character for
// a lone avatar.
class CharacterAvatarDoors final : public AvatarDoors {
 public:
  AvatarFigure* MainFigure() override;
  void PlayMainLoopAnimation(const std::string& front, const std::string& back, bool isForceSetForward) override;
  void PlayMainOneShotAnimation(const std::string& animationName) override;
  void PlayMainFaceEmotion(const std::string& animationName, bool isOneShot) override;
  void SetMainActionState() override;
  AvatarFigure* AddLoneFigure(lv::engine::GameObject& root) override;
};

}  // namespace Lumaville
