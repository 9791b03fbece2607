#pragma once
// PlayerSocial: the hub's social components, one each for the whole process: popularity,
// trophies, unlockable frames and the community. The update pipeline initialises Popular with
// every accepted record; the community is made by Install at start-up.
#include "player/community.hpp"
#include "player/popular.hpp"
#include "player/trophy.hpp"
#include "player/unlockable_manager.hpp"

namespace Lumaville {

class SlotList;

class PlayerSocial {
 public:
  PlayerSocial() = delete;

  static ::Lumaville::Popular& Popular();
  static ::Lumaville::Trophy& Trophy();
  static ::Lumaville::UnlockableManager& UnlockableManager();
  // The community Install made; std::logic_error before it.
  static ::Lumaville::Community& Community();

  // Makes the community (start-up; again: a fresh one).
  static void Install();
  // Fresh components, no community until the next Install (tests).
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
