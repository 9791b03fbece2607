#include "inventory/craft_machine.hpp"

#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/records/craft_machine_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "inventory/advance_craft_machine.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/machines/craft_machine_interact.hpp"
#include "room/function/room_states.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/room_manager.hpp"
#include "social/club/club_manager.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

void CraftMachine::SetExchangeMachineData(std::string shopId, BaseFurnitureObject* furniture, std::function<void()> onClose,
                                          std::optional<std::vector<const RawAdvanceCraftData*>> recipes,
                                          ExchangeType type) {
  shopId_ = std::move(shopId);
  type_ = type;
  furniture_ = furniture;
  onCloseShop_ = std::move(onClose);
  choosing_ = false;
  isClubMachine_ = shopId_.starts_with(ClubMachinePrefix);
  recipes_ = recipes ? std::move(*recipes) : std::vector<const RawAdvanceCraftData*>();
  title_ = furniture != nullptr ? LocalizationSystem::GetItemName(furniture->ItemId) : std::string();
  if (auto* text = titleText.Get()) text->SetText(title_);
  if (auto* text = shopText.Get()) text->SetText(shopId_);
  lv::engine::Transform* list = recipeList.Get();
  if (list == nullptr) return;
  for (int i = list->childCount() - 1; i >= 0; --i) lv::engine::Object::Destroy(list->GetChild(i)->gameObject());
  for (std::size_t i = 0; i < recipes_.size(); ++i) {
    if (recipes_[i] == nullptr) continue;
    lv::engine::ui::Button* button = setting_page::MakeButton("Recipe" + std::to_string(i), list);
    lv::engine::Ref<CraftMachine> self(this);
    button->onClick.AddListener([self, i] {
      if (CraftMachine* panel = self.Get()) panel->ChooseRecipe(i);
    });
  }
}

void CraftMachine::ChooseRecipe(std::size_t index) {
  if (choosing_ || index >= recipes_.size() || recipes_[index] == nullptr) return;
  choosing_ = true;
  SetRecipeAsync(lv::engine::Ref<CraftMachine>(this), furniture_, recipes_[index]->itemId).Forget();
}

lv::engine::Task<void> CraftMachine::SetRecipeAsync(lv::engine::Ref<CraftMachine> self,
                                                    lv::engine::Ref<BaseFurnitureObject> furniture, std::string itemId) {
  BaseFurnitureObject* piece = furniture.Get();
  if (piece == nullptr) co_return;
  AdvancedCraftItemRequest request{ClubManager::Instance().VisitingClubId(), AreaData::CurrentZoneId, piece->UniqueId,
                                   itemId};
  SceneNavigator::ShowClearOverlay();
  RpcOutcome<AdvancedCraftResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<AdvancedCraftResponse, AdvancedCraftItemRequest>(
          eNetworkApi::RpcAdvancedCraftSet, request, true);
  SceneNavigator::HideClearOverlay();
  if (CraftMachine* panel = self.Get()) panel->choosing_ = false;
  if (!outcome.success) co_return;
  LevelController* level = LevelController::Current();
  RoomCraftState* states = level != nullptr ? level->RoomManager.RoomCraftState.get() : nullptr;
  if (states != nullptr && outcome.result.areaAdvancedCraft) {
    states->UpdateCraftMachineData(request.furnitureUid, *outcome.result.areaAdvancedCraft);
  }
  PlayerData::UpdatePlayerInfoDataPartial(std::move(outcome.result.playerInfo));
  // The chooser closes (its close action shows the machine filling), and the materials panel opens.
  if (CraftMachine* panel = self.Get(); panel != nullptr) {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->Back();
  }
  piece = furniture.Get();
  if (piece == nullptr) co_return;
  InteractableObjectByCondition::FurnitureInteractAnimationSendMessage(piece, AnimationNameOf(FurnitureInteractType::Input));
  FirebaseAnalyticsManager::LogEventAdvanceCraft(piece->ItemId, "Set", itemId);
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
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

void CraftMachine::RunClose() {
  std::function<void()> onClose = std::move(onCloseShop_);
  onCloseShop_ = nullptr;
  if (onClose) onClose();
}

void CraftMachine::WhenClose() {
  RunClose();
  NavigationNode::WhenClose();
}

lv::engine::GameObject* CraftMachine::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::CraftMachine)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* node = root->AddComponent<CraftMachine>();
  node->popup = rect;
  lv::engine::Transform* at = root->transform();
  node->closeButton = setting_page::MakeButton("Close", at);
  node->titleText = setting_page::MakeText("Title", at);
  node->shopText = setting_page::MakeText("Shop", at);
  node->recipeList = GameObject::Create("Recipes", at)->transform();
  return root;
}

void CraftMachine::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::CraftMachine), &CraftMachine::BuildTemplate);
}

}  // namespace Lumaville
