#include "room/furniture/function/function_furniture_setup.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "avatar/view/avatar_manager.hpp"
#include "base/culture.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "data/records/npc_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "core/pirate_ship.hpp"
#include "room/furniture/active_furniture_property.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/function/christmas_tree_furniture.hpp"
#include "room/furniture/function/function_furniture_rules.hpp"
#include "room/furniture/machines/machine_furniture.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/onsen/onsen_area.hpp"
#include "room/room_manager.hpp"
#include "room/room_templates.hpp"
#include "localization/localization_system.hpp"
#include "room/room_town.hpp"
#include "world/characters/character_template.hpp"
#include "world/characters/dummy_character.hpp"
#include "world/level/segment.hpp"
#include "world/npc_character.hpp"
#include "world/warp_area.hpp"

namespace Lumaville {

using Function::ItemFunction;
using Function::MainItemFunction;
using Function::SubItemFunction;
using lv::engine::GameObject;
using lv::engine::Vector3;

namespace {

// Compared with a segment's zone id in CreateAlphaModel; a match locks the piece against editing.
constexpr std::string_view kMyRoomSegmentId = "MyRoom";
// Zone "Town" with spawn point 3 gives the label "warp Town 3".
constexpr std::string_view kWarpText = "warp {0} {1}";

// Blank text gives no value rather than 0, so a caller can tell a missing id from a real id of
// zero.
std::optional<std::int32_t> IntegerOf(const std::string& text) {
  if (lv::IsNullOrWhiteSpace(text)) return std::nullopt;
  return lv::TryParseInt32(text);
}

Segment* CurrentSegmentOf(RoomManager* roomManager) {
  return roomManager != nullptr ? roomManager->CurrentSegment() : nullptr;
}

// A figure standing on the piece where its model would stand.
void PlaceAsModel(BaseFurnitureObject& furniture, GameObject& figure) {
  // The figure becomes child 0 of the piece and is recorded as its model, so later code that asks
  // for the model transform gets the figure.
  const FurnitureData size = furniture.GetFurnitureData();
  figure.transform()->SetAsFirstSibling();
  furniture.SetModelTransform(figure.transform());
  // Half the footprint, negative along x and positive along z: a piece 2 long and 4 wide puts the
  // figure at (-1, 0, 2).
  figure.transform()->SetLocalPosition(
      Vector3{-static_cast<float>(size.sizeLong) * 0.5f, 0, static_cast<float>(size.sizeWidth) * 0.5f});
}

// ---- handlers

class Characterfurniture final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    // Has to come before SetupCharacter, which reads the isActive that this call sets.
    ParseProperties(itemFunction);
    std::string id;
    if (itemFunction.TryGetValue(0, id)) SetupCharacter(furniture, id);
  }

  void SetupCharacter(BaseFurnitureObject& furniture, const std::string& id) {
    // Outside its active window the piece gets an unlabelled placeholder with trigger colliders,
    // and no character is created.
    if (!isActive) {
      AlphaFurnitureProperty::CreateAlphaModelForInactiveFurniture(roomManager, furniture, "");
      return;
    }
    AvatarData avatar;
    std::shared_ptr<const CharacterSpineData> look;
    std::string skinId;
    // An id without avatar data or without a look ends here, before any object is created, so the
    // piece gets neither figure nor placeholder.
    if (!RoomTown::Database().NpcDataContainer().TryGetCharacterAvatarData(id, avatar, look, skinId) || !look) return;
    GameObject* figure = GameObject::Create("DummyCharacter", furniture.transform());
    auto* dummy = figure->AddComponent<DummyCharacter>();
    dummy->avatarManager = CharacterTemplate::WireFigure(figure, *dummy);
    dummy->SetAvatarData(avatar, look->scale);
    dummy->SetPose(look->action, 15000, 40000);
    dummy->SetEmotion(look->emotion, 8000, 15000);
    // The label shows the name of the furniture item, not of the character record the look came
    // from.
    dummy->SetNameLabel(LocalizationSystem::GetItemName(furniture.ItemId), look->isGM);
    dummy->SetExecuteType(ExecuteType::OnAutoInteract);
    dummy->RefFurniture = &furniture;
    PlaceAsModel(furniture, *figure);
  }
};

