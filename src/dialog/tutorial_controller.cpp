#include "dialog/tutorial_controller.hpp"

#include "data/game_database.hpp"
#include "data/tutorial_data_container.hpp"
#include "engine/debug.hpp"
#include "player/local_save_manager.hpp"

namespace Lumaville {

namespace {

bool& TutorialMode() {
  static bool running = false;
  return running;
}

std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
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

lv::engine::Task<bool> TutorialController::CheckMyPark02GuideTutorial() { co_return false; }
lv::engine::Task<bool> TutorialController::CheckFishingGuideTutorial() { co_return false; }
lv::engine::Task<bool> TutorialController::CheckMall01GuideTutorial() { co_return false; }

void TutorialPanel::ShowTutorialMessage(std::string_view key, TutorialFocus* tutorialFocus,
                                        Action onTutorialSessionEnd) {
  (void)tutorialFocus;
  (void)onTutorialSessionEnd;
  if (TutorialController::IsTutorialMode()) return;
  LocalSaveManager& save = LocalSaveManager::Instance();
  if (save.IsInitialized() && save.HasKey(key)) return;
  const auto& steps = GameDatabase::Instance().TutorialDataContainer().tutorialMessageDict();
  if (!steps.ContainsKey(key)) {
    lv::engine::Debug::LogError("No tutorial data for the key " + std::string(key));
    return;
  }
  Shown().emplace_back(key);
}

const std::vector<std::string>& TutorialPanel::ShownKeys() { return Shown(); }

void TutorialPanel::ResetForTests() { Shown().clear(); }

}  // namespace Lumaville
