/*
 * Builds the club creation panel in code and carries its request from the tap to the answer.
 * BuildTemplate makes the widgets and stores them in the panel's fields, WhenOpen wires the
 * buttons and writes the cost, and the ok button starts CreateClub as a task of its own. That task
 * can outlive the panel, so it tests the lifetime token before it touches the panel and does the
 * rest through static services.
 */
#include "social/club/club_create.hpp"

#include <exception>
#include <utility>

#include "core/config.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

void ClubCreate::WhenOpen() {
  NavigationNode::WhenOpen();
  clubNameInput.Init();
  // Both listeners hold a copy of the token beside the raw this and test it first, so a click
  // after the panel's end does nothing.
  const lv::core::LifetimeToken alive = AliveToken();
  if (lv::engine::ui::Button* cancel = cancelButton.Get()) {
    // Listeners left from an earlier opening would run next to the new ones; on the ok button
    // below, one tap would then send two requests.
    cancel->onClick.RemoveAllListeners();
    cancel->onClick.AddListener([this, alive] {
      if (alive) OnClose();
    });
  }
  if (lv::engine::ui::Button* ok = okButton.Get()) {
    ok->onClick.RemoveAllListeners();
    ok->onClick.AddListener([this, alive] {
      if (alive) OnClickCreate();
    });
  }
  if (lv::engine::ui::Text* cost = costLabel.Get()) {
    cost->SetText(LocalizationSystem::GetTextFormat(std::string(kNoticeKey), std::to_string(Config::ClubCreationCost())));
  }
}

void ClubCreate::OnClickCreate() { CreateClub(AliveToken(), this).Forget(); }

lv::engine::Task<bool> ClubCreate::CreateClub(lv::core::LifetimeToken alive, ClubCreate* panel) {
  std::string name;
  // The token is tested before panel is dereferenced. The name is copied out before the task first
  // suspends, so nothing after the await needs the input field.
  if (!alive || !panel->clubNameInput.TryGetNameText(name)) co_return false;
  // This check ends the task before the request is made, so there is no overlay to take down on
  // this path.
  if (!PlayerHub::Wallet().CheckEnoughMoon(static_cast<float>(Config::ClubCreationCost()))) co_return false;
  bool created = false;
  std::exception_ptr error;
  try {
    created = co_await ClubManager::RequestCreateClub(std::move(name));
  } catch (...) {
    // Kept instead of handled here, so that a refusal (created is false) and an exception go
    // through the same branch below.
    error = std::current_exception();
  }
  if (error || !created) {
    // The request leaves its clear overlay up when it is refused or fails: the panel takes it down,
    // whatever ended the request, so the typed name can be changed and sent again.
    ClubTown::Overlays().HideClearOverlay();
    if (error) {
      // The stored exception has to be thrown again to reach its text. One that is not a
      // std::exception has no what(), hence the second, plain message; a refusal logs nothing.
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        lv::engine::Debug::LogWarning(std::string("ClubCreate: the club's creation failed: ") + e.what());
      } catch (...) {
        lv::engine::Debug::LogWarning("ClubCreate: the club's creation failed");
      }
    }
    co_return false;
  }
  // If the panel closed while the request ran, Back would act on whatever is open by now. The
  // alert below is shown either way, because the club exists.
  if (alive) {
    if (SceneNavigator* navigator = ClubTown::Navigator()) navigator->Back();
  }
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetText(std::string(kSuccessKey));
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.canClose = false;
  NavigatorState::ShowAlertPopup(std::move(popup));
  co_return true;
}

lv::engine::GameObject* ClubCreate::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::ClubCreate)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<ClubCreate>();
  lv::engine::Transform* at = root->transform();
  panel->popup = root->GetComponent<lv::engine::RectTransform>();
  // A sheet in the middle: the title, the name's field, the founding's cost under it, and the
  // cancel and confirm buttons at the bottom.
  lv::engine::GameObject* sheet = setting_page::MakePage("Sheet", at);
  sheet->SetActive(true);
  sheet->AddComponent<lv::engine::ui::Image>()->SetColor({0.13f, 0.16f, 0.23f, 0.96f});
  setting_page::Place(sheet->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 0}, {960, 560});
  lv::engine::Transform* on = sheet->transform();
  lv::engine::ui::Text* title = setting_page::MakeKeyText("Title", "club_create_title", on, 44);
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Place(title->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -40}, {860, 70});
  panel->clubNameInput.nameInputText = setting_page::MakeInput("ClubNameInput", on);
  setting_page::Place(panel->clubNameInput.nameInputText->GetComponent<lv::engine::RectTransform>(), {0.5f, 1},
                      {0, -160}, {760, 90});
  panel->costLabel = setting_page::MakeText("Cost", on);
  panel->costLabel->SetFontSize(28);
  panel->costLabel->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Place(panel->costLabel->GetComponent<lv::engine::RectTransform>(), {0.5f, 1}, {0, -280}, {760, 60});
  panel->cancelButton = setting_page::MakeLabelledButton("Cancel", "cancel", on, 30);
  // Cancel and ok sit 170 to either side of the middle and are 300 wide, which leaves 340 - 300 =
  // 40 between them; a wider button needs a larger offset.
  setting_page::Place(panel->cancelButton->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {-170, 48}, {300, 90});
  panel->okButton = setting_page::MakeLabelledButton("Ok", "ok", on, 30);
  setting_page::Place(panel->okButton->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {170, 48}, {300, 90});
  return root;
}

void ClubCreate::RegisterTemplate() { lv::engine::PrefabRegistry::Register(PanelAddress(Node::ClubCreate), &ClubCreate::BuildTemplate); }

}  // namespace Lumaville
