/*
 * Runs one tutorial at a time, either as plain messages or as guided steps that point at things on
 * the screen. The controller's entry points go through TutorialRunSession, which checks the saved
 * keys, waits behind a clear overlay and hands the panel an end action. The panel walks a list of
 * step records, keeps its progress in one static TutorialRunState and touches the rest of the game
 * through the Reach callbacks, so SetReach has to come before guided steps can find most targets.
 * Step and timer coroutines remember the generation they began with and quit once it has moved on.
 */
#include "dialog/tutorial_controller.hpp"

#include <map>
#include <optional>
#include <utility>

#include "core/firebase_analytics_manager.hpp"
#include "core/slot_list.hpp"
#include "data/game_database.hpp"
#include "data/tutorial_data_container.hpp"
#include "dialog/dialog_town.hpp"
#include "dialog/tutorial_panel_canvas.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "localization/localization_system.hpp"
#include "player/game_data.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "town/beginner_guide_events.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {

using lv::engine::Debug;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Task;

// The fixed tables of the panel.
const std::map<std::string, std::string, std::less<>>& TutorialLocationGameObjectNames() {
  // Keyed by the messageId of a Location step; the value is the name handed to
  // reach.findFurniture. A step whose id is not listed falls back to a plain message.
  static const std::map<std::string, std::string, std::less<>> names = {
      {"ttrqtg0001", "foi00027___f09d18b0-5249-49de-b933-4fce05a96645"},
      {"ttrmpt0001", "foe00005___6cb23951-063d-454e-a024-d6956b1857d9"},
      {"ttrmfg0001", "foi00043___91865288-2f4a-4d63-9215-c2083cbf5293"},
      {"ttrmfg0015", "foi00001___c6cd12c3-c248-42b2-aba7-dc27574b2e6c"},
  };
  return names;
}
// The same lookup for Object steps.
const std::map<std::string, std::string, std::less<>>& TutorialGameObjectNames() {
  static const std::map<std::string, std::string, std::less<>> names = {{"ttrbdg0005", "FurniturePrefab(Clone)"}};
  return names;
}
// Tutorial key to the id of the quest whose reward is claimed when that guide starts.
const std::map<std::string, std::string, std::less<>>& TutorialRewardQuests() {
  static const std::map<std::string, std::string, std::less<>> rewards = {{"Costume Guide", "qss0216"}};
  return rewards;
}
// The messageIds of guided steps that stop the game time while they wait for the player.
constexpr std::string_view kTutorialPauseTutorialIds[] = {"ttrmfg0021"};

// The match is exact, case included. An unknown name gives nullopt, which the step routine shows
// as a plain message; an empty name is handled there before this call.
std::optional<TutorialPanel::GuideType> TutorialUiGuideType(std::string_view text) {
  using G = TutorialPanel::GuideType;
  if (text == "Main") return G::Main;
  if (text == "Node") return G::Node;
  if (text == "Popup") return G::Popup;
  if (text == "Location") return G::Location;
  if (text == "Object") return G::Object;
  return std::nullopt;
}

// The stores and the steps the panel reads.
LocalSaveManager& TutorialLocalSave() { return DialogTown::LocalSave(); }
StorageSaveManager& TutorialRemoteSave() { return StorageSaveManager::Instance(); }
const auto& TutorialSteps() { return DialogTown::Database().TutorialDataContainer().tutorialMessageDict(); }

// Everything the controller and the panel keep between calls: one tutorial at a time.
struct TutorialRunState {
  // The controller.
  bool preparing = false;
  // A guide check that came while another tutorial ran; it runs when that one ends.
  std::function<void()> pendingGuideCheck;
  // The panel.
  std::optional<std::vector<TutorialData>> currentTutorialDatas;
  // Counts from 1 and names the step to show next: it is raised after a step is drawn, so it
  // stands one past the step on the screen.
  std::int32_t currentTutorialStep = 1;
  Ref<TutorialFocus> currentTutorialFocus;
  Ref<lv::engine::ui::Canvas> focusedCanvas;
  TutorialData tutorialData;
  // Taken out and called by TutorialRunEndAction when the steps run out.
  TutorialPanel::Action onTutorialSessionEnd;
  // True from the start of a guided step until it is drawn. NextTutorialGuideStep does nothing
  // meanwhile, so a second tap cannot skip a step.
  bool isTutorialProcessing = false;
  // Set by a NonButton step, whose guide panel gets no callback of its own; the next step then
  // resets the guide UI.
  bool isForceResetUiGuide = false;
  // The time scale was set to 0 by a step and has to go back to 1 before the next one.
  bool isResetTimeScale = false;
  bool isHoldWorkBoard = false;
  // The last key asked about through CheckTutorialFirstTime, and the one ShowNextTutorialStep
  // saves after the last message.
  std::string currentTutorialKey;
  // A new tutorial, step or reset ends the routines of the earlier one.
  std::uint64_t generation = 0;
  // What the panel shows, kept as plain data, so it can be read through CurrentView even when no
  // canvas could be built.
  TutorialPanel::View view;
  TutorialPanel::Reach reach;
  Ref<TutorialPanelCanvas> panelCanvas;
  // The keys shown so far, in order; a tutorial shown twice is listed twice.
  std::vector<std::string> shown;
};

