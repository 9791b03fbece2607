/*
 * Carries out one bag command of the script by pressing the screen's own buttons and printing what
 * the panel shows afterwards. RunBagAction gets the bag from OpenBagFromHud, chooses a branch by
 * the second word, and treats a word it does not know as an item id. Presses that can raise a
 * slider or a popup are followed by BagAnswer, which answers them frame by frame. The panel is
 * looked up again after such a wait, because it may have closed meanwhile. Time is counted from
 * the start of the command, so opening the bag uses up part of the limit.
 */
#include "driver/script_bag_actions.hpp"

#include <algorithm>
#include <utility>

#include "app/detail/small_buttons.hpp"
#include <boost/describe/enum_to_string.hpp>

#include "base/culture.hpp"
#include "data/item/raw_item_data.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "inventory/bag_panel.hpp"
#include "inventory/item_index.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/widgets/menu_button.hpp"

namespace Lumaville {

// Goes from the id to the owned instance, then to its raw data, whose category picks the tab and
// the subtype to list. An item the player does not own stops here, before the panel is touched. A
// category with no tab of its own still gets its subtype listed.
bool SelectBagItem(BagPanel& bag, const std::string& itemId) {
  const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
  const std::shared_ptr<const RawItemData> raw = owned ? owned->RawItemData() : nullptr;
  if (!raw) return false;
  const CategoryData& category = raw->CategoryData();
  if (MenuButton* tab = ItemMenuParts::FindTab(bag.MenuButtons(), category.category)) bag.ShowSubtypeMenuByMenuButton(tab);
  bag.isUpdateData = true;
  bag.ShowItemBySubtype(category, true);
  for (const UsableItemButtonDataPtr& data : bag.ShownItems()) {
    if (data && data->ItemId == itemId && data->OnSelect) {
      data->OnSelect(data);
      return true;
    }
  }
  // Reached when the item is owned but the listed subtype has no selectable entry for it. The
  // panel has already moved to that category by now, so a false result can still leave the view
  // changed.
  return false;
}

// Each step may be null, outside the main scene for instance, and a popup that exists but is not
// showing counts as none. The pointer is borrowed from the canvas.
UISlideValuePopup* ShownAmountSlider() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  NavigatorCanvas* canvas = navigator ? navigator->GetNavigatorCanvas() : nullptr;
  UISlideValuePopup* popup = canvas ? canvas->slideValuePopup.get() : nullptr;
  return popup && popup->IsShowing() ? popup : nullptr;
}

// The unity build joins the script's sources: these helpers keep a namespace of their own.
namespace {
namespace bag_script {

using lv::engine::Task;
using BagClock = std::chrono::steady_clock;

std::string BagWalletLine() {
  const Wallet& wallet = PlayerHub::Wallet();
  return "Wallet: mint " + std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency01)) + ", moon " +
         std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency02));
}

// A value with no described name makes enum_to_string return the nullptr default, and the number
// is printed in its place.
std::string BagCategoryName(ItemCategory category) {
  const char* name = boost::describe::enum_to_string(category, nullptr);
  return name ? name : std::to_string(static_cast<int>(category));
}

void PrintBagLines(const ScriptPrint& print, BagPanel& bag) {
  const CategoryData& shown = bag.CurrentCategoryData();
  std::string items;
  for (const UsableItemButtonDataPtr& data : bag.ShownItems()) {
    if (!data) continue;
    // An entry without an instance is printed as x0 rather than skipped.
    items += (items.empty() ? "" : ", ") + data->ItemId + " x" + std::to_string(data->ItemInstance ? data->ItemInstance->amount : 0);
  }
  print("Bag " + BagCategoryName(shown.category) + "/" + ItemSubtypeName(shown.subtype) + ": " +
        (items.empty() ? std::string("no items") : items) + " (capacity " +
        (bag.bagCapacity.amountItemText ? bag.bagCapacity.amountItemText->text() : std::string()) + ", sort " +
        std::string(SortItemByName(bag.itemPicker->CurrentSort())) + ")");
  const BagItemInfo& info = bag.bagItemInfo;
  // With no item selected only the subtype line is printed.
  if (info.ShownItemId().empty()) return;
  std::string line = "Bag item: " + (info.itemName ? info.itemName->text() : info.ShownItemId()) + " (" + info.ShownItemId() + ")";
  if (info.AvatarIcon() != nullptr) line += ", on its figure";
  if (info.priceText) line += ", price " + info.priceText->text();
  if (info.IsUseButtonShown()) line += ", use";
  if (!bag.SellButtonState().empty()) line += ", " + bag.SellButtonState();
  // The marks come from the inventory, not from the panel, so they are left out once the last
  // piece of the item is gone.
  if (const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(info.ShownItemId())) {
    if (owned->isFavorite) line += ", favourite";
    if (owned->isLocked) line += ", locked";
  }
  print(line);
}

