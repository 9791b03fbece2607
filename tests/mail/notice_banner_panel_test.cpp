// The notice banners' panel through the navigator: the active groups one after another, each close
// moving on and the last one closing the panel and running the opener's action once; a later
// opening in the same run starts at the group shown last, a restart starts again at the first; a
// group with no active banner closes the panel silently and runs the action too; the banners of a
// group show one at a time, large on the sheet, with their dots and the arrows between them, and a
// swipe across them pages them.
#include "mail/notice_banner_panel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "data/base_data_container.hpp"
#include "data/game_database.hpp"
#include "data/notice_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "mail/banner_card.hpp"
#include "ui/navigation/navigator_fixture.hpp"

namespace Lumaville {
namespace {

using navigator_test::NavigatorFixture;

class NoticeBannerPanelTest : public NavigatorFixture {
 protected:
  void SetUp() override {
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-06-01T12:00:00+07:00"));
    StartAt("MainGame");
    NoticeBannerPanel::RegisterTemplate();
    // Three groups; the pictures are left out (a card without one still ends its loading).
    LoadBanners(R"({"a1": )" + Banner("a1", "g1") + R"(, "a2": )" + Banner("a2", "g1") + R"(, "b1": )" + Banner("b1", "g2") +
                R"(, "c1": )" + Banner("c1", "g3") + "}");
  }
  void TearDown() override {
    GameDatabase::ResetForTests();
    TimeUtils::ResetForTests();
    RestartEvent::ResetForTests();
    NavigatorFixture::TearDown();
  }
  static std::string Banner(const std::string& id, const std::string& group) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "startAt": "2026-01-01T00:00:00+07:00", )"
           R"("endAt": "2099-12-31T23:59:59+07:00", "link": "", "imageUrl": "", "bannerPath": "", "groupId": ")" +
           group + R"(", "conditionMethod": 0, "conditionKey": "", "gender": "all", )"
           R"("bannerDynamicLabel": {"value": 0, "fontSize": 0, "positions": "", "parameters": ""}})";
  }
  void LoadBanners(const std::string& json) {
    NoticeDataContainer& notices = GameDatabase::Instance().NoticeDataContainer();
    StorageRequestList requests;
    notices.AddStaticStorageObjects(requests);
    for (const auto& request : requests) {
      request->SetValue(json, "v1");
      ASSERT_TRUE(request->ConvertJson() && request->InitializeContainer());
    }
    auto init = notices.InitAsync();
    ASSERT_TRUE(TickUntil([&init] { return init.IsCompleted(); }));
  }
  NoticeBannerPanel* Shown() {
    if (Navigator().IsStackEmpty() || Navigator().GetCurrentNode().node != Node::NoticeBanner) return nullptr;
    return dynamic_cast<NoticeBannerPanel*>(Navigator().GetCurrentNode().nodeObject);
  }
  // Opens the panel with the close action and waits for its cards.
  NoticeBannerPanel* Open() {
    OpenNodeParameters parameters{std::any(NoticeBannerPanel::Action([this] { ++closes; }))};
    Navigator().GoTo(Node::NoticeBanner, std::move(parameters));
    EXPECT_TRUE(TickUntil([this] { return Shown() != nullptr && Shown()->BannersShown(); }));
    return Shown();
  }
  // The banners' view on the sheet and a card's middle on the screen (none while the card is hidden).
  static const lv::engine::RectTransform* BannersView(NoticeBannerPanel* panel) {
    return dynamic_cast<const lv::engine::RectTransform*>(panel->popup->Find("Pages"));
  }
  static std::optional<lv::engine::Vector2> Middle(NoticeBannerPanel* panel, int page) {
    const BannerCard* card = panel->module.banners[static_cast<std::size_t>(page)].Get();
    lv::engine::Vector2 middle;
    if (card == nullptr || !card->gameObject()->activeInHierarchy() ||
        !lv::engine::ui::EventSystem::ScreenPointOf(card->gameObject(), middle))
      return std::nullopt;
    return middle;
  }
  // Whether the card's middle lies on the banners' view (the others wait beside it, clipped).
  static bool OnView(NoticeBannerPanel* panel, int page) {
    const std::optional<lv::engine::Vector2> middle = Middle(panel, page);
    const lv::engine::RectTransform* view = BannersView(panel);
    if (!middle || view == nullptr) return false;
    lv::engine::Vector3 corners[4];
    lv::engine::ui::RectTransformUtility::GetWorldCorners(view, corners);
    const lv::engine::Vector2 a = lv::engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    const lv::engine::Vector2 b = lv::engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
    return middle->x > std::min(a.x, b.x) && middle->x < std::max(a.x, b.x) && middle->y > std::min(a.y, b.y) &&
           middle->y < std::max(a.y, b.y);
  }
  // Waits until the card rests in the middle of the banners' view.
  bool SettlesOn(NoticeBannerPanel* panel, int page) {
    const bool settled = TickUntil([panel, page] {
      const std::optional<lv::engine::Vector2> middle = Middle(panel, page);
      lv::engine::Vector2 centre;
      return middle && lv::engine::ui::EventSystem::ScreenPointOf(BannersView(panel)->gameObject(), centre) &&
             std::fabs(middle->x - centre.x) < 1 && std::fabs(middle->y - centre.y) < 1;
    });
    Tick();
    return settled;
  }
  // The finger pressed at `from` moves by dx in steps of `step` pixels, one frame apart, and lifts.
  void Swipe(lv::engine::Vector2 from, float dx, float step) {
    lv::engine::ui::EventSystem* input = lv::engine::ui::EventSystem::current();
    ASSERT_NE(input, nullptr);
    input->PointerDown(from);
    for (float moved = 0; std::fabs(moved) < std::fabs(dx);) {
      moved = dx < 0 ? std::max(dx, moved - step) : std::min(dx, moved + step);
      Tick();
      input->PointerMove({from.x + moved, from.y});
    }
    input->PointerUp({from.x + dx, from.y});
  }
  bool Settled(NoticeBannerPanel* panel) {
    return TickUntil([this, panel] { return Shown() != panel || (panel->BannersShown() && !panel->Switching()); });
  }
  int closes = 0;
};

