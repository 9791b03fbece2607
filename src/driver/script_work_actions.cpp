/*
 * Drives the work board and the career screen for the script. Both entry points first get hold of
 * their screen, opening it when none is current, then click or call what the step names and print
 * what the screen shows afterwards. The work steps build on the board's state: taking jobs fills
 * slots, starting needs a filled slot, waiting follows the run, and claiming needs the reward
 * state. Screens can close while a coroutine is suspended, so the current one is fetched again
 * after a wait wherever it is still needed.
 */
#include "driver/script_work_actions.hpp"

#include <utility>

#include "app/detail/small_buttons.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/hud/ui_main_game_skill_dropdown.hpp"
#include "data/skill_effect_records.hpp"
#include "core/time_utils.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/career.hpp"
#include "work/career/career_panel.hpp"
#include "work/effect_manager.hpp"
#include "work/work_board.hpp"

namespace Lumaville {

namespace {

using lv::engine::Task;
using WorkClock = std::chrono::steady_clock;

// Joins the parts with the separator between them: "a" and "b" with ", " give "a, b", and no parts
// give an empty text.
std::string WorkJoined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

std::string SlotsLine(WorkBoard& board) {
  std::vector<std::string> slots;
  // An empty slot prints as "-" and so keeps its place: a job in the first of two slots reads
  // "wrk_0001, -".
  for (const auto& item : board.SlotPanel().SlotItems()) slots.push_back(item ? *item : "-");
  std::vector<std::string> locked;
  for (const DropWorkSlotData& data : board.SlotPanel().ShownLockedSlots()) locked.emplace_back(WorkSlotTypeName(data.type));
  return "Work slots: " + (slots.empty() ? std::string("none") : WorkJoined(slots, ", ")) + " (locked: " + WorkJoined(locked, ", ") +
         ")";
}

std::string WorkingLine(WorkBoard& board) {
  std::vector<std::string> parts;
  const WorkingData& data = board.Working();
  // Stops at the shorter of the two lists, so a job without a status yet is left out of the line.
  for (std::size_t i = 0; i < data.WorkIds.size() && i < board.SlotStatuses().size(); ++i) {
    parts.push_back(data.WorkIds[i] + " " + WorkSlotStatusName(board.SlotStatuses()[i]) + " " + board.SlotTimes()[i]);
  }
  return "Working: " + WorkJoined(parts, " | ");
}

void PrintBoard(const ScriptPrint& print, WorkBoard& board) {
  print(std::string("Work board: ") + WorkStateName(board.CurrentWorkState()));
  switch (board.CurrentWorkState()) {
    case WorkState::SelectWork: {
      print(SlotsLine(board));
      std::vector<std::string> tabs;
      for (const WorkBoardSubmenuButton* tab : board.CareerButtons().Tabs()) {
        tabs.push_back(tab->CareerId() + (tab->CareerId() == board.ShownCareerId() ? " (shown)" : "") +
                       (tab->HasNoti() ? " new" : ""));
      }
      print("Work careers: " + WorkJoined(tabs, ", "));
      // Lists the jobs of every career id, not just those of the career whose tab is shown.
      for (const std::string& careerId : WorkBoard::CareerIds()) {
        std::vector<std::string> jobs;
        for (const WorkBoardWorkData* job : WorkBoard::JobsOf(careerId)) jobs.push_back(job->id);
        print("Work jobs " + careerId + ": " + WorkJoined(jobs, ", "));
      }
      break;
    }
    case WorkState::Working:
      print(WorkingLine(board));
      break;
    case WorkState::ClaimReward:
      print("Work reward: " + WorkJoined(board.ClaimLines(), ", "));
      break;
    // Nothing beyond the state line is printed here; the start step prints the totals itself.
    case WorkState::ConfirmWork:
      break;
  }
}

std::string WorkWalletLine() {
  const Wallet& wallet = PlayerHub::Wallet();
  return "Wallet: mint " + std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency01)) + ", moon " +
         std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency02)) + ", stamina " +
         std::to_string(PlayerHub::Stamina().CurrentStaminaAmount);
}

