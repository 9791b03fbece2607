#pragma once
// The creation of a board-game match: its type, the request's meta and the answer's match id.
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

enum class BoardGameType : std::int32_t { SpyfallTextMode = 0, SpyfallVoiceMode = 1 };
LV_JSON_ENUM_NAMES(BoardGameType, SpyfallTextMode, SpyfallVoiceMode)

// meta holds "GameType": the member name of BoardGameType.
struct CreateBoardgameRequest {
  lv::OrderedMap<std::string, std::string> meta;
};
LV_JSON_STRUCT(CreateBoardgameRequest, (), (meta))

struct CreateBoardGameResponse {
  std::string id;
};
LV_JSON_STRUCT(CreateBoardGameResponse, (), (id))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CreateBoardgameRequest, Lumaville::CreateBoardGameResponse)