// Returns an open bag at once. Otherwise it presses the first button that leads to the bag's node,
// or asks the navigator directly when there is none. Null means the limit passed first.
Task<BagPanel*> OpenBagFromHud(std::chrono::seconds limit) {
  if (BagPanel* bag = BagPanel::Current()) co_return bag;
  bool pressed = false;
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    if (button->node == Node::Bag && button->button) {
      button->button->onClick.Invoke();
      pressed = true;
      break;
    }
  }
  if (!pressed) {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::Bag);
  }
  const auto started = BagClock::now();
  // The test comes before the wait, so a bag that opens during the press itself costs no frame.
  while (BagPanel::Current() == nullptr) {
    if (BagClock::now() - started > limit) co_return nullptr;
    co_await lv::engine::NextFrame();
  }
  co_return BagPanel::Current();
}


// Answers what the action raised: the slider with the amount, then the confirmations; done once
// no overlay, slider or alert is left (or the limit passes).
Task<bool> BagAnswer(std::int32_t amount, BagClock::time_point started, std::chrono::seconds limit) {
  // The slider may stay on screen for some frames after its confirmation. This flag keeps the
  // amount from being entered and confirmed a second time while it does.
  bool slid = false;
  for (int frames = 0;; ++frames) {
    if (BagClock::now() - started > limit) co_return false;
    if (UISlideValuePopup* slider = ShownAmountSlider(); slider != nullptr && !slid) {
      slid = true;
      // The slider takes a change, not a target: standing at 1 with 5 asked for, it is moved by 4.
      slider->AddValueAmount(amount - slider->Amount());
      slider->OnConfirm();
    } else if (NavigatorState::IsPopupShowing()) {
      // A message with no confirm button (the item cannot be sold) is closed.
      if (!NavigatorState::ConfirmPopup()) NavigatorState::DismissPopup();
    } else if (frames > 2 && !NavigatorState::IsClearOverlayShown() && !NavigatorState::IsAlphaOverlayShown() &&
               ShownAmountSlider() == nullptr) {
      co_return true;
    }
    co_await lv::engine::NextFrame();
  }
}

}  // namespace bag_script
}  // namespace

