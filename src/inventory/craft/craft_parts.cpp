#include "inventory/craft/craft_parts.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/tween.hpp"
#include "content/in_game_color_const.hpp"
#include "core/config.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/craft_data_container.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/activity_records.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/screen_utils.hpp"
#include "inventory/craft/craft_resource_button.hpp"
#include "ui/widgets/small_buttons.hpp"
#include "work/board/drop_item_slot.hpp"

namespace Lumaville {

namespace {

bool IsKnownRecipe(const std::string& itemId) {
  const std::shared_ptr<PlayerActivityInfo>& activities = PlayerData::Activities();
  return activities && activities->IsCraftUnlocked(itemId);
}

}  // namespace

// ---- CraftSlot

void CraftSlot::SetItemImage(const std::string& itemId, const std::function<void()>& onFinish) {
  itemId_ = itemId;
  if (auto* text = iconText.Get()) {
    text->gameObject()->SetActive(true);
    text->SetText(itemId);
  }
  if (onFinish) onFinish();
}

void CraftSlot::ClearSlot() {
  if (auto* text = iconText.Get()) {
    text->SetText("");
    text->gameObject()->SetActive(false);
  }
}

// ---- CraftTable

void CraftTable::Init(std::function<void(const RawItemData&)> onClearSlot, std::function<bool()> onDropItemOnSlot) {
  onClearSlot_ = std::move(onClearSlot);
  onDropItemOnSlot_ = std::move(onDropItemOnSlot);
  for (std::size_t i = 0; i < craftSlots.size(); ++i) {
    CraftSlot& slot = craftSlots[i];
    if (DropItemSlot* drop = slot.dropItemSlot.Get()) {
      drop->Initialize(static_cast<std::int32_t>(i), [this](std::int32_t index) { OnDropItem(index); });
    }
    if (auto* button = slot.button.Get()) {
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this, i] { ClearSlot(craftSlots[i]); });
    }
  }
}

bool CraftTable::TryAddItemToCraftTable(const RawItemData& raw) {
  for (CraftSlot& slot : craftSlots) {
    if (!slot.IsEmpty()) continue;
    slot.SetItemImage(raw.itemId, nullptr);
    slot.SetIsEmpty(false);
    return true;
  }
  return false;
}

void CraftTable::OnDropItem(std::int32_t index) {
  if (!onDropItemOnSlot_ || !onDropItemOnSlot_()) return;
  SetGraphicToSlot(index);
}

void CraftTable::SetGraphicToSlot(std::int32_t slotIndex) {
  if (!currentDragItemId_ || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= craftSlots.size()) return;
  CraftSlot& slot = craftSlots[static_cast<std::size_t>(slotIndex)];
  if (!slot.IsEmpty()) ClearSlot(slot);
  slot.SetItemImage(*currentDragItemId_, nullptr);
  slot.SetIsEmpty(false);
}

void CraftTable::ClearSlot(CraftSlot& slot) {
  if (slot.IsEmpty()) return;
  slot.ClearSlot();
  const std::shared_ptr<const RawItemData> raw = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(slot.ItemId());
  slot.SetIsEmpty(true);
  if (raw && onClearSlot_) onClearSlot_(*raw);
}

void CraftTable::ClearAllSlot() {
  for (auto slot = craftSlots.rbegin(); slot != craftSlots.rend(); ++slot) {
    if (slot->IsEmpty()) continue;
    slot->ClearSlot();
    slot->SetIsEmpty(true);
  }
}

std::vector<std::string> CraftTable::SlotItemIds() const {
  std::vector<std::string> ids;
  for (const CraftSlot& slot : craftSlots) {
    if (!slot.IsEmpty()) ids.push_back(slot.ItemId());
  }
  return ids;
}

// ---- CraftResultSlot

std::string CraftResultSlot::RateText(float successRate, float addition) {
  const float rate = addition == 0.0f ? successRate : std::clamp(successRate + addition, 0.0f, 1.0f);
  return lv::Format("{0:N2}%", rate * 100.0f);
}

lv::engine::Color CraftResultSlot::RateColor(float addition) {
  return addition == 0.0f ? lv::engine::Color(1, 1, 1, 1) : lv::engine::Color(0, 1, 0, 1);
}

