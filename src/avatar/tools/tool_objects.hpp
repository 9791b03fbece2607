#pragma once
// The scene parts of hand tools: the renderer on each tool template (a world sprite or an interface
// image), the avatar's bone followers that tools hang on, and the group of tool templates with the
// three drawing orders. A tool template finds its parts in its own hierarchy when it wakes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class Animation;
class GameObject;
class Sprite;
class SpriteRenderer;
namespace skeleton {
class BoneFollower;
class BoneFollowerGraphic;
class SkeletonUtilityBone;
}  // namespace skeleton
namespace ui {
class Image;
}
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {

enum class ToolLayer : int { Behide = 0, Middle = 1, Front = 2 };
enum class BoneAttachment : int {
  none = 0, etc_item = 1, rotate = 2, tool_l = 3, tool_r = 4, cos_wing_l = 5, cos_wing_r = 6, cos_spirit = 7, hand_l = 8
};
const char* BoneAttachmentName(BoneAttachment type);

class ToolRenderer : public lv::engine::Behaviour {
 public:
  virtual void SetSprite(std::shared_ptr<lv::engine::Sprite> sprite) = 0;
  virtual void ClearSprite() = 0;

 protected:
  ToolRenderer() = default;
  ToolRenderer(const ToolRenderer&) = default;
};

class ToolSpriteRenderer final : public lv::engine::Cloneable<ToolSpriteRenderer, ToolRenderer> {
 public:
  lv::engine::Ref<lv::engine::SpriteRenderer> spriteRenderer;
  lv::engine::Ref<lv::engine::Animation> anim;
  void SetSprite(std::shared_ptr<lv::engine::Sprite> sprite) override;
  void ClearSprite() override;
  void SetRenderOrder(int order);
  // The sorting layer by its place in the sorting-layer list.
  void SetSortingLayer(int layer);
  void SetLayer(const std::string& layerName);
  void PlayAnim();

 protected:
  void Awake() override;
};

class ToolUIRenderer final : public lv::engine::Cloneable<ToolUIRenderer, ToolRenderer> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> image;
  void SetSprite(std::shared_ptr<lv::engine::Sprite> sprite) override;
  void ClearSprite() override;

 protected:
  void Awake() override;
};

// The object on the avatar that follows one bone; tools of its type hang under it.
class ToolBoneFollower : public lv::engine::Behaviour {
 public:
  // Follows the bone's depth at once; stops following it a frame later when isFollow is false.
  virtual void SetFollowX(bool isFollow) = 0;

 protected:
  ToolBoneFollower() = default;
  ToolBoneFollower(const ToolBoneFollower&) = default;
};

class ToolBoneFollowerMesh final : public lv::engine::Cloneable<ToolBoneFollowerMesh, ToolBoneFollower> {
 public:
  lv::engine::Ref<lv::engine::skeleton::BoneFollower> spinFollower;
  void SetFollowX(bool isFollow) override;
};

class ToolBoneFollowerUI final : public lv::engine::Cloneable<ToolBoneFollowerUI, ToolBoneFollower> {
 public:
  lv::engine::Ref<lv::engine::skeleton::BoneFollowerGraphic> spineFollower;
  void SetFollowX(bool isFollow) override;
};

class ToolBoneFollowerMeshSkeletonUtility final : public lv::engine::Cloneable<ToolBoneFollowerMeshSkeletonUtility, ToolBoneFollower> {
 public:
  lv::engine::Ref<lv::engine::skeleton::SkeletonUtilityBone> boneUtil;
  void SetFollowX(bool isFollow) override;
};

class AvatarToolPrefabGroup final : public lv::engine::Cloneable<AvatarToolPrefabGroup> {
 public:
  struct PrefabLink {
    std::string slotName;
    lv::engine::Ref<lv::engine::GameObject> prefab;
  };
  bool isOverlayUI = false;
  int frontLayer = 0;
  int middleLayer = 0;
  int behideLayer = 0;
  lv::engine::Ref<lv::engine::GameObject> defaultPrefab;
  std::vector<PrefabLink> links;

  void Initialize();
  // The template linked to the tool, else the default one.
  lv::engine::GameObject* GetToolPrefab(const std::string& toolName) const;
  int GetLayer(ToolLayer layer) const;

 private:
  std::map<std::string, lv::engine::Ref<lv::engine::GameObject>> prefabsDict;
};

}  // namespace Orvenic::Hollowmere::Avatar
