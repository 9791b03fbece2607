/*
 * Creates bare UI objects that already carry a sized rectangle, to which callers add their own
 * widgets, and hands confirmations to the navigator's alert popup.
 */
#include "social/profile/profile_ui_parts.hpp"

#include "engine/game_object.hpp"
#include <utility>

#include "core/ui_alert_popup_data.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Profile {

lv::engine::GameObject* CreateUiPart(const char* name, lv::engine::Transform* parent, float width, float height) {
  auto* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({width, height});
  return object;
}

// onConfirm moves into the popup's data and can run after this call has returned, so it must not
// capture references to the caller's locals.
void ShowConfirmation(std::string title, std::string message, std::function<void()> onConfirm) {
  UIAlertPopupData data;
  data.title = std::move(title);
  data.message = std::move(message);
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  data.OnConfirm = std::move(onConfirm);
  NavigatorState::ShowAlertPopup(std::move(data));
}

}  // namespace Lumaville::Profile