// Sorts the piece into three cases by its sub-function: no interaction, the plain one on a child
// object of its own, or one that the resting and machine helpers attach.
class InteractFurniture final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    ParseProperties(itemFunction);
    SetupInteractFurniture(furniture, itemFunction);
  }

  // The interaction component of the sub-function, bound to the room's interaction manager, its
  // collider set from the piece's: the plain interaction here, the resting pieces' and the
  // machines' by their own kinds.
  void SetupInteractFurniture(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) {
    const std::optional<CategoryData> category =
        RoomTown::Database().ItemDataContainer().TryGetCategoryFromItemId(furniture.ItemId);
    // An item without a category counts as not being a seat, so an unknown sub-function then falls
    // back to the plain interaction.
    const bool isSeat = category && category->subtype == ItemSubtype::seat;
    const InteractionComponent kind = InteractFurnitureRules::ComponentOf(itemFunction.SubItemFunction, isSeat);
    // The second test keeps a piece that already has an interaction from getting another one when
    // it is set up again.
    if (kind == InteractionComponent::None || RestingFurniture::InteractionOf(furniture) != nullptr) return;
    // Without a room manager the helpers below receive a null interaction manager.
    FurnitureInteractionManager* manager = roomManager != nullptr ? &roomManager->FurnitureInteractionManager : nullptr;
    if (kind == InteractionComponent::Interaction) {
      GameObject* holder = GameObject::Create("Interaction", furniture.transform());
      RestingFurniture::Bind(furniture, manager, *holder, holder->AddComponent<FurnitureInteraction>());
      return;
    }
    // The resting kinds are tried first and the machine kinds only when that attached nothing, so
    // a piece gets one or the other. The helpers take the piece itself and not the kind computed
    // above.
    if (RestingFurniture::TryAttach(furniture, manager) == nullptr) MachineFurniture::TryAttach(furniture, manager);
  }
};

class NpcFurniture final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;

  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    ParseProperties(itemFunction);
    // Value 0 is the NPC's id and value 1 an optional comma-separated list of functions:
    // "shop,quest" becomes the two entries "shop" and "quest". A blank or unknown id leaves the
    // piece as it was.
    const std::string npcId = itemFunction.GetValue(0);
    if (lv::IsNullOrWhiteSpace(npcId)) return;
    const std::shared_ptr<const NpcData> npc = RoomTown::Database().NpcDataContainer().GetNpcDataById(npcId);
    if (!npc) return;
    // The hours count only when both ends are non-zero: 8 and 20 are checked against the present
    // time, while a zero at either end skips the check. The NPC record decides here, not the
    // window read by ParseProperties.
    const bool hasHours = npc->activeHourStart != 0 && npc->activeHourEnd != 0;
    // Tested once, at set-up; this handler does not swap the placeholder for the NPC when the
    // hours begin later.
    if (hasHours && !TimeUtils::IsNowInRange(npc->ActiveHourStart, npc->ActiveHourEnd)) {
      AlphaFurnitureProperty::CreateAlphaModelForInactiveFurniture(roomManager, furniture, "");
      return;
    }
    std::vector<std::string> functions;
    // An empty list is not split, so the NPC is given no functions instead of one with an empty
    // name.
    if (const std::string list = itemFunction.GetValue(1); !list.empty()) functions = lv::Split(list, ',');
    SetupNpc(furniture, npcId, std::move(functions));
  }

  void SetupNpc(BaseFurnitureObject& furniture, const std::string& npcId, std::vector<std::string> functions) {
    GameObject* object = GameObject::Create("NpcPlayer", furniture.transform());
    PlaceAsModel(furniture, *object);
    const FurnitureData size = furniture.GetFurnitureData();
    auto* box = object->AddComponent<lv::engine::BoxCollider>();
    // The box covers the footprint but only the lower half of the height. With a height of 4 it is
    // 2 tall and centred at 1, so it reaches from 0 to 2 above the figure's origin.
    box->size = Vector3{static_cast<float>(size.sizeLong), static_cast<float>(size.sizeHeight) * 0.5f,
                        static_cast<float>(size.sizeWidth)};
    box->center = Vector3{0, static_cast<float>(size.sizeHeight) * 0.25f, 0};
    auto* npc = object->AddComponent<NpcCharacter>();
    CharacterTemplate::WireFigure(object, *npc);
    npc->SetExecuteType(ExecuteType::OnAutoInteract);
    npc->RefFurniture = &furniture;
    // The execute type and the link back to the piece are already in place when this runs.
    npc->InitFuniture(npcId, std::move(functions));
    // The room keeps a plain pointer, while the NPC's object hangs under the piece; code that
    // removes the piece has to keep the list in mind.
    if (roomManager != nullptr) roomManager->NpcList.push_back(npc);
  }
};

