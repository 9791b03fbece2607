/*
 * Runs the panel of an advanced craft machine, where the player moves held materials into a
 * recipe, then starts or abandons the craft. InitMachineData reads the machine's state from the
 * room, finds its recipe and builds one box per material. Clicks in a box change only its local
 * counters, and each change reports the box's unsent total to the panel, which keeps it until the
 * fill is confirmed. The three requests are coroutines that hold the panel by reference and look
 * it up again after waiting, since it may be gone by then. Their answers update the player's data
 * and the room's craft state, and the busy flag keeps a second request from starting meanwhile.
 */
#include "inventory/advance_craft_machine.hpp"

#include <algorithm>
#include <utility>

#include "inventory/inventory_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/game_database.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/item_instance.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "content/sprite_loader.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "player/inventory.hpp"
#include "net/realtime/network_service.hpp"
#include "services/content/content_system.hpp"
#include "player/player_data.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/machines/craft_machine_interact.hpp"
#include "room/function/room_states.hpp"
#include "room/room_manager.hpp"
#include "inventory/visited_club.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/widgets/button_binding.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

namespace {

// The popup hides only after its choice has run. A choice that sends a request runs in the next
// tick instead: an answer that is already there when it is awaited then finds the popup gone, and
// the panel's own close (refused while a popup shows) goes through.
lv::engine::Task<void> AfterThePopupHides(std::function<void()> choice) {
  // The choice is a parameter taken by value, so the coroutine's own frame keeps it alive across
  // the wait, even when the popup and its callbacks are gone.
  co_await lv::engine::Yield();
  choice();
}

// Null while there is no level, so callers test the result before they read or write a machine's
// state.
RoomCraftState* CurrentCraftStates() {
  LevelController* level = InventoryTown::Level();
  return level != nullptr ? level->RoomManager.RoomCraftState.get() : nullptr;
}

// Recipes are keyed by the item they produce, not by the machine. Null means that the item has no
// recipe.
const RawAdvanceCraftData* RecipeOf(const std::string& itemId) {
  return InventoryTown::Database().InteractableObjectDataContainer().GetAdvanceCraftDatasByItemId(itemId);
}

// An item missing from the storage counts as zero units, so a machine that has received nothing
// needs no entries.
std::int32_t StoredAmount(const AdvanceCraftStateData& state, const std::string& itemId) {
  const std::int32_t* stored = state.storageItems.Find(itemId);
  return stored != nullptr ? *stored : 0;
}

// Accepts null because the requests resolve the furniture after their wait, when it may no longer
// exist. Furniture without a craft machine part is left alone.
void RefreshMachine(BaseFurnitureObject* furniture) {
  if (furniture == nullptr) return;
  if (CraftMachineInteract* machine = CraftMachineInteract::Of(*furniture)) machine->SetMachineAnimation();
}

}  // namespace

// ---- AdvanceCraftItemInfo

void AdvanceCraftItemInfo::ShowCraftDuration(const RawItemData& rawItemData) {
  // An item without a recipe leaves the duration text as it was.
  const RawAdvanceCraftData* recipe = RecipeOf(rawItemData.itemId);
  if (recipe == nullptr) return;
  if (auto* text = craftDuration.Get()) text->SetText(AdvanceCraftMachine::CraftDurationText(recipe->harvestSec));
}

// ---- AddMaterialBox

std::string AddMaterialBox::AddedText() const { return std::to_string(currentAmount) + "/" + std::to_string(maxAmount); }

