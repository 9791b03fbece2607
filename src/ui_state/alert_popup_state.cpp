/*
 * Keeps one alert record and turns button presses into its actions. SetData fills the record and
 * hands it to the view; a press first checks that its button is visible, then goes through Press,
 * which runs the callbacks and may end in HidePopup.
 */
#include "ui_state/alert_popup_state.hpp"

#include <exception>
#include <utility>

#include "core/main_game_message.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

AlertPopupState::PopupId AlertPopupState::SetData(UIAlertPopupData data, std::function<void()> onHide) {
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Error) {
    lv::engine::Debug::Log("[AlertPopupState] The alert popup shows nothing in the error state");
    return 0;
  }
  data_ = std::move(data);
  contentOnHide_ = std::move(onHide);
  showing_ = true;
  // Hiding zeroes id_ but leaves lastId_ alone, so a stale id never matches later content: show,
  // hide, show gives 1, 0, 2.
  id_ = ++lastId_;
  ++showCount_;
  if (auto view = view_) view(&data_);
  return id_;
}

void AlertPopupState::HidePopup() {
  if (!showing_) return;
  showing_ = false;
  data_.Clear();
  id_ = 0;
  // Both callbacks leave their members before anything is called, so an alert shown or an OnHide
  // set from inside a callback is kept.
  auto contentOnHide = std::exchange(contentOnHide_, nullptr);
  auto onHide = std::exchange(OnHide, nullptr);
  if (auto view = view_) view(nullptr);
  if (contentOnHide) contentOnHide();
  if (onHide) onHide();
}

namespace {

void RunLogged(const std::function<void()>& action) {
  if (!action) return;
  try {
    action();
  } catch (...) {
    lv::engine::Debug::LogException(std::current_exception());
  }
}

}  // namespace

bool AlertPopupState::Press(const std::function<void()>& action, const std::function<void()>& afterAction,
                            bool hide) {
  // Copies: the action may replace or hide the record that holds them.
  const auto run = action;
  const auto after = afterAction;
  // RunLogged swallows a throw, so the second callback and the hide still happen.
  RunLogged(run);
  RunLogged(after);
  if (hide) HidePopup();
  return true;
}

bool AlertPopupState::PressConfirm(const std::function<void()>& afterAction) {
  if (!IsConfirmVisible()) return false;
  return Press(data_.OnConfirm, afterAction, data_.hidePopupOnSelectChoice);
}

bool AlertPopupState::PressCancel(const std::function<void()>& afterAction) {
  if (!IsCancelVisible()) return false;
  return Press(data_.OnCancel, afterAction, data_.hidePopupOnSelectChoice);
}

bool AlertPopupState::PressClose() {
  if (!IsCloseVisible()) return false;
  return Press(data_.OnClose, nullptr, true);
}

}  // namespace Lumaville
