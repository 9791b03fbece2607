#pragma once
// ExchangeShop (node ExchangeShop): the exchange shop an NPC's shop menu opens for the shop its
// opening names (SceneNavigator::ShopParameters), a recipe book (BaseCraftBookPanel) over the shop's offers: one
// category tab per category of the offered items, holding all its subtypes, and the grid of the
// chosen tab with one cell per offer on offer now, so that an item offered by two recipes shows
// twice; each cell is keyed by its item id and
// its exchange id ("{item}_{exchangeId}", the exchange id after the last "_"). Choosing a cell shows
// the item with one condition line per resource; the exchange button shows while the cell passes
// its shop condition (its condition item held). Exchanging asks first ("data_exchange"), sends
// "exchange" {exchangeId, shopId} with the panel's input off, and applies the answer: the player
// record and the reward set merged, the rewards shown, the lines and the owned count refreshed.
// A shop the master data lacks leaves the panel empty with its exchange button hidden (logged).
// The shop "exchange_costume_color_01" takes its title from the shop-title table. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/panel/base_item_picker.hpp"
#include "data/store_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "inventory/craft/base_craft_book_panel.hpp"
#include "inventory/craft/craft_recipe_info.hpp"
#include "inventory/craft/craft_response.hpp"
#include "protocol/craft_records.hpp"
#include "room/furniture/machines/machine_rules.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

namespace Store {
class ShowCurrency;
}  // namespace Store

// A cell of the exchange grid: a shop cell without a shop row, and the offer's exchange id.
class ExchangeShopItemButtonData : public UsableItemButtonData {
 public:
  ExchangeShopItemButtonData(std::string shopConditionItemId, std::int32_t exchangeId)
      : UsableItemButtonData(std::nullopt, std::move(shopConditionItemId), true, std::string(), ShopType::None),
        ExchangeId(exchangeId) {}
  std::int32_t ExchangeId = 0;
};

// The exchange grid's picker: the cells' keys carry the exchange id.
class ExchangeShopItemPicker : public BaseItemPicker {
 public:
  explicit ExchangeShopItemPicker(std::string shop);

  // "{itemId}_{exchangeId}".
  static std::string CellKey(std::string_view itemId, std::int32_t exchangeId);
  // The whole number after the key's last "_"; none for a key without one.
  static std::optional<std::int32_t> ExchangeIdOfKey(std::string_view key);
  // The key up to, not including, its last "_" (the whole key without one).
  static std::string ItemIdOfKey(std::string_view key);

  std::string GetItemId(const UsableItemButtonDataPtr& data) override;
  // The first key of the item's master offers in the shop (row order) that the select-status map
  // does not hold yet, added unselected; then the key of exchange id -1 (the club machine's rows,
  // found by item id); "" when none is free.
  std::string AddItemKeyToSelectStatusDictionary(const std::string& itemId) override;
  UsableItemButtonDataPtr InitNodeData(const std::string& itemKey, const std::shared_ptr<const RawItemData>& raw,
                                       const std::optional<CategoryData>& categoryData, const ItemSelectCallback& select,
                                       const std::shared_ptr<ItemInstance>& instance) override;
  // A bound cell takes its key's selected state; a selected one shows its recipe again.
  void CheckSelectButton(const std::string& id, BaseUsableItemButton* button) override;
  // Every shown cell of that key is deselected.
  void DeselectCurrentShowItem(const std::string& deselectedItemId, lv::engine::Transform* container) override;
  // The current key without its exchange id.
  std::string GetCurrentSelectItemIdWithoutExchangeId() const;
};

extern template class BaseCraftBookPanel<ExchangeItemData, ExchangeShopItemPicker>;

class ExchangeShop : public BaseCraftBookPanel<ExchangeItemData, ExchangeShopItemPicker> {
 public:
  using Base = BaseCraftBookPanel<ExchangeItemData, ExchangeShopItemPicker>;
  using ExchangeRequest = ::Lumaville::ExchangeRequest;
  using ExchangeResponse = ::Lumaville::ExchangeResponse;
  static constexpr std::string_view CustomTitleShopId = "exchange_costume_color_01";

  lv::engine::Ref<lv::engine::ui::Text> titleText;
  lv::engine::Ref<lv::engine::ui::Button> exchangeButton;  // the book's confirm button
  lv::engine::Ref<lv::engine::ui::Text> exchangeButtonText;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;
  lv::engine::Ref<Store::ShowCurrency> showCurrency;  // the player's mint
  lv::engine::Ref<lv::engine::GameObject> showCurrencyObject;
  lv::engine::Ref<lv::engine::ui::Text> ownItemText;  // the chosen item's owned count

  void WhenOpen() override;
  void WhenClose() override;

  virtual void InitializeShopData();
  virtual void SetExchangeUi();
  // The title in place of the template's own (which then no longer follows the language).
  void SetTitle(std::string title);
  void InitializePanel();
  std::string GetShopId() const override;
  // The panel's row of a cell: a row of exchange id -1 by the cell's item id, any other by the
  // cell's exchange id; the first match, or null.
  const ExchangeItemData* GetExchangeItemData(const ExchangeShopItemButtonData& cell) const;
  void OnSelectItem(const UsableItemButtonDataPtr& data) override;
  // True when the current key is set and is not the cell's.
  using Base::CheckIfCurrentlySelected;
  bool CheckIfCurrentlySelected(const std::string& currentSelectItemId, const ExchangeShopItemButtonData& cell) const;
  // A tap on the cell at that place of the shown tab's grid; nothing outside it or while a request
  // runs.
  void TapCell(std::size_t index);
  void AskConfirmExchange();
  void UpdateCraftItemInfo(const std::string& itemId);

  // The open exchange panel (an exchange machine's too), or none.
  static ExchangeShop* Current();
  const std::optional<ShopData>& ShopDataOf() const { return shopdata_; }
  const std::vector<UsableItemButtonDataPtr>& Cells() const { return ShownItems(); }
  const ExchangeShopItemPicker* Picker() const { return itemPicker.get(); }
  const std::string& CurrentKey() const;
  bool CanCraft() const { return canCraft; }
  bool IsRequesting() const { return requesting_; }
  bool IsOpened() const { return opened_; }
  ExchangeType Type() const { return exchageType; }
  // Answers applied so far, in order: "success ITEM" or "failure ITEM".
  const std::vector<std::string>& Outcomes() const { return outcomes_; }

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 protected:
  // The panel's widgets under root, the node given (the machine's template reuses them).
  static void BuildWidgets(ExchangeShop& node, lv::engine::GameObject* root);
  void ShowCurrency();
  const ExchangeItemData* SelectedRow() const;

  std::optional<ShopData> shopdata_;
  std::function<void()> onCloseShop;
  ExchangeType exchageType = ExchangeType::Default;
  bool requesting_ = false;
  bool opened_ = false;

 private:
  static lv::engine::Task<void> RequestExchange(lv::engine::Ref<ExchangeShop> self, ExchangeRequest request,
                                                std::string itemId);
  void ApplyExchange(const ExchangeRequest& request, const std::string& itemId, ExchangeResponse& answer);

  std::vector<std::string> outcomes_;
};

}  // namespace Lumaville
