/*
 * Builds the game's scene objects and stands between them and the server. Pushes are parsed here
 * and handed to the game manager; the local player's hide, attack and skill requests are checked
 * against its records and the characters before they are sent. Ready maps and main-state changes
 * are buffered until the join has completed, then Flush delivers them. Hide, leaving a bush,
 * attack and skill share one pending slot, so a second request is refused until Answered or the
 * timeout in Update clears the first. The exits of a joined player run through BackToMainGame,
 * whose flag lets the first one win.
 */
#include "games/rudirudivove/mtf_game_root.hpp"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "base/culture.hpp"
#include "base/json/error.hpp"
#include "base/text.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/main_game_message.hpp"
#include "core/time_utils.hpp"
#include "data/data_resource.hpp"
#include "data/sfx_data.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "games/party/party_game_town.hpp"
#include "world/match/match_player_manager.hpp"
#include "games/party/party_game_character_control.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "games/party/party_game_popup_panel.hpp"
#include "games/rudirudivove/mtf_panels.hpp"
#include "games/rudirudivove/mtf_scene.hpp"
#include "games/rudirudivove/mtf_scene_view.hpp"
#include "world/characters/character.hpp"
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

// Null when the town has no level or the level has no party-game area, so callers test the result.
PartyGameArea* MtfArea() {
  LevelController* level = PartyGameTown::Level();
  return level != nullptr ? level->PartyGameArea() : nullptr;
}

// A free coroutine that holds no pointer to the root, so it can run on after the root that started
// it is destroyed. `joined` picks the way out: true leaves a running game for the main game, false
// is for a player whom PrepareForJoin turned away. The popup waits until the exit has finished.
Task<void> MtfGoHome(bool joined, std::optional<std::string> popup) {
  PartyGameArea* area = MtfArea();
  if (area == nullptr) {
    Debug::LogError("No party-game area to leave the game by");
    co_return;
  }
  if (joined) {
    co_await area->LeavePartyGameBackToMainGame(ePartyGame::hideandseek, nullptr);
  } else {
    co_await area->LeavePartygameWhenMatchIstarted(ePartyGame::hideandseek);
  }
  if (popup) NavigatorState::ShowMessagePopup(*popup);
}

// A failed send is logged and not reported to the caller. A request tracked in pending_ is then
// released by its timeout in Update.
Task<void> MtfSendRequest(std::int64_t code, std::optional<std::string> payload) {
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, std::move(payload),
                                                                   std::string());
  if (!sent) Debug::LogWarning("The RuDiruDivove request " + std::to_string(code) + " was not sent");
}

// The bush sets and the lobby area of the game's data asset; none (logged) when it does not read.
void MtfLoadBushes(MTFGameRoot& root) {
  const std::string address = DataResource::AddressOf(MTFGameRoot::kBushAsset);
  const std::optional<std::string> text = TextAssets::Loader()->LoadText(address);
  if (!text) {
    Debug::LogError("The RuDiruDivove bushes are missing: " + address);
    return;
  }
  // Text that does not parse throws before Initialize, so the bush manager stays without sets,
  // HasSettings stays false and PrepareForJoin tries the load again.
  try {
    const MTFGameSettings settings = lv::json::Parse<MTFGameSettings>(*text);
    root.bushManager.Initialize(settings);
    if (auto* scene = PartyGame::RuDiruDivove::MTFScene::Of(root)) scene->BuildBushes(settings);
    // The hall of fame's statue stands on the field right of the lobby, turned to the camera.
    if (PartyGameHallOfFrame* hall = root.hallOfFrame.Get()) {
      // A lobby area at x 10 and z 5 puts the statue at (12, 0, 9).
      hall->transform()->SetLocalPosition(lv::engine::Vector3(settings.lobbyArea.x + 2, 0, settings.lobbyArea.z + 4));
      hall->transform()->SetLocalEulerAngles(lv::engine::Vector3(0, PartyGame::RuDiruDivove::mtf_view::kViewYaw, 0));
    }
  } catch (const std::exception& e) {
    Debug::LogError("The RuDiruDivove bushes do not read (" + address + "): " + e.what());
  }
}

// The result goes straight into the line of Describe; a value outside the named phases gives "?".
std::string MtfParseName(eMTFParseStateType type) {
  switch (type) {
    case eMTFParseStateType::ParseGameInit:
      return "init";
    case eMTFParseStateType::ParseWaiting:
      return "waiting";
    case eMTFParseStateType::ParseHide:
      return "hide";
    case eMTFParseStateType::ParseSeek:
      return "seek";
    case eMTFParseStateType::ParseRoundResult:
      return "round result";
    case eMTFParseStateType::ParseMatchResult:
      return "match result";
  }
  return "?";
}

