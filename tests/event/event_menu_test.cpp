// The event menu against the embedded world and its content: sub-event frames and section pages
// made once from their templates and cached, switched, with missing templates and banners; the
// shared counter bar per page; the toggles' ids, the focus by start parameters in any letter case,
// an empty schedule and a repeated sub-event; the badges of the map and of the tabs after a claim;
// the login and play-time pages; the VIP gift page's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/enum_names.hpp"
#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "world/areas/area_data.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "data/player_state_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "event/event_noti.hpp"
#include "event/framework/base_section_event.hpp"
#include "event/framework/base_sub_event.hpp"
#include "event/framework/event_menu_panel.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/framework/main_event_menu.hpp"
#include "content/in_game_color_const.hpp"
#include "event/framework/sub_event_ui.hpp"
#include "event/login/reward_manager.hpp"
#include "event/pages/login_reward_sub_event.hpp"
#include "event/pages/vip_gift.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "support/log_capture.hpp"
#include "tests/event/event_world_fixture.hpp"
#include "ui/items/category_buttons_module.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;
using Event::BaseSectionEvent;
using Event::BaseSubEvent;
using Event::EventMenuPanel;
using Event::EventNoti;
using Event::EventPageTemplates;
using Event::SubEventUI;

// A page that counts its set-ups and showings and shows the counters it is given.
class EventCountingPage : public BaseSectionEvent {
 public:
  // Counts attempts rather than successes: it goes up before the failure check, so a page that
  // throws has still been counted once.
  int setDataCalls = 0;
  int showCalls = 0;
  // Handed back unchanged by DisplayObjects. Empty by default, and a page with no counters leaves
  // the bar hidden, which the counter bar test relies on.
  std::vector<std::any> counters;
  // Makes SetData throw before the base set-up has run, so the page is left counted but not
  // initialised. It has to be set before SetData is called, which the factory in CountingTemplates
  // does.
  bool failSetData = false;

  std::vector<std::any> DisplayObjects() const override { return counters; }
  lv::engine::Task<void> SetData(SectionEventType section, std::optional<EventData> row, RefreshCallback refresh,
                                 lv::engine::Ref<ItemDisplayPanel> bar) override {
    ++setDataCalls;
    if (failSetData) throw std::runtime_error("the page's data is broken");
    // The row and the callback are moved on, so they can't be read after this line; the counting
    // and the failure come first.
    co_await BaseSectionEvent::SetData(section, std::move(row), std::move(refresh), bar);
  }
  lv::engine::Task<void> ShowEvent() override {
    ++showCalls;
    co_await BaseSectionEvent::ShowEvent();
  }
};

// A frame that counts its showings.
class EventCountingFrame : public BaseSubEvent {
 public:
  // Tells a frame that was shown again from one the host left alone: a repeated request for the
  // frame on screen must not raise it, a return from another frame must.
  int showCalls = 0;
  lv::engine::Task<void> ShowEvent() override {
    ++showCalls;
    co_await BaseSubEvent::ShowEvent();
  }
};

// Builds a schedule row whose window is given in seconds from now. The defaults opened it a day
// ago and close it in 30 days; 3600 and 86400 open it in an hour, and -86400 * 3 with -60 ended it
// a minute ago. The enums are cast from plain numbers unchecked. Main and sub numbers are one
// above the digits in the names, so 30 is event00029 and 45 is subevent00044, while section 32 is
// sectionevent00032.
EventData MenuRow(int main, int sub, int section, bool shown = true, std::int64_t startOffset = -86400, std::int64_t endOffset = 30 * 86400) {
  EventData row;
  row.IsShowUi = shown;
  row.MainEventType = static_cast<MainEventType>(main);
  row.SubEventType = static_cast<SubEventType>(sub);
  row.SectionEventType = static_cast<SectionEventType>(section);
  // Read once, so that both ends of the window are measured from the same instant.
  const lv::DateTimeOffset now = TimeUtils::Now();
  row.StartAt = now.AddSeconds(static_cast<double>(startOffset));
  row.EndAt = now.AddSeconds(static_cast<double>(endOffset));
  return row;
}

