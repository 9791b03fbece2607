/*
 * Builds item tiles, their shop part and the grid that repeats them, entirely in code.
 * BuildItemTile comes first: it makes the child objects and stores them in the tile's fields.
 * BuildItemTileShopPart then works on those fields, moving the pictures up to free a row for the
 * price, and finishes with BuildItemTileVeil. The marks that depend on an item's state start
 * hidden, and whoever fills the tile switches them on. BuildItemTileGrid stands apart and takes a
 * finished tile as its cell template.
 */
#include "ui/items/item_tile.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "ui/items/shop_component_ui.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

// The border around a tile's figures.
constexpr lv::engine::Color kFigureBorder{0.05f, 0.06f, 0.1f, 1};
constexpr float kFigureBorderWidth = 2.5f;
// The height of the dark band under a tile's name, and the top of a shop tile's price row over it.
constexpr float kNameBandHeight = 50;
// Measured from the tile's bottom edge, like the band's height. The row between them is 78 - 50 =
// 28 high, the height of the price text, so the three numbers have to change together.
constexpr float kPriceRowTop = 78;

}  // namespace

// The insets below are fixed, not scaled: the item picture is size - 60 across, so size has to be
// well above 60 for the picture to have any area.
void BuildItemTile(BaseUsableItemButton& tile, float size) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  GameObject* cell = tile.gameObject();
  auto* rect = cell->GetComponent<lv::engine::RectTransform>();
  if (rect == nullptr) rect = cell->AddComponent<lv::engine::RectTransform>();
  rect->SetSizeDelta({size, size});
  // The background and the button go on the cell itself, so the whole square takes the press and
  // not one of the child pictures.
  tile.tierBgImage = cell->AddComponent<ui::Image>();
  tile.tierBgImage->SetColor({0.22f, 0.27f, 0.38f, 1});
  tile.itemButton = cell->AddComponent<ui::Button>();
  lv::engine::Transform* at = cell->transform();
  auto picture = [at](const std::string& name, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                      lv::engine::Vector2 area) {
    GameObject* object = setting_page::MakePage(name, at);
    setting_page::Place(object->GetComponent<lv::engine::RectTransform>(), anchor, offset, area);
    auto* image = object->AddComponent<ui::Image>();
    // The pictures lie over the cell's button, and as raycast targets they would take the press
    // meant for it.
    image->SetRaycastTarget(false);
    return image;
  };
  tile.tierBorderImage = picture("Border", {0.5f, 0.5f}, {0, 0}, {size - 8, size - 8});
  GameObject* highlight = setting_page::MakePage("Selected", at);
  setting_page::Fill(highlight->GetComponent<lv::engine::RectTransform>());
  auto* frame = highlight->AddComponent<ui::Image>();
  frame->SetColor({1.0f, 0.8f, 0.25f, 0.45f});
  frame->SetRaycastTarget(false);
  // The frame covers the whole tile and would mark it as chosen if it started visible.
  highlight->SetActive(false);
  tile.selectionHighlightObject = highlight;
  GameObject* icon = setting_page::MakePage("Icon", at);
  // For a tile of 150 the container is 120 x 90 and the item picture 90 x 90. Both are centred 14
  // above the middle, which leaves more room for the name below than for the space above.
  setting_page::Place(icon->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 14}, {size - 30, size - 60});
  tile.iconContainer = icon->transform();
  tile.itemImage = picture("ItemImage", {0.5f, 0.5f}, {0, 14}, {size - 60, size - 60});
  tile.loadingImage = picture("Loading", {0.5f, 0.5f}, {0, 14}, {36, 36});
  // A dark band under the name, so that it reads on every tier's colours.
  GameObject* band = setting_page::MakePage("NameBand", at);
  // No field of the tile refers to the band, so code that fills the tile has no handle to switch
  // it on later.
  band->SetActive(true);
  setting_page::Place(band->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {0, 0}, {size, kNameBandHeight});
  auto* bandImage = band->AddComponent<ui::Image>();
  bandImage->SetColor({0.08f, 0.1f, 0.16f, 0.6f});
  bandImage->SetRaycastTarget(false);
  ui::Text* name = setting_page::MakeText("Name", at);
  // Two lines of a small tile's width hold the longer names.
  setting_page::Place(setting_page::RectOf(name), {0.5f, 0}, {0, 2}, {size - 12, 46});
  name->SetFontSize(18);
  name->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  // The name is reached through the scroller, which moves a text too long for its box; the tile
  // has no separate field for it here.
  tile.textScroll.textUI = name;
  tile.amountText = setting_page::MakeText("Amount", at);
  setting_page::Place(setting_page::RectOf(tile.amountText.Get()), {1, 1}, {-6, -4}, {70, 30});
  // Light figures with a dark border read on the light tier colours as on the dark ones.
  tile.amountText->SetFontSize(24);
  tile.amountText->SetFontStyle(lv::engine::ui::FontStyle::Bold);
  tile.amountText->SetAlignment(lv::engine::ui::TextAnchor::MiddleRight);
  tile.amountText->SetOutline(kFigureBorder, kFigureBorderWidth);
  tile.rentTimeText = setting_page::MakeText("RentTime", at);
  setting_page::Place(setting_page::RectOf(tile.rentTimeText.Get()), {0, 1}, {6, -4}, {110, 30});
  tile.rentTimeText->SetFontSize(18);
  tile.rentTimeText->SetOutline(kFigureBorder, kFigureBorderWidth);
  tile.rentTimeText->gameObject()->SetActive(false);
  GameObject* favourite = picture("Favorite", {0, 0}, {6, 40}, {28, 28})->gameObject();
  favourite->SetActive(false);
  tile.favoriteImage = favourite;
  GameObject* lock = picture("Lock", {1, 0}, {-6, 40}, {28, 28})->gameObject();
  lock->SetActive(false);
  tile.lockImage = lock;
  GameObject* equipped = setting_page::MakeText("Equipped", at)->gameObject();
  // The same corner as the rent countdown. Both start hidden, and the two texts would overlap if
  // they were shown together.
  setting_page::Place(equipped->GetComponent<lv::engine::RectTransform>(), {0, 1}, {6, -4}, {100, 30});
  equipped->SetActive(false);
  tile.statustext = equipped;
  GameObject* noti = setting_page::MakePage("Noti", at);
  // The positive offset pushes the dot 4 past the tile's top right corner, so a clipping parent
  // needs that much room.
  setting_page::Place(noti->GetComponent<lv::engine::RectTransform>(), {1, 1}, {4, 4}, {24, 24});
  tile.notiPoint = noti->AddComponent<NotiPoint>();
}

