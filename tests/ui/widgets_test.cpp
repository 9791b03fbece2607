// The hold buttons on the virtual clock (a hold against a tap, the one shared timer, time scale 0,
// the drop-down's items) and the small widgets: menu button looks, the stamina bar, the swap
// button's labels in both languages, the tooltip button, the badge and the NPC options.
#include "ui/widgets/base_hold_button.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/in_game_color_const.hpp"
#include "core/color_utils.hpp"
#include "core/tmp_dropdown_custom.hpp"
#include "data/sfx_data.hpp"
#include "engine/player_loop.hpp"
#include "engine/ui_animation.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "popup_fixture.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/small_widgets.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;

class WidgetsTest : public test::PopupFixture {
 protected:
  // The category table outlives a test, and the badge test registers a callback that refers to one
  // of its local variables. Without this reset a later lookup could call into a dead stack frame.
  ~WidgetsTest() override { NotiPoint::ResetForTests(); }

  // Makes a hold button whose two callbacks append "name.finish" and "name.cancel" to the list.
  // The list is captured by reference and must outlive the last press or release; the name is
  // copied into each callback.
  HoldButtonBehaviour* HoldButton(const std::string& name, std::vector<std::string>& out) {
    auto* go = PopupParts::Rect(name, canvasRect, {50, 50})->gameObject();
    auto* hold = go->AddComponent<HoldButtonBehaviour>();
    hold->onHoldFinish = [&out, name] { out.push_back(name + ".finish"); };
    hold->onHoldCancel = [&out, name] { out.push_back(name + ".cancel"); };
    return hold;
  }
  // Calls the handler directly, without an event system or raycast, so the tests that use it need
  // no graphic on the button.
  void Press(BaseHoldButton* b) { b->OnPointerDown(data); }
  void Release(BaseHoldButton* b) { b->OnPointerUp(data); }

  lv::engine::ui::PointerEventData data;
};

TEST_F(WidgetsTest, AHoldFinishesAfterHalfASecondAndATapOnlyCancels) {
  std::vector<std::string> out;
  HoldButtonBehaviour* a = HoldButton("a", out);
  Press(a);
  // A tick is a sixtieth of a second, so 31 ticks are about 517 ms. Thirty would fall right on the
  // 500 ms limit.
  Ticks(31);  // a little over 500 ms
  EXPECT_EQ(out, std::vector<std::string>{"a.finish"});
  EXPECT_FALSE(BaseHoldButton::IsTiming());
  Release(a);
  // The release reports a cancel even after a finished hold, so a listener must accept finish
  // followed by cancel.
  EXPECT_EQ(out, (std::vector<std::string>{"a.finish", "a.cancel"}));
  out.clear();
  Press(a);
  Ticks(18);  // 300 ms
  Release(a);
  // These ticks bring the time since the press to 48 ticks, or 800 ms. No finish appears, so the
  // release did stop the timer.
  Ticks(30);
  EXPECT_EQ(out, std::vector<std::string>{"a.cancel"});
  out.clear();
  Release(a);
  EXPECT_EQ(out, std::vector<std::string>{"a.cancel"}) << "a release without a press";
}

TEST_F(WidgetsTest, APressOnASecondButtonCancelsTheFirstsHoldAndTimeScaleZeroNeverFinishes) {
  std::vector<std::string> out;
  HoldButtonBehaviour* a = HoldButton("a", out);
  HoldButtonBehaviour* b = HoldButton("b", out);
  Press(a);
  Ticks(12);
  // The second press takes over the shared timer 200 ms into the first hold. The first button
  // hears nothing at that moment: neither a finish nor a cancel is logged for it.
  Press(b);
  Ticks(40);
  EXPECT_EQ(out, std::vector<std::string>{"b.finish"});
  out.clear();
  // The hold is measured in scaled time. At scale 0 the 120 ticks add nothing to it, so the timer
  // is still running when the button is released.
  lv::engine::Time::SetTimeScale(0);
  Press(a);
  Ticks(120);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(BaseHoldButton::IsTiming());
  Release(a);
  EXPECT_EQ(out, std::vector<std::string>{"a.cancel"});
  // Without callbacks nothing happens.
  auto* bare = PopupParts::Rect("bare", canvasRect)->gameObject()->AddComponent<HoldButtonBehaviour>();
  // Scale 1 has to come back before this press, or the hold would not reach its end and the empty
  // finish callback would go untried. Forty ticks are about 667 ms.
  lv::engine::Time::SetTimeScale(1);
  Press(bare);
  Ticks(40);
  Release(bare);
}

