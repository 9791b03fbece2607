/*
 * Drives a tile's shop group with separate calls for overlay, price, original price and tags, each
 * of which sets both content and visibility. HideAll puts the group in its blank state by running
 * the hiding path of each part. The original price has an object of its own, which ShowPrice
 * leaves alone, so a tile going from a discounted item to a plain one needs
 * SetOriginalPrice(false, ...) or HidePrice as well.
 */
#include "ui/items/shop_item_component_ui.hpp"

#include "engine/shown.hpp"
#include "base/json/enum_names.hpp"
#include "content/sprite_loader.hpp"
#include "core/extensions.hpp"

namespace Lumaville {

namespace {
using lv::engine::SetShown;

}  // namespace

// The text is written even for an empty name, so hiding the overlay also drops the former item's
// name.
void ShopItemComponentUI::SetOverlay(const std::string& conditionItemName) {
  if (overlayText) overlayText->SetText(conditionItemName);
  SetShown(overlayObject, !conditionItemName.empty());
}

void ShopItemComponentUI::ShowPrice(CurrencyType currency, std::int64_t price) {
  if (priceText) priceText->SetText(LongExtension::ToCurrencyFormat(price));
  if (currencyIcon) {
    const SpriteLoader::Sprite icon = SpriteLoader::LoadCurrencyIcon(std::string(lv::EnumName(currency)));
    // No loaded icon gives an empty sprite name, which replaces the icon of the currency shown
    // before.
    currencyIcon->SetSprite(icon ? icon->name() : std::string());
  }
  SetShown(priceObject, true);
}

void ShopItemComponentUI::HidePrice() {
  SetShown(priceObject, false);
  SetShown(originalPriceObject, false);
}

// With `show` false the value is ignored and the old text stays in the hidden object.
void ShopItemComponentUI::SetOriginalPrice(bool show, std::int64_t value) {
  if (show && originalPriceText) originalPriceText->SetText(LongExtension::ToCurrencyFormat(value));
  SetShown(originalPriceObject, show);
}

void ShopItemComponentUI::SetTags(const ShopTagData& tag) {
  SetShown(hotTag, tag.hot);
  SetShown(newTag, tag.new_);
  SetShown(saleTag, tag.sale);
}

// Relies on the flags of a default ShopTagData being false; a flag defaulting to true would show
// its tag here.
void ShopItemComponentUI::HideTags() { SetTags(ShopTagData{}); }

void ShopItemComponentUI::HideAll() {
  SetOverlay("");
  HidePrice();
  HideTags();
}

void ShopItemComponentUI::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  overlayObject = remap.Map(overlayObject.Get());
  overlayText = remap(overlayText);
  priceObject = remap.Map(priceObject.Get());
  currencyIcon = remap(currencyIcon);
  priceText = remap(priceText);
  originalPriceObject = remap.Map(originalPriceObject.Get());
  originalPriceText = remap(originalPriceText);
  hotTag = remap.Map(hotTag.Get());
  newTag = remap.Map(newTag.Get());
  saleTag = remap.Map(saleTag.Get());
}

}  // namespace Lumaville
