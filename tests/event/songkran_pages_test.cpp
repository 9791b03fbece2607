// The Songkran festival in the event menu against the embedded world and its content: one frame
// holds the splash-water track and the festival's monthly login board; the login board shows mint
// and moon with the additive top-up, one cell a day for a month, and claims its day through the
// world; the splash-water track shows no step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "data/reward_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "event/event_noti.hpp"
#include "event/framework/base_sub_event.hpp"
#include "event/framework/event_menu_panel.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/framework/sub_event_ui.hpp"
#include "event/login/reward_manager.hpp"
#include "event/pages/login_reward_sub_event.hpp"
#include "event/pages/songkran_events.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "store/show_currency.hpp"
#include "tests/event/event_world_fixture.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {
namespace songkran_pages_test {

namespace json = boost::json;
using Event::BaseSubEvent;
using Event::EventMenuPanel;
using Event::EventNoti;

class SongkranPagesTest : public test::EventWorldFixture {
 protected:
  // The scene has to be registered before OpenFestival loads it by name. The world's record of the
  // player is written out as JSON and parsed into the client's data, so both sides start equal.
  void SetUp() override {
    test::EventWorldFixture::SetUp();
    LoadGameDatabase();
    ItemDisplayPanel::RegisterTemplate();
    Event::EventPageTemplates::RegisterAll();
    EventMenuPanel::RegisterScene(*scenes);
    PlayerData::UpdatePlayerInfoDataAll(
        lv::json::Parse<PlayerInfo>(json::serialize(Server::PlayerRecords(server).Read(session.UserId))));
    EventNoti::ResetForTests();
  }
  // The badge, manager and navigator state outlive a test and are cleared before the base fixture
  // takes the world down.
  void TearDown() override {
    EventNoti::ResetForTests();
    RewardManager::ResetForTests();
    NavigatorState::ResetForTests();
    LocalSkillAndEffect::ResetForTests();
    test::EventWorldFixture::TearDown();
  }
  // A missing panel or one without its sub-event UI counts as idle, so this cannot tell that the
  // menu has opened; OpenFestival waits for that by itself first.
  bool MenuIdle() const {
    if (NavigatorState::IsAlphaOverlayShown()) return false;
    auto* panel = lv::engine::Object::FindObjectOfType<EventMenuPanel>();
    if (panel == nullptr || !panel->subEventUI) return true;
    for (const auto& [sub, frame] : panel->subEventUI->subEvents) {
      if (frame && frame->IsChangingSection()) return false;
    }
    return true;
  }
  // Waits twice because the frames between may start a new section change, which the first wait
  // would have missed.
  void SettleMenu() {
    EXPECT_TRUE(TickUntilReal([this] { return MenuIdle(); }));
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_TRUE(TickUntilReal([this] { return MenuIdle(); }));
  }
  EventMenuPanel* OpenFestival() {
    // Hands the panel its opening event as soon as the scene has loaded. The connection ends with
    // this method, so later scene loads don't get the parameter.
    lv::ScopedConnection connection = scenes->sceneLoaded.Add([](lv::engine::Scene&, lv::engine::LoadSceneMode) {
      if (auto* panel = lv::engine::Object::FindObjectOfType<EventMenuPanel>()) panel->initParameters.emplace_back(std::string("event00001"));
    });
    auto load = scenes->LoadScene("EventMenu", lv::engine::LoadSceneMode::Additive);
    EXPECT_TRUE(TickUntilReal([&load] { return load->isDone(); }));
    EXPECT_TRUE(TickUntilReal([] {
      auto* panel = lv::engine::Object::FindObjectOfType<EventMenuPanel>();
      return panel != nullptr && panel->subEventUI != nullptr;
    }));
    SettleMenu();
    return lv::engine::Object::FindObjectOfType<EventMenuPanel>();
  }
  // Gives null for a missing panel or UI, so tests can assert on the result instead of crashing.
  static BaseSubEvent* FrameOf(EventMenuPanel* panel) {
    return panel && panel->subEventUI ? panel->subEventUI->CurrentShowSubEvent() : nullptr;
  }
  // A fatal assertion in here leaves just this helper, not the test, so callers check the shown
  // page themselves after it.
  void ClickSection(BaseSubEvent* frame, SectionEventType section) {
    ASSERT_TRUE(frame && frame->MenuButtonController);
    auto* tab = frame->MenuButtonController->Find(section);
    ASSERT_NE(tab, nullptr) << lv::EnumToString(section);
    tab->Base()->Button->Click();
    SettleMenu();
  }
};

TEST_F(SongkranPagesTest, TheFestivalFrameHoldsTheSplashWaterTrackAndTheMonthlyLogin) {
  EventMenuPanel* panel = OpenFestival();
  ASSERT_NE(panel, nullptr);
  BaseSubEvent* frame = FrameOf(panel);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetSubEventType(), SubEventType::subevent00001);
  ASSERT_TRUE(frame->MenuButtonController);
  // The order counts too: section 39 comes first, and the frame shows its page without a click.
  std::vector<SectionEventType> tabs;
  for (const auto& [key, button] : frame->MenuButtonController->Buttons()) tabs.push_back(key);
  EXPECT_EQ(tabs, (std::vector<SectionEventType>{SectionEventType::sectionevent00039, SectionEventType::sectionevent00015}));

