#pragma once
// The item shop (node Shop): the NPC shops of the town. It opens the shop SceneNavigator::LastShopId
// names, of the kind its id gives: its category tabs and subtype tabs from the shop data model
// (BaseShopUIAndItemData), the grid of the subtype's items in shop order (the empty item, then New,
// Hot and Sale), the selected item's name, price (the player's discount applied) and owned count,
// the sale countdown of its row (ShopStatus) and the buy panel of the kind (BaseBuyItem): a general
// shop buys the selected item in an amount of 1 to 99 (the slider), the costume and appearance shops
// buy every item tried on, one of each. The purchase goes through ConfirmShop; a successful one
// shows the wallet again with its effect and refreshes the grid. Main thread.
//
// ShopStatus: the countdown to a row's end, refreshed once a second until it passes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "protocol/shared_enums.hpp"
#include "store/purchase_item_data.hpp"
#include "ui/items/show_item_node.hpp"
#include "ui/items/usable_item_button.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class BaseItemPicker;
class BuyAuctionItem;
namespace Auction {
class AuctionItemButtonData;
}
class BaseShopUIAndItemData;
class ConfirmShop;
class ShowOwnCount;
namespace Store {
class ShowCurrency;
}

class ShopStatus : public lv::core::WithLifetime {
 public:
  static constexpr int DelayLoop = 1000;

  lv::engine::Ref<lv::engine::ui::Text> timeText;
  lv::engine::Ref<lv::engine::GameObject> remainTimeObject;
  lv::engine::Ref<lv::engine::ui::Text> statusText;  // a line beside the countdown (the auction's limit)

  ~ShopStatus() { StopLoop(); }
  // An unset end stops the countdown and empties the text; otherwise the countdown starts afresh.
  void SetAndStartTimeCounter(lv::DateTimeOffset endTime);
  // The time left (0 once passed) and whether any is.
  bool IsTimeRemain(lv::TimeSpan& span) const;
  void StopLoop();
  void Hide();
  void SetStatusText(const std::string& text);
  bool Running() const { return running_ != nullptr; }
  const lv::DateTimeOffset& EndTime() const { return endTime_; }

 private:
  static lv::engine::Task<void> UpdateTimeRemain(ShopStatus* self, lv::core::LifetimeToken alive,
                                                 lv::engine::CancellationToken token);
  void ShowRemain();

  lv::DateTimeOffset endTime_;
  std::unique_ptr<lv::engine::CancellationTokenSource> running_;
};

// The buy panel of a shop kind: turns the selection into the confirmation's purchase.
class BaseBuyItem {
 public:
  BaseBuyItem(ShopType shopType, std::function<void()> onBuyComplete) : shopType_(shopType), onBuyComplete_(std::move(onBuyComplete)) {}
  virtual ~BaseBuyItem() = default;

  ShopType Kind() const { return shopType_; }
  // The buy button shows when the selection may be bought.
  virtual bool SetSelected(const UsableItemButtonDataPtr& item);
  virtual bool SetDeselected(const UsableItemButtonDataPtr& item);
  // The item id -> amount the confirmation gets; empty: nothing to buy.
  virtual PurchaseItemData::ItemCounts ShopItemData() const = 0;
  // The picture of the confirmation's gacha detail.
  virtual DetailImageType DetailImage() const { return DetailImageType::Unknown; }
  const UsableItemButtonDataPtr& Selected() const { return selected_; }
  // The confirmation's record: this kind, the last opened shop, the items, the completion.
  PurchaseItemData MakePurchase(std::function<void(const PurchaseCallbackParam&)> onBuyComplete) const;

 protected:
  ShopType shopType_;
  std::function<void()> onBuyComplete_;
  UsableItemButtonDataPtr selected_;
};

// A general shop: the selected item in the chosen amount (1 to MaxSellValue).
class BuyDefaultItem : public BaseBuyItem {
 public:
  static constexpr std::int32_t MaxSellValue = 99;
  enum class ActionType : std::int32_t { buy = 0, rent = 1 };

  explicit BuyDefaultItem(std::function<void()> onBuyComplete) : BaseBuyItem(ShopType::Default, std::move(onBuyComplete)) {}
  static ActionType GetRentOrBuyKey(const UsableItemButtonData& item);
  bool SetSelected(const UsableItemButtonDataPtr& item) override;
  void SetAmount(std::int32_t amount);
  std::int32_t Amount() const { return amount_; }
  PurchaseItemData::ItemCounts ShopItemData() const override;

 private:
  std::int32_t amount_ = 1;
};

// The costume, appearance and colour shops: every item tried on, one of each.
class BuyAvatarItem : public BaseBuyItem {
 public:
  using Tried = std::map<ItemSubtype, std::string>;
  BuyAvatarItem(ShopType shopType, std::function<void()> onBuyComplete, std::function<Tried()> getCurrentNewEquip)
      : BaseBuyItem(shopType, std::move(onBuyComplete)), getCurrentNewEquip_(std::move(getCurrentNewEquip)) {}
  bool SetSelected(const UsableItemButtonDataPtr& item) override;
  bool SetDeselected(const UsableItemButtonDataPtr& item) override;
  PurchaseItemData::ItemCounts ShopItemData() const override;

 private:
  std::function<Tried()> getCurrentNewEquip_;
  std::map<ItemSubtype, UsableItemButtonDataPtr> currentSelectedDatas_;
};

