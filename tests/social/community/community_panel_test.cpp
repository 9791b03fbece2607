// The community panel against the embedded world, opened through the navigator as the HUD's
// community button opens it: the tabs of the menu file, the friend header's count, the online
// marks, the request list's accept and reject against both friend caps with the friend-request
// badge, the lists after a profile closes, and a menu file the panel cannot start from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community_fixture.hpp"
#include "content/in_game_color_const.hpp"
#include "data/item_utils.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "net/social_server_installer.hpp"
#include "server/player_records.hpp"
#include "player/local_save_manager.hpp"
#include "social/community/community_panel.hpp"
#include "social/community/node_user_button.hpp"
#include "social/profile/target_profile_data.hpp"
#include "support/temp_data_dir.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/widgets/noti_point.hpp"

namespace lv::test {
namespace {

using Lumaville::CommunityCategory;
using Lumaville::NavigatorState;
using Lumaville::Node;
using Lumaville::CommunityUI::CommunityPanel;
using Lumaville::CommunityUI::FriendRequest;
using Cat = Lumaville::CommunityCategory;

// The menu file in place of the shipped one.
class MenuFile final : public Lumaville::ITextAssetLoader {
 public:
  explicit MenuFile(std::string text) : text_(std::move(text)) {}
  // An address containing "CommunityUIData" gets the given text, and any other address gets
  // nullopt. While this loader is set, every other text asset therefore reads as absent.
  std::optional<std::string> LoadText(std::string_view address) override {
    if (address.find("CommunityUIData") == std::string_view::npos) return std::nullopt;
    return text_;
  }

 private:
  std::string text_;
};

// The fixture in which the panel tests prepare a world, open the panel and press its tabs.
// Friends, requests, follow relations and online players are set up before Open, because Open
// loads the community's lists. After that a test changes tab with ShowSubtype or a menu button,
// lets the work finish with Settle, and reads the result through ShownIds, Rows, Header and
// TakePopups.
class CommunityPanelTest : public CommunityFixture {
 protected:
  CommunityPanelTest() {
    UseTexts({{"friend", "Friends"},
              {"pending", "Sent"},
              {"request", "Requests"},
              {"block", "Blocked"},
              {"following", "Following"},
              {"follower", "Followers"},
              {"add_friend", "Add friends"},
              {"social", "Social"},
              {"friend_full", "Your friend list is full"},
              {"target_friend_full", "{0} has too many friends"},
              {"noti_accept_friend", "Now friends with {0}"},
              {"noti_friend_rejected_request", "Rejected {0}"},
              {"request_accept", "Accept"},
              {"request_reject", "Reject"}});
    // Registered before any test calls Open, which expects the navigator to leave a CommunityPanel
    // in the community node's record.
    CommunityPanel::RegisterTemplate();
    Lumaville::SocialServerInstaller::Install();  // the friend caps asked of the world, as the client does
    // The save manager gets its settings before Initialize. The file lies in this test's own
    // temporary directory, so one test's save does not reach another.
    Lumaville::LocalSaveSettings settings;
    settings.iterations = 1000;
    settings.file = saves.Path() / "saves.db";
    Lumaville::LocalSaveManager::SetSettings(settings);
    Lumaville::LocalSaveManager::Instance().Initialize();
    // Keeps the announced badge states in the order they come, so a test reads the latest one with
    // announced.back(). The handler captures this fixture, so the connection has to end before the
    // fixture does.
    badge.emplace(FriendRequest::FriendAddedBadge().Add([this](bool state) { announced.push_back(state); }));
  }
  // The badge handler goes first, so that nothing announced during the resets below reaches it.
  // The colours, the text loader, the notification points and the save settings are static and
  // would carry over into the next test. The base class comes last, as it takes back the town and
  // the social services these parts were set up on.
  void TearDown() override {
    badge.reset();
    Lumaville::InGameColor::InGameColorConst::ResetForTests();
    Lumaville::TextAssets::ResetForTests();
    Lumaville::NotiPoint::ResetForTests();
    Lumaville::LocalSaveManager::ResetSettings();
    CommunityFixture::TearDown();
  }

