/*
 * Drives conversations, the relationship screen, the quest tracker and quest screen, cutscenes and
 * the gift screen for the answer script, and prints what they show. A command acts through the
 * screen's own handlers, then polls once per frame until the expected change appears or its time
 * runs out. Screen pointers are looked up again after a wait, because a screen may close while the
 * coroutine is suspended; the lookup helpers return null unless their screen is open and ready.
 * Conversation steps are told apart by the panel's setup count, which UntilNextStep compares with
 * a count taken earlier. Handing in a quest ends in that same wait.
 */
#include "driver/script_dialog_actions.hpp"
#include "driver/script_bag_actions.hpp"

#include <algorithm>
#include <any>
#include <optional>
#include <regex>
#include <string_view>
#include <vector>

#include "base/format.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/npc_records.hpp"
#include "dialog/cutscene/cutscene_asset.hpp"
#include "dialog/cutscene/cutscene_manager.hpp"
#include "dialog/npc_dialog.hpp"
#include "engine/timeline/timeline.hpp"
#include "dialog/relationship/npc_relationship.hpp"
#include "dialog/relationship/relationship.hpp"
#include "app/hud/ui_main_game.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "quest/quest_manager.hpp"
#include "quest/ui/quest_float_panel.hpp"
#include "quest/ui/quest_panel.hpp"
#include "ui_state/navigator_state.hpp"
#include "engine/ui/text.hpp"
#include "player/player_data.hpp"
#include "inventory/gift_panel.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/widgets/menu_button.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/level/level_controller.hpp"
#include "world/npc_character.hpp"
#include "world/level/level_room.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;

// The conversation panel while it is the open node.
NpcDialog* OpenPanel() {
  // The stack is tested for emptiness before its current node is read, and a conversation covered
  // by another node counts as not open.
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::NpcDialog) {
    return nullptr;
  }
  return dynamic_cast<NpcDialog*>(navigator->Record(Node::NpcDialog).nodeObject);
}

// The text without its markup tags.
std::string Plain(const std::string& text) {
  // Static, so the expression is compiled once, on the first call. The match stops at the first
  // ">", so "<b>Hi</b>" becomes "Hi" rather than nothing; a "<" with no ">" after it stays.
  static const std::regex kTags("<[^>]*>");
  return std::regex_replace(text, kTags, "");
}

// Rows that cannot be tapped are joined into one line of speech. Tappable ones are numbered from
// 1, the numbers AnswerDialog takes.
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
  // There are three outcomes: true for a new step, false for a closed panel, and an empty optional
  // for the timeout. Callers waiting for a conversation that has yet to open pass closedCounts as
  // false, or the missing panel would end the wait on the first pass.
  const auto started = Clock::now();
  for (;;) {
    NpcDialog* panel = OpenPanel();
    // With afterSetups 3, the step counted as 4 ends the wait, but not before its input is open,
    // so that the script's next answer meets a panel ready for it. This test precedes the limit,
    // so a step arriving on the last frame still counts.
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
    for (NpcCharacter* npc : level->Room().Npcs()) {
      if (npc != nullptr && npc->npcId() == npcId) found = npc;
    }
  }
  if (found == nullptr) {
    print("No NPC " + npcId + " here");
    co_return;
  }
  // The walk takes many frames and the NPC may leave the room meanwhile; the Ref is asked again
  // before the fallback uses it.
  lv::engine::Ref<NpcCharacter> npc(found);
  if (!found->ExecuteNpcInteraction()) {
    print("The NPC " + npcId + " cannot be talked to now");
    co_return;
  }
  // The walk has a fixed 15 seconds, apart from the script's limit. The fallback below then gets
  // the full limit, so with a limit of 30 the command may take about 45 seconds.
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
  // Read before the tap: if the tap sets up the next step at once, a count read afterwards would
  // already include it and the wait would look for one step too many.
  const int setups = panel->SetupCount();
  bool tapped = false;
  if (answer == "next") {
    tapped = panel->PressNext();
  } else {
    int row = 0;
    try {
      // stoi reads leading digits, so "2x" is taken as 2. Text without a number, or a number too
      // large, throws and becomes 0, which is refused below.
      row = std::stoi(answer);
    } catch (const std::exception&) {
      row = 0;
    }
    // The script counts rows from 1 and the panel from 0. Row 0 and negative rows stop here,
    // without reaching TapRow.
    tapped = row >= 1 && panel->TapRow(row - 1);
  }
  if (!tapped) {
    print("Not an answer here: " + answer);
    co_return;
  }
  // A closed panel is a normal end here, as the last answer closes the conversation. The empty
  // optional has to be ruled out before *shown is read.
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


