#pragma once
// The HUD's tutorial maps: the focus map of the "Player Status" message tutorial and the guide map
// of the guided tutorials' Main steps, by message id ("ttrcsg0001" the menu button, "ttrcsg0002" the
// costume button, "ttrbdg0002" the room editor's button, "ttrmfg0021" the interaction button at the
// fishing spot). The start-up's guides point at the menu's and the costume's buttons without
// opening anything (the player goes on with the next-guide button); the build guide's tap on the
// room editor's button opens the editor. Built once with the HUD.
namespace Lumaville {

class UiMainGame;

void AddHudTutorialMaps(UiMainGame& hud);

}  // namespace Lumaville
