/*
 * Runs one daily-mission command of the answer script as a coroutine: it opens the wanted board,
 * polls until the screen is ready, swaps between the general and rising-star boards if needed,
 * then carries out the verb that follows. Actions go through the panel's own cards, milestone
 * cells and popups, and the code then waits frame by frame for the panel to finish, confirming
 * reward popups on the way. The panel is held in an engine Ref and read again after waits, because
 * the screen can go away while the coroutine is suspended. Reaching the end prints the board
 * again; an early return leaves just its own line, if it has one.
 */
#include "driver/script_daily_mission_actions.hpp"

#include <optional>
#include <utility>

#include "driver/script_top_node.hpp"
#include "base/text.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/text.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "quest/dailymission/daily_mission_panel.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/reward_notify.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

// The unity build joins the script's sources: these helpers keep a namespace of their own.
namespace {
namespace daily_script {

using DailyClock = std::chrono::steady_clock;

// The return after the switch covers a value outside the three cases, which then reads as
// cannotClaim.
const char* StateText(eRewardClaimState state) {
  switch (state) {
    case eRewardClaimState::canClaim: return "canClaim";
    case eRewardClaimState::alreadyClaimed: return "alreadyClaimed";
    case eRewardClaimState::cannotClaim: return "cannotClaim";
  }
  return "cannotClaim";
}

// Mixes the board's data (category, counts) with the texts the widgets show (points, card
// progress, strip), so a widget that has not refreshed yet prints its old text. Prints nothing
// while the panel has no components.
void PrintBoard(const ScriptPrint& print, BaseDailyMissionPanel& panel) {
  BaseDailyMissionComponents* board = panel.Components();
  if (board == nullptr) return;
  const Wallet& wallet = PlayerHub::Wallet();
  print("Daily board " + board->GetCategoryId() + ": submitted " +
        std::to_string(board->GetPlayerFinishedDailyMissions().size()) + "/" + std::to_string(board->GetMaxSubmitCount()) +
        ", points " + (panel.uiModule.milestoneRewardProgressText ? panel.uiModule.milestoneRewardProgressText->text() : "") +
        ", moon " + std::to_string(wallet.Moon()));
  if (board->GetPlayerDailyMissionIds() == nullptr) print("Daily board: no missions today");
  std::size_t index = 0;
  for (MissionCard* card : panel.Cards()) {
    // Raised before printing, so cards[0] prints as [1], the number submit and reroll take.
    ++index;
    print("[" + std::to_string(index) + "] " + card->MissionId() + " " +
          (card->progressItem ? card->progressItem->text() : std::string()) + " " + StateText(card->ClaimState()) +
          (card->CanReroll() ? " reroll" : ""));
  }
  const std::string strip = panel.uiModule.milestoneStrip ? panel.uiModule.milestoneStrip->text() : std::string();
  print("Milestones: " + (strip.empty() ? std::string("none") : strip));
}

// The reward popup of an answer, confirmed as the player taps it.
void ConfirmRewardPopup() {
  // Does nothing unless the reward popup is the top node, which lets the wait loops call it each
  // frame.
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || ScriptTopNode() != Node::RewardNotify) return;
  if (auto* notify = dynamic_cast<RewardNotify*>(navigator->Record(Node::RewardNotify).nodeObject)) notify->OnConfirmButtonClick();
}

// True means the panel still exists and has gone idle; false means either that the limit passed or
// that the panel is gone. The clock starts here, so the limit counts anew for this phase. An alert
// popup does not hold the wait up: callers look for one afterwards with PopupText.
lv::engine::Task<bool> WaitIdle(lv::engine::Ref<BaseDailyMissionPanel> panel, std::chrono::seconds limit) {
  const auto started = DailyClock::now();
  // A reward popup on top counts as busy, so the wait lasts until it has been confirmed and has
  // left the screen.
  while (panel.Get() != nullptr && (panel.Get()->IsBusy() || ScriptTopNode() == Node::RewardNotify)) {
    if (DailyClock::now() - started > limit) co_return false;
    ConfirmRewardPopup();
    co_await lv::engine::NextFrame();
  }
  co_return panel.Get() != nullptr;
}

// Empty stands for no popup. A showing popup gives at least ": ", so callers can use empty() as
// the test even when its title and message are blank.
std::string PopupText() {
  if (!NavigatorState::IsPopupShowing()) return {};
  const UIAlertPopupData& data = NavigatorState::AlertPopup().alertPopupData();
  return data.title + ": " + data.message;
}

}  // namespace daily_script
}  // namespace