class OnsenFurniture final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    ParseProperties(itemFunction);
    SetupOnsen(furniture);
  }
  // The water: an onsen area with its trigger mesh on the piece's first child; the piece's own
  // box collider off, so characters walk in.
  static void SetupOnsen(BaseFurnitureObject& furniture) {
    furniture.SetExecuteType(ExecuteType::OnCollide);
    lv::engine::Transform* root = furniture.transform();
    // An existing first child is reused as the holder of the water; a new "Onsen" child is made
    // only when the piece has no children.
    GameObject* holder = root->childCount() > 0 ? root->GetChild(0)->gameObject()
                                                : GameObject::Create("Onsen", root);
    holder->AddComponent<OnsenArea>()->SetupMesh();
    // Only the box on the piece's own object is switched off; boxes on its children stay as they
    // are.
    if (auto* own = furniture.GetComponent<lv::engine::BoxCollider>()) own->SetEnabled(false);
  }
};

class SpaceFurniture final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    ParseProperties(itemFunction);
    // An invisible space gets no placeholder, so it cannot be seen or edited even in build mode;
    // the other sub-functions get an unlabelled one.
    if (itemFunction.SubItemFunction == SubItemFunction::invisible) {
      CreateInvisibleSpaceFurniture(furniture);
    } else {
      AlphaFurnitureProperty::CreateAlphaModel(roomManager, furniture, "");
    }
  }
  static void CreateInvisibleSpaceFurniture(BaseFurnitureObject& furniture) {
    furniture.SetExecuteType(ExecuteType::Ignore);
    furniture.CanEdit = false;
  }
};

class SpawnPoint final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    ParseProperties(itemFunction);
    // Value 0 must be an integer. Otherwise the piece is left untouched and no spawn point is
    // registered.
    if (const std::optional<std::int32_t> id = IntegerOf(itemFunction.GetValue(0))) CreateSpawnPoint(furniture, *id);
  }

  void CreateSpawnPoint(BaseFurnitureObject& furniture, std::int32_t spawnPointId) {
    furniture.gameObject()->SetLayer(lv::engine::LayerMask::NameToLayer("Default"));
    // The placeholder has to exist before DisableInteractSpawnPoint runs, because that looks it up
    // among the piece's children to hide it.
    AlphaFurnitureProperty::CreateAlphaModel(roomManager, furniture, "");
    auto* point = furniture.gameObject()->AddComponent<PlayerSpawnPoint>();
    point->pointId = spawnPointId;
    Segment* room = CurrentSegment();
    // Added without a check for an equal id, so two pieces with the same id give two entries in
    // the list.
    if (room != nullptr) room->SpawnPointList().emplace_back(point);
    // Only in a system segment does the point keep its colliders and its build-mode placeholder.
    // With no segment at all it is treated like a non-system one.
    if (room == nullptr || !room->IsSystemSegment()) DisableInteractSpawnPoint(furniture);
  }

  static void DisableInteractSpawnPoint(BaseFurnitureObject& furniture) {
    // Passing true includes inactive children, so a box that is switched on later with its object
    // stays disabled.
    for (lv::engine::BoxCollider* box : furniture.GetComponentsInChildren<lv::engine::BoxCollider>(true)) {
      box->SetEnabled(false);
    }
    if (FunctionPlaceholder* placeholder = AlphaFurnitureProperty::PlaceholderOf(furniture)) {
      // Update calls Refresh each frame and would undo a renderer switched off directly, so the
      // flag is cleared instead; the call after it applies the change at once.
      placeholder->showInBuildMode = false;
      placeholder->Refresh();
    }
  }
};