// The HUD's work-board button, else the navigator.
void OpenBoardFromHud() {
  // The first matching button that has a clickable part wins, and the navigator is left alone
  // then.
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    if (button->node == Node::WorkBoard && button->button) {
      button->button->onClick.Invoke();
      return;
    }
  }
  // Without a navigator nothing happens here, and the caller's wait runs into its limit.
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::WorkBoard);
}

// Waits until the board is set up (or the limit passes).
Task<WorkBoard*> OpenWorkBoard(std::chrono::seconds limit) {
  // A board that already exists is returned at once, whatever its state, so a step may meet a
  // minimised or running one.
  if (WorkBoard* board = WorkBoard::Current()) co_return board;
  OpenBoardFromHud();
  const auto started = WorkClock::now();
  while (WorkBoard::Current() == nullptr) {
    if (WorkClock::now() - started > limit) co_return nullptr;
    co_await lv::engine::NextFrame();
  }
  co_return WorkBoard::Current();
}

// The working state's slots are built, or the board closed.
bool WorkingShown() {
  // A closed board or another state also counts as shown, because waiting longer would bring no
  // slots. Callers therefore look the board up again before printing it.
  WorkBoard* board = WorkBoard::Current();
  return board == nullptr || board->CurrentWorkState() != WorkState::Working ||
         (!board->SlotStatuses().empty() && board->Working().CurrentProcessWorkIndex >= 0);
}

// True for a closed board as well, so that the wait step ends; that step then tells a reward from
// a plain closing.
bool ClaimShown() {
  WorkBoard* board = WorkBoard::Current();
  return board == nullptr || (board->CurrentWorkState() == WorkState::ClaimReward && board->ClaimRewardSet() != nullptr);
}

}  // namespace