  auto* splash = dynamic_cast<Event::SongKran::SplashwaterEvent*>(frame->CurrentShowSectionEvent());
  ASSERT_NE(splash, nullptr) << "the first tab is the splash-water track";
  EXPECT_TRUE(splash->milestoneValues.empty()) << "no category: no step";
  EXPECT_FALSE(EventNoti::HasNotiBySectionEvent(SectionEventType::sectionevent00039));
  // The panel exists here but is hidden; the monthly login test sees the same panel switched on.
  EXPECT_FALSE(panel->itemDisplayPanel->gameObject()->activeSelf()) << "the track shows no counter";
}

TEST_F(SongkranPagesTest, TheMonthlyLoginShowsMintAndMoonAndClaimsItsDayThroughTheWorld) {
  EventMenuPanel* panel = OpenFestival();
  ASSERT_NE(panel, nullptr);
  BaseSubEvent* frame = FrameOf(panel);
  ASSERT_NE(frame, nullptr);
  ClickSection(frame, SectionEventType::sectionevent00015);
  auto* page = dynamic_cast<Event::SongKran::MonthlyLogin*>(frame->CurrentShowSectionEvent());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->MoonTopupMode(), Store::TopupMode::Additive);
  // The counters may appear some frames after the click, so this waits for them before they are
  // looked up.
  ASSERT_TRUE(TickUntilReal([panel] { return panel->itemDisplayPanel->gameObject()->activeSelf(); }));
  ItemDisplay* mint = nullptr;
  ItemDisplay* moon = nullptr;
  EXPECT_EQ(panel->itemDisplayPanel->Displays().size(), 2u);
  EXPECT_TRUE(panel->itemDisplayPanel->TryGetItemDisplay("currency01", mint));
  EXPECT_TRUE(panel->itemDisplayPanel->TryGetItemDisplay("currency02", moon));
  ASSERT_TRUE(page->rewardPanel);
  ASSERT_EQ(page->rewardPanel->rewardItems.size(), 30u) << "a cell a day for a month";

  // The festival's board has no badge rule: its tab stays without a dot, claimable or not.
  auto* tab = frame->MenuButtonController->Find(SectionEventType::sectionevent00015);
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->Base()->NotiPoint->IsShown());
  RewardLoginItem* cell = page->rewardPanel->rewardItems.front().Get();
  ASSERT_EQ(cell->ClaimStatus(), eRewardClaimState::canClaim) << "day one";
  EXPECT_NE(page->rewardPanel->rewardItems[1]->ClaimStatus(), eRewardClaimState::canClaim) << "one day at a time";
  cell->itemButton->Click();
  // The claim runs over several frames. Leaving canClaim just shows that something happened; the
  // state it ends in is checked once the menu has settled.
  ASSERT_TRUE(TickUntilReal([cell] { return cell->ClaimStatus() != eRewardClaimState::canClaim; }));
  SettleMenu();
  EXPECT_EQ(cell->ClaimStatus(), eRewardClaimState::alreadyClaimed);

  // The world counted the day on the board of the player's gender.
  const std::string boardId = RewardDataContainer::EventBoardId(SectionEventType::sectionevent00015);
  // Read anew from the world, as the client's copy would not prove that the claim got there. The
  // progress reference below points into info, which has to stay alive for it.
  json::object info = Server::PlayerRecords(server).Read(session.UserId);
  const json::object& progress =
      Server::ObjectMember(Server::ObjectMember(Server::ObjectMember(info, "activities"), "dailyRewards"), boardId);
  EXPECT_EQ(Server::IntMember(progress, "claimed"), 1) << boardId;
  EXPECT_EQ(Server::IntMember(progress, "number"), 1) << boardId;
}

