/*
 * Plays the crafting screen by pressing its own widgets and prints the materials, table, results,
 * boosts and book as they then stand. RunCraftAction handles "close" and "detail" on their own;
 * the other verbs first get the panel from OpenCraftFromHud, act on it and mostly end by printing
 * the table. Dragging and crafting last several frames, so they poll against a time limit and
 * check that the panel is still the same or still exists. The book steps use the panel's book,
 * where ShowInBook walks from category to subtype to cell.
 */
#include "driver/script_craft_actions.hpp"

#include <memory>
#include <utility>

#include "app/detail/small_buttons.hpp"
#include "base/culture.hpp"
#include "base/text.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "base/json/enum_names.hpp"
#include "inventory/craft/craft_book_panel.hpp"
#include "inventory/craft/craft_panel.hpp"
#include "inventory/craft/craft_resource.hpp"
#include "engine/ui/event_system.hpp"
#include "ui/widgets/small_buttons.hpp"
#include "work/board/drop_item_slot.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/activity_records.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "inventory/item_detail.hpp"
#include "localization/localization_system.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_instance.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

// The unity build joins the script's sources: these helpers keep a namespace of their own.
namespace {
namespace craft_script {

using lv::engine::Task;
using CraftClock = std::chrono::steady_clock;

void PrintMaterials(const ScriptPrint& print, const CraftPanel& panel) {
  // Without a material list nothing is printed at all, not even "none".
  const CraftResource* list = panel.craftResourcePanel.Get();
  if (list == nullptr) return;
  std::string line;
  // Only the category now chosen in the list is covered, and its subtype is named in the printed
  // line.
  for (const CraftItemButtonData& data : list->ShownItems()) {
    const ItemInstance* entry = data.ItemInstance.get();
    if (entry == nullptr) continue;
    line += (line.empty() ? "" : ", ") + data.ItemId + " x" + std::to_string(entry->amount);
    // One reading of the clock serves both the test and the subtraction, so the printed remainder
    // is above zero. An end two hours ahead gives two hours; an end at or before now adds no rent
    // note.
    const lv::DateTimeOffset now = TimeUtils::Now();
    if (entry->rentEndAt > now) line += " (rent " + RentRemainingText(entry->rentEndAt - now) + " left)";
    if (entry->isLocked) line += " (locked)";
  }
  print("Craft materials (" + std::string(lv::EnumName(list->CurrentCategoryData().subtype)) +
        "): " + (line.empty() ? std::string("none") : line));
}

void PrintTable(const ScriptPrint& print, const CraftPanel& panel) {
  std::string table;
  for (const std::string& itemId : panel.SlotTableDataList()) table += (table.empty() ? "" : ", ") + itemId;
  print("Craft table: " + (table.empty() ? std::string("empty") : table));
  std::string results;
  for (const auto& slot : panel.craftResultPanel.Slots()) {
    // Result slots without data are left out, so the printed list can be shorter than the row of
    // slots.
    if (!slot->Data()) continue;
    results += (results.empty() ? "" : ", ") + slot->Data()->itemId + " " + (slot->nameText ? slot->nameText->text() : "") +
               " " + (slot->successRateText ? slot->successRateText->text() : "") + (slot->IsSelected() ? " (selected)" : "");
  }
  print("Craft results: " + (results.empty() ? std::string("none") : results));
  const CraftCurrencyController& boosts = panel.craftCurrencyController;
  print(std::string("Craft boosts: star ") + (boosts.IsUseStar() ? "on" : "off") + ", candy " + (boosts.IsUseCandy() ? "on" : "off") +
        ", protection " + (boosts.IsUseMoonShard() ? "on" : "off") + " (" + boosts.MoonShardText() + ")");
}

std::string CraftWalletLine() {
  const Wallet& wallet = PlayerHub::Wallet();
  return "Wallet: mint " + std::to_string(wallet.Mint()) + ", stardust " + std::to_string(wallet.Stardust()) + ", moon shards " +
         std::to_string(wallet.Moonshard()) + ", candy " + std::to_string(wallet.Candy());
}

Task<CraftPanel*> OpenCraftFromHud(std::chrono::seconds limit) {
  // A panel that already exists is handed back at once, without a press or a wait.
  if (CraftPanel* panel = CraftPanel::Current()) co_return panel;
  bool pressed = false;
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    // Only the first button that leads to the craft node and has a real button behind it is
    // pressed, so the panel is asked for once.
    if (button->node == Node::Craft && button->button) {
      button->button->onClick.Invoke();
      pressed = true;
      break;
    }
  }
  // With no such button the navigator is sent to the craft node directly. Without a navigator
  // either, the wait below runs out.
  if (!pressed) {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::Craft);
  }
  const auto started = CraftClock::now();
  // The panel can be current before it is initialized, and its lists and slots are to be read only
  // afterwards, so both are awaited.
  while (CraftPanel::Current() == nullptr || !CraftPanel::Current()->IsInitialized()) {
    // Null tells the caller that time ran out, and the caller prints the message.
    if (CraftClock::now() - started > limit) co_return nullptr;
    co_await lv::engine::NextFrame();
  }
  co_return CraftPanel::Current();
}

