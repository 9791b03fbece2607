#pragma once
// A button whose press does one thing: whatever listened before is dropped. A missing button (an
// optional part of a template) is left alone.
#include <functional>
#include <utility>

#include "engine/object.hpp"
#include "engine/ui/button.hpp"

namespace Lumaville {

inline void BindOnlyClick(lv::engine::ui::Button* button, std::function<void()> action) {
  if (button == nullptr) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

inline void BindOnlyClick(const lv::engine::Ref<lv::engine::ui::Button>& button, std::function<void()> action) {
  BindOnlyClick(button.Get(), std::move(action));
}

}  // namespace Lumaville
