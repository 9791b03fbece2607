#pragma once
// The root object of both Spyfall scenes. It names no party-game manager or character module, so
// its start joins nothing (the board-game frame joins the match) and no party-game traffic reaches
// it; after a reconnect the player leaves the game of the scene's mode for the own room and is told
// so with that mode's text. Placed by the scene builders, never created on demand.
#include "data/records/board_game_records.hpp"
#include "games/party/external_game_root.hpp"

namespace Lumaville {

class SpyfallGameAccessor final : public ExternalGameRoot {
 public:
  // Which Spyfall scene this is.
  BoardGameType gameType = BoardGameType::SpyfallTextMode;

  lv::engine::Task<void> OnDisconnected() override;
  void OnOpenWorldChat() override {}
  void OnCloseWorldChat() override {}
  void OnShowGameErrorPopup() override {}

  // The text key the reconnect of that mode shows, none for another type.
  static const char* DisconnectedTextKey(BoardGameType type);
};

}  // namespace Lumaville