// One instance, built on the first call. A reference to it stays good across co_await, because a
// reset assigns into the same object.
TutorialRunState& TutorialState() {
  static TutorialRunState state;
  return state;
}

TutorialPanel::View& TutorialViewOf() { return TutorialState().view; }

// Clears both buttons, the next-guide one included.
void TutorialInactiveOverlay() {
  auto& v = TutorialViewOf();
  v.overlay = false;
  v.timerFill = 0;
  v.nextTutorialButton = false;
  v.nextGuideButton = false;
  v.skipText = false;
}

// Leaves nextGuideButton and nextTutorialInteractable as they are: the first belongs to guided
// steps, the second to the skip timer.
void TutorialActiveOverlay() {
  auto& v = TutorialViewOf();
  v.overlay = true;
  v.timerFill = 1;
  v.nextTutorialButton = true;
  v.skipText = true;
}

// The drawn panel, built under the reach's parent the first time it is wanted (and again after the
// canvas it stood on went).
TutorialPanelCanvas* TutorialCanvas() {
  // Gives null while no reach is set or its parent is not there yet, so callers check the result.
  // A later call tries again.
  TutorialRunState& s = TutorialState();
  if (!s.panelCanvas && s.reach.panelParent) {
    if (lv::engine::Transform* parent = s.reach.panelParent()) s.panelCanvas = TutorialPanelCanvas::Build(parent);
  }
  return s.panelCanvas.Get();
}

void TutorialSetActive(bool shown) {
  TutorialViewOf().shown = shown;
  if (shown) TutorialCanvas();
  // Hiding also drops the message box and the focused element from the view, so that the next
  // tutorial does not begin with leftovers. The Canvas put on the element is removed separately,
  // by TutorialDestroyFocusCanvas.
  if (!shown) {
    TutorialViewOf().messageBox = false;
    TutorialViewOf().focused = nullptr;
  }
}

void TutorialSetMessageBox(TutorialPosition position) {
  // Only 0 to 3 are taken. With another value, such as 4 or -1, the box keeps its earlier place.
  if (static_cast<std::int32_t>(position) < 0 || static_cast<std::int32_t>(position) > 3) return;
  TutorialViewOf().position = position;
  if (TutorialPanelCanvas* canvas = TutorialState().panelCanvas.Get()) canvas->SetMessageBoxRectTranform(position);
}

void TutorialShowMessageText(const TutorialData& data) {
  auto& v = TutorialViewOf();
  v.messageBox = true;
  v.key = data.key;
  v.messageId = data.messageId;
  v.text = LocalizationSystem::GetTutorialMessage(data.messageId);
  Debug::Log("[TutorialPanel] " + data.key + " " + data.messageId + ": " + v.text);
}

void TutorialDestroyFocusCanvas() {
  TutorialRunState& s = TutorialState();
  // Removed at once, not at the end of the frame: ShowNextTutorialStep may add a new Canvas to the
  // same element right after this call.
  if (lv::engine::ui::Canvas* canvas = s.focusedCanvas.Get()) lv::engine::Object::DestroyImmediate(canvas);
  s.focusedCanvas.Reset();
  TutorialViewOf().focused = nullptr;
}

// Needs a loaded step list, as it reads the optional without a check. The record whose step text
// equals the number wins; failing that, the number is taken as a position. With the records "1"
// and "3", step 2 finds no "2" and gives the second record, "3". Null when neither fits. The
// pointer reaches into the list, so it ends with it.
const TutorialData* TutorialStepRecord(std::int32_t step) {
  const auto& list = *TutorialState().currentTutorialDatas;
  const std::string text = std::to_string(step);
  for (const TutorialData& data : list) {
    if (data.step == text) return &data;
  }
  if (step >= 1 && static_cast<std::size_t>(step) <= list.size()) return &list[static_cast<std::size_t>(step - 1)];
  return nullptr;
}

// The number of records, not the highest step number in them; 0 without a tutorial.
std::int32_t TutorialStepCount() {
  const auto& list = TutorialState().currentTutorialDatas;
  return list ? static_cast<std::int32_t>(list->size()) : 0;
}

// Calls the end action once, after the state is cleared (the action may start another tutorial).
void TutorialRunEndAction() {
  TutorialPanel::Action action = std::move(TutorialState().onTutorialSessionEnd);
  // A moved-from std::function holds an unspecified value, so the field is emptied by hand. Doing
  // it before the call keeps an end action that a newly started tutorial may store.
  TutorialState().onTutorialSessionEnd = nullptr;
  if (action) action();
}

// The skip timer of a message step: the next-message button takes taps after SkipTimeDelay.
Task<void> TutorialWaitForTutorialSkipTime(std::uint64_t generation) {
  // timerFill falls from 1 to 0 as the share of time left, so it stands at 0.5 half way through.
  // Taps are off until the loop ends.
  float remaining = TutorialPanel::SkipTimeDelay;
  TutorialViewOf().timerFill = 1;
  TutorialViewOf().nextTutorialInteractable = false;
  TutorialViewOf().skipText = false;
  while (remaining > 0) {
    // The generation is compared before the view is written and again after the frame's wait, so a
    // timer that was replaced does not write into the view of the step that followed.
    if (TutorialState().generation != generation) co_return;
    TutorialViewOf().timerFill = remaining / TutorialPanel::SkipTimeDelay;
    co_await lv::engine::NextFrame();
    if (TutorialState().generation != generation) co_return;
    remaining -= lv::engine::Time::DeltaTime();
  }
  TutorialViewOf().timerFill = 0;
  TutorialViewOf().nextTutorialInteractable = true;
  TutorialViewOf().skipText = true;
}

