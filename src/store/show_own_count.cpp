/*
 * Writes how many of an item the player owns into a text label.
 */
#include "store/show_own_count.hpp"

#include "player/player_data.hpp"

namespace Lumaville {

void ShowOwnCount::ShowOwnItemCountByItemId(const std::string& itemId) {
  // Blanks the label so an earlier item's count cannot linger.
  if (itemId.empty() || !PlayerData::IsInitialized) {
    Clear();
    return;
  }
  if (ownCountText) ownCountText->SetText(std::to_string(PlayerData::Inventory.GetItemAmount(itemId)));
}

void ShowOwnCount::Clear() {
  if (ownCountText) ownCountText->SetText("");
}

}  // namespace Lumaville