  // The community loaded as at a game start, then the panel opened and its opening awaited.
  CommunityPanel* Open() {
    // The lists are loaded before the navigator opens the panel, so its first friend list shows
    // what the test prepared. Relations made after this point need an update of the community
    // before they can be seen.
    StartChat();
    Await(Community().Init());
    Lumaville::SceneNavigator& navigator = *Lumaville::SceneNavigator::Instance();
    navigator.GoTo(Node::Community, Lumaville::OpenNodeParameters{});
    // The cast gives null both when the node holds no object and when the object is of another
    // type, so callers assert on the result before using it.
    auto* panel = dynamic_cast<CommunityPanel*>(navigator.Record(Node::Community).nodeObject);
    if (panel == nullptr) return nullptr;
    // An EXPECT, since the fatal ASSERT macros cannot be used in a function that returns a value.
    // If the panel never reports its data ready, the test is marked failed but still gets the
    // panel.
    EXPECT_TRUE(Until([panel] { return panel->IsInitData(); }));
    Settle();
    return panel;
  }
  // The sort and the lists run behind the tab change.
  void Settle() {
    // A fixed number of ticks, not a wait for a condition. Work that takes more than five ticks
    // needs an Until of its own, as the profile and personality tests have.
    for (int i = 0; i < 5; ++i) Tick();
  }
  static void ShowSubtype(CommunityPanel* panel, Sub subtype) {
    // Presses the tab's own button, so the change takes the same path as a player's tap. A subtype
    // without a tab fails the assertion, which leaves this helper but not the calling test.
    Lumaville::CommunityUI::CommunitySubButton* tab = panel->communityMenuAndSubtype.SubButtonOf(subtype);
    ASSERT_NE(tab, nullptr) << static_cast<int>(subtype);
    tab->button->onClick.Invoke();
  }
  static std::vector<std::string> ShownIds(const CommunityPanel* panel) {
    // Despite its name this gives display names, in the order the panel shows them. ShownUserIds
    // of the panel gives the user ids.
    std::vector<std::string> ids;
    for (const auto& row : panel->CurrentShowData()) ids.push_back(row->displayName);
    return ids;
  }
  // The rows the friend list shows now.
  static std::vector<Lumaville::NodeUserButton*> Rows(CommunityPanel* panel) {
    // Cells that are inactive or hold no data are skipped, so there can be fewer rows than
    // children of the content. Without a content the result is empty, and a loop over it then
    // checks nothing.
    std::vector<Lumaville::NodeUserButton*> rows;
    auto* content = panel->friendScrollController.Content();
    if (!content) return rows;
    for (int i = 0; i < content->childCount(); ++i) {
      engine::GameObject* cell = content->GetChild(i)->gameObject();
      if (!cell->activeSelf()) continue;
      if (auto* row = cell->GetComponent<Lumaville::NodeUserButton>(); row && row->Data()) rows.push_back(row);
    }
    return rows;
  }
  std::string Header(CommunityPanel* panel) { return panel->headerText->text(); }
  std::vector<std::string> TakePopups() {
    std::vector<std::string> shown;
    // Compares the popup's running count with the one seen at the last call. With a count going
    // from 0 to 1, the first call returns the message and a second call returns an empty list.
    // However far the count has risen, one message comes back: the one the popup holds now.
    if (NavigatorState::AlertPopup().ShowCount() > popupsSeen) {
      shown.push_back(NavigatorState::AlertPopup().alertPopupData().message);
      NavigatorState::HideAlertPopup();
    }
    // Read again after the popup is hidden, so the next call reports just what is shown from here
    // on.
    popupsSeen = NavigatorState::AlertPopup().ShowCount();
    return shown;
  }
  // The request row of the user, answered through its accept or reject button.
  void Answer(CommunityPanel* panel, const std::string& name, bool accept) {
    for (const auto& row : panel->CurrentShowData()) {
      if (row->displayName != name) continue;
      // The answer can take this row out of the shown list. The handler therefore gets a copy, and
      // the return below leaves the loop before its iterator is used again.
      Lumaville::UserButtonData copy = *row;
      if (accept) {
        panel->friendRequest.OnClickAccept(copy);
      } else {
        panel->friendRequest.OnClickReject(copy);
      }
      // The answer counts as finished once none of the three overlays is up. Settle then gives the
      // lists time to redraw before the test reads them.
      Until([] {
        return !NavigatorState::IsAlphaOverlayShown() && !NavigatorState::IsClearOverlayShown() &&
               !NavigatorState::IsClearOverlayNetworkShown();
      });
      Settle();
      return;
    }
    // Marks the test as failed without stopping it, so the checks after the call still run and
    // show what the list held.
    ADD_FAILURE() << "no request row of " << name;
  }

  // As a member it exists before the constructor's body runs, which takes the save file's path
  // from it.
  TempDataDir saves;
  // Optional, so that TearDown can end the connection at a chosen moment instead of leaving it to
  // the destructor.
  std::optional<ScopedConnection> badge;
  std::vector<bool> announced;
  // The popup count at the end of the last TakePopups call; a higher count means a popup has been
  // shown since.
  std::size_t popupsSeen = 0;
};

TEST_F(CommunityPanelTest, TheTabsFollowTheMenuFileAndTheFriendTabEndsTheOpening) {
  // One friend made before the opening, so that the first list has a row to show.
  const Session bob = NewPlayer("bob");
  BeFriends(session, bob);
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);