void CraftResultSlot::ApplyData(std::shared_ptr<const CraftData> craftData, std::function<void(const CraftData&)> onSelect,
                                float additionSuccessRate, const std::function<void()>& onFinishCustomizeIcon) {
  DeSelect();
  data_ = std::move(craftData);
  onSelect_ = std::move(onSelect);
  if (!data_) return;
  const bool known = IsKnownRecipe(data_->itemId);
  if (auto* text = nameText.Get()) text->SetText(known ? LocalizationSystem::GetItemName(data_->itemId) : "??????");
  SetSuccessRate(additionSuccessRate);
  SetItemImage(data_->itemId, onFinishCustomizeIcon);
  SetIsKnowCraftItem(known);
  if (auto* tap = button.Get()) {
    tap->onClick.RemoveAllListeners();
    tap->onClick.AddListener([this] { Select(); });
  }
}

void CraftResultSlot::Select() {
  if (data_ && onSelect_) onSelect_(*data_);
  if (auto* frame = selectGraphicObject.Get()) frame->SetActive(true);
}

void CraftResultSlot::DeSelect() {
  if (auto* frame = selectGraphicObject.Get()) frame->SetActive(false);
}

bool CraftResultSlot::IsSelected() const {
  const lv::engine::GameObject* frame = selectGraphicObject.Get();
  return frame != nullptr && frame->activeSelf();
}

void CraftResultSlot::SetSuccessRate(float additionSuccessRate) {
  auto* text = successRateText.Get();
  if (text == nullptr || !data_) return;
  text->SetText(RateText(data_->successRate, additionSuccessRate));
  text->SetColor(RateColor(additionSuccessRate));
}

void CraftResultSlot::SetIsKnowCraftItem(bool isKnow) {
  SetIconTint(isKnow ? lv::engine::Color(1, 1, 1, 1) : lv::engine::Color(0, 0, 0, 1));
  if (auto* text = iconText.Get()) text->SetColor(IconTint());
}

// ---- CraftResult

void CraftResult::Init(std::function<void(const CraftData&)> onSelectCraftSlot) {
  onSelectCraftSlot_ = std::move(onSelectCraftSlot);
  craftConditionDict_.clear();
  const auto recipes = GameDatabase::Instance().CraftDataContainer().GetCraftData();
  if (!recipes) return;
  const Gender own = PlayerData::Info();
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  for (const auto& [itemId, recipe] : *recipes) {
    if (recipe.resources.empty()) continue;
    if (!PlayerData::IsDeveloper()) {
      const std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(itemId);
      if (raw && raw->masterItem.gender != Gender::all && raw->masterItem.gender != own) continue;
    }
    std::map<std::string, std::int32_t> needs;
    for (const BaseReward& resource : recipe.resources) needs[resource.itemId] += static_cast<std::int32_t>(resource.amount);
    craftConditionDict_.emplace_back(std::shared_ptr<const CraftData>(recipes, &recipe), std::move(needs));
  }
}

bool CraftResult::Matches(const std::map<std::string, std::int32_t>& needs, const std::map<std::string, std::int32_t>& table) {
  if (table.size() < needs.size()) return false;
  for (const auto& [itemId, need] : needs) {
    const auto held = table.find(itemId);
    if (held == table.end() || held->second < need) return false;
  }
  return true;
}

void CraftResult::UpdateCraftResultSlot(const std::vector<std::string>& currentCraftTableItems) {
  std::map<std::string, std::int32_t> table;
  for (const std::string& itemId : currentCraftTableItems) ++table[itemId];
  std::vector<std::shared_ptr<const CraftData>> listed;
  for (const auto& [recipe, needs] : craftConditionDict_) {
    if (!Matches(needs, table)) continue;
    if (IsKnownRecipe(recipe->itemId) || ShopExtensions::IsItemAvailableByDate(*recipe)) listed.push_back(recipe);
  }
  if (listed.empty()) {
    HideSelectCraftImage();
    return;
  }
  SpawnPossibleResultSlot(listed);
}

