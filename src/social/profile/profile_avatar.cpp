#include "social/profile/profile_avatar.hpp"

#include <utility>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/texture.hpp"
#include "engine/ui/raw_image.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville::Profile {

namespace {

using ::Orvenic::Hollowmere::Avatar::AvatarPoseType;
using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;

// The templates' addresses in the registry: the effect folder without its root and extension.
constexpr const char* kVfxTemplateFolder = "Graphic/vfx/vfx_prefabs/vip/profile/";

void GiveBack(const std::shared_ptr<lv::engine::RenderTexture>& texture) {
  if (!texture) return;
  if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnPoseIcon(texture);
}

}  // namespace

lv::engine::Task<void> Avatar::InitializeAsync() {
  ClearTexture();
  cancellationTokenSource.emplace();
  co_return;
}

lv::engine::Task<void> Avatar::SetValueAsync() {
  const std::shared_ptr<AvatarData>& avatar = TargetProfileData::Metadata.AvatarData;
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!avatar || loader == nullptr || !cancellationTokenSource) co_return;
  const AvatarDataV2 record = avatar->ToV2();
  const lv::engine::CancellationToken token = cancellationTokenSource->Token();
  const lv::engine::Ref<Avatar> self(this);
  std::shared_ptr<lv::engine::RenderTexture> texture;
  bool cancelled = false;
  try {
    auto render = loader->EnqueueLoadPoseIconAsync(record, AvatarPoseType::profile, token);
    texture = co_await std::move(render);
  } catch (const lv::engine::OperationCanceled&) {
    cancelled = true;
  }
  if (cancelled || !texture) co_return;
  Avatar* shown = self.Get();
  if (shown == nullptr || token.IsCancellationRequested()) {
    GiveBack(texture);
    co_return;
  }
  // A refresh replaces the picture: the one shown before goes back to the builder.
  shown->ReturnTexture();
  if (lv::engine::ui::RawImage* image = shown->avatarRawImage.Get()) {
    image->SetTextureObject(texture);
    image->SetEnabled(true);
  } else {
    GiveBack(texture);
  }
  co_await shown->SetAvatarVfx(GetPlayerProfileFrameVfx(TargetProfileData::SkillMeta));
}

lv::engine::Task<void> Avatar::SetAvatarVfx(std::string vfxName) {
  if (vfxName.empty()) co_return;
  const lv::engine::Ref<Avatar> self(this);
  std::shared_ptr<VfxTemplate> loaded = co_await VfxTemplate::LoadLocationAsync(std::string(VfxFolder) + vfxName + ".prefab");
  if (!loaded) co_return;
  Avatar* shown = self.Get();
  if (shown == nullptr) {
    loaded->Dispose();
    co_return;
  }
  // A refresh shows one effect: the one made before goes.
  shown->ReleaseVfx();
  shown->vfxInstantiate = loaded;
  lv::engine::RectTransform* made = co_await loaded->InstantiateAsync(shown->avatarVfxPoint.Get());
  if (made == nullptr || self.Get() == nullptr || shown->vfxInstantiate != loaded) co_return;
  shown->avatarVfxObject = made->gameObject();
}

void Avatar::Dispose() {
  ReleaseVfx();
  if (cancellationTokenSource) {
    cancellationTokenSource->Cancel();
    cancellationTokenSource.reset();
  }
  ReturnTexture();
}

void Avatar::ClearTexture() {
  if (lv::engine::ui::RawImage* image = avatarRawImage.Get()) {
    image->SetTextureObject(nullptr);
    image->SetEnabled(false);
  }
}

void Avatar::ReturnTexture() {
  lv::engine::ui::RawImage* image = avatarRawImage.Get();
  if (image == nullptr) return;
  if (auto render = std::dynamic_pointer_cast<lv::engine::RenderTexture>(image->textureObject())) GiveBack(render);
  ClearTexture();
}

void Avatar::ReleaseVfx() {
  if (!vfxInstantiate) return;
  avatarVfxObject = nullptr;
  vfxInstantiate->Dispose();
  vfxInstantiate.reset();
}

void Avatar::RegisterTemplates() {
  for (const char* name : FrameVfxNames) {
    lv::engine::PrefabRegistry::Register(std::string(kVfxTemplateFolder) + name, [name] {
      auto* root = lv::engine::GameObject::Create(name);
      root->AddComponent<lv::engine::RectTransform>();
      auto* particles = root->AddComponent<lv::engine::ParticleSystem>();
      particles->main.loop = true;
      particles->main.playOnAwake = true;
      return root;
    });
  }
}

void RegisterAvatarComponent() {
  UserProfileScene::RegisterComponent(UserProfileScene::Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    lv::engine::GameObject* object = CreateUiPart("Avatar", panel, 512, 512);
    auto* avatar = object->AddComponent<Avatar>();
    avatar->avatarRawImage = CreateUiPart("AvatarImage", object->transform(), 512, 512)->AddComponent<lv::engine::ui::RawImage>();
    avatar->avatarVfxPoint = CreateUiPart("VfxPoint", object->transform(), 512, 512)->transform();
    return avatar;
  });
}

}  // namespace Lumaville::Profile
