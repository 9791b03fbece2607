#pragma once
// AvatarDoors: the doors of the avatar's panels into the world above it: the local player's
// character (its figure, none while it has none, and the emotes played on it, each told to the
// other players of the match) and the figure of a lone world avatar (the save-avatar screen's
// capture avatar, on no character). The world implements them (`CharacterAvatarDoors`); the
// composition root hands them into the avatar's hold (`AvatarTown::Own().doors`). Without them the
// avatar has no main character and a lone avatar no figure. Main thread.
#include <string>

namespace lv::engine {
class GameObject;
}  // namespace lv::engine

namespace Lumaville {

class AvatarFigure;

class AvatarDoors {
 public:
  virtual ~AvatarDoors() = default;

  // The figure of the local player's character in the main game; null without one.
  virtual AvatarFigure* MainFigure() = 0;
  // The emotes on the local player's character of the current game mode, told to the match: a loop
  // (the front and back pair when back is given), a one-shot action, a face emotion.
  virtual void PlayMainLoopAnimation(const std::string& front, const std::string& back, bool isForceSetForward) = 0;
  virtual void PlayMainOneShotAnimation(const std::string& animationName) = 0;
  virtual void PlayMainFaceEmotion(const std::string& animationName, bool isOneShot) = 0;
  // The local player's character into its action state.
  virtual void SetMainActionState() = 0;
  // A new figure on no character, added to root beside its avatar.
  virtual AvatarFigure* AddLoneFigure(lv::engine::GameObject& root) = 0;
};

}  // namespace Lumaville
