/*
 * Shows one avatar in the profile frame, as a live figure where the panel has one and otherwise as
 * a picture rendered in the profile pose, with a frame effect on top. InitializeAsync opens a
 * cancellation source, SetValueAsync fills the frame and may run again on a refresh, and Dispose
 * cancels and gives everything back. Rendered poses are on loan from the skin load controller, so
 * each path that drops one, because of cancellation, a destroyed component or a missing image,
 * hands it back. The pose functions are free functions because the close-friend slots use them
 * too.
 */
#include "social/profile/profile_avatar.hpp"

#include <string>
#include <utility>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/ui_figure.hpp"
#include "data/records/avatar_data.hpp"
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

}  // namespace

// An operation-cancelled exception from the controller is turned into a null result, so callers
// need just one null check. Any other exception passes through to the awaiting caller.
lv::engine::Task<std::shared_ptr<lv::engine::RenderTexture>> RenderProfilePose(std::shared_ptr<AvatarData> avatar,
                                                                              lv::engine::CancellationToken token) {
  std::shared_ptr<lv::engine::RenderTexture> texture;
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!avatar || loader == nullptr) co_return texture;
  bool cancelled = false;
  try {
    auto render = loader->EnqueueLoadPoseIconAsync(AvatarDataV2::From(*avatar), AvatarPoseType::profile, token);
    texture = co_await std::move(render);
  } catch (const lv::engine::OperationCanceled&) {
    cancelled = true;
  }
  // The render can finish normally although the token was cancelled meanwhile. The caller sees
  // null in that case and could not return the texture, so it has to go back here.
  if (!cancelled && texture && token.IsCancellationRequested()) {
    GiveBackPose(texture);
    texture.reset();
  }
  if (cancelled) texture.reset();
  co_return texture;
}

// Asks for the live controller instead of Instance(), and when there is none the texture is simply
// let go.
void GiveBackPose(const std::shared_ptr<lv::engine::RenderTexture>& texture) {
  if (!texture) return;
  if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnPoseIcon(texture);
}

void ShowPose(lv::engine::ui::RawImage* image, std::shared_ptr<lv::engine::RenderTexture> texture) {
  if (image == nullptr) {
    GiveBackPose(texture);
    return;
  }
  image->SetTextureObject(std::move(texture));
  image->SetEnabled(true);
}

// The cast picks out rendered poses; a picture of another kind is cleared without going to the
// controller. It must run before the image is cleared, because afterwards the image no longer
// leads to the texture.
void ReturnPose(lv::engine::ui::RawImage* image) {
  if (image == nullptr) return;
  if (auto render = std::dynamic_pointer_cast<lv::engine::RenderTexture>(image->textureObject())) GiveBackPose(render);
  image->SetTextureObject(nullptr);
  image->SetTexture({});
  image->SetEnabled(false);
}

// The source made here also marks the component as ready: SetValueAsync returns at once before
// this has run and again after Dispose.
lv::engine::Task<void> Avatar::InitializeAsync() {
  ClearTexture();
  cancellationTokenSource.emplace();
  co_return;
}

lv::engine::Task<void> Avatar::SetValueAsync() {
  if (!TargetProfileData::Metadata.AvatarData || !cancellationTokenSource) co_return;
  // One avatar stands in the frame: the figure in its worn parts where the screen has one, the
  // picture rendered in the profile pose only where it has none.
  if (ShowFigure(*TargetProfileData::Metadata.AvatarData)) {
    // An earlier refresh may have left a rendered pose on the image, which would stand beside the
    // figure.
    ReturnPose(avatarRawImage.Get());
    std::string vfxName = GetPlayerProfileFrameVfx(TargetProfileData::SkillMeta);
    co_await SetAvatarVfx(std::move(vfxName));
    co_return;
  }
  const lv::engine::CancellationToken token = cancellationTokenSource->Token();
  // The component can be destroyed during the render, so after the await the code goes through
  // this reference and not through its own members.
  const lv::engine::Ref<Avatar> self(this);
  std::shared_ptr<lv::engine::RenderTexture> texture =
      co_await RenderProfilePose(TargetProfileData::Metadata.AvatarData, token);
  if (!texture) co_return;
  Avatar* shown = self.Get();
  if (shown == nullptr) {
    GiveBackPose(texture);
    co_return;
  }
  // A refresh replaces the picture: the one shown before goes back to the builder.
  ReturnPose(shown->avatarRawImage.Get());
  ShowPose(shown->avatarRawImage.Get(), std::move(texture));
  co_await shown->SetAvatarVfx(GetPlayerProfileFrameVfx(TargetProfileData::SkillMeta));
}

