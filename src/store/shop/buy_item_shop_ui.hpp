#pragma once
// The buy panels of the item shop: what buying means for a shop kind. A buy panel owns the shop's
// buy button and its currency bar, keeps the selection, and turns it into the PurchaseItemData that
// ConfirmShop gets (this kind, the shop id the shop panel handed it, the item lines, its
// OnBuyComplete):
//   BuyDefaultItem  a general shop: the selected item in an amount of 1 to 99 chosen on the slider,
//                   the button's text "buy" or "rent" by the item's rental time;
//   BuyAvatarItem   the costume, appearance and colour shops: every item tried on, one of each;
//   BuyHairGacha    the hair gacha: no button; choosing a gacha item opens the confirmation at once
//                   for the gacha item in the colour of the part shown for its subtype.
// A successful purchase shows the wallet again with its effect and runs the shop panel's refresh.
// BuyItemShopUI holds the button, its text and the bar, and makes the buy panel of a kind.
// Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/shared_enums.hpp"
#include "store/purchase_item_data.hpp"
#include "ui/items/usable_item_button.hpp"

namespace Lumaville {

class ConfirmShop;
namespace Store {
class ShowCurrency;
enum class TopupMode : std::int32_t;
}  // namespace Store

class BaseBuyItem : public lv::core::WithLifetime {
 public:
  using NewEquip = std::map<ItemSubtype, std::string>;

  BaseBuyItem(lv::engine::Ref<lv::engine::ui::Button> buyButton, lv::engine::Ref<Store::ShowCurrency> showCurrency,
              std::function<void()> onBuyComplete);
  virtual ~BaseBuyItem() = default;
  BaseBuyItem(const BaseBuyItem&) = delete;
  BaseBuyItem& operator=(const BaseBuyItem&) = delete;

  virtual Store::TopupMode TopupMode() const;
  virtual ::Lumaville::ShopType ShopType() const = 0;
  // The selection and what it does to the buy button.
  virtual void SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item);
  virtual void SetDeselectedAndTryHideBuyButton(const UsableItemButtonDataPtr& item);
  // The buy button's click.
  virtual void OnClickBuyItem();
  // Opens the confirmation; false (nothing opened) when there is nothing to buy.
  virtual bool BuyItem() { return ShowConfirmBuyItem(); }
  bool ShowConfirmBuyItem();
  // The item id -> amount the confirmation gets; empty: nothing to buy.
  virtual PurchaseItemData::ItemCounts ShopItemData() const = 0;
  // The picture of the confirmation's gacha detail.
  virtual DetailImageType DetailImage() const { return DetailImageType::Unknown; }
  // The confirmation's record: this kind, the panel's shop, the items, this panel's completion.
  virtual PurchaseItemData MakePurchase();
  // The shop whose items the panel buys: the shop panel hands it over (BuyItemShopUI::SetData), so
  // the record names the shop the player buys in whatever screen opened since.
  void SetShopId(std::string shopId) { shopId_ = std::move(shopId); }
  const std::string& ShopId() const { return shopId_; }
  // Hands the record to the opened confirmation.
  void SetDataConfirmPanel(ConfirmShop& node, const PurchaseItemData& data) const;
  // A success shows the wallet with its effect and runs the shop panel's refresh.
  virtual void OnBuyComplete(const PurchaseCallbackParam& result);

  void AddSelectedDatas(const UsableItemButtonDataPtr& item);
  virtual void RemoveSelectedDatas(const UsableItemButtonDataPtr& item);
  // Something is selected and every selected item passes its shop condition.
  bool IsPassCondition() const;
  void ShowButton();
  void HideButton();
  bool ButtonShown() const;

  const UsableItemButtonDataPtr& ItemButtonData() const { return itemButtonData_; }
  lv::core::LifetimeToken Alive() const { return AliveToken(); }
  const std::map<ItemSubtype, UsableItemButtonDataPtr>& CurrentSelectedDatas() const { return currentSelectedDatas_; }

 protected:
  lv::engine::Ref<lv::engine::ui::Button> buyButton_;
  lv::engine::Ref<Store::ShowCurrency> showCurrency_;
  std::function<void()> onBuyComplete_;
  UsableItemButtonDataPtr itemButtonData_;
  std::map<ItemSubtype, UsableItemButtonDataPtr> currentSelectedDatas_;
  std::string shopId_;
};

class BuyDefaultItem : public BaseBuyItem {
 public:
  static constexpr std::int32_t MaxSellValue = 99;
  enum class ActionType : std::int32_t { buy = 0, rent = 1 };

