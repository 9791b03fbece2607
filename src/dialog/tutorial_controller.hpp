#pragma once
// The game's tutorials, by key. A message tutorial is a few text boxes advanced by taps, each
// optionally bringing one element of the calling screen forward; a guided tutorial leads the
// player through a feature, step by step, to a HUD button, a screen, a popup, a place or a piece of
// furniture and waits until the player has used it. A key once stored as done never starts again.
// TutorialController is the entry point of the prompt chain, the zone arrivals and the tutorial
// quest; TutorialPanel draws the tutorial and keeps the done store. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "town/dialog_quests.hpp"
#include "town/tutorial_keys.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}

namespace Lumaville {

class SlotList;
class TutorialPanelCanvas;

// Where the message box stands.
enum class TutorialPosition : std::int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// A screen's focus map of its message tutorial: for a step, where the box stands and which element
// is brought above the overlay (none: the box only).
struct TutorialFocusObject {
  lv::engine::GameObject* rectTransform = nullptr;
  std::int32_t step = 0;
  bool useParentPos = false;
  TutorialPosition tutorialPosition = TutorialPosition::Bottom;
};

class TutorialFocus : public lv::engine::Behaviour {
 public:
  std::vector<TutorialFocusObject> focusObjectList;
  // The first entry of the step, or null.
  const TutorialFocusObject* GetRectTransformByStep(std::int32_t step) const;
};

// A guide map (the HUD's, a screen node's or a popup's): the object each guided step's message id
// points at.
enum class UiObjectType : std::int32_t { Button = 0, Container = 1, NonButton = 2 };

struct TutorialGuideObject {
  std::string id;
  UiObjectType uiObjectType = UiObjectType::Button;
  lv::engine::GameObject* uiObject = nullptr;
  std::int32_t containerChildIndex = 0;
  TutorialPosition tutorialPosition = TutorialPosition::Bottom;
};

class TutorialGuide : public lv::engine::Behaviour {
 public:
  std::vector<TutorialGuideObject> tutorialUiObjectList;
  // The first entry of the id, or null.
  const TutorialGuideObject* GetGuideObjectById(std::string_view id) const;
};

class TutorialController {
 public:
  using Action = std::function<void()>;

  static constexpr std::string_view TutorialQuestId = DialogQuests::TutorialQuestId;
  static constexpr std::int32_t delayTimeMillisec = 500;
  static constexpr std::int32_t LevelMaxExceed = 1;
  static constexpr std::string_view SkipTutorialKey = "skip_tutorial";

  TutorialController() = delete;

  // A controller session runs (from its start to its end action).
  static bool IsTutorialMode();
  // True when the message tutorial started; its end then runs onTutorialSessionEnd.
  static lv::engine::Task<bool> CallTutorialMessage(std::string tutorialKey, TutorialFocus* tutorialFocus,
                                                    Action onTutorialSessionEnd);
  // True when the guided tutorial started; its end then runs onTutorialSessionEnd.
  static lv::engine::Task<bool> CallTutorialGuide(std::string tutorialKey, Action onTutorialSessionEnd);
  // Clears the panel's running steps and processing flag (the restart).
  static void ResetInitTutorial();

  // The guide checks: each starts its guided tutorial when it is due; true when it started.
  // Callers start them without waiting.
  static lv::engine::Task<bool> CheckMall01GuideTutorial();
  static lv::engine::Task<bool> CheckMyPark02GuideTutorial();
  static lv::engine::Task<bool> CheckFishingGuideTutorial();
  static lv::engine::Task<bool> CheckFinishQuestGuideTutorial();
  static lv::engine::Task<bool> CheckParkTraveltGuideTutorial();
  static lv::engine::Task<bool> CheckWorkingGuideTutorial();
  static void OnFinishTutorialQuest();

  static bool CheckWorkboardTutorialDone();
  static bool CheckHasDoneFishingTutorial();
  static bool CheckHasDoneBuildTutorial();
  static bool GetHoldWorkBoardForTutorial();
  // The local integer "skip_tutorial" is 1.
  static bool CheckSkipTutorial();
};

// The tutorial panel of the navigator's canvas: draws the running tutorial and keeps the done store
// (the remote save's keys, then the local save's).
class TutorialPanel {
 public:
  using Action = std::function<void()>;

  enum class GuideType : std::int32_t { None = 0, Main = 1, Node = 2, Popup = 3, Location = 4, Object = 5 };

