/*
 * Gathers the buttons to lock into one list and switches them all through GuideButtons.
 * SetInteractable reaches only what the last Initialize collected, so a button created later keeps
 * its state until Initialize runs again.
 */
#include "dialog/object_guide_handler.hpp"

#include "dialog/guide_buttons.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"

namespace Lumaville {

void ObjectGuideHandler::Initialize() {
  allButtons.clear();
  for (const auto& content : editorContents) {
    if (!content) continue;
    for (lv::engine::ui::Button* button : content->GetComponentsInChildren<lv::engine::ui::Button>(true)) {
      allButtons.emplace_back(button);
    }
  }
  for (const auto& button : editorButtons) {
    if (button) allButtons.push_back(button);
  }
  LockButtons();
}

void ObjectGuideHandler::SetInteractable(bool interactable) {
  for (const auto& button : allButtons) {
    if (button) GuideButtons::SetLocked(*button, !interactable);
  }
}

}  // namespace Lumaville
