/*
 * Assembles a piece of furniture by copying a registered template and then adding model,
 * materials, effects, colliders and function parts in a fixed order. The unique id is set first,
 * because the content loads that follow are keyed by it and a failed build releases them by that
 * id. The steps also depend on child order: the model becomes the first child, and the seat
 * colliders are found by their names. InstantiateNewFurniture wraps the build for new pieces,
 * adding tracking, placing and the discard when no cell is found. RegisterTemplates must have run
 * before a piece can be built.
 */
#include "room/furniture/furniture_setup.hpp"

#include <algorithm>

#include "base/format.hpp"
#include "base/text.hpp"
#include "content/addressable_helper.hpp"
#include "data/item_data_container.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/navigation/nav_mesh_surface.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/function/function_furniture_setup.hpp"
#include "room/furniture/furniture_moves.hpp"
#include "room/furniture/texture_and_material_setup.hpp"
#include "room/grid/grid_system.hpp"
#include "room/room_manager.hpp"
#include "room/room_templates.hpp"
#include "services/content/assets.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace content = lv::services::content;
using lv::engine::GameObject;
using lv::engine::Vector3;

namespace {

// Indexed by the numeric value of FurniturePrefabType, so the order here must follow that enum.
constexpr std::string_view kTemplateNames[] = {"FurniturePrefab", "FurnitureSeat2Prefab", "FurnitureSeat3Prefab"};

FurnitureBoxSize BoxSizeOf(const FurnitureData& data) { return {data.sizeLong, data.sizeHeight, data.sizeWidth}; }

}  // namespace

// Layers are set object by object, so the whole tree is walked. A negative layer changes nothing,
// which also covers a FurnitureObjectLayer that is below zero.
void FurnitureSetup::SetLayerRecursively(GameObject* go, int layer) {
  if (go == nullptr || layer < 0) return;
  go->SetLayer(layer);
  lv::engine::Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}

FurnitureSetup::FurnitureSetup(ItemDataContainer& itemDataContainer_, FurnitureManager& furnitureManager_,
                               Segment* segment_, GridSystem& gridSystem_, RoomManager* roomManager_,
                               TextureAndMaterialSetup& textureAndMaterialSetup_)
    : FurnitureObjectLayer(lv::engine::LayerMask::NameToLayer("ModelFurniture")),
      itemDataContainer(itemDataContainer_),
      furnitureManager(furnitureManager_),
      segment(segment_),
      gridSystem(gridSystem_),
      roomManager(roomManager_),
      textureAndMaterialSetup(textureAndMaterialSetup_),
      functionFurnitureSetup(std::make_unique<::Lumaville::FunctionFurnitureSetup>(roomManager_, segment_)) {
  // A later construction takes over the static access point from an earlier one.
  instance = this;
}

FurnitureSetup::~FurnitureSetup() {
  // Only the current holder clears the pointer, so destroying an older set-up does not cut off a
  // newer one.
  if (instance == this) instance = nullptr;
}

std::string FurnitureSetup::TemplatePath(FurniturePrefabType type) {
  return std::string(DefaultFurniturePrefabPath) + std::string(kTemplateNames[static_cast<int>(type)]);
}

void FurnitureSetup::RegisterTemplates() {
  for (int seats = 1; seats <= 3; ++seats) {
    const auto type = static_cast<FurniturePrefabType>(seats - 1);
    // The builder runs after this loop has moved on, so it captures type and seats by value.
    lv::engine::PrefabRegistry::Register(TemplatePath(type), [type, seats] {
      GameObject* root = GameObject::Create(std::string(kTemplateNames[static_cast<int>(type)]));
      root->AddComponent<lv::engine::BoxCollider>();
      GameObject::Create("Base", root->transform());
      // Seat templates: one slot collider per seat, named by its index.
      for (int i = 0; seats > 1 && i < seats; ++i) {
        // The names "0", "1" and "2" are a contract with SetupFurnitureObject, which recognises
        // the slots by them. For two seats the children are Base, 0 and 1; the single template
        // gets no slot colliders.
        GameObject::Create(std::to_string(i), root->transform())->AddComponent<lv::engine::BoxCollider>();
      }
      root->AddComponent<BaseFurnitureObject>();
      return root;
    });
  }
  FunctionFurnitureSetup::RegisterTemplates();
}

