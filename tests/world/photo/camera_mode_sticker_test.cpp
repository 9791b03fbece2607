// The stickers over a picture, driven by touches as a player would: at most eleven placed, a drag
// that stays inside the container less the sticker and the border (bounds that shrink as the
// sticker grows), the first finger owning a dragged sticker, no selection while a sticker is
// dragged, two fingers scaling between 0.5 and 2.5 and turning twice their angle, and removal.
#include "world/photo/camera_mode_sticker.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/rect_transform.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "support/ui_fixture.hpp"
#include "world/photo/sticker_edit_transform.hpp"
#include "world/photo/sticker_tranform_hadler.hpp"

namespace Lumaville {
namespace {

using lv::engine::InputDriver;
using lv::engine::Vector2;

// A 800 x 450 container centred on the 1000 x 500 screen: a local point is the screen point less
// (500, 250). A 100-pixel sticker's centre may move 310 sideways and 135 up or down.
class StickerTest : public lv::test::UiFixture {
 protected:
  // Clears the static input first, so no finger of an earlier test is still down. The container's
  // centre pivot makes a sticker's position count from the middle of the container. The trailing
  // frame lets the new objects start before a test touches them.
  StickerTest() {
    lv::engine::Input::ResetForTests();
    container = Box("StickerContainer", root, 500, 250, 800, 450);
    container->SetPivot({0.5f, 0.5f});
    handler = lv::engine::GameObject::Create("Gesture")->AddComponent<StickerTranformHadler>();
    stickers.stickerContainer = container;
    stickers.touchInputHandler = handler;
    // Stands in for the photo mode's own close cross and records the last state asked for.
    stickers.setActiveCloseButton = [this](bool active) { photoCloseShown = active; };
    Tick();
  }
  ~StickerTest() override { lv::engine::Input::ResetForTests(); }

  // The texture is made in memory, so no asset is loaded. Its 100 pixels are the side at scale 1
  // that the bounds in the tests are worked out from.
  static PhotoSprite Sprite(const std::string& name) {
    auto texture = std::make_shared<lv::engine::Texture2D>(100, 100);
    PhotoSprite sprite = lv::engine::Sprite::Create(texture, lv::engine::Rect(0, 0, 100, 100), {0.5f, 0.5f});
    sprite->name = name;
    return sprite;
  }
  // The newest sticker is the last in the list. It is placed in the middle of the container, at
  // screen point (500, 250).
  StickerEditTransform* Place(const std::string& name = "heart") {
    stickers.SelectSticker(Sprite(name));
    Tick();
    return stickers.StickerDragList().back().Get();
  }
  static Vector2 At(const StickerEditTransform* sticker) { return sticker->GetRectTransform()->anchoredPosition(); }
  // One finger pressed, moved through the points (a frame each) and lifted.
  void Drag(std::initializer_list<Vector2> path, int finger = 0) {
    // The path needs at least one point. Press and moves get a frame each, so the drag begins on
    // its own frame and the bounds are applied at every point.
    const Vector2* point = path.begin();
    InputDriver::Press(*point, finger);
    Tick();
    for (++point; point != path.end(); ++point) {
      InputDriver::Move(*point, finger);
      Tick();
    }
    // Lifts the finger where it last was, so the release adds no movement.
    InputDriver::Release(*(path.end() - 1), finger);
    Tick();
  }

