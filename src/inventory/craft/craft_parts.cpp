/*
 * Runs the slots, recipe matching and boosts behind the crafting screen. Each table slot holds one
 * unit, and the ids of the filled slots are counted and compared with the recipe needs gathered
 * once at Init. Recipes that pass become freshly built result slots, the first of which is
 * selected at once, and a selection goes through the result list to the panel's callback and then
 * to the large picture. The boost controller reads the wallet, turns the star and candy choices
 * into one rate addition and pushes it into the result list, so its Init needs the list it will
 * update. Listeners capture raw this pointers, so these objects must stay at their address once
 * initialized.
 */
#include "inventory/craft/craft_parts.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/format.hpp"
#include "content/item_icon_name.hpp"
#include "core/config.hpp"
#include "core/extensions.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/craft_data_container.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "inventory/inventory_town.hpp"
#include "localization/localization_system.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "work/board/drop_item_slot.hpp"

namespace Lumaville {

namespace {

// A result's place in the result row: its tile, its name and rate under it.
constexpr float kResultTile = 110;
constexpr float kResultWidth = 150;
// The 64 under the tile holds the name line, 28 high at offset 4, and the rate line, 26 high at
// offset 34, which ends at 60. Changing those offsets means changing this sum too.
constexpr float kResultHeight = kResultTile + 64;

// Without activity records every recipe counts as unknown, so it shows as a silhouette and is
// listed only while its date allows.
bool IsKnownRecipe(const std::string& itemId) {
  const std::shared_ptr<PlayerActivityInfo>& activities = PlayerData::Activities();
  return activities && activities->IsCraftUnlocked(itemId);
}

}  // namespace

// ---- CraftSlot

void CraftSlot::BuildFace(lv::engine::GameObject* cell, float size, bool named) {
  namespace ui = lv::engine::ui;
  lv::engine::Transform* at = cell->transform();
  button = setting_page::MakeButton("Take", at);
  setting_page::Fill(button->GetComponent<lv::engine::RectTransform>());
  button->GetComponent<ui::Image>()->SetColor({0.22f, 0.27f, 0.38f, 1});
  if (named) {
    lv::engine::GameObject* plus = setting_page::MakePage("Empty", button->transform());
    plus->SetActive(true);
    setting_page::Place(plus->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 0}, {size * 0.4f, size * 0.4f});
    auto* mark = plus->AddComponent<ui::Image>();
    mark->SetSprite("Add");
    // The mark and the icon lie on top of the button, so they must not take the tap meant for it.
    mark->SetRaycastTarget(false);
    emptyMark = plus;
  }
  lv::engine::GameObject* icon = setting_page::MakePage("ItemIcon", button->transform());
  setting_page::Place(icon->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, named ? size * 0.1f : 0},
                      {size * 0.6f, size * 0.6f});
  iconImage = icon->AddComponent<ui::Image>();
  iconImage->SetRaycastTarget(false);
  icon->SetActive(false);
  if (named) {
    iconText = setting_page::MakeText("Name", button->transform());
    setting_page::Place(iconText->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {0, 4}, {size - 8, 28});
    iconText->SetFontSize(18);
    iconText->SetAlignment(ui::TextAnchor::MiddleCenter);
    iconText->gameObject()->SetActive(false);
  }
}

// Changes only the stored id and the visuals; marking the slot as filled is left to the caller
// through SetIsEmpty. onFinish runs before this method returns, so whatever it touches must be
// ready before the call.
void CraftSlot::SetItemImage(const std::string& itemId, const std::function<void()>& onFinish) {
  itemId_ = itemId;
  if (auto* icon = iconImage.Get()) {
    icon->SetSprite(ItemIconName(itemId));
    icon->SetColor(tint_);
    icon->gameObject()->SetActive(true);
  }
  if (auto* text = iconText.Get()) {
    text->gameObject()->SetActive(true);
    text->SetText(LocalizationSystem::GetItemName(itemId));
  }
  if (auto* plus = emptyMark.Get()) plus->SetActive(false);
  if (onFinish) onFinish();
}

// Resets the visuals only. The item id and the empty flag stay as they were, and
// CraftTable::ClearSlot relies on that to look up the item afterwards.
void CraftSlot::ClearSlot() {
  if (auto* icon = iconImage.Get()) {
    icon->SetSprite("");
    icon->gameObject()->SetActive(false);
  }
  if (auto* text = iconText.Get()) {
    text->SetText("");
    text->gameObject()->SetActive(false);
  }
  if (auto* plus = emptyMark.Get()) plus->SetActive(true);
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
      // Removing the old listeners first keeps a repeated Init from returning one unit twice on a
      // single tap.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this, i] { ClearSlot(craftSlots[i]); });
    }
  }
}

// Fills the first empty slot in slot order and returns false when the table is full. No callback
// is raised, so the caller has to take the unit off the material list and refresh the results.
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
  // The handler decides first; when it refuses, or none is set, the table stays untouched.
  if (!onDropItemOnSlot_ || !onDropItemOnSlot_()) return;
  SetGraphicToSlot(index);
}

