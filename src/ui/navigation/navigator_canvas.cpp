/*
 * Builds the navigator's canvas in code and gives callers one place to reach popups, toasts,
 * overlays and fades. BuildCanvasTemplate, registered under the canvas path, makes the object
 * tree; Init then prepares the popups, fills the key-to-object map and calls Present, which lets
 * NavigatorState drive the overlays and the loading screen. Feature popups come from factories in
 * a store shared by all canvases and read during Init, so they have to be registered earlier.
 * OnDestroy takes the presenters out of NavigatorState again.
 */
#include "ui/navigation/navigator_canvas.hpp"

#include "core/slot_list.hpp"

#include <utility>

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/shown.hpp"
#include "localization/text_target.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/loading_panel.hpp"
#include "ui/navigation/navigation_internal.hpp"
#include "ui/navigation/node.hpp"
#include "ui/popups/notification_popups.hpp"
#include "ui/popups/ui_alert_popup.hpp"
#include "ui/popups/ui_detail_image_popup.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "ui/widgets/overlay_object.hpp"
#include "ui/widgets/screen_fit.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::RectTransform;
using lv::engine::Transform;

namespace {

// The two maps differ in when they are used: a place factory runs during Init and its object is
// kept by the canvas, while a getter runs again at each lookup. The transparent std::less<> lets
// both be searched by string_view without building a std::string.
struct Registrations {
  std::map<std::string, NavigatorCanvas::PopupFactory, std::less<>> places;
  std::map<std::string, NavigatorCanvas::PopupObjectGetter, std::less<>> getters;
};

Registrations& Registered() {
  // Created on first use and not tied to a canvas, so features can register before one exists and
  // the entries outlast it.
  static Registrations registrations;
  return registrations;
}

// A box stretched over its parent.
// The loading label's line, in canvas units from the bottom of the screen.
constexpr float kLoadingLabelBottom = 60;
constexpr float kLoadingLabelHeight = 60;
constexpr float kLoadingLabelFontSize = 36;

// The anchors span the whole parent and the size delta adds nothing to that span, so the box keeps
// the parent's size. Callers that need another shape change the anchors afterwards, as the loading
// label does.
RectTransform* Stretched(const std::string& name, Transform* parent) {
  auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  return rect;
}

using lv::engine::SetShown;

// Builds the whole tree under one root and returns that root. The order in which children are made
// matters, since later siblings draw over earlier ones: content first, then the fader, then toasts
// and popups, with the tap-blocking overlays moved to the end as a last step.
GameObject* BuildCanvasTemplate() {
  GameObject* root = GameObject::Create("Canvas");
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(root);
  canvas->SetSortingLayerName(std::string(kUiSortingLayer));
  // Its panels, popups and overlays draw over the scenes' own screens (the HUD, the event menu, a
  // game's board) and under a tutorial's focused object.
  canvas->SetSortingOrder(NavigatorCanvas::SortingOrder);
  root->AddComponent<lv::engine::ui::GraphicRaycaster>();
  auto* navigatorCanvas = root->AddComponent<NavigatorCanvas>();
  navigatorCanvas->canvas = canvas;
  navigatorCanvas->canvasRect = rootRect;
  navigatorCanvas->safeArea = Stretched("SafeArea", rootRect);
  // Content sits inside the safe area, while the fader, overlays and popups hang from the root and
  // can cover the full screen.
  navigatorCanvas->content = Stretched("Content", navigatorCanvas->safeArea);

  // The fader's cover, clear and disabled, with the loading screen over it.
  RectTransform* faderRect = Stretched("SceneFader", rootRect);
  auto* cover = faderRect->gameObject()->AddComponent<lv::engine::ui::Image>();
  cover->SetColor(lv::engine::Color(0, 0, 0, 0));
  // The starting state matches what a finished FadeOut leaves behind: alpha 0 and the image
  // disabled. FadeIn enables it again.
  cover->SetEnabled(false);
  auto* fader = faderRect->gameObject()->AddComponent<ImageFader>();
  fader->image = cover;
  RectTransform* loadingRect = Stretched("LoadingPanel", faderRect);
  auto* loading = loadingRect->gameObject()->AddComponent<LoadingPanel>();
  RectTransform* pictureRect = Stretched("LoadingImage", loadingRect);
  loading->loadingImage = pictureRect->gameObject()->AddComponent<lv::engine::ui::Image>();
  pictureRect->gameObject()->SetActive(false);
  // The loading label: a line across the bottom of the screen, written through its text widget.
  RectTransform* labelRect = Stretched("LoadingLabel", loadingRect);
  // Lowering the top anchor to 0 collapses the vertical span onto the bottom edge, so the size
  // delta now gives the height itself. With the pivot at the bottom, a position of 60 and a height
  // of 60, the line covers 60 to 120 units above the edge, still at full width.
  labelRect->SetAnchorMax({1, 0});
  labelRect->SetPivot({0.5f, 0});
  labelRect->SetAnchoredPosition({0, kLoadingLabelBottom});
  labelRect->SetSizeDelta({0, kLoadingLabelHeight});
  auto* labelText = labelRect->gameObject()->AddComponent<lv::engine::ui::Text>();
  labelText->SetFontSize(kLoadingLabelFontSize);
  labelText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  // Find has to run after the Text is added, because it searches the object for a target or passes
  // it to the adapter finder. If neither yields one, the label is null and the panel's Show writes
  // no text.
  loading->loadingLabel = ITextTarget::Find(labelRect->gameObject());
  loadingRect->gameObject()->SetActive(false);
  fader->loadingObject = loading;
  navigatorCanvas->sceneFader = fader;

  // The overlays: full-screen images that take every tap; the alpha one dims the screen.
  const auto overlay = [rootRect](const char* name, float alpha) {
    RectTransform* rect = Stretched(name, rootRect);
    rect->gameObject()->AddComponent<lv::engine::ui::Image>()->SetColor(lv::engine::Color(0, 0, 0, alpha));
    rect->gameObject()->SetActive(false);
    return rect->gameObject();
  };
  navigatorCanvas->overlayClearObject = overlay("OverlayClear", 0.0f);
  navigatorCanvas->overlayAlphaObject = overlay("OverlayAlpha", 0.5f);
  navigatorCanvas->overlayClearNetworkObject = overlay("OverlayClearNetwork", 0.0f);

  RectTransform* fpsRect = Stretched("FpsCounter", rootRect);
  auto* fps = fpsRect->gameObject()->AddComponent<FpsCounter>();
  fps->txtFps = fpsRect->gameObject()->AddComponent<TextLabel>();
  fpsRect->gameObject()->SetActive(false);
  navigatorCanvas->fpsCounter = fps;

  // The toasts and the common popups, over the content and under the overlays that block them.
  navigatorCanvas->notificationGroup = NotificationPopupController::Build(rootRect);
  // The popup holders already exist here, because the NavigatorCanvas constructor makes them;
  // Build only adds their objects under the root. Init later reads those objects into the key map.
  navigatorCanvas->alertPopup->Build(rootRect);
  navigatorCanvas->toolTipPopup->Build(rootRect);
  navigatorCanvas->detailImagePopup->Build(rootRect);
  navigatorCanvas->slideValuePopup->Build(rootRect);
  navigatorCanvas->moreInfoPopup->Build(rootRect, rootRect, navigatorCanvas->safeArea);
  navigatorCanvas->inputFieldPopup->Build(rootRect);
  navigatorCanvas->overlayObject = Stretched("OverlayObject", rootRect)->gameObject()->AddComponent<OverlayObject>();
  // The overlays were made before the popups and would otherwise lie below them. Each is moved to
  // the end in turn, so the final order is clear, alpha, network, with the network overlay on top.
  for (GameObject* overlayObject : {navigatorCanvas->overlayClearObject, navigatorCanvas->overlayAlphaObject,
                                    navigatorCanvas->overlayClearNetworkObject}) {
    overlayObject->transform()->SetAsLastSibling();
  }
  return root;
}

}  // namespace

