#pragma once
// ShopItemComponentUI: the shop group of an item tile: the overlay naming an item the player must
// own first, the price with its currency icon, the original price, and the hot, new and sale tags.
// Every part may be absent from a template. Main thread.
#include <cstdint>
#include <string>

#include "data/item_enums.hpp"
#include "data/store_records.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Lumaville {

class ShopItemComponentUI : public lv::engine::Cloneable<ShopItemComponentUI, lv::engine::ui::UIBehaviour> {
 public:
  lv::engine::Ref<lv::engine::GameObject> overlayObject;
  lv::engine::Ref<lv::engine::ui::Text> overlayText;
  lv::engine::Ref<lv::engine::GameObject> priceObject;
  lv::engine::Ref<lv::engine::ui::Image> currencyIcon;
  lv::engine::Ref<lv::engine::ui::Text> priceText;
  lv::engine::Ref<lv::engine::GameObject> originalPriceObject;
  lv::engine::Ref<lv::engine::ui::Text> originalPriceText;
  lv::engine::Ref<lv::engine::GameObject> hotTag;
  lv::engine::Ref<lv::engine::GameObject> newTag;
  lv::engine::Ref<lv::engine::GameObject> saleTag;

  // The overlay shows `conditionItemName`; an empty name hides it.
  void SetOverlay(const std::string& conditionItemName);
  void ShowPrice(CurrencyType currency, std::int64_t price);
  void HidePrice();
  // Shown when `show`, with the value in the currency format.
  void SetOriginalPrice(bool show, std::int64_t value);
  void SetTags(const ShopTagData& tag);
  void HideTags();
  // Overlay, price and tags hidden.
  void HideAll();

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

}  // namespace Lumaville
