#include "app/hud/megaphone_message_display.hpp"

#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/game_object.hpp"
#include "engine/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/megaphone_handle.hpp"

namespace Lumaville {

using lv::engine::Ref;

void MegaphoneMessageDisplay::OnReceiveMegaphone(std::string senderName, std::string message, bool isRichText) {
  MegaphoneMessage line{std::move(senderName), std::move(message), isRichText};
  if (isShowQueue_) {
    megaphoneMessageQueue_.push_back(std::move(line));
    return;
  }
  ShowMessage(std::move(line));
}

void MegaphoneMessageDisplay::EnableDisplay() {
  isEnableDisplay_ = true;
  // Lines kept while the banner was off show now.
  if (!isShowQueue_ && !megaphoneMessageQueue_.empty()) {
    MegaphoneMessage next = std::move(megaphoneMessageQueue_.front());
    megaphoneMessageQueue_.pop_front();
    ShowMessage(std::move(next));
  }
}

void MegaphoneMessageDisplay::DisableDisplay() { isEnableDisplay_ = false; }

void MegaphoneMessageDisplay::ShowMessage(MegaphoneMessage message) {
  if (!isEnableDisplay_) return;
  isShowQueue_ = true;
  if (fade_) fade_->Kill();
  fade_.reset();
  if (auto* group = canvasGroup.Get()) group->SetAlpha(1.0f);
  if (auto* name = usernameText.Get()) name->SetText(message.senderName.empty() ? std::string() : message.senderName + " : ");
  if (auto* text = messageText.Get()) {
    text->SetRichText(message.isRichText);
    text->SetText(std::move(message.message));
  }
  showing_ = std::make_unique<lv::engine::CancellationTokenSource>();
  HoldAndFade(Ref<MegaphoneMessageDisplay>(this), showing_->Token()).Forget();
}

lv::engine::Task<void> MegaphoneMessageDisplay::HoldAndFade(Ref<MegaphoneMessageDisplay> self,
                                                            lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(DelayMegaphoneMessage, false, token);
  if (!self) co_return;
  if (auto* group = self->canvasGroup.Get()) self->fade_ = lv::engine::Tweens::Fade(group, 0.0f, FadeDuration);
  co_await lv::engine::Delay(static_cast<int>(FadeDuration * 1000), false, token);
  if (self) self->FadeOutComplete();
}

void MegaphoneMessageDisplay::FadeOutComplete() {
  if (megaphoneMessageQueue_.empty() || !isEnableDisplay_) {
    // A banner turned off keeps what waits for the next EnableDisplay.
    isShowQueue_ = false;
    return;
  }
  MegaphoneMessage next = std::move(megaphoneMessageQueue_.front());
  megaphoneMessageQueue_.pop_front();
  ShowMessage(std::move(next));
}

void MegaphoneMessageDisplay::OnDestroy() {
  if (showing_) showing_->Cancel();
  if (fade_) fade_->Kill();
  MegaphoneHandle::AddOnReceiveMegaphone(nullptr);
}

lv::engine::GameObject* MegaphoneMessageDisplay::Build(lv::engine::Transform* parent) {
  lv::engine::GameObject* object = setting_page::MakePage("MegaphoneMessageDisplay", parent);
  auto* display = object->AddComponent<MegaphoneMessageDisplay>();
  auto* group = object->AddComponent<lv::engine::ui::CanvasGroup>();
  group->SetAlpha(0.0f);
  display->canvasGroup = group;
  display->usernameText = setting_page::MakeText("Username", object->transform());
  display->messageText = setting_page::MakeText("Message", object->transform());
  Ref<MegaphoneMessageDisplay> self(display);
  MegaphoneHandle::AddOnReceiveMegaphone([self](std::string sender, std::string message, bool isRichText) {
    if (self) self->OnReceiveMegaphone(std::move(sender), std::move(message), isRichText);
  });
  return object;
}

}  // namespace Lumaville
