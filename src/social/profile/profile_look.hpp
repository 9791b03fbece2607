#pragma once
// The profile screen's look: the avatar's background and frame, the level badge's frame, the
// profile background with its skin colours, and the colours of the header bars and texts. Each shows
// the editor's previewed choice when there is one, else the stored profile's, else its default,
// and notes what it shows among the editor's choices. They display only. Main thread.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/pin_asset.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "services/content/assets.hpp"
#include "social/profile/base_profile_component.hpp"

namespace lv::engine::ui {
class Graphic;
class Image;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville::Profile {

using SpritePin = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>;

// The id a look component shows: the editor's choice under its value, else the stored one, else
// the fallback; noted among the editor's choices.
std::string ChooseLookId(ProfileComponentValue value, const std::string& stored, std::string_view fallback);

class BgAvatar : public lv::engine::Cloneable<BgAvatar, BaseProfileComponent> {
 public:
  static constexpr const char* DefaultBackgroundAvatar = "eba00000__";

  lv::engine::Ref<lv::engine::ui::Image> image;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::BackgroundAvatar; }
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override { ClearImage(); }
  static std::string GetBackgroundAvatarId();
  void ClearImage();

 private:
  std::optional<SpritePin> pinAsset;
};

// A frame with a default built into the screen: the default id loads nothing.
class BaseFrameImage : public BaseProfileComponent {
 public:
  lv::engine::Ref<lv::engine::ui::Image> image;
  lv::engine::Ref<lv::engine::ui::Image> defaultFrameImage;

  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override { ClearImage(); }
  lv::engine::Task<void> ShowFrameImage(std::string id);
  void ClearImage();

 protected:
  BaseFrameImage() = default;
  BaseFrameImage(const BaseFrameImage& other) : BaseProfileComponent(other) {}
  virtual std::string FrameId() const = 0;
  virtual std::string DefaultId() const = 0;
  virtual std::string Address(const std::string& id) const = 0;

 private:
  std::optional<SpritePin> pinAsset;
};

class FrameAvatar : public lv::engine::Cloneable<FrameAvatar, BaseFrameImage> {
 public:
  static constexpr const char* DefaultFrameAvatar = "efa00000__";
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::FrameAvatar; }
  static std::string GetFrameAvatarId();

 protected:
  std::string FrameId() const override { return GetFrameAvatarId(); }
  std::string DefaultId() const override { return DefaultFrameAvatar; }
  // "{member}/{id}{member}.png"
  std::string Address(const std::string& id) const override;
};

class FrameLevel : public lv::engine::Cloneable<FrameLevel, BaseFrameImage> {
 public:
  static constexpr const char* DefaultFrameLevel = "efl00000__";
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::FrameLevel; }
  static std::string GetFrameLevelId();

 protected:
  std::string FrameId() const override { return GetFrameLevelId(); }
  std::string DefaultId() const override { return DefaultFrameLevel; }
  // "Profile[{id}{member}]"
  std::string Address(const std::string& id) const override;
};

class BgProfile : public lv::engine::Cloneable<BgProfile, BaseProfileComponent> {
 public:
  static constexpr const char* DefaultBgProfile = "ebf00000__";
  static constexpr const char* FrontImageFormat = "{0}/{1}f_backgroundprofile.png";
  static constexpr const char* BackImageFormat = "{0}/{1}b_backgroundprofile.png";
  static constexpr std::array<ProfileComponentValue, 8> updateComponents = {
      ProfileComponentValue::Travel,        ProfileComponentValue::Career,       ProfileComponentValue::SexualOrientation,
      ProfileComponentValue::Status,        ProfileComponentValue::FavoriteItems, ProfileComponentValue::TrophyItems,
      ProfileComponentValue::CloseFriends,  ProfileComponentValue::DonateItems};

  lv::engine::Ref<lv::engine::ui::Image> frontBgImage;
  lv::engine::Ref<lv::engine::ui::Image> backBgImage;
  lv::engine::Ref<lv::engine::ui::Image> frameInfoImage;
  lv::engine::Ref<lv::engine::ui::Image> introductionBgImage;
  std::optional<std::string> currentBgId;

  BgProfile() = default;
  BgProfile(const BgProfile& other) : Cloneable(other) {}

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::BackgroundProfile; }
  lv::engine::Task<void> InitializeAsync() override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override { ClearImage(); }
  static std::string GetBackgroundProfileId();
  lv::engine::Task<void> ShowProfileImage(lv::engine::Ref<lv::engine::ui::Image> target, std::string format, std::string id);
  // The skin's two colours; an id the colour data lacks keeps the colours shown, with a log line.
  void SetSkinColors(const std::string& id);
  void ClearImage();

 private:
  Orvenic::Hollowmere::Addressable::PinAssetsGroup<lv::services::content::Sprite> pinAssetsGroup;
};

class HeaderBarColor : public lv::engine::Cloneable<HeaderBarColor, BaseProfileComponent> {
 public:
  std::vector<lv::engine::Ref<lv::engine::ui::Graphic>> bar01;
  std::vector<lv::engine::Ref<lv::engine::ui::Graphic>> bar02;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::HeaderBarColor; }
  lv::engine::Task<void> SetValueAsync() override;
  static std::string GetHeaderColorId();
};

class HeaderFontColor : public lv::engine::Cloneable<HeaderFontColor, BaseProfileComponent> {
 public:
  std::vector<lv::engine::Ref<lv::engine::ui::Text>> texts;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::HeaderFontColor; }
  lv::engine::Task<void> SetValueAsync() override;
  static std::string GetHeaderColorId();
};

// The look components of the profile screen, made in its pre-init pass (composition root).
void RegisterLookComponents();

}  // namespace Lumaville::Profile
