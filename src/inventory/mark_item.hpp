#pragma once
// MarkItem: the favourite and lock buttons of an owned item (the bag's information block and the
// item detail popup opened from the bag). A click sends "player_mark_item" with both marks (the
// toggled one and the other as the item holds it), under the dimming overlay; an accepted change
// swaps the button's image and runs the owner's refresh. The helpers below answer whether an item
// can be used or sold from the bag. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/bag_records.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

struct ItemInstance;
struct RawItemData;
class UsableItemButtonData;

class MarkItem {
 public:
  using MarkItemInfo = ::Lumaville::MarkItemInfo;
  using MarkItemRequest = ::Lumaville::MarkItemRequest;

  static constexpr const char* FavoriteOn = "button_fevorite01";
  static constexpr const char* FavoriteOff = "button_fevorite00";
  static constexpr const char* LockOn = "button_lock01";
  static constexpr const char* LockOff = "button_lock00";

  // The refresh of the latest registration of an owned item; an accepted change runs it.
  std::function<void()> refreshItems;

  // Sets up the panel for the item: hidden when the item is not owned; else shown, both buttons
  // wired and their images set. No panel: nothing.
  void RegisterMarkButton(lv::engine::GameObject* markItemPanel, lv::engine::ui::Button* favoriteButton,
                          lv::engine::ui::Button* lockButton, const std::string& itemId, std::function<void()> refresh);
  // Toggles one mark of the owned item (nothing for an item not owned); the task ends once the
  // answer is applied.
  lv::engine::Task<void> RequestFavorite(std::string itemId, lv::engine::Ref<lv::engine::ui::Button> favoriteButton);
  lv::engine::Task<void> RequestLock(std::string itemId, lv::engine::Ref<lv::engine::ui::Button> lockButton);
  // Sends the marks; true when the world accepted them (the inventory then holds them).
  static lv::engine::Task<bool> RequestMarkItem(std::string itemId, bool isFavorite, bool isLocked);
  static void SetActiveMarkObject(lv::engine::GameObject* panel, bool isActive);
  static void SetFavoriteButtonGraphic(lv::engine::ui::Button* button, bool isFavorite);
  static void SetLockedButtonGraphic(lv::engine::ui::Button* button, bool isLocked);
  // The image a mark button shows now ("" without one).
  static std::string ButtonGraphic(const lv::engine::ui::Button* button);
};

// The item's category allows use and the item is not locked.
bool CanConsume(const ItemInstance& itemInstance);
// Whether the cell's item may be sold: a category that is not tradable hides the button (false,
// shouldHideButton true); an equipped, rented, skill or locked item cannot be sold (false).
bool CanItemBeSell(const UsableItemButtonData& itemData, bool& shouldHideButton);
// The localized name in the tier's colour.
std::string GetItemNameTextWithColorTier(const RawItemData& rawItemData);


}  // namespace Lumaville