// The first three characters of the id choose the category, so "abc_01" is looked up under "abc"
// and ends the address as written. An id shorter than three characters uses a default category.
std::string FurnitureSetup::AddressOf(std::string_view pattern, const std::string& id) const {
  const CategoryData category =
      id.size() >= 3 ? itemDataContainer.GetCategoryFromPrefix(std::string_view(id).substr(0, 3)) : CategoryData();
  return lv::Format(pattern, lv::EnumName(category.type), lv::EnumName(category.subtype), id);
}

// Only seats of width 2 or 3 have templates of their own. A seat of width 1 or 4, like any other
// kind of item, gets the single template.
FurnitureSetup::FurniturePrefabType FurnitureSetup::GetFurniturePrefabType(ItemSubtype subtype, std::int32_t sizeWidth) {
  if (subtype == ItemSubtype::seat && sizeWidth == 2) return FurniturePrefabType::FurnitureSeat2Prefab;
  if (subtype == ItemSubtype::seat && sizeWidth == 3) return FurniturePrefabType::FurnitureSeat3Prefab;
  return FurniturePrefabType::FurniturePrefab;
}

std::string FurnitureSetup::GetGuId(const std::string& id) { return id.empty() ? FurnitureManager::GenerateGuid() : id; }

BaseFurnitureObject* FurnitureSetup::CreateAndSetupFurniture(const std::string& itemId, const std::string& guId) {
  // The shared pointer keeps the record alive while SetupFurnitureObject works with the raw one.
  // If no record is found, the piece is still built, but without a model.
  const std::shared_ptr<const AssetData3D> asset = itemDataContainer.Get3DAssetDataByMasterItemId(itemId);
  return SetupFurnitureObject(itemId, asset.get(), guId);
}

// Returns null for an unknown item, a missing template or a model that fails to build, and leaves
// no half-built piece in the room. A null asset record is not a failure: the model step is
// skipped.
BaseFurnitureObject* FurnitureSetup::SetupFurnitureObject(const std::string& itemId, const AssetData3D* assetData3D,
                                                          const std::string& guId) {
  const std::shared_ptr<const RawItemData> raw = itemDataContainer.GetItemDataByItemId(itemId);
  if (!raw) return nullptr;
  const FurnitureData& size = raw->masterItem.furniture;
  const CategoryData& category = raw->CategoryDataFrom(itemDataContainer);
  const FurniturePrefabType type = GetFurniturePrefabType(category.subtype, size.sizeWidth);
  GameObject* furnitureTemplate = RoomTemplates::Load(TemplatePath(type));
  Segment* room = segment.Get();
  lv::engine::Transform* container =
      room != nullptr && room->FurnitureContainer() != nullptr ? room->FurnitureContainer()->transform() : nullptr;
  // A missing template builds no piece, as an unknown item does.
  if (furnitureTemplate == nullptr) return nullptr;
  GameObject* made = lv::engine::Object::Instantiate(furnitureTemplate, container);
  auto* furniture = made ? made->GetComponent<BaseFurnitureObject>() : nullptr;
  if (furniture == nullptr) {
    if (made) lv::engine::Object::DestroyImmediate(made);
    return nullptr;
  }
  // A piece is named as a copy of its template ("FurniturePrefab(Clone)") until the room's data
  // names it by its item and id: so the build guide finds the piece the editor has just placed.
  made->SetName(furnitureTemplate->name() + "(Clone)");
  // Has to be set before the model and effects are loaded, since both pass this id along as the
  // key that holds their content.
  furniture->UniqueId = GetGuId(guId);
  furniture->SetData(itemId, &gridSystem);
  // On failure the piece has already been destroyed by the call, so the pointer must not be used
  // again here.
  if (assetData3D != nullptr && !TrySetupModelFurnitureByAsset3D(*assetData3D, furniture)) return nullptr;

  furniture->VfxObjects = SetupFurnitureVFX(furniture->transform(), raw->masterItem.effect.vfx, furniture->UniqueId);
  AddAvoidUnderObject(furniture);

  lv::engine::Transform* root = furniture->transform();
  if (category.subtype == ItemSubtype::seat) {
    std::vector<lv::engine::BoxCollider*> slots;
    for (int i = 0; i < root->childCount(); ++i) {
      GameObject* child = root->GetChild(i)->gameObject();
      // A child is taken only if its name equals the number of slots found so far, which keeps the
      // slots in seat order. With the children model, Base, 0 and 1, the first two are passed over
      // and the others become slots 0 and 1.
      if (auto* box = child->GetComponent<lv::engine::BoxCollider>(); box && child->name() == std::to_string(slots.size())) {
        slots.push_back(box);
      }
    }
    BaseInteractableObject::SetupBoxColliderForMultiActiveArea(BoxSizeOf(size), slots);
    if (root->childCount() > 0) {
      // The first child is the model when one was built, because InstantiateFurnitureModel moves
      // it to the front; otherwise it is the template's Base. It receives a box of its own only if
      // it has none.
      GameObject* first = root->GetChild(0)->gameObject();
      if (first->GetComponent<lv::engine::BoxCollider>() == nullptr) {
        furniture->SetupBoxColliderFromRawData(BoxSizeOf(size), first->AddComponent<lv::engine::BoxCollider>(), false);
      }
    }
  }
  furniture->SetupBoxColliderFromRawData(BoxSizeOf(size), furniture->GetComponent<lv::engine::BoxCollider>(), true);
  furniture->RefreshBoxColliders();
  const Function::ItemFunction& function = raw->masterItem.ItemFunction();
  if (function.MainItemFunction != Function::MainItemFunction::unknown) {
    functionFurnitureSetup->SetupFunctionFurniture(*furniture, function);
    // The refresh above ran before the function set-up, so it is repeated for whatever that step
    // changed.
    furniture->RefreshBoxColliders();
  }
  return furniture;
}

