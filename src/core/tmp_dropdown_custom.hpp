#pragma once
// TMP_DropdownCustom: a text drop-down whose items cannot be selected but report a press-and-hold:
// each item's toggle is made non-interactable and gets the hold-button behaviour, which calls
// OnHoldingSelectable with the item's index and rectangle once a press has been held for the hold
// time, and OnCancelHoldSelectable with the same values when the press ends. The HUD uses it to
// show the details of one active skill or effect while it is held. The hold-button behaviour is
// the UI framework's: it subscribes to OnHoldTargetMade and attaches itself to each item.
#include <functional>

#include "base/event.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace Lumaville {

class TMP_DropdownCustom : public lv::engine::Cloneable<TMP_DropdownCustom, lv::engine::ui::Dropdown> {
 public:
  using HoldCallback = std::function<void(int index, lv::engine::RectTransform* item)>;
  using Action = std::function<void()>;

  // Raised for each item made, with the item's object and what a hold behaviour calls: onHoldFinish
  // once a press on it has been held for the hold time, onHoldCancel when the press ends (also
  // after a completed hold). Main thread.
  static lv::Event<lv::engine::GameObject*, Action, Action>& OnHoldTargetMade();

  TMP_DropdownCustom() = default;
  // A copy starts with no callbacks and no items made.
  TMP_DropdownCustom(const TMP_DropdownCustom& other) : Cloneable(other) {}

  // Items created since the list was last opened (the next item's index).
  int dropdownItemCreatedCount = 0;
  // Set by the owner; each is called only when set.
  HoldCallback OnHoldingSelectable;
  HoldCallback OnCancelHoldSelectable;

 protected:
  // The base list; the count of created items starts again at 0.
  lv::engine::GameObject* CreateDropdownList(lv::engine::GameObject* templateObject) override;
  // The base item, with its toggle made non-interactable, raised through OnHoldTargetMade with the
  // reports of index dropdownItemCreatedCount (which then grows by 1).
  lv::engine::ui::DropdownItem* CreateItem(lv::engine::ui::DropdownItem* itemTemplate) override;
};

}  // namespace Lumaville