void TutorialStartSkipTimer() {
  // Raising the number ends the timer of the earlier message, and also a guided step still waiting
  // in its routine.
  const std::uint64_t generation = ++TutorialState().generation;
  TutorialWaitForTutorialSkipTime(generation).Forget();
}

void TutorialCheckStopTimeTutorial(std::string_view messageId) {
  for (std::string_view id : kTutorialPauseTutorialIds) {
    // The flag goes with the stopped time: NextTutorialGuideStep and ResetForTests restore the
    // scale only when it is set.
    if (id == messageId) {
      lv::engine::Time::SetTimeScale(0);
      TutorialState().isResetTimeScale = true;
    }
  }
}

void TutorialLockMovement(bool locked) {
  if (TutorialState().reach.lockMovement) TutorialState().reach.lockMovement(locked);
}

// A guided step whose pointer has nothing to point at: the player goes on with the next-guide button.
void TutorialNoGuideTarget(const std::string& what) {
  // Keeps the tutorial from getting stuck: without a pointer there is nothing whose tap would call
  // NextTutorialGuideStep.
  Debug::LogWarning("[TutorialPanel] " + what + "; the next-guide button goes on");
  TutorialViewOf().nextGuideButton = true;
  TutorialSetMessageBox(TutorialPosition::Bottom);
}

// Finds the guide map that lists the UI objects of a step. Main and Popup come from the reach,
// Node from the children of the navigator's current node. Null means not there at this moment, and
// the step routine asks again. Location and Object steps are looked up by name instead and do not
// come here.
TutorialGuide* TutorialFindGuideMap(TutorialPanel::GuideType type, const std::string& guideKey) {
  TutorialRunState& s = TutorialState();
  switch (type) {
    case TutorialPanel::GuideType::Main:
      return s.reach.mainGuide ? s.reach.mainGuide() : nullptr;
    case TutorialPanel::GuideType::Node: {
      SceneNavigator* navigator = SceneNavigator::GetExitInstance();
      // The stack is checked first because GetCurrentNode needs an entry to answer with.
      if (navigator == nullptr || navigator->IsStackEmpty()) return nullptr;
      NavigationNode* node = navigator->GetCurrentNode().nodeObject;
      if (node == nullptr) return nullptr;
      GameObject* object = node->gameObject();
      return object ? object->GetComponentInChildren<TutorialGuide>() : nullptr;
    }
    case TutorialPanel::GuideType::Popup:
      return s.reach.popupGuide ? s.reach.popupGuide(guideKey) : nullptr;
    default:
      return nullptr;
  }
}

// The list is dropped before the end action runs, so IsRunning is already false when that action
// starts another tutorial. The key is not saved here: for a session, its end action does that
// through TutorialEndTutorialSession.
void TutorialEndGuide() {
  TutorialRunState& s = TutorialState();
  s.currentTutorialDatas.reset();
  TutorialSetActive(false);
  TutorialInactiveOverlay();
  TutorialRunEndAction();
}

// The plain-message fallback of a location or object step without an object name.
void TutorialPlainMessageFallback(const TutorialData& data) {
  TutorialActiveOverlay();
  TutorialSetMessageBox(TutorialPosition::Bottom);
  TutorialShowMessageText(data);
  ++TutorialState().currentTutorialStep;
  // Starting the timer takes a new generation, which outdates the step routine that called this;
  // that routine returns right after the call.
  TutorialStartSkipTimer();
}