// The order matters. Manager, lobby and reward panel are linked to the root before the UI and the
// scene are built from it, and the bushes are loaded last because MtfLoadBushes looks up the scene
// and the statue and skips whichever it does not find.
MTFGameRoot* MtfBuildScene() {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("MTFGameRoot");
  auto* root = object->AddComponent<MTFGameRoot>();
  auto* manager = object->AddComponent<MTFGameManager>();
  manager->root = root;
  auto* lobby = object->AddComponent<MTFLobbyPanel>();
  lobby->root = root;
  root->gameManager = manager;
  root->lobby = lobby;
  root->rewardPanel = std::make_unique<MTFRewardPanel>(*root);
  lv::engine::GameObject* statue = lv::engine::GameObject::Create("HallOfFame", object->transform());
  auto* hall = statue->AddComponent<PartyGameHallOfFrame>();
  hall->topLeaderboardFurniture = statue->AddComponent<TopLeaderboardFurniture>();
  root->hallOfFrame = hall;
  auto* camera = object->AddComponent<PartyGameCameraControl>();
  auto* volume = object->AddComponent<PartyGameCameraVolumeController>();
  volume->cameraControl = camera;
  root->cameraController = camera;
  root->cameraVolumeController = volume;
  PartyGame::RuDiruDivove::mtf_view::BuildCameraRigs(*camera, object->transform());
  // The blindfold: its camera and its mask, both hidden until a seeker waits for the hiders.
  lv::engine::GameObject* blind = lv::engine::GameObject::Create("HiderBlindfold", object->transform());
  auto* blindfold = blind->AddComponent<BlindfoldController>();
  lv::engine::GameObject* blindCamera = lv::engine::GameObject::Create("BlindfoldCamera", blind->transform());
  lv::engine::GameObject* mask = lv::engine::GameObject::Create("BlindfoldMask", blind->transform());
  PartyGame::RuDiruDivove::mtf_view::DressBlindfoldMask(mask);
  blindfold->renderCamera = blindCamera;
  blindfold->mask = mask->transform();
  blindfold->Hide();
  root->hiderBlindfoldController = blindfold;
  MTFUIManager::Build(object->transform(), root);
  PartyGame::RuDiruDivove::MTFScene::Build(*root);
  MtfLoadBushes(*root);
  return root;
}

}  // namespace

// ---- lobby

const PartyGameMatchData& MTFLobbyPanel::GetMatchData() { return root->MatchData(); }

bool MTFLobbyPanel::IsLocalIsHost() { return root && root->IsLocalPlayeerIsHost(); }

std::int32_t MTFLobbyPanel::PlayerRequirmenetCount() { return Config::PartyGameHideAndSeekMinPlayer(); }

std::string MTFLobbyPanel::TicketId() { return Config::PartyGameTicketId(); }

std::int32_t MTFLobbyPanel::MaxPlayerCount() {
  // The server configuration's limit; twenty, the game's most, before it is known.
  const std::int32_t limit = Config::HideAndSeekMatchLimit();
  // Zero and negative limits count as not known: 0 gives 20, while 8 gives 8.
  return limit > 0 ? limit : 20;
}

// The local player is accepted by id before the presences are searched, so their own row counts as
// present even when the presence map does not list them.
bool MTFLobbyPanel::IsElementAvaliable(const PartyGamePlayerLobbyInfo& element) {
  return element.id == PlayerData::UserId || HandleJoinLeaveMatch::PlayerPresences().contains(element.id);
}

// Found or created on first use and then kept. A component already on the lobby's object is
// preferred to a new one, so repeated calls do not pile up popups.
PartyGamePopupPanel& MTFLobbyPanel::Popup() {
  if (!popup) {
    popup = gameObject()->GetComponent<PartyGamePopupPanel>();
    if (!popup) popup = gameObject()->AddComponent<PartyGamePopupPanel>();
  }
  return *popup;
}

void MTFLobbyPanel::OnLeaveTrigger() {
  // The confirm callback runs later than this call, so it captures a reference and resolves it at
  // that moment; if the root is gone by then, confirming does nothing.
  lv::engine::Ref<MTFGameRoot> game(root);
  Popup().ShowPartyGameAlertPopup(
      "Want_To_Leave",
      [game] {
        MTFGameRoot* current = game.Get();
        if (current == nullptr) return;
        FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                           FirebaseAnalyticsManager::EventCountType::LeaveUBT);
        current->soundManager.PlayOneShot(SfxEnum::confirm);
        current->Leave();
      },
      [] {});
}

// Stops at the first failed check, so an attempt raises at most one alert from here. Stale rows
// have to go before the count: with a minimum of 4, three present players and the row of one who
// left would otherwise pass.
bool MTFLobbyPanel::CheckIsPlayable() {
  PartyGamePopupPanel& alerts = Popup();
  // The rows of players still present, then their count, readiness and the play to spend.
  ClearUnexpedtedElementWithLock();
  if (static_cast<std::int64_t>(Rows().size()) < PlayerRequirmenetCount()) {
    alerts.ShowPartyGameAlertPopup("Player_Is_Not_Enough", {});
    return false;
  }
  if (!IsAllPlayerAreaReady()) {
    alerts.ShowPartyGameAlertPopup("Player_Is_Not_Ready_Yet", {});
    return false;
  }
  // Filled in by the ticket check. A failure with this flag set refuses the start without the
  // ticket alert.
  bool isLocked = false;
  if (IsHasEnoughTriketToPlay(isLocked)) return true;
  if (!isLocked) alerts.ShowPartyGameAlertPopup(std::string(PartyGameLocalizeKey::TicketNotEnough), {});
  return false;
}

// Requests from a player who is not the host, or made while StartLocked holds, end at the first
// test without sound or alert.
void MTFLobbyPanel::OnRequestStartGame() {
  if (!root || !root->gameManager || !IsLocalIsHost() || StartLocked()) return;
  root->soundManager.PlayOneShot(SfxEnum::confirm);
  if (!CheckIsPlayable()) return;
  // Comes after the checks, so an attempt they refuse starts no cooldown and can be repeated at
  // once.
  StartCooldown();
  root->gameManager->RequestStartGame();
}

