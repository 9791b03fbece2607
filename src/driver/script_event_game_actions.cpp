/*
 * Plays the event's small games from script lines by opening the game's page in the event menu,
 * clicking its real buttons and printing what the player's data and the page show afterwards. The
 * entry point fixes one deadline, picks a game by name and passes on the words from that name
 * onwards; each game checks its words before it opens anything. A play is judged by comparing the
 * page's count of sent requests, or a mission card's state, before and after the click. Popups are
 * confirmed between plays, and the event menu is closed once the game's coroutine returns, whether
 * it succeeded or not.
 */
#include "driver/script_event_game_actions.hpp"

#include <any>
#include <optional>
#include <utility>

#include "base/culture.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/event_menu_panel.hpp"
#include "event/games/anniversary_dice_reward.hpp"
#include "event/games/bingo_game_event.hpp"
#include "event/games/matching_card_section_event.hpp"
#include "event/games/scratch_card.hpp"
#include "event/pages/event_daily_mission.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/reward_notify.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using EventGamePrint = std::function<void(const std::string&)>;
using EventGameClock = std::chrono::steady_clock;

// Joins the values with single blanks, so 3, 7 and 12 give "3 7 12"; an empty list gives "none" to
// keep the printed line readable.
std::string EventGameInts(const std::vector<std::int32_t>& values) {
  std::string text;
  for (std::int32_t value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
  return text.empty() ? "none" : text;
}

std::string EventGameWallet() {
  const Wallet& wallet = PlayerHub::Wallet();
  return "mint " + std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency01)) + ", moon " +
         std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency02));
}

// Confirms whatever popup the play opened (the reward popups, a confirmation).
lv::engine::Task<void> EventGameClearPopups() {
  // Popups can follow one another with a gap, so the check is repeated over five frames. One that
  // appears later than that is left for the next call or for the closing of the menu.
  for (int frame = 0; frame < 5; ++frame) {
    while (NavigatorState::IsPopupShowing()) NavigatorState::ConfirmPopup();
    co_await lv::engine::NextFrame();
  }
}

// One overload per base class of page, so that the template below can wait for either kind with
// the same call.
bool EventGameReady(const Event::BaseSectionEvent& page) { return page.IsInitSectionEvent(); }
bool EventGameReady(const Event::BaseSubEvent& page) { return page.IsInitSubEvent(); }

// Returns the page only when it exists and has finished its setup, or null without a navigator or
// at the deadline. The sub event is used only when the menu has to be opened; with a menu already
// up, this just waits for a page of the wanted type. Callers put the result in a reference,
// because the page can go away while they wait.
template <class Page>
lv::engine::Task<Page*> EventGameOpen(std::string subEvent, EventGameClock::time_point until) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return nullptr;
  if (lv::engine::Object::FindObjectOfType<Event::EventMenuPanel>() == nullptr) {
    navigator->GoTo(Node::EventMenu, OpenNodeParameters{std::any(std::string("event00020")), std::any(std::move(subEvent))});
  }
  while (EventGameClock::now() < until) {
    Page* page = lv::engine::Object::FindObjectOfType<Page>();
    if (page != nullptr && EventGameReady(*page)) co_return page;
    co_await lv::engine::NextFrame();
  }
  co_return nullptr;
}

