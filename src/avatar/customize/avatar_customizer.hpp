#pragma once
// AvatarCustomizer: puts an equipment record on one skeleton. It borrows a built skin from the
// skin loader, shows it, colours the skin and appearance slots, keeps the emotion skin without the
// face parts and gives the previous skin back. A newer apply cancels the older one; at most one
// borrowed skin is held. Main thread only.
#include <memory>
#include <optional>

#include "avatar/build/avatar_skin_builder.hpp"
#include "core/load_action.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/math.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine::skeleton {
class Skeleton;
class Skin;
}  // namespace lv::engine::skeleton

namespace Orvenic::Hollowmere::Avatar {

class AvatarSkinLoadController;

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
};

class AvatarCustomizer {
 public:
  AvatarCustomizer();
  ~AvatarCustomizer();
  AvatarCustomizer(const AvatarCustomizer&) = delete;
  AvatarCustomizer& operator=(const AvatarCustomizer&) = delete;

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

  void SetFacingDirection(Lumaville::FacingDirection facing) { currentFaceDirection_ = facing; }
  Lumaville::FacingDirection facingDirection() const { return currentFaceDirection_; }
  void ApplyEmotionSkin() { skin_.SetEmotionSkinActive(true); }
  void ApplyCustomSkin() { skin_.SetEmotionSkinActive(false); }

  // Gives the current skin back to the loader and forgets the record and both skins.
  void ClearSkinData();

 private:
  static lv::engine::Task<void> ApplyRun(AvatarCustomizer* self, Lumaville::AvatarDataV2 avatarData,
                                         lv::engine::skeleton::Skeleton* skeleton, bool repack, bool forceStatic,
                                         lv::engine::CancellationToken token);
  void Take(AvatarSkin skin, const Lumaville::AvatarDataV2& avatarData);

  Lumaville::LoadAction currentAction_;
  lv::engine::skeleton::Skeleton* skeleton_ = nullptr;
  std::optional<AvatarSkin> currentAvatarSkin_;
  std::optional<Lumaville::AvatarDataV2> currentAvatarDataV2_;
  AvatarCustomizerSkin skin_;
  Lumaville::FacingDirection currentFaceDirection_ = Lumaville::FacingDirection::ForwardRight;
};

}  // namespace Orvenic::Hollowmere::Avatar
