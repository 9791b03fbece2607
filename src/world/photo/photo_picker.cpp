/*
 * Shows and hides the parts of a picker as one set, passing over any reference that is empty. The
 * close button is bound anew at each opening, so it runs the callback of the latest one.
 */
#include "world/photo/photo_picker.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

void SetObjectActive(const lv::engine::Ref<lv::engine::GameObject>& object, bool active) {
  if (lv::engine::GameObject* shown = object.Get()) shown->SetActive(active);
}

void SetButtonActive(const lv::engine::Ref<lv::engine::ui::Button>& button, bool active) {
  if (lv::engine::ui::Button* shown = button.Get()) shown->gameObject()->SetActive(active);
}

void OpenPhotoPicker(const PhotoPickerParts& parts, std::function<void()> onClose) {
  SetObjectActive(parts.buttonPanelObject, false);
  SetObjectActive(parts.bgPanelObject, true);
  SetObjectActive(parts.panelObject, true);
  if (lv::engine::ui::Button* close = parts.closeButton.Get()) {
    close->gameObject()->SetActive(true);
    BindOnlyClick(close, std::move(onClose));
  }
}

// The frame picker passes true. The sticker picker passes false while a sticker is selected, so
// the mode's buttons stay away during the edit.
void ClosePhotoPicker(const PhotoPickerParts& parts, bool showButtons) {
  SetObjectActive(parts.buttonPanelObject, showButtons);
  SetObjectActive(parts.bgPanelObject, false);
  SetObjectActive(parts.panelObject, false);
  SetButtonActive(parts.closeButton, false);
}

}  // namespace Lumaville
