/*
 * Builds the tutorial's drawn panel once and then copies the current view of TutorialPanel onto it
 * every frame. Data flows one way: Present reads the view and shows, hides or fills the widgets,
 * while taps go back through the two buttons to TutorialPanel's static step methods, which alone
 * decide what comes next. The canvas keeps no tutorial state of its own, so a change made directly
 * to a widget that Present drives is overwritten while a tutorial is shown.
 */
#include "dialog/tutorial_panel_canvas.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "ui/popups/base_popup.hpp"

namespace Lumaville {

namespace {

using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::ui::Image;
using lv::engine::ui::Text;

// Acts only on a change of state, because Present calls this for every widget in every frame; a
// null object is skipped.
void TutorialCanvasShow(GameObject* object, bool shown) {
  if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

// The text of a key, or the fallback when the tables lack it.
std::string TutorialCanvasText(std::string_view key, std::string fallback) {
  std::string text;
  // An entry that exists but is empty counts as missing too, so a label never comes out blank
  // while its fallback has text.
  return LocalizationSystem::TryGetText(key, text) && !text.empty() ? text : fallback;
}

}  // namespace

TutorialPanelCanvas* TutorialPanelCanvas::Build(lv::engine::Transform* parent) {
  // The panel's object stays active, so that it follows the view; its content shows and hides.
  lv::engine::RectTransform* holder = PopupParts::Fill("TutorialPanel", parent);
  auto* panel = holder->gameObject()->AddComponent<TutorialPanelCanvas>();
  panel->canvas = holder->gameObject()->AddComponent<lv::engine::ui::Canvas>();
  lv::engine::RectTransform* root = PopupParts::Fill("Content", holder);
  panel->content = root->gameObject();

  Image* overlay = PopupParts::Fill("Overlay", root)->gameObject()->AddComponent<Image>();
  overlay->SetColor(Color(0, 0, 0, 0.6f));
  panel->overlay = overlay->gameObject();

  // The next-message button is the whole panel: a tap anywhere continues.
  lv::engine::RectTransform* tapArea = PopupParts::Fill("NextTutorial", root);
  auto* tapImage = tapArea->gameObject()->AddComponent<Image>();
  // Alpha 0 keeps the picture invisible while it still gives the button a surface over the whole
  // panel.
  tapImage->SetColor(Color(0, 0, 0, 0));
  panel->nextTutorialBtn = tapArea->gameObject()->AddComponent<lv::engine::ui::Button>();
  panel->nextTutorialBtn->onClick.AddListener([] { TutorialPanel::ShowNextTutorialStep(); });

  lv::engine::RectTransform* box = PopupParts::Rect("MessageBox", root);
  auto* boxImage = box->gameObject()->AddComponent<Image>();
  boxImage->SetColor(Color(1, 0.97f, 0.9f, 0.97f));
  panel->messageBox = box;
  lv::engine::RectTransform* textRect = PopupParts::Fill("TutorialText", box, 30);
  panel->tutorialText = textRect->gameObject()->AddComponent<Text>();
  panel->tutorialText->SetRichText(true);
  panel->tutorialText->SetFontSize(40);
  panel->tutorialText->SetColor(Color(0.12f, 0.16f, 0.3f));
  panel->tutorialText->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);

  // The skip timer's circle and the hint, in the box's lower right corner.
  Image* timer = PopupParts::Picture("TimerCircle", box, {56, 56});
  timer->SetType(Image::Type::Filled);
  timer->SetFillMethod(Image::FillMethod::Radial360);
  timer->SetColor(Color(0.2f, 0.45f, 0.85f));
  auto* timerRect = timer->gameObject()->GetComponent<lv::engine::RectTransform>();
  // Both anchors sit at (1, 0), so the offset counts from the box's lower right corner: (-50, 50)
  // is 50 to the left and 50 up, whichever preset sizes the box.
  timerRect->SetAnchorMin({1, 0});
  timerRect->SetAnchorMax({1, 0});
  timerRect->SetAnchoredPosition({-50, 50});
  panel->timerCircle = timer;
  Text* skip = PopupParts::Label("SkipText", box, {300, 50});
  skip->SetText(TutorialCanvasText("tap_here", "Tap here"));
  skip->SetFontSize(30);
  skip->SetColor(Color(0.35f, 0.35f, 0.45f));
  auto* skipRect = skip->gameObject()->GetComponent<lv::engine::RectTransform>();
  skipRect->SetAnchorMin({1, 0});
  skipRect->SetAnchorMax({1, 0});
  skipRect->SetAnchoredPosition({-190, 40});
  panel->skipText = skip->gameObject();

