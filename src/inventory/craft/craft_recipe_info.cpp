/*
 * Judges a recipe's resources against what the player owns and shows the outcome as rows of
 * widgets. ApplyConditionData does the judging and returns plain data, CraftConditionNode copies
 * that data into its widgets, and CraftRecipeInfoNode builds one node per resource and combines
 * their verdicts. CraftItemInfo wraps this with a rate and a lock mark. BuildCraftInfo and
 * InitResources come before GenerateConditionNode, because the first supplies the container and
 * the second the resources. Nothing listens for inventory or wallet changes, so a new verdict
 * needs another GenerateConditionNode call.
 */
#include "inventory/craft/craft_recipe_info.hpp"

#include <exception>
#include <utility>

#include "base/format.hpp"
#include "core/enum_utils.hpp"
#include "core/extensions.hpp"
#include "protocol/item_enums.hpp"
#include "data/item_instance.hpp"
#include "data/reward_type.hpp"
#include "content/item_icon_name.hpp"
#include "content/sprite_loader.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/transform.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

CraftCondition ApplyConditionData(const BaseReward& resource, bool showConditionAmount) {
  CraftCondition line;
  line.itemId = resource.itemId;
  line.need = resource.amount;
  line.amountText = "x" + LongExtension::ToThousandSeparators(resource.amount);  // the initialisation's text
  const RewardType kind(resource.RewardClassType());
  if (kind == RewardType::Item) {
    // With no instance of the item, owned stays 0 and the line unlocked, so any positive need is
    // unmet.
    if (const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(resource.itemId)) {
      line.owned = owned->amount;
      line.isLocked = owned->isLocked;
    }
    line.name = LocalizationSystem::GetItemName(resource.itemId);
  } else if (kind == RewardType::Currency) {
    const std::optional<CurrencyType> currency = EnumFromName<CurrencyType>(resource.itemId, false);
    // This return comes before the pass test and the amount text, so isPassCondition and
    // isCurrency stay false and the "x" text remains even when owned amounts were asked for.
    if (!currency) return line;  // icon and default text only, never met
    line.owned = PlayerHub::Wallet().GetWalletByCurrency(*currency);
    line.name = LocalizationSystem::GetText(resource.itemId);
    line.isCurrency = true;
  }
  // The bound is inclusive: owning 5 of 5 passes, while a locked item fails even with 9 of 5.
  line.isPassCondition = !line.isLocked && line.owned >= line.need;
  if (showConditionAmount) {
    if (line.isCurrency) {
      line.amountText = LongExtension::ToShortCurrencyFormat(line.owned) + "/" + LongExtension::ToShortCurrencyFormat(line.need);
    } else {
      line.amountText = LongExtension::ToThousandSeparators(line.owned) + "/" + LongExtension::ToThousandSeparators(line.need);
    }
    line.amountColor = line.isPassCondition ? kConditionMetColor : kConditionUnmetColor;
  }
  return line;
}

namespace {

// The picture of a line's resource: the item's icon (its atlas address while the atlas is not
// loaded) or the currency's; empty when it has none.
std::string ResourceIconName(const CraftCondition& line, RewardType kind) {
  if (kind == RewardType::Item) return ItemIconName(line.itemId);
  // isCurrency is set only once the id has resolved to a CurrencyType, so an unresolved currency
  // never reaches the sprite loader.
  if (!line.isCurrency) return {};
  // A picture that fails to load costs the line only its icon; the exception is logged here and
  // the name, amount and verdict are still shown.
  try {
    const SpriteLoader::Sprite sprite = SpriteLoader::LoadCurrencyIcon(line.itemId);
    return sprite ? sprite->name() : std::string();
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning("The picture of the currency " + line.itemId + " was not read: " + error.what());
    return {};
  }
}

}  // namespace

