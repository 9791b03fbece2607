#include "games/board/spyfall/spyfall_text_mode.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/board/spyfall/spyfall_game_accessor.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Task;

namespace {

// Above the town's HUD, which the game hides.
constexpr int kCanvasOrder = 20;

// The text-mode scene: its root, the event hub and the audio, the manager, and Spyfall's lobby,
// main and result panels.
void BuildScene() {
  GameObject* root = GameObject::Create("SpyfallTextMode");
  root->AddComponent<SpyfallGameAccessor>()->gameType = BoardGameType::SpyfallTextMode;
  root->AddComponent<SpyfallGlobalEvent>();
  root->AddComponent<SpyfallAudioPlayer>();
  root->AddComponent<SpyfallGameManagerTextMode>();
  GameObject* ui = GameObject::Create("BoardGameUI", root->transform());
  auto* rect = ui->AddComponent<lv::engine::RectTransform>();
  ui->AddComponent<lv::engine::ui::Canvas>()->SetSortingOrder(kCanvasOrder);
  ui->AddComponent<lv::engine::ui::GraphicRaycaster>();
  auto* panels = ui->AddComponent<BoardGameExternalUIManager>();
  panels->lobbyPanel = SpyfallLobbyPanel::Build(ui->transform());
  panels->mainPanel = SpyfallMainPanel::Build(ui->transform());
  panels->resultPanel = SpyfallResultPanel::Build(ui->transform());
  setting_page::ArrangeUnplaced(rect);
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
