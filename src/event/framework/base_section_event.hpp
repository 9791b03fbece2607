#pragma once
// BaseSectionEvent: the behaviour at the root of every section-event page template (a login board,
// a milestone track, a gift box...). The sub-event frame creates the page on first display, gives it
// its data once (SetData) and shows it (ShowEvent) each time it comes on screen. A page chooses the
// counters of the event menu's shared counter bar (DisplayObjects), its tooltip and its time-left
// text, does its one-time set-up in ShowEvent while IsInitSectionEvent() is false, and asks the
// menu to recompute its badges (RefreshEventMenuNotiPoint) after a claim or anything else that can
// move one. Main thread.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/tooltip_type.hpp"
#include "data/records/event_records.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {
class ItemDisplayPanel;
namespace Store {
enum class TopupMode : std::int32_t;
}
}  // namespace Lumaville

namespace Lumaville::Event {

class BaseSectionEvent : public lv::engine::Behaviour {
 public:
  using RefreshCallback = std::function<void()>;

  // The shared counter bar of the event menu (given by SetData; may be absent).
  lv::engine::Ref<ItemDisplayPanel> itemDisplayPanel;
  // The menu's badge refresh (given by SetData; may be empty).
  RefreshCallback RefreshEventMenuNotiPoint;
  // This page's schedule row (given by SetData).
  std::optional<EventData> eventData;

  ~BaseSectionEvent() override;

  SectionEventType GetSectionEventType() const { return sectionEventType; }
  // False until the first ShowEvent of the base completed.
  bool IsInitSectionEvent() const { return isInitSectionEvent; }

  // The counter bar's entries: each a CurrencyType, an item id (std::string) or a RewardType, as
  // ItemDisplayPanel accepts them. Base: none (the bar is hidden).
  virtual std::vector<std::any> DisplayObjects() const;
  // The counter bar's top-up mode. Base: Additive.
  virtual Store::TopupMode MoonTopupMode() const;
  // The frame's tooltip for this page. Base: Unknown (no tooltip).
  virtual TooltipType GetTooltipType() const;
  // Stores the key, row, callback and counter bar, then awaits RefreshItemDisplay.
  virtual lv::engine::Task<void> SetData(SectionEventType sectionEventType, std::optional<EventData> eventData,
                                         RefreshCallback refreshEventMenuNotiPoint,
                                         lv::engine::Ref<ItemDisplayPanel> itemDisplayPanel);
  // Activates the page and marks it initialised.
  virtual lv::engine::Task<void> ShowEvent();
  // The time-left text the frame shows: the row's GetEventTimeLeftText, empty without a row.
  virtual std::string GetimeRemain() const;
  // Releases what the page loaded. Base: nothing.
  virtual void Dispose();

  // Rebuilds the counter bar from DisplayObjects (hidden when there is none) and shows the owned
  // amounts without the change effect.
  lv::engine::Task<void> RefreshItemDisplay();
  void Show();
  void Hide();

 protected:
  // Calls RefreshEventMenuNotiPoint when one was given.
  void InvokeRefreshNotiPoint() const;

 private:
  SectionEventType sectionEventType{};
  bool isInitSectionEvent = false;
};

}  // namespace Lumaville::Event
