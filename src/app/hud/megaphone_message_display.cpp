/*
 * Runs received lines through a loop: OnReceiveMegaphone queues a line or hands it to ShowMessage,
 * which fills the texts and starts HoldAndFade, and FadeOutComplete then takes the next line or
 * ends the loop. isShowQueue_ stays true while the loop runs and decides whether an arriving line
 * has to wait. Build creates the banner and connects it to the megaphone; OnDestroy stops the
 * timing and disconnects it.
 */
#include "app/hud/megaphone_message_display.hpp"

#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rounded_plate.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/megaphone_handle.hpp"

namespace Lumaville {

using lv::engine::Ref;

namespace {

// The banner across the top middle of the screen, clear of the panels' corners: a dark rounded plate
// with the sender's name in its upper left corner and the line across it, in canvas units.
constexpr lv::engine::Vector2 kBannerSize{900, 84};
constexpr float kBannerBelowTop = 8;
// Kept free on both sides, so the texts subtract it twice: 900 - 2 * 14 leaves them 872 units of
// width.
constexpr float kPadding = 14;
constexpr float kNameFontSize = 20;
constexpr float kLineFontSize = 28;
constexpr lv::engine::Color kPlateColor{0.1f, 0.12f, 0.18f, 0.85f};
constexpr lv::engine::Color kNameColor{1.0f, 0.85f, 0.45f, 1};

// The object must already have a RectTransform. Where the anchors stretch, the size is a
// difference from the parent's span, so a negative value insets the rectangle.
void Place(lv::engine::GameObject* object, lv::engine::Vector2 anchorMin, lv::engine::Vector2 anchorMax,
           lv::engine::Vector2 pivot, lv::engine::Vector2 position, lv::engine::Vector2 size) {
  auto* rect = object->GetComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
}

}  // namespace

void MegaphoneMessageDisplay::OnReceiveMegaphone(std::string senderName, std::string message, bool isRichText) {
  MegaphoneMessage line{std::move(senderName), std::move(message), isRichText};
  // Still true during the fade, so a line arriving then waits too. Three lines received together
  // start about 0, 11 and 22 seconds later: 10 s of hold and 1 s of fade each.
  if (isShowQueue_) {
    megaphoneMessageQueue_.push_back(std::move(line));
    return;
  }
  ShowMessage(std::move(line));
}

void MegaphoneMessageDisplay::EnableDisplay() {
  // Has to be set before ShowMessage, which returns at once while the banner is disabled; the line
  // already popped from the queue would be lost.
  isEnableDisplay_ = true;
  // Lines kept while the banner was off show now.
  if (!isShowQueue_ && !megaphoneMessageQueue_.empty()) {
    MegaphoneMessage next = std::move(megaphoneMessageQueue_.front());
    megaphoneMessageQueue_.pop_front();
    ShowMessage(std::move(next));
  }
}

// Only the flag changes: a line on screen still finishes its hold and fade, and FadeOutComplete
// then sees the flag and stops.
void MegaphoneMessageDisplay::DisableDisplay() { isEnableDisplay_ = false; }

void MegaphoneMessageDisplay::ShowMessage(MegaphoneMessage message) {
  if (!isEnableDisplay_) return;
  isShowQueue_ = true;
  // An earlier fade must stop before alpha goes back to 1, or it would keep pulling the new line
  // towards transparent.
  if (fade_) fade_->Kill();
  fade_.reset();
  if (auto* group = canvasGroup.Get()) group->SetAlpha(1.0f);
  // "Ann" becomes "Ann : ", while an empty name leaves the text empty instead of showing a lone
  // colon.
  if (auto* name = usernameText.Get()) name->SetText(message.senderName.empty() ? std::string() : message.senderName + " : ");
  if (auto* text = messageText.Get()) {
    // Set for every line, so a rich line does not leave its mode on for a plain one after it.
    text->SetRichText(message.isRichText);
    text->SetText(std::move(message.message));
  }
  showing_ = std::make_unique<lv::engine::CancellationTokenSource>();
  HoldAndFade(Ref<MegaphoneMessageDisplay>(this), showing_->Token()).Forget();
}

// Static and given a Ref, because the banner may be destroyed during a wait; `self` is therefore
// tested again after each one.
lv::engine::Task<void> MegaphoneMessageDisplay::HoldAndFade(Ref<MegaphoneMessageDisplay> self,
                                                            lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(DelayMegaphoneMessage, false, token);
  if (!self) co_return;
  if (auto* group = self->canvasGroup.Get()) self->fade_ = lv::engine::Tweens::Fade(group, 0.0f, FadeDuration);
  // The tween is not awaited; a delay of equal length runs beside it. FadeDuration is in seconds
  // and Delay takes milliseconds, so 1.0 becomes 1000.
  co_await lv::engine::Delay(static_cast<int>(FadeDuration * 1000), false, token);
  if (self) self->FadeOutComplete();
}

void MegaphoneMessageDisplay::FadeOutComplete() {
  if (megaphoneMessageQueue_.empty() || !isEnableDisplay_) {
    // A banner turned off keeps what waits for the next EnableDisplay.
    isShowQueue_ = false;
    return;
  }
  // isShowQueue_ is left true between two queued lines, so a new arrival joins the back of the
  // queue and the order is kept.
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
  // Invisible until the first ShowMessage raises alpha to 1; the object itself is not deactivated.
  group->SetAlpha(0.0f);
  display->canvasGroup = group;
  Place(object, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kBannerBelowTop}, kBannerSize);
  auto* plate = object->AddComponent<lv::engine::ui::Image>();
  plate->SetMaterial(std::string(lv::engine::ui::kRoundedPlateMaterial));
  plate->SetColor(kPlateColor);
  // The plate does not take taps, so it does not block the controls beneath it.
  plate->SetRaycastTarget(false);
  display->usernameText = setting_page::MakeText("Username", object->transform());
  // Stretched along the plate's top edge: 872 units wide and 20 * 1.3 = 26 high.
  Place(display->usernameText->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-2 * kPadding, kNameFontSize * 1.3f});
  display->usernameText->SetFontSize(kNameFontSize);
  display->usernameText->SetColor(kNameColor);
  display->usernameText->SetAlignment(lv::engine::ui::TextAnchor::UpperLeft);
  display->messageText = setting_page::MakeText("Message", object->transform());
  // Fills the plate less the padding, 872 by 84 - 28 = 56 units, and sits 6 lower to leave room
  // for the name.
  Place(display->messageText->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -6}, {-2 * kPadding, -2 * kPadding});
  display->messageText->SetFontSize(kLineFontSize);
  display->messageText->SetColor(lv::engine::Color::white());
  display->messageText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  display->messageText->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Wrap);
  Ref<MegaphoneMessageDisplay> self(display);
  // The handler holds a Ref, so a call that comes after the banner is destroyed does nothing.
  MegaphoneHandle::AddOnReceiveMegaphone([self](std::string sender, std::string message, bool isRichText) {
    if (self) self->OnReceiveMegaphone(std::move(sender), std::move(message), isRichText);
  });
  return object;
}

}  // namespace Lumaville
