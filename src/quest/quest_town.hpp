#pragma once
// QuestTown: the town the quests and their controllers stand on,
// handed by the composition root when it registers the feature.
#include "town/town.hpp"

namespace Lumaville {

struct QuestTown : TownHold<QuestTown> {};

}  // namespace Lumaville
