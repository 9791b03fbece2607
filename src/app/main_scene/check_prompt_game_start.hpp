#pragma once
// CheckPromptGameStart: the chain of prompts after the main scene's start-up steps: the timed
// counters, the notice banners, the daily tarot, the friend suggestion, the HUD, the tutorial
// checks, the daily login reward, the playing state, the guides, the work board, the selfie spots
// and the online notice. Each step names the next; a step that shows a screen hands on when the
// screen closes. The chain is held only by the callbacks it hands out (the resume registration,
// the screens' close callbacks and its pending tasks) and goes when the last of them goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

class MainGameController;

enum class ePromptState : std::int32_t {
  Unknown = 0,
  ResetPlayerTime = 1,
  Notice = 2,
  DailyTarot = 3,
  FriendSuggestion = 4,
  ShowMainUi = 5,
  LoginReward = 6,
  SendPlayGame = 7,
  CheckWork = 8,
  SetFirstSelfieSpot = 9,
  TutorialUiCheck = 10,
  TutorialCostumeGuideCheck = 11,
  TutorialBuildGuideCheck = 12,
  TutorialWorkGuideCheck = 13,
  TutorialMallTravelGuideCheck = 14,
  TutorialQuestGuideCheck = 15,
  TutorialFishingGuideCheck = 16,
  NoticeOnline = 17,
  End = 18,
};
std::string_view PromptStateName(ePromptState state);

struct PromptCallbackData {
  ePromptState CurrentState = ePromptState::Unknown;
  std::function<void()> Process;
  ePromptState NextState = ePromptState::Unknown;

  // The all-zero record: no step.
  bool IsEmpty() const { return CurrentState == ePromptState::Unknown && !Process && NextState == ePromptState::Unknown; }
};

class CheckPromptGameStart : public std::enable_shared_from_this<CheckPromptGameStart> {
 public:
  // The friend suggestion shows from this base level on.
  static constexpr std::int32_t kFriendSuggestionReleaseLevel = 10;

  // Made only as a shared object: the callbacks it hands out keep it.
  static std::shared_ptr<CheckPromptGameStart> Create(MainGameController* mainGameController);

  // Builds the table, runs the first step and registers the resume callback.
  void Initialize();
  // The resume callback: stores isResume and runs the current step again (not the banners).
  void ProcessCurrentPrompt(bool isResume);
  // The successor of the current step runs; at End the resume callback is dropped.
  void NextPrompt();

  ePromptState CurrentState() const { return currentPrompt_.CurrentState; }
  bool IsResume() const { return isResume_; }
  const std::vector<ePromptState>& StepOrder() const { return order_; }

  // The steps started so far in the process, in order (the client prints them; tests read them).
  static std::vector<ePromptState>& StartedSteps();

 private:
  explicit CheckPromptGameStart(MainGameController* mainGameController) : mainGameController_(mainGameController) {}

  void Add(ePromptState state, std::function<void()> process, ePromptState next);
  void Run(const PromptCallbackData& prompt);
  // The step's task; an exception is logged and the chain goes on.
  void Detach(lv::engine::Task<void> step, ePromptState state);

  // Runs the step once the loading screen has gone: a screen the step opens is seen, not hidden under
  // the loading screen, which stands until the first arrival has given the player's character its
  // look. A chain whose scene was left meanwhile runs nothing.
  static lv::engine::Task<void> AfterLoading(std::shared_ptr<CheckPromptGameStart> self,
                                             void (CheckPromptGameStart::*step)());

  void CheckPlayerResetTimer();
  void DisplayNoticePanel();
  void CheckDailyTarot();
  void CheckFriendSuggestion();
  static lv::engine::Task<void> ShowMainUi(std::shared_ptr<CheckPromptGameStart> self);
  static lv::engine::Task<void> CheckPlayerStatusTutorial(std::shared_ptr<CheckPromptGameStart> self);
  void CheckLoginReward();
  static lv::engine::Task<void> ClaimLoginReward(std::shared_ptr<CheckPromptGameStart> self);
  void SendPlayGameMessage();
  static lv::engine::Task<void> CheckGuideTutorial(std::shared_ptr<CheckPromptGameStart> self, std::string key);
  void CheckWorkingState();
  static lv::engine::Task<void> SetFirstSelfieSpotState(std::shared_ptr<CheckPromptGameStart> self);
  void NoticeOnlineGame();

  // NextPrompt once, when the prompt that asked for it is still current.
  std::function<void()> NextOnce();

  MainGameController* mainGameController_;
  std::vector<PromptCallbackData> promptStates_;  // in insertion order
  std::vector<ePromptState> order_;
  PromptCallbackData currentPrompt_;
  bool isResume_ = false;
  bool ended_ = false;
};

}  // namespace Lumaville
