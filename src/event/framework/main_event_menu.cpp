/*
 * Builds two rows of event buttons and keeps track of the selected one in each. The host hands
 * over data and callbacks first, then asks for the first row; choosing a button there throws away
 * the second row, builds it again from that sub-event's sections and picks one of them. Clicks and
 * choices made by code go through the same two select methods, which restyle the buttons, move the
 * current references and report to the host.
 */
#include "event/framework/main_event_menu.hpp"

#include <utility>

#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/event_noti.hpp"
#include "localization/localization_system.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville::Event {

// ---- EventMenuButton

void EventMenuButton::Bind(std::function<void(EventMenuButton*)> onClick) {
  // Each call adds a listener and removes none, so a button is to be initialised once; a second
  // time would report every click twice.
  if (!onClick || !button) return;
  const lv::engine::Ref<EventMenuButton> self(this);
  button->onClick.AddListener([self, onClick = std::move(onClick)] {
    if (EventMenuButton* b = self.Get()) onClick(b);
  });
}

void EventMenuButton::Init(std::function<void(EventMenuButton*)> onClick, ::Lumaville::SubEventType sub, bool isNoti) {
  mainEventType = sub;
  gameObject()->SetActive(true);
  SetText(LocalizationSystem::GetEventMenuLocalized(lv::EnumToString(sub)));
  Bind(std::move(onClick));
  SetNoti(isNoti);
  Show();
}

void EventMenuButton::Init(std::function<void(EventMenuButton*)> onClick, ::Lumaville::SubEventType sub,
                           ::Lumaville::SectionEventType section, const std::string& localizeId, bool isNoti) {
  mainEventType = sub;
  subEventType = section;
  gameObject()->SetActive(true);
  SetText(LocalizationSystem::GetEventMenuLocalized(localizeId));
  Bind(std::move(onClick));
  SetNoti(isNoti);
  Show();
}

void EventMenuButton::SetInteractable(bool value) {
  IsEnable = value;
  if (button) button->SetInteractable(value);
}

// The row is read from the keys: sub-event 44 with section 0 is first-row, 44 with section 7 is
// second-row. Both keys zero also counts as second-row.
bool EventMenuButton::IsFirstRow() const {
  return static_cast<std::int32_t>(mainEventType) != 0 && static_cast<std::int32_t>(subEventType) == 0;
}

void EventMenuButton::Select() {
  isSelect = true;
  const lv::engine::Color white{1, 1, 1, 1};
  const bool first = IsFirstRow();
  if (buttonImage) buttonImage->SetColor(first ? InGameColor::InGameColorConst::Active() : white);
  if (menuText) menuText->SetColor(first ? InGameColor::InGameColorConst::InActive() : white);
}

void EventMenuButton::Deselect() {
  isSelect = false;
  const lv::engine::Color white{1, 1, 1, 1};
  if (IsFirstRow()) {
    if (buttonImage) buttonImage->SetColor(InGameColor::InGameColorConst::InActive());
    if (menuText) menuText->SetColor(InGameColor::InGameColorConst::Active());
  } else {
    if (buttonImage) buttonImage->SetColor(InGameColor::InGameColorConst::Active());
    if (menuText) menuText->SetColor(white);
  }
}

// ---- MainEventMenu

namespace main_event_menu {

EventMenuButton* MakeButton(const lv::engine::Ref<EventMenuButton>& prefab, const lv::engine::Ref<lv::engine::Transform>& container) {
  EventMenuButton* source = prefab.Get();
  if (source == nullptr) return nullptr;
  lv::engine::GameObject* made = lv::engine::ui::InstantiateWidget(source->gameObject(), container.Get());
  return made ? made->GetComponent<EventMenuButton>() : nullptr;
}

bool AnyRowShown(const MainEventMenu::SubEventRows::mapped_type& sections) {
  for (const auto& [section, row] : sections) {
    if (row.IsShowUi && row.IsInActiveTime()) return true;
  }
  return false;
}

}  // namespace main_event_menu

// Only stores its arguments; it has to run before the buttons are created, since they are made
// from eventDatas.
void MainEventMenu::SetDataAndCreateButtons(SubEventRows datas, std::function<void(SubEventType)> onMain,
                                            std::function<void(std::optional<EventData>)> onSub) {
  eventDatas = std::move(datas);
  onSelectMainEvent = std::move(onMain);
  onSelectSubEvent = std::move(onSub);
}

void MainEventMenu::CreateMainEventButtonsAndSelectFirst(SubEventType selectedMainEvent, SectionEventType selectedSubEvent) {
  for (const auto& [sub, sections] : eventDatas) {
    if (!main_event_menu::AnyRowShown(sections)) continue;
    EventMenuButton* button = main_event_menu::MakeButton(menuButtonPrefab, mainEventButtonContainer);
    if (button == nullptr) continue;
    // The callback holds a bare this, so the menu must outlive its buttons and stay at its
    // address. A click passes section zero, which asks for the first usable section.
    button->Init([this](EventMenuButton* b) { OnSelectMainEvent(b, SectionEventType{}); }, sub,
                 EventNoti::IsSubEventHasNoti(sub));
    menuButtons.emplace_back(button);
  }
  SelectFirstMainEvent(selectedMainEvent, selectedSubEvent);
}

