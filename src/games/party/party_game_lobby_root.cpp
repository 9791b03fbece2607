/*
 * Runs the lobby stage of a party game, from the join to a started match or the way home. The
 * manager component forwards join and presence events to the root, which passes them to the lobby
 * panel as row changes. The panel's buttons come back to the root as requests, and server pushes
 * and answers return through the root's message handlers. State, the held ready map and the
 * leaving flag live on the root. Rows must be built by OnJoined before a ready map is applied, and
 * once a way home has begun, the leaving flag blocks a second one.
 */
#include "games/party/party_game_lobby_root.hpp"

#include <boost/json.hpp>

#include <exception>
#include <utility>

#include "games/party/party_game_town.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "base/culture.hpp"
#include "base/json/error.hpp"
#include "base/text.hpp"
#include "core/config.hpp"
#include "core/main_game_message.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "games/party/party_game_lobby_settings.hpp"
#include "games/party/party_game_popup_panel.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/party_game_records.hpp"
#include "player/player_data.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/areas/party_game_area.hpp"
#include "world/handle_join_leave_match.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;
namespace json = boost::json;

namespace {

constexpr std::int64_t kReadyMapCode = static_cast<std::int64_t>(PartyGameLobbyOpCode::UpdateReadyState);

PartyGameArea* Area() {
  LevelController* level = PartyGameTown::Level();
  return level != nullptr ? level->PartyGameArea() : nullptr;
}

// Leaves by one of two routes: joined for a match the player is in, the other for a join that did
// not take place. It is a free coroutine that takes plain values and no root, so it can run on
// after the scene that started it is gone.
Task<void> GoHome(ePartyGame game, bool joined) {
  PartyGameArea* area = Area();
  if (area == nullptr) {
    Debug::LogError("No party-game area to leave the game by");
    co_return;
  }
  if (joined) {
    co_await area->LeavePartyGameBackToMainGame(game, nullptr);
  } else {
    co_await area->LeavePartygameWhenMatchIstarted(game);
  }
}

// Callers drop this task, so a failed send shows up only as the log line here. The server's answer
// does not come back through the return value; it arrives in OnServerResponse or, for a refusal,
// in IsAllowShowErrorPopup.
Task<void> SendRequest(std::int64_t code, std::optional<std::string> payload) {
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, std::move(payload),
                                                                   std::string());
  if (!sent) Debug::LogWarning("The party-game request " + std::to_string(code) + " was not sent");
}

}  // namespace

// Each part that calls back gets its root reference here, and the panel's methods test that
// reference before they act on the room.
void PartyGameLobbyRoot::AddLobbyParts(PartyGameLobbyRoot* root, ePartyGame game) {
  lv::engine::GameObject* object = root->gameObject();
  root->game = game;
  auto* manager = object->AddComponent<PartyGameLobbyManager>();
  manager->root = root;
  auto* lobby = object->AddComponent<PartyGameFrameLobbyPanel>();
  lobby->root = root;
  root->manager = manager;
  root->lobby = lobby;
  lv::engine::GameObject* statue = lv::engine::GameObject::Create("HallOfFame", object->transform());
  auto* hall = statue->AddComponent<PartyGameHallOfFrame>();
  hall->topLeaderboardFurniture = statue->AddComponent<TopLeaderboardFurniture>();
  root->hallOfFame = hall;
  root->voice = VoiceChatGUIController::Build(object->transform());
  root->popup = object->AddComponent<PartyGamePopupPanel>();
  // In the other game the settings reference stays empty, and OnSettingTrigger relies on that: it
  // returns before touching the panel.
  if (game == ePartyGame::vuduvadidorun) {
    SettingLobbyPanel* settings = SettingLobbyPanel::Build(object->transform());
    settings->root = root;
    root->settings = settings;
  }
}

// ---- manager

void PartyGameLobbyManager::OnJoinMatchSuccess(const std::string& matchId) {
  ExternalGameManager::OnJoinMatchSuccess(matchId);
  if (root) root->OnJoined();
}

// Presence events may come before the join has finished; the root decides by its state whether
// they reach the rows.
void PartyGameLobbyManager::OnUserJoinMatch(const std::map<std::string, std::string>& userPresences) {
  if (root) root->OnPlayersJoined(userPresences);
}

void PartyGameLobbyManager::OnUserLeaveMatch(const std::vector<std::string>& userPresencesId) {
  if (root) root->OnPlayersLeft(userPresencesId);
}

// ---- lobby

const PartyGameMatchData& PartyGameFrameLobbyPanel::GetMatchData() { return root->MatchData(); }

bool PartyGameFrameLobbyPanel::IsLocalIsHost() { return root && root->IsLocalPlayeerIsHost(); }

// Without a root both limits fall back to the values of the smaller game, 1 player to start and 4
// at most.
std::int32_t PartyGameFrameLobbyPanel::PlayerRequirmenetCount() {
  return root && root->game == ePartyGame::hideandseek ? Config::PartyGameHideAndSeekMinPlayer() : 1;
}

std::int32_t PartyGameFrameLobbyPanel::MaxPlayerCount() {
  return root && root->game == ePartyGame::hideandseek ? 20 : 4;
}

