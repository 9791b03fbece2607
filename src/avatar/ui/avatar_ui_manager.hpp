#pragma once
// AvatarUiManager: a whole animated avatar in a panel: it shows an equipment record, turns with the
// rotate buttons, swaps single parts, recolours parts, zooms on face parts and keeps its costume
// effects placed for its facing. It keeps its own copy of the record it shows.
#include <memory>
#include <optional>
#include <string>

#include "avatar/effects/avatar_vfx.hpp"
#include "avatar/functional/avatar_functional_skin_handler.hpp"
#include "avatar/view/base_avatar_manager.hpp"
#include "core/lifetime.hpp"
#include "data/item/category_data.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/math.hpp"

namespace lv::engine::skeleton {
class SkeletonGraphic;
}

namespace Orvenic::Hollowmere::Avatar {

class AvatarUiManager final : public lv::engine::Cloneable<AvatarUiManager, BaseAvatarManager> {
 public:
  AvatarUiManager() = default;
  AvatarUiManager(const AvatarUiManager& other);

  lv::engine::Ref<lv::engine::skeleton::SkeletonGraphic> skeletonGraphic;
  Lumaville::AvatarVfx avatarVfx;
  AvatarFuntionalSkinUIHandler funtionalSkinHandler;
  Lumaville::FacingDirection currentRotation = Lumaville::FacingDirection::ForwardLeft;
  bool isShowOnlyCloseUpVfx = false;

  // The record shown (none before the first apply); part swaps and recolouring edit it.
  const std::optional<Lumaville::AvatarDataV2>& currentAvatarData() const { return currentAvatarData_; }
  AvatarFuntionalSkinUIHandler& FuntionalSkinHandler() { return funtionalSkinHandler; }
  lv::engine::skeleton::SkeletonGraphic* SkeletonGraphic() const { return skeletonGraphic.Get(); }

  void Init() override;
  lv::engine::Task<void> ReplaceAvatarDataAsync(Lumaville::AvatarDataV2 avatarData, bool forceStatic);
  // A blank id does nothing; before the first record it waits, frame by frame, for one.
  lv::engine::Task<void> ReplacePartAvatarAsync(std::string rawItemId, Lumaville::CategoryData categoryData);
  // Forward: 1, 0, 3, 2, 1 ...; backward the other way round.
  void RotateAvatar(bool isForward);
  void ForceRotateToForward();
  void ForceRotateDir(Lumaville::FacingDirection targetDir);
  // Face parts (head, eyes ... necklace) zoom: startScale x zoomScale at height zoomY, close-up
  // effects only; anything else the start scale at normalY with every effect.
  void UpdateAvatarTransformBySubtype(Lumaville::ItemSubtype itemSubtype, lv::engine::Vector3 startScale, float normalY, float zoomScale,
                                      float zoomY);
  // Hair and back hair are recoloured together.
  void SetColorToAvatar(lv::engine::Color color, Lumaville::ItemSubtype subtype);
  void SetColorToSkin(lv::engine::Color color) { SetColorToAvatar(color, Lumaville::ItemSubtype::head); }
  void SetColorToSkeletonGraphic(lv::engine::Color color);
  void SetSkinToDefault();
  void SetSkeletonToCustomizer();
  void OnClose();
  void DestroyPreviousSkin() { avatarCustomizer->ClearPreviousSkin(); }
  void RepackTmpSkin();
  // The costume effects anew; a slot whose item is unknown is skipped.
  void ApplyVfxOnCostume(const Lumaville::AvatarDataV2& avatarData);
  void ClearAllVfx() { avatarVfx.ClearCostumeVfx(); }

 protected:
  void Awake() override;

 private:
  void SetActiveVfx(Lumaville::eEffectSubFeature point, const std::string& assetName, const std::string& itemId);
  void ApplyVfxFacing();
  void CloseUpCheck();
  static lv::engine::Task<void> ReplacePart(AvatarUiManager* self, std::string rawItemId, lv::core::LifetimeToken alive);
  std::optional<Lumaville::AvatarDataV2> currentAvatarData_;
};

}  // namespace Orvenic::Hollowmere::Avatar