// The name is put between VfxFolder and ".prefab", so "vfx_profile_frame01" loads
// "Assets/QvResources/Graphic/vfx/vfx_prefabs/vip/profile/vfx_profile_frame01.prefab".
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
  // Stored before the instance is awaited, so that Dispose or a later call can release it in the
  // meantime. The check after the await compares against it to notice such a replacement, and
  // tests the component first because the comparison reads its member.
  shown->vfxInstantiate = loaded;
  lv::engine::RectTransform* made = co_await loaded->InstantiateAsync(shown->avatarVfxPoint.Get());
  if (made == nullptr || self.Get() == nullptr || shown->vfxInstantiate != loaded) co_return;
  shown->avatarVfxObject = made->gameObject();
}

// The figure is searched for once and then kept in the field. True means the figure has been given
// the look, not that its parts are loaded: the replacement runs on without being awaited.
bool Avatar::ShowFigure(const AvatarData& look) {
  namespace ui_figure = ::Orvenic::Hollowmere::Avatar::ui_figure;
  if (!figure) figure = gameObject()->GetComponentInChildren<::Orvenic::Hollowmere::Avatar::AvatarUiManager>(true);
  if (!figure) return false;
  ::Orvenic::Hollowmere::Avatar::AvatarUiManager* shown =
      ui_figure::Fit(gameObject(), figure, ui_figure::SizeToFit(kFrameSize), {0.5f, 0.5f}, "Profile");
  if (shown == nullptr) return false;
  shown->ReplaceAvatarDataAsync(AvatarDataV2::From(look), false).Forget();
  return true;
}

// A render still under way finds its token cancelled and gives its own texture back; the last step
// here covers the pose already on the image.
void Avatar::Dispose() {
  ReleaseVfx();
  if (::Orvenic::Hollowmere::Avatar::AvatarUiManager* shown = figure.Get()) shown->OnClose();
  if (cancellationTokenSource) {
    cancellationTokenSource->Cancel();
    cancellationTokenSource.reset();
  }
  ReturnPose(avatarRawImage.Get());
}

void Avatar::ClearTexture() {
  if (lv::engine::ui::RawImage* image = avatarRawImage.Get()) {
    image->SetTextureObject(nullptr);
    image->SetEnabled(false);
  }
}

// Does nothing when no effect is held, so both a refresh and Dispose can call it without checking.
void Avatar::ReleaseVfx() {
  if (!vfxInstantiate) return;
  avatarVfxObject = nullptr;
  vfxInstantiate->Dispose();
  vfxInstantiate.reset();
}

// The registered key has neither "Assets/QvResources/" nor ".prefab", unlike the address
// SetAvatarVfx builds. Capturing the bare pointer is enough, since the names are string literals
// and live as long as the program.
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

// Builds the figure, the image and the effect's anchor as children of one 512 by 512 part, so
// ShowFigure finds a figure on this screen and the rendered pose is the fallback.
void RegisterAvatarComponent() {
  UserProfileScene::RegisterComponent(UserProfileScene::Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    lv::engine::GameObject* object = CreateUiPart("Avatar", panel, 512, 512);
    auto* avatar = object->AddComponent<Avatar>();
    avatar->figure = ::Orvenic::Hollowmere::Avatar::ui_figure::Make(
        CreateUiPart("Figure", object->transform(), 512, 512)->transform());
    avatar->avatarRawImage = CreateUiPart("AvatarImage", object->transform(), 512, 512)->AddComponent<lv::engine::ui::RawImage>();
    avatar->avatarVfxPoint = CreateUiPart("VfxPoint", object->transform(), 512, 512)->transform();
    return avatar;
  });
}

}  // namespace Lumaville::Profile
