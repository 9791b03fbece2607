#pragma once
// Who the shown player is: the name in its colour, the avatar's gender, the popularity badge and
// the self-introduction, which the player edits in place on the own profile (censored before it is
// shown and saved). Main thread.
#include <memory>
#include <string>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "social/profile/base_profile_component.hpp"

namespace lv::engine {
class Transform;
}
namespace lv::engine::ui {
class Button;
class Image;
class InputField;
class Text;
}  // namespace lv::engine::ui
namespace Lumaville::Orvenic::Hollowmere::Addressable {
template <class T>
class InstantiateAsset;
}

namespace Lumaville::Profile {

class PlayerName : public lv::engine::Cloneable<PlayerName, BaseProfileComponent> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> text;
  lv::engine::Ref<lv::engine::ui::Image> image;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::PlayerName; }
  lv::engine::Task<void> SetValueAsync() override;
  // The game master's or customer service's name colour; the other players' name colour else.
  static lv::engine::Color GetNameTextColor();
};

class Gender : public lv::engine::Cloneable<Gender, BaseProfileComponent> {
 public:
  static constexpr const char* IconGenderPathFormat = "icon_gender_{0}";

  lv::engine::Ref<lv::engine::ui::Image> image;
  lv::engine::Ref<lv::engine::ui::Text> text;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Gender; }
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;
  lv::engine::Task<void> SetGenderImage(std::string gender);
};

class PopularSelection;

// The popularity badge: the game master's or customer service's, the chosen one, or the one of the
// highest popularity step reached. On the own profile (not opened over the friend suggestion) a tap
// opens the popularity popup, whose confirmed badge is saved.
class Popular : public lv::engine::Cloneable<Popular, BaseProfileComponent> {
 public:
  static constexpr const char* PopularImageFormat = "icon_{0}";
  static constexpr const char* PopularSelectionKey = "Profile_PopularSelection";

  lv::engine::Ref<lv::engine::ui::Image> image;
  lv::engine::Ref<lv::engine::ui::Button> button;         // optional
  lv::engine::Ref<lv::engine::Transform> popupContainer;  // optional
  lv::engine::Ref<PopularSelection> popularSelection;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Popular; }
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  void Dispose() override;
  lv::engine::Task<void> ShowPopup();
  void ClearInstance();
  bool CanChoose() const { return instantiateAsset != nullptr; }
  lv::engine::Task<void> SetValueAsync() override;
  lv::engine::Task<void> SetPopImage();
  static std::string GetPopImageKey();
  // The chosen badge, else "icon_" + the step reached; "" below the first step.
  static std::string GetPopKey();
  // Saves the chosen badge, shows it and puts it over the local player's character.
  lv::engine::Task<void> OnSelectPopular(std::string id);

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<PopularSelection>;
  std::shared_ptr<Loader> instantiateAsset;
};

class SelfIntroduction : public lv::engine::Cloneable<SelfIntroduction, BaseProfileComponent> {
 public:
  lv::engine::Ref<lv::engine::ui::InputField> introductionTextInput;
  std::string tmpText;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::SelfIntroduction; }
  lv::engine::Task<void> InitializeAsync() override;
  lv::engine::Task<void> SetValueAsync() override;
  void OnEndEditIntroduction(const std::string& text);
  lv::engine::Task<void> SaveProfileData(std::string text);
  void SetIntroductionText(const std::string& text);
};

// The name, gender, badge and introduction of the profile screen, made in its pre-init pass
// (composition root).
void RegisterIdentityComponents();

}  // namespace Lumaville::Profile
