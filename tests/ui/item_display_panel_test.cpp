// The owned-amount strip over the world's content template: the counters a mixed display list
// makes, the player's amounts after a change with the floating "+n" / "-n", figures of the owner's,
// an update that waits for a running build, a second build that keeps the first template, and a
// currency counter's top-up.
#include "ui/items/item_display_panel.hpp"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <utility>
#include <map>
#include <string>
#include <vector>

#include "core/color_utils.hpp"
#include "core/move_text.hpp"
#include "core/ui_framework_hooks.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "data/reward_type.hpp"
#include "items_fixture.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/effects/vfx_templates.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {
namespace {

class ItemDisplayPanelTest : public test::ItemsFixture {
 protected:
  // The effect bundle and templates serve the floating texts, the atlas bundle the icons. The
  // returner is needed because a finished float is handed back through the hook. The strip comes
  // last and is left unbuilt, so a test can choose its list, template and top-up.
  ItemDisplayPanelTest() {
    Download("g_Vfx");
    Download("g_SpriteAtlas");
    VfxTemplates::Register();
    ItemDisplayPanel::RegisterTemplate();
    UiFrameworkHooks::SetParticleReturner(
        [](lv::engine::GameObject* particle, float delay) { ParticleFactory::ReturnParticle(particle, delay); });
    panel = Child("Strip", nullptr)->AddComponent<ItemDisplayPanel>();
  }
  // Drops the returner and the wallet a test put into the hub, both shared with later tests.
  ~ItemDisplayPanelTest() override {
    UiFrameworkHooks::ResetForTests();
    PlayerHub::ResetForTests();
  }

  // Starts a build and runs it to its end. An empty key means the default template; refresh also
  // fills in the player's amounts. A failed ASSERT in here leaves just this helper, so the calling
  // test goes on and needs its own checks.
  void Build(std::vector<std::any> list, std::string key = {}, bool refresh = false) {
    auto task = panel->InitializeAsync(std::move(list), std::move(key), refresh);
    ASSERT_TRUE(RunUntilCompleted(task));
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (ItemDisplay* d : panel->Displays()) keys.push_back(d->Component().Key());
    return keys;
  }
  // The floating texts now under a counter; one that has finished and gone back is no longer found
  // here.
  static std::vector<MoveText*> Floats(ItemDisplay* display) {
    std::vector<MoveText*> out;
    for (MoveText* t : display->GetComponentsInChildren<MoveText>()) out.push_back(t);
    return out;
  }
  static std::string FloatText(MoveText* t) { return t->GetComponentInChildren<lv::engine::ui::Text>(true)->text(); }

