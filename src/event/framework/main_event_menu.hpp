#pragma once
// MainEventMenu: the button-row form of one main event's data: a first row of buttons, one per
// sub-event with a row shown and running, and under the selected one a second row with a button
// per section row (not interactable unless shown and running). EventMenuButton is one button of
// either row; SubEventMenu only marks a node of a layout. Main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "data/event_data_container.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "ui/widgets/menu_button.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville::Event {

class EventMenuButton : public lv::engine::Cloneable<EventMenuButton, MenuButton> {
 public:
  // The button's keys (the Parts' MainEventType and SubEventType): the sub-event of either row, and
  // the section of a second-row button (zero on the first row).
  ::Lumaville::SubEventType mainEventType{};
  ::Lumaville::SectionEventType subEventType{};
  bool IsEnable = true;

  // A first-row button: labelled with the sub-event's event text.
  using MenuButton::Init;
  void Init(std::function<void(EventMenuButton*)> onClick, ::Lumaville::SubEventType sub, bool isNoti);
  // A second-row button: both keys, labelled with the event text of localizeId.
  void Init(std::function<void(EventMenuButton*)> onClick, ::Lumaville::SubEventType sub,
            ::Lumaville::SectionEventType section, const std::string& localizeId, bool isNoti);
  void SetInteractable(bool value);
  // A selected first-row button has the active background and the inactive text, any other white.
  void Select() override;
  // A first-row button goes back to the inactive background and active text, any other to the
  // active background and white text.
  void Deselect() override;

 private:
  bool IsFirstRow() const;
  void Bind(std::function<void(EventMenuButton*)> onClick);
};

class SubEventMenu : public lv::engine::Behaviour {};

class MainEventMenu {
 public:
  using SubEventRows = Data::EventDataContainer::SubEventMap;

  // ---- set in a host's layout
  lv::engine::Ref<lv::engine::Transform> mainEventButtonContainer;
  lv::engine::Ref<EventMenuButton> menuButtonPrefab;
  lv::engine::Ref<lv::engine::Transform> subMenuButtonContainer;
  lv::engine::Ref<EventMenuButton> subMenuButtonPrefab;

  std::vector<lv::engine::Ref<EventMenuButton>> menuButtons;
  std::vector<lv::engine::Ref<EventMenuButton>> subMenuButtons;
  SubEventRows eventDatas;
  lv::engine::Ref<EventMenuButton> currentMainEventButton;
  lv::engine::Ref<EventMenuButton> currentSubEventButton;
  std::function<void(SubEventType)> onSelectMainEvent;
  std::function<void(std::optional<EventData>)> onSelectSubEvent;

  void SetDataAndCreateButtons(SubEventRows datas, std::function<void(SubEventType)> onMain,
                               std::function<void(std::optional<EventData>)> onSub);
  void CreateMainEventButtonsAndSelectFirst(SubEventType selectedMainEvent, SectionEventType selectedSubEvent);
  void SelectFirstMainEvent(SubEventType selectedMainEvent, SectionEventType selectedSubEvent);
  void OnSelectMainEvent(EventMenuButton* button, SectionEventType selectedSubEvent);
  void SelectFirstSubEvent(SectionEventType selectedSubEvent);
  void OnSelectSubEvent(EventMenuButton* button);
  void RefreshNotiPoint();
};

}  // namespace Lumaville::Event
