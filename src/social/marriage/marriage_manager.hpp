#pragma once
// MarriageManager: marriages and weddings. What the world asks of it so far: the tag of a marital
// house's area key.
#include <string_view>

namespace Lumaville {

class MarriageManager {
 public:
  // Appended to a marriage uid, it names the marital house's stored layout.
  static constexpr std::string_view MarryAreaTag = ":MarryArea";
};

}  // namespace Lumaville
