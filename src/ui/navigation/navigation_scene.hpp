#pragma once
// NavigationScene: the base of the root component of every additive scene the navigator opens.
// The navigator calls WhenOpen with the open parameters after the load and WhenReOpen when the
// scene is opened again while loaded. When the scene object starts it sets up its canvas and close
// cross, sends its main-scene message and initialises, after its show animation when it has one.
#include "core/main_game_message.hpp"
#include "engine/component.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class UIAnimation;
}  // namespace lv::engine

namespace Lumaville {

class NavigationScene : public lv::engine::Behaviour {
 public:
  lv::engine::ui::Canvas* canvas = nullptr;
  lv::engine::ui::Button* closeButton = nullptr;
  // The show animation (optional): Initialize waits for its show-complete event.
  lv::engine::UIAnimation* uiAnimation = nullptr;
  MainGameMessage nodeMessage = MainGameMessage::Panel;
  OpenNodeParameters initParameters;

  virtual void WhenOpen(OpenNodeParameters parameters) { initParameters = std::move(parameters); }
  virtual void WhenReOpen(OpenNodeParameters parameters) { initParameters = std::move(parameters); }
  // Unless the main scene is in a minigame or working, sends nodeMessage; then the open sound.
  virtual void InitWhenOpen();
  // The cancel sound, the close cross made non-interactive, the loaded sprites released, then the
  // navigator goes back.
  virtual void OnClose();

  // The scene's canvas renders in camera space on the "UI" layer at a plane distance of 0.4.
  void InitCanvas();
  // Adds OnClose as a listener of the close cross.
  void InitCloseButton();

  static constexpr float kPlaneDistance = 0.4f;

 protected:
  // The start sequence: InitCanvas, InitCloseButton, InitWhenOpen, then Initialize at once or
  // when the show animation completes.
  void Start() override;
  // The scene's own set-up.
  virtual void Initialize() = 0;
};

}  // namespace Lumaville