// ---- pushes

void MTFMessageReceiverServerPush::OnServerPush(std::int64_t opCode, const std::string& response, const std::string&) {
  // A payload that does not parse is logged and dropped, so one bad push does not reach the caller
  // as an exception or hold up later pushes. Standard exceptions thrown by the manager's handlers
  // end here too and are logged with the same words.
  try {
    Execute(opCode, response);
  } catch (const std::exception& e) {
    Debug::LogError("ServerPush - " + MTFGameOpCodeName(opCode) + " does not read: " + e.what());
  }
}

// Works in two switches. The first queues main-state changes, logs the codes handled further down
// and returns on unknown ones before anything is parsed; the second parses the message type of the
// code and calls the manager. A new push has to be added to both, because the first one's default
// drops it.
void MTFMessageReceiverServerPush::Execute(std::int64_t opCode, const std::string& response) {
  MTFGameManager* manager = root_.gameManager.Get();
  if (manager == nullptr) return;
  // This code belongs to the lobby's own enum, so it is tested before the value is cast to
  // MTFGameOpCode.
  if (opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::UpdateReadyState)) {
    if (MatchPlayerManager::gameMode != GameMode::ExternalGame) return;
    // The latest map stands; it waits for the join.
    m_updateReadyResponseJsonBuffer = response;
    Flush();
    return;
  }
  switch (static_cast<MTFGameOpCode>(opCode)) {
    case MTFGameOpCode::GameStateChanged:
      Debug::Log("ServerPush - GameStateChanged ----> res = <" + response + ">");
      // Queued, where the ready map is overwritten: a change to playing followed by one to the end
      // must reach the manager as two steps in that order, while an older ready map has no use
      // once a newer one is there.
      stateWaiting_.push_back(response);
      Flush();
      return;
    case MTFGameOpCode::PlayerHide:
    case MTFGameOpCode::PlayerAttack:
    case MTFGameOpCode::PlayerUseSkill:
    case MTFGameOpCode::GameParseChanged:
    case MTFGameOpCode::RoleUpdate:
    case MTFGameOpCode::ParseHideUpdate:
    case MTFGameOpCode::PlayerDead:
    case MTFGameOpCode::UpdateScore:
    case MTFGameOpCode::JarBreak:
    case MTFGameOpCode::EndGameReward:
    case MTFGameOpCode::PlayerRevive:
      Debug::Log("ServerPush - " + MTFGameOpCodeName(opCode) + " ----> res = <" + response + ">");
      break;
    default:
      return;
  }
  switch (static_cast<MTFGameOpCode>(opCode)) {
    case MTFGameOpCode::PlayerHide: {
      const auto msg = lv::json::Parse<MTFPlayerHideMessage>(response);
      manager->UpdatePlayerHideServerMsg(msg.playerId, msg.index, msg.isHide);
      break;
    }
    case MTFGameOpCode::PlayerAttack: {
      const auto msg = lv::json::Parse<MTFPlayerAttackMessage>(response);
      manager->PlayerAttackServerMsg(msg.playerId, msg.index);
      break;
    }
    case MTFGameOpCode::PlayerUseSkill:
      manager->UpdatePlayerUseSkillServerMsg(lv::json::Parse<MTFPlayerUseSkillMessage>(response));
      break;
    case MTFGameOpCode::GameParseChanged: {
      const auto msg = lv::json::Parse<MTFGameParseChangeMessage>(response);
      manager->ChangeParseGameStateServerMsg(msg.parseId, msg.duration_sec, msg.match, msg.round);
      break;
    }
    case MTFGameOpCode::RoleUpdate:
      manager->UpdatePlayerRoleServerMsg(lv::json::Parse<MTFPlayerRoleUpdateMessage>(response));
      break;
    case MTFGameOpCode::ParseHideUpdate: {
      const auto msg = lv::json::Parse<MTFParseHideUpdateMessage>(response);
      // The parameter is optional in the parsed message, so it is tested before the bush count is
      // read through it.
      if (!msg.parameter) {
        Debug::LogWarning("ServerPush - ParseHideUpdate without its parameter");
        break;
      }
      manager->SpawnBushServerMsg(msg.parameter->bushCount);
      break;
    }
    case MTFGameOpCode::PlayerDead:
      manager->UpdatePlayerDeadServerMsg(lv::json::Parse<MTFPlayerDeadMessage>(response).playerId);
      break;
    case MTFGameOpCode::UpdateScore:
      manager->UpdatePlayerScoreServerMsg(lv::json::Parse<MTFPlayerScoreUpdate>(response));
      break;
    case MTFGameOpCode::JarBreak:
      manager->UpdateBushBreakServerMsg(lv::json::Parse<MTFJarBreakMessage>(response).index);
      break;
    case MTFGameOpCode::EndGameReward:
      manager->UpdateRewardSeverMsg(lv::json::Parse<MTFEndGameRewardMessage>(response));
      break;
    case MTFGameOpCode::PlayerRevive:
      manager->UpdateRevivePlayerServerMsg(lv::json::Parse<MTFRevivePlayerMessage>(response).playerId);
      break;
    default:
      break;
  }
}

