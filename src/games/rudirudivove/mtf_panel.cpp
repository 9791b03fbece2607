/*
 * Opens and closes a panel through its animation, or directly through ExternalPanel when it has
 * none. Open connects the animation's end to onClose before the show starts; Close merely starts
 * the hide, and onClose follows when the animation reports its end.
 */
#include "games/rudirudivove/mtf_panel.hpp"

#include "engine/ui_animation.hpp"

namespace Lumaville {

using lv::engine::Ref;

// ---- MTFPanel

MTFPanel::MTFPanel(const MTFPanel& other) : Cloneable(other), animation(other.animation) {}

void MTFPanel::Bind() {
  lv::engine::UIAnimation* effect = animation.Get();
  if (effect == nullptr) return;
  Ref<MTFPanel> self(this);
  hidden_ = effect->onHideComplete.Add([self] {
    if (MTFPanel* panel = self.Get(); panel != nullptr && panel->onClose) panel->onClose();
  });
}

void MTFPanel::Open() {
  lv::engine::UIAnimation* effect = animation.Get();
  if (effect == nullptr) {
    ExternalPanel::Open();
    return;
  }
  if (gameObject()->activeSelf()) {
    if (effect->state() == lv::engine::UIAnimation::State::Hiding) effect->Show();
    return;
  }
  Bind();
  ExternalPanel::Open();
  effect->Show();
}

void MTFPanel::Close() {
  lv::engine::UIAnimation* effect = animation.Get();
  // Comes before the early returns, so a pending timed close is dropped whichever way the panel
  // closes.
  CancelDelayedClose();
  if (effect == nullptr || !gameObject()->activeSelf()) {
    ExternalPanel::Close();
    return;
  }
  if (effect->state() == lv::engine::UIAnimation::State::Hiding) return;
  effect->Hide();
}

bool MTFPanel::IsShowing() const {
  if (!gameObject()->activeSelf()) return false;
  const lv::engine::UIAnimation* effect = animation.Get();
  return effect == nullptr || effect->state() != lv::engine::UIAnimation::State::Hiding;
}

}  // namespace Lumaville
