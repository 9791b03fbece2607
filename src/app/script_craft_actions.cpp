/*
 * Drives the craft panel from worded commands and prints what the panel then shows. RunCraftAction
 * takes the verb from the second word; closing and the item detail are handled first because they
 * need no craft panel, and the rest go through OpenCraftFromHud, which gives a panel or null on
 * timeout. Changes are made by tapping or pressing the panel's own controls, so the UI's handlers
 * do the work. Laying, taking and boosting end by printing the table, and crafting ends by
 * printing the outcome and the wallet.
 */
#include "app/script_craft_actions.hpp"

#include <utility>

#include "app/detail/small_buttons.hpp"
#include "base/culture.hpp"
#include "base/text.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "inventory/craft/craft_panel.hpp"
#include "inventory/item_detail.hpp"
#include "localization/localization_system.hpp"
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

// Builds one line such as "wood x3, gem x1 (locked)". Locked entries are listed as well, and an
// empty panel prints "none".
void PrintMaterials(const ScriptPrint& print, const CraftPanel& panel) {
  std::string line;
  for (const CraftItemButtonData& data : panel.craftResourcePanel.Items()) {
    line += (line.empty() ? "" : ", ") + data.ItemId + " x" + std::to_string(data.Amount) + (data.IsLocked ? " (locked)" : "");
  }
  print("Craft materials: " + (line.empty() ? std::string("none") : line));
}

void PrintTable(const ScriptPrint& print, const CraftPanel& panel) {
  std::string table;
  for (const std::string& itemId : panel.SlotTableDataList()) table += (table.empty() ? "" : ", ") + itemId;
  print("Craft table: " + (table.empty() ? std::string("empty") : table));
  std::string results;
  for (const auto& slot : panel.craftResultPanel.Slots()) {
    // A result slot without data has nothing to print, and reading its item id would dereference
    // null.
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

// Returns the current panel at once if there is one. Otherwise it presses a button that leads to
// the craft node, or asks the navigator directly when no such button exists, then waits for the
// panel. Null means the limit passed first.
Task<CraftPanel*> OpenCraftFromHud(std::chrono::seconds limit) {
  if (CraftPanel* panel = CraftPanel::Current()) co_return panel;
  bool pressed = false;
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    if (button->node == Node::Craft && button->button) {
      button->button->onClick.Invoke();
      pressed = true;
      // One press is enough; other buttons leading to the same node are left alone.
      break;
    }
  }
  if (!pressed) {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::Craft);
  }
  const auto started = CraftClock::now();
  // The panel is looked up anew each frame, since it may appear some frames after the navigation,
  // and it counts as open once it reports itself initialized.
  while (CraftPanel::Current() == nullptr || !CraftPanel::Current()->IsInitialized()) {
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
  // The id is compared as well, because a popup may still be showing another item's detail when
  // this request is made.
  while ((ItemDetail::Current() == nullptr || !ItemDetail::Current()->IsShowing() ||
          ItemDetail::Current()->Showing().id != itemId) &&
         CraftClock::now() - started < limit) {
    co_await lv::engine::NextFrame();
  }
  ItemDetail* detail = ItemDetail::Current();
  // The loop ends either on success or on timeout, so the same conditions are tested once more to
  // tell the two apart.
  if (detail == nullptr || !detail->IsShowing() || detail->Showing().id != itemId) {
    print("The detail popup of " + itemId + " did not show");
    co_return;
  }
  std::string recipe;
  for (const CraftConditionNode& line : detail->itemDetailInfo.craftRecipeInfoNode.Lines()) {
    recipe += (recipe.empty() ? "" : ", ") + line.Condition().itemId + " " + line.Condition().amountText;
  }
  const std::string owned = detail->ownCountText ? detail->ownCountText->text() : std::string();
  print("Item detail " + itemId + " \"" + detail->Showing().title + "\"" + (owned.empty() ? "" : ", owned " + owned) +
        ", recipe: " + (recipe.empty() ? std::string("none shown") : recipe));
}

}  // namespace craft_script
}  // namespace