std::string PartyGameFrameLobbyPanel::TicketId() { return Config::PartyGameTicketId(); }

// The local player counts as present whether or not the presence list names him, so clearing stale
// rows cannot drop his own row.
bool PartyGameFrameLobbyPanel::IsElementAvaliable(const PartyGamePlayerLobbyInfo& element) {
  return element.id == PlayerData::UserId || HandleJoinLeaveMatch::PlayerPresences().contains(element.id);
}

void PartyGameFrameLobbyPanel::OnLeaveTrigger() {
  if (root) root->Leave();
}

void PartyGameFrameLobbyPanel::OnSettingTrigger() {
  if (!root || !root->settings || !root->IsLocalPlayeerIsHost()) return;
  root->settings->Initialize();
  root->settings->Active(true);
}

// The ready check comes before the ticket check because the ticket check may open a popup of its
// own. That is also why a locked ticket ends here silently: the player has already been told, and
// a second alert would cover the first.
void PartyGameFrameLobbyPanel::OnRequestStartGame() {
  if (!root || !IsLocalIsHost()) return;
  PartyGamePopupPanel* alerts = root->popup.Get();
  if (!IsAllPlayerAreaReady()) {
    if (alerts != nullptr) alerts->ShowPartyGameAlertPopup("Player_Is_Not_Ready_Yet", {});
    return;
  }
  bool isLocked = false;
  if (IsHasEnoughTriketToPlay(isLocked)) {
    root->RequestStart();
    return;
  }
  if (isLocked) return;
  if (alerts != nullptr) alerts->ShowPartyGameAlertPopup(std::string(PartyGameLocalizeKey::TicketNotEnough), {});
}

// ---- root

PartyGameLobbyRoot* PartyGameLobbyRoot::Current() {
  return dynamic_cast<PartyGameLobbyRoot*>(ExternalGameRoot::Instance());
}

// The manager, hall of fame and voice switches are set up before the availability check, so they
// are ready even when the match turns out to be unavailable. The root may be destroyed during that
// wait, hence the token taken beforehand and tested before a member is touched again. An
// unavailable match leaves by the not-joined route, since the base join has not run.
Task<void> PartyGameLobbyRoot::PrepareForJoin() {
  const lv::core::LifetimeToken alive = AliveToken();
  if (manager) manager->OnSetup();
  if (hallOfFame) hallOfFame->Initialize(std::string(HallOfFameBoard()));
  if (voice) voice->Initialize();
  const std::pair<bool, std::string> available = co_await IsMatchAvailable(EnumPartyGameExtention::ToGameId(game));
  if (!alive) co_return;
  if (!available.first) {
    ShowThenLeave(available.second, false);
    co_return;
  }
  co_await ExternalGameRoot::PrepareForJoin();
}

void PartyGameLobbyRoot::OnJoined() {
  state_ = State::Lobby;
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  if (lobby) {
    std::map<std::string, std::string> players = HandleJoinLeaveMatch::PlayerPresences();
    // The local player is written in by hand, so he gets a row with his current name even if the
    // presence list lacks him.
    players[PlayerData::UserId] = PlayerData::Name;
    lobby->GeneratePlayerListOnEntry(players);
  }
  // A ready map held back during the join is applied only now that the rows exist; applied
  // earlier, it would create rows for unknown ids and fetch their names. The payload is moved out
  // and the optional reset first, because a moved-from optional still counts as filled.
  if (pendingReadyMap_) {
    const std::string payload = std::move(*pendingReadyMap_);
    pendingReadyMap_.reset();
    ApplyReadyMap(payload);
  }
}

void PartyGameLobbyRoot::OnPlayersJoined(const std::map<std::string, std::string>& players) {
  // Before OnJoined there is no list to add to; OnJoined then builds all rows from the presences
  // in one go.
  if (lobby && state_ != State::Init) lobby->AddPlayerOnJoined(players);
}

// With no match record the host stays empty and everyone is treated as an ordinary leaver. If the
// host is among the leavers, the whole call ends in the alert and the way home, and no rows are
// removed. The local id is excluded, so a host does not get this alert about himself.
void PartyGameLobbyRoot::OnPlayersLeft(const std::vector<std::string>& userIds) {
  std::string host;
  try {
    host = MatchData().meta.hostUserId;
  } catch (const std::logic_error&) {
  }
  for (const std::string& id : userIds) {
    if (!host.empty() && id == host && host != PlayerData::UserId) {
      ShowThenLeave(LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::HostLeave), true);
      return;
    }
  }
  if (lobby) lobby->RemovePlayerOnLeaved(userIds);
}

// The whole payload is read into the map before the lobby sees it, so a payload that fails halfway
// changes no row. If an id occurs twice, its last entry counts.
void PartyGameLobbyRoot::ApplyReadyMap(const std::string& payload) {
  std::map<std::string, bool> map;
  try {
    for (const auto& [id, ready] : ReadReadyMap(payload)) map[id] = ready;
  } catch (const lv::json::JsonError& error) {
    Debug::LogWarning(std::string("The lobby's ready map does not fit: ") + error.what() + ": " + payload);
    return;
  }
  if (lobby) lobby->UpdatePlayerReadyStatus(map);
}