// The item detail popup as a held item button opens it, printed with its recipe lines.
Task<void> ShowItemDetail(ScriptPrint print, std::string itemId, std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    print("No navigator shows an item's detail");
    co_return;
  }
  navigator->ShowItemDetailPopup(itemId);
  const auto started = CraftClock::now();
  // A detail popup of another item may still be up, so showing is not enough: its id has to match
  // as well.
  while ((ItemDetail::Current() == nullptr || !ItemDetail::Current()->IsShowing() ||
          ItemDetail::Current()->Showing().id != itemId) &&
         CraftClock::now() - started < limit) {
    co_await lv::engine::NextFrame();
  }
  ItemDetail* detail = ItemDetail::Current();
  // The loop also ends on the limit, so the same three conditions are tested again before the
  // popup is read.
  if (detail == nullptr || !detail->IsShowing() || detail->Showing().id != itemId) {
    print("The detail popup of " + itemId + " did not show");
    co_return;
  }
  std::string recipe;
  for (const CraftConditionNode& line : detail->itemDetailInfo.craftRecipeInfoNode.Lines()) {
    recipe += (recipe.empty() ? "" : ", ") + line.Condition().itemId + " " + line.Condition().amountText;
  }
  // A missing count label gives an empty text, and then the "owned" part is dropped from the line.
  const std::string owned = detail->ownCountText ? detail->ownCountText->text() : std::string();
  print("Item detail " + itemId + " \"" + detail->Showing().title + "\"" + (owned.empty() ? "" : ", owned " + owned) +
        ", recipe: " + (recipe.empty() ? std::string("none shown") : recipe));
}

// The book as the player sees it: its tabs with their dots, the shown subtype's cells (locked and
// new ones marked) and the chosen recipe's lines.
void PrintBook(const ScriptPrint& print, const CraftBookPanel& book) {
  std::string tabs;
  for (const auto& [category, tab] : book.MenuButtons()) {
    // Tabs that are absent or switched off are not visible to the player and are left out.
    if (!tab || !tab->gameObject()->activeSelf()) continue;
    tabs += (tabs.empty() ? "" : ", ") + std::string(lv::EnumName(category)) + (tab->IsSelected() ? " (shown)" : "") +
            (tab->notiPoint && tab->notiPoint->IsShown() ? " (dot)" : "");
  }
  std::string subtypes;
  for (const auto& ref : book.CurrentSubtypeButtonList()) {
    if (!ref) continue;
    // The list has no flag for the chosen subtype in use here, so it is found by comparing with
    // the book's current category data.
    const bool shown = ref->CategoryData().subtype == book.CurrentCategoryData().subtype;
    subtypes += (subtypes.empty() ? "" : ", ") + std::string(lv::EnumName(ref->CategoryData().subtype)) + (shown ? " (shown)" : "") +
                (ref->IsNotiShown() ? " (dot)" : "");
  }
  print("Craft book tabs: " + (tabs.empty() ? std::string("none") : tabs) + "; subtypes: " +
        (subtypes.empty() ? std::string("none") : subtypes));
  const std::shared_ptr<PlayerActivityInfo>& activities = PlayerData::Activities();
  std::string cells;
  for (const UsableItemButtonDataPtr& cell : book.ShownItems()) {
    // Without activity records nothing counts as unlocked, so each item is marked as locked.
    const bool known = activities && activities->IsCraftUnlocked(cell->ItemId);
    cells += (cells.empty() ? "" : ", ") + cell->ItemId + (known ? "" : " (locked)") + (cell->IsNoti ? " (new)" : "");
  }
  print("Craft book items: " + (cells.empty() ? std::string("none") : cells));
  const std::string& shown = book.craftItemInfo.ShownItemId();
  // With no recipe chosen, the output ends after the item list.
  if (shown.empty()) return;
  std::string lines;
  for (const CraftConditionNode& line : book.craftItemInfo.craftRecipeInfoNode.Lines()) {
    lines += (lines.empty() ? "" : ", ") + line.Condition().itemId + " " + line.Condition().amountText;
  }
  const bool locked = book.craftItemInfo.lockObject && book.craftItemInfo.lockObject->activeSelf();
  // The lock comes before the recipe lines: a locked recipe prints "locked" even if it has
  // resource lines, and "no resources" appears only for an unlocked one without any.
  print("Craft book recipe " + shown + " (" + LocalizationSystem::GetItemName(shown) + "): " +
        (locked ? std::string("locked") : lines.empty() ? std::string("no resources") : lines) +
        (book.IsConfirmShown() ? ", confirm shown" : ", no confirm"));
}

