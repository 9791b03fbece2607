// The screens that sort their lists under tabs, as a player meets them in the running client: every
// tab shows its own name in a colour that reads on it, the chosen one stands out from the rest, and
// what the tab lists can be read. The achievements: a tab per achievement type under its category,
// the moon bar's amount, each row's reward icon, name, progress and claim. The event menu: its
// category toggles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/main_scene/main_game_controller.hpp"
#include "app/road_fixture.hpp"
#include "base/format.hpp"
#include "content/in_game_color_const.hpp"
#include "core/color_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "event/framework/base_sub_event.hpp"
#include "event/framework/event_menu_panel.hpp"
#include "localization/localization_system.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "quest/ui/achievement_module_panel.hpp"
#include "quest/ui/quest_panel.hpp"
#include "store/show_currency.hpp"
#include "support/game/screen_layout_check.hpp"
#include "ui/items/category_buttons_module.hpp"
#include "ui/items/dynamic_menu_button.hpp"
#include "ui/navigation/navigation_scene.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::tab_screens_test {
namespace {

using lv::engine::Color;

constexpr float kReadable = 4.5f;

// The plate a tab's label stands on: its picture named "Bg".
const lv::engine::ui::Image* PlateOf(const LeftCategory::BaseLeftCategoryToggle& tab) {
  const lv::engine::Transform* bg = tab.transform()->Find("Bg");
  return bg != nullptr ? bg->gameObject()->GetComponent<lv::engine::ui::Image>() : nullptr;
}

bool Overlap(const test::ScreenRect& a, const test::ScreenRect& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The texts shown under `at`, in tree order.
void ShownTexts(const lv::engine::Transform* at, std::vector<const lv::engine::ui::Text*>& out) {
  if (at == nullptr || !at->gameObject()->activeInHierarchy()) return;
  if (const auto* text = at->gameObject()->GetComponent<lv::engine::ui::Text>(); text != nullptr && text->enabled())
    out.push_back(text);
  for (const lv::engine::Transform* child : at->children()) ShownTexts(child, out);
}

void ShownPictures(const lv::engine::Transform* at, std::vector<const lv::engine::ui::Image*>& out) {
  if (at == nullptr || !at->gameObject()->activeInHierarchy()) return;
  if (const auto* image = at->gameObject()->GetComponent<lv::engine::ui::Image>();
      image != nullptr && image->enabled() && image->hasSprite())
    out.push_back(image);
  for (const lv::engine::Transform* child : at->children()) ShownPictures(child, out);
}

class TabScreensTest : public test::ClientRunFixture {
 protected:
  void Arrive() {
    Start();
    ASSERT_TRUE(RunRoad()) << Lines();
    ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  }
};

// The achievements as the quest screen opens on them: a tab per type of the player's active
// achievements, each labelled with its own type's text, the chosen one the brightest of the column,
// a red dot on one with a reached step; the screen's title; the moon bar's amount uncovered; a row per achievement with
// its reward's icon, its name, its progress and its claim button.
TEST_F(TabScreensTest, TheAchievementTabsBarAndRowsReadAsThePlayerNeedsThem) {
  Arrive();
  SceneNavigator* navigator = SceneNavigator::Instance();
  navigator->GoTo(Node::Quest);
  QuestPanel* panel = nullptr;
  ASSERT_TRUE(Frames(
      [&] {
        if (navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::Quest) return false;
        panel = dynamic_cast<QuestPanel*>(navigator->Record(Node::Quest).nodeObject);
        return panel != nullptr && panel->IsPanelActive && !panel->IsQuestMode;
      },
      3000));
  WaitFor([] { return !NavigatorState::IsAlphaOverlayShown(); });
  Frames([] { return false; }, 30);
  ASSERT_GE(panel->TabTypes().size(), 2u) << "the run's player has achievements of several types";
  // The screen says what it shows; the switch beside it names the quests it leads to.
  const lv::engine::Transform* title = panel->transform()->Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->gameObject()->activeInHierarchy());
  EXPECT_EQ(title->gameObject()->GetComponent<lv::engine::ui::Text>()->text(),
            LocalizationSystem::GetText("achievement"));
  EXPECT_EQ(panel->switchLabel->text(), LocalizationSystem::GetText("quest"));
  ASSERT_TRUE(panel->notiCate);
  EXPECT_NE(panel->notiCate->GetComponent<lv::engine::ui::Image>(), nullptr) << "the switch's badge draws a dot";

  // The tabs.
  std::set<std::string> labels;
  const LeftCategory::SubLeftCategoryToggle* chosen = nullptr;
  std::vector<const LeftCategory::SubLeftCategoryToggle*> others;
  ASSERT_EQ(panel->TabDots().size(), panel->TabTypes().size());
  bool dotted = false;
  for (std::size_t i = 0; i < panel->TabTypes().size(); ++i) {
    const std::uint32_t type = panel->TabTypes()[i];
    LeftCategory::SubLeftCategoryToggle* tab = nullptr;
    ASSERT_TRUE(panel->categoryModule->TryGetSub(type, tab)) << type;
    const std::string expected = LocalizationSystem::GetText(AchievementModulePanel::GetCategoryTextKeyByType(type));
    // A tab with a reached step shows its red dot.
    ASSERT_TRUE(tab->notiPoint);
    EXPECT_EQ(tab->IsNotiShown(), panel->TabDots()[i]) << expected;
    const auto* dot = tab->notiPoint->GetComponent<lv::engine::ui::Image>();
    EXPECT_TRUE(!panel->TabDots()[i] || (dot != nullptr && dot->enabled() && dot->color().a > 0))
        << expected << "'s dot is drawn";
    dotted = dotted || panel->TabDots()[i];
    EXPECT_TRUE(tab->gameObject()->activeInHierarchy()) << expected << " shows";
    ASSERT_TRUE(tab->label);
    EXPECT_EQ(tab->label->text(), expected);
    labels.insert(tab->label->text());
    const lv::engine::ui::Image* plate = PlateOf(*tab);
    ASSERT_NE(plate, nullptr);
    EXPECT_GE(ColorUtils::ContrastRatio(tab->label->color(), plate->color()), kReadable) << expected;
    if (tab->Toggle()->isOn()) {
      chosen = tab;
    } else {
      others.push_back(tab);
    }
  }
  EXPECT_EQ(labels.size(), panel->TabTypes().size()) << "each tab its own name";
  EXPECT_TRUE(dotted) << "the run's player has reached a step";
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->CategoryId(), panel->SelectedCategory);
  for (const auto* other : others) {
    EXPECT_GT(ColorUtils::GetNormalizedLuma(PlateOf(*chosen)->color()),
              ColorUtils::GetNormalizedLuma(PlateOf(*other)->color()))
        << "the chosen tab is brighter than " << other->label->text();
  }

