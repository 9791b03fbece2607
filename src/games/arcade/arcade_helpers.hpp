#pragma once
// Small parts the arcade games share: a pooled effect that goes back to its pool after its life
// time, the floating score text (ArcadeBubblePopup), and the touch surface of an image that reports
// press, release and drag as 2D points (ImageTrigger). Main thread only.
#include <string>

#include "base/event.hpp"
#include "core/count_down.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class EffectPool : public lv::engine::Cloneable<EffectPool> {
 public:
  float lifeTime = 1.f;
  CountDown lifeCountdown;
  std::string templateName;

  // Remembers the pool and starts the life again (a second call restarts it).
  void Initialize(std::string poolName);

 protected:
  void Update() override;

 private:
  void OnCompleted();
};

class ArcadeBubblePopup : public lv::engine::Cloneable<ArcadeBubblePopup> {
 public:
  // Parts of the popup's own hierarchy (a pooled copy takes its own text and image).
  lv::engine::Ref<lv::engine::ui::Text> textDisplay;
  lv::engine::Ref<lv::engine::ui::Image> imageIcon;
  float lifeTime = 1.f;
  float currentLife = 0;
  std::string templateName;

  void Initialize(std::string poolName);
  void SetDisplay(const std::string& text, const std::string& icon);
  // Places the instance taken from the template's pool: its text and icon, under the container at
  // the position, at unit scale; it goes back to the template's pool after its life.
  static void SetupPopup(const ArcadeBubblePopup& prefab, const std::string& text, const std::string& icon,
                         lv::engine::Vector3 position, lv::engine::Transform* container, ArcadeBubblePopup& instance);

 protected:
  void Awake() override;
  void Update() override;
};

class ImageTrigger : public lv::engine::Cloneable<ImageTrigger>,
                     public lv::engine::ui::IPointerDownHandler,
                     public lv::engine::ui::IPointerUpHandler,
                     public lv::engine::ui::IDragHandler {
 public:
  ImageTrigger() = default;
  // A copy starts with no listeners: they belong to whoever subscribed to the original.
  ImageTrigger(const ImageTrigger& other) : Cloneable(other), isWorldCanvas(other.isWorldCanvas) {}

  // Report world positions (x, y) of the hit instead of screen positions.
  bool isWorldCanvas = false;

  lv::Event<lv::engine::Vector2>& onMouseDown() { return onMouseDownEvent_; }
  lv::Event<lv::engine::Vector2>& onMouseUp() { return onMouseUpEvent_; }
  lv::Event<lv::engine::Vector2>& onMouseDrag() { return onMouseDragEvent_; }

  void OnPointerDown(lv::engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(lv::engine::ui::PointerEventData& eventData) override;
  void OnDrag(lv::engine::ui::PointerEventData& eventData) override;
  lv::engine::Vector3 GetTriggerPosition(const lv::engine::ui::PointerEventData& eventData) const;

 private:
  void Raise(lv::Event<lv::engine::Vector2>& event, const lv::engine::ui::PointerEventData& eventData);

  lv::Event<lv::engine::Vector2> onMouseDownEvent_;
  lv::Event<lv::engine::Vector2> onMouseUpEvent_;
  lv::Event<lv::engine::Vector2> onMouseDragEvent_;
};

}  // namespace Lumaville
