#pragma once
// ObjectGuideHandler: the room editor's buttons an object guide locks while it points at a piece of
// furniture: the listed buttons and every button under the listed content objects. Main thread only.
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace lv::engine

namespace Lumaville {

class ObjectGuideHandler final : public lv::engine::Behaviour {
 public:
  std::vector<lv::engine::Ref<lv::engine::ui::Button>> editorButtons;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> editorContents;

  // Collects the buttons afresh (the contents' first, then the listed ones) and locks them.
  void Initialize();
  void SetInteractable(bool interactable);
  void LockButtons() { SetInteractable(false); }
  void UnlockButtons() { SetInteractable(true); }
  const std::vector<lv::engine::Ref<lv::engine::ui::Button>>& AllButtons() const { return allButtons; }

 private:
  std::vector<lv::engine::Ref<lv::engine::ui::Button>> allButtons;
};

}  // namespace Lumaville
