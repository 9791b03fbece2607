/*
 * Buys, draws and places items by working the panels a player would use: the item shop, the
 * wardrobe's costume shop, the room editor and the daily tarot. The panel actions set a deadline,
 * bring their panel to the top, poll the top node once a frame and print what the panel shows.
 * Purchases made through panels are judged by comparing the inventory or the wallet before and
 * after, while BuyFromShop goes straight to ConfirmShop and uses its result. Since a panel can
 * disappear between frames, it is looked up again or held in a Ref across waits. An action that
 * ends early can leave its panel open.
 */
#include "driver/script_shop_actions.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/script_top_node.hpp"
#include "app/detail/small_buttons.hpp"
#include "avatar/wardrobe/change_costume_panel.hpp"
#include "data/game_database.hpp"
#include "room/buildmode/room_editor.hpp"
#include "world/level/level_controller.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/shop_data_container.hpp"
#include "data/tarot_data_container.hpp"
#include "engine/ui/button.hpp"
#include "event/daily_tarot.hpp"
#include "localization/localization_system.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/text.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "store/auction/auction_shop.hpp"
#include "store/change_costume_shop.hpp"
#include "store/confirm_shop.hpp"
#include "store/in_app_purchase_store.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"
#include "avatar/panel/color_palette_button.hpp"
#include "store/shop/base_shop_panel.hpp"
#include "store/shop/shop_panel.hpp"
#include "store/show_currency.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {

namespace {

// Reads the node's record without asking whether the node is on top, so callers that need the
// panel in front test ScriptTopNode as well. Null also when the recorded object is of another
// type.
template <class T>
T* Shown(Node node) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  return navigator != nullptr ? dynamic_cast<T*>(navigator->Record(node).nodeObject) : nullptr;
}

// The confirmation a shop has just asked for, printed ("Confirm: 2 ITEM for PRICE") and confirmed;
// the order's text, or none when no confirmation opened within 30 frames or it stayed open past the
// limit, each printed.
lv::engine::Task<std::optional<std::string>> ConfirmOpenedPurchase(std::function<void(const std::string&)> print, std::string what,
                                             std::chrono::steady_clock::time_point until) {
  for (int frame = 0; frame < 30 && ScriptTopNode() != Node::ConfirmShop; ++frame) co_await lv::engine::NextFrame();
  // The loop above ends either way, on the confirmation or after 30 frames, so the top node is
  // asked again.
  ConfirmShop* confirm = ScriptTopNode() == Node::ConfirmShop ? Shown<ConfirmShop>(Node::ConfirmShop) : nullptr;
  if (confirm == nullptr) {
    print("The " + what + " opened no confirmation");
    co_return std::nullopt;
  }
  std::string order;
  // Entries of 1 a and 2 b read "1 a, 2 b". The text is put together before OnConfirm, as the
  // panel is not read once it has closed.
  for (const auto& [id, count] : confirm->Data().ShopItemIdDict) order += (order.empty() ? "" : ", ") + std::to_string(count) + " " + id;
  print("Confirm: " + order + (confirm->priceText ? " for " + confirm->priceText->text() : std::string()));
  confirm->OnConfirm();
  while (ScriptTopNode() == Node::ConfirmShop) {
    if (std::chrono::steady_clock::now() > until) {
      print("The purchase confirmation stayed open");
      co_return std::nullopt;
    }
    co_await lv::engine::NextFrame();
  }
  // The order says that the confirmation has closed, not that the purchase went through; callers
  // find that out from the inventory or the wallet.
  co_return order;
}

