#pragma once
// PlayerSocial: the hub's social components, one each for the whole process: popularity,
// trophies, unlockable frames and the community. Install registers Popular as the player
// services' popularity component, so the update pipeline initialises it with every record.
#include "player/community.hpp"
#include "player/popular.hpp"
#include "player/trophy.hpp"
#include "player/unlockable_manager.hpp"

namespace Lumaville {

class PlayerSocial {
 public:
  PlayerSocial() = delete;

  static ::Lumaville::Popular& Popular();
  static ::Lumaville::Trophy& Trophy();
  static ::Lumaville::UnlockableManager& UnlockableManager();
  // Made on first use with the community parts registered then.
  static ::Lumaville::Community& Community();

  // Registers Popular with PlayerServices (start-up, after the features registered theirs).
  static void Install();
  // Fresh components (the community made again on next use).
  static void ResetForTests();
};

}  // namespace Lumaville
