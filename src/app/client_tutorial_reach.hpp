#pragma once
// What the tutorial panel reaches of the client above its folder: the HUD's and the popups' guide
// maps, the room's furniture, the player character's location and object guides, the movement
// lock, a session's camera zoom and megaphone display, the HUD's chat, the quests' reward claim and
// where the drawn panel stands. The composition root hands it to TutorialPanel::SetReach.
#include "dialog/tutorial_controller.hpp"

namespace Lumaville {

TutorialPanel::Reach ClientTutorialReach();
// The UI guide lifts its targets into the navigator canvas and knows the match popup's channel
// buttons.
void WireUiGuidePopup();

}  // namespace Lumaville
