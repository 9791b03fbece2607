/*
 * Extends the base drop-down so that each created item is announced through one static event,
 * shared by all instances, together with two closures that report a hold and its end. Opening a
 * list restarts the item count, and CreateItem uses that count as the index the closures carry.
 */
#include "core/tmp_dropdown_custom.hpp"

#include "engine/debug.hpp"
#include "engine/object.hpp"
#include "engine/ui/toggle.hpp"

namespace Lumaville {

lv::Event<lv::engine::GameObject*, TMP_DropdownCustom::Action, TMP_DropdownCustom::Action>&
TMP_DropdownCustom::OnHoldTargetMade() {
  static lv::Event<lv::engine::GameObject*, Action, Action> event;
  return event;
}

lv::engine::GameObject* TMP_DropdownCustom::CreateDropdownList(lv::engine::GameObject* templateObject) {
  lv::engine::GameObject* list = Dropdown::CreateDropdownList(templateObject);
  dropdownItemCreatedCount = 0;
  if (list && OnHoldTargetMade().Empty()) {
    lv::engine::Debug::LogWarning("No hold-button behaviour is installed: the items of '" + name() +
                                  "' do not report holds");
  }
  return list;
}

lv::engine::ui::DropdownItem* TMP_DropdownCustom::CreateItem(lv::engine::ui::DropdownItem* itemTemplate) {
  lv::engine::ui::DropdownItem* item = Dropdown::CreateItem(itemTemplate);
  // A missing item uses up no index.
  if (!item) return item;
  if (lv::engine::ui::Toggle* toggle = item->toggle()) toggle->SetInteractable(false);
  const int index = dropdownItemCreatedCount;
  ++dropdownItemCreatedCount;
  // Weak references, because a hold behaviour may keep the closures after the drop-down or item is
  // destroyed; the index is copied, as the counter moves on.
  const lv::engine::Ref<TMP_DropdownCustom> self(this);
  const lv::engine::Ref<lv::engine::RectTransform> rect(item->rectTransform());
  if (OnHoldTargetMade().Empty()) return item;
  OnHoldTargetMade().Invoke(
      item->gameObject(),
      [self, rect, index] {
        TMP_DropdownCustom* dropdown = self.Get();
        // The callback is looked up when the hold completes, so the owner may set or replace it
        // after the items were made.
        if (dropdown && dropdown->OnHoldingSelectable) dropdown->OnHoldingSelectable(index, rect.Get());
      },
      [self, rect, index] {
        TMP_DropdownCustom* dropdown = self.Get();
        if (dropdown && dropdown->OnCancelHoldSelectable) dropdown->OnCancelHoldSelectable(index, rect.Get());
      });
  return item;
}

}  // namespace Lumaville
