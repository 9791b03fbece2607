#pragma once
// What a gathering round needs of the player: the equipment and the bait the player picked for the
// spot's minigame (SpotEquipmentAndComsume, the choice remembered per minigame node and side in the
// local store) and the check before every round (ResourceValidator: the picked items owned, usable
// and not locked, the stamina enough); each refusal shows its own notification. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.hpp"

#include "ui/navigation/node.hpp"

namespace Lumaville {

class CharacterControlPanel;
struct InteractableObjectData;
struct MinigameData;

// The HUD's two side buttons of a spot: the equipment on the left, the bait on the right.
enum class ButtonSide : std::int32_t { Left = 0, Right = 1 };

class SpotEquipmentAndComsume {
 public:
  // The side panel's item button, pooled under the template's name.
  static constexpr std::string_view SubItemButtonPath = "Prefabs/UI/Minigames/SubInteractionItemButton";

  // A minigame with a side loads the item button's template at once.
  SpotEquipmentAndComsume(std::shared_ptr<const InteractableObjectData> data, std::function<::Lumaville::Node()> node);
  ~SpotEquipmentAndComsume();
  SpotEquipmentAndComsume(const SpotEquipmentAndComsume&) = delete;
  SpotEquipmentAndComsume& operator=(const SpotEquipmentAndComsume&) = delete;

  // The local-store key of the node and side: "{node}_{side}" with both enum names.
  std::string SideToolItemStringKey(ButtonSide side) const;
  // The remembered item of that side when it is one of the side's possible ids; else empty.
  std::string GetLeftButtonItemId() const;
  std::string GetRightButtonItemId() const;
  std::string GetLastEquipItemId(ButtonSide side) const;
  void SetPreviousActiveItem(const std::string& itemId, ButtonSide side);
  // The item the HUD's button shows: the remembered one when it is owned, else the first owned item
  // of the list (which becomes the remembered one); empty when none is owned.
  std::string GetEquipmentItemId();
  std::string GetConsumeItemId();
  // The owned item ids of the side's possible ids, in the list's order (empty when none).
  std::vector<std::string> OwnedItemIds(ButtonSide side) const;
  // A pick in the side panel: the item is remembered for the side.
  void OnClickItem(const std::string& itemId, ButtonSide side) { SetPreviousActiveItem(itemId, side); }
  // The same, then the HUD button shows the item in colour and the side panel hides (each when given).
  void OnClickItem(const std::string& itemId, ButtonSide side, const std::function<void(const std::string&)>& setImage,
                   const std::function<void()>& hidePanel);

  // The HUD's left (equipment) / right (bait) button was pressed: a second press closes the side
  // panel; otherwise it opens (the other side's closes) with a button for each owned item of the
  // side, in the list's order, the remembered one marked.
  void OnClickEquipment(CharacterControlPanel* panel);
  void OnClickConsume(CharacterControlPanel* panel);
  // True when that side's panel is shown, and then it is hidden.
  static bool IsEquipmentPanelOpened(CharacterControlPanel* panel);
  static bool IsConsumePanelOpened(CharacterControlPanel* panel);
  static void ShowEquipmentPanel(CharacterControlPanel* panel);
  static void ShowConsumePanel(CharacterControlPanel* panel);
  // Every button of the container reset and returned to the pool.
  void ClearButtons(lv::engine::Transform* container);
  void CreateToolItemButtons(lv::engine::Transform* container, const std::vector<std::string>& owned, ButtonSide side,
                             std::function<void(const std::string&)> setImage, std::function<void()> hidePanel);

 private:
  const MinigameData* Minigame() const;
  std::string RememberedOf(ButtonSide side) const;
  std::string ShownItemId(ButtonSide side);

  std::shared_ptr<const InteractableObjectData> data_;
  std::function<::Lumaville::Node()> node_;
  lv::engine::Ref<lv::engine::GameObject> itemButtonTemplate_;
  lv::engine::Ref<lv::engine::GameObject> templateHolder_;  // only for a template made without content
};

class ResourceValidator {
 public:
  ResourceValidator(std::shared_ptr<const InteractableObjectData> data, SpotEquipmentAndComsume* equipment,
                    ::Lumaville::Node node);

  // True when a round may start; on false the reason has been shown. A minigame that takes neither
  // bait nor stamina is refused without a message; a bait minigame does not look at the stamina.
  bool VerifyResourceConsumptionAndHandleErrors();
  // Current stamina >= amount; without / with the "data_stamina_error" notification.
  static bool ValidateStaminaForConsumption(std::int32_t amount);
  static bool ValidateStaminaConsume(std::int32_t amount);

  // The notification keys of a node's missing equipment and missing bait.
  static std::string NotEnoughEquipmentKey(::Lumaville::Node node);
  static std::string NotEnoughRightItemKey(::Lumaville::Node node);
  static constexpr const char* StaminaErrorKey = "data_stamina_error";

 private:
  struct ResourceValidateData {
    bool IsEnable = false;
    std::string ItemId;
    std::string NotificationKey;
  };
  // One side's check: true when it passes.
  static bool CheckEntry(const ResourceValidateData& entry);
  static void Notify(const std::string& key);

  std::shared_ptr<const InteractableObjectData> data_;
  SpotEquipmentAndComsume* equipment_;
  ::Lumaville::Node node_;
};

}  // namespace Lumaville
