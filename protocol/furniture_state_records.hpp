#pragma once
// The furniture state's requests in a segment match as the client writes them and the world reads
// them (JSON keys: the member names).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// The furniture state's save in a segment match (request 21): the key, the owner it is saved for
// (the sender or none), whether it is stored only while the key is free or the sender's (nx) and
// whether the value outlives its match (persist). The value itself is any JSON; null releases.
struct FurnitureStateSaveRequest {
  std::string key;
  std::string owner;
  bool nx = false;
  bool persist = false;
};
LV_JSON_STRUCT(FurnitureStateSaveRequest, (), (key, owner, nx, persist))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::FurnitureStateSaveRequest)
