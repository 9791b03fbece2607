#include "ui/navigation/scene_navigator.hpp"

#include <utility>

#include "core/navigation_hooks.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

struct NavigatorState {
  std::string baseNode = "Base";
  std::vector<std::string> nodes;
  UIAlertPopup alertPopup;

  bool overlay = false;
  bool loading = false;
  std::uint64_t loadingShows = 0;
  SceneNavigator::SwitchPresenter overlayPresenter;
  SceneNavigator::SwitchPresenter loadingPresenter;
  SceneNavigator::Restarter restarter;
  std::deque<NavigatorNotice> notices;
};

NavigatorState& State() {
  static NavigatorState state;
  return state;
}

void AddNotice(NavigatorNotice notice) {
  std::deque<NavigatorNotice>& notices = State().notices;
  notices.push_back(std::move(notice));
  if (notices.size() > SceneNavigator::kNoticeHistory) notices.pop_front();
}

// Turns the switch and tells its presenter; nothing when it is already in that state.
void Turn(bool& state, bool shown, const SceneNavigator::SwitchPresenter& presenter) {
  if (state == shown) return;
  state = shown;
  if (auto copy = presenter) copy(shown);
}

}  // namespace

void SceneNavigator::InstallHooks() {
  NavigationHooks::SetNodeCloser([] { SceneNavigator::CloseCurrentNode(); });
  NavigationHooks::SetMessagePopupShower([](UIAlertPopupData data) { SceneNavigator::ShowMessagePopup(std::move(data)); });
}

// ---- nodes

void SceneNavigator::OpenNode(std::string name) { State().nodes.push_back(std::move(name)); }

void SceneNavigator::CloseCurrentNode() {
  NavigatorState& s = State();
  if (s.alertPopup.IsShowing() || s.nodes.empty()) return;
  s.nodes.pop_back();
}

std::string SceneNavigator::CurrentNode() {
  const NavigatorState& s = State();
  return s.nodes.empty() ? s.baseNode : s.nodes.back();
}

const std::vector<std::string>& SceneNavigator::Nodes() { return State().nodes; }

const std::string& SceneNavigator::BaseNode() { return State().baseNode; }

void SceneNavigator::SetBaseNode(std::string name) { State().baseNode = std::move(name); }

// ---- the alert popup

UIAlertPopup& SceneNavigator::AlertPopup() { return State().alertPopup; }

SceneNavigator::PopupId SceneNavigator::ShowAlertPopup(UIAlertPopupData data) {
  return AlertPopup().SetData(std::move(data));
}

SceneNavigator::PopupId SceneNavigator::ShowMessagePopup(UIAlertPopupData data) {
  return AlertPopup().SetData(std::move(data));
}

SceneNavigator::PopupId SceneNavigator::ShowMessagePopup(std::string message, std::function<void()> onClose) {
  UIAlertPopupData data;
  data.message = std::move(message);
  data.canClose = true;
  data.hidePopupOnSelectChoice = true;
  data.playSfxOnSelectChoice = true;
  return AlertPopup().SetData(std::move(data), std::move(onClose));
}

void SceneNavigator::HideAlertPopup() { AlertPopup().HidePopup(); }

bool SceneNavigator::IsPopupShowing() { return AlertPopup().IsShowing(); }

bool SceneNavigator::IsAlertPopupShowing(PopupId id) { return AlertPopup().IsShowing(id); }

bool SceneNavigator::ConfirmPopup() { return AlertPopup().PressConfirm(); }

bool SceneNavigator::CancelPopup() { return AlertPopup().PressCancel(); }

bool SceneNavigator::DismissPopup() { return AlertPopup().PressClose(); }

// ---- the network overlay and the loading panel

void SceneNavigator::ShowClearOverlayNetwork() { Turn(State().overlay, true, State().overlayPresenter); }

void SceneNavigator::HideClearOverlayNetwork() { Turn(State().overlay, false, State().overlayPresenter); }

bool SceneNavigator::IsClearOverlayNetworkShown() { return State().overlay; }

void SceneNavigator::SetOverlayPresenter(SwitchPresenter presenter) {
  State().overlayPresenter = std::move(presenter);
}

void SceneNavigator::ShowLoadingNetwork() {
  if (!State().loading) ++State().loadingShows;
  Turn(State().loading, true, State().loadingPresenter);
}

void SceneNavigator::HideLoading() { Turn(State().loading, false, State().loadingPresenter); }

bool SceneNavigator::IsLoadingShown() { return State().loading; }

std::uint64_t SceneNavigator::LoadingShowCount() { return State().loadingShows; }

void SceneNavigator::SetLoadingPresenter(SwitchPresenter presenter) {
  State().loadingPresenter = std::move(presenter);
}

// ---- restart

void SceneNavigator::RestartGame() {
  if (auto restarter = State().restarter) {
    restarter();
    return;
  }
  lv::engine::Debug::LogWarning("[SceneNavigator] No restarter is installed to restart the game");
}

void SceneNavigator::SetGameRestarter(Restarter restarter) { State().restarter = std::move(restarter); }

void SceneNavigator::ShowNotification(std::string text, bool sendChatSystem, bool canStackRepeat) {
  NavigatorNotice notice;
  notice.text = std::move(text);
  notice.sendChatSystem = sendChatSystem;
  notice.canStackRepeat = canStackRepeat;
  AddNotice(std::move(notice));
}

void SceneNavigator::ShowNotificationReward(std::string text,
                                            std::shared_ptr<const lv::services::content::Sprite> sprite) {
  NavigatorNotice notice;
  notice.text = std::move(text);
  notice.sprite = std::move(sprite);
  notice.isReward = true;
  AddNotice(std::move(notice));
}

const std::deque<NavigatorNotice>& SceneNavigator::Notices() { return State().notices; }

void SceneNavigator::ResetForTests() {
  State() = NavigatorState{};
  NavigationHooks::ResetForTests();
}

}  // namespace Lumaville