// Draws one guided step: waits, picks the record, finds its target by guide type, attaches the
// pointer and shows the message. A step past the last record ends the guide instead, so with 3
// records the fourth call ends it.
Task<void> TutorialShowNextTutorialGuideStepRoutine(std::uint64_t generation) {
  TutorialRunState& s = TutorialState();
  if (!s.currentTutorialDatas) co_return;
  if (s.currentTutorialStep > TutorialStepCount()) {
    TutorialEndGuide();
    co_return;
  }
  s.view.overlay = true;
  s.isTutorialProcessing = true;
  s.view.messageBox = false;
  // The step may have been replaced or the tutorial reset during the wait, so both are checked
  // before the list is read again. The same check follows the later waits.
  co_await lv::engine::Delay(std::chrono::milliseconds(500));
  if (s.generation != generation || !s.currentTutorialDatas) co_return;
  TutorialLockMovement(false);
  const TutorialData* record = TutorialStepRecord(s.currentTutorialStep);
  if (record == nullptr) {
    TutorialEndGuide();
    co_return;
  }
  s.tutorialData = *record;
  // A copy, because the waits below can outlive the list that the record points into.
  const TutorialData data = *record;
  // Without a guide type the message stands alone and the next-guide button leads on. A type that
  // is not known gets the overlay with the next-message button instead.
  if (data.guideType.empty()) {
    s.view.nextGuideButton = true;
    TutorialSetMessageBox(TutorialPosition::Bottom);
  } else if (const std::optional<TutorialPanel::GuideType> type = TutorialUiGuideType(data.guideType); !type) {
    TutorialActiveOverlay();
    TutorialSetMessageBox(TutorialPosition::Bottom);
  } else if (*type == TutorialPanel::GuideType::Location || *type == TutorialPanel::GuideType::Object) {
    const bool location = *type == TutorialPanel::GuideType::Location;
    const auto& names = location ? TutorialLocationGameObjectNames() : TutorialGameObjectNames();
    const auto name = names.find(data.messageId);
    if (name == names.end()) {
      TutorialPlainMessageFallback(data);
      co_return;
    }
    TutorialInactiveOverlay();
    if (location) TutorialSetMessageBox(TutorialPosition::Right);
    // The target may be missing, either because no finder is set or because the object is not
    // placed. The step then goes on with the next-guide button, as it does when the reach has no
    // function to start the guide.
    GameObject* target = s.reach.findFurniture ? s.reach.findFurniture(name->second) : nullptr;
    // A reference to the reach's function; an empty one counts as no target.
    auto& start = location ? s.reach.startLocationGuide : s.reach.startObjectGuide;
    if (target != nullptr && start) {
      if (location) TutorialLockMovement(false);
      start(target, [] { TutorialPanel::NextTutorialGuideStep(); });
    } else {
      TutorialNoGuideTarget("No object " + name->second + " for the step " + data.messageId);
    }
  } else {
    TutorialGuide* guide = nullptr;
    // The screen or popup may still be opening, so the map is looked for up to kGuideMapLooks
    // times, 500 ms apart. With the wait at the top of the routine, the first look comes about
    // 1000 ms after the step began.
    for (int look = 0; look < TutorialPanel::kGuideMapLooks && guide == nullptr; ++look) {
      co_await lv::engine::Delay(std::chrono::milliseconds(500));
      if (s.generation != generation || !s.currentTutorialDatas) co_return;
      guide = TutorialFindGuideMap(*type, data.guideKey);
    }
    // A map can be found and still have no entry for this messageId, or an entry without an
    // object; both are handled below like a missing map.
    const TutorialGuideObject* entry = guide ? guide->GetGuideObjectById(data.messageId) : nullptr;
    if (guide == nullptr) {
      TutorialNoGuideTarget("No guide map of " + data.guideType + " for the step " + data.messageId);
    } else if (entry == nullptr || entry->uiObject == nullptr) {
      TutorialNoGuideTarget("No guide entry for the step " + data.messageId);
    } else {
      // The order matters for the view: the box takes the entry's place and the overlay is cleared
      // before the cases below, as two of them switch parts of it on again.
      TutorialSetMessageBox(entry->tutorialPosition);
      TutorialInactiveOverlay();
      TutorialCheckStopTimeTutorial(data.messageId);
      switch (entry->uiObjectType) {
        case UiObjectType::Button:
          // The callback given here leads to the next step.
          SceneNavigator::ShowGuidePanel(entry->uiObject, [] { TutorialPanel::NextTutorialGuideStep(); });
          break;
        case UiObjectType::Container: {
          lv::engine::Transform* parent = entry->uiObject->transform();
          // The pointer goes to a child picked by its index from 0, which suits lists filled at
          // run time. With 3 children, 0 to 2 are good; -1 or 3 shows the message with the overlay
          // instead of a pointer.
          const std::int32_t index = entry->containerChildIndex;
          if (index < 0 || index >= parent->childCount()) {
            TutorialActiveOverlay();
            TutorialSetMessageBox(TutorialPosition::Bottom);
          } else {
            SceneNavigator::ShowGuidePanel(parent->GetChild(index)->gameObject(),
                                           [] { TutorialPanel::NextTutorialGuideStep(); });
          }
          break;
        }
        case UiObjectType::NonButton:
          // The target is not a button, so no callback is passed. The next-guide button leads on,
          // and the flag makes NextTutorialGuideStep take the guide panel down.
          SceneNavigator::ShowGuidePanel(entry->uiObject, nullptr, false, false);
          s.isForceResetUiGuide = true;
          s.view.nextGuideButton = true;
          break;
      }
    }
  }
  // Reached by steps with and without a pointer alike. Not reached by a step that ended early or
  // by the plain-message fallback, which shows its own message and raises the counter itself.
  TutorialPanel::CheckTutorialWorkBoard(data.messageId);
  TutorialShowMessageText(data);
  // Released after the message is set, from which point NextTutorialGuideStep is accepted again.
  s.isTutorialProcessing = false;
  ++s.currentTutorialStep;
}

void TutorialStartGuideStep() {
  // A new number makes an older step routine or skip timer quit at its next check.
  const std::uint64_t generation = ++TutorialState().generation;
  TutorialShowNextTutorialGuideStepRoutine(generation).Forget();
}

// The panel's canvas sorts by itself over everything of the navigator canvas: layer "UI", 70.
void TutorialSetCanvasSortingLayer() {
  if (TutorialPanelCanvas* canvas = TutorialCanvas()) canvas->SetCanvasSortingLayer();
}

void TutorialClaimTutorialProvideReward(std::string_view key) {
  const auto quest = TutorialRewardQuests().find(key);
  // The Tutorial_Reward key is looked up first and saved after the claim, so the reward is asked
  // for once, however often the guide is shown.
  if (quest == TutorialRewardQuests().end() || TutorialPanel::CheckTutorialFirstTime(TutorialKey::Tutorial_Reward)) return;
  if (TutorialState().reach.claimQuestReward) TutorialState().reach.claimQuestReward(quest->second);
  TutorialPanel::SaveTutorialKey(TutorialKey::Tutorial_Reward);
}