// Starts the box from what the machine has stored and what the player holds, with nothing pending.
// The panel's callback is kept but not called here, because its own entry for the item already
// starts at zero.
void AddMaterialBox::Init(const RawAdvanceCraftResource& resource, const lv::OrderedMap<std::string, std::int32_t>& storageItems,
                          UpdateAction updateAction) {
  updateAction_ = std::move(updateAction);
  rawAdvanceCraftResource = resource;
  if (auto* button = AddBtn.Get()) BindOnlyClick(button, [this] { AddMaterial(); });
  if (auto* button = RemoveBtn.Get()) BindOnlyClick(button, [this] { RemoveMaterial(); });
  currentAdd = 0;
  if (auto* button = RemoveBtn.Get()) button->SetInteractable(false);
  if (auto* icon = itemIcon.Get()) {
    // Without a content system no icon is loaded, and the item's id then stands in as the sprite
    // name, as it does when the load yields nothing.
    const SpriteLoader::Sprite sprite =
        lv::services::content::ContentSystem::Current() != nullptr ? SpriteLoader::LoadItemIcon(resource.itemId) : nullptr;
    icon->SetSprite(sprite ? sprite->name() : resource.itemId);
  }
  if (auto* text = itemNameText.Get()) text->SetText(LocalizationSystem::GetItemName(resource.itemId));
  const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(resource.itemId);
  isLocked = owned && owned->isLocked;
  inventoryAmount = owned ? owned->amount : 0;
  maxAmount = resource.amount;
  const std::int32_t* stored = storageItems.Find(resource.itemId);
  // This count covers stored and pending units together. It starts at the stored amount, and each
  // pending unit raises it, so the text "8/10" may include units not sent yet.
  currentAmount = stored != nullptr ? *stored : 0;
  UpdateInventoryAmount();
  UpdateAddRemoveInfo();
}

void AddMaterialBox::UpdateInventoryAmount() {
  if (auto* text = itemAmountText.Get()) text->SetText(LocalizationSystem::GetTextFormat("data_advancecraft_current_amount", inventoryAmount));
  if (auto* text = materialAddedText.Get()) text->SetText(AddedText());
}

void AddMaterialBox::UpdateAddRemoveInfo() {
  if (auto* button = AddBtn.Get()) button->SetInteractable(CanAdd());
  if (auto* button = RemoveBtn.Get()) button->SetInteractable(CanRemove());
  SetLockObject();
}

void AddMaterialBox::SetLockObject() {
  // The object is switched only when its state differs from the lock flag, so repeated refreshes
  // don't toggle it needlessly.
  if (lv::engine::GameObject* lock = lockImageObject.Get(); lock != nullptr && lock->activeSelf() != isLocked) lock->SetActive(isLocked);
}

// The common end of each add or remove. It passes on the whole pending total rather than the step,
// so after three single adds the panel has been told 1, 2 and 3, and keeps 3.
void AddMaterialBox::Changed() {
  UpdateInventoryAmount();
  UpdateAddRemoveInfo();
  if (updateAction_) updateAction_(rawAdvanceCraftResource.itemId, currentAdd);
}

// Moves one unit between counters: the held count falls while the shown and pending counts rise.
// Nothing leaves the real inventory until a fill request is accepted.
void AddMaterialBox::AddMaterial() {
  if (currentAmount >= maxAmount || !CanAdd()) return;
  ++currentAmount;
  --inventoryAmount;
  ++currentAdd;
  Changed();
}

// Takes back pending units only. With 3 stored and 2 pending the box shows 5, and two removals
// bring it to 3, where the zero pending count stops any further one.
void AddMaterialBox::RemoveMaterial() {
  if (currentAdd <= 0 || !CanRemove()) return;
  --currentAdd;
  --currentAmount;
  ++inventoryAmount;
  Changed();
}

// Moves as many units as both sides allow in one step, with a single report to the panel. With 3
// of 10 shown and 5 held, min(5, 7) moves 5, giving 8 of 10, none held and 5 more pending. With 20
// held it would move 7. Locked items stay out.
void AddMaterialBox::PutAllMaterial() {
  if (currentAmount >= maxAmount || inventoryAmount <= 0 || isLocked) return;
  const std::int32_t moved = std::min(inventoryAmount, maxAmount - currentAmount);
  inventoryAmount -= moved;
  currentAmount += moved;
  currentAdd += moved;
  Changed();
}