void EventGameClose() {
  while (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
  // The menu is closed after the popups over it have been cancelled; here they are dismissed, not
  // confirmed as during play.
  if (auto* menu = lv::engine::Object::FindObjectOfType<Event::EventMenuPanel>()) menu->OnClose();
}

// Reads the optional count from words that start at the game's name: {bingo, draw, 3} gives 3, and
// {bingo} alone gives 0, which means show the state without playing. An empty result means the
// line was wrong and the reason has already been printed, so callers just return.
std::optional<int> EventGameCount(const std::vector<std::string>& words, const std::string& word, EventGamePrint& print) {
  if (words.size() < 2) return 0;
  if (words.size() != 3 || words[1] != word) {
    print("Not an event-game line: eventgame " + words[0] + " [" + word + " N]");
    return std::nullopt;
  }
  const std::optional<std::int32_t> count = lv::TryParseInt32(words[2]);
  if (!count || *count < 0) {
    print("Not a count: " + words[2]);
    return std::nullopt;
  }
  return *count;
}

// ---- the bingo

void EventGamePrintBingo(const EventGamePrint& print) {
  // The record is read from the player's data, not from the page, so the same lines serve before
  // and after the draws.
  const auto& activity = PlayerData::Activities();
  const auto record = activity ? activity->EventValentine2025 : nullptr;
  if (!record) {
    print("Bingo: no table dealt");
    return;
  }
  print("Bingo: points " + std::to_string(record->Point01) + ", table " + EventGameInts(record->NumberIds));
  print("Bingo: revealed " + EventGameInts(record->RevealedNumbers) + "; rows claimed " + std::to_string(record->Claimed.size()));
}

lv::engine::Task<void> EventGamePlayBingo(EventGamePrint print, std::vector<std::string> words, EventGameClock::time_point until) {
  const std::optional<int> draws = EventGameCount(words, "draw", print);
  if (!draws) co_return;
  Event::BingoGameEvent* opened = co_await EventGameOpen<Event::BingoGameEvent>("subevent00049", until);
  lv::engine::Ref<Event::BingoGameEvent> page(opened);
  if (!page) {
    print("The bingo page did not open");
    co_return;
  }
  EventGamePrintBingo(print);
  for (int i = 0; i < *draws && page; ++i) {
    // The count is taken before the click. If it is still the same after the wait, for example 4
    // and 4, the click led to no request and further draws are given up.
    const int sent = page->RequestsSent();
    if (lv::engine::ui::Button* button = page->randomButton.Get()) button->Click();
    co_await lv::engine::NextFrame();
    while (page && page->IsDrawing() && EventGameClock::now() < until) co_await lv::engine::NextFrame();
    co_await EventGameClearPopups();
    if (!page) co_return;
    if (page->RequestsSent() == sent) {
      print("Bingo draw: not sent");
      break;
    }
    // Fetched anew for each draw instead of being kept across the waits; the last revealed number
    // is taken as the one just drawn.
    const auto& activity = PlayerData::Activities();
    const auto record = activity ? activity->EventValentine2025 : nullptr;
    print("Bingo draw: " + (record && !record->RevealedNumbers.empty() ? std::to_string(record->RevealedNumbers.back()) : "none") +
          "; " + EventGameWallet());
  }
  // With a count of zero the state printed on opening is enough.
  if (*draws > 0) EventGamePrintBingo(print);
}

// ---- the dice

void EventGamePrintDice(const Event::AnniversaryDiceReward& page, const EventGamePrint& print) {
  const Event::DicePanelData* data = page.PanelData();
  // The item that pays for a roll depends on the page's variant. Without a variant its id is
  // empty, and the amount held is then printed as 0 without asking the inventory.
  Event::DiceEventComponent* variant = page.Variant();
  const std::string item = variant ? variant->ShowItemId() : std::string();
  print("Dice board: position " + std::to_string(data ? data->ClaimCount : 0) + " of " +
        std::to_string(data && data->RewardDatas ? data->RewardDatas->entries.size() : 0) + ", dice held " +
        std::to_string(item.empty() ? 0 : PlayerData::Inventory.GetItemAmount(item)) + ", roll " +
        (Event::DiceEventComponent::IsEnoughCostItem() ? "open" : "closed"));
}

lv::engine::Task<void> EventGamePlayDice(EventGamePrint print, std::vector<std::string> words, EventGameClock::time_point until) {
  const std::optional<int> rolls = EventGameCount(words, "roll", print);
  if (!rolls) co_return;
  Event::AnniversaryDiceReward* opened = co_await EventGameOpen<Event::AnniversaryDiceReward>("subevent00050", until);
  lv::engine::Ref<Event::AnniversaryDiceReward> page(opened);
  if (!page) {
    print("The dice page did not open");
    co_return;
  }
  EventGamePrintDice(*page, print);
  for (int i = 0; i < *rolls && page; ++i) {
    Event::DiceButton* dice = page->diceButton.Get();
    if (dice == nullptr) break;
    const int sent = dice->RequestsSent();
    // Kept from before the roll because the claim count is also the board position and moves on
    // with it; a roll of 3 from position 4 prints "from 4 to 7".
    const int from = page->PanelData() ? page->PanelData()->ClaimCount : 0;
    // The click reports whether it took effect, so a disabled button ends the rolls here, before
    // any waiting.
    if (!dice->rollDiceButton.Get() || !dice->rollDiceButton->Click()) {
      print("Dice roll: the button is off");
      break;
    }
    // The roll, the dice (1.8 s) and the walk (0.5 s a step), then the reward popup.
    while (NavigatorState::IsClearOverlayShown() && EventGameClock::now() < until) co_await lv::engine::NextFrame();
    // The wait above lasts while the overlay covers the screen, which spans the whole animation;
    // popups are cleared only after that.
    co_await EventGameClearPopups();
    if (!page) co_return;
    // No request went out, so there is no move to print and the loop ends.
    if (page->diceButton->RequestsSent() == sent) break;
    print("Dice roll: from " + std::to_string(from) + " to " + std::to_string(page->PanelData()->ClaimCount) + "; " +
          EventGameWallet());
  }
  if (*rolls > 0 && page) EventGamePrintDice(*page, print);
}

// ---- the scratch card

lv::engine::Task<void> EventGamePlayScratch(EventGamePrint print, std::vector<std::string> words, EventGameClock::time_point until) {
  const std::optional<int> cards = EventGameCount(words, "buy", print);
  if (!cards) co_return;
  Event::ScratchCard* opened = co_await EventGameOpen<Event::ScratchCard>("subevent00052", until);
  lv::engine::Ref<Event::ScratchCard> page(opened);
  if (!page) {
    print("The scratch-card page did not open");
    co_return;
  }
  print("Scratch card: tickets " + std::to_string(page->CurrentTicketAmount()) + ", prizes listed " +
        std::to_string(page->rewardRows.size()));
  for (int i = 0; i < *cards && page; ++i) {
    const int sent = page->RequestsSent();
    if (lv::engine::ui::Button* buy = page->randomButton.Get()) buy->Click();
    // The popup that asks about the purchase is given a frame to appear before it is confirmed;
    // the request is expected only after that.
    co_await lv::engine::NextFrame();
    NavigatorState::ConfirmPopup();
    // Ends in one of three ways: the request count rises, a popup reports a refusal, or the time
    // runs out. Only the first counts as bought.
    while (page && page->RequestsSent() == sent && EventGameClock::now() < until) {
      co_await lv::engine::NextFrame();
      if (NavigatorState::IsPopupShowing()) break;  // refused before the request: the message shows
    }
    if (!page) co_return;
    // The request count decides, not the popup, so a purchase that was sent is still played on
    // even if a message is showing.
    if (page->RequestsSent() == sent) {
      print("Scratch card: not bought");
      co_await EventGameClearPopups();
      break;
    }
    Event::ScratchCardGenerate* card = page->cardGenerate.Get();
    while (card != nullptr && card->ScratchCount() == 0 && EventGameClock::now() < until) co_await lv::engine::NextFrame();
    // The wait above holds until the card has scratches to give. All taps then fall in one frame,
    // and the cover button is looked up again for each since it may be gone after an earlier one.
    for (int tap = 0; tap < Event::ScratchCardGenerate::MaxScratchCount && card != nullptr; ++tap) {
      if (lv::engine::ui::Button* cover = card->scratchButton.Get()) cover->Click();
    }
    co_await EventGameClearPopups();
    if (!page || card == nullptr) co_return;
    // Printed from the deal itself, so patterns 2, 5 and 2 read "2 5 2"; "line" is the number of
    // cells that make up the win.
    std::string cells;
    for (int symbol : card->LastDeal().patterns) cells += (cells.empty() ? "" : " ") + std::to_string(symbol);
    print("Scratch card: prize pattern " + std::to_string(card->CardPatternShown()) + ", cells " + cells + ", line " +
          std::to_string(card->LastDeal().rewardCells.size()) + "; tickets " + std::to_string(page->CurrentTicketAmount()) +
          "; " + EventGameWallet());
  }
}

// ---- the pairs

void EventGamePrintPairs(const EventGamePrint& print) {
  // Like the bingo record, this is looked up at each print, so it shows the board as the player's
  // data hold it now. A pending card is one that is turned but not yet matched, and it is named
  // only when there is one.
  const auto& activity = PlayerData::Activities();
  const auto record = activity ? activity->EventNewYear2025 : nullptr;
  if (!record) {
    print("Pairs: no board dealt");
    return;
  }
  print("Pairs: board " + std::to_string(record->CurrentSet) + ", points " + std::to_string(record->Point01) + ", cards " +
        EventGameInts(record->CardIds) + ", matched " + EventGameInts(record->RevealCards) +
        (record->PendingCard.empty() ? "" : ", open " + record->PendingCard));
}

lv::engine::Task<void> EventGamePlayPairs(EventGamePrint print, std::vector<std::string> words, EventGameClock::time_point until) {
  // Every position is checked before the page opens, so one bad word rejects the whole line and no
  // card is turned. Without further words the list stays empty and only the board is printed.
  std::vector<int> turns;
  if (words.size() >= 2) {
    if (words[1] != "turn" || words.size() < 3) {
      print("Not an event-game line: eventgame pairs [turn I ...]");
      co_return;
    }
    for (std::size_t i = 2; i < words.size(); ++i) {
      const std::optional<std::int32_t> card = lv::TryParseInt32(words[i]);
      // Positions count from 0 to 9 and are used directly as the index into the page's cards, so
      // this check is also what keeps that index in range.
      if (!card || *card < 0 || *card > 9) {
        print("Not a card position: " + words[i]);
        co_return;
      }
      turns.push_back(*card);
    }
  }
  Event::NewYear25MatchingSectionEvent* opened = co_await EventGameOpen<Event::NewYear25MatchingSectionEvent>("subevent00051", until);
  lv::engine::Ref<Event::NewYear25MatchingSectionEvent> page(opened);
  if (!page) {
    print("The pairs page did not open");
    co_return;
  }
  EventGamePrintPairs(print);
  for (int card : turns) {
    if (!page) co_return;
    const int sent = page->RequestsSent();
    Event::MatchingCardObject* object = page->matchingCards[static_cast<std::size_t>(card)].Get();
    if (object == nullptr || !object->interactionButton.Get() || !object->interactionButton->Click()) {
      print("Pairs turn " + std::to_string(card) + ": the card is off");
      // Unlike a failed draw or roll, a card that cannot be clicked is skipped and the remaining
      // positions are still tried.
      continue;
    }
    co_await lv::engine::NextFrame();
    while (NavigatorState::IsClearOverlayShown() && EventGameClock::now() < until) co_await lv::engine::NextFrame();
    // The overlay is waited out on both sides of this call, so the card is read only once the
    // screen is free again or the time is up.
    co_await EventGameClearPopups();
    while (NavigatorState::IsClearOverlayShown() && EventGameClock::now() < until) co_await lv::engine::NextFrame();
    if (!page) co_return;
    const std::optional<BaseReward>& shown = object->ShownReward();
    // A turn that sent no request still gets its line, with "not sent", and the next card follows.
    print("Pairs turn " + std::to_string(card) + ": " + (page->RequestsSent() == sent ? "not sent" : "turned") +
          (shown ? ", shows " + shown->itemId + " x" + std::to_string(shown->amount) : "") + "; " + EventGameWallet());
  }
  if (!turns.empty()) EventGamePrintPairs(print);
}

// ---- the event mission boards

// The reward node a submission opens, confirmed as the player taps it.
bool EventGameConfirmRewardNode() {
  // Tells whether the reward node is in front, which is not the same as having confirmed it: true
  // is also returned when its object is not there yet. The caller takes true as "look again next
  // frame".
  SceneNavigator* navigator = SceneNavigator::Instance();
  const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
  if (navigator == nullptr || stack.empty() || stack.front() == nullptr || stack.front()->node != Node::RewardNotify) return false;
  if (auto* notify = dynamic_cast<RewardNotify*>(navigator->Record(Node::RewardNotify).nodeObject)) notify->OnConfirmButtonClick();
  return true;
}

const char* EventGameStateName(eRewardClaimState state) {
  switch (state) {
    case eRewardClaimState::canClaim: return "can submit";
    case eRewardClaimState::alreadyClaimed: return "done";
    case eRewardClaimState::cannotClaim: return "not yet";
  }
  // Reached only by a value outside the three named ones, which is then shown like a mission that
  // cannot be claimed.
  return "not yet";
}

void EventGamePrintBoard(const EventGamePrint& print, const BaseDailyMissionPanel& panel) {
  const std::vector<MissionCard*> cards = panel.Cards();
  if (cards.empty()) print("Missions: none");
  for (const MissionCard* card : cards) print("Mission " + card->MissionId() + ": " + EventGameStateName(card->ClaimState()));
  // The board and each label below are optional, so a panel that lacks one simply prints fewer
  // lines.
  if (const BaseDailyMissionComponents* board = panel.Components()) {
    std::string done;
    for (const std::string& id : board->GetPlayerFinishedDailyMissions()) done += (done.empty() ? "" : " ") + id;
    print("Missions " + board->GetCategoryId() + " done today: " + (done.empty() ? "none" : done));
  }
  if (panel.uiModule.submitPerDayLabel) print("Missions: " + panel.uiModule.submitPerDayLabel->text());
  if (panel.uiModule.milestoneStrip) print("Milestones: " + panel.uiModule.milestoneStrip->text());
  if (panel.uiModule.milestoneRewardProgressText) print("Milestone points: " + panel.uiModule.milestoneRewardProgressText->text());
}

lv::engine::Task<void> EventGamePlayBoard(EventGamePrint print, std::vector<std::string> words, EventGameClock::time_point until) {
  if (words.size() < 2 || (words[1] != "wonderland" && words[1] != "detective")) {
    print("Not an event-game line: eventgame missions wonderland|detective [submit N]");
    co_return;
  }
  const bool detective = words[1] == "detective";
  // Dropping "missions" puts the board's name first, the layout the count reader expects:
  // {detective, submit, 2} gives 2.
  std::vector<std::string> counted(words.begin() + 1, words.end());
  const std::optional<int> submits = EventGameCount(counted, "submit", print);
  if (!submits) co_return;
  // The two pages are different types but hold the same kind of panel, so everything after this
  // works on the panel alone. It stays null if the page did not open or has no panel, and both
  // cases print the same line.
  Event::EventDailyMissionPanel* panel = nullptr;
  if (detective) {
    Event::DetectiveDailyMission* opened = co_await EventGameOpen<Event::DetectiveDailyMission>("subevent00055", until);
    if (opened != nullptr) panel = opened->dailyMissionPanel.Get();
  } else {
    Event::WonderlandDailyMission* opened = co_await EventGameOpen<Event::WonderlandDailyMission>("subevent00054", until);
    if (opened != nullptr) panel = opened->dailyMissionPanel.Get();
  }
  lv::engine::Ref<Event::EventDailyMissionPanel> board(panel);
  if (!board) {
    print("The mission board did not open");
    co_return;
  }
  EventGamePrintBoard(print, *board);
  for (int i = 0; i < *submits && board; ++i) {
    // The cards are searched again on each pass, since a submission changes their states; the
    // first one that can be claimed is taken.
    MissionCard* next = nullptr;
    for (MissionCard* card : board->Cards()) {
      if (card->ClaimState() == eRewardClaimState::canClaim) {
        next = card;
        break;
      }
    }
    if (next == nullptr) {
      print("Mission submit: nothing to submit");
      break;
    }
    // The id is copied now because the card pointer is not used after the waits; the card is
    // looked up again by this id.
    const std::string missionId = next->MissionId();
    next->ClickSubmit();
    co_await lv::engine::NextFrame();
    // Each frame confirms the open popups and a reward node in front. The wait ends only when the
    // board is idle and no reward node was seen in that same frame, since a reward can still be
    // showing when the board's request is over.
    while (board && EventGameClock::now() < until) {
      while (NavigatorState::IsPopupShowing()) NavigatorState::ConfirmPopup();
      const bool rewardShown = EventGameConfirmRewardNode();
      if (!board->IsBusy() && !rewardShown) break;
      co_await lv::engine::NextFrame();
    }
    co_await EventGameClearPopups();
    if (!board) co_return;
    // Only a card that now reads as already claimed counts as done; one that is gone or still open
    // is printed as refused.
    MissionCard* after = board->FindCard(missionId);
    print("Mission submit " + missionId + ": " +
          (after != nullptr && after->ClaimState() == eRewardClaimState::alreadyClaimed ? "done" : "refused") + "; " +
          EventGameWallet());
  }
  if (*submits > 0 && board) EventGamePrintBoard(print, *board);
}

}  // namespace

