#pragma once
// MainGameController: the scene behaviour at the root of the main scene. It runs the numbered
// start-up steps behind the loading screen and publishes the loading fraction, owns the module
// controller and (from step 0) the application-state object, passes each main-game message to the
// modules, passes the engine's focus, pause and quit notices on, and hands over to the start-up
// prompts when its last step is done. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_scene/module_controller.hpp"
#include "core/main_game_message.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class CameraFollow;
class HandleOnPause;
class ITextTarget;
class StateController;

class MainGameController : public lv::engine::Behaviour {
 public:
  enum class eProcessStep : std::int32_t {
    None = 0,
    PrepareVoiceConnection = 1,
    DatabaseInit = 2,
    LoadPlayerData = 3,
    InitializeServiceEtc = 4,
    SetupVoiceChat = 6,
    InitializeModulesAndManagers_1 = 7,
    InitializeModulesAndManagers_2 = 8,
    InitializeModulesAndManagers_3 = 9,
    InitializeModulesAndManagers_4 = 10,
    InitializeModulesAndManagers_5 = 11,
    InitializeModulesAndManagers_6 = 12,
    InitializeModulesAndManagers_7 = 13,
    SyncData = 14,
    Finishing = 15,
  };
  static std::string_view StepName(eProcessStep step);

  // The divisor of the loading fraction.
  static constexpr int kStepCount = 15;
  // The texts the start-up shows.
  static constexpr std::string_view kLoadingKey = "loading";
  static constexpr std::string_view kPendingDeletionKey = "account_pending_deletion";
  static constexpr std::string_view kPendingDeletionDescKey = "account_pending_deletion_desc";
  static constexpr std::string_view kStartFailedKey = "main_scene_start_failed";

  MainGameController();
  ~MainGameController() override;

  // The running controller: set at step 0, empty before it and outside the main scene.
  static MainGameController* Instance();
  // The loading fraction the loading screen shows, 0 to 1.
  static float initializePercent();
  // Sets the fraction to step / 15, then waits one frame.
  static lv::engine::Task<void> SetInitializePercent(eProcessStep step);
  // Sets the fraction to currentStep / 15 + subPercent / 15, then waits one frame.
  static lv::engine::Task<void> SetInitializePercent(eProcessStep currentStep, float subPercent);
  // The game database's progress of its load (the step's number and the fraction within).
  static lv::engine::Task<void> ReportDatabaseProgress(int currentStep, float subPercent);
  // "loading" localized, a space, the fraction as a whole percentage, "%".
  static std::string LoadingLabelText();
  // The loading screen's label writer (the title and character creation hand it over).
  static void OnUpdateLoadingPercent(ITextTarget* label);
  // A new load of the main scene begins: the fraction starts again at 0, so the label never shows
  // what an earlier load (the game database's before character creation) left.
  static void BeginLoading();

  // To the module controller while a controller exists; otherwise nothing.
  static void SendMainGameMessage(MainGameMessage message);
  static MainGameMessage CurrentMessage() { return MainGameMessageState::CurrentMessage(); }

  // How the last start of a main scene in the process ended: unset while its steps or its prompts
  // run; false when the start-up stopped; true once the prompts have ended.
  static std::optional<bool> StartupOutcome();
  // The start-up prompts reached their end.
  static void SetPromptsEnded();

  bool IsInitialized() const { return isInitialized_; }
  void SetInitialized(bool initialized) { isInitialized_ = initialized; }
  ModuleController& GetModuleController() { return moduleController_; }
  StateController* GetStateController() const { return stateController_.get(); }
  HandleOnPause* GetHandleOnPause() const;
  CameraFollow* GetCameraFollow() const { return moduleController_.GetCameraFollow(); }
  // The step running (or the last one reached).
  eProcessStep CurrentStep() const { return step_; }

  // The start-up steps. An exception in a step is logged with the step's name and shows the
  // restart popup; the database and the account check stop the start-up with popups of their own.
  lv::engine::Task<void> Initialize();
  // True unless the account is to be deleted; then the popup whose buttons restart the game.
  bool CheckIfAccountValid();
  // "trigger_game_start": a non-empty answer is merged into the player's state.
  static lv::engine::Task<void> SyncInitialGameData();
  // Leaves the match, saves the played time and closes the socket (the restart runs it).
  static lv::engine::Task<void> ForceLeaveAndDisconnect();

  // No controller, the fraction at 0, no outcome (tests).
  static void ResetForTests();

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  static lv::engine::Task<void> RunStartup(lv::engine::Ref<MainGameController> self);
  // False when the start-up stopped.
  static lv::engine::Task<bool> RunSteps(lv::engine::Ref<MainGameController> self);
  void ShowStartFailedPopup();

  ModuleController moduleController_;
  std::unique_ptr<StateController> stateController_;
  bool isInitialized_ = false;
  eProcessStep step_ = eProcessStep::None;
  std::uint64_t restartHandler_ = 0;
};

}  // namespace Lumaville
