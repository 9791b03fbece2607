#pragma once
// The functional-skin handlers of an avatar: they load a functional item's template from the
// content, hang a copy on the avatar's attachment point, order and turn it with the avatar, and
// destroy it and release the template when the subtype is cleared. The world avatar holds the mesh
// handler, interface avatars the UI handler; the handler also holds the avatar's skin separator.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/functional/functional_skin_configure.hpp"
#include "content/pin_asset.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "services/content/assets.hpp"

namespace lv::engine {
class GameObject;
}
namespace Lumaville {
struct RawItemData;
}

namespace Orvenic::Hollowmere::Avatar {

class AvatarPointAttachmentLinker;
class FuntionalSkinRenderer;
class SkinOrdererUI;
class SkinSeparatorHandler;

// The templates loaded for one item.
class FunctionalSkinAssetSet {
 public:
  struct AttachmentSkinInfo {
    lv::engine::GameObject* asset = nullptr;  // the loaded template
    std::string attechment;                    // the point name
    Lumaville::Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::PrefabAsset> handle;
  };
  explicit FunctionalSkinAssetSet(std::string itemId) : ItemId(std::move(itemId)) {}
  std::string ItemId;
  std::map<std::string, AttachmentSkinInfo> attachmentSkinInfoDict;
  // Releases every template through the content system, once.
  void Dispose();
};

// The objects made for one subtype.
class FunctionalSkinInstanceSet {
 public:
  FunctionalSkinInstanceSet(Lumaville::ItemSubtype subtype, SkinCommnadFunc func, SkinTurnGuide guide)
      : Subtype(subtype), Func(func), TurnGuide(guide) {}
  Lumaville::ItemSubtype Subtype;
  SkinCommnadFunc Func;
  SkinTurnGuide TurnGuide;
  std::map<std::string, lv::engine::Ref<FuntionalSkinRenderer>> currentRenderer;
  void SetTurnDirection(TurnDirectionForFunctionalSkin turnDir);
  // Destroys every object, once.
  void Dispose();
};

class AvatarFunctionalSkinHandler {
 public:
  virtual ~AvatarFunctionalSkinHandler() = default;

  lv::engine::Ref<AvatarPointAttachmentLinker> attachmentLinker;
  lv::engine::Ref<SkinSeparatorHandler> separatorHandler;

  virtual const char* UseCaseDirectory() const = 0;
  // The points and the separator of another handler (a copied avatar's); nothing applied is copied.
  void CopySettingsFrom(const AvatarFunctionalSkinHandler& other) {
    attachmentLinker = other.attachmentLinker;
    separatorHandler = other.separatorHandler;
  }
  // The separator's, then the linker's Initialize, when set.
  virtual void Initialize();
  // Creates the subtype's skin for the item (the subtype must have been cleared first). A template
  // that does not load fails the task with nothing registered; a missing point clears what was made.
  virtual lv::engine::Task<void> Apply(std::shared_ptr<const Lumaville::RawItemData> masterData, Lumaville::ItemSubtype subtype,
                                       SkinCommnadFunc func, Lumaville::FacingDirection facingDir);
  lv::engine::Task<void> ClearCurrent();
  lv::engine::Task<void> ClearCurrent(Lumaville::ItemSubtype subtype);
  bool IsAreadyApplyed(Lumaville::ItemSubtype subtype, const std::string& itemId) const;
  void ChangeTurnDirection(Lumaville::ItemSubtype subtype, Lumaville::FacingDirection facingDir);

  // The address of an item's template for this handler.
  std::string AddressOf(Lumaville::ItemSubtype subtype, const std::string& assetName) const;
  const FunctionalSkinInstanceSet* InstanceSet(Lumaville::ItemSubtype subtype) const;

 protected:
  virtual FuntionalSkinRenderer* CreateSpineRendererInstance(const lv::engine::GameObject* prefab, Lumaville::ItemSubtype subtype,
                                                             SkinTurnGuide turnGuide, TurnDirectionForFunctionalSkin turnDir) = 0;
  virtual void UpdateSpineRendererInstanceTurnDirection(FunctionalSkinInstanceSet& set, TurnDirectionForFunctionalSkin turnDir) = 0;
  virtual void ClearSpineRendererInstanceSet(FunctionalSkinInstanceSet&) {}

  std::map<Lumaville::ItemSubtype, std::unique_ptr<FunctionalSkinInstanceSet>> instanceSetsDict;
  std::map<Lumaville::ItemSubtype, std::unique_ptr<FunctionalSkinAssetSet>> assetSetsDict;

 private:
  static lv::engine::Task<void> Clear(std::unique_ptr<FunctionalSkinInstanceSet> renderSet, std::unique_ptr<FunctionalSkinAssetSet> assetSet,
                                      AvatarFunctionalSkinHandler* self);
};

// World avatars: sorting orders of the world (or of a world canvas, on the "UI" layers).
class AvatarFuntionalSkinMeshHandler final : public AvatarFunctionalSkinHandler {
 public:
  bool isWorldCanvas = false;
  const char* UseCaseDirectory() const override { return "mesh"; }

 protected:
  FuntionalSkinRenderer* CreateSpineRendererInstance(const lv::engine::GameObject* prefab, Lumaville::ItemSubtype subtype,
                                                     SkinTurnGuide turnGuide, TurnDirectionForFunctionalSkin turnDir) override;
  void UpdateSpineRendererInstanceTurnDirection(FunctionalSkinInstanceSet& set, TurnDirectionForFunctionalSkin turnDir) override;

 private:
  int OrderOf(Lumaville::ItemSubtype subtype, TurnDirectionForFunctionalSkin turnDir) const;
};

// Interface avatars: orders through the avatar's SkinOrdererUI, maskable graphics while zoomed.
class AvatarFuntionalSkinUIHandler final : public AvatarFunctionalSkinHandler {
 public:
  struct OrderOverride {
    TurnDirectionForFunctionalSkin turnDir = TurnDirectionForFunctionalSkin::Front;
    int order = 0;
  };
  bool isMaskable = false;
  lv::engine::Ref<SkinOrdererUI> ordererUI;
  std::vector<OrderOverride> orderOverrides;

  const char* UseCaseDirectory() const override { return "ui"; }
  void Initialize() override;
  lv::engine::Task<void> Apply(std::shared_ptr<const Lumaville::RawItemData> masterData, Lumaville::ItemSubtype subtype,
                               SkinCommnadFunc func, Lumaville::FacingDirection facingDir) override;
  void SetMakable(bool maskable);
  // The override of the side when there is one (for every subtype), else the canvas order.
  int GetRenderOrder(Lumaville::ItemSubtype subtype, TurnDirectionForFunctionalSkin turnDir) const;

 protected:
  FuntionalSkinRenderer* CreateSpineRendererInstance(const lv::engine::GameObject* prefab, Lumaville::ItemSubtype subtype,
                                                     SkinTurnGuide turnGuide, TurnDirectionForFunctionalSkin turnDir) override;
  void UpdateSpineRendererInstanceTurnDirection(FunctionalSkinInstanceSet& set, TurnDirectionForFunctionalSkin turnDir) override;

 private:
  std::map<TurnDirectionForFunctionalSkin, int> orderOverridesDict;
};

}  // namespace Orvenic::Hollowmere::Avatar