// Opens the board for any words, even unknown ones, and then compares the second word with the
// steps in turn. Each branch returns by itself, so reaching the end means that no step matched.
// `words` is the coroutine's own copy and stays valid across the waits.
Task<void> RunWorkAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit,
                         ScriptWaitLonger waitLonger) {
  const std::string what = words.size() >= 2 ? words[1] : std::string();
  WorkBoard* board = co_await OpenWorkBoard(limit);
  if (board == nullptr) {
    print("The work board did not open within " + std::to_string(limit.count()) + " seconds");
    co_return;
  }
  // Opening has had a full limit of its own; this clock covers the step alone.
  const auto started = WorkClock::now();
  if (what.empty()) {
    // A resumed board runs its work already; its slots come with the first step.
    while (!WorkingShown() && WorkClock::now() - started < limit) co_await lv::engine::NextFrame();
    // The loop above also ends when the board closes, hence the new lookup.
    if (WorkBoard* shown = WorkBoard::Current()) PrintBoard(print, *shown);
    co_return;
  }
  if (what == "take") {
    // A job that finds no slot is reported and the remaining ones are still tried. Without any job
    // words the step just prints the slots.
    for (std::size_t i = 2; i < words.size(); ++i) {
      if (!board->OnClickCard(words[i])) print("No free work slot for " + words[i]);
    }
    print(SlotsLine(*board));
    co_return;
  }
  if (what == "rent") {
    const bool rented = co_await board->RentWorkSlot();
    // Renting suspends this coroutine and the board may close meanwhile, so the old pointer is
    // replaced before the slots are read.
    board = WorkBoard::Current();
    print(rented ? "Work slot rented" : "The work slot was not rented");
    if (board != nullptr) print(SlotsLine(*board));
    print(WorkWalletLine());
    co_return;
  }
  if (what == "start") {
    board->OnConfirmWork();
    // The state tells whether the request was taken: a board that did not move on to the
    // confirmation has nothing to start.
    if (board->CurrentWorkState() != WorkState::ConfirmWork) {
      print("No job in the work slots");
      co_return;
    }
    // The totals are printed before the confirmation, while the board is still in its confirming
    // state.
    const TotalWorkData& total = board->Totals();
    print("Work confirm: stamina " + std::to_string(total.TotalStaminaRequire) + ", time " +
          TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(total.TotalTimeRequire)) + ", mint " +
          std::to_string(total.TotalMint) + ", exp " + std::to_string(total.TotalExp) + ", jobexp " +
          std::to_string(total.TotalJobExp));
    board->OnConfirm();
    // The state must have changed by the time the call returns; only the slots are given further
    // frames to appear.
    if (board->CurrentWorkState() != WorkState::Working) {
      print("The work did not start");
      co_return;
    }
    while (!WorkingShown()) {
      if (WorkClock::now() - started > limit) {
        print("The work did not start within " + std::to_string(limit.count()) + " seconds");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    // The loop accepts a closed board too, and then just the wallet is printed.
    if (WorkBoard* shown = WorkBoard::Current()) print(WorkingLine(*shown));
    print(WorkWalletLine());
    co_return;
  }
  if (what == "minimise") {
    board->HidePanel();
    // Hiding can end in either of two ways, and the flag read afterwards decides which one is
    // reported.
    print(board->IsMinimised() ? "Work minimised" : "Work board closed");
    co_return;
  }
  if (what == "abandon") {
    board->AbandonWork();
    print("Work abandoned");
    co_return;
  }
  if (what == "wait") {
    // The running board may be minimised from an earlier step, so it is brought back before its
    // progress is followed.
    if (board->IsMinimised()) board->ShowPanel();
    // The jobs' remaining time, then the script's limit.
    std::chrono::seconds wait = limit;
    if (const auto& actions = board->Working().CurrentWorkingActions; actions && !actions->empty()) {
      // Uses the finish time of the last action in the list. With 12.3 seconds left the fraction
      // is cut and one second added, so 13 go on top of the limit: a limit of 30 becomes 43. A
      // time already past adds nothing.
      const double left = (actions->back().FinishTime - TimeUtils::Now()).TotalSeconds();
      if (left > 0) wait += std::chrono::seconds(static_cast<std::int64_t>(left) + 1);
    }
    // Told before the loop starts, so that the script's backstop knows the longer time from the
    // outset. The callback is optional and may be empty.
    if (waitLonger) waitLonger(wait);
    std::string last;
    while (!ClaimShown()) {
      if (WorkClock::now() - started > wait) {
        print("The work did not end within " + std::to_string(wait.count()) + " seconds");
        co_return;
      }
      if (WorkBoard* shown = WorkBoard::Current(); shown != nullptr && shown->CurrentWorkState() == WorkState::Working) {
        // One line a job step (the slots' statuses), not a line a second.
        std::string step;
        // The step text is built from the statuses alone. The slot times that the printed line
        // also carries are kept out of the comparison, since a changing time would print a new
        // line each time.
        for (const WorkSlotStatus status : shown->SlotStatuses()) step += std::string(WorkSlotStatusName(status)) + " ";
        if (step != last) print(WorkingLine(*shown));
        last = step;
      }
      co_await lv::engine::Delay(std::chrono::milliseconds(200), true);
    }
    // The loop ends on a reward or on a closed board, and this lookup separates the two.
    if (WorkBoard* shown = WorkBoard::Current()) {
      PrintBoard(print, *shown);
    } else {
      print("Work closed without reward");
    }
    co_return;
  }
  if (what == "claim") {
    // Both the state and the reward set are required, the same test the wait step ends on for an
    // open board.
    if (board->CurrentWorkState() != WorkState::ClaimReward || board->ClaimRewardSet() == nullptr) {
      print("No work reward to claim");
      co_return;
    }
    board->OnClaim();
    print("Work claimed");
    // Gives the claim half a second to take effect before the wallet is read.
    co_await lv::engine::Delay(std::chrono::milliseconds(500), true);
    print(WorkWalletLine());
    co_return;
  }
  print("Not a work action: " + what);
}

namespace {

void PrintCareerScreen(const ScriptPrint& print, const CareerPanel& panel) {
  std::vector<std::string> cards;
  for (const auto& card : panel.Cards()) {
    std::string line = card->CardData().careerId;
    // An unlocked active card with level text "3" reads "car_0001 level 3 on"; a locked one reads
    // "car_0001 locked", without its level.
    line += card->IsUnlocked() ? " level " + card->LevelText() + (card->IsOn() ? " on" : "") : " locked";
    if (card->HasNoti()) line += " new";
    cards.push_back(std::move(line));
  }
  print("Careers: " + WorkJoined(cards, ", "));
  const CareerInfo& info = panel.Info();
  // The detail line is left out while no card is selected.
  if (panel.SelectedCard() != nullptr) print("Career shown: " + info.CareerName() + " level " + info.LevelText() + " exp " + info.JobExpText());
}

// The career screen opened through the navigator (or the one open), once its cards are made.
Task<CareerPanel*> OpenCareerScreen(std::chrono::seconds limit) {
  if (CareerPanel* panel = CareerPanel::Current()) co_return panel;
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::Career);
  const auto started = WorkClock::now();
  while (CareerPanel::Current() == nullptr) {
    if (WorkClock::now() - started > limit) co_return nullptr;
    co_await lv::engine::NextFrame();
  }
  co_return CareerPanel::Current();
}

}  // namespace