  Text* label = nullptr;
  lv::engine::ui::Button* next = PopupParts::PushButton("NextGuide", box, &label, {220, 80});
  label->SetText(TutorialCanvasText("Next_Label", "Next"));
  label->SetFontSize(34);
  if (auto* image = next->gameObject()->GetComponent<Image>()) image->SetColor(Color(0.2f, 0.45f, 0.85f));
  auto* nextRect = next->gameObject()->GetComponent<lv::engine::RectTransform>();
  nextRect->SetAnchorMin({1, 0});
  nextRect->SetAnchorMax({1, 0});
  nextRect->SetAnchoredPosition({-140, 60});
  // The listener captures nothing and calls a static method, so it holds no pointer to this panel.
  next->onClick.AddListener([] { TutorialPanel::NextTutorialGuideStep(); });
  panel->nextGuideBtn = next;

  // Gives the box a valid place and size before the first view arrives.
  panel->SetMessageBoxRectTranform(TutorialPosition::Bottom);
  panel->SetCanvasSortingLayer();
  // Only the content is switched off. The holder has to stay active for LateUpdate to run and
  // bring the content back.
  root->gameObject()->SetActive(false);
  return panel;
}

void TutorialPanelCanvas::SetCanvasSortingLayer() {
  if (!canvas) return;
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName(std::string(TutorialPanel::UiSortingLayer));
  canvas->SetSortingOrder(TutorialPanel::OverlaySortingOrder);
}

// Each preset has equal minimum and maximum anchors, so its size is the box's real size and its
// position an offset from that one point. Top, for example, gives a box of 1690 by 270 placed 500
// below the middle of the upper edge.
void TutorialPanelCanvas::SetMessageBoxRectTranform(TutorialPosition position) {
  const TutorialMessageBox* preset = nullptr;
  switch (position) {
    case TutorialPosition::Top:
      preset = &TopMessageBox;
      break;
    case TutorialPosition::Bottom:
      preset = &BottomMessageBox;
      break;
    case TutorialPosition::Left:
      preset = &LeftMessageBox;
      break;
    case TutorialPosition::Right:
      preset = &RightMessageBox;
      break;
  }
  if (preset == nullptr || !messageBox) return;
  messageBox->SetAnchoredPosition(preset->position);
  messageBox->SetSizeDelta(preset->size);
  messageBox->SetAnchorMax(preset->maxAnchor);
  messageBox->SetAnchorMin(preset->minAnchor);
}

// A view that is not shown hides the content and stops there; the widgets below keep their last
// state until the next shown view sets them again.
void TutorialPanelCanvas::Present(const TutorialPanel::View& view) {
  TutorialCanvasShow(content.Get(), view.shown);
  if (!view.shown) return;
  TutorialCanvasShow(overlay.Get(), view.overlay);
  if (messageBox) TutorialCanvasShow(messageBox->gameObject(), view.messageBox);
  SetMessageBoxRectTranform(view.position);
  // The text is compared first, so an unchanged step does not set it again every frame.
  if (tutorialText && tutorialText->text() != view.text) tutorialText->SetText(view.text);
  if (nextTutorialBtn) {
    TutorialCanvasShow(nextTutorialBtn->gameObject(), view.nextTutorialButton);
    nextTutorialBtn->SetInteractable(view.nextTutorialInteractable);
  }
  if (nextGuideBtn) TutorialCanvasShow(nextGuideBtn->gameObject(), view.nextGuideButton);
  if (timerCircle) {
    // The circle needs both the next-message button and a running timer: a fill of 0.4 shows it, a
    // fill of 0 hides it even while the button is there.
    TutorialCanvasShow(timerCircle->gameObject(), view.nextTutorialButton && view.timerFill > 0);
    timerCircle->SetFillAmount(view.timerFill);
  }
  TutorialCanvasShow(skipText.Get(), view.skipText && view.nextTutorialButton);
}

// Polls the view, so code that changes it does not have to notify the canvas.
void TutorialPanelCanvas::LateUpdate() { Present(TutorialPanel::CurrentView()); }

}  // namespace Lumaville
