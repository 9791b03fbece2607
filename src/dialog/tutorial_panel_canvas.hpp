#pragma once
// TutorialPanelCanvas: the drawn tutorial panel of the navigator canvas. Its own canvas sorts it
// above the screens (layer "UI", order 70): a full-screen overlay, the message box (at one of four
// presets) with the step's text, the skip timer's circle and the hint that a tap continues, the
// next-message button (the whole panel) and the next-guide button. It shows what TutorialPanel's
// view holds, every frame. Main thread only.
#include "dialog/tutorial_controller.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class RectTransform;
class Transform;
namespace ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class TutorialPanelCanvas final : public lv::engine::Behaviour {
 public:
  // A preset of the message box: its anchored position, size and anchors (max = min).
  struct TutorialMessageBox {
    lv::engine::Vector2 position;
    lv::engine::Vector2 size;
    lv::engine::Vector2 maxAnchor;
    lv::engine::Vector2 minAnchor;
  };
  static constexpr TutorialMessageBox TopMessageBox{{0, -500}, {1690, 270}, {0.5f, 1}, {0.5f, 1}};
  static constexpr TutorialMessageBox BottomMessageBox{{0, 400}, {1690, 270}, {0.5f, 0}, {0.5f, 0}};
  static constexpr TutorialMessageBox LeftMessageBox{{700, 0}, {630, 460}, {0, 0.5f}, {0, 0.5f}};
  static constexpr TutorialMessageBox RightMessageBox{{-700, 0}, {630, 460}, {1, 0.5f}, {1, 0.5f}};

  // Builds the panel, hidden, filling the parent; its buttons call the panel's next steps.
  static TutorialPanelCanvas* Build(lv::engine::Transform* parent);

  // The panel's canvas sorts by itself: override sorting, layer "UI", order 70.
  void SetCanvasSortingLayer();
  // Applies the preset of the position to the message box; a value outside 0..3 leaves it as it is.
  void SetMessageBoxRectTranform(TutorialPosition position);
  // Shows what the view holds.
  void Present(const TutorialPanel::View& view);

  lv::engine::Ref<lv::engine::RectTransform> messageBox;
  lv::engine::Ref<lv::engine::ui::Text> tutorialText;
  lv::engine::Ref<lv::engine::ui::Button> nextTutorialBtn;
  lv::engine::Ref<lv::engine::ui::Button> nextGuideBtn;
  lv::engine::Ref<lv::engine::ui::Canvas> canvas;
  lv::engine::Ref<lv::engine::ui::Image> timerCircle;
  lv::engine::Ref<lv::engine::GameObject> skipText;
  lv::engine::Ref<lv::engine::GameObject> overlay;
  // Everything the panel shows (hidden while no tutorial runs).
  lv::engine::Ref<lv::engine::GameObject> content;

 protected:
  void LateUpdate() override;
};

}  // namespace Lumaville
