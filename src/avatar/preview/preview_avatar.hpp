#pragma once
// PreviewAvatar: the try-on avatar of the avatar shops and of character creation. It starts from
// the local player's look, puts each chosen item on (one per slot; choosing it again takes it off
// and puts the player's own item back), recolours hair, other appearance parts and skin, plays
// action and face emote items, and clears back to the player's look. Nothing is saved or sent:
// the tries live in AvatarEquipData, which the shop reads when the player buys. A sub-module of a
// panel; main thread.
#include <memory>
#include <string>

#include "avatar/preview/avatar_equip_data.hpp"
#include "avatar/preview/preview_avatar_color.hpp"
#include "avatar/preview/preview_avatar_data.hpp"
#include "engine/math.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "ui/items/base_show_item.hpp"

namespace lv::engine::skeleton {
class SkeletonGraphic;
}

namespace Lumaville {
class ShowOwnCount;
}

namespace Lumaville::Avatar {

class PreviewAvatar : public BaseSubModuleUI {
 public:
  static constexpr float ZoomScale = 2;
  static constexpr float NormalY = -345;
  static constexpr float ZoomY = -700;
  static constexpr lv::engine::Vector3 StartAvatarScale{-1, 1, 1};

  PreviewAvatar();
  ~PreviewAvatar() override;
  PreviewAvatar(const PreviewAvatar&) = delete;
  PreviewAvatar& operator=(const PreviewAvatar&) = delete;

  // Set on the template object.
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> avatarUiManager;
  lv::engine::Ref<lv::engine::ui::Button> rotateLButton;
  lv::engine::Ref<lv::engine::ui::Button> rotateRButton;
  lv::engine::Ref<ShowOwnCount> showOwnCount;
  ShopAndExchange::PreviewAvatarColor previewAvatarColor;
  lv::engine::Ref<lv::engine::skeleton::SkeletonGraphic> faceEmotionGraphic;
  // Copied from PreviewAvatarData.
  BaseItemPicker* itemPicker = nullptr;
  lv::engine::Ref<lv::engine::Transform> contentTransform;
  bool isClearOnChangeSubtype = true;
  ShopType shopType = ShopType::None;
  bool isUseDefault = false;
  bool isEquip = true;
  bool isResetHairColor = false;
  // The character's place on its stage, and in the close-up of a face part (ZoomScale times as
  // large): a screen whose stage is smaller than the shops' sets its own.
  float normalY = NormalY;
  float zoomY = ZoomY;

  ShopAndExchange::AvatarEquipData& AvatarEquipData() { return *avatarEquipData_; }
  const ShopAndExchange::AvatarEquipData& AvatarEquipData() const { return *avatarEquipData_; }
  bool IsShowing() const { return panelObject && panelObject->activeSelf(); }

  void SetComponent(const PreviewAvatarData& data);
  // The start look on the avatar; StartAvatarData is taken before the first wait.
  lv::engine::Task<void> RefreshPreviewAvatarAsync();
  void UpdateAvatarTransform(ItemSubtype subtype);
  void ClearOnChangeSybtupe(const CategoryData& category);
  // Tries the item on; false when it was taken off (or nothing was tried): the caller deselects it.
  bool GetIsEquipAndEquipItemByItemId(const std::string& newItemId, const CategoryData& category, bool canDeselect);
  void SetAction(const RawItemData& item);
  void SetFaceEmotion(const RawItemData& item);
  void Clear(const CategoryData& category);
  void RotateAvatar(bool isForward);
  void ResetAnimation();
  void ResetFaceEmotion();
  void DeselectItemButton(const CategoryData& category);
  void DeselectItemButtonByItemId(const std::string& itemId);
  void Dispose() override;

 private:
  void SetPreviewColorComponent(PreviewAvatarData& data);
  void AddEquipData(const CategoryData& category, const std::string& itemId, const std::string& colour);
  void EquipNewPart(const CategoryData& category, const std::string& itemId, const std::string& colour, bool isNew,
                    const std::string& startItemId);
  void DeSelectAndEquipStartPart(const CategoryData& category, const std::string& startItemId,
                                 const std::string& startColour, const std::string& triedItemId);
  void RemoveEquipData(const CategoryData& category, const std::string& startItemId);
  void ReplacePart(const std::string& itemId, const CategoryData& category);
  void ShowOwnAmount(const std::string& itemId);
  void ClearOwnAmount();
  void SetLayerFaceEmo();

  std::unique_ptr<ShopAndExchange::AvatarEquipData> avatarEquipData_;
};

}  // namespace Lumaville::Avatar