  // The moon bar: its amount shows, clear of its top-up button.
  Store::ShowCurrency* bar = panel->currencyUi.Get();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->moonText);
  EXPECT_TRUE(bar->moonText->gameObject()->activeInHierarchy());
  EXPECT_EQ(bar->moonText->text(), PlayerHub::Wallet().MoonText());
  ASSERT_TRUE(bar->topupMoonBtn);
  EXPECT_FALSE(Overlap(test::ScreenBox(bar->moonText->rectTransform()),
                       test::ScreenBox(bar->topupMoonBtn->GetComponent<lv::engine::RectTransform>())))
      << "the top-up button covers the amount";

  // The rows.
  ASSERT_FALSE(panel->AchievementRows().empty());
  for (const AchievementRow& row : panel->AchievementRows()) {
    const lv::engine::Transform* object = panel->content->Find("Achievement" + std::to_string(row.uid));
    ASSERT_NE(object, nullptr) << row.achievementId;
    std::vector<const lv::engine::ui::Text*> texts;
    ShownTexts(object, texts);
    std::vector<std::string> shown;
    for (const auto* text : texts) shown.push_back(text->text());
    const auto has = [&shown](const std::string& s) { return std::find(shown.begin(), shown.end(), s) != shown.end(); };
    EXPECT_TRUE(has(row.title)) << row.achievementId;
    EXPECT_TRUE(has(lv::Format("{0:n0}/{1:n0}", row.have, row.target))) << row.achievementId;
    std::vector<const lv::engine::ui::Image*> pictures;
    ShownPictures(object, pictures);
    EXPECT_FALSE(pictures.empty()) << row.achievementId << " shows its reward's icon";
    const lv::engine::Transform* claim = object->Find("Claim");
    EXPECT_TRUE(claim != nullptr && claim->gameObject()->activeInHierarchy()) << row.achievementId;
  }
}

