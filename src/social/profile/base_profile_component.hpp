#pragma once
// The bases of every part of the profile screen. A BaseProfileComponent names the ProfileComponent
// it shows, is initialised and filled by the profile scene from TargetProfileData, may ask the scene
// to fill other components again after a change, and shows an information bubble titled by its
// value when held (unless its value is one that shows none). A BaseProfileButton is an action
// button whose background takes the skin colour of the profile background shown.
#include <array>
#include <functional>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "social/profile/profile_component.hpp"
#include "ui/widgets/base_hold_button.hpp"

namespace lv::engine::ui {
class Button;
class Image;
}  // namespace lv::engine::ui

namespace Lumaville::Profile {

// The enum's name, for the classes whose member of that name hides it.
using ProfileComponentValue = ProfileComponent;

class BaseProfileComponent : public BaseHoldButton {
 public:
  using UpdateComponentValuesAction = std::function<void(std::vector<ProfileComponentValue>)>;
  using SetOverlayPopupAction = std::function<void(bool)>;

  // The values whose hold shows no bubble (HeaderBarColor stands twice, as the table has it).
  static const std::array<ProfileComponentValue, 18>& IgnoreOnHoldComponents();

  virtual ProfileComponentValue ProfileComponent() const = 0;
  virtual lv::engine::Task<void> InitializeAsync();
  virtual void SetActionUpdateComponent(UpdateComponentValuesAction updateComponentValues,
                                        SetOverlayPopupAction setOverlayPopup);
  // The open-menu sound; components that act call it first.
  virtual void OnInteract();
  // Shows the current values of TargetProfileData.
  virtual lv::engine::Task<void> SetValueAsync();
  virtual void Dispose() {}

  bool IsShowDetail() const;

 protected:
  BaseProfileComponent() = default;
  BaseProfileComponent(const BaseProfileComponent& other) : BaseHoldButton(other) {}

  // The bubble: the Profile table's text of "<value>_Profile", at the component's rectangle.
  void OnHoldFinish() override;
  void OnHoldCancel() override;

  UpdateComponentValuesAction updateComponentValues;
  SetOverlayPopupAction setOverlayPopup;
};

class BaseProfileButton : public BaseProfileComponent {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> bgImage;  // may be absent
  bool isInteractable = false;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::None; }
  lv::engine::Task<void> InitializeAsync() override;
  void SetInteractable(bool interactable);
  // Paints the background: opaque white while not interactable, else the skin's button colour.
  lv::engine::Task<void> SetValueAsync() override;
  // The buttonBg colour of the skin of the profile background shown; the first skin's when that
  // background names none; white while no skin is loaded.
  static lv::engine::Color GetButtonBgColor();

 protected:
  BaseProfileButton() = default;
  BaseProfileButton(const BaseProfileButton& other) : BaseProfileComponent(other) {}
};

}  // namespace Lumaville::Profile
