/*
 * Turns an item id or an inventory instance into one line of label text. The id is looked up in
 * the player's inventory, the found instance is put into words by GetAmountTextByItemInstance, and
 * the result goes to ownCountText. Cases with nothing to show end in Clear, so the label does not
 * keep the count of the item chosen before.
 */
#include "ui/items/show_own_count.hpp"

#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "data/item_instance.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

void ShowOwnCount::ShowOwnItemCountByItemId(const std::string& itemId) {
  if (itemId.empty() || !PlayerData::IsInitialized) {
    Clear();
    return;
  }
  ShowOwnItemCountByItemInstance(PlayerData::Inventory.GetItemInstanceById(itemId));
}

void ShowOwnCount::ShowOwnItemCountByItemInstance(const std::shared_ptr<const ItemInstance>& instance) {
  if (!ownCountText) return;
  if (!PlayerData::IsInitialized || instance == nullptr) {
    Clear();
    return;
  }
  ownCountText->SetText(GetAmountTextByItemInstance(*instance));
}

std::string ShowOwnCount::GetAmountTextByItemInstance(const ItemInstance& instance) {
  const std::string own = LocalizationSystem::GetText("own");
  if (instance.amount < 1) {
    // The time left is worked out once per call; the label does not count down by itself.
    return own + " " + TimeUtils::GetDurationText(instance.rentEndAt - TimeUtils::Now(), false);
  }
  const bool plural = instance.amount != 1 && LocalizationHooks::GetLanguage() == lv::engine::SystemLanguage::English;
  return own + " " + std::to_string(instance.amount) + " " + LocalizationSystem::GetText("piece") + (plural ? "s" : "");
}

void ShowOwnCount::Clear() {
  if (ownCountText) ownCountText->SetText("");
}

}  // namespace Lumaville
