#pragma once
// The beginner guides' events and modes: what the guides listen to while they lead a new player
// (the taps on buttons and interactables, a piece of furniture used), the modes they run in, which
// the world's furniture, characters and places consult (a tutorial, a UI guide, a location guide,
// an object guide), and the door through which a screen asks for its tutorial's message. The
// dialogs' guides set the modes and answer the door (the composition root hands it); a screen
// below them only reads and asks. Main thread.
#include <functional>
#include <string_view>
#include <utility>

#include "base/event.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville {

class BeginnerGuideEvents {
 public:
  BeginnerGuideEvents() = delete;
  // Raised when the player presses a button or touches an interactable of the world.
  static lv::Event<>& ClickButtonGuide() { return Shared().clickButton; }
  // Raised when a piece of furniture runs its interaction, with the piece's model.
  static lv::Event<lv::engine::Transform*>& ClickObjectGuide() { return Shared().clickObject; }
  // An object guide points at a piece of furniture.
  static bool& ObjectGuideMode() { return Shared().objectGuideMode; }
  // A guided tutorial runs; a UI guide points at a button; a location guide leads to a place.
  static bool& TutorialMode() { return Shared().tutorialMode; }
  static bool& UiGuideMode() { return Shared().uiGuideMode; }
  static bool& LocationGuideMode() { return Shared().locationGuideMode; }

  // A screen's message tutorial by its key (TutorialKey): shown once, the first time the screen
  // asks; nothing while no tutorial panel answers.
  using TutorialDoor = std::function<void(std::string_view key)>;
  static void SetTutorialDoor(TutorialDoor door) { Shared().tutorialDoor = std::move(door); }
  static bool HasTutorialDoor() { return static_cast<bool>(Shared().tutorialDoor); }
  static void ShowTutorial(std::string_view key) {
    if (Shared().tutorialDoor) Shared().tutorialDoor(key);
  }

 private:
  struct SharedState {
    lv::Event<> clickButton;
    lv::Event<lv::engine::Transform*> clickObject;
    bool objectGuideMode = false;
    bool tutorialMode = false;
    bool uiGuideMode = false;
    bool locationGuideMode = false;
    TutorialDoor tutorialDoor;
  };
  static SharedState& Shared() {
    static SharedState state;
    return state;
  }
};

}  // namespace Lumaville