// Every widget is optional and skipped when its reference is empty. isPassCondition is overwritten
// with this line's verdict, not combined with its earlier value, so the caller has to accumulate.
void CraftConditionNode::InitializeCraftResourceCondition(const BaseReward& resourceCondition, bool isEquipResource,
                                                          bool showConditionAmount, bool& isPassCondition) {
  condition_ = ApplyConditionData(resourceCondition, showConditionAmount);
  isPassCondition = condition_.isPassCondition;
  // False only for a currency whose id did not resolve: its name text and lock mark then keep
  // their previous state.
  if (condition_.isCurrency || RewardType(resourceCondition.RewardClassType()) != RewardType::Currency) {
    SetLockObject(condition_.isLocked);
    if (auto* text = nameText.Get()) text->SetText(condition_.name);
  }
  if (auto* mark = equipObject.Get()) mark->SetActive(isEquipResource);
  if (lv::engine::ui::Image* icon = iconImage.Get()) {
    const std::string name = ResourceIconName(condition_, RewardType(resourceCondition.RewardClassType()));
    icon->SetSprite(name);
    icon->gameObject()->SetActive(!name.empty());
  }
  if (auto* text = amountText.Get()) {
    text->SetText(condition_.amountText);
    // Without owned amounts no colour is set, and the text keeps the one it already had.
    if (condition_.amountColor) text->SetColor(*condition_.amountColor);
  }
}

void CraftConditionNode::SetLockObject(bool isLocked) {
  lv::engine::GameObject* mark = lockObject.Get();
  if (mark != nullptr && mark->activeSelf() != isLocked) mark->SetActive(isLocked);
}

// The old rows go first, so repeated calls replace the list instead of appending to it.
bool CraftRecipeInfoNode::GenerateConditionNode(bool showOwnAmount) {
  ClearConditionNode();
  bool canBeCrafted = true;
  for (const BaseReward& resource : craftResources_) CreateConditionNode(resource, showOwnAmount, canBeCrafted);
  return canBeCrafted;
}

// Without a container no widgets are made, but the condition is still evaluated and stored, so the
// recipe's verdict does not depend on the panel being built.
void CraftRecipeInfoNode::CreateConditionNode(const BaseReward& condition, bool showOwnAmount, bool& canBeCrafted) {
  CraftConditionNode line;
  if (lv::engine::Transform* at = craftConditionContainer.Get()) {
    namespace ui = lv::engine::ui;
    // The list's size serves as the row's index because the line is appended only at the end:
    // Condition0, Condition1 and so on.
    lv::engine::GameObject* root = setting_page::MakePage("Condition" + std::to_string(nodeConditionList_.size()), at);
    root->SetActive(true);
    line.root = root;
    // The resource's picture and name at the left, what is owned against what it takes at the right.
    root->GetComponent<lv::engine::RectTransform>()->SetSizeDelta({kLineWidth, kLineHeight});
    lv::engine::GameObject* icon = setting_page::MakePage("Icon", root->transform());
    setting_page::Place(icon->GetComponent<lv::engine::RectTransform>(), {0, 0.5f}, {0, 0},
                        {kLineHeight - 4, kLineHeight - 4});
    line.iconImage = icon->AddComponent<ui::Image>();
    line.iconImage->SetRaycastTarget(false);
    line.nameText = setting_page::MakeText("Name", root->transform());
    // The name is 600 - 52 - 200 = 348 wide. With its offset of 60 and the amount's 180 that makes
    // 588 of the 600, leaving a gap of 12.
    setting_page::Place(line.nameText->rectTransform(), {0, 0.5f}, {kLineHeight + 8, 0},
                        {kLineWidth - kLineHeight - 200, kLineHeight});
    line.nameText->SetFontSize(24);
    line.nameText->SetAlignment(ui::TextAnchor::MiddleLeft);
    line.amountText = setting_page::MakeText("Amount", root->transform());
    setting_page::Place(line.amountText->rectTransform(), {1, 0.5f}, {0, 0}, {180, kLineHeight});
    line.amountText->SetFontSize(26);
    line.amountText->SetAlignment(ui::TextAnchor::MiddleRight);
    lv::engine::GameObject* lock = setting_page::MakePage("Lock", root->transform());
    setting_page::Place(lock->GetComponent<lv::engine::RectTransform>(), {0, 0}, {0, 0}, {22, 22});
    lock->SetActive(false);
    line.lockObject = lock;
  }
  bool met = false;
  line.InitializeCraftResourceCondition(condition, false, showOwnAmount, met);
  // One unmet line settles the recipe: met, unmet, met gives false, and later lines are still
  // built.
  canBeCrafted = canBeCrafted && met;
  nodeConditionList_.push_back(std::move(line));
}

