/*
 * Plays the exchange shop from script words: opens it by shop id or through the room's machine,
 * lists it, picks a cell and makes the exchange. RunExchangeAction handles one verb for each call,
 * and the open panel carries the state between calls: "pick" leaves a chosen offer that a later
 * "make" exchanges. Apart from "close", the verbs get their panel from WaitForPanel, and
 * PrintCells and PrintOffer report what it shows.
 */
#include "driver/script_exchange_actions.hpp"

#include <optional>
#include <utility>

#include "base/json/enum_names.hpp"
#include "base/text.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "inventory/craft_machine.hpp"
#include "inventory/exchange_shop.hpp"
#include "localization/localization_system.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "room/furniture/machines/event_machines.hpp"
#include "ui/navigation/node.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

// The unity build joins the script's sources: these helpers keep a namespace of their own.
namespace {
namespace exchange_script {

using ExchangeClock = std::chrono::steady_clock;

// Gathers cells and tabs first and prints a single line. An empty title is dropped with its
// quotes, an empty list becomes "nothing on offer", and the tabs part goes when no tab is visible.
void PrintCells(const ScriptPrint& print, ExchangeShop& panel) {
  std::string cells;
  int index = 0;
  for (const UsableItemButtonDataPtr& data : panel.Cells()) {
    const auto* cell = dynamic_cast<const ExchangeShopItemButtonData*>(data.get());
    if (cell == nullptr) continue;
    cells += (cells.empty() ? "" : ", ") + std::string("[") + std::to_string(++index) + "] " + cell->ItemId + " " +
             LocalizationSystem::GetItemName(cell->ItemId) + " (" + ExchangeShopItemPicker::CellKey(cell->ItemId, cell->ExchangeId) +
             ")";
  }
  const std::string title = panel.titleText ? panel.titleText->text() : std::string();
  std::string tabs;
  for (const auto& [category, tab] : panel.MenuButtons()) {
    if (tab && tab->gameObject()->activeSelf()) {
      tabs += (tabs.empty() ? "" : ", ") + std::string(lv::EnumName(category)) + (tab->IsSelected() ? " (shown)" : "");
    }
  }
  print("Exchange shop " + panel.GetShopId() + (title.empty() ? "" : " \"" + title + "\"") + ": " +
        (cells.empty() ? std::string("nothing on offer") : cells) + (tabs.empty() ? "" : "; tabs: " + tabs));
}

// An empty key means that no offer is chosen. Otherwise the line joins each resource with its
// amount text, then says whether the panel allows the exchange and, separately, whether its button
// is hidden; neither is worked out from the other.
void PrintOffer(const ScriptPrint& print, const ExchangeShop& panel) {
  if (panel.CurrentKey().empty()) {
    print("Exchange offer: none chosen");
    return;
  }
  std::string lines;
  for (const CraftConditionNode& line : panel.craftItemInfo.craftRecipeInfoNode.Lines()) {
    lines += (lines.empty() ? "" : ", ") + line.Condition().itemId + " " + line.Condition().amountText;
  }
  const bool shown = panel.exchangeButton && panel.exchangeButton->gameObject()->activeSelf();
  const bool rate = panel.craftItemInfo.rateObject && panel.craftItemInfo.rateObject->activeSelf();
  print("Exchange offer " + panel.CurrentKey() + ": " + (lines.empty() ? std::string("no resources") : lines) + " (" +
        (panel.CanCraft() ? "can exchange" : "cannot exchange") + (shown ? "" : ", exchange hidden") +
        (rate ? ", " + panel.craftItemInfo.rateText->text() : std::string()) + ")");
}

// A panel already open is returned without waiting a frame; null means that the limit ran out. The
// clock starts at this call, and "make" starts another for its answer, so with a limit of 10
// seconds a "make" can take about 20.
lv::engine::Task<ExchangeShop*> WaitForPanel(std::chrono::seconds limit) {
  const auto started = ExchangeClock::now();
  while (ExchangeShop::Current() == nullptr) {
    if (ExchangeClock::now() - started > limit) co_return nullptr;
    co_await lv::engine::NextFrame();
  }
  co_return ExchangeShop::Current();
}

// The room's exchange machine of that shop (any without one), as the player taps it; null when
// the room has none.
ExchangeMachine* FindExchangeMachine(const std::string& shopId) {
  for (ExchangeMachine* machine : lv::engine::Object::FindObjectsOfType<ExchangeMachine>()) {
    // An empty id takes the first machine found. With an id, value 1 of the machine's item
    // function must equal it, so a machine without an item function is found only by the empty id.
    if (shopId.empty() || (machine->itemFunction && machine->itemFunction->GetValue(1) == shopId)) return machine;
  }
  return nullptr;
}

}  // namespace exchange_script
}  // namespace

