#include "core/tmp_dropdown_custom.hpp"

#include "core/ui_framework_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/object.hpp"
#include "engine/ui/toggle.hpp"

namespace Lumaville {

lv::engine::GameObject* TMP_DropdownCustom::CreateDropdownList(lv::engine::GameObject* templateObject) {
  lv::engine::GameObject* list = Dropdown::CreateDropdownList(templateObject);
  dropdownItemCreatedCount = 0;
  if (list && !UiFrameworkHooks::HasHoldButtonAdder()) {
    lv::engine::Debug::LogWarning("No hold-button behaviour is installed: the items of '" + name() +
                                  "' do not report holds");
  }
  return list;
}

lv::engine::ui::DropdownItem* TMP_DropdownCustom::CreateItem(lv::engine::ui::DropdownItem* itemTemplate) {
  lv::engine::ui::DropdownItem* item = Dropdown::CreateItem(itemTemplate);
  if (!item) return item;
  if (lv::engine::ui::Toggle* toggle = item->toggle()) toggle->SetInteractable(false);
  const int index = dropdownItemCreatedCount;
  ++dropdownItemCreatedCount;
  const lv::engine::Ref<TMP_DropdownCustom> self(this);
  const lv::engine::Ref<lv::engine::RectTransform> rect(item->rectTransform());
  if (!UiFrameworkHooks::HasHoldButtonAdder()) return item;
  UiFrameworkHooks::AddHoldButton(
      item->gameObject(),
      [self, rect, index] {
        TMP_DropdownCustom* dropdown = self.Get();
        if (dropdown && dropdown->OnHoldingSelectable) dropdown->OnHoldingSelectable(index, rect.Get());
      },
      [self, rect, index] {
        TMP_DropdownCustom* dropdown = self.Get();
        if (dropdown && dropdown->OnCancelHoldSelectable) dropdown->OnCancelHoldSelectable(index, rect.Get());
      });
  return item;
}

}  // namespace Lumaville