void PartyGameLobbyRoot::OnServerPush(std::int64_t opCode, const std::string& response, const std::string&) {
  if (opCode == kReadyMapCode) {
    // The map waits for the join; the latest one stands.
    if (manager && manager->isJoinOrInitializeSuccess()) {
      ApplyReadyMap(response);
    } else {
      pendingReadyMap_ = response;
    }
  } else if (opCode == PartyGameProtocol::kGameStatePush) {
    // Blanks around the number are accepted. Text that is no number is logged and leaves the
    // current state as it was.
    const std::optional<std::int32_t> state = lv::TryParseInt32(lv::Trim(response));
    if (!state) {
      Debug::LogWarning("The game state is not a number: " + response);
      return;
    }
    state_ = static_cast<State>(*state);
  }
}

void PartyGameLobbyRoot::OnServerResponse(std::int64_t opCode, const std::string& response) {
  (void)response;
  // The Start lock begins with the server's answer to the request, and RequestStart sends nothing
  // while it runs.
  if (opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::StartGame) && lobby) lobby->StartCooldown();
}

// True hands the error to the generic popup. For the four lobby requests the result is false in
// every case: the envelope's "message" text is used as a localization key for an alert shown here,
// and an envelope without such a string is only logged. Parsing with an error code keeps a
// malformed body from throwing.
bool PartyGameLobbyRoot::IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) {
  const bool lobbyCode = opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::MarkReady) ||
                         opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::MarkNotReady) ||
                         opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::EditMatch) ||
                         opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::StartGame);
  if (!lobbyCode) return true;
  boost::system::error_code error;
  const json::value parsed = json::parse(response.Data, error);
  const json::object* envelope = !error && parsed.is_object() ? &parsed.as_object() : nullptr;
  const json::value* message = envelope != nullptr ? envelope->if_contains("message") : nullptr;
  if (message == nullptr || !message->is_string()) {
    Debug::LogWarning("A refused party-game request without its envelope: " + response.Data);
    return false;
  }
  UIAlertPopupData alert;
  alert.message = LocalizationSystem::GetPartyGameLocalized(std::string(message->as_string()));
  alert.confirm = LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::OK);
  NavigatorState::ShowAlertPopup(std::move(alert));
  return false;
}

std::string PartyGameLobbyRoot::Describe() {
  if (!lobby || state_ == State::Init) return {};
  std::string line = "Party lobby: " + lobby->RoomLine() + ":";
  bool first = true;
  for (const PartyGamePlayerLobbyInfo& row : lobby->Rows()) {
    line += (first ? " " : ", ") + row.name + " (" +
            (row.isHost ? "Host" : (row.isReady ? "Ready" : "Not ready")) + ")";
    first = false;
  }
  if (state_ == State::Playing) line += " | playing";
  return line;
}

// The request is written out before the password is cleared, so the server gets it while the local
// record keeps only the flag. With "abc" the request carries "abc" and hasPassword true, and the
// local record ends with "" and true; with "" the flag is false in both.
void PartyGameLobbyRoot::EditPassword(std::string password) {
  PartyGameMatchData data;
  try {
    data = MatchData();
  } catch (const std::logic_error& e) {
    Debug::LogError(e.what());
    return;
  }
  data.meta.password = std::move(password);
  data.meta.hasPassword = !data.meta.password.empty();
  SendRequest(static_cast<std::int64_t>(PartyGameLobbyOpCode::EditMatch), lv::json::WriteText(data)).Forget();
  // The local record never keeps the password.
  data.meta.password.clear();
  SetMatchData(std::move(data));
}

// Only the host and the Start lock are tested here; the ready and ticket checks belong to
// OnRequestStartGame, which calls this after they pass.
void PartyGameLobbyRoot::RequestStart() {
  if (!IsLocalPlayeerIsHost() || (lobby && lobby->StartLocked())) return;
  SendRequest(static_cast<std::int64_t>(PartyGameLobbyOpCode::StartGame), std::nullopt).Forget();
}

void PartyGameLobbyRoot::Leave() {
  if (leaving_) return;
  leaving_ = true;
  GoHome(game, true).Forget();
}

// The alert cannot be closed, so confirming it is the way on. The callback copies the game and the
// route instead of holding the root, which may be gone by the time the player confirms. A later
// cause for leaving is ignored, so alerts do not pile up.
void PartyGameLobbyRoot::ShowThenLeave(const std::string& message, bool joined) {
  if (leaving_) return;
  leaving_ = true;
  UIAlertPopupData alert;
  alert.message = message;
  alert.confirm = LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::OK);
  alert.canClose = false;
  const ePartyGame which = game;
  alert.OnConfirm = [which, joined] { GoHome(which, joined).Forget(); };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

// Ends the tokens from AliveToken, which stops PrepareForJoin after its wait.
void PartyGameLobbyRoot::OnDestroy() { EndLifetime(); }

}  // namespace Lumaville