// Called once a fill is accepted. The shown and held counts stay, as the units are now stored
// instead of pending. The panel isn't told, so the caller must clear its own entry for the item
// too.
void AddMaterialBox::ResetCurrentAdd() {
  currentAdd = 0;
  UpdateAddRemoveInfo();
}

AddMaterialBox* AddMaterialBox::Build(lv::engine::Transform* parent) {
  lv::engine::GameObject* root = setting_page::MakePage("AddMaterialBox", parent);
  root->SetActive(true);
  auto* box = root->AddComponent<AddMaterialBox>();
  lv::engine::Transform* at = root->transform();
  box->itemIcon = setting_page::MakePage("Icon", at)->AddComponent<lv::engine::ui::Image>();
  box->itemNameText = setting_page::MakeText("Name", at);
  box->itemAmountText = setting_page::MakeText("Held", at);
  box->materialAddedText = setting_page::MakeText("Added", at);
  box->AddBtn = setting_page::MakeButton("Add", at);
  box->RemoveBtn = setting_page::MakeButton("Remove", at);
  lv::engine::GameObject* lock = setting_page::MakePage("Lock", at);
  // Hidden until the box's setup finds the player's item locked.
  lock->SetActive(false);
  box->lockImageObject = lock;
  return box;
}

// ---- AdvanceCraftMachine

std::string AdvanceCraftMachine::CraftDurationText(float harvestSec) {
  // Zero and negative durations become "0H. 0M.". Leftover seconds are dropped: 5430 gives 1 hour,
  // and the remaining 1830 seconds give 30 minutes, so the text is "1H. 30M.".
  const std::int64_t seconds = harvestSec > 0 ? static_cast<std::int64_t>(harvestSec) : 0;
  return std::to_string(seconds / 3600) + "H. " + std::to_string((seconds % 3600) / 60) + "M.";
}

// Looks at stored units alone, so pending ones don't count. A recipe without resources is complete
// at once, since all_of holds for an empty range.
bool AdvanceCraftMachine::IsStoredComplete(const AdvanceCraftStateData& state, const RawAdvanceCraftData& recipe) {
  return std::all_of(recipe.resources.begin(), recipe.resources.end(), [&state](const RawAdvanceCraftResource& need) {
    return StoredAmount(state, need.itemId) >= need.amount;
  });
}

// Points the panel at a piece of furniture and rebuilds all that depends on it. With no furniture,
// no level or no state for the machine there is no recipe, which leaves the title or materials
// empty as the case may be and the action buttons disabled.
void AdvanceCraftMachine::InitMachineData(BaseFurnitureObject* refFurniture, std::function<void()> onClose) {
  onCloseCraftMachine = std::move(onClose);
  craftMachine = refFurniture;
  title_ = refFurniture != nullptr ? LocalizationSystem::GetItemName(refFurniture->ItemId) : std::string();
  if (auto* text = titleText.Get()) text->SetText(title_);
  RoomCraftState* states = CurrentCraftStates();
  advanceCraftStateData = states != nullptr && refFurniture != nullptr ? states->GetCraftMachineData(refFurniture->UniqueId)
                                                                       : std::nullopt;
  // A state with an empty item id means that no recipe has been chosen in the machine.
  rawAdvanceCraftData = advanceCraftStateData && !advanceCraftStateData->itemId.empty()
                            ? RecipeOf(advanceCraftStateData->itemId)
                            : nullptr;
  addedMaterialDict.clear();
  if (rawAdvanceCraftData != nullptr) {
    // One entry per resource in recipe order. Fill requests are later sent in this order, and
    // reports for items not listed here are ignored.
    for (const RawAdvanceCraftResource& need : rawAdvanceCraftData->resources) addedMaterialDict.emplace_back(need.itemId, 0);
  }
  // Must follow the state and recipe lookups above, because the boxes are made from both.
  BuildBoxes();
  UpdateAdvanceCraftUi();
  // Cleared first, so a machine without a recipe doesn't go on showing the item of the one before.
  advanceCraftItemInfo.ClearItemInfo();
  if (rawAdvanceCraftData != nullptr) {
    if (const std::shared_ptr<const RawItemData> made =
            InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(rawAdvanceCraftData->itemId)) {
      advanceCraftItemInfo.ShowItemInfo(made.get(), true);
      advanceCraftItemInfo.ShowCraftDuration(*made);
    }
  }
}

