#pragma once
// DeleteAccount: the account page's deletion. Refused while the player belongs to a club; the
// player types the confirmation text of his language; the server deactivates the account (it is
// deleted after the server's grace period); then every linked provider is signed out, the identity
// account and the saved session are deleted, and an undismissable popup restarts the game. Once
// the server has deactivated the account the road does not stop: a failing local clean-up is
// logged and the popup and the restart still follow.
#include <optional>
#include <string>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/settings_records.hpp"

namespace Lumaville::Setting {


class DeleteAccount {
 public:
  using DeactivateRequest = Setting::DeactivateRequest;

  lv::engine::Ref<lv::engine::ui::Button> accountDeletionButton;
  lv::engine::Ref<lv::engine::GameObject> popupGameObject;
  lv::engine::Ref<lv::engine::ui::Button> closePopupButton;
  lv::engine::Ref<lv::engine::ui::Button> confirmDeleteButton;
  lv::engine::Ref<lv::engine::ui::InputField> textInput;

  void SetComponent();
  void OnClickDeleteAccount();
  static bool IsUserJoinedClub();
  void ShowPopup();
  void HidePopup();
  bool IsConfirmMessageMatch() const;
  lv::engine::Task<void> OnClickConfirm();
  static DeactivateRequest RequestOfPlayer();
  // The deactivation behind the alpha overlay; true when the server deactivated the account.
  static lv::engine::Task<bool> SendRequestDeleteAccount();
  static void ShowPopupDeleteSuccess();
  static void OnDeleteAccountSuccess();

  // The deletion's widgets under the account page: the button and its hidden confirmation popup.
  void Build(lv::engine::Transform* parent);
};

}  // namespace Lumaville::Setting
