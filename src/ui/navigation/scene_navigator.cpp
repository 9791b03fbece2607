#include "ui/navigation/scene_navigator.hpp"

#include <exception>
#include <utility>

#include "core/network_ui_hooks.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

struct NavigatorState {
  std::string baseNode = "Base";
  std::vector<std::string> nodes;
  std::deque<UIAlertPopupData> popups;
  std::vector<UIAlertPopupData> shown;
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

}  // namespace

void SceneNavigator::InstallHooks() {
  NetworkUiHooks::SetAlertPopupPresenter([](const UIAlertPopupData* shown) {
    if (shown) SceneNavigator::ShowMessagePopup(*shown);
  });
  NavigationHooks::SetNodeCloser([] { SceneNavigator::CloseCurrentNode(); });
}

void SceneNavigator::OpenNode(std::string name) { State().nodes.push_back(std::move(name)); }

void SceneNavigator::CloseCurrentNode() {
  NavigatorState& s = State();
  if (!s.popups.empty() || s.nodes.empty()) return;
  s.nodes.pop_back();
}

std::string SceneNavigator::CurrentNode() {
  const NavigatorState& s = State();
  return s.nodes.empty() ? s.baseNode : s.nodes.back();
}

const std::vector<std::string>& SceneNavigator::Nodes() { return State().nodes; }

const std::string& SceneNavigator::BaseNode() { return State().baseNode; }

void SceneNavigator::SetBaseNode(std::string name) { State().baseNode = std::move(name); }

void SceneNavigator::ShowMessagePopup(const UIAlertPopupData& data) {
  NavigatorState& s = State();
  s.popups.push_back(data);
  s.shown.push_back(data);
}

bool SceneNavigator::IsPopupShowing() { return !State().popups.empty(); }

const std::deque<UIAlertPopupData>& SceneNavigator::Popups() { return State().popups; }

const std::vector<UIAlertPopupData>& SceneNavigator::ShownPopups() { return State().shown; }

bool SceneNavigator::ConfirmPopup() {
  NavigatorState& s = State();
  if (s.popups.empty()) return false;
  UIAlertPopupData popup = std::move(s.popups.front());
  s.popups.pop_front();
  if (popup.OnConfirm) {
    try {
      popup.OnConfirm();
    } catch (...) {
      lv::engine::Debug::LogException(std::current_exception());
    }
  }
  return true;
}

bool SceneNavigator::DismissPopup() {
  NavigatorState& s = State();
  if (s.popups.empty() || !s.popups.front().canClose) return false;
  s.popups.pop_front();
  return true;
}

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
  NetworkUiHooks::SetAlertPopupPresenter(nullptr);
}

}  // namespace Lumaville