void BuildItemTileVeil(ShopComponentUI& group) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  // The veil over a tile not to be had yet, and what it takes, in its middle.
  GameObject* overlay = setting_page::MakePage("Overlay", group.gameObject()->transform());
  setting_page::Fill(overlay->GetComponent<lv::engine::RectTransform>());
  auto* veil = overlay->AddComponent<ui::Image>();
  veil->SetColor({0.05f, 0.06f, 0.1f, 0.7f});
  // The veil only dims the tile. It lets presses through to the button below, so a veiled tile can
  // still be pressed.
  veil->SetRaycastTarget(false);
  overlay->SetActive(false);
  group.overlayObject = overlay;
  // A child of the overlay, so switching overlayObject shows or hides the veil and its words
  // together.
  group.requireItemText = setting_page::MakeText("Text", overlay->transform());
  setting_page::Fill(group.requireItemText->rectTransform(), 8);
  group.requireItemText->SetFontSize(20);
  group.requireItemText->SetAlignment(ui::TextAnchor::MiddleCenter);
}

ShopComponentUI* BuildItemTileShopPart(BaseUsableItemButton& tile) {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  GameObject* shop = setting_page::MakePage("Shop", tile.gameObject()->transform());
  shop->SetActive(true);
  setting_page::Fill(shop->GetComponent<lv::engine::RectTransform>());
  auto* group = shop->AddComponent<ShopComponentUI>();
  // The price in a row of its own over the name band, the picture made smaller to stand above it.
  const auto* tileRect = tile.gameObject()->GetComponent<lv::engine::RectTransform>();
  // BuildItemTile makes the tile square, so the width alone gives the size; 150 serves for a tile
  // without a rect.
  const float size = tileRect != nullptr ? tileRect->sizeDelta().x : 150;
  const float pictureSize = size - kPriceRowTop - 4;
  // The picture fills the height from 4 above the price row to the tile's top. For a tile of 150
  // it is 150 - 78 - 4 = 68 high and centred 41 above the middle, so it spans 82 to 150 from the
  // bottom. A tile of 82 or less leaves it no height.
  const lv::engine::Vector2 pictureAt{0, (kPriceRowTop + 4) / 2};
  for (lv::engine::Component* part : {static_cast<lv::engine::Component*>(tile.itemImage.Get()),
                                      static_cast<lv::engine::Component*>(tile.loadingImage.Get())}) {
    if (lv::engine::RectTransform* rect = setting_page::RectOf(part)) {
      setting_page::Place(rect, {0.5f, 0.5f}, pictureAt, {pictureSize, pictureSize});
    }
  }
  if (lv::engine::Transform* icon = tile.iconContainer.Get()) {
    // The field holds a plain Transform, and only a RectTransform can be placed; another kind
    // keeps its position.
    if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(icon)) {
      setting_page::Place(rect, {0.5f, 0.5f}, pictureAt, {size - 30, pictureSize});
    }
  }
  GameObject* price = setting_page::MakePage("Price", shop->transform());
  // The width of 100 is the 26 of the coin, a gap of 4 and the 70 of the figures, which therefore
  // start at 30.
  setting_page::Place(price->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {0, kNameBandHeight},
                      {100, kPriceRowTop - kNameBandHeight});
  price->SetActive(false);
  group->priceObject = price;
  GameObject* coin = setting_page::MakePage("Currency", price->transform());
  coin->SetActive(true);
  setting_page::Place(coin->GetComponent<lv::engine::RectTransform>(), {0, 0.5f}, {0, 0}, {26, 26});
  group->currencyImage = coin->AddComponent<ui::Image>();
  group->currencyImage->SetRaycastTarget(false);
  group->priceText = setting_page::MakeText("Value", price->transform());
  setting_page::Place(group->priceText->rectTransform(), {0, 0.5f}, {30, 0}, {70, 28});
  // Light figures with a dark border, as the amount's, over every tier's colours and the picture.
  group->priceText->SetFontSize(20);
  group->priceText->SetFontStyle(lv::engine::ui::FontStyle::Bold);
  group->priceText->SetOutline(kFigureBorder, kFigureBorderWidth);
  // Made after the price row, so that the veil comes later among the shop part's children and
  // covers the price too.
  BuildItemTileVeil(*group);
  tile.shopComponentUI = group;
  return group;
}

