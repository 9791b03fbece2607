/*
 * Drives the open fusion panel through its own buttons and tiles, then prints what the panel
 * holds. Except for "close", an action first waits for a panel to exist and then branches on its
 * verb. Taps are judged by their effect on the panel's state: the slot index, the popup, the
 * fusing flag and the number of prizes. Those checks follow the tap directly, with no frame
 * between, so they need the panel's handlers to act within the call. Only the wait for the panel
 * and the wait for the prize suspend.
 */
#include "driver/script_fusion_actions.hpp"

#include <optional>
#include <utility>

#include "base/json/enum_names.hpp"
#include "base/text.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "data/item_instance.hpp"
#include "inventory/fusion_panel.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

// The unity build joins the script's sources: these helpers keep a namespace of their own.
namespace {
namespace fusion_script {

using FusionClock = std::chrono::steady_clock;

// Builds each list with a separator before every entry but the first. Null tiles are skipped, an
// empty slot prints as "-" so that positions stay readable, and the price appears only when the
// card has a text.
void PrintPanel(const ScriptPrint& print, FusionPanel& panel) {
  std::string costumes;
  for (const std::shared_ptr<ItemInstance>& copy : panel.Listed()) {
    costumes += (costumes.empty() ? "" : ", ") + copy->ItemId + " x" + std::to_string(copy->amount) + (copy->isLocked ? " (locked)" : "");
  }
  print("Fusion costumes: " + (costumes.empty() ? std::string("none") : costumes));
  std::string shown;
  for (const UsableItemButtonDataPtr& tile : panel.ShownItems()) {
    if (tile) shown += (shown.empty() ? "" : ", ") + tile->ItemId + (tile->IsEquip ? " (worn)" : "");
  }
  print("Fusion tab " + std::string(lv::EnumName(panel.CurrentCategoryData().subtype)) + ", sorted by " +
        std::string(SortItemByName(panel.itemPicker->CurrentSort())) + ": " + (shown.empty() ? std::string("none") : shown));
  std::string slots;
  for (const FusionSlot& slot : panel.fusionHandler.fusionSlots) {
    slots += (slots.empty() ? "" : ", ") + (slot.currentItemId.empty() ? std::string("-") : slot.currentItemId);
  }
  const std::string card = panel.fusionHandler.imagePool ? panel.fusionHandler.imagePool->text() : std::string();
  print("Fusion slots: " + slots + (card.empty() ? "" : " | card " + card + ", price " + panel.priceText->text()));
}

// Tests before it suspends, so an open panel is returned without waiting a frame. Null means the
// limit ran out.
lv::engine::Task<FusionPanel*> WaitForPanel(std::chrono::seconds limit) {
  const auto started = FusionClock::now();
  while (FusionPanel::Current() == nullptr) {
    if (FusionClock::now() - started > limit) co_return nullptr;
    co_await lv::engine::NextFrame();
  }
  co_return FusionPanel::Current();
}

}  // namespace fusion_script
}  // namespace

lv::engine::Task<void> RunFusionAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  using namespace fusion_script;
  const std::string verb = words.size() > 1 ? words[1] : std::string();
  // Handled ahead of the wait, so closing with no panel open does not sit out the limit; it prints
  // the same line either way.
  if (verb == "close") {
    if (FusionPanel::Current() != nullptr) {
      if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->Back();
    }
    print("Fusion closed");
    co_return;
  }
  FusionPanel* panel = co_await WaitForPanel(limit);
  if (panel == nullptr) {
    print("No fusion panel is open");
    co_return;
  }
  if (verb.empty()) {
    PrintPanel(print, *panel);
  } else if (verb == "put" && (words.size() == 3 || words.size() == 4)) {
    const std::optional<std::int32_t> count = words.size() == 4 ? lv::TryParseInt32(words[3]) : std::optional<std::int32_t>(1);
    if (!count || *count < 1) {
      print("A count is a number from 1");
      co_return;
    }
    for (std::int32_t i = 0; i < *count; ++i) {
      // A unit counts as placed only if the tap found the costume and the index moved. If "put
      // ITEM 3" moves it once and the second tap does not, one unit stays placed, the reason is
      // printed and the third tap is not tried.
      const std::size_t before = panel->fusionHandler.currentIndex;
      const bool listed = panel->Tap(words[2]);
      if (!listed || panel->fusionHandler.currentIndex == before) {
        // The popup's message is read before the popup is hidden below, and hiding it keeps it
        // from covering the panel for the next action.
        const std::string why = NavigatorState::IsPopupShowing() ? NavigatorState::AlertPopup().alertPopupData().message : "";
        print("No more of " + words[2] + " placed" + (why.empty() ? std::string() : ": " + why));
        if (NavigatorState::IsPopupShowing()) NavigatorState::HideAlertPopup();
        break;
      }
    }
    PrintPanel(print, *panel);
  } else if (verb == "sort") {
    if (auto* button = panel->switchSortButton.Get()) button->onClick.Invoke();
    PrintPanel(print, *panel);
  } else if (verb == "take" && words.size() == 3) {
    const std::optional<std::int32_t> slot = lv::TryParseInt32(words[2]);
    // The script counts slots from 1 and the container from 0, so slot 1 is element 0. The range
    // has to be checked before the subtraction, or 0 would index outside the slots.
    if (!slot || *slot < 1 || *slot > static_cast<std::int32_t>(FusionHandler::MaxFusionSlot)) {
      print("A slot is a number from 1 to 6");
      co_return;
    }
    if (auto* button = panel->fusionHandler.fusionSlots[static_cast<std::size_t>(*slot - 1)].button.Get()) button->onClick.Invoke();
    PrintPanel(print, *panel);
  } else if (verb == "make") {
    // Kept so that the end of the fusion can be told apart: one more prize than before is a
    // success, the same number a refusal.
    const std::size_t before = panel->Prizes().size();
    if (auto* button = panel->fusionBtn.Get()) button->onClick.Invoke();
    // "make" needs the alert popup that the button raises; without one there is nothing to
    // confirm, and the action ends here.
    if (!NavigatorState::IsPopupShowing()) {
      print("Nothing to fuse: fewer than six costumes placed");
      co_return;
    }
    print("Fusion asked: " + NavigatorState::AlertPopup().alertPopupData().message);
    NavigatorState::ConfirmPopup();
    if (!panel->IsFusing()) {
      print("The fusion was not sent: not enough of the card's currency");
      co_return;
    }
    // Frames pass from here on and the panel may be destroyed in them, so the raw pointer is no
    // longer used.
    lv::engine::Ref<FusionPanel> held(panel);
    const auto started = FusionClock::now();
    while (held.Get() != nullptr && held.Get()->IsFusing()) {
      if (FusionClock::now() - started > limit) {
        print("The fusion gave no prize in time");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    // The null test comes first because the prize count is read through the same reference.
    if (held.Get() == nullptr || FusionPanel::Current() == nullptr || held.Get()->Prizes().size() == before) {
      print("Fusion refused: the panel closed");
      co_return;
    }
    print("Fusion prize " + held.Get()->Prizes().back());
    PrintPanel(print, *held.Get());
  } else {
    print("Unknown fusion action: " + lv::Join(" ", words));
  }
}

}  // namespace Lumaville
