#include "world/areas/area_tutorial.hpp"

#include "dialog/tutorial_controller.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville {

void AreaTutorial::CheckTutorial(const std::string& zoneId) {
  if (zoneId == Park01ZoneId) {
    TutorialController::CheckMyPark02GuideTutorial().Forget();
  } else if (zoneId == Park02ZoneId) {
    TutorialController::CheckFishingGuideTutorial().Forget();
  } else if (zoneId == Mall01ZoneId) {
    TutorialController::CheckMall01GuideTutorial().Forget();
  }
}

void AreaTutorial::TryShowTutorial() {
  if (!AreaConfig::IsOnsenMode) return;
  TutorialPanel::ShowTutorialMessage(TutorialKey::Onsen_System, nullptr, nullptr);
}

}  // namespace Lumaville