lv::engine::Task<void> RunDailyMissionAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  using namespace daily_script;
  // Index of the verb; its argument follows at at + 1. "daily submit 2" keeps 1, so the verb is
  // words[1] and the number words[2]; "daily board halloween claim 1" moves it to 3, with the
  // number in words[4].
  std::size_t at = 1;
  std::string boardName = "general";
  if (words.size() > 2 && words[1] == "board") {
    boardName = words[2];
    at = 3;
  }
  // The general and rising-star boards share one node and are told apart further down. An unknown
  // name also maps to that node, but returns before any navigation.
  const Node node = boardName == "halloween" ? Node::HalloweenDailyMission : Node::DailyMission;
  if (boardName != "general" && boardName != "risingstar" && boardName != "halloween") {
    print("A daily board is general, risingstar or halloween");
    co_return;
  }
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  if (ScriptTopNode() != node) navigator->GoToNode(node, nullptr, false, true);
  const auto started = DailyClock::now();
  BaseDailyMissionPanel* shown = nullptr;
  const auto find = [node]() -> BaseDailyMissionPanel* {
    if (node == Node::HalloweenDailyMission) return lv::engine::Object::FindObjectOfType<HalloweenDailyMissionPanel>();
    return lv::engine::Object::FindObjectOfType<DailyMissionPanel>();
  };
  // The first operand assigns shown, so the last one dereferences it only once it is non-null.
  // Components are waited for because PrintBoard prints nothing without them.
  while ((shown = find()) == nullptr || ScriptTopNode() != node || shown->Components() == nullptr) {
    if (DailyClock::now() - started > limit) {
      print("The daily-mission screen did not open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  lv::engine::Ref<BaseDailyMissionPanel> panel(shown);
  if (auto* general = dynamic_cast<DailyMissionPanel*>(shown)) {
    const bool wantPremium = boardName == "risingstar";
    // With no board word the general board is wanted, so a bare "daily" also swaps back from the
    // rising-star board. "buy" skips the refusal line, since it is the way to gain the access.
    if (general->Board()->IsOnSpecialBoard != wantPremium) {
      if (wantPremium && !general->Board()->HasAccessToPremiumBoard && (words.size() <= at || words[at] != "buy")) {
        print("No access to the rising-star board");
      } else if (general->Board()->HasAccessToPremiumBoard) {
        general->OnClickSwapBoard();
      }
    }
  }
  const std::string verb = words.size() > at ? words[at] : std::string();
  const std::optional<std::int32_t> number = words.size() > at + 1 ? lv::TryParseInt32(words[at + 1]) : std::optional<std::int32_t>();
  if (verb.empty()) {
    PrintBoard(print, *panel.Get());
    co_return;
  }
  if (verb == "submit" || verb == "reroll") {
    const std::vector<MissionCard*> cards = panel.Get()->Cards();
    // A card by its place on the board or by its mission id.
    MissionCard* card = nullptr;
    // With 5 cards, 5 picks cards[4], while 0 and 6 leave card null. A word that parses as a
    // number is not tried as a mission id.
    if (number && *number >= 1 && *number <= static_cast<std::int32_t>(cards.size())) {
      card = cards[static_cast<std::size_t>(*number - 1)];
    } else if (!number && words.size() > at + 1) {
      for (MissionCard* shown : cards) {
        if (shown != nullptr && shown->MissionId() == words[at + 1]) card = shown;
      }
    }
    if (card == nullptr) {
      print("A card is a number from 1 to " + std::to_string(cards.size()) + " or a mission id of the board");
      co_return;
    }
    // Copied because the request may replace the cards; after the wait the card is looked up again
    // by this id.
    const std::string missionId = card->MissionId();
    if (verb == "submit") {
      if (card->ClaimState() != eRewardClaimState::canClaim) {
        print("The card " + missionId + " cannot be submitted (" + StateText(card->ClaimState()) + ")");
        co_return;
      }
      card->ClickSubmit();
    } else {
      if (!card->CanReroll()) {
        print("The card " + missionId + " cannot be rerolled");
        co_return;
      }
      card->ClickReroll();
      print("Reroll asked: " + PopupText());
      NavigatorState::ConfirmPopup();
    }
    // True also vouches for the panel, and nothing suspends before the uses below, so they need no
    // null test.
    const bool idle = co_await WaitIdle(panel, limit);
    if (!idle) {
      print("The daily-mission request got no answer in time");
      co_return;
    }
    // A popup still up after the wait is read as the refusal. Without one, a card that left the
    // board is simply done, and one still listed prints its new state.
    const std::string popup = PopupText();
    if (!popup.empty()) {
      print("Daily " + verb + " of " + missionId + " refused: " + popup);
      NavigatorState::HideAlertPopup();
    } else if (panel.Get()->FindCard(missionId) == nullptr) {
      print("Daily " + verb + " of " + missionId + " done");
    } else {
      print("Daily " + verb + " of " + missionId + " done: " + StateText(panel.Get()->FindCard(missionId)->ClaimState()));
    }
  } else if (verb == "claim") {
    const std::size_t cells = panel.Get()->MilestoneCells().size();
    if (!number || *number < 1 || *number > static_cast<std::int32_t>(cells)) {
      print("A milestone is a number from 1 to " + std::to_string(cells));
      co_return;
    }
    const std::size_t index = static_cast<std::size_t>(*number - 1);
    if (panel.Get()->MilestoneCells()[index].state != eRewardClaimState::canClaim || !panel.Get()->TapMilestone(index)) {
      print("The milestone " + std::to_string(*number) + " cannot be claimed");
      co_return;
    }
    // The cell's tap plays before the request goes: until the request runs or a popup asks.
    const auto tapped = DailyClock::now();
    while (panel.Get() != nullptr && !panel.Get()->IsBusy() && !NavigatorState::IsPopupShowing() &&
           panel.Get()->MilestoneCells()[index].state == eRewardClaimState::canClaim) {
      if (DailyClock::now() - tapped > limit) {
        print("The milestone " + std::to_string(*number) + " sent no claim");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    if (panel.Get() == nullptr) co_return;
    const bool idle = co_await WaitIdle(panel, limit);
    if (!idle) co_return;
    // The strip turns the claimed cell a frame after the answer.
    co_await lv::engine::DelayFrame(2);
    if (panel.Get() == nullptr) co_return;
    const std::string popup = PopupText();
    if (!popup.empty()) {
      print("Milestone alert: " + popup);
      NavigatorState::ConfirmPopup();
    }
    print("Daily claim of milestone " + std::to_string(*number) + " done");
  } else if (verb == "buy") {
    auto* general = dynamic_cast<DailyMissionPanel*>(panel.Get());
    if (general == nullptr || general->Board()->HasAccessToPremiumBoard) {
      print("Nothing to buy");
      co_return;
    }
    if (PlayerHub::Wallet().Moon() < general->premiumPurchaseCost) {
      print("Not enough moon for the rising-star access: " + std::to_string(general->premiumPurchaseCost) + " needed");
      co_return;
    }
    general->ConfirmPurchasePremium();
    // Nothing is awaited since the call above, so the confirmation has to be up by the time that
    // call returns.
    if (!NavigatorState::IsPopupShowing()) {
      print("The rising-star access was not offered");
      co_return;
    }
    print("Purchase asked: " + PopupText());
    NavigatorState::ConfirmPopup();
    const auto bought = DailyClock::now();
    // The access flag ends this wait, not the popup. The static_cast holds because the
    // dynamic_cast above succeeded on the same object.
    while (panel.Get() != nullptr && !static_cast<DailyMissionPanel*>(panel.Get())->Board()->HasAccessToPremiumBoard) {
      if (DailyClock::now() - bought > limit) {
        print("The rising-star access did not open: " + PopupText());
        co_return;
      }
      ConfirmRewardPopup();
      co_await lv::engine::NextFrame();
    }
    print("Rising-star access bought");
  } else {
    print("Unknown daily action: " + lv::Join(" ", words));
    co_return;
  }
  if (panel.Get() != nullptr) PrintBoard(print, *panel.Get());
}

}  // namespace Lumaville
