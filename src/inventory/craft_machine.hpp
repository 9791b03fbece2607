#pragma once
// CraftMachine (node CraftMachine): the exchange panel of a machine, an ExchangeShop on the
// machine's shop. Its title is the machine's item name. An exchange machine lists its shop's
// offers and exchanges them (a Mixer shows each offer's rate, labels its button "mix" and says
// "mix_failed" for a failed mix). A club craft machine (a shop id that starts with
// "craft_machine") lists its advanced craft recipes instead, one row of exchange id -1 per recipe
// found by its item id, with the select button in place of the exchange button and no currency:
// choosing one sets it into the machine ("club_advanced_craft_set"), the machine's new state is
// stored, the panel closes, the others see the machine fill and the advanced craft panel opens on
// it. Closing the panel runs the opener's close action once. Main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "inventory/exchange_shop.hpp"
#include "room/furniture/machines/machine_rules.hpp"

namespace Lumaville {

class BaseFurnitureObject;
class ToolTipButton;
struct RawAdvanceCraftData;

class CraftMachine : public ExchangeShop {
 public:
  static constexpr std::string_view ClubMachinePrefix = "craft_machine";

  // The panel's help: the mixer's, the exchange's or, for a club machine, the craft machine's.
  lv::engine::Ref<ToolTipButton> toolTipButton;

  void SetExchangeMachineData(std::string shopId, BaseFurnitureObject* furniture, std::function<void()> onClose,
                              std::optional<std::vector<const RawAdvanceCraftData*>> recipes, ExchangeType type);
  // The labels of the type: "mix" for a Mixer, "menu_exchange" otherwise, with the help of the type.
  void SetupType();
  // Sets the chosen cell's recipe into the machine (not awaited); nothing without a chosen cell or
  // while a choice is being sent.
  void SelectItemToCraft();
  // Chooses the cell of the recipe at that place of the machine's list and sets it; nothing for a
  // place outside the list.
  void ChooseRecipe(std::size_t index);

  void InitializeShopData() override;
  void SetExchangeUi() override;
  void OnSelectItem(const UsableItemButtonDataPtr& data) override;

  const std::string& ShopId() const { return shopId_; }
  bool IsClubMachine() const { return isClubMachine_; }
  const std::vector<const RawAdvanceCraftData*>& Recipes() const { return recipes_; }
  const std::string& Title() const { return title_; }

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> SetRecipeAsync(lv::engine::Ref<CraftMachine> self, lv::engine::Ref<BaseFurnitureObject> furniture,
                                               std::string itemId);

  std::string shopId_;
  std::string title_;
  bool isClubMachine_ = false;
  bool choosing_ = false;
  lv::engine::Ref<BaseFurnitureObject> furniture_;
  std::vector<const RawAdvanceCraftData*> recipes_;
};

}  // namespace Lumaville
