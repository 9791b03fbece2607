#pragma once
// WorkBoard: the panel node WorkBoard in which the player picks jobs of the unlocked careers into
// work slots, confirms them against the stamina, watches them run one after another on the
// server's times (minimised or not), abandons them, and claims what the ended jobs earned. Every
// opening starts from the server's record: running work ("workboardActions" present) resumes,
// with the jobs that ended meanwhile complete. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "data/records/work_records.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "work/board/work_slots.hpp"
#include "work/career/work_career_buttons.hpp"

namespace Lumaville {

struct RewardSetData;
class WorkingButtonDoors;
class WorkingGraphic;

enum class WorkState : std::int32_t { SelectWork = 0, ConfirmWork = 1, Working = 2, ClaimReward = 3 };
const char* WorkStateName(WorkState state);

// The sums of the confirm state over the chosen jobs (item entries appended, not merged).
struct TotalWorkData {
  std::int32_t TotalStaminaRequire = 0;
  std::int32_t TotalTimeRequire = 0;
  std::int64_t TotalMint = 0;
  std::int64_t TotalMoon = 0;
  std::int64_t TotalExp = 0;
  std::int64_t TotalJobExp = 0;
  std::vector<WorkCardRewardData> RewardDatas;

  // Jobs the master data lacks add nothing.
  static TotalWorkData Of(const std::vector<std::string>& workIds);
};

// The running work: the jobs in run order, the ones that ended, the current one and its end.
struct WorkingData {
  std::vector<std::string> WorkIds;
  std::vector<std::string> CompletedWorkIds;
  std::int32_t CurrentProcessWorkIndex = -1;
  std::optional<WorkBoardAction> CurrentWorkingAction;
  std::shared_ptr<std::vector<WorkBoardAction>> CurrentWorkingActions;
  const WorkBoardWorkData* CurrentWorkingData = nullptr;
  lv::DateTimeOffset Endtime;

  // Running actions: their jobs become WorkIds and nothing is sent. Otherwise "workboard_start"
  // with the ids; the answer's running jobs and player info are taken in. False when it failed.
  static lv::engine::Task<bool> TryStartWorkingAndSetWorkIdsAsync(std::shared_ptr<WorkingData> self,
                                                                   std::vector<std::string> workIds);
  // Walks the actions in order: each one whose finish time has passed is complete; stops at the
  // first that has not (the current one) and answers false. True when all have ended.
  bool IsAllWorkComplete(const lv::DateTimeOffset& now);
};

class WorkBoard : public NavigationNode, public lv::core::WithLifetime {
 public:
  static constexpr std::int32_t kEndingDelayMs = 2000;
  static constexpr std::int32_t kLeaveCountdown = 5;

  // The panel's template under its node's address (composition root).
  static void RegisterTemplate();
  // The local player's skills carry the work auto-bot effect: the work goes on with the board closed.
  static bool HasWorkAutoBot();
  // The open board; null when none.
  static WorkBoard* Current();

  WorkBoard();
  ~WorkBoard() override;

  void WhenOpen() override;
  void WhenClose() override;
  void TriggerOnClose() override;
  void OnDestroy() override;

  void TransitionToState(WorkState state);
  WorkState CurrentWorkState() const { return currentWorkState; }
  // Raised after each state's entry and at each step of the running work (tests, the answer script).
  lv::Event<> OnChanged;

  // ---- select
  // The careers whose jobs the board lists: the unlocked ones of a released tier.
  static std::vector<std::string> CareerIds();
  // The career's jobs in master-data order (the tutorial job only while its guide runs).
  static std::vector<const WorkBoardWorkData*> JobsOf(const std::string& careerId);
  SelectWorkSlotPanel& SlotPanel() { return workSlotPanel; }
  // The career tabs; the selected tab's career is the one whose jobs the board lists.
  WorkCareerButtons& CareerButtons() { return workCareerButtons; }
  const std::string& ShownCareerId() const { return shownCareerId; }
  // Into the first empty slot; with every slot filled the toast "cant_add_card" and false.
  bool OnClickCard(const std::string& workId);
  // The current stamina covers the final costs of the jobs in the slots.
  bool IsConfirmInteractable() const;
  // The chosen jobs to the confirm state; nothing when no slot holds a job.
  void OnConfirmWork();
  // Rents the rent slot for moon ("workboard_rent"), then sorts the slots again.
  lv::engine::Task<bool> RentWorkSlot() { return RentWorkSlotOf(AliveSelf(this)); }
  // Opens the bag on the consumables.
  void OnRefillStamina();

