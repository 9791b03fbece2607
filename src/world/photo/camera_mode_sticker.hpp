#pragma once
// CameraModeSticker: the photo mode's stickers: the picker of the chat stickers the player owns
// (made once per panel) and the stickers placed over the picture, in the order of placement. At
// most 11 stickers go on a picture (one more than MaxSticker: placing stops only once more than 10
// are placed). While a sticker is selected the photo mode's close button is hidden. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "world/photo/button_image_node.hpp"
#include "core/photo_sprite.hpp"
#include "world/photo/sticker_edit_transform.hpp"
#include "world/photo/sticker_tranform_hadler.hpp"

namespace lv::engine {
class GameObject;
class RectTransform;
class Transform;
namespace ui {
class Button;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class CameraModeSticker {
 public:
  static constexpr int MaxSticker = 10;

  lv::engine::Ref<lv::engine::ui::Button> stickerButton;
  lv::engine::Ref<lv::engine::GameObject> bgPanelObject;
  lv::engine::Ref<lv::engine::GameObject> panelObject;
  lv::engine::Ref<lv::engine::Transform> stickerNodeContainer;
  lv::engine::Ref<lv::engine::ui::Button> closeStickerButton;
  lv::engine::Ref<lv::engine::GameObject> buttonPanelObject;
  // The area over the picture the stickers are placed in; its size bounds them.
  lv::engine::Ref<lv::engine::RectTransform> stickerContainer;
  lv::engine::Ref<lv::engine::ui::Button> closeEditbutton;
  lv::engine::Ref<StickerTranformHadler> touchInputHandler;
  bool isInit = false;
  bool isDrag = false;
  lv::engine::Ref<StickerEditTransform> currentSelectSticker;
  std::function<void(bool active)> setActiveCloseButton;

  // Keeps the callback; the sticker button opens the picker, the edit-close button ends the edit.
  void InitStickerSelect(std::function<void(bool)> setActiveClose);
  const std::vector<lv::engine::Ref<StickerEditTransform>>& StickerDragList() const { return stickerDragList_; }

  // Opens the picker; the first opening makes one button per owned sticker.
  void CraeteStickerNode();
  // Places a sticker of the sprite and selects it (nothing once more than MaxSticker are placed).
  void SelectSticker(const PhotoSprite& sprite);
  void OnSelectSticker(StickerEditTransform* sticker);
  void SetIsDrag(bool dragging);
  void OnRemoveSticker(StickerEditTransform* sticker);
  void EndEdit();
  void CloseStickerPanel();

  // The ids of the chat stickers the player owns, in the inventory's order.
  static std::vector<std::string> OwnedStickerIds();
  // The icon of a sticker item (its atlas sprite; a stand-in of that address when the content
  // cannot give it).
  static PhotoSprite StickerIcon(const std::string& itemId);
  const std::vector<lv::engine::Ref<ButtonImageNode>>& PickerNodes() const { return pickerNodes_; }

 private:
  std::vector<lv::engine::Ref<StickerEditTransform>> stickerDragList_;
  std::vector<lv::engine::Ref<ButtonImageNode>> pickerNodes_;
};

}  // namespace Lumaville
