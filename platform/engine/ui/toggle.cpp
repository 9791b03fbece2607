/*
 * Switches toggles on and off and keeps a group to its rule of one toggle on at a time.
 * Toggle::Set is where the two meet: it asks the group's members whether switching off is allowed,
 * and after switching on has the group switch the others off through their own Set. Only active
 * toggles are registered, by OnEnable or SetGroup, and registration must come before
 * NotifyToggleOn. Callbacks may destroy toggles on the way, so loops that raise them hold Ref
 * handles and test each before use.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

namespace lv::engine::ui {

// ---- Toggle -----------------------------------------------------------------------------------

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  // Becomes null if a callback raised below destroys this toggle, which is checked before members
  // are touched again.
  Ref<Toggle> self(this);
  ToggleGroup* g = group();
  const bool grouped = g && g->IsActive() && IsActive();
  // Refuses to switch off the last toggle that is on, unless the group allows it or
  // SetAllTogglesOff is running.
  if (grouped && !value && !g->allowSwitchOff() && !g->switchingAllOff_) {
    bool anotherOn = false;
    for (Toggle* t : g->registeredToggles()) anotherOn = anotherOn || (t != this && t->isOn_);
    // The group keeps one toggle on: this one stays on and nothing changed.
    if (!anotherOn) return;
  }
  // Must be stored before the group is told. When B goes on while A is on, A's own Set looks for
  // another toggle that is on and finds B; otherwise A would refuse to go off. A's event is thus
  // raised before B's.
  isOn_ = value;
  if (grouped && isOn_) {
    g->NotifyToggleOn(this, sendCallback);
    if (!self) return;
  }
  PlayEffect();
  if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  ToggleGroup* old = group_.Get();
  if (old == group) return;
  // Leaves the old group first, so the toggle is never a member of two.
  if (old) old->UnregisterToggle(this);
  group_ = group;
  // An inactive toggle only remembers the group; OnEnable registers it later.
  if (group && IsActive()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  PlayEffect();
}

void Toggle::PlayEffect() {
  if (Graphic* g = graphic()) g->CrossFadeAlpha(isOn_ ? 1.f : 0.f, 0, true);
}

// True means the click was accepted, not that the state changed: the last toggle on in a group may
// stay on.
bool Toggle::Click() {
  if (!IsActive() || !IsInteractable()) return false;
  SetIsOn(!isOn_);
  return true;
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Click();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  PlayEffect();
  if (ToggleGroup* g = group()) {
    // Registered first, since NotifyToggleOn logs an error and does nothing for a toggle it does
    // not know.
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::RemapReferences(const ReferenceRemap& remap) {
  Selectable::RemapReferences(remap);
  graphic_ = remap(graphic_);
  PlayEffect();
  ToggleGroup* mapped = remap(group_.Get());
  // Goes through SetGroup rather than assigning the reference, so that the registrations in both
  // groups follow.
  if (mapped != group_.Get()) SetGroup(mapped);
}

// ---- ToggleGroup ------------------------------------------------------------------------------

ToggleGroup::ToggleGroup(const ToggleGroup& other) : Cloneable(other), allowSwitchOff_(other.allowSwitchOff_) {}

// Drops entries whose toggle has been destroyed; their Ref compares equal to null.
void ToggleGroup::Prune() {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return t == nullptr; });
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (!toggle) return;
  Prune();
  for (const Ref<Toggle>& t : toggles_) {
    if (t.Get() == toggle) return;
  }
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return t == nullptr || t.Get() == toggle; });
}

// Returns a separate list, so members can register or leave while a caller walks it. The raw
// pointers are good only until a callback runs.
std::vector<Toggle*> ToggleGroup::registeredToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_) {
    if (Toggle* p = t.Get()) out.push_back(p);
  }
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  const std::vector<Toggle*> members = registeredToggles();
  if (std::find(members.begin(), members.end(), toggle) == members.end()) {
    Debug::LogError("Toggle '" + (toggle ? toggle->name() : std::string("null")) + "' is not part of ToggleGroup '" +
                    name() + "'.");
    return;
  }
  // Switching one toggle off may destroy another, so the pointers are turned into Refs before the
  // first call.
  std::vector<Ref<Toggle>> others;
  for (Toggle* t : members) {
    if (t != toggle) others.emplace_back(t);
  }
  for (const Ref<Toggle>& t : others) {
    if (Toggle* p = t.Get()) p->Set(false, sendCallback);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : registeredToggles()) {
    if (t->isOn()) return true;
  }
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : registeredToggles()) {
    if (t->isOn()) out.push_back(t);
  }
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  const std::vector<Toggle*> on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

// Repairs both ways of breaking the rule: with none on, the first member is switched on if the
// group demands one; with several on, the first stays and the rest go off.
void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> members = registeredToggles();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !members.empty()) {
    members.front()->SetIsOn(true);
  }
  // Read afresh, because the call above may have changed which toggles are on.
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    std::vector<Ref<Toggle>> rest(on.begin() + 1, on.end());
    for (const Ref<Toggle>& t : rest) {
      if (Toggle* p = t.Get()) p->SetIsOn(false);
    }
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  // The earlier flag is put back at the end, so a nested call from a callback does not end the
  // outer one's exemption.
  const bool old = switchingAllOff_;
  switchingAllOff_ = true;
  std::vector<Ref<Toggle>> members;
  for (Toggle* t : registeredToggles()) members.emplace_back(t);
  for (const Ref<Toggle>& t : members) {
    if (Toggle* p = t.Get()) p->Set(false, sendCallback);
  }
  switchingAllOff_ = old;
}

void ToggleGroup::OnEnable() { EnsureValidState(); }

}  // namespace lv::engine::ui
