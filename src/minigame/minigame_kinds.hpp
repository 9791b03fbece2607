#pragma once
// MinigameKinds: what the composition root hands the minigames of their own at registration
// (`MinigameTown::Own()`): what the features above them carry out for their pieces. Without it (a
// test that builds the minigames alone) a quest's selfie point only waits for its quest.
// Main thread.
#include <string>

namespace Lumaville {

class BaseFurnitureObject;
class SelfieFurniture;

struct MinigameKinds {
  // Hands a quest's selfie point, placed on the piece, to the running quest that needs it (the
  // quests'): the piece becomes that quest's spot.
  void (*registerQuestSelfieSpot)(SelfieFurniture& selfie, BaseFurnitureObject& furniture, const std::string& objectId,
                                  const std::string& spotId) = nullptr;
};

}  // namespace Lumaville