// A player's fingers through the event system: a hold on one tile, a second finger on another.
TEST_F(WidgetsTest, FingersOnTheCanvasTellAHoldFromATap) {
  auto* go = lv::engine::GameObject::Create("EventSystem");
  auto* events = go->AddComponent<lv::engine::ui::EventSystem>();
  canvasRect->gameObject()->AddComponent<lv::engine::ui::GraphicRaycaster>();
  std::vector<std::string> out;
  // Anchors and pivot at the lower-left corner make the position count from the canvas corner.
  // Tile a covers x 100 to 200 and tile b x 400 to 500, both y 100 to 200, so the presses below
  // land in their middles.
  auto tile = [&](const std::string& name, float x) {
    HoldButtonBehaviour* hold = HoldButton(name, out);
    auto* rect = hold->gameObject()->GetComponent<lv::engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({x, 100});
    rect->SetSizeDelta({100, 100});
    // The raycaster finds graphics, so without an image the tile would not receive the finger.
    hold->gameObject()->AddComponent<lv::engine::ui::Image>();
    return hold;
  };
  tile("a", 100);
  tile("b", 400);
  Tick();
  events->PointerDown({150, 150}, 0);
  Ticks(12);  // 200 ms
  events->PointerDown({450, 150}, 1);
  Ticks(40);
  events->PointerUp({450, 150}, 1);
  events->PointerUp({150, 150}, 0);
  // Finger 1 on b ended a's hold, so a has no finish, yet lifting finger 0 still reports a's
  // cancel. The order of the last two entries follows the order of the two releases.
  EXPECT_EQ(out, (std::vector<std::string>{"b.finish", "b.cancel", "a.cancel"}));
  out.clear();
  events->PointerDown({150, 150}, 0);
  Ticks(6);
  events->PointerUp({150, 150}, 0);
  Ticks(60);
  EXPECT_EQ(out, std::vector<std::string>{"a.cancel"}) << "a tap";
}

TEST_F(WidgetsTest, TheDropdownsItemsReportHoldsThroughTheirHoldBehaviour) {
  // This must come before the event is raised: it connects the drop-down's hook to the code that
  // puts a HoldButtonBehaviour on the item.
  HoldButtonBehaviour::InstallDropdownHolds();
  std::vector<std::string> out;
  bool finished = false;
  bool cancelled = false;
  auto* item = PopupParts::Rect("Item", canvasRect)->gameObject();
  // Raised by hand in place of a real drop-down. The finish callback comes first and the cancel
  // callback second.
  TMP_DropdownCustom::OnHoldTargetMade().Invoke(item, [&finished] { finished = true; }, [&cancelled] { cancelled = true; });
  auto* hold = item->GetComponent<HoldButtonBehaviour>();
  ASSERT_NE(hold, nullptr);
  Press(hold);
  Ticks(31);
  Release(hold);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(cancelled);
}

TEST_F(WidgetsTest, AMenuButtonGrowsOnceWhenSelectedAndShrinksBackInTheGamesActiveColour) {
  // The colours are shared between tests, so they are cleared before loading and again at the end.
  // The load must be complete before Deselect reads the Active colour.
  InGameColor::InGameColorConst::ResetForTests();
  auto colours = InGameColor::InGameColorConst::LoadData();
  ASSERT_TRUE(WaitTask(colours));
  auto* rect = PopupParts::Rect("Tab", canvasRect, {200, 100});
  auto* menu = rect->gameObject()->AddComponent<MenuButton>();
  menu->buttonRect = rect;
  menu->buttonImage = rect->gameObject()->AddComponent<lv::engine::ui::Image>();
  menu->button = rect->gameObject()->AddComponent<lv::engine::ui::Button>();
  menu->menuText = PopupParts::Label("Label", rect);
  UseLanguage(SystemLanguage::English);
  MenuButton* clicked = nullptr;
  menu->Init([&clicked](MenuButton* b) { clicked = b; }, ItemCategory::furniture);
  EXPECT_EQ(menu->menuText->text(), "Furniture");
  EXPECT_EQ(menu->Category(), ItemCategory::furniture);
  menu->Select();
  // The second Select must not grow the button again: 200 becomes 220, and a repeated tenth would
  // make it 242.
  menu->Select();
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 220);
  EXPECT_EQ(menu->buttonImage->color(), (lv::engine::Color{1, 1, 1, 1}));
  menu->Deselect();
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 200);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 100);
  // Active is the colour of the button that is not selected; the selected one is plain white.
  EXPECT_EQ(menu->buttonImage->color(), InGameColor::InGameColorConst::Active());
  EXPECT_EQ(menu->buttonImage->color(), *ColorUtils::ParseHtmlColor("#84FF6E")) << "the world's Active colour";
  ASSERT_TRUE(menu->button->Click());
  EXPECT_EQ(clicked, menu);
  // Without a rectangle only the colour changes.
  menu->buttonRect = nullptr;
  // The rectangle was left at 200 by Deselect, so an unchanged width shows that Select skipped the
  // resize and did not fail on the null pointer.
  menu->Select();
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 200);
  InGameColor::InGameColorConst::ResetForTests();
}

