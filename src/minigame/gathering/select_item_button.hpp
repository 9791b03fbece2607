#pragma once
// PublicMinigameSelectItemButton: one item of the HUD's side panel of a gathering spot: the item's
// icon from the equipment atlas, for a bait the amount the player holds, and a status mark that is
// red on the chosen item. The buttons are pooled under their template's name; a button taken again
// is reset first (white mark, no click listener). Main thread.
#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "minigame/gathering/gathering_resources.hpp"

namespace Lumaville {

class PublicMinigameSelectItemButton : public lv::engine::Cloneable<PublicMinigameSelectItemButton> {
 public:
  static constexpr lv::engine::Color SelectedColor{1, 0, 0, 1};
  static constexpr lv::engine::Color UnselectedColor{1, 1, 1, 1};

  lv::engine::Ref<lv::engine::ui::Image> itemImage;
  lv::engine::Ref<lv::engine::ui::Text> itemAmount;
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> selectStatusImage;
  lv::engine::Ref<lv::engine::GameObject> amountObject;

  // The item's icon; the amount badge only for a bait (Right), with the owned amount; a press runs
  // onClick when one is given.
  void Initialize(const std::string& itemId, ButtonSide side, std::function<void()> onClick);
  void Select();
  void ResetButton();

  const std::string& ItemId() const { return itemId_; }
  bool IsSelected() const;
  // The amount the badge shows; empty while it is hidden.
  std::string ShownAmount() const;

  // The template under SpotEquipmentAndComsume::SubItemButtonPath (composition root).
  static void RegisterTemplate();

 protected:
  void Awake() override;

 private:
  // The parts found by name under this object (once, at the first need).
  void BindParts();

  std::string itemId_;
};

}  // namespace Lumaville
