#pragma once
// The popups that explain things on request: the tooltip popup (the help text of a TooltipType,
// key "tooltip" + three digits in the tooltip table), the more-info popup (a title and a text
// placed beside the pressed element, on the side that fits, else centred) and the fading popup (a
// message that fades in, stays and fades out). Main thread.
#include <functional>
#include <map>
#include <string>

#include "core/tooltip_type.hpp"
#include "engine/component.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/popups/base_popup.hpp"

namespace Lumaville {

class UiToolTipPopup : public BasePopup {
 public:
  static constexpr const char* TooltipIdFormat = "tooltip";

  ~UiToolTipPopup() override;

  void Build(lv::engine::Transform* parent);
  // The close cross hides the popup; this popup becomes the canvas's tooltip popup.
  void Init() override;
  // Shows the tooltip text of the type (a missing key shows as "[key]").
  void SetData(TooltipType tooltipId);
  // The text key of the type: "tooltip" + its number in at least three digits ("tooltip006").
  static std::string TooltipKey(TooltipType tooltipId);
  // Shows the type on the canvas's tooltip popup; without one a warning is logged.
  static void ShowOnCanvas(TooltipType tooltipId);

  lv::engine::Ref<lv::engine::ui::Text> message;
  lv::engine::Ref<lv::engine::RectTransform> scrollRect;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
};

class UIMoreInfoPopup : public BasePopup {
 public:
  enum class Pivot { LeftTop = 0, LeftBottom = 1, RightTop = 2, RightBottom = 3, CenterScreen = 4 };

  // The corner of each pivot, and the popup's own corner for each corner of the target.
  static const std::map<Pivot, lv::engine::Vector2>& pivotPositionDict();
  static const std::map<Pivot, Pivot>& thisPopupPivotByTargetDict();

  // The template under the parent; canvasRect is the whole canvas and safeArea the area inside
  // the screen's safe insets, whose lower-left corner positions are measured from.
  void Build(lv::engine::Transform* parent, lv::engine::RectTransform* canvasRect,
             lv::engine::RectTransform* safeArea);
  // Shows the texts next to the target at its corner `pivot`.
  void SetInfo(const std::string& titleText, const std::string& messageText, Pivot pivot,
               lv::engine::RectTransform* targetItem);
  // Shows the popup, lays it out at once and lets its close cross hide it.
  void ShowPopup() override;

  // Places the popup at the target's corner, flipping to the other side on each axis that does not
  // fit, and centred on the canvas when that fails too.
  static void SetPopupPosition(lv::engine::RectTransform* popupTransform, lv::engine::RectTransform* targetItem,
                               Pivot targetPivot, lv::engine::Vector2 screenBorderPadding,
                               lv::engine::RectTransform* canvasRect, lv::engine::RectTransform* safeArea);
  static Pivot FindNewTargetPivot(bool isWithinScreenX, bool isWithinScreenY, Pivot currentPivot);

  lv::engine::Ref<lv::engine::ui::Text> title, message;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;  // optional
  lv::engine::Ref<lv::engine::RectTransform> popupTransform;
  lv::engine::Vector2 padding{20, 20};
  lv::engine::Ref<lv::engine::RectTransform> canvasRect;
  lv::engine::Ref<lv::engine::RectTransform> safeArea;
};

// A small self-contained message: fades in over fadeTime, stays displayTime seconds, fades out;
// it blocks input from the show until the fade-out begins, when onFadeOut runs.
class UiFadingPopup : public lv::engine::Cloneable<UiFadingPopup> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textMesh;
  lv::engine::Ref<lv::engine::ui::CanvasGroup> canvasGroup;
  float fadeTime = 0.3f;

  void ShowPopup(const std::string& messageText, float displayTime, std::function<void()> onFadeOut);

 protected:
  void Awake() override;
};

}  // namespace Lumaville
