#pragma once
// The selfie spots' claim as the client writes it and the world reads it, and the spots active this
// hour as the world writes them and the client reads them (JSON keys: the member names but where
// renamed).
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

// "do_selfie": the caller's club ("" for none), the spots of the photo (their furniture's unique
// ids) and the spot kind.
struct SelfieRequest {
  std::string groupId;
  std::vector<std::string> furnitureUids;
  std::string spotId;
};
LV_JSON_STRUCT(SelfieRequest, (), (groupId, furnitureUids, spotId))

// The selfie spots active this clock hour, the furniture's unique ids: the answer of
// "get_latest_selfie_point" and the content of the hourly notification ({"furnituresUid": [...]}).
// The world always names the list; a client reads an answer without it as no news.
struct AreaSelfiePoint {
  std::optional<std::vector<std::string>> FurnituresUids;
};
LV_JSON_STRUCT(AreaSelfiePoint, (), (FurnituresUids))
LV_JSON_RENAME(AreaSelfiePoint, {"FurnituresUids", "furnituresUid"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::SelfieRequest, Lumaville::AreaSelfiePoint)
