#pragma once
// The HUD's megaphone line as the client writes it and the world reads it (JSON keys: the member
// names). A club floor's purchase sends the club's BaseRequest (protocol/club_records.hpp).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "megaphone": the line every online player hears; autoBuy: buy a megaphone when none is held.
struct MegaphoneRequest {
  std::string text;
  bool autoBuy = false;
};
LV_JSON_STRUCT(MegaphoneRequest, (), (text, autoBuy))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::MegaphoneRequest)
