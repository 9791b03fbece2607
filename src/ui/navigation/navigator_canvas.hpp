#pragma once
// NavigatorCanvas: the navigator's persistent UI layer, kept across scenes. It carries what is not
// a node: the content area panels are made in, the fader with its loading screen, the places of
// the common popups by key, the three input-blocking overlays and the frame-rate counter. What it
// shows of the alert popup, the toasts, the overlays and the loading panel is NavigatorState's:
// the canvas presents those. The template holds one widget of each common popup in its place by
// key; the channel-select popup belongs to a feature, which fills the "MatchSelect" place by
// registering a factory for it before the canvas is made (until then the place is a plain object
// that only shows and hides).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/tooltip_type.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/records/detail_image_type.hpp"
#include "engine/component.hpp"
#include "ui/popups/ui_tool_tip_popup.hpp"

namespace lv::engine {
class GameObject;
class RectTransform;
class Transform;
namespace ui {
class Canvas;
}
}  // namespace lv::engine
namespace lv::services::content {
class Sprite;
}

namespace Lumaville {

class SlotList;

class ImageFader;
class ITextTarget;
class NotificationPopupController;
class UIAlertPopup;
class UiDetailImagePopup;
class OverlayObject;
class UIInputFieldPopup;
class UISlideValuePopup;
struct UIInputFieldPopupData;
struct UISlideValuePopupData;

// The frame-time text, shown and hidden by the player's frame-rate setting.
class FpsCounter final : public lv::engine::Behaviour {
 public:
  ITextTarget* txtFps = nullptr;
  float deltaTime = 0;
  // One frame of the counter: deltaTime moves a tenth of the way to the frame time.
  void Step(float unscaledFrameTime);

 protected:
  void Update() override;
};

class NavigatorCanvas final : public lv::engine::Behaviour {
 public:
  using PopupFactory = std::function<lv::engine::GameObject*(lv::engine::Transform* parent)>;
  using PopupObjectGetter = std::function<lv::engine::GameObject*()>;

  // The canvas's sorting order: above the scenes' screens (10 to 20), below a tutorial's focus (71).
  static constexpr int SortingOrder = 50;

  // The keys of the popup places.
  static constexpr std::string_view kAlert = "Alert";
  static constexpr std::string_view kToolTip = "ToolTip";
  static constexpr std::string_view kDetailImage = "DetailImage";
  static constexpr std::string_view kMatchSelect = "MatchSelect";
  static constexpr std::string_view kSlideValue = "SlideValue";
  static constexpr std::string_view kMoreInfo = "MoreInfo";
  static constexpr std::string_view kInputField = "InputField";
  static constexpr std::string_view kRoomObjectOverlay = "RoomObjectOverlay";
  // The megaphone's banner: its feature fills the place, as the channel popup's.
  static constexpr std::string_view kMegaphone = "Megaphone";
  // The common detail popup of an item or NPC id: the inventory's.
  static constexpr std::string_view kItemDetail = "ItemDetail";

  // The object of a place the template leaves to a feature ("MatchSelect", "Megaphone", "ItemDetail"), made under the canvas
  // by Init; an empty factory removes it. False, with a log line, for a key the canvas fills with
  // its own widget, or no popup key. Main thread.
  static bool RegisterPopupPlace(std::string_view key, PopupFactory factory);
  // An object found by key outside the canvas (the room's furniture overlay).
  static void RegisterPopupObjectGetter(std::string_view key, PopupObjectGetter getter);
  static void ResetRegistrationsForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  // ---- set in the template
  lv::engine::RectTransform* content = nullptr;
  lv::engine::RectTransform* safeArea = nullptr;
  lv::engine::RectTransform* canvasRect = nullptr;
  lv::engine::ui::Canvas* canvas = nullptr;
  ImageFader* sceneFader = nullptr;
  lv::engine::GameObject* overlayClearObject = nullptr;
  lv::engine::GameObject* overlayAlphaObject = nullptr;
  lv::engine::GameObject* overlayClearNetworkObject = nullptr;
  FpsCounter* fpsCounter = nullptr;
  NotificationPopupController* notificationGroup = nullptr;
  // The full-screen overlay effects, over the popups.
  OverlayObject* overlayObject = nullptr;
  // The common popups, each built in its place by the template.
  std::unique_ptr<UIAlertPopup> alertPopup;
  std::unique_ptr<UiToolTipPopup> toolTipPopup;
  std::unique_ptr<UiDetailImagePopup> detailImagePopup;
  std::unique_ptr<UISlideValuePopup> slideValuePopup;
  std::unique_ptr<UIMoreInfoPopup> moreInfoPopup;
  std::unique_ptr<UIInputFieldPopup> inputFieldPopup;

