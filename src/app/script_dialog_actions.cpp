/*
 * Holds a conversation with an NPC through text commands, one step per call. TalkToNpc starts the
 * interaction and prints the first step; AnswerDialog presses next or taps a row and prints the
 * step that follows. Both wait in UntilNextStep, which uses the panel's setup count to tell a new
 * step from the one already on screen. No state is kept between calls, as the open panel is found
 * again through the navigator.
 */
#include "app/script_dialog_actions.hpp"

#include <optional>
#include <regex>

#include "dialog/npc_dialog.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/level/level_controller.hpp"
#include "world/npc_character.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;

// The conversation panel while it is the open node.
NpcDialog* OpenPanel() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  // The empty stack is ruled out before the current node is read, since there would be none.
  if (navigator == nullptr || navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::NpcDialog) {
    return nullptr;
  }
  // The cast gives null if the node's object is of another type, so callers need a single null
  // test.
  return dynamic_cast<NpcDialog*>(navigator->Record(Node::NpcDialog).nodeObject);
}

// The text without its markup tags.
std::string Plain(const std::string& text) {
  // Static, so the pattern is compiled once. "<b>Hi</b>" becomes "Hi".
  static const std::regex kTags("<[^>]*>");
  return std::regex_replace(text, kTags, "");
}

// Rows that cannot be tapped are joined into one line. Tappable ones are numbered from 1, and
// those numbers are what AnswerDialog takes.
void PrintPanel(const ScriptPrint& print, const NpcDialog& panel) {
  const auto& rows = panel.ShownRows();
  if (!panel.RowsTappable()) {
    std::string text;
    for (const auto& row : rows) text += (text.empty() ? "" : " ") + Plain(row.message);
    print("Dialog " + panel.ShownName() + ": " + text);
    return;
  }
  print("Dialog " + panel.ShownName() + ":");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string line = "  [" + std::to_string(i + 1) + "] " + Plain(rows[i].message);
    if (!rows[i].sprite.empty()) line += " (" + rows[i].sprite + ")";
    print(line);
  }
}

// Waits until the panel shows a step after `afterSetups` with input open, or closes; true when
// it shows one.
lv::engine::Task<std::optional<bool>> UntilNextStep(int afterSetups, bool closedCounts, std::chrono::seconds limit) {
  // An empty result means the time ran out; false is returned for a closed panel when closedCounts
  // is set, and otherwise a missing panel just means waiting on.
  const auto started = Clock::now();
  for (;;) {
    NpcDialog* panel = OpenPanel();
    if (panel != nullptr && panel->SetupCount() > afterSetups && panel->InteractionEnabled()) co_return true;
    if (panel == nullptr && closedCounts) co_return false;
    if (Clock::now() - started > limit) co_return std::nullopt;
    co_await lv::engine::NextFrame();
  }
}

}  // namespace

lv::engine::Task<void> TalkToNpc(ScriptPrint print, std::string npcId, std::chrono::seconds limit) {
  LevelController* level = LevelController::Current();
  NpcCharacter* found = nullptr;
  if (level != nullptr) {
    for (NpcCharacter* npc : level->RoomManager.NpcList) {
      if (npc != nullptr && npc->npcId() == npcId) found = npc;
    }
  }
  if (found == nullptr) {
    print("No NPC " + npcId + " here");
    co_return;
  }
  // The NPC may be gone after the wait below, so it is held by a Ref and tested before it is used
  // again.
  lv::engine::Ref<NpcCharacter> npc(found);
  if (!found->ExecuteNpcInteraction()) {
    print("The NPC " + npcId + " cannot be talked to now");
    co_return;
  }
  // With 0 the first step set up is enough, and a missing panel is not an end because the player
  // may still be walking. The walk gets a fixed 15 seconds; the fallback then has the full limit
  // for itself.
  std::optional<bool> shown = co_await UntilNextStep(0, false, std::chrono::seconds(15));
  if (!shown) {
    // The walk did not reach the NPC (its spot may stand inside the piece it stands on): the
    // conversation opens where the player stands.
    print("The walk did not reach " + npcId + "; talking from here");
    if (NpcCharacter* target = npc.Get()) target->OpenDialog();
    shown = co_await UntilNextStep(0, false, limit);
  }
  NpcDialog* panel = OpenPanel();
  if (!shown || panel == nullptr) {
    print("No conversation with " + npcId + " within " + std::to_string(limit.count()) + " seconds");
    co_return;
  }
  PrintPanel(print, *panel);
}

lv::engine::Task<void> AnswerDialog(ScriptPrint print, std::string answer, std::chrono::seconds limit) {
  NpcDialog* panel = OpenPanel();
  if (panel == nullptr) {
    print("No conversation is open");
    co_return;
  }
  // Read before the press, so that the step the press brings up counts as newer.
  const int setups = panel->SetupCount();
  bool tapped = false;
  if (answer == "next") {
    tapped = panel->PressNext();
  } else {
    int row = 0;
    try {
      row = std::stoi(answer);
    } catch (const std::exception&) {
      // std::stoi throws for text that is no number and for one out of range; both end as row 0,
      // which is refused below.
      row = 0;
    }
    // Printed rows start at 1 and TapRow at 0, so the answer "1" taps row 0.
    tapped = row >= 1 && panel->TapRow(row - 1);
  }
  if (!tapped) {
    print("Not an answer here: " + answer);
    co_return;
  }
  const std::optional<bool> shown = co_await UntilNextStep(setups, true, limit);
  if (!shown) {
    print("The conversation did not go on within " + std::to_string(limit.count()) + " seconds");
    co_return;
  }
  if (!*shown) {
    print("Dialog closed");
    co_return;
  }
  if (NpcDialog* next = OpenPanel()) PrintPanel(print, *next);
}

}  // namespace Lumaville
