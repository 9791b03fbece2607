/*
 * Runs the gift screen as a variant of the bag. GiftConst::DataDefine, set up when Init opens a
 * gift target, supplies the items, the header words, the confirm step and, for some targets, a
 * points bar. Init and WhenOpen each do half of the start, and the tabs are built once both have
 * run. A confirmed gift comes back through a callback that refreshes the list or closes the
 * screen, while points arrive separately from a coroutine that may outlive the panel.
 * BuildTemplate assembles the object tree that these methods fill in.
 */
#include "inventory/gift_panel.hpp"

#include <algorithm>
#include <utility>

#include "inventory/inventory_town.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/prefab_registry.hpp"
#include "core/extensions.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "ui/items/item_tile.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/effects/particle_factory.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville {

void GiftPanel::Init(GiftConst::eGiftTarget giftTarget, std::function<void()> onClose,
                     std::optional<std::vector<std::string>> customPayload) {
  _onClose = std::move(onClose);
  itemDictionaryDict.clear();
  // Has to come before the item list, the points and the header below, which are all read from
  // GiftConst::DataDefine.
  GiftConst::Open(giftTarget, std::move(customPayload));
  SetupScroll();
  GetGiftableItemData();
  if (confirmButton) {
    BindOnlyClick(confirmButton, [this] { ConfirmSendGift(); });
  }
  GiftConst::GiftDataDefine* define = GiftConst::DataDefine;
  // Not awaited, so the screen starts without the points and the bar appears when they arrive. No
  // gain is shown here, as no gift has been given yet to compare with.
  if (define && define->IsSetPoint()) SetPoint(lv::engine::Ref<GiftPanel>(this), false).Forget();
  const std::string header = define ? LocalizationSystem::GetText(define->HeaderAndButtonLocalizeKey()) : std::string();
  if (headerText) headerText->SetText(header);
  if (buttonText) buttonText->SetText(header);
  if (toolTipButton) toolTipButton->SetTooltipType(define ? define->GetTooltipType() : TooltipType::Unknown);
  // Raised only after the items are loaded, because StartWhenInitialised builds the tabs from them
  // at once if the panel is already open.
  _isInit = true;
  StartWhenInitialised();
}

void GiftPanel::WhenOpen() {
  // Set ahead of the base class's opening so that the gift screen's own limit is already in place
  // when that code runs.
  maxSubtypeButtonInsideMask = SubtypeButtonsInsideMask;
  BagPanel::WhenOpen();
  opened_ = true;
  StartWhenInitialised();
}

// Called from both Init and WhenOpen, which may come in either order: the first call finds one
// flag missing and returns, the second does the work. The started_ latch keeps a further call from
// building the tabs again or adding a second sort listener, which would switch the order twice per
// tap.
void GiftPanel::StartWhenInitialised() {
  if (!opened_ || !_isInit || started_) return;
  started_ = true;
  GenerateCategoryAndSubTypeButton();
  SetSortText();
  if (switchSortButton) switchSortButton->onClick.AddListener([this] { SwitchSort(); });
}

// Rebuilds the item lists by category and, from the same pass, the tab layout in uiData. Runs at
// Init and again after a gift, so that amounts and used up items follow what the definition offers
// now.
void GiftPanel::GetGiftableItemData() {
  GiftConst::GiftDataDefine* define = GiftConst::DataDefine;
  itemDictionaryDict.clear();
  const GiftConst::GetItemListDelegate retrieve = define ? define->RetrieveDataMethod() : nullptr;
  const std::vector<ItemInstance> offered = retrieve ? retrieve() : std::vector<ItemInstance>();
  if (offered.empty()) return;
  uiData.clear();
  for (const ItemInstance& item : offered) {
    // The panel holds its own copy of each item, since the offered list is gone when this method
    // returns.
    auto instance = std::make_shared<ItemInstance>(item);
    const std::shared_ptr<const RawItemData> raw = instance->RawItemData();
    if (!raw) {
      lv::engine::Debug::LogWarning("The gift screen has no master record for " + item.ItemId);
      continue;
    }
    const CategoryData& category = raw->CategoryData();
    itemDictionaryDict[category.category].push_back(instance);
    // Indexing creates the category's entry even when no subtype follows, and that entry is what
    // gives an avatar category its tab; this is why it stands before the check below.
    TypeMenu& types = uiData[category.category];
    // An avatar item's category gets its tab but no subtype tabs.
    if (category.category == ItemCategory::avatar) continue;
    std::vector<ItemSubtype>& subtypes = types[category.type];
    // Keeps each subtype once, in order of first appearance: items of subtypes A, B, A give the
    // tabs A, B.
    if (std::find(subtypes.begin(), subtypes.end(), category.subtype) == subtypes.end()) {
      subtypes.push_back(category.subtype);
    }
  }
}