void CraftResult::SpawnPossibleResultSlot(const std::vector<std::shared_ptr<const CraftData>>& recipes) {
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    auto slot = std::make_unique<CraftResultSlot>();
    if (lv::engine::Transform* at = craftResultSlotContainer.Get()) {
      lv::engine::GameObject* root = setting_page::MakePage(std::string(CraftSlotPoolName) + std::to_string(i), at);
      root->SetActive(true);
      slot->root = root;
      slot->button = setting_page::MakeButton("Select", root->transform());
      slot->iconText = setting_page::MakeText("Icon", root->transform());
      slot->nameText = setting_page::MakeText("Name", root->transform());
      slot->successRateText = setting_page::MakeText("Rate", root->transform());
      lv::engine::GameObject* frame = lv::engine::GameObject::Create("Selected", root->transform());
      frame->SetActive(false);
      slot->selectGraphicObject = frame;
    }
    CraftResultSlot* raw = slot.get();
    slots_.push_back(std::move(slot));
    std::function<void()> onLastIcon;
    if (i + 1 == recipes.size()) {
      // The first listed recipe is selected once the last icon is in place.
      onLastIcon = [this] {
        if (!slots_.empty()) slots_.front()->Select();
      };
    }
    raw->ApplyData(recipes[i], [this](const CraftData& data) { OnSelectCraftResultSlot(data); }, additionSuccessRate_, onLastIcon);
  }
}

void CraftResult::OnSelectCraftResultSlot(const CraftData& data) {
  if (onSelectCraftSlot_) onSelectCraftSlot_(data);
  if (!selectedCraftItemId_.empty()) {
    if (selectedCraftItemId_ == data.itemId) return;
    for (const auto& slot : slots_) {
      if (slot->Data() && slot->Data()->itemId == selectedCraftItemId_) slot->DeSelect();
    }
  }
  UpdateSelectItemImage(data.itemId);
}

void CraftResult::UpdateSelectItemImage(const std::string& itemId) {
  if (auto* picture = selectItemObject.Get()) picture->SetActive(true);
  selectedCraftItemId_ = itemId;
  pictureTint_ = lv::engine::Color(0, 0, 0, 1);  // always a silhouette until the craft succeeds
  if (auto* text = selectItemText.Get()) {
    text->SetText(itemId);
    text->SetColor(pictureTint_);
  }
}

void CraftResult::ClearResultList() {
  selectedCraftItemId_.clear();
  for (const auto& slot : slots_) {
    if (lv::engine::GameObject* root = slot->root.Get()) lv::engine::Object::Destroy(root);
  }
  slots_.clear();
}

void CraftResult::OnUpdateCraftTableValueChange(const std::vector<std::string>& items) {
  ClearResultList();
  UpdateCraftResultSlot(items);
}

void CraftResult::SetAdditionSuccessRate(float value) {
  additionSuccessRate_ = value;
  for (const auto& slot : slots_) slot->SetSuccessRate(value);
}

void CraftResult::ShowResult() {
  pictureTint_ = lv::engine::Color(1, 1, 1, 1);
  if (auto* text = selectItemText.Get()) text->SetColor(pictureTint_);
}

void CraftResult::HideSelectCraftImage() {
  if (!IsPictureShown()) return;
  selectedCraftItemId_.clear();
  if (auto* picture = selectItemObject.Get()) picture->SetActive(false);
}

bool CraftResult::IsPictureShown() const {
  const lv::engine::GameObject* picture = selectItemObject.Get();
  return picture != nullptr && picture->activeSelf();
}

// ---- CraftResource

void CraftResource::Init(std::function<void(const CraftItemButtonData&)> onSelectCraftResourceItem,
                         std::function<void(std::optional<std::string>)> updateDragItem) {
  onSelect_ = std::move(onSelectCraftResourceItem);
  updateDragItem_ = std::move(updateDragItem);
  if (ButtonDragDrop* floating = floatingCraftItem.Get()) {
    floating->SetActionOnEndDrag([this] { OnEndDragItem(); });
    floating->gameObject()->SetActive(false);
  }
  GetDataAndRefreshScroll();
  InitMenuButtons();
}