void CraftTable::SetGraphicToSlot(std::int32_t slotIndex) {
  if (!currentDragItemId_ || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= craftSlots.size()) return;
  CraftSlot& slot = craftSlots[static_cast<std::size_t>(slotIndex)];
  // An occupied slot gives its old unit back through onClearSlot_ before the dragged item takes
  // its place.
  if (!slot.IsEmpty()) ClearSlot(slot);
  slot.SetItemImage(*currentDragItemId_, nullptr);
  slot.SetIsEmpty(false);
}

// Clearing an empty slot does nothing, so repeated taps return a unit only once.
void CraftTable::ClearSlot(CraftSlot& slot) {
  if (slot.IsEmpty()) return;
  slot.ClearSlot();
  const std::shared_ptr<const RawItemData> raw =
      InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(slot.ItemId());
  // The flag is set before the callback, so a handler that reads SlotItemIds no longer finds this
  // unit on the table. An id without item data still empties the slot, but raises no callback.
  slot.SetIsEmpty(true);
  if (raw && onClearSlot_) onClearSlot_(*raw);
}

// Unlike ClearSlot, this raises no callback, so no units go back to the material list from here.
void CraftTable::ClearAllSlot() {
  for (auto slot = craftSlots.rbegin(); slot != craftSlots.rend(); ++slot) {
    if (slot->IsEmpty()) continue;
    slot->ClearSlot();
    slot->SetIsEmpty(true);
  }
}

// One entry per filled slot, in slot order with duplicates kept, because UpdateCraftResultSlot
// counts the repeats as amounts.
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
  // The frame goes off before anything else, because the finish callback given to SetItemImage
  // below may select this very slot.
  DeSelect();
  data_ = std::move(craftData);
  onSelect_ = std::move(onSelect);
  if (!data_) return;
  const bool known = IsKnownRecipe(data_->itemId);
  if (auto* text = nameText.Get()) text->SetText(known ? LocalizationSystem::GetItemName(data_->itemId) : "??????");
  SetSuccessRate(additionSuccessRate);
  SetItemImage(data_->itemId, onFinishCustomizeIcon);
  // Comes after SetItemImage, which paints the icon with the tint held so far; this call repaints
  // it white for a known recipe or black for an unknown one.
  SetIsKnowCraftItem(known);
  if (auto* tap = button.Get()) {
    tap->onClick.RemoveAllListeners();
    tap->onClick.AddListener([this] { Select(); });
  }
}

void CraftResultSlot::Select() {
  // The callback runs before the frame goes on, since it takes the frame off the previously
  // selected slot. Tapping the selected slot again leaves its frame on.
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
  if (auto* icon = iconImage.Get()) icon->SetColor(IconTint());
}

// ---- CraftResult

void CraftResult::Init(std::function<void(const CraftData&)> onSelectCraftSlot) {
  onSelectCraftSlot_ = std::move(onSelectCraftSlot);
  craftConditionDict_.clear();
  const auto recipes = InventoryTown::Database().CraftDataContainer().GetCraftData();
  if (!recipes) return;
  const Gender own = PlayerData::Info();
  ItemDataContainer& items = InventoryTown::Database().ItemDataContainer();
  for (const auto& [itemId, recipe] : *recipes) {
    if (recipe.resources.empty()) continue;
    if (!PlayerData::IsDeveloper()) {
      const std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(itemId);
      if (raw && raw->masterItem.gender != Gender::all && raw->masterItem.gender != own) continue;
    }
    std::map<std::string, std::int32_t> needs;
    // Amounts of a resource listed more than once are added up: two entries of 1 and 2 for one
    // item become a need of 3.
    for (const BaseReward& resource : recipe.resources) needs[resource.itemId] += static_cast<std::int32_t>(resource.amount);
    // The pointer refers to a single recipe but shares ownership of the whole recipe map, so the
    // recipe stays valid as long as this list holds it.
    craftConditionDict_.emplace_back(std::shared_ptr<const CraftData>(recipes, &recipe), std::move(needs));
  }
}

// The table has to cover the needs, and extra materials do not rule a recipe out. Needs of A 2 and
// B 1 are met by A 2, B 1 and C 1, but not by A 3, which holds fewer kinds than needed and fails
// the size test.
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
    // A matching recipe that is neither known nor on offer today is dropped, so nothing on the
    // screen hints at it.
    if (IsKnownRecipe(recipe->itemId) || ShopExtensions::IsItemAvailableByDate(*recipe)) listed.push_back(recipe);
  }
  if (listed.empty()) {
    HideSelectCraftImage();
    return;
  }
  SpawnPossibleResultSlot(listed);
}

