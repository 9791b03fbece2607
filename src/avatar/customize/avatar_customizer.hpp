#pragma once
// AvatarCustomizer: puts an equipment record on one skeleton. It borrows a built skin from the
// skin loader, shows it, colours the skin and appearance slots, keeps the emotion skin without the
// face parts and gives the previous skin back. A newer apply cancels the older one; at most one
// borrowed skin is held. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "avatar/build/avatar_skin_builder.hpp"
#include "core/lifetime.hpp"
#include "core/load_action.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/math.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {
class Material;
class Texture2D;
}  // namespace lv::engine
namespace lv::engine::skeleton {
class Skeleton;
class Skin;
}  // namespace lv::engine::skeleton

namespace Orvenic::Hollowmere::Avatar {

class AvatarSkinLoadController;
class AvatarFunctionalSkinHandler;

// The purpose of an avatar view.
enum class SkinType : int { player = 0, iconPlayer = 1, iconPartAvatar = 2, iconChat = 3, characterData = 4, playerGrayscale = 5 };

// The current full skin and the emotion skin of one customizer.
class AvatarCustomizerSkin {
 public:
  std::shared_ptr<lv::engine::skeleton::Skin> CustomSkin;
  std::shared_ptr<lv::engine::skeleton::Skin> EmotionSkin;
  SkinType skinType = SkinType::player;
  lv::engine::skeleton::Skeleton* Skeleton = nullptr;

  // Shows the emotion skin (true) or the full one (false); slots back to their setup attachments,
  // colours kept.
  void SetEmotionSkinActive(bool isEmotion);
  void ApplySkinToSkeleton(const std::shared_ptr<lv::engine::skeleton::Skin>& skin);

  // The atlas of the customizer's own temporary repack, owned until ClearTmp; the skin repacked
  // from CustomSkin replaces it.
  std::shared_ptr<lv::engine::Texture2D> tmpTexture;
  std::shared_ptr<lv::engine::Material> tmpMaterial;
  void RepackTmpSkeletonAtlas(const lv::engine::Material* propertySource);
  void ClearTmp();
};

class AvatarCustomizer : public lv::core::WithLifetime {
 public:
  AvatarCustomizer();
  ~AvatarCustomizer();
  AvatarCustomizer(const AvatarCustomizer&) = delete;
  AvatarCustomizer& operator=(const AvatarCustomizer&) = delete;

  // Keeps the avatar's functional-skin handler (not owned) and initialises it; null changes nothing.
  void Init(AvatarFunctionalSkinHandler* functionalSkinHandler);
  AvatarFunctionalSkinHandler* functionalSkinHandler() const { return functionalSkinHandler_; }
  void SetAvatarCustomizerData(lv::engine::skeleton::Skeleton* skeleton, SkinType skinType);
  lv::engine::skeleton::Skeleton* skeleton() const { return skeleton_; }

  // Borrows a skin for the record from the loader (queued behind its other builds), shows it with
  // its colours and gives the previous skin back. A newer apply cancels this one while its build is
  // queued or at the build's frame waits.
  lv::engine::Task<void> ApplyAvatarDataAsync(Lumaville::AvatarDataV2 avatarData, lv::engine::skeleton::Skeleton* skeleton,
                                              bool repack, bool forceStatic);
  // Builds directly on the loader's main builder (used while the loader renders a picture).
  lv::engine::Task<void> ApplyAvatarDataForRenderAsync(Lumaville::AvatarDataV2 avatarData,
                                                       lv::engine::skeleton::Skeleton* skeleton);

  const std::optional<Lumaville::AvatarDataV2>& CurrentAvatarData() const { return currentAvatarDataV2_; }
  const AvatarSkin* currentAvatarSkin() const { return currentAvatarSkin_ ? &*currentAvatarSkin_ : nullptr; }
  AvatarCustomizerSkin& customizerSkin() { return skin_; }

  // Stores the facing and turns the separator and the functional skins with it.
  void SetFacingDirection(Lumaville::FacingDirection facing);
  void ChangeObjectiveFacingDirection();
  Lumaville::FacingDirection facingDirection() const { return currentFaceDirection_; }
  // The animation id the skin separator orders its parts by.
  void UpdateSeparatorRenderAniamtionFixer(const std::string& animationId);
  void ApplyEmotionSkin(const std::string& /*skinId*/ = {}) { skin_.SetEmotionSkinActive(true); }
  // Shows the full skin; applyColor starts the colouring, clearMemory the memory release.
  void ApplyCustomSkin(bool clearMemory = false, bool applyColor = false);
  static void ClearMemory();

  // Colours the skin and appearance slots of the skeleton from the record, then waits one frame.
  lv::engine::Task<void> ApplyAvatarColorAsync(Lumaville::AvatarDataV2 avatarData, lv::engine::skeleton::Skeleton* skeleton);
  // Walks the functional subtypes: an empty or placeholder id clears the subtype, an item already
  // shown stays, any other is cleared and applied when its function is a functional skin.
  lv::engine::Task<void> ApplyFunctionalAvatarSkin(Lumaville::AvatarDataV2 avatarData);

  // Clears the functional skins (started, not awaited) when asked.
  void ClearData(bool clearFuntionalSkin);
  // Gives the current skin back to the loader and forgets the record and both skins.
  void ClearSkinData();
  // The customizer's own repack of the current full skin into a temporary atlas.
  void RepackTmpSkeletonAtlas();
  void ClearTmp() { skin_.ClearTmp(); }
  // The atlases of the customizer's own repacks go (the borrowed skin stays with the loader).
  void ClearPreviousSkin() { skin_.ClearTmp(); }

 private:
  static lv::engine::Task<void> ApplyRun(AvatarCustomizer* self, Lumaville::AvatarDataV2 avatarData,
                                         lv::engine::skeleton::Skeleton* skeleton, bool repack, bool forceStatic,
                                         lv::engine::CancellationToken token);
  void Take(AvatarSkin skin, const Lumaville::AvatarDataV2& avatarData);

  void TurnSeparator();

  Lumaville::LoadAction currentAction_;
  AvatarFunctionalSkinHandler* functionalSkinHandler_ = nullptr;
  lv::engine::skeleton::Skeleton* skeleton_ = nullptr;
  std::optional<AvatarSkin> currentAvatarSkin_;
  std::optional<Lumaville::AvatarDataV2> currentAvatarDataV2_;
  AvatarCustomizerSkin skin_;
  Lumaville::FacingDirection currentFaceDirection_ = Lumaville::FacingDirection::ForwardRight;
};

}  // namespace Orvenic::Hollowmere::Avatar