void MainEventMenu::SelectFirstMainEvent(SubEventType selectedMainEvent, SectionEventType selectedSubEvent) {
  if (menuButtons.empty()) return;
  EventMenuButton* chosen = nullptr;
  // A value below 1 means no wish and takes the first button. A wish that has no button selects
  // nothing and calls nobody.
  if (static_cast<std::int32_t>(selectedMainEvent) < 1) {
    chosen = menuButtons.front().Get();
  } else {
    for (const auto& button : menuButtons) {
      if (button.Get() != nullptr && button->mainEventType == selectedMainEvent) {
        chosen = button.Get();
        break;
      }
    }
  }
  if (chosen == nullptr) return;
  OnSelectMainEvent(chosen, selectedSubEvent);
}

void MainEventMenu::OnSelectMainEvent(EventMenuButton* button, SectionEventType selectedSubEvent) {
  // Choosing the current button again stops here, so its second row and selected section stay as
  // they are.
  if (button == nullptr || button == currentMainEventButton.Get()) return;
  button->Select();
  if (EventMenuButton* previous = currentMainEventButton.Get();
      previous != nullptr && static_cast<std::int32_t>(previous->mainEventType) != 0) {
    previous->Deselect();
  }
  currentMainEventButton = button;
  const SubEventType key = button->mainEventType;
  // The host is told before the second row is rebuilt: at this moment subMenuButtons still holds
  // the previous sub-event's buttons.
  if (onSelectMainEvent) onSelectMainEvent(key);
  for (auto& old : subMenuButtons) {
    if (EventMenuButton* b = old.Get()) lv::engine::Object::Destroy(b->gameObject());
  }
  subMenuButtons.clear();
  // Reset together with the row, or the next section choice would compare against and restyle a
  // button that is being destroyed.
  currentSubEventButton = nullptr;
  if (const auto* sections = eventDatas.Find(key)) {
    for (const auto& [section, row] : *sections) {
      EventMenuButton* made = main_event_menu::MakeButton(subMenuButtonPrefab, subMenuButtonContainer);
      if (made == nullptr) continue;
      made->Init([this](EventMenuButton* b) { OnSelectSubEvent(b); }, row.SubEventType, section,
                 lv::EnumToString(section), EventNoti::IsSubEventEnable(row.MainEventType, row.SubEventType));
      // Sections that are not shown or not running still get a button, but a disabled one. This
      // must come before the choice below, which skips buttons with IsEnable false.
      made->SetInteractable(row.IsShowUi && row.IsInActiveTime());
      subMenuButtons.emplace_back(made);
    }
  }
  SelectFirstSubEvent(selectedSubEvent);
}

void MainEventMenu::SelectFirstSubEvent(SectionEventType selectedSubEvent) {
  EventMenuButton* chosen = nullptr;
  for (const auto& button : subMenuButtons) {
    EventMenuButton* b = button.Get();
    // With section 1 disabled and 2 and 3 enabled, a wish of 0 gives 2, a wish of 3 gives 3, and a
    // wish of 1 gives none, which is passed on as null.
    if (b == nullptr || !b->IsEnable) continue;
    if (static_cast<std::int32_t>(selectedSubEvent) < 1 || b->subEventType == selectedSubEvent) {
      chosen = b;
      break;
    }
  }
  OnSelectSubEvent(chosen);
}

void MainEventMenu::OnSelectSubEvent(EventMenuButton* button) {
  // Having no usable section is still reported, as an empty value, so the host hears that the new
  // sub-event has nothing selected.
  if (button == nullptr) {
    if (onSelectSubEvent) onSelectSubEvent(std::nullopt);
    return;
  }
  if (button == currentSubEventButton.Get()) return;
  button->Select();
  if (EventMenuButton* previous = currentSubEventButton.Get();
      previous != nullptr && static_cast<std::int32_t>(previous->subEventType) != 0) {
    previous->Deselect();
  }
  currentSubEventButton = button;
  // Holds a copy of the row, found by the selected first-row key and this button's section; it
  // stays empty when either is missing from the data.
  std::optional<EventData> row;
  if (EventMenuButton* main = currentMainEventButton.Get()) {
    if (const auto* sections = eventDatas.Find(main->mainEventType)) {
      if (const EventData* found = sections->Find(button->subEventType)) row = *found;
    }
  }
  if (onSelectSubEvent) onSelectSubEvent(row);
}

void MainEventMenu::RefreshNotiPoint() {
  EventMenuButton* sub = currentSubEventButton.Get();
  if (sub != nullptr) {
    // Only the two selected buttons are refreshed; the others keep their badges. The section's new
    // state goes to EventNoti before the first row's badge is asked for.
    const bool badge = EventNoti::HasNotiBySectionEvent(sub->subEventType);
    EventNoti::SetNoti(sub->mainEventType, sub->subEventType, badge);
    sub->SetNoti(badge);
  }
  if (EventMenuButton* main = currentMainEventButton.Get()) main->SetNoti(EventNoti::IsSubEventHasNoti(main->mainEventType));
}

}  // namespace Lumaville::Event
