/*
 * Runs a machine's exchange panel on top of ExchangeShop, for ordinary exchange machines and
 * mixers and for club machines that pick a recipe. The opener first hands over the shop id,
 * furniture and recipes, and opening the panel then turns these into shopdata_, which the
 * inherited grid and selection code reads. For a club machine the recipes become rows of the same
 * shape as shop offers, so that code needs no second path. A choice there leaves through
 * SelectItemToCraft and SetRecipeAsync, with choosing_ holding back a second one until the answer
 * arrives.
 */
#include "inventory/craft_machine.hpp"

#include <utility>

#include "inventory/inventory_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/game_database.hpp"
#include "data/records/craft_machine_records.hpp"
#include "core/tooltip_type.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "inventory/advance_craft_machine.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/machines/craft_machine_interact.hpp"
#include "room/function/room_states.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/room_manager.hpp"
#include "inventory/visited_club.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/small_widgets.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

// Has to run before the panel opens, because InitializeShopData reads shopId_, isClubMachine_ and
// recipes_. The recipe pointers are kept as they are and not owned, so the records must outlive
// the panel's use of them. Without a list, recipes_ is empty; without furniture, the title is
// empty and the text already shown stays.
void CraftMachine::SetExchangeMachineData(std::string shopId, BaseFurnitureObject* furniture, std::function<void()> onClose,
                                          std::optional<std::vector<const RawAdvanceCraftData*>> recipes,
                                          ExchangeType type) {
  shopId_ = std::move(shopId);
  exchageType = type;
  furniture_ = furniture;
  onCloseShop = std::move(onClose);
  choosing_ = false;
  recipes_ = recipes ? std::move(*recipes) : std::vector<const RawAdvanceCraftData*>();
  title_ = furniture != nullptr ? LocalizationSystem::GetItemName(furniture->ItemId) : std::string();
  // A machine is named by its item; the exchange's own title stays without one.
  if (!title_.empty()) SetTitle(title_);
  // Only the start of the id decides: "craft_machine_2" is a club machine, "mixer_craft_machine"
  // is not.
  isClubMachine_ = shopId_.starts_with(ClubMachinePrefix);
  SetupType();
}

void CraftMachine::SetupType() {
  if (auto* text = exchangeButtonText.Get()) {
    text->SetText(LocalizationSystem::GetText(exchageType == ExchangeType::Mixer ? "mix" : "menu_exchange"));
  }
  if (ToolTipButton* help = toolTipButton.Get()) {
    help->SetTooltipType(exchageType == ExchangeType::Mixer ? TooltipType::Mixer : TooltipType::Exchange);
  }
}

// A club machine replaces the exchange rows of its shop with rows made from recipes_, and any
// other machine keeps the rows of the master data. Both end in SetExchangeUi, which comes last
// because the base version shows the exchange button by whether shopdata_ is filled.
void CraftMachine::InitializeShopData() {
  shopdata_ = InventoryTown::Database().ShopDataContainer().GetShopData(shopId_, true);
  if (isClubMachine_) {
    // The club machine's rows are its recipes, found by their item ids; a machine whose shop the
    // master data lacks still lists them.
    if (!shopdata_) {
      shopdata_.emplace();
      shopdata_->ShopId = shopId_;
    }
    std::vector<ExchangeItemData> rows;
    for (const RawAdvanceCraftData* recipe : recipes_) {
      if (recipe == nullptr) continue;
      ExchangeItemData row;
      row.itemId = recipe->itemId;
      row.conditionItemId = recipe->conditionItemId;
      for (const RawAdvanceCraftResource& resource : recipe->resources) {
        row.resources.emplace_back("item", resource.itemId, resource.amount);
      }
      // The id -1 tells GetExchangeItemData to match the row by item id. A recipe for "bed" is so
      // found from the cell with key "bed_-1".
      row.exchangeId = -1;
      rows.push_back(std::move(row));
    }
    shopdata_->exchange = std::move(rows);
  } else if (!shopdata_) {
    lv::engine::Debug::LogWarning("The exchange machine's shop " + shopId_ + " is not in the master data");
  }
  SetExchangeUi();
}

void CraftMachine::SetExchangeUi() {
  if (!isClubMachine_) {
    ExchangeShop::SetExchangeUi();
    // Runs after the base version, which sets the button label but leaves the help button alone.
    SetupType();
    return;
  }
  if (auto* button = exchangeButton.Get()) button->gameObject()->SetActive(false);
  if (auto* area = showCurrencyObject.Get()) area->SetActive(false);
  if (ToolTipButton* help = toolTipButton.Get()) help->SetTooltipType(TooltipType::ClubCraftMachine);
  if (auto* button = selectButton.Get()) {
    button->gameObject()->SetActive(true);
    // The listeners are cleared first, since this runs on each opening and one tap would otherwise
    // call SelectItemToCraft several times.
    button->onClick.RemoveAllListeners();
    lv::engine::Ref<CraftMachine> self(this);
    button->onClick.AddListener([self] {
      if (CraftMachine* panel = self.Get()) panel->SelectItemToCraft();
    });
  }
}

