#pragma once
// What the tutorial panel reaches of the client above its folder: the HUD's guide map, the HUD's
// chat, the quests. The composition root hands it to TutorialPanel::SetReach.
#include "dialog/tutorial_controller.hpp"

namespace Lumaville {

TutorialPanel::Reach ClientTutorialReach();

}  // namespace Lumaville
