/*
 * Carries out marriage commands for the local player: proposing, registering, accepting a request,
 * waiting for a state, buying the wedding ticket, confirming an alert and divorcing.
 * RunMarryAction matches the verb and word count, then sends the request itself or hands over to a
 * coroutine that polls once per frame until its condition holds or the limit passes. State is read
 * from MarriageManager and the UI when needed, and nothing is stored here between commands. NameOf
 * and UserIdNamed translate between ids and the names used in commands and messages.
 */
#include "app/script_marry_actions.hpp"

#include <optional>
#include <utility>

#include "app/hud/ui_confirmation_controller.hpp"
#include "player/player_data.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/marriage/engage_handler.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/wedding_registration_panel.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;

// An empty result for an unknown word lets RunMarryAction reject the command before any waiting
// starts.
std::optional<MarryState> StateNamed(const std::string& word) {
  if (word == "single") return MarryState::Single;
  if (word == "engaged") return MarryState::Engaged;
  if (word == "married") return MarryState::Married;
  return std::nullopt;
}

const char* StateName(MarryState state) {
  switch (state) {
    case MarryState::Engaged: return "Engaged";
    case MarryState::Married: return "Married";
    default: return "Single";
  }
}

// The invited player's row of a request of that feature, or null: an engagement's of the player
// who proposed last, a registration's of the partner.
UIConfirmationElement* RequestRow(FeatureType feature) {
  UIConfirmationController* bar = ConfirmationHandler::UiController();
  if (bar == nullptr) return nullptr;
  const std::string from = feature == FeatureType::engage ? MarriageManager::LastEngageRequest().senderUserId
                                                          : MarriageManager::playerMarry().PartnerUid;
  // No sender or partner is known yet, so no row id can be built. Callers treat this null like a
  // row that has not arrived.
  if (from.empty()) return nullptr;
  // The id is built from type, feature and user, so it has to match the one under which the
  // request's row was added.
  return bar->Find(ConfirmationHandler::GetId(ConfirmationType::SendConfirmation, feature, from));
}

