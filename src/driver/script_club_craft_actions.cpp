/*
 * Works a club room's advanced craft machine through its live interface objects and prints what
 * the player would see. RunClubCraftAction picks a step by the second word. The bare action taps
 * the machine and polls each frame for a panel, a chooser or a state change, while the later steps
 * press buttons on the panel that is on top. Steps that ask a question go through ConfirmAndAwait,
 * which confirms the popup and waits while the panel is busy. Objects that must outlive a frame's
 * wait are held by Ref and looked at again afterwards, since the screen or room can change between
 * frames.
 */
#include "driver/script_club_craft_actions.hpp"

#include <optional>
#include <utility>

#include "driver/script_top_node.hpp"
#include "base/text.hpp"
#include "data/records/craft_machine_records.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "inventory/advance_craft_machine.hpp"
#include "inventory/craft_machine.hpp"
#include "localization/localization_system.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "room/furniture/machines/craft_machine_interact.hpp"
#include "room/furniture/machines/craft_machine_state.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/notification_queue.hpp"

namespace Lumaville {

// The unity build joins the script's sources: these helpers keep a namespace of their own.
namespace {
namespace club_craft_script {

using ClubCraftClock = std::chrono::steady_clock;

// The advanced craft panel when it is the top screen, else null.
AdvanceCraftMachine* OpenPanel() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  // The record below is fetched by node and does not tell which screen is on top, so the top node
  // is tested first. A panel covered by another screen therefore counts as not open.
  if (navigator == nullptr || ScriptTopNode() != Node::AdvanceCraftMachine) return nullptr;
  return dynamic_cast<AdvanceCraftMachine*>(navigator->Record(Node::AdvanceCraftMachine).nodeObject);
}

// The open recipe chooser of a club machine, else null.
CraftMachine* OpenChooser() {
  // The current shop may be of another kind, for which the cast gives null; a craft machine that
  // is not a club's is turned down as well.
  auto* chooser = dynamic_cast<CraftMachine*>(ExchangeShop::Current());
  return chooser != nullptr && chooser->IsClubMachine() ? chooser : nullptr;
}

// The room's club craft machine, or null.
CraftMachineInteract* RoomMachine() {
  // Returns on the first pass, so with several machines in the room the first one found is used.
  for (CraftMachineInteract* machine : lv::engine::Object::FindObjectsOfType<CraftMachineInteract>()) return machine;
  return nullptr;
}

// An unset reference reads as off, so callers need no null check of their own before asking.
bool IsOn(const lv::engine::Ref<lv::engine::ui::Button>& button) { return button && button->IsInteractable(); }

void PrintPanel(const ScriptPrint& print, const AdvanceCraftMachine& panel) {
  const RawAdvanceCraftData* recipe = panel.Recipe();
  if (recipe == nullptr) {
    print("Advanced craft \"" + panel.Title() + "\": no recipe set");
    return;
  }
  std::string boxes;
  for (const lv::engine::Ref<AddMaterialBox>& ref : panel.Boxes()) {
    const AddMaterialBox* box = ref.Get();
    // A skipped box keeps its place in Boxes(), and that place is what the N of "add" and "remove"
    // counts.
    if (box == nullptr) continue;
    boxes += (boxes.empty() ? "" : ", ") + box->rawAdvanceCraftResource.itemId + " " + box->AddedText() + " held " +
             std::to_string(box->inventoryAmount) + " +" + std::to_string(box->currentAdd) + (box->isLocked ? " (locked)" : "");
  }
  const std::string duration = panel.advanceCraftItemInfo.craftDuration ? panel.advanceCraftItemInfo.craftDuration->text() : "";
  print("Advanced craft " + recipe->itemId + " \"" + LocalizationSystem::GetItemName(recipe->itemId) + "\" (" + duration +
        "): " + (boxes.empty() ? std::string("no materials") : boxes) + "; start " + (IsOn(panel.startCraftButton) ? "on" : "off") +
        ", fill " + (IsOn(panel.acceptMaterialButton) ? "on" : "off"));
}

void PrintChooser(const ScriptPrint& print, CraftMachine& chooser) {
  std::string recipes;
  int index = 0;
  for (const RawAdvanceCraftData* recipe : chooser.Recipes()) {
    if (recipe == nullptr) continue;
    recipes += (recipes.empty() ? "" : ", ") + std::string("[") + std::to_string(++index) + "] " + recipe->itemId + " " +
               LocalizationSystem::GetItemName(recipe->itemId);
  }
  print("Club machine \"" + chooser.Title() + "\" recipes: " + (recipes.empty() ? std::string("none") : recipes));
}

void PrintMachine(const ScriptPrint& print, CraftMachineInteract& machine) {
  // The line grows only by the parts that exist. With a stored item X, no claimed reward, no popup
  // and a shown timer T, a Process machine prints "Club machine Process X: T".
  const std::optional<AdvanceCraftStateData> state = machine.StoredState();
  std::string line = std::string("Club machine ") + AnimationNameOf(machine.CurrentInteractType());
  if (state && !state->itemId.empty()) line += " " + state->itemId;
  if (!machine.ShownRewardId().empty()) line += ", claimed " + machine.ShownRewardId();
  const lv::engine::GameObject* shown = machine.RewardPopup();
  const PublicMinigameRewardPopup* popup =
      shown != nullptr ? shown->GetComponent<PublicMinigameRewardPopup>() : nullptr;
  if (popup != nullptr && !popup->ShownSprite().empty()) {
    line += " (" + popup->gameObject()->name() + " drops " + popup->ShownSprite() + ")";
  }
  if (const AdvanceCraftStateText* timer = machine.StateText(); timer != nullptr && timer->IsShown()) {
    line += ": " + timer->Text();
  }
  print(line);
}

// Confirms the popup a panel button asked (printing its question) and waits until the panel's
// request has been answered; false when nothing was asked.
lv::engine::Task<bool> ConfirmAndAwait(ScriptPrint print, lv::engine::Ref<AdvanceCraftMachine> panel, ClubCraftClock::time_point until) {
  // The popup has to be up already when this is called, as no frame is waited for it. A press that
  // raised none ends here with false.
  if (!NavigatorState::IsPopupShowing()) {
    print("Nothing asked");
    co_return false;
  }
  // The question is read before the confirmation, which hides the popup.
  print("Advanced craft asked: " + NavigatorState::AlertPopup().alertPopupData().message);
  NavigatorState::ConfirmPopup();
  // The choice runs in the tick after the popup hid.
  for (int frame = 0; frame < 3; ++frame) co_await lv::engine::NextFrame();
  // A panel that goes away during the wait also ends the loop and counts as answered, so the
  // caller has to test its own reference before using the panel again.
  while (panel.Get() != nullptr && panel.Get()->IsBusy()) {
    if (ClubCraftClock::now() > until) {
      print("The advanced craft gave no answer in time");
      co_return false;
    }
    co_await lv::engine::NextFrame();
  }
  co_return true;
}

}  // namespace club_craft_script
}  // namespace

