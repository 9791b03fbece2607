#include "store/shop/shop_panel.hpp"

#include <utility>

#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/ui_figure.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "store/auction/auction_shop.hpp"
#include "store/shop/base_shop_panel.hpp"
#include "store/show_currency.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/items/item_tile.hpp"
#include "ui/items/show_own_count.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/panel_layout.hpp"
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
  FitFigure();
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
  panel.previewAvatar.avatarUiManager = ::Orvenic::Hollowmere::Avatar::ui_figure::Make(stage->transform());
}

void ShopPanel::FitFigure() {
  // The figure wakes with the panel, after the template took its reference: it is made as large as
  // the frame holds, a margin inside it, and centred.
  namespace figure = ::Orvenic::Hollowmere::Avatar::ui_figure;
  const lv::engine::Vector2 room{kPreviewFrameSize.x - 2 * kPreviewFigureMargin,
                                 kPreviewFrameSize.y - 2 * kPreviewFigureMargin};
  figure::Fit(gameObject(), previewAvatar.avatarUiManager, figure::SizeToFit(room), {0.5f, 0.5f}, "ShopPanel");
}

namespace {

constexpr float kShopCellSize = 150;
constexpr int kShopCellsPerRow = 5;
constexpr float kShopTop = -190;
constexpr float kShopLeft = 40;
constexpr float kShopColumnWidth = 124;
constexpr float kShopBodyHeight = 640;
constexpr float kShopGridLeft = kShopLeft + kShopColumnWidth + 14;
constexpr float kShopGridWidth = kShopCellsPerRow * kShopCellSize + (kShopCellsPerRow - 1) * 12.0f;
constexpr float kShopInfoLeft = kShopGridLeft + kShopGridWidth + 30;
constexpr float kShopInfoWidth = 340;
// The width of the word before the chosen item's price.
constexpr float kPriceLabelWidth = 110;

// A cell of the shop's grid: the bag's item tile with the price the shop asks over its name band,
// and the overlay of an item the player must own first.
lv::engine::GameObject* BuildShopCell(lv::engine::Transform* parent) {
  using lv::engine::GameObject;
  GameObject* cell = GameObject::Create("ShopItemButton", parent);
  cell->AddComponent<lv::engine::RectTransform>();
  auto* tile = cell->AddComponent<BaseUsableItemButton>();
  BuildItemTile(*tile, kShopCellSize);
  BuildItemTileShopPart(*tile);
  return cell;
}

// Places a part of the shown item's information in its column, from the column's top.
void PlaceInInfo(lv::engine::Transform* info, const char* name, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                 lv::engine::Vector2 size) {
  lv::engine::Transform* part = info->Find(name);
  if (auto* rect = part != nullptr ? dynamic_cast<lv::engine::RectTransform*>(part) : nullptr) {
    setting_page::Place(rect, anchor, offset, size);
  }
}

}  // namespace

