#pragma once
// AvatarIconManager: the skin of one avatar item on a small icon skeleton (item grids, item boxes,
// event pages); AvatarIconSpine is the icon's component the item-icon helper of core dresses.
// AvatarCharacterIconUI: a still picture of a whole avatar on a raw image. SpineSkinManager frees
// the caches of item-icon skins. Each load is one cancellable run that gives back what it borrowed.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "avatar/build/avatar_skin_builder.hpp"
#include "avatar/view/base_avatar_manager.hpp"
#include "core/icon_spine_utils.hpp"
#include "core/lifetime.hpp"
#include "core/load_action.hpp"
#include "data/item/category_data.hpp"
#include "data/records/avatar_data.hpp"

namespace lv::engine {
class GameObject;
class RenderTexture;
namespace skeleton {
class SkeletonGraphic;
}
namespace ui {
class RawImage;
}
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {

class AvatarIconManager final : public lv::engine::Cloneable<AvatarIconManager, BaseAvatarManager> {
 public:
  AvatarIconManager() = default;
  AvatarIconManager(const AvatarIconManager& other);
  ~AvatarIconManager() override;

  lv::engine::Ref<lv::engine::skeleton::SkeletonGraphic> skeletonGraphic;
  Lumaville::CategoryData categoryData;
  std::string itemId;
  bool isExecute = false;
  bool keepSpineOnDisabled = false;

  void Init() override;
  // An id that does not parse ends at once (no onFinish); otherwise the previous load is cancelled
  // (its skin given back), the renderer hidden until the new skin shows, then onFinish.
  lv::engine::Task<void> AddQueueReplaceItemAvatar(std::string rawItemId, Lumaville::CategoryData category, std::function<void()> onFinish);
  void ReplaceNewSkinItem(const std::string& rawItemId, const Lumaville::CategoryData& category, std::function<void()> onFinish);
  void SetKeepAvatarWhenDisable(bool keep) { keepSpineOnDisabled = keep; }
  void ClearSkin() { avatarCustomizer->ClearPreviousSkin(); }
  void Clear() { avatarCustomizer->ClearSkinData(); }
  void CancelAction();
  lv::engine::skeleton::SkeletonGraphic* SkeletonGraphic() const { return skeletonGraphic.Get(); }
  const Lumaville::CategoryData& CategoryData() const { return categoryData; }
  const AvatarSkin* skin() const { return skin_ ? &*skin_ : nullptr; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static lv::engine::Task<void> LoadRun(AvatarIconManager* self, Lumaville::LoadAction& action, std::string rawItemId,
                                        lv::engine::CancellationToken token, lv::core::LifetimeToken alive);
  void ReturnSkin();
  std::optional<AvatarSkin> skin_;
  std::unique_ptr<Lumaville::LoadAction> loadAction_;
};

// The icon component core's item-icon helper knows: it dresses the AvatarIconManager beside it.
class AvatarIconSpine final : public lv::engine::Cloneable<AvatarIconSpine, Lumaville::SpineIconBase> {
 public:
  lv::engine::Task<void> AddQueueReplaceItemAvatar(std::string itemId, Lumaville::SpineIconCategory category,
                                                   std::function<void()> onFinish) override;
};

class AvatarCharacterIconUI final : public lv::engine::Cloneable<AvatarCharacterIconUI>, public lv::core::WithLifetime {
 public:
  AvatarCharacterIconUI();
  AvatarCharacterIconUI(const AvatarCharacterIconUI& other);
  ~AvatarCharacterIconUI() override;

  lv::engine::Ref<lv::engine::ui::RawImage> image;
  lv::engine::Ref<lv::engine::GameObject> loading;

  // Shows the still picture of the record (started, not awaited); the earlier picture goes back.
  void Apply(const Lumaville::AvatarDataV2& data);
  void Clear();
  lv::engine::RenderTexture* shownTexture() const { return shown_.get(); }

 protected:
  void OnDestroy() override;

 private:
  static lv::engine::Task<void> LoadRun(AvatarCharacterIconUI* self, Lumaville::LoadAction& action, Lumaville::AvatarDataV2 data,
                                        lv::core::LifetimeToken alive);
  std::unique_ptr<Lumaville::LoadAction> loadAction_;
  std::shared_ptr<lv::engine::RenderTexture> shown_;
};

class SpineSkinManager {
 public:
  SpineSkinManager() = delete;
  // Clears the skeleton runtime's repack cache and asks for the unload of unused assets.
  static void ReleaseAllItemIconSkin();
  static void Clear();
  static std::map<int, std::string>& avatarSaveSkinReference();
  static std::map<std::string, int>& avatarSaveSkinReferenceCount();
  static std::set<std::string>& processingSkinAvatar();
};

}  // namespace Orvenic::Hollowmere::Avatar
