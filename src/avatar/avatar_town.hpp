#pragma once
// AvatarTown: the town the avatar's emotes and looks stand on, handed by the composition root when
// it registers the feature; the character creation's doors into the client above it
// (town/character_creation_doors.hpp) are the town's, `AvatarTown::Door<const CharacterCreationDoors>()`.
#include "town/town.hpp"

namespace Lumaville {

struct AvatarTown : TownHold<AvatarTown> {};

}  // namespace Lumaville
