#include "dialog/ui_guide_popup.hpp"

#include <utility>

#include "base/event.hpp"
#include "dialog/beginner_guide_events.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"

namespace Lumaville {

namespace {

struct UiGuideState {
  UiGuidePopup::View view;
  bool isUiGuideMode = false;
  bool isClicked = false;
  lv::engine::Ref<lv::engine::GameObject> gameObjectCurrent;
  UiGuidePopup::Action onGuideFinished;
  lv::Connection buttonHook;
  lv::Connection eventHook;
};

UiGuideState& UiGuideStateOf() {
  static UiGuideState state;
  return state;
}

lv::engine::ui::Button* UiGuideTargetButton(lv::engine::GameObject* obj) {
  if (auto* own = obj->GetComponent<lv::engine::ui::Button>()) return own;
  return obj->GetComponentInChildren<lv::engine::ui::Button>(true);
}

// Hides the guide and forgets its target; the finish action is handed back.
UiGuidePopup::Action ForgetUiGuide() {
  UiGuideState& s = UiGuideStateOf();
  s.view = UiGuidePopup::View{};
  s.buttonHook.Disconnect();
  s.eventHook.Disconnect();
  s.gameObjectCurrent.Reset();
  UiGuidePopup::Action finish = std::move(s.onGuideFinished);
  s.onGuideFinished = nullptr;
  return finish;
}

}  // namespace

bool UiGuidePopup::IsUiGuideMode() { return UiGuideStateOf().isUiGuideMode; }

void UiGuidePopup::ShowGuidePanel(lv::engine::GameObject* obj, Action onFinish, bool withArrow, bool withFocusCircle) {
  UiGuideState& s = UiGuideStateOf();
  if (s.view.shown) return;
  if (obj == nullptr) {
    lv::engine::Debug::LogWarning("[UiGuidePopup] No target to point at");
    return;
  }
  s.isUiGuideMode = true;
  s.gameObjectCurrent = obj;
  s.onGuideFinished = std::move(onFinish);
  if (lv::engine::ui::Button* button = UiGuideTargetButton(obj)) {
    s.buttonHook = button->onClick.AddListener([] { UiGuidePopup::ClickButton(); });
  }
  s.eventHook = BeginnerGuideEvents::ClickButtonGuide().Add([] { UiGuidePopup::ClickButton(); });
  s.view.shown = true;
  s.view.arrow = withArrow;
  s.view.focusCircle = withFocusCircle;
  s.view.overlay = true;
  s.view.targetName = obj->name();
  s.isClicked = false;
  lv::engine::Debug::Log("[UiGuidePopup] Points at " + s.view.targetName);
}

void UiGuidePopup::HideGuidePanel() { UiGuideStateOf().view.shown = false; }

bool UiGuidePopup::IsShown() { return UiGuideStateOf().view.shown; }

void UiGuidePopup::ClickButton() {
  UiGuideState& s = UiGuideStateOf();
  if (s.isClicked || !s.view.shown) return;
  s.isClicked = true;
  s.isUiGuideMode = false;
  Reset();
}

void UiGuidePopup::ClickFurniture(Action furnitureInteraction) {
  UiGuideState& s = UiGuideStateOf();
  if (s.isClicked || !s.view.shown) return;
  s.isClicked = true;
  // The furniture end leaves the guide mode as the button end does, so furniture can be moved again.
  s.isUiGuideMode = false;
  Action finish = ForgetUiGuide();
  if (furnitureInteraction) furnitureInteraction();
  if (finish) finish();
}

void UiGuidePopup::Reset() {
  // A guide reset without a click (the tutorial's next step after a pointer that waits for
  // nothing) ends the guide mode too, or furniture would stay fixed for the rest of the run.
  UiGuideStateOf().isUiGuideMode = false;
  Action finish = ForgetUiGuide();
  if (finish) finish();
}

const UiGuidePopup::View& UiGuidePopup::CurrentView() { return UiGuideStateOf().view; }

lv::engine::GameObject* UiGuidePopup::Target() { return UiGuideStateOf().gameObjectCurrent.Get(); }

void UiGuidePopup::ResetForTests() {
  ForgetUiGuide();
  UiGuideStateOf() = UiGuideState{};
}

}  // namespace Lumaville