void GiftPanel::CreateMenuButton() {
  // One tab per category that holds items (uiData has an entry for each of them).
  ShowItemNode::CreateMenuButton();
}

void GiftPanel::GenerateCategoryAndSubTypeButton() {
  CreateMenuButton();
  const ItemMenuParts::Tabs& tabs = MenuButtons();
  // Without tabs there is no first one to open, so the grid is asked for the unknown category and
  // the method leaves before tabs.front(), which needs a non-empty list.
  if (tabs.empty()) {
    ShowItemBySubtype(CategoryData(ItemCategory::unknown, ItemType::unknown, ItemSubtype::unknown), true);
    return;
  }
  if (MenuButton* first = tabs.front().second.Get()) ShowSubtypeMenuByMenuButton(first);
}

void GiftPanel::ShowItemBySubtype(const CategoryData& categoryData, bool regenerateCells) {
  BagPanel::ShowItemBySubtype(categoryData, regenerateCells);
}

void GiftPanel::OnSelectItem(const UsableItemButtonDataPtr& data) { BagPanel::OnSelectItem(data); }

// Looks up the selected item's master record and passes it to the definition's confirm step.
// Without a definition, a record or a step, nothing is sent and the panel stays as it is.
void GiftPanel::ConfirmSendGift() {
  GiftConst::GiftDataDefine* define = GiftConst::DataDefine;
  if (!define) return;
  const std::string selected = itemPicker->CurrentSelectItemId();
  std::shared_ptr<const RawItemData> raw = InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(selected);
  if (!raw) {
    lv::engine::Debug::LogWarning("The gift screen's confirm has no item selected");
    return;
  }
  const GiftConst::ConfirmAction confirm = define->OnConfirmSendGift();
  if (!confirm) {
    lv::engine::Debug::LogError("The gift screen's confirm step is not set");
    return;
  }
  // The confirm step may finish after the panel has gone, so the callback holds a Ref and tests it
  // instead of capturing this.
  lv::engine::Ref<GiftPanel> self(this);
  confirm(std::move(raw), [self] {
    if (self) self->RefreshPanel();
  });
}

void GiftPanel::RefreshPanel() {
  if (GiftConst::GiftTarget == GiftConst::eGiftTarget::Friends) {
    // The friend gift goes on where the screen was opened.
    if (closeButton) closeButton->onClick.Invoke();
  } else {
    // Reloads the offer, then shows the same category and subtype again without regenerating the
    // cells, so the player stays on the tab the gift was given from.
    GetGiftableItemData();
    ShowItemBySubtype(CurrentCategoryData(), false);
  }
  GiftConst::GiftDataDefine* define = GiftConst::DataDefine;
  // This time the difference is shown, measured against the points stored by the previous
  // ApplyPoint.
  if (define && define->IsSetPoint()) SetPoint(lv::engine::Ref<GiftPanel>(this), true).Forget();
}

// Takes the panel as a Ref parameter, which lives in the coroutine's frame, because the panel can
// be destroyed while the points are being fetched. Nothing of the panel is touched before the
// check that follows the await; a missing answer leaves the bar as it was.
lv::engine::Task<void> GiftPanel::SetPoint(lv::engine::Ref<GiftPanel> panel, bool showDiff) {
  GiftConst::GiftDataDefine* define = GiftConst::DataDefine;
  const GiftConst::GiftPointAction points = define ? define->GetGiftPoint() : nullptr;
  if (!points) co_return;
  const std::optional<GiftConst::GiftPointData> data = co_await points();
  if (!data || !panel) co_return;
  panel->ApplyPoint(*data, showDiff);
}

void GiftPanel::ApplyPoint(const GiftConst::GiftPointData& data, bool showDiff) {
  // The bar is built inactive and holds vfxPoint, so it is activated before ShowDiffPoint spawns
  // the gain there.
  if (npcRelationshipObject) npcRelationshipObject->SetActive(true);
  // Must run before _previousPoint is overwritten. The new total is capped for the display: with
  // 90 before, 120 now and a maximum of 100, the gain shown is +10.
  if (showDiff) ShowDiffPoint(std::min(data.Point, data.MaxPoint));
  // Stored uncapped, so after 120 of 100 a later total of 130 gives 100 - 120 = -20, and
  // ShowDiffPoint shows nothing.
  _previousPoint = data.Point;
  if (relationshipPointFill) relationshipPointFill->SetFillAmount(GiftConst::PointFill(data));
  if (relationshipPointText) relationshipPointText->SetText(GiftConst::PointText(data));
}

