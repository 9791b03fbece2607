#pragma once
// The creation of a board-game match as the client asks for it and the world answers it (JSON
// keys: the member names).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "create_boardgame_match": meta holds "GameType", the member name of the game played
// ("SpyfallTextMode", "SpyfallVoiceMode").
struct CreateBoardgameRequest {
  lv::OrderedMap<std::string, std::string> meta;
};
LV_JSON_STRUCT(CreateBoardgameRequest, (), (meta))

// Its answer: the match to join.
struct CreateBoardGameResponse {
  std::string id;
};
LV_JSON_STRUCT(CreateBoardGameResponse, (), (id))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CreateBoardgameRequest, Lumaville::CreateBoardGameResponse)