// The event menu's category toggles keep the named colours, the chosen one (and the parent of a
// chosen sub-event) in the active colour and the others in the inactive one, while every label reads
// on its toggle: in the other named colour where that reads, else in black or white. The shipped
// colours do not read on each other, so the labels take black or white here. The chosen event's page
// tabs show which page is shown, their labels read too.
TEST_F(TabScreensTest, TheEventMenusTogglesShowWhichIsChosenAndTheirLabelsRead) {
  Arrive();
  ASSERT_LT(
      ColorUtils::ContrastRatio(InGameColor::InGameColorConst::Active(), InGameColor::InGameColorConst::InActive()),
      kReadable);
  SceneNavigator* navigator = SceneNavigator::Instance();
  navigator->GoTo(Node::EventMenu);
  Event::EventMenuPanel* menu = nullptr;
  ASSERT_TRUE(Frames(
      [&] {
        if (navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::EventMenu) return false;
        menu = dynamic_cast<Event::EventMenuPanel*>(navigator->GetCurrentNode().navigationScene);
        return menu != nullptr && menu->categoryButtonsModule;
      },
      3000));
  WaitFor([] { return !NavigatorState::IsAlphaOverlayShown(); });
  Frames([] { return false; }, 30);
  std::vector<const LeftCategory::BaseLeftCategoryToggle*> toggles;
  const lv::engine::Transform* holder = menu->categoryButtonsModule->categoryHolder.Get();
  ASSERT_NE(holder, nullptr);
  for (const lv::engine::Transform* child : holder->children()) {
    const auto* toggle = child->gameObject()->GetComponent<LeftCategory::BaseLeftCategoryToggle>();
    if (toggle != nullptr && child->gameObject()->activeInHierarchy()) toggles.push_back(toggle);
  }
  ASSERT_GE(toggles.size(), 2u) << "the run lists several events";
  int chosen = 0;
  for (const auto* toggle : toggles) {
    bool on = toggle->Toggle() != nullptr && toggle->Toggle()->isOn();
    if (const auto* parent = dynamic_cast<const LeftCategory::ParentLeftCategoryToggle*>(toggle)) {
      on = std::any_of(parent->Children().begin(), parent->Children().end(),
                       [](const auto& sub) { return sub && sub->Toggle() && sub->Toggle()->isOn(); });
    }
    chosen += on ? 1 : 0;
    const lv::engine::ui::Image* plate = PlateOf(*toggle);
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(toggle->label);
    const std::string name = toggle->label->text() + (on ? " (chosen)" : "");
    const Color paper = on ? InGameColor::InGameColorConst::Active() : InGameColor::InGameColorConst::InActive();
    const Color ink = on ? InGameColor::InGameColorConst::InActive() : InGameColor::InGameColorConst::Active();
    EXPECT_EQ(plate->color(), paper) << name;
    EXPECT_EQ(toggle->label->color(), ColorUtils::ReadableInk(ink, paper, kReadable)) << name;
    EXPECT_GE(ColorUtils::ContrastRatio(toggle->label->color(), plate->color()), kReadable) << name;
  }
  EXPECT_GE(chosen, 1) << "one event is chosen";
  EXPECT_LT(chosen, static_cast<int>(toggles.size())) << "and not every one";

  // The shown event's page tabs: the chosen one white, the others in the active colour, every label
  // read on its tab.
  const Event::BaseSubEvent* frame = nullptr;
  for (const auto* made : menu->GetComponentsInChildren<Event::BaseSubEvent>(false)) {
    if (made->gameObject()->activeInHierarchy() && made->MenuButtonController) frame = made;
  }
  ASSERT_NE(frame, nullptr) << "the chosen event shows its pages under tabs";
  const auto& tabs = frame->MenuButtonController->Buttons();
  ASSERT_GE(tabs.size(), 2u);
  int pages = 0;
  for (const auto& [section, tab] : tabs) {
    const BaseMenuButton* parts = tab->Base();
    ASSERT_TRUE(parts != nullptr && parts->ButtonImage && parts->MenuText);
    const Color paper = parts->ButtonImage->color();
    const std::string name = parts->MenuText->text() + (tab->IsSelected() ? " (chosen)" : "");
    EXPECT_EQ(paper, tab->IsSelected() ? Color(1, 1, 1, 1) : InGameColor::InGameColorConst::Active()) << name;
    EXPECT_GE(ColorUtils::ContrastRatio(parts->MenuText->color(), paper), kReadable) << name;
    ASSERT_TRUE(parts->NotiPoint);
    EXPECT_NE(parts->NotiPoint->GetComponent<lv::engine::ui::Image>(), nullptr) << name << "'s badge draws a dot";
    pages += tab->IsSelected() ? 1 : 0;
  }
  EXPECT_EQ(pages, 1);
}

}  // namespace
}  // namespace Lumaville::tab_screens_test