  ItemDisplayPanel* panel = nullptr;
};

TEST_F(ItemDisplayPanelTest, AMixedListMakesOneCounterPerKnownEntryInOrder) {
  // Six entries give four counters: 42 is of no type the strip knows, and the second currency02
  // adds nothing. The reward type appears under its section event key.
  Build({std::any(CurrencyType::currency02), std::any(std::string("mat00001__")), std::any(42),
         std::any(RewardType::EventPointDetective2505), std::any(CurrencyType::currency00),
         std::any(CurrencyType::currency02)});
  EXPECT_TRUE(panel->IsInitialize());
  EXPECT_EQ(Keys(), (std::vector<std::string>{"currency02", "mat00001__", "sectionevent00044", "currency00"}))
      << "the number is skipped and a repeated key keeps its first counter";
  ItemDisplay* moon = nullptr;
  ASSERT_TRUE(panel->TryGetItemDisplay("currency02", moon));
  EXPECT_EQ(moon->iconImage->sprite(), "icon_cur_currency02");
  EXPECT_TRUE(moon->iconImage->enabled());
  ItemDisplay* none = nullptr;
  ASSERT_TRUE(panel->TryGetItemDisplay("currency00", none));
  // The counter is still made; its image is switched off instead of showing a blank sprite.
  EXPECT_FALSE(none->iconImage->enabled()) << "currency00 has no icon";

  // An empty list is a finished build as well: the counters from the build before are gone, yet
  // the strip stays active.
  Build({});
  EXPECT_TRUE(panel->IsInitialize());
  EXPECT_TRUE(panel->Displays().empty());
  EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(ItemDisplayPanelTest, OwnedAmountsRefreshAfterAChangeWithTheirFloatingText) {
  PlayerHub::InitWallet(std::string_view(R"({"currency01": 100, "currency02": 1000})"));
  Build({std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)}, {}, true);
  ItemDisplay* mint = nullptr;
  ItemDisplay* moon = nullptr;
  ASSERT_TRUE(panel->TryGetItemDisplay("currency01", mint));
  ASSERT_TRUE(panel->TryGetItemDisplay("currency02", moon));
  EXPECT_EQ(mint->valueText->text(), "100");
  EXPECT_EQ(moon->valueText->text(), "1,000");
  // The amounts go from nothing to 100 and 1,000 here, but the figures set by the build count as
  // the starting point, not as a change.
  EXPECT_TRUE(Floats(mint).empty()) << "the first refresh of a build plays nothing";

  PlayerHub::InitWallet(std::string_view(R"({"currency01": 250, "currency02": 0})"));
  // The new wallet is shown through this call, and true asks for the floating texts: 250 - 100
  // gives "+150" and 0 - 1000 gives "-1,000".
  panel->RefreshOwnValues(true);
  EXPECT_EQ(mint->valueText->text(), "250");
  ASSERT_EQ(Floats(mint).size(), 1u);
  EXPECT_EQ(FloatText(Floats(mint)[0]), "+150");
  EXPECT_GT(Floats(mint)[0]->speed(), 0) << "a rise floats up";
  EXPECT_EQ(Floats(mint)[0]->GetComponentInChildren<lv::engine::ui::Text>(true)->color(),
            ColorUtils::GetRGBColor("#EDE46C"));
  ASSERT_EQ(Floats(moon).size(), 1u);
  EXPECT_EQ(FloatText(Floats(moon)[0]), "-1,000");
  EXPECT_LT(Floats(moon)[0]->speed(), 0) << "a fall floats down";
  EXPECT_EQ(Floats(moon)[0]->GetComponentInChildren<lv::engine::ui::Text>(true)->color(),
            ColorUtils::GetRGBColor("#83E1ED"));

  // Gives the first floats time to finish and leave their counters, so that an empty list
  // afterwards means the second refresh added none.
  Ticks(200);
  panel->RefreshOwnValues(true);
  EXPECT_TRUE(Floats(mint).empty()) << "an unchanged value plays nothing";
}

TEST_F(ItemDisplayPanelTest, FiguresOfTheOwnerWaitForTheBuildAndMoveTheBase) {
  // Not waited for on purpose, so the update below is asked for while the build is still pending.
  auto build = panel->InitializeAsync({std::any(CurrencyType::currency01), std::any(std::string("mat00002__"))});
  // currency05 and "zzz" have no counter in this strip; figures for such keys are passed over.
  std::map<CurrencyType, std::int64_t> wallet = {{CurrencyType::currency01, 500}, {CurrencyType::currency05, 7}};
  std::map<std::string, std::int64_t> items = {{"mat00002__", 12}, {"zzz", 1}};
  // Without an effect, but the figures still become the base for the next change.
  auto update = panel->UpdateValue(wallet, items, false);
  ASSERT_TRUE(RunUntilCompleted(build));
  ASSERT_TRUE(RunUntilCompleted(update));
  ItemDisplay* mint = nullptr;
  ItemDisplay* nails = nullptr;
  ASSERT_TRUE(panel->TryGetItemDisplay("currency01", mint));
  ASSERT_TRUE(panel->TryGetItemDisplay("mat00002__", nails));
  EXPECT_EQ(mint->valueText->text(), "500");
  EXPECT_EQ(nails->valueText->text(), "12");
  // 400 against the base of 500 gives "-100". Had the silent update left the base alone, the text
  // would show another difference.
  mint->SetValue(400, true);
  ASSERT_EQ(Floats(mint).size(), 1u);
  EXPECT_EQ(FloatText(Floats(mint)[0]), "-100") << "measured from the figure set without an effect";

  // Hiding switches the counter's object off and keeps the counter, so it can be shown again
  // without a build.
  panel->HideItem(std::any(std::string("mat00002__")));
  EXPECT_FALSE(nails->gameObject()->activeSelf());
  panel->ShowItem(std::any(std::string("mat00002__")));
  EXPECT_TRUE(nails->gameObject()->activeSelf());
  panel->HideItem(std::any(CurrencyType::currency09));  // no counter: nothing
}

TEST_F(ItemDisplayPanelTest, ASecondBuildKeepsTheFirstTemplateAndAMissingOneBuildsEmpty) {
  // A strip of its own, because one that has been built keeps its first template and would not try
  // the unknown address.
  ItemDisplayPanel* lost = Child("Lost", nullptr)->AddComponent<ItemDisplayPanel>();
  auto task = lost->InitializeAsync({std::any(CurrencyType::currency01)}, "GachaItemDisplay");
  // The build still completes and counts as initialized, so code waiting for the strip is not left
  // hanging.
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_TRUE(lost->IsInitialize());
  EXPECT_TRUE(lost->Displays().empty()) << "an address the content does not know makes no counter";

  Build({std::any(CurrencyType::currency01)});
  // The strip named Lost shows that this address yields no counter, so the currency02 counter can
  // only come from the template of the first build.
  Build({std::any(CurrencyType::currency02)}, "GachaItemDisplay");
  EXPECT_EQ(Keys(), std::vector<std::string>{"currency02"});
  panel->Dispose();
  EXPECT_TRUE(panel->Displays().empty());
}

// A currency counter's top-up button calls the owner's action with its currency; an item counter
// has none, and a strip given no action shows none.
TEST_F(ItemDisplayPanelTest, ACurrencyCountersTopupCallsTheOwnerWithItsCurrency) {
  std::vector<CurrencyType> opened;
  // Set before the build, whose counters are then made with the action in place.
  panel->SetTopup([&opened](CurrencyType currency) { opened.push_back(currency); });
  Build({std::any(CurrencyType::currency02), std::any(std::string("mat00001__"))});
  ItemDisplay* moon = nullptr;
  ItemDisplay* item = nullptr;
  ASSERT_TRUE(panel->TryGetItemDisplay("currency02", moon));
  ASSERT_TRUE(panel->TryGetItemDisplay("mat00001__", item));
  ASSERT_NE(moon->topupButton.Get(), nullptr);
  // The counters are copies of one template; a shared reference would make a click on one act for
  // another.
  EXPECT_NE(moon->topupButton.Get(), item->topupButton.Get()) << "each counter its own button";
  EXPECT_TRUE(moon->topupButton->gameObject()->activeSelf());
  // The item counter does have the button object, but it stays inactive.
  EXPECT_FALSE(item->topupButton->gameObject()->activeSelf());
  moon->topupButton->onClick.Invoke();
  EXPECT_EQ(opened, std::vector<CurrencyType>{CurrencyType::currency02});

  // The strip is built again after the action is cleared, so the new counter is made without one.
  panel->SetTopup(nullptr);
  Build({std::any(CurrencyType::currency01)});
  ItemDisplay* mint = nullptr;
  ASSERT_TRUE(panel->TryGetItemDisplay("currency01", mint));
  EXPECT_FALSE(mint->topupButton->gameObject()->activeSelf()) << "no top-up given";
}

// A currency counter's "+" stands a small gap after its amount's figures, however many they are,
// and never past the counter's right end; a figure too wide for the counter stays on one line.
TEST_F(ItemDisplayPanelTest, ATopupStandsAGapAfterItsAmountsFigures) {
  // An action that does nothing is enough to have the button shown and placed.
  panel->SetTopup([](CurrencyType) {});
  // Corner 0 is the lower left and corner 2 the upper right, so their x values are the part's left
  // and right ends.
  const auto box = [](const lv::engine::Component* part) {
    lv::engine::Vector3 corners[4];
    lv::engine::ui::RectTransformUtility::GetWorldCorners(part->GetComponent<lv::engine::RectTransform>(), corners);
    return std::pair<float, float>{corners[0].x, corners[2].x};
  };
  // From two digits to ten, so that both the roomy case and the crowded one come up.
  for (const char* wallet : {R"({"currency02": 20})", R"({"currency02": 1100})", R"({"currency02": 125000})",
                             R"({"currency02": 9876543210})"}) {
    SCOPED_TRACE(wallet);
    PlayerHub::InitWallet(std::string_view(wallet));
    Build({std::any(CurrencyType::currency02)}, {}, true);
    ItemDisplay* moon = nullptr;
    ASSERT_TRUE(panel->TryGetItemDisplay("currency02", moon));
    const lv::engine::ui::Text* amount = moon->valueText.Get();
    const auto [amountLeft, amountRight] = box(amount);
    const auto [topupLeft, topupRight] = box(moon->topupButton.Get());
    const auto [counterLeft, counterRight] = box(moon);
    // Measured from the width of the text itself, not of its rectangle, which may reach well past
    // the last figure.
    const float figuresEnd = amountLeft + amount->preferredWidth();
    EXPECT_LE(topupRight, counterRight + 0.5f) << "the + stays on the counter";
    EXPECT_LE(amount->lineCount(), 1) << "the figures stay on one line";
    // The gap is checked only where the figures, a gap of 10 and the button fit on the counter.
    // Figures ending at 100 with a button 30 wide need a right end of at least 140. Otherwise the
    // two checks above are what counts.
    if (figuresEnd + 10 + (topupRight - topupLeft) <= counterRight) {
      // The bounds of 4 and 16 allow 6 either way around a gap of 10.
      EXPECT_GE(topupLeft, figuresEnd + 4) << "the + clear of the figures";
      EXPECT_LE(topupLeft, figuresEnd + 16) << "the + close after the figures";
    }
  }
}

// The top-up's "+" stands at the middle of its button, in a bar its screen arranges as in one it
// does not.
TEST_F(ItemDisplayPanelTest, ATopupsPlusStandsAtTheMiddleOfItsButton) {
  panel->SetTopup([](CurrencyType) {});
  auto* strip = panel->GetComponent<lv::engine::RectTransform>();
  // The strip may have been made without a RectTransform; it needs one to be given a size and
  // arranged.
  if (strip == nullptr) strip = panel->gameObject()->AddComponent<lv::engine::RectTransform>();
  strip->SetSizeDelta({1200, 80});
  Build({std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)});
  // The midpoint of two opposite corners is the centre whatever the part's pivot, so the plus and
  // its button can be compared directly.
  const auto centre = [](const lv::engine::Component* part) {
    lv::engine::Vector3 corners[4];
    lv::engine::ui::RectTransformUtility::GetWorldCorners(part->GetComponent<lv::engine::RectTransform>(), corners);
    return lv::engine::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  };
  // The plain layout is checked first, because arranging changes the very strip that both passes
  // share.
  for (const bool arranged : {false, true}) {
    SCOPED_TRACE(arranged ? "arranged" : "as built");
    if (arranged) setting_page::ArrangeUnplaced(strip);
    for (const char* key : {"currency01", "currency02"}) {
      ItemDisplay* counter = nullptr;
      ASSERT_TRUE(panel->TryGetItemDisplay(key, counter));
      lv::engine::ui::Button* topup = counter->topupButton.Get();
      ASSERT_NE(topup, nullptr);
      const auto* plus = topup->GetComponentInChildren<lv::engine::ui::Text>(true);
      ASSERT_NE(plus, nullptr);
      // A tolerance of one unit leaves room for rounding in the layout.
      EXPECT_NEAR(centre(plus).x, centre(topup).x, 1) << key;
      EXPECT_NEAR(centre(plus).y, centre(topup).y, 1) << key;
    }
  }
}

}  // namespace
}  // namespace Lumaville
