/*
 * Switches the rig's follow target between the player and its "ZoomOffset" child as the chat panel
 * opens and closes. Opening remembers the followed transform and, outside an external game, the
 * lens size. Closing puts both back and clears them, so a second close changes nothing.
 */
#include "world/camera/chat_camera_controller.hpp"

#include "engine/camera.hpp"
#include "engine/follow_camera.hpp"
#include "engine/transform.hpp"
#include "world/camera_follow.hpp"
#include "world/match/match_player_manager.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

CameraFollow* FollowCamera() {
  MainSceneDoors* doors = WorldTown::MainScene();
  return doors != nullptr ? doors->FollowCamera() : nullptr;
}

}  // namespace

void ChatCameraController::SetOnOpenChatPanel() {
  CameraFollow* follow = FollowCamera();
  if (follow == nullptr || follow->virtualCamera == nullptr) return;
  // Taken only while nothing is remembered: on a repeated open the rig already follows the zoom
  // offset, and reading the target again would store that child instead of the player.
  if (!player_) player_ = lv::engine::Ref<lv::engine::Transform>(follow->Target());
  lv::engine::Transform* player = player_.Get();
  if (player == nullptr) return;
  lv::engine::Transform* zoom = player->Find("ZoomOffset");
  follow->virtualCamera->follow = lv::engine::Ref<lv::engine::Transform>(zoom != nullptr ? zoom : player);
  if (MatchPlayerManager::gameMode == GameMode::ExternalGame) return;
  // The follow camera keeps the lens size while the panel is open.
  follow->PreviousOrthographicSize = follow->virtualCamera->lens.orthographicSize;
  follow->virtualCamera->lens.orthographicSize = lv::engine::LensSettings{}.orthographicSize;
}

void ChatCameraController::SetOnCloseChatPanel() {
  CameraFollow* follow = FollowCamera();
  if (follow == nullptr || follow->virtualCamera == nullptr) return;
  if (player_) follow->virtualCamera->follow = player_;
  player_ = nullptr;
  if (MatchPlayerManager::gameMode == GameMode::ExternalGame) return;
  // A negative size means that no open stored one, so the lens stays as it is.
  if (follow->PreviousOrthographicSize < 0) return;
  follow->SetOrthographicSize(follow->PreviousOrthographicSize);
  follow->PreviousOrthographicSize = -1;
}

}  // namespace Lumaville