// Success leaves the piece with model, materials, layer and animation in place. On failure the
// loaded content is released first, because the id is read from the piece that is destroyed next;
// callers must then drop their pointer.
bool FurnitureSetup::TrySetupModelFurnitureByAsset3D(const AssetData3D& assetData3D,
                                                     BaseFurnitureObject* furnitureObject) {
  GameObject* model = InstantiateFurnitureModel(assetData3D.model, furnitureObject->UniqueId, furnitureObject->transform());
  if (model == nullptr) {
    AddressableHelper::ReleaseList(furnitureObject->UniqueId);
    lv::engine::Object::DestroyImmediate(furnitureObject->gameObject());
    return false;
  }
  textureAndMaterialSetup.ApplyMaterialToModel(model,
                                               textureAndMaterialSetup.GenerateMaterial(assetData3D.texture,
                                                                                        furnitureObject->UniqueId));
  // Covers the model and everything below it at this moment. Effects are added to the piece later,
  // outside the model, and keep their own layers.
  SetLayerRecursively(model, FurnitureObjectLayer);
  // The model is handed to the piece before the two calls below, which receive no model of their
  // own.
  furnitureObject->SetModelTransform(model->transform());
  furnitureObject->SetupModelTransformPosition();
  furnitureObject->SetupAnimation();
  return true;
}

// For callers that hold no FurnitureSetup. False has two outcomes: with no instance the piece is
// untouched, but after a failed build it has been destroyed.
bool FurnitureSetup::SetupModelFurnitureByAsset3D(const AssetData3D& assetData3D, BaseFurnitureObject* furnitureObject) {
  return instance != nullptr && furnitureObject != nullptr &&
         instance->TrySetupModelFurnitureByAsset3D(assetData3D, furnitureObject);
}

// Gives null for an empty id, an asset that does not load or one without a template;
// TrySetupModelFurnitureByAsset3D turns that into the removal of the piece.
GameObject* FurnitureSetup::InstantiateFurnitureModel(const std::string& modelId, const std::string& guId,
                                                      lv::engine::Transform* parent) {
  if (modelId.empty()) return nullptr;
  auto asset = ResourcesHelper::LoadWithExtension<content::ModelAsset>(AddressOf(FurnitureModelPath, modelId),
                                                                      AddressableHelper::ModelExtension, guId);
  GameObject* modelTemplate = asset ? asset->Template() : nullptr;
  if (modelTemplate == nullptr) return nullptr;
  GameObject* model = lv::engine::Object::Instantiate(modelTemplate, parent);
  if (model == nullptr) return nullptr;
  // SetupFurnitureObject relies on the model being child 0 when it adds the extra box for seats.
  model->transform()->SetAsFirstSibling();
  SetupAnimation(modelId, model, guId);
  model->transform()->SetLocalPosition(Vector3{0, 0, 0});
  return model;
}