class EventMenuTest : public test::EventWorldFixture {
 protected:
  void SetUp() override {
    // Comes first because the steps below use the scenes, the server and the session that the base
    // fixture provides; ReloadPlayer, for one, reads the session's user from the server.
    test::EventWorldFixture::SetUp();
    LoadGameDatabase();
    ItemDisplayPanel::RegisterTemplate();
    EventPageTemplates::RegisterAll();
    EventMenuPanel::RegisterScene(*scenes);
    ReloadPlayer();
    EventNoti::ResetForTests();
  }
  void TearDown() override {
    // The host goes first, while the world it points into still stands: it holds the container and
    // the bar, which belong to the scene, and a callback into this fixture. The static state is
    // cleared next, since it would otherwise reach the following test, and the base fixture comes
    // down last, the reverse of SetUp.
    host.reset();
    EventNoti::ResetForTests();
    RewardManager::ResetForTests();
    NavigatorState::ResetForTests();
    LocalSkillAndEffect::ResetForTests();
    test::EventWorldFixture::TearDown();
  }
  // The player's record read as the client holds it after its start-up.
  void ReloadPlayer() {
    // The record goes through JSON text into a PlayerInfo, so the client holds a copy of its own.
    // A later write to the world's record stays unknown to the client until this runs again; the
    // refused claim test depends on that gap.
    PlayerData::UpdatePlayerInfoDataAll(
        lv::json::Parse<PlayerInfo>(json::serialize(Server::PlayerRecords(server).Read(session.UserId))));
    PlayerData::IsInitialized = true;
  }
  void ChangeRecord(const std::function<void(json::object&)>& change) {
    // Reads, changes and writes the whole record, then reloads the client so both sides agree. A
    // test that wants them to differ must write through PlayerRecords directly instead.
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    change(info);
    records.Write(session.UserId, info);
    ReloadPlayer();
  }
  // The counting frame and pages under the sample addresses (the content lists them).
  void CountingTemplates() {
    // Runs after SetUp has registered the content's own templates, and the registrations made here
    // take their place: the tests cast the frames and pages they get to the counting types.
    // Nothing is registered for subevent00046 or sectionevent00043, which the missing template
    // test needs.
    EventPageTemplates::RegisterSubEvent(SubEventType::subevent00044, [] {
      return EventPageTemplates::MakeSubEventFrame<EventCountingFrame>("subevent00044")->gameObject();
    });
    EventPageTemplates::RegisterSubEvent(SubEventType::subevent00045, [] {
      // Without the tab row the frame has no MenuButtonController, so ClickTab can't be used on
      // it; its first section is the one it shows.
      return EventPageTemplates::MakeSubEventFrame<EventCountingFrame>("subevent00045", {.showMenuButton = false})->gameObject();
    });
    for (SectionEventType section : {SectionEventType::sectionevent00032, SectionEventType::sectionevent00040,
                                     SectionEventType::sectionevent00041, SectionEventType::sectionevent00042}) {
      // The factory keeps a pointer to the fixture and its own copy of the section, because it
      // runs when a page is made, long after this loop has ended.
      EventPageTemplates::RegisterSectionEvent(section, [this, section] {
        auto* page = EventPageTemplates::MakeSectionPage<EventCountingPage>(lv::EnumToString(section));
        // Page 32 alone gets counters, two of them, so moving to a page without any is visible as
        // the bar going from two displays to hidden.
        if (section == SectionEventType::sectionevent00032) {
          page->counters = {std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)};
        }
        // Read when the page is made, not when the template is registered. An empty optional
        // compares unequal to any section, so by default no page fails.
        page->failSetData = failingSection == section;
        return page->gameObject();
      });
    }
  }
  // A host of frames over a container, as the menu makes it.
  void MakeHost() {
    // The frames' container and the bar are siblings under one root, so that switching frames off
    // and on does not touch the bar itself. Templates must be registered before the first Show,
    // not before this call.
    lv::engine::GameObject* root = EventPageTemplates::MakeObject("Menu", nullptr);
    container = EventPageTemplates::MakeObject("SubEvents", root->transform());
    bar = EventPageTemplates::MakeObject("Bar", root->transform())->AddComponent<ItemDisplayPanel>();
    host = std::make_unique<SubEventUI>(container->transform(), [this] { ++refreshes; }, bar);
  }
  SubEventUI::SectionRows Rows(int sub, const std::vector<int>& sections) {
    SubEventUI::SectionRows rows;
    // The main event is fixed to 30. The order of the list matters: the section named first
    // becomes the tab selected when the frame is made. The sub number is the raw enum value, so
    // Rows(45, ...) goes with subevent00044.
    for (int section : sections) rows.Set(static_cast<SectionEventType>(section), MenuRow(30, sub, section));
    return rows;
  }
  void Show(SubEventType sub, SubEventUI::SectionRows rows) {
    // The task is awaited first and Settle comes after it, as the overlay or a section change may
    // still be under way once the frame's own task is done.
    lv::engine::Task<void> shown = host->ShowSubEventByType(sub, std::move(rows));
    Await(std::move(shown));
    Settle();
  }
  // Ticks until no switch or tab click holds the overlay.
  void Settle() {
    // Waits twice with three ticks between. A click may start its switch on a later tick, so the
    // first wait can pass before anything has begun; the ticks let that work start and the second
    // wait sees it through. If a wait runs out, the EXPECT records a failure and the test goes on.
    EXPECT_TRUE(TickUntilReal([this] { return !NavigatorState::IsAlphaOverlayShown() && Idle(); }));
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_TRUE(TickUntilReal([this] { return !NavigatorState::IsAlphaOverlayShown() && Idle(); }));
  }
  // No frame of the host or of an open menu is still making a page.
  bool Idle() const {
    // Covers both set-ups: tests with a bare host have no panel, and tests with the menu have no
    // host. Either pointer may be null, also while a panel has not made its SubEventUI yet, so
    // nulls are skipped in the loop.
    std::vector<const SubEventUI*> hosts{host.get()};
    if (auto* panel = lv::engine::Object::FindObjectOfType<EventMenuPanel>()) hosts.push_back(panel->subEventUI.get());
    for (const SubEventUI* h : hosts) {
      if (h == nullptr) continue;
      for (const auto& [sub, frame] : h->subEvents) {
        if (frame && frame->IsChangingSection()) return false;
      }
    }
    return true;
  }
  // Null when there is no frame, when no page is shown and when the page is not a counting one, so
  // a single ASSERT_NE on the result covers the three.
  static EventCountingPage* PageOf(BaseSubEvent* frame) { return frame ? dynamic_cast<EventCountingPage*>(frame->CurrentShowSectionEvent()) : nullptr; }
  static void ClickTab(BaseSubEvent* frame, SectionEventType section) {
    // An ASSERT leaves this helper but not the test that called it, so callers still check the
    // page afterwards. The click merely starts the change; Settle has to follow before the page is
    // looked at.
    ASSERT_TRUE(frame && frame->MenuButtonController);
    auto* tab = frame->MenuButtonController->Find(section);
    ASSERT_NE(tab, nullptr);
    tab->Base()->Button->Click();
  }
  // The menu's scene loaded beside the main scene, with these start parameters.
  EventMenuPanel* OpenMenu(std::vector<std::string> parameters = {}) {
    // The parameters are put in as soon as the scene is loaded, before the wait below for the
    // panel's frames, so that they are there when the panel makes its first selection. The
    // connection ends with this function; if it stayed, the next OpenMenu would add the old
    // parameters to its own panel as well.
    lv::ScopedConnection connection = scenes->sceneLoaded.Add([parameters](lv::engine::Scene&, lv::engine::LoadSceneMode) {
      if (auto* panel = lv::engine::Object::FindObjectOfType<EventMenuPanel>()) {
        for (const std::string& p : parameters) panel->initParameters.emplace_back(p);
      }
    });
    auto load = scenes->LoadScene("EventMenu", lv::engine::LoadSceneMode::Additive);
    EXPECT_TRUE(TickUntilReal([&load] { return load->isDone(); }));
    EventMenuPanel* panel = nullptr;
    // A loaded scene is not yet a working menu: the panel exists before its SubEventUI does, so
    // the wait is for both.
    EXPECT_TRUE(TickUntilReal([&panel] {
      panel = lv::engine::Object::FindObjectOfType<EventMenuPanel>();
      return panel != nullptr && panel->subEventUI != nullptr;
    }));
    Settle();
    // Looked up again rather than taken from the variable above, so a panel that went away while
    // settling comes back as null and not as a stale pointer.
    return lv::engine::Object::FindObjectOfType<EventMenuPanel>();
  }
  static BaseSubEvent* ShownFrame(EventMenuPanel* panel) {
    // Null stands for no panel, a panel without its host, or no frame on screen. Tests that expect
    // an empty menu therefore assert the panel on its own first.
    return panel && panel->subEventUI ? panel->subEventUI->CurrentShowSubEvent() : nullptr;
  }

  // Set by MakeHost and empty in the tests that open the menu's scene. The two pointers below own
  // nothing; their objects belong to the scene.
  std::unique_ptr<SubEventUI> host;
  lv::engine::GameObject* container = nullptr;
  ItemDisplayPanel* bar = nullptr;
  int refreshes = 0;
  // Has to be set before the page concerned is made, as the factory copies the answer into the
  // page at that moment.
  std::optional<SectionEventType> failingSection;
};