// ---- FpsCounter

void FpsCounter::Step(float unscaledFrameTime) {
  // A running average that moves a tenth of the way to the newest frame, so one slow frame does
  // not make the number jump. From 0.020 s, a frame of 0.030 s gives 0.021 s, shown as 21.0 ms and
  // about 48 fps.
  deltaTime += (unscaledFrameTime - deltaTime) * 0.1f;
  // The average is updated even without a label; the check for zero protects the division below.
  if (!txtFps || deltaTime <= 0) return;
  txtFps->SetText(lv::Format("{0:0.0} ms ({1:0.} fps)", deltaTime * 1000.0f, 1.0f / deltaTime));
}

void FpsCounter::Update() { Step(lv::engine::Time::UnscaledDeltaTime()); }

// ---- registrations

bool NavigatorCanvas::RegisterPopupPlace(std::string_view key, PopupFactory factory) {
  // Just the three places that Init fills through FeaturePlace are accepted. Any other key is
  // logged and refused with false, since a factory stored under it would not be read. For an
  // accepted key an empty factory removes the entry and still returns true.
  if (key != kMatchSelect && key != kMegaphone && key != kItemDetail) {
    lv::engine::Debug::LogError("[NavigatorCanvas] The popup place " + std::string(key) +
                                " is not a feature's: the canvas fills it itself or has none");
    return false;
  }
  navigation_internal::PutOrErase(Registered().places, key, std::move(factory));
  return true;
}