// Only the root is destroyed explicitly, since the icon, texts and lock are built beneath it.
// craftResources_ is kept, so the same recipe can be generated again.
void CraftRecipeInfoNode::ClearConditionNode() {
  for (CraftConditionNode& line : nodeConditionList_) {
    if (lv::engine::GameObject* root = line.root.Get()) lv::engine::Object::Destroy(root);
  }
  nodeConditionList_.clear();
}

// The rate is a fraction: 0.25 is passed to the format as 25. It is not clamped here.
std::string CraftItemInfo::RateText(float rate) {
  return lv::Format("Success : <b>{0: 0}%</b>", static_cast<float>(rate * 100.0f));
}

void CraftItemInfo::ShowLockObject() {
  if (auto* mark = lockObject.Get()) mark->SetActive(true);
}

void CraftItemInfo::ShowRate(float rate) {
  if (auto* object = rateObject.Get()) object->SetActive(true);
  if (auto* text = rateText.Get()) text->SetText(RateText(rate));
}

void CraftItemInfo::ClearItemInfo() {
  if (auto* object = rateObject.Get(); object != nullptr && object->activeSelf()) object->SetActive(false);
  BaseItemInfo::ClearItemInfo();
  craftRecipeInfoNode.ClearConditionNode();
  if (auto* mark = lockObject.Get()) mark->SetActive(false);
}

// The rate and lock objects start inactive, until ShowRate and ShowLockObject turn them on;
// ClearItemInfo hides both again.
void CraftItemInfo::BuildCraftInfo(lv::engine::Transform* at) {
  Build(at);
  // The lines' holder is a rectangle from the start, so that a layout can place and stack them.
  lv::engine::GameObject* lines = lv::engine::GameObject::Create("Conditions", at);
  lines->AddComponent<lv::engine::RectTransform>();
  craftRecipeInfoNode.craftConditionContainer = lines->transform();
  lv::engine::GameObject* rate = setting_page::MakePage("Rate", at);
  rate->SetActive(false);
  rateObject = rate;
  rateText = setting_page::MakeText("RateText", rate->transform());
  lv::engine::GameObject* lock = lv::engine::GameObject::Create("Lock", at);
  lock->SetActive(false);
  lockObject = lock;
}

// Needs the container set by BuildCraftInfo and does nothing without it. Every call adds a layout
// group, so call it once per container.
void CraftRecipeInfoNode::StackLinesDown(lv::engine::Vector2 position, lv::engine::Vector2 size) {
  lv::engine::Transform* lines = craftConditionContainer.Get();
  if (lines == nullptr) return;
  if (lv::engine::RectTransform* rect = setting_page::RectOf(lines->gameObject())) {
    setting_page::Place(rect, {0, 1}, position, size);
  }
  auto* column = lines->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
  column->SetSpacing(6);
  column->SetChildAlignment(lv::engine::ui::TextAnchor::UpperLeft);
  column->SetChildControlWidth(true);
  // Rows keep their own height of 52; with the spacing of 6 they start at 0, 58, 116. Their width
  // follows the container instead.
  column->SetChildControlHeight(false);
  column->SetChildForceExpandWidth(true);
  column->SetChildForceExpandHeight(false);
}

}  // namespace Lumaville