lv::engine::Task<void> RunClubCraftAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  using namespace club_craft_script;
  // One deadline covers every wait of the action. With a limit of 30 seconds, an answer that takes
  // 20 leaves 10 for the panel to close.
  const auto until = ClubCraftClock::now() + limit;
  // The first word is the action's own name; without a second one the verb is empty, which means
  // the tap.
  const std::string verb = words.size() > 1 ? words[1] : std::string();
  CraftMachineInteract* machine = RoomMachine();
  if (verb == "close") {
    // Back is pressed only when one of the two club screens is found, so that "close" with neither
    // open does not leave some other screen. The closing line is printed in both cases.
    if (OpenPanel() != nullptr || OpenChooser() != nullptr) {
      if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->Back();
    }
    print("Club craft closed");
    co_return;
  }
  if (verb == "machine") {
    if (machine == nullptr) {
      print("No club craft machine in this room");
    } else {
      PrintMachine(print, *machine);
    }
    co_return;
  }
  if (verb.empty()) {
    if (machine == nullptr) {
      print("No club craft machine in this room");
      co_return;
    }
    // The machine can be destroyed while frames pass, so the loop asks this reference each time
    // instead of keeping the raw pointer.
    lv::engine::Ref<CraftMachineInteract> held(machine);
    // The type and the toast count are taken before the tap; the loop can tell a reaction only by
    // comparing with them.
    const FurnitureInteractType before = machine->CurrentInteractType();
    const std::size_t toasts = NavigatorState::Notifications().Visible().size();
    // The tap: the character walks to the machine, which reloads its state and acts on it.
    machine->ExecuteInteraction();
    while (ClubCraftClock::now() < until) {
      // Panel and chooser are looked for before the machine's own state, so an opened screen is
      // what gets printed even if the machine's type changed too.
      if (AdvanceCraftMachine* panel = OpenPanel()) {
        PrintPanel(print, *panel);
        co_return;
      }
      if (CraftMachine* chooser = OpenChooser()) {
        PrintChooser(print, *chooser);
        co_return;
      }
      CraftMachineInteract* shown = held.Get();
      if (shown == nullptr) break;
      const AdvanceCraftStateText* timer = shown->StateText();
      // One sign is enough: a shown timer, another interact type, or more visible toasts than
      // before the tap. With one toast up beforehand, two must be visible.
      if ((timer != nullptr && timer->IsShown()) || shown->CurrentInteractType() != before ||
          NavigatorState::Notifications().Visible().size() > toasts) {
        PrintMachine(print, *shown);
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    // Reached when the deadline passes or when the machine has gone from the room.
    print("The club craft machine showed nothing");
    co_return;
  }
  if (verb == "choose" && words.size() == 3) {
    CraftMachine* chooser = OpenChooser();
    const std::optional<std::int32_t> index = lv::TryParseInt32(words[2]);
    if (chooser == nullptr) {
      print("No recipe chooser is open");
      co_return;
    }
    // The test for less than 1 stands before the cast, because a negative number turned into
    // size_t would become huge. With three recipes, "3" passes and is handed on as 2, while "4"
    // gets the range message.
    if (!index || *index < 1 || static_cast<std::size_t>(*index) > chooser->Recipes().size()) {
      print("A recipe is a number from 1 to " + std::to_string(chooser->Recipes().size()));
      co_return;
    }
    chooser->ChooseRecipe(static_cast<std::size_t>(*index - 1));
    while (OpenPanel() == nullptr) {
      if (ClubCraftClock::now() > until) {
        print("No advanced craft panel opened");
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    // No frame passes between the loop's last test and this call, so the panel found there is
    // still on top and the pointer is not null.
    PrintPanel(print, *OpenPanel());
    co_return;
  }
  // From here on each verb needs the panel on top; even an unknown verb gets this message first
  // when it is not.
  AdvanceCraftMachine* panel = OpenPanel();
  if (panel == nullptr) {
    print("No advanced craft panel is open");
    co_return;
  }
  lv::engine::Ref<AdvanceCraftMachine> held(panel);
  if ((verb == "add" || verb == "remove") && (words.size() == 3 || words.size() == 4)) {
    const std::optional<std::int32_t> index = lv::TryParseInt32(words[2]);
    // A count left out is 1, while one that cannot be parsed stays empty and is refused below
    // together with zero and negative counts.
    const std::optional<std::int32_t> count = words.size() == 4 ? lv::TryParseInt32(words[3]) : std::optional<std::int32_t>(1);
    if (!index || *index < 1 || static_cast<std::size_t>(*index) > panel->Boxes().size() || !count || *count < 1) {
      print("A material is a number from 1 to " + std::to_string(panel->Boxes().size()) + ", a count a number from 1");
      co_return;
    }
    AddMaterialBox* box = panel->Boxes()[static_cast<std::size_t>(*index - 1)].Get();
    lv::engine::ui::Button* button = box == nullptr ? nullptr : (verb == "add" ? box->AddBtn.Get() : box->RemoveBtn.Get());
    // The button is asked again before each tap, since a tap can switch it off. If it goes off
    // after two of five taps, the two stay and the rest are dropped. A missing box leaves the
    // button null, and the panel is just printed again.
    for (std::int32_t i = 0; button != nullptr && i < *count; ++i) {
      if (!button->IsInteractable()) {
        print("The " + verb + " button of " + box->rawAdvanceCraftResource.itemId + " is off");
        break;
      }
      button->onClick.Invoke();
    }
    PrintPanel(print, *panel);
  } else if (verb == "all") {
    if (auto* button = panel->putAllMaterialButton.Get(); button != nullptr && button->IsInteractable()) button->onClick.Invoke();
    PrintPanel(print, *panel);
  } else if (verb == "fill" || verb == "start" || verb == "abandon") {
    // This refers to the panel's own member and is used only before the first wait, while the
    // panel surely exists.
    const lv::engine::Ref<lv::engine::ui::Button>& button =
        verb == "fill" ? panel->acceptMaterialButton : (verb == "start" ? panel->startCraftButton : panel->abandonButton);
    if (!IsOn(button)) {
      print("The " + verb + " button is off");
      co_return;
    }
    button->onClick.Invoke();
    const bool answered = co_await ConfirmAndAwait(print, held, until);
    // ConfirmAndAwait has already printed why it failed.
    if (!answered) co_return;
    // A fill leaves the panel in place to be printed, whereas start and abandon go on to wait
    // until it is no longer the top screen.
    if (verb == "fill") {
      if (AdvanceCraftMachine* open = held.Get()) PrintPanel(print, *open);
      co_return;
    }
    while (OpenPanel() != nullptr) {
      if (ClubCraftClock::now() > until) {
        print("The advanced craft panel stayed open");
        if (AdvanceCraftMachine* open = OpenPanel()) PrintPanel(print, *open);
        co_return;
      }
      co_await lv::engine::NextFrame();
    }
    print("Advanced craft panel closed");
    // The machine is searched for again because the pointer found at the start is older than the
    // waits.
    if (CraftMachineInteract* shown = RoomMachine()) PrintMachine(print, *shown);
  } else {
    print("Unknown club craft action: " + lv::Join(" ", words));
  }
}

}  // namespace Lumaville