lv::engine::Task<void> RunExchangeAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  using namespace exchange_script;
  const std::string verb = words.size() > 1 ? words[1] : std::string();
  if (verb == "close") {
    // Goes back only when an exchange panel is up; otherwise Back would leave whatever else is on
    // screen. The closing line is printed either way, without waiting for the panel to go.
    if (ExchangeShop::Current() != nullptr) {
      if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->Back();
    }
    print("Exchange closed");
    co_return;
  }
  if (verb == "machine") {
    if (ExchangeShop::Current() == nullptr) {
      ExchangeMachine* machine = FindExchangeMachine(words.size() > 2 ? words[2] : std::string());
      if (machine == nullptr) {
        print("No exchange machine" + (words.size() > 2 ? " of " + words[2] : std::string()) + " in this room");
        co_return;
      }
      // The tap: the character walks to the machine and the machine opens its panel.
      machine->ExecuteInteraction();
    }
    // The panel comes only after the walk, so it is awaited here; one that was already open is
    // returned at once.
    ExchangeShop* panel = co_await WaitForPanel(limit);
    if (panel == nullptr) {
      print("The exchange machine opened no panel");
      co_return;
    }
    if (auto* machinePanel = dynamic_cast<CraftMachine*>(panel)) print("Exchange machine \"" + machinePanel->Title() + "\"");
    PrintCells(print, *panel);
    PrintOffer(print, *panel);
    co_return;
  }
  // A lone second word that is no verb is a shop id: "exchange X" opens shop X. "exchange" alone
  // leaves verb empty and prints the panel that is open, and "exchange X 2" ends as an unknown
  // action.
  const bool opens = words.size() == 2 && verb != "make" && verb != "pick";
  if (opens && ExchangeShop::Current() == nullptr) {
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (navigator == nullptr) {
      print("No navigator opens the exchange shop");
      co_return;
    }
    navigator->GoTo(Node::ExchangeShop, SceneNavigator::ShopParameters(verb));
  }
  ExchangeShop* panel = co_await WaitForPanel(limit);
  if (panel == nullptr) {
    print("No exchange panel is open");
    co_return;
  }
  if (verb.empty() || opens) {
    PrintCells(print, *panel);
    PrintOffer(print, *panel);
  } else if (verb == "pick" && words.size() == 3) {
    const std::optional<std::int32_t> index = lv::TryParseInt32(words[2]);
    // The test for less than 1 comes before the cast to size_t, where a negative number would turn
    // into a huge one. With no cells, every number is refused.
    if (!index || *index < 1 || static_cast<std::size_t>(*index) > panel->Cells().size()) {
      print("A cell is a number from 1 to " + std::to_string(panel->Cells().size()));
      co_return;
    }
    // The script counts from 1 and the panel from 0, so "pick 3" taps cell 2.
    panel->TapCell(static_cast<std::size_t>(*index - 1));
    PrintOffer(print, *panel);
  } else if (verb == "make") {
    // Noted before the click, because the answer is recognised by this list growing.
    const std::size_t before = panel->Outcomes().size();
    if (auto* button = panel->exchangeButton.Get(); button != nullptr && button->gameObject()->activeSelf()) {
      button->onClick.Invoke();
    } else {
      print("The exchange button is hidden");
      co_return;
    }
    // No frame passes between the click and this test, so the question has to be up by the time
    // Invoke returns.
    if (!NavigatorState::IsPopupShowing()) {
      print("Nothing asked");
      co_return;
    }
    const std::string asked = NavigatorState::AlertPopup().alertPopupData().message;
    // A popup with nothing to confirm is a refusal. It is hidden before leaving, so that it does
    // not stay up for the next action.
    if (!NavigatorState::AlertPopup().alertPopupData().OnConfirm) {
      print("Exchange refused: " + asked);
      NavigatorState::HideAlertPopup();
      co_return;
    }
    print("Exchange asked: " + asked);
    NavigatorState::ConfirmPopup();
    lv::engine::Ref<ExchangeShop> held(panel);
    const auto started = ExchangeClock::now();
    // Waits for a new outcome and also for the request to end. The Ref is tested first, because
    // the panel may close meanwhile; the run then stops without an outcome line.
    while (held.Get() != nullptr && (held.Get()->Outcomes().size() == before || held.Get()->IsRequesting())) {
      if (ExchangeClock::now() - started > limit) {
        print("The exchange gave no answer in time");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    if (held.Get() == nullptr) co_return;
    const std::string outcome = held.Get()->Outcomes().back();
    // Keeps what follows the first space: "success apple" gives "apple". With no space, find
    // returns npos, npos + 1 wraps to 0, and the whole text is kept.
    const std::string itemId = outcome.substr(outcome.find(' ') + 1);
    if (outcome.starts_with("success")) {
      print("Exchange success " + itemId + " (" + LocalizationSystem::GetItemName(itemId) + "), owned " +
            std::to_string(PlayerData::Inventory.GetItemAmount(itemId)));
    } else {
      print("Exchange failure " + itemId);
    }
    PrintOffer(print, *held.Get());
  } else {
    print("Unknown exchange action: " + lv::Join(" ", words));
  }
}

}  // namespace Lumaville