// ---- the frames and pages

TEST_F(EventMenuTest, AFrameAndItsPagesAreMadeOnceAndKeptAcrossSwitches) {
  CountingTemplates();
  MakeHost();
  Show(SubEventType::subevent00044, Rows(45, {32, 40, 41}));
  auto* frame = dynamic_cast<EventCountingFrame*>(host->CurrentShowSubEvent());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsInitSubEvent());
  ASSERT_NE(PageOf(frame), nullptr) << "the first tab is selected on creation";
  EXPECT_EQ(PageOf(frame)->GetSectionEventType(), SectionEventType::sectionevent00032);
  EXPECT_EQ(PageOf(frame)->setDataCalls, 1);
  EXPECT_TRUE(PageOf(frame)->IsInitSectionEvent());
  // Kept for its address alone. Setting the frame up again would build another controller, and the
  // comparison after the return would show it.
  auto* tabs = frame->MenuButtonController.get();

  Show(SubEventType::subevent00044, Rows(45, {32, 40, 41}));
  EXPECT_EQ(frame->showCalls, 1) << "the frame on screen is not shown again";

  Show(SubEventType::subevent00045, Rows(46, {42}));
  auto* second = dynamic_cast<EventCountingFrame*>(host->CurrentShowSubEvent());
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->MenuButtonController) << "a frame without a tab row shows its first section only";
  ASSERT_NE(PageOf(second), nullptr);
  EXPECT_EQ(PageOf(second)->GetSectionEventType(), SectionEventType::sectionevent00042);
  EXPECT_FALSE(frame->gameObject()->activeSelf()) << "one frame on screen";

  Show(SubEventType::subevent00044, Rows(45, {32, 40, 41}));
  EXPECT_EQ(host->CurrentShowSubEvent(), frame) << "the cached frame comes back";
  // Two showings: the first one and the return from the other frame. The repeated request in
  // between added none.
  EXPECT_EQ(frame->showCalls, 2);
  EXPECT_EQ(frame->MenuButtonController.get(), tabs) << "no second SetData";
  EXPECT_EQ(PageOf(frame)->setDataCalls, 1);

  // The clicks go 40, 32, 40 because a click on the current tab is ignored. Page 40 is made and
  // shown at the first, left at the second and shown again at the third, which gives one set-up
  // and two showings; the fourth click, on 40 again, must leave both numbers as they are.
  ClickTab(frame, SectionEventType::sectionevent00040);
  Settle();
  EventCountingPage* page40 = PageOf(frame);
  ASSERT_NE(page40, nullptr);
  EXPECT_EQ(page40->GetSectionEventType(), SectionEventType::sectionevent00040);
  ClickTab(frame, SectionEventType::sectionevent00032);
  Settle();
  ClickTab(frame, SectionEventType::sectionevent00040);
  Settle();
  EXPECT_EQ(PageOf(frame), page40) << "the page is cached";
  EXPECT_EQ(page40->setDataCalls, 1);
  EXPECT_EQ(page40->showCalls, 2);
  ClickTab(frame, SectionEventType::sectionevent00040);
  Settle();
  EXPECT_EQ(page40->showCalls, 2) << "the tab on screen does nothing";
}

TEST_F(EventMenuTest, MissingTemplatesShowNothingAndTheNextSelectionTriesAgain) {
  CountingTemplates();
  MakeHost();
  Show(SubEventType::subevent00046, Rows(47, {43}));
  EXPECT_EQ(host->CurrentShowSubEvent(), nullptr) << "no template for subevent00046";
  EXPECT_FALSE(NavigatorState::IsPopupShowing());

  // Section 43 gets a tab although no page can be made for it; a missing template shows itself
  // when the tab is clicked.
  Show(SubEventType::subevent00044, Rows(45, {32, 43}));
  BaseSubEvent* frame = host->CurrentShowSubEvent();
  ASSERT_NE(frame, nullptr);
  ClickTab(frame, SectionEventType::sectionevent00043);
  Settle();
  EXPECT_EQ(frame->CurrentShowSectionEvent(), nullptr) << "no template for sectionevent00043";
  // After the failed click no page is current, so this counts as a real switch back to 32 and not
  // as a click on the tab already on screen.
  ClickTab(frame, SectionEventType::sectionevent00032);
  Settle();
  ASSERT_NE(PageOf(frame), nullptr);
  EXPECT_EQ(PageOf(frame)->GetSectionEventType(), SectionEventType::sectionevent00032);
}

TEST_F(EventMenuTest, TheBannerFollowsTheTabAndAMissingBannerDoesNotKeepThePageFromOpening) {
  CountingTemplates();
  MakeHost();
  Show(SubEventType::subevent00044, Rows(45, {32, 40, 42}));
  BaseSubEvent* frame = host->CurrentShowSubEvent();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->subEventBannerImage);
  EXPECT_EQ(frame->subEventBannerImage->sprite(), "sectionevent00032_banner");
  ClickTab(frame, SectionEventType::sectionevent00040);
  Settle();
  EXPECT_EQ(frame->subEventBannerImage->sprite(), "sectionevent00040_banner");
  // The sprite must be emptied, not left at the banner of tab 40, and the missing picture must
  // neither stop the page nor leave the overlay up.
  ClickTab(frame, SectionEventType::sectionevent00042);
  Settle();
  EXPECT_EQ(frame->subEventBannerImage->sprite(), "") << "the content has no banner for sectionevent00042";
  ASSERT_NE(PageOf(frame), nullptr);
  EXPECT_EQ(PageOf(frame)->GetSectionEventType(), SectionEventType::sectionevent00042);
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
}

TEST_F(EventMenuTest, TheCounterBarFollowsThePageMadeOrShownAgain) {
  CountingTemplates();
  MakeHost();
  Show(SubEventType::subevent00044, Rows(45, {32, 40}));
  BaseSubEvent* frame = host->CurrentShowSubEvent();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(bar->gameObject()->activeSelf()) << "page 32 shows mint and moon";
  EXPECT_EQ(bar->Displays().size(), 2u);
  ClickTab(frame, SectionEventType::sectionevent00040);
  Settle();
  EXPECT_FALSE(bar->gameObject()->activeSelf()) << "page 40 shows no counter";
  // Page 32 has two counters, yet the bar keeps the hidden state that page 40 gave it: a tab
  // change between pages already made does not refresh the bar.
  ClickTab(frame, SectionEventType::sectionevent00032);
  Settle();
  EXPECT_FALSE(bar->gameObject()->activeSelf()) << "a switch between made pages leaves the bar";
  // Leaving for another frame and coming back is what makes the frame show again, with page 32
  // still current. The bar is then waited for, as its refresh may land after Settle has returned.
  Show(SubEventType::subevent00045, Rows(46, {42}));
  Show(SubEventType::subevent00044, Rows(45, {32, 40}));
  EXPECT_TRUE(TickUntilReal([this] { return bar->gameObject()->activeSelf(); }))
      << "the frame shown again refreshes its page's counters";
}