  std::vector<Cat> categories;
  for (const auto& [category, tab] : panel->communityMenuAndSubtype.MenuButtons()) categories.push_back(category);
  EXPECT_EQ(categories, (std::vector<Cat>{Cat::friend_, Cat::add_friend, Cat::social})) << "the shipped file's order";
  std::vector<Sub> subtypes;
  std::vector<std::string> labels;
  for (const auto& tab : panel->communityMenuAndSubtype.CurrentSubtypeButtons()) {
    subtypes.push_back(tab->communityCategoryData.communitySubtype);
  }
  EXPECT_EQ(subtypes, (std::vector<Sub>{Sub::friend_, Sub::pending, Sub::request, Sub::block, Sub::following,
                                        Sub::follower}));
  EXPECT_EQ(Lumaville::CommunityUI::CommunitySubButton::IconName(Sub::friend_), "icon_social_friend");
  EXPECT_EQ(Lumaville::CommunityUI::CommunitySubButton::LabelKey(Sub::friend_), "subtype_friend");
  EXPECT_EQ(panel->communityMenuAndSubtype.MenuButtonOf(Cat::friend_)->menuText->text(), "Friends");
  EXPECT_EQ(panel->CurrentCommunityData().communityCategory, Cat::friend_);
  EXPECT_EQ(panel->CurrentCommunityData().communitySubtype, Sub::friend_);
  // Neither overlay is left over, so the panel takes input again once the friend tab is shown.
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_TRUE(panel->friendPanel->activeSelf());
  EXPECT_FALSE(panel->addFriendPanel->activeSelf());
  EXPECT_TRUE(panel->giftButton->activeSelf()) << "the friend tab";
  EXPECT_EQ(ShownIds(panel), std::vector<std::string>{"bob"});

  // The other categories swap the panels; the gift button follows the subtype, not the category.
  panel->communityMenuAndSubtype.MenuButtonOf(Cat::add_friend)->button->onClick.Invoke();
  EXPECT_FALSE(panel->friendPanel->activeSelf());
  EXPECT_TRUE(panel->addFriendPanel->activeSelf());
  // Choosing this category also chooses its search subtype, without a press on a subtype tab.
  EXPECT_EQ(panel->CurrentCommunityData().communitySubtype, Sub::search);
  EXPECT_FALSE(panel->giftButton->activeSelf());
  panel->communityMenuAndSubtype.MenuButtonOf(Cat::social)->button->onClick.Invoke();
  EXPECT_TRUE(panel->communityMenuAndSubtype.CurrentSubtypeButtons().empty()) << "social lists no subtype";
  EXPECT_EQ(panel->CurrentCommunityData().communityCategory, Cat::social);
  EXPECT_EQ(panel->CurrentCommunityData().communitySubtype, Sub::search) << "kept across a category change";