// Replaces all boxes. The old ones are destroyed and the list emptied before the early returns, so
// a machine without a recipe ends up with no boxes.
void AdvanceCraftMachine::BuildBoxes() {
  for (const lv::engine::Ref<AddMaterialBox>& box : addMaterialBoxList) {
    if (AddMaterialBox* made = box.Get()) {
      lv::engine::Object::Destroy(made->gameObject());
    }
  }
  addMaterialBoxList.clear();
  if (!advanceCraftStateData || rawAdvanceCraftData == nullptr) return;
  lv::engine::Transform* parent = addItemParrent.Get();
  if (parent == nullptr) return;
  // The boxes' callbacks hold this reference instead of a bare pointer, so a report that arrives
  // after the panel is gone does nothing.
  lv::engine::Ref<AdvanceCraftMachine> self(this);
  for (const RawAdvanceCraftResource& need : rawAdvanceCraftData->resources) {
    AddMaterialBox* box = AddMaterialBox::Build(parent);
    box->Init(need, advanceCraftStateData->storageItems, [self](const std::string& itemId, std::int32_t currentAdd) {
      if (AdvanceCraftMachine* panel = self.Get()) panel->UpdateMaterialToMachine(itemId, currentAdd);
    });
    addMaterialBoxList.emplace_back(box);
  }
}

// Recomputes the counters from the player's inventory and the machine's state, while keeping
// pending units. With 4 held, 6 stored and 2 pending, a box shows 2 held and 8 in the machine.
// Both sources must be up to date before this runs.
void AdvanceCraftMachine::RefreshBoxesFromState() {
  if (!advanceCraftStateData) return;
  for (const lv::engine::Ref<AddMaterialBox>& ref : addMaterialBoxList) {
    AddMaterialBox* box = ref.Get();
    if (box == nullptr) continue;
    const std::string& itemId = box->rawAdvanceCraftResource.itemId;
    const std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
    box->inventoryAmount = (owned ? owned->amount : 0) - box->currentAdd;
    box->currentAmount = StoredAmount(*advanceCraftStateData, itemId) + box->currentAdd;
    box->UpdateInventoryAmount();
    box->UpdateAddRemoveInfo();
  }
}

// Overwrites the entry with the box's total instead of adding to it, so reporting the same total
// twice changes nothing.
void AdvanceCraftMachine::UpdateMaterialToMachine(const std::string& itemId, std::int32_t currentAdd) {
  for (auto& [id, added] : addedMaterialDict) {
    if (id == itemId) added = currentAdd;
  }
}

// Start and accept are never enabled together: start needs every material stored, accept needs one
// still short. Boxes that are full only through pending units therefore still need accepting
// before the craft can start.
void AdvanceCraftMachine::UpdateAdvanceCraftUi() {
  const bool complete =
      advanceCraftStateData && rawAdvanceCraftData != nullptr && IsStoredComplete(*advanceCraftStateData, *rawAdvanceCraftData);
  const bool hasRecipe = rawAdvanceCraftData != nullptr;
  if (auto* button = startCraftButton.Get()) button->SetInteractable(hasRecipe && complete);
  if (auto* button = acceptMaterialButton.Get()) button->SetInteractable(hasRecipe && !complete);
  if (auto* button = abandonButton.Get()) button->SetInteractable(hasRecipe);
  if (auto* button = putAllMaterialButton.Get()) button->SetInteractable(hasRecipe && !complete);
}

