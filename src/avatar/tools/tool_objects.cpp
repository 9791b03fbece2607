/*
 * Shows a tool's sprite in one of two ways: through a sprite renderer with sorting and an
 * animation, or through an interface image that is set by name. Awake finds the child component,
 * and calls made without one do nothing. The prefab group maps tool names to templates and layers
 * to order numbers, and the bone followers switch their depth following.
 */
#include "avatar/tools/tool_objects.hpp"

#include "engine/animation.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/sprite.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace Orvenic::Hollowmere::Avatar {

namespace sk = lv::engine::skeleton;

const char* BoneAttachmentName(BoneAttachment type) {
  switch (type) {
    case BoneAttachment::none: return "none";
    case BoneAttachment::etc_item: return "etc_item";
    case BoneAttachment::rotate: return "rotate";
    case BoneAttachment::tool_l: return "tool_l";
    case BoneAttachment::tool_r: return "tool_r";
    case BoneAttachment::cos_wing_l: return "cos_wing_l";
    case BoneAttachment::cos_wing_r: return "cos_wing_r";
    case BoneAttachment::cos_spirit: return "cos_spirit";
    case BoneAttachment::hand_l: return "hand_l";
  }
  // Reached only for a value not listed above.
  return "?";
}

void ToolSpriteRenderer::Awake() {
  spriteRenderer = GetComponentInChildren<lv::engine::SpriteRenderer>(true);
  anim = GetComponentInChildren<lv::engine::Animation>(true);
}

void ToolSpriteRenderer::SetSprite(std::shared_ptr<lv::engine::Sprite> sprite) {
  if (spriteRenderer) spriteRenderer->sprite = std::move(sprite);
}

void ToolSpriteRenderer::ClearSprite() {
  if (spriteRenderer) spriteRenderer->sprite.reset();
}

void ToolSpriteRenderer::SetRenderOrder(int order) {
  if (spriteRenderer) spriteRenderer->sortingOrder = order;
}

void ToolSpriteRenderer::SetSortingLayer(int layer) {
  if (!spriteRenderer) return;
  spriteRenderer->sortingLayerID = layer;
  const auto& layers = lv::engine::ui::SortingLayers::Layers();
  // The id is stored as given, but the name changes only for an index inside the table; otherwise
  // the former name stays.
  if (layer >= 0 && layer < static_cast<int>(layers.size())) spriteRenderer->sortingLayerName = layers[static_cast<std::size_t>(layer)];
}

void ToolSpriteRenderer::SetLayer(const std::string& layerName) {
  // The layer goes on the object that holds the renderer, which may be a child of the tool object.
  if (spriteRenderer) spriteRenderer->gameObject()->SetLayer(lv::engine::LayerMask::NameToLayer(layerName));
}

void ToolSpriteRenderer::PlayAnim() {
  if (anim) anim->Play();
}

void ToolUIRenderer::Awake() {
  image = GetComponentInChildren<lv::engine::ui::Image>(true);
}

void ToolUIRenderer::SetSprite(std::shared_ptr<lv::engine::Sprite> sprite) {
  // The image takes the sprite's name, not the sprite; a null sprite has the same effect as
  // ClearSprite.
  if (image) image->SetSprite(sprite ? sprite->name : std::string());
}

void ToolUIRenderer::ClearSprite() {
  if (image) image->SetSprite({});
}

namespace {

// Stops following the depth a frame later, unless the follower is gone by then.
template <class Follower>
lv::engine::Task<void> FollowZOffNextFrame(lv::engine::Ref<Follower> follower) {
  co_await lv::engine::NextFrame();
  if (follower) follower->followZPosition = false;
}

template <class Follower>
void SwitchFollowZ(const lv::engine::Ref<Follower>& follower, bool isFollow) {
  if (!follower) return;
  // Following is turned on in both cases. With isFollow false it lasts until the next frame, which
  // leaves the follower a frame to take the bone's depth.
  follower->followZPosition = true;
  if (!isFollow) FollowZOffNextFrame(follower).Forget();
}

}  // namespace

// In all three followers SetFollowX acts on followZPosition.
void ToolBoneFollowerMesh::SetFollowX(bool isFollow) { SwitchFollowZ(spinFollower, isFollow); }
void ToolBoneFollowerUI::SetFollowX(bool isFollow) { SwitchFollowZ(spineFollower, isFollow); }
void ToolBoneFollowerMeshSkeletonUtility::SetFollowX(bool isFollow) { SwitchFollowZ(boneUtil, isFollow); }

void AvatarToolPrefabGroup::Initialize() {
  // emplace keeps the first link of a slot name and ignores later ones, so a repeated call
  // replaces no entry.
  for (const auto& link : links) prefabsDict.emplace(link.slotName, link.prefab);
}

lv::engine::GameObject* AvatarToolPrefabGroup::GetToolPrefab(const std::string& toolName) const {
  auto it = prefabsDict.find(toolName);
  // A link with a null prefab counts as no link. The default may itself be null, which PlaceTool
  // logs as an error.
  if (it != prefabsDict.end() && it->second) return it->second.Get();
  return defaultPrefab.Get();
}

int AvatarToolPrefabGroup::GetLayer(ToolLayer layer) const {
  switch (layer) {
    case ToolLayer::Behide: return behideLayer;
    case ToolLayer::Front: return frontLayer;
    default: return middleLayer;
  }
}

}  // namespace Orvenic::Hollowmere::Avatar