void NavigatorCanvas::RegisterPopupObjectGetter(std::string_view key, PopupObjectGetter getter) {
  // Keys are not checked here, but GetPopupObjectByKey looks at the canvas's own map first, so a
  // getter under one of the nine keys set by Init is not reached.
  navigation_internal::PutOrErase(Registered().getters, key, std::move(getter));
}

void NavigatorCanvas::ResetRegistrationsForTests() { Registered() = Registrations{}; }

// ---- the canvas

NavigatorCanvas::NavigatorCanvas()
    : alertPopup(std::make_unique<UIAlertPopup>()),
      toolTipPopup(std::make_unique<UiToolTipPopup>()),
      detailImagePopup(std::make_unique<UiDetailImagePopup>()),
      slideValuePopup(std::make_unique<UISlideValuePopup>()),
      moreInfoPopup(std::make_unique<UIMoreInfoPopup>()),
      inputFieldPopup(std::make_unique<UIInputFieldPopup>()) {}

// Defined in this file because destroying the unique_ptr members needs the complete popup types,
// which the includes above supply.
NavigatorCanvas::~NavigatorCanvas() = default;

// Returns the object for a feature's place and does not leave it null: a missing factory and a
// factory that returns null both lead to the plain object.
GameObject* NavigatorCanvas::FeaturePlace(std::string_view key, Transform* parent) {
  GameObject* object = nullptr;
  if (auto it = Registered().places.find(key); it != Registered().places.end()) object = it->second(parent);
  if (object == nullptr) {
    // A plain place: it only shows and hides.
    object = GameObject::Create(std::string(key) + "Popup", parent);
    object->SetActive(false);
  }
  return object;
}

// Each popup's Init comes before its popupObject is read into the map. Feature factories are
// called here as well, so one registered later has no effect on this canvas unless Init runs
// again.
void NavigatorCanvas::Init() {
  PopupManager::Instance().Setup();
  alertPopup->Init();
  slideValuePopup->Init();
  toolTipPopup->Init();
  detailImagePopup->Init();
  inputFieldPopup->Init();

  popupObjects_.clear();
  // Feature popups become siblings of the built-in ones under the canvas rect; a canvas without
  // that field set uses its own transform.
  Transform* parent = canvasRect ? static_cast<Transform*>(canvasRect) : transform();
  popupObjects_.insert_or_assign(std::string(kAlert), alertPopup->popupObject.Get());
  popupObjects_.insert_or_assign(std::string(kToolTip), toolTipPopup->popupObject.Get());
  popupObjects_.insert_or_assign(std::string(kDetailImage), detailImagePopup->popupObject.Get());
  popupObjects_.insert_or_assign(std::string(kMatchSelect), FeaturePlace(kMatchSelect, parent));
  popupObjects_.insert_or_assign(std::string(kMegaphone), FeaturePlace(kMegaphone, parent));
  popupObjects_.insert_or_assign(std::string(kItemDetail), FeaturePlace(kItemDetail, parent));
  popupObjects_.insert_or_assign(std::string(kSlideValue), slideValuePopup->popupObject.Get());
  popupObjects_.insert_or_assign(std::string(kMoreInfo), moreInfoPopup->popupObject.Get());
  popupObjects_.insert_or_assign(std::string(kInputField), inputFieldPopup->popupObject.Get());
  // The pointer reaches the widgets (and, past them, the world's tap controller) through an event
  // system: the canvas brings the client's one, living as long as the navigator, unless one runs.
  if (lv::engine::ui::EventSystem::current() == nullptr) gameObject()->AddComponent<lv::engine::ui::EventSystem>();
  Present();
}

