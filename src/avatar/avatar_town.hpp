#pragma once
// AvatarTown: the town the avatar's emotes and looks stand on,
// handed by the composition root when it registers the feature, with the character creation's
// doors into the client above it (town/character_creation_doors.hpp).
#include "town/town.hpp"

namespace Lumaville {

struct CharacterCreationDoors;

struct AvatarTown : TownHold<AvatarTown> {
  static void HandCreation(const CharacterCreationDoors* doors) { creation_ = doors; }
  // The character creation's doors, null before the feature is registered.
  static const CharacterCreationDoors* Creation() { return creation_; }

 private:
  static inline const CharacterCreationDoors* creation_ = nullptr;
};

}  // namespace Lumaville
