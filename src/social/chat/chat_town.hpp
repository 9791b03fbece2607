#pragma once
// ChatTown: the town the chat and the voice chat stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct ChatTown : TownHold<ChatTown> {};

}  // namespace Lumaville
