#include "ui/items/show_own_count.hpp"

#include "data/item_instance.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

void ShowOwnCount::ShowOwnItemCountByItemId(const std::string& itemId) {
  if (itemId.empty() || !PlayerData::IsInitialized) {
    Clear();
    return;
  }
  if (ownCountText) ownCountText->SetText(std::to_string(PlayerData::Inventory.GetItemAmount(itemId)));
}

void ShowOwnCount::ShowOwnItemCountByItemInstance(const std::shared_ptr<const ItemInstance>& instance) {
  if (!PlayerData::IsInitialized) {
    Clear();
    return;
  }
  if (ownCountText) ownCountText->SetText(std::to_string(instance ? instance->amount : 0));
}

void ShowOwnCount::Clear() {
  if (ownCountText) ownCountText->SetText("");
}

}  // namespace Lumaville
