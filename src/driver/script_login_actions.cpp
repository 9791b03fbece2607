/*
 * Opens the login-reward screen, can switch its tab and claim one reward, then closes it and lists
 * the kinds of reward still claimable. The words are parsed completely before the screen is
 * touched. Each later stage polls frame by frame for the state the next one needs: screen on top,
 * block panel gone, screen closed. One deadline, set at the start, covers all these waits.
 */
#include "driver/script_login_actions.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "driver/script_top_node.hpp"
#include "base/json/enum_names.hpp"
#include "base/culture.hpp"
#include "base/text.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "event/login/reward_manager.hpp"
#include "event/login_reward.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/items/category_buttons_module.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// Reads the node's record and not the top of the stack, so a result does not prove that the screen
// is in front; callers check ScriptTopNode as well.
LoginReward* ShownLoginScreen() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  return navigator != nullptr ? dynamic_cast<LoginReward*>(navigator->Record(Node::LoginReward).nodeObject) : nullptr;
}

const char* LoginStateWord(eRewardClaimState state) {
  switch (state) {
    case eRewardClaimState::alreadyClaimed: return "claimed";
    case eRewardClaimState::canClaim: return "claimable";
    case eRewardClaimState::cannotClaim: return "locked";
  }
  return "?";
}

// Prints one state word for each cell that has a reward behind it. With 7 cells and 5 rewards it
// prints 5 words, since the shorter list sets the count.
std::string LoginBoardLine(const LoginReward& screen) {
  const CommonLoginRewardSubPanel* board = screen.activePanel;
  if (board == nullptr) return "Login board: none shown";
  std::string line = "Login board " + std::string(LoginRewardTypeName(board->LoginType()));
  if (const auto* event = dynamic_cast<const EventLoginRewardPanel*>(board)) line += " " + lv::EnumToString(event->selectedEventId);
  line += ":";
  const std::size_t shown = std::min(board->rewardItems.size(), board->rewards.size());
  for (std::size_t i = 0; i < shown; ++i) line += std::string(" ") + LoginStateWord(board->rewardItems[i]->ClaimStatus());
  return line;
}

std::string LoginWalletLine() {
  const Wallet& wallet = PlayerHub::Wallet();
  return "Wallet: mint " + std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency01)) + ", moon " +
         std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency02));
}

}  // namespace

lv::engine::Task<void> RunLoginAction(std::function<void(const std::string&)> print, std::vector<std::string> words,
                                      std::chrono::seconds limit) {
  // Shared by the opening, the claim and the closing: with a limit of 10 seconds, an opening that
  // takes 4 leaves 6 for the rest.
  const auto until = std::chrono::steady_clock::now() + limit;
  std::optional<std::uint32_t> tab;
  bool claim = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    // "tab" needs a word after it; as the last word it drops through to the refusal below. Words
    // may come in either order, and of several tabs the last one counts.
    if (words[i] == "tab" && i + 1 < words.size()) {
      const std::optional<std::int32_t> parsed = lv::TryParseInt32(words[i + 1]);
      if (!parsed || *parsed < 0) {
        print("Not a tab: " + words[i + 1]);
        co_return;
      }
      tab = static_cast<std::uint32_t>(*parsed);
      ++i;
    } else if (words[i] == "claim") {
      claim = true;
    } else {
      print("Not a login word: " + words[i]);
      co_return;
    }
  }
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  if (ScriptTopNode() != Node::LoginReward) navigator->GoToNode(Node::LoginReward, nullptr, false, true);
  // Both tests are needed: the screen object must exist, and it must be on top before its tabs are
  // used.
  while (ShownLoginScreen() == nullptr || ScriptTopNode() != Node::LoginReward) {
    if (std::chrono::steady_clock::now() > until) {
      print("The login-reward screen did not open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  // A Ref, because the claim suspends and the screen may be gone afterwards; it is tested again
  // after that wait.
  lv::engine::Ref<LoginReward> screen(ShownLoginScreen());
  std::string tabs = "Login tabs:";
  for (const auto& [id, entry] : screen->panelCategoryDict) {
    tabs += " " + std::to_string(id) + "=" + LoginRewardTypeName(entry.rewardType);
  }
  print(tabs);
  if (tab) {
    // An unknown tab is reported without ending the action, which goes on with the board already
    // shown.
    if (screen->panelCategoryDict.count(*tab) == 0) {
      print("The login-reward screen has no tab " + std::to_string(*tab));
    } else if (*tab == static_cast<std::uint32_t>(eLoginRewardType::Online)) {
      screen->categoryButtonsModule->SetActiveToggle(*tab);
    } else {
      screen->categoryButtonsModule->SetActiveSubToggle(*tab);
    }
  }
  print(LoginBoardLine(*screen));
  if (claim && screen->activePanel != nullptr) {
    CommonLoginRewardSubPanel* board = screen->activePanel;
    RewardLoginItem* offered = nullptr;
    // Takes the first claimable cell in board order, so one call claims at most one reward.
    for (const auto& cell : board->rewardItems) {
      if (cell && cell->ClaimStatus() == eRewardClaimState::canClaim) {
        offered = cell.Get();
        break;
      }
    }
    if (offered == nullptr) {
      print("Nothing to claim on this board");
    } else {
      // Kept apart from the raw pointer so that the result can be read from this cell after the
      // wait, if it still exists.
      lv::engine::Ref<RewardLoginItem> cell(offered);
      offered->itemButton->Click();
      co_await lv::engine::NextFrame();
      // An active block panel marks a claim in progress. The frame awaited above comes before the
      // first look at it.
      while (screen && screen->blockPanel && screen->blockPanel->activeSelf()) {
        if (std::chrono::steady_clock::now() > until) {
          print("The login claim did not end");
          co_return;
        }
        co_await lv::engine::NextFrame();
      }
      if (!screen) co_return;
      // The outcome is read from the cell: only a change to alreadyClaimed counts as paid, and a
      // cell that has vanished is reported as refused.
      print(cell && cell->ClaimStatus() == eRewardClaimState::alreadyClaimed ? "Login claim: paid" : "Login claim: refused");
      print(LoginBoardLine(*screen));
      print(LoginWalletLine());
    }
  }
  // The reward popups of the claim come down before the screen closes.
  while (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
  if (screen) screen->OnClose();
  while (ScriptTopNode() == Node::LoginReward) {
    if (std::chrono::steady_clock::now() > until) {
      print("The login-reward screen stayed open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  // Asked after the claim and the closing, so a kind that has just been claimed out is no longer
  // expected among those left.
  const auto& kinds = RewardManager::Instance().GetClaimableRewardTypeList();
  std::string left = "Login rewards left:";
  for (const std::string& kind : kinds) left += " " + kind;
  print(kinds.empty() ? "Login rewards left: none" : left);
}

}  // namespace Lumaville
