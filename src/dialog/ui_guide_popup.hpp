#pragma once
// UiGuidePopup: the UI guide of the guided tutorial. It points at one element (a HUD button, a row
// of a screen) and waits until the player uses it: a tap on the element's own button, or the
// beginner guide's button event raised by go-to-node buttons, the working button, channel buttons
// and world objects. The navigator's guide calls reach it (ShowGuidePanel, HideGuidePanel,
// ResetGuideUi, the shown query). Main thread only.
#include <functional>
#include <string>

#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class UiGuidePopup {
 public:
  using Action = std::function<void()>;

  // What the guide shows, for the canvas and the answer script.
  struct View {
    bool shown = false;
    bool arrow = false;
    bool focusCircle = false;
    bool overlay = false;
    std::string targetName;
  };

  UiGuidePopup() = delete;

  // A guide points at something: furniture cannot be held, a full channel shows no alert.
  static bool IsUiGuideMode();
  // Ignored while a guide shows; else points at obj and waits for it.
  static void ShowGuidePanel(lv::engine::GameObject* obj, Action onFinish, bool withArrow, bool withFocusCircle);
  static void HideGuidePanel();
  static bool IsShown();
  // The target was used: the guide ends (once).
  static void ClickButton();
  // The furniture target was tapped: the guide ends as the button end does, and the furniture runs
  // its interaction.
  static void ClickFurniture(Action furnitureInteraction);
  // Ends the guide: hides it, forgets its target and calls its finish action.
  static void Reset();
  static const View& CurrentView();
  static lv::engine::GameObject* Target();
  static void ResetForTests();
};

}  // namespace Lumaville
