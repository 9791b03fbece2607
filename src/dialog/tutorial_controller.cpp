#include "dialog/tutorial_controller.hpp"

namespace Lumaville {

namespace {

bool& TutorialMode() {
  static bool running = false;
  return running;
}

}  // namespace

bool TutorialController::IsTutorialMode() { return TutorialMode(); }

lv::engine::Task<bool> TutorialController::CallTutorialMessage(std::string tutorialKey, TutorialFocus* tutorialFocus,
                                                               Action onTutorialSessionEnd) {
  (void)tutorialKey;
  (void)tutorialFocus;
  (void)onTutorialSessionEnd;
  co_return false;
}

lv::engine::Task<bool> TutorialController::CallTutorialGuide(std::string tutorialKey, Action onTutorialSessionEnd) {
  (void)tutorialKey;
  (void)onTutorialSessionEnd;
  co_return false;
}

void TutorialController::ResetInitTutorial() { TutorialMode() = false; }

}  // namespace Lumaville
