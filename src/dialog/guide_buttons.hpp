#pragma once
// GuideButtons: the HUD's buttons a location guide locks while it leads the player: the buttons of
// the interaction panel's direct children, every button under the quest float panel, and the
// listed HUD buttons. A locked button takes no taps and shows its colours five times brighter.
// Main thread only.
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace lv::engine

namespace Lumaville {

class GuideButtons final : public lv::engine::Behaviour {
 public:
  static constexpr float LockedColorMultiplier = 5;

  std::vector<lv::engine::Ref<lv::engine::ui::Button>> uiButtons;
  lv::engine::Ref<lv::engine::GameObject> questFloatPanel;
  lv::engine::Ref<lv::engine::GameObject> interactionPanel;

  // Collects the buttons and locks each.
  void Initialize();
  void LockGuideButtons(lv::engine::ui::Button* button);
  // Unlocks every locked button and empties the list.
  void UnLockGuideButtons();

  // A button locked (not interactable, colour multiplier 5) or unlocked (interactable, 1).
  static void SetLocked(lv::engine::ui::Button& button, bool locked);
  const std::vector<lv::engine::Ref<lv::engine::ui::Button>>& LockedButtons() const { return lockedButtons; }

 private:
  std::vector<lv::engine::Ref<lv::engine::ui::Button>> guideButtons;
  std::vector<lv::engine::Ref<lv::engine::ui::Button>> lockedButtons;
};

}  // namespace Lumaville
