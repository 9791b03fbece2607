#pragma once
// The avatar's templates in the content: the skin loader, the world and interface avatars, the item
// icon skeletons, the functional skins of the world's functional items, the hand-tool template and
// the aura effects. Each content template is a root with an AvatarTemplateBuilder: every copy
// builds its own hierarchy when it wakes, so each copy's parts point into the copy itself.
#include <memory>
#include <string>

#include "avatar/functional/functional_skin_configure.hpp"
#include "data/item/category_data.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace lv::engine {
class GameObject;
namespace skeleton {
class SkeletonData;
}
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {

class AvatarIconManager;
class AvatarManager;
class AvatarSkinLoadController;
class AvatarUiManager;
class FuntionalSkinRenderer;

class AvatarTemplateBuilder final : public lv::engine::Cloneable<AvatarTemplateBuilder> {
 public:
  // What the copy builds: "loader", "world", "ui", "icon:<type>:<subtype>", "functional:<mesh|ui>:<master id>:<guide>".
  std::string kind;

 protected:
  void Awake() override;
};

class AvatarTemplates {
 public:
  AvatarTemplates() = delete;
  static constexpr const char* WorldAvatarAddress = "Prefabs/Avatar/AvatarRoot";
  static constexpr const char* UiAvatarAddress = "Prefabs/Avatar/AvatarUi";
  static constexpr const char* ToolTemplateName = "ToolSprite";
  // The avatar skeletons of the content.
  static constexpr const char* BodySkeletonPath = "Graphic/avatar/skeleton/Avatar";
  static constexpr const char* FaceSkeletonPath = "Graphic/avatar/skeleton/AvatarFace";

  // Registers every template factory of the avatar in the engine's prefab registry.
  static void Register();

  // The builders (tests call them on their own objects with their own skeletons).
  static AvatarManager* BuildWorldAvatar(lv::engine::GameObject* root, std::shared_ptr<const lv::engine::skeleton::SkeletonData> body,
                                         std::shared_ptr<const lv::engine::skeleton::SkeletonData> face);
  static AvatarUiManager* BuildUiAvatar(lv::engine::GameObject* root, std::shared_ptr<const lv::engine::skeleton::SkeletonData> body);
  static AvatarIconManager* BuildIcon(lv::engine::GameObject* root, std::shared_ptr<const lv::engine::skeleton::SkeletonData> body,
                                      const Lumaville::CategoryData& category);
  static FuntionalSkinRenderer* BuildFunctionalSkin(lv::engine::GameObject* root, const std::string& masterId, SkinTurnGuide guide, bool ui);
  // A functional skin's own skeleton: one bone and the two side animations of its master id.
  static std::shared_ptr<const lv::engine::skeleton::SkeletonData> FunctionalSkeleton(const std::string& masterId);
  static void BuildLoader(lv::engine::GameObject* root);
  // The loader's off-screen figure for its pictures (a world avatar far below the world, kept
  // inactive) and its icon and pose cameras, wired into the loader.
  static void BuildRenderStage(lv::engine::GameObject* root, AvatarSkinLoadController& loader,
                               std::shared_ptr<const lv::engine::skeleton::SkeletonData> body,
                               std::shared_ptr<const lv::engine::skeleton::SkeletonData> face);
  // Where the stage stands, how large its figure is drawn, and where its cameras look from: the
  // icon camera at the head and shoulders, the pose camera at the middle of the whole figure (the
  // pose pictures give their own size).
  static constexpr lv::engine::Vector3 kRenderStagePosition{0, -5000, 0};
  static constexpr float kRenderAvatarScale = 2.5f;
  static constexpr float kRenderCameraDistance = 10;
  static constexpr float kIconCameraHeight = 3.2f;
  static constexpr float kIconCameraSize = 1.2f;
  static constexpr float kPoseCameraHeight = 2.1f;
  static constexpr float kPoseCameraSize = 2.8f;
  static void BuildToolTemplate(lv::engine::GameObject* root);
  static void BuildAura(lv::engine::GameObject* root);
  // The body or face skeleton from the content (null without it).
  static std::shared_ptr<const lv::engine::skeleton::SkeletonData> ContentSkeleton(const std::string& path);
};

}  // namespace Orvenic::Hollowmere::Avatar
