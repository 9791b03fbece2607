#pragma once
// EventMenuButtonController<T>: the tab row of the event screens, one tab per key in key order,
// each labelled by its key's member name in the event text table and, for section events, badged
// by the section's badge rule. The rest (creation, one selected tab, re-selection ignored, badge
// updates by key) is DynamicMenuButtonController's. Main thread.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json/enum_names.hpp"
#include "protocol/section_event_type.hpp"
#include "event/event_noti.hpp"
#include "localization/localization_system.hpp"
#include "ui/items/dynamic_menu_button.hpp"

namespace Lumaville::Event {

template <class T>
class EventMenuButtonController : public DynamicMenuButtonController<T> {
 public:
  using DynamicMenuButtonController<T>::DynamicMenuButtonController;

 protected:
  std::string GetLocalizeText(const T& key) override {
    return LocalizationSystem::GetEventMenuLocalized(lv::EnumToString(key));
  }
  bool HasNoti(const T& key) override {
    if constexpr (std::is_same_v<T, SectionEventType>) {
      return EventNoti::HasNotiBySectionEvent(key);
    } else {
      return DynamicMenuButtonController<T>::HasNoti(key);
    }
  }
};

}  // namespace Lumaville::Event