// Called after a push is buffered and from MTFGameRoot::Update, so what arrived before the join is
// delivered by the first Update after it. Until then nothing is taken out of the buffers. The
// ready map goes first, then the states in order of arrival.
void MTFMessageReceiverServerPush::Flush() {
  MTFGameManager* manager = root_.gameManager.Get();
  if (manager == nullptr || !manager->isJoinOrInitializeSuccess()) return;
  if (m_updateReadyResponseJsonBuffer) {
    const std::string payload = std::move(*m_updateReadyResponseJsonBuffer);
    // Moving the text out leaves the optional engaged, so the reset is what marks the buffer
    // empty. It comes before the parse: a map that does not fit is logged once and not tried again
    // in the next frame.
    m_updateReadyResponseJsonBuffer.reset();
    std::map<std::string, bool> map;
    try {
      for (const auto& [id, ready] : ReadReadyMap(payload)) map[id] = ready;
      if (root_.lobby) root_.lobby->UpdatePlayerReadyStatus(map);
    } catch (const lv::json::JsonError& error) {
      Debug::LogWarning(std::string("The lobby's ready map does not fit: ") + error.what() + ": " + payload);
    }
  }
  while (!stateWaiting_.empty()) {
    const std::string payload = std::move(stateWaiting_.front());
    // Removed before it is handled, so text that is not an integer is skipped without blocking the
    // queue, and a handler that led back into Flush would not see the same state again. "1" is
    // passed on as state 1, "abc" is logged.
    stateWaiting_.pop_front();
    const std::optional<std::int32_t> state = lv::TryParseInt32(payload);
    if (!state) {
      Debug::LogError("GameStateChagne() => Can't pare int form server push response <" + payload + ">");
      continue;
    }
    manager->ChangeMainGameStateServerMsg(*state);
  }
}

// Reads the boolean `ok` of a reply. Malformed text, a value that is not an object and an `ok`
// that is missing or not a boolean count as false with a warning: {"ok":true} gives true, {"ok":1}
// gives false. Parsing reports through the error code, so malformed text does not throw.
bool MTFMessageReceiverServerPush::GetStatusResponse(const std::string& data) {
  boost::system::error_code error;
  const json::value parsed = json::parse(data, error);
  const json::value* ok = !error && parsed.is_object() ? parsed.as_object().if_contains("ok") : nullptr;
  if (ok == nullptr || !ok->is_bool()) {
    Debug::LogWarning("A refused RuDiruDivove request without its reply envelope: " + data);
    return false;
  }
  return ok->as_bool();
}

// Sorts the failed requests into three groups. The codes in kFiltered allow the popup if their
// reply carries a true `ok`. The lobby's start and edit raise their own alert and return false, so
// the caller does not add a second one. The rest allow the popup once the blindfold and the
// loading screen are out of its way.
bool MTFMessageReceiverServerPush::IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) {
  static constexpr MTFGameOpCode kFiltered[] = {MTFGameOpCode::PlayerMoved,  MTFGameOpCode::PlayerHide,
                                                MTFGameOpCode::PlayerAttack, MTFGameOpCode::PlayerUseSkill,
                                                MTFGameOpCode::WaitingReady, MTFGameOpCode::MarkReady,
                                                MTFGameOpCode::MarkNotReady};
  for (MTFGameOpCode code : kFiltered) {
    if (static_cast<std::int64_t>(code) == opCode) {
      const bool show = GetStatusResponse(response.Data);
      if (!show) Debug::Log("RuDiruDivove request " + std::to_string(opCode) + " refused: " + response.Data);
      return show;
    }
  }
  // The lobby's start and edit refused by the world (too few players, not all ready, no ticket,
  // already started) say why in the lobby's alert: the player stays in the lobby.
  if (opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::StartGame) ||
      opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::EditMatch)) {
    boost::system::error_code error;
    const json::value parsed = json::parse(response.Data, error);
    const json::value* message = !error && parsed.is_object() ? parsed.as_object().if_contains("message") : nullptr;
    if (message == nullptr || !message->is_string()) {
      Debug::LogWarning("A refused RuDiruDivove lobby request without its reply envelope: " + response.Data);
      return false;
    }
    // The reply's message serves as a localization key, not as text for the player; the log keeps
    // the key, the alert shows its translation.
    const std::string key(message->as_string());
    Debug::Log("RuDiruDivove lobby request " + std::to_string(opCode) + " refused: " + key);
    root_.OnShowGameErrorPopup();
    UIAlertPopupData alert;
    alert.message = LocalizationSystem::GetPartyGameLocalized(key);
    alert.confirm = LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::OK);
    NavigatorState::ShowAlertPopup(std::move(alert));
    return false;
  }
  root_.OnShowGameErrorPopup();
  return true;
}

// ---- root

MTFGameRoot::MTFGameRoot(const MTFGameRoot& other)
    : lv::engine::Cloneable<MTFGameRoot, ExternalGameRoot>(other),
      gameManager(other.gameManager),
      lobby(other.lobby),
      hallOfFrame(other.hallOfFrame),
      bushManager(other.bushManager),
      characterManager(other.characterManager) {}

// The cast gives null both when there is no external game and when the current one is of another
// type, so callers need a single test.
MTFGameRoot* MTFGameRoot::Current() { return dynamic_cast<MTFGameRoot*>(ExternalGameRoot::Instance()); }

bool MTFGameRoot::IsJoined() {
  const MTFGameRoot* root = Current();
  return root != nullptr && root->gameManager && root->gameManager->isJoinOrInitializeSuccess();
}