// An auction's line once the shop has read its sales: "Auction ITEM: PRICE now, N pieces
// remaining, limited L/M, ends in TIME", each part as the shop panel shows it.
lv::engine::Task<void> PrintAuctionLine(std::function<void(const std::string&)> print, lv::engine::Ref<ShopPanel> shop,
                                        std::string itemId, std::chrono::steady_clock::time_point until) {
  // A missing widget reads as empty text, so the wait below treats it like a status that is not
  // filled in yet.
  auto text = [](const lv::engine::Ref<lv::engine::ui::Text>& widget) {
    return widget.Get() != nullptr ? widget->text() : std::string();
  };
  // A filled status text is the sign that the sales have been read. A shop that closes meanwhile
  // ends the wait too, and the action then stops without a line.
  while (shop.Get() != nullptr && text(shop->shopStatus.statusText).empty()) {
    if (std::chrono::steady_clock::now() > until) {
      print("The auction's sales of " + itemId + " were not read");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  if (shop.Get() == nullptr) co_return;
  std::string remain = text(shop->showItemShop.auctionRemainText);
  for (const UsableItemButtonDataPtr& cell : shop->showItemShop.ShownItems()) {
    const auto* auction = dynamic_cast<const Auction::AuctionItemButtonData*>(cell.get());
    // The panel's own remaining text wins; the item's cell is a fallback for when that text is
    // empty. A negative count is passed over, while zero is still shown.
    if (remain.empty() && auction != nullptr && auction->ItemId == itemId && auction->CurrentShowRemaining >= 0) {
      remain = Auction::RemainingText(auction->CurrentShowRemaining);
    }
  }
  print("Auction " + itemId + ": " + text(shop->showItemShop.priceText) + " now, " + remain + ", " + text(shop->shopStatus.statusText) +
        ", ends in " + text(shop->shopStatus.timeText));
}

}  // namespace

std::string WalletText() {
  const Wallet& wallet = PlayerHub::Wallet();
  return "Wallet: mint " + std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency01)) + ", moon " +
         std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency02));
}

