#include "driver/script_marry_actions.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ui/widgets/ui_confirmation_controller.hpp"
#include "base/culture.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "core/main_game_message.hpp"
#include "engine/object.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "room/interaction/interaction_state.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/marriage/couple_manager.hpp"
#include "social/marriage/engage_handler.hpp"
#include "dialog/features/marriage_features.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/wedding_controller.hpp"
#include "social/marriage/wedding_invitations_panel.hpp"
#include "social/marriage/wedding_lobby.hpp"
#include "social/marriage/wedding_lobby_browse_panel.hpp"
#include "social/marriage/wedding_registration_panel.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;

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
// who proposed last, a registration's or a ceremony's of the partner.
UIConfirmationElement* RequestRow(FeatureType feature) {
  UIConfirmationController* bar = ConfirmationHandler::UiController();
  if (bar == nullptr) return nullptr;
  const std::string from = feature == FeatureType::engage ? MarriageManager::LastEngageRequest().senderUserId
                                                          : MarriageManager::playerMarry().PartnerUid;
  if (from.empty()) return nullptr;
  return bar->Find(ConfirmationHandler::GetId(ConfirmationType::SendConfirmation, feature, from));
}

lv::engine::Task<void> AcceptRequest(ScriptPrint print, std::string kind, std::chrono::seconds limit) {
  const FeatureType feature = kind == "engage"    ? FeatureType::engage
                              : kind == "wedding" ? FeatureType::wedding
                              : kind == "rest"    ? FeatureType::coupleBed
                                                  : FeatureType::marry;
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    if (UIConfirmationElement* row = RequestRow(feature)) {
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
      print("Alert confirmed: " + NavigatorState::AlertPopup().alertPopupData().message);
      NavigatorState::ConfirmPopup();
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("No alert within " + std::to_string(limit.count()) + " seconds");
}

// The couple's house, once the travel there has ended.
lv::engine::Task<void> GoToHouse(ScriptPrint print, std::chrono::seconds limit) {
  const PlayerMarryInfo marry = MarriageManager::playerMarry();
  if (marry.MarryUid.empty()) {
    print("No marital house: not married");
    co_return;
  }
  TravelController::GoToMarriageRoom(marry.MarryUid);
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    if (TravelController::CurrentZoneId().find("coupleroom") != std::string::npos &&
        MainGameMessageState::CurrentMessage() == MainGameMessage::Playing && !NavigatorState::IsLoadingShown()) {
      print("Arrived at the marital house: " + TravelController::CurrentZoneId());
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("Did not arrive at the marital house within " + std::to_string(limit.count()) + " seconds");
}

// Whether the side's record in the world is free for the player (unheld, or held by the player);
// no answer within the limit counts as held.
lv::engine::Task<bool> IsCoupleBedSideFree(std::string furnitureId, int side, std::chrono::seconds limit) {
  const std::string key = FurnitureUsingState::GetInteractKey(furnitureId, side);
  auto answer = std::make_shared<std::optional<std::string>>();
  std::function<void(const std::string&)> reader = [answer](const std::string& text) { *answer = text; };
  const bool sent = co_await InteractionState::LoadFurnitureUsingState(key, std::move(reader), false);
  if (!sent) co_return false;
  const auto started = Clock::now();
  while (!answer->has_value() && Clock::now() - started < limit) co_await lv::engine::NextFrame();
  if (!answer->has_value()) co_return false;
  const std::optional<BaseResponse> envelope = FurnitureInteractResponse::TryGetBaseResponse(**answer);
  bool isOwner = false;
  co_return envelope && !FurnitureInteractResponse::IsAlreadyInteract(*envelope, key, isOwner);
}

// The couple bed of the room, tapped as a player taps it: walked to and lain on, on a free side.
lv::engine::Task<void> LieOnCoupleBed(ScriptPrint print, std::chrono::seconds limit) {
  FurnitureInteraction* bed = nullptr;
  for (BaseFurnitureObject* piece : lv::engine::Object::FindObjectsOfType<BaseFurnitureObject>()) {
    FurnitureInteraction* interaction = piece != nullptr ? RestingFurniture::InteractionOf(*piece) : nullptr;
    if (dynamic_cast<Couplebed*>(interaction) != nullptr) bed = interaction;
  }
  if (bed == nullptr) {
    print("No couple bed in this room");
    co_return;
  }
  lv::engine::Ref<FurnitureInteraction> held(bed);
  // The side tapped is the first one the world's records show free (the partner lying there holds
  // the other); with none free the first is tapped and the bed's own search tells.
  int side = 0;
  const int slots = held->FurnitureUsingState ? held->FurnitureUsingState->SlotCount() : 0;
  for (int i = 0; i < slots && held && held->Furniture() != nullptr; ++i) {
    std::string furnitureId = held->Furniture()->UniqueId;
    const bool free = co_await IsCoupleBedSideFree(std::move(furnitureId), i, limit);
    if (free) {
      side = i;
      break;
    }
  }
  if (!held) {
    print("The couple bed is gone");
    co_return;
  }
  if (held->FurnitureUsingState) {
    held->HitCollider = lv::engine::RaycastHit{};
    held->HitCollider.collider = held->FurnitureUsingState->SlotCollider(side);
  }
  print("Tapping the couple bed's side " + std::to_string(side));
  held->ExecuteInteraction();
  const auto started = Clock::now();
  while (Clock::now() - started < limit && held && !held->isStayOnFurniture) co_await lv::engine::NextFrame();
  if (!held || !held->isStayOnFurniture) {
    print("Could not lie on the couple bed within " + std::to_string(limit.count()) + " seconds");
    co_return;
  }
  const Stamina& stamina = PlayerHub::Stamina();
  const int lyingSide = held->FurnitureUsingState ? held->FurnitureUsingState->CurrentInteractIndex : 0;
  std::string at;
  if (const Character* me = MainCharacterControl::GetCharacter()) {
    const lv::engine::Vector3 where = me->transform()->position();
    at = " at " + lv::Format(lv::CultureInfo::InvariantCulture(), "{0:F1}, {1:F1}, {2:F1}", where.x, where.y, where.z);
  }
  print("Lying on the couple bed's side " + std::to_string(lyingSide) + at + ", stamina " +
        std::to_string(stamina.CurrentStaminaAmount) + "/" + std::to_string(stamina.StaminaCapacity));
}

// The couple's activity seen through: the couple hidden, then shown again.
lv::engine::Task<void> AwaitRest(ScriptPrint print, std::chrono::seconds limit) {
  const auto started = Clock::now();
  bool began = false;
  while (Clock::now() - started < limit) {
    const bool playing = CoupleManager::Instance().IsPlaying();
    if (playing && !began) {
      began = true;
      print("Couple activity started");
    } else if (!playing && began) {
      print("Couple activity ended");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print(std::string("Couple activity ") + (began ? "did not end" : "did not start") + " within " +
        std::to_string(limit.count()) + " seconds");
}

WeddingRegistrationPanel* ShownTicketPanel() {
  return lv::engine::Object::FindObjectOfType<WeddingRegistrationPanel>();
}

std::string TicketText(WeddingRegistrationPanel& panel) {
  lv::engine::ui::Text* label = panel.descLabel.Get();
  return label != nullptr ? label->text() : std::string();
}

// The wedding-room ticket's panel (opened by the chapel's "wedding_hold" row): its offer printed,
// its button pressed, and after a purchase pressed again to leave it.
lv::engine::Task<void> BuyWeddingTicket(ScriptPrint print, std::chrono::seconds limit) {
  const auto started = Clock::now();
  while (ShownTicketPanel() == nullptr) {
    if (Clock::now() - started >= limit) {
      print("No wedding registration within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  lv::engine::Ref<WeddingRegistrationPanel> panel(ShownTicketPanel());
  print("Wedding registration: " + TicketText(*panel.Get()));
  if (lv::engine::ui::Button* ok = panel->okButton.Get()) ok->onClick.Invoke();
  while (NavigatorState::IsClearOverlayShown() && Clock::now() - started < limit) co_await lv::engine::NextFrame();
  if (NavigatorState::AlertPopup().IsShowing()) {
    print("Wedding registration refused: " + NavigatorState::AlertPopup().alertPopupData().message);
    co_return;
  }
  WeddingRegistrationPanel* shown = panel.Get();
  if (shown == nullptr || !shown->onClosePanel) {
    print("Wedding registration: nothing bought");
    co_return;
  }
  print("Wedding registration: " + TicketText(*shown));
  if (lv::engine::ui::Button* ok = shown->okButton.Get()) ok->onClick.Invoke();
  print("Wedding ticket bought, held: " +
        std::string(PlayerData::Inventory.IsItemAvailable(MarriageManager::WeddingCreateRoomTicketId()) ? "yes" : "no"));
}

// Until a player of that name is in the match.
lv::engine::Task<void> AwaitPresent(ScriptPrint print, std::string name, std::chrono::seconds limit) {
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    if (!UserIdNamed(name).empty()) {
      print("Present: " + name);
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("No player " + name + " within " + std::to_string(limit.count()) + " seconds");
}

// The couple's wedding room opened (or entered again) as the lobby's create button does.
lv::engine::Task<void> OpenWedding(ScriptPrint print) {
  const bool entered = co_await WeddingLobby::RequestRoom();
  const auto& info = MarriageManager::Wedding().MatchInfo();
  if (!entered || !info) {
    print("Wedding not opened");
    co_return;
  }
  print("Wedding entered: " + info->id);
}

// The first live wedding of the lobby's list joined, as a guest.
lv::engine::Task<void> AttendWedding(ScriptPrint print, std::chrono::seconds limit) {
  const auto started = Clock::now();
  while (Clock::now() - started < limit) {
    std::vector<WeddingMatchInfo> infos = co_await WeddingLobby::QueryWeddingMatch();
    std::string chosen;
    std::string name;
    for (const WeddingMatchInfo& info : infos) {
      if (!info.isTerminated && info.zoneId == WeddingConfig::WeddingZoneId) {
        chosen = info.id;
        name = info.matchName;
        break;
      }
    }
    if (!chosen.empty()) {
      const WeddingLobby::JoinResult result = co_await WeddingLobby::JoinWedding(chosen);
      if (result == WeddingLobby::JoinResult::Joined) {
        print("Wedding joined: " + name);
      } else {
        print("Wedding not joined: " + NavigatorState::AlertPopup().alertPopupData().message);
      }
      co_return;
    }
    co_await lv::engine::Delay(std::chrono::seconds(1));
  }
  print("No wedding within " + std::to_string(limit.count()) + " seconds");
}

// What the ceremony shows on this client, printed line by line until the party is reached. The
// watch gives up after `quiet` with nothing new shown: a guest or an owner may begin it long before
// the whole party has gathered and the ceremony begins, so it is not bounded from its start (each
// line shown tells the script's runner it waits on).
lv::engine::Task<void> WatchWedding(ScriptPrint print, std::chrono::seconds quiet, ScriptWaitLonger waitLonger) {
  const auto started = Clock::now();
  auto last = started;
  std::size_t printed = 0;
  while (Clock::now() - last < quiet) {
    const std::vector<std::string>& shown = MarriageManager::Wedding().ShownLines();
    for (; printed < shown.size(); ++printed) {
      print("Wedding: " + shown[printed]);
      if (shown[printed] == "Arrived at the party") co_return;
      last = Clock::now();
      if (waitLonger) waitLonger(std::chrono::duration_cast<std::chrono::seconds>(last - started) + quiet);
    }
    co_await lv::engine::NextFrame();
  }
  print("Wedding watch ended after " + std::to_string(quiet.count()) + " seconds with nothing new shown");
}

// The invitations panel (opened by using an invitation card): the text typed and sent; its alert
// printed.
lv::engine::Task<void> SendInvitations(ScriptPrint print, std::string text, std::chrono::seconds limit) {
  const auto started = Clock::now();
  while (lv::engine::Object::FindObjectOfType<WeddingInvitationsPanel>() == nullptr) {
    if (Clock::now() - started >= limit) {
      print("No wedding invitations within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  lv::engine::Ref<WeddingInvitationsPanel> panel(lv::engine::Object::FindObjectOfType<WeddingInvitationsPanel>());
  if (lv::engine::ui::InputField* input = panel->inputDesciption.Get()) input->SetText(text);
  if (lv::engine::ui::Button* send = panel->SendButton.Get()) send->onClick.Invoke();
  while (!NavigatorState::AlertPopup().IsShowing() && Clock::now() - started < limit) co_await lv::engine::NextFrame();
  const bool open = panel.Get() != nullptr && panel->gameObject()->activeInHierarchy();
  print(std::string(open ? "Invitations not sent: " : "Invitations: ") +
        (NavigatorState::AlertPopup().IsShowing() ? NavigatorState::AlertPopup().alertPopupData().message : std::string("no answer")));
}

// The wedding lobby (opened by the chapel desk's "wedding_attend" row): its rows printed once its
// query ended, then its create button, or the N-th row selected and joined.
lv::engine::Task<void> UseLobby(ScriptPrint print, std::string what, std::size_t row, std::chrono::seconds limit) {
  const auto started = Clock::now();
  const auto shownPanel = [] { return lv::engine::Object::FindObjectOfType<WeddingLobbyBrowsePanel>(); };
  while (shownPanel() == nullptr || shownPanel()->IsPending()) {
    if (Clock::now() - started >= limit) {
      print("No wedding lobby within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  lv::engine::Ref<WeddingLobbyBrowsePanel> panel(shownPanel());
  // A row to join is waited for: the lobby is asked again each second until one shows.
  while (what == "join" && panel.Get() != nullptr && panel->Rows().size() < std::max<std::size_t>(row, 1) &&
         Clock::now() - started < limit) {
    co_await lv::engine::Delay(std::chrono::seconds(1));
    if (panel.Get() == nullptr) break;
    if (lv::engine::ui::Button* refresh = panel->refreshButton.Get()) refresh->onClick.Invoke();
    while (panel.Get() != nullptr && panel->IsPending()) co_await lv::engine::NextFrame();
  }
  if (panel.Get() == nullptr) {
    print("The wedding lobby closed");
    co_return;
  }
  const int arrivals = MarriageManager::Wedding().Arrivals();
  print("Wedding lobby: " + std::to_string(panel->Rows().size()) + " rooms");
  for (const WeddingMatchInfo& info : panel->Rows()) print("  " + WeddingLobbyBrowsePanel::RowText(info));
  if (what == "create") {
    if (lv::engine::ui::Button* create = panel->createButton.Get()) create->onClick.Invoke();
    // A married player's create panel: its room's name, the tickets and the size, then its button.
    WeddingCreateLobbyPanel* createPanel = panel->createLobbyPanel.Get();
    if (createPanel != nullptr && createPanel->gameObject()->activeSelf()) {
      while (createPanel->roomNameText.Get() != nullptr && createPanel->roomNameText.Get()->text().empty() &&
             Clock::now() - started < limit) {
        co_await lv::engine::NextFrame();
      }
      const auto text = [](const lv::engine::Ref<lv::engine::ui::Text>& t) { return t.Get() != nullptr ? t.Get()->text() : std::string(); };
      print("Wedding create panel: " + text(createPanel->roomNameText) + ", tickets " + text(createPanel->ticketText) + ", size " +
            text(createPanel->sizeText));
      if (lv::engine::ui::Button* confirm = createPanel->createButton.Get()) confirm->onClick.Invoke();
    }
  } else if (what == "join") {
    // The row is tapped as a player would; without one, nothing is chosen.
    const std::vector<WeddingMatch*> rows = panel->ShownRows();
    if (row >= 1 && row <= rows.size() && rows[row - 1]->selectButton.Get() != nullptr) {
      rows[row - 1]->selectButton.Get()->onClick.Invoke();
    } else {
      panel->OnSelectMatch(std::nullopt);
    }
    if (lv::engine::ui::Button* join = panel->joinButton.Get()) join->onClick.Invoke();
  } else {
    co_return;
  }
  // The travel into the match ends with the controller given its record (or an alert refuses).
  while (Clock::now() - started < limit) {
    const auto& info = MarriageManager::Wedding().MatchInfo();
    if (info && MarriageManager::Wedding().Arrivals() > arrivals) {
      print("Wedding entered: " + info->id + (info->creator == PlayerData::UserId ? " (its creator)" : ""));
      co_return;
    }
    if (NavigatorState::AlertPopup().IsShowing()) {
      print("Wedding lobby refused: " + NavigatorState::AlertPopup().alertPopupData().message);
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("No wedding entered within " + std::to_string(limit.count()) + " seconds");
}

lv::engine::Task<void> Divorce(ScriptPrint print) {
  const bool done = co_await MarriageManager::RequestDivorce();
  print(done ? "Divorced" : "Divorce failed");
}

}  // namespace

std::string UserIdNamed(const std::string& name) {
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return {};
  for (const auto& [userId, character] : characters->OnlineCharacters()) {
    if (character != nullptr && character->CharacterName == name) return userId;
  }
  return {};
}

std::string NameOf(const std::string& userId) {
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return userId;
  for (const auto& [id, character] : characters->OnlineCharacters()) {
    if (id == userId && character != nullptr) return character->CharacterName;
  }
  return userId;
}

lv::engine::Task<void> RunMarryAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit,
                                      ScriptWaitLonger waitLonger) {
  const std::string verb = words.size() >= 2 ? words[1] : std::string();
  if (verb == "propose" && words.size() == 3) {
    const std::string userId = UserIdNamed(words[2]);
    if (userId.empty()) {
      print("No player " + words[2] + " in the match");
      co_return;
    }
    // A proposal still waiting (or still showing its answer) takes no second one: wait for its row to go.
    const auto started = Clock::now();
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
    const std::string partner = MarriageManager::playerMarry().PartnerUid;
    if (partner.empty()) {
      print("No partner to register with");
      co_return;
    }
    // As the marriage office's registration asks: the partner present, the ticket or the price held.
    MarriageRegistorFeature office;
    const DialogFeatureAvailability available = office.CheckAvailable();
    if (!office.CanRegister()) {
      print("Registration refused: " + available.label);
      co_return;
    }
    bool ticketLocked = false;
    const bool ticket = MarriageRegistorFeature::HasTicket(ticketLocked);
    if (ticketLocked) {
      print("Registration refused: the registration ticket is locked");
      co_return;
    }
    const std::int64_t price = Config::MarriageRegisterCost();
    const std::int64_t held = PlayerHub::Wallet().Moon();
    if (!ticket && held < price) {
      print("Registration refused: it costs " + std::to_string(price) + " moon and " + std::to_string(held) +
            " is held");
      co_return;
    }
    MarriageManager::Engage().SendRequestMarryRegister(ConfirmationType::SendInvitation, FeatureType::marry, partner);
    print("Registration asked of " + NameOf(partner));
  } else if (verb == "accept" && words.size() == 3 &&
             (words[2] == "engage" || words[2] == "marry" || words[2] == "wedding" || words[2] == "rest")) {
    // A ceremony's request comes once the whole party has gathered: it is waited for longer (within
    // the script's two minutes an action may take).
    co_await AcceptRequest(print, words[2], words[2] == "wedding" ? std::chrono::seconds(110) : limit);
  } else if (verb == "await" && words.size() == 3 && StateNamed(words[2])) {
    co_await AwaitState(print, *StateNamed(words[2]), limit);
  } else if (verb == "ticket" && words.size() == 2) {
    co_await BuyWeddingTicket(print, limit);
  } else if (verb == "confirm" && words.size() == 2) {
    co_await ConfirmAlert(print, limit);
  } else if (verb == "invite" && words.size() >= 2) {
    std::string text;
    for (std::size_t i = 2; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    co_await SendInvitations(print, std::move(text), limit);
  } else if (verb == "lobby" && words.size() >= 2 && words.size() <= 4) {
    const std::string what = words.size() >= 3 ? words[2] : std::string();
    std::size_t row = 0;
    if (words.size() == 4) row = static_cast<std::size_t>(std::max(0, std::atoi(words[3].c_str())));
    // A guest may come to the lobby before the couple has opened its wedding: a join waits longer.
    co_await UseLobby(print, what, row, what == "join" ? std::chrono::seconds(110) : limit);
  } else if (verb == "present" && words.size() == 3) {
    co_await AwaitPresent(print, words[2], limit * 2);
  } else if (verb == "wedding" && words.size() == 2) {
    co_await OpenWedding(print);
  } else if (verb == "attend" && words.size() == 2) {
    co_await AttendWedding(print, limit);
  } else if (verb == "watch" && words.size() == 2) {
    co_await WatchWedding(print, std::chrono::seconds(110), std::move(waitLonger));
  } else if (verb == "divorce" && words.size() == 2) {
    co_await Divorce(print);
  } else if (verb == "house" && words.size() == 2) {
    co_await GoToHouse(print, limit);
  } else if (verb == "bed" && words.size() == 2) {
    co_await LieOnCoupleBed(print, limit);
  } else if (verb == "rest" && words.size() == 2) {
    co_await AwaitRest(print, limit);
  } else {
    print("Not a marriage action");
  }
}

}  // namespace Lumaville
