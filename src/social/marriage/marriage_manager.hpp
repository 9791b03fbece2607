#pragma once
// MarriageManager: marriages and weddings. What the world and the profile ask of it so far: the tag
// of a marital house's area key, and the couple's shared record.
#include <memory>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"

namespace Lumaville {

struct MarryProfileInfo;

class MarriageManager {
 public:
  // Appended to a marriage uid, it names the marital house's stored layout.
  static constexpr std::string_view MarryAreaTag = ":MarryArea";
  // Appended to a marriage uid, it names the couple's shared record in "MarryMetadata".
  static constexpr std::string_view MarryInfoTag = ":MarryInfo";
  static constexpr std::string_view MarryMetadataCollection = "MarryMetadata";

  // The couple's record ("MarryMetadata", marriageUid + ":MarryInfo"); none when there is none. A
  // failed read or a record that does not read faults the task.
  static lv::engine::Task<std::shared_ptr<MarryProfileInfo>> GetMarryInfoAsync(std::string marriageUid);
};

}  // namespace Lumaville