void AdvanceCraftMachine::WhenOpen() {
  NavigationNode::WhenOpen();
  lv::engine::Ref<AdvanceCraftMachine> self(this);
  // Each click goes through the reference again, so a button that outlives the panel has no
  // effect.
  auto bind = [self](lv::engine::ui::Button* button, void (AdvanceCraftMachine::*action)()) {
    if (button == nullptr) return;
    BindOnlyClick(button, [self, action] {
      if (AdvanceCraftMachine* panel = self.Get()) (panel->*action)();
    });
  };
  bind(startCraftButton.Get(), &AdvanceCraftMachine::AskConfirmCraft);
  bind(acceptMaterialButton.Get(), &AdvanceCraftMachine::AskConfirmAddMaterial);
  bind(abandonButton.Get(), &AdvanceCraftMachine::AskAbandonMaterial);
  bind(putAllMaterialButton.Get(), &AdvanceCraftMachine::PutAllMaterial);
}

// The callback is moved out and cleared before it runs, so it fires at most once per setup, even
// if it leads back into closing the panel.
void AdvanceCraftMachine::WhenClose() {
  std::function<void()> onClose = std::move(onCloseCraftMachine);
  onCloseCraftMachine = nullptr;
  if (onClose) onClose();
  NavigationNode::WhenClose();
}

// The index follows the recipe's order of resources. One beyond the list, or a box already
// destroyed, is ignored.
void AdvanceCraftMachine::AddMaterial(std::size_t index) {
  if (index < addMaterialBoxList.size()) {
    if (AddMaterialBox* box = addMaterialBoxList[index].Get()) box->AddMaterial();
  }
}

void AdvanceCraftMachine::RemoveMaterial(std::size_t index) {
  if (index < addMaterialBoxList.size()) {
    if (AddMaterialBox* box = addMaterialBoxList[index].Get()) box->RemoveMaterial();
  }
}

// Each box applies its own limit and lock. The units are only pending afterwards and still have to
// be accepted.
void AdvanceCraftMachine::PutAllMaterial() {
  for (const lv::engine::Ref<AddMaterialBox>& box : addMaterialBoxList) {
    if (AddMaterialBox* made = box.Get()) made->PutAllMaterial();
  }
}

