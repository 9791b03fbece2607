/*
 * Plays the event menu through the buttons and toggles a player would use, and prints what the
 * widgets then show. RunEventMenuAction takes the words in order under one deadline, and the open
 * panel itself is the state that one word leaves for the next. After a click or toggle, Settle
 * polls Busy frame by frame, and only then do TogglesLine and PageLine read the screen. The claim
 * word also compares values taken before the click with those after it, because a click alone does
 * not tell whether the reward was paid.
 */
#include "driver/script_event_menu_actions.hpp"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/enum_names.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/event_noti.hpp"
#include "event/framework/base_section_event.hpp"
#include "event/framework/base_sub_event.hpp"
#include "event/framework/event_menu_panel.hpp"
#include "event/framework/sub_event_ui.hpp"
#include "event/pages/case_file_event.hpp"
#include "event/pages/login_reward_sub_event.hpp"
#include "event/pages/milestone_event.hpp"
#include "event/pages/vip_gift.hpp"
#include "event/pages/wonderland_collections.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "quest/achievement_master_data.hpp"
#include "quest/achievement_progress.hpp"
#include "ui/items/category_buttons_module.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace event_menu_script {

using Event::BaseSectionEvent;
using Event::BaseSubEvent;
using Event::EventMenuPanel;
using Clock = std::chrono::steady_clock;

// Searches at each call and keeps nothing, so the result is good only until the next wait; code
// that resumes after a co_await asks again.
EventMenuPanel* ShownMenu() { return lv::engine::Object::FindObjectOfType<EventMenuPanel>(); }

// Two things count as busy: the alpha overlay, and a sub-event frame that is changing its section.
// With no menu, or no sub-event UI yet, only the overlay counts, so a closed menu reads as idle.
bool Busy() {
  if (NavigatorState::IsAlphaOverlayShown()) return true;
  EventMenuPanel* menu = ShownMenu();
  if (menu == nullptr || !menu->subEventUI) return false;
  // Looks at each frame the UI holds, not just the current one, so a change still running in
  // another frame keeps Settle waiting.
  for (const auto& [sub, frame] : menu->subEventUI->subEvents) {
    if (frame && frame->IsChangingSection()) return true;
  }
  return false;
}

std::string BadgeMark(bool on) { return on ? "*" : ""; }

// The keys come from the menu's own table and the column is asked only for badges, so a missing
// column or toggle costs the star and not the entry. A badged main 1001 with subs 2001 and 3001,
// the second badged, prints " 1001* (2001) (3001*)".
std::string TogglesLine(EventMenuPanel& menu) {
  std::string line = "Event menu toggles:";
  if (menu.sectionsByKey.empty()) return line + " none";
  auto* column = menu.categoryButtonsModule.Get();
  for (const auto& [mainKey, entries] : menu.sectionsByKey) {
    LeftCategory::BaseLeftCategoryToggle* main = nullptr;
    const bool mainBadge = column && column->TryGetMain(mainKey, main) && main && main->IsNotiShown();
    line += " " + std::to_string(mainKey) + BadgeMark(mainBadge);
    for (const auto& [subKey, sections] : entries) {
      // Sub key 0 gets no entry in brackets; a main that holds only key 0 prints as its number
      // alone.
      if (subKey == 0) continue;
      LeftCategory::SubLeftCategoryToggle* sub = nullptr;
      const bool subBadge = column && column->TryGetSub(subKey, sub) && sub && sub->IsNotiShown();
      line += " (" + std::to_string(subKey) + BadgeMark(subBadge) + ")";
    }
  }
  return line;
}

// Whatever is neither claimed nor claimable reads as locked, so a value added to the enum would
// print as locked too.
std::string StateWord(eRewardClaimState state) {
  return state == eRewardClaimState::alreadyClaimed ? "claimed" : state == eRewardClaimState::canClaim ? "claimable" : "locked";
}

