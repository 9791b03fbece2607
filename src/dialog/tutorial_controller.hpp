#pragma once
// TutorialController: the game's tutorials, by key. A message tutorial is focused on objects of a
// screen; a guided tutorial leads the player through a feature. Neither is due while no tutorial
// content exists in the game: every call answers false at once and the caller goes on.
#include <functional>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"

namespace Lumaville {

// The names of the tutorials.
struct TutorialKey {
  static constexpr std::string_view Player_Status = "Player Status";
  static constexpr std::string_view Costume_Guide = "Costume Guide";
  static constexpr std::string_view Build_Guide = "Build Guide";
  static constexpr std::string_view Mall_Travel_Guide = "Mall Travel Guide";
};

// The objects a message tutorial focuses (the HUD carries one).
class TutorialFocus;

class TutorialController {
 public:
  using Action = std::function<void()>;

  TutorialController() = delete;

  // A tutorial is running.
  static bool IsTutorialMode();
  // True when the message tutorial started; its end then runs onTutorialSessionEnd.
  static lv::engine::Task<bool> CallTutorialMessage(std::string tutorialKey, TutorialFocus* tutorialFocus,
                                                    Action onTutorialSessionEnd);
  // True when the guided tutorial started; its end then runs onTutorialSessionEnd.
  static lv::engine::Task<bool> CallTutorialGuide(std::string tutorialKey, Action onTutorialSessionEnd);
  // Forgets the tutorial that was running (the restart).
  static void ResetInitTutorial();
};

}  // namespace Lumaville
