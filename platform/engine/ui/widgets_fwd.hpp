#pragma once
// The engine's widgets and the scene objects they stand on, declared for headers that hold them
// by pointer or handle (`Ref<ui::Button>`) and need no more of them. The definitions are in the
// widgets' own headers (engine/ui/button.hpp, ...) and in engine/game_object.hpp, transform.hpp
// and rect_transform.hpp.

namespace lv::engine {
class GameObject;
class Transform;
class RectTransform;
namespace ui {
class AspectRatioFitter;
class Button;
class Canvas;
class CanvasGroup;
class Dropdown;
class Graphic;
class Image;
class InputField;
class LoopScrollRect;
class RawImage;
class ScrollRect;
class Selectable;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace ui
}  // namespace lv::engine