TEST_F(WidgetsTest, TheStaminaBarShowsTheFillAndTheAmountsAndAnEmptyBarWithoutCapacity) {
  auto* go = PopupParts::Rect("Stamina", canvasRect)->gameObject();
  auto* bar = go->AddComponent<StaminaBar>();
  bar->barFill = go->AddComponent<lv::engine::ui::Image>();
  bar->amountText = PopupParts::Label("Amount", go->transform());
  struct Case {
    std::int32_t current, max;
    float fill;
    const char* text;
  };
  // 1500 of 2000 fills 0.75 and is written with thousands separators. With a maximum of 0 the fill
  // is 0 instead of a division by zero, while the text keeps the current amount, as in "5/0".
  const Case cases[] = {{35, 120, 35.0f / 120.0f, "35/120"}, {1500, 2000, 0.75f, "1,500/2,000"}, {0, 0, 0, "0/0"}, {5, 0, 0, "5/0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bar->UpdateStaminaBar(c.current, c.max);
    EXPECT_NEAR(bar->barFill->fillAmount(), c.fill, 1e-4);
    EXPECT_EQ(bar->amountText->text(), c.text);
  }
  // Subscribed once started: a change of the player's stamina shows.
  Tick();
  // The event carries the current amount and then the maximum. The bar shows these numbers
  // although the test does not change the player's stamina itself.
  PlayerHub::Stamina().OnUpdate.Invoke(60, 120);
  EXPECT_EQ(bar->amountText->text(), "60/120");
}

TEST_F(WidgetsTest, ASwapButtonNamesTheTypeAPressSwitchesToInEitherLanguage) {
  for (const SystemLanguage l : test::kBothLanguages) {
    UseLanguage(l);
    auto* go = PopupParts::Rect("Swap", canvasRect)->gameObject();
    auto* swap = go->AddComponent<SwapButton>();
    swap->button = go->AddComponent<lv::engine::ui::Button>();
    swap->text = PopupParts::Label("Label", go->transform());
    std::vector<ItemType> reported;
    // The first type is the current one and the second the one to switch to, so the label starts
    // with the second.
    swap->InitSwapButton(ItemType::costume, ItemType::skin, [&reported](ItemType t) { reported.push_back(t); });
    EXPECT_EQ(swap->text->text(), LocalizationSystem::GetText("skin"));
    // The literal guards against a lookup that returns the same text in both languages, which the
    // comparison above would not notice.
    EXPECT_EQ(swap->text->text(), l == SystemLanguage::Thai ? "สีผิว" : "Skin");
    ASSERT_TRUE(swap->button->Click());
    // The type has already changed when the click returns, and the label then names the way back.
    EXPECT_EQ(swap->CurrentType(), ItemType::skin);
    EXPECT_EQ(swap->text->text(), LocalizationSystem::GetText("costume"));
    ASSERT_TRUE(swap->button->Click());
    EXPECT_EQ(reported, (std::vector<ItemType>{ItemType::skin, ItemType::costume}));
  }
  const std::vector<std::string> sounds = PlayedSounds();
  // Two clicks in each of two languages make four sounds.
  ASSERT_EQ(sounds.size(), 4u);
  EXPECT_EQ(sounds.front(), SfxData::GetSfxName(SfxEnum::rotateItem));
}

TEST_F(WidgetsTest, ASwapButtonFollowsItsShowAndHideAndShowsAgainWhenEnabledMidWay) {
  auto* go = PopupParts::Rect("Swap", canvasRect)->gameObject();
  auto* animation = go->AddComponent<lv::engine::UIAnimation>();
  auto* swap = go->AddComponent<SwapButton>();
  EXPECT_TRUE(swap->isSwapAnimationCompleted);
  animation->Show();
  // Show clears the flag at once, before a frame has passed.
  EXPECT_FALSE(swap->isSwapAnimationCompleted);
  ASSERT_TRUE(TickUntil([animation] { return animation->IsShown(); }));
  EXPECT_TRUE(swap->isSwapAnimationCompleted);

  animation->Hide();
  Tick();
  EXPECT_FALSE(swap->isSwapAnimationCompleted);
  // Switching the object off interrupts the hide. Switching it on starts the show again, so the
  // button ends fully shown with its flag set and is not stuck half hidden.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(animation->state(), lv::engine::UIAnimation::State::Showing) << "enabled mid-way: the show again";
  ASSERT_TRUE(TickUntil([animation] { return animation->IsShown(); }));
  EXPECT_TRUE(swap->isSwapAnimationCompleted);
  EXPECT_TRUE(go->activeSelf());

  // A copy follows its own element; the template's button is left alone.
  lv::engine::GameObject* copy = lv::engine::Object::Instantiate(go, canvasRect);
  auto* copied = copy->GetComponent<SwapButton>();
  auto* copiedAnimation = copy->GetComponent<lv::engine::UIAnimation>();
  // If the copy still pointed at the template's animation, it would miss its own Show and react to
  // the template's.
  ASSERT_NE(copied->animatedUnit.Get(), animation);
  copiedAnimation->Show();
  EXPECT_FALSE(copied->isSwapAnimationCompleted);
  EXPECT_TRUE(swap->isSwapAnimationCompleted);
  ASSERT_TRUE(TickUntil([copiedAnimation] { return copiedAnimation->IsShown(); }));
  EXPECT_TRUE(copied->isSwapAnimationCompleted);
}

TEST_F(WidgetsTest, ATooltipButtonWithoutATypeHidesWhenItStartsAndShowsForAType) {
  auto* go = PopupParts::Rect("Tip", canvasRect)->gameObject();
  auto* button = go->AddComponent<lv::engine::ui::Button>();
  auto* tip = go->AddComponent<ToolTipButton>();
  // The first frame runs the button's start, which finds no type and hides the object.
  Tick();
  EXPECT_FALSE(go->activeSelf());
  tip->SetTooltipType(TooltipType::BuildMode_Confirm);
  EXPECT_TRUE(go->activeSelf());
  // Hiding during the start must not cost the click listener, and showing must not add a second
  // one.
  EXPECT_EQ(button->onClick.GetListenerCount(), 1u) << "it opens its tooltip when shown later";
  tip->SetTooltipType(TooltipType::Unknown);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(WidgetsTest, ABadgeOfSeveralCategoriesAsksTheTableWhenItIsToldNothingIsNew) {
  auto* go = PopupParts::Rect("Badge", canvasRect)->gameObject();
  auto* badge = go->AddComponent<NotiPoint>();
  bool mailHas = false;
  // The callback is asked at the time of each check, so changing mailHas later takes effect
  // without registering again.
  NotiPoint::SetCategoryStatus(NotiCategory::mail, [&mailHas] { return mailHas; });
  badge->categories = {NotiCategory::bag, NotiCategory::mail};
  badge->SetNotiStatus(true);
  EXPECT_TRUE(badge->IsShown());
  // With two categories, false means "ask the table". Mail answers no here, and after mailHas
  // turns true the same call keeps the badge up.
  badge->SetNotiStatus(false);
  EXPECT_FALSE(badge->IsShown());
  mailHas = true;
  badge->SetNotiStatus(false);
  EXPECT_TRUE(badge->IsShown());
  // With a single category the caller's false is final, even though mailHas is still true.
  badge->categories = {NotiCategory::mail};
  badge->SetNotiStatus(false);
  EXPECT_FALSE(badge->IsShown()) << "one category: false hides";
}

TEST_F(WidgetsTest, AnNpcOptionStoresItsIndexThenClosesTheDialog) {
  auto* go = PopupParts::Rect("Option", canvasRect)->gameObject();
  auto* option = go->AddComponent<NpcOptionButton>();
  // Init is not handed the button, so the button has to be on the object before Init is called.
  auto* button = go->AddComponent<lv::engine::ui::Button>();
  // Both callbacks write to one list, so the check covers their order as well as the fact that
  // they ran.
  std::vector<std::string> order;
  option->Init(2, "Tell me more", [&order](std::int32_t i) { order.push_back("select " + std::to_string(i)); },
               [&order] { order.push_back("close"); });
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(order, (std::vector<std::string>{"select 2", "close"}));
}

}  // namespace
}  // namespace Lumaville