void MTFGameRoot::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(PartyGameSceneKey::kRuDiruDivoveScene), [](lv::engine::Scene&) { MtfBuildScene(); });
}

MTFGameRoot* MTFGameRoot::BuildSceneObjects() { return MtfBuildScene(); }

// Created on first use and kept, so what it buffers lasts from one push to the next. It refers
// back to the root that owns it; the copy constructor leaves it out, and a copied root makes one
// bound to itself.
IExternalMessageReceiverServerPush* MTFGameRoot::ExternalMessageServerPush() {
  if (!m_messageReceiverServerPush) m_messageReceiverServerPush = std::make_unique<MTFMessageReceiverServerPush>(*this);
  return m_messageReceiverServerPush.get();
}

// Fills in what is still missing, asks whether the match is available, prepares the characters and
// then runs the base class's preparation. An unavailable match ends here with an alert whose
// confirmation takes the player home.
Task<void> MTFGameRoot::PrepareForJoin() {
  // A game whose join has completed is not joined again.
  if (gameManager && gameManager->isJoinOrInitializeSuccess()) co_return;
  // OnDestroy ends the lifetime this token watches. The root may be gone when a co_await returns,
  // so the token is tested after each one before a member is touched.
  const lv::core::LifetimeToken alive = AliveToken();
  // The copy constructor does not carry the reward panel over, so a copied root gets its own here,
  // bound to itself.
  if (!rewardPanel) rewardPanel = std::make_unique<MTFRewardPanel>(*this);
  if (gameManager) gameManager->OnSetup();
  if (hallOfFrame) hallOfFrame->Initialize("rank0038");
  // MtfBuildScene has already tried this load; it is repeated here when no sets came of it.
  if (!bushManager.HasSettings()) MtfLoadBushes(*this);
  const std::pair<bool, std::string> available = co_await IsMatchAvailable(std::string(MTFGameId));
  if (!alive) co_return;
  if (!available.first) {
    if (gameManager) gameManager->ClearAll();
    UIAlertPopupData alert;
    alert.message = available.second;
    alert.confirm = LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::OK);
    // The way home hangs on the confirm button, so the alert must not be dismissed without it.
    alert.canClose = false;
    alert.OnConfirm = [] { MtfGoHome(false, std::nullopt).Forget(); };
    // Set while the alert is open, so that a kick or a disconnect in the meantime does not start a
    // second exit through BackToMainGame. For the same reason the confirmation calls MtfGoHome
    // directly: BackToMainGame would return at once.
    leaving_ = true;
    NavigatorState::ShowAlertPopup(std::move(alert));
    co_return;
  }
  if (auto* scene = PartyGame::RuDiruDivove::MTFScene::Of(*this)) co_await scene->PrepareCharacters();
  if (!alive) co_return;
  co_await ExternalGameRoot::PrepareForJoin();
  if (!alive) co_return;
  if (PartyGameCameraControl* camera = cameraController.Get()) camera->ResetToDefaultOrthorGraphicSize();
}

// The exit is started but not awaited, so this task completes while the player may still be on the
// way out.
Task<void> MTFGameRoot::OnDisconnected() {
  BackToMainGame(LocalizationSystem::GetText("host_disconnected"));
  co_return;
}

void MTFGameRoot::OnShowGameErrorPopup() {
  // The popup is not to be covered by the blindfold.
  HideBlindfold();
  NavigatorState::HideLoading();
}

void MTFGameRoot::ShowBlindfold() {
  BlindfoldController* blindfold = hiderBlindfoldController.Get();
  if (blindfold == nullptr) return;
  auto* scene = PartyGame::RuDiruDivove::MTFScene::Of(*this);
  Character* local = scene != nullptr ? scene->GetMainCharacter() : nullptr;
  // Without a scene or a main character the target is null and the blindfold is shown all the
  // same.
  blindfold->SetTarget(local != nullptr ? local->transform() : nullptr);
  blindfold->Show();
  Log("RuDiruDivove: the blindfold is on");
}

void MTFGameRoot::HideBlindfold() {
  BlindfoldController* blindfold = hiderBlindfoldController.Get();
  if (blindfold == nullptr) return;
  // Has to be read before Hide changes the mask. It limits the log line to real changes, since
  // error popups call this whether or not the blindfold is on.
  const bool shown = BlindfoldShown();
  blindfold->SetTarget(nullptr);
  blindfold->Hide();
  if (shown) Log("RuDiruDivove: the blindfold is off");
}

// Read from the mask's own active flag, so the root keeps no second flag that could fall out of
// step with it.
bool MTFGameRoot::BlindfoldShown() const {
  const BlindfoldController* blindfold = hiderBlindfoldController.Get();
  return blindfold != nullptr && blindfold->mask && blindfold->mask->gameObject()->activeSelf();
}

// The camera shifts whether or not the join has completed, while the play canvases are switched
// off just for a joined game. OnCloseWorldChat takes back the offset and the canvases under the
// same condition, so a change to either belongs in both.
void MTFGameRoot::OnOpenWorldChat() {
  chatOpen_ = true;
  PartyGameCameraControl* camera = cameraController.Get();
  if (camera != nullptr) camera->ActiveCameraOffset(true);
  if (PartyGameCameraVolumeController* volume = cameraVolumeController.Get()) volume->ResetPaning();
  if (camera != nullptr) camera->UpdateStackingCameraOrthographicSize();
  if (gameManager && gameManager->isJoinOrInitializeSuccess()) {
    if (MTFUIManager* ui = MTFUIManager::Of(*this)) ui->SetActivePlayCanvases(false);
  }
}

