#pragma once
// The craft panel's material cells and category tab. CraftResourceButton is one material of the
// list: its name, amount, lock and favourite marks; a tap offers the material
// to the panel, and a press held for half a second of game time lifts the floating copy that the
// player drags onto a table slot. A release before then, or the list taking the gesture over as a
// scroll, ends the press without a lift. CraftMenuButton is the list's category tab, painted with
// the active and inactive colours. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "inventory/craft/craft_parts.hpp"
#include "ui/widgets/menu_button.hpp"

namespace lv::engine {
class Tween;
}

namespace Lumaville {

class CraftResourceButton : public lv::engine::Cloneable<CraftResourceButton, lv::engine::ui::UIBehaviour>,
                            public lv::engine::ui::IPointerDownHandler,
                            public lv::engine::ui::IPointerUpHandler {
 public:
  // The press that lifts the floating copy, in seconds of game time.
  static constexpr float HoldSeconds = 0.5f;
  // A pointer that moved at least this far (squared) since the press has moved.
  static constexpr float MovedSquared = 1e-10f;

  using DragCard = std::function<void(const std::string& itemId, lv::engine::ui::PointerEventData& eventData)>;

  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> amountText;
  lv::engine::Ref<lv::engine::GameObject> lockImage;
  lv::engine::Ref<lv::engine::GameObject> favoriteImage;
  lv::engine::Ref<lv::engine::GameObject> statustext;  // the equipped mark

  CraftResourceButton() = default;
  CraftResourceButton(const CraftResourceButton& other);
  ~CraftResourceButton() override;

  // Binds the cell to its data; a record without raw item stays blank. Without onSelect the cell
  // cannot be tapped (the floating copy's cell).
  void InitInfiniteScrollView(const CraftItemButtonData& data, std::function<void(const CraftItemButtonData&)> onSelect,
                              DragCard onDragCard, std::function<void()> onEndDragCard);
  void OnPointerDown(lv::engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(lv::engine::ui::PointerEventData& eventData) override;
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

  const CraftItemButtonData& ItemButtonData() const { return itemButtonData_; }
  bool IsDragable() const { return isDragable_; }
  // Whether a press is being timed.
  bool IsHolding() const;
  // The cell's amount as shown.
  static std::string AmountText(const CraftItemButtonData& data);

 protected:
  void OnDisable() override { StopHold(); }

 private:
  void InitButton();
  void SetItemDetail();
  void Select();
  void OnHoldFinish();
  void StopHold();

  CraftItemButtonData itemButtonData_;
  std::function<void(const CraftItemButtonData&)> onSelect_;
  DragCard onDragCard_;
  std::function<void()> onEndDragCard_;
  std::shared_ptr<lv::engine::Tween> tmpRoutine_;
  lv::engine::ui::PointerEventData* pressEvent_ = nullptr;  // the event system's, while pressed
  lv::engine::Vector2 mouseDownPosition_{};
  bool isDragable_ = false;
};

class CraftMenuButton : public lv::engine::Cloneable<CraftMenuButton, MenuButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> iconImage;

  using MenuButton::Init;
  // Keeps the category, wires the tap and shows the tab.
  void Init(std::function<void(MenuButton*)> onClick, ItemCategory itemCategory);
  // The button in the active colour, its icon in the inactive one; Deselect the other way round.
  void Select() override;
  void Deselect() override;
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

}  // namespace Lumaville