void CraftResource::InitMenuButtons() {
  // The i-th tab shows the i-th listed category: the materials.
  const std::array<ItemCategory, 1> categories{ItemCategory::material};
  for (std::size_t i = 0; i < craftMenuButtons.size(); ++i) {
    CraftMenuButton* tab = craftMenuButtons[i].Get();
    if (tab == nullptr) continue;
    if (i >= categories.size()) {
      tab->Hide();
      continue;
    }
    if (tab->button) tab->button->onClick.RemoveAllListeners();
    tab->Init(
        [this](MenuButton* pressed) {
          for (const auto& other : craftMenuButtons) {
            if (other && other.Get() != pressed) other->Deselect();
          }
          pressed->Select();
          RefreshItemScroll();
        },
        categories[i]);
    if (i == 0) {
      tab->Select();
    } else {
      tab->Deselect();
    }
  }
}

// ---- CraftItemPicker

const std::vector<std::string>& CraftItemPicker::setToFirstItem() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> made;
    auto range = [&made](int from, int to) {
      for (int number = from; number <= to; ++number) {
        std::string digits = std::to_string(number);
        made.push_back("mat" + std::string(5 - digits.size(), '0') + digits + "__");
      }
    };
    range(376, 392);
    range(402, 408);
    return made;
  }();
  return ids;
}

bool CraftItemPicker::CraftResourceComparer::operator()(const CraftItemButtonData& x, const CraftItemButtonData& y) const {
  if (x.IsFavorite != y.IsFavorite) return x.IsFavorite;
  const std::vector<std::string>& first = setToFirstItem();
  const bool xFirst = std::find(first.begin(), first.end(), x.ItemId) != first.end();
  const bool yFirst = std::find(first.begin(), first.end(), y.ItemId) != first.end();
  if (xFirst != yFirst) return xFirst;
  return x.ItemId < y.ItemId;
}

// ---- CraftResource

void CraftResource::GetMaterialData() {
  items_.clear();
  tmpItemInstance_.clear();
  for (const std::shared_ptr<ItemInstance>& owned : PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::material)) {
    if (!owned) continue;
    const std::shared_ptr<const RawItemData> raw = owned->RawItemData();
    if (!raw || raw->masterItem.tier < CraftItemTier) continue;
    CraftItemButtonData data;
    data.ItemId = owned->ItemId;
    data.Amount = owned->amount;
    data.RentEndAt = owned->rentEndAt;
    data.IsLocked = owned->isLocked;
    data.IsFavorite = owned->isFavorite;
    data.RawItemData = raw;
    items_.push_back(std::move(data));
  }
  FilterAndSort();
}

void CraftResource::FilterAndSort() {
  const lv::DateTimeOffset now = TimeUtils::Now();
  std::vector<CraftItemButtonData> kept;
  kept.reserve(items_.size());
  for (CraftItemButtonData& data : items_) {
    // A dead entry (no units, and no rent or an ended one) leaves the list.
    if (data.Amount == 0 && (data.RentEndAt == lv::DateTimeOffset() || data.RentEndAt <= now)) continue;
    const CategoryData category = data.RawItemData ? data.RawItemData->CategoryData() : CategoryData();
    if (!category.bag || !category.bag->tradable) continue;
    kept.push_back(std::move(data));
  }
  std::stable_sort(kept.begin(), kept.end(), CraftItemPicker::CraftResourceComparer{});
  items_ = std::move(kept);
}

void CraftResource::GetDataAndRefreshScroll() {
  GetMaterialData();
  RefreshItemScroll();
}

void CraftResource::RefreshItemScroll() {
  FilterAndSort();
  lv::engine::Transform* at = itemContainer.Get();
  if (at == nullptr) return;
  // The old cells leave at once (their removal waits for the frame's end).
  for (int i = at->childCount() - 1; i >= 0; --i) {
    lv::engine::GameObject* old = at->GetChild(i)->gameObject();
    old->SetActive(false);
    lv::engine::Object::Destroy(old);
  }
  for (const CraftItemButtonData& data : items_) {
    lv::engine::ui::Button* button = setting_page::MakeButton(data.ItemId, at);
    auto* cell = button->gameObject()->AddComponent<CraftResourceButton>();
    cell->button = button;
    cell->nameText = setting_page::MakeText("Name", button->transform());
    cell->amountText = setting_page::MakeText("Amount", button->transform());
    cell->InitInfiniteScrollView(
        data, onSelect_,
        [this](const std::string& itemId, lv::engine::ui::PointerEventData& eventData) { OnDragItem(itemId, eventData); },
        [this] { OnEndDragItem(); });
  }
}

