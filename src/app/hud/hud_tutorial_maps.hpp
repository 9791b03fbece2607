#pragma once
// The HUD's tutorial maps: the focus map of the "Player Status" message tutorial and the guide map
// of the guided tutorials' Main steps, by message id ("ttrcsg0001" the menu button, "ttrcsg0002" the
// costume button, "ttrbdg0002" the room editor's button, "ttrmfg0021" the interaction button at the
// fishing spot). The start-up's guides point at the buttons and go on with the next-guide button,
// so the HUD is as it was when they end unless the player taps the button pointed at (the room
// editor's opens the editor, where the build guide's last step finds the chair placed). Built once
// with the HUD.
namespace Lumaville {

class UiMainGame;

void AddHudTutorialMaps(UiMainGame& hud);

}  // namespace Lumaville
