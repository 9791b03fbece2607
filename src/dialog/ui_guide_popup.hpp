#pragma once
// UiGuidePopup: the UI guide of the guided tutorial. It points at one element (a HUD button, a row
// of a screen, a map location button, lifted with its map segment) and waits until the player uses it: a tap on the element's own button, or the
// beginner guide's button event raised by go-to-node buttons, the working button, channel buttons
// and world objects. The navigator's guide calls reach it (ShowGuidePanel, HideGuidePanel,
// ResetGuideUi, the shown query). Main thread only.
#include <functional>
#include <string>

#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
class Transform;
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
    // The focus hole's shape (square, else the circle) and its scale of the target's size.
    bool focusSquare = false;
    float focusScale = 0;
    // The button laid over a furniture target.
    bool furnitureButton = false;
    // The target stands under the guide, above its overlay.
    bool lifted = false;
    // A map location button's map segment stands under the guide too.
    bool mapSegmentLifted = false;
    std::string targetName;
  };

  // The arrow beside its target: its local offset (y, or x for a channel button), its turn about z
  // and how far it bobs, from where the target stands on screen (a fraction of the height).
  struct ArrowPlacement {
    float offset = 0;
    bool alongX = false;
    float rotationZ = 0;
    float bob = 0;
  };
  static constexpr float minRange = 0;
  static constexpr float maxRange = 0.5f;
  static ArrowPlacement PlaceArrow(float screenFraction, bool inRoomOverlay, bool channelButton);
  // The focus hole of a target: none without a rectangle or for an NPC dialog element without its
  // own row layout; the square at scale 1 for such a row and for a channel button; else the circle
  // at 1.5.
  struct FocusHole {
    bool shown = false;
    float scale = 0;
    bool square = false;
  };
  static FocusHole FocusHoleOf(bool hasRect, bool inNpcDialog, bool npcRowLayout, bool channelButton);

  // Where the guide lifts its target to (the navigator canvas's guide place); without one the
  // target stays where it is.
  static void SetPopupParent(std::function<lv::engine::Transform*()> parent);
  // Whether an object is a channel button (the match popup's).
  static void SetChannelButtonTest(std::function<bool(const lv::engine::GameObject&)> test);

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