lv::engine::Task<void> ShowRelationship(ScriptPrint print, std::string npcId, std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    print("No relationship screen here");
    co_return;
  }
  navigator->GoToNode(Node::NPCRelationship, nullptr, false, true);
  const auto started = Clock::now();
  // Includes the cast to the screen's type, so the same cast after the loop finds a screen;
  // nothing suspends between the last check and that cast.
  const auto shown = [] {
    SceneNavigator* now = SceneNavigator::Instance();
    return now != nullptr && !now->IsStackEmpty() && now->GetCurrentNode().node == Node::NPCRelationship &&
           dynamic_cast<NPCRelationship*>(now->Record(Node::NPCRelationship).nodeObject) != nullptr;
  };
  while (!shown()) {
    if (Clock::now() - started > limit) {
      print("The relationship screen did not open within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  auto* screen = dynamic_cast<NPCRelationship*>(navigator->Record(Node::NPCRelationship).nodeObject);
  std::string pages;
  for (const std::string& id : screen->PageIds()) pages += (pages.empty() ? "" : ", ") + id;
  print("Relationship pages: " + pages);
  // An empty id stays on the page the screen opened with.
  if (!npcId.empty()) {
    if (screen->Find(npcId) == nullptr) print("No NPC " + npcId + " in relation");
    screen->SetupPage(npcId);
  }
  const NPCRelationship::NpcDefineData* entry = screen->Find(screen->currentPageId());
  if (entry != nullptr && entry->npcData) {
    const std::string name = screen->npcName ? screen->npcName->text() : screen->currentPageId();
    const std::string points = screen->relationshipPointText ? screen->relationshipPointText->text() : "";
    const NpcDataContainer& npcs = GameDatabase::Instance().NpcDataContainer();
    const std::string& relationId = entry->npcData->relationshipId;
    std::string ladder;
    const std::int32_t max = npcs.GetMaxRelationShipPoint(relationId);
    std::int32_t last = -1;
    // The steps are found by asking for the data at each point from 0 to the maximum and keeping a
    // result when its starting point changes. With steps at 0 and 100 and a maximum of 150, points
    // 0 to 99 give the first step once and 100 to 150 the second. Starting last at -1 lets the
    // step at 0 through.
    for (std::int32_t point = 0; point <= max; ++point) {
      // Each step once, at the points it starts from, with its reward.
      const auto data = npcs.GetCurrentRelationshipData(relationId, point);
      if (!data || data->point == last) continue;
      last = data->point;
      ladder += (ladder.empty() ? "" : ", ") + std::to_string(data->point) +
                (data->rewardId.empty() ? "" : " (" + data->rewardId + " x" + std::to_string(data->rewardAmount) + ")");
    }
    print("Relationship " + name + ": " + points + (Relationship::ShouldRequestDailyReward(relationId) ? ", a step to claim" : "") +
          "; steps " + ladder);
  }
  // Undoes the GoToNode above, also when the page had no data to print.
  navigator->Back();
}

namespace {

// The tracker of the HUD once it has started and no slide runs; null without one.
QuestFloatPanel* ReadyTracker() {
  // A missing HUD, a missing tracker and one not yet initialized all give null, so the caller can
  // start polling before the HUD exists.
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr || !hud->questFloat || !hud->questFloat->isInitialize) return nullptr;
  return hud->questFloat.get();
}

// Declared ahead because the tracker's tap prints the quest screen it opens. The bodies stand in a
// later unnamed namespace, which is the same one within this source file.
QuestPanel* ShownQuestScreen();
void PrintQuestScreen(const ScriptPrint& print, const QuestPanel& screen);

void PrintTracker(const ScriptPrint& print, const QuestFloatPanel& tracker) {
  print(std::string("Quest tracker: ") + VisibleStateName(tracker.State()));
  // A hidden tracker prints its state alone; otherwise rows are numbered from 1, as "tap" takes
  // them.
  if (tracker.IsHiding()) return;
  int index = 0;
  for (QuestFloatItem* row : tracker.Rows()) {
    ++index;
    std::string line = "[" + std::to_string(index) + "] " + (row->titleText ? row->titleText->text() : "");
    if (row->amountText && !row->amountText->text().empty()) line += " " + row->amountText->text();
    if (row->questIcon) line += " " + row->questIcon->sprite();
    if (row->logText) line += ": " + row->logText->text();
    print(line);
  }
}

}  // namespace

lv::engine::Task<void> UseQuestTracker(ScriptPrint print, std::string what, int row, std::chrono::seconds limit) {
  // One clock for the whole command: time spent waiting for the tracker is taken from what a tap
  // has left for its quest screen.
  const auto started = Clock::now();
  while (ReadyTracker() == nullptr) {
    if (Clock::now() - started > limit) {
      print("No quest tracker within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  // The tracker shows a quest taken a moment ago once its checks have run.
  co_await lv::engine::DelayFrame(2);
  QuestFloatPanel* tracker = ReadyTracker();
  if (tracker == nullptr) co_return;
  if (what == "swap") {
    if (tracker->IsHiding()) {
      print("The quest tracker is hidden");
      co_return;
    }
    tracker->swapButton->onClick.Invoke();
    co_await lv::engine::Delay(std::chrono::milliseconds(300));
    if (QuestFloatPanel* now = ReadyTracker()) PrintTracker(print, *now);
    co_return;
  }
  if (what == "tap") {
    const std::vector<QuestFloatItem*> rows = tracker->Rows();
    if (tracker->IsHiding() || row < 1 || static_cast<std::size_t>(row) > rows.size()) {
      print("No row " + std::to_string(row) + " in the quest tracker");
      co_return;
    }
    SceneNavigator* navigator = SceneNavigator::Instance();
    // The depth of the node stack before the tap. If it is the same five frames later, the tap is
    // reported as having opened nothing; going from 1 to 2, for example, counts as opened.
    const std::size_t depth = navigator != nullptr ? navigator->GetNodeStack().size() : 0;
    rows[static_cast<std::size_t>(row - 1)]->Tap();
    co_await lv::engine::DelayFrame(5);
    navigator = SceneNavigator::Instance();
    if (navigator == nullptr || navigator->GetNodeStack().size() == depth) {
      print("The quest tracker's row opened nothing");
      co_return;
    }
    print(std::string("Quest tracker opened ") + std::string(NodeName(navigator->GetCurrentNode().node)));
    // The screen as it shows the tapped quest: its tab and rows, the row it was opened on.
    while (ShownQuestScreen() == nullptr || !ShownQuestScreen()->IsQuestMode) {
      // Ends without a further line, since the opened node has been printed already. This is also
      // where a tap that opened some other node than the quest screen ends.
      if (Clock::now() - started > limit) co_return;
      co_await lv::engine::NextFrame();
    }
    QuestPanel* screen = ShownQuestScreen();
    PrintQuestScreen(print, *screen);
    // The focus index counts from 0 and is negative without a focused row, so index 2 prints as
    // row 3.
    if (screen->FocusIndex() >= 0) print("Quest screen on row " + std::to_string(screen->FocusIndex() + 1));
    co_return;
  }
  PrintTracker(print, *tracker);
}

namespace {

// The quest screen while it is the open node with its module built.
QuestPanel* ShownQuestScreen() {
  // A quest node on top whose panel is not active yet also gives null, which keeps the polling
  // callers waiting.
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::Quest) return nullptr;
  auto* screen = dynamic_cast<QuestPanel*>(navigator->Record(Node::Quest).nodeObject);
  return screen != nullptr && screen->IsPanelActive ? screen : nullptr;
}

void PrintQuestScreen(const ScriptPrint& print, const QuestPanel& screen) {
  std::string tabs = "Quest tabs:";
  for (std::size_t i = 0; i < screen.TabTypes().size(); ++i) {
    const std::uint32_t type = screen.TabTypes()[i];
    // Types count from 1 and the texts from 0: type 1 reads texts[0]. Type 0, or one past the end,
    // prints "?" instead of reading outside the table.
    tabs += (i == 0 ? " " : ", ") +
            std::string(type >= 1 && type <= QuestType::texts.size() ? QuestType::texts[type - 1] : std::string_view("?"));
    // The dots are checked against their own size, as that list may be shorter than the list of
    // tabs. A star marks a tab with a dot.
    if (i < screen.TabDots().size() && screen.TabDots()[i]) tabs += "*";
    if (type == screen.SelectedCategory) tabs += " (shown)";
  }
  if (screen.TabTypes().empty()) tabs += " none";
  print(tabs);
  int index = 0;
  for (const QuestPanel::Row& row : screen.Rows()) {
    print("[" + std::to_string(++index) + "] " + row.title + " " + row.icon + ": " + Plain(row.log));
  }
}

}  // namespace

lv::engine::Task<void> UseQuestScreen(ScriptPrint print, std::string what, int row, std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  if (ShownQuestScreen() == nullptr) {
    // Opened on the first running quest, as the tracker's first row opens it.
    std::vector<std::shared_ptr<QuestMasterData>> masters;
    std::vector<std::shared_ptr<QuestData>> datas;
    // Fills both lists; the first master's id is what the screen is opened on, so an empty list
    // ends the command. A quest screen that is already open is used as it stands.
    QuestManager::Instance().GetActiveQuestsProgress(masters, datas);
    if (masters.empty()) {
      print("No running quest");
      co_return;
    }
    navigator->GoTo(Node::Quest, OpenNodeParameters{std::any(masters.front()->id)});
  }
  const auto started = Clock::now();
  while (ShownQuestScreen() == nullptr || !ShownQuestScreen()->IsQuestMode) {
    if (Clock::now() - started > limit) {
      print("No quest screen within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  QuestPanel* screen = ShownQuestScreen();
  if (what != "row") {
    PrintQuestScreen(print, *screen);
    co_return;
  }
  if (row < 1 || static_cast<std::size_t>(row) > screen->Rows().size()) {
    print("No row " + std::to_string(row) + " on the quest screen");
    co_return;
  }
  // A copy, not a reference: the screen may rebuild its rows after the click, while uid, title and
  // status are still needed below.
  const QuestPanel::Row chosen = screen->Rows()[static_cast<std::size_t>(row - 1)];
  // One handler serves both cases. The status copied before the click decides what to wait for: a
  // conversation for a completed quest, the cancel confirmation for the others.
  screen->OnClickAcceptOrCancel(chosen.uid);
  if (chosen.status == QuestStatus::Completed) {
    // Handed in at its NPC: the conversation opens on the quest's lines.
    const std::optional<bool> shown = co_await UntilNextStep(0, false, limit);
    NpcDialog* panel = OpenPanel();
    if (!shown || panel == nullptr) {
      print("No conversation for " + chosen.title + " within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    PrintPanel(print, *panel);
    co_return;
  }
  // The cancel confirmation, accepted; the world decides.
  if (!NavigatorState::ConfirmPopup()) {
    print("No cancel confirmation for " + chosen.title);
    co_return;
  }
  const auto asked = Clock::now();
  for (;;) {
    QuestPanel* now = ShownQuestScreen();
    if (now == nullptr) co_return;
    // The row is matched by uid, since its place in the list may change. Its absence is tested
    // first, so a cancel that went through is not mistaken for a refusal when the popup and block
    // panel are gone too.
    const bool listed = std::any_of(now->Rows().begin(), now->Rows().end(),
                                    [&chosen](const QuestPanel::Row& r) { return r.uid == chosen.uid; });
    if (!listed) {
      print("Quest " + chosen.title + " cancelled");
      break;
    }
    // The row is still listed, yet the cancel popup is over and the block panel is off: the
    // request has ended without removing the quest.
    if (!now->IsCancelingPopup && now->blockPanel && !now->blockPanel->activeSelf()) {
      print("Quest " + chosen.title + " not cancelled by the world");
      break;
    }
    if (Clock::now() - asked > limit) {
      print("No answer to the cancel of " + chosen.title + " within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  if (QuestPanel* now = ShownQuestScreen()) PrintQuestScreen(print, *now);
}

lv::engine::Task<void> WatchCutscene(ScriptPrint print, std::string what, std::chrono::seconds limit) {
  const auto started = Clock::now();
  CutsceneManager* cutscenes = CutsceneManager::Current();
  if (cutscenes == nullptr) {
    print("No cutscene module here");
    co_return;
  }
  // Runs that ended before this command do not count. If 2 had ended, "end" waits until the count
  // differs from 2 and nothing is playing, so a cutscene that follows directly is waited for as
  // well.
  const int endedBefore = cutscenes->RunsEnded();
  if (what == "end") {
    while (cutscenes == CutsceneManager::Current() && (cutscenes->IsPlaying() || cutscenes->RunsEnded() == endedBefore)) {
      if (Clock::now() - started > limit) {
        print("No cutscene ended within " + std::to_string(limit.count()) + " seconds");
        co_return;
      }
      co_await lv::engine::NextFrame();
      cutscenes = CutsceneManager::Current();
      if (cutscenes == nullptr) co_return;
    }
    const double end = cutscenes->LastPlayEnd();
    print(lv::Format("Cutscene ended: {0} at {1:F1} s", cutscenes->LastAssetId(), end));
    co_return;
  }
  while (!cutscenes->IsPlaying()) {
    if (Clock::now() - started > limit) {
      print("No cutscene played within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    // The manager may be replaced or go away during the frame, so it is fetched again before the
    // loop reads it.
    co_await lv::engine::NextFrame();
    cutscenes = CutsceneManager::Current();
    if (cutscenes == nullptr) co_return;
  }
  std::string ids;
  if (CutsceneAsset* asset = cutscenes->ActiveCutsceneAsset()) {
    for (const auto& [id, binding] : asset->BindingCharacters) ids += (ids.empty() ? "" : ", ") + id;
  }
  // Stays 0 without an active director, which prints as 0.0 s; a cutscene without bound characters
  // prints "nobody".
  double duration = 0;
  if (lv::engine::timeline::PlayableDirector* director = cutscenes->ActiveScene()) duration = director->duration();
  print(lv::Format("Cutscene playing: {0} {1} ({2:F1} s) with {3}", cutscenes->LastAssetId(), cutscenes->LastSceneId(),
                   duration, ids.empty() ? std::string("nobody") : ids));
}

namespace {

// The gift screen while it is open and set up; null without one.
GiftPanel* OpenGiftScreen() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::Gift) return nullptr;
  auto* screen = dynamic_cast<GiftPanel*>(navigator->Record(Node::Gift).nodeObject);
  return screen != nullptr && screen->IsInit() ? screen : nullptr;
}

std::string GiftScreenLine(GiftPanel& screen) {
  std::string items;
  for (const UsableItemButtonDataPtr& data : screen.ShownItems()) {
    if (!data) continue;
    // An entry without an item instance is still listed, as x0.
    items += (items.empty() ? "" : ", ") + data->ItemId + " x" + std::to_string(data->ItemInstance ? data->ItemInstance->amount : 0);
  }
  // The points text counts only while its bar is active; with the bar hidden the line says "none",
  // whatever the text holds.
  const bool points = screen.npcRelationshipObject && screen.npcRelationshipObject->activeSelf();
  return "Gift screen " + (screen.headerText ? screen.headerText->text() : std::string()) + ": points " +
         (points && screen.relationshipPointText ? screen.relationshipPointText->text() : std::string("none")) + "; offered " +
         (items.empty() ? std::string("nothing") : items);
}

}  // namespace

lv::engine::Task<void> UseGiftScreen(ScriptPrint print, std::string itemId, std::int32_t amount, std::chrono::seconds limit) {
  // Covers the whole command, from waiting for the screen to the answer to the gift.
  const auto started = Clock::now();
  while (OpenGiftScreen() == nullptr) {
    if (Clock::now() - started > limit) {
      print("No gift screen within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  // The points bar is fetched a moment after the screen opens.
  co_await lv::engine::DelayFrame(3);
  GiftPanel* screen = OpenGiftScreen();
  if (screen == nullptr) co_return;
  if (itemId.empty()) {
    print(GiftScreenLine(*screen));
    co_return;
  }
  if (!SelectBagItem(*screen, itemId)) {
    print("The gift screen offers no " + itemId);
    print(GiftScreenLine(*screen));
    co_return;
  }
  // Both values are taken before the confirm button is pressed, as the loop recognizes the answer
  // by a change in either. Two gifts may give the same difference text, in which case the moved
  // points still show it.
  const std::string before = screen->LastDiffText();
  const std::int64_t pointsBefore = screen->PreviousPoint();
  if (screen->confirmButton) screen->confirmButton->onClick.Invoke();
  // The amount slider, then the world's answer: the bar's points move (or the screen goes).
  bool slid = false;
  for (;;) {
    // Tested at the top of each pass, so neither a popup that keeps returning nor a slider that
    // does not appear can hold the loop past the limit.
    if (Clock::now() - started > limit) {
      print("The gift of " + itemId + " did not end within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    GiftPanel* now = OpenGiftScreen();
    if (now == nullptr) co_return;
    // slid lets the slider be set and confirmed once, even if it is still shown on later frames.
    // It also keeps a change of points from ending the loop before an amount has been confirmed.
    if (UISlideValuePopup* slider = ShownAmountSlider(); slider != nullptr && !slid) {
      slid = true;
      // The slider takes a difference, not a target: standing at 1 with 5 wanted, it is given 4.
      slider->AddValueAmount(amount - slider->Amount());
      slider->OnConfirm();
    } else if (NavigatorState::IsPopupShowing()) {
      NavigatorState::ConfirmPopup();
    } else if (slid && (now->PreviousPoint() != pointsBefore || now->LastDiffText() != before)) {
      break;
    }
    co_await lv::engine::NextFrame();
  }
  co_await lv::engine::DelayFrame(2);
  if (GiftPanel* now = OpenGiftScreen()) {
    print("Gift of " + itemId + " x" + std::to_string(amount) + " given: " + now->LastDiffText());
    print(GiftScreenLine(*now));
  }
}

// An empty id matches each NPC in the room. The list is read in one go without waiting, so no
// limit is needed.
lv::engine::Task<void> ShowNpcQuestIcons(ScriptPrint print, std::string npcId) {
  LevelController* level = LevelController::Current();
  bool any = false;
  if (level != nullptr) {
    for (NpcCharacter* npc : level->Room().Npcs()) {
      if (npc == nullptr || (!npcId.empty() && npc->npcId() != npcId)) continue;
      any = true;
      const std::string& icon = npc->view().bubbleSprite;
      print("NPC " + npc->npcId() + ": " + (icon.empty() ? std::string("no quest icon") : icon));
    }
  }
  if (!any) print(npcId.empty() ? std::string("No NPC here") : "No NPC " + npcId + " here");
  // The body awaits nothing, so this co_return is what makes the function a coroutine.
  co_return;
}

}  // namespace Lumaville
