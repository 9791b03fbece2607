/*
 * Opens the manual through its HUD button, and on request taps one topic's row, then reports
 * titles, counts and the picture shown. RunManualAction sets one deadline that all its waits
 * share: for the panel and its rows, for the first picture and for the tapped topic's picture. The
 * panel is held in a Ref and tested again after each wait, because the screen may close in
 * between.
 */
#include "driver/script_manual_actions.hpp"

#include <utility>

#include "app/hud/handle_navigator_button.hpp"
#include "app/hud/ui_main_game.hpp"
#include "dialog/manual/manual_panel.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {
namespace script_manual {

using ManualClock = std::chrono::steady_clock;

// Null unless the manual is the top screen, so a manual covered by another node counts as not
// open.
ManualPanel* OpenManualPanel() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || navigator->IsStackEmpty()) return nullptr;
  if (navigator->GetCurrentNode().node != Node::Manual) return nullptr;
  return navigator->GetCurrentNode().GetSceneRootComponent<ManualPanel>();
}

// An empty string stands for a missing row or label, so callers can print the result without a
// check.
std::string TitleOf(ManualPanel& panel, ManualType type) {
  const auto row = panel.manualNodes.find(type);
  if (row == panel.manualNodes.end() || !row->second || !row->second->valueText) return std::string();
  return row->second->valueText->text();
}

std::string PictureOf(ManualPanel& panel) {
  if (!panel.manualImage) return "no picture";
  const std::string& sprite = panel.manualImage->sprite();
  return sprite.empty() ? std::string("no picture") : "picture " + sprite + " shown";
}

// Waits for the picture of the current topic (the dimming overlay is down once it is set).
lv::engine::Task<void> WaitPicture(lv::engine::Ref<ManualPanel> panel, ManualClock::time_point until) {
  // Returns at once for manual000, where no topic is awaited. It gives no result: on a timeout or
  // a closed panel it simply ends, so callers test the panel themselves and PictureOf tells what
  // is there.
  while (ManualClock::now() < until && panel && panel->currentShowManualType != ManualType::manual000 &&
         (NavigatorState::IsAlphaOverlayShown() ||
          !(panel->manualImage && panel->manualImage->gameObject()->activeSelf()))) {
    co_await lv::engine::NextFrame();
  }
}

}  // namespace script_manual
}  // namespace

lv::engine::Task<void> RunManualAction(ScriptPrint print, std::string topic, std::chrono::seconds limit) {
  using script_manual::ManualClock;
  const auto until = ManualClock::now() + limit;
  if (script_manual::OpenManualPanel() == nullptr) {
    UiMainGame* hud = UiMainGame::Current();
    lv::engine::GameObject* buttonObject =
        hud != nullptr ? hud->HandleNavigatorButtons().GetFirstButtonObjectByNode(Node::Manual) : nullptr;
    auto* button = buttonObject != nullptr ? buttonObject->GetComponent<lv::engine::ui::Button>() : nullptr;
    // activeInHierarchy also takes in the parents, so a button inside a hidden part of the HUD is
    // not pressed.
    if (button == nullptr || !buttonObject->activeInHierarchy()) {
      print("The HUD shows no manual button");
      co_return;
    }
    button->onClick.Invoke();
  }
  // The scene fills its rows once it has started.
  while (ManualClock::now() < until &&
         (script_manual::OpenManualPanel() == nullptr || script_manual::OpenManualPanel()->manualNodes.empty())) {
    co_await lv::engine::NextFrame();
  }
  lv::engine::Ref<ManualPanel> panel(script_manual::OpenManualPanel());
  // Reached on timeout too. Only a missing panel fails here; one that is open but still without
  // rows goes on and is reported with 0 rows.
  if (!panel) {
    print("The manual did not open within " + std::to_string(limit.count()) + " seconds");
    co_return;
  }
  co_await script_manual::WaitPicture(panel, until);
  if (!panel) co_return;
  if (topic.empty()) {
    const ManualType current = panel->currentShowManualType;
    print("Manual opened at " + std::string(ManualTypeName(current)) + " (" + script_manual::TitleOf(*panel, current) +
          "): " + std::to_string(panel->manualNodes.size()) + " rows, " +
          std::to_string(ManualPanel::SkipOnClickManualTypes.size()) + " headings, " +
          std::to_string(panel->newManualType.size()) + " unseen, " + script_manual::PictureOf(*panel));
    co_return;
  }
  ManualType type = ManualType::manual000;
  // A word that is no manual type and a type without a row both end up as end(), and so share one
  // message.
  const auto row = TryParseManualType(topic, type) ? panel->manualNodes.find(type) : panel->manualNodes.end();
  if (row == panel->manualNodes.end() || !row->second || !row->second->button) {
    print("The manual has no row " + topic);
    co_return;
  }
  // Read before the click, since opening the topic may change the dot.
  const bool wasUnseen = row->second->IsNotiShown();
  row->second->button->onClick.Invoke();
  // The click must switch the topic before it returns. A row whose topic is already the current
  // one passes this test as well and is reported as opened.
  if (panel->currentShowManualType != type) {
    print("Manual row " + topic + " (" + script_manual::TitleOf(*panel, type) + ") is a heading: nothing opened");
    co_return;
  }
  co_await script_manual::WaitPicture(panel, until);
  if (!panel) co_return;
  // The title is looked up anew instead of through the row iterator, which may not have survived
  // the wait. The unseen count is the one after the tap.
  print("Manual topic " + topic + " (" + script_manual::TitleOf(*panel, type) + "): " + script_manual::PictureOf(*panel) +
        (wasUnseen ? ", its dot cleared" : ", seen before") + ", " + std::to_string(panel->newManualType.size()) +
        " unseen");
}

}  // namespace Lumaville