// A case button's state as it shows: the NPC once claimed, the glow while claimable.
eRewardClaimState CaseState(const Event::CaseFileButton& button) {
  // The NPC is tested before the glow: a button that shows both counts as claimed, and the claim
  // word passes over it.
  if (button.npcImage && button.npcImage->gameObject()->activeSelf()) return eRewardClaimState::alreadyClaimed;
  if (button.vfxObject && button.vfxObject->activeSelf()) return eRewardClaimState::canClaim;
  return eRewardClaimState::cannotClaim;
}

// Pairs the player's progress with the master entry of the same id, since the claim state needs
// both. Null data or an id without a master entry gives cannotClaim, which lets the claim word's
// counter pass list elements in without testing them.
eRewardClaimState AchievementState(const AchievementManager::DataPtr& data) {
  const AchievementManager::MasterPtr master = data ? AchievementManager::Event().GetData(data->id) : nullptr;
  return master ? AchievementProgress::GetAchievemetClaimState(*data, *master) : eRewardClaimState::cannotClaim;
}

// The claimable button of a collection page (a selfie picture or a star), by the page's order.
lv::engine::ui::Button* CollectionClaimButton(Event::WonderlandCollectionPage& page) {
  // Null entries may go into the list because the loop below skips them. The selfie page's special
  // button is added last, so it is chosen only when no ordinary one can be pressed. A page of
  // another type leaves the list empty and the result null.
  std::vector<lv::engine::ui::Button*> buttons;
  if (auto* selfie = dynamic_cast<Event::WonderlandSelfie*>(&page)) {
    for (const auto& button : selfie->rewardButtons) buttons.push_back(button ? button->button.Get() : nullptr);
    buttons.push_back(selfie->specialRewardButton ? selfie->specialRewardButton->button.Get() : nullptr);
  } else if (auto* stars = dynamic_cast<Event::WonderlandStargazing*>(&page)) {
    for (const auto& button : stars->stargazingButtons) buttons.push_back(button ? button->button.Get() : nullptr);
  }
  for (lv::engine::ui::Button* button : buttons) {
    // Claimable here means that the button can be pressed; the achievement states are not
    // consulted.
    if (button != nullptr && button->interactable()) return button;
  }
  return nullptr;
}

