/*
 * Drives panels and small canvas widgets on a virtual clock and checks the state they leave
 * behind. The panel tests build their panel through one helper, whose closing callback counts its
 * runs in the fixture, and then step time in 0.05 s ticks to just short of, or past, the end of a
 * clip or delay. The widget tests wire their objects by hand inside each test. Where an effect
 * belongs to a frame, the test ticks before it looks; a check with no tick before it also states
 * that the effect is immediate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/panels/base_image_and_text_ui.hpp"
#include "ui/panels/canvas_applyer.hpp"
#include "ui/panels/external_panel.hpp"
#include "ui/panels/running_text_scroll.hpp"
#include "ui/panels/ui_layer_handler.hpp"

namespace Lumaville {
namespace {

namespace engine = lv::engine;
namespace ui = lv::engine::ui;

// A panel outside the node stack, open, with an optional closing clip; onClose records whether the
// panel was still active when it ran.
class ExternalPanels : public lv::test::EngineFixture {
 protected:
  // Zero or less leaves closeClip unset, which is how a test picks a panel that closes at once.
  // The panel, canvas and counters are fixture members, so a second call in one test would repoint
  // them and go on counting in the same closed.
  ExternalPanel* MakePanel(float closeClipSeconds) {
    auto* go = engine::GameObject::Create("Panel");
    go->AddComponent<engine::RectTransform>();
    canvas = go->AddComponent<ui::Canvas>();
    auto* animation = go->AddComponent<engine::Animation>();
    panel = go->AddComponent<ExternalPanel>();
    panel->canvas = canvas;
    panel->transition = animation;
    panel->openClip = engine::AnimationClip::Create("panel_open", 0.3f);
    animation->AddClip(panel->openClip);
    if (closeClipSeconds > 0) {
      panel->closeClip = engine::AnimationClip::Create("panel_close", closeClipSeconds);
      animation->AddClip(panel->closeClip);
    }
    // Reads panel at the time of the call, so the object must still exist then. activeWhenClosed
    // tells whether the callback came before the deactivation.
    panel->onClose = [this] {
      ++closed;
      activeWhenClosed = panel->gameObject()->activeSelf();
    };
    return panel;
  }
  void Wait(double seconds) {
    // Summing 0.05 is inexact: after eight steps t can lie a hair below 0.4, and without the 1e-9
    // Wait(0.4) would tick a ninth time.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) Tick(0.05);
  }
  bool Open() const { return panel->gameObject()->activeSelf(); }

  ExternalPanel* panel = nullptr;
  ui::Canvas* canvas = nullptr;
  int closed = 0;
  bool activeWhenClosed = false;
};

TEST_F(ExternalPanels, WithoutAClosingClipItClosesInTheSameFrameAfterOnClose) {
  MakePanel(0);
  panel->Close();
  EXPECT_FALSE(Open());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(activeWhenClosed);
  panel->Close();  // already closed: onClose is not called again
  EXPECT_EQ(closed, 1);
  panel->Open();
  EXPECT_TRUE(Open());
  EXPECT_TRUE(panel->transition->IsPlaying("panel_open"));
}

TEST_F(ExternalPanels, TheClosingClipPlaysToItsEndAndOpenMeanwhileDoesNothing) {
  MakePanel(0.5f);
  panel->Close();
  EXPECT_TRUE(Open());
  EXPECT_TRUE(panel->transition->IsPlaying("panel_close"));
  // Lands in the middle of the closing clip. The checks at 0.4 s and 0.55 s bracket the clip's end
  // at 0.5 s, so a reopening or a restarted clip would fail one of them.
  panel->Open();
  Wait(0.4);
  EXPECT_TRUE(Open());
  EXPECT_EQ(closed, 0);
  Wait(0.15);
  EXPECT_FALSE(Open());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(activeWhenClosed);
}

TEST_F(ExternalPanels, ALaterDelayReplacesTheEarlierOne) {
  MakePanel(0);
  // At 2.5 s the first delay has run out and the second has not, so a panel still open shows that
  // the first was dropped. 3.05 s lies past the second, and the further 2 s would reveal a
  // repeated close.
  panel->SetCloseDelay(2);
  panel->SetCloseDelay(3);
  Wait(2.5);
  EXPECT_TRUE(Open());
  Wait(0.55);
  EXPECT_FALSE(Open());
  Wait(2);
  EXPECT_EQ(closed, 1);
}

TEST_F(ExternalPanels, ACloseNowCancelsThePendingDelayedClose) {
  MakePanel(0);
  panel->SetCloseDelay(1);
  panel->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panel->hasPendingClose());
  // Reopened so that a leftover timer would have something to close; the wait of 2 s goes well
  // past the 1 s delay.
  panel->Open();
  Wait(2);
  EXPECT_TRUE(Open());
  EXPECT_EQ(closed, 1);
}

TEST_F(ExternalPanels, DisablingThePanelCancelsItsDelayedClose) {
  MakePanel(0);
  panel->SetCloseDelay(1);
  // The delay is dropped by the deactivation itself and does not resume when the panel is switched
  // on again. Going inactive this way is not a close, so onClose stays uncalled.
  panel->gameObject()->SetActive(false);
  EXPECT_FALSE(panel->hasPendingClose());
  panel->gameObject()->SetActive(true);
  Wait(2);
  EXPECT_TRUE(Open());
  EXPECT_EQ(closed, 0);
}

TEST_F(ExternalPanels, TheCanvasSwitchHidesThePanelWithoutClosingIt) {
  MakePanel(0);
  // Switches the Canvas component and leaves the game object active, which is why Open() still
  // holds.
  panel->SetActiveCanvas(false);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_TRUE(Open());
  panel->SetActiveCanvas(true);
  EXPECT_TRUE(canvas->enabled());
  EXPECT_EQ(closed, 0);
}

TEST_F(ExternalPanels, APanelDestroyedWhileClosingNeverCallsOnClose) {
  MakePanel(0.5f);
  panel->Close();
  // The 0.5 s clip would have ended within the wait below. From here on panel points to a
  // destroyed object, so the test reads just the counter.
  engine::Object::Destroy(panel->gameObject());
  Wait(1);
  EXPECT_EQ(closed, 0);
}

class CanvasWidgets : public lv::test::EngineFixture {};

TEST_F(CanvasWidgets, ImageAndTextKeepTheIconWithoutASpriteAndClearOnDispose) {
  auto* go = engine::GameObject::Create("Element");
  auto* element = go->AddComponent<BaseImageAndTextUi>();
  element->iconImage = engine::GameObject::Create("Icon", go->transform())->AddComponent<ui::Image>();
  element->valueText = engine::GameObject::Create("Value", go->transform())->AddComponent<ui::Text>();
  element->ApplyIconAndValue("icon_cur_currency01", "x3");
  // An empty icon name leaves the sprite as it was; emptying it takes Dispose, which clears the
  // text as well.
  element->SetIcon("");
  EXPECT_EQ(element->iconImage->sprite(), "icon_cur_currency01");
  EXPECT_EQ(element->valueText->text(), "x3");
  element->Hide();
  EXPECT_FALSE(go->activeSelf());
  element->Show();
  EXPECT_TRUE(go->activeSelf());
  element->Dispose();
  EXPECT_EQ(element->iconImage->sprite(), "");
  EXPECT_EQ(element->valueText->text(), "");
  // A copy shows on its own parts.
  auto* copy = ui::InstantiateWidget(go)->GetComponent<BaseImageAndTextUi>();
  // If the copy still referred to the source's Text, "x9" would turn up on element, whose text
  // Dispose has emptied.
  copy->SetValue("x9");
  EXPECT_EQ(element->valueText->text(), "");
}

TEST_F(CanvasWidgets, CanvasApplyerHoldsItsSortingThroughTheFrame) {
  auto* go = engine::GameObject::Create("Popup");
  go->AddComponent<engine::RectTransform>();
  auto* canvas = go->AddComponent<ui::Canvas>();
  auto* applyer = go->AddComponent<CanvasApplyer>();
  applyer->sortingLayerName = "UI";
  applyer->sortingOrder = 40;
  Tick();  // starts and applies; something else changes the order later in the frame...
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingLayerName(), "UI");
  EXPECT_EQ(canvas->sortingOrder(), 40);
  applyer->ChangeSortingOrder(7);
  // Written straight to the canvas, past the applyer, which still holds 7 and puts it back during
  // the tick.
  canvas->SetSortingOrder(1);
  Tick();  // ...and the end of the frame applies it again
  EXPECT_EQ(canvas->sortingOrder(), 7);
  // No tick follows, so both values must reach the canvas within the call.
  applyer->ChangeSortingProperty("Default", 3);
  EXPECT_EQ(canvas->sortingLayerName(), "Default");
  EXPECT_EQ(canvas->sortingOrder(), 3);
}

TEST_F(CanvasWidgets, OrdererMovesBetweenLayersOnlyOnAChange) {
  auto* handlerObject = engine::GameObject::Create("Layers");
  auto* handler = handlerObject->AddComponent<UILayerHandler>();
  for (int i = 0; i < 3; ++i) handler->orders.emplace_back(engine::GameObject::Create("Layer", handlerObject->transform())->transform());
  // Takes sibling place 0, so the part made next gets place 1 and its order cannot be mistaken for
  // a plain zero.
  engine::GameObject::Create("Other", handler->orders[1].Get());
  auto* part = engine::GameObject::Create("Part", handler->orders[1].Get());
  auto* orderer = part->AddComponent<UIOrderer>();
  orderer->layerHandler = handler;
  orderer->Initialize();
  EXPECT_EQ(orderer->Order(), 1);  // its place among its siblings
  orderer->m_Order = 0;
  orderer->Initialize();  // only the first time
  EXPECT_EQ(orderer->Order(), 0);
  // The orderer already holds 0, so nothing moves, although the part sits under layer 1: the
  // comparison is with the stored order and not with the actual parent.
  orderer->SetOrder(0);
  EXPECT_EQ(part->transform()->parent(), handler->orders[1].Get());
  orderer->SetOrder(2);
  EXPECT_EQ(part->transform()->parent(), handler->orders[2].Get());
  lv::test::LogCapture logs;
  // The three layers are 0 to 2, so 9 has no target: the handler logs it and the part keeps its
  // parent. The capture is created first so that it is there when the message comes.
  handler->SetOrder(part->transform(), 9);
  EXPECT_EQ(part->transform()->parent(), handler->orders[2].Get());
  EXPECT_TRUE(logs.Contains("has no layer 9"));
}

TEST_F(CanvasWidgets, RunningTextRestsWidensThenScrollsAndStartsOver) {
  auto* viewRect = engine::GameObject::Create("Box")->AddComponent<engine::RectTransform>();
  viewRect->SetSizeDelta({100, 30});
  auto* view = viewRect->gameObject()->AddComponent<ui::ScrollRect>();
  view->SetMovementType(ui::ScrollRect::MovementType::Unrestricted);
  auto* content = engine::GameObject::Create("Content", viewRect)->AddComponent<engine::RectTransform>();
  content->SetAnchorMin({0, 0.5f});
  content->SetAnchorMax({0, 0.5f});
  content->SetPivot({0, 0.5f});
  content->SetAnchoredPosition({-50, 0});
  content->SetSizeDelta({100, 30});
  view->SetContent(content);
  engine::GameObject::Create("Text", content)->AddComponent<engine::RectTransform>()->SetSizeDelta({280, 30});
  auto* running = viewRect->gameObject()->AddComponent<RunningTextScroll>();
  // Kept off while its fields are assigned, so that the enabling below starts the run with view,
  // content, delay and speed in place.
  running->SetEnabled(false);
  running->textScrollRect = view;
  running->content = content;
  running->delay = 0.5f;
  running->speed = 0.1f;
  running->SetEnabled(true);
  // With a delay of 0.5 s the two opening rests end at about 1.0 s. The checks fall at 0.9 s
  // (still resting), 1.1 s (widened and moving), 1.6 s (at the end) and 2.2 s (the rest there is
  // over and the text is back at the start).
  for (int i = 0; i < 18; ++i) Tick(0.05);  // 0.9 s: both rests not over yet
  EXPECT_FLOAT_EQ(content->rect().width, 100);
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0);
  for (int i = 0; i < 4; ++i) Tick(0.05);
  EXPECT_FLOAT_EQ(content->rect().width, 300);  // the text's width + 20
  EXPECT_GT(view->horizontalNormalizedPosition(), 0.05f);
  for (int i = 0; i < 10; ++i) Tick(0.05);
  EXPECT_GE(view->horizontalNormalizedPosition(), 0.99f);  // at the end, resting
  for (int i = 0; i < 12; ++i) Tick(0.05);
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0);  // back at the start, resting
  running->SetEnabled(false);
  EXPECT_FALSE(running->isRunning());
}

}  // namespace
}  // namespace Lumaville