// The word count is part of each match: {"craft", "lay", "wood", "3"} lays wood three times, while
// "lay" without an item falls through to the unknown action message. That message comes after the
// panel has been opened, as the verbs below are examined last.
lv::engine::Task<void> RunCraftAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  using namespace craft_script;
  const std::string verb = words.size() > 1 ? words[1] : std::string();
  if (verb == "close") {
    // Going back is tied to an existing craft panel, so the command does not navigate when there
    // is none. The message is printed in both cases.
    if (CraftPanel::Current() != nullptr) {
      if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->Back();
    }
    print("Craft closed");
    co_return;
  }
  if (verb == "detail" && words.size() == 3) {
    if (words[2] == "close") {
      if (ItemDetail* detail = ItemDetail::Current(); detail != nullptr && detail->IsShowing()) detail->Hide();
      print("Item detail closed");
    } else {
      co_await ShowItemDetail(print, words[2], limit);
    }
    co_return;
  }
  CraftPanel* panel = co_await OpenCraftFromHud(limit);
  if (panel == nullptr) {
    print("The craft panel did not open");
    co_return;
  }
  if (verb.empty()) {
    PrintMaterials(print, *panel);
    PrintTable(print, *panel);
  } else if (verb == "lay" && (words.size() == 3 || words.size() == 4)) {
    // A missing count means 1. Text that does not parse gives an empty optional, which is refused
    // together with zero and negative numbers.
    const std::optional<std::int32_t> count = words.size() == 4 ? lv::TryParseInt32(words[3]) : std::optional<std::int32_t>(1);
    if (!count || *count < 1) {
      print("A count is a number from 1");
      co_return;
    }
    for (std::int32_t i = 0; i < *count; ++i) {
      // Each tap lays one piece, and the first refusal ends the loop. Asking for 5 when 3 taps
      // succeed keeps those 3, prints the message and then shows the table.
      if (!panel->craftResourcePanel.Tap(words[2])) {
        print("No " + words[2] + " left to lay");
        break;
      }
    }
    PrintTable(print, *panel);
  } else if (verb == "take" && words.size() == 3) {
    const std::optional<std::int32_t> slot = lv::TryParseInt32(words[2]);
    // The upper bound comes from MaxCraftSlot but the message spells out 6, so the two have to
    // change together.
    if (!slot || *slot < 1 || *slot > static_cast<std::int32_t>(CraftTable::MaxCraftSlot)) {
      print("A slot is a number from 1 to 6");
      co_return;
    }
    // Slots count from 1 in the command and from 0 in the array: slot 6 is craftSlots[5].
    if (auto* button = panel->craftTablePanel.craftSlots[static_cast<std::size_t>(*slot - 1)].button.Get()) button->onClick.Invoke();
    PrintTable(print, *panel);
  } else if (verb == "star" || verb == "candy" || verb == "protect") {
    CraftCurrencyController& boosts = panel->craftCurrencyController;
    lv::engine::ui::Button* button = verb == "star" ? boosts.starButton.Get()
                                     : verb == "candy" ? boosts.candyButton.Get()
                                                       : boosts.moonShardToggle.Get();
    // A button that is missing or not interactable is not pressed. The table print that follows
    // shows the boost states either way.
    if (button == nullptr || !button->interactable()) {
      print("The " + verb + " boost cannot be chosen now");
    } else {
      button->onClick.Invoke();
    }
    PrintTable(print, *panel);
  } else if (verb == "make") {
    // Counted before the press, because the wait below recognises this craft's outcome by the
    // list's size differing from this number.
    const std::size_t before = panel->Outcomes().size();
    if (auto* button = panel->confirmCraftButton.Get()) button->onClick.Invoke();
    // The popup is looked for right after the press, with no frame in between, so the button's
    // handler has to raise it at once. Without it there is nothing to confirm.
    if (!NavigatorState::IsPopupShowing()) {
      print("Nothing to craft: no result is selected");
      co_return;
    }
    NavigatorState::ConfirmPopup();
    // The panel may be destroyed while frames pass. The Ref then yields null and ends the wait,
    // where the plain pointer would dangle.
    lv::engine::Ref<CraftPanel> held(panel);
    const auto started = CraftClock::now();
    // A new outcome alone is not enough: the overlay must be gone too before the result is
    // reported.
    while (held.Get() != nullptr && (held.Get()->Outcomes().size() == before || NavigatorState::IsClearOverlayShown())) {
      if (CraftClock::now() - started > limit) {
        print("The craft gave no outcome in time");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    if (held.Get() == nullptr) co_return;
    const std::string outcome = held.Get()->Outcomes().back();
    // An outcome is a word, a space and an item id: "success wood" has its space at 7, so the id
    // starts at 8. With no space, npos + 1 wraps to 0 and the whole string becomes the id.
    const std::size_t space = outcome.find(' ');
    const std::string itemId = outcome.substr(space + 1);
    if (outcome.starts_with("success")) {
      const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
      // A null instance means the inventory has no such item, which is printed as 0 owned.
      print("Craft success " + itemId + " (" + LocalizationSystem::GetItemName(itemId) + "), owned " +
            std::to_string(owned ? owned->amount : 0));
    } else {
      print("Craft failure " + itemId);
    }
    print(CraftWalletLine());
  } else {
    print("Unknown craft action: " + lv::Join(" ", words));
  }
}

}  // namespace Lumaville