CraftResourceButton* CraftResource::Cell(const std::string& itemId) const {
  lv::engine::Transform* at = itemContainer.Get();
  if (at == nullptr) return nullptr;
  for (int i = 0; i < at->childCount(); ++i) {
    auto* cell = at->GetChild(i)->gameObject()->GetComponent<CraftResourceButton>();
    if (cell != nullptr && cell->gameObject()->activeSelf() && cell->ItemButtonData().ItemId == itemId) return cell;
  }
  return nullptr;
}

const CraftItemButtonData* CraftResource::Find(const std::string& itemId) const {
  for (const CraftItemButtonData& data : items_) {
    if (data.ItemId == itemId) return &data;
  }
  return nullptr;
}

bool CraftResource::Tap(const std::string& itemId) {
  const CraftItemButtonData* data = Find(itemId);
  if (data == nullptr || !onSelect_) return false;
  if (CraftResourceButton* cell = Cell(itemId); cell != nullptr && cell->button) {
    cell->button->onClick.Invoke();
    return true;
  }
  const CraftItemButtonData copy = *data;
  onSelect_(copy);
  return true;
}

void CraftResource::RemoveResource(const std::string& itemId) {
  for (auto data = items_.begin(); data != items_.end(); ++data) {
    if (data->ItemId != itemId) continue;
    --data->Amount;
    if (data->Amount <= 0) {
      data->Amount = 0;
      tmpItemInstance_[itemId] = *data;
      items_.erase(data);
    }
    RefreshItemScroll();
    return;
  }
}

void CraftResource::ReturnResource(const std::string& itemId) {
  for (CraftItemButtonData& data : items_) {
    if (data.ItemId != itemId) continue;
    ++data.Amount;
    RefreshItemScroll();
    return;
  }
  const auto parked = tmpItemInstance_.find(itemId);
  if (parked == tmpItemInstance_.end()) return;
  CraftItemButtonData back = parked->second;
  tmpItemInstance_.erase(parked);
  back.Amount = 1;
  items_.push_back(std::move(back));
  RefreshItemScroll();
}

void CraftResource::OnDragItem(const std::string& itemId, lv::engine::ui::PointerEventData& eventData) {
  ButtonDragDrop* floating = floatingCraftItem.Get();
  if (floating == nullptr) return;
  // The copy's cell: the item only, no entry and no callbacks, so it takes no tap.
  if (CraftResourceButton* shown = craftResourceButton.Get()) {
    CraftItemButtonData copy;
    copy.ItemId = itemId;
    copy.RawItemData = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId);
    shown->InitInfiniteScrollView(copy, nullptr, nullptr, nullptr);
  }
  lv::engine::Vector2 point;
  if (!ScreenUtils::TryGetLocalPointPosition(eventData, floating->CanvasRectTransform(), point)) return;
  if (updateDragItem_) updateDragItem_(itemId);
  floating->transform()->SetLocalPosition({point.x, point.y, 0});
  floating->gameObject()->SetActive(true);
  eventData.pointerDrag = floating->gameObject();
}

void CraftResource::OnEndDragItem() {
  if (updateDragItem_) updateDragItem_(std::nullopt);
  if (ButtonDragDrop* floating = floatingCraftItem.Get()) floating->gameObject()->SetActive(false);
}

bool CraftResource::IsFloatingShown() const {
  const ButtonDragDrop* floating = floatingCraftItem.Get();
  return floating != nullptr && floating->gameObject()->activeSelf();
}

// ---- CraftCurrencyController

float CraftCurrencyController::AdditionOf(bool star, bool candy, std::int64_t ownedCandy, float ratePerCandy) {
  float addition = star ? 1.0f : 0.0f;
  if (candy) addition += ratePerCandy * static_cast<float>(std::clamp<std::int64_t>(ownedCandy, 0, maxCandy));
  return addition;
}