// Works in four stages: clear away what is open, open the shop and select the item, open and
// confirm the purchase, then compare the item's count and leave the shop. The clearing waits are
// counted in frames (30 and 60) and go on regardless when they run out; the later ones end the
// action with a printed line.
lv::engine::Task<void> BuyInItemShop(std::function<void(const std::string&)> print, std::string shopId, std::string itemId,
                                     std::int32_t amount, std::chrono::seconds limit, std::string colour) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // A confirmation left open (the store visited from its not-enough-moon popup) is cancelled.
  if (ScriptTopNode() == Node::ConfirmShop) {
    if (ConfirmShop* left = Shown<ConfirmShop>(Node::ConfirmShop)) left->TriggerOnClose();
    for (int frame = 0; frame < 30 && ScriptTopNode() == Node::ConfirmShop; ++frame) co_await lv::engine::NextFrame();
  }
  // The shop opens as an NPC's shop row opens it.
  const auto openShopIs = [&shopId] {
    // The captured reference to shopId holds across the waits because the parameter was taken by
    // value and lives in the coroutine's frame.
    const ShopPanel* open = ScriptTopNode() == Node::Shop ? Shown<ShopPanel>(Node::Shop) : nullptr;
    return open != nullptr && open->ShopId() == shopId;
  };
  if (ScriptTopNode() == Node::Shop && !openShopIs()) {
    // Another shop left open is left first: the NPC's row opens the shop afresh.
    if (ShopPanel* open = Shown<ShopPanel>(Node::Shop)) open->OnClose();
    for (int frame = 0; frame < 60 && ScriptTopNode() == Node::Shop; ++frame) co_await lv::engine::NextFrame();
  }
  // True also when another shop did not close within its 60 frames; the wanted shop is then
  // requested over it.
  if (!openShopIs()) {
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (navigator == nullptr) co_return;
    navigator->GoTo(Node::Shop, SceneNavigator::ShopParameters(shopId));
  }
  while (ScriptTopNode() != Node::Shop) {
    if (std::chrono::steady_clock::now() > until) {
      print("No item shop open within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  ShopPanel* shop = Shown<ShopPanel>(Node::Shop);
  const std::shared_ptr<const RawItemData> raw = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId);
  // An unknown item id and a shop panel that cannot be found end with the same line.
  if (shop == nullptr || raw == nullptr) {
    print("The item shop has no item " + itemId);
    co_return;
  }
  const CategoryData category = raw->CategoryData();
  // The tab is switched if the shop has one for this category; the list is narrowed to the item's
  // category in either case.
  if (MenuButton* tab = ItemMenuParts::FindTab(shop->MenuButtons(), category.category)) shop->ShowSubtypeMenuByMenuButton(tab);
  ShowItemShop& list = shop->showItemShop;
  // Must come before ShownItems is read, since the cells printed and searched below are those of
  // this category.
  list.ShowItemBySubtype(category, false);
  std::string cells;
  UsableItemButtonDataPtr chosen;
  for (const UsableItemButtonDataPtr& cell : list.ShownItems()) {
    if (cell == nullptr) continue;
    cells += (cells.empty() ? "" : ", ") + cell->ItemId;
    // The loop runs on after a match so that the printed list is complete; among cells with the
    // same id the last one is chosen.
    if (cell->ItemId == itemId) chosen = cell;
  }
  print("Item shop " + shop->ShopId() + ": " + cells);
  if (chosen == nullptr) {
    print("The item shop " + shop->ShopId() + " does not sell " + itemId);
    co_return;
  }
  // An item the list has already selected is not selected again, except an avatar item, which is
  // chosen again whatever the selection.
  if (list.SelectedItemId() != itemId || category.category == ItemCategory::avatar) list.OnSelectItem(chosen);
  // The id whose amount is compared before and after the purchase. In the appearance shops it is
  // replaced by the id of the tried-on part, which can differ from the item asked for.
  std::string counted = itemId;
  print("Selected " + itemId + (list.priceText ? " at " + list.priceText->text() : std::string()));
  if (shop->Kind() == ShopType::AppearanceShop || shop->Kind() == ShopType::AppearanceColorShop) {
    // The colour is chosen on the shop's palette, as the player presses its swatch.
    std::string swatches;
    ColorPaletteButton* pressed = nullptr;
    for (const auto& swatch : list.Swatches()) {
      if (swatch.Get() == nullptr) continue;
      swatches += (swatches.empty() ? "" : ", ") + swatch->ColorCode;
      if (swatch->ColorCode == colour) pressed = swatch.Get();
    }
    if (!swatches.empty()) print("Palette: " + swatches);
    // With no colour asked for, no swatch is pressed and the shop's own choice stands. An unknown
    // colour is reported, and the purchase still goes on with the colour already chosen.
    if (!colour.empty()) {
      if (pressed != nullptr && pressed->button) {
        pressed->button->onClick.Invoke();
      } else {
        print("No colour " + colour + " for " + itemId);
      }
    }
    // Looked up after the swatch is pressed, so that the part found under this subtype is the one
    // in the chosen colour.
    const auto tried = list.TriedItems().find(category.subtype);
    if (tried != list.TriedItems().end()) {
      print("Tried on in the shop: " + tried->second);
      counted = tried->second;  // the bag holds the part in its colour
    }
  }
  if (shop->Kind() == ShopType::AuctionShop) co_await PrintAuctionLine(print, lv::engine::Ref<ShopPanel>(shop), itemId, until);
  // The auction line may have waited several frames, so the earlier pointer is replaced before it
  // is used again.
  shop = Shown<ShopPanel>(Node::Shop);
  if (shop == nullptr) co_return;
  // The amount applies where the buy panel is a BuyDefaultItem; with another kind of panel the
  // argument has no effect.
  if (auto* general = dynamic_cast<BuyDefaultItem*>(shop->BuyItem())) general->SetAmount(amount);
  // Taken after the choice of colour has settled which id is counted, and before any confirmation
  // is accepted.
  const std::int32_t before = PlayerData::Inventory.GetItemAmount(counted);
  // A hair gacha's choice opens the confirmation by itself, when the worn part has a colour.
  const bool draw = shop->Kind() == ShopType::GachaAppearanceShop;
  if (draw) {
    // No buy button is pressed for a draw, so a confirmation that has not appeared after 30 frames
    // means there is nothing to draw.
    for (int frame = 0; frame < 30 && ScriptTopNode() != Node::ConfirmShop; ++frame) co_await lv::engine::NextFrame();
    if (ScriptTopNode() != Node::ConfirmShop) {
      print("Nothing to draw in the item shop");
      co_return;
    }
  } else if (shop->BuyItem() != nullptr && shop->Kind() == ShopType::AuctionShop) {
    // The auction's buy button checks the auction afresh before its confirmation opens.
    shop->BuyItem()->OnClickBuyItem();
  } else if (shop->BuyItem() == nullptr || !shop->BuyItem()->ShowConfirmBuyItem()) {
    // Reached when ShowConfirmBuyItem returns false or the shop has no buy panel, which includes
    // an auction shop without one.
    print("Nothing to buy in the item shop");
    co_return;
  }
  // Bounded by the deadline and not by 30 frames as in ConfirmOpenedPurchase, which leaves time
  // for the auction's check.
  while (ScriptTopNode() != Node::ConfirmShop) {
    if (std::chrono::steady_clock::now() > until) {
      print("The purchase confirmation did not open");
      co_return;
    }
    // A check before the confirmation (the auction's sold out, closed) ends with its message.
    if (NavigatorState::IsPopupShowing()) {
      // The message is read before ConfirmPopup dismisses the popup that holds it.
      print("No confirmation: " + NavigatorState::AlertPopup().alertPopupData().message);
      NavigatorState::ConfirmPopup();
      print(WalletText());
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  ConfirmShop* confirm = Shown<ConfirmShop>(Node::ConfirmShop);
  if (confirm == nullptr) co_return;
  std::string order;
  for (const auto& [id, count] : confirm->Data().ShopItemIdDict) order += (order.empty() ? "" : ", ") + std::to_string(count) + " " + id;
  print("Confirm: " + order + (confirm->priceText ? " for " + confirm->priceText->text() : std::string()));
  confirm->OnConfirm();
  while (ScriptTopNode() == Node::ConfirmShop) {
    if (std::chrono::steady_clock::now() > until) {
      print("The purchase confirmation stayed open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  // A wallet short of moon offers the store: its confirmation opens the store over the shop.
  if (ScriptTopNode() == Node::InAppPurchaseStore) {
    // The wait above ends as soon as the confirmation is not on top, which is also the case when
    // the store covers it. This path returns before the counts are compared and leaves the store
    // open.
    InAppPurchaseStore* store = Shown<InAppPurchaseStore>(Node::InAppPurchaseStore);
    print("The store opened on " + (store != nullptr ? store->CurrentPanel().ToString() : std::string("nothing")) +
          " over the item shop");
    print(WalletText());
    co_return;
  }
  // With 3 held before and 5 now, the line says "Bought 2"; an unchanged count is reported as
  // refused. A draw is reported as ended without looking at the counts.
  const std::int32_t after = PlayerData::Inventory.GetItemAmount(counted);
  if (draw) {
    print("The item shop's draw of " + itemId + " ended");
  } else {
    print(after > before ? "Bought " + std::to_string(after - before) + " " + counted + " in the item shop"
                         : "The item shop's purchase of " + itemId + " was refused");
  }
  // The amounts shown on the shop's bar are printed apart from the wallet line, so a script can
  // see whether the two agree. The shop is looked up again because it may have closed during the
  // confirmation.
  if (ShopPanel* open = Shown<ShopPanel>(Node::Shop); open != nullptr && open->buyItemShopUI.showCurrency) {
    const Store::ShowCurrency& bar = *open->buyItemShopUI.showCurrency;
    print("Item shop bar: mint " + (bar.mintText ? bar.mintText->text() : std::string()) + ", moon " +
          (bar.moonText ? bar.moonText->text() : std::string()));
  }
  print(WalletText());
  // The player leaves the shop.
  if (ShopPanel* open = Shown<ShopPanel>(Node::Shop)) open->OnClose();
  while (ScriptTopNode() == Node::Shop) {
    if (std::chrono::steady_clock::now() > until) {
      print("The item shop stayed open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
}

// Waits in three steps under one deadline: for the cards to be dealt, for the reading to end after
// the click, and for the panel to close. The result is read between the last two, while the panel
// still exists.
lv::engine::Task<void> DrawDailyTarot(std::function<void(const std::string&)> print, std::int32_t card,
                                      std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  if (ScriptTopNode() != Node::DailyTarot) navigator->GoToNode(Node::DailyTarot, nullptr, false, true);
  // Set anew in each test of the wait below, so after the loop it points to the panel of the
  // current frame and can be used until the next wait.
  DailyTarot* tarot = nullptr;
  // The deal ends with the blocker down.
  while ((tarot = Shown<DailyTarot>(Node::DailyTarot)) == nullptr || ScriptTopNode() != Node::DailyTarot || tarot->IsBlocked()) {
    if (std::chrono::steady_clock::now() > until) {
      print("The daily tarot did not deal its cards");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  // Cards are counted from 1: card 3 gives index 2, while zero and negative numbers are raised to
  // 1 and give index 0. A number past the last card prints how many there are.
  const std::size_t index = static_cast<std::size_t>(std::max(card, 1) - 1);
  if (index >= tarot->cardObjs.size() || tarot->cardObjs[index].Get() == nullptr) {
    print("The daily tarot has " + std::to_string(tarot->cardObjs.size()) + " cards");
    co_return;
  }
  // From here the panel is held in a Ref, as the reading runs over many frames and the panel may
  // close meanwhile.
  lv::engine::Ref<DailyTarot> panel(tarot);
  tarot->cardObjs[index]->objectButton->Click();
  // The reading ends with the close button shown.
  while (panel.Get() != nullptr && (panel->closeButton == nullptr || !panel->closeButton->gameObject()->activeSelf())) {
    if (std::chrono::steady_clock::now() > until) {
      print("The daily tarot's draw did not end");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  if (panel.Get() == nullptr) co_return;
  if (panel->selectedTarotId.empty()) {
    print("The daily tarot drew no card");
  } else {
    // Null for an id the database does not hold; the reading is still printed, and the skill line
    // is left out.
    const TarotMasterData* drawn = GameDatabase::Instance().TarotDataContainer().GetTarotDataByTarotId(panel->selectedTarotId);
    print("Daily tarot: " + LocalizationSystem::GetTarotTitle(panel->selectedTarotId) + " (" + panel->selectedTarotId +
          "): " + (panel->readingText ? panel->readingText->text() : std::string()));
    const auto& activities = PlayerData::Activities();
    // Each link is tested before the next is followed, so missing activities or a missing skill
    // list count as "not started".
    const bool active = drawn != nullptr && activities && activities->ActiveSkills && activities->ActiveSkills->Find(drawn->skillId);
    if (drawn != nullptr) print("Skill " + drawn->skillId + (active ? " started" : " not started"));
  }
  panel->OnClose();
  while (ScriptTopNode() == Node::DailyTarot) {
    if (std::chrono::steady_clock::now() > until) {
      print("The daily tarot stayed open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
}

namespace {

// The wardrobe on top once its opening has ended (no overlay), else null.
ChangeCostumePanel* OpenCostumePanel() {
  // An overlay makes this null even when the wardrobe is on top, so after a wait a null does not
  // prove that the wardrobe has closed.
  if (ScriptTopNode() != Node::Costume || NavigatorState::IsAlphaOverlayShown()) return nullptr;
  return Shown<ChangeCostumePanel>(Node::Costume);
}

}  // namespace

// Tries on every costume first and then buys them in a single confirmation, so the results are
// read per item only after that confirmation has closed.
lv::engine::Task<void> BuyInCostumeTab(std::function<void(const std::string&)> print, std::vector<std::string> itemIds,
                                       std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  GoToNavigationNodeButton* opener = nullptr;
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    // The search does not stop at a match, so of several such buttons the last one is pressed.
    if (button->node == Node::Costume && button->button) opener = button;
  }
  if (opener == nullptr) {
    print("No wardrobe button on the HUD");
    co_return;
  }
  opener->button->onClick.Invoke();
  // The shop is made once the wardrobe's opening has ended.
  while (OpenCostumePanel() == nullptr || !OpenCostumePanel()->changeCostumeShop ||
         OpenCostumePanel()->changeCostumeShop->ShopId().empty()) {
    if (std::chrono::steady_clock::now() > until) {
      print("The wardrobe's costume shop did not open within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  ChangeCostumePanel* panel = OpenCostumePanel();
  // The switch to the shop side comes before the try-ons, which are meant for the shop's items and
  // not for the wardrobe's own.
  panel->OnSwapType(ItemType::shop);
  std::string offered;
  for (const auto& item : panel->changeCostumeShop->ShopItemInstanceList()) {
    offered += (offered.empty() ? "" : ", ") + item->ItemId;
  }
  print("Costume shop " + panel->changeCostumeShop->ShopId() + ": " + offered);
  std::vector<std::int32_t> before;
  for (const std::string& itemId : itemIds) {
    const std::optional<CategoryData> category = GameDatabase::Instance().ItemDataContainer().TryGetCategoryFromItemId(itemId);
    // Pushed before the category test, so that before[i] stays paired with itemIds[i]: with three
    // ids of which the second is no costume, there are still three counts. Pushing after the test
    // would shift the later ones.
    before.push_back(PlayerData::Inventory.GetItemAmount(itemId));
    if (!category || category->category != ItemCategory::avatar) {
      print("No costume " + itemId);
      continue;
    }
    panel->EquipItemByItemId(itemId, *category, true);
    print("Tried on in the shop: " + itemId);
  }
  panel->ConfirmBuy();
  const std::optional<std::string> confirmed = co_await ConfirmOpenedPurchase(print, "costume shop", until);
  // ConfirmOpenedPurchase has already printed why there is no order.
  if (!confirmed) co_return;
  for (std::size_t i = 0; i < itemIds.size(); ++i) {
    const std::int32_t after = PlayerData::Inventory.GetItemAmount(itemIds[i]);
    print(after > before[i] ? "Bought " + itemIds[i] + " in the costume shop"
                            : "The costume shop's purchase of " + itemIds[i] + " was refused");
  }
  // Looked up afresh after the purchase. When it is null, the bar is not printed and the wardrobe
  // is not asked to close, but the wait at the end still runs.
  panel = OpenCostumePanel();
  const auto* shop =
      panel != nullptr ? dynamic_cast<const ChangeCostumeShop*>(panel->changeCostumeShop.get()) : nullptr;
  if (shop != nullptr && shop->showCurrency) {
    const Store::ShowCurrency& bar = *shop->showCurrency;
    print("Costume shop bar: mint " + (bar.mintText ? bar.mintText->text() : std::string()) + ", moon " +
          (bar.moonText ? bar.moonText->text() : std::string()));
  }
  print(WalletText());
  // The player goes back to the wardrobe and leaves it.
  if (panel != nullptr) {
    panel->OnSwapType(ItemType::costume);
    panel->OnClose();
  }
  while (ScriptTopNode() == Node::Costume) {
    if (std::chrono::steady_clock::now() > until) {
      print("The wardrobe stayed open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
}

namespace {

// The own room's editor opened and its data in, or nothing (told) when there is no room or it did
// not open in time.
lv::engine::Task<RoomEditor*> OpenEditorOfTheRoom(std::function<void(const std::string&)> print,
                                             std::chrono::steady_clock::time_point until, std::chrono::seconds limit) {
  LevelController* level = LevelController::Current();
  if (level == nullptr) {
    print("No room to edit");
    co_return nullptr;
  }
  // Starting edit mode does not give the editor back, so the loop below finds it by its node. It
  // must be on top with its data in and the overlay gone before a caller may use it.
  level->RoomManager.StartEditMode();
  RoomEditor* editor = nullptr;
  while ((editor = ScriptTopNode() == Node::RoomEditor ? Shown<RoomEditor>(Node::RoomEditor) : nullptr) == nullptr ||
         !editor->IsInitData() || NavigatorState::IsAlphaOverlayShown()) {
    if (std::chrono::steady_clock::now() > until) {
      print("The room editor did not open within " + std::to_string(limit.count()) + " seconds");
      co_return nullptr;
    }
    co_await lv::engine::NextFrame();
  }
  // The plain pointer holds for the current frame; both callers put it in a Ref before they wait
  // again.
  co_return editor;
}

}  // namespace

// Places every piece from the shop first and pays for them in one order. With buy false it stops
// after placing, and the editor stays open with the pieces in it.
lv::engine::Task<void> BuyInRoomEditor(std::function<void(const std::string&)> print, std::vector<std::string> itemIds,
                                       std::chrono::seconds limit, bool buy) {
  const auto until = std::chrono::steady_clock::now() + limit;
  RoomEditor* editor = co_await OpenEditorOfTheRoom(print, until, limit);
  if (editor == nullptr) co_return;
  editor->OnSwap(ItemType::shop);
  // IsShop is asked after the switch, so a line with no shop name tells that the editor did not
  // change over.
  print("Room editor shop " + std::string(editor->IsShop() ? RoomEditor::FurnitureShopId : std::string_view()));
  // Both balances are noted before any piece is placed, because success is judged by a change in
  // either: mint going from 100 to 80 counts as paid even when moon stays the same.
  const std::int64_t mint = PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01);
  const std::int64_t moon = PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency02);
  lv::engine::Ref<RoomEditor> self(editor);
  for (const std::string& itemId : itemIds) {
    editor = self.Get();
    if (editor == nullptr) co_return;
    editor->SpawnFurnitureById(itemId);
    // Spawning runs over several frames; one piece must be finished before the next is requested.
    // The pointer is renewed from the Ref in each test, and a closed editor ends the wait.
    while ((editor = self.Get()) != nullptr && editor->IsSpawningFurniture()) {
      if (std::chrono::steady_clock::now() > until) {
        print("The piece " + itemId + " was not placed");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    print("Placed from the shop: " + itemId);
  }
  editor = self.Get();
  if (editor == nullptr || !buy) co_return;
  editor->OpenConfirmShop();
  const std::optional<std::string> order = co_await ConfirmOpenedPurchase(print, "room editor", until);
  if (!order) co_return;
  const bool paid = PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01) != mint ||
                    PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency02) != moon;
  print(paid ? "Bought in the room editor: " + *order : "The room editor's order was refused");
  print(WalletText());
  // The player leaves the editor by its confirm button, with nothing more placed from the shop.
  if (RoomEditor* open = self.Get()) open->OpenConfirmShop();
  while (ScriptTopNode() == Node::RoomEditor) {
    if (std::chrono::steady_clock::now() > until) {
      print("The room editor stayed open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
}

// Places pieces from the editor's own list and pays nothing. A piece that is not listed is
// reported and skipped, while one that is still spawning at the deadline ends the whole action.
lv::engine::Task<void> PlaceInRoomEditor(std::function<void(const std::string&)> print,
                                         std::vector<std::string> itemIds, std::chrono::seconds limit, bool save) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // An editor the player has opened (the build guide's tap on its button) is used as it is.
  RoomEditor* editor = ScriptTopNode() == Node::RoomEditor ? Shown<RoomEditor>(Node::RoomEditor) : nullptr;
  // An open editor whose data is not in yet also goes through the opening step, which waits for
  // that data.
  if (editor == nullptr || !editor->IsInitData()) editor = co_await OpenEditorOfTheRoom(print, until, limit);
  if (editor == nullptr) co_return;
  lv::engine::Ref<RoomEditor> self(editor);
  for (const std::string& itemId : itemIds) {
    editor = self.Get();
    if (editor == nullptr) co_return;
    // The piece must be among the entries the editor lists (in a club room, the warehouse's).
    std::shared_ptr<ItemInstance> entry;
    for (const std::shared_ptr<ItemInstance>& held : editor->book.inventoryItemInstanceList) {
      // Entries with no pieces left are passed over. The entry found also supplies the lock flag
      // that the spawn below is given.
      if (held && held->ItemId == itemId && held->amount > 0) entry = held;
    }
    if (entry == nullptr) {
      print("Not in the room editor's list: " + itemId);
      continue;
    }
    // Spawning can end without a piece being added, so the count decides: 4 before and 5 after
    // means placed, 4 and 4 means not placed.
    const std::int32_t before = editor->CurrentFurnitureCount();
    editor->SpawnFurnitureById(itemId, entry->isLocked);
    while ((editor = self.Get()) != nullptr && editor->IsSpawningFurniture()) {
      if (std::chrono::steady_clock::now() > until) {
        print("The piece " + itemId + " was not placed");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    if (editor == nullptr) co_return;
    print(editor->CurrentFurnitureCount() > before ? "Placed in the room: " + itemId : "The piece " + itemId + " was not placed");
  }
  if (!save) co_return;
  // The limit is passed on and not the deadline, so saving gets its full time anew: with 10
  // seconds, placing may use 10 and saving another 10.
  co_await SaveRoomInEditor(print, limit);
}

// Works on the editor that is on top and does not open one, so it serves PlaceInRoomEditor as its
// last step and can also be run by itself.
lv::engine::Task<void> SaveRoomInEditor(std::function<void(const std::string&)> print, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // The editor's confirm button saves the room and leaves build mode.
  RoomEditor* editor = ScriptTopNode() == Node::RoomEditor ? Shown<RoomEditor>(Node::RoomEditor) : nullptr;
  if (editor == nullptr) {
    print("The room editor is not open");
    co_return;
  }
  if (!editor->confirmButton) co_return;
  editor->confirmButton->onClick.Invoke();
  while (ScriptTopNode() == Node::RoomEditor) {
    // A popup while the editor is still on top is taken as the refusal to save. Its message is
    // printed and the popup is left showing.
    if (NavigatorState::IsPopupShowing()) {
      print("The room was not saved: " + NavigatorState::AlertPopup().alertPopupData().message);
      co_return;
    }
    if (std::chrono::steady_clock::now() > until) {
      print("The room editor stayed open");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  // The editor leaving the top with no popup seen is what counts as saved.
  print("Room saved");
}

// Drives no panel and has no limit: it waits as long as ConfirmShop::Purchase takes and reports
// the success flag of the result.
lv::engine::Task<void> BuyFromShop(std::function<void(const std::string&)> print, std::string shopId, std::string itemId,
                                   std::int32_t amount) {
  PurchaseItemData data;
  // The kind of shop is derived from its id, so the caller passes just the id.
  data.ShopType = ShopDataContainer::GetShopType(shopId);
  data.ShopId = shopId;
  data.ShopItemIdDict[itemId] = amount;
  const PurchaseCallbackParam result = co_await ConfirmShop::Purchase(std::move(data));
  // Built from the parameters, because data has been moved into the purchase. An amount of 2 reads
  // "2 ITEM at SHOP".
  const std::string order = std::to_string(amount) + " " + itemId + " at " + shopId;
  print(result.IsSuccess ? "Bought " + order : "Purchase of " + order + " refused");
  print(WalletText());
}

}  // namespace Lumaville