// The hair gacha shop: no buy button; choosing a gacha item that passes its shop condition opens
// the confirmation at once for the gacha item in the colour of the part shown for its subtype (the
// one tried on, else the player's own). A part without a colour opens nothing.
class BuyHairGacha : public BaseBuyItem {
 public:
  using Tried = std::map<ItemSubtype, std::string>;
  BuyHairGacha(std::function<void()> onBuyComplete, std::function<Tried()> getCurrentNewEquip)
      : BaseBuyItem(ShopType::GachaAppearanceShop, std::move(onBuyComplete)),
        getCurrentNewEquip_(std::move(getCurrentNewEquip)) {}
  // The picture kind of the confirmation by the gacha item's master id.
  static DetailImageType GetDetailImageTypeByGachaItemId(std::string_view gachaItemId);
  // Keeps the item; the button stays hidden. True when the choice opens the confirmation: the item
  // passes its shop condition and is a gacha item.
  bool SetSelected(const UsableItemButtonDataPtr& item) override;
  // {the gacha item in the shown part's colour: 1}; empty (logged) when the part has no colour.
  PurchaseItemData::ItemCounts ShopItemData() const override;
  DetailImageType DetailImage() const override;

 private:
  std::function<Tried()> getCurrentNewEquip_;
};

class ShopPanel : public ShowItemNode {
 public:
  ShopPanel();
  ~ShopPanel() override;
  ShopPanel(const ShopPanel&) = delete;
  ShopPanel& operator=(const ShopPanel&) = delete;

  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::ui::Text> itemNameText;
  lv::engine::Ref<lv::engine::ui::Text> priceText;
  lv::engine::Ref<lv::engine::ui::Button> buyButton;
  lv::engine::Ref<lv::engine::ui::Text> buyText;
  lv::engine::Ref<Store::ShowCurrency> showCurrency;
  lv::engine::Ref<ShowOwnCount> showOwnCount;
  lv::engine::Ref<lv::engine::ui::Text> auctionRemainText;  // the auction's stock left
  ShopStatus shopStatus;

  // The header's text key and the help's kind for a shop kind.
  static std::string HeaderKey(ShopType shopType);
  static TooltipType GetTootipTypeForDefaultShop(const std::string& shopId);

  void WhenOpen() override;
  void WhenClose() override;
  void ShowSubtypeMenuByMenuButton(MenuButton* menuButton) override;
  // The grid of a subtype; with refresh the cells are updated in place.
  void ShowItemBySubtype(const CategoryData& categoryData, bool isRefresh);
  void RefreshShowItemByCurrentCategoryData();
  void OnSelectItem(const UsableItemButtonDataPtr& data);
  // The buy button: the slider for a general shop, the confirmation for the tried items.
  void OnClickBuy();
  // Opens the confirmation for the buy panel's items; false when there is nothing to buy.
  bool ShowConfirmBuyItem();
  void OnBuyComplete(const PurchaseCallbackParam& result);

  const std::string& ShopId() const { return shopId_; }
  ShopType Kind() const { return shopType_; }
  const BaseShopUIAndItemData* ShopData() const { return shopData_.get(); }
  BaseBuyItem* BuyItem() const { return buyItem_.get(); }
  const std::vector<UsableItemButtonDataPtr>& ShownItems() const;
  const std::string& SelectedItemId() const { return selectedItemId_; }
  const BuyAvatarItem::Tried& TriedItems() const { return tried_; }
  // The parts shown by subtype: the tries, and in the hair gacha shop the player's own part of the
  // subtype shown in the grid when none is tried.
  BuyAvatarItem::Tried GetCurrentNewEquip() const;
  // The appearance shops try a part on in a colour: one it names, else the colour of the part of
  // that subtype worn now, else its palette's first. The palette's colours of a part (its subtype's
  // entries, in order; none for a part without colours) and the tried part of a subtype recoloured
  // (false without a try of it or for a colour its palette lacks).
  static std::vector<std::string> PaletteOf(const std::string& itemId, ItemSubtype subtype);
  bool SetTriedColor(ItemSubtype subtype, const std::string& colorCode);

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  void LoadGrid(bool regenerateCells);
  bool OpenConfirm(PurchaseItemData data);
  // The auction's price, countdown to its end, stock and the player's count against the limit.
  void OnSelectAuctionItem(const std::shared_ptr<Auction::AuctionItemButtonData>& item);
  static lv::engine::Task<void> ShowAuctionCounts(lv::engine::Ref<ShopPanel> self,
                                                  std::shared_ptr<Auction::AuctionItemButtonData> item);
  static lv::engine::Task<void> RunAuctionBuy(lv::engine::Ref<ShopPanel> self, BuyAuctionItem* buyer,
                                              lv::core::LifetimeToken alive, std::function<void()> open);
  void UpdateBuyButton(bool visible);
  std::string ColouredLook(const std::string& itemId, ItemSubtype subtype) const;

  std::string shopId_;
  ShopType shopType_ = ShopType::None;
  std::unique_ptr<BaseShopUIAndItemData> shopData_;
  std::unique_ptr<BaseItemPicker> itemPicker_;
  std::unique_ptr<BaseBuyItem> buyItem_;
  std::string selectedItemId_;
  BuyAvatarItem::Tried tried_;
  std::vector<UsableItemButtonDataPtr> noItems_;
};

}  // namespace Lumaville
