#include "inventory/gift_panel.hpp"

#include <algorithm>
#include <utility>

#include "inventory/inventory_town.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/prefab_registry.hpp"
#include "core/extensions.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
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
  GiftConst::Open(giftTarget, std::move(customPayload));
  SetupScroll();
  GetGiftableItemData();
  if (confirmButton) {
    BindOnlyClick(confirmButton, [this] { ConfirmSendGift(); });
  }
  GiftConst::GiftDataDefine* define = GiftConst::DataDefine;
  if (define && define->IsSetPoint()) SetPoint(lv::engine::Ref<GiftPanel>(this), false).Forget();
  const std::string header = define ? LocalizationSystem::GetText(define->HeaderAndButtonLocalizeKey()) : std::string();
  if (headerText) headerText->SetText(header);
  if (buttonText) buttonText->SetText(header);
  if (toolTipButton) toolTipButton->SetTooltipType(define ? define->GetTooltipType() : TooltipType::Unknown);
  _isInit = true;
  StartWhenInitialised();
}

void GiftPanel::WhenOpen() {
  maxSubtypeButtonInsideMask = SubtypeButtonsInsideMask;
  BagPanel::WhenOpen();
  opened_ = true;
  StartWhenInitialised();
}

void GiftPanel::StartWhenInitialised() {
  if (!opened_ || !_isInit || started_) return;
  started_ = true;
  GenerateCategoryAndSubTypeButton();
  SetSortText();
  if (switchSortButton) switchSortButton->onClick.AddListener([this] { SwitchSort(); });
}

void GiftPanel::GetGiftableItemData() {
  GiftConst::GiftDataDefine* define = GiftConst::DataDefine;
  itemDictionaryDict.clear();
  const GiftConst::GetItemListDelegate retrieve = define ? define->RetrieveDataMethod() : nullptr;
  const std::vector<ItemInstance> offered = retrieve ? retrieve() : std::vector<ItemInstance>();
  if (offered.empty()) return;
  uiData.clear();
  for (const ItemInstance& item : offered) {
    auto instance = std::make_shared<ItemInstance>(item);
    const std::shared_ptr<const RawItemData> raw = instance->RawItemData();
    if (!raw) {
      lv::engine::Debug::LogWarning("The gift screen has no master record for " + item.ItemId);
      continue;
    }
    const CategoryData& category = raw->CategoryData();
    itemDictionaryDict[category.category].push_back(instance);
    TypeMenu& types = uiData[category.category];
    // An avatar item's category gets its tab but no subtype tabs.
    if (category.category == ItemCategory::avatar) continue;
    std::vector<ItemSubtype>& subtypes = types[category.type];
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
    GetGiftableItemData();
    ShowItemBySubtype(CurrentCategoryData(), false);
  }
  GiftConst::GiftDataDefine* define = GiftConst::DataDefine;
  if (define && define->IsSetPoint()) SetPoint(lv::engine::Ref<GiftPanel>(this), true).Forget();
}

lv::engine::Task<void> GiftPanel::SetPoint(lv::engine::Ref<GiftPanel> panel, bool showDiff) {
  GiftConst::GiftDataDefine* define = GiftConst::DataDefine;
  const GiftConst::GiftPointAction points = define ? define->GetGiftPoint() : nullptr;
  if (!points) co_return;
  const std::optional<GiftConst::GiftPointData> data = co_await points();
  if (!data || !panel) co_return;
  panel->ApplyPoint(*data, showDiff);
}

void GiftPanel::ApplyPoint(const GiftConst::GiftPointData& data, bool showDiff) {
  if (npcRelationshipObject) npcRelationshipObject->SetActive(true);
  if (showDiff) ShowDiffPoint(std::min(data.Point, data.MaxPoint));
  _previousPoint = data.Point;
  if (relationshipPointFill) relationshipPointFill->SetFillAmount(GiftConst::PointFill(data));
  if (relationshipPointText) relationshipPointText->SetText(GiftConst::PointText(data));
}

void GiftPanel::ShowDiffPoint(std::int64_t point) {
  const std::int64_t difference = point - _previousPoint;
  if (difference < 0) return;
  lastDiffText_ = "+" + LongExtension::ToCurrencyFormat(difference);
  if (vfxPoint)
    ParticleFactory::GenerateWithText(vfxPoint.Get(), lastDiffText_, lv::engine::Color(1, 1, 1, 1), 1.5f, false);
}

void GiftPanel::WhenClose() {
  std::function<void()> onClose = std::move(_onClose);
  _onClose = nullptr;
  if (onClose) onClose();
  BagPanel::WhenClose();
}

lv::engine::GameObject* GiftPanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Gift)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<GiftPanel>();
  panel->popup = rect;
  BuildParts(*panel, root);
  lv::engine::Transform* at = root->transform();
  panel->headerText = setting_page::MakeText("Header", at);
  panel->buttonText = setting_page::MakeText("Label", panel->confirmButton->gameObject()->transform());
  GameObject* bar = GameObject::Create("Points", at);
  bar->AddComponent<lv::engine::RectTransform>();
  panel->npcRelationshipObject = bar;
  panel->relationshipPointFill = bar->AddComponent<lv::engine::ui::Image>();
  panel->relationshipPointText = setting_page::MakeText("PointText", bar->transform());
  GameObject* vfx = GameObject::Create("PointVfx", bar->transform());
  vfx->AddComponent<lv::engine::RectTransform>();
  panel->vfxPoint = vfx->transform();
  bar->SetActive(false);
  GameObject* help = GameObject::Create("Help", at);
  help->AddComponent<lv::engine::RectTransform>();
  auto* tooltip = help->AddComponent<ToolTipButton>();
  tooltip->button = help->AddComponent<lv::engine::ui::Button>();
  panel->toolTipButton = tooltip;
  return root;
}

void GiftPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Gift), &GiftPanel::BuildTemplate);
}

}  // namespace Lumaville
