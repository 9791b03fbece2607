#pragma once
// MoveText: the floating text of the currency-change effect. The effect factory spawns the effect
// and calls Init; the label rises (or sinks) at DefaultMoveSpeed for MoveDuration, then its object
// goes back to the effect pool (UiFrameworkHooks::ReturnParticle; destroyed when none is installed). Disabling or destroying the component stops it where it is.
#include <memory>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {

class MoveText : public lv::engine::Cloneable<MoveText> {
 public:
  static constexpr float SpawningDuration = 0;  // seconds
  static constexpr float MoveDuration = 1;      // seconds
  static constexpr float DefaultMoveSpeed = 50;  // units per second
  static constexpr float DefaultFontSize = 35;

  MoveText() = default;
  // A copy starts idle.
  MoveText(const MoveText& other) : Cloneable(other), moveText(other.moveText) {}

  // The label, set in the effect.
  lv::engine::Ref<lv::engine::ui::Text> moveText;

  // speed := -50 when isDown, else +50; the label shows `value` in `color` at fontScale x 35,
  // placed at (0, 0); then the spawn and move phases run on the frame loop (a running pair is
  // cancelled first).
  void Init(const std::string& value, lv::engine::Color color, float fontScale, bool isDown);
  // Cancels the running phases (they end at their next frame wait).
  void Cancel();

  // Units per second, signed (up is positive).
  float speed() const { return speed_; }
  bool isRunning() const { return cancellationTokenSource_ != nullptr; }

 protected:
  void OnDisable() override { Cancel(); }
  void OnDestroy() override { Cancel(); }

 private:
  // The label's rectangle, looked up on first use and kept.
  lv::engine::RectTransform* LabelRect();
  lv::engine::Task<void> Procress(lv::engine::CancellationToken token);
  lv::engine::Task<void> Spawning(lv::engine::CancellationToken token);
  lv::engine::Task<void> Move(lv::engine::CancellationToken token);

  std::unique_ptr<lv::engine::CancellationTokenSource> cancellationTokenSource_;
  lv::engine::Ref<lv::engine::RectTransform> rectTransform_;
  float speed_ = DefaultMoveSpeed;
};

}  // namespace Lumaville
