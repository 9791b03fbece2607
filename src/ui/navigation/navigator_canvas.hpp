#pragma once
// NavigatorCanvas: the navigator's persistent UI layer, kept across scenes. It carries what is not
// a node: the content area panels are made in, the fader with its loading screen, the places of
// the common popups by key, the three input-blocking overlays and the frame-rate counter. What it
// shows of the alert popup, the overlays and the loading panel is NavigatorState's: the canvas
// presents those switches. A popup widget fills its place by registering a factory for its key
// before the canvas is made; a place without one is a plain object that only shows and hides.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/ui_alert_popup_data.hpp"
#include "engine/component.hpp"

namespace lv::engine {
class GameObject;
class RectTransform;
class Transform;
namespace ui {
class Canvas;
}
}  // namespace lv::engine

namespace Lumaville {

class ImageFader;
class ITextTarget;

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

  // The keys of the popup places.
  static constexpr std::string_view kAlert = "Alert";
  static constexpr std::string_view kToolTip = "ToolTip";
  static constexpr std::string_view kDetailImage = "DetailImage";
  static constexpr std::string_view kMatchSelect = "MatchSelect";
  static constexpr std::string_view kSlideValue = "SlideValue";
  static constexpr std::string_view kMoreInfo = "MoreInfo";
  static constexpr std::string_view kInputField = "InputField";
  static constexpr std::string_view kRoomObjectOverlay = "RoomObjectOverlay";

  // A popup widget's object for its place, made under the canvas by Init; an empty factory
  // removes it. Main thread.
  static void RegisterPopupPlace(std::string_view key, PopupFactory factory);
  // An object found by key outside the canvas (the room's furniture overlay).
  static void RegisterPopupObjectGetter(std::string_view key, PopupObjectGetter getter);
  static void ResetRegistrationsForTests();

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

  // Sets up the stock message popups, makes the popup places and builds the dictionary afresh,
  // and presents the alert popup, the overlays and the loading panel.
  void Init();

  int GetSortingLayerID() const;
  int GetSortingOrder() const;
  lv::engine::RectTransform* Content() const { return content; }
  lv::engine::RectTransform* SafeArea() const { return safeArea; }
  lv::engine::RectTransform* CanvasRect() const { return canvasRect; }
  ImageFader* SceneFader() const { return sceneFader; }

  // ---- the alert popup
  bool IsShowPopup() const;
  void ShowPopup(UIAlertPopupData data);
  void HidePopup();

  // The object of the place, else of a registered getter, else null.
  lv::engine::GameObject* GetPopupObjectByKey(std::string_view key) const;
  const std::map<std::string, lv::engine::GameObject*, std::less<>>& popupObjectDict() const { return popupObjects_; }
  // Hides the place's object when it shows.
  void HidePopupPlace(std::string_view key);

  // The overlays are NavigatorState's switches (SceneNavigator::ShowClearOverlay and the rest);
  // the canvas presents them on overlayClearObject, overlayAlphaObject and overlayClearNetworkObject.

  // Fades in; once the cover is opaque runs inBetween, then fades out with onFinish.
  void FadeInOut(std::function<void()> inBetween, std::function<void()> onFinish);

  void ShowFpsCounter();
  void HideFpsCounter();

 protected:
  void OnDestroy() override;

 private:
  void Present();
  std::map<std::string, lv::engine::GameObject*, std::less<>> popupObjects_;
  bool presenting_ = false;
};

// Registers the canvas template at "Prefabs/SceneNavigator/Canvas" in the engine's prefab
// registry (the canvas, the fader with its loading screen, the overlays, the counter).
void RegisterNavigatorCanvasTemplate();

}  // namespace Lumaville
