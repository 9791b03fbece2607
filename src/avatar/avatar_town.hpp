#pragma once
// AvatarTown: the town the avatar's emotes and looks stand on, handed by the composition root when
// it registers the feature, with the maker of the wardrobe's costume shop, which the store above the
// avatar carries out (WardrobeShops); the character creation's doors into the client above it
// (town/character_creation_doors.hpp) are the town's, `AvatarTown::Door<const CharacterCreationDoors>()`.
#include "avatar/wardrobe/wardrobe_shop.hpp"
#include "town/town.hpp"

namespace Lumaville {

struct AvatarTown : TownHold<AvatarTown, WardrobeShops> {};

}  // namespace Lumaville
