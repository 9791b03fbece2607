#pragma once
// BaseSubEvent: the behaviour at the root of every sub-event frame template: a banner, a time-left
// line, a tooltip button and a row of section tabs above the section pages it creates from their
// templates ("SectionEvent/<section name>.prefab") on first display and keeps while the event menu
// is open. SetData runs once per frame; ShowEvent each time the frame comes on screen. The tab row
// (EventMenuButtonController over the sections) selects the first section on creation; each tab
// click loads the section's banner ("EventBanner/<section name>_banner.png") and shows its page
// under the dimming overlay. A missing template gives no page (nothing shown, the next selection
// tries again); a banner that fails to load leaves the banner empty and the page opens. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "content/pin_asset.hpp"
#include "core/tooltip_type.hpp"
#include "data/records/event_records.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/event_menu_button_controller.hpp"
#include "services/content/assets.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {
class BaseMenuButton;
class ItemDisplayPanel;
class ToolTipButton;
}  // namespace Lumaville

namespace Lumaville::Event {

class BaseSectionEvent;

class BaseSubEvent : public lv::engine::Behaviour {
 public:
  using SectionRows = lv::OrderedMap<SectionEventType, EventData>;
  using RefreshCallback = std::function<void()>;
  using TabController = EventMenuButtonController<SectionEventType>;
  using TabButton = TabController::Button;
  using TemplateGroup = Orvenic::Hollowmere::Addressable::PinAssetsGroup<lv::services::content::PrefabAsset>;
  using BannerPin = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>;

  // ---- set in the template
  lv::engine::Ref<lv::engine::Transform> menuButtonContainer;    // where the section tabs go
  lv::engine::Ref<lv::engine::Transform> sectionEventContainer;  // where the section pages go
  lv::engine::Ref<BaseMenuButton> menuButtonPrefab;              // the tab template
  lv::engine::Ref<ToolTipButton> toolTipButton;                  // optional
  lv::engine::Ref<lv::engine::ui::Text> timeRemainText;          // optional
  lv::engine::Ref<lv::engine::GameObject> timeRemainObject;      // optional: holds the time-left line
  lv::engine::Ref<lv::engine::ui::Image> subEventBannerImage;    // optional
  bool isShowMenuButton = true;                                  // false: no tab row, the first section only

  // ---- runtime
  std::map<SectionEventType, lv::engine::Ref<BaseSectionEvent>> sectionEvents;  // the pages made so far
  TemplateGroup baseSectionEventPinAssets;
  SectionRows sectionEventTypes;  // this sub-event's rows, in menu order
  lv::engine::Ref<ItemDisplayPanel> itemDisplayPanel;
  std::optional<BannerPin> pinAsset;
  RefreshCallback RefreshEventMenuNotiPoint;
  std::unique_ptr<TabController> MenuButtonController;  // the tab row, or none

  ~BaseSubEvent() override;

  SubEventType GetSubEventType() const { return subEventType; }
  bool IsInitSubEvent() const { return isInitSubEvent; }
  BaseSectionEvent* CurrentShowSectionEvent() const { return currentShowSectionEvent.Get(); }
  // Whether a tab click is still making or showing its page.
  bool IsChangingSection() const { return pendingTabClicks > 0; }

  // Stores the rows, a fresh template group, the key, callback and counter bar, then awaits
  // InitSectionEventButton with the section keys in row order.
  lv::engine::Task<void> SetData(SubEventType subEventType, RefreshCallback refreshEventMenuNotiPoint,
                                 SectionRows sectionEventTypes, lv::engine::Ref<ItemDisplayPanel> itemDisplayPanel);
  // With the tab row and a key: the tabs, and the first selected (its page made under the tab's own
  // overlay, not awaited here). Otherwise the first section's page, awaited.
  lv::engine::Task<void> InitSectionEventButton(std::vector<SectionEventType> keys);
  // A tab's click: its banner, then its page.
  lv::engine::Task<void> OnChangeSection(SectionEventType section);
  // Shows the section's page, making it on first use; nothing when it is already on screen.
  lv::engine::Task<void> ShowSubEventByType(SectionEventType section);
  // The cached page, or a new one given its data; none when its template is missing.
  lv::engine::Task<BaseSectionEvent*> GetSectionEvent(SectionEventType section);
  // The banner, then a page from the section's template under sectionEventContainer; none when the
  // template is missing or carries no page.
  lv::engine::Task<BaseSectionEvent*> SpawnNewSectionEvent(SectionEventType section);
  // Tooltip and time-left line of the page, the page current, its ShowEvent started.
  void ShowSectionEvent(BaseSectionEvent* page);
  void SetTootip(TooltipType tooltipType);
  void SetTimeRemain(BaseSectionEvent* page);
  // False when the section is on screen already; otherwise hides the current page and gives true.
  bool TryHideCurrentShow(SectionEventType section);
  // Loads the section's banner into the banner image (without one, nothing).
  lv::engine::Task<void> SetBannerImage(SectionEventType section);
  void ClearBannerPinAsset();
  void Show();
  void Hide();

  // Hides the counter bar without sections, refreshes the counters of the page on screen (not
  // awaited), activates the frame and marks it initialised.
  virtual lv::engine::Task<void> ShowEvent();
  // Releases the section templates, disposes the pages and the banner.
  virtual void Dispose();

 private:
  static lv::engine::Task<void> RunTabClick(lv::engine::Ref<BaseSubEvent> self, SectionEventType section);
  void OnTabSelected(TabButton* button);

  SubEventType subEventType{};
  bool isInitSubEvent = false;
  bool disposed = false;
  int pendingTabClicks = 0;
  lv::engine::Ref<BaseSectionEvent> currentShowSectionEvent;
};

}  // namespace Lumaville::Event
