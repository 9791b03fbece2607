/*
 * Reads and taps the tutorial panel, the UI guide and the guides attached to the player's
 * character. Every query takes the panel's current view afresh, because steps change between
 * frames. Waiting actions turn their limit into one deadline and yield a frame at a time until the
 * wanted state shows. Taps go through the drawn button when there is one and otherwise call the
 * panel's own step function, so the actions also work while nothing is drawn.
 */
#include "driver/script_tutorial_actions.hpp"

#include <cstdio>
#include <utility>

#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/module_controller.hpp"
#include "dialog/location_guide.hpp"
#include "dialog/object_guide.hpp"
#include "dialog/tutorial_controller.hpp"
#include "dialog/tutorial_panel_canvas.hpp"
#include "dialog/ui_guide_popup.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "player/local_save_manager.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "world/input/character_radar.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

using lv::engine::Task;
using TutorialClock = std::chrono::steady_clock;

// A step is on screen and waits for the player.
bool TutorialStepShown() {
  // A view can be marked as shown without its message box; it does not count as a step until both
  // are set.
  const TutorialPanel::View& view = TutorialPanel::CurrentView();
  return view.shown && view.messageBox;
}

// The next-message button must also be interactable, while the next-guide button counts as soon as
// it shows.
bool TutorialTappable() {
  const TutorialPanel::View& view = TutorialPanel::CurrentView();
  return TutorialStepShown() && ((view.nextTutorialButton && view.nextTutorialInteractable) || view.nextGuideButton);
}

// The guide of the player's character of that kind, while its mode is on.
template <class Guide>
Guide* PlayerGuideOf(bool on) {
  // The mode flag is checked before the character is looked up, so a guide component left on the
  // character is ignored while its mode is off. A missing controller or character also gives null.
  if (!on) return nullptr;
  MainGameController* controller = MainGameController::Instance();
  PlayerCharacter* me = controller ? controller->GetModuleController().CharacterManager().GetMainCharacter() : nullptr;
  return me ? me->gameObject()->GetComponent<Guide>() : nullptr;
}

// Where the running location or object guide points: " [leads to NAME at X, Z]", " [arrow over NAME]".
std::string PlayerGuideLine() {
  // The location guide is asked first; the object guide's arrow is named when no location target
  // exists. A target at x 12.34, z -5.0 reads " at 12.3, -5.0]".
  if (LocationGuide* guide = PlayerGuideOf<LocationGuide>(LocationGuide::IsLocationGuideMode);
      guide && guide->Target()) {
    const lv::engine::Vector3 at = guide->Target()->transform()->position();
    char place[64];
    std::snprintf(place, sizeof place, " at %.1f, %.1f]", static_cast<double>(at.x), static_cast<double>(at.z));
    std::string line = " [leads to " + guide->Target()->name() + place;
    CharacterRadar* radar = guide->player ? guide->player->radar.Get() : nullptr;
    BaseInteractableObject* nearest = radar ? radar->NearestInteractObject() : nullptr;
    if (nearest != nullptr) line += " [nearest " + nearest->gameObject()->name() + "]";
    return line;
  }
  if (ObjectGuide* guide = PlayerGuideOf<ObjectGuide>(ObjectGuide::IsObjectGuideMode()); guide && guide->Target()) {
    return " [arrow over " + guide->Target()->name() + "]";
  }
  return {};
}

std::string TutorialPanelLine() {
  const TutorialPanel::View& view = TutorialPanel::CurrentView();
  // Between two steps the tutorial runs with nothing on screen, which is told apart from no
  // tutorial at all.
  if (!TutorialStepShown()) return TutorialPanel::IsRunning() ? "Tutorial: the next step is coming" : "Tutorial: none";
  std::string line = "Tutorial " + view.key + " " + view.messageId + ": " + view.text;
  if (view.nextTutorialButton) line += " [next]";
  if (view.nextGuideButton) line += " [next guide]";
  if (UiGuidePopup::IsShown()) line += " [guide at " + UiGuidePopup::CurrentView().targetName + "]";
  if (view.focused != nullptr) line += " [focus " + view.focused->name() + "]";
  return line + PlayerGuideLine();
}

// The drawn button, when the panel is drawn and shows it.
lv::engine::ui::Button* TutorialDrawnButton(bool guide) {
  // Null tells the caller to use the panel's own step function: there is no canvas, or the button
  // is hidden or not interactable after the panel was refreshed.
  TutorialPanelCanvas* panel = TutorialPanel::Canvas();
  if (panel == nullptr) return nullptr;
  lv::engine::ui::Button* button = guide ? panel->nextGuideBtn.Get() : panel->nextTutorialBtn.Get();
  // The panel shows the view at the end of the frame: it is brought up to date first.
  panel->Present(TutorialPanel::CurrentView());
  return button != nullptr && button->gameObject()->activeInHierarchy() && button->interactable() ? button : nullptr;
}

}  // namespace