void CraftCurrencyController::Init(CraftResult* craftResult) {
  craftResult_ = craftResult;
  if (auto* button = starButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnSelectStar(); });
  }
  if (auto* button = candyButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnSelectCandy(); });
  }
  if (auto* button = moonShardToggle.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnToggleMoonShard(); });
  }
  UpdateData();
}

std::string CraftCurrencyController::MoonShardText() const { return moonShardText_; }

void CraftCurrencyController::UpdateData() {
  const Wallet& wallet = PlayerHub::Wallet();
  const std::int64_t stardust = wallet.Stardust();
  lastCandy_ = wallet.Candy();
  const std::int32_t cost = Config::StardustCost();
  // Without a price the gauge is full: the boost costs nothing.
  starFill_ = cost > 0 ? std::clamp(static_cast<float>(stardust) / static_cast<float>(cost), 0.0f, 1.0f) : 1.0f;
  candyFill_ = std::clamp(static_cast<float>(lastCandy_) / static_cast<float>(maxCandy), 0.0f, 1.0f);
  starInteractable_ = stardust >= cost;
  candyInteractable_ = lastCandy_ != 0;
  if (auto* button = starButton.Get()) button->SetInteractable(starInteractable_);
  if (auto* button = candyButton.Get()) button->SetInteractable(candyInteractable_);
  isStarCandy_ = false;
  isStarSelect_ = false;
  ClearMoonShardToggle();
  SetAdditionRate();
}

void CraftCurrencyController::OnSelectStar() {
  if (!starInteractable_) return;
  isStarSelect_ = !isStarSelect_;
  SetAdditionRate();
}

void CraftCurrencyController::OnSelectCandy() {
  if (!candyInteractable_) return;
  isStarCandy_ = !isStarCandy_;
  SetAdditionRate();
}

void CraftCurrencyController::SetAdditionRate() {
  addition_ = AdditionOf(isStarSelect_, isStarCandy_, lastCandy_, Config::RatePerCandy());
  if (craftResult_ != nullptr) craftResult_->SetAdditionSuccessRate(addition_);
}

void CraftCurrencyController::SetMoonShard(std::int32_t tier) {
  const std::int64_t price = static_cast<std::int64_t>(tier) * Config::MoonshardCostPerTier();
  const std::int64_t owned = PlayerHub::Wallet().Moonshard();
  moonShardText_ = lv::Format("{0}/{1}", LongExtension::ToCurrencyFormat(owned), price);
  if (auto* text = moonShardText.Get()) text->SetText(moonShardText_);
  moonShardInteractable_ = owned >= price;
  if (auto* button = moonShardToggle.Get()) button->SetInteractable(moonShardInteractable_);
}

void CraftCurrencyController::ClearMoonShardToggle() {
  moonShardText_ = LongExtension::ToCurrencyFormat(PlayerHub::Wallet().Moonshard()) + "/0";
  if (auto* text = moonShardText.Get()) text->SetText(moonShardText_);
  moonShardInteractable_ = false;
  moonShardOn_ = false;
  if (auto* button = moonShardToggle.Get()) button->SetInteractable(false);
}

void CraftCurrencyController::OnToggleMoonShard() {
  if (!moonShardInteractable_) return;
  moonShardOn_ = !moonShardOn_;
}


// ---- CraftResourceButton

CraftResourceButton::CraftResourceButton(const CraftResourceButton& other)
    : Cloneable(other),
      button(other.button),
      nameText(other.nameText),
      amountText(other.amountText),
      lockImage(other.lockImage),
      favoriteImage(other.favoriteImage),
      statustext(other.statustext) {}

CraftResourceButton::~CraftResourceButton() { StopHold(); }

void CraftResourceButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  button = remap(button);
  nameText = remap(nameText);
  amountText = remap(amountText);
  for (lv::engine::Ref<lv::engine::GameObject>* mark : {&lockImage, &favoriteImage, &statustext}) {
    *mark = lv::engine::Ref<lv::engine::GameObject>(mark->Get() ? remap.Map(mark->Get()) : nullptr);
  }
}

std::string CraftResourceButton::AmountText(const CraftItemButtonData& data) { return std::to_string(data.Amount); }

