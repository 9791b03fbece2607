#pragma once
// ShopComponentUI: the shop group of an item tile: the overlay naming an item the player must own
// first, the price with its currency icon, the struck original price of a moon item sold below
// its master price, and the hot, new and sale tags in their container. originalPriceText,
// tagContainer and overlayObject may be absent from a tile's template; the others are checked too.
// Main thread.
#include <cstdint>
#include <string>

#include "protocol/item_enums.hpp"
#include "data/store_records.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville {

class UsableItemButtonData;

class ShopComponentUI : public lv::engine::Cloneable<ShopComponentUI, lv::engine::ui::UIBehaviour> {
 public:
  lv::engine::Ref<lv::engine::GameObject> priceObject;
  lv::engine::Ref<lv::engine::ui::Text> priceText;
  lv::engine::Ref<lv::engine::ui::Image> currencyImage;
  lv::engine::Ref<lv::engine::ui::Text> originalPriceText;
  lv::engine::Ref<lv::engine::GameObject> tagContainer;
  lv::engine::Ref<lv::engine::GameObject> tagHot;
  lv::engine::Ref<lv::engine::GameObject> tagSale;
  lv::engine::Ref<lv::engine::GameObject> tagNew;
  lv::engine::Ref<lv::engine::GameObject> overlayObject;
  lv::engine::Ref<lv::engine::ui::Text> requireItemText;

  // The overlay hidden, then the price and the tags.
  void HideShopUI();
  void HidePriceAndTag();
  // The overlay by the tile's condition item.
  void CheckAndSetOverlay(UsableItemButtonData& itemButtonData);
  // Hidden when the condition passes; else it names the condition item.
  void SetOverlayObject(const std::string& conditionItemId, UsableItemButtonData* itemButtonData);
  // With tile data its own test; else no condition item, or the player holds one.
  static bool IsPassShopCondition(const std::string& conditionItemId, UsableItemButtonData* itemButtonData);
  void SetCustomOverlay(const std::string& text);
  // The price in the currency format with the currency's icon; the original price emptied.
  void SetPrice(CurrencyType currencyId, std::int64_t price);
  // The master price struck beside a lower sale price, for a moon price of the same currency only.
  void SetOriginalPrice(CurrencyType sellCurrency, std::int64_t sellPrice, const CostData& masterItemPrice);
  // Each tag as its flag, the container shown.
  void SetTag(const ShopTagData& tag);

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

}  // namespace Lumaville