TEST_F(EventMenuTest, TheTimeLeftLineShowsTheRowsTimeAndAnEndedRowsIsEmpty) {
  CountingTemplates();
  MakeHost();
  SubEventUI::SectionRows rows;
  // The first row has three hours left, the second opened three days ago and ended a minute ago.
  // Both are marked as shown, so the text differs by the time alone.
  rows.Set(SectionEventType::sectionevent00032, MenuRow(30, 45, 32, true, -86400, 3 * 3600));
  rows.Set(SectionEventType::sectionevent00040, MenuRow(30, 45, 40, true, -86400 * 3, -60));
  // Passed as a copy, not moved, because the row is asked below for the text it expects; the test
  // is thus not tied to the wording of the time left.
  Show(SubEventType::subevent00044, rows);
  BaseSubEvent* frame = host->CurrentShowSubEvent();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->timeRemainText);
  EXPECT_TRUE(frame->timeRemainObject->activeSelf());
  EXPECT_EQ(frame->timeRemainText->text(), rows.At(SectionEventType::sectionevent00032).GetEventTimeLeftText());
  EXPECT_FALSE(frame->timeRemainText->text().empty());
  ClickTab(frame, SectionEventType::sectionevent00040);
  Settle();
  EXPECT_EQ(frame->timeRemainText->text(), "") << "the row has ended";
}

TEST_F(EventMenuTest, APageThatFailsToSetUpIsNotKeptAndTheOverlayComesDown) {
  failingSection = SectionEventType::sectionevent00040;
  CountingTemplates();
  MakeHost();
  // Capturing starts before the frame is shown, so that the message about the failed page falls
  // within it.
  lv::test::LogCapture log;
  Show(SubEventType::subevent00044, Rows(45, {32, 40}));
  BaseSubEvent* frame = host->CurrentShowSubEvent();
  ASSERT_NE(frame, nullptr);
  ClickTab(frame, SectionEventType::sectionevent00040);
  Settle();
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_EQ(frame->CurrentShowSectionEvent(), nullptr);
  // A page that broke half-way must not stay in the cache, where a later click would find it and
  // show it as if it were set up.
  EXPECT_EQ(frame->sectionEvents.count(SectionEventType::sectionevent00040), 0u);
  EXPECT_GE(log.Count("sectionevent00040 failed to set up"), 1);
  ClickTab(frame, SectionEventType::sectionevent00032);
  Settle();
  ASSERT_NE(PageOf(frame), nullptr) << "the frame goes on";
}

// ---- the menu

TEST_F(EventMenuTest, TheMenuListsTheWorldsRunningEventsWithTheirToggleIds) {
  EventMenuPanel* panel = OpenMenu();
  ASSERT_NE(panel, nullptr);
  // event00029 (30) holds subevent00044 (45) and subevent00045 (46): a parent toggle 1030 with sub
  // toggles 45 + 1000 and 46 + 2000. subevent00046 opens later; the VIP gift is gated away.
  ASSERT_EQ(panel->sectionsByKey.count(1030u), 1u);
  const auto& entries = panel->sectionsByKey.at(1030u);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries.count(1045u), 1u);
  EXPECT_EQ(entries.count(2046u), 1u);
  EXPECT_EQ(entries.at(1045u), (std::vector<SectionEventType>{SectionEventType::sectionevent00032, SectionEventType::sectionevent00040,
                                                              SectionEventType::sectionevent00041}));
  EXPECT_EQ(panel->sectionsByKey.count(1017u), 0u) << "the VIP gift needs the gift-zone privilege";
  ASSERT_FALSE(panel->datas.empty());
  // With no start parameters the choice falls on the first entries of the panel's own ordered
  // data, so the expected value is read from there instead of being named.
  EXPECT_EQ(panel->currentSelectSubEvent, panel->datas.begin()->second.begin()->first)
      << "the first main event's first sub-event is selected";
  lv::engine::Object::Destroy(panel->gameObject());
  // Ticks let the old panel go before the next one is opened. OpenMenu finds its panel by type,
  // and a leftover one could be taken for the new.
  Tick();
  Tick();

  panel = OpenMenu({"event00029"});
  ASSERT_NE(panel, nullptr);
  BaseSubEvent* frame = ShownFrame(panel);
  ASSERT_NE(frame, nullptr) << "the main event's first sub-event is shown";
  EXPECT_EQ(frame->GetSubEventType(), SubEventType::subevent00044);
  ASSERT_NE(frame->CurrentShowSectionEvent(), nullptr);
  EXPECT_EQ(frame->CurrentShowSectionEvent()->GetSectionEventType(), SectionEventType::sectionevent00032);
  // The counting templates are not registered in this test, so the page is the one the content
  // supplies.
  EXPECT_NE(dynamic_cast<Event::ThankyouLoginReward*>(frame->CurrentShowSectionEvent()), nullptr);
}

TEST_F(EventMenuTest, StartParametersFocusASubEventInAnyLetterCase) {
  struct Case {
    std::vector<std::string> parameters;
    SubEventType shown;
  };
  // The first parameter names the main event and the second, if given, a sub-event under it.
  // Letters are mixed on purpose: \"EVENT00029\" must match event00029.
  const std::vector<Case> cases = {
      {{"EVENT00029", "SubEvent00045"}, SubEventType::subevent00045},
      {{"event00029", "subevent00044"}, SubEventType::subevent00044},
      {{"Event00029"}, SubEventType::subevent00044},  // the main toggle alone: its first sub toggle
      {{"event00031", "subevent00045"}, SubEventType::subevent00044},  // no such main event listed: the first
  };
  for (const Case& c : cases) {
    EventMenuPanel* panel = OpenMenu(c.parameters);
    ASSERT_NE(panel, nullptr);
    BaseSubEvent* frame = ShownFrame(panel);
    if (c.parameters.front() == "event00031") {
      // A main event that is not listed selects no toggle.
      EXPECT_EQ(frame, nullptr) << c.parameters.front();
    } else {
      ASSERT_NE(frame, nullptr) << c.parameters.front();
      EXPECT_EQ(frame->GetSubEventType(), c.shown) << c.parameters.front();
    }
    lv::engine::Object::Destroy(panel->gameObject());
    Tick();
    Tick();
  }
}

