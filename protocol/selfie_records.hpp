#pragma once
// The selfie spots' claim as the client writes it and the world reads it (JSON keys: the member
// names).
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

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::SelfieRequest)
