#pragma once
// EventMenuPanel: the event menu (node EventMenu, an additive scene). A column of category toggles
// (a main event with one sub-event as one toggle, a main event with several as a parent toggle with
// a sub toggle each) beside the selected sub-event's frame with its section tabs and pages
// (SubEventUI), under the shared counter bar. Toggle ids: main + 1000 for a main event, sub + n x 1000
// for its n-th sub-event; the start parameters (a main event's member name, then a sub-event's, in
// any letter case) choose the first selection. The schedule is read once when the menu opens; the
// badges are recomputed whenever a page reports a change (RefreshNotiPoint). Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "data/event_data_container.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/object.hpp"
#include "ui/items/category_buttons_module.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class SceneManager;
class Transform;
}  // namespace lv::engine

namespace Lumaville {
class ItemDisplayPanel;
}

namespace Lumaville::Event {

class SubEventUI;

class EventMenuPanel : public NavigationScene {
 public:
  using EventDataMap = Data::EventDataContainer::EventDataMap;
  using SubEventMap = Data::EventDataContainer::SubEventMap;
  using SectionRows = Data::EventDataContainer::SectionMap;
  static constexpr std::uint32_t kToggleStep = 1000;

  // ---- set in the layout
  lv::engine::Ref<LeftCategory::CategoryButtonsModule> categoryButtonsModule;
  lv::engine::Ref<lv::engine::Transform> subEventContainer;
  lv::engine::Ref<ItemDisplayPanel> itemDisplayPanel;

  // ---- runtime
  std::unique_ptr<SubEventUI> subEventUI;
  EventDataMap datas;
  MainEventType currentSelectMainEvent{};
  SubEventType currentSelectSubEvent{};
  lv::OrderedMap<SubEventType, SectionRows> showEventDatas;
  // Main toggle id -> sub toggle id (0 for a single sub-event) -> its sections.
  std::map<std::uint32_t, std::map<std::uint32_t, std::vector<SectionEventType>>> sectionsByKey;

  EventMenuPanel();
  ~EventMenuPanel() override;

  void OnSelectedMainEvent(bool isSelected, std::uint32_t categoryId, LeftCategory::eLeftCategoryType type);
  void OnSelectSubEvent(bool isSelected, std::uint32_t categoryId, LeftCategory::eLeftCategoryType type);
  // Recomputes the badges of every toggle and section tab.
  void RefreshNotiPoint();

  static std::uint32_t GetKey(std::uint32_t baseKey, std::uint32_t index) { return baseKey + index * kToggleStep; }
  // The first listed main event's toggle (its first sub toggle when it has several); none without events.
  std::optional<std::uint32_t> GetFirstKey() const;
  bool IsSelectedParent(MainEventType mainEvent) const;
  void ShowSubEvent();
  void SetupSubEvent();
  void SetFocusCategory();
  bool TrySetFocusSubcategory(std::uint32_t key, MainEventType mainEvent);

  // The menu's additive scene under its node name (composition root).
  static void RegisterScene(lv::engine::SceneManager& scenes);

 protected:
  void Initialize() override;
  void OnDestroy() override;

 private:
  void AddMultiEventToggle(MainEventType mainEvent, const SubEventMap& subEvents);
  void AddSingleEventToggle(MainEventType mainEvent, const SubEventMap& subEvents);
  std::optional<std::string> Parameter(std::size_t index) const;
  void Release();

  bool released = false;
};

}  // namespace Lumaville::Event
