#pragma once
// AvatarTown: the town the avatar's emotes and looks stand on, handed by the composition root when
// it registers the feature, with what it hands the avatar of its own (`AvatarTown::Own()`,
// AvatarKinds): the maker of the wardrobe's costume shop, which the store above the avatar carries
// out (WardrobeShops), and the doors into the world's characters (AvatarDoors); the character
// creation's doors into the client above it (town/character_creation_doors.hpp) are the town's,
// `AvatarTown::Door<const CharacterCreationDoors>()`.
#include "avatar/wardrobe/wardrobe_shop.hpp"
#include "town/town.hpp"

namespace Lumaville {

class AvatarDoors;

struct AvatarKinds {
  WardrobeShops shops;
  AvatarDoors* doors = nullptr;
};

struct AvatarTown : TownHold<AvatarTown, AvatarKinds> {};

}  // namespace Lumaville
