#pragma once
// The craft panel's material cells and category tab. CraftResourceButton is the item tile of one
// material of the list (its picture on its tier colours, its name, the amount or the rent
// countdown, the lock, favourite and equipped marks): a tap offers the material to the panel, and
// a press held for half a second of game time lifts the floating copy that the player drags onto a
// table slot. A release before then, or the list taking the gesture over as a scroll, ends the
// press without a lift. Beside that press the tile keeps its own hold of 500 ms, which opens the
// material's item detail popup.
// CraftMenuButton is the list's category tab, painted with the active and inactive colours.
// Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/item/category_data.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/lists/start_infinite_loop.hpp"
#include "ui/widgets/menu_button.hpp"

namespace lv::engine {
class Tween;
}

namespace Lumaville {

struct RawItemData;
struct ItemInstance;

// One material cell's data. ItemInstance is the list's working copy of the bag entry; the floating
// copy's record holds only the item, its master record and its category (no entry, no callbacks).
struct CraftItemButtonData {
  using DragItem = std::function<void(const std::string& itemId, lv::engine::ui::PointerEventData& eventData)>;

  std::string ItemId;
  std::shared_ptr<::Lumaville::ItemInstance> ItemInstance;
  std::shared_ptr<const ::Lumaville::RawItemData> RawItemData;
  std::optional<::Lumaville::CategoryData> CategoryData;
  std::function<void(const CraftItemButtonData&)> OnSelect;
  bool IsEquip = false;
  DragItem OnDragItem;
  std::function<void()> OnEndDragCard;
};

class CraftResourceButton : public lv::engine::Cloneable<CraftResourceButton, BaseUsableItemButton>,
                            public IInfiniteScrollCell<CraftItemButtonData>,
                            public lv::engine::ui::IPointerDownHandler,
                            public lv::engine::ui::IPointerUpHandler {
 public:
  // The press that lifts the floating copy, in seconds of game time.
  static constexpr float HoldSeconds = 0.5f;
  // A pointer that moved at least this far (squared) since the press has moved.
  static constexpr float MovedSquared = 1e-10f;

  CraftItemButtonData::DragItem OnDragCard;
  std::function<void()> OnEndDragCard;

  CraftResourceButton() = default;
  // A copy (a cell of the list made from the template) starts without a record or a press.
  CraftResourceButton(const CraftResourceButton& other) : Cloneable(other) {}
  ~CraftResourceButton() override;

  using BaseUsableItemButton::InitInfiniteScrollView;
  // Binds the cell to its record; a record with neither master record nor entry leaves the cell as
  // it is. Without OnSelect the cell cannot be tapped (the floating copy's cell).
  void InitInfiniteScrollView(const CraftItemButtonData& data) override;
  void OnPointerDown(lv::engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(lv::engine::ui::PointerEventData& eventData) override;

  void InitButton() override;
  void SetItemDetail() override;
  // The localized name while the cell is active (then scrolling); empty without a master record.
  void SetItemName() override;
  // Reports the record through its OnSelect.
  void Select() override;

  const CraftItemButtonData& CraftItemData() const { return craftItemButtonData_; }
  bool IsDragable() const { return isDragable_; }
  // Whether a press is being timed.
  bool IsHolding() const;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  // The press held long enough: the drag starts with the pressed pointer.
  void OnPressHeld();
  void StopHold();

  CraftItemButtonData craftItemButtonData_;
  std::shared_ptr<lv::engine::Tween> tmpRoutine_;
  lv::engine::ui::PointerEventData* pressEvent_ = nullptr;  // the event system's, while pressed
  lv::engine::Vector2 mouseDownPosition_{};
  bool isDragable_ = false;
};

class CraftMenuButton : public lv::engine::Cloneable<CraftMenuButton, MenuButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> iconImage;

  // The menu's labelled form, as MenuButton::Init. It is declared here without the menu's default
  // for isNoti (not brought in by a using-declaration), so that a call with a callback and a
  // category alone is the tab's own Init below and not an ambiguous call.
  void Init(std::function<void(MenuButton*)> onClick, ItemCategory itemCategory, bool isNoti) override;
  // Keeps the category, wires the tap and shows the tab.
  void Init(std::function<void(MenuButton*)> onClick, ItemCategory itemCategory);
  // The button white, as the other screens' chosen tabs, its icon in the inactive colour; Deselect
  // gives the button the active colour of a tab that can be chosen and the icon the inactive one's.
  void Select() override;
  void Deselect() override;
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

}  // namespace Lumaville