  // The category shown again: nothing is rebuilt, no overlay is touched.
  panel->communityMenuAndSubtype.MenuButtonOf(Cat::friend_)->button->onClick.Invoke();
  Settle();
  // Taken after the friend category is back, so that a single press lies between the two reads.
  // The same address afterwards means the subtype buttons were not built anew.
  auto* first = panel->communityMenuAndSubtype.CurrentSubtypeButtons().front().Get();
  // Raised by hand to tell the two presses apart: the category shown again leaves the overlay up,
  // while the subtype shown again takes it down.
  NavigatorState::ShowClearOverlay();
  panel->communityMenuAndSubtype.MenuButtonOf(Cat::friend_)->button->onClick.Invoke();
  EXPECT_TRUE(NavigatorState::IsClearOverlayShown());
  EXPECT_EQ(panel->communityMenuAndSubtype.CurrentSubtypeButtons().front().Get(), first);
  // The subtype shown again only takes the overlays down.
  ShowSubtype(panel, Sub::friend_);
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
}

// The contrast of two colours as a reader sees them (relative luminance of the sRGB values).
double TabContrast(const engine::Color& a, const engine::Color& b) {
  // Turns a channel from 0 to 1 into linear light, with a straight line near black and a power
  // curve above it. For example 0x84 / 255, about 0.518, becomes about 0.23.
  const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const auto luminance = [&](const engine::Color& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  const double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
  // give 1, and black against white gives 1.05 / 0.05 = 21. Alpha takes no part.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every menu tab's label reads on its tab, the chosen one and the others, in a size to be read; the
// chosen one stands out from the first.
TEST_F(CommunityPanelTest, TheMenuTabsLabelsStandOutOnTheirTabsChosenOrNot) {
  // An unchosen tab in the shipped content's light green (the chosen one is white).
  Lumaville::InGameColor::InGameColorData colours;
  // The green's luminance is about 0.78. White text on it would reach a contrast of about 1.05 /
  // 0.83 = 1.27, far under the 4.5 asked below, while black text would reach about 16.5. Labels in
  // one light colour for both tab states would thus fail here.
  colours.uiColor.Active = engine::Color{0x84 / 255.0f, 1, 0x6E / 255.0f, 1};
  Lumaville::InGameColor::InGameColorConst::SetInGameColorData(colours);
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // As the panel opens, its friends' tab shows as the chosen one: the others are not white.
  const auto* opened = panel->communityMenuAndSubtype.MenuButtonOf(Cat::friend_);
  ASSERT_TRUE(opened != nullptr && opened->buttonImage);
  for (const auto& [category, tab] : panel->communityMenuAndSubtype.MenuButtons()) {
    if (tab.Get() == opened) continue;
    EXPECT_NE(tab->buttonImage->color(), opened->buttonImage->color()) << static_cast<int>(category);
  }
  // Two choices in turn show the friend and add-friend tabs both chosen and unchosen. The social
  // tab is checked as an unchosen one both times.
  for (const Cat chosen : {Cat::friend_, Cat::add_friend}) {
    panel->communityMenuAndSubtype.MenuButtonOf(chosen)->button->onClick.Invoke();
    Settle();
    for (const auto& [category, tab] : panel->communityMenuAndSubtype.MenuButtons()) {
      SCOPED_TRACE(static_cast<int>(category));
      ASSERT_TRUE(tab->menuText && tab->buttonImage);
      EXPECT_FALSE(tab->menuText->text().empty());
      const engine::Color paper = tab->buttonImage->color();
      EXPECT_GE(TabContrast(tab->menuText->color(), paper), 4.5)
          << "chosen " << tab->IsSelected() << ", tab " << paper.r << " " << paper.g << " " << paper.b << " " << paper.a;
      EXPECT_GE(tab->menuText->fontSize(), 24.0f);
    }
  }
}

// The box of a widget in the panel's world units.
struct Box {
  // The vertical axis grows upwards, so a box lies above another when its bottom is at or over the
  // other's top.
  float left, bottom, right, top;
};
Box BoxOf(const lv::engine::Component* part) {
  // Needs a part whose object has a RectTransform; neither is checked here, so tests assert on
  // optional widgets first. Corners 0 and 2 are taken as the lower left and the upper right, which
  // describes the widget as long as it is not rotated or mirrored.
  lv::engine::Vector3 corners[4];
  lv::engine::ui::RectTransformUtility::GetWorldCorners(part->GetComponent<lv::engine::RectTransform>(), corners);
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

TEST_F(CommunityPanelTest, HeadersCountFriendsAndOnlyFriendsAndFollowedUsersShowOnlineMarks) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol"), dave = NewPlayer("dave");
  const Session erin = NewPlayer("erin"), fay = NewPlayer("fay");
  // Two mutual friends give the "2/100" of the header. The one-sided requests with dave and erin
  // and the follow relations with fay do not count towards it.
  BeFriends(session, bob);
  BeFriends(session, carol);
  server.AddFriends(session, {dave.UserId}, {});  // asked by the player
  server.AddFriends(erin, {session.UserId}, {});  // asks the player
  // Following runs both ways, so fay stands in the following list and in the follower list. As she
  // is online, the two lists differ in whether they show marks, not in the user they show.
  SetFollowings(session.UserId, {fay.UserId});
  SetFollowings(fay.UserId, {session.UserId});
  Online(bob, std::string("online"));
  Online(fay, std::string("online"));
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);

  // What one subtype tab should show. The request tab is not among the cases, because its rows are
  // of another type and stand in a scroll of their own; the request tests below cover it.
  struct Case {
    Sub subtype;
    std::string header;
    // Left empty, the names are not compared. The friend list uses this and has its rows looked up
    // by name further down.
    std::vector<std::string> names;
    bool onlineMarks;
    // The list is empty and says so.
    bool noOne;
  };
  for (const Case& c :
       {Case{Sub::friend_, "Friends(2/100)", {}, true, false}, Case{Sub::pending, "Sent", {"dave"}, false, false},
        Case{Sub::block, "Blocked", {}, false, true}, Case{Sub::following, "Following", {"fay"}, true, false},
        Case{Sub::follower, "Followers", {"fay"}, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.subtype));
    ShowSubtype(panel, c.subtype);
    Settle();
    EXPECT_EQ(Header(panel), c.header);
    lv::engine::Transform* noOne = panel->friendPanel->transform()->Find("NoOne");
    ASSERT_NE(noOne, nullptr);
    EXPECT_EQ(noOne->gameObject()->activeSelf(), c.noOne);
    if (c.noOne) {
      // The header stands above the empty list's words, large enough to read.
      const Box header = BoxOf(panel->headerText.Get());
      const Box empty = BoxOf(noOne);
      // Half a unit of tolerance lets the header touch the words below without counting as lying
      // on them.
      EXPECT_GE(header.bottom, empty.top - 0.5f) << "the header lies on the empty list's words";
      EXPECT_GE(panel->headerText->fontSize(), 24);
    }
    EXPECT_EQ(CommunityPanel::ShowsOnlineStatus(c.subtype), c.onlineMarks);
    if (!c.names.empty()) {
      EXPECT_EQ(ShownIds(panel), c.names);
    }
    for (Lumaville::NodeUserButton* row : Rows(panel)) {
      EXPECT_EQ(row->Data()->isShowOnlineStatus, c.onlineMarks);
      // Dave has no socket and is offline, yet his row must not be dimmed: in a list without
      // online marks the dimmer stays off whatever the user's status.
      if (!c.onlineMarks) {
        EXPECT_FALSE(row->overlayObject->activeSelf()) << row->Data()->displayName;
      }
    }
  }

  ShowSubtype(panel, Sub::friend_);
  Settle();
  // Keyed by display name, so the check does not depend on how the friend list is sorted.
  std::map<std::string, std::pair<bool, bool>> marks;  // offline dimmer, last-online text
  for (Lumaville::NodeUserButton* row : Rows(panel)) {
    marks[row->Data()->displayName] = {row->overlayObject->activeSelf(), row->onlineTimeText->gameObject()->activeSelf()};
  }
  EXPECT_EQ(marks["bob"], std::make_pair(false, false)) << "online";
  EXPECT_EQ(marks["carol"], std::make_pair(true, true)) << "offline, with the time since she played";
  ShowSubtype(panel, Sub::following);
  Settle();
  for (Lumaville::NodeUserButton* row : Rows(panel)) {
    EXPECT_FALSE(row->overlayObject->activeSelf()) << "fay is online";
    EXPECT_FALSE(row->onlineTimeText->gameObject()->activeSelf()) << "no time outside the friend list";
  }
}

TEST_F(CommunityPanelTest, AcceptAndRejectMoveRequestsWithinBothFriendCaps) {
  // Three requests for three outcomes: hal's is refused for his full list, erin's is accepted and
  // gus's is rejected.
  const Session erin = NewPlayer("erin"), gus = NewPlayer("gus"), hal = NewPlayer("hal");
  server.AddFriends(erin, {session.UserId}, {});
  server.AddFriends(gus, {session.UserId}, {});
  server.AddFriends(hal, {session.UserId}, {});
  // hal already has the most friends the world allows.
  for (int i = 0; i < 100; ++i) BeFriends(hal, NewPlayer("pal" + std::to_string(i), false));
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ShowSubtype(panel, Sub::request);
  Settle();
  // The request tab swaps the scrolls: its own parent is shown and the friend list's is hidden.
  EXPECT_TRUE(panel->friendRequest.approveScrollParent->activeSelf());
  EXPECT_FALSE(panel->friendScrollParent->activeSelf());
  EXPECT_EQ(Header(panel), "Requests");
  ASSERT_EQ(ShownIds(panel).size(), 3u);

  // The player has no friends yet, so the refusal can come only from hal's side of the cap.
  Answer(panel, "hal", true);
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"hal has too many friends"});
  EXPECT_EQ(panel->RawData().GetFriendCountBySubtype(Sub::request), 3) << "the request stays";

