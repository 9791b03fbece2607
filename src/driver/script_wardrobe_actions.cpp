/*
 * Changes the player's costume through the wardrobe screen: it clicks the HUD's button, waits for
 * the panel, tries the item on, saves, and then watches the character until the new look has
 * arrived. The panel may close during a pause, so it is looked up again after each delay before it
 * is used. A failed step prints its reason and ends the action, leaving the screen as it is.
 */
#include "driver/script_wardrobe_actions.hpp"

#include <memory>
#include <optional>

#include "app/detail/small_buttons.hpp"
#include "avatar/wardrobe/change_costume_panel.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/characters/main_character_control.hpp"

namespace Lumaville {

namespace {

using Clock = std::chrono::steady_clock;
using lv::engine::Task;

// What the player's character wears in the slot of the category ("" for nothing).
std::string WornIn(const CategoryData& category) {
  // No character and no avatar data both read as an empty slot.
  const Character* character = MainCharacterControl::GetCharacter();
  const std::shared_ptr<const AvatarData> look = character != nullptr ? character->GetAvatarData() : nullptr;
  return look ? GetItemIdByCategoryData(*look, category).value_or("") : std::string();
}

// The wardrobe is the open screen, done with its opening (which runs behind the dimming overlay).
ChangeCostumePanel* OpenWardrobe() {
  // The current node is read only after the stack is known to hold one.
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr || navigator->IsStackEmpty()) return nullptr;
  NodeData& top = navigator->GetCurrentNode();
  if (top.node != Node::Costume || NavigatorState::IsAlphaOverlayShown()) return nullptr;
  // Yields null for a node object of another type, which callers treat like a wardrobe not yet
  // open.
  return dynamic_cast<ChangeCostumePanel*>(top.nodeObject);
}

}  // namespace

Task<void> Wear(ScriptPrint print, std::string itemId, std::chrono::seconds limit) {
  const std::optional<CategoryData> category = GameDatabase::Instance().ItemDataContainer().TryGetCategoryFromItemId(itemId);
  // The category is needed twice later, for the try-on and for reading the worn slot, so an id
  // without one stops before any click.
  if (!category || category->category != ItemCategory::avatar) {
    print("No costume " + itemId);
    co_return;
  }
  GoToNavigationNodeButton* opener = nullptr;
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    if (button->node == Node::Costume && button->button) opener = button;
  }
  if (opener == nullptr) {
    print("No wardrobe button on the HUD");
    co_return;
  }
  opener->button->onClick.Invoke();
  // One clock serves both waits. With a limit of 10 seconds and an opening of 3, the two pauses
  // take 1.8 more, leaving at most 5.2 for the save and the character's change.
  const auto started = Clock::now();
  while (OpenWardrobe() == nullptr) {
    if (Clock::now() - started > limit) {
      print("The wardrobe did not open within " + std::to_string(limit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("Wardrobe open");
  // The opening's own work (the avatar's look, the grid) runs over the next frames; the try comes
  // before the screen's picture is taken.
  co_await lv::engine::Delay(std::chrono::milliseconds(300), true);
  ChangeCostumePanel* panel = OpenWardrobe();
  if (panel == nullptr) {
    print("The wardrobe closed before the try");
    co_return;
  }
  panel->EquipItemByItemId(itemId, *category, false);
  print("Tried on: " + itemId);
  co_await lv::engine::Delay(std::chrono::milliseconds(1500), true);
  panel = OpenWardrobe();
  if (panel == nullptr) {
    print("The wardrobe closed before the save");
    co_return;
  }
  lv::engine::Ref<ChangeCostumePanel> ref(panel);
  co_await ChangeCostumePanel::SaveAndExit(ref);
  // Characters 3 to 7 are compared: "csh00000__" has "00000" there and counts as empty, while
  // "csh00012__" does not.
  const bool empty = itemId.size() >= 8 && itemId.compare(3, 5, "00000") == 0;
  // After an empty item the slot may report that item's id or nothing at all; either one ends the
  // wait.
  while (!(WornIn(*category) == itemId || (empty && WornIn(*category).empty()))) {
    if (Clock::now() - started > limit) {
      print("The character did not wear " + itemId + " within " + std::to_string(limit.count()) +
                    " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("Wearing: " + itemId);
}

}  // namespace Lumaville