// Prints the screen, taps the career's card, confirms, waits for the change and prints the screen
// again. A career that is unknown or locked skips the tap but still closes the screen and lists
// the skills.
Task<void> RunCareerAction(ScriptPrint print, std::string careerId, std::chrono::seconds limit) {
  CareerPanel* panel = co_await OpenCareerScreen(limit);
  if (panel == nullptr) {
    print("The career screen did not open within " + std::to_string(limit.count()) + " seconds");
    co_return;
  }
  PrintCareerScreen(print, *panel);
  CareerCard* card = panel->CardOf(careerId);
  if (card == nullptr || !card->IsUnlocked()) {
    print("The career " + careerId + " is not an unlocked career of the screen");
  } else {
    // The card's tap, then the question's confirmation; the screen sends the change.
    card->Click();
    AlertPopupState& popup = NavigatorState::AlertPopup();
    // The tap does not have to raise a question, so the confirmation is pressed only when one is
    // showing.
    if (popup.IsShowing()) popup.PressConfirm();
    const auto started = WorkClock::now();
    // One frame passes before the first poll. If the change begins only on the next frame, polling
    // at once would take it for finished.
    co_await lv::engine::NextFrame();
    while (CareerPanel::Current() != nullptr && CareerPanel::Current()->IsChanging() && WorkClock::now() - started < limit) {
      co_await lv::engine::NextFrame();
    }
    if (NavigatorState::AlertPopup().IsShowing()) NavigatorState::AlertPopup().HidePopup();  // a refusal's message
    // Success is judged by the player's data, not by how the loop ended, so a refusal, a timeout
    // and a closed screen share the same failure line.
    const bool changed = PlayerData::ActiveCareer() == careerId;
    print(changed ? "Career: " + PlayerData::PlayerInfo.Career : "The career " + careerId + " was not activated");
    if (CareerPanel* shown = CareerPanel::Current()) PrintCareerScreen(print, *shown);
  }
  // Closes the screen even if it was already open before the step.
  if (CareerPanel::Current() != nullptr) SceneNavigator::CloseCurrentNode();
  std::vector<std::string> skills;
  if (UiMainGame* hud = UiMainGame::Current()) {
    for (const SkillDataDropdownOption& option : hud->SkillDropdown().dropdownDataList()) {
      if (option.skill != nullptr) skills.push_back(option.skill->skillId);
    }
  } else {
    // Without a HUD there is no skill list to read, so the active effects stand in for it.
    skills = EffectManager::Instance().ActiveList();
  }
  print("Skills: " + WorkJoined(skills, ", "));
}

}  // namespace Lumaville
