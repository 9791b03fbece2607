#pragma once
// AvatarFigure: a world avatar as the avatar's panels pose it, a component beside its AvatarManager.
// The world's character animator is one (on a character, or on none, as the save-avatar screen's
// capture avatar); the emote players and the save-avatar screen reach it through this base alone.
// Main thread.
#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace Orvenic::Hollowmere::Avatar {
class AvatarManager;
enum class eAnimationOffsetTarget : int;
}  // namespace Orvenic::Hollowmere::Avatar

namespace Lumaville {

class AvatarData;
using ::Orvenic::Hollowmere::Avatar::eAnimationOffsetTarget;

class AvatarFigure : public lv::engine::Behaviour {
 public:
  using AvatarManager = ::Orvenic::Hollowmere::Avatar::AvatarManager;

  // Face emotions that loop play this long, in seconds.
  static constexpr float emotionPlayTime = 5.0f;

  ~AvatarFigure() override;

  // Wired by the template.
  lv::engine::Ref<AvatarManager> avatarManager;
  AvatarManager* GetAvatarManager() const { return avatarManager.Get(); }

  // Whether the figure is a character's of the world (not a lone avatar on a screen).
  virtual bool OnCharacter() const = 0;
  // The figure's character into its action state (nothing for a lone figure).
  virtual void SetCharacterActionState() = 0;

  virtual void InitAvatarAndCostumeVfx() = 0;
  virtual void HideAvatarGraphic() = 0;
  virtual void ApplyAvatarDataNewSkin(const AvatarData& avatarData, std::function<void()> onComplete) = 0;
  virtual void ApplyExistOrNewSkin(const AvatarData& avatarData, std::function<void()> onComplete) = 0;
  // A back facing turns to ForwardLeft; front facings are kept.
  virtual void ForceRotateToForward() = 0;
  virtual void PlayOneTimeAnimation(const std::string& animationName, std::function<void()> onFinish,
                                    bool isResetPose) = 0;
  virtual void PlayLoopFaceEmotion(const std::string& animationName, bool isLoop, float time) = 0;
  virtual void SetEmoSortLayer(bool isFront) = 0;
  virtual void PlayLoopAnimation(const std::string& animationId, bool isFront, eAnimationOffsetTarget offsetTarget,
                                 bool isResetPose, bool isActionAnimation) = 0;
  virtual void PlayLoopAnimationFacing(const std::string& animationIdFront, const std::string& animationIdBack,
                                       eAnimationOffsetTarget offsetTarget) = 0;
};

}  // namespace Lumaville
