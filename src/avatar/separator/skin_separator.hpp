#pragma once
// Skin separators: the parts of a separated avatar skeleton take a sorting order by the side the
// avatar is seen from and, for listed animations, by the animation playing; interface avatars order
// their parts among their siblings. SpineSkeletonBoneContainer finds the avatar's bone objects by
// name.
#include <map>
#include <string>
#include <vector>

#include "avatar/functional/functional_skin_configure.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class Material;
class MeshRenderer;
}  // namespace lv::engine
namespace lv::engine::skeleton {
class SkeletonAnimation;
class SkeletonPartsRenderer;
class SkeletonUtilityBone;
}  // namespace lv::engine::skeleton
namespace Lumaville {
class UIOrderer;
}

namespace Orvenic::Hollowmere::Avatar {

struct RenderOrderData {
  int font = 0;  // seen from the front
  int back = 0;  // seen from the back
};

// Orders that replace a part's own while one of the listed animations plays.
class SkinSeparatorAnimRenderFixer final : public lv::engine::Behaviour {
 public:
  std::vector<std::string> animationNames;
  RenderOrderData renderOrder;
  bool TryGetOverride(const std::string& currentAnim, RenderOrderData& order) const;
};

class SkinSeparatorHandler : public lv::engine::Behaviour {
 public:
  virtual void Initialize() = 0;
  virtual void SetTurnDireaction(TurnDirectionForFunctionalSkin dir) = 0;
  virtual void SetAniamtionFixer(const std::string& animName) = 0;
};

class SkinSeparatorPartMesh final : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::skeleton::SkeletonPartsRenderer> partsRenderer;
  int frontOrder = 0;
  int backOrder = 0;
  lv::engine::Ref<SkinSeparatorAnimRenderFixer> animRenderFixer;
  TurnDirectionForFunctionalSkin currentTurnDir = TurnDirectionForFunctionalSkin::Front;
  std::string currentAnimName;

  void SetTurn(TurnDirectionForFunctionalSkin dir);
  void SetAnimationFixer(const std::string& animName);
  // Nothing while the part's object is inactive; else the fixer's orders for a listed animation,
  // the part's own otherwise, by the current side.
  void UpdateOrder(const std::string& animationName);
  void UpdateTurnDirOrder(const RenderOrderData& order);
};

class SkinSeparatorMeshHandler final : public SkinSeparatorHandler {
 public:
  lv::engine::Ref<lv::engine::skeleton::SkeletonAnimation> skeletonAnimation;
  lv::engine::Ref<lv::engine::MeshRenderer> mainMesh;
  std::vector<lv::engine::Ref<SkinSeparatorPartMesh>> parts;
  std::vector<std::shared_ptr<lv::engine::Material>> defaultMats;
  bool isInitialized = false;

  // Once: each mesh generation gives the main mesh its default materials and enables it a frame
  // later.
  void Initialize() override;
  void SetTurnDireaction(TurnDirectionForFunctionalSkin dir) override;
  void SetAniamtionFixer(const std::string& animName) override;
};

class SkinSeparatorPartUI final : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<Lumaville::UIOrderer> orderer;
  int fontOrder = 0;
  int backOrder = 0;
  void Initialize();
  void SetTurn(TurnDirectionForFunctionalSkin dir);
};

class SkinSeparatorUIHandler final : public SkinSeparatorHandler {
 public:
  std::vector<lv::engine::Ref<SkinSeparatorPartUI>> parts;
  void Initialize() override;
  void SetTurnDireaction(TurnDirectionForFunctionalSkin dir) override;
  // Interface avatars have no per-animation orders.
  void SetAniamtionFixer(const std::string&) override {}
};

class SpineSkeletonBoneContainer final : public lv::engine::Behaviour {
 public:
  // The bone objects of the avatar (the skeleton utility's bones); null until set.
  std::vector<lv::engine::Ref<lv::engine::skeleton::SkeletonUtilityBone>> util;
  bool hasUtil = false;
  // Without the utility: the error "Can't initialize bone container because skeleton utils is null".
  void Initialize();
  // The bone object of that name (the later of two), or null with "Bone name <{0}> not exist".
  lv::engine::skeleton::SkeletonUtilityBone* GetBoneComponent(const std::string& boneName);

 private:
  std::map<std::string, lv::engine::Ref<lv::engine::skeleton::SkeletonUtilityBone>> m_boneUtilsMap;
  bool m_isInitialize = false;
};

}  // namespace Orvenic::Hollowmere::Avatar
