/*
 * Loads the spine prefab of a costume part, hangs one renderer on each bone attachment point of
 * its subtype and keeps the result per subtype until it is cleared. Apply builds an instance set
 * and an asset set locally and stores both only when every point succeeded; Clear and ClearCurrent
 * take them down, renderers before asset pins. ChangeTurnDirection reuses the live renderers when
 * the facing changes. The mesh and UI handlers decide how a renderer is made and ordered: by a
 * sorting order on each mesh, or by an orderer keyed by subtype name.
 */
#include "avatar/functional/avatar_functional_skin_handler.hpp"

#include <stdexcept>

#include "avatar/functional/functional_skin_objects.hpp"
#include "avatar/separator/skin_separator.hpp"
#include "data/item/raw_item_data.hpp"
#include "protocol/item_enums.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/canvas.hpp"

namespace Orvenic::Hollowmere::Avatar {

using Lumaville::FacingDirection;
using Lumaville::ItemSubtype;
using Ext = TurnDirectionForFunctionalSkinExtention;
namespace addressable = Lumaville::Orvenic::Hollowmere::Addressable;

// Releases each pin and then forgets it, so a second call finds nothing left to release.
void FunctionalSkinAssetSet::Dispose() {
  for (auto& [name, info] : attachmentSkinInfoDict) info.handle.Dispose();
  attachmentSkinInfoDict.clear();
}

void FunctionalSkinInstanceSet::SetTurnDirection(TurnDirectionForFunctionalSkin turnDir) {
  for (auto& [point, renderer] : currentRenderer) {
    // TurnGuide was fixed when the item was applied, so a turn changes the direction alone.
    if (renderer) renderer->SetTurnDirection(turnDir, TurnGuide);
  }
}

void FunctionalSkinInstanceSet::Dispose() {
  for (auto& [point, renderer] : currentRenderer) {
    if (renderer) lv::engine::Object::Destroy(renderer->gameObject());
  }
  currentRenderer.clear();
}

void AvatarFunctionalSkinHandler::Initialize() {
  if (separatorHandler) separatorHandler->Initialize();
  if (attachmentLinker) attachmentLinker->Initialize();
}

// UseCaseDirectory is the one part that comes from the handler, so handlers that differ in it load
// different prefabs for the same item.
std::string AvatarFunctionalSkinHandler::AddressOf(ItemSubtype subtype, const std::string& assetName) const {
  return std::string("Assets/QvResources/") + "Graphic/avatar/costume/" + Lumaville::ItemSubtypeName(subtype) + "/spine/" +
         UseCaseDirectory() + "/" + assetName;
}

// The pointer is borrowed: do not keep it past a clear or a new Apply of the subtype. Null means
// that nothing is stored for it.
const FunctionalSkinInstanceSet* AvatarFunctionalSkinHandler::InstanceSet(ItemSubtype subtype) const {
  auto it = instanceSetsDict.find(subtype);
  return it == instanceSetsDict.end() ? nullptr : it->second.get();
}

// The record is taken by value, so the coroutine keeps it alive across its waits; the handler
// itself must outlive the task. A missing record, a subtype without bone points or a function
// other than spine ends it with nothing loaded.
lv::engine::Task<void> AvatarFunctionalSkinHandler::Apply(std::shared_ptr<const Lumaville::RawItemData> masterData,
                                                          ItemSubtype subtype, SkinCommnadFunc func, FacingDirection facingDir) {
  const std::vector<std::string>* points = FunctionalSkinConvertionConfigure::GetBoneAttachments(subtype);
  if (!points || !masterData || func != SkinCommnadFunc::spine) co_return;
  const std::string assetName = masterData->itemId + SkinCommnadFuncExtention::ToFileFormat(func);
  const std::string address = AddressOf(subtype, assetName);
  const TurnDirectionForFunctionalSkin turn = Ext::ToTurnDirForFunctionalSkinDir(facingDir);
  const SkinTurnGuide guide = FunctionalSkinConvertionConfigure::GetTurnAssetType(subtype, masterData->masterItem.ItemFunction());
  // Both sets stay local until the last point is done, so a failure on the way leaves the sets
  // already stored for the subtype as they were.
  auto assets = std::make_unique<FunctionalSkinAssetSet>(masterData->itemId);
  auto instances = std::make_unique<FunctionalSkinInstanceSet>(subtype, func, guide);
  for (const std::string& point : *points) {
    auto pin = addressable::PinAsset<lv::services::content::PrefabAsset>::LoadAssetAsync(address);
    std::shared_ptr<const lv::services::content::PrefabAsset> asset = co_await pin.GetResultOrDefaultAsync();
    lv::engine::GameObject* prefab = asset ? asset->Template() : nullptr;
    if (!prefab) {
      pin.Dispose();
      // Renderers made for earlier points go first, then the pins on the template they were made
      // from.
      instances->Dispose();
      assets->Dispose();
      throw std::runtime_error("The functional skin template " + address + " does not load");
    }
    FunctionalSkinAssetSet::AttachmentSkinInfo info;
    info.asset = prefab;
    info.attechment = point;
    info.handle = pin;
    // The key is the same on every pass. With two points, the first pin is stored and the second
    // emplace is refused, so that pin is released at once and a single one holds the shared
    // template.
    if (!assets->attachmentSkinInfoDict.emplace(assetName, std::move(info)).second) pin.Dispose();
    FuntionalSkinRenderer* renderer = CreateSpineRendererInstance(prefab, subtype, guide, turn);
    bool hung = false;
    if (renderer) {
      renderer->itemMasterId = masterData->masterItemId;
      renderer->SetTurnDirection(turn, guide);
      // Entered before hanging is tried, so that Clear can find and destroy a renderer that could
      // not be hung.
      instances->currentRenderer[point] = renderer;
      hung = attachmentLinker && attachmentLinker->TrySetChild(renderer->gameObject(), point);
    } else {
      lv::engine::Debug::LogError("The functional skin template " + address + " has no renderer");
    }
    // Reached with no renderer, no linker or a point the linker refuses. One such point gives up
    // the whole item, renderers already hung included, and the task ends without an exception,
    // unlike a template that does not load.
    if (!hung) {
      co_await Clear(std::move(instances), std::move(assets), this);
      co_return;
    }
    attachmentLinker->FlibRootScale(point, facingDir);
  }
  instanceSetsDict[subtype] = std::move(instances);
  assetSetsDict[subtype] = std::move(assets);
}

lv::engine::Task<void> AvatarFunctionalSkinHandler::Clear(std::unique_ptr<FunctionalSkinInstanceSet> renderSet,
                                                          std::unique_ptr<FunctionalSkinAssetSet> assetSet,
                                                          AvatarFunctionalSkinHandler* self) {
  if (renderSet) {
    // The handler's own hook runs while the set still lists its renderers; Dispose then destroys
    // them and empties the set.
    self->ClearSpineRendererInstanceSet(*renderSet);
    renderSet->Dispose();
  }
  if (assetSet) assetSet->Dispose();
  co_await lv::engine::NextFrame();
}

// Both entries are erased before the wait, so during that frame InstanceSet gives null and
// IsAreadyApplyed gives false for the subtype.
lv::engine::Task<void> AvatarFunctionalSkinHandler::ClearCurrent(ItemSubtype subtype) {
  if (auto it = instanceSetsDict.find(subtype); it != instanceSetsDict.end()) {
    if (it->second) {
      ClearSpineRendererInstanceSet(*it->second);
      it->second->Dispose();
    }
    instanceSetsDict.erase(it);
  }
  if (auto it = assetSetsDict.find(subtype); it != assetSetsDict.end()) {
    if (it->second) it->second->Dispose();
    assetSetsDict.erase(it);
  }
  co_await lv::engine::NextFrame();
}

lv::engine::Task<void> AvatarFunctionalSkinHandler::ClearCurrent() {
  for (auto& [subtype, set] : instanceSetsDict) {
    if (!set) continue;
    ClearSpineRendererInstanceSet(*set);
    set->Dispose();
  }
  for (auto& [subtype, set] : assetSetsDict) {
    if (set) set->Dispose();
  }
  instanceSetsDict.clear();
  assetSetsDict.clear();
  co_await lv::engine::NextFrame();
}

// Answers from the asset set, which Apply stores as its last step, so an item still loading does
// not count as applied.
bool AvatarFunctionalSkinHandler::IsAreadyApplyed(ItemSubtype subtype, const std::string& itemId) const {
  auto it = assetSetsDict.find(subtype);
  return it != assetSetsDict.end() && it->second && it->second->ItemId == itemId;
}

// Turns the live renderers without loading anything: draw order first, then the renderers'
// direction, then the root flip of each point. These must match what Apply sets up for the same
// facing, or a skin would look different after a turn than after a fresh Apply.
void AvatarFunctionalSkinHandler::ChangeTurnDirection(ItemSubtype subtype, FacingDirection facingDir) {
  auto it = instanceSetsDict.find(subtype);
  if (it == instanceSetsDict.end() || !it->second || it->second->Func != SkinCommnadFunc::spine) return;
  const TurnDirectionForFunctionalSkin turn = Ext::ToTurnDirForFunctionalSkinDir(facingDir);
  UpdateSpineRendererInstanceTurnDirection(*it->second, turn);
  it->second->SetTurnDirection(turn);
  if (!attachmentLinker) return;
  for (const auto& [point, renderer] : it->second->currentRenderer) attachmentLinker->FlibRootScale(point, facingDir);
}

// The same subtype and direction can have different orders in the two tables, so creation and
// turning both go through here.
int AvatarFuntionalSkinMeshHandler::OrderOf(ItemSubtype subtype, TurnDirectionForFunctionalSkin turnDir) const {
  return isWorldCanvas ? FunctionalSkinGeneralRenderOrderConfigure::GetTurnWorldCanvasOrder(subtype, turnDir)
                       : FunctionalSkinGeneralRenderOrderConfigure::GetTurnWorldOrder(subtype, turnDir);
}

FuntionalSkinRenderer* AvatarFuntionalSkinMeshHandler::CreateSpineRendererInstance(const lv::engine::GameObject* prefab,
                                                                                 ItemSubtype subtype, SkinTurnGuide,
                                                                                 TurnDirectionForFunctionalSkin turnDir) {
  lv::engine::GameObject* go = lv::engine::Object::Instantiate(prefab);
  auto* renderer = go ? go->GetComponent<FunctionalSpineSkinRenderer>() : nullptr;
  if (!renderer) {
    // The caller only gets null and could not reach this instance, so it is destroyed here.
    if (go) lv::engine::Object::Destroy(go);
    return nullptr;
  }
  renderer->SetMeshSortingOrder(OrderOf(subtype, turnDir));
  // On a world canvas the mesh moves to the "UI" sorting layer and object layer, to go with the
  // order that OrderOf took from the canvas table.
  if (isWorldCanvas) {
    renderer->SetMeshSortingLayer(lv::engine::ui::SortingLayers::ValueOf("UI"));
    renderer->SetObjectLayer(lv::engine::LayerMask::NameToLayer("UI"));
  }
  return renderer;
}

void AvatarFuntionalSkinMeshHandler::UpdateSpineRendererInstanceTurnDirection(FunctionalSkinInstanceSet& set,
                                                                             TurnDirectionForFunctionalSkin turnDir) {
  for (auto& [point, renderer] : set.currentRenderer) {
    if (renderer) renderer->SetMeshSortingOrder(OrderOf(set.Subtype, turnDir));
  }
}

void AvatarFuntionalSkinUIHandler::Initialize() {
  // Emptied first, so a repeated call rebuilds the overrides from the list. For a direction listed
  // twice emplace keeps the first: orders 5 and then 9 give 5.
  orderOverridesDict.clear();
  for (const auto& o : orderOverrides) orderOverridesDict.emplace(o.turnDir, o.order);
  if (ordererUI) ordererUI->Initialize();
  AvatarFunctionalSkinHandler::Initialize();
}

lv::engine::Task<void> AvatarFuntionalSkinUIHandler::Apply(std::shared_ptr<const Lumaville::RawItemData> masterData,
                                                          ItemSubtype subtype, SkinCommnadFunc func, FacingDirection facingDir) {
  co_await AvatarFunctionalSkinHandler::Apply(masterData, subtype, func, facingDir);
  // Creation sets no order on a UI renderer, so the subtype's order is handed to the orderer here,
  // once the base Apply has hung the renderers.
  if (ordererUI) ordererUI->SetOrder(Lumaville::ItemSubtypeName(subtype), GetRenderOrder(subtype, Ext::ToTurnDirForFunctionalSkinDir(facingDir)));
}

void AvatarFuntionalSkinUIHandler::SetMakable(bool maskable) {
  // Kept for renderers made later, which read it on creation; the loop brings the live ones into
  // line.
  isMaskable = maskable;
  for (auto& [subtype, set] : instanceSetsDict) {
    if (!set) continue;
    for (auto& [point, renderer] : set->currentRenderer) {
      if (auto* ui = dynamic_cast<FunctionalSpineUISkinRenderer*>(renderer.Get())) ui->SetIsMaskable(maskable);
    }
  }
}

int AvatarFuntionalSkinUIHandler::GetRenderOrder(ItemSubtype subtype, TurnDirectionForFunctionalSkin turnDir) const {
  // Overrides are keyed by direction alone, so one entry wins over the general order for every
  // subtype.
  auto it = orderOverridesDict.find(turnDir);
  return it != orderOverridesDict.end() ? it->second : FunctionalSkinGeneralRenderOrderConfigure::GetTurnCanvasOrder(subtype, turnDir);
}

FuntionalSkinRenderer* AvatarFuntionalSkinUIHandler::CreateSpineRendererInstance(const lv::engine::GameObject* prefab, ItemSubtype,
                                                                               SkinTurnGuide, TurnDirectionForFunctionalSkin) {
  lv::engine::GameObject* go = lv::engine::Object::Instantiate(prefab);
  auto* renderer = go ? go->GetComponent<FunctionalSpineUISkinRenderer>() : nullptr;
  if (!renderer) {
    if (go) lv::engine::Object::Destroy(go);
    return nullptr;
  }
  renderer->SetIsMaskable(isMaskable);
  return renderer;
}

void AvatarFuntionalSkinUIHandler::UpdateSpineRendererInstanceTurnDirection(FunctionalSkinInstanceSet& set,
                                                                           TurnDirectionForFunctionalSkin turnDir) {
  // One call serves all points of the set, because the order is given per subtype name and not per
  // renderer.
  if (ordererUI) ordererUI->SetOrder(Lumaville::ItemSubtypeName(set.Subtype), GetRenderOrder(set.Subtype, turnDir));
}

}  // namespace Orvenic::Hollowmere::Avatar