void AdvanceCraftMachine::Confirm(const char* messageKey, std::function<void()> onConfirm) {
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("data_exchange");
  popup.message = LocalizationSystem::GetText(messageKey);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  // Forget lets the task run on its own, so confirming returns at once and the choice follows a
  // tick later.
  popup.OnConfirm = [choice = std::move(onConfirm)] { AfterThePopupHides(choice).Forget(); };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// The panel is looked up when the player confirms, since it may have closed while the question was
// showing.
void AdvanceCraftMachine::AskConfirmAddMaterial() {
  lv::engine::Ref<AdvanceCraftMachine> self(this);
  Confirm("advance_craft_add_material", [self] {
    if (self.Get() != nullptr) RequestFillCraftItem(self).Forget();
  });
}

void AdvanceCraftMachine::AskConfirmCraft() {
  lv::engine::Ref<AdvanceCraftMachine> self(this);
  Confirm("advance_craft_start", [self] {
    if (self.Get() != nullptr) RequestCraftCraftItem(self).Forget();
  });
}

void AdvanceCraftMachine::AskAbandonMaterial() {
  lv::engine::Ref<AdvanceCraftMachine> self(this);
  Confirm("advance_craft_abandon", [self] {
    if (self.Get() != nullptr) RequestCleanCraftItem(self).Forget();
  });
}

// Flag and overlay change together, so every path out of a request has to release them. Where the
// panel is gone, the requests hide the overlay directly, or it would stay up.
void AdvanceCraftMachine::SetBusy(bool busy) {
  busy_ = busy;
  if (busy) {
    InventoryTown::Overlays().ShowClearOverlay();
  } else {
    InventoryTown::Overlays().HideClearOverlay();
  }
}

// Empty when the furniture is gone, which UpdateCraftMachineState takes as a sign not to touch the
// room's states.
std::string AdvanceCraftMachine::FurnitureUid() const {
  const BaseFurnitureObject* furniture = craftMachine.Get();
  return furniture != nullptr ? furniture->UniqueId : std::string();
}

// Writes the new state to the room first, then reads it back so that panel and room agree. Without
// a level or furniture id the panel keeps the given state for itself. The recipe is looked up
// again because the answer may name another item or none.
void AdvanceCraftMachine::UpdateCraftMachineState(std::optional<AdvanceCraftStateData> state) {
  RoomCraftState* states = CurrentCraftStates();
  const std::string uid = FurnitureUid();
  if (states != nullptr && state && !uid.empty()) {
    states->UpdateCraftMachineData(uid, *state);
    state = states->GetCraftMachineData(uid);
  }
  advanceCraftStateData = std::move(state);
  rawAdvanceCraftData = advanceCraftStateData ? RecipeOf(advanceCraftStateData->itemId) : nullptr;
}

lv::engine::Task<void> AdvanceCraftMachine::RequestFillCraftItem(lv::engine::Ref<AdvanceCraftMachine> self) {
  AdvanceCraftMachine* panel = self.Get();
  if (panel == nullptr || panel->busy_ || !panel->advanceCraftStateData) co_return;
  // Worked on as a copy, because accepted fills reset the panel's own entries during the loop and
  // the panel itself may vanish during a wait.
  const std::vector<std::pair<std::string, std::int32_t>> added = panel->addedMaterialDict;
  const std::string itemId = panel->advanceCraftStateData->itemId;
  const std::string furnitureUid = panel->FurnitureUid();
  const std::string machineItemId = panel->craftMachine ? panel->craftMachine->ItemId : std::string();
  panel->SetBusy(true);
  for (const auto& [fillItemId, amount] : added) {
    if (amount < 1) continue;
    // One request per material, each sent after the answer to the one before.
    AdvancedCraftFillRequest request{VisitedClubId(), AreaData::CurrentZoneId, furnitureUid, itemId, fillItemId,
                                     amount};
    RpcOutcome<AdvancedCraftResponse> outcome =
        co_await NetworkService::_SendRpcAsyncCommon<AdvancedCraftResponse, AdvancedCraftFillRequest>(
            eNetworkApi::RpcAdvancedCraftFill, request, true);
    // The first refusal ends the run, but earlier fills stand. With 2, 3 and 1 units pending and
    // the second refused, the first is stored and reset to 0, while 3 and 1 stay pending for the
    // next try.
    if (!outcome.success || outcome.error != ResponseErrorType::None) break;
    FirebaseAnalyticsManager::LogEventAdvanceCraft(machineItemId, "Fill", itemId);
    PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), outcome.result.rewardSet);
    panel = self.Get();
    // Without the panel only its updates are skipped. The loop goes on to send the remaining
    // materials.
    if (panel == nullptr) continue;
    // The accepted fill: its units are stored now, so a retry sends only the rest.
    panel->UpdateCraftMachineState(outcome.result.areaAdvancedCraft.value_or(AdvanceCraftStateData()));
    panel->UpdateMaterialToMachine(fillItemId, 0);
    for (const lv::engine::Ref<AddMaterialBox>& ref : panel->addMaterialBoxList) {
      AddMaterialBox* box = ref.Get();
      if (box != nullptr && box->rawAdvanceCraftResource.itemId == fillItemId) box->ResetCurrentAdd();
    }
    // Runs after the player's data and the machine's state have both been updated. Materials not
    // sent yet keep their pending units.
    panel->RefreshBoxesFromState();
  }
  // Looked up again because leaving the loop on a refusal skips the lookup inside it, and the
  // pointer would date from before the wait.
  panel = self.Get();
  if (panel == nullptr) {
    InventoryTown::Overlays().HideClearOverlay();
    co_return;
  }
  panel->SetBusy(false);
  panel->UpdateAdvanceCraftUi();
}

