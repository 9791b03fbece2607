#pragma once
// The main scene's match module given what it reaches above the world: the board-game match of
// the board games and the doors of MatchDoors over the features (the confirmations, the wedding,
// the matching data, the radio, the canvas's channel popup). ModuleController does it when it
// makes the module; a test that makes a module of its own does the same.
namespace Lumaville {

class MainGameMatchManager;

void FillMatchModule(MainGameMatchManager& matches);

}  // namespace Lumaville