TEST_F(NoticeBannerPanelTest, TheGroupsFollowEachOtherAndTheLastCloseRunsTheActionOnce) {
  NoticeBannerPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->groupIds, (std::vector<std::string>{"g1", "g2", "g3"}));
  EXPECT_EQ(panel->CurrentGroup(), "g1");
  EXPECT_EQ(panel->module.shownBannerIds, (std::vector<std::string>{"a1", "a2"}));

  panel->TriggerOnClose();
  EXPECT_TRUE(NavigatorState::IsAlphaOverlayShown()) << "no second close while the next group comes";
  panel->TriggerOnClose();  // ignored while switching
  ASSERT_TRUE(Settled(panel));
  EXPECT_EQ(panel->CurrentGroup(), "g2");
  EXPECT_EQ(panel->module.shownBannerIds, (std::vector<std::string>{"b1"}));
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_EQ(closes, 0);

  panel->TriggerOnClose();
  ASSERT_TRUE(Settled(panel));
  EXPECT_EQ(panel->module.shownBannerIds, (std::vector<std::string>{"c1"}));
  panel->TriggerOnClose();
  ASSERT_TRUE(TickUntil([this] { return Shown() == nullptr; }));
  EXPECT_EQ(closes, 1);

  // A later opening in the run starts at the group shown last; the restart starts again.
  NoticeBannerPanel* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->CurrentGroup(), "g3");
  again->TriggerOnClose();
  ASSERT_TRUE(TickUntil([this] { return Shown() == nullptr; }));
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(RestartEvent::Raise(), nullptr);
  NoticeBannerSequence* sequence = NoticeBannerSequence::Current();
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->currentGroup, "");
  EXPECT_EQ(sequence->currentPageId, 0);
}

