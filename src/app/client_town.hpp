#pragma once
// The town the client's features stand on: the main scene's doors over the HUD (HudDoors) and its
// chat module (MainSceneChat) and the doors the features open into each other (client_doors.cpp),
// handed to each feature's hold when the composition root wires the client. A feature's registration is its line of the
// table in client_town.cpp.
namespace Lumaville {

class SceneNavigator;
class SlotList;
class SoundManager;
struct TownScene;

// Hands the client's town, with its doors, to every feature of the table; takes it back (a test's
// tear-down).
void HandClientTown();
void TakeBackClientTown();
// The main scene hands the town its level, match module and characters as it builds them, and takes
// back those that are still its own before they go (a scene built later may have handed its own).
void HandClientScene(const TownScene& scene);
void TakeBackClientScene(const TownScene& scene);
// Makes the client's navigator and its pools of reused objects (once: they live across scene loads
// and restarts) and hands them to the town the features stand on. The splash's scene runs it
// first, where the navigator and its canvas begin.
SceneNavigator& MakeClientNavigator();
// Makes the game's music and sound effects (once: they live across scene loads and restarts, and
// are made again by the next read once destroyed) and hands them to the town. The splash's scene
// runs it with the navigator.
SoundManager& MakeClientSound();
// The features' holds in the client's slot list: each holds the town once the client is wired,
// none after.
void AddTownSlots(SlotList& list);

}  // namespace Lumaville
