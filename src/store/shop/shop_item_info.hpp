#pragma once
// ShopItemInfo: the information block of the item shops for the selected item: the item block of
// the bag (name, tier, icon, sources) with the price the shop charges (the buy price in the shop
// the block shows the item for less the player's shop discount, the figure the confirmation
// charges) and how many
// of the item the player owns. Owned counts are shown from creation; with the flag off the count is
// cleared instead. A plain member of its shop screen. Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/object.hpp"
#include "store/shop/base_item_info.hpp"
#include "protocol/shared_enums.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class ShowOwnCount;
struct ItemInstance;

class ShopItemInfo : public BaseItemInfo {
 public:
  lv::engine::Ref<ShowOwnCount> showOwnCount;
  lv::engine::Ref<lv::engine::GameObject> panelObject;

  // Keeps the shop type and the shop; the owned count of the given instance, or without one (counts shown) of
  // the player's own instance of the item; then the base's name, tier, icon, price and sources.
  void ShowItemInfo(const RawItemData* raw, ShopType type, std::string shopId, bool isSell,
                    std::shared_ptr<const ItemInstance> instance);
  using BaseItemInfo::ShowItemInfo;
  // The owned count cleared, then the base's texts and pictures.
  void ClearItemInfo() override;
  // EffectValue::GetFinalPriceDiscountApplied of the item in the block's shop.
  std::int64_t GetPurchasePrice(const RawItemData& rawItemData) const override;

  // With the flag the count of the instance (none: cleared), else cleared.
  void ShowOwnItemCount(const std::shared_ptr<const ItemInstance>& instance);
  // The count of the player's instance of that id.
  void RefreshOwnItemText(const std::string& itemId);
  void RefreshOwnItemText(const std::shared_ptr<const ItemInstance>& instance);

  void Show();
  void Hide();
  bool IsShowOwnItemCount() const { return isShowOwnItemCount; }
  void SetShowOwnItemCount(bool shown) { isShowOwnItemCount = shown; }
  ShopType Type() const { return shopType; }
  const std::string& ShopId() const { return shopId_; }

  // The block's widgets (the base's and the owned count) in a page under `at`.
  void Build(lv::engine::Transform* at);

 private:
  bool isShowOwnItemCount = true;
  ShopType shopType = ShopType::None;
  std::string shopId_;
};

}  // namespace Lumaville