  Answer(panel, "erin", true);
  EXPECT_EQ(TakePopups(), std::vector<std::string>{});
  EXPECT_EQ(ShownIds(panel), (std::vector<std::string>{"gus", "hal"})) << "erin left the request list";
  EXPECT_TRUE(Friends().GetFriendDataByUserId(erin.UserId) != nullptr);
  // Accepting moved erin from one local list to the other, without the test asking for an update
  // from the server.
  EXPECT_EQ(Friends().GetFriendDataDictBySubtype(Sub::friend_)->size(), 1u);
  EXPECT_EQ(announced.back(), true) << "requests are left";
  EXPECT_TRUE(panel->communityMenuAndSubtype.MenuButtonOf(Cat::friend_)->IsBadgeShown());
  EXPECT_TRUE(panel->communityMenuAndSubtype.SubButtonOf(Sub::request)->IsNotiShown());
  EXPECT_FALSE(panel->communityMenuAndSubtype.SubButtonOf(Sub::pending)->IsNotiShown()) << "no badge list";

  Answer(panel, "gus", false);
  EXPECT_EQ(ShownIds(panel), std::vector<std::string>{"hal"});
  EXPECT_EQ(Friends().GetFriendDataDictBySubtype(Sub::request)->size(), 1u);
  EXPECT_EQ(Friends().GetFriendDataDictBySubtype(Sub::friend_)->ContainsKey(gus.UserId), false) << "normal: in no list";

  // Answers while another tab shows do nothing.
  ShowSubtype(panel, Sub::friend_);
  Settle();
  EXPECT_EQ(Header(panel), "Friends(1/100)");
  // Built by hand, since Answer finds only rows of the list now shown. It names a real request of
  // hal's, so the handler has something to reject if it does not look at the current tab.
  Lumaville::UserButtonData stale;
  stale.userId = hal.UserId;
  stale.displayName = "hal";
  stale.communityCategoryData = {Cat::friend_, Sub::request};
  panel->friendRequest.OnClickReject(stale);
  Settle();
  EXPECT_EQ(Friends().GetFriendDataDictBySubtype(Sub::request)->size(), 1u);
  // Fetches the lists anew. A rejection that had been sent without changing the local list would
  // come to light here as a count of 0.
  Await(Community().UpdateFriendsData());
  EXPECT_EQ(Friends().GetFriendDataDictBySubtype(Sub::request)->size(), 1u) << "hal's request is still on the server";

  // The badge goes off with the last request: announced, not stored.
  ShowSubtype(panel, Sub::request);
  Settle();
  Answer(panel, "hal", false);
  EXPECT_EQ(announced.back(), false);
  EXPECT_FALSE(panel->communityMenuAndSubtype.MenuButtonOf(Cat::friend_)->IsBadgeShown());
  EXPECT_FALSE(panel->communityMenuAndSubtype.SubButtonOf(Sub::request)->IsNotiShown());
  // Checked besides the announcement, because a stored status would be a second source for the
  // badge.
  EXPECT_FALSE(Lumaville::NotiPoint::HasCategoryStatus(Lumaville::NotiCategory::friendAdded));
  EXPECT_TRUE(panel->CurrentShowData().empty());
}