// Builds the line from the outside in: sub-event, section, tabs, the details of that kind of page,
// time left. The page kind is found by casts tried in order, and the first match wins. A null page
// fails each cast, so it prints "no section" and no details, and a page of an unlisted kind prints
// just its type.
std::string PageLine(EventMenuPanel& menu) {
  BaseSubEvent* frame = menu.subEventUI ? menu.subEventUI->CurrentShowSubEvent() : nullptr;
  if (frame == nullptr) return "Event page: none";
  std::string line = "Event page " + lv::EnumToString(frame->GetSubEventType());
  BaseSectionEvent* page = frame->CurrentShowSectionEvent();
  line += page ? " " + lv::EnumToString(page->GetSectionEventType()) : std::string(" no section");
  if (frame->MenuButtonController) {
    line += " tabs:";
    for (const auto& [key, button] : frame->MenuButtonController->Buttons()) {
      const bool badge = button->Base() && button->Base()->NotiPoint && button->Base()->NotiPoint->IsShown();
      // The number is the tab's key, the same value that the "section" word casts back to look the
      // tab up: a tab printed as 3 is clicked with "section 3".
      line += " " + std::to_string(static_cast<int>(key)) + BadgeMark(badge);
    }
  }
  // The panel is part of the test: a login board without one goes on to the later tests instead of
  // printing an empty cell list.
  if (auto* board = dynamic_cast<Event::LoginRewardSubEvent*>(page); board && board->rewardPanel) {
    line += " cells:";
    for (const auto& cell : board->rewardPanel->rewardItems) {
      if (!cell) continue;
      const eRewardClaimState state = cell->ClaimStatus();
      line += state == eRewardClaimState::alreadyClaimed ? " claimed" : state == eRewardClaimState::canClaim ? " claimable" : " locked";
    }
  } else if (auto* online = dynamic_cast<Event::OnlineRewardSectionEvent*>(page); online && online->rewardPanel) {
    line += " cells:";
    for (const auto& cell : online->rewardPanel->rewardItems) {
      if (!cell) continue;
      const eRewardClaimState state = cell->ClaimStatus();
      line += state == eRewardClaimState::alreadyClaimed ? " claimed" : state == eRewardClaimState::canClaim ? " claimable" : " locked";
    }
  } else if (auto* track = dynamic_cast<Event::MilestoneEvent*>(page)) {
    line += " steps:";
    for (const auto& cell : track->achievementRewardModule.rewardItems) {
      if (!cell) continue;
      const eRewardClaimState state = cell->ClaimStatus();
      line += state == eRewardClaimState::alreadyClaimed ? " claimed" : state == eRewardClaimState::canClaim ? " claimable" : " locked";
    }
  } else if (auto* gift = dynamic_cast<Event::VipGift*>(page)) {
    // A missing button reads like one that cannot be pressed, so both print "none left".
    const bool open = gift->openGiftButton && gift->openGiftButton->interactable();
    line += open ? " gift: can send" : " gift: none left";
  } else if (auto* cases = dynamic_cast<Event::CaseFileEvent*>(page)) {
    line += " cases:";
    for (const auto& button : cases->caseFileButtons) {
      if (!button) continue;
      line += " " + button->AchievementId + " " + StateWord(CaseState(*button));
      // The requirement is printed only while its image is active, so text left in a hidden label
      // is not reported. A sprite named key with the text 3 gives " (key x3)".
      if (button->requirementImage && button->requirementImage->gameObject()->activeSelf() && button->requirementText) {
        line += " (" + button->requirementImage->sprite() + " x" + button->requirementText->text() + ")";
      }
    }
  } else if (auto* collection = dynamic_cast<Event::WonderlandCollectionPage*>(page)) {
    line += " achievements:";
    for (const AchievementManager::DataPtr& data : collection->datas) {
      if (data) line += " " + data->questId + " " + StateWord(AchievementState(data));
    }
  }
  // Here too the object must be active, not just present, before its text is taken as the time
  // left.
  if (frame->timeRemainText && frame->timeRemainObject && frame->timeRemainObject->activeSelf()) {
    line += " time left: " + frame->timeRemainText->text();
  }
  return line;
}

std::string WalletLine() {
  const auto& wallet = PlayerHub::Wallet();
  return "Wallet: mint " + std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency01)) + " moon " +
         std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency02));
}

// Waits a frame at least, then until no switch or claim holds the overlay.
lv::engine::Task<bool> Settle(Clock::time_point until) {
  // This first frame gives a click made just before the call time to raise the overlay or start
  // its change; without it Busy could answer false before the work had begun.
  co_await lv::engine::NextFrame();
  while (Busy()) {
    // False means that time ran out while something was still busy. The callers print a line about
    // it and carry on, so the state printed afterwards may be that of an unfinished switch.
    if (Clock::now() > until) co_return false;
    co_await lv::engine::NextFrame();
  }
  co_await lv::engine::NextFrame();
  co_return true;
}

// Goes by list order and skips null cells; null means that nothing can be claimed. The pointer is
// borrowed from the list, so the caller puts it in a Ref before its first wait.
RewardLoginItem* FirstClaimable(const std::vector<lv::engine::Ref<RewardLoginItem>>& cells) {
  for (const auto& cell : cells) {
    if (cell && cell->ClaimStatus() == eRewardClaimState::canClaim) return cell.Get();
  }
  return nullptr;
}


}  // namespace event_menu_script

