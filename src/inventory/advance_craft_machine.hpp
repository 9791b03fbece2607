#pragma once
// AdvanceCraftMachine (node AdvanceCraftMachine): the advanced craft panel of a club machine whose
// recipe is set. It shows the recipe's materials against what the machine holds and the player
// owns; the player adds materials (one by one or all they can), fills them into the machine
// ("club_advanced_craft_fill", one request per material, in order), starts the craft once every
// material is stored ("club_advanced_craft_craft") or abandons the recipe
// ("club_advanced_craft_clean"), each after a confirmation. Every answer's state is stored for the
// machine: after each accepted fill its material's added units are 0 and the boxes show the stored
// record, so a series broken by a refusal, retried, sends only what was not accepted. A start or an
// abandon is told to the others and refreshes the machine. Closing the panel runs the opener's close
// action. Main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/craft_machine_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "inventory/craft/craft_recipe_info.hpp"
#include "protocol/machine_records.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class BaseFurnitureObject;

// The advanced craft panel's item block: the craft block and the recipe's craft time.
class AdvanceCraftItemInfo : public CraftItemInfo {
 public:
  lv::engine::Ref<lv::engine::ui::Text> craftDuration;

  // "{0}H. {1}M." of the item's recipe; an item without a recipe leaves the text as it is.
  void ShowCraftDuration(const RawItemData& rawItemData);
};

// One material of the recipe: its icon and name, the units the player still holds
// ("data_advancecraft_current_amount"), stored plus added against the need, the add and remove
// buttons and the lock of a locked item (which can be neither added nor removed).
class AddMaterialBox : public lv::engine::Cloneable<AddMaterialBox> {
 public:
  using UpdateAction = std::function<void(const std::string& itemId, std::int32_t currentAdd)>;

  lv::engine::Ref<lv::engine::ui::Image> itemIcon;
  lv::engine::Ref<lv::engine::ui::Text> itemNameText;
  lv::engine::Ref<lv::engine::ui::Text> itemAmountText;
  lv::engine::Ref<lv::engine::ui::Text> materialAddedText;
  lv::engine::Ref<lv::engine::ui::Button> AddBtn;
  lv::engine::Ref<lv::engine::ui::Button> RemoveBtn;
  lv::engine::Ref<lv::engine::GameObject> lockImageObject;
  std::int32_t inventoryAmount = 0;  // still held by the player
  std::int32_t currentAdd = 0;       // added in this visit
  std::int32_t maxAmount = 0;        // needed
  std::int32_t currentAmount = 0;    // stored plus added
  bool isLocked = false;
  RawAdvanceCraftResource rawAdvanceCraftResource;

  void Init(const RawAdvanceCraftResource& resource, const lv::OrderedMap<std::string, std::int32_t>& storageItems,
            UpdateAction updateAction);
  void AddMaterial();
  void RemoveMaterial();
  void PutAllMaterial();
  // Nothing added any more, the buttons refreshed.
  void ResetCurrentAdd();
  std::int32_t CurrentAmount() const { return currentAmount; }
  void UpdateInventoryAmount();
  void UpdateAddRemoveInfo();
  void SetLockObject();
  bool CanAdd() const { return currentAmount < maxAmount && inventoryAmount != 0 && !isLocked; }
  bool CanRemove() const { return currentAdd >= 1 && !isLocked; }
  // "{0}/{1}": the amount against the need.
  std::string AddedText() const;

  // A box with its widgets under the parent.
  static AddMaterialBox* Build(lv::engine::Transform* parent);

 private:
  void Changed();
  UpdateAction updateAction_;
};

class AdvanceCraftMachine : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::ui::Text> titleText;
  AdvanceCraftItemInfo advanceCraftItemInfo;
  lv::engine::Ref<lv::engine::Transform> addItemParrent;  // the boxes' container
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

  // The units added of a material in this visit; an id the recipe lacks is ignored.
  void UpdateMaterialToMachine(const std::string& itemId, std::int32_t currentAdd);
  // One unit more or less of a material (by its place in the recipe).
  void AddMaterial(std::size_t index);
  void RemoveMaterial(std::size_t index);
  // Every box takes what it still needs of what the player holds.
  void PutAllMaterial();
  // The confirmations; their "ok" sends the request (not awaited).
  void AskConfirmAddMaterial();
  void AskConfirmCraft();
  void AskAbandonMaterial();

  const std::vector<lv::engine::Ref<AddMaterialBox>>& Boxes() const { return addMaterialBoxList; }
  const std::vector<std::pair<std::string, std::int32_t>>& AddedMaterials() const { return addedMaterialDict; }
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
  // The boxes' stored amounts and held units read again from the record and the bag.
  void RefreshBoxesFromState();
  void Confirm(const char* messageKey, std::function<void()> onConfirm);
  void SetBusy(bool busy);
  std::string FurnitureUid() const;

  lv::engine::Ref<BaseFurnitureObject> craftMachine;
  std::optional<AdvanceCraftStateData> advanceCraftStateData;
  const RawAdvanceCraftData* rawAdvanceCraftData = nullptr;
  std::vector<lv::engine::Ref<AddMaterialBox>> addMaterialBoxList;
  std::vector<std::pair<std::string, std::int32_t>> addedMaterialDict;
  std::function<void()> onCloseCraftMachine;
  std::string title_;
  bool busy_ = false;
};

}  // namespace Lumaville

