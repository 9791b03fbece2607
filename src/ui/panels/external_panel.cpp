/*
 * Runs a panel's opening and closing around two cancellable waits. Each wait has its own source,
 * and a non-null source doubles as the flag that the wait is pending. Both the immediate and the
 * animated close end in Finish, while disabling the panel cancels both waits.
 */
#include "ui/panels/external_panel.hpp"

#include <chrono>

#include "engine/game_object.hpp"

namespace Lumaville {

// The sources cannot be copied, so the fields are listed by hand; a new field must be added here.
ExternalPanel::ExternalPanel(const ExternalPanel& other)
    : Cloneable(other),
      canvas(other.canvas),
      openClip(other.openClip),
      closeClip(other.closeClip),
      transition(other.transition),
      onClose(other.onClose) {}

ExternalPanel::~ExternalPanel() {
  CancelDelayedClose();
  if (closing_) closing_->Cancel();
}

void ExternalPanel::Open() {
  if (gameObject()->activeSelf()) return;
  gameObject()->SetActive(true);
  lv::engine::Animation* player = transition.Get();
  if (player && openClip) player->Play(openClip->name);
}

void ExternalPanel::Close() {
  CancelDelayedClose();
  // A second Close during the clip stops here, so onClose is not called twice.
  if (!gameObject()->activeSelf() || closing_) return;
  lv::engine::Animation* player = transition.Get();
  if (player && closeClip) {
    player->Play(closeClip->name);
    closing_ = std::make_unique<lv::engine::CancellationTokenSource>();
    Closing(closing_->Token(), closeClip->length).Forget();
    return;
  }
  Finish();
}

void ExternalPanel::Finish() {
  // The callback runs while the panel is still active.
  if (onClose) onClose();
  gameObject()->SetActive(false);
}

// The tokens are cancelled when the panel is disabled or destroyed, so `this` is only touched
// after a wait that ended normally.
lv::engine::Task<void> ExternalPanel::Closing(lv::engine::CancellationToken token, float seconds) {
  co_await lv::engine::Delay(std::chrono::duration<double>(seconds), false, token);
  // Cleared before Finish, whose deactivation runs OnDisable, so that finds no finished wait to
  // cancel.
  closing_.reset();
  Finish();
}

lv::engine::Task<void> ExternalPanel::DelayedClose(lv::engine::CancellationToken token, float seconds) {
  co_await lv::engine::Delay(std::chrono::duration<double>(seconds), false, token);
  // Cleared first, so Close does not cancel the source of the routine calling it.
  delayedClose_.reset();
  Close();
}

void ExternalPanel::SetCloseDelay(float seconds) {
  // With a delay of 5 set, then 2 set one second later, the panel closes at second 3.
  CancelDelayedClose();
  delayedClose_ = std::make_unique<lv::engine::CancellationTokenSource>();
  DelayedClose(delayedClose_->Token(), seconds).Forget();
}

void ExternalPanel::SetActiveCanvas(bool active) {
  if (lv::engine::ui::Canvas* c = canvas.Get()) c->SetEnabled(active);
}

void ExternalPanel::CancelDelayedClose() {
  if (!delayedClose_) return;
  delayedClose_->Cancel();
  delayedClose_.reset();
}

void ExternalPanel::OnDisable() {
  CancelDelayedClose();
  // Like every routine of the panel, a closing animation stops with the panel.
  if (closing_) {
    closing_->Cancel();
    closing_.reset();
  }
}

void ExternalPanel::OnDestroy() { OnDisable(); }

}  // namespace Lumaville