// The parameters are taken by value so that the coroutine owns them across its waits; references
// could dangle once the caller moves on. An unknown word, a bad number or a menu that fails to
// open ends the run, and the words after it are not played.
lv::engine::Task<void> RunEventMenuAction(std::function<void(const std::string&)> print, std::vector<std::string> words,
                                          std::chrono::seconds limit) {
  using namespace event_menu_script;
  // One deadline serves all the words: with a limit of 30 seconds, an "open" that takes 25 leaves
  // 5 for the rest.
  const Clock::time_point until = Clock::now() + limit;
  // The first word is the action's own name, so a size of 1 means that no event-menu word was
  // given.
  if (words.size() < 2) {
    print(std::string("Event button: ") + (EventNoti::HasNotiEnable() ? "shown" : "hidden"));
    co_return;
  }
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "open") {
      OpenNodeParameters parameters;
      // Takes the following words as node parameters until the next verb. In "open A B claim", A
      // and B are taken, i stops on B, and the outer loop goes on with "claim".
      while (i + 1 < words.size() && words[i + 1] != "tab" && words[i + 1] != "section" && words[i + 1] != "claim" &&
             words[i + 1] != "close") {
        parameters.emplace_back(std::string(words[++i]));
      }
      // Navigates only when no menu is up; a menu already open stays on its page.
      if (ShownMenu() == nullptr) navigator->GoTo(Node::EventMenu, std::move(parameters));
      // The panel can exist before its sub-event UI does, and the lines printed later read through
      // that UI, so both are awaited.
      while (ShownMenu() == nullptr || !ShownMenu()->subEventUI) {
        if (Clock::now() > until) {
          print("The event menu did not open");
          co_return;
        }
        co_await lv::engine::NextFrame();
      }
      const bool settled = co_await Settle(until);
      if (!settled) print("The event menu did not settle");
    } else if ((word == "tab" || word == "section") && i + 1 < words.size()) {
      // Reached only when a word follows; a "tab" or "section" at the very end falls to the last
      // branch and is reported as unknown.
      EventMenuPanel* menu = ShownMenu();
      if (menu == nullptr) {
        print("The event menu is not open");
        co_return;
      }
      const std::string number = words[++i];
      std::uint32_t id = 0;
      // std::stoul throws when the word does not start with a number or the number is too large;
      // both become the same message and end the run.
      try {
        id = static_cast<std::uint32_t>(std::stoul(number));
      } catch (...) {
        print("Not a number: " + number);
        co_return;
      }
      if (word == "tab") {
        if (auto* column = menu->categoryButtonsModule.Get()) column->SetActiveAnyToggle(id);
      } else {
        BaseSubEvent* frame = menu->subEventUI ? menu->subEventUI->CurrentShowSubEvent() : nullptr;
        auto* tab = frame && frame->MenuButtonController
                        ? frame->MenuButtonController->Find(static_cast<SectionEventType>(id))
                        : nullptr;
        // The number is cast to the enum without a range check, so this test is what catches a key
        // with no tab. It prints a message and the run goes on.
        if (tab == nullptr || tab->Base() == nullptr || !tab->Base()->Button) {
          print("The event page has no section tab " + number);
        } else {
          tab->Base()->Button->Click();
        }
      }
      const bool settled = co_await Settle(until);
      if (!settled) print("The event menu did not settle");
    } else if (word == "claim") {
      EventMenuPanel* menu = ShownMenu();
      BaseSubEvent* frame = menu && menu->subEventUI ? menu->subEventUI->CurrentShowSubEvent() : nullptr;
      BaseSectionEvent* page = frame ? frame->CurrentShowSectionEvent() : nullptr;
      // At most one target is pressed for each "claim": a case or collection button first, then a
      // reward cell, then the VIP gift box.
      RewardLoginItem* cell = nullptr;
      if (auto* board = dynamic_cast<Event::LoginRewardSubEvent*>(page); board && board->rewardPanel) {
        cell = FirstClaimable(board->rewardPanel->rewardItems);
      } else if (auto* online = dynamic_cast<Event::OnlineRewardSectionEvent*>(page); online && online->rewardPanel) {
        cell = FirstClaimable(online->rewardPanel->rewardItems);
      } else if (auto* track = dynamic_cast<Event::MilestoneEvent*>(page)) {
        cell = FirstClaimable(track->achievementRewardModule.rewardItems);
      }
      // Both branches that can set tapped also set paid, so paid is never called empty below;
      // calling an empty std::function would throw.
      lv::engine::ui::Button* tapped = nullptr;
      std::function<bool()> paid;
      if (auto* cases = dynamic_cast<Event::CaseFileEvent*>(page)) {
        for (const auto& button : cases->caseFileButtons) {
          if (!button || CaseState(*button) != eRewardClaimState::canClaim) continue;
          tapped = button->button.Get();
          lv::engine::Ref<Event::CaseFileButton> held = button;
          // The Ref is tested before the state, so a button that is gone after the wait counts as
          // refused.
          paid = [held] { return held && CaseState(*held.Get()) == eRewardClaimState::alreadyClaimed; };
          break;
        }
      } else if (auto* collection = dynamic_cast<Event::WonderlandCollectionPage*>(page)) {
        tapped = CollectionClaimButton(*collection);
        const auto count = [](const Event::WonderlandCollectionPage* shown) {
          int claimed = 0;
          for (const AchievementManager::DataPtr& data : shown->datas) claimed += AchievementState(data) == eRewardClaimState::alreadyClaimed;
          return claimed;
        };
        // Must be taken before the click, as paid looks for growth: 2 claimed before and 3 after
        // is paid, still 2 is refused.
        const int before = count(collection);
        lv::engine::Ref<BaseSectionEvent> held(page);
        paid = [held, before, count] {
          auto* shown = dynamic_cast<Event::WonderlandCollectionPage*>(held.Get());
          return shown != nullptr && count(shown) > before;
        };
      }
      if (tapped != nullptr) {
        tapped->Click();
        const bool settled = co_await Settle(until);
        if (!settled) print("The event claim did not end");
        print(paid() ? "Event claim: paid" : "Event claim: refused");
      } else if (cell != nullptr) {
        lv::engine::Ref<RewardLoginItem> claimed(cell);
        cell->itemButton->Click();
        const bool settled = co_await Settle(until);
        if (!settled) print("The event claim did not end");
        // The board's claim has no overlay of its own: wait for the cell's answer.
        while (claimed && claimed->ClaimStatus() == eRewardClaimState::canClaim && Clock::now() < until) {
          // Ends when the cell is no longer claimable, is gone, or the deadline passes; in the
          // last two cases the line below says refused.
          co_await lv::engine::NextFrame();
        }
        print(claimed && claimed->ClaimStatus() == eRewardClaimState::alreadyClaimed ? "Event claim: paid" : "Event claim: refused");
      } else if (auto* gift = dynamic_cast<Event::VipGift*>(page); gift && gift->openGiftButton) {
        // Two counters are noted before the click. The page's request count tells whether the box
        // took the click, and the player's VipGift count whether the gift went through. Requests 4
        // to 4 means closed; 4 to 5 means sent if VipGift rose as well, otherwise refused.
        const int before = gift->RequestsSent();
        const auto& counts = PlayerData::RewardCount();
        const std::int32_t sentBefore = counts ? counts->VipGift : 0;
        gift->openGiftButton->Click();
        const bool settled = co_await Settle(until);
        if (!settled) print("The VIP gift did not end");
        const auto& after = PlayerData::RewardCount();
        const bool sent = after && after->VipGift > sentBefore;
        if (gift->RequestsSent() == before) {
          print("VIP gift: the box is closed");
        } else {
          print(sent ? "VIP gift: sent" : "VIP gift: refused");
        }
      } else {
        print("Nothing to claim on this page");
      }
      while (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
      // Printed for a refused or empty claim too, so the balances can be compared from one claim
      // to the next.
      print(WalletLine());
    } else if (word == "close") {
      if (EventMenuPanel* menu = ShownMenu()) {
        while (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
        menu->OnClose();
      }
      // Waits until the panel can no longer be found. If none was open, the loop does not run and
      // the closing line is printed at once.
      while (ShownMenu() != nullptr) {
        if (Clock::now() > until) {
          print("The event menu stayed open");
          co_return;
        }
        co_await lv::engine::NextFrame();
      }
      print("Event menu closed");
      // Skips the state lines below, as there is no menu left to describe.
      continue;
    } else {
      print("Not an event-menu word: " + word);
      co_return;
    }
    if (EventMenuPanel* menu = ShownMenu()) {
      print(TogglesLine(*menu));
      print(PageLine(*menu));
    }
  }
}

}  // namespace Lumaville
