/*
 * Connects the match manager to the board games, the channel popup and the features that must
 * react when the main character leaves. FillMatchModule hands it callbacks, so the manager reaches
 * these without naming them itself.
 */
#include "app/main_scene/main_scene_match.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/hud/ui_channel_select_popup.hpp"
#include "app/radio/radio_controller.hpp"
#include "engine/debug.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/community/psn_matching_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/wedding_controller.hpp"
#include "world/match/main_game_match_manager.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

// The code alone carries the request; the text sent with it is empty. The result tells about the
// sending, not about an answer.
Task<bool> SendBoardGameRequest(std::int64_t code) {
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, code, std::nullopt, "");
  co_return sent;
}

void MainCharacterLeaving(PlayerCharacter* mainCharacter) {
  // The pending requests with players of this match end without a message.
  ConfirmationNotificationManager::Instance().OnMainPlayerLeaveMatch();
  // Leaving a wedding or its party ends the ceremony's game mode and its watch on the owners.
  MarriageManager::Wedding().OnMainPlayerLeaveWeddingMatch();
  Psn::PSNMatchingManager::Instance().ClearMatchingData(mainCharacter);
  // The room's radio plays only in its room.
  RadioController::Instance().Stop();
}

// Without a popup the choice is dropped with a warning, and chosen is not called from here.
void OpenChannelSelect(std::string locationId, MatchDoors::ChannelChosen chosen) {
  UiChannelSelectPopup* popup = UiChannelSelectPopup::Canvas();
  if (popup == nullptr) {
    lv::engine::Debug::LogWarning("The channel popup cannot open: no popup on the canvas");
    return;
  }
  popup->ShowChannelsPopup(std::move(locationId), std::move(chosen));
}

}  // namespace

// The lambdas keep a reference to matches, and the controller holding them is stored in matches as
// a shared pointer. Whoever keeps that controller longer must not call it after the manager is
// gone.
void FillMatchModule(MainGameMatchManager& matches) {
  BoardGameMatchController::Ports ports;
  ports.listMatches = [&matches](std::int32_t min, std::int32_t max) {
    return matches.PartyGameMatchManager().GetMatchList(min, max);
  };
  ports.createMatch = [&matches](BoardGameType type) { return matches.PartyGameMatchManager().CreateBoardGameMatch(type); };
  ports.setTargetMatch = [&matches](const std::string& id) { matches.SetTargetMatchId(id); };
  ports.sendRequest = &SendBoardGameRequest;
  // Read at each call and not stored, so a later change of user is seen.
  ports.localUserId = [] { return PlayerData::UserId; };
  matches.SetBoardGameMatch(std::make_shared<BoardGameMatchController>(std::move(ports)));

  MatchDoors doors;
  doors.mainCharacterLeaving = &MainCharacterLeaving;
  doors.openChannelSelect = &OpenChannelSelect;
  matches.SetDoors(std::move(doors));
}

}  // namespace Lumaville
