// The floating text of the currency effect on the virtual clock: it moves 50 units a second for one
// second and its object is destroyed; disabled or destroyed halfway it stops where it is.
#include "core/move_text.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/widget_fixture.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {
namespace {

namespace ui = lv::engine::ui;

// Frames of 250 ms: one second is exactly four of them.
constexpr double kFrame = 0.25;

class MoveTextTest : public test::WidgetFixture {
 protected:
  void SetUp() override {
    Tick(kFrame);
    effect = Box("UpdateCurrency", root, 100, 100, 10, 10)->gameObject();
    label = Box("Text", effect->transform(), 30, 40, 100, 30)->gameObject()->AddComponent<ui::Text>();
    move = effect->AddComponent<MoveText>();
    move->moveText = label;
    effectRef = lv::engine::Ref<lv::engine::GameObject>(effect);
  }
  // Whether the effect's object is gone (destroyed at the end of its move).
  bool Gone() const { return effectRef == nullptr; }
  float Y() const { return label->rectTransform()->anchoredPosition().y; }

  lv::engine::GameObject* effect = nullptr;
  ui::Text* label = nullptr;
  MoveText* move = nullptr;
  lv::engine::Ref<lv::engine::GameObject> effectRef;
};

TEST_F(MoveTextTest, InitShowsTheValueAndTheTextSinksFiftyUnitsInOneSecond) {
  move->Init("-250", lv::engine::Color::red(), 1.5f, true);
  EXPECT_EQ(label->text(), "-250");
  EXPECT_EQ(label->color(), lv::engine::Color::red());
  EXPECT_FLOAT_EQ(label->fontSize(), 52.5f);
  EXPECT_FLOAT_EQ(move->speed(), -50);
  EXPECT_FLOAT_EQ(label->rectTransform()->anchoredPosition().x, 0) << "placed at the effect's origin";

  // The first step is taken in the frame of Init.
  std::vector<float> ys{Y()};
  for (int i = 0; i < 3; ++i) {
    Tick(kFrame);
    ys.push_back(Y());
  }
  EXPECT_EQ(ys, (std::vector<float>{-12.5f, -25.f, -37.5f, -50.f}));
  EXPECT_FALSE(Gone());
  EXPECT_TRUE(move->isRunning());
  Tick(kFrame);
  EXPECT_TRUE(Gone()) << "the move ends after one second and its object goes";
}

TEST_F(MoveTextTest, ARisingTextKeepsItsRestScaleOnAllAxes) {
  label->rectTransform()->SetLocalScale({1.5f, 0.5f, 1});
  move->Init("+10", lv::engine::Color::white(), 1, false);
  EXPECT_FLOAT_EQ(move->speed(), 50);
  EXPECT_EQ(label->rectTransform()->localScale(), lv::engine::Vector3(1.5f, 1.5f, 1.5f));
  for (int i = 0; i < 3; ++i) Tick(kFrame);
  EXPECT_FLOAT_EQ(Y(), 50);
  Tick(kFrame);
  EXPECT_TRUE(Gone());
}

TEST_F(MoveTextTest, DisablingHalfwayStopsItWhereItIsAndKeepsItsObject) {
  move->Init("+10", lv::engine::Color::white(), 1, true);
  Tick(kFrame);
  EXPECT_FLOAT_EQ(Y(), -25);
  effect->SetActive(false);
  EXPECT_FALSE(move->isRunning());
  for (int i = 0; i < 6; ++i) Tick(kFrame);
  EXPECT_FLOAT_EQ(Y(), -25);
  effect->SetActive(true);
  for (int i = 0; i < 6; ++i) Tick(kFrame);
  EXPECT_FLOAT_EQ(Y(), -25) << "enabling again does not resume it";
  EXPECT_FALSE(Gone());

  // A new Init starts over from the origin.
  move->Init("+20", lv::engine::Color::white(), 1, false);
  for (int i = 0; i < 3; ++i) Tick(kFrame);
  EXPECT_FLOAT_EQ(Y(), 50);
  Tick(kFrame);
  EXPECT_TRUE(Gone());
}

TEST_F(MoveTextTest, InitDuringAMoveReplacesIt) {
  move->Init("+10", lv::engine::Color::white(), 1, true);
  Tick(kFrame);
  move->Init("+20", lv::engine::Color::white(), 1, true);  // a second Init during the move
  for (int i = 0; i < 3; ++i) Tick(kFrame);
  EXPECT_FLOAT_EQ(Y(), -50) << "one move, not two at once";
  EXPECT_FALSE(Gone());
  Tick(kFrame);
  EXPECT_TRUE(Gone());
}

TEST_F(MoveTextTest, DestroyingTheEffectHalfwayEndsTheMoveSafely) {
  lv::engine::Ref<lv::engine::GameObject> ref(effect);
  move->Init("+10", lv::engine::Color::white(), 1, false);
  Tick(kFrame);
  lv::engine::Object::Destroy(effect);
  for (int i = 0; i < 6; ++i) Tick(kFrame);
  EXPECT_EQ(ref, nullptr);
}

}  // namespace
}  // namespace Lumaville
