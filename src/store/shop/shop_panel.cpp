#include "store/shop/shop_panel.hpp"

#include <utility>

#include "avatar/avatar_templates.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "store/auction/auction_shop.hpp"
#include "store/shop/base_shop_panel.hpp"
#include "store/show_currency.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

ShopPanel::ShopPanel() { showItemShop.SetHost(this); }

ShopPanel::~ShopPanel() {
  // The objects go with the scene: only the panels are let go.
  buyItemShopUI.Clear();
  showItemShop.Dispose();
  baseShopPanel_.reset();
}

std::string ShopPanel::HeaderKey(ShopType shopType) {
  return shopType == ShopType::AuctionShop ? "menu_auction" : "main_shop";
}

TooltipType ShopPanel::GetTootipTypeForDefaultShop(const std::string& shopId) {
  return shopId == "shop_cos_luxury_01" ? TooltipType::VipShop : TooltipType::NPCShop;
}

std::unique_ptr<BaseShopPanel> ShopPanel::MakeShopPanel(const DefaultShopPanelParams& params) {
  switch (params.ShopType) {
    case ShopType::Default:
    case ShopType::CostumeShop:
    case ShopType::AppearanceShop:
      return std::make_unique<DefaultShopPanel>(params);
    case ShopType::GachaAppearanceShop:
      return std::make_unique<HairGachaShopPanel>(params);
    case ShopType::AppearanceColorShop:
      return std::make_unique<ColorAppearanceShopPanel>(params);
    case ShopType::AuctionShop:
      return std::make_unique<Auction::AuctionShopPanel>(params);
    default:
      return nullptr;
  }
}

void ShopPanel::WhenOpen() {
  ShowItemNode::WhenOpen();
  DisposePanel();
  shopId_ = SceneNavigator::ShopIdOf(initParameters);
  shopType_ = ShopDataContainer::GetShopType(shopId_);
  if (auto* header = headerText.Get()) header->SetText(LocalizationSystem::GetText(HeaderKey(shopType_)));
  DefaultShopPanelParams params;
  params.ShopId = shopId_;
  params.ShopType = shopType_;
  params.BuyItemShopUI = &buyItemShopUI;
  params.ShowItemShop = &showItemShop;
  params.ShopStatus = &shopStatus;
  params.PreviewAvatar = &previewAvatar;
  baseShopPanel_ = MakeShopPanel(params);
  if (baseShopPanel_ == nullptr) {
    // The other kinds have no panel here: the shop opens with its header and stays empty.
    lv::engine::Debug::LogWarning("The item shop shows no panel for the shop " + shopId_);
    if (auto* buy = buyItemShopUI.buyButton.Get()) buy->gameObject()->SetActive(false);
    return;
  }
  baseShopPanel_->Initialize();
}

void ShopPanel::DisposePanel() {
  // The buy panel first: a purchase record still open calls into it, and it into the shop panel.
  buyItemShopUI.Clear();
  showItemShop.ClearTries();
  showItemShop.Dispose();
  if (baseShopPanel_ != nullptr) baseShopPanel_->Dispose();
  baseShopPanel_.reset();
  shopInfo.ClearItemInfo();
  shopStatus.Hide();
}

void ShopPanel::WhenClose() {
  DisposePanel();
  ShowItemNode::WhenClose();
}

void ShopPanel::ShowSubtypeMenuByMenuButton(MenuButton* menuButton) {
  if (menuButton == nullptr) return;
  UpdateMenuButton(menuButton);
  InitSubtypeButton(menuButton->Category(), [this](const CategoryData& data) { showItemShop.ShowItemBySubtype(data, false); });
}

void ShopPanel::BuildPreview(ShopPanel& panel, lv::engine::Transform* at) {
  using lv::engine::GameObject;
  using lv::engine::RectTransform;
  // The frame on the screen's left; the stage clips the close-up of a face part.
  GameObject* frame = GameObject::Create("PreviewFrame", at);
  auto* frameRect = frame->AddComponent<RectTransform>();
  setting_page::Place(frameRect, {0, 0.5f}, {40, 0}, kPreviewFrameSize);
  auto* backdrop = frame->AddComponent<lv::engine::ui::Image>();
  backdrop->SetColor({0.2f, 0.25f, 0.36f, 1});
  backdrop->SetRaycastTarget(false);
  panel.previewAvatar.panelObject = frame;
  GameObject* stage = GameObject::Create("AvatarStage", frame->transform());
  setting_page::Place(stage->AddComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, kPreviewFrameSize);
  stage->AddComponent<lv::engine::ui::RectMask2D>();
  panel.previewAvatar.normalY = kPreviewFigureY;
  panel.previewAvatar.zoomY = kPreviewCloseUpY;
  namespace avatar = ::Orvenic::Hollowmere::Avatar;
  if (!lv::engine::PrefabRegistry::Contains(avatar::AvatarTemplates::UiAvatarAddress)) return;
  if (GameObject* figure = lv::engine::PrefabRegistry::Instantiate(avatar::AvatarTemplates::UiAvatarAddress, stage->transform())) {
    panel.previewAvatar.avatarUiManager = figure->GetComponent<avatar::AvatarUiManager>();
  }
}

lv::engine::GameObject* ShopPanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Shop)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<ShopPanel>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  panel->closeButton = setting_page::MakeButton("Close", at);
  panel->headerText = setting_page::MakeText("Header", at);
  panel->buyItemShopUI.showCurrency = Store::ShowCurrency::BuildBar(at);
  panel->BuildCategoryTabs(at);
  panel->BuildSubtypeColumn(at);
  panel->shopInfo.Build(at);
  panel->showItemShop.SetInfo(&panel->shopInfo);
  panel->showItemShop.BuildInfo(at);
  GameObject* status = setting_page::MakePage("ShopStatus", at);
  panel->shopStatus.remainTimeObject = status;
  panel->shopStatus.timeText = setting_page::MakeText("Time", status->transform());
  panel->shopStatus.statusText = setting_page::MakeText("Status", status->transform());
  status->SetActive(false);
  BuildPreview(*panel, at);
  panel->buyItemShopUI.buyButton = setting_page::MakeButton("Buy", at);
  panel->buyItemShopUI.buyText = setting_page::MakeText("BuyText", panel->buyItemShopUI.buyButton->transform());
  return root;
}

void ShopPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Shop), &ShopPanel::BuildTemplate);
}

}  // namespace Lumaville
