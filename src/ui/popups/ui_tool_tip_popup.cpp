/*
 * Shows three kinds of explanation: a localized tooltip, a titled text beside a target and a timed
 * message. The tooltip popup enters itself in a canvas-wide slot in Init, ShowOnCanvas looks it up
 * there, and the destructor empties the slot. The more-info popup sets its texts, shows and lays
 * itself out, and only then is placed, because the placement reads its final size. The fading
 * popup stands apart from the popup base and works through a tween sequence on its canvas group.
 */
#include "ui/popups/ui_tool_tip_popup.hpp"

#include <utility>

#include "base/format.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/screen.hpp"
#include "engine/tween.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace {

using lv::engine::Vector2;

// Returns the slot by reference, so the same call serves to read, fill and empty it.
UiToolTipPopup*& CanvasTooltip() { return CanvasInstance<UiToolTipPopup>(); }

}  // namespace

// ---- UiToolTipPopup

UiToolTipPopup::~UiToolTipPopup() {
  // Empties the slot only if it still names this popup; when another one's Init has taken it over,
  // that entry stays.
  if (CanvasTooltip() == this) CanvasTooltip() = nullptr;
}

void UiToolTipPopup::Build(lv::engine::Transform* parent) {
  lv::engine::RectTransform* panel = PopupParts::PopupRoot("ToolTipPopup", parent, popupObject, {900, 640});
  scrollRect = PopupParts::Rect("Scroll", panel, {820, 520});
  scrollRect->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  message = PopupParts::Label("Message", scrollRect.Get(), {820, 520});
  message->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Wrap);
  closeButton = PopupParts::PushButton("CloseButton", panel, nullptr, {80, 80});
  popupObject->SetActive(false);
}

void UiToolTipPopup::Init() {
  SetButton(closeButton.Get(), [this] { HidePopup(); });
  CanvasTooltip() = this;
}

std::string UiToolTipPopup::TooltipKey(TooltipType tooltipId) {
  return lv::Format("{0}{1:000}", TooltipIdFormat, static_cast<std::int32_t>(tooltipId));
}

void UiToolTipPopup::SetData(TooltipType tooltipId) {
  if (message) {
    message->SetText(LocalizationSystem::GetTooltip(TooltipKey(tooltipId)));
    // Rebuilds the text's mesh now, so the layout refresh below measures the new text instead of
    // the previous one.
    message->ForceMeshUpdate();
  }
  if (scrollRect) UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(scrollRect->gameObject());
  ShowPopup();
}

void UiToolTipPopup::ShowOnCanvas(TooltipType tooltipId) {
  UiToolTipPopup* popup = CanvasTooltip();
  if (!popup) {
    lv::engine::Debug::LogWarning("No tooltip popup is on the canvas to show " + TooltipKey(tooltipId));
    return;
  }
  popup->SetData(tooltipId);
}

// ---- UIMoreInfoPopup

const std::map<UIMoreInfoPopup::Pivot, Vector2>& UIMoreInfoPopup::pivotPositionDict() {
  // x is 0 at the left and 1 at the right, y is 0 at the bottom and 1 at the top. The same pairs
  // serve as rect pivots, and 1 - x or 1 - y gives the opposite side.
  static const std::map<Pivot, Vector2> dict = {
      {Pivot::RightTop, {1, 1}},   {Pivot::RightBottom, {1, 0}},        {Pivot::LeftTop, {0, 1}},
      {Pivot::LeftBottom, {0, 0}}, {Pivot::CenterScreen, {0.5f, 0.5f}},
  };
  return dict;
}

const std::map<UIMoreInfoPopup::Pivot, UIMoreInfoPopup::Pivot>& UIMoreInfoPopup::thisPopupPivotByTargetDict() {
  // Mirrored left to right but not up and down: at the target's right top the popup puts its own
  // left top, so it lies to the right of the target with the upper edges level.
  static const std::map<Pivot, Pivot> dict = {
      {Pivot::RightTop, Pivot::LeftTop},        {Pivot::RightBottom, Pivot::LeftBottom},
      {Pivot::LeftTop, Pivot::RightTop},        {Pivot::LeftBottom, Pivot::RightBottom},
      {Pivot::CenterScreen, Pivot::CenterScreen},
  };
  return dict;
}