lv::engine::ui::LoopScrollRect* BuildItemTileGrid(lv::engine::Transform* at, const char* name,
                                                  lv::engine::Vector2 offset, lv::engine::Vector2 size, float cellSize,
                                                  int perRow, lv::engine::GameObject* cell) {
  namespace ui = lv::engine::ui;
  using lv::engine::GameObject;
  GameObject* view = GameObject::Create(name, at);
  auto* viewRect = view->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(viewRect, {0, 1}, offset, size);
  auto* grid = view->AddComponent<ui::LoopScrollRect>();
  GameObject* content = GameObject::Create("Content", view->transform());
  auto* contentRect = content->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(contentRect, {0, 1}, {0, 0}, size);
  auto* cells = content->AddComponent<ui::GridLayoutGroup>();
  cells->SetCellSize({cellSize, cellSize});
  cells->SetSpacing({12, 12});
  cells->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
  // The column count is fixed and does not follow the view's width, so the caller's size has to
  // hold a full row: 4 cells of 150 with 3 gaps of 12 need 636.
  cells->SetConstraintCount(perRow);
  // The view's own rect is the window and the content is its child, which moves inside it. Both
  // start with the same size and the same top left corner.
  grid->SetViewport(viewRect);
  grid->SetContent(contentRect);
  grid->SetVertical(true);
  grid->SetHorizontal(false);
  cell->SetActive(false);
  grid->SetPrefabSource(cell);
  return grid;
}

}  // namespace Lumaville
