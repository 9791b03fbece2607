#include "games/board/spyfall/spyfall_text_mode.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "games/board/board_game_match_controller.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Task;

namespace {

template <class T>
T* Panel(GameObject* parent, const std::string& name) {
  GameObject* object = GameObject::Create(name, parent->transform());
  object->SetActive(false);
  return object->AddComponent<T>();
}

// The text-mode scene: the manager, and the frame's lobby (with its quit button), main and result
// panels.
void BuildScene() {
  GameObject* root = GameObject::Create("SpyfallTextMode");
  root->AddComponent<SpyfallGameManagerTextMode>();
  GameObject* ui = GameObject::Create("BoardGameUI", root->transform());
  auto* panels = ui->AddComponent<BoardGameExternalUIManager>();
  auto* lobby = Panel<BoardGameLobbyPanel>(ui, "Lobby");
  lobby->quitButton = GameObject::Create("Quit", lobby->gameObject()->transform())->AddComponent<lv::engine::ui::Button>();
  panels->lobbyPanel = lobby;
  panels->mainPanel = Panel<BoardGameMainPanel>(ui, "Main");
  panels->resultPanel = Panel<BoardGameResultPanel>(ui, "Result");
}

// The local non-host's lobby request: after 200 ms, and again while no lobby data has come.
Task<void> RequestHostStats() {
  co_await lv::engine::Delay(SpyfallPlayerMessagerTextMode::kFirstRequestMs);
  for (std::int32_t i = 0; i < SpyfallPlayerMessagerTextMode::kLobbyRequests; ++i) {
    SpyfallGameManagerTextMode* manager = SpyfallGameManagerTextMode::Current();
    if (manager == nullptr || manager->IsHost() || manager->State.Current() != BoardGameState::Lobby) co_return;
    if (i > 0 && manager->LocalPlayerInfo() != nullptr) co_return;
    SpyfallMessageData none;
    const auto kind = static_cast<std::int32_t>(SpyfallClientMessage::RequestUpdateLobbyDataOnPlayerJoined);
    co_await manager->SendMatchMessage(kind, std::move(none), std::string());
    co_await lv::engine::Delay(SpyfallPlayerMessagerTextMode::kRequestAgainMs);
  }
}

}  // namespace

SpyfallGameManagerTextMode* SpyfallGameManagerTextMode::Current() {
  return static_cast<SpyfallGameManagerTextMode*>(Instance());
}

void SpyfallGameManagerTextMode::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(BoardGameMatchController::SceneKey(BoardGameType::SpyfallTextMode),
                       [](lv::engine::Scene&) { BuildScene(); });
}

void SpyfallPlayerMessagerTextMode::OnJoin() {
  SpyfallGameManagerTextMode* manager = SpyfallGameManagerTextMode::Current();
  if (!IsLocalPlayer() || manager == nullptr || manager->IsHost()) return;
  RequestHostStats().Forget();
}

}  // namespace Lumaville
