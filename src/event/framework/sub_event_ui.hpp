#pragma once
// SubEventUI: the event menu's host of sub-event frames. It makes a frame from the sub-event's
// template ("SubEvent/<sub-event name>.prefab") the first time the sub-event is shown, gives it its
// section rows once, keeps it for the menu's life and switches frames so that one is on screen at
// a time. A missing template shows nothing (the next selection tries again). Main thread.
#include <functional>
#include <map>

#include "base/json/ordered_map.hpp"
#include "content/pin_asset.hpp"
#include "core/lifetime.hpp"
#include "data/records/event_records.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "services/content/assets.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville {
class ItemDisplayPanel;
}

namespace Lumaville::Event {

class BaseSubEvent;

class SubEventUI {
 public:
  using SectionRows = lv::OrderedMap<SectionEventType, EventData>;
  using RefreshCallback = std::function<void()>;
  using TemplateGroup = Orvenic::Hollowmere::Addressable::PinAssetsGroup<lv::services::content::PrefabAsset>;

  std::map<SubEventType, lv::engine::Ref<BaseSubEvent>> subEvents;  // the frames made so far
  lv::engine::Ref<lv::engine::Transform> subEventContainer;
  RefreshCallback refreshNoti;
  TemplateGroup baseSubEventPinAssets;
  lv::engine::Ref<ItemDisplayPanel> itemDisplayPanel;

  SubEventUI(lv::engine::Transform* container, RefreshCallback refreshNoti, ItemDisplayPanel* itemDisplayPanel);
  virtual ~SubEventUI();
  SubEventUI(const SubEventUI&) = delete;
  SubEventUI& operator=(const SubEventUI&) = delete;

  BaseSubEvent* CurrentShowSubEvent() const { return currentShowSubEvent.Get(); }

  // Shows the sub-event, making its frame on first use (SetData once, then ShowEvent).
  lv::engine::Task<void> ShowSubEventByType(SubEventType subEventType, SectionRows sectionEventTypes);
  // False when that non-zero sub-event is on screen already; otherwise hides the current frame.
  bool TryHideCurrentShow(SubEventType subEventType);
  // A frame from the sub-event's template under the container; none when the template is missing.
  lv::engine::Task<BaseSubEvent*> SpawnNewSubEvent(SubEventType subEventType);
  // The badges of the section tabs of every frame made that has a tab row.
  void SetSectionButtonNoti(const std::map<SectionEventType, bool>& buttonStatus);
  // Releases the templates, then disposes every frame.
  virtual void Dispose();

 private:
  lv::engine::Ref<BaseSubEvent> currentShowSubEvent;
  bool disposed = false;
  lv::core::Lifetime lifetime_;
};

}  // namespace Lumaville::Event
