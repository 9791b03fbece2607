/*
 * Recomputes the sorting order of mesh parts from two remembered inputs, the side seen and the
 * animation name, so either can change alone and the other still counts. The mesh handler passes
 * both down to its parts; the interface handler passes only the side, on to an orderer. The mesh
 * handler also hooks mesh generation to restore the main mesh, and a name map of bone objects is
 * built on first use.
 */
#include "avatar/separator/skin_separator.hpp"

#include <algorithm>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/tasks/awaiters.hpp"
#include "ui/panels/ui_layer_handler.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace {

lv::engine::Task<void> EnableMainMeshNextFrame(lv::engine::Ref<SkinSeparatorMeshHandler> handler) {
  co_await lv::engine::NextFrame();
  // The handler or its mesh may be gone after the wait, so both are tested only now. The materials
  // go on before the mesh is enabled.
  if (!handler || !handler->mainMesh) co_return;
  handler->mainMesh->SetSharedMaterials(handler->defaultMats);
  handler->mainMesh->enabled = true;
}

}  // namespace

bool SkinSeparatorAnimRenderFixer::TryGetOverride(const std::string& currentAnim, RenderOrderData& order) const {
  // On false, order is left as the caller had it.
  if (std::find(animationNames.begin(), animationNames.end(), currentAnim) == animationNames.end()) return false;
  order = renderOrder;
  return true;
}

void SkinSeparatorPartMesh::SetTurn(TurnDirectionForFunctionalSkin dir) {
  currentTurnDir = dir;
  UpdateOrder(currentAnimName);
}

void SkinSeparatorPartMesh::SetAnimationFixer(const std::string& animName) {
  currentAnimName = animName;
  UpdateOrder(animName);
}

void SkinSeparatorPartMesh::UpdateOrder(const std::string& animationName) {
  // An inactive part keeps its renderer's order, but SetTurn and SetAnimationFixer have already
  // stored their value for the next call. With own orders 3 and 1 and a fixer giving 8 and 6, a
  // part seen from the back gets 6 in a listed animation and 1 in another.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  RenderOrderData target{frontOrder, backOrder};
  RenderOrderData fixed;
  if (animRenderFixer && animRenderFixer->TryGetOverride(animationName, fixed)) target = fixed;
  UpdateTurnDirOrder(target);
}

void SkinSeparatorPartMesh::UpdateTurnDirOrder(const RenderOrderData& order) {
  if (!partsRenderer) return;
  lv::engine::MeshRenderer* renderer = partsRenderer->meshRenderer();
  if (!renderer) return;
  renderer->sortingOrder = currentTurnDir == TurnDirectionForFunctionalSkin::Back ? order.back : order.font;
}

void SkinSeparatorMeshHandler::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  if (!skeletonAnimation) return;
  lv::engine::Ref<SkinSeparatorMeshHandler> self(this);
  skeletonAnimation->GenerateMeshOverride.Add(
      [self](lv::engine::skeleton::SkeletonRenderInstruction&) { EnableMainMeshNextFrame(self).Forget(); });
}

void SkinSeparatorMeshHandler::SetTurnDireaction(TurnDirectionForFunctionalSkin dir) {
  for (auto& part : parts) {
    if (part) part->SetTurn(dir);
  }
}

void SkinSeparatorMeshHandler::SetAniamtionFixer(const std::string& animName) {
  for (auto& part : parts) {
    if (part) part->SetAnimationFixer(animName);
  }
}

void SkinSeparatorPartUI::Initialize() {
  if (orderer) orderer->Initialize();
}

void SkinSeparatorPartUI::SetTurn(TurnDirectionForFunctionalSkin dir) {
  if (orderer) orderer->SetOrder(dir == TurnDirectionForFunctionalSkin::Back ? backOrder : fontOrder);
}

void SkinSeparatorUIHandler::Initialize() {
  for (auto& part : parts) {
    if (part) part->Initialize();
  }
}

void SkinSeparatorUIHandler::SetTurnDireaction(TurnDirectionForFunctionalSkin dir) {
  for (auto& part : parts) {
    if (part) part->SetTurn(dir);
  }
}

void SpineSkeletonBoneContainer::Initialize() {
  if (m_isInitialize) return;
  if (!hasUtil) {
    lv::engine::Debug::LogError("Can't initialize bone container because skeleton utils is null");
    return;
  }
  for (auto& bone : util) {
    if (bone) m_boneUtilsMap.insert_or_assign(bone->boneName, bone);
  }
  // The flag stays false on the error path above, so a later call tries again once hasUtil is set.
  m_isInitialize = true;
}

lv::engine::skeleton::SkeletonUtilityBone* SpineSkeletonBoneContainer::GetBoneComponent(const std::string& boneName) {
  Initialize();
  auto it = m_boneUtilsMap.find(boneName);
  // A bone object that has since gone counts as missing too. Without the utility, this error
  // follows the one from Initialize.
  if (it == m_boneUtilsMap.end() || !it->second) {
    lv::engine::Debug::LogError("Bone name <" + boneName + "> not exist");
    return nullptr;
  }
  return it->second.Get();
}

}  // namespace Orvenic::Hollowmere::Avatar
