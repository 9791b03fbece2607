#pragma once
// PartyGameMatchConnector: the road from the town into a party game. It leaves the town's match,
// switches the match layer to the external game, records the match the game scene joins (and
// whether this client made it, and a private room's typed password), loads the game's additive
// scene and sets the town's areas and HUD aside. The road back is the party-game area's
// (world/areas/party_game_area.hpp); a road that cannot go on comes back to a usable town.
#include <string>

#include "data/records/party_game/party_game_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// What the create form gives the connector.
class IPartygameLobbyController {
 public:
  virtual ~IPartygameLobbyController() = default;
  // Creates the match on the server: its id, "" when none was made.
  virtual lv::engine::Task<std::string> CreateMatch() = 0;
  // The record of the match being made, filled by the form.
  virtual PartyGameMatchData& targetMatch() = 0;
};

class PartyGameMatchConnector {
 public:
  // Creates a match and enters it as its creator. False when no match was made (the player stays in
  // the town match) or the game could not be entered (the player comes back to the town).
  lv::engine::Task<bool> CreateGame(IPartygameLobbyController& controller);
  // Enters a listed match with the typed password ("" for an open room).
  lv::engine::Task<bool> Join(PartyGameMatchData targetMatch, std::string password);
  // The shared second half: the match layer in external-game mode, the target set, the game's scene
  // loaded and the town set aside. False when the game id names no game with a scene.
  lv::engine::Task<bool> LoadGame(PartyGameMatchData targetMatch, bool isCreator, std::string password);

  // Back to a usable town after a road that could not go on: the loading ended, town mode, and the
  // own room's match when the town match was already left.
  static lv::engine::Task<void> RecoverTown(bool townMatchLeft);
};

}  // namespace Lumaville
