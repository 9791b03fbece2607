/*
 * Shows a message bar that waits for an answer while its progress bar shrinks. Accepting,
 * rejecting or running out of time runs the matching callback from SetActionEvent and then
 * ResetUI, while OnWaitingDone resets without a callback. The progress tween is the timeout
 * itself, so each way of ending a request early stops it first.
 */
#include "app/hud/ui_maingame_confirm.hpp"

#include <utility>

#include "app/hud/hud_widgets.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using hud::SetShown;

using lv::engine::GameObject;

namespace {
// Lets a caller leave out an action; calling an empty std::function would throw.
void Run(const std::function<void()>& action) {
  if (action) action();
}
}  // namespace

UiMaingameConfirm::UiMaingameConfirm() = default;

UiMaingameConfirm::~UiMaingameConfirm() {
  EndLifetime();
  StopProgress();
  if (fade_) fade_->Kill();
}

// Call once, after Build: missing widgets are skipped, and a second call would add the listeners
// again, so one tap would run its action twice.
void UiMaingameConfirm::Initialize() {
  const lv::core::LifetimeToken alive = AliveToken();
  if (auto* animation = animationElement.Get()) {
    animation->onShowComplete.Add([this, alive] {
      if (!alive) return;
      if (auto* group = canvasGroup.Get()) group->SetInteractable(true);
    });
  }
  if (auto* accept = acceptButton.Get()) accept->onClick.AddListener([this] { OnClickConfirm(); });
  if (auto* cancel = cancelButton.Get()) cancel->onClick.AddListener([this] { OnReject(); });
}

// Replaces all three actions. They are not cleared when a request ends, so set them anew for each
// request.
void UiMaingameConfirm::SetActionEvent(std::function<void()> onConfirm, std::function<void()> onTimeout,
                                       std::function<void()> onReject) {
  onConfirm_ = std::move(onConfirm);
  onTimeout_ = std::move(onTimeout);
  onReject_ = std::move(onReject);
}

// Without buttons, this request ends only by timeout or through OnWaitingDone.
void UiMaingameConfirm::ShowWaitingRequest(const std::string& message) {
  if (auto* accept = acceptButton.Get()) SetShown(accept->gameObject(), false);
  if (auto* cancel = cancelButton.Get()) SetShown(cancel->gameObject(), false);
  Show(message);
}

void UiMaingameConfirm::ShowConfirmRequest(const std::string& message) {
  // Turned on explicitly, since an earlier waiting request may have hidden them.
  if (auto* accept = acceptButton.Get()) SetShown(accept->gameObject(), true);
  if (auto* cancel = cancelButton.Get()) SetShown(cancel->gameObject(), true);
  Show(message);
}

void UiMaingameConfirm::Show(const std::string& message) {
  if (auto* text = messageText.Get()) text->SetText(message);
  StopProgress();
  // A fade left from an earlier timeout would go on dimming the new request and then reset it.
  if (fade_) fade_->Kill();
  const lv::core::LifetimeToken alive = AliveToken();
  if (GameObject* bar = progressObject.Get()) {
    progress_ = lv::engine::Tweens::ScaleX(bar->transform(), 0.0f, DefaultTime);
    // The bar reaching zero width is the timeout; without a progress object the request has no
    // time limit.
    progress_->OnComplete([this, alive] {
      if (alive) Hide();
    });
  }
  if (auto* group = canvasGroup.Get()) {
    // A timeout leaves the group at alpha 0, and this is where it becomes visible again.
    group->SetAlpha(1.0f);
    group->SetInteractable(false);  // until the show has finished
  }
  // Started after input is locked, so that its completion handler has the last word and unlocks
  // it.
  if (auto* animation = animationElement.Get()) animation->Show();
  isShow_ = true;
}

void UiMaingameConfirm::StopProgress() {
  if (progress_) progress_->Kill();
  progress_.reset();
}

void UiMaingameConfirm::OnClickConfirm() {
  // Stopped before the action runs, so the timeout cannot follow an answer. ResetUI comes after
  // the action and closes whatever the bar shows by then.
  StopProgress();
  Run(onConfirm_);
  ResetUI();
}

void UiMaingameConfirm::OnReject() {
  StopProgress();
  Run(onReject_);
  ResetUI();
}

void UiMaingameConfirm::OnWaitingDone() {
  StopProgress();
  ResetUI();
}

// The timeout path: fades the bar out, then runs the timeout action and resets. With no canvas
// group there is nothing to fade, so both happen at once.
void UiMaingameConfirm::Hide() {
  const lv::core::LifetimeToken alive = AliveToken();
  auto* group = canvasGroup.Get();
  const auto done = [this, alive] {
    if (!alive) return;
    Run(onTimeout_);
    ResetUI();
  };
  if (group == nullptr) {
    done();
    return;
  }
  // Locked before the fade, so a late tap cannot answer a request that has already timed out.
  group->SetInteractable(false);
  fade_ = lv::engine::Tweens::Fade(group, 0.0f, FadeDuration);
  fade_->OnComplete(done);
}

void UiMaingameConfirm::ResetUI() {
  lv::engine::Debug::Log("Reset UI");
  if (auto* animation = animationElement.Get()) {
    if (animation->gameObject()->activeInHierarchy()) {
      animation->Hide();
    } else {
      // In an inactive hierarchy the object is switched off directly instead of animated, so it
      // does not reappear with its parent.
      SetShown(animation->gameObject(), false);
    }
  }
  isShow_ = false;
  NavigatorState::HideAlphaOverlay();
  if (GameObject* bar = progressObject.Get()) {
    lv::engine::Vector3 scale = bar->transform()->localScale();
    // The tween shrank the bar; without this the next request would start with it already short.
    scale.x = 1.0f;
    bar->transform()->SetLocalScale(scale);
  }
}

void UiMaingameConfirm::Build(lv::engine::Transform* parent) {
  GameObject* root = setting_page::MakePage("UiMaingameConfirm", parent);
  animationElement = root->AddComponent<lv::engine::UIAnimation>();
  animationElement->duration = 0.25f;
  canvasGroup = root->AddComponent<lv::engine::ui::CanvasGroup>();
  messageText = setting_page::MakeText("Message", root->transform());
  acceptButton = setting_page::MakeButton("Accept", root->transform());
  cancelButton = setting_page::MakeButton("Cancel", root->transform());
  progressObject = setting_page::MakePage("Progress", root->transform());
  root->SetActive(false);
}

}  // namespace Lumaville
