// Overlay objects on the virtual clock over the world's content: requests made together play one
// after another, each for its duration (a zero duration for one frame), and requests without a
// template, with a negative duration or with an unknown address let the next one run.
#include "ui/widgets/overlay_object.hpp"

#include <gtest/gtest.h>

#include <string>

#include "items_fixture.hpp"
#include "ui/items/item_display_panel.hpp"

namespace Lumaville {
namespace {

constexpr const char* kOverlay = "Assets/QvResources/Prefabs/UI/ItemDisplay/ItemDisplay.prefab";

class OverlayObjectTest : public test::ItemsFixture {
 protected:
  OverlayObjectTest() {
    ItemDisplayPanel::RegisterTemplate();
    overlay = lv::engine::GameObject::Create("OverlayObject", canvasRect)->AddComponent<OverlayObject>();
  }
  int Shown() const { return overlay->transform()->childCount(); }
  // Ticks of 1/60 s until the overlay shows or hides; the number of ticks it took.
  int TicksUntilShown(bool shown) {
    int ticks = 0;
    while ((Shown() > 0) != shown && ticks < 1000) {
      Ticks(1);
      ++ticks;
    }
    return ticks;
  }

  OverlayObject* overlay = nullptr;
};

TEST_F(OverlayObjectTest, RequestsMadeTogetherPlayOneAfterAnother) {
  overlay->AddNewOverlayObject(kOverlay, 1.0f);
  overlay->AddNewOverlayObject(kOverlay, 0.5f);
  TicksUntilShown(true);
  EXPECT_EQ(Shown(), 1) << "one overlay at a time";
  EXPECT_EQ(overlay->Waiting(), 1u);
  const int first = TicksUntilShown(false);
  EXPECT_GE(first, 60) << "the first keeps its second";
  EXPECT_LE(first, 64);
  TicksUntilShown(true);
  EXPECT_EQ(Shown(), 1);
  const int second = TicksUntilShown(false);
  EXPECT_GE(second, 30);
  EXPECT_LE(second, 34);
  EXPECT_FALSE(overlay->IsShowing());
}

TEST_F(OverlayObjectTest, AZeroDurationShowsTheOverlayForAFrame) {
  overlay->AddNewOverlayObject(kOverlay, 0.0f);
  TicksUntilShown(true);
  EXPECT_EQ(Shown(), 1);
  EXPECT_GE(TicksUntilShown(false), 1);
}

TEST_F(OverlayObjectTest, RequestsThatShowNothingLetTheNextRun) {
  struct Case {
    const char* name;
    std::string key;
    float duration;
    int minTicks;  // how long the request holds the queue
    int maxTicks;
  };
  const Case cases[] = {
      {"an empty address", "", 1.0f, 0, 3},
      {"a negative duration", kOverlay, -1.0f, 0, 3},
      // No location: nothing shows, but the request keeps its half second.
      {"an address the content does not know", "Assets/QvResources/Prefabs/NoSuchOverlay.prefab", 0.5f, 30, 35},
  };
  for (const Case& c : cases) {
    overlay->AddNewOverlayObject(c.key, c.duration);
    overlay->AddNewOverlayObject(kOverlay, 0.25f);
    const int ticks = TicksUntilShown(true);
    EXPECT_GE(ticks, c.minTicks) << c.name;
    EXPECT_LE(ticks, c.maxTicks) << c.name << ": the next request runs";
    EXPECT_EQ(Shown(), 1) << c.name;
    TicksUntilShown(false);
  }
}

}  // namespace
}  // namespace Lumaville
