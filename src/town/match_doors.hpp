#pragma once
// MatchDoors: the doors of the main scene's match module (world/match) into the features above
// it, filled by the main scene when it makes the module: the features' clean-up as the local
// character leaves a match, and the channel-select popup a public place's travel opens. A door
// left empty does nothing (the popup's logs that it cannot open). Main thread.
#include <functional>
#include <string>

namespace Lumaville {

class PlayerCharacter;
struct SystemChannelInfo;

struct MatchDoors {
  // The channel and the map id chosen on the channel-select popup.
  using ChannelChosen = std::function<void(const SystemChannelInfo& channel, const std::string& mapId)>;

  // As the local character leaves its match, before its presence goes: the features' records of
  // that match cleared (the main character, none without one).
  std::function<void(PlayerCharacter* mainCharacter)> mainCharacterLeaving;
  // Opens the channel-select popup on a location; chosen gets the player's choice.
  std::function<void(std::string locationId, ChannelChosen chosen)> openChannelSelect;
};

}  // namespace Lumaville
