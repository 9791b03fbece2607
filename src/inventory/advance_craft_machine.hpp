#pragma once
// AdvanceCraftMachine (node AdvanceCraftMachine): the advanced craft panel of a club machine whose
// recipe is set. It shows the recipe's materials against what the machine holds and the player
// owns; the player adds materials (one by one or all they can), fills them into the machine
// ("club_advanced_craft_fill", one request per material, in order), starts the craft once every
// material is stored ("club_advanced_craft_craft") or abandons the recipe
// ("club_advanced_craft_clean"), each after a confirmation. Every answer's state is stored for the
// machine; a start or an abandon is told to the others and refreshes the machine. Closing the panel
// runs the opener's close action. Main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/craft_machine_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class BaseFurnitureObject;

// The recipe choice ("club_advanced_craft_set") and the start ("club_advanced_craft_craft"): the
// visited club, the zone, the machine and the recipe's item.
struct AdvancedCraftItemRequest {
  std::string groupId;
  std::string areaId;
  std::string furnitureUid;
  std::string itemId;
};
LV_JSON_STRUCT(AdvancedCraftItemRequest, (), (groupId, areaId, furnitureUid, itemId))

// One material filled in ("club_advanced_craft_fill").
struct AdvancedCraftFillRequest {
  std::string groupId;
  std::string areaId;
  std::string furnitureUid;
  std::string itemId;
  std::string fillItemId;
  std::int32_t fillItemAmount = 0;
};
LV_JSON_STRUCT(AdvancedCraftFillRequest, (), (groupId, areaId, furnitureUid, itemId, fillItemId, fillItemAmount))

class AdvanceCraftMachine : public NavigationNode {
 public:
  // One material of the recipe as the panel counts it.
  struct MaterialBox {
    RawAdvanceCraftResource resource;
    std::int32_t inventoryAmount = 0;  // still held by the player
    std::int32_t currentAdd = 0;       // added in this visit
    std::int32_t maxAmount = 0;        // needed
    std::int32_t currentAmount = 0;    // stored plus added
    bool isLocked = false;
    bool CanAdd() const { return currentAmount < maxAmount && inventoryAmount != 0 && !isLocked; }
    bool CanRemove() const { return currentAdd >= 1 && !isLocked; }
    // "{0}/{1}": the amount against the need.
    std::string AddedText() const;
  };

  lv::engine::Ref<lv::engine::ui::Text> titleText;
  lv::engine::Ref<lv::engine::ui::Text> durationText;
  lv::engine::Ref<lv::engine::ui::Button> startCraftButton;
  lv::engine::Ref<lv::engine::ui::Button> acceptMaterialButton;
  lv::engine::Ref<lv::engine::ui::Button> abandonButton;
  lv::engine::Ref<lv::engine::ui::Button> putAllMaterialButton;

  // The recipe's craft time, "{0}H. {1}M." of its whole seconds.
  static std::string CraftDurationText(float harvestSec);
  // Every material of the recipe stored at least in its needed amount (an absent map is empty).
  static bool IsStoredComplete(const AdvanceCraftStateData& state, const RawAdvanceCraftData& recipe);

  // The panel's set-up from the machine's stored state, before it opens.
  void InitMachineData(BaseFurnitureObject* refFurniture, std::function<void()> onClose);
  void WhenOpen() override;
  void WhenClose() override;

  // One unit more or less of a material (by its place in the recipe).
  void AddMaterial(std::size_t index);
  void RemoveMaterial(std::size_t index);
  // Every box takes what it still needs of what the player holds.
  void PutAllMaterial();
  // The confirmations; their "ok" sends the request (not awaited).
  void AskConfirmAddMaterial();
  void AskConfirmCraft();
  void AskAbandonMaterial();

  const std::vector<MaterialBox>& Boxes() const { return boxes_; }
  const std::optional<AdvanceCraftStateData>& State() const { return advanceCraftStateData; }
  const RawAdvanceCraftData* Recipe() const { return rawAdvanceCraftData; }
  const std::string& Title() const { return title_; }
  bool IsBusy() const { return busy_; }

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> RequestFillCraftItem(lv::engine::Ref<AdvanceCraftMachine> self);
  static lv::engine::Task<void> RequestCraftCraftItem(lv::engine::Ref<AdvanceCraftMachine> self);
  static lv::engine::Task<void> RequestCleanCraftItem(lv::engine::Ref<AdvanceCraftMachine> self);
  void UpdateCraftMachineState(std::optional<AdvanceCraftStateData> state);
  void UpdateAdvanceCraftUi();
  void BuildBoxes();
  void Confirm(const char* messageKey, std::function<void()> onConfirm);
  void SetBusy(bool busy);
  std::string FurnitureUid() const;

  lv::engine::Ref<BaseFurnitureObject> craftMachine;
  std::optional<AdvanceCraftStateData> advanceCraftStateData;
  const RawAdvanceCraftData* rawAdvanceCraftData = nullptr;
  std::vector<MaterialBox> boxes_;
  std::function<void()> onCloseCraftMachine;
  std::string title_;
  bool busy_ = false;
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AdvancedCraftItemRequest, Lumaville::AdvancedCraftFillRequest)
