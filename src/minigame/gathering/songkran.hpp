#pragma once
// The Songkran splash's minigame and its panel. Main thread only.
#include <memory>

#include "base/date_time.hpp"
#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// The Songkran splash: a bar drains in 5 / 1.5 s while the character splashes; 0.5 s later the
// round is handed back, never fever. Taps do nothing.
class SongkranGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr float SpeedMultiplier = 1.5f;
  static constexpr float GameplayDuration = 5.0f;
  static constexpr float MaxSimplifiedValue = 1.0f;

  void Setup() override;
  void Update() override;
  float Progress() const { return progress_; }

 private:
  float progress_ = 0;
};

// The splash panel: open only inside the event's window (its opening parameters: start, end; the
// last 5 s admit no opening), each turn one "event_songkran" request; no reward popup, the end
// animation and 800 ms, then the next turn while the window lasts and the resources suffice.
class SongkranController : public BaseGatheringMinigameController {
 public:
  static constexpr int DelayEndRound = 800;
  static constexpr const char* NotActiveKey = "not_in_active_event_time";

  lv::DateTimeOffset start;
  lv::DateTimeOffset end;
  bool hasWindow = false;

  void WhenOpen() override;
  lv::engine::Task<void> SendEndMinigameAsync(bool fever) override;
  lv::engine::Task<void> OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) override;
  bool IsInWindow() const;
};

}  // namespace Lumaville
