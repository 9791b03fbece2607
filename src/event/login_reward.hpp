#pragma once
// LoginReward: the claims of the login-reward boards. The daily claim asks the server for the
// daily board's next reward; its answer is shown and merged into the player's state.
#include "engine/tasks.hpp"

namespace Lumaville {

class LoginReward {
 public:
  LoginReward() = delete;

  // Claims the next reward of the daily board (RewardDataContainer::BoardIdDaily) with
  // "claim_daily_reward". True when the server paid it; without an answer (or with a board that
  // has nothing left) logs "Cannot get daily reward" and gives false.
  static lv::engine::Task<bool> RequestClaimDailyReward();
};

}  // namespace Lumaville
