/*
 * Sends a typed code to the server and reports the answer in a popup. A press on the button
 * reaches OnConfirmRedeemCode, which starts RequestRedeemCode and does not wait for it. The
 * request is static and carries its own copy of the code and a reference to the field, so it can
 * finish after the page is gone.
 */
#include "app/settings/setting_redeem_code.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "base/json/json.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/settings_records.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {


// Without a navigator no popup is shown. The flag picks the title and message; the confirm label
// is the same for both.
void ShowRedeemPopup(bool success) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return;
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText(success ? "redeem_success_title" : "redeem_failed_title");
  data.message = LocalizationSystem::GetText(success ? "redeem_success_desc" : "redeem_failed_desc");
  data.confirm = LocalizationSystem::GetText("menu_confirm");
  NavigatorState::ShowAlertPopup(std::move(data));
}

}  // namespace

void SettingRedeemCode::Initialize() {
  if (lv::engine::ui::Button* confirm = button.Get()) confirm->onClick.AddListener([this] { OnConfirmRedeemCode(); });
}

void SettingRedeemCode::OnConfirmRedeemCode() {
  lv::engine::ui::InputField* input = inputCode.Get();
  if (input == nullptr || input->text().empty()) return;
  // The task is left to run by itself, so failures have to be handled inside it.
  RequestRedeemCode(input->text(), inputCode).Forget();
}

// The code is taken by value because the coroutine still needs it after the caller has returned.
lv::engine::Task<void> SettingRedeemCode::RequestRedeemCode(std::string code,
                                                           lv::engine::Ref<lv::engine::ui::InputField> input) {
  RedeemRequest request{std::move(code)};
  bool accepted = false;
  try {
    // The answer is a record without fields: the call's success is all it says.
    accepted = co_await NetworkService::SendRpcAsync<RedeemRequest>(eNetworkApi::RpcRedeemCode, std::move(request));
  } catch (const std::exception& e) {
    // A failed call is only logged: no popup appears and the typed code stays. The failure popup
    // is for a call that completed with false.
    lv::engine::Debug::LogError(std::string("[SettingRedeemCode] The redeem request failed: ") + e.what());
    co_return;
  }
  ShowRedeemPopup(accepted);
  if (accepted) {
    // The field is looked up again after the wait, since it may have been destroyed meanwhile.
    if (lv::engine::ui::InputField* field = input.Get()) field->SetText("");
  }
}

lv::engine::GameObject* SettingRedeemCode::Build(SettingRedeemCode& page, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = setting_page::MakePage("SettingRedeemCode", parent);
  page.inputCode = setting_page::MakeInput("InputCode", object->transform());
  page.button = setting_page::MakeButton("Confirm", object->transform());
  lv::engine::Transform* at = object->transform();
  // Caption, field and button all share row 0.
  setting_rows::Caption(at, "game_setting_RedeemCode", 0);
  setting_rows::Field(page.inputCode.Get(), "setting_redeem_code_enter", 0);
  setting_rows::Action(page.button.Get(), "menu_confirm", 0, 1);
  return object;
}

}  // namespace Lumaville
