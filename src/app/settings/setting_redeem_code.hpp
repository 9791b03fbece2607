#pragma once
// SettingRedeemCode: the redeem-code page. The confirm button sends the typed code, as typed, to
// the server ("redeem"); an accepted code shows the success popup and clears the field, a refused
// one the failure popup and keeps it. An empty field sends nothing.
#include <string>

#include "app/settings/base_setting_component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class SettingRedeemCode final : public BaseSettingComponent {
 public:
  lv::engine::Ref<lv::engine::ui::InputField> inputCode;
  lv::engine::Ref<lv::engine::ui::Button> button;

  // The confirm button only; the page reads nothing from the settings record.
  void Initialize() override;
  void OnConfirmRedeemCode();
  // The request and its popup; `input` is cleared on success while it still exists.
  static lv::engine::Task<void> RequestRedeemCode(std::string code, lv::engine::Ref<lv::engine::ui::InputField> input);

  static lv::engine::GameObject* Build(SettingRedeemCode& page, lv::engine::Transform* parent);
};

}  // namespace Lumaville
