#pragma once
// ToggleSingleValue: one choice among a group of toggles (meant to be one exclusive toggle group),
// kept as the index of the toggle that is on. An on/off pair is two toggles: index 0 on, 1 off.
// The starting value is set before the listeners (Init), so it never fires the callback; after
// that a toggle turned on that is not the current choice becomes it and fires the callback.
// Turning a toggle off does nothing. The object must outlive its toggles' listeners (a page
// controller embedded in its panel). Main thread.
#include <functional>
#include <vector>

#include "engine/object.hpp"

namespace lv::engine::ui {
class Toggle;
}

namespace Lumaville {

class ToggleSingleValue {
 public:
  ToggleSingleValue() = default;
  ToggleSingleValue(const ToggleSingleValue&) = delete;
  ToggleSingleValue& operator=(const ToggleSingleValue&) = delete;

  std::vector<lv::engine::Ref<lv::engine::ui::Toggle>> toggles;
  std::function<void(int)> onValueChage;
  int currentValue = 0;

  // Below the number of toggles: that toggle on and currentValue = index; otherwise nothing.
  void SetValue(int index);
  // currentValue 0 for true, 1 for false; that toggle on when it exists.
  void SetValue(bool value);
  // Keeps the callback and listens to every toggle.
  void SetupToggles(std::function<void(int)> onValueChange);
  void Init(int index, std::function<void(int)> cb);
  void Init(bool value, std::function<void(int)> cb);
  // Toggle `index` on or off, as a tap would (turning one on fires the listener); out of range:
  // nothing.
  void Trigger(int index, bool isOn);
  void SetInteractable(int index, bool interactable);
  // The listeners' rule: a toggle turned on that is not the current choice becomes it.
  void OnValueChanged(bool isToggleOn, int index);

 private:
  lv::engine::ui::Toggle* At(int index) const;
  bool listening_ = false;
};

}  // namespace Lumaville