void GiftPanel::ShowDiffPoint(std::int64_t point) {
  const std::int64_t difference = point - _previousPoint;
  // A total below the previous one shows no text; an equal one still passes.
  if (difference < 0) return;
  lastDiffText_ = "+" + LongExtension::ToCurrencyFormat(difference);
  if (vfxPoint)
    ParticleFactory::GenerateWithText(vfxPoint.Get(), lastDiffText_, lv::engine::Color(1, 1, 1, 1), 1.5f, false);
}

void GiftPanel::WhenClose() {
  // The callback is moved out and the member emptied before the call, so a second close, even one
  // started by the callback itself, can't run it again. The explicit nullptr is needed because a
  // moved-from std::function has no guaranteed state.
  std::function<void()> onClose = std::move(_onClose);
  _onClose = nullptr;
  if (onClose) onClose();
  BagPanel::WhenClose();
}

namespace {

// The gift screen's measures: the bag's grid of tiles under a row of category tabs, the subtype
// column at its left; the points bar, the chosen item's name and description and the give button
// at the right.
constexpr float kTop = -130;
constexpr float kLeft = 80;
constexpr float kTabHeight = 76;
constexpr float kSubtypeWidth = 200;
// Offsets run down from the top edge, so lower means more negative: -130 - 76 - 24 = -230.
constexpr float kBodyTop = kTop - kTabHeight - 24;
// 80 + 200 + 24 = 304, which leaves a gap of 24 beside the subtype column.
constexpr float kGridLeft = kLeft + kSubtypeWidth + 24;
// Spacing lies only between tiles, so a row of n tiles has n - 1 gaps.
constexpr float kGridWidth =
    BagPanel::kCellsPerRow * BagPanel::kCellSize + (BagPanel::kCellsPerRow - 1) * BagPanel::kCellSpacing;
constexpr float kSideWidth = 440;

void PlaceText(lv::engine::ui::Text* text, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
               lv::engine::Vector2 size, int fontSize, lv::engine::ui::TextAnchor alignment) {
  if (text == nullptr) return;
  setting_page::Place(text->rectTransform(), anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
}

}  // namespace

lv::engine::GameObject* GiftPanel::BuildTemplate() {
  using lv::engine::GameObject;
  namespace ui = lv::engine::ui;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Gift)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<GiftPanel>();
  panel->popup = rect;
  // Comes before the placing below, which moves and sizes parts not created in this function, such
  // as the close, sort and confirm buttons and the item info.
  BuildParts(*panel, root);
  lv::engine::Transform* at = root->transform();
  // The title and its help at the top left, the close cross in the top right corner.
  panel->headerText = setting_page::MakeText("Header", at);
  PlaceText(panel->headerText.Get(), {0, 1}, {kLeft, -34}, {600, 64}, 44, ui::TextAnchor::MiddleLeft);
  GameObject* help = GameObject::Create("Help", at);
  // The header ends at kLeft + 600, so the help button starts 10 to its right.
  setting_page::Place(help->AddComponent<lv::engine::RectTransform>(), {0, 1}, {kLeft + 610, -36}, {60, 60});
  help->AddComponent<ui::Image>();
  auto* tooltip = help->AddComponent<ToolTipButton>();
  tooltip->button = help->AddComponent<ui::Button>();
  panel->toolTipButton = tooltip;
  setting_page::Place(setting_page::RectOf(panel->closeButton), {1, 1}, {-40, -30}, {90, 90});