class TopLeaderMinigame final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    ParseProperties(itemFunction);
    const std::string leaderboardId = itemFunction.GetValue(0);
    if (leaderboardId.empty()) return;
    // The statue is hung under the model when there is one, otherwise under the piece itself.
    lv::engine::Transform* parent = furniture.ModelTransform() ? furniture.ModelTransform() : furniture.transform();
    // The hook may be unset, and then nothing is shown. The task is not awaited, so Initialize can
    // return before the statue is there.
    if (const auto show = RoomTown::Own().showLeaderStatue) show(parent, leaderboardId).Forget();
  }
};

class WarpPoint final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    std::string zoneId;
    std::int32_t spawnPointId = 0;
    // Checked before anything is changed: a piece without a valid destination gets no placeholder,
    // triggers or warp area.
    if (!TryGetDestinationAndWarpText(itemFunction, zoneId, spawnPointId)) return;
    ParseProperties(itemFunction);
    SetupWarpPoint(furniture, spawnPointId, zoneId, true);
  }

  static bool TryGetDestinationAndWarpText(const ItemFunction& itemFunction, std::string& zoneId,
                                           std::int32_t& spawnPointId) {
    // The zone id is written even when the result is false, the spawn point only on success.
    // "Town" and "3" succeed; "Town" with a blank or non-numeric second value fails.
    zoneId = itemFunction.GetValue(0);
    const std::optional<std::int32_t> point = IntegerOf(itemFunction.GetValue(1));
    if (lv::IsNullOrWhiteSpace(zoneId) || !point) return false;
    spawnPointId = *point;
    return true;
  }

  // The warp pad: left out of the walkable-mesh build, its box colliders triggers the player's
  // character walks into, its warp area bound to the zone and spawn point.
  void SetupWarpPoint(BaseFurnitureObject& furniture, std::int32_t spawnPointId, const std::string& zoneId,
                      bool isCheckEnable) {
    auto* modifier = furniture.GetComponent<lv::engine::NavMeshModifier>();
    // A modifier already on the piece is reused, so it does not end up with two.
    if (modifier == nullptr) modifier = furniture.gameObject()->AddComponent<lv::engine::NavMeshModifier>();
    modifier->ignoreFromBuild = true;
    AlphaFurnitureProperty::CreateAlphaModel(roomManager, furniture, lv::Format(kWarpText, zoneId, spawnPointId));
    // Runs after the placeholder is attached, so boxes that came with it become triggers too.
    for (lv::engine::BoxCollider* box : furniture.GetComponentsInChildren<lv::engine::BoxCollider>(true)) {
      box->isTrigger = true;
    }
    std::vector<GameObject*> effects;
    for (const lv::engine::Ref<GameObject>& effect : furniture.VfxObjects) {
      // Handles whose object is gone are skipped, so the warp area receives no null effects.
      if (GameObject* object = effect.Get()) effects.push_back(object);
    }
    furniture.gameObject()->AddComponent<WarpArea>()->Initialize(spawnPointId, zoneId, effects, isCheckEnable);
  }
};

class CustomColliderFurniture final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  // The item id fills the gap: item 1001 looks for
  // "Prefabs/Furniture/CustomCollider/1001Collider".
  static constexpr std::string_view CustomColliderPath = "Prefabs/Furniture/CustomCollider/{0}Collider";

  // No active window: the piece joins the room's structure layer, which the walkable-mesh build
  // leaves out, and takes the item's collider template when there is one.
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    static_cast<void>(itemFunction);
    IgnoreBuildNavMesh(furniture);
    CreateCustomCollider(furniture);
  }
  static void IgnoreBuildNavMesh(BaseFurnitureObject& furniture) {
    furniture.gameObject()->SetLayer(lv::engine::LayerMask::NameToLayer("FurnitureBlock"));
  }
  static void CreateCustomCollider(BaseFurnitureObject& furniture) {
    GameObject* colliderTemplate = RoomTemplates::Load(lv::Format(CustomColliderPath, furniture.ItemId));
    // Most of the set-up is optional: an item without a template keeps the colliders it has, but
    // its layer has already been changed.
    if (colliderTemplate == nullptr) return;
    if (GameObject* made = lv::engine::Object::Instantiate(colliderTemplate, furniture.transform())) {
      furniture.CustomColliderTransform = made->transform();
    }
  }
};