  // ---- confirm
  const TotalWorkData& Totals() const { return totalWorkData; }
  const std::vector<std::string>& SelectedWorkIds() const { return currentSelectedWorkIds; }
  // Checks the rent and the stamina, schedules the work notice, enters the working state.
  void OnConfirm();

  // ---- working
  const WorkingData& Working() const { return *workingData; }
  const std::vector<WorkSlotStatus>& SlotStatuses() const { return slotStatuses; }
  const std::vector<std::string>& SlotTimes() const { return slotTimes; }
  bool IsWorkFinish() const { return isWorkFinish; }
  bool ControlsEnabled() const { return isEnable; }
  bool IsMinimised() const { return minimised; }
  // The running job's picture (its widgets are the view's).
  WorkingGraphic& Graphic() { return *workingGraphic; }
  // The end button: the abandon confirmation ("end_working_confirm").
  void OnClickEndWorking();
  // Abandon confirmed: the jobs that ended are claimed, the rest dropped.
  void AbandonWork();
  // The close and minimise buttons.
  void HidePanel();
  // The HUD work button on a minimised board.
  void ShowPanel();
  // The leave button: 5, 4, 3, 2, 1 at one-second steps, then the game quits.
  void OnClickLeave();
  std::int32_t LeaveCount() const { return timeCount; }

  // ---- claim
  const std::shared_ptr<RewardSetData>& ClaimRewardSet() const { return claimRewardSet; }
  // The gains listed in the claim state, one line each ("exp 60", "currency01 150", "mat00001 1").
  const std::vector<std::string>& ClaimLines() const { return claimLines; }
  // true when the set gives anything.
  static bool HasWorkReward(const RewardSetData& rewardSet);
  // Closes the board and shows the reward notification.
  void OnClaim();

 private:
  static lv::engine::Task<bool> RentWorkSlotOf(lv::core::LifetimePtr<WorkBoard> self);
  static lv::engine::Task<void> InitializeWorking(lv::core::LifetimePtr<WorkBoard> self, std::vector<std::string> workIds);
  static lv::engine::Task<void> RunTimer(lv::core::LifetimePtr<WorkBoard> self, std::uint64_t generation);
  static lv::engine::Task<void> AbandonOrCompleteWork(lv::core::LifetimePtr<WorkBoard> self);
  static lv::engine::Task<void> HandleEmptyCompleteWork(lv::core::LifetimePtr<WorkBoard> self);
  static lv::engine::Task<void> InitializeClaim(lv::core::LifetimePtr<WorkBoard> self, std::vector<std::string> workIds);
  static lv::engine::Task<void> LeaveStep(lv::core::LifetimePtr<WorkBoard> self);

  void BuildWorkingSlots();
  void ExecuteCurrentCard();
  void ExecuteNextCard();
  void StopTimer() { ++timerGeneration; }
  void SetHideOrShowEnable(bool enable);
  void EndWorkingLook();
  WorkingButtonDoors* HudWorkingButton() const;

  WorkState currentWorkState = WorkState::SelectWork;
  bool setUp = false;
  std::vector<std::string> currentSelectedWorkIds;
  SelectWorkSlotPanel workSlotPanel;
  WorkCareerButtons workCareerButtons;
  std::string shownCareerId;
  TotalWorkData totalWorkData;
  std::shared_ptr<WorkingData> workingData = std::make_shared<WorkingData>();
  std::unique_ptr<WorkingGraphic> workingGraphic;
  std::vector<WorkSlotStatus> slotStatuses;
  std::vector<std::string> slotTimes;
  std::uint64_t timerGeneration = 0;
  bool isWorkFinish = false;
  bool isEnable = false;
  bool minimised = false;
  bool leaving = false;
  std::int32_t timeCount = kLeaveCountdown;
  std::shared_ptr<RewardSetData> claimRewardSet;
  std::vector<std::string> claimLines;
};

}  // namespace Lumaville
