#pragma once
// The event games' turns as the client writes them and the world reads them: the bingo's draw and
// the pairs' card turn (JSON keys: the member names).
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville::Event {

// "claim_event_valentine2025_reward": the bingo's board.
struct BingoDrawRequest {
  std::optional<std::string> boardId;
};
LV_JSON_STRUCT(BingoDrawRequest, (), (boardId))

// "claim_event_newyear25_reward": the pairs' board and the card turned (0 to 9 in position order).
struct PairCardRequest {
  std::string boardId;
  std::optional<std::int32_t> cardIndex;
};
LV_JSON_STRUCT(PairCardRequest, (), (boardId, cardIndex))

}  // namespace Lumaville::Event

LV_JSON_EXTERN(Lumaville::Event::BingoDrawRequest, Lumaville::Event::PairCardRequest)
