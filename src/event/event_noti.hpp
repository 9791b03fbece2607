#pragma once
// EventNoti: the event menu's badges by section event. The section events' own boards are not
// counted by the client yet: no section event is active and none has anything to claim.
#include <vector>

#include "data/section_event_type.hpp"

namespace Lumaville {

class EventNoti {
 public:
  static std::vector<SectionEventType> GetActiveSectionEvents() { return {}; }
  static bool HasNotiBySectionEvent(SectionEventType sectionEventType) {
    (void)sectionEventType;
    return false;
  }
};

}  // namespace Lumaville