// The request may arrive after the command, so the row is looked up each frame until the limit.
// Any kind other than "engage" is treated as a registration; RunMarryAction lets through just the
// two words.
lv::engine::Task<void> AcceptRequest(ScriptPrint print, std::string kind, std::chrono::seconds limit) {
  const FeatureType feature = kind == "engage" ? FeatureType::engage : FeatureType::marry;
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    if (UIConfirmationElement* row = RequestRow(feature)) {
      // Copied before OnConfirm(), which may remove the row and the request with it.
      const std::string from = row->Request().userId;
      row->OnConfirm();
      print("Accepted the " + kind + " request of " + NameOf(from));
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("No " + kind + " request within " + std::to_string(limit.count()) + " seconds");
}

lv::engine::Task<void> AwaitState(ScriptPrint print, MarryState wanted, std::chrono::seconds limit) {
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    // Fetched again each frame so that a change of state is noticed. State and partner are then
    // taken from the same reading.
    const PlayerMarryInfo marry = MarriageManager::playerMarry();
    if (marry.MarryState() == wanted) {
      print(std::string("Marriage: ") + StateName(wanted) +
            (marry.PartnerUid.empty() ? std::string() : " to " + NameOf(marry.PartnerUid)));
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print(std::string("Marriage not ") + StateName(wanted) + " within " + std::to_string(limit.count()) + " seconds");
}

// The alert the marriage NPC's feature showed (the registration's or the divorce's question),
// printed and confirmed.
lv::engine::Task<void> ConfirmAlert(ScriptPrint print, std::chrono::seconds limit) {
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    if (NavigatorState::AlertPopup().IsConfirmVisible()) {
      // Printed before the confirmation, which may close the alert or replace its message.
      print("Alert confirmed: " + NavigatorState::AlertPopup().alertPopupData().message);
      NavigatorState::ConfirmPopup();
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("No alert within " + std::to_string(limit.count()) + " seconds");
}

WeddingRegistrationPanel* ShownTicketPanel() {
  return lv::engine::Object::FindObjectOfType<WeddingRegistrationPanel>();
}

// A panel without a label gives an empty text instead of a null dereference.
std::string TicketText(WeddingRegistrationPanel& panel) {
  lv::engine::ui::Text* label = panel.descLabel.Get();
  return label != nullptr ? label->text() : std::string();
}

// The wedding-room ticket's panel (opened by the chapel's "wedding_hold" row): its offer printed,
// its button pressed, and after a purchase pressed again to leave it.
lv::engine::Task<void> BuyWeddingTicket(ScriptPrint print, std::chrono::seconds limit) {
  // This start time serves both waits, so the time spent waiting for the panel leaves less for the
  // purchase.
  const auto started = Clock::now();
  while (ShownTicketPanel() == nullptr) {
    if (Clock::now() - started >= limit) {
      print("No wedding registration within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  // Pressing the button may lead to the panel's destruction while frames pass, so it is held by a
  // Ref and fetched again after the wait.
  lv::engine::Ref<WeddingRegistrationPanel> panel(ShownTicketPanel());
  print("Wedding registration: " + TicketText(*panel.Get()));
  if (lv::engine::ui::Button* ok = panel->okButton.Get()) ok->onClick.Invoke();
  while (NavigatorState::IsClearOverlayShown() && Clock::now() - started < limit) co_await lv::engine::NextFrame();
  // An alert showing after the wait is taken as a refusal, and its message is passed on as the
  // reason. This is tested before the panel, which may still be open behind the alert.
  if (NavigatorState::AlertPopup().IsShowing()) {
    print("Wedding registration refused: " + NavigatorState::AlertPopup().alertPopupData().message);
    co_return;
  }
  WeddingRegistrationPanel* shown = panel.Get();
  // A set onClosePanel is taken as the sign that the purchase went through. If the panel is gone
  // or the callback is unset, the second press is skipped.
  if (shown == nullptr || !shown->onClosePanel) {
    print("Wedding registration: nothing bought");
    co_return;
  }
  print("Wedding registration: " + TicketText(*shown));
  if (lv::engine::ui::Button* ok = shown->okButton.Get()) ok->onClick.Invoke();
  // Whether the ticket is held is read from the inventory and not inferred from the panel, so the
  // line can also say "no".
  print("Wedding ticket bought, held: " +
        std::string(PlayerData::Inventory.IsItemAvailable(MarriageManager::WeddingCreateRoomTicketId()) ? "yes" : "no"));
}

lv::engine::Task<void> Divorce(ScriptPrint print) {
  // No limit applies here: the command ends when the request itself completes.
  const bool done = co_await MarriageManager::RequestDivorce();
  print(done ? "Divorced" : "Divorce failed");
}

}  // namespace

// Searches the characters online in the current match and returns the first with exactly this
// name. An empty string means that there is no match or no such player, so callers test for that
// before sending anything.
std::string UserIdNamed(const std::string& name) {
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return {};
  for (const auto& [userId, character] : characters->OnlineCharacters()) {
    // Entries can hold a null character, so the pointer is tested before its name is read.
    if (character != nullptr && character->CharacterName == name) return userId;
  }
  return {};
}

// Falls back to the id itself when the player is not online or no match is running, so messages
// still identify someone.
std::string NameOf(const std::string& userId) {
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return userId;
  for (const auto& [id, character] : characters->OnlineCharacters()) {
    if (id == userId && character != nullptr) return character->CharacterName;
  }
  return userId;
}

// The first word is not examined. {"marry", "await", "engaged"} waits for the Engaged state, while
// a wrong word count or an unknown state name ends in the final message without any effect.
lv::engine::Task<void> RunMarryAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const std::string verb = words.size() >= 2 ? words[1] : std::string();
  if (verb == "propose" && words.size() == 3) {
    const std::string userId = UserIdNamed(words[2]);
    if (userId.empty()) {
      print("No player " + words[2] + " in the match");
      co_return;
    }
    // A proposal still waiting (or still showing its answer) takes no second one: wait for its row to go.
    const auto started = Clock::now();
    // The check names the invited user, and the wait is bounded by the limit; on timeout no
    // proposal is sent.
    while (ConfirmationNotificationManager::Instance().IsConfirmRequestPending(ConfirmationType::SendInvitation,
                                                                              FeatureType::engage, userId)) {
      if (Clock::now() - started >= limit) {
        print("A proposal to " + words[2] + " is still waiting");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    MarriageManager::SendRequestEngage(userId);
    print("Proposal sent to " + words[2]);
  } else if (verb == "register" && words.size() == 2) {
    // Registration goes to the current partner, so it takes no name and is refused while
    // PartnerUid is empty.
    const std::string partner = MarriageManager::playerMarry().PartnerUid;
    if (partner.empty()) {
      print("No partner to register with");
      co_return;
    }
    MarriageManager::Engage().SendRequestMarryRegister(ConfirmationType::SendInvitation, FeatureType::marry, partner);
    print("Registration asked of " + NameOf(partner));
  } else if (verb == "accept" && words.size() == 3 && (words[2] == "engage" || words[2] == "marry")) {
    co_await AcceptRequest(print, words[2], limit);
  } else if (verb == "await" && words.size() == 3 && StateNamed(words[2])) {
    // The condition has already ruled out an empty StateNamed, so the dereference has a value.
    co_await AwaitState(print, *StateNamed(words[2]), limit);
  } else if (verb == "ticket" && words.size() == 2) {
    co_await BuyWeddingTicket(print, limit);
  } else if (verb == "confirm" && words.size() == 2) {
    co_await ConfirmAlert(print, limit);
  } else if (verb == "divorce" && words.size() == 2) {
    co_await Divorce(print);
  } else {
    print("Not a marriage action");
  }
}

}  // namespace Lumaville
