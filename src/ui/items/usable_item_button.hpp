#pragma once
// UsableItemButtonData: the record of one item tile, made by the screen per entry and shared with
// the tile (so a cleared badge stays cleared when the list binds the record again).
// BaseUsableItemButton: the item tile of bags, shops, craft screens and reward lists: the item's
// picture, its localized name as a marquee, its tier colours, the owned amount or the remaining
// rent time, lock, favourite, equipped and badge marks, and in shops the price group. A tap selects
// it and reports the record; a hold of 500 ms opens the item-detail popup. Tiles live in recycling
// lists, so a tile is bound to other records many times. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "core/icon_spine_utils.hpp"
#include "data/item/category_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_instance.hpp"
#include "protocol/shared_enums.hpp"
#include "data/store_records.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "ui/items/shop_component_ui.hpp"
#include "ui/lists/start_infinite_loop.hpp"
#include "ui/panels/text_scroll.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

class BaseUsableItemButton;

class UsableItemButtonData {
 public:
  std::string ItemId;
  std::shared_ptr<::Lumaville::ItemInstance> ItemInstance;       // may be absent
  std::shared_ptr<const ::Lumaville::RawItemData> RawItemData;   // may be absent
  std::optional<::Lumaville::CategoryData> CategoryData;
  // What a tap reports; without it the tile is not tappable.
  std::function<void(const std::shared_ptr<UsableItemButtonData>&)> OnSelect;
  // Asked at binding, so that the screen can mark the tile of its selected item.
  std::function<void(const std::string&, BaseUsableItemButton*)> OnCheckSelect;
  bool IsUpdateSelectGrahic = false;
  bool IsEquip = false;
  bool IsNoti = false;
  bool IsUpdateNoti = false;
  std::int32_t NotiCategory = 0;
  std::optional<::Lumaville::ShopTagData> ShopTagData;
  std::optional<ShopItemData> shopItemData;
  std::string ShopConditionItemId;
  bool IsShopItem = false;
  ShopType shopType = ShopType::None;
  std::string shopId;

  UsableItemButtonData() = default;
  // Kinds of cell (the auction's) derive from it.
  virtual ~UsableItemButtonData() = default;
  UsableItemButtonData(const UsableItemButtonData&) = default;
  UsableItemButtonData(UsableItemButtonData&&) = default;
  UsableItemButtonData& operator=(const UsableItemButtonData&) = default;
  UsableItemButtonData& operator=(UsableItemButtonData&&) = default;
  // A shop entry: IsShopItem when an entry is given, isShop is set or a condition item is named.
  UsableItemButtonData(std::optional<ShopItemData> shopData, std::string shopConditionItemId, bool isShop = false,
                       std::string shopId_ = {}, ShopType shopType_ = ShopType::None);

  // True without a condition item; otherwise whether the player holds at least one of it (an
  // unknown item gives false). The condition item's record is resolved once.
  bool IsPassShopCondition();
  const std::shared_ptr<const ::Lumaville::RawItemData>& ConditionRawItemData() const { return conditionRawItemData; }

 private:
  std::shared_ptr<const ::Lumaville::RawItemData> conditionRawItemData;
  bool conditionResolved = false;
};

using UsableItemButtonDataPtr = std::shared_ptr<UsableItemButtonData>;

// The rent countdown's text: below a day "HH:MM:SS", from a day "{days} " + the day unit.
std::string RentRemainingText(lv::TimeSpan remaining);
// The number a hold reads from an item id: the five characters after the first three (the gender
// digit and the number); 0 when they are missing or do not read as a whole number.
std::int32_t ItemNumberOf(const std::string& itemId);

class BaseUsableItemButton : public lv::engine::Cloneable<BaseUsableItemButton, lv::engine::ui::UIBehaviour>,
                             public IInfiniteScrollCell<UsableItemButtonDataPtr> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> itemButton;
  lv::engine::Ref<lv::engine::GameObject> lockImage;      // optional
  lv::engine::Ref<lv::engine::GameObject> favoriteImage;  // optional
  lv::engine::Ref<lv::engine::ui::Image> tierBorderImage;
  lv::engine::Ref<lv::engine::ui::Image> tierBgImage;
  lv::engine::Ref<lv::engine::GameObject> selectionHighlightObject;
  lv::engine::Ref<NotiPoint> notiPoint;  // optional
  lv::engine::Ref<lv::engine::ui::Text> amountText;
  lv::engine::Ref<lv::engine::ui::Text> rentTimeText;  // optional
  lv::engine::Ref<lv::engine::ui::Image> itemImage;
  lv::engine::Ref<lv::engine::ui::Image> loadingImage;
  lv::engine::Ref<lv::engine::Transform> iconContainer;
  TextScroll textScroll;
  lv::engine::Ref<lv::engine::GameObject> statustext;
  lv::engine::Ref<ShopComponentUI> shopComponentUI;  // optional

  BaseUsableItemButton() = default;
  BaseUsableItemButton(const BaseUsableItemButton& other);
  ~BaseUsableItemButton() override;

  // Binds a record; nothing else changes for a record without an item record or owned item.
  void InitInfiniteScrollView(const UsableItemButtonDataPtr& data) override;

  bool IsSelected() const { return selected; }
  // The selected flag alone (a grid model restoring a tile's state calls UpdateSelect after it).
  void SetSelected(bool isSelected) { selected = isSelected; }
  const UsableItemButtonDataPtr& ItemButtonData() const { return itemButtonData; }
  bool IsCountingDown() const { return rentTimeSource != nullptr; }

  virtual void Dispose();
  virtual void InitButton();
  virtual void SetItemDetail();
  // The currency of the master buy cost, and the price the tile shows.
  virtual void GetCurrencyIdAndPrice(CurrencyType& currencyId, std::int64_t& price);
  virtual void SetItemTier();
  virtual void SetItemName();
  virtual void SetEquipStatus();
  virtual void SetItemImage();
  virtual void SetAvatarItemToButton();
  virtual void Select();
  void DeSelect();
  void UpdateSelect(bool isSelect);
  void SetItemAmount();
  void SetRentTime(bool isShop);
  void SetNotiStatus();
  void SetMarkImage();
  void SetItemSpriteIcon();
  void HideLoadingImage();
  void SetImageGuide() { SetItemImage(); }

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  virtual void OnHoldFinish();
  virtual void OnHoldCancel() {}

  bool selected = false;
  UsableItemButtonDataPtr itemButtonData;
  std::shared_ptr<ItemInstance> itemInstance;
  std::shared_ptr<const RawItemData> itemRawData;
  lv::engine::Ref<SpineIconBase> spineIconCustomizer;

 private:
  void StartRentCountdown();
  void StopRentCountdown();
  std::optional<::Lumaville::CategoryData> ItemCategoryData() const;

  std::unique_ptr<lv::engine::CancellationTokenSource> rentTimeSource;
};

}  // namespace Lumaville