// Connects NavigatorState to this canvas. The presenters are installed first and the current
// overlay states applied right after, so an overlay requested before the canvas existed still
// appears.
void NavigatorCanvas::Present() {
  // Marks this canvas as the one that installed presenters; OnDestroy relies on it.
  presenting_ = true;
  // The presenters are stored in NavigatorState, outside this object, so they hold a Ref and do
  // nothing once the canvas is gone.
  lv::engine::Ref<NavigatorCanvas> self(this);
  // Builds a presenter from a pointer to member, so one lambda serves all three overlays and the
  // field is read at each call instead of being fixed now.
  const auto presenter = [self](GameObject* NavigatorCanvas::*member) {
    return [self, member](bool shown) {
      if (self) SetShown(self.Get()->*member, shown);
    };
  };
  NavigatorState::SetClearOverlayPresenter(presenter(&NavigatorCanvas::overlayClearObject));
  NavigatorState::SetAlphaOverlayPresenter(presenter(&NavigatorCanvas::overlayAlphaObject));
  NavigatorState::SetOverlayPresenter(presenter(&NavigatorCanvas::overlayClearNetworkObject));
  SetShown(overlayClearObject, NavigatorState::IsClearOverlayShown());
  SetShown(overlayAlphaObject, NavigatorState::IsAlphaOverlayShown());
  SetShown(overlayClearNetworkObject, NavigatorState::IsClearOverlayNetworkShown());
  NavigatorState::SetLoadingPresenter([self](bool shown) {
    // The fader is checked at each call as well, since a canvas may have none.
    if (!self || !self->sceneFader) return;
    if (shown) {
      self->sceneFader->ShowLoadingNetwork(nullptr);
    } else {
      self->sceneFader->HideLoading();
    }
  });
}

void NavigatorCanvas::OnDestroy() {
  // A canvas that never ran Present, such as a bare template, must not clear the presenters that
  // another canvas installed.
  if (!presenting_) return;
  NavigatorState::SetClearOverlayPresenter(nullptr);
  NavigatorState::SetAlphaOverlayPresenter(nullptr);
  NavigatorState::SetOverlayPresenter(nullptr);
  NavigatorState::SetLoadingPresenter(nullptr);
  // The alert widget stops presenting the alert state as it goes.
  alertPopup.reset();
}

// Without a canvas the layer falls back to 0, as does the order below.
int NavigatorCanvas::GetSortingLayerID() const { return canvas ? canvas->sortingLayerValue() : 0; }

int NavigatorCanvas::GetSortingOrder() const { return canvas ? canvas->sortingOrder() : 0; }

bool NavigatorCanvas::IsShowPopup() const { return NavigatorState::IsPopupShowing(); }

// Alerts go through NavigatorState instead of straight to alertPopup, and IsShowPopup and
// HidePopup use the same state, so requests made here and elsewhere agree on what is showing.
void NavigatorCanvas::ShowPopup(UIAlertPopupData data) { NavigatorState::ShowAlertPopup(std::move(data)); }

void NavigatorCanvas::HidePopup() { NavigatorState::HideAlertPopup(); }

GameObject* NavigatorCanvas::GetPopupObjectByKey(std::string_view key) const {
  // An entry found here ends the search even when its object is null; the registered getters are
  // asked just for keys the map lacks.
  if (auto it = popupObjects_.find(key); it != popupObjects_.end()) return it->second;
  if (auto it = Registered().getters.find(key); it != Registered().getters.end()) return it->second();
  return nullptr;
}

void NavigatorCanvas::HidePopupPlace(std::string_view key) { SetShown(GetPopupObjectByKey(key), false); }

// Unlike the alert, this popup and those below are driven directly through the holder this canvas
// owns, without passing through NavigatorState.
void NavigatorCanvas::ShowSlideValuePopup(UISlideValuePopupData data) { slideValuePopup->SetData(std::move(data)); }

void NavigatorCanvas::HideSlideValuePopup() { slideValuePopup->HidePopup(); }

void NavigatorCanvas::ShowInputFieldPopup(UIInputFieldPopupData data) { inputFieldPopup->SetData(std::move(data)); }

void NavigatorCanvas::HideInputFieldPopup() { inputFieldPopup->HidePopup(); }

