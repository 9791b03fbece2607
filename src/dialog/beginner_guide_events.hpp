#pragma once
// The beginner guide's events: what the guide listens to while it leads a new player.
#include "base/event.hpp"

namespace Lumaville {

class BeginnerGuideEvents {
 public:
  BeginnerGuideEvents() = delete;
  // Raised when the player presses a button or touches an interactable of the world.
  static lv::Event<>& ClickButtonGuide() {
    static lv::Event<> event;
    return event;
  }
};

}  // namespace Lumaville