void CraftMachine::OnSelectItem(const UsableItemButtonDataPtr& data) {
  ExchangeShop::OnSelectItem(data);
  const auto* cell = dynamic_cast<const ExchangeShopItemButtonData*>(data.get());
  const ExchangeItemData* row = cell != nullptr ? GetExchangeItemData(*cell) : nullptr;
  // The club machine chooses, it does not exchange.
  if (isClubMachine_) {
    // The base selection shows the exchange button again when the cell's condition passes, so it
    // is hidden after every selection and not just on opening.
    if (auto* button = exchangeButton.Get()) button->gameObject()->SetActive(false);
  } else if (exchageType == ExchangeType::Mixer && row != nullptr) {
    craftItemInfo.ShowRate(row->successRate);
  }
}

// The index counts recipes, not cells, and the two orders can differ, so the cell is looked up by
// item id. Only the cells now shown are searched; a recipe without a cell there changes nothing.
void CraftMachine::ChooseRecipe(std::size_t index) {
  if (index >= recipes_.size() || recipes_[index] == nullptr) return;
  const std::vector<UsableItemButtonDataPtr>& cells = ShownItems();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i]->ItemId != recipes_[index]->itemId) continue;
    // The tap comes first because SelectItemToCraft takes the recipe from the picker's current
    // key.
    TapCell(i);
    SelectItemToCraft();
    return;
  }
}

void CraftMachine::SelectItemToCraft() {
  if (choosing_ || requesting_ || !isClubMachine_) return;
  const std::string& key = CurrentKey();
  if (key.empty()) return;
  choosing_ = true;
  // The recipe is sent by item id alone, so the exchange id is cut from the key: "bed_-1" becomes
  // "bed".
  SetRecipeAsync(lv::engine::Ref<CraftMachine>(this), furniture_, ExchangeShopItemPicker::ItemIdOfKey(key)).Forget();
}

// A static task that holds references in place of plain pointers, since the panel and the
// furniture can both disappear during the wait. Each is fetched again after the answer before it
// is used.
lv::engine::Task<void> CraftMachine::SetRecipeAsync(lv::engine::Ref<CraftMachine> self,
                                                    lv::engine::Ref<BaseFurnitureObject> furniture, std::string itemId) {
  BaseFurnitureObject* piece = furniture.Get();
  if (piece == nullptr) co_return;
  AdvancedCraftItemRequest request{VisitedClubId(), AreaData::CurrentZoneId, piece->UniqueId, itemId};
  InventoryTown::Overlays().ShowClearOverlay();
  RpcOutcome<AdvancedCraftResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<AdvancedCraftResponse, AdvancedCraftItemRequest>(
          eNetworkApi::RpcAdvancedCraftSet, request, true);
  InventoryTown::Overlays().HideClearOverlay();
  // Reset for a failed answer too, so that the player can choose again.
  if (CraftMachine* panel = self.Get()) panel->choosing_ = false;
  if (!outcome.success) co_return;
  LevelController* level = InventoryTown::Level();
  RoomCraftState* states = level != nullptr ? level->RoomManager.RoomCraftState.get() : nullptr;
  // The stored state is updated before the next panel opens on the same machine.
  if (states != nullptr && outcome.result.areaAdvancedCraft) {
    states->UpdateCraftMachineData(request.furnitureUid, *outcome.result.areaAdvancedCraft);
  }
  PlayerData::UpdatePlayerInfoDataPartial(std::move(outcome.result.playerInfo));
  // The chooser closes (its close action shows the machine filling), and the materials panel opens.
  SceneNavigator* navigator = InventoryTown::Navigator();
  // Goes back only while this panel still exists; otherwise the step would leave some other panel.
  if (CraftMachine* panel = self.Get(); panel != nullptr && navigator != nullptr) navigator->Back();
  // Fetched again because going back runs the opener's close action.
  piece = furniture.Get();
  if (piece == nullptr) co_return;
  InteractableObjectByCondition::FurnitureInteractAnimationSendMessage(piece, AnimationNameOf(FurnitureInteractType::Input));
  FirebaseAnalyticsManager::LogEventAdvanceCraft(piece->ItemId, "Set", itemId);
  if (navigator == nullptr) co_return;
  // The callback holds the furniture by reference and does nothing if the opened node is of
  // another type or the machine has gone by then.
  navigator->GoToNode(Node::AdvanceCraftMachine, [furniture](NavigationNode* node) {
    auto* next = dynamic_cast<AdvanceCraftMachine*>(node);
    BaseFurnitureObject* machine = furniture.Get();
    if (next == nullptr || machine == nullptr) return;
    next->InitMachineData(machine, [furniture] {
      BaseFurnitureObject* owner = furniture.Get();
      if (FurnitureInteraction* interaction = owner ? RestingFurniture::InteractionOf(*owner) : nullptr) {
        interaction->LeaveManual();
      }
    });
  });
}

lv::engine::GameObject* CraftMachine::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::CraftMachine)));
  auto* node = root->AddComponent<CraftMachine>();
  BuildWidgets(*node, root);
  lv::engine::ui::Button* help = setting_page::MakeButton("Help", root->transform());
  // Left of the close cross.
  setting_page::Place(help->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-160, -40}, {90, 90});
  // The help button shows the information icon; its tooltip explains the machine.
  help->GetComponent<lv::engine::ui::Image>()->SetSprite("Info");
  auto* tooltip = help->gameObject()->AddComponent<ToolTipButton>();
  tooltip->button = help;
  // SetupType and SetExchangeUi reach the help through this reference to change its tooltip.
  node->toolTipButton = tooltip;
  return root;
}

void CraftMachine::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::CraftMachine), &CraftMachine::BuildTemplate);
}

}  // namespace Lumaville