void UIMoreInfoPopup::Build(lv::engine::Transform* parent, lv::engine::RectTransform* canvas,
                            lv::engine::RectTransform* safe) {
  canvasRect = canvas;
  safeArea = safe;
  auto* panel = lv::engine::GameObject::Create("MoreInfoPopup", parent)->AddComponent<lv::engine::RectTransform>();
  // Anchors and pivot at the parent's lower-left corner make the anchored position a plain offset
  // from there, which is what SetPopupPosition computes.
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({0, 0});
  panel->SetPivot({0, 0});
  panel->SetSizeDelta({400, 240});
  panel->gameObject()->AddComponent<lv::engine::ui::Image>();
  popupObject = panel->gameObject();
  popupTransform = panel;
  title = PopupParts::Label("Title", panel, {360, 60});
  message = PopupParts::Label("Message", panel, {360, 140});
  closeButton = PopupParts::PushButton("CloseButton", panel, nullptr, {60, 60});
  popupObject->SetActive(false);
}

void UIMoreInfoPopup::SetInfo(const std::string& titleText, const std::string& messageText, Pivot pivot,
                              lv::engine::RectTransform* targetItem) {
  if (title) title->SetText(titleText);
  if (message) message->SetText(messageText);
  // Comes before the placement, because ShowPopup forces the layout and SetPopupPosition reads the
  // width and height that result from the new texts.
  ShowPopup();
  SetPopupPosition(popupTransform.Get(), targetItem, pivot, padding, canvasRect.Get(), safeArea.Get());
}

void UIMoreInfoPopup::ShowPopup() {
  BasePopup::ShowPopup();
  if (popupTransform) UILayoutGroupUtils::RefreshLayoutGroupsImmediate(popupTransform.Get());
  // Bound at each show, since Build only creates the button; a popup without one is allowed.
  if (closeButton) SetButton(closeButton.Get(), [this] { HidePopup(); });
}

UIMoreInfoPopup::Pivot UIMoreInfoPopup::FindNewTargetPivot(bool isWithinScreenX, bool isWithinScreenY,
                                                           Pivot currentPivot) {
  if (currentPivot == Pivot::CenterScreen) return Pivot::CenterScreen;
  // Turns the pivot into its corner, mirrors each axis that did not fit and looks the result up
  // again. RightTop is (1, 1); if only x fails it becomes (0, 1), which is LeftTop.
  Vector2 corner = pivotPositionDict().at(currentPivot);
  if (!isWithinScreenX) corner.x = 1 - corner.x;
  if (!isWithinScreenY) corner.y = 1 - corner.y;
  for (const auto& [pivot, position] : pivotPositionDict()) {
    // Exact comparison of floats holds here because the corners are made of 0 and 1 only, and 1 -
    // x keeps them so.
    if (pivot != Pivot::CenterScreen && position.x == corner.x && position.y == corner.y) return pivot;
  }
  return Pivot::CenterScreen;
}