  static constexpr std::string_view UiSortingLayer = "UI";
  static constexpr std::int32_t OverlaySortingOrder = 70;
  static constexpr std::int32_t FocusedObjectSortingOrder = 71;
  static constexpr float SkipTimeDelay = 0.5f;
  static constexpr std::string_view startWorkBoard = "ttrwbg0008";
  static constexpr std::string_view endWorkBoard = "ttrwbg0011";
  // The looks for a guide map, 500 ms apart.
  static constexpr int kGuideMapLooks = 10;

  // What the panel shows, for the canvas and the answer script.
  struct View {
    bool shown = false;
    bool overlay = false;
    bool messageBox = false;
    bool nextTutorialButton = false;
    bool nextTutorialInteractable = false;
    bool nextGuideButton = false;
    bool skipText = false;
    float timerFill = 0;
    TutorialPosition position = TutorialPosition::Bottom;
    std::string key;
    std::string messageId;
    std::string text;
    // The element brought above the overlay (its canvas: override sorting, "UI", 71), or null.
    lv::engine::GameObject* focused = nullptr;
  };

  // What the panel reaches above its folder, filled by the composition root (empty: nothing there).
  struct Reach {
    // The HUD's guide map; the guide map of a registered popup of the navigator canvas.
    std::function<TutorialGuide*()> mainGuide;
    std::function<TutorialGuide*(const std::string& popupKey)> popupGuide;
    // A placed object of the room's furniture container by name.
    std::function<lv::engine::GameObject*(const std::string& name)> findFurniture;
    // The player character's location guide to a place and object guide to a piece of furniture;
    // each runs its action when the player has arrived or tapped it.
    std::function<void(lv::engine::GameObject* target, Action)> startLocationGuide;
    std::function<void(lv::engine::GameObject* target, Action)> startObjectGuide;
    // The player's movement locked / unlocked.
    std::function<void(bool locked)> lockMovement;
    // The session's camera zoom and megaphone display on / off.
    std::function<void(bool on)> sessionDisplays;
    // The HUD's chat panel closes.
    std::function<void()> closeChat;
    // The reward of a quest is claimed directly.
    std::function<void(const std::string& questId)> claimQuestReward;
    // The quest is rewarded.
    std::function<bool(const std::string& questId)> questRewarded;
    // Where the drawn panel is built when it first shows (the navigator canvas's content).
    std::function<lv::engine::Transform*()> panelParent;
  };

  TutorialPanel() = delete;

  static void SetReach(Reach reach);
  // Its entry in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  // Starts a message tutorial (neither the level nor the skip flag is tested). Refused with
  // "Tutorial is running" while one runs; nothing for a done key; "Tutorial data not found" without
  // steps.
  static void ShowTutorialMessage(std::string_view key, TutorialFocus* tutorialFocus, Action onTutorialSessionEnd);
  // Starts a guided tutorial; without steps it logs "Tutorial data not found" and ends at once.
  static void ShowTutorialGuide(std::string_view key, Action onTutorialSessionEnd);
  // The next-message button: the next step, or the end after the last.
  static void ShowNextTutorialStep();
  // The next-guide button and the pointers' completion action.
  static void NextTutorialGuideStep();
  static void CheckNextTutorialStep(std::string_view key);
  static bool IsProcessingTutorialKey(std::string_view key);
  static void ResetCurrentData();
  // Hides the panel (the restart, the navigator hiding its popups).
  static void Hide();
  static const View& CurrentView();
  // The drawn panel (built under the reach's parent when a tutorial first shows), or null.
  static TutorialPanelCanvas* Canvas();
  // A tutorial's steps are running.
  static bool IsRunning();

  // ---- the done store
  static bool CheckTutorialFirstTime(std::string_view key);
  static void SaveTutorialKey(std::string_view key);
  static void SkipTutorial(std::string_view key);
  static void SkipAllTutorial();
  // Deletes every key from the local save: a new character starts its tutorials again on this
  // device unless the remote save holds them.
  static void ResetTutorial();
  static bool IsLevelExceed(std::int32_t playerLevel) { return playerLevel > TutorialController::LevelMaxExceed; }
  static bool IsHoldWorkBoard();
  static void CheckTutorialWorkBoard(std::string_view messageId);
  static const std::string& CurrentTutorialKey();

  // The keys whose tutorial was started, in order.
  static const std::vector<std::string>& ShownKeys();
  static void ResetForTests();
};

}  // namespace Lumaville
