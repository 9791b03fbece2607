/*
 * Keeps the item a player chose for each side of a gathering spot, fills the HUD's side panels
 * with the owned choices, and decides whether a round may start. The choice lives only in the
 * local store, under a key built from node and side; the panel buttons, the HUD getters and the
 * validator all meet there. The getters that pick an item for the HUD fall back to the first owned
 * one and save it, while the validator reads the saved choice without a fallback. The HUD getters
 * or a pick must therefore have stored an item before a check can pass for a side the minigame
 * uses.
 */
#include "minigame/gathering/gathering_resources.hpp"

#include <exception>
#include <optional>
#include <utility>

#include "core/extensions.hpp"
#include "content/addressable_helper.hpp"
#include "core/pooling.hpp"
#include "data/interaction_records.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/transform.hpp"
#include "localization/localization_system.hpp"
#include "minigame/gathering/minigame_items.hpp"
#include "minigame/gathering/select_item_button.hpp"
#include "minigame/minigame_town.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "services/content/content_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/input/character_control_panel.hpp"

namespace Lumaville {

namespace {

// These words end up in the saved keys, so changing them would orphan the choices players have
// already stored.
const char* SideName(ButtonSide side) { return side == ButtonSide::Right ? "Right" : "Left"; }

}  // namespace

// ---- SpotEquipmentAndComsume

namespace {

// The side panel's item button template from the content; null without a content system.
lv::engine::GameObject* SubItemButtonTemplate() {
  // Null here sends the constructor to its registry fallback instead of failing.
  if (lv::services::content::ContentSystem::Current() == nullptr) return nullptr;
  return ResourcesHelper::LoadPrefabGameObject(std::string(SpotEquipmentAndComsume::SubItemButtonPath), "", true);
}

}  // namespace

// Builds the object even when no template can be had: the remembered choice still works, and only
// the panel buttons are missing, because CreateToolItemButtons stops on a null template.
SpotEquipmentAndComsume::SpotEquipmentAndComsume(std::shared_ptr<const InteractableObjectData> data,
                                                 std::function<::Lumaville::Node()> node)
    : data_(std::move(data)), node_(std::move(node)) {
  const MinigameData* minigame = Minigame();
  // With no side there are no buttons to make, so nothing is loaded and both template references
  // stay empty.
  if (minigame == nullptr || !(MinigameItems::HasSubinteractionLeft(*minigame) || MinigameItems::HasSubinteractionRight(*minigame))) {
    return;
  }
  // A throw from loading or instantiating is logged and goes no further, so a missing prefab does
  // not stop the spot from being set up.
  try {
    itemButtonTemplate_ = lv::engine::Ref<lv::engine::GameObject>(SubItemButtonTemplate());
    if (!itemButtonTemplate_) {
      // Without a content system (tools and tests) the registered factory makes this object's own
      // template, kept under an inactive holder.
      lv::engine::GameObject* holder = lv::engine::GameObject::Create("(minigame item button)");
      holder->SetActive(false);
      // Stored before the instantiation below, so that the destructor still finds the holder if
      // that call throws.
      templateHolder_ = lv::engine::Ref<lv::engine::GameObject>(holder);
      itemButtonTemplate_ = lv::engine::Ref<lv::engine::GameObject>(
          lv::engine::PrefabRegistry::Instantiate(SubItemButtonPath, holder->transform()));
    }
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError(std::string("[Minigame] The side panel's item button could not be loaded: ") + e.what());
  }
}

// Only the holder made by the fallback is destroyed; a template that came from the content is left
// alone. Copying is deleted, so two objects cannot both destroy one holder.
SpotEquipmentAndComsume::~SpotEquipmentAndComsume() {
  if (lv::engine::GameObject* holder = templateHolder_.Get()) lv::engine::Object::Destroy(holder);
}

// Saves first, so that whatever the callbacks read back from the store is already the new choice.
// The pooled buttons do not come through here: CreateToolItemButtons gives them a callback with
// the same three steps.
void SpotEquipmentAndComsume::OnClickItem(const std::string& itemId, ButtonSide side,
                                          const std::function<void(const std::string&)>& setImage,
                                          const std::function<void()>& hidePanel) {
  SetPreviousActiveItem(itemId, side);
  if (setImage) setImage(itemId);
  if (hidePanel) hidePanel();
}

// Not a plain query despite its name: a true result means the panel was open and has just been
// closed. Calling it merely to look would shut the panel.
bool SpotEquipmentAndComsume::IsEquipmentPanelOpened(CharacterControlPanel* panel) {
  if (panel == nullptr || !panel->IsLeftPanelActive()) return false;
  panel->HideLeftPanel();
  return true;
}

bool SpotEquipmentAndComsume::IsConsumePanelOpened(CharacterControlPanel* panel) {
  if (panel == nullptr || !panel->IsRightPanelActive()) return false;
  panel->HideRightPanel();
  return true;
}

// Showing one side hides the other, so the two panels are not open together.
void SpotEquipmentAndComsume::ShowEquipmentPanel(CharacterControlPanel* panel) {
  if (panel == nullptr) return;
  panel->ShowLeftPanel();
  panel->HideRightPanel();
}

void SpotEquipmentAndComsume::ShowConsumePanel(CharacterControlPanel* panel) {
  if (panel == nullptr) return;
  panel->ShowRightPanel();
  panel->HideLeftPanel();
}

// The order matters: the toggle test comes first, so a closing press rebuilds nothing, and the
// container is emptied before it is filled, or the buttons of the previous opening would stay
// beside the new ones.
void SpotEquipmentAndComsume::OnClickEquipment(CharacterControlPanel* panel) {
  if (panel == nullptr || IsEquipmentPanelOpened(panel)) return;
  ShowEquipmentPanel(panel);
  lv::engine::Transform* container = panel->SubInteractionLeftContainer();
  ClearButtons(container);
  CreateToolItemButtons(container, OwnedItemIds(ButtonSide::Left), ButtonSide::Left,
                        [panel](const std::string& id) { panel->SetSubInteractionLeftImage(id); },
                        [panel] { panel->HideLeftPanel(); });
}

// Mirrors OnClickEquipment with the right side's container, image and key; a change to one usually
// belongs in both.
void SpotEquipmentAndComsume::OnClickConsume(CharacterControlPanel* panel) {
  if (panel == nullptr || IsConsumePanelOpened(panel)) return;
  ShowConsumePanel(panel);
  lv::engine::Transform* container = panel->SubInteractionRightContainer();
  ClearButtons(container);
  CreateToolItemButtons(container, OwnedItemIds(ButtonSide::Right), ButtonSide::Right,
                        [panel](const std::string& id) { panel->SetSubInteractionRightImage(id); },
                        [panel] { panel->HideRightPanel(); });
}

// Returns the buttons under the template's name, the same name CreateToolItemButtons takes them
// by; the two must agree or returned buttons would not be found again.
void SpotEquipmentAndComsume::ClearButtons(lv::engine::Transform* container) {
  Pooling* pooling = MinigameTown::Pools();
  if (container == nullptr || pooling == nullptr) return;
  const int count = container->childCount();
  // Index 0 is taken each time because a returned child leaves the container and the rest move up.
  // The count read beforehand bounds the loop, so it ends even if a child should stay.
  for (int i = 0; i < count && container->childCount() > 0; ++i) {
    lv::engine::GameObject* child = container->GetChild(0)->gameObject();
    if (auto* button = child->GetComponent<PublicMinigameSelectItemButton>()) button->ResetButton();
    // A child that is not a pooled button still leaves the container.
    pooling->ReturnObject(itemButtonTemplate_ ? itemButtonTemplate_->name() : child->name(), child);
  }
}

void SpotEquipmentAndComsume::CreateToolItemButtons(lv::engine::Transform* container, const std::vector<std::string>& owned,
                                                    ButtonSide side, std::function<void(const std::string&)> setImage,
                                                    std::function<void()> hidePanel) {
  Pooling* pooling = MinigameTown::Pools();
  const lv::engine::GameObject* prefab = itemButtonTemplate_.Get();
  if (container == nullptr || pooling == nullptr || prefab == nullptr) return;
  // Read once before the loop: the mark shows the choice as it stood when the panel opened.
  const std::string remembered = GetLastEquipItemId(side);
  // A press outlives nothing of the spot's: the choice goes to the store under the side's key.
  const std::string key = SideToolItemStringKey(side);
  for (const std::string& itemId : owned) {
    lv::engine::GameObject* taken = pooling->GetObjectUi(prefab->name(), prefab, container);
    auto* button = taken != nullptr ? taken->GetComponent<PublicMinigameSelectItemButton>() : nullptr;
    if (button == nullptr) continue;
    // The key, the id and both callbacks are captured by value and `this` is not, so the store
    // write does not need this object.
    button->Initialize(itemId, side, [key, itemId, setImage, hidePanel] {
      LocalSaveManager& store = MinigameTown::LocalSave();
      if (store.IsInitialized()) store.Save(key, itemId);
      if (setImage) setImage(itemId);
      if (hidePanel) hidePanel();
    });
    if (itemId == remembered) button->Select();
  }
}

// Null when there is no spot data or the spot has no minigame; callers test it before use. The
// pointer is borrowed from the data held in `data_`.
const MinigameData* SpotEquipmentAndComsume::Minigame() const { return data_ ? data_->MinigameData.get() : nullptr; }

// The node is asked for on every call, so the key follows the callback's current answer; without a
// callback it is Unknown. Fishing on the left gives "Fishing_Left". Spots of the same node share
// one choice per side.
std::string SpotEquipmentAndComsume::SideToolItemStringKey(ButtonSide side) const {
  const ::Lumaville::Node node = node_ ? node_() : ::Lumaville::Node::Unknown;
  return std::string(NodeName(node)) + "_" + SideName(side);
}

std::string SpotEquipmentAndComsume::RememberedOf(ButtonSide side) const {
  const MinigameData* minigame = Minigame();
  if (minigame == nullptr) return {};
  const std::vector<std::string> possible = side == ButtonSide::Left ? MinigameItems::PossibleLeftButtonItemIds(*minigame)
                                                                       : MinigameItems::PossibleRightButtonItemIds(*minigame);
  LocalSaveManager& store = MinigameTown::LocalSave();
  const std::optional<std::string> saved = store.IsInitialized() ? store.LoadString(SideToolItemStringKey(side)) : std::nullopt;
  // The key is shared by node, so a saved id may be missing from this spot's list; it then counts
  // as no choice. The stored value is left as it is.
  if (!saved || saved->empty() || !StringExtension::Contain(possible, *saved)) return {};
  return *saved;
}

std::string SpotEquipmentAndComsume::GetLeftButtonItemId() const { return RememberedOf(ButtonSide::Left); }

std::string SpotEquipmentAndComsume::GetRightButtonItemId() const { return RememberedOf(ButtonSide::Right); }

std::string SpotEquipmentAndComsume::GetLastEquipItemId(ButtonSide side) const {
  switch (side) {
    case ButtonSide::Left: return GetLeftButtonItemId();
    case ButtonSide::Right: return GetRightButtonItemId();
  }
  return {};
}

// Until the store is initialized the choice is dropped silently, and later reads give an empty id.
void SpotEquipmentAndComsume::SetPreviousActiveItem(const std::string& itemId, ButtonSide side) {
  LocalSaveManager& store = MinigameTown::LocalSave();
  if (!store.IsInitialized()) return;
  store.Save(SideToolItemStringKey(side), itemId);
}

std::vector<std::string> SpotEquipmentAndComsume::OwnedItemIds(ButtonSide side) const {
  std::vector<std::string> owned;
  const MinigameData* minigame = Minigame();
  if (minigame == nullptr) return owned;
  const bool hasSide = side == ButtonSide::Left ? MinigameItems::HasSubinteractionLeft(*minigame)
                                                : MinigameItems::HasSubinteractionRight(*minigame);
  if (!hasSide) return owned;
  const std::vector<std::string> possible = side == ButtonSide::Left ? MinigameItems::PossibleLeftButtonItemIds(*minigame)
                                                                       : MinigameItems::PossibleRightButtonItemIds(*minigame);
  for (const std::string& id : possible) {
    // Tests only that an instance exists; locks and availability are left to CheckEntry. An id
    // listed twice is kept once: a list of A, B, A with both owned gives A, B.
    if (PlayerData::Inventory.GetItemInstanceById(id) != nullptr && !StringExtension::Contain(owned, id))
      owned.push_back(id);
  }
  return owned;
}

// With A and B owned, a remembered B is returned and nothing is written; a remembered C that is no
// longer owned gives A, and A replaces C in the store. With nothing owned the store keeps its old
// value.
std::string SpotEquipmentAndComsume::ShownItemId(ButtonSide side) {
  const std::vector<std::string> owned = OwnedItemIds(side);
  if (owned.empty()) return {};
  const std::string remembered = GetLastEquipItemId(side);
  if (!remembered.empty() && StringExtension::Contain(owned, remembered)) return remembered;
  SetPreviousActiveItem(owned.front(), side);
  return owned.front();
}

std::string SpotEquipmentAndComsume::GetEquipmentItemId() { return ShownItemId(ButtonSide::Left); }

std::string SpotEquipmentAndComsume::GetConsumeItemId() { return ShownItemId(ButtonSide::Right); }

// ---- ResourceValidator

ResourceValidator::ResourceValidator(std::shared_ptr<const InteractableObjectData> data, SpotEquipmentAndComsume* equipment,
                                     ::Lumaville::Node node)
    : data_(std::move(data)), equipment_(equipment), node_(node) {}

// Nodes without a text of their own share the general item error.
std::string ResourceValidator::NotEnoughEquipmentKey(::Lumaville::Node node) {
  switch (node) {
    case ::Lumaville::Node::Fishing: return "noti_minigame_rod";
    case ::Lumaville::Node::Mining: return "noti_minigame_shovel";
    case ::Lumaville::Node::InsectCatching: return "noti_minigame_net";
    case ::Lumaville::Node::BirdWatching: return "noti_minigame_camera";
    case ::Lumaville::Node::SeaFishing: return "noti_minigame_harp";
    case ::Lumaville::Node::Stargazing: return "noti_minigame_star";
    default: return "data_item_error";
  }
}

std::string ResourceValidator::NotEnoughRightItemKey(::Lumaville::Node node) {
  switch (node) {
    case ::Lumaville::Node::Fishing: return "noti_minigame_bait";
    case ::Lumaville::Node::Loykratong: return "noti_minigame_loy";
    case ::Lumaville::Node::FightPirate: return "noti_minigame_bomb";
    default: return "data_item_error";
  }
}

void ResourceValidator::Notify(const std::string& key) {
  NavigatorState::ShowNotification(LocalizationSystem::GetText(key), true, true);
}

// A side the minigame does not use passes at once, so its empty id is not reported as missing.
bool ResourceValidator::CheckEntry(const ResourceValidateData& entry) {
  if (!entry.IsEnable) return true;
  if (entry.ItemId.empty()) {
    Notify(entry.NotificationKey);
    return false;
  }
  std::int32_t amount = 0;
  bool isLocked = false;
  if (PlayerData::Inventory.IsItemAvailable(entry.ItemId, amount, isLocked, true, false)) return true;
  // A locked item: the inventory's own popup said so.
  if (isLocked) return false;
  Notify(entry.NotificationKey);
  return false;
}

// Missing minigame data or a null equipment pointer refuses without a message. The equipment
// object is borrowed, so it must outlive the validator.
bool ResourceValidator::VerifyResourceConsumptionAndHandleErrors() {
  const MinigameData* minigame = data_ ? data_->MinigameData.get() : nullptr;
  if (minigame == nullptr || equipment_ == nullptr) return false;
  const ResourceValidateData entries[] = {
      {MinigameItems::HasSubinteractionLeft(*minigame), equipment_->GetLeftButtonItemId(), NotEnoughEquipmentKey(node_)},
      {MinigameItems::HasSubinteractionRight(*minigame), equipment_->GetRightButtonItemId(), NotEnoughRightItemKey(node_)},
  };
  if (!MinigameItems::IsConsumeResource(*minigame)) return false;
  // The left side is checked first and the first refusal ends the check, so a player lacking both
  // rod and bait is told only about the rod.
  for (const ResourceValidateData& entry : entries) {
    if (!CheckEntry(entry)) return false;
  }
  if (MinigameItems::IsConsumeRightItem(*minigame)) return true;
  return ValidateStaminaConsume(minigame->StaminaRequest);
}

// The exact amount is enough: with a request of 5, a stamina of 5 passes and 4 does not. Nothing
// is deducted here.
bool ResourceValidator::ValidateStaminaForConsumption(std::int32_t amount) {
  return PlayerHub::Stamina().CurrentStaminaAmount >= amount;
}

bool ResourceValidator::ValidateStaminaConsume(std::int32_t amount) {
  if (ValidateStaminaForConsumption(amount)) return true;
  Notify(StaminaErrorKey);
  return false;
}

}  // namespace Lumaville