void CraftResourceButton::InitInfiniteScrollView(const CraftItemButtonData& data,
                                                 std::function<void(const CraftItemButtonData&)> onSelect,
                                                 DragCard onDragCard, std::function<void()> onEndDragCard) {
  StopHold();
  itemButtonData_ = data;
  onSelect_ = std::move(onSelect);
  onDragCard_ = std::move(onDragCard);
  onEndDragCard_ = std::move(onEndDragCard);
  if (!itemButtonData_.RawItemData) return;
  InitButton();
}

void CraftResourceButton::InitButton() {
  SetItemDetail();
  lv::engine::ui::Button* b = button.Get();
  if (b == nullptr) return;
  b->onClick.RemoveAllListeners();
  if (!onSelect_) {
    b->SetInteractable(false);
    return;
  }
  b->SetInteractable(true);
  const lv::engine::Ref<CraftResourceButton> self(this);
  b->onClick.AddListener([self] {
    if (self) self->Select();
  });
}

void CraftResourceButton::SetItemDetail() {
  const CraftItemButtonData& data = itemButtonData_;
  if (auto* amount = amountText.Get()) amount->SetText(AmountText(data));
  if (auto* mark = statustext.Get()) mark->SetActive(data.IsEquip);
  if (auto* mark = lockImage.Get()) mark->SetActive(data.IsLocked);
  if (auto* mark = favoriteImage.Get()) mark->SetActive(data.IsFavorite);
  if (auto* name = nameText.Get()) {
    name->SetText(data.RawItemData ? LocalizationSystem::GetItemName(data.ItemId) : std::string());
  }
}

void CraftResourceButton::Select() {
  if (onSelect_) onSelect_(itemButtonData_);
}

bool CraftResourceButton::IsHolding() const { return tmpRoutine_ && tmpRoutine_->IsActive(); }

void CraftResourceButton::OnPointerDown(lv::engine::ui::PointerEventData& eventData) {
  isDragable_ = false;
  mouseDownPosition_ = eventData.position;
  StopHold();
  pressEvent_ = &eventData;
  const lv::engine::Ref<CraftResourceButton> self(this);
  tmpRoutine_ = lv::engine::Tweens::DelayedCall(
      HoldSeconds,
      [self] {
        if (self) self->OnHoldFinish();
      },
      false);
  tmpRoutine_->SetTarget(this);
}

void CraftResourceButton::OnHoldFinish() {
  lv::engine::ui::PointerEventData* pressed = std::exchange(pressEvent_, nullptr);
  if (pressed == nullptr) return;
  isDragable_ = true;
  if (onDragCard_) onDragCard_(itemButtonData_.ItemId, *pressed);
}

void CraftResourceButton::OnPointerUp(lv::engine::ui::PointerEventData& eventData) {
  const bool moved = (eventData.position - mouseDownPosition_).sqrMagnitude() >= MovedSquared;
  pressEvent_ = nullptr;
  // A lifted copy that is being dragged ends with its own drop.
  if (moved && isDragable_) return;
  StopHold();
  if (onEndDragCard_) onEndDragCard_();
}

void CraftResourceButton::StopHold() {
  if (tmpRoutine_) tmpRoutine_->Kill();
  tmpRoutine_.reset();
  pressEvent_ = nullptr;
}

// ---- CraftMenuButton

void CraftMenuButton::Init(std::function<void(MenuButton*)> onClick, ItemCategory itemCategory) {
  category = itemCategory;
  SetClickListener(std::move(onClick));
  Show();
}

void CraftMenuButton::Select() {
  isSelect = true;
  if (buttonImage) buttonImage->SetColor(InGameColor::InGameColorConst::Active());
  if (iconImage) iconImage->SetColor(InGameColor::InGameColorConst::InActive());
}

void CraftMenuButton::Deselect() {
  isSelect = false;
  if (buttonImage) buttonImage->SetColor(InGameColor::InGameColorConst::InActive());
  if (iconImage) iconImage->SetColor(InGameColor::InGameColorConst::Active());
}

void CraftMenuButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  MenuButton::RemapReferences(remap);
  iconImage = remap(iconImage);
}

}  // namespace Lumaville
