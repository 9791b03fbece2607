/*
 * Builds the object tree shared by the Spyfall scenes and runs the lobby request of a player who
 * joins as a non-host. The builder and the request both take a function pointer, so each mode
 * passes in its own manager type while the tree and the retry loop stay the same. A scene's
 * registration hands over a callback that calls the builder, and the messager's OnJoin starts the
 * request without waiting for it.
 */
#include "games/board/spyfall/spyfall_text_mode.hpp"

#include <string>

#include "base/json/enum_names.hpp"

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

}  // namespace

void BuildSpyfallScene(BoardGameType type, void (*addManager)(GameObject* root)) {
  GameObject* root = GameObject::Create(lv::EnumToString(type));
  root->AddComponent<SpyfallGameAccessor>()->gameType = type;
  root->AddComponent<SpyfallGlobalEvent>();
  root->AddComponent<SpyfallAudioPlayer>();
  // The manager goes on after the accessor, the event hub and the audio player, and before the
  // canvas and its panels exist.
  addManager(root);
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

// With no lobby data the requests leave at about 200, 2200, 4200, 6200 and 8200 ms, plus the time
// the sends take.
Task<void> RequestSpyfallLobby(SpyfallGameManagerBase* (*current)()) {
  co_await lv::engine::Delay(SpyfallPlayerMessagerTextMode::kFirstRequestMs);
  for (std::int32_t i = 0; i < SpyfallPlayerMessagerTextMode::kLobbyRequests; ++i) {
    // Looked up afresh on every pass, because the scene and its manager can go away during the
    // delays.
    SpyfallGameManagerBase* manager = current();
    if (manager == nullptr || manager->IsHost() || manager->State.Current() != BoardGameState::Lobby) co_return;
    // The first request goes out even if the local player's info is already there; from the second
    // pass on, that info ends the loop.
    if (i > 0 && manager->LocalPlayerInfo() != nullptr) co_return;
    SpyfallMessageData none;
    const auto kind = static_cast<std::int32_t>(SpyfallClientMessage::RequestUpdateLobbyDataOnPlayerJoined);
    co_await manager->SendMatchMessage(kind, std::move(none), std::string());
    co_await lv::engine::Delay(SpyfallPlayerMessagerTextMode::kRequestAgainMs);
  }
}

SpyfallGameManagerTextMode* SpyfallGameManagerTextMode::Current() {
  return static_cast<SpyfallGameManagerTextMode*>(Instance());
}

void SpyfallGameManagerTextMode::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(BoardGameMatchController::SceneKey(BoardGameType::SpyfallTextMode),
                       [](lv::engine::Scene&) {
                         BuildSpyfallScene(BoardGameType::SpyfallTextMode,
                                           [](GameObject* root) { root->AddComponent<SpyfallGameManagerTextMode>(); });
                       });
}

void SpyfallPlayerMessagerTextMode::OnJoin() {
  SpyfallGameManagerTextMode* manager = SpyfallGameManagerTextMode::Current();
  if (!IsLocalPlayer() || manager == nullptr || manager->IsHost()) return;
  RequestSpyfallLobby([]() -> SpyfallGameManagerBase* { return SpyfallGameManagerTextMode::Current(); }).Forget();
}

}  // namespace Lumaville