// ---- the controller's session

enum class TutorialSessionKind { Message, Guide };

void TutorialLogAnalytics(std::string_view parameter, std::string_view key) {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::Tutorial),
                                     parameter, key);
}

void TutorialSessionDisplays(bool on) {
  if (TutorialState().reach.sessionDisplays) TutorialState().reach.sessionDisplays(on);
}

// Undoes what the session's start switched: tutorial mode goes off and the displays come back. The
// key is saved in between, so a later start with the same key is refused, apart from the keys
// SaveTutorialKey leaves out.
void TutorialEndTutorialSession(std::string_view key) {
  BeginnerGuideEvents::TutorialMode() = false;
  TutorialPanel::SaveTutorialKey(key);
  TutorialSessionDisplays(true);
}

std::int32_t TutorialPlayerLevel() { return PlayerData::LevelAndExp.Level(); }

// The common session of every entry point; true when the tutorial was shown. A start while another
// session prepares or a tutorial shows is refused, so the running one keeps its end action.
Task<bool> TutorialRunSession(std::string key, TutorialSessionKind kind, Ref<TutorialFocus> focus, TutorialController::Action follow,
                      std::int32_t waitMs) {
  TutorialRunState& s = TutorialState();
  // Both are needed: preparing covers the wait before the panel has its list, IsRunning the time
  // after.
  if (s.preparing || TutorialPanel::IsRunning()) {
    Debug::LogWarning("[TutorialController] " + key + " is not started: another tutorial is running");
    co_return false;
  }
  BeginnerGuideEvents::TutorialMode() = false;
  // Three reasons not to show it: the player skips tutorials, the level is past the limit, or the
  // key is already saved. All come before the analytics event and the overlay, so a refused start
  // leaves no trace on the screen.
  if (TutorialController::CheckSkipTutorial() || TutorialPanel::IsLevelExceed(TutorialPlayerLevel()) ||
      TutorialPanel::CheckTutorialFirstTime(key)) {
    co_return false;
  }
  TutorialLogAnalytics(CustomParameterNames::TutorialStart, key);
  BeginnerGuideEvents::TutorialMode() = true;
  TutorialSessionDisplays(false);
  s.preparing = true;
  // The clear overlay and the movement lock cover the wait, so that the player cannot walk off or
  // open something before the first step.
  DialogTown::Overlays().ShowClearOverlay();
  TutorialLockMovement(true);
  co_await lv::engine::Delay(std::chrono::milliseconds(waitMs));
  DialogTown::Overlays().HideClearOverlay();
  // Clears what an earlier tutorial left and raises the generation, so that its routines cannot
  // write into the new one.
  TutorialPanel::ResetCurrentData();
  TutorialLockMovement(false);
  // Has to be off before the panel is called: with missing step data the end action runs inside
  // that call, and a follow-up started there would be refused.
  s.preparing = false;
  // Saved before the guide is shown, so it counts as done even if the guide is broken off.
  // ShowTutorialGuide does not look at saved keys, so the guide still opens.
  if (key == TutorialKey::Quest_Done_Guide) TutorialPanel::SaveTutorialKey(key);
  if (key == TutorialKey::Workboard_Guide && s.reach.closeChat) s.reach.closeChat();
  // The end action, in order: leave tutorial mode and save the key, run the follow-up, log the
  // end, then run a guide check that was waiting. If the follow-up has begun another session by
  // then, that check queues itself again.
  TutorialPanel::Action end = [key, follow] {
    TutorialEndTutorialSession(key);
    if (follow) follow();
    TutorialLogAnalytics(CustomParameterNames::TutorialEnd, key);
    // Moved out and the field emptied before the call, because the check may store itself there
    // again.
    if (std::function<void()> pending = std::move(TutorialState().pendingGuideCheck)) {
      TutorialState().pendingGuideCheck = nullptr;
      pending();
    }
  };
  if (kind == TutorialSessionKind::Message) {
    // The focus is read after the wait, so an object that went meanwhile arrives as null and its
    // steps show without a focused element.
    TutorialPanel::ShowTutorialMessage(key, focus.Get(), std::move(end));
  } else {
    TutorialPanel::ShowTutorialGuide(key, std::move(end));
  }
  co_return true;
}

// A guide check while another tutorial prepares or shows waits for its end: a zone's guide that the
// player reaches during another guide's last step (the park's gate leads into the second park) is
// offered once that step is done. The latest such check is kept.
Task<bool> TutorialRunGuideCheck(std::string key, std::int32_t waitMs, TutorialController::Action follow) {
  TutorialRunState& s = TutorialState();
  if (s.preparing || TutorialPanel::IsRunning()) {
    Debug::Log("[TutorialController] " + key + " waits for the running tutorial");
    // Holds copies of the arguments, as this call ends now. The false below means not yet started;
    // the check may still run later.
    s.pendingGuideCheck = [key, waitMs, follow] { TutorialRunGuideCheck(key, waitMs, follow).Forget(); };
    co_return false;
  }
  const bool started = co_await TutorialRunSession(std::move(key), TutorialSessionKind::Guide, nullptr, std::move(follow), waitMs);
  co_return started;
}

}  // namespace

// ---- maps

