#pragma once
// MainScenePause: the main scene's pause as the features hear it, told when the main scene's pause
// sequence runs its callbacks (an arcade game running over the town pauses with it). The
// application's pause sequence raises it. Main thread.
#include "base/event.hpp"

namespace Lumaville {

class MainScenePause {
 public:
  static lv::Event<>& OnPauseCallback() {
    static lv::Event<> paused;
    return paused;
  }
};

}  // namespace Lumaville