lv::engine::Task<void> AdvanceCraftMachine::RequestCraftCraftItem(lv::engine::Ref<AdvanceCraftMachine> self) {
  AdvanceCraftMachine* panel = self.Get();
  if (panel == nullptr || panel->busy_ || !panel->advanceCraftStateData) co_return;
  AdvancedCraftItemRequest request{VisitedClubId(), AreaData::CurrentZoneId, panel->FurnitureUid(),
                                   panel->advanceCraftStateData->itemId};
  // Held apart from the panel, so the machine in the room can still be refreshed if the panel
  // closes during the wait.
  lv::engine::Ref<BaseFurnitureObject> furniture = panel->craftMachine;
  panel->SetBusy(true);
  RpcOutcome<AdvancedCraftResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<AdvancedCraftResponse, AdvancedCraftItemRequest>(
          eNetworkApi::RpcAdvancedCraftCraft, request, true);
  panel = self.Get();
  if (!outcome.success) {
    if (panel != nullptr) panel->SetBusy(false);
    else
      InventoryTown::Overlays().HideClearOverlay();
    co_return;
  }
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), outcome.result.rewardSet);
  const AdvanceCraftStateData state = outcome.result.areaAdvancedCraft.value_or(AdvanceCraftStateData());
  if (panel != nullptr) {
    panel->UpdateCraftMachineState(state);
  } else if (RoomCraftState* states = CurrentCraftStates()) {
    // The room's state is updated even without the panel, under the furniture id saved in the
    // request.
    states->UpdateCraftMachineData(request.furnitureUid, state);
  }
  BaseFurnitureObject* machine = furniture.Get();
  InteractableObjectByCondition::MachineCraftSendMessage(machine, state);
  RefreshMachine(machine);
  if (panel != nullptr) {
    panel->SetBusy(false);
    // A started craft leaves the panel, whereas a fill keeps it open for more materials.
    if (SceneNavigator* navigator = InventoryTown::Navigator()) navigator->Back();
  } else {
    InventoryTown::Overlays().HideClearOverlay();
  }
  FirebaseAnalyticsManager::LogEventAdvanceCraft(machine != nullptr ? machine->ItemId : std::string(), "Craft",
                                                 request.itemId);
}

// Empties the machine. Unlike the other two requests it doesn't need a known craft state, only a
// panel that isn't busy.
lv::engine::Task<void> AdvanceCraftMachine::RequestCleanCraftItem(lv::engine::Ref<AdvanceCraftMachine> self) {
  AdvanceCraftMachine* panel = self.Get();
  if (panel == nullptr || panel->busy_) co_return;
  AdvancedCraftRequest request{VisitedClubId(), AreaData::CurrentZoneId, panel->FurnitureUid()};
  // Read before the wait, since the log entry needs the abandoned item and the panel may be gone
  // by then.
  const std::string before = panel->advanceCraftStateData ? panel->advanceCraftStateData->itemId : std::string();
  lv::engine::Ref<BaseFurnitureObject> furniture = panel->craftMachine;
  panel->SetBusy(true);
  RpcOutcome<AdvancedCraftResponse> outcome =
      co_await CraftMachineInteract::SendRequest(eNetworkApi::RpcAdvancedCraftClean, request);
  panel = self.Get();
  if (outcome.success) {
    BaseFurnitureObject* machine = furniture.Get();
    FirebaseAnalyticsManager::LogEventAdvanceCraft(machine != nullptr ? machine->ItemId : std::string(), "Abandon", before);
    const AdvanceCraftStateData state = outcome.result.areaAdvancedCraft.value_or(AdvanceCraftStateData());
    if (panel != nullptr) {
      panel->UpdateCraftMachineState(state);
    } else if (RoomCraftState* states = CurrentCraftStates()) {
      states->UpdateCraftMachineData(request.furnitureUid, state);
    }
    // The craft has ended, so the furniture goes back to its idle animation here, and the message
    // below carries the same animation name.
    if (machine != nullptr) machine->PlayAnimation(AnimationNameOf(FurnitureInteractType::Idle));
    InteractableObjectByCondition::FurnitureInteractAnimationSendMessage(machine, AnimationNameOf(FurnitureInteractType::Idle));
    RefreshMachine(machine);
  }
  if (panel == nullptr) {
    InventoryTown::Overlays().HideClearOverlay();
    co_return;
  }
  // Reached after success and failure alike, so the panel can be used again. Only success leaves
  // it; after a failure it stays open.
  panel->SetBusy(false);
  if (outcome.success) {
    if (SceneNavigator* navigator = InventoryTown::Navigator()) navigator->Back();
  }
}

