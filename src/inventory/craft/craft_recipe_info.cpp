#include "inventory/craft/craft_recipe_info.hpp"

#include <utility>

#include "base/format.hpp"
#include "core/enum_utils.hpp"
#include "core/extensions.hpp"
#include "protocol/item_enums.hpp"
#include "data/item_instance.hpp"
#include "data/reward_type.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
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
    if (const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(resource.itemId)) {
      line.owned = owned->amount;
      line.isLocked = owned->isLocked;
    }
    line.name = LocalizationSystem::GetItemName(resource.itemId);
  } else if (kind == RewardType::Currency) {
    const std::optional<CurrencyType> currency = EnumFromName<CurrencyType>(resource.itemId, false);
    if (!currency) return line;  // icon and default text only, never met
    line.owned = PlayerHub::Wallet().GetWalletByCurrency(*currency);
    line.name = LocalizationSystem::GetText(resource.itemId);
    line.isCurrency = true;
  }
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

void CraftConditionNode::InitializeCraftResourceCondition(const BaseReward& resourceCondition, bool isEquipResource,
                                                          bool showConditionAmount, bool& isPassCondition) {
  condition_ = ApplyConditionData(resourceCondition, showConditionAmount);
  isPassCondition = condition_.isPassCondition;
  if (condition_.isCurrency || RewardType(resourceCondition.RewardClassType()) != RewardType::Currency) {
    SetLockObject(condition_.isLocked);
    if (auto* text = nameText.Get()) text->SetText(condition_.name);
  }
  if (auto* mark = equipObject.Get()) mark->SetActive(isEquipResource);
  if (auto* text = amountText.Get()) {
    text->SetText(condition_.amountText);
    if (condition_.amountColor) text->SetColor(*condition_.amountColor);
  }
}

void CraftConditionNode::SetLockObject(bool isLocked) {
  lv::engine::GameObject* mark = lockObject.Get();
  if (mark != nullptr && mark->activeSelf() != isLocked) mark->SetActive(isLocked);
}

bool CraftRecipeInfoNode::GenerateConditionNode(bool showOwnAmount) {
  ClearConditionNode();
  bool canBeCrafted = true;
  for (const BaseReward& resource : craftResources_) CreateConditionNode(resource, showOwnAmount, canBeCrafted);
  return canBeCrafted;
}

void CraftRecipeInfoNode::CreateConditionNode(const BaseReward& condition, bool showOwnAmount, bool& canBeCrafted) {
  CraftConditionNode line;
  if (lv::engine::Transform* at = craftConditionContainer.Get()) {
    lv::engine::GameObject* root = setting_page::MakePage("Condition" + std::to_string(nodeConditionList_.size()), at);
    root->SetActive(true);
    line.root = root;
    line.nameText = setting_page::MakeText("Name", root->transform());
    line.amountText = setting_page::MakeText("Amount", root->transform());
    lv::engine::GameObject* lock = lv::engine::GameObject::Create("Lock", root->transform());
    lock->SetActive(false);
    line.lockObject = lock;
  }
  bool met = false;
  line.InitializeCraftResourceCondition(condition, false, showOwnAmount, met);
  canBeCrafted = canBeCrafted && met;
  nodeConditionList_.push_back(std::move(line));
}

void CraftRecipeInfoNode::ClearConditionNode() {
  for (CraftConditionNode& line : nodeConditionList_) {
    if (lv::engine::GameObject* root = line.root.Get()) lv::engine::Object::Destroy(root);
  }
  nodeConditionList_.clear();
}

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

void CraftItemInfo::BuildCraftInfo(lv::engine::Transform* at) {
  Build(at);
  craftRecipeInfoNode.craftConditionContainer = lv::engine::GameObject::Create("Conditions", at)->transform();
  lv::engine::GameObject* rate = setting_page::MakePage("Rate", at);
  rate->SetActive(false);
  rateObject = rate;
  rateText = setting_page::MakeText("RateText", rate->transform());
  lv::engine::GameObject* lock = lv::engine::GameObject::Create("Lock", at);
  lock->SetActive(false);
  lockObject = lock;
}

}  // namespace Lumaville
