#pragma once
// The sticker book's claims as the client writes them and the world reads them: a piece's or a
// picture's rewards, on the normal or the premium track (JSON keys: the member names).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "sticker_book_claim_piece".
struct ClaimPieceRequestPayload {
  std::string pieceId;
  bool isPremium = false;
};
LV_JSON_STRUCT(ClaimPieceRequestPayload, (), (pieceId, isPremium))

// "sticker_book_claim_image".
struct ClaimImageRequestPayload {
  std::string imageId;
  bool isPremium = false;
};
LV_JSON_STRUCT(ClaimImageRequestPayload, (), (imageId, isPremium))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ClaimPieceRequestPayload, Lumaville::ClaimImageRequestPayload)