class EventFurniture final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    ParseProperties(itemFunction);
    // Other sub-functions of this main function only have their active window read.
    if (itemFunction.SubItemFunction != SubItemFunction::pirateship) return;
    lv::engine::Transform* model = furniture.ModelTransform();
    // The ship component goes on the model's object, or on the piece itself when it has no model.
    GameObject& target = model != nullptr ? *model->gameObject() : *furniture.gameObject();
    PirateShip* ship = target.GetComponent<PirateShip>();
    // A component already there is reused and initialized again rather than doubled.
    if (ship == nullptr) ship = target.AddComponent<PirateShip>();
    if (ship != nullptr) ship->Initialize();
  }
};

class ChristmasTreeFurniture final : public BaseFunctionFurniture {
 public:
  using BaseFunctionFurniture::BaseFunctionFurniture;
  void Initialize(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) override {
    ParseProperties(itemFunction);
    // The task is not awaited and may outlast the piece, so it gets a handle that can be tested,
    // not a bare reference.
    ChristmasTreeShow::ReadAndShowTree(lv::engine::Ref<BaseFurnitureObject>(&furniture)).Forget();
  }
};

}  // namespace

// ---- placeholders

void FunctionPlaceholder::SetLabel(const std::string& text) {
  // The text is only stored here; the child named LabelName is switched on for a non-empty text
  // and off for an empty one. A missing child is tolerated.
  label = text;
  lv::engine::Transform* child = transform()->Find(std::string(LabelName));
  if (child != nullptr) child->gameObject()->SetActive(!text.empty());
}

void FunctionPlaceholder::Refresh() {
  for (lv::engine::MeshRenderer* renderer : GetComponentsInChildren<lv::engine::MeshRenderer>(true)) {
    // Both conditions must hold. As this is repeated every frame, a renderer follows a change of
    // edit mode without being told.
    renderer->enabled = showInBuildMode && RoomManager::IsEditing;
  }
}

void FunctionPlaceholder::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(std::string(TemplatePath), [] {
    GameObject* root = GameObject::Create("FunctionFurniturePrefab");
    root->AddComponent<lv::engine::MeshFilter>()->sharedMesh = lv::engine::Mesh::Quad("functionfurniture", -0.5f, -0.5f, 1, 1);
    root->AddComponent<lv::engine::MeshRenderer>();
    // SetLabel finds this child by name, so both have to use LabelName.
    GameObject::Create(std::string(LabelName), root->transform());
    // Sits on the root because CreateAlphaModel looks for the component on the cloned root, not
    // among its children.
    root->AddComponent<FunctionPlaceholder>();
    return root;
  });
}

FunctionPlaceholder* AlphaFurnitureProperty::PlaceholderOf(const BaseFurnitureObject& furniture) {
  return furniture.GetComponentInChildren<FunctionPlaceholder>(true);
}

// Returns the piece itself as a sign of success; null means that no placeholder was made and the
// piece is unchanged.
BaseFurnitureObject* AlphaFurnitureProperty::CreateAlphaModel(RoomManager* roomManager, BaseFurnitureObject& furniture,
                                                              const std::string& textOnModel) {
  GameObject* placeholderTemplate = RoomTemplates::Load(std::string(FunctionPlaceholder::TemplatePath));
  GameObject* made =
      placeholderTemplate ? lv::engine::Object::Instantiate(placeholderTemplate, furniture.transform()) : nullptr;
  if (made == nullptr) return nullptr;
  made->SetActive(true);
  PlaceAsModel(furniture, *made);
  // The segment the piece hangs under is preferred; the room's current one is a fallback for a
  // piece without such a parent.
  Segment* segment = furniture.GetComponentInParent<Segment>(true);
  if (segment == nullptr) segment = CurrentSegmentOf(roomManager);
  // Editing is only ever switched off here; in other zones CanEdit keeps the value it had.
  if (segment != nullptr && segment->ZoneId() == kMyRoomSegmentId) furniture.CanEdit = false;
  if (auto* placeholder = made->GetComponent<FunctionPlaceholder>()) {
    placeholder->SetLabel(textOnModel);
    placeholder->Refresh();
  }
  return &furniture;
}

BaseFurnitureObject* AlphaFurnitureProperty::CreateAlphaModelForInactiveFurniture(RoomManager* roomManager,
                                                                                  BaseFurnitureObject& furniture,
                                                                                  const std::string& textOnModel) {
  // When no placeholder could be made the colliders stay solid, since the loop below is not
  // reached.
  if (CreateAlphaModel(roomManager, furniture, textOnModel) == nullptr) return nullptr;
  for (lv::engine::BoxCollider* box : furniture.GetComponentsInChildren<lv::engine::BoxCollider>(true)) {
    box->isTrigger = true;
  }
  return &furniture;
}

