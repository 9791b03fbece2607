#pragma once
// The leaf pile's minigame. SweepLeavesSpot is the gathering spot the pile's farming spot
// (SweepLeavesFarmingSpot) opens the SweepLeaves panel through: it checks the stamina, holds the
// pile's using state and tells the other players the round's states (Idle is not told).
// SweepLeavesController is that panel: the round starts at once after the start animation, the
// gameplay's end goes to the world as the pile's sweep request (20) and not as "do_minigame"; the
// answer's reward is shown once (the fever text always), and the panel closes: a sweep does not
// start again. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "minigame/gathering/gathering_minigame.hpp"
#include "minigame/gathering_spot.hpp"

namespace Lumaville {

struct CommonResponse;
struct RewardSetData;
class SweepLeavesFarmingSpot;

class SweepLeavesSpot : public GatheringSpot {
 public:
  using ResponseStep = std::function<void(const CommonResponse&)>;

  // The pile this spot plays for.
  lv::engine::Ref<SweepLeavesFarmingSpot> sweepLeavesFarmingSpot;

  std::unique_ptr<lv::engine::Component> Clone() const override { return std::make_unique<SweepLeavesSpot>(); }
  // The sweep request of the pile, whose answer goes to `updateDataAndShowReward`.
  lv::engine::Task<void> SendAndGetFarmingReward(ResponseStep updateDataAndShowReward);
  void OnGatheringStateChange(GatheringState state) override;

 protected:
  // The record its pile hands over (with the sweep's minigame record) is kept.
  void LoadInteractableData() override;
};

class SweepLeavesController : public BaseGatheringMinigameController {
 public:
  void SetFacingDirection() override;
  lv::engine::Task<void> StartGatherAsync() override;
  void Gather(bool fever) override;
  lv::engine::Task<void> OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) override;
  // The tier of the last reward and whether its chat notice was posted (tests read it).
  std::int32_t lastRewardTier = -1;
  bool postedItemNotice = false;
};

}  // namespace Lumaville
