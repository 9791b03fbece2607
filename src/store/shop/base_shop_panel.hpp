#pragma once
// The shop panels of the item shop: what a shop kind does with its data, its selection and a
// purchase. BaseShopPanel makes the shop data model, gives the buy area the kind with this panel's
// refresh and tries (BuyItemShopUI::SetData), gives the item list the data and the selection
// actions (ShowItemShop::SetComponentAndAction) and opens it; a successful purchase refreshes the
// subtype shown. The kinds:
//   DefaultShopPanel          general goods, costumes, appearance parts: the sale countdown of a row
//                             ending within DayCondition days; the costume and appearance tries
//                             are forgotten after a purchase;
//   HairGachaShopPanel        the hair gacha: nothing tried on; the part shown for a subtype is the
//                             player's own when none is tried;
//   ColorAppearanceShopPanel  the colour shops: the tries forgotten after a purchase.
// Main thread.
#include <memory>
#include <string>

#include "protocol/shared_enums.hpp"
#include "store/shop/buy_item_shop_ui.hpp"
#include "ui/items/usable_item_button.hpp"

namespace Lumaville {

namespace Avatar {
class PreviewAvatar;
}  // namespace Avatar

class BaseShopUIAndItemData;
class PreviewAvatarData;
class ShopStatus;
class ShowItemShop;

// The shop screen's parts a shop panel works with.
struct DefaultShopPanelParams {
  std::string ShopId;
  ::Lumaville::ShopType ShopType = ::Lumaville::ShopType::None;
  ::Lumaville::BuyItemShopUI* BuyItemShopUI = nullptr;
  ::Lumaville::ShowItemShop* ShowItemShop = nullptr;
  ::Lumaville::ShopStatus* ShopStatus = nullptr;
  // The try-on figure (null: the shop tries without one).
  Avatar::PreviewAvatar* PreviewAvatar = nullptr;
};

class BaseShopPanel {
 public:
  explicit BaseShopPanel(const DefaultShopPanelParams& params);
  virtual ~BaseShopPanel();
  BaseShopPanel(const BaseShopPanel&) = delete;
  BaseShopPanel& operator=(const BaseShopPanel&) = delete;

  // The try-on settings.
  virtual bool IsClearOnChangeSubtype() const { return true; }
  virtual bool IsUseDefaultAvatarPart() const { return false; }
  virtual bool IsEquipAvatarPart() const { return true; }
  virtual bool IsUpdateSelectGraphic() const { return true; }
  virtual bool IsResetHairColor() const { return false; }

  virtual void Initialize();
  // What the try-on figure is given: the shop kind, the list's picker, the buy button and the
  // try-on settings above.
  PreviewAvatarData MakePreviewAvatarData() const;
  // The parts shown by subtype in place of the player's own.
  virtual BaseBuyItem::NewEquip GetCurrentNewEquip() const { return {}; }
  virtual void OnDeSelectItem(const UsableItemButtonDataPtr& item);
  virtual void OnSelectItem(const UsableItemButtonDataPtr& item);
  virtual void OnBuyComplete();
  virtual void SetShopData();
  virtual void Dispose();

  ::Lumaville::ShopType ShopType() const { return shopType_; }
  const std::string& ShopId() const { return shopId_; }
  const BaseShopUIAndItemData* ShopData() const { return shopData_.get(); }
  BaseBuyItem* BuyItem() const;

 protected:
  ::Lumaville::BuyItemShopUI* buyItemShopUI_;
  ::Lumaville::ShowItemShop* showItemShop_;
  ::Lumaville::ShopType shopType_;
  ::Lumaville::ShopStatus* shopStatus_;
  Avatar::PreviewAvatar* previewAvatar_;
  std::string shopId_;
  std::unique_ptr<BaseShopUIAndItemData> shopData_;
};

class DefaultShopPanel : public BaseShopPanel {
 public:
  static constexpr int DayCondition = 366;

  using BaseShopPanel::BaseShopPanel;
  bool IsClearOnChangeSubtype() const override { return false; }
  BaseBuyItem::NewEquip GetCurrentNewEquip() const override;
  void OnSelectItem(const UsableItemButtonDataPtr& item) override;
  void OnDeSelectItem(const UsableItemButtonDataPtr& item) override;
  void OnBuyComplete() override;
  // The minigame shops' data for their ids, else the base's.
  void SetShopData() override;

 private:
  bool isShowStatus_ = false;
};

class HairGachaShopPanel : public BaseShopPanel {
 public:
  using BaseShopPanel::BaseShopPanel;
  bool IsClearOnChangeSubtype() const override { return false; }
  bool IsUseDefaultAvatarPart() const override { return true; }
  bool IsEquipAvatarPart() const override { return false; }
  bool IsUpdateSelectGraphic() const override { return false; }
  // The tries, with the player's own part of the subtype shown when none is tried.
  BaseBuyItem::NewEquip GetCurrentNewEquip() const override;
  void OnBuyComplete() override;
};

class ColorAppearanceShopPanel : public BaseShopPanel {
 public:
  using BaseShopPanel::BaseShopPanel;
  bool IsClearOnChangeSubtype() const override { return false; }
  bool IsUseDefaultAvatarPart() const override { return true; }
  bool IsResetHairColor() const override { return true; }
  BaseBuyItem::NewEquip GetCurrentNewEquip() const override;
  void OnBuyComplete() override;
};

}  // namespace Lumaville