void TapTutorialNext() {
  if (lv::engine::ui::Button* button = TutorialDrawnButton(false)) {
    button->onClick.Invoke();
  } else {
    TutorialPanel::ShowNextTutorialStep();
  }
}

void TapTutorialNextGuide() {
  if (lv::engine::ui::Button* button = TutorialDrawnButton(true)) {
    button->onClick.Invoke();
  } else {
    TutorialPanel::NextTutorialGuideStep();
  }
}

std::string TapGuidedPiece() {
  ObjectGuide* guide = PlayerGuideOf<ObjectGuide>(ObjectGuide::IsObjectGuideMode());
  lv::engine::GameObject* target = guide ? guide->Target() : nullptr;
  auto* piece = target ? target->GetComponent<BaseFurnitureObject>() : nullptr;
  if (piece == nullptr) return {};
  // The name is copied before the interaction runs, so the result does not depend on the piece
  // still being there afterwards.
  const std::string name = target->name();
  piece->ExecuteInteraction();
  return name;
}

Task<void> RunTutorialAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const auto until = TutorialClock::now() + limit;
  const std::string what = words.size() >= 2 ? words[1] : std::string();
  if (what.empty()) {
    print(TutorialPanelLine());
    co_return;
  }
  if (what == "skip") {
    LocalSaveManager::Instance().Save(TutorialController::SkipTutorialKey, 1);
    print("Tutorial: skipped from now on");
    co_return;
  }
  if (what == "wait") {
    std::string key;
    // Keys may contain spaces, so the remaining words are joined again: "tutorial wait Player
    // Status" waits for the key "Player Status". Without a key the first step shown is enough.
    for (std::size_t i = 2; i < words.size(); ++i) key += (key.empty() ? "" : " ") + words[i];
    while (TutorialClock::now() < until && !(TutorialStepShown() && (key.empty() || TutorialPanel::CurrentView().key == key))) {
      co_await lv::engine::NextFrame();
    }
    print(TutorialStepShown() ? TutorialPanelLine() : "Tutorial: no step showed" + (key.empty() ? std::string() : " of " + key));
    co_return;
  }
  if (what != "next") {
    print("A tutorial action is tutorial, tutorial wait [KEY], tutorial next or tutorial skip");
    co_return;
  }
  while (TutorialClock::now() < until && !TutorialTappable()) co_await lv::engine::NextFrame();
  if (!TutorialTappable()) {
    print("Tutorial: nothing to tap");
    co_return;
  }
  const TutorialPanel::View& view = TutorialPanel::CurrentView();
  // A copy, because the view changes as the tutorial moves on and the loop below compares the new
  // message id with this one.
  const std::string before = view.messageId;
  // When both buttons show, the next-message button wins if it is interactable; this matches the
  // order in `TutorialTappable`.
  if (view.nextTutorialButton && view.nextTutorialInteractable) {
    TapTutorialNext();
  } else {
    TapTutorialNextGuide();
  }
  // The next step, or the end of the tutorial.
  while (TutorialClock::now() < until && TutorialPanel::IsRunning() &&
         !(TutorialStepShown() && TutorialPanel::CurrentView().messageId != before)) {
    co_await lv::engine::NextFrame();
  }
  // Reached on a new step, at the end of the tutorial or at the deadline; in the last case the
  // line shows whatever the panel holds then.
  print(TutorialPanel::IsRunning() ? TutorialPanelLine() : "Tutorial: ended");
}

Task<void> RunGuideAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const auto until = TutorialClock::now() + limit;
  if (words.size() != 2 || words[1] != "tap") {
    print("A guide action is guide tap");
    co_return;
  }
  while (TutorialClock::now() < until && !UiGuidePopup::IsShown() && !ObjectGuide::IsObjectGuideMode()) {
    co_await lv::engine::NextFrame();
  }
  // A UI guide popup takes precedence. The object guide's piece is tapped when no popup shows, and
  // an empty name covers both a timeout and an arrow without furniture.
  if (!UiGuidePopup::IsShown()) {
    const std::string piece = TapGuidedPiece();
    print(piece.empty() ? "Guide: nothing to tap" : "Guide tapped " + piece);
    co_return;
  }
  lv::engine::GameObject* target = UiGuidePopup::Target();
  if (!UiGuidePopup::IsShown() || target == nullptr) {
    print("Guide: nothing to tap");
    co_return;
  }
  const std::string name = target->name();
  lv::engine::ui::Button* button = target->GetComponent<lv::engine::ui::Button>();
  // The guide may point at a container, so its children are searched when the target has no button
  // itself. If none is found, the click is handed to the popup.
  if (button == nullptr) button = target->GetComponentInChildren<lv::engine::ui::Button>(true);
  if (button != nullptr) {
    button->onClick.Invoke();
  } else {
    UiGuidePopup::ClickButton();
  }
  print("Guide tapped " + name);
}

}  // namespace Lumaville