void MTFGameRoot::OnCloseWorldChat() {
  chatOpen_ = false;
  PartyGameCameraControl* camera = cameraController.Get();
  if (camera != nullptr) {
    camera->ActiveCameraOffset(false);
    camera->UpdateStackingCameraOrthographicSize();
  }
  if (gameManager && gameManager->isJoinOrInitializeSuccess()) {
    if (MTFUIManager* ui = MTFUIManager::Of(*this)) ui->SetActivePlayCanvases(true);
  }
}

void MTFGameRoot::OnPause() {
  isPause_ = true;
  // Should the clock read throw, the game still counts as paused and the stored time stays as it
  // was.
  try {
    m_pauseDatetime = TimeUtils::ClientNow();
  } catch (const std::exception&) {
  }
}

void MTFGameRoot::OnResume() {
  isPause_ = false;
  try {
    // Passes on the time spent away in seconds: a pause at 10:00:05 and a resume at 10:00:17 hand
    // the manager 12. Without a stored pause time nothing is passed on.
    if (m_pauseDatetime && gameManager) {
      gameManager->CalculateParseTimeOnResume((TimeUtils::ClientNow() - *m_pauseDatetime).TotalSeconds());
    }
  } catch (const std::exception&) {
  }
}

// Moves the start of the measured time to now and leaves isPause_ alone, so the next OnResume
// counts from this call.
void MTFGameRoot::UpdatePauseDateTime() {
  try {
    m_pauseDatetime = TimeUtils::ClientNow();
  } catch (const std::exception&) {
  }
}

// The empty id is refused first, as it would otherwise match a user id that is itself still empty.
bool MTFGameRoot::IsLocalPlayer(const std::string& id) const { return !id.empty() && id == PlayerData::UserId; }

// Works on a copy, so adding the local player leaves the shared presence map untouched. An entry
// they already have is overwritten with their current name.
std::map<std::string, std::string> MTFGameRoot::GetPlayerPresence() {
  std::map<std::string, std::string> presences = HandleJoinLeaveMatch::PlayerPresences();
  presences[PlayerData::UserId] = PlayerData::Name;
  return presences;
}

// A logic_error from MatchData is answered with false, so the caller cannot tell an absent host
// from match data that could not be read.
bool MTFGameRoot::IsHostAlive(const std::map<std::string, std::string>& presences) {
  try {
    return presences.contains(MatchData().meta.hostUserId);
  } catch (const std::logic_error&) {
    return false;
  }
}

// When MatchData throws a logic_error nobody counts as the host, the local player included.
bool MTFGameRoot::IsHost(const std::string& id) {
  try {
    return id == MatchData().meta.hostUserId;
  } catch (const std::logic_error&) {
    return false;
  }
}

// Tries the local player's name, then the character's, then the presence, and falls back to the
// id, so there is something to show for an unknown player. Because the character comes before the
// presences, a player who has dropped out of the presences keeps their name while the character
// exists.
std::string MTFGameRoot::UserName(const std::string& id) {
  if (IsLocalPlayer(id)) return PlayerData::Name;
  if (const MTFCharacter* character = characterManager.Get(id); character != nullptr && !character->userName.empty()) {
    return character->userName;
  }
  const auto& presences = HandleJoinLeaveMatch::PlayerPresences();
  const auto it = presences.find(id);
  return it != presences.end() ? it->second : id;
}

// Shared by leaving, a kick, the host's departure and a lost connection. The flag is not reset
// here: when a kick is followed by a disconnect, the kick's popup is shown and the second call
// does nothing. Game and characters are cleared before the exit starts.
void MTFGameRoot::BackToMainGame(std::optional<std::string> popup) {
  if (leaving_) return;
  leaving_ = true;
  if (gameManager) gameManager->ClearAll();
  characterManager.ClearAll();
  MtfGoHome(true, std::move(popup)).Forget();
}

void MTFGameRoot::OnHostLeaveOrDisconnected() {
  BackToMainGame(LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::HostLeave));
}

void MTFGameRoot::GetKicked() { BackToMainGame(LocalizationSystem::GetPartyGameLocalized("Had_Kicked_By_Host")); }

void MTFGameRoot::Leave() { BackToMainGame(std::nullopt); }

// ---- the local player's requests

void MTFGameRoot::SendRequest(std::int64_t code, std::optional<std::string> payload) {
  // A `sender`, when set, takes the place of the network and receives the text "null" for a
  // missing payload; the network path passes the empty optional on.
  if (sender) return sender(code, payload.value_or("null"));
  MtfSendRequest(code, std::move(payload)).Forget();
}

// For requests whose answer is awaited. It overwrites pending_, so callers test that first; `what`
// is the wording for the timeout's log line.
void MTFGameRoot::Send(MTFGameOpCode code, std::optional<std::string> payload, std::string what) {
  // Recorded before the send, because a `sender` may answer within the call: Answered would then
  // find nothing to clear, and the request would be left waiting for its timeout.
  pending_ = MTFPendingRequest{code, std::move(what), kRequestWaitSec};
  SendRequest(static_cast<std::int64_t>(code), std::move(payload));
}

