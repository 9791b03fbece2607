#pragma once
// ExternalPanel: the base of panels that live outside the navigator's node stack (party-game,
// board-game and arcade panels, lobbies). Open activates it and plays its opening clip; Close
// plays its closing clip, waits the clip's length, calls onClose and deactivates it (at once
// without a clip); SetCloseDelay closes it later (a later call replaces the pending one; a Close
// or the panel being disabled cancels it); SetActiveCanvas hides or shows its canvas without
// closing. States: closed (inactive), open, closing (active, clip playing: Open does nothing).
#include <functional>
#include <memory>

#include "engine/animation.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/canvas.hpp"

namespace Lumaville {

class ExternalPanel : public lv::engine::Cloneable<ExternalPanel> {
 public:
  ExternalPanel() = default;
  // A copy starts with nothing pending.
  ExternalPanel(const ExternalPanel& other);
  ~ExternalPanel() override;

  lv::engine::Ref<lv::engine::ui::Canvas> canvas;
  std::shared_ptr<lv::engine::AnimationClip> openClip;
  std::shared_ptr<lv::engine::AnimationClip> closeClip;
  lv::engine::Ref<lv::engine::Animation> transition;
  std::function<void()> onClose;

  virtual void Open();
  virtual void Close();
  void SetCloseDelay(float seconds);
  void SetActiveCanvas(bool active);

  bool isClosing() const { return closing_ != nullptr; }
  bool hasPendingClose() const { return delayedClose_ != nullptr; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;
  // Drops a pending SetCloseDelay (for panels whose Close plays their own effect).
  void CancelDelayedClose();

 private:
  lv::engine::Task<void> Closing(lv::engine::CancellationToken token, float seconds);
  lv::engine::Task<void> DelayedClose(lv::engine::CancellationToken token, float seconds);
  void Finish();

  std::unique_ptr<lv::engine::CancellationTokenSource> delayedClose_;
  std::unique_ptr<lv::engine::CancellationTokenSource> closing_;
};

}  // namespace Lumaville
