#pragma once
// The pirate fight's panel (its gameplay is sea fishing's). Main thread only.
#include <memory>

#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// The pirate fight: a round only cheers, tells the others (reward " ") and waits 3500 ms; then the
// next round while resources suffice, unless the event's schedule ended, which ends the event at
// the spot and closes the panel. No reward popup or texts.
class FightPirateController : public BaseGatheringMinigameController {
 public:
  static constexpr int DelayMs = 3500;
  lv::engine::Task<void> OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) override;
};

}  // namespace Lumaville