  // The category tabs in a row, the subtype column and the grid of the items to give.
  panel->PlaceCategoryTabs({kLeft, kTop}, {kSubtypeWidth + 24 + kGridWidth, kTabHeight}, {190, kTabHeight});
  // Column and grid share the top kBodyTop and the height kGridHeight, so their edges line up; the
  // tab row above spans both.
  panel->PlaceSubtypeColumn({kLeft, kBodyTop}, {kSubtypeWidth, BagPanel::kGridHeight});
  GameObject* cell = GameObject::Create("GiftItemButton", at);
  cell->AddComponent<lv::engine::RectTransform>();
  // Built with the same kCellSize that the grid below is given, so tile and cell agree in size.
  BuildItemTile(*cell->AddComponent<BaseUsableItemButton>(), BagPanel::kCellSize);
  ui::LoopScrollRect* grid =
      BuildItemTileGrid(at, "ItemGrid", {kGridLeft, kBodyTop}, {kGridWidth, BagPanel::kGridHeight}, BagPanel::kCellSize,
                        BagPanel::kCellsPerRow, cell);
  panel->startInfiniteLoop.SetLoopScrollRect(grid);
  // A tab with nothing to give says so over the grid.
  GameObject* none = GameObject::Create("NoItem", grid->transform());
  setting_page::Place(none->AddComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -60}, {kGridWidth - 40, 120});
  panel->noItemImage = none->AddComponent<ui::Image>();
  // Fully transparent and closed to raycasts, so only the words are seen and touches reach the
  // grid beneath. Image and label both start switched off.
  panel->noItemImage->SetColor({0, 0, 0, 0});
  panel->noItemImage->SetRaycastTarget(false);
  panel->noItemImage->SetEnabled(false);
  ui::Text* noneWords = setting_page::MakeKeyText("Label", "bag_no_item", none->transform(), 28);
  noneWords->SetAlignment(ui::TextAnchor::MiddleCenter);
  setting_page::Fill(noneWords->rectTransform());
  noneWords->gameObject()->SetActive(false);
  // Under the grid: the sort button and the order it sorts by.
  const float underGrid = kBodyTop - BagPanel::kGridHeight - 24;
  setting_page::Place(setting_page::RectOf(panel->switchSortButton.Get()), {0, 1}, {kGridLeft, underGrid}, {90, 70});
  PlaceText(panel->sortText.Get(), {0, 1}, {kGridLeft + 100, underGrid - 10}, {300, 50}, 24,
            ui::TextAnchor::MiddleLeft);

  // At the right: the points the gifts have earned on their bar, the chosen item's name and
  // description, and the give button under them.
  GameObject* bar = GameObject::Create("Points", at);
  setting_page::Place(bar->AddComponent<lv::engine::RectTransform>(), {1, 1}, {-60, kBodyTop}, {kSideWidth, 48});
  auto* track = bar->AddComponent<ui::Image>();
  track->SetColor({0.16f, 0.18f, 0.25f, 1});
  track->SetRaycastTarget(false);
  GameObject* fill = GameObject::Create("Fill", bar->transform());
  // The inset of 4 leaves the track visible as a rim around the fill.
  setting_page::Fill(fill->AddComponent<lv::engine::RectTransform>(), 4);
  panel->npcRelationshipObject = bar;
  panel->relationshipPointFill = fill->AddComponent<ui::Image>();
  // SetFillAmount in ApplyPoint only has an effect on an image of the Filled type.
  panel->relationshipPointFill->SetType(ui::Image::Type::Filled);
  panel->relationshipPointFill->SetFillMethod(ui::Image::FillMethod::Horizontal);
  panel->relationshipPointFill->SetColor({0.95f, 0.45f, 0.65f, 1});
  panel->relationshipPointFill->SetRaycastTarget(false);
  panel->relationshipPointText = setting_page::MakeText("PointText", bar->transform());
  setting_page::Fill(panel->relationshipPointText->rectTransform(), 4);
  panel->relationshipPointText->SetFontSize(26);
  panel->relationshipPointText->SetAlignment(ui::TextAnchor::MiddleCenter);
  GameObject* vfx = GameObject::Create("PointVfx", bar->transform());
  setting_page::Place(vfx->AddComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, 40}, {120, 40});
  panel->vfxPoint = vfx->transform();
  // Stays hidden until ApplyPoint receives points, so a gift target without points never shows an
  // empty bar.
  bar->SetActive(false);
  if (GameObject* info = panel->itemInfo.root.Get()) {
    setting_page::Place(setting_page::RectOf(info->transform()), {1, 1}, {-60, kBodyTop - 80}, {kSideWidth, 360});
    PlaceText(panel->itemInfo.nameText.Get(), {0.5f, 1}, {0, 0}, {kSideWidth, 50}, 32, ui::TextAnchor::MiddleCenter);
    PlaceText(panel->itemInfo.descriptionText.Get(), {0.5f, 1}, {0, -64}, {kSideWidth, 290}, 24,
              ui::TextAnchor::UpperLeft);
  }
  // Centres the 300 wide button in the 440 wide side column: -60 - (440 - 300) / 2 = -130, which
  // leaves 70 free on either side.
  setting_page::Place(setting_page::RectOf(panel->confirmButton.Get()), {1, 1},
                      {-60 - (kSideWidth - 300) / 2, underGrid}, {300, 80});
  panel->buttonText = setting_page::MakeText("Label", panel->confirmButton->gameObject()->transform());
  setting_page::Fill(panel->buttonText->rectTransform(), 6);
  panel->buttonText->SetFontSize(30);
  panel->buttonText->SetColor({0.08f, 0.12f, 0.22f, 1});
  panel->buttonText->SetAlignment(ui::TextAnchor::MiddleCenter);
  return root;
}

void GiftPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Gift), &GiftPanel::BuildTemplate);
}

}  // namespace Lumaville