TEST_F(EventMenuTest, AnEmptyScheduleOpensWithNoToggleAndNoSelection) {
  // The schedule is emptied before the scene loads, as the panel builds its toggles while it
  // opens.
  GameDatabase::Instance().EventDataContainer().InitEventData({});
  EventMenuPanel* panel = OpenMenu({"event00029"});
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->sectionsByKey.empty());
  EXPECT_EQ(panel->categoryButtonsModule->Count(), 0u);
  EXPECT_EQ(ShownFrame(panel), nullptr);
  EXPECT_FALSE(panel->GetFirstKey().has_value());
}

TEST_F(EventMenuTest, ASubEventUnderTwoMainEventsAndASectionUnderTwoSubEventsKeepTheFirst) {
  // Traced row by row: 45 is placed under 30 with sections 32 and 40. The third row is dropped
  // because 45 already has a main event, so section 41 appears nowhere. The fourth is dropped
  // because section 40 is already taken, which leaves 46 under 31 with section 42 alone. Two
  // dropped rows give the two messages counted at the end.
  GameDatabase::Instance().EventDataContainer().InitEventData(
      {MenuRow(30, 45, 32), MenuRow(30, 45, 40), MenuRow(31, 45, 41), MenuRow(31, 46, 40), MenuRow(31, 46, 42)});
  lv::test::LogCapture log;
  EventMenuPanel* panel = OpenMenu();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->sectionsByKey.count(1030u), 1u);
  // A main event left with a single sub-event keeps its sections under key 0, as it has no sub
  // toggles; with two or more the keys are those of the sub toggles, such as 1045.
  EXPECT_EQ(panel->sectionsByKey.at(1030u).at(0), (std::vector<SectionEventType>{SectionEventType::sectionevent00032,
                                                                                 SectionEventType::sectionevent00040}));
  ASSERT_EQ(panel->sectionsByKey.count(1031u), 1u);
  EXPECT_EQ(panel->sectionsByKey.at(1031u).at(0), (std::vector<SectionEventType>{SectionEventType::sectionevent00042}))
      << "subevent00045 stays under event00029; section 40 under subevent00044";
  EXPECT_GE(log.Count("again"), 2);
}

// ---- the badges

TEST_F(EventMenuTest, TheBadgeMapHoldsTheShownRunningRowsWhateverTheGates) {
  struct Case {
    const char* what;
    std::vector<EventData> rows;
    bool enabled;
  };
  const std::vector<Case> cases = {
      {"no row", {}, false},
      {"a hidden row", {MenuRow(30, 45, 32, false)}, false},
      {"an ended row", {MenuRow(30, 45, 32, true, -86400 * 3, -60)}, false},
      {"a row that opens later", {MenuRow(30, 45, 32, true, 3600, 86400)}, false},
      {"a gated sub-event", {MenuRow(17, 17, 18)}, true},
      {"a running row", {MenuRow(30, 45, 32)}, true},
  };
  for (const Case& c : cases) {
    // The badge map does not follow the schedule by itself: SetDatas has to run after the rows are
    // replaced, or the answer would still be that of the case before.
    GameDatabase::Instance().EventDataContainer().InitEventData(c.rows);
    EventNoti::SetDatas();
    EXPECT_EQ(EventNoti::HasNotiEnable(), c.enabled) << c.what;
  }
  // Staff see a row before it opens.
  PlayerStateHooks::Hooks staff;
  // The row used below is the same one that counted as not yet open in the table above, so the
  // hook alone changes the answer.
  staff.IsDeveloper = [] { return true; };
  PlayerStateHooks::Install(staff);
  GameDatabase::Instance().EventDataContainer().InitEventData({MenuRow(30, 45, 32, true, 3600, 86400)});
  EventNoti::SetDatas();
  EXPECT_TRUE(EventNoti::HasNotiEnable()) << "a developer";
  // The hooks are static and are not among the resets this fixture's TearDown makes itself, so
  // they are taken out here.
  PlayerStateHooks::ResetForTests();
}

TEST_F(EventMenuTest, ALoginPageClaimsThroughTheWorldAndItsBadgesFollow) {
  EventMenuPanel* panel = OpenMenu({"event00029"});
  ASSERT_NE(panel, nullptr);
  EventNoti::SetDatas();
  BaseSubEvent* frame = ShownFrame(panel);
  ASSERT_NE(frame, nullptr);
  auto* page = dynamic_cast<Event::LoginRewardSubEvent*>(frame->CurrentShowSectionEvent());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->rewardPanel);
  ASSERT_TRUE(EventNoti::HasNotiBySectionEvent(SectionEventType::sectionevent00032)) << "day one is claimable";
  auto* tab = frame->MenuButtonController->Find(SectionEventType::sectionevent00032);
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->Base()->NotiPoint->IsShown());
  RewardLoginItem* cell = page->rewardPanel->rewardItems.front().Get();
  ASSERT_EQ(cell->ClaimStatus(), eRewardClaimState::canClaim);

  cell->itemButton->Click();
  // Waits for any change of state, and the check after Settle then says which one it was; a claim
  // that ended in some other state is reported as such and not as a timeout.
  ASSERT_TRUE(TickUntilReal([cell] { return cell->ClaimStatus() != eRewardClaimState::canClaim; }));
  Settle();
  EXPECT_EQ(cell->ClaimStatus(), eRewardClaimState::alreadyClaimed);
  EXPECT_FALSE(EventNoti::HasNotiBySectionEvent(SectionEventType::sectionevent00032));
  EXPECT_FALSE(tab->Base()->NotiPoint->IsShown()) << "the page's refresh took the tab's badge down";
  // Section 32 has lost its badge, so what the sub-event shows must come from its other two
  // sections. Their state is asked for and not assumed, since they may or may not have something
  // to claim.
  EXPECT_EQ(EventNoti::IsSubEventHasNoti(SubEventType::subevent00044),
            EventNoti::HasNotiBySectionEvent(SectionEventType::sectionevent00040) ||
                EventNoti::HasNotiBySectionEvent(SectionEventType::sectionevent00041));
}

TEST_F(EventMenuTest, ARefusedLoginClaimLeavesTheCellClaimable) {
  EventMenuPanel* panel = OpenMenu({"event00029"});
  ASSERT_NE(panel, nullptr);
  auto* page = dynamic_cast<Event::LoginRewardSubEvent*>(ShownFrame(panel)->CurrentShowSectionEvent());
  ASSERT_NE(page, nullptr);
  // The world has the day claimed already; the client does not know.
  Server::PlayerRecords records(server);
  json::object info = records.Read(session.UserId);
  // The reset runs before the claim is written, so the claim is not among the things it clears.
  Server::ApplyDailyReset(info, server.Now());
  Server::ObjectMember(Server::ObjectMember(Server::ObjectMember(info, "activities"), "dailyRewards"), "rwe00013") =
      json::object{{"number", 1}, {"claimed", 1}};
  records.Write(session.UserId, info);
  RewardLoginItem* cell = page->rewardPanel->rewardItems.front().Get();
  ASSERT_EQ(cell->ClaimStatus(), eRewardClaimState::canClaim);
  cell->itemButton->Click();
  // A refusal changes nothing on the page that could be waited for, so a fixed number of ticks
  // gives the answer time to arrive before the state is checked.
  for (int i = 0; i < 200; ++i) Tick();
  Settle();
  EXPECT_EQ(cell->ClaimStatus(), eRewardClaimState::canClaim);
}