const TutorialFocusObject* TutorialFocus::GetRectTransformByStep(std::int32_t step) const {
  // The first entry with the step wins, so a later duplicate is not used. Null means the step has
  // no element to focus.
  for (const TutorialFocusObject& entry : focusObjectList) {
    if (entry.step == step) return &entry;
  }
  return nullptr;
}

const TutorialGuideObject* TutorialGuide::GetGuideObjectById(std::string_view id) const {
  for (const TutorialGuideObject& entry : tutorialUiObjectList) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// ---- the controller

bool TutorialController::IsTutorialMode() { return BeginnerGuideEvents::TutorialMode(); }

Task<bool> TutorialController::CallTutorialMessage(std::string tutorialKey, TutorialFocus* tutorialFocus,
                                                   Action onTutorialSessionEnd) {
  // Wrapped before the first wait, so the raw pointer is not used after it.
  Ref<TutorialFocus> focus(tutorialFocus);
  const bool started = co_await TutorialRunSession(std::move(tutorialKey), TutorialSessionKind::Message, focus,
                                           std::move(onTutorialSessionEnd), delayTimeMillisec);
  co_return started;
}

Task<bool> TutorialController::CallTutorialGuide(std::string tutorialKey, Action onTutorialSessionEnd) {
  const bool started = co_await TutorialRunSession(std::move(tutorialKey), TutorialSessionKind::Guide, nullptr,
                                           std::move(onTutorialSessionEnd), delayTimeMillisec);
  co_return started;
}

// Breaks off without calling the end action, so no key is saved and no follow-up starts. A guide
// check that was waiting is dropped as well.
void TutorialController::ResetInitTutorial() {
  TutorialPanel::ResetCurrentData();
  BeginnerGuideEvents::TutorialMode() = false;
  TutorialState().preparing = false;
  TutorialState().pendingGuideCheck = nullptr;
}

Task<bool> TutorialController::CheckMall01GuideTutorial() {
  if (!CheckSkipTutorial()) {
    // Once the tutorial quest is rewarded, the quest guide has no more use and the park travel
    // guide is offered in its place. When tutorials are skipped, the quest guide is passed on all
    // the same and TutorialRunSession refuses it.
    const std::string questId(TutorialQuestId);
    const auto& rewarded = TutorialState().reach.questRewarded;
    if (rewarded && rewarded(questId)) {
      BeginnerGuideEvents::TutorialMode() = false;
      const bool started = co_await CheckParkTraveltGuideTutorial();
      co_return started;
    }
  }
  const bool started = co_await TutorialRunGuideCheck(std::string(TutorialKey::Quest_Guide), delayTimeMillisec, nullptr);
  co_return started;
}

Task<bool> TutorialController::CheckMyPark02GuideTutorial() {
  const bool started = co_await TutorialRunGuideCheck(std::string(TutorialKey::Mypark02_Guide), delayTimeMillisec, nullptr);
  co_return started;
}

Task<bool> TutorialController::CheckFishingGuideTutorial() {
  const bool started =
      co_await TutorialRunGuideCheck(std::string(TutorialKey::Minigame_Fishing_Guide), delayTimeMillisec, nullptr);
  co_return started;
}

Task<bool> TutorialController::CheckFinishQuestGuideTutorial() {
  // Runs from the end action, so the park travel guide follows directly on the finished quest
  // guide.
  Action follow = [] { CheckParkTraveltGuideTutorial().Forget(); };
  const bool started = co_await TutorialRunGuideCheck(std::string(TutorialKey::Quest_Done_Guide), 100, std::move(follow));
  co_return started;
}

Task<bool> TutorialController::CheckParkTraveltGuideTutorial() {
  const bool started = co_await TutorialRunGuideCheck(std::string(TutorialKey::Park_Travel_Guide), delayTimeMillisec, nullptr);
  co_return started;
}

Task<bool> TutorialController::CheckWorkingGuideTutorial() {
  // The work board guide closes the series: its end saves the key that CheckWorkboardTutorialDone
  // looks for.
  Action follow = [] { TutorialPanel::SaveTutorialKey(TutorialKey::All_Tutorial_Guide_Done); };
  const bool started =
      co_await TutorialRunGuideCheck(std::string(TutorialKey::Workboard_Guide), delayTimeMillisec, std::move(follow));
  co_return started;
}

void TutorialController::OnFinishTutorialQuest() { CheckParkTraveltGuideTutorial().Forget(); }

bool TutorialController::CheckWorkboardTutorialDone() {
  return TutorialPanel::CheckTutorialFirstTime(TutorialKey::All_Tutorial_Guide_Done);
}
bool TutorialController::CheckHasDoneFishingTutorial() {
  return TutorialPanel::CheckTutorialFirstTime(TutorialKey::Minigame_Fishing_Guide);
}
bool TutorialController::CheckHasDoneBuildTutorial() {
  return TutorialPanel::CheckTutorialFirstTime(TutorialKey::Build_Guide);
}
bool TutorialController::GetHoldWorkBoardForTutorial() { return TutorialPanel::IsHoldWorkBoard(); }

bool TutorialController::CheckSkipTutorial() {
  LocalSaveManager& save = TutorialLocalSave();
  // A store that is not initialized counts as not skipped and is not read.
  return save.IsInitialized() && save.LoadInt(SkipTutorialKey) == 1;
}

// ---- the panel

void TutorialPanel::SetReach(Reach reach) { TutorialState().reach = std::move(reach); }

void TutorialPanel::AddSlots(SlotList& list) {
  list.Add(
      "`TutorialPanel::SetReach` (the guide maps, the furniture, the player's guides, the movement lock, the session "
      "displays, the chat, the quests, the panel's place)",
      "dialog", "`TutorialPanel::SetReach(ClientTutorialReach());` (src/app)",
      [] { return static_cast<bool>(TutorialState().reach.mainGuide); }, [] { SetReach({}); });
  list.Add(
      "`BeginnerGuideEvents::SetTutorialDoor` (a screen's message tutorial by its key)", "town",
      "`BeginnerGuideEvents::SetTutorialDoor(...);` (src/app, over `TutorialPanel::ShowTutorialMessage`)",
      [] { return BeginnerGuideEvents::HasTutorialDoor(); }, [] { BeginnerGuideEvents::SetTutorialDoor({}); });
}

void TutorialPanel::ShowTutorialMessage(std::string_view key, TutorialFocus* tutorialFocus,
                                        Action onTutorialSessionEnd) {
  TutorialRunState& s = TutorialState();
  // The running tutorial keeps its list and its end action; the new one is turned away before
  // anything is changed.
  if (IsRunning()) {
    Debug::LogError("Tutorial is running");
    return;
  }
  if (CheckTutorialFirstTime(key)) return;
  const auto& steps = TutorialSteps();
  if (!steps.ContainsKey(key) || steps.At(std::string(key)).empty()) {
    Debug::LogError("Tutorial data not found");
    // A session that asked for it must still end, or its caller would wait for good.
    if (onTutorialSessionEnd) onTutorialSessionEnd();
    return;
  }
  s.shown.emplace_back(key);
  TutorialSetActive(true);
  // The two calls do not cancel out: the first also clears nextGuideButton, which a guided step
  // may have left on and the second does not touch.
  TutorialInactiveOverlay();
  TutorialActiveOverlay();
  TutorialSetCanvasSortingLayer();
  s.currentTutorialDatas = steps.At(std::string(key));
  s.currentTutorialStep = 1;
  s.currentTutorialFocus = tutorialFocus;
  s.onTutorialSessionEnd = std::move(onTutorialSessionEnd);
  ShowNextTutorialStep();
}

// Shows the message of the current step and raises the counter, or ends the tutorial when none is
// left. With 2 records the first two calls show steps 1 and 2, and the third finds 3 > 2 and ends.
void TutorialPanel::ShowNextTutorialStep() {
  TutorialRunState& s = TutorialState();
  TutorialDestroyFocusCanvas();
  if (!s.currentTutorialDatas) return;
  if (s.currentTutorialStep <= TutorialStepCount()) {
    const TutorialFocus* focus = s.currentTutorialFocus.Get();
    const TutorialFocusObject* entry = focus ? focus->GetRectTransformByStep(s.currentTutorialStep) : nullptr;
    if (entry != nullptr) {
      TutorialSetMessageBox(entry->tutorialPosition);
      if (GameObject* element = entry->rectTransform) {
        // A Canvas of its own with overridden sorting lifts the element out of its parent's
        // drawing order, so that it can stand out over the panel. It is remembered so that the
        // next step can remove it.
        auto* canvas = element->AddComponent<lv::engine::ui::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName(std::string(UiSortingLayer));
        canvas->SetSortingOrder(FocusedObjectSortingOrder);
        s.focusedCanvas = canvas;
        s.view.focused = element;
      }
    } else {
      TutorialSetMessageBox(TutorialPosition::Bottom);
    }
    const TutorialData* record = TutorialStepRecord(s.currentTutorialStep);
    if (record != nullptr) {
      s.tutorialData = *record;
      TutorialShowMessageText(*record);
    }
    ++s.currentTutorialStep;
    TutorialStartSkipTimer();
    return;
  }
  // The list goes first and the end action last, with the key saved between them, because the
  // action may start another tutorial that reads all of this. The raised generation stops a skip
  // timer that is still running.
  s.currentTutorialDatas.reset();
  s.currentTutorialFocus.Reset();
  SaveTutorialKey(s.currentTutorialKey);
  TutorialSetActive(false);
  TutorialInactiveOverlay();
  ++s.generation;
  TutorialRunEndAction();
}

// Does not look at the saved keys; that is left to the caller, as TutorialRunSession does.
void TutorialPanel::ShowTutorialGuide(std::string_view key, Action onTutorialSessionEnd) {
  TutorialRunState& s = TutorialState();
  if (IsRunning()) {
    Debug::LogError("Tutorial is running");
    return;
  }
  const auto& steps = TutorialSteps();
  if (!steps.ContainsKey(key) || steps.At(std::string(key)).empty()) {
    Debug::LogError("Tutorial data not found");
    if (onTutorialSessionEnd) onTutorialSessionEnd();
    return;
  }
  s.shown.emplace_back(key);
  TutorialSetActive(true);
  TutorialInactiveOverlay();
  s.view.messageBox = false;
  TutorialSetCanvasSortingLayer();
  s.currentTutorialDatas = steps.At(std::string(key));
  s.currentTutorialStep = 1;
  // Guided steps take their targets from guide maps or names, so a focus map from an earlier
  // message tutorial is let go.
  s.currentTutorialFocus.Reset();
  s.onTutorialSessionEnd = std::move(onTutorialSessionEnd);
  TutorialClaimTutorialProvideReward(key);
  TutorialStartGuideStep();
}

void TutorialPanel::NextTutorialGuideStep() {
  TutorialRunState& s = TutorialState();
  // Drops taps that come while a step is still being prepared, and late callbacks from a guide
  // panel after the tutorial ended.
  if (s.isTutorialProcessing || !s.currentTutorialDatas) return;
  // Time runs again and the old pointer is gone before the next step's routine begins its wait.
  if (s.isResetTimeScale) {
    lv::engine::Time::SetTimeScale(1);
    s.isResetTimeScale = false;
  }
  if (s.isForceResetUiGuide) {
    SceneNavigator::ResetGuideUi();
    s.isForceResetUiGuide = false;
  }
  TutorialStartGuideStep();
}

void TutorialPanel::CheckNextTutorialStep(std::string_view key) {
  if (IsProcessingTutorialKey(key)) ShowNextTutorialStep();
}

// Looks at the first record alone, so the records of one tutorial are expected to share their key.
bool TutorialPanel::IsProcessingTutorialKey(std::string_view key) {
  const auto& list = TutorialState().currentTutorialDatas;
  return list && !list->empty() && list->front().key == key;
}

// Stops the steps without touching the view or calling the end action. Coroutines still waiting
// see the new generation and quit.
void TutorialPanel::ResetCurrentData() {
  TutorialState().currentTutorialDatas.reset();
  TutorialState().isTutorialProcessing = false;
  ++TutorialState().generation;
}

// Takes down the picture only; the step list stays, so IsRunning does not change.
void TutorialPanel::Hide() {
  TutorialDestroyFocusCanvas();
  TutorialSetActive(false);
  TutorialInactiveOverlay();
}

const TutorialPanel::View& TutorialPanel::CurrentView() { return TutorialState().view; }

TutorialPanelCanvas* TutorialPanel::Canvas() { return TutorialState().panelCanvas.Get(); }

bool TutorialPanel::IsRunning() { return TutorialState().currentTutorialDatas.has_value(); }

// True means the key is already saved, in either store, so callers take true as a reason not to
// show the tutorial. The question also stores the key as currentTutorialKey.
bool TutorialPanel::CheckTutorialFirstTime(std::string_view key) {
  TutorialState().currentTutorialKey = std::string(key);
  if (TutorialRemoteSave().HasKey(key)) return true;
  LocalSaveManager& save = TutorialLocalSave();
  return save.IsInitialized() && save.HasKey(key);
}

void TutorialPanel::SaveTutorialKey(std::string_view key) {
  // These two keys are not saved at their own end but together with Quest_Done_Guide below. The
  // quest guide is therefore offered again until the quest is done.
  if (key.empty() || key == TutorialKey::Mall_Travel_Guide || key == TutorialKey::Quest_Guide) return;
  StorageSaveManager& save = TutorialRemoteSave();
  if (key == TutorialKey::Quest_Done_Guide) {
    save.Save(TutorialKey::Mall_Travel_Guide, true);
    save.Save(TutorialKey::Quest_Guide, true);
  }
  save.Save(key, true);
}

// Goes to the local store, while a finished tutorial goes to StorageSaveManager;
// CheckTutorialFirstTime accepts either.
void TutorialPanel::SkipTutorial(std::string_view key) { TutorialLocalSave().Save(key, 1); }

void TutorialPanel::SkipAllTutorial() {
  for (std::string_view key : TutorialKey::All) {
    // Left out, so skipping does not make the quest-done guide or the whole series count as
    // finished.
    if (key == TutorialKey::Quest_Done_Guide || key == TutorialKey::All_Tutorial_Guide_Done) continue;
    SkipTutorial(key);
  }
}

// Deletes from the local store alone. A key that SaveTutorialKey put into StorageSaveManager stays
// and still counts as done.
void TutorialPanel::ResetTutorial() {
  LocalSaveManager& store = TutorialLocalSave();
  for (std::string_view key : TutorialKey::All) store.DeleteKey(key);
}

bool TutorialPanel::IsHoldWorkBoard() { return TutorialState().isHoldWorkBoard; }

// The hold lasts from the step with the start id to the step with the end id; other ids leave it
// as it is.
void TutorialPanel::CheckTutorialWorkBoard(std::string_view messageId) {
  if (messageId == startWorkBoard) TutorialState().isHoldWorkBoard = true;
  if (messageId == endWorkBoard) TutorialState().isHoldWorkBoard = false;
}

const std::string& TutorialPanel::CurrentTutorialKey() { return TutorialState().currentTutorialKey; }

const std::vector<std::string>& TutorialPanel::ShownKeys() { return TutorialState().shown; }

void TutorialPanel::ResetForTests() {
  // Done before the state is replaced, since the flag and the reference to the focus canvas are
  // lost with it.
  if (TutorialState().isResetTimeScale) lv::engine::Time::SetTimeScale(1);
  TutorialDestroyFocusCanvas();
  // The number is carried on, not started from 0. A routine begun at 7 then meets 8 and quits,
  // while a count from 0 could come back to 7 and let it go on.
  const std::uint64_t generation = TutorialState().generation + 1;
  TutorialState() = TutorialRunState{};
  BeginnerGuideEvents::TutorialMode() = false;
  TutorialState().generation = generation;
}

}  // namespace Lumaville
