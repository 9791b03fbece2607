#pragma once
// EventNoti: which running events the event screens list and which of their sections carry a red
// dot. One process-wide map main event -> sub-event -> section -> badge flag of the rows shown in
// the event menu and in their active time (the sub-event gates are not applied here), rebuilt by
// SetDatas; the per-section badge rule is evaluated afresh on every ask. Main thread.
#include <cstdint>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "data/records/event_records.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/tasks.hpp"

namespace Lumaville::Event {

class EventNoti {
 public:
  using SectionFlags = lv::OrderedMap<SectionEventType, bool>;
  using SubEventFlags = lv::OrderedMap<SubEventType, SectionFlags>;
  using EventFlags = lv::OrderedMap<MainEventType, SubEventFlags>;

  EventNoti() = delete;

  // RefreshData, then SetDatas. A failed refresh ends the task with its failure and leaves the map.
  static lv::engine::Task<void> RefreshNotiDatas();
  // Reads the server-wide achievement stats again (the rules of the shared events read them).
  static lv::engine::Task<void> RefreshData();
  // Rebuilds the map from the schedule: every row shown in the menu and in its active time, with
  // its section's badge now; sub-events and main events without such a row are left out.
  static void SetDatas();

  // The badge rule of one section, evaluated now (a section without a rule never has one).
  static bool HasNotiBySectionEvent(SectionEventType sectionEventType);
  // Whether the map holds a main event (there is an event to show; not a badge).
  static bool HasNotiEnable();
  // Whether some section of the sub-event's entry (under any main event) has a badge now.
  static bool IsSubEventHasNoti(SubEventType subEventType);
  // Whether some stored flag of the entry is set; false without the entry.
  static bool IsSubEventEnable(MainEventType mainEventType, SubEventType subEventType);
  // Stores the section's flag under the first main event holding the sub-event (added when
  // absent); nothing when no main event holds it.
  static void SetNoti(SubEventType subEventType, SectionEventType sectionEventType, bool isNoti);
  // Every section whose stored flag is set, in map order.
  static std::vector<SectionEventType> GetActiveSectionEvents();

  // The map as last built.
  static const EventFlags& EventEnables();
  // Empties the map (tests).
  static void ResetForTests();
};

}  // namespace Lumaville::Event

namespace Lumaville {
using Event::EventNoti;
}  // namespace Lumaville