TEST_F(EventMenuTest, ThePlayTimePageOffersEveryReachedEntry) {
  // Set before the menu opens, because the page works out what can be claimed from this source as
  // it is set up. At 700 seconds the 60 and 600 entries are reached and the 1800 one is not.
  // TearDown resets the manager, and the source with it.
  RewardManager::Instance().SetPlayedTimeSource([] { return 700; });
  EventMenuPanel* panel = OpenMenu({"event00029", "subevent00045"});
  ASSERT_NE(panel, nullptr);
  BaseSubEvent* frame = ShownFrame(panel);
  ASSERT_NE(frame, nullptr);
  auto* page = dynamic_cast<Event::OnlineRewardSectionEvent*>(frame->CurrentShowSectionEvent());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->rewardPanel);
  EXPECT_EQ(page->rewardPanel->claimingIdDict.size(), 2u) << "60 s and 600 s reached, 1800 s not";
  const auto& cells = page->rewardPanel->rewardItems;
  // Asserted and not merely expected, since the lines below index the third cell.
  ASSERT_GE(cells.size(), 3u);
  EXPECT_EQ(cells[0]->ClaimStatus(), eRewardClaimState::canClaim);
  EXPECT_NE(cells[2]->ClaimStatus(), eRewardClaimState::canClaim);
}

// ---- the button-row presenter (no screen hosts it)

Event::EventMenuButton* MakeRowButtonTemplate(const std::string& name, lv::engine::Transform* parent) {
  // Puts a button together by hand, wiring the fields a scene would otherwise fill. The object
  // belongs to its parent in the scene; the returned pointer owns nothing. The badge is switched
  // off, so buttons copied from it start without one.
  lv::engine::GameObject* go = EventPageTemplates::MakeObject(name, parent);
  auto* button = go->AddComponent<Event::EventMenuButton>();
  button->button = go->AddComponent<lv::engine::ui::Button>();
  button->buttonImage = go->AddComponent<lv::engine::ui::Image>();
  button->menuText = EventPageTemplates::MakeObject("Label", go->transform())->AddComponent<lv::engine::ui::Text>();
  auto* noti = EventPageTemplates::MakeObject("Noti", go->transform())->AddComponent<NotiPoint>();
  noti->SetNotiStatus(false);
  button->notiPoint = noti;
  return button;
}