// Appends to slots_, so the old list must be cleared first, as OnUpdateCraftTableValueChange does.
// Without a container the slots get no visuals but still carry their data and can be selected.
void CraftResult::SpawnPossibleResultSlot(const std::vector<std::shared_ptr<const CraftData>>& recipes) {
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    auto slot = std::make_unique<CraftResultSlot>();
    if (lv::engine::Transform* at = craftResultSlotContainer.Get()) {
      lv::engine::GameObject* root = setting_page::MakePage(std::string(CraftSlotPoolName) + std::to_string(i), at);
      root->SetActive(true);
      slot->root = root;
      // A result: its icon on a tile, its name and success rate under it, a frame while chosen.
      setting_page::Place(root->GetComponent<lv::engine::RectTransform>(), {0, 1}, {0, 0}, {kResultWidth, kResultHeight});
      lv::engine::GameObject* tile = setting_page::MakePage("Tile", root->transform());
      tile->SetActive(true);
      setting_page::Place(tile->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, 0}, {kResultTile, kResultTile});
      slot->BuildFace(tile, kResultTile, false);
      slot->nameText = setting_page::MakeText("Name", root->transform());
      setting_page::Place(slot->nameText->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -kResultTile - 4},
                          {kResultWidth, 28});
      slot->nameText->SetFontSize(18);
      slot->nameText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
      slot->successRateText = setting_page::MakeText("Rate", root->transform());
      setting_page::Place(slot->successRateText->GetComponent<lv::engine::RectTransform>(), {0.5f, 1},
                          {0, -kResultTile - 34}, {kResultWidth, 26});
      slot->successRateText->SetFontSize(18);
      slot->successRateText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
      lv::engine::GameObject* frame = setting_page::MakePage("Selected", tile->transform());
      setting_page::Fill(frame->GetComponent<lv::engine::RectTransform>(), -4);
      auto* outline = frame->AddComponent<lv::engine::ui::Image>();
      outline->SetColor({1.0f, 0.8f, 0.25f, 0.45f});
      outline->SetRaycastTarget(false);
      // Moved ahead of the face button built earlier, so the frame lies behind the icon rather
      // than over it.
      frame->transform()->SetAsFirstSibling();
      frame->SetActive(false);
      slot->selectGraphicObject = frame;
    }
    CraftResultSlot* raw = slot.get();
    // The slot has to be in the list before ApplyData, because the last icon's callback selects
    // slots_.front(), and with a single recipe that is this slot. Holding slots by unique_ptr
    // keeps their addresses stable for the tap listeners while the vector grows.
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
    // Choosing the same item again still reaches the panel's callback above, but leaves the frames
    // and the picture alone.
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
  // Forgetting the selection lets the first slot of the next list count as a new choice. If the
  // same recipe headed that list, the repeat check would otherwise skip redrawing its picture.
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

// The value is kept as well as shown, so slots spawned later start with the boost already chosen.
void CraftResult::SetAdditionSuccessRate(float value) {
  additionSuccessRate_ = value;
  for (const auto& slot : slots_) slot->SetSuccessRate(value);
}

// Only the colour changes; the next newly selected recipe turns the picture black again.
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

// Reads the wallet again and drops every boost choice, so it also serves as the reset. The closing
// SetAdditionRate then sends an addition of 0 to the results, which returns their rates to plain
// white.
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
  // Uses the candy count from the last UpdateData, so a wallet change shows in the rate only after
  // another update.
  addition_ = AdditionOf(isStarSelect_, isStarCandy_, lastCandy_, Config::RatePerCandy());
  if (craftResult_ != nullptr) craftResult_->SetAdditionSuccessRate(addition_);
}

void CraftCurrencyController::SetMoonShard(std::int32_t tier) {
  // Widened before multiplying, so a high tier cannot overflow 32 bits. Tier 3 at 20 per tier
  // costs 60, and a player who owns 45 gets a disabled toggle.
  const std::int64_t price = static_cast<std::int64_t>(tier) * Config::MoonshardCostPerTier();
  const std::int64_t owned = PlayerHub::Wallet().Moonshard();
  moonShardText_ = lv::Format("{0}/{1}", LongExtension::ToCurrencyFormat(owned), price);
  if (auto* text = moonShardText.Get()) text->SetText(moonShardText_);
  moonShardInteractable_ = owned >= price;
  if (auto* button = moonShardToggle.Get()) button->SetInteractable(moonShardInteractable_);
}

// The state with no price set: the text ends in /0 and the toggle is off and locked until
// SetMoonShard supplies a tier.
void CraftCurrencyController::ClearMoonShardToggle() {
  moonShardText_ = LongExtension::ToCurrencyFormat(PlayerHub::Wallet().Moonshard()) + "/0";
  if (auto* text = moonShardText.Get()) text->SetText(moonShardText_);
  moonShardInteractable_ = false;
  moonShardOn_ = false;
  if (auto* button = moonShardToggle.Get()) button->SetInteractable(false);
}

// The moon shard does not enter the addition, so the displayed success rates stay as they are.
void CraftCurrencyController::OnToggleMoonShard() {
  if (!moonShardInteractable_) return;
  moonShardOn_ = !moonShardOn_;
}


}  // namespace Lumaville
