#pragma once
// The item shop (node Shop): the NPC shops of the town. It opens the shop its opening names
// (SceneNavigator::ShopParameters), of the kind its id gives, with the header of the kind and the
// shop panel of the kind (BaseShopPanel: DefaultShopPanel, HairGachaShopPanel, ColorAppearanceShopPanel,
// AuctionShopPanel), which fills the item list (ShowItemShop) and the buy area (BuyItemShopUI) of this screen. A kind
// without a shop panel opens with its header and stays empty. The figure in its frame wears the
// player's look and every part tried on (Avatar::PreviewAvatar). Main thread.
#include <memory>
#include <string>

#include "avatar/preview/preview_avatar.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/shared_enums.hpp"
#include "store/shop/buy_item_shop_ui.hpp"
#include "store/shop/shop_item_info.hpp"
#include "store/shop/shop_status.hpp"
#include "store/shop/show_item_shop.hpp"
#include "ui/items/show_item_node.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class BaseShopPanel;
struct DefaultShopPanelParams;

class ShopPanel : public ShowItemNode {
 public:
  ShopPanel();
  ~ShopPanel() override;
  ShopPanel(const ShopPanel&) = delete;
  ShopPanel& operator=(const ShopPanel&) = delete;

  lv::engine::Ref<lv::engine::ui::Text> headerText;
  ShopStatus shopStatus;
  // The selected item's information, the item list's info block.
  ShopItemInfo shopInfo;
  ShowItemShop showItemShop;
  BuyItemShopUI buyItemShopUI;
  // The try-on figure: the player's look in its frame beside the grid, with what is tried on.
  Avatar::PreviewAvatar previewAvatar;

  // The header's text key and the help's kind for a shop kind.
  static std::string HeaderKey(ShopType shopType);
  static TooltipType GetTootipTypeForDefaultShop(const std::string& shopId);
  // The shop panel of a kind; none for a kind the screen does not serve.
  static std::unique_ptr<BaseShopPanel> MakeShopPanel(const DefaultShopPanelParams& params);

  void WhenOpen() override;
  void WhenClose() override;
  void ShowSubtypeMenuByMenuButton(MenuButton* menuButton) override;

  const std::string& ShopId() const { return shopId_; }
  ShopType Kind() const { return shopType_; }
  BaseShopPanel* Panel() const { return baseShopPanel_.get(); }
  BaseBuyItem* BuyItem() const { return buyItemShopUI.GetBaseBuyItem(); }

  // The figure's frame and its place on the stage (and in a face part's close-up).
  static constexpr lv::engine::Vector2 kPreviewFrameSize{520, 700};
  static constexpr float kPreviewFigureY = -330;
  static constexpr float kPreviewCloseUpY = -1005;
  // The figure's least distance from its frame's edges.
  static constexpr float kPreviewFigureMargin = 30;

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  void DisposePanel();
  void FitFigure();
  static void BuildPreview(ShopPanel& panel, lv::engine::Transform* at);

  std::string shopId_;
  ShopType shopType_ = ShopType::None;
  // Goes after the buy panel and the item list (DisposePanel), which call into it.
  std::unique_ptr<BaseShopPanel> baseShopPanel_;
};

}  // namespace Lumaville
