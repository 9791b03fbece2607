/*
 * Fills and hides the shop parts of an item tile: the overlay for an unmet condition, the prices
 * and the tags. Tile data or a bare condition item id goes through one pass test, and its answer
 * decides whether the overlay shows. SetPrice empties the original price text, so SetOriginalPrice
 * has to come after it for the higher figure to stay on the tile.
 */
#include "ui/items/shop_component_ui.hpp"

#include "base/json/enum_names.hpp"
#include "content/sprite_loader.hpp"
#include "core/extensions.hpp"
#include "engine/shown.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "ui/items/usable_item_button.hpp"

namespace Lumaville {

namespace {
using lv::engine::SetShown;
}  // namespace

void ShopComponentUI::HideShopUI() {
  SetShown(overlayObject, false);
  HidePriceAndTag();
}

void ShopComponentUI::HidePriceAndTag() {
  SetShown(priceObject, false);
  SetShown(tagContainer, false);
}

// The tile data goes along with its own id, so the data's test decides and the id serves only to
// name the item on the overlay.
void ShopComponentUI::CheckAndSetOverlay(UsableItemButtonData& itemButtonData) {
  if (!overlayObject) return;
  SetOverlayObject(itemButtonData.ShopConditionItemId, &itemButtonData);
}

// A pass leaves the old text in place and only hides the overlay; a failure writes the item's name
// before showing it.
void ShopComponentUI::SetOverlayObject(const std::string& conditionItemId, UsableItemButtonData* itemButtonData) {
  if (IsPassShopCondition(conditionItemId, itemButtonData)) {
    SetShown(overlayObject, false);
    return;
  }
  if (requireItemText) requireItemText->SetText(LocalizationSystem::GetItemName(conditionItemId));
  SetShown(overlayObject, true);
}

// Tile data takes precedence: when it is given, conditionItemId is not looked at. Without data, an
// empty id means no condition, and any other id is looked up in the player's inventory.
bool ShopComponentUI::IsPassShopCondition(const std::string& conditionItemId, UsableItemButtonData* itemButtonData) {
  if (itemButtonData != nullptr) return itemButtonData->IsPassShopCondition();
  if (conditionItemId.empty()) return true;
  return PlayerData::Inventory.IsItemAvailable(conditionItemId);
}

void ShopComponentUI::SetCustomOverlay(const std::string& text) {
  if (requireItemText) requireItemText->SetText(text);
  SetShown(overlayObject, true);
}

void ShopComponentUI::SetPrice(CurrencyType currencyId, std::int64_t price) {
  SetShown(priceObject, true);
  if (currencyImage) {
    const SpriteLoader::Sprite icon = SpriteLoader::LoadCurrencyIcon(std::string(lv::EnumName(currencyId)));
    // An icon that did not load clears the sprite, so a tile used again does not keep the icon of
    // its former currency.
    currencyImage->SetSprite(icon ? icon->name() : std::string());
  }
  if (priceText) priceText->SetText(LongExtension::ToCurrencyFormat(price));
  if (originalPriceText) originalPriceText->SetText("");
}

void ShopComponentUI::SetOriginalPrice(CurrencyType sellCurrency, std::int64_t sellPrice, const CostData& masterItemPrice) {
  // Only a currency02 price sold in the same currency goes on to the comparison. With a master
  // price of 500, a sale at 400 writes 500 here, while a sale at 500 or more leaves the text as it
  // was.
  if (!originalPriceText || masterItemPrice.currency != sellCurrency || masterItemPrice.currency != CurrencyType::currency02) return;
  if (sellPrice < masterItemPrice.amount) originalPriceText->SetText(LongExtension::ToCurrencyFormat(masterItemPrice.amount));
}

void ShopComponentUI::SetTag(const ShopTagData& tag) {
  // The container is shown even when every flag is false; HidePriceAndTag is what hides it.
  SetShown(tagContainer, true);
  // Each tag is touched only when it differs from its flag.
  auto set = [](const lv::engine::Ref<lv::engine::GameObject>& object, bool flag) {
    if (object && object->activeSelf() != flag) object->SetActive(flag);
  };
  set(tagHot, tag.hot);
  set(tagSale, tag.sale);
  set(tagNew, tag.new_);
}

// A reference added to the class needs its own line here: objects are mapped through Map,
// components through the call operator.
void ShopComponentUI::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  priceObject = remap.Map(priceObject.Get());
  priceText = remap(priceText);
  currencyImage = remap(currencyImage);
  originalPriceText = remap(originalPriceText);
  tagContainer = remap.Map(tagContainer.Get());
  tagHot = remap.Map(tagHot.Get());
  tagSale = remap.Map(tagSale.Get());
  tagNew = remap.Map(tagNew.Get());
  overlayObject = remap.Map(overlayObject.Get());
  requireItemText = remap(requireItemText);
}

}  // namespace Lumaville