// The item's category tab and subtype tab pressed, then its cell.
bool ShowInBook(CraftBookPanel& book, const std::string& itemId) {
  const std::shared_ptr<const RawItemData> raw = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId);
  // An id missing from the item data cannot be placed under a tab, so no tab is pressed for it.
  if (!raw) return false;
  const CategoryData data = raw->CategoryData();
  for (const auto& [category, tab] : book.MenuButtons()) {
    if (category == data.category && tab && tab->button) tab->button->onClick.Invoke();
  }
  // Read only after the category tab was pressed, since the list is that of the current category.
  // Pressing the subtype first would search the previous category's buttons.
  for (const auto& ref : book.CurrentSubtypeButtonList()) {
    if (ref && ref->CategoryData().subtype == data.subtype && ref->button) {
      ref->button->onClick.Invoke();
      // Leaves the loop right after the press, which may change the list being walked.
      break;
    }
  }
  // False when the cell cannot be tapped although its tabs were pressed, so the book stays on the
  // item's category and subtype.
  return book.Tap(itemId);
}

}  // namespace craft_script
}  // namespace

lv::engine::Task<void> RunCraftAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  using namespace craft_script;
  const std::string verb = words.size() > 1 ? words[1] : std::string();
  // Stands before the panel is opened; otherwise closing would first open a panel that was not
  // there.
  if (verb == "close") {
    if (CraftPanel::Current() != nullptr) {
      if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->Back();
    }
    print("Craft closed");
    co_return;
  }
  // The detail popup needs no craft panel, so this too is done before one is opened.
  if (verb == "detail" && words.size() == 3) {
    if (words[2] == "close") {
      if (ItemDetail* detail = ItemDetail::Current(); detail != nullptr && detail->IsShowing()) detail->Hide();
      print("Item detail closed");
    } else {
      co_await ShowItemDetail(print, words[2], limit);
    }
    co_return;
  }
  // Every verb left, an unknown one included, opens the panel before it is looked at.
  CraftPanel* panel = co_await OpenCraftFromHud(limit);
  if (panel == nullptr) {
    print("The craft panel did not open");
    co_return;
  }
  if (verb.empty()) {
    PrintMaterials(print, *panel);
    PrintTable(print, *panel);
  } else if (verb == "lay" && (words.size() == 3 || words.size() == 4)) {
    // A count left out means 1. Text that is not a number gives an empty value and is refused like
    // zero.
    const std::optional<std::int32_t> count = words.size() == 4 ? lv::TryParseInt32(words[3]) : std::optional<std::int32_t>(1);
    if (!count || *count < 1) {
      print("A count is a number from 1");
      co_return;
    }
    for (std::int32_t i = 0; i < *count; ++i) {
      // A failed tap stops the loop but takes nothing back: if the fourth of five fails, three
      // pieces remain on the table and are printed.
      if (!panel->craftResourcePanel->Tap(words[2])) {
        print("No " + words[2] + " left to lay");
        break;
      }
    }
    PrintTable(print, *panel);
  } else if (verb == "drag" && words.size() == 4) {
    // The material's cell held until its copy lifts, then let go over the table's slot.
    const std::optional<std::int32_t> slot = lv::TryParseInt32(words[3]);
    // The number is checked before it becomes an index, so slot 6 later reads craftSlots[5] and
    // slot 0 never turns into -1.
    if (!slot || *slot < 1 || *slot > static_cast<std::int32_t>(CraftTable::MaxCraftSlot)) {
      print("A slot is a number from 1 to 6");
      co_return;
    }
    // A listed material's tile shows once the grid has laid its cells out.
    const auto listedAt = CraftClock::now();
    // Waits only while the material is listed but has no tile yet; one that is not listed ends the
    // loop at once. This wait has five seconds of its own, apart from the script's limit.
    while (CraftPanel::Current() == panel && panel->craftResourcePanel->Cell(words[2]) == nullptr &&
           panel->craftResourcePanel->Find(words[2]) != nullptr && CraftClock::now() - listedAt < std::chrono::seconds(5)) {
      co_await lv::engine::NextFrame();
    }
    // If another panel has taken over or none is left, the old pointer must not be used, so the
    // action ends without printing.
    if (CraftPanel::Current() != panel) co_return;
    // Held by reference because the tile may vanish while the press is held, and it is tested
    // again before each later use.
    const lv::engine::Ref<CraftResourceButton> cell(panel->craftResourcePanel->Cell(words[2]));
    if (!cell) {
      print("No " + words[2] + " left to drag");
      co_return;
    }
    // The same pointer data goes through press, release, drop and end of drag, so the handlers see
    // one continuous gesture.
    auto pointer = std::make_shared<lv::engine::ui::PointerEventData>();
    pointer->position = {200, 300};
    cell->OnPointerDown(*pointer);
    const auto started = CraftClock::now();
    // The press is held over several frames until the floating copy shows. A changed panel, a
    // vanished tile or the limit ends the wait as well, and the two tests after it sort these out.
    while (CraftPanel::Current() == panel && !panel->craftResourcePanel->IsFloatingShown() && cell &&
           CraftClock::now() - started < limit) {
      co_await lv::engine::NextFrame();
    }
    if (CraftPanel::Current() != panel) co_return;
    if (!panel->craftResourcePanel->IsFloatingShown()) {
      // The press is let go even though nothing lifted, so that the tile is not left in its held
      // state.
      if (cell) cell->OnPointerUp(*pointer);
      print("The held " + words[2] + " did not lift");
      co_return;
    }
    print("Lifted " + words[2] + " (" + LocalizationSystem::GetItemName(words[2]) + ")");
    pointer->position = {420, 120};
    if (cell) cell->OnPointerUp(*pointer);
    // Release, drop and end of drag follow in the order in which Unity's event system sends them.
    // The drop has to reach the slot before the floating copy is told that the drag is over.
    if (DropItemSlot* drop = panel->craftTablePanel.craftSlots[static_cast<std::size_t>(*slot - 1)].dropItemSlot.Get()) {
      drop->OnDrop(*pointer);
    }
    if (ButtonDragDrop* floating = panel->craftResourcePanel->floatingCraftItem.Get()) floating->OnEndDrag(*pointer);
    PrintTable(print, *panel);
  } else if (verb == "take" && words.size() == 3) {
    const std::optional<std::int32_t> slot = lv::TryParseInt32(words[2]);
    if (!slot || *slot < 1 || *slot > static_cast<std::int32_t>(CraftTable::MaxCraftSlot)) {
      print("A slot is a number from 1 to 6");
      co_return;
    }
    // Presses the slot's own button, as a player's tap on it would, and the table printed next
    // shows what the tap did.
    if (auto* button = panel->craftTablePanel.craftSlots[static_cast<std::size_t>(*slot - 1)].button.Get()) button->onClick.Invoke();
    PrintTable(print, *panel);
  } else if (verb == "star" || verb == "candy" || verb == "protect") {
    CraftCurrencyController& boosts = panel->craftCurrencyController;
    // The three verbs share one path, and "protect" is the case left over after star and candy.
    lv::engine::ui::Button* button = verb == "star" ? boosts.starButton.Get()
                                     : verb == "candy" ? boosts.candyButton.Get()
                                                       : boosts.moonShardToggle.Get();
    // A button that is missing or switched off is reported instead of pressed. The table with its
    // boost line is printed either way.
    if (button == nullptr || !button->interactable()) {
      print("The " + verb + " boost cannot be chosen now");
    } else {
      button->onClick.Invoke();
    }
    PrintTable(print, *panel);
  } else if (verb == "book") {
    CraftBookPanel* book = panel->craftBookPanel.Get();
    if (book == nullptr) {
      print("The craft panel has no book");
      co_return;
    }
    const std::string step = words.size() > 2 ? words[2] : std::string();
    if (step == "close") {
      // Pressed only when the book is showing; the line below is printed in any case.
      if (panel->IsBookShown() && book->closeButton) book->closeButton->onClick.Invoke();
      // Both values are read after the press, so they already include what closing the book
      // changed in the saved notices.
      print("Craft book closed; seen recipes saved: " +
            std::to_string(NotiPointController::Instance().Data().GetNotiSaveData(NotiCategory::craft).size()) + ", craft dot " +
            (NotiPointController::Instance().HasNotificationNow(NotiCategory::craft) ? "on" : "off"));
      co_return;
    }
    // Each step except "close" opens the book if need be. The button is left alone when the book
    // is already up.
    if (!panel->IsBookShown() && panel->openCraftBookPanelButton) panel->openCraftBookPanelButton->onClick.Invoke();
    if (step == "show" && words.size() == 4) {
      // A failed search is reported, but the book is still printed, which shows where it ended up.
      if (!ShowInBook(*book, words[3])) print("The book does not list " + words[3]);
      PrintBook(print, *book);
    } else if (step == "confirm") {
      // The button is pressed only while the book offers it; when it is hidden, the step stops
      // before the table is printed.
      if (!book->IsConfirmShown()) {
        print("The book's confirm is not shown");
        co_return;
      }
      book->confirmButton->onClick.Invoke();
      // The table is printed instead of the book, since confirming a recipe acts on the table.
      PrintTable(print, *panel);
    } else if (step.empty()) {
      PrintBook(print, *book);
    } else {
      print("Unknown craft book action: " + lv::Join(" ", words));
    }
  } else if (verb == "make") {
    // Taken before the press, because a craft's end is recognized by the list of outcomes having
    // changed in size.
    const std::size_t before = panel->Outcomes().size();
    if (auto* button = panel->confirmCraftButton.Get()) button->onClick.Invoke();
    // The press must raise its question at once. No popup means that there was no selected result
    // to craft.
    if (!NavigatorState::IsPopupShowing()) {
      print("Nothing to craft: no result is selected");
      co_return;
    }
    NavigatorState::ConfirmPopup();
    // The panel may be closed while the craft runs, and only this reference is asked from here on.
    lv::engine::Ref<CraftPanel> held(panel);
    const auto started = CraftClock::now();
    // Two things must be over: a new outcome is in the list, and the overlay that covers the
    // screen has gone. Stopping at the first would let the next action start under the overlay.
    while (held.Get() != nullptr && (held.Get()->Outcomes().size() == before || NavigatorState::IsClearOverlayShown())) {
      if (CraftClock::now() - started > limit) {
        print("The craft gave no outcome in time");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    // The panel went away during the wait, so there is no outcome to read.
    if (held.Get() == nullptr) co_return;
    // The list differs in size from before the craft, so its last entry is the new outcome.
    const std::string outcome = held.Get()->Outcomes().back();
    // An outcome is a word, a space and the item id: in "success chair" the space is at 7, and the
    // id is read from 8. Without a space, npos + 1 wraps to 0 and the whole text is taken as the
    // id.
    const std::size_t space = outcome.find(' ');
    const std::string itemId = outcome.substr(space + 1);
    if (outcome.starts_with("success")) {
      // The amount held is looked up after the craft, so it includes the new piece; an item not
      // found prints as 0.
      const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
      print("Craft success " + itemId + " (" + LocalizationSystem::GetItemName(itemId) + "), owned " +
            std::to_string(owned ? owned->amount : 0));
    } else {
      print("Craft failure " + itemId);
    }
    // Printed after success and failure alike, so the cost of a failed craft can be seen too.
    print(CraftWalletLine());
  } else {
    // Known verbs with the wrong number of words end here as well, for example "drag" without its
    // slot.
    print("Unknown craft action: " + lv::Join(" ", words));
  }
}

}  // namespace Lumaville