// The rectangle of a widget in the menu's canvas space.
lv::engine::Rect MenuWorldRect(const lv::engine::Transform* transform) {
  lv::engine::Vector3 c[4];
  // Corners 0 and 2 are opposite each other, the least and the greatest of both axes, which is
  // enough for a widget that is not rotated. The cast gives null for a transform that is not a
  // RectTransform, so pass widgets only.
  lv::engine::ui::RectTransformUtility::GetWorldCorners(dynamic_cast<const lv::engine::RectTransform*>(transform), c);
  return lv::engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

// Whether `inner` lies within `outer`, to a pixel.
bool MenuRectWithin(const lv::engine::Rect& inner, const lv::engine::Rect& outer) {
  // One unit of slack on each side absorbs rounding: with an outer range of 100 to 200, an inner
  // one of 99 to 201 passes and one starting at 98 does not.
  return inner.xMin() >= outer.xMin() - 1 && inner.xMax() <= outer.xMax() + 1 && inner.yMin() >= outer.yMin() - 1 &&
         inner.yMax() <= outer.yMax() + 1;
}

// Touching edges, and an overlap of up to one unit, do not count. With a at 0 to 100, b starting
// at 99 is clear (99 < 99 fails) and b starting at 98 overlaps. Both axes must overlap for the
// rectangles to do so.
bool MenuRectsOverlap(const lv::engine::Rect& a, const lv::engine::Rect& b) {
  return a.xMin() < b.xMax() - 1 && b.xMin() < a.xMax() - 1 && a.yMin() < b.yMax() - 1 && b.yMin() < a.yMax() - 1;
}

// The category toggles stand one under the other in a column at the left of the frames, within the
// menu's sheet and below the counter bar, however many show (a parent chosen shows its sub toggles
// under it); the page shown lies within the frames, and the bar along the top stands clear of the
// frames and the close cross.
TEST_F(EventMenuTest, TheTogglesStandInAColumnLeftOfTheFramesUnderTheCounterBar) {
  // Checks the whole layout of an open menu and returns how many toggles are visible. It reports
  // through EXPECT and ADD_FAILURE because an ASSERT can't be used in a function that returns a
  // value; without a column it returns 0.
  const auto check = [](EventMenuPanel* panel, const std::string& what) {
    int toggles = 0;
    const LeftCategory::CategoryButtonsModule* column = panel->categoryButtonsModule.Get();
    if (column == nullptr) {
      ADD_FAILURE() << what << ": no category column";
      return toggles;
    }
    const lv::engine::Rect frames = MenuWorldRect(panel->subEventContainer.Get());
    EXPECT_GT(frames.height, 500.0f) << what << ": room left for a page";
    EXPECT_GT(frames.width, 900.0f) << what << ": room left for a page";
    const lv::engine::Rect bar = MenuWorldRect(panel->itemDisplayPanel.Get()->transform());
    const lv::engine::Rect close = MenuWorldRect(panel->closeButton->transform());
    EXPECT_FALSE(MenuRectsOverlap(bar, frames)) << what << ": the counter bar lies over the frames";
    EXPECT_FALSE(MenuRectsOverlap(bar, close)) << what << ": the counter bar lies under the close cross";
    EXPECT_FALSE(MenuRectsOverlap(close, frames)) << what << ": the close cross lies over the frames";
    // Starts as the frames' own rectangle in case no child is called Sheet. The bar and the cross
    // must stand clear of the frames, so they would then fail the checks below and the lack would
    // be noticed.
    lv::engine::Rect sheet = frames;
    for (const lv::engine::Transform* child : panel->transform()->children()) {
      if (child->gameObject()->name() == "Sheet") sheet = MenuWorldRect(child);
    }
    EXPECT_TRUE(MenuRectWithin(frames, sheet)) << what << ": the frames leave the sheet";
    EXPECT_TRUE(MenuRectWithin(bar, sheet)) << what << ": the counter bar leaves the sheet";
    EXPECT_TRUE(MenuRectWithin(close, sheet)) << what << ": the close cross leaves the sheet";
    if (BaseSubEvent* shown = ShownFrame(panel)) {
      const lv::engine::Rect page = MenuWorldRect(shown->transform());
      EXPECT_TRUE(MenuRectWithin(page, frames))
          << what << ": the page " << page.xMin() << ".." << page.xMax() << " x " << page.yMin() << ".." << page.yMax()
          << " leaves the frames " << frames.xMin() << ".." << frames.xMax() << " x " << frames.yMin() << ".."
          << frames.yMax();
      if (const lv::engine::Transform* tabs = shown->menuButtonContainer.Get()) {
        for (const lv::engine::Transform* tab : tabs->children()) {
          // Tabs switched off take no part in what the player sees, so their rectangles are not
          // checked.
          if (!tab->gameObject()->activeInHierarchy()) continue;
          EXPECT_TRUE(MenuRectWithin(MenuWorldRect(tab), frames))
              << what << ": the page's tab " << tab->gameObject()->name() << " leaves the frames";
        }
      }
    }
    std::vector<lv::engine::Rect> seen;
    // Walks the tree with a stack of its own. Children are pushed before the toggle test, so
    // toggles nested in plain holders or under a parent toggle are found too, while an inactive
    // object is dropped with everything below it.
    std::vector<const lv::engine::Transform*> open{column->categoryHolder.Get()};
    while (!open.empty()) {
      const lv::engine::Transform* at = open.back();
      open.pop_back();
      if (!at->gameObject()->activeInHierarchy()) continue;
      for (const lv::engine::Transform* child : at->children()) open.push_back(child);
      if (at->gameObject()->GetComponent<lv::engine::ui::Toggle>() == nullptr) continue;
      ++toggles;
      const std::string name = at->gameObject()->name();
      const lv::engine::Rect toggle = MenuWorldRect(at);
      EXPECT_LE(toggle.xMax(), frames.xMin() + 1) << what << ": " << name << " lies over the frames";
      EXPECT_FALSE(MenuRectsOverlap(toggle, bar)) << what << ": " << name << " lies under the counter bar";
      EXPECT_TRUE(MenuRectWithin(toggle, sheet)) << what << ": " << name << " leaves the sheet";
      // Compared with the toggles found earlier and added to them afterwards, so a toggle is not
      // compared with itself and a pair is looked at once.
      for (const lv::engine::Rect& other : seen) {
        EXPECT_FALSE(MenuRectsOverlap(toggle, other)) << what << ": " << name << " lies over another toggle";
      }
      seen.push_back(toggle);
    }
    return toggles;
  };

  // Opened on a parent with six sub-events, then on a main event with a single one.
  struct Case {
    std::vector<std::string> parameters;
    int moreToggles;  // at least this many shown
  };
  const std::vector<Case> cases = {{{"event00020", "subevent00052"}, 6}, {{}, 6}, {{"event00029"}, 6}};
  for (const Case& c : cases) {
    const std::string what = c.parameters.empty() ? std::string("the first event") : c.parameters.front();
    EventMenuPanel* panel = OpenMenu(c.parameters);
    ASSERT_NE(panel, nullptr) << what;
    // Further ticks give the layout time to place the toggles before their rectangles are read.
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_GE(check(panel, what), c.moreToggles) << what;
    lv::engine::Object::Destroy(panel->gameObject());
    Tick();
    Tick();
  }

  // A parent chosen shows its sub toggles under it, still within the column.
  EventMenuPanel* panel = OpenMenu({"event00029"});
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < 5; ++i) Tick();
  // Counted on the same panel that is used below, so a higher number afterwards can come from
  // nothing but the parent chosen in between.
  const int before = check(panel, "event00029");
  LeftCategory::CategoryButtonsModule* column = panel->categoryButtonsModule.Get();
  ASSERT_NE(column, nullptr);
  // Built the way the panel builds its parent keys, the main event's number plus the step:
  // event00029, being 30, has 1030.
  const std::uint32_t parentKey = static_cast<std::uint32_t>(MainEventType::event00020) + EventMenuPanel::kToggleStep;
  LeftCategory::ParentLeftCategoryToggle* parent = nullptr;
  ASSERT_TRUE(column->TryGetParent(parentKey, parent)) << "no parent toggle " << parentKey;
  column->SetActiveAnyToggle(parentKey);
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_GT(check(panel, "event00020 chosen"), before) << "the parent's sub toggles show";
}

TEST_F(EventMenuTest, TheButtonRowsListShownSubEventsAndSelectTheFirstInteractableSection) {
  Event::MainEventMenu rows;
  lv::engine::GameObject* root = EventPageTemplates::MakeObject("Rows", nullptr);
  lv::engine::GameObject* templates = EventPageTemplates::MakeObject("Templates", root->transform());
  rows.menuButtonPrefab = MakeRowButtonTemplate("Main", templates->transform());
  rows.subMenuButtonPrefab = MakeRowButtonTemplate("Sub", templates->transform());
  // The two templates are switched off and kept apart from the containers, so they neither show
  // nor stand among the buttons made from them.
  templates->SetActive(false);
  rows.mainEventButtonContainer = EventPageTemplates::MakeObject("First", root->transform())->transform();
  rows.subMenuButtonContainer = EventPageTemplates::MakeObject("Second", root->transform())->transform();

  Event::MainEventMenu::SubEventRows data;
  // The hidden row goes in first on purpose: its button then stands at index 0 and can't be
  // pressed, and the selection has to pass over it to section 32 at index 1.
  data[SubEventType::subevent00044].Set(SectionEventType::sectionevent00040, MenuRow(30, 45, 40, false));
  data[SubEventType::subevent00044].Set(SectionEventType::sectionevent00032, MenuRow(30, 45, 32));
  data[SubEventType::subevent00045].Set(SectionEventType::sectionevent00042, MenuRow(30, 46, 42));
  data[SubEventType::subevent00046].Set(SectionEventType::sectionevent00043, MenuRow(30, 47, 43, true, 3600, 86400));
  std::vector<SubEventType> mains;
  std::vector<std::optional<EventData>> subs;
  rows.SetDataAndCreateButtons(data, [&mains](SubEventType sub) { mains.push_back(sub); },
                               [&subs](std::optional<EventData> row) { subs.push_back(row); });
  // Zero values for both types name no wanted sub-event or section, so the first that can be
  // chosen is taken. The callbacks and the data must have been handed over by the call above, as
  // this one already reports the selection through them.
  rows.CreateMainEventButtonsAndSelectFirst(SubEventType{}, SectionEventType{});

  ASSERT_EQ(rows.menuButtons.size(), 2u) << "subevent00046 has no row shown and running";
  EXPECT_EQ(mains, std::vector<SubEventType>{SubEventType::subevent00044});
  ASSERT_EQ(rows.subMenuButtons.size(), 2u);
  EXPECT_FALSE(rows.subMenuButtons[0]->IsEnable) << "a hidden row's button is not interactable";
  EXPECT_TRUE(rows.subMenuButtons[1]->IsEnable);
  ASSERT_EQ(subs.size(), 1u);
  ASSERT_TRUE(subs[0].has_value());
  EXPECT_EQ(subs[0]->SectionEventType, SectionEventType::sectionevent00032) << "the first interactable section";
  Event::EventMenuButton* first = rows.menuButtons[0].Get();
  // The two colours are used crosswise: a selected button has the active colour on its image and
  // the inactive one on its text, and the pair is swapped when it loses the selection.
  EXPECT_EQ(first->buttonImage->color(), InGameColor::InGameColorConst::Active()) << "a selected first-row button";
  EXPECT_EQ(first->menuText->color(), InGameColor::InGameColorConst::InActive());

  rows.menuButtons[1]->button->Click();
  EXPECT_EQ(mains.back(), SubEventType::subevent00045);
  EXPECT_EQ(first->buttonImage->color(), InGameColor::InGameColorConst::InActive()) << "deselected";
  EXPECT_EQ(first->menuText->color(), InGameColor::InGameColorConst::Active());
  // The second row is rebuilt for the new sub-event, which has one section. The count is waited
  // for, as the change may take some ticks.
  ASSERT_TRUE(TickUntilReal([&rows] { return rows.subMenuButtons.size() == 1u; }));
  EXPECT_EQ(subs.back()->SectionEventType, SectionEventType::sectionevent00042);
  rows.menuButtons[1]->button->Click();
  EXPECT_EQ(mains.size(), 2u) << "the current button does nothing";
}

