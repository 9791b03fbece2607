/*
 * Lets the player toggle the favourite and lock marks of an owned item, and decides whether an
 * item can be used or sold. RegisterMarkButton wires both buttons for one item; a click starts
 * RequestFavorite or RequestLock, which read the current marks, flip one and send both through
 * RequestMarkItem. An accepted answer first updates the player data, then the button's image, then
 * runs the owner's refresh. A refused one changes none of these.
 */
#include "inventory/mark_item.hpp"

#include <utility>

#include "data/item/category_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_instance.hpp"
#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "inventory/inventory_town.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_set_data.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"


namespace Lumaville {

namespace {

// A null button is ignored, which lets callers pass a missing button or an empty Ref. A button
// without an Image gets one, so the sprite has somewhere to go.
void SetButtonImage(lv::engine::ui::Button* button, const char* name) {
  if (button == nullptr) return;
  lv::engine::ui::Image* image = button->gameObject()->GetComponent<lv::engine::ui::Image>();
  if (image == nullptr) image = button->gameObject()->AddComponent<lv::engine::ui::Image>();
  image->SetSprite(name);
}

}  // namespace

void MarkItem::SetActiveMarkObject(lv::engine::GameObject* panel, bool isActive) {
  // SetActive is called only on a real change, so repeating the same state does not touch the
  // object.
  if (panel != nullptr && panel->activeSelf() != isActive) panel->SetActive(isActive);
}

void MarkItem::SetFavoriteButtonGraphic(lv::engine::ui::Button* button, bool isFavorite) {
  SetButtonImage(button, isFavorite ? FavoriteOn : FavoriteOff);
}

void MarkItem::SetLockedButtonGraphic(lv::engine::ui::Button* button, bool isLocked) {
  SetButtonImage(button, isLocked ? LockOn : LockOff);
}

std::string MarkItem::ButtonGraphic(const lv::engine::ui::Button* button) {
  const lv::engine::ui::Image* image = button ? button->gameObject()->GetComponent<lv::engine::ui::Image>() : nullptr;
  return image ? image->sprite() : std::string();
}

void MarkItem::RegisterMarkButton(lv::engine::GameObject* markItemPanel, lv::engine::ui::Button* favoriteButton,
                                  lv::engine::ui::Button* lockButton, const std::string& itemId,
                                  std::function<void()> refresh) {
  if (markItemPanel == nullptr) return;
  const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
  if (!owned) {
    // An item not owned leaves refreshItems and the buttons' listeners from an earlier
    // registration in place; only the panel is hidden.
    SetActiveMarkObject(markItemPanel, false);
    return;
  }
  refreshItems = std::move(refresh);
  SetActiveMarkObject(markItemPanel, true);
  lv::engine::Ref<lv::engine::ui::Button> favorite(favoriteButton);
  lv::engine::Ref<lv::engine::ui::Button> lock(lockButton);
  if (favoriteButton) {
    // The same buttons are registered again for other items. Without clearing the old listeners,
    // one click would also send a request for the item shown before.
    favoriteButton->onClick.RemoveAllListeners();
    favoriteButton->onClick.AddListener([this, itemId, favorite] {
      InventoryTown::Overlays().ExecuteWithAlphaOverlayVoid(
          [this, itemId, favorite] { return RequestFavorite(itemId, favorite); });
    });
  }
  if (lockButton) {
    lockButton->onClick.RemoveAllListeners();
    lockButton->onClick.AddListener([this, itemId, lock] {
      InventoryTown::Overlays().ExecuteWithAlphaOverlayVoid([this, itemId, lock] { return RequestLock(itemId, lock); });
    });
  }
  SetFavoriteButtonGraphic(favoriteButton, owned->isFavorite);
  SetLockedButtonGraphic(lockButton, owned->isLocked);
}

// The id and the Ref are taken by value because a coroutine keeps its parameters in its frame; a
// reference could outlive its target while the request runs.
lv::engine::Task<void> MarkItem::RequestFavorite(std::string itemId, lv::engine::Ref<lv::engine::ui::Button> favoriteButton) {
  const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
  if (!owned) co_return;
  // The marks are read at the click, not at registration, so an earlier change counts. An item
  // that is locked and not a favourite sends favourite true and locked true here.
  const bool wanted = !owned->isFavorite;
  const bool locked = owned->isLocked;
  // The owner may close while the request runs: its refresh is taken now.
  const std::function<void()> refresh = refreshItems;
  const bool accepted = co_await RequestMarkItem(itemId, wanted, locked);
  if (!accepted) co_return;
  // After the await only locals and static helpers are used, so this step does not read the
  // MarkItem object.
  SetFavoriteButtonGraphic(favoriteButton.Get(), wanted);
  if (refresh) refresh();
}

lv::engine::Task<void> MarkItem::RequestLock(std::string itemId, lv::engine::Ref<lv::engine::ui::Button> lockButton) {
  const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
  if (!owned) co_return;
  const bool wanted = !owned->isLocked;
  const bool favorite = owned->isFavorite;
  const std::function<void()> refresh = refreshItems;
  const bool accepted = co_await RequestMarkItem(itemId, favorite, wanted);
  if (!accepted) co_return;
  SetLockedButtonGraphic(lockButton.Get(), wanted);
  if (refresh) refresh();
}

lv::engine::Task<bool> MarkItem::RequestMarkItem(std::string itemId, bool isFavorite, bool isLocked) {
  MarkItemRequest request;
  request.marks.push_back(MarkItemInfo{std::move(itemId), isFavorite, isLocked});
  RpcOutcome<CommonResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CommonResponse, MarkItemRequest>(eNetworkApi::RpcMarkItem, request, true);
  if (!outcome.success) co_return false;
  // The player data is updated before the task returns true, so the refresh run by the caller
  // comes after the new state is stored.
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.PlayerInfo), outcome.result.RewardSetData);
  co_return true;
}

// An item with no category or no bag data counts as not consumable.
bool CanConsume(const ItemInstance& itemInstance) {
  const CategoryData* category = itemInstance.CategoryData();
  return category != nullptr && category->bag && category->bag->consumable && !itemInstance.isLocked;
}

bool CanItemBeSell(const UsableItemButtonData& itemData, bool& shouldHideButton) {
  shouldHideButton = false;
  // The cell's own category wins; the raw item's is the fallback when the cell carries none.
  const CategoryData* category = itemData.CategoryData ? &*itemData.CategoryData
                                 : itemData.RawItemData ? &itemData.RawItemData->CategoryData()
                                                        : nullptr;
  if (category == nullptr || !category->bag || !category->bag->tradable) {
    shouldHideButton = true;
    return false;
  }
  // From here on shouldHideButton stays false: the item's kind can be sold, only this one cannot
  // at present, so the button may remain visible.
  if (itemData.IsEquip) return false;
  const ItemInstance* instance = itemData.ItemInstance.get();
  if (instance == nullptr) return false;
  // A default DateTimeOffset stands for no rent. Any other end time blocks the sale, even one
  // already past, as the clock is not consulted.
  if (instance->rentEndAt != lv::DateTimeOffset()) return false;
  return !instance->isSkillItem && !instance->isLocked;
}

std::string GetItemNameTextWithColorTier(const RawItemData& rawItemData) {
  return ItemUtils::GetItemNameTextWithColorTier(rawItemData.itemId, rawItemData.masterItem.tier);
}

}  // namespace Lumaville
