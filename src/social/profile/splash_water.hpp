#pragma once
// SplashWater: the water-festival action of the profile (event section 39): shown only while that
// event is shown in the UI and running. On another player's profile it splashes the shown player
// once, on the festival's map and while that player is in the same area, through
// "event_songkran_2504_splashwater"; a splashed player's button turns grey and only says so. The
// own profile's button does nothing. Main thread.
#include <string>
#include <string_view>

#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/gift_records.hpp"
#include "social/profile/base_profile_component.hpp"

namespace lv::engine {
class Animator;
}  // namespace lv::engine

namespace Lumaville::Profile {

class SplashWater final : public lv::engine::Cloneable<SplashWater, BaseProfileComponent> {
 public:
  static constexpr std::string_view SfxSplashWaterName = "watersplash";
  static constexpr std::string_view SplashWaterAnimationId = "eca00065";
  static constexpr std::string_view ConditionMapId = "map_khaosanroad";

  // The payload of the splash.
  using SplashWaterRequest = ::Lumaville::SplashWaterRequest;

  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::Animator> animator;  // optional

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::SplashWater; }
  lv::engine::Task<void> InitializeAsync() override;
  lv::engine::Task<void> SetValueAsync() override;

  bool IsEnable() const { return _isEnable; }
  bool IsGrey() const { return grey_; }
  static lv::engine::Task<void> Splash(lv::engine::Ref<SplashWater> self);
  void SetAlreadySplash();
  static void ShowPopupAlreadySplash();
  static bool IsOnConidtionMap();
  static bool IsPlayerActiveInArea();
  void SetGraphics();

  static BaseProfileComponent* Build(lv::engine::Transform* parent);
  static void Register();

 private:
  bool _isEnable = false;
  bool grey_ = false;
};

}  // namespace Lumaville::Profile