  BuyDefaultItem(lv::engine::Ref<lv::engine::ui::Button> buyButton, lv::engine::Ref<lv::engine::ui::Text> buyText,
                 lv::engine::Ref<Store::ShowCurrency> showCurrency, std::function<void()> onBuyComplete);
  ::Lumaville::ShopType ShopType() const override { return ::Lumaville::ShopType::Default; }
  static ActionType GetRentOrBuyKey(const UsableItemButtonData& item);
  static std::string_view ActionName(ActionType action) { return action == ActionType::rent ? "rent" : "buy"; }
  // The button's text by the action; shown when the item passes its shop condition.
  void SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item) override;
  // Opens the amount slider; its confirm opens the confirmation.
  void OnClickBuyItem() override;
  void SetAmount(std::int32_t amount);
  std::int32_t Amount() const { return amount_; }
  PurchaseItemData::ItemCounts ShopItemData() const override;

 private:
  void ShowSlideValuePopup();

  lv::engine::Ref<lv::engine::ui::Text> buyText_;
  std::int32_t amount_ = 1;
};

class BuyAvatarItem : public BaseBuyItem {
 public:
  BuyAvatarItem(::Lumaville::ShopType avatarShopType, lv::engine::Ref<lv::engine::ui::Button> buyButton,
                lv::engine::Ref<Store::ShowCurrency> showCurrency, std::function<void()> onBuyComplete,
                std::function<NewEquip()> getCurrentNewEquip);
  ::Lumaville::ShopType ShopType() const override { return avatarShopType_; }
  // A worn item joins the selection by subtype; the button shows while every selected item passes.
  void SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item) override;
  // An item taken off leaves the selection; the button hides when nothing is tried on or a
  // remaining item fails its condition.
  void SetDeselectedAndTryHideBuyButton(const UsableItemButtonDataPtr& item) override;
  // Nothing tried on: the "no_item_select" toast; else the confirmation.
  void OnClickBuyItem() override;
  // With none the selection empties only while nothing is tried on.
  void RemoveSelectedDatas(const UsableItemButtonDataPtr& item) override;
  PurchaseItemData::ItemCounts ShopItemData() const override;

 private:
  ::Lumaville::ShopType avatarShopType_;
  std::function<NewEquip()> getCurrentNewEquip_;
  NewEquip currentNewEquip_;
};

class BuyHairGacha : public BaseBuyItem {
 public:
  BuyHairGacha(lv::engine::Ref<lv::engine::ui::Button> buyButton, lv::engine::Ref<Store::ShowCurrency> showCurrency,
               std::function<void()> onBuyComplete, std::function<NewEquip()> getCurrentNewEquip);
  ::Lumaville::ShopType ShopType() const override { return ::Lumaville::ShopType::GachaAppearanceShop; }
  // The picture kind of the confirmation by the gacha item's master id.
  static DetailImageType GetDetailImageTypeByGachaItemId(std::string_view gachaItemId);
  // Keeps the item; the button stays hidden. An item that passes its shop condition is drawn at once.
  void SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item) override;
  // Only a gacha item (main function gasha) opens the confirmation.
  void OnClickBuyItem() override;
  // {the gacha item in the shown part's colour: 1}; empty (logged) when the part has no colour.
  PurchaseItemData::ItemCounts ShopItemData() const override;
  DetailImageType DetailImage() const override;
  // Whether the last choice opened the confirmation.
  bool Drawn() const { return drawn_; }

 private:
  std::function<NewEquip()> getCurrentNewEquip_;
  bool drawn_ = false;
};

// The shop screen's buy area: the button, its text and the currency bar; SetData makes the buy
// panel of the kind (none for a kind without one) for the shop of that id.
class BuyItemShopUI {
 public:
  lv::engine::Ref<lv::engine::ui::Button> buyButton;
  lv::engine::Ref<lv::engine::ui::Text> buyText;
  lv::engine::Ref<Store::ShowCurrency> showCurrency;

  BuyItemShopUI();
  ~BuyItemShopUI();
  BuyItemShopUI(const BuyItemShopUI&) = delete;
  BuyItemShopUI& operator=(const BuyItemShopUI&) = delete;

  void SetData(::Lumaville::ShopType shopType, std::string shopId, std::function<void()> onBuyComplete,
               std::function<BaseBuyItem::NewEquip()> getCurrentNewEquip);
  void Clear();
  BaseBuyItem* GetBaseBuyItem() const { return baseBuyItem_.get(); }
  lv::engine::GameObject* BuyButtonObject() const;

 private:
  std::unique_ptr<BaseBuyItem> baseBuyItem_;
};

}  // namespace Lumaville