lv::engine::GameObject* ShopPanel::BuildTemplate() {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Shop)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<ShopPanel>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  // The shop covers the screen: its sheet behind everything it shows.
  GameObject* sheet = setting_page::MakePage("Sheet", at);
  sheet->SetActive(true);
  setting_page::Fill(sheet->GetComponent<lv::engine::RectTransform>(), 24);
  sheet->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
  // The shop's name at the top left, its wallet and the close cross at the top right.
  panel->closeButton = setting_page::MakeButton("Close", at);
  setting_page::Place(panel->closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-30, -24}, {90, 90});
  panel->headerText = setting_page::MakeText("Header", at);
  setting_page::Place(panel->headerText->rectTransform(), {0, 1}, {kShopLeft, -30}, {700, 70});
  panel->headerText->SetFontSize(44);
  panel->headerText->SetAlignment(ui::TextAnchor::MiddleLeft);
  panel->buyItemShopUI.showCurrency = Store::ShowCurrency::BuildBar(at);
  setting_page::Place(panel->buyItemShopUI.showCurrency->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-150, -30},
                      {600, 70});
  // The category tabs in a row under the name, the subtype column down the left, the grid beside it.
  panel->BuildCategoryTabs(at);
  setting_page::Place(panel->menuButtonContainer->GetComponent<lv::engine::RectTransform>(), {0, 1}, {kShopLeft, -110},
                      {900, 64});
  auto* tabs = panel->menuButtonContainer->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  tabs->SetSpacing(12);
  tabs->SetChildForceExpandWidth(false);
  tabs->SetChildForceExpandHeight(false);
  tabs->SetChildControlWidth(false);
  tabs->SetChildControlHeight(false);
  panel->menuButtonPrefab->GetComponent<lv::engine::RectTransform>()->SetSizeDelta({200, 64});
  if (ui::Text* label = panel->menuButtonPrefab->menuText.Get()) {
    setting_page::Fill(label->rectTransform(), 4);
    label->SetFontSize(24);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
  }
  panel->BuildSubtypeColumn(at);
  panel->PlaceSubtypeColumn({kShopLeft, kShopTop}, {kShopColumnWidth, kShopBodyHeight});
  panel->loopScrollRect = BuildItemTileGrid(at, "Items", {kShopGridLeft, kShopTop}, {kShopGridWidth, kShopBodyHeight},
                                            kShopCellSize, kShopCellsPerRow, BuildShopCell(at));
  // The chosen item's information in a column right of the grid: its tile, name, rarity,
  // description, price and the count owned.
  GameObject* infoColumn = setting_page::MakePage("Info", at);
  infoColumn->SetActive(true);
  setting_page::Place(infoColumn->GetComponent<lv::engine::RectTransform>(), {0, 1}, {kShopInfoLeft, kShopTop},
                      {kShopInfoWidth, kShopBodyHeight});
  panel->shopInfo.Build(infoColumn->transform());
  if (GameObject* page = panel->shopInfo.panelObject.Get()) {
    setting_page::Fill(page->GetComponent<lv::engine::RectTransform>());
    lv::engine::Transform* info = page->transform();
    const float w = kShopInfoWidth;
    PlaceInInfo(info, "TierBackground", {0.5f, 1}, {0, 0}, {200, 200});
    PlaceInInfo(info, "TierBorder", {0.5f, 1}, {0, -6}, {188, 188});
    PlaceInInfo(info, "Icon", {0.5f, 1}, {0, -20}, {160, 160});
    PlaceInInfo(info, "IconAvatar", {0.5f, 1}, {0, -20}, {160, 160});
    PlaceInInfo(info, "Name", {0, 1}, {0, -215}, {w, 50});
    PlaceInInfo(info, "Rarity", {0, 1}, {0, -265}, {w, 40});
    PlaceInInfo(info, "Description", {0, 1}, {0, -305}, {w, 150});
    // The price under its word, the coin and the amount beside it.
    ui::Text* priceLabel = setting_page::MakeText("PriceLabel", info);
    setting_page::Place(priceLabel->rectTransform(), {0, 1}, {0, -465}, {kPriceLabelWidth, 44});
    priceLabel->SetText(LocalizationSystem::GetText("charge"));
    priceLabel->SetFontSize(26);
    priceLabel->SetAlignment(ui::TextAnchor::MiddleLeft);
    PlaceInInfo(info, "Currency", {0, 1}, {kPriceLabelWidth, -465}, {44, 44});
    PlaceInInfo(info, "Price", {0, 1}, {kPriceLabelWidth + 52, -465}, {w - kPriceLabelWidth - 52, 44});
    PlaceInInfo(info, "OwnCount", {0, 1}, {0, -515}, {w, 36});
    PlaceInInfo(info, "License", {0, 1}, {0, -555}, {w, 36});
    for (int i = 0; i < 3; ++i) {
      PlaceInInfo(info, ("Source" + std::to_string(i + 1)).c_str(), {0, 0}, {i * (w / 3), 0}, {w / 3 - 6, 40});
    }
    if (ui::Text* price = panel->shopInfo.priceText.Get()) {
      price->SetFontSize(26);
      price->SetAlignment(ui::TextAnchor::MiddleLeft);
    }
    if (ShowOwnCount* owned = panel->shopInfo.showOwnCount.Get(); owned != nullptr && owned->ownCountText) {
      owned->ownCountText->SetFontSize(24);
      owned->ownCountText->SetAlignment(ui::TextAnchor::MiddleLeft);
    }
    if (ui::Text* name = panel->shopInfo.itemName.Get()) {
      name->SetFontSize(30);
      name->SetAlignment(ui::TextAnchor::MiddleCenter);
    }
    // The rarity and the description in letters a player reads at arm's length.
    if (ui::Text* rarity = panel->shopInfo.rarity.Get()) rarity->SetFontSize(22);
    if (ui::Text* description = panel->shopInfo.itemDescription.Get()) {
      description->SetFontSize(22);
      description->SetAlignment(ui::TextAnchor::UpperLeft);
    }
  }
  panel->showItemShop.SetInfo(&panel->shopInfo);
  panel->showItemShop.BuildInfo(at);
  // Under the grid: an auction's time left and the colours of a dyeable item.
  PlaceInInfo(at, "ShopListInfo", {0, 1}, {kShopGridLeft, kShopTop - kShopBodyHeight - 10}, {kShopGridWidth, 40});
  PlaceInInfo(at, "ColorPalette", {0, 1}, {kShopGridLeft, kShopTop - kShopBodyHeight - 54}, {kShopGridWidth, 60});
  if (lv::engine::Transform* palette = at->Find("ColorPalette")) {
    palette->gameObject()->AddComponent<ui::HorizontalLayoutGroup>()->SetSpacing(10);
  }
  GameObject* status = setting_page::MakePage("ShopStatus", at);
  setting_page::Place(status->GetComponent<lv::engine::RectTransform>(), {0, 1}, {760, -30}, {400, 70});
  panel->shopStatus.remainTimeObject = status;
  panel->shopStatus.timeText = setting_page::MakeText("Time", status->transform());
  setting_page::Place(panel->shopStatus.timeText->rectTransform(), {0, 0.5f}, {0, 0}, {200, 60});
  panel->shopStatus.statusText = setting_page::MakeText("Status", status->transform());
  setting_page::Place(panel->shopStatus.statusText->rectTransform(), {1, 0.5f}, {0, 0}, {190, 60});
  status->SetActive(false);
  // The figure trying the item on at the right, the buy button under it.
  BuildPreview(*panel, at);
  if (GameObject* frame = panel->previewAvatar.panelObject.Get()) {
    setting_page::Place(frame->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-40, kShopTop + 40},
                        kPreviewFrameSize);
  }
  panel->buyItemShopUI.buyButton = setting_page::MakeButton("Buy", at);
  setting_page::Place(panel->buyItemShopUI.buyButton->GetComponent<lv::engine::RectTransform>(), {1, 0}, {-150, 40},
                      {300, 96});
  panel->buyItemShopUI.buyText = setting_page::MakeText("BuyText", panel->buyItemShopUI.buyButton->transform());
  setting_page::Fill(panel->buyItemShopUI.buyText->rectTransform(), 6);
  panel->buyItemShopUI.buyText->SetAlignment(ui::TextAnchor::MiddleCenter);
  panel->buyItemShopUI.buyText->SetFontSize(30);
  return root;
}

void ShopPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Shop), &ShopPanel::BuildTemplate);
}

}  // namespace Lumaville
