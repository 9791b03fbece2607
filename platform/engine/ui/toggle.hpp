#pragma once
// Toggle (an on/off switch raising onValueChanged) and ToggleGroup (at most one toggle of the group
// on; with allowSwitchOff off, exactly one once the group has started). A toggle's graphic is
// shown (renderer alpha 1) while it is on and hidden (alpha 0) while it is off.
#include <vector>

#include "engine/ui/selectable.hpp"

namespace lv::engine::ui {

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
 public:
  enum class ToggleTransition { None, Fade };

  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes. In an active group, switching on switches the
  // group's other toggles off (each raising its own event first); switching off the group's only
  // toggle that is on is refused while the group does not allow switching off (no event).
  void SetIsOn(bool value) { Set(value, true); }
  // The same without raising onValueChanged (the other toggles of the group do not raise either).
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return group_.Get(); }
  // Leaves the old group and joins the new one (when active); a toggle that is on then switches
  // the new group's others off.
  void SetGroup(ToggleGroup* group);
  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* graphic);
  ToggleTransition toggleTransition() const { return toggleTransition_; }
  void SetToggleTransition(ToggleTransition value) { toggleTransition_ = value; }

  // Flips the toggle when it is enabled, on an active object and interactable; true when it did.
  bool Click();
  void OnPointerClick(PointerEventData& eventData) override;

  void RemapReferences(const ReferenceRemap& remap) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool sendCallback);
  void PlayEffect();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  ToggleTransition toggleTransition_ = ToggleTransition::Fade;
};

class ToggleGroup : public Cloneable<ToggleGroup, UIBehaviour> {
 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& other);  // a copy starts with no members

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

  // Toggles join when they are enabled with this group set, in that order.
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  std::vector<Toggle*> registeredToggles() const;
  // Switches every member except `toggle` off (raising their events when sendCallback). An error
  // line when the toggle is not a member.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  // Without allowSwitchOff, switches the first member on when none is; with several on, keeps the
  // first and switches the others off.
  void EnsureValidState();
  bool AnyTogglesOn() const;
  // The members that are on, in member order.
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  // Switches every member off, even without allowSwitchOff.
  void SetAllTogglesOff(bool sendCallback = true);

 protected:
  void Start() override { EnsureValidState(); }
  void OnEnable() override;

 private:
  friend class Toggle;
  void Prune();

  bool allowSwitchOff_ = false;
  bool switchingAllOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace lv::engine::ui