// ---- handlers' base and table

BaseFunctionFurniture::BaseFunctionFurniture(RoomManager* roomManager, Segment* segment)
    : roomManager(roomManager), segment(segment) {}

// The segment is held by a handle, so once it is gone the room's current segment is used, which
// may be null.
Segment* BaseFunctionFurniture::CurrentSegment() const {
  if (Segment* own = segment.Get()) return own;
  return CurrentSegmentOf(roomManager);
}

void BaseFunctionFurniture::Initialize(BaseFurnitureObject& furnitureObject, const ItemFunction& itemFunction) {
  static_cast<void>(furnitureObject);
  ParseProperties(itemFunction);
}

void BaseFunctionFurniture::ParseProperties(const ItemFunction& itemFunction) {
  // Cleared first because the handler is reused: a piece without a window must not inherit the
  // times of the piece before it.
  activeStart = {};
  activeEnd = {};
  // Stands in for a null value list. It is static, so the reference taken below stays valid and an
  // absent list reads as an empty one.
  static const std::vector<std::string> none;
  const std::vector<std::string>& values = itemFunction.Values ? *itemFunction.Values : none;
  isActive = ActiveFurnitureProperty::ParseActiveTime(values, activeStart, activeEnd);
}

// Fills the table once per set-up. A main function missing here has no handler, and its pieces
// stay plain.
FunctionFurnitureSetup::FunctionFurnitureSetup(RoomManager* roomManager, Segment* segment) {
  mapFunctions.emplace(MainItemFunction::chara, std::make_unique<Characterfurniture>(roomManager, segment));
  mapFunctions.emplace(MainItemFunction::christmastree, std::make_unique<ChristmasTreeFurniture>(roomManager, segment));
  mapFunctions.emplace(MainItemFunction::interact, std::make_unique<InteractFurniture>(roomManager, segment));
  // The minigame handler comes from a hook of the town; when that is not set there is no entry,
  // and minigame pieces are left plain as well.
  if (const RoomKinds& kinds = RoomTown::Own(); kinds.makeMinigameFurniture != nullptr) {
    mapFunctions.emplace(MainItemFunction::minigame, kinds.makeMinigameFurniture(roomManager, segment));
  }
  mapFunctions.emplace(MainItemFunction::npc, std::make_unique<NpcFurniture>(roomManager, segment));
  mapFunctions.emplace(MainItemFunction::onsen, std::make_unique<OnsenFurniture>(roomManager, segment));
  mapFunctions.emplace(MainItemFunction::space, std::make_unique<SpaceFurniture>(roomManager, segment));
  mapFunctions.emplace(MainItemFunction::spawn, std::make_unique<SpawnPoint>(roomManager, segment));
  mapFunctions.emplace(MainItemFunction::top, std::make_unique<TopLeaderMinigame>(roomManager, segment));
  mapFunctions.emplace(MainItemFunction::warp, std::make_unique<WarpPoint>(roomManager, segment));
  mapFunctions.emplace(MainItemFunction::customcollider, std::make_unique<CustomColliderFurniture>(roomManager, segment));
  mapFunctions.emplace(MainItemFunction::eventfurniture, std::make_unique<EventFurniture>(roomManager, segment));
}

FunctionFurnitureSetup::~FunctionFurnitureSetup() = default;

BaseFunctionFurniture* FunctionFurnitureSetup::HandlerOf(MainItemFunction mainFunction) const {
  const auto found = mapFunctions.find(mainFunction);
  // The map keeps ownership, so the pointer is good only as long as this set-up lives.
  return found != mapFunctions.end() ? found->second.get() : nullptr;
}

void FunctionFurnitureSetup::SetupFunctionFurniture(BaseFurnitureObject& furniture, const ItemFunction& itemFunction) {
  if (BaseFunctionFurniture* handler = HandlerOf(itemFunction.MainItemFunction)) handler->Initialize(furniture, itemFunction);
}

void FunctionFurnitureSetup::RegisterTemplates() {
  FunctionPlaceholder::RegisterTemplate();
}

}  // namespace Lumaville