// Carries x and z, not the height. It does not go through Send, so a move leaves pending_ free for
// the hide or attack that follows it.
void MTFGameRoot::SendPosition() {
  const MTFCharacter* local = characterManager.Local();
  if (local == nullptr) return;
  MTFPlayerMoveMessage move{PlayerData::UserId, local->position.x, local->position.z};
  SendRequest(static_cast<std::int64_t>(MTFGameOpCode::PlayerMoved), lv::json::WriteText(move));
}

// Places the character half a unit beside the bush along x, so a bush at (3, 0, 4) gives (3.5, 0,
// 4), and sends that position ahead of the hide or attack that relies on it. Without the bush or a
// local character it logs, returns false and the caller gives up.
bool MTFGameRoot::MoveNear(std::int32_t bush) {
  MTFCharacter* local = characterManager.Local();
  const MTFBush* target = bushManager.Find(bush);
  if (local == nullptr || target == nullptr) {
    Log("RuDiruDivove: no bush " + std::to_string(bush));
    return false;
  }
  // The character walks up to the bush (the text client has no path to walk).
  local->position = target->position + lv::engine::Vector3(0.5f, 0, 0);
  SendPosition();
  return true;
}

// Takes a living hider in the hide phase with no answer outstanding. A named bush is walked up to
// whatever its distance; without a name the nearest one in reach is used. The character's hiddenIn
// is not changed here, since the request still has to be answered.
void MTFGameRoot::Hide(std::optional<std::int32_t> bush) {
  if (!gameManager || pending_) return Log("RuDiruDivove: wait for the last answer");
  const std::optional<MTFPlayerRuntimeInfo> info = gameManager->LocalPlayerInfo();
  const MTFCharacter* local = characterManager.Local();
  if (!info || info->role != eMTFPlayerRole::RoleHider || local == nullptr || !local->alive ||
      gameManager->CurrentPlayParse() != eMTFParseStateType::ParseHide) {
    return Log("RuDiruDivove: you cannot hide now");
  }
  if (bush) {
    if (!MoveNear(*bush)) return;
  } else {
    // With a reach of 2.5, a bush 2 units away is a candidate and one 3 units away is not.
    const MTFBush* nearest = bushManager.Nearest(local->position, bushManager.Reach());
    if (nearest == nullptr) return Log("RuDiruDivove: no bush in reach");
    bush = nearest->id;
  }
  const MTFBush* target = bushManager.Find(*bush);
  // A block keeps newcomers out but does not refuse the player who is already in that bush.
  if (target != nullptr && target->blocked && local->hiddenIn != *bush) return Log("RuDiruDivove: bush " + std::to_string(*bush) + " is blocked");
  MTFPlayerHideMessage hide{PlayerData::UserId, true, *bush};
  Send(MTFGameOpCode::PlayerHide, lv::json::WriteText(hide), "hide in bush " + std::to_string(*bush));
}

// Leaving a bush has no request of its own: a move sent from the present position stands for it.
// It goes through Send and not SendPosition so that the answer is awaited. A hiddenIn of 0 means
// the character is in no bush.
void MTFGameRoot::Unhide() {
  const MTFCharacter* local = characterManager.Local();
  if (local == nullptr || local->hiddenIn == 0 || pending_) return Log("RuDiruDivove: you are not hiding");
  const MTFPlayerMoveMessage move{PlayerData::UserId, local->position.x, local->position.z};
  Send(MTFGameOpCode::PlayerMoved, lv::json::WriteText(move), "leave the bush");
}

// The seeker's counterpart of Hide: the same tests against the seek phase, with one attack per
// phase on top.
void MTFGameRoot::Attack(std::optional<std::int32_t> bush) {
  if (!gameManager || pending_) return Log("RuDiruDivove: wait for the last answer");
  const std::optional<MTFPlayerRuntimeInfo> info = gameManager->LocalPlayerInfo();
  const MTFCharacter* local = characterManager.Local();
  if (!info || info->role != eMTFPlayerRole::RoleSeeker || local == nullptr || !local->alive ||
      gameManager->CurrentPlayParse() != eMTFParseStateType::ParseSeek) {
    return Log("RuDiruDivove: you cannot attack now");
  }
  if (attackedThisSeek_) return Log("RuDiruDivove: one attack per seek phase");
  if (bush) {
    // Tested before MoveNear, so that a refused attack does not move the character. The other
    // branch needs no such test because Nearest offers standing bushes.
    if (const MTFBush* target = bushManager.Find(*bush); target != nullptr && target->broken) {
      return Log("RuDiruDivove: bush " + std::to_string(*bush) + " is broken");
    }
    if (!MoveNear(*bush)) return;
  } else {
    const MTFBush* nearest = bushManager.Nearest(local->position, bushManager.Reach());
    if (nearest == nullptr) return Log("RuDiruDivove: no bush in reach");
    bush = nearest->id;
  }
  // Set once the target is settled, so the refusals above cost nothing. An attack left unanswered
  // stays spent, since the timeout in Update clears pending_ alone.
  attackedThisSeek_ = true;
  // The other clients play the attack at once; the server's push tells the outcome.
  PartyGameMessage peer = CreatePartyGameMessage(PartyGameOpCodeState::Game,
                                                 static_cast<std::int64_t>(MTFGameOpCode::PlayAttackAnimation), std::nullopt);
  NetworkService::SendMatchMessageStateData(MatchOperationCode::PartyGameMsg, std::move(peer), std::string(), std::string())
      .Forget();
  MTFPlayerAttactMessage attack{PlayerData::UserId, *bush};
  Send(MTFGameOpCode::PlayerAttack, lv::json::WriteText(attack), "attack bush " + std::to_string(*bush));
}

