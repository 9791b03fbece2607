#pragma once
// CharacterControlPanel: the HUD's interaction panel and joystick for the main character. The
// main character's radar chooses the nearest interactable; while it is an enabled interactable with
// interaction data the panel shows its main button (the interaction's icon) and, when the
// interaction asks for them, a left button (equipment) and a right button (bait, or the stamina
// cost), and a pointer stands on the target. The buttons act on the radar's nearest character.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class Character;
class InteractableObjectByCondition;
class JoyStickInput;

class CharacterControlPanel {
 public:
  static constexpr std::string_view InteractPointerPrefabPath = "Prefabs/Furniture/InteractPointer";

  lv::engine::Ref<lv::engine::GameObject> interactionPanel;
  lv::engine::Ref<lv::engine::ui::Button> interactionButton;
  lv::engine::Ref<lv::engine::ui::Image> interactionIcon;
  lv::engine::Ref<lv::engine::ui::Button> subInteractionLeftButton;
  lv::engine::Ref<lv::engine::ui::Image> subInteractionLeftImage;
  lv::engine::Ref<lv::engine::GameObject> subInteractionLeftPanel;
  lv::engine::Ref<lv::engine::Transform> subInteractionLeftContainer;
  lv::engine::Ref<lv::engine::ui::Button> subInteractionRightButton;
  lv::engine::Ref<lv::engine::ui::Image> subInteractionRightImage;
  lv::engine::Ref<lv::engine::GameObject> subInteractionRightPanel;
  lv::engine::Ref<lv::engine::Transform> subInteractionRightContainer;
  lv::engine::Ref<lv::engine::ui::Text> consumeAmountText;
  lv::engine::Ref<JoyStickInput> joyStickInput;
  lv::engine::Ref<Character> character;
  lv::engine::Ref<lv::engine::GameObject> interactPointerPrefab;
  lv::engine::Ref<InteractableObjectByCondition> interactableObject;

  CharacterControlPanel() = default;
  ~CharacterControlPanel();
  CharacterControlPanel(const CharacterControlPanel&) = delete;
  CharacterControlPanel& operator=(const CharacterControlPanel&) = delete;

  // The panel's widgets under parent (the HUD's control area, at the bottom left): the joystick's
  // object filling it, and to its right the interaction panel with its main button and the side
  // buttons with their item panels. Everything starts hidden but the joystick's object.
  static std::unique_ptr<CharacterControlPanel> Build(lv::engine::Transform* parent);
  // The pointer's template under InteractPointerPrefabPath (composition root).
  static void RegisterTemplate();

  // Binds the panel to the main character: the joystick drives its control, the buttons are wired,
  // the pointer is made, the panels hidden, and the radar's changes run CheckPlayerRadar (once now).
  void Initialize(Character* playerChar);
  void InitializeInteractionButton();
  // One pointer under the level's play area, from its template.
  void InitInteractPointer();

  // Shows the panel for the radar's nearest enabled interactable with interaction data (pointer and
  // buttons set); otherwise hides the side panels and the panel.
  void CheckPlayerRadar();
  // The main button: the walking main character stops, and the radar's nearest character (when it
  // is an interactable) and the main character become each other's executing character before its
  // interaction runs.
  void ExecuteInteractionOnNearestNpc();
  void ExecuteSubInteractionLeftOnNearestNpc();
  void ExecuteSubInteractionRightOnNearestNpc();

  void ShowInteractionPanel();
  // Only while shown: both side panels, the pointer and the panel hidden.
  void HideInteractionPanel();
  // The first side panel to open hides the HUD's quest float; the last to close brings it back.
  void ShowLeftPanel();
  void ShowRightPanel();
  void HideLeftPanel();
  void HideRightPanel();
  bool IsLeftPanelActive() const;
  bool IsRightPanelActive() const;

  // The pointer stands on the target (an NPC's bubble symbol is hidden meanwhile).
  void ShowInteractionPointer(InteractableObjectByCondition* target);
  void HideInteractionPointer();

  // The main icon from the interaction's sprite name (a blank name keeps the icon).
  void SetInteractionButton(InteractableObjectByCondition* target);
  // The left button while the interaction requires equipment: the chosen item in colour, or the
  // first equipment as a black silhouette.
  void SetSubInteractionLeftButton(InteractableObjectByCondition* target);
  // The right button while it requires bait (pressable, the chosen or first bait) or stamina (not
  // pressable, the stamina icon with the cost).
  void SetSubInteractionRightButton(InteractableObjectByCondition* target);
  // The equipment atlas's icon of the item, in colour (white) or as a silhouette (black).
  void SetSubInteractionLeftImage(const std::string& imgId);
  void SetSubInteractionRightImage(const std::string& imgId);
  void SetSubInteractionLeftDefaultImage(const std::string& imgId);
  void SetSubInteractionRightDefaultImage(const std::string& imgId);
  void SetStaminaConsumeImage(int amount);
  static void SetColor(lv::engine::ui::Image* image, lv::engine::Color color);

  // The panel, both side panels and the joystick shown or hidden together.
  void Active(bool active);
  // The joystick widget enabled or disabled (while furniture or a dialog takes over).
  void SetEnableControlPanel(bool enable);
  // Empties the bound character's radar list.
  void ClearRadar();

  lv::engine::GameObject* playArea() const;
  lv::engine::Transform* SubInteractionLeftContainer() const { return subInteractionLeftContainer.Get(); }
  lv::engine::Transform* SubInteractionRightContainer() const { return subInteractionRightContainer.Get(); }
  bool IsPointerShown() const;

 private:
  lv::engine::Ref<lv::engine::GameObject> joyStickObject_;
};

}  // namespace Lumaville