// Whether the two boxes share some of their area.
bool Overlap(const Box& a, const Box& b) {
  // Strict comparisons, so boxes that merely touch do not overlap: with one from 0 to 10 and the
  // next from 10 to 20, 10 < 10 is false.
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Edges may coincide, so a part that fills its row exactly still counts as within it. There is no
// tolerance for rounding.
bool Within(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

// The objects below the root in the order they are drawn: each before its children, children in order.
void DrawOrder(lv::engine::Transform* root, std::vector<const lv::engine::GameObject*>& order) {
  // Appends to the list without clearing it, and includes inactive objects. A later index means
  // drawn later, hence on top where two objects meet.
  order.push_back(root->gameObject());
  for (int i = 0; i < root->childCount(); ++i) DrawOrder(root->GetChild(i), order);
}

// A request row reads as one: the asking player's name and level, and the labelled accept and
// reject buttons each in a place of its own inside the row, all drawn over the row's face (its
// select button), which shows no name of its own.
TEST_F(CommunityPanelTest, ARequestRowShowsTheNameLevelAndLabelledAnswersSideBySideOverItsFace) {
  const Session erin = NewPlayer("erin");
  server.AddFriends(erin, {session.UserId}, {});
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ShowSubtype(panel, Sub::request);
  Settle();
  lv::engine::RectTransform* content = panel->friendRequest.requestScrollController.Content();
  ASSERT_NE(content, nullptr);
  Lumaville::NodeApproveDetail* row = nullptr;
  // Inactive cells are passed over. With erin's as the sole request, one active cell is expected,
  // so it does not matter that the loop would keep the last of several.
  for (int i = 0; i < content->childCount(); ++i) {
    engine::GameObject* cell = content->GetChild(i)->gameObject();
    if (cell->activeSelf()) row = cell->GetComponent<Lumaville::NodeApproveDetail>();
  }
  ASSERT_NE(row, nullptr);
  // These pointers are followed below without further checks, so a missing part has to stop the
  // test here.
  ASSERT_TRUE(row->titleLabel && row->levelLabel && row->acceptButton && row->rejectButton && row->selectButton);
  EXPECT_EQ(row->titleLabel->text(), "erin");
  EXPECT_FALSE(row->levelLabel->text().empty());

  const Box whole = BoxOf(row);
  const std::vector<std::pair<std::string, const lv::engine::Component*>> parts{{"name", row->titleLabel.Get()},
                                                                                {"level", row->levelLabel.Get()},
                                                                                {"accept", row->acceptButton.Get()},
                                                                                {"reject", row->rejectButton.Get()}};
  std::vector<const lv::engine::GameObject*> order;
  DrawOrder(row->transform(), order);
  const auto drawnAt = [&order](const lv::engine::Component* part) {
    return std::find(order.begin(), order.end(), part->gameObject()) - order.begin();
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(parts[i].first);
    EXPECT_TRUE(Within(BoxOf(parts[i].second), whole));
    EXPECT_GT(drawnAt(parts[i].second), drawnAt(row->selectButton.Get())) << "hidden under the row's face";
    // Starting after i compares each pair once: four parts make six pairs.
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      EXPECT_FALSE(Overlap(BoxOf(parts[i].second), BoxOf(parts[j].second))) << "over the " << parts[j].first;
    }
  }
  for (const auto& [answer, label] :
       {std::pair{row->acceptButton.Get(), "Accept"}, std::pair{row->rejectButton.Get(), "Reject"}}) {
    // The label is looked up from the button down, so a text placed next to the button elsewhere
    // in the row would not count.
    const auto* text = answer->GetComponentInChildren<lv::engine::ui::Text>();
    ASSERT_NE(text, nullptr) << label;
    EXPECT_EQ(text->text(), label);
  }
  // The face carries the row's texts, so it draws them rather than its name.
  EXPECT_NE(row->selectButton->GetComponentInChildren<lv::engine::ui::Text>(), nullptr);
}

// The gift button, and in gift mode its three buttons, stand in the friends page beside the
// list's header and above the list, clear of the tabs, the close cross and one another.
TEST_F(CommunityPanelTest, TheGiftButtonsStandInTheFriendsPageClearOfTheTabsAndTheList) {
  // The gift button shows on the friend tab of a player who has friends, so one is needed before
  // it can be measured.
  const Session bob = NewPlayer("bob");
  BeFriends(session, bob);
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  Lumaville::GiftButtonController& gift = panel->communitySendGift.GetGiftButtonController();
  ASSERT_TRUE(gift.giftButton && gift.giftButton->gameObject()->activeSelf());
  const Box page = BoxOf(panel->friendPanel->transform());
  // The close button and the menu tabs are compared too, since they could reach into the page even
  // though the gift buttons stay inside it.
  std::vector<std::pair<std::string, Box>> others{{"header", BoxOf(panel->headerText.Get())},
                                                  {"list", BoxOf(panel->friendScrollParent->transform())},
                                                  {"close", BoxOf(panel->closeButton)}};
  for (const auto& [category, tab] : panel->communityMenuAndSubtype.MenuButtons()) {
    others.emplace_back("tab " + std::to_string(static_cast<int>(category)), BoxOf(tab.Get()));
  }
  const std::vector<std::pair<std::string, const lv::engine::Component*>> buttons{
      {"gift", gift.giftButton.Get()},
      {"select all", panel->communitySendGift.selectAllButton.Get()},
      {"cancel", panel->communitySendGift.cancelButton.Get()},
      {"send", panel->communitySendGift.sendGiftButton.Get()}};
  // Index 0 is the gift button, which gives way to the other three in gift mode. It is held
  // against the page and its neighbours but not against those three, which leaves the pairs 1-2,
  // 1-3 and 2-3 for the inner loop. The test does not turn gift mode on: the boxes come from the
  // rect transforms.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(buttons[i].first);
    const Box at = BoxOf(buttons[i].second);
    EXPECT_TRUE(Within(at, page));
    for (const auto& [name, box] : others) EXPECT_FALSE(Overlap(at, box)) << "over the " << name;
    // The gift mode's buttons show together; the gift button shows alone.
    for (std::size_t j = i + 1; i > 0 && j < buttons.size(); ++j) {
      EXPECT_FALSE(Overlap(at, BoxOf(buttons[j].second))) << "over the " << buttons[j].first;
    }
  }
}