void UIMoreInfoPopup::SetPopupPosition(lv::engine::RectTransform* popup, lv::engine::RectTransform* targetItem,
                                       Pivot targetPivot, Vector2 screenBorderPadding,
                                       lv::engine::RectTransform* canvas, lv::engine::RectTransform* safe) {
  if (!popup || !targetItem || !canvas) {
    lv::engine::Debug::LogWarning("The more-info popup has no target or canvas to be placed by");
    return;
  }
  popup->SetPivot({0, 0});
  const float w = popup->rect().width;
  const float h = popup->rect().height;
  const float canvasW = canvas->rect().width;
  const float canvasH = canvas->rect().height;
  // The safe area's lower anchor is a fraction of the canvas: 0.05 on a canvas 1920 wide moves the
  // origin by 96 units. Without a safe area the origin is the canvas's own corner.
  const Vector2 anchor = safe ? safe->anchorMin() : Vector2{0, 0};

  lv::engine::Vector3 corners[4];
  lv::engine::ui::RectTransformUtility::GetWorldCorners(targetItem, corners);
  const lv::engine::Ref<lv::engine::Camera> camera(lv::engine::Camera::main());
  const Vector2 lowerLeft = lv::engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
  const Vector2 upperRight = lv::engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
  const float screenW = static_cast<float>(lv::engine::Screen::width());
  const float screenH = static_cast<float>(lv::engine::Screen::height());
  // Converts screen pixels to canvas units, the lower-left corner by the width ratio and the
  // upper-right one by the height ratio. The ratios agree when canvas and screen have the same
  // proportions: 1920 x 1080 on 960 x 540 gives 2 for both, so pixel 100 becomes 200. An empty
  // screen gives 0 instead of a division by zero.
  const float left = screenW > 0 ? lowerLeft.x * canvasW / screenW : 0;
  const float bottom = screenW > 0 ? lowerLeft.y * canvasW / screenW : 0;
  const float right = screenH > 0 ? upperRight.x * canvasH / screenH : 0;
  const float top = screenH > 0 ? upperRight.y * canvasH / screenH : 0;

  const float leftLimit = -screenBorderPadding.x;
  const float rightLimit = canvasW - screenBorderPadding.x;
  const float topLimit = canvasH - screenBorderPadding.y;

  Pivot pivot = targetPivot;
  // Runs three times at most: the wanted corner, the corner mirrored on the failing axes, then the
  // centre, whose branch returns without any test.
  for (int attempt = 1;; ++attempt) {
    if (pivot == Pivot::CenterScreen) {
      popup->SetPivot({0.5f, 0.5f});
      popup->SetAnchoredPosition({canvasW / 2, canvasH / 2});
      return;
    }
    const bool isLeft = pivot == Pivot::LeftTop || pivot == Pivot::LeftBottom;
    const bool isTop = pivot == Pivot::LeftTop || pivot == Pivot::RightTop;
    const float x = (isLeft ? left : right) - canvasW * anchor.x;
    const float y = (isTop ? top : bottom) - canvasH * anchor.y;
    // A left corner has the popup reaching from x back to x - w, a right one from x to x + w. With
    // a canvas of 1920, padding 20 and a popup 400 wide, a right corner fits up to x = 1500.
    const bool withinX = isLeft ? x - w >= leftLimit : x + w <= rightLimit;
    // At a top corner y is already the popup's upper edge; at a bottom corner the popup rises from
    // y, so its upper edge is y + h.
    const bool withinY = isTop ? y <= topLimit : y + h <= topLimit;
    if (withinX && withinY) {
      // The pivot has to be the popup's matching corner, as the position below puts the pivot, not
      // the lower-left corner, on the target's corner.
      popup->SetPivot(pivotPositionDict().at(thisPopupPivotByTargetDict().at(pivot)));
      popup->SetAnchoredPosition({x, y});
      return;
    }
    pivot = attempt == 1 ? FindNewTargetPivot(withinX, withinY, pivot) : Pivot::CenterScreen;
  }
}

// ---- UiFadingPopup

void UiFadingPopup::Awake() {
  // Takes the assigned group, else the one on the object, else adds one; then it starts invisible
  // and lets input through.
  if (!canvasGroup) canvasGroup = gameObject()->GetComponent<lv::engine::ui::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<lv::engine::ui::CanvasGroup>();
  canvasGroup->SetAlpha(0);
  canvasGroup->SetBlocksRaycasts(false);
}

void UiFadingPopup::ShowPopup(const std::string& messageText, float displayTime, std::function<void()> onFadeOut) {
  if (textMesh) textMesh->SetText(messageText);
  // Without a group there is no sequence, so onFadeOut does not run either.
  if (!canvasGroup) return;
  lv::engine::ui::CanvasGroup* group = canvasGroup.Get();
  group->SetBlocksRaycasts(true);
  const lv::engine::Ref<lv::engine::ui::CanvasGroup> groupRef(group);
  auto sequence = lv::engine::Tweens::CreateSequence();
  sequence->Insert(0, lv::engine::Tweens::Fade(group, 1.0f, fadeTime));
  // Both times count from the start of the sequence, so displayTime includes the fade-in: with
  // fadeTime 0.3 and displayTime 2 the message fades in until 0.3, fades out from 2 and is gone at
  // 2.3.
  sequence->Insert(displayTime, lv::engine::Tweens::Fade(group, 0.0f, fadeTime));
  // Holds a ref to the group and not the popup, so a group destroyed meanwhile is skipped while
  // onFadeOut is still called.
  sequence->InsertCallback(displayTime, [groupRef, onFadeOut = std::move(onFadeOut)] {
    if (lv::engine::ui::CanvasGroup* g = groupRef.Get()) g->SetBlocksRaycasts(false);
    if (onFadeOut) onFadeOut();
  });
}

}  // namespace Lumaville
