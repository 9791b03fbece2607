// The custom drop-down's creation hooks: items that cannot be selected, numbered in list order from
// each opening, reporting a held press and its release with the item's index and rectangle.
#include "core/tmp_dropdown_custom.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/widget_fixture.hpp"
#include "engine/player_loop.hpp"
#include "engine/ui/toggle.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

namespace ui = lv::engine::ui;

// Stands in for the UI framework's hold-button behaviour: a press held for 500 ms of game time
// calls onHoldFinish; the end of the press calls onHoldCancel.
class HoldStandIn : public lv::engine::Cloneable<HoldStandIn>,
                    public ui::IPointerDownHandler,
                    public ui::IPointerUpHandler {
 public:
  std::function<void()> onHoldFinish;
  std::function<void()> onHoldCancel;

  void OnPointerDown(ui::PointerEventData&) override {
    pressed_ = true;
    // Clearing fired_ lets each new press report one hold of its own.
    fired_ = false;
    pressedAt_ = lv::engine::Time::GameTime();
  }
  void OnPointerUp(ui::PointerEventData&) override {
    pressed_ = false;
    // Runs at the end of each press, whether or not the hold had fired, so a quick tap yields a
    // cancel with no hold before it.
    if (onHoldCancel) onHoldCancel();
  }

 protected:
  void Update() override {
    // Checked once per frame, so the hold fires on the first frame at or past 0.5 s. fired_ keeps
    // later frames of the same press from firing it again.
    if (pressed_ && !fired_ && lv::engine::Time::GameTime() - pressedAt_ >= 0.5f) {
      fired_ = true;
      if (onHoldFinish) onHoldFinish();
    }
  }

 private:
  bool pressed_ = false;
  bool fired_ = false;
  float pressedAt_ = 0;
};

class DropdownCustomTest : public test::WidgetFixture {
 protected:
  // The handler has to be connected before a test calls Show(), because it runs while the list's
  // items are being made.
  void SetUp() override {
    Tick(0.125);
    holdBehaviour = TMP_DropdownCustom::OnHoldTargetMade().Add(
        [](lv::engine::GameObject* target, TMP_DropdownCustom::Action finish, TMP_DropdownCustom::Action cancel) {
          // Each item's object gets its own component, and the two actions passed in already
          // belong to that item.
          auto* hold = target->AddComponent<HoldStandIn>();
          hold->onHoldFinish = std::move(finish);
          hold->onHoldCancel = std::move(cancel);
        });
    dropdown = ImageBox("Effects", root, 100, 400, 200, 30)->gameObject()->AddComponent<TMP_DropdownCustom>();
    dropdown->AddOptions(std::vector<std::string>{"Haste", "Luck", "Shield"});
    dropdown->OnHoldingSelectable = [this](int index, lv::engine::RectTransform* rect) {
      held.emplace_back("hold", index);
      rects.push_back(rect);
    };
    dropdown->OnCancelHoldSelectable = [this](int index, lv::engine::RectTransform* rect) {
      held.emplace_back("cancel", index);
      rects.push_back(rect);
    };
  }

  // Kept as a member so the handler stays connected during the test body; one test disconnects it
  // by hand before opening the list.
  lv::ScopedConnection holdBehaviour;

  lv::engine::Vector2 CentreOf(const ui::DropdownItem* item) {
    lv::engine::Vector2 point;
    // EXPECT rather than ASSERT, since an ASSERT can only return from a function without a result.
    EXPECT_TRUE(ui::EventSystem::ScreenPointOf(item->gameObject(), point));
    return point;
  }

  TMP_DropdownCustom* dropdown = nullptr;
  // Both callbacks append to held and rects together, so equal positions in the two vectors
  // describe the same event.
  std::vector<std::pair<std::string, int>> held;
  std::vector<lv::engine::RectTransform*> rects;
};

TEST_F(DropdownCustomTest, ItemsAreNumberedInListOrderAndCannotBeSelected) {
  ASSERT_TRUE(dropdown->Show());
  const std::vector<ui::DropdownItem*> items = dropdown->items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(dropdown->dropdownItemCreatedCount, 3);
  for (ui::DropdownItem* item : items) {
    EXPECT_FALSE(item->toggle()->interactable());
    // The component is found on the item's own object, which shows that the creation hook ran for
    // it.
    EXPECT_NE(item->GetComponent<HoldStandIn>(), nullptr);
  }

  // Tapping an item neither selects it nor closes the list.
  int changes = 0;
  dropdown->onValueChanged.AddListener([&changes](int) { ++changes; });
  // No Tick runs between press and release, so no game time passes and the hold cannot fire.
  events->Click(CentreOf(items[2]));
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(dropdown->IsExpanded());
  EXPECT_EQ(held, (std::vector<std::pair<std::string, int>>{{"cancel", 2}})) << "a short press is only a release";

  // Reopening numbers the new items from 0 again.
  dropdown->Hide();
  Tick(0.125);
  ASSERT_TRUE(dropdown->Show());
  // 3 and not 6: the counter starts over with each opening.
  EXPECT_EQ(dropdown->dropdownItemCreatedCount, 3);
}

TEST_F(DropdownCustomTest, AHeldItemReportsItsIndexAndTheReleaseTheSame) {
  ASSERT_TRUE(dropdown->Show());
  ui::DropdownItem* second = dropdown->items()[1];
  events->PointerDown(CentreOf(second));
  // Three frames make 0.375 s and the fourth makes 0.5 s. Multiples of 0.125 are exact in binary,
  // so the fourth frame meets the >= 0.5f test without rounding trouble.
  for (int i = 0; i < 3; ++i) Tick(0.125);
  EXPECT_TRUE(held.empty()) << "375 ms is not a hold yet";
  Tick(0.125);
  EXPECT_EQ(held, (std::vector<std::pair<std::string, int>>{{"hold", 1}}));
  events->PointerUp(CentreOf(second));
  EXPECT_EQ(held, (std::vector<std::pair<std::string, int>>{{"hold", 1}, {"cancel", 1}}));
  // The hold and the release both pass the rectangle of the pressed item itself.
  EXPECT_EQ(rects, (std::vector<lv::engine::RectTransform*>{second->rectTransform(), second->rectTransform()}));
  EXPECT_EQ(dropdown->value(), 0);

  // Without callbacks set nothing is called.
  dropdown->OnHoldingSelectable = nullptr;
  dropdown->OnCancelHoldSelectable = nullptr;
  events->PointerDown(CentreOf(dropdown->items()[0]));
  for (int i = 0; i < 5; ++i) Tick(0.125);
  events->PointerUp(CentreOf(dropdown->items()[0]));
  // The two entries are those of the first press.
  EXPECT_EQ(held.size(), 2u);
}

TEST_F(DropdownCustomTest, WithoutAHoldBehaviourTheListOpensWithAWarning) {
  // Disconnected before Show(), so the items are made with no handler present.
  holdBehaviour.Disconnect();
  lv::test::LogCapture log;
  ASSERT_TRUE(dropdown->Show());
  // One warning for a list of three items, not one per item.
  EXPECT_EQ(log.Count("No hold-button behaviour is installed"), 1);
  EXPECT_EQ(dropdown->items().size(), 3u);
  EXPECT_FALSE(dropdown->items()[0]->toggle()->interactable());
}

}  // namespace
}  // namespace Lumaville