TEST_F(CommunityPanelTest, AcceptingWithAFullFriendListIsRefused) {
  const Session erin = NewPlayer("erin");
  server.AddFriends(erin, {session.UserId}, {});
  // The player's own list is filled to the cap, while erin has no friends. The refusal below is
  // therefore about the player's side, the opposite of hal's case above.
  for (int i = 0; i < 100; ++i) BeFriends(session, NewPlayer("pal" + std::to_string(i), false));
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Header(panel), "Friends(100/100)");
  ShowSubtype(panel, Sub::request);
  Settle();
  Answer(panel, "erin", true);
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"Your friend list is full"});
  // A refused accept leaves the request in place, so it can be answered again later.
  EXPECT_EQ(ShownIds(panel), std::vector<std::string>{"erin"});
}

TEST_F(CommunityPanelTest, AProfileClosedWithAChangeRedrawsTheShownList) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol");
  BeFriends(session, bob);
  BeFriends(session, carol);
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(ShownIds(panel).size(), 2u);
  // Looked up by name, as the position of bob's row depends on the list's sorting.
  Lumaville::NodeUserButton* bobsRow = nullptr;
  for (Lumaville::NodeUserButton* row : Rows(panel)) {
    if (row->Data()->displayName == "bob") bobsRow = row;
  }
  ASSERT_NE(bobsRow, nullptr);
  bobsRow->button->onClick.Invoke();  // opens bob's profile with the panel's close callback
  ASSERT_TRUE(Until([&bob] { return Lumaville::TargetProfileData::OnClose && Lumaville::TargetProfileData::UserId() == bob.UserId; }));

  // The profile removed bob as a friend.
  auto record = std::make_shared<Lumaville::CommunityUI::CommunityActionData>();
  // The record stands for what the profile would report: a move from friend to normal, which is in
  // no list. The friendship in the world stays as it is, so the row must go because of this record
  // and not through a fresh load.
  record->UserId = bob.UserId;
  record->CurrentFriendState = Sub::friend_;
  record->ReplaceFriendState = Sub::normal;
  record->IsUpdateFriendState = true;
  // Handed over before the close is triggered, because the panel's close callback runs from the
  // trigger and needs the record by then.
  Lumaville::TargetProfileData::actionData = record;
  Lumaville::TargetProfileData::TriggerOnClose();
  Settle();
  EXPECT_EQ(ShownIds(panel), std::vector<std::string>{"carol"});
  EXPECT_EQ(Header(panel), "Friends(1/100)");
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
}

// The panel hosts the friend gifts: its gift button is the controller's, gift mode turns the friend
// rows into selectable rows whose tap selects for the controller, and select-all takes the shown
// list in its order.
TEST_F(CommunityPanelTest, GiftModeRowsSelectForTheGiftController) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol");
  BeFriends(session, bob);
  BeFriends(session, carol);
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  Lumaville::GiftButtonController& gift = panel->communitySendGift.GetGiftButtonController();
  ASSERT_NE(gift.giftButton.Get(), nullptr);
  EXPECT_TRUE(gift.giftButton->gameObject()->activeSelf()) << "the friend tab, with friends";
  EXPECT_TRUE(panel->HasFriend());
  const std::vector<std::string> shown = panel->ShownUserIds();
  ASSERT_EQ(shown.size(), 2u);

  // The first argument turns gift mode on and the rows are shown again with it. Rows are therefore
  // looked up after Settle, not before this call.
  panel->ShowUserList(true, false);
  Settle();
  ASSERT_EQ(panel->CurrentShowData().size(), 2u);
  for (const auto& row : panel->CurrentShowData()) EXPECT_TRUE(row->isGiftMode) << row->displayName;
  Lumaville::NodeUserButton* carolsRow = nullptr;
  for (Lumaville::NodeUserButton* row : Rows(panel)) {
    if (row->Data()->displayName == "carol") carolsRow = row;
  }
  ASSERT_NE(carolsRow, nullptr);
  carolsRow->button->onClick.Invoke();
  // The row carries the display name carol, but the controller collects user ids.
  EXPECT_EQ(panel->communitySendGift.UserIdsToSendGift(), std::vector<std::string>{carol.UserId});
  EXPECT_TRUE(panel->communitySendGift.IsSelected(carol.UserId));
  carolsRow->button->onClick.Invoke();
  EXPECT_TRUE(panel->communitySendGift.UserIdsToSendGift().empty()) << "a second tap takes the row back";

  // Starts from an empty selection, as the second tap above took carol out again. Two friends are
  // shown, so the whole list is taken.
  panel->communitySendGift.HandleAutoSelectHundredUsers();
  EXPECT_EQ(panel->communitySendGift.UserIdsToSendGift(), panel->ShownUserIds()) << "the shown list, in order";
}

