/*
 * Shows functional skins and places them on an avatar. On waking, a renderer collects the player,
 * guides and meshes or graphics below it, and later calls for side, order, layer or masking act on
 * those collected references. A side change either starts a looped animation or switches objects
 * on and off. The linker and the orderer build their lookup maps in Initialize; until then
 * TrySetChild returns false, and FlibRootScale and SetOrder do nothing.
 */
#include "avatar/functional/functional_skin_objects.hpp"

#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "ui/panels/ui_layer_handler.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;

namespace {

template <class T>
std::vector<lv::engine::Ref<T>> RefsInChildren(const lv::engine::Component& owner) {
  std::vector<lv::engine::Ref<T>> out;
  // The argument true also takes in inactive objects, which matters because turn guides switch
  // their own objects off.
  for (T* c : owner.GetComponentsInChildren<T>(true)) out.emplace_back(c);
  return out;
}

void LoopOnTrack0(sk::SkeletonHolder* holder, const std::string& animationName) {
  if (holder && holder->state()) holder->state()->SetAnimation(0, animationName, true);
}

}  // namespace

void FunctionalSpineSkinAnimationPlayer::Awake() { skeleton = GetComponentInChildren<sk::SkeletonAnimation>(true); }

void FunctionalSpineSkinAnimationPlayer::Play(const std::string& animationName) {
  if (skeleton) LoopOnTrack0(skeleton.Get(), animationName);
  // The base call records the name, which SetTurnDirection compares before it plays anything
  // again.
  FunctionalSkinAnimationPlayer::Play(animationName);
}

void FunctionalSpinSkinAnimationPlayerUI::Awake() { skeletonGraphic = GetComponentInChildren<sk::SkeletonGraphic>(true); }

void FunctionalSpinSkinAnimationPlayerUI::Play(const std::string& animationName) {
  if (skeletonGraphic) LoopOnTrack0(skeletonGraphic.Get(), animationName);
  FunctionalSkinAnimationPlayer::Play(animationName);
}

void FunctionalSkinTurnGuid::ActiveMatchesTurn(TurnDirectionForFunctionalSkin dir) { gameObject()->SetActive(dir == turnDir); }

void FuntionalSkinRenderer::Awake() {
  animationPlayer = GetComponentInChildren<FunctionalSkinAnimationPlayer>(true);
  multiObjectTurnGuide = RefsInChildren<FunctionalSkinTurnGuid>(*this);
}

void FuntionalSkinRenderer::SetTurnDirection(TurnDirectionForFunctionalSkin turnDir, SkinTurnGuide turnGuide) {
  if (turnGuide == SkinTurnGuide::SingleObjectMultiAnimation) {
    if (!animationPlayer) return;
    const std::string name = itemMasterId + TurnDirectionForFunctionalSkinExtention::ToAnimationKey(turnDir);
    // The comparison keeps a repeated call for the same side from restarting the loop. With
    // itemMasterId "abc" the back side plays "abc_back", so the id must be set before the first
    // call.
    if (animationPlayer->CurrentAniamtionName != name) animationPlayer->Play(name);
    return;
  }
  for (auto& guide : multiObjectTurnGuide) {
    if (guide) guide->ActiveMatchesTurn(turnDir);
  }
}

void FunctionalSpineSkinRenderer::Awake() {
  // The base Awake must run too, or the player and the turn guides would stay unset and
  // SetTurnDirection would do nothing.
  FuntionalSkinRenderer::Awake();
  meshRenderer = RefsInChildren<lv::engine::MeshRenderer>(*this);
}

void FunctionalSpineSkinRenderer::SetMeshSortingOrder(int order) {
  for (auto& r : meshRenderer) {
    if (r) r->sortingOrder = order;
  }
}

void FunctionalSpineSkinRenderer::SetMeshSortingLayer(int layer) {
  const auto& layers = lv::engine::ui::SortingLayers::Layers();
  for (auto& r : meshRenderer) {
    if (!r) continue;
    r->sortingLayerID = layer;
    // The bounds check keeps an index outside the list from being read; the name is then left as
    // it was.
    if (layer >= 0 && layer < static_cast<int>(layers.size())) r->sortingLayerName = layers[static_cast<std::size_t>(layer)];
  }
}

void FunctionalSpineSkinRenderer::SetObjectLayer(int layer) {
  gameObject()->SetLayer(layer);
  for (auto& r : meshRenderer) {
    if (r) r->gameObject()->SetLayer(layer);
  }
}

void FunctionalSpineUISkinRenderer::Awake() {
  FuntionalSkinRenderer::Awake();
  graphics = RefsInChildren<sk::SkeletonGraphic>(*this);
}

void FunctionalSpineUISkinRenderer::SetIsMaskable(bool maskable) {
  isMaskable_ = maskable;
  for (auto& g : graphics) {
    if (g) g->maskable = maskable;
  }
}

void AvatarPointAttachmentLinker::Initialize() {
  for (const auto& p : followersArray) {
    // emplace leaves an existing entry alone, so calling Initialize again adds new names but does
    // not replace old ones.
    if (p) followersDict.emplace(p->attachementName, p);
  }
  for (const auto& p : root) {
    if (p) rootDict.emplace(p->attachementName, p);
  }
}

bool AvatarPointAttachmentLinker::TrySetChild(lv::engine::GameObject* obj, const std::string& attachmentName) {
  auto it = followersDict.find(attachmentName);
  if (it == followersDict.end() || !it->second || !obj) return false;
  lv::engine::Transform* t = obj->transform();
  // Whatever offset, rotation or scale the object came with is dropped, so it sits exactly on the
  // point.
  t->SetParent(it->second->transform(), false);
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalEulerAngles({0, 0, 0});
  t->SetLocalScale({1, 1, 1});
  return true;
}

void AvatarPointAttachmentLinker::FlibRootScale(const std::string& attachmentName, Lumaville::FacingDirection facingDirection) {
  auto it = rootDict.find(attachmentName);
  if (it == rootDict.end() || !it->second) return;
  const bool right = facingDirection == Lumaville::FacingDirection::ForwardRight ||
                     facingDirection == Lumaville::FacingDirection::BackwardRight;
  lv::engine::Transform* t = it->second->transform();
  lv::engine::Vector3 scale = t->localScale();
  // x becomes exactly 1 or -1, whatever its size was: a root at 2 goes to -1 for ForwardRight. An
  // x that already matches is not written.
  const float x = right ? -1.f : 1.f;
  if (scale.x != x) {
    scale.x = x;
    t->SetLocalScale(scale);
  }
}

void SkinOrdererUI::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  for (auto& slot : slots) {
    if (slot.orderer) slot.orderer->Initialize();
    // Assignment lets the last slot of a type win, unlike the linker's maps, where the first one
    // does.
    slotsDict[slot.type] = slot;
  }
  if (lv::engine::Transform* parent = transform()->parent()) transform()->SetPosition(parent->position());
}

void SkinOrdererUI::SetOrder(const std::string& type, int order) {
  auto it = slotsDict.find(type);
  if (it == slotsDict.end() || !it->second.orderer) return;
  it->second.orderer->SetOrder(order);
}

}  // namespace Orvenic::Hollowmere::Avatar
