#pragma once
// The profile screen's avatar: the shown player's figure in its worn parts, fitted to its frame (or,
// where the screen has no figure, the avatar rendered in the profile pose), with the profile-frame
// effect its active skills grant.
// It displays only. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "content/pin_asset.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "social/profile/base_profile_component.hpp"

namespace lv::engine {
class RenderTexture;
}  // namespace lv::engine
namespace lv::engine::ui {
class RawImage;
}

namespace Lumaville {
class AvatarData;
}
namespace Orvenic::Hollowmere::Avatar {
class AvatarUiManager;
}

namespace Lumaville::Profile {

// The avatar rendered in the profile pose; none without the avatar builder or a record, or when the
// token was cancelled before the render was shown (a render that came too late is given back).
lv::engine::Task<std::shared_ptr<lv::engine::RenderTexture>> RenderProfilePose(std::shared_ptr<AvatarData> avatar,
                                                                              lv::engine::CancellationToken token);
// Gives a rendered pose back to the avatar builder (nothing for none).
void GiveBackPose(const std::shared_ptr<lv::engine::RenderTexture>& texture);
// Shows the rendered pose on the image; without an image it goes back at once.
void ShowPose(lv::engine::ui::RawImage* image, std::shared_ptr<lv::engine::RenderTexture> texture);
// Gives back the rendered pose the image shows, if any, and clears and hides the image.
void ReturnPose(lv::engine::ui::RawImage* image);

class Avatar : public lv::engine::Cloneable<Avatar, BaseProfileComponent> {
 public:
  // Where the profile-frame effects are: the folder, then the effect's name and ".prefab".
  static constexpr const char* VfxFolder = "Assets/QvResources/Graphic/vfx/vfx_prefabs/vip/profile/";
  // The profile-frame effects the client builds, by name.
  static constexpr const char* FrameVfxNames[] = {"vfx_profile_frame01"};

  // Registers the profile-frame effects' templates (a looping effect over the avatar).
  static void RegisterTemplates();

  // The frame's size; the figure is as large as it holds, at its middle.
  static constexpr lv::engine::Vector2 kFrameSize{440, 560};

  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> figure;
  lv::engine::Ref<lv::engine::ui::RawImage> avatarRawImage;
  lv::engine::Ref<lv::engine::Transform> avatarVfxPoint;
  lv::engine::Ref<lv::engine::GameObject> avatarVfxObject;

  Avatar() = default;
  Avatar(const Avatar& other) : Cloneable(other) {}

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Avatar; }
  lv::engine::Task<void> InitializeAsync() override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;
  lv::engine::Task<void> SetAvatarVfx(std::string vfxName);

 private:
  using VfxTemplate = Orvenic::Hollowmere::Addressable::InstantiateAsset<lv::engine::RectTransform>;
  void ClearTexture();
  void ReleaseVfx();
  // The shown player's look on the figure in the component's frame; false when it has none.
  bool ShowFigure(const AvatarData& look);

  std::optional<lv::engine::CancellationTokenSource> cancellationTokenSource;
  std::shared_ptr<VfxTemplate> vfxInstantiate;
};

// The avatar component of the profile screen, made in its pre-init pass (composition root).
void RegisterAvatarComponent();

}  // namespace Lumaville::Profile
