#include "app/hud/hud_tutorial_maps.hpp"

#include "app/detail/small_buttons.hpp"
#include "app/hud/handle_navigator_button.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "world/input/character_control_panel.hpp"

namespace Lumaville {

namespace {

lv::engine::GameObject* HudMapObjectOf(const lv::engine::Ref<lv::engine::ui::Button>& button) {
  return button ? button->gameObject() : nullptr;
}

lv::engine::GameObject* HudMapNamedChild(lv::engine::GameObject* parent, const char* name) {
  if (parent == nullptr) return nullptr;
  lv::engine::Transform* child = parent->transform()->Find(name);
  return child ? child->gameObject() : nullptr;
}

// The HUD's first go-to button of the node among its feature buttons. The navigator-button index is
// filled only when the HUD starts, after its maps are made.
lv::engine::GameObject* HudMapFeatureButtonOf(const UiMainGame& hud, Node node) {
  if (!hud.handleNavigatorButton) return nullptr;
  for (const auto& button : hud.handleNavigatorButton->featureButtons) {
    if (button && button->GetNode() == node) return button->gameObject();
  }
  return nullptr;
}

}  // namespace

void AddHudTutorialMaps(UiMainGame& hud) {
  lv::engine::GameObject* root = hud.gameObject();
  using P = TutorialPosition;

  auto* focus = root->AddComponent<TutorialFocus>();
  focus->focusObjectList = {
      {HudMapNamedChild(hud.topLeftPanel.Get(), "CharacterInfo"), 1, false, P::Bottom},
      {HudMapObjectOf(hud.openMenuPanelButton), 2, false, P::Left},
      {hud.topPanel.Get(), 3, false, P::Bottom},
  };

  lv::engine::GameObject* costume = HudMapFeatureButtonOf(hud, Node::Costume);
  lv::engine::GameObject* roomEditor = HudMapObjectOf(hud.roomEditorUiButton->roomEditorButton);
  lv::engine::GameObject* fishing =
      hud.characterControlPanel ? HudMapObjectOf(hud.characterControlPanel->interactionButton) : nullptr;
  auto* guide = root->AddComponent<TutorialGuide>();
  guide->tutorialUiObjectList = {
      {"ttrcsg0001", UiObjectType::NonButton, HudMapObjectOf(hud.openMenuPanelButton), 0, P::Left},
      {"ttrcsg0002", UiObjectType::NonButton, costume, 0, P::Left},
      {"ttrbdg0001", UiObjectType::NonButton, HudMapObjectOf(hud.openMenuPanelButton), 0, P::Left},
      // The room editor's button, lifted above the overlay, opens the editor when tapped: there the
      // player places the gift chair that the build guide's last step points at.
      {"ttrbdg0002", UiObjectType::NonButton, roomEditor, 0, P::Left},
      // At the fishing spot the fishing guide points at the interaction panel's button.
      {"ttrmfg0021", UiObjectType::Button, fishing, 0, P::Top},
  };
}

}  // namespace Lumaville