// ---- the VIP gift

TEST_F(EventMenuTest, TheGiftButtonFollowsThePrivilegeAndTheDaysCount) {
  ASSERT_EQ(LocalSkillAndEffect::GetEffectValueInt(SkillAndEffect::RawEffectValueType::GiftZone), 0);
  EXPECT_FALSE(Event::VipGift::HasVipGiftPoint()) << "no privilege";
  ChangeRecord([this](json::object& info) {
    // The skill runs from a minute ago to a day ahead by the world's clock, so it is in force
    // whatever moment the test runs at.
    Server::ObjectMember(Server::ObjectMember(info, "activities"), "activeSkills")["skl_giftzone01"] =
        json::object{{"skillId", "skl_giftzone01"}, {"effectStartAt", Server::IsoTime(server.Now() - 60)},
                     {"effectEndAt", Server::IsoTime(server.Now() + 86400)}};
    Server::ObjectMember(info, "rewardCount")["vipGift"] = 1;
  });
  // ReloadPlayer replaced the player's data, but the effect values are worked out from it
  // separately. Without this call the gift zone value would remain 0 and the gate shut.
  LocalSkillAndEffect::InitSelf(std::nullopt, true);
  // The value is the number of gifts allowed in the day. With one counted as sent, 2 - 1 leaves
  // one, so both the gift's own check and its section's badge report something to do.
  ASSERT_EQ(LocalSkillAndEffect::GetEffectValueInt(SkillAndEffect::RawEffectValueType::GiftZone), 2);
  EXPECT_TRUE(Event::VipGift::HasVipGiftPoint()) << "one of two sent";
  EXPECT_TRUE(EventNoti::HasNotiBySectionEvent(SectionEventType::sectionevent00018));

  EventMenuPanel* panel = OpenMenu({"event00016"});
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->sectionsByKey.count(1017u), 1u) << "the privilege opens the gate";
  BaseSubEvent* frame = ShownFrame(panel);
  ASSERT_NE(frame, nullptr);
  auto* gift = dynamic_cast<Event::VipGift*>(frame->CurrentShowSectionEvent());
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(gift->openGiftButton->interactable());
  EXPECT_TRUE(gift->closeBox->activeSelf());
  EXPECT_FALSE(gift->openBox->activeSelf());
  EXPECT_EQ(gift->openGiftText->text(), LocalizationSystem::GetEventMenuLocalized("open_vip_gif"));
  // The page was shown once on opening and is shown twice more here. If a showing added another
  // click handler, the single tap below would send three requests.
  for (int i = 0; i < 2; ++i) {
    lv::engine::Task<void> again = gift->ShowEvent();
    Await(std::move(again));
  }
  // Nobody else is in the area: the world refuses and the day's count stays.
  gift->openGiftButton->Click();
  Settle();
  EXPECT_EQ(gift->RequestsSent(), 1) << "one tap, one request, however often the page was shown";
  EXPECT_EQ(PlayerData::RewardCount()->VipGift, 1);
  EXPECT_TRUE(gift->openGiftButton->interactable());

  ChangeRecord([](json::object& info) { Server::ObjectMember(info, "rewardCount")["vipGift"] = 2; });
  // The changed record reaches the client's data but not the page, which sets its button and boxes
  // anew when told to. At 2 sent of 2 allowed the button goes dead and the open box takes the
  // closed one's place.
  gift->RefreshButton();
  EXPECT_FALSE(gift->openGiftButton->interactable()) << "both gifts sent";
  EXPECT_TRUE(gift->openBox->activeSelf());
  EXPECT_FALSE(gift->closeBox->activeSelf());
}

TEST_F(EventMenuTest, TheGiftNoticeNamesThePlaceBySegmentType) {
  // Without a level the place is the channel of the current zone.
  AreaData::CurrentZoneId = "zone_town01";
  AreaData::CurrentChannel = 2;
  EXPECT_EQ(Event::VipGift::GetAreaName(),
            LocalizationSystem::GetNoticeTextFormat("vipgift_area_channel", LocalizationSystem::GetText("zone_town01"), 2));
  const Event::VipGift::SendGiftRequest request = Event::VipGift::BuildRequest();
  EXPECT_TRUE(request.Receivers.empty());
  EXPECT_EQ(request.ZoneId, "zone_town01");
  EXPECT_EQ(request.Channel, 2);
  const std::string text = lv::json::WriteText(request);
  // Looked for in the written text because the key differs from the member's name, Receivers. The
  // text form is what travels, so a change to the member must leave this key as it is.
  EXPECT_NE(text.find("\"recivers\""), std::string::npos) << text;
  // Puts the zone and the channel back for the tests that follow, as this fixture's TearDown does
  // not name AreaData. The checks above are EXPECTs, so a failure among them still reaches this
  // line.
  AreaData::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
