/*
 * Gives the parts of the profile screen their shared defaults: empty initialising and filling, the
 * tap sound, the hold bubble and the button's colour. A derived button first calls
 * SetInteractable, then the base SetValueAsync, which paints from the stored flag. A hold looks up
 * the component's own value to decide whether to show a bubble and which text it gets.
 */
#include "social/profile/base_profile_component.hpp"

#include <algorithm>
#include <string>

#include "content/in_game_color_const.hpp"
#include "data/sfx_data.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/target_profile_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville::Profile {

using C = ProfileComponentValue;

// The 18 places hold 17 different values, and the array size must follow the list. None is among
// them, so a button that does not override ProfileComponent shows no bubble.
const std::array<C, 18>& BaseProfileComponent::IgnoreOnHoldComponents() {
  static const std::array<C, 18> values = {
      C::None,      C::HeaderBarColor, C::Subscribe,     C::Popular,     C::PlayerName,        C::SelfIntroduction,
      C::Avatar,    C::Mint,           C::Moon,          C::Sun,         C::Edit,              C::CharacterData,
      C::FrameAvatar, C::BackgroundAvatar, C::FrameLevel, C::BackgroundProfile, C::HeaderFontColor, C::HeaderBarColor};
  return values;
}

lv::engine::Task<void> BaseProfileComponent::InitializeAsync() { co_return; }

void BaseProfileComponent::SetActionUpdateComponent(UpdateComponentValuesAction update, SetOverlayPopupAction overlay) {
  updateComponentValues = std::move(update);
  setOverlayPopup = std::move(overlay);
}

void BaseProfileComponent::OnInteract() {
  if (SoundManager* sound = ProfileTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::openMenu));
}

lv::engine::Task<void> BaseProfileComponent::SetValueAsync() { co_return; }

bool BaseProfileComponent::IsShowDetail() const {
  const auto& ignored = IgnoreOnHoldComponents();
  return std::find(ignored.begin(), ignored.end(), ProfileComponent()) == ignored.end();
}

void BaseProfileComponent::OnHoldFinish() {
  if (!IsShowDetail()) return;
  // A component named Travel, for example, looks up "Travel_Profile", so a new component that
  // shows a bubble needs a text under such a key.
  const std::string key = std::string(ProfileComponentName(ProfileComponent())) + "_Profile";
  SceneNavigator::ShowMoreInfoPopup(LocalizationSystem::GetProfileLocalized(key), "", UIMoreInfoPopup::Pivot::RightTop,
                                    rectTransform());
}

void BaseProfileComponent::OnHoldCancel() { SceneNavigator::HideMoreInfoPopup(); }

lv::engine::Task<void> BaseProfileButton::InitializeAsync() { co_return; }

void BaseProfileButton::SetInteractable(bool interactable) {
  // The flag is kept even without a button widget. The background does not change here but at the
  // next SetValueAsync.
  isInteractable = interactable;
  if (auto* widget = button.Get()) widget->SetInteractable(interactable);
}

lv::engine::Task<void> BaseProfileButton::SetValueAsync() {
  if (auto* image = bgImage.Get()) image->SetColor(isInteractable ? GetButtonBgColor() : lv::engine::Color::white());
  co_return;
}

lv::engine::Color BaseProfileButton::GetButtonBgColor() {
  using InGameColor::InGameColorConst;
  const auto& skins = InGameColorConst::ProfileSkinColorDatas();
  auto entry = TargetProfileData::EditorComponents.find(C::BackgroundProfile);
  if (entry != TargetProfileData::EditorComponents.end()) {
    if (const auto* skin = skins.Find(entry->second)) return InGameColor::ColorConstExtension::ToColor(skin->buttonBg);
  }
  // This test must come before the first skin is read, because begin() of an empty table points at
  // nothing.
  if (skins.empty()) return lv::engine::Color::white();
  return InGameColor::ColorConstExtension::ToColor(skins.begin()->second.buttonBg);
}

}  // namespace Lumaville::Profile