lv::engine::GameObject* AdvanceCraftMachine::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::AdvanceCraftMachine)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  // Anchors at opposite corners stretch the panel over its whole parent.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* node = root->AddComponent<AdvanceCraftMachine>();
  node->popup = rect;
  lv::engine::Transform* at = root->transform();
  node->closeButton = setting_page::MakeButton("Close", at);
  node->titleText = setting_page::MakeText("Title", at);
  GameObject* info = setting_page::MakePage("ItemInfo", at);
  info->SetActive(true);
  node->advanceCraftItemInfo.BuildCraftInfo(info->transform());
  node->advanceCraftItemInfo.craftDuration = setting_page::MakeText("Duration", info->transform());
  GameObject* boxes = setting_page::MakePage("Materials", at);
  boxes->SetActive(true);
  node->addItemParrent = boxes->transform();
  node->startCraftButton = setting_page::MakeLabelledButton("StartCraft", "advance_craft_start_button", at, 28);
  node->acceptMaterialButton =
      setting_page::MakeLabelledButton("AcceptMaterial", "advance_craft_accept_button", at, 28);
  node->abandonButton = setting_page::MakeLabelledButton("Abandon", "abandon", at, 28);
  node->putAllMaterialButton =
      setting_page::MakeLabelledButton("PutAllMaterial", "advance_craft_put_all_button", at, 28);
  // On the 1920 x 1080 canvas: the title at the top left and the close button at the top right;
  // the recipe's result and time at the left, the materials' boxes at the right, and the actions in
  // a row at the bottom right.
  auto rectOf = [](lv::engine::Component* part) {
    return part->gameObject()->GetComponent<lv::engine::RectTransform>();
  };
  setting_page::Place(rectOf(node->titleText.Get()), {0, 1}, {60, -36}, {1000, 70});
  node->titleText->SetFontSize(44);
  node->titleText->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  setting_page::Place(rectOf(node->closeButton), {1, 1}, {-40, -28}, {90, 90});
  setting_page::Place(rectOf(info->transform()), {0, 1}, {60, -140}, {700, 760});
  setting_page::Place(rectOf(boxes->transform()), {1, 1}, {-60, -140}, {1000, 700});
  // Lays the row out from right to left. The offsets are -60, -330, -600 and -870; with buttons
  // 250 wide, the step of 270 leaves gaps of 20. Abandon ends up rightmost and start leftmost.
  float x = -60;
  for (lv::engine::ui::Button* action : {node->abandonButton.Get(), node->putAllMaterialButton.Get(),
                                         node->acceptMaterialButton.Get(), node->startCraftButton.Get()}) {
    setting_page::Place(rectOf(action), {1, 0}, {x, 40}, {250, 90});
    x -= 270;
  }
  return root;
}

void AdvanceCraftMachine::RegisterTemplate() {
  // Registers the building function, not a finished object, so nothing is created here.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::AdvanceCraftMachine), &AdvanceCraftMachine::BuildTemplate);
}

}  // namespace Lumaville

