#pragma once
// AvatarVfx: the aura effects on one avatar, one effect object per effect point. A world avatar's
// points ride on point attachments of its skeleton; an interface avatar's points are placed by hand
// for its facing. The turns show or hide the eye, earring and tool effects and exchange the two wing
// effects for the back view. Setting a point that holds an effect first clears it. Main thread only.
#include <map>
#include <string>

#include "data/records/avatar_animation_records.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace skeleton {
class SkeletonAnimation;
}
}  // namespace lv::engine

namespace Lumaville {

class AvatarVfx {
 public:
  AvatarVfx();

  // The object under the avatar that holds every point object.
  lv::engine::Ref<lv::engine::Transform> vfxParent;
  std::map<eEffectSubFeature, lv::engine::Ref<lv::engine::GameObject>> points;
  bool IsSwapWing = false;
  std::map<std::string, lv::engine::Vector3> faceBackwardAdjustPositionDict;

  // A world effect on the skeleton's point of that effect point; an empty asset name does nothing.
  void SetActiveVfx(eEffectSubFeature point, const std::string& assetName, const std::string& itemId,
                    lv::engine::skeleton::SkeletonAnimation* skeletonRenderer);
  // An interface effect placed for the facing; a point without data or a built-in placement logs
  // "There is no such part implemented in avatar skeleton vfx: {0}" and records nothing.
  void SetActiveVfxForUi(eEffectSubFeature point, const std::string& assetName, FacingDirection facing, const std::string& itemId);

  // The costume points (7 to 20, 56 to 60), or every other point.
  void ClearCostumeVfx();
  void ClearSkillVfx();

  static bool IsCostumeVfx(eEffectSubFeature point);
  static bool IsCloseUpVfx(const std::string& name);
  static bool IsToolVfx(const std::string& name);
  static bool IsEyeLeftVfx(const std::string& name);
  static bool IsEarringVfx(const std::string& name);
  static bool IsEarringBackVfx(const std::string& name);

  void ShowAllVfx();
  void ShowOnlyCloseUpVfx();
  void HideToolVfx();
  void ShowToolVfx();
  void ShowEyeLeftVfx();
  void HideEyeLeftVfx();
  void ShowEarringFrontVfx();
  void ShowEarringBackVfx();
  void AdjustRightHandPositionFrontVfx();
  void AdjustRightHandPositionBackVfx();
  // Exchanges the effects of the two wing points for the back view and back for the front view,
  // only when both are recorded and the view changes.
  void SwapWing(bool isFront, bool isUI);

 private:
  void ClearPoint(eEffectSubFeature point);
  void ClearWhere(bool costume);
  lv::engine::Transform* EffectOf(eEffectSubFeature point) const;
  template <class F>
  void ForEachPointObject(F f);
  void SetActiveWhere(bool (*is)(const std::string&), bool active);
  // The interface wing effects' own exchange state: fresh wing effects start unexchanged.
  bool uiWingSwapped_ = false;
};

}  // namespace Lumaville