// The festival's 30-day board lies within the menu's sheet, its cells side by side as tiles: each
// cell inside the sheet, no two overlapping, and a cell's parts kept within its tile.
TEST_F(SongkranPagesTest, TheMonthlyBoardLaysItsThirtyCellsOutWithinTheSheet) {
  EventMenuPanel* panel = OpenFestival();
  ASSERT_NE(panel, nullptr);
  BaseSubEvent* frame = FrameOf(panel);
  ASSERT_NE(frame, nullptr);
  ClickSection(frame, SectionEventType::sectionevent00015);
  auto* page = dynamic_cast<Event::SongKran::MonthlyLogin*>(frame->CurrentShowSectionEvent());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->rewardPanel);
  // Positions are read straight from the transforms, so the layout needs some frames to finish
  // first.
  for (int i = 0; i < 10; ++i) Tick();
  const auto* root = dynamic_cast<const lv::engine::RectTransform*>(panel->transform());
  ASSERT_NE(root, nullptr);
  const lv::engine::RectTransform* sheet = nullptr;
  // The sheet is the first direct child of the panel with an Image; putting another image before
  // it would change what the cells are measured against.
  for (lv::engine::Transform* child : root->children()) {
    if (child->gameObject()->GetComponent<lv::engine::ui::Image>() != nullptr) {
      sheet = dynamic_cast<const lv::engine::RectTransform*>(child);
      break;
    }
  }
  ASSERT_NE(sheet, nullptr) << "the menu's sheet";
  // Corners 0 and 2 are opposite ones, lower left and upper right, which is enough for a rectangle
  // that is not rotated.
  const auto bounds = [](const lv::engine::RectTransform* rect) {
    lv::engine::Vector3 corners[4];
    lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, corners);
    return lv::engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
  };
  const lv::engine::Rect area = bounds(sheet);
  const auto within = [](const lv::engine::Rect& inner, const lv::engine::Rect& outer) {
    // Half a unit of slack keeps float rounding from failing a cell that ends exactly at the edge.
    constexpr float kSlack = 0.5f;
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack && inner.yMin() >= outer.yMin() - kSlack &&
           inner.yMax() <= outer.yMax() + kSlack;
  };
  std::vector<lv::engine::Rect> cells;
  for (const auto& cell : page->rewardPanel->rewardItems) {
    ASSERT_TRUE(cell);
    const auto* rect = dynamic_cast<const lv::engine::RectTransform*>(cell->transform());
    ASSERT_NE(rect, nullptr);
    const lv::engine::Rect tile = bounds(rect);
    EXPECT_TRUE(within(tile, area)) << cell->gameObject()->name() << " off the sheet";
    // Covers a cell's direct children; deeper ones are not measured, and children without a
    // RectTransform have no rectangle to measure.
    for (lv::engine::Transform* child : rect->children()) {
      const auto* part = dynamic_cast<const lv::engine::RectTransform*>(child);
      if (part == nullptr) continue;
      EXPECT_TRUE(within(bounds(part), tile)) << cell->gameObject()->name() << "/" << part->gameObject()->name();
    }
    cells.push_back(tile);
  }
  ASSERT_EQ(cells.size(), 30u);
  // Each pair once: 30 cells make 435 pairs. Indices count from 0, the day names from 1.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t j = i + 1; j < cells.size(); ++j) {
      EXPECT_FALSE(cells[i].Overlaps(cells[j])) << "Day" << i + 1 << " and Day" << j + 1;
    }
  }
}

// Boards of a week, a month and a play-time row take at most ten columns and as many rows as
// they need.
TEST(LoginBoardGridTest, ColumnsAndRowsByCellCount) {
  struct Case {
    int cells, columns, rows;
  };
  // Columns are the cell count held between 1 and 10, rows the count divided by 10 and rounded up,
  // at least 1: 11 cells take 10 by 2, 30 take 10 by 3, and an empty board still has one place.
  for (const Case& c : {Case{1, 1, 1}, Case{5, 5, 1}, Case{7, 7, 1}, Case{10, 10, 1}, Case{11, 10, 2}, Case{30, 10, 3}, Case{0, 1, 1}}) {
    const Event::BoardGrid grid = Event::BoardGrid::For(c.cells);
    EXPECT_EQ(grid.columns, c.columns) << c.cells;
    EXPECT_EQ(grid.rows, c.rows) << c.cells;
  }
  const Event::BoardGrid month = Event::BoardGrid::For(30);
  // Day 11 starts the second row at the left; day 30 ends the third at the right.
  EXPECT_EQ(month.CellPosition(10).x, 0);
  // Positions are zero-based and measured from the top left with y going down as negative, so
  // index 10 is column 0 of row 1, one cell height and one gap below the top.
  EXPECT_EQ(month.CellPosition(10).y, -(Event::BoardGrid::kCell.y + Event::BoardGrid::kGap));
  // Index 29 is column 9 of row 2. Its far edges meet the grid's size exactly, so the size has
  // gaps between cells but none after the last.
  EXPECT_EQ(month.CellPosition(29).x + Event::BoardGrid::kCell.x, month.Size().x);
  EXPECT_EQ(-month.CellPosition(29).y + Event::BoardGrid::kCell.y, month.Size().y);
}

}  // namespace songkran_pages_test
}  // namespace Lumaville
