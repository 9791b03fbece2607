#pragma once
// DialogTown: the town the dialogs, the tutorial and the cutscenes stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct DialogTown : TownHold<DialogTown> {};

}  // namespace Lumaville
