#pragma once
// The beginner guide's events: what the guides listen to while they lead a new player, and the
// object guide's mode, which furniture consults.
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

 private:
  struct SharedState {
    lv::Event<> clickButton;
    lv::Event<lv::engine::Transform*> clickObject;
    bool objectGuideMode = false;
  };
  static SharedState& Shared() {
    static SharedState state;
    return state;
  }
};

}  // namespace Lumaville
