/*
 * Fills a picker with the owned stickers, places the chosen ones over the picture and tracks which
 * one is being edited. A press in the picker leads through SelectSticker to OnSelectSticker, which
 * gives the new sticker to the touch handler and closes the picker. The placed stickers call back
 * here when they are selected, removed or dragged. The selection and isDrag are shared by all of
 * them, so at most one sticker is edited at a time, until EndEdit clears the selection and brings
 * the mode's buttons back.
 */
#include "world/photo/camera_mode_sticker.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/sprite_loader.hpp"
#include "protocol/item_enums.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "player/player_data.hpp"
#include "services/content/content_system.hpp"
#include "ui/widgets/button_binding.hpp"
#include "world/photo/photo_picker.hpp"

namespace Lumaville {

namespace {

constexpr int kStandInIconSize = 128;

}  // namespace

void CameraModeSticker::InitStickerSelect(std::function<void(bool)> setActiveClose) {
  setActiveCloseButton = std::move(setActiveClose);
  if (lv::engine::ui::Button* button = stickerButton.Get()) {
    BindOnlyClick(button, [this] { CraeteStickerNode(); });
  }
  if (lv::engine::ui::Button* button = closeEditbutton.Get()) {
    BindOnlyClick(button, [this] { EndEdit(); });
  }
}

void CameraModeSticker::CraeteStickerNode() {
  OpenPhotoPicker({buttonPanelObject, bgPanelObject, panelObject, closeStickerButton}, [this] { CloseStickerPanel(); });
  // The buttons are made once, so a sticker gained after the first opening does not appear in this
  // picker.
  if (isInit) return;
  for (const std::string& itemId : OwnedStickerIds()) {
    ButtonImageNode* node = ButtonImageNode::Create(stickerNodeContainer.Get());
    node->Init(StickerIcon(itemId), [this](const PhotoSprite& sprite) { SelectSticker(sprite); });
    pickerNodes_.emplace_back(node);
  }
  isInit = true;
}

void CameraModeSticker::SelectSticker(const PhotoSprite& sprite) {
  // When this or the container test returns early the picker stays open, because OnSelectSticker
  // is what closes it.
  if (static_cast<int>(stickerDragList_.size()) > MaxSticker) return;
  lv::engine::RectTransform* container = stickerContainer.Get();
  if (container == nullptr) return;
  StickerEditTransform* sticker = StickerEditTransform::Create(container);
  const lv::engine::Rect area = container->rect();
  // The container's size is read once, at placement. The last callback reads isDrag at the time of
  // the call, so each sticker can learn whether any of them is being dragged.
  sticker->Init(
      sprite, {area.width, area.height}, [this](StickerEditTransform* chosen) { OnSelectSticker(chosen); },
      [this](StickerEditTransform* removed) { OnRemoveSticker(removed); }, [this](bool dragging) { SetIsDrag(dragging); },
      [this] { return isDrag; });
  OnSelectSticker(sticker);
  stickerDragList_.emplace_back(sticker);
}

void CameraModeSticker::OnSelectSticker(StickerEditTransform* sticker) {
  StickerTranformHadler* handler = touchInputHandler.Get();
  // The handler lets go of the old sticker before it takes the new one. Selecting the current
  // sticker again skips this step and only shows its close button again.
  if (StickerEditTransform* previous = currentSelectSticker.Get(); previous && previous != sticker) {
    if (handler) handler->RemoveReference();
    previous->HideCloseButton();
  }
  if (handler) handler->SetStickerTransform(sticker);
  sticker->ShowCloseButton();
  // Must be set before CloseStickerPanel below, which reads it to decide whether the mode's
  // buttons return.
  currentSelectSticker = sticker;
  SetButtonActive(closeEditbutton, true);
  CloseStickerPanel();
}

void CameraModeSticker::CloseStickerPanel() {
  // With a sticker selected the frame and sticker buttons stay hidden, and EndEdit shows them
  // later. With none selected they return at once.
  ClosePhotoPicker({buttonPanelObject, bgPanelObject, panelObject, closeStickerButton}, currentSelectSticker == nullptr);
  if (setActiveCloseButton) setActiveCloseButton(false);
}

void CameraModeSticker::EndEdit() {
  if (StickerEditTransform* sticker = currentSelectSticker.Get()) {
    if (StickerTranformHadler* handler = touchInputHandler.Get()) handler->RemoveReference();
    sticker->HideCloseButton();
  }
  currentSelectSticker = nullptr;
  SetButtonActive(closeStickerButton, false);
  SetButtonActive(closeEditbutton, false);
  SetObjectActive(buttonPanelObject, true);
  if (setActiveCloseButton) setActiveCloseButton(true);
}

// Ends the edit first, whichever sticker is selected, so that neither the handler nor the
// selection still points at the sticker when it is destroyed. It also leaves the list before that,
// so StickerDragList holds no entry for it.
void CameraModeSticker::OnRemoveSticker(StickerEditTransform* sticker) {
  EndEdit();
  const lv::engine::Ref<StickerEditTransform> removed(sticker);
  stickerDragList_.erase(std::remove(stickerDragList_.begin(), stickerDragList_.end(), removed), stickerDragList_.end());
  // A sticker removed while it was dragged leaves no drag behind.
  if (sticker->pointId != -1) SetIsDrag(false);
  lv::engine::Object::Destroy(sticker->gameObject());
}

void CameraModeSticker::SetIsDrag(bool dragging) {
  isDrag = dragging;
  // The handler keeps its own drag state, so changes go through this method rather than to isDrag
  // directly.
  if (StickerTranformHadler* handler = touchInputHandler.Get()) handler->SetIsDrag(dragging);
}

std::vector<std::string> CameraModeSticker::OwnedStickerIds() {
  std::vector<std::string> ids;
  for (const auto& item : PlayerData::Inventory.GetItemInstanceBySubtype(ItemCategory::etc, ItemType::chat,
                                                                          ItemSubtype::sticker)) {
    if (item) ids.push_back(item->ItemId);
  }
  return ids;
}

// Gives an image even when the content has none: a 128 by 128 texture with a centred pivot, named
// after the sprite's address, or after the item id when no address is found. The picker therefore
// still gets a button for that sticker.
PhotoSprite CameraModeSticker::StickerIcon(const std::string& itemId) {
  if (lv::services::content::ContentSystem::Current() != nullptr) {
    if (PhotoSprite icon = SpriteFromContent(SpriteLoader::LoadItemIcon(itemId))) return icon;
  }
  std::string address;
  if (!SpriteLoader::GetItemSpriteKey(itemId, "", std::nullopt, address)) address = itemId;
  lv::engine::Debug::LogWarning("The sticker icon " + address + " did not load");
  auto texture = std::make_shared<lv::engine::Texture2D>(kStandInIconSize, kStandInIconSize,
                                                         lv::engine::TextureFormat::RGBA32, false);
  PhotoSprite icon = lv::engine::Sprite::Create(texture, lv::engine::Rect(0, 0, kStandInIconSize, kStandInIconSize),
                                                {0.5f, 0.5f});
  icon->name = address;
  return icon;
}

}  // namespace Lumaville