  lv::engine::RectTransform* container = nullptr;
  StickerTranformHadler* handler = nullptr;
  CameraModeSticker stickers;
  // Starts true, so a false value later proves that the callback ran.
  bool photoCloseShown = true;
};

TEST_F(StickerTest, TheEleventhStickerCanBePlacedButNotTheTwelfth) {
  // Twelve attempts, and the list stops at eleven. The last attempt must leave the eleventh
  // selected.
  for (int i = 0; i < 12; ++i) stickers.SelectSticker(Sprite("sticker" + std::to_string(i)));
  ASSERT_EQ(stickers.StickerDragList().size(), 11u);
  EXPECT_EQ(stickers.currentSelectSticker, stickers.StickerDragList().back()) << "the last placed is edited";
  int selected = 0;
  // Counts the selected stickers, since each new one has to unselect the one before it.
  for (const auto& sticker : stickers.StickerDragList()) selected += sticker->isSelect ? 1 : 0;
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(handler->stickerEditTransform, stickers.StickerDragList().back());
  EXPECT_FALSE(photoCloseShown);
}

TEST_F(StickerTest, ADragKeepsTheStickerInsideTheContainerLessItsSizeAndTheBorder) {
  StickerEditTransform* sticker = Place();
  // Half the container less half the sticker less a border of 40: 400 - 50 - 40 = 310 sideways and
  // 225 - 50 - 40 = 135 up or down.
  EXPECT_FLOAT_EQ(sticker->maxWidth, 310);
  EXPECT_FLOAT_EQ(sticker->maxHeight, 135);
  // The finger ends 490 right of the centre and 240 above it, past both bounds, so the sticker
  // stops at (310, 135).
  Drag({{500, 250}, {990, 490}});
  EXPECT_EQ(At(sticker), Vector2(310, 135));
  // A drag has to begin on the sticker, which now stands at (500 + 310, 250 + 135) on the screen.
  // The next drag starts from (190, 115) for the same reason.
  Drag({{810, 385}, {100, 20}});
  EXPECT_EQ(At(sticker), Vector2(-310, -135));
  Drag({{190, 115}, {600, 300}});
  EXPECT_EQ(At(sticker), Vector2(100, 50)) << "inside the bounds it follows the finger";
  EXPECT_FALSE(stickers.isDrag);
  EXPECT_EQ(sticker->pointId, -1) << "no finger owns it after the drag";
}

TEST_F(StickerTest, ScalingStopsAtItsLimitsAndALargerStickerCannotGoAsFar) {
  StickerEditTransform* sticker = Place();
  struct Case {
    float add;
    float scale;
    float side;
    float maxWidth;
  };
  // The steps add up on one sticker. 1 - 1 is held at 0.5, then 0.5 + 1.5 gives 2, and 2 + 5 is
  // held at 2.5. The bound follows the side: at 200 pixels it is 400 - 100 - 40 = 260.
  for (const Case& c : {Case{-1, 0.5f, 50, 335}, Case{1.5f, 2, 200, 260}, Case{5, 2.5f, 250, 235}}) {
    SCOPED_TRACE(c.add);
    handler->PitchZoom(c.add);
    EXPECT_FLOAT_EQ(sticker->currentScale, c.scale);
    EXPECT_EQ(sticker->GetRectTransform()->sizeDelta(), Vector2(c.side, c.side));
    EXPECT_FLOAT_EQ(sticker->maxWidth, c.maxWidth);
  }
  Drag({{500, 250}, {990, 490}});
  // At 250 pixels the height leaves 225 - 125 - 40 = 60.
  EXPECT_EQ(At(sticker), Vector2(235, 60));
}

TEST_F(StickerTest, ASecondFingerDoesNotMoveAStickerTheFirstFingerDrags) {
  StickerEditTransform* sticker = Place();
  InputDriver::Press({500, 250}, 0);
  Tick();
  InputDriver::Move({540, 250}, 0);
  Tick();
  EXPECT_EQ(At(sticker), Vector2(40, 0));
  // The second finger lands on the sticker itself, whose centre is now at (540, 250), so it could
  // take over if the first did not own the drag.
  InputDriver::Press({545, 255}, 1);
  Tick();
  InputDriver::Move({700, 400}, 1);
  Tick();
  EXPECT_EQ(At(sticker), Vector2(40, 0)) << "the second finger is ignored";
  // The first finger still leads after the second one's move: (560, 240) less the centre is (60,
  // -10).
  InputDriver::Move({560, 240}, 0);
  Tick();
  EXPECT_EQ(At(sticker), Vector2(60, -10));
  // The second finger goes up first, while the first is still down, to show that just the owner's
  // release ends the drag.
  InputDriver::Release({700, 400}, 1);
  Tick();
  EXPECT_TRUE(stickers.isDrag) << "the second finger's release ends nothing";
  InputDriver::Release({560, 240}, 0);
  Tick();
  EXPECT_FALSE(stickers.isDrag);
}

TEST_F(StickerTest, TouchingAnotherStickerWhileOneIsDraggedDoesNotSelectIt) {
  // Both are placed in the middle, with the second over the first, so a press there takes the
  // second.
  StickerEditTransform* first = Place("first");
  StickerEditTransform* second = Place("second");
  EXPECT_FALSE(first->isSelect);
  InputDriver::Press({500, 250}, 0);
  Tick();
  InputDriver::Move({700, 250}, 0);
  Tick();
  EXPECT_EQ(At(second), Vector2(200, 0));
  // With the second sticker moved 200 to the right, this point lies on the first one alone.
  InputDriver::Press({500, 250}, 1);
  Tick();
  EXPECT_EQ(stickers.currentSelectSticker, second) << "the press on the first sticker is ignored";
  EXPECT_FALSE(first->isSelect);
  InputDriver::Release({500, 250}, 1);
  InputDriver::Release({700, 250}, 0);
  Tick();
  // Press and release fall in one frame, and the tap must still select.
  InputDriver::Press({500, 250}, 1);
  InputDriver::Release({500, 250}, 1);
  Tick();
  EXPECT_EQ(stickers.currentSelectSticker, first) << "once the drag is over a press selects it";
  EXPECT_FALSE(second->isSelect);
}

TEST_F(StickerTest, TwoFingersScaleTheStickerAndTurnItTwiceTheirAngle) {
  StickerEditTransform* sticker = Place();
  // Two fingers off the sticker, 100 pixels apart; the second turns 10 degrees about the first.
  const double turn = 10 * std::numbers::pi / 180;
  // The sticker covers 450 to 550 by 200 to 300, so neither finger lands on it and no drag begins.
  // This frame also gives the gesture its starting distance and direction.
  InputDriver::Press({300, 100}, 0);
  InputDriver::Press({400, 100}, 1);
  Tick();
  InputDriver::Move({300 + static_cast<float>(100 * std::cos(turn)), 100 + static_cast<float>(100 * std::sin(turn))}, 1);
  Tick();
  // The 10 degrees count twice, and the distance is still 100, so the scale stays at 1.
  EXPECT_NEAR(sticker->Angle(), 20, 1e-2);
  EXPECT_NEAR(sticker->currentScale, 1, 1e-3);
  // The same direction, twice as far apart: one more scale, no more turn.
  InputDriver::Move({300 + static_cast<float>(200 * std::cos(turn)), 100 + static_cast<float>(200 * std::sin(turn))}, 1);
  // The distance went from 100 to 200 pixels, which adds 1 to the scale.
  Tick();
  EXPECT_NEAR(sticker->currentScale, 2, 1e-3);
  EXPECT_NEAR(sticker->Angle(), 20, 1e-2);
  // Turning back the other way.
  InputDriver::Move({500, 100}, 1);
  Tick();
  // The line between the fingers is level again at the same distance: 10 degrees back take off the
  // 20.
  EXPECT_NEAR(sticker->Angle(), 0, 1e-2);
  InputDriver::Release({300, 100}, 0);
  InputDriver::Release({500, 100}, 1);
  Tick();
}

TEST_F(StickerTest, NoGestureWhileAStickerIsDraggedOrWithOtherThanTwoFingers) {
  StickerEditTransform* sticker = Place();
  // Sets the flag directly, without a finger, so the gesture is tested apart from the dragging.
  stickers.SetIsDrag(true);
  // The second touch is at x 500 after moving 100, so it was at 400. The distance from the first
  // finger grew from 100 to 200, worth one unit of scale when the gesture is accepted.
  const lv::engine::Touch fingers[2] = {{0, {300, 100}, {0, 0}, lv::engine::TouchPhase::Stationary},
                                        {1, {500, 100}, {100, 0}, lv::engine::TouchPhase::Moved}};
  handler->ApplyTouches(fingers);
  EXPECT_FLOAT_EQ(sticker->currentScale, 1) << "a drag holds the gesture";
  stickers.SetIsDrag(false);
  // The same touches cut down to the first one.
  handler->ApplyTouches(std::span(fingers, 1));
  EXPECT_FLOAT_EQ(sticker->currentScale, 1) << "one finger is no gesture";
  handler->ApplyTouches(fingers);
  EXPECT_FLOAT_EQ(sticker->currentScale, 2);
  // Ending the edit leaves the sticker placed but not selected, so its scale can still be read and
  // must not have changed.
  stickers.EndEdit();
  handler->ApplyTouches(fingers);
  EXPECT_FLOAT_EQ(sticker->currentScale, 2) << "no sticker selected";
}

TEST_F(StickerTest, TheSignedAngleOfTheGesture) {
  struct Case {
    Vector2 from;
    Vector2 to;
    float degrees;
  };
  // Counter-clockwise is positive and a half turn is +180, not -180. Parallel vectors of different
  // length give 0, and so does a zero vector, which has no direction.
  for (const Case& c : {Case{{1, 0}, {0, 1}, 90}, Case{{1, 0}, {0, -1}, -90}, Case{{1, 0}, {-1, 0}, 180},
                        Case{{2, 2}, {3, 3}, 0}, Case{{0, 0}, {1, 0}, 0}}) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    EXPECT_NEAR(StickerTranformHadler::SignedAngle(c.from, c.to), c.degrees, 1e-3);
  }
}

TEST_F(StickerTest, RemovingTheEditedStickerEndsTheEditAndShowsThePhotoModesCloseButton) {
  Place("first");
  StickerEditTransform* second = Place("second");
  EXPECT_FALSE(photoCloseShown);
  EXPECT_TRUE(second->closeButton->gameObject()->activeSelf());
  // The button belongs to the sticker, and pressing it removes the sticker. Nothing is read from
  // this pointer afterwards.
  second->closeButton->onClick.Invoke();
  Tick();
  ASSERT_EQ(stickers.StickerDragList().size(), 1u);
  EXPECT_EQ(stickers.StickerDragList()[0]->Sprite()->name, "first");
  // The sticker that remains is not selected in its place, so the handler has nothing to scale or
  // turn.
  EXPECT_EQ(stickers.currentSelectSticker, nullptr);
  EXPECT_EQ(handler->stickerEditTransform, nullptr);
  EXPECT_TRUE(photoCloseShown);
}

}  // namespace
}  // namespace Lumaville