TEST_F(NoticeBannerPanelTest, TheCurrentBannerFillsTheSheetAndTheArrowsGoBetweenTheBanners) {
  NoticeBannerPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->module.banners.size(), 2u);
  // The screens' arrangement of widgets made after the build runs over its first frames: the
  // group's cards, alike but for their numbers, must keep their places and sizes all the same.
  Ticks(120);
  const auto card = [panel](int page) { return panel->module.banners[static_cast<std::size_t>(page)].Get(); };
  const auto shows = [panel](int page) { return OnView(panel, page); };
  const auto size = [&card](int page) {
    return dynamic_cast<lv::engine::RectTransform*>(card(page)->transform())->rect().size();
  };
  ASSERT_NE(panel->popup, nullptr);
  const lv::engine::Vector2 sheet = panel->popup->rect().size();
  EXPECT_TRUE(shows(0));
  EXPECT_FALSE(shows(1));
  EXPECT_GT(size(0).x, sheet.x * 0.6f);
  EXPECT_GT(size(0).y, sheet.y * 0.6f);
  ASSERT_EQ(panel->module.dots.size(), 2u);
  lv::engine::ui::Button* previous = panel->module.previousButton.Get();
  lv::engine::ui::Button* next = panel->module.nextButton.Get();
  ASSERT_TRUE(previous != nullptr && next != nullptr);
  EXPECT_FALSE(previous->gameObject()->activeSelf());
  ASSERT_TRUE(next->gameObject()->activeSelf());
  const lv::engine::Color lit = panel->module.dots[0]->color();
  EXPECT_NE(lit, panel->module.dots[1]->color());

  next->onClick.Invoke();
  ASSERT_TRUE(SettlesOn(panel, 1));
  EXPECT_FALSE(shows(0));
  EXPECT_TRUE(shows(1));
  EXPECT_EQ(size(1), size(0));
  EXPECT_EQ(panel->module.dots[1]->color(), lit);
  EXPECT_TRUE(previous->gameObject()->activeSelf());
  EXPECT_FALSE(next->gameObject()->activeSelf());
  EXPECT_EQ(NoticeBannerSequence::Current()->currentPageId, 1) << "the page shown is remembered";
  previous->onClick.Invoke();
  ASSERT_TRUE(SettlesOn(panel, 0));
  EXPECT_TRUE(shows(0));
  EXPECT_EQ(NoticeBannerSequence::Current()->currentPageId, 0);
}

// A finger across the banners moves them and its lift snaps to the next or previous one, whether it
// starts on a banner's picture or beside it; the dots, the arrows and the page remembered follow. A
// tap on the picture reaches the banner's link and a tap on a dot shows its banner.
TEST_F(NoticeBannerPanelTest, ASwipeAcrossTheBannersPagesThemAndTapsStillReachTheLinkAndTheDots) {
  NoticeBannerPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->module.banners.size(), 2u);
  Ticks(120);
  if (lv::engine::ui::EventSystem::current() == nullptr)
    lv::engine::GameObject::Create("EventSystem")->AddComponent<lv::engine::ui::EventSystem>();
  NoticeBannerModule& module = panel->module;
  // The first picture has come (the tests' banners have none of their own).
  BannerCard* first = module.banners[0].Get();
  first->contentImage->gameObject()->SetActive(true);
  int followed = 0;
  first->linkButton->onClick.AddListener([&followed] { ++followed; });
  lv::engine::Vector2 middle;
  ASSERT_TRUE(lv::engine::ui::EventSystem::ScreenPointOf(BannersView(panel)->gameObject(), middle));
  const lv::engine::Color lit = module.dots[0]->color();

  Swipe(middle, -300, 10);
  ASSERT_TRUE(SettlesOn(panel, 1));
  EXPECT_EQ(module.currentPage, 1);
  EXPECT_FALSE(OnView(panel, 0));
  EXPECT_TRUE(OnView(panel, 1));
  EXPECT_EQ(module.dots[1]->color(), lit);
  EXPECT_NE(module.dots[0]->color(), lit);
  EXPECT_TRUE(module.previousButton->gameObject()->activeSelf());
  EXPECT_FALSE(module.nextButton->gameObject()->activeSelf());
  EXPECT_EQ(NoticeBannerSequence::Current()->currentPageId, 1);
  EXPECT_EQ(followed, 0) << "a swipe is no tap";

  // Beyond the last banner the swipe glides back to it; the other way it goes back.
  Swipe(middle, -300, 10);
  ASSERT_TRUE(SettlesOn(panel, 1));
  EXPECT_EQ(module.currentPage, 1);
  Swipe(middle, 300, 10);
  ASSERT_TRUE(SettlesOn(panel, 0));
  EXPECT_EQ(module.currentPage, 0);
  EXPECT_EQ(NoticeBannerSequence::Current()->currentPageId, 0);
  EXPECT_EQ(followed, 0);

  lv::engine::ui::EventSystem::current()->Click(middle);
  EXPECT_EQ(followed, 1);
  EXPECT_EQ(module.currentPage, 0);

  lv::engine::ui::EventSystem::current()->ClickObject(module.dots[1]->gameObject());
  ASSERT_TRUE(SettlesOn(panel, 1));
  EXPECT_EQ(module.currentPage, 1);
  EXPECT_EQ(module.dots[1]->color(), lit);
  EXPECT_EQ(NoticeBannerSequence::Current()->currentPageId, 1);
}

