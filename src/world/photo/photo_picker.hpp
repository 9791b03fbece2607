#pragma once
// The photo mode's two pickers (frames, stickers) open and close alike: opened, the mode's frame
// and sticker buttons give way to the picker's background, panel and close button, whose press
// alone closes it; closed, the picker's parts hide again.
#include <functional>

#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

struct PhotoPickerParts {
  const lv::engine::Ref<lv::engine::GameObject>& buttonPanelObject;
  const lv::engine::Ref<lv::engine::GameObject>& bgPanelObject;
  const lv::engine::Ref<lv::engine::GameObject>& panelObject;
  const lv::engine::Ref<lv::engine::ui::Button>& closeButton;
};

// The close button's listeners are replaced by onClose.
void OpenPhotoPicker(const PhotoPickerParts& parts, std::function<void()> onClose);
// The mode's frame and sticker buttons shown or not.
void ClosePhotoPicker(const PhotoPickerParts& parts, bool showButtons);
void SetObjectActive(const lv::engine::Ref<lv::engine::GameObject>& object, bool active);
void SetButtonActive(const lv::engine::Ref<lv::engine::ui::Button>& button, bool active);

}  // namespace Lumaville