// Readiness is read from a copy of the player's record and not changed here; sending the request
// does not mark the skill as used.
void MTFGameRoot::UseSkill(const std::string& skillId, std::optional<std::int32_t> bush) {
  if (!gameManager || pending_) return Log("RuDiruDivove: wait for the last answer");
  const std::optional<MTFPlayerRuntimeInfo> info = gameManager->LocalPlayerInfo();
  const MTFCharacter* local = characterManager.Local();
  if (!info || !info->IsSkillReady(skillId) || local == nullptr || !local->alive) {
    return Log("RuDiruDivove: " + skillId + " is not ready");
  }
  // Stays 0, and is sent as 0, when the skill takes no bush or when none was named and none is in
  // reach.
  std::int32_t target = 0;
  if (info->role == eMTFPlayerRole::RoleHider) {
    if (skillId != "skill0002") {
      // The bush the hider sits in wins over the named one: hiding in 4 and asking for 7 sends 4.
      if (local->hiddenIn != 0) {
        target = local->hiddenIn;
      } else if (bush) {
        target = *bush;
      } else if (const MTFBush* nearest = bushManager.Nearest(local->position, bushManager.Reach())) {
        target = nearest->id;
      }
    }
  } else if (skillId == MTFProtocol::kCameraSkill) {
    // Outside the hider role the camera skill is the one that takes a bush; the named one comes
    // before the nearest.
    if (bush) {
      target = *bush;
    } else if (const MTFBush* nearest = bushManager.Nearest(local->position, bushManager.Reach())) {
      target = nearest->id;
    }
  }
  MTFPlayerUseSkillMessage use{PlayerData::UserId, skillId, target};
  Send(MTFGameOpCode::PlayerUseSkill, lv::json::WriteText(use), "use " + skillId);
}

// The code has to match, so an answer to another kind of request leaves the wait in place. One
// that arrives after the timeout finds nothing to clear.
void MTFGameRoot::Answered(MTFGameOpCode code) {
  if (pending_ && pending_->code == code) pending_.reset();
}

// ---- what the player sees

void MTFGameRoot::Log(std::string line) {
  // Written out before the move below empties the string. The queue then keeps the latest 200
  // lines: adding the 201st drops the oldest.
  Debug::Log(line);
  lines_.push_back(std::move(line));
  while (lines_.size() > 200) lines_.pop_front();
}

// Returns the lines oldest first and empties the queue, so a line is handed out once.
std::vector<std::string> MTFGameRoot::TakeLines() {
  std::vector<std::string> out(lines_.begin(), lines_.end());
  lines_.clear();
  return out;
}

// Sums up the game in one line for the player; the text is empty until the join has completed, and
// in the lobby state while there is no lobby panel.
std::string MTFGameRoot::Describe() {
  if (!gameManager || !gameManager->isJoinOrInitializeSuccess()) return {};
  const eMTFMainStateType state = gameManager->CurrentMainStateType();
  if (state == eMTFMainStateType::Lobby) {
    if (!lobby) return {};
    std::string line = "Party lobby: " + lobby->RoomLine() + ":";
    bool first = true;
    for (const PartyGamePlayerLobbyInfo& row : lobby->Rows()) {
      // The host's row reads Host whatever its ready flag says.
      line += (first ? " " : ", ") + row.name + " (" + (row.isHost ? "Host" : (row.isReady ? "Ready" : "Not ready")) + ")";
      first = false;
    }
    return line;
  }
  if (state == eMTFMainStateType::End) return "RuDiruDivove: the end";
  MTFPlayingState& playing = gameManager->PlayingState();
  // Match and round are stored from 0 and shown from 1: a hider in bush 5 during match 0, round 2
  // reads "match 1 round 3 seek | Hider | in bush 5" after the game's name.
  std::string line = "RuDiruDivove: match " + std::to_string(playing.CurrentMatch() + 1) + " round " +
                     std::to_string(playing.CurrentRound() + 1) + " " + MtfParseName(playing.CurrentParse());
  const std::optional<MTFPlayerRuntimeInfo> info = gameManager->LocalPlayerInfo();
  if (info) line += info->role == eMTFPlayerRole::RoleSeeker ? " | Seeker" : " | Hider";
  if (const MTFCharacter* local = characterManager.Local()) {
    if (!local->alive) line += " | spirit";
    if (local->hiddenIn != 0) line += " | in bush " + std::to_string(local->hiddenIn);
  }
  return line;
}

void MTFGameRoot::Update() {
  // Unscaled time, so that slowing or stopping the game's time scale does not stretch the wait for
  // an answer.
  const float dt = lv::engine::Time::UnscaledDeltaTime();
  if (pending_) {
    pending_->remaining -= dt;
    if (pending_->remaining <= 0) {
      Log("RuDiruDivove: no answer to " + pending_->what + " within 5 s");
      pending_.reset();
    }
  }
  if (m_messageReceiverServerPush) m_messageReceiverServerPush->Flush();
}

// Ends the lifetime behind the tokens, so a PrepareForJoin that is still waiting stops at its next
// test instead of using this object.
void MTFGameRoot::OnDestroy() { EndLifetime(); }

}  // namespace Lumaville