// The panel opens again on the banner shown last, in view.
TEST_F(NoticeBannerPanelTest, AnOpeningStartsOnTheBannerShownLast) {
  Navigator();
  ASSERT_NE(NoticeBannerSequence::Current(), nullptr);
  NoticeBannerSequence::Current()->currentGroup = "g1";
  NoticeBannerSequence::Current()->currentPageId = 1;
  NoticeBannerPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(SettlesOn(panel, 1));
  EXPECT_EQ(panel->module.currentPage, 1);
  EXPECT_FALSE(OnView(panel, 0));
  EXPECT_EQ(NoticeBannerSequence::Current()->currentPageId, 1);
}

TEST_F(NoticeBannerPanelTest, AGroupWithoutActiveBannersClosesThePanelSilentlyAndRunsTheAction) {
  Navigator();  // made at its first use
  ASSERT_NE(NoticeBannerSequence::Current(), nullptr);
  NoticeBannerSequence::Current()->currentGroup = "gone";
  OpenNodeParameters parameters{std::any(NoticeBannerPanel::Action([this] { ++closes; }))};
  Navigator().GoTo(Node::NoticeBanner, std::move(parameters));
  ASSERT_TRUE(TickUntil([this] { return closes == 1; }));
  ASSERT_TRUE(TickUntil([this] { return Shown() == nullptr; }));
  EXPECT_EQ(closes, 1);
}

// A banner's link through the navigator: a node by name or number, its parameters after "/", a
// link action of the table with its argument; a text that names neither does nothing.
TEST_F(NoticeBannerPanelTest, LinksOpenTheirNodeWithItsParametersOrRunALinkAction) {
  struct Case {
    std::string link;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"Mails", {"Mails.WhenOpen(0)"}},
      {"17", {"Mails.WhenOpen(0)"}},
      {"Shop/shop_club_00001/furniture", {"Shop.WhenOpen(2)"}},
      {"store.open.store_package", {"InAppPurchaseStore.WhenOpen(1)"}},
      {"store.open", {"InAppPurchaseStore.WhenOpen(0)"}},
      {"store.close.store_package", {}},
      {"nowhere", {}},
  };
  for (const Case& c : cases) {
    Navigator();
    navigator_test::Events().clear();
    NoticeBannerModule::GotoContent(c.link);
    Ticks(5);
    EXPECT_EQ(navigator_test::Events(), c.events) << c.link;
    for (int i = 0; i < 3 && Navigator().IsPanelShowing(); ++i) BackAndSettle();
  }
}

}  // namespace
}  // namespace Lumaville