void NavigatorCanvas::ShowToolTipPopup(TooltipType tooltipId) { toolTipPopup->SetData(tooltipId); }

void NavigatorCanvas::HideTooltipPopup() { toolTipPopup->HidePopup(); }

void NavigatorCanvas::ShowDetailImagePopup(DetailImageType detailType, std::string boxId,
                                           std::function<void()> onClose) {
  detailImagePopup->SetDataAndShowPopup(detailType, std::move(boxId), std::move(onClose));
}

void NavigatorCanvas::HideDetailImagePopup() { detailImagePopup->HidePopup(); }

void NavigatorCanvas::ShowMoreInfoPopup(const std::string& title, const std::string& message,
                                        UIMoreInfoPopup::Pivot pivot, RectTransform* itemRectTransform) {
  moreInfoPopup->SetInfo(title, message, pivot, itemRectTransform);
}

void NavigatorCanvas::HideMoreInfoPopup() { moreInfoPopup->HidePopup(); }

void NavigatorCanvas::ShowNotification(std::string notificationText, bool sendChatSystem, bool canStackRepeat) {
  // Without a notification group the toast is dropped silently.
  if (notificationGroup) notificationGroup->SetDataNotification(std::move(notificationText), sendChatSystem, canStackRepeat);
}

void NavigatorCanvas::ShowNotification(std::string notificationText,
                                       std::shared_ptr<const lv::services::content::Sprite> sprite) {
  if (notificationGroup) notificationGroup->SetDataNotificationReward(std::move(sprite), std::move(notificationText));
}

// Covers the screen, runs inBetween behind the opaque cover, then uncovers it and runs onFinish.
// Each half takes 300 ms after an end-of-frame wait, so the whole lasts a little over 600 ms.
// Without a fader neither callback runs.
void NavigatorCanvas::FadeInOut(std::function<void()> inBetween, std::function<void()> onFinish) {
  if (!sceneFader) return;
  lv::engine::Ref<ImageFader> fader(sceneFader);
  sceneFader->FadeIn([fader, inBetween = std::move(inBetween), onFinish = std::move(onFinish)] {
    if (inBetween) inBetween();
    // The Ref is tested after inBetween because that callback may destroy the fader, for instance
    // by changing scenes; onFinish is then skipped.
    if (fader) fader->FadeOut(onFinish);
  });
}

void NavigatorCanvas::ShowFpsCounter() {
  if (fpsCounter) SetShown(fpsCounter->gameObject(), true);
}

void NavigatorCanvas::HideFpsCounter() {
  if (fpsCounter) SetShown(fpsCounter->gameObject(), false);
}

void RegisterNavigatorCanvasTemplate() {
  // The builder function is registered, not a finished canvas, so this call itself creates no
  // objects.
  lv::engine::PrefabRegistry::Register(std::string(kCanvasPath), &BuildCanvasTemplate);
}

// Reports each feature place to the slot list with a hint on how to fill it, a test of whether it
// is filled and a way to empty it.
void NavigatorCanvas::AddSlots(SlotList& list) {
  struct Place {
    std::string_view key;
    const char* filledBy;
  };
  // These keys have to match the ones RegisterPopupPlace accepts; for another key the emptying
  // callback would be refused and leave the slot as it was.
  static constexpr Place kPlaces[] = {
      {kMatchSelect, "`UiChannelSelectPopup::Register();` (the channel-select popup; the match module opens it there "
                     "directly)"},
      {kMegaphone, "`NavigatorCanvas::RegisterPopupPlace(NavigatorCanvas::kMegaphone, &MegaphoneMessageDisplay::Build);` "
                   "(the megaphone banner, the megaphone's one receiver)"},
      {kItemDetail, "`ItemDetail::Register();` (the item detail popup of an item or NPC id, src/inventory)"},
  };
  for (const Place& place : kPlaces) {
    const std::string_view key = place.key;
    // Both lambdas copy the key, as the loop variable is gone when they run. Registering a null
    // factory goes through PutOrErase, which erases the entry, so the test then reports the place
    // as empty.
    list.Add("`NavigatorCanvas` place \"" + std::string(key) + "\"", "ui", place.filledBy,
             [key] { return Registered().places.contains(key); }, [key] { RegisterPopupPlace(key, nullptr); });
  }
}

}  // namespace Lumaville