// The parameters are taken by value because the coroutine outlives the call that starts it: its
// frame keeps the words and the printer across every wait.
lv::engine::Task<void> RunBagAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  using namespace bag_script;
  const auto started = BagClock::now();
  BagPanel* bag = co_await OpenBagFromHud(limit);
  if (bag == nullptr) {
    print("The bag did not open");
    co_return;
  }
  // A bare "bag" leaves the verb empty, passes all the branches below and ends in the plain print
  // of the panel.
  const std::string verb = words.size() > 1 ? words[1] : std::string();
  if (verb == "close") {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->Back();
    print("Bag closed");
    co_return;
  }
  if (verb == "sort") {
    bag->SwitchSort();
    PrintBagLines(print, *bag);
    co_return;
  }
  if (verb == "index") {
    // The item index, opened from the bag, on its first category and subtype.
    if (bag->indexButton) bag->indexButton->onClick.Invoke();
    // An open index is not enough: its list must have entries too, or the line printed below would
    // have no ids.
    while (IndexPanel::Current() == nullptr || IndexPanel::Current()->showItemIndex.ShownItems().empty()) {
      if (BagClock::now() - started > limit) {
        print("The item index did not open");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    IndexPanel* index = IndexPanel::Current();
    std::string ids;
    for (const UsableItemButtonDataPtr& data : index->showItemIndex.ShownItems()) ids += (ids.empty() ? "" : ", ") + data->ItemId;
    const CategoryData& shown = index->showItemIndex.CurrentShowCategoryData();
    print("Index " + BagCategoryName(shown.category) + "/" + ItemSubtypeName(shown.subtype) + ": " + ids);
    if (index->itemInfo.itemName && index->itemInfo.priceText) {
      print("Index item: " + index->itemInfo.itemName->text() + ", price " + index->itemInfo.priceText->text());
    }
    co_return;
  }
  // This branch needs exactly three words. A count that is not a number becomes 1.
  if (verb == "capacity" && words.size() == 3) {
    const std::int32_t amount = lv::TryParseInt32(words[2]).value_or(1);
    bag->bagCapacity.OnClickAddCapButton();
    const bool done = co_await BagAnswer(amount, started, limit);
    if (!done) print("The capacity purchase did not end");
    if (BagPanel* open = BagPanel::Current()) PrintBagLines(print, *open);
    print(BagWalletLine());
    co_return;
  }
  const bool acts = verb == "sell" || verb == "use" || verb == "favourite" || verb == "lock";
  // With "bag sell ccf00001__ 3" the id is the third word; with "bag ccf00001__" the verb itself
  // is the id.
  const std::string itemId = acts ? (words.size() > 2 ? words[2] : std::string()) : verb;
  if (!itemId.empty() && !SelectBagItem(*bag, itemId)) {
    print("The bag holds no " + itemId);
    co_return;
  }
  if (!acts) {
    PrintBagLines(print, *bag);
    co_return;
  }
  // The amount matters only if the press brings up the slider; BagAnswer ignores it otherwise.
  const std::int32_t amount = words.size() > 3 ? lv::TryParseInt32(words[3]).value_or(1) : 1;
  lv::engine::ui::Button* button = nullptr;
  if (verb == "sell") button = bag->confirmButton.Get();
  if (verb == "use") button = bag->bagItemInfo.useItemButton.Get();
  if (verb == "favourite") button = bag->bagItemInfo.favoriteButton.Get();
  if (verb == "lock") button = bag->bagItemInfo.lockButton.Get();
  // Tested after the selection, since the buttons belong to the item now shown. The panel is
  // printed as well, so the output tells which actions it does offer.
  if (button == nullptr || !button->gameObject()->activeInHierarchy()) {
    print("Bag: no " + verb + " for " + itemId);
    PrintBagLines(print, *bag);
    co_return;
  }
  // Must be read before the press, as the result is judged by the difference: 5 owned before and 3
  // after is reported as 2, whatever amount was asked for.
  const std::int32_t ownedBefore = PlayerData::Inventory.GetItemAmount(itemId);
  button->onClick.Invoke();
  // Running out of time does not end the command: the message is printed, and the amounts are
  // still compared and reported as they stand.
  const bool done = co_await BagAnswer(amount, started, limit);
  if (!done) print("The bag's " + verb + " did not end");
  // A sale or a use the world refused (or the bag's own message stopped) leaves the items as they were.
  const std::int32_t taken = ownedBefore - PlayerData::Inventory.GetItemAmount(itemId);
  if (verb == "sell") print(taken > 0 ? "Bag sold " + itemId + " x " + std::to_string(taken) : "The bag did not sell " + itemId);
  if (verb == "use") print(taken > 0 ? "Bag used " + itemId + " x " + std::to_string(taken) : "The bag did not use " + itemId);
  if (BagPanel* open = BagPanel::Current()) {
    // Selects the item again so that the lines printed next are about it and carry its new mark.
    if (verb == "favourite" || verb == "lock") SelectBagItem(*open, itemId);
    PrintBagLines(print, *open);
  }
  if (verb == "sell" || verb == "use") print(BagWalletLine());
}

}  // namespace Lumaville