lv::engine::Task<void> RunEventGameAction(EventGamePrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  // One deadline covers opening the page and all the plays together: with a limit of 30 seconds,
  // three draws share those 30 and do not get 30 each. Once it has passed, the waits bounded by it
  // end at once.
  const EventGameClock::time_point until = EventGameClock::now() + limit;
  if (words.size() < 2) {
    print("Not an event-game line: eventgame bingo|dice|scratch|pairs|missions ...");
    co_return;
  }
  const std::string game = words[1];
  // The action's own word is dropped, so each game finds its name at index 0 and its options after
  // it.
  std::vector<std::string> rest(words.begin() + 1, words.end());
  if (game == "bingo") {
    co_await EventGamePlayBingo(print, rest, until);
  } else if (game == "dice") {
    co_await EventGamePlayDice(print, rest, until);
  } else if (game == "scratch") {
    co_await EventGamePlayScratch(print, rest, until);
  } else if (game == "pairs") {
    co_await EventGamePlayPairs(print, rest, until);
  } else if (game == "missions") {
    co_await EventGamePlayBoard(print, rest, until);
  } else {
    print("Not an event game: " + game);
    // Returns before the closing step, because an unknown name has opened nothing.
    co_return;
  }
  // The games return here on their failures too, so the menu does not stay open for the script's
  // next line.
  EventGameClose();
}

}  // namespace Lumaville