  NavigatorCanvas();
  ~NavigatorCanvas() override;

  // Sets up the stock message popups, initialises the popups (alert, slide value, tooltip, detail
  // image, input field), builds the dictionary of places afresh, and presents the overlays and
  // the loading panel.
  void Init();

  int GetSortingLayerID() const;
  int GetSortingOrder() const;
  lv::engine::RectTransform* Content() const { return content; }
  lv::engine::RectTransform* SafeArea() const { return safeArea; }
  lv::engine::RectTransform* CanvasRect() const { return canvasRect; }
  ImageFader* SceneFader() const { return sceneFader; }
  OverlayObject* OverlayEffects() const { return overlayObject; }

  // ---- the popups
  bool IsShowPopup() const;
  UIAlertPopup* AlertPopup() const { return alertPopup.get(); }
  void ShowPopup(UIAlertPopupData data);
  void HidePopup();
  void ShowSlideValuePopup(UISlideValuePopupData data);
  void HideSlideValuePopup();
  void ShowInputFieldPopup(UIInputFieldPopupData data);
  void HideInputFieldPopup();
  void ShowToolTipPopup(TooltipType tooltipId);
  void HideTooltipPopup();
  void ShowDetailImagePopup(DetailImageType detailType, std::string boxId, std::function<void()> onClose);
  void HideDetailImagePopup();
  // Beside the target, attached at its corner `pivot`.
  void ShowMoreInfoPopup(const std::string& title, const std::string& message, UIMoreInfoPopup::Pivot pivot,
                         lv::engine::RectTransform* itemRectTransform);
  void HideMoreInfoPopup();
  // A text toast and a reward toast with an icon (null: none).
  void ShowNotification(std::string notificationText, bool sendChatSystem, bool canStackRepeat);
  void ShowNotification(std::string notificationText, std::shared_ptr<const lv::services::content::Sprite> sprite);

  // The object of the place, else of a registered getter, else null.
  lv::engine::GameObject* GetPopupObjectByKey(std::string_view key) const;
  const std::map<std::string, lv::engine::GameObject*, std::less<>>& popupObjectDict() const { return popupObjects_; }
  // Hides the place's object when it shows (a place without a widget of the canvas).
  void HidePopupPlace(std::string_view key);

  // The overlays are NavigatorState's switches (NavigatorState::ShowClearOverlay and the rest);
  // the canvas presents them on overlayClearObject, overlayAlphaObject and overlayClearNetworkObject.

  // Fades in; once the cover is opaque runs inBetween, then fades out with onFinish.
  void FadeInOut(std::function<void()> inBetween, std::function<void()> onFinish);

  void ShowFpsCounter();
  void HideFpsCounter();

 protected:
  void OnDestroy() override;

 private:
  void Present();
  static lv::engine::GameObject* FeaturePlace(std::string_view key, lv::engine::Transform* parent);
  std::map<std::string, lv::engine::GameObject*, std::less<>> popupObjects_;
  bool presenting_ = false;
};

// Registers the canvas template at "Prefabs/SceneNavigator/Canvas" in the engine's prefab
// registry (the canvas, the fader with its loading screen, the toasts, the popups in their places,
// the overlays, the counter).
void RegisterNavigatorCanvasTemplate();

}  // namespace Lumaville
