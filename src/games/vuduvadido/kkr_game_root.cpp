#include "games/vuduvadido/kkr_game_root.hpp"

#include <boost/json.hpp>

#include <utility>

#include "data/records/party_game/party_game_records.hpp"
#include "data/records/vuduvadido/kkr_game_op_code.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "world/handle_join_leave_match.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;
namespace json = boost::json;

namespace {

Task<void> SendRequest(std::int64_t code, std::optional<std::string> payload) {
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, std::move(payload),
                                                                   std::string());
  if (!sent) Debug::LogWarning("The VuduvAdido request " + std::to_string(code) + " was not sent");
}

// The codes of the round's requests whose errors the game answers itself.
bool IsRoundRequest(std::int64_t code) {
  return (code >= static_cast<std::int64_t>(KKRGameOpCode::PlayerMoved) &&
          code <= static_cast<std::int64_t>(KKRGameOpCode::PutMythicToTorch)) ||
         code == static_cast<std::int64_t>(KKRGameOpCode::MarkPickedReward) ||
         code == static_cast<std::int64_t>(KKRGameOpCode::Decipher);
}

void BuildScene() {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("KKRGameRoot");
  PartyGameLobbyRoot::AddLobbyParts(object->AddComponent<KKRGameRoot>(), ePartyGame::vuduvadidorun);
}

}  // namespace

void KKRGameRoot::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(PartyGameSceneKey::kVuduvAdidoScene), [](lv::engine::Scene&) { BuildScene(); });
}

void KKRGameRoot::Awake() {
  Root = this;
  GameManager.SetLocalPlayer(PlayerData::UserId);
  GameManager.SetPlayerName(PlayerData::UserId, PlayerData::Name);
  GameManager.SetSender([](std::int64_t code, std::optional<std::string> payload) {
    SendRequest(code, std::move(payload)).Forget();
  });
}

void KKRGameRoot::Update() {
  // The names of the match's players, and the players who left during the round.
  const std::map<std::string, std::string>& presences = HandleJoinLeaveMatch::PlayerPresences();
  for (const auto& [id, name] : presences) GameManager.SetPlayerName(id, name);
  for (const auto& [id, player] : GameManager.Players()) {
    if (id != PlayerData::UserId && player.state != KKRPlayerState::Disconnected && !presences.contains(id)) {
      GameManager.OnPlayerLeft(id);
      break;
    }
  }
  secondTimer_ += lv::engine::Time::UnscaledDeltaTime();
  if (secondTimer_ >= 1.0f) {
    secondTimer_ -= 1.0f;
    GameManager.OnSecond();
  }
}

void KKRGameRoot::OnServerPush(std::int64_t opCode, const std::string& response, const std::string& targetUserId) {
  PartyGameLobbyRoot::OnServerPush(opCode, response, targetUserId);
  if (opCode == static_cast<std::int64_t>(PartyGameLobbyOpCode::UpdateReadyState)) return;
  GameManager.OnServerPush(opCode, response);
  if (opCode == static_cast<std::int64_t>(KKRGameOpCode::GameStateChanged) &&
      GameManager.CurrentState() != KKRGameManager::kPlaying) {
    AudioPlayer.StopAllLoopSFX();
  }
}

void KKRGameRoot::OnServerResponse(std::int64_t opCode, const std::string& response) {
  PartyGameLobbyRoot::OnServerResponse(opCode, response);
  if (opCode != static_cast<std::int64_t>(KKRGameOpCode::Decipher)) return;
  // The answer's data; a whole envelope gives its "data".
  boost::system::error_code error;
  const json::value parsed = json::parse(response, error);
  const json::value* data = !error && parsed.is_object() ? parsed.as_object().if_contains("data") : nullptr;
  if (data == nullptr) {
    GameManager.OnDecipherResponse(response);
    return;
  }
  GameManager.OnDecipherResponse(data->is_string() ? std::string(data->as_string()) : json::serialize(*data));
}

bool KKRGameRoot::IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) {
  if (!IsRoundRequest(opCode)) return PartyGameLobbyRoot::IsAllowShowErrorPopup(response, opCode);
  boost::system::error_code error;
  const json::value parsed = json::parse(response.Data, error);
  const json::value* ok = !error && parsed.is_object() ? parsed.as_object().if_contains("ok") : nullptr;
  if (ok == nullptr || !ok->is_bool()) {
    Debug::LogWarning("A refused VuduvAdido request without its envelope: " + response.Data);
    return false;
  }
  if (!ok->as_bool()) {
    const json::value* message = parsed.as_object().if_contains("message");
    GameManager.AddLine("Refused: " + (message && message->is_string() ? std::string(message->as_string()) : std::string()));
  }
  return ok->as_bool();
}

std::vector<std::string> KKRGameRoot::LinesFrom(std::size_t& next) const {
  const std::vector<std::string>& lines = GameManager.Lines();
  std::vector<std::string> fresh;
  for (; next < lines.size(); ++next) fresh.push_back(lines[next]);
  return fresh;
}

void KKRGameRoot::OnDestroy() {
  if (Root == this) Root = nullptr;
  PartyGameLobbyRoot::OnDestroy();
}

}  // namespace Lumaville