void FurnitureSetup::SetupAnimation(const std::string& modelId, GameObject* modelObject, const std::string& guId) {
  if (modelObject == nullptr) return;
  auto* animator = modelObject->GetComponent<lv::engine::Animator>();
  if (animator == nullptr) animator = modelObject->AddComponent<lv::engine::Animator>();
  // Models share a controller by the part of the id before the first underscore: "abc_01" and
  // "abc_02" both load "Furniture/Animation/abc/AnimState". Without an underscore, find returns
  // npos and the whole id is used.
  const std::string family = modelId.substr(0, modelId.find('_'));
  auto controller = ResourcesHelper::LoadWithExtension<content::AnimatorControllerAsset>(
      lv::Format(FurnitureAnimationPath, family), AddressableHelper::AnimControllerExtension, guId);
  // A missing controller is not an error: the model keeps its Animator and no controller is
  // assigned.
  if (controller && controller->controller()) animator->SetRuntimeAnimatorController(controller->controller());
}

std::vector<lv::engine::Ref<GameObject>> FurnitureSetup::SetupFurnitureVFX(lv::engine::Transform* parent,
                                                                          const std::string& vfxId,
                                                                          const std::string& key) {
  std::vector<lv::engine::Ref<GameObject>> effects;
  if (vfxId.empty()) return effects;
  for (const std::string& name : lv::Split(vfxId, ',')) {
    GameObject* effectTemplate = ResourcesHelper::LoadPrefabGameObject(std::string(VfxPath) + name, key);
    // An effect that fails to load still adds an empty entry, so the list keeps the order and
    // count of the names: "a,b" gives two entries even if "a" is missing. Users must check each
    // entry for null.
    effects.emplace_back(effectTemplate ? lv::engine::Object::Instantiate(effectTemplate, parent) : nullptr);
  }
  return effects;
}

// Marks the piece as not walkable for navigation. Pieces whose category is flagged under, pieces
// of height 0 and treadmills get no modifier. RawData must be present, so this comes after SetData
// in the build.
void FurnitureSetup::AddAvoidUnderObject(BaseFurnitureObject* furnitureObject) {
  if (furnitureObject == nullptr || !furnitureObject->RawData) return;
  const RawItemData& raw = *furnitureObject->RawData;
  const std::optional<CategoryFurnitureData>& settings = raw.CategoryDataFrom(itemDataContainer).furniture;
  const bool under = settings && settings->under;
  if (under || raw.masterItem.furniture.sizeHeight == 0) return;
  if (raw.masterItem.ItemFunction().SubItemFunction == Function::SubItemFunction::treadmill) return;
  auto* modifier = furnitureObject->gameObject()->AddComponent<lv::engine::NavMeshModifier>();
  // The area below takes effect only with this override switched on.
  modifier->overrideArea = true;
  modifier->area = lv::engine::NavMeshModifier::kNotWalkableArea;
}

void FurnitureSetup::RemoveFurniture(BaseFurnitureObject* roomObject) { furnitureManager.DiscardObject(roomObject); }

lv::engine::Task<bool> FurnitureSetup::InstantiateNewFurniture(std::string itemId) {
  // The empty id makes GetGuId generate a new one. The piece is held by a reference because it may
  // be destroyed during the wait for the end of the frame, which the null check afterwards
  // catches.
  lv::engine::Ref<BaseFurnitureObject> piece = CreateAndSetupFurniture(itemId, "");
  co_await lv::engine::WaitForEndOfFrame();
  BaseFurnitureObject* furniture = piece.Get();
  if (furniture == nullptr) co_return false;
  furniture->FacingDirection = FacingDirection::ForwardRight;
  // Tracked before placing, so the failing path below can hand the piece back to the same manager
  // to discard.
  furnitureManager.AddNewTrackObject(furniture, furniture->UniqueId);
  furniture->IsNew = true;
  GridObject* origin = roomManager != nullptr ? roomManager->OriginGrid.Get() : nullptr;
  // The origin cell is passed in before the search, since GenPlaceFurniture looks around the
  // piece's OriginalGrid and refuses a piece without one.
  furniture->InitFurniture(origin, roomManager, 0);
  if (FurniturePlaceExtension::GenPlaceFurniture(*furniture)) {
    furniture->EndEditFuriniture();
    co_return true;
  }
  // GenPlaceFurniture has already told the player, so only the piece itself is left to remove.
  furnitureManager.DiscardObject(furniture);
  co_return false;
}

}  // namespace Lumaville