TEST_F(CommunityPanelTest, TheAddFriendTabsSearchByNameAndPersonality) {
  // The search keeps static state, which is cleared here and again at the end so that results do
  // not pass between tests.
  Lumaville::CommunityUI::PSNSearchCommunity::ResetForTests();
  UseTexts({{"community_search_not_found", "Nobody is {0}"}});
  const Session bob = NewPlayer("bob");
  {
    Lumaville::Server::PlayerRecords records(server);
    // The whole record is read, given an avatar and written back, so that the rest of bob's data
    // stays as the account's setup left it.
    boost::json::object info = records.Read(bob.UserId);
    info["avatar"] = boost::json::object{{"costumes", boost::json::object{{"upper", "clo00001"}}}};
    records.Write(bob.UserId, info);
  }
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Await(Lumaville::NetworkService::UpdateLocalAccount()));  // the own name is never searched
  Lumaville::CommunityUI::SearchFriendPanel& search = panel->searchFriendPanel;
  panel->communityMenuAndSubtype.MenuButtonOf(Cat::add_friend)->button->onClick.Invoke();
  EXPECT_EQ(search.ShownSubtype(), Sub::search);
  EXPECT_TRUE(search.nameSearchBox->activeSelf());
  EXPECT_TRUE(search.ShownRows().empty());

  search.nameInput->SetText("zed");
  // The search is called directly and awaited, so its rows and its popup are ready for the next
  // lines without a Settle.
  Await(search.SearchByName());
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"Nobody is zed"});
  EXPECT_TRUE(search.ShownRows().empty());
  search.nameInput->SetText("bob");
  Await(search.SearchByName());
  // An ASSERT, because the next line reads the first row and must not run on an empty list.
  ASSERT_EQ(search.ShownRows().size(), 1u);
  EXPECT_EQ(search.ShownRows()[0]->userId, bob.UserId);

  ShowSubtype(panel, Sub::personality);
  EXPECT_FALSE(search.nameSearchBox->activeSelf());
  // Nothing is typed here: showing the tab starts the search by itself, so the test waits for rows
  // instead of awaiting a call.
  ASSERT_TRUE(Until([&search] { return !search.ShownRows().empty(); }));
  EXPECT_EQ(search.ShownRows()[0]->displayName, "bob");
  EXPECT_EQ(search.ShownRows()[0]->searchSource, Lumaville::SearchSource::PSN);
  ShowSubtype(panel, Sub::facebook);
  EXPECT_TRUE(search.ShownRows().empty()) << "the social network's list stays empty";
  ShowSubtype(panel, Sub::search);
  // The subtypes keep their rows apart: after the personality and facebook tabs, bob's row from
  // the name search is back without a new search.
  EXPECT_EQ(search.ShownRows().size(), 1u) << "the found row is kept";
  Lumaville::CommunityUI::PSNSearchCommunity::ResetForTests();
}

// Adds a menu text as parameter to the panel's fixture. Deriving from the fixture does not run its
// own tests again.
class CommunityPanelMenuFileTest : public CommunityPanelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CommunityPanelMenuFileTest, AMenuFileWithoutAFriendTabStillEndsTheOpening) {
  // Set before Open, as the panel reads its menu while it opens. TearDown removes the loader
  // again.
  Lumaville::TextAssets::SetLoader(std::make_shared<MenuFile>(GetParam()));
  CommunityPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // The friend tab normally ends the opening. Without it the panel must still report its data
  // ready and lower both overlays, or the player would be left behind them.
  EXPECT_TRUE(panel->IsInitData());
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_TRUE(panel->CurrentShowData().empty());
}

// Three ways to have no friend tab to start from: the friend category is missing, it is there with
// an empty list of subtypes, or the text is not JSON at all.
INSTANTIATE_TEST_SUITE_P(MenuFiles, CommunityPanelMenuFileTest,
                         ::testing::Values(R"({"add_friend": ["search"], "social": []})",
                                           R"({"friend": [], "add_friend": ["search"]})", "not a menu"));

}  // namespace
}  // namespace lv::test
