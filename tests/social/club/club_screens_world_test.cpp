// The club panel and its tabs against the embedded world: the panel's two modes and its swap,
// the browse list's join, the members' rows by role, the activity board's lines, its name cache
// and its overlapping fills, and the upgrade's confirmation in both languages.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "world/match/match_fixture.hpp"
#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "data/club_level_records.hpp"
#include "data/game_database.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "social/club/club_info_panel.hpp"
#include "social/club/club_list.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_member.hpp"
#include "social/club/club_panel.hpp"
#include "social/club/club_request.hpp"
#include "social/club/club_workboard.hpp"
#include "social/club/sample_club.hpp"
#include "support/game/player_services.hpp"
#include "support/game/local_save_store.hpp"
#include "support/game/test_texts.hpp"
#include "support/temp_data_dir.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "social/club/gacha_club.hpp"
#include "services/gameserver/local_server_groups.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;
using Club::ClubPanel;

// Fixture for the club screens. Each test gets an embedded server seeded with the master data, the
// sample club with its leader and member, a fixed server time, known texts and the registered club
// scenes. A test of the panel first signs in or raises the player's level, may place the player
// through AreaData, then calls Open; after an action that reads from the world it calls Settle
// before looking at the screen.
class ClubScreensWorldTest : public lv::test::MatchFixture {
 protected:
  ClubScreensWorldTest() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  void SetUp() override {
    save.emplace(data.Path());
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    lv::test::InstallPlayerServices();
    // A fatal failure in SetUp skips the test's body but still runs TearDown. The constructor has
    // already seeded the master data that is loaded here.
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    ClubManager::ResetForTests();
    // The clock is fixed because the join requests' waiting dates are set one day to either side
    // of it.
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    Server::SeedSamplePair(*world);
    clubId = lv::test::SampleClubId(server);
    // Keys without a text here come back as the key in brackets, which is why some checks expect
    // "[club_Info]" or "[club_exist]".
    lv::test::UseTexts({{"club_ClubList_head", "Club list"}, {"club_Info_head", "Club info"},
                        {"club_MyClub_head", "My club"}, {"join", "Join"}, {"cancelJoin", "Withdraw"},
                        {"club_log_kick", "{0} was removed"}, {"club_log_approve", "{0} joined"},
                        {"club_log_reject", "{0} turned {1} away"}, {"club_log_donate_mint", "{0} gave {1}"},
                        {"club_log_purchase", "{0} bought {2} {1}"}, {"club_log_checkin", "{0} checked in"}});
    Club::ClubPanel::RegisterScene(*levelScenes, ClubManager::Instance());
    GachaClub::RegisterScene(*levelScenes);
  }
  void TearDown() override {
    // The navigator goes first, while the manager, the services and the game data its scenes work
    // with are still in place. The save store closes last, after the base fixture is down.
    SceneNavigator::ResetForTests();
    NavigatorState::HideAlertPopup();
    lv::test::ResetTexts();
    ClubManager::ResetForTests();
    AreaData::ResetForTests();
    ClubInventory::SetLocalClubCapacityBonus(0);
    GameDatabase::ResetForTests();
    lv::test::ResetPlayerServices();
    TimeUtils::ResetForTests();
    MatchFixture::TearDown();
    save.reset();
  }
  // Raises the player's base level in the server's record and leaves the other fields as read. The
  // client sees it only after RefreshPlayerInfo, so callers refresh before they open the panel.
  void MakeClubPlayer(const std::string& userId) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(userId);
    info["baseLevel"] = json::object{{"level", 20}, {"exp", 0}};
    records.Write(userId, info);
  }
  // Signs in and brings the client's player record up to date; tests that build a tab without the
  // panel refresh the club manager themselves. The ASSERT leaves just this helper, so a test goes
  // on after a failure here.
  void SignIn(const std::string& account) {
    lv::test::SignInAsSample(server, account);
    ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
  }
  // Opens the panel and waits for its start and its shown tab's first read.
  ClubPanel* Open() {
    SceneNavigator::Instance()->GoTo(Node::Club);
    NodeData& record = SceneNavigator::Instance()->Record(Node::Club);
    // The scene may be put into the record some ticks after GoTo, so the cast is made again on
    // each tick. Being initialised is not enough: the first tab's read is covered by the overlays,
    // which have to be gone as well.
    TickUntilReal([&record] {
      auto* panel = dynamic_cast<ClubPanel*>(record.navigationScene);
      return panel && panel->IsInitialized() && !NavigatorState::IsClearOverlayShown() &&
             !NavigatorState::IsAlphaOverlayShown();
    });
    auto* panel = dynamic_cast<ClubPanel*>(record.navigationScene);
    // The wait can run out, so the panel is looked up once more and nullptr stands for one that
    // did not get through its start.
    return panel && panel->IsInitialized() ? panel : nullptr;
  }
  bool Settle() {
    // Lets the action begin and put up its overlay. Waiting at once could find no overlay yet and
    // take the action for finished.
    Ticks(3, 0.02);
    return TickUntilReal([] { return !NavigatorState::IsClearOverlayShown() && !NavigatorState::IsAlphaOverlayShown(); });
  }
  static ClubActivityLog Entry(ClubActivityAction action, std::string by, std::string byName, std::string target = "") {
    ClubActivityLog log;
    log.at = lv::DateTimeOffset::Parse("2026-12-27T10:05:00+07:00");
    log.action = action;
    log.by = std::move(by);
    log.byUsername = std::move(byName);
    log.target = std::move(target);
    return log;
  }

  // The texts the panel shows now (active, with something to say), each with its rectangle.
  static std::vector<std::pair<const lv::engine::ui::Text*, lv::engine::Rect>> ShownTexts(const ClubPanel& panel) {
    std::vector<std::pair<const lv::engine::ui::Text*, lv::engine::Rect>> shown;
    // A depth-first walk with its own stack. Children are pushed only for an active object, so a
    // hidden page drops out with all it holds, and before the text is looked for, so containers
    // without a text still lead to theirs.
    std::vector<const lv::engine::Transform*> open{panel.transform()};
    while (!open.empty()) {
      const lv::engine::Transform* at = open.back();
      open.pop_back();
      if (!at->gameObject()->activeInHierarchy()) continue;
      for (const lv::engine::Transform* child : at->children()) open.push_back(child);
      const auto* text = at->gameObject()->GetComponent<lv::engine::ui::Text>();
      const auto* rect = dynamic_cast<const lv::engine::RectTransform*>(at);
      if (text == nullptr || rect == nullptr || !text->enabled() || text->text().empty()) continue;
      lv::engine::Vector3 c[4];
      lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, c);
      shown.emplace_back(text, lv::engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y));
    }
    return shown;
  }
  // No two shown texts of the panel share any of the screen.
  static void ExpectNoTextOverAnother(const ClubPanel& panel) {
    const auto shown = ShownTexts(panel);
    // Keeps the check from passing on a panel that shows next to nothing.
    EXPECT_GE(shown.size(), 5u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const lv::engine::Rect& a = shown[i].second;
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const lv::engine::Rect& b = shown[j].second;
        // Rectangles count as overlapping when they share more than half a unit on both axes, so
        // texts that just touch or are rounded into each other pass. With a over x 0 to 100 and b
        // from 99.6 on, 99.6 < 99.5 fails and there is no overlap.
        const bool overlap = a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
                             b.yMin() < a.yMax() - 0.5f;
        EXPECT_FALSE(overlap) << shown[i].first->gameObject()->name() << " \"" << shown[i].first->text() << "\" and "
                              << shown[j].first->gameObject()->name() << " \"" << shown[j].first->text() << "\" overlap";
      }
    }
  }

  // Declared before the save store so that the folder outlives the store opened in it; members are
  // destroyed in reverse order.
  lv::test::TempDataDir data;
  std::optional<lv::test::ScopedLocalSaveStore> save;
  std::string clubId;
};

TEST_F(ClubScreensWorldTest, APlayerWithoutAClubSeesTheListAloneAndJoinsTheSampleClub) {
  MakeClubPlayer(session.UserId);
  ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
  ClubPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->currentSelectedClubType, ClubUiType::ClubList);
  EXPECT_FALSE(panel->categoryPanel->activeSelf()) << "no tab bar in club-list mode";
  EXPECT_FALSE(panel->swapButton->interactable());
  EXPECT_FALSE(panel->swapButton->gameObject()->activeSelf()) << "no dead button repeating the title";
  EXPECT_EQ(panel->headerText->text(), "Club list");
  Club::ClubList& list = *panel->clubList;
  ASSERT_FALSE(list.AllClubNodes().empty());
  EXPECT_EQ(list.CurrentShowClubId(), list.AllClubNodes().front().clubMetadata->Id()) << "the first club is selected";
  // Points into the list's own rows, so it is used for the selection and left alone once the join
  // may have changed them.
  const Club::ClubListNodeData* lotus = nullptr;
  for (const auto& row : list.AllClubNodes()) {
    if (row.clubMetadata->Id() == clubId) lotus = &row;
  }
  ASSERT_NE(lotus, nullptr);
  list.OnSelect(lotus->clubMetadata);
  EXPECT_EQ(list.CurrentShowClubId(), clubId);
  EXPECT_EQ(list.clubNameText->text(), "Lotus Garden");
  EXPECT_EQ(list.clubMembersText->text(), "2/10") << "members of a level-1 club's ten places";
  EXPECT_TRUE(list.joinButton->gameObject()->activeSelf());
  EXPECT_EQ(list.joinCancelButtonText->text(), "Join");

  list.joinButton->onClick.Invoke();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ClubManager::Instance().MyClubId(), clubId) << "the open club takes the player at once";
  ASSERT_TRUE(PlayerData::ClubInfo());
  EXPECT_EQ(PlayerData::ClubInfo()->ClubUid, clubId) << "the player's record names the club, so its house is the own one";
  EXPECT_FALSE(list.joinButton->gameObject()->activeSelf());
  EXPECT_FALSE(list.cancelButton->gameObject()->activeSelf());
  EXPECT_TRUE(list.visitButton->gameObject()->activeSelf()) << "a member can still visit";
}

// The browse list and the own club's page, once laid out, show each text apart from the others:
// the rows' names and figures, the chosen club's details, the header and the tabs; the shop and
// warehouse pages wait for their tabs.
TEST_F(ClubScreensWorldTest, TheListShowsNoTextOverAnotherAndNoOtherTabsPage) {
  MakeClubPlayer(session.UserId);
  ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
  ClubPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->currentSelectedClubType, ClubUiType::ClubList);
  ASSERT_TRUE(Settle());
  // Gives the layout time to settle, since the check reads rectangles and not just texts.
  Ticks(10, 0.02);
  // A text that is still empty is left out of the overlap check, so the club's details must be
  // filled first.
  ASSERT_FALSE(panel->clubList->clubNameText->text().empty());
  ExpectNoTextOverAnother(*panel);
  EXPECT_FALSE(panel->clubShop->panelObject->activeSelf()) << "the shop shows on its own tab only";
  EXPECT_FALSE(panel->clubWarehouse->panelObject->activeSelf());
}

TEST_F(ClubScreensWorldTest, TheOwnClubsPageShowsNoTextOverAnother) {
  SignIn(lv::test::kSampleClubLeader);
  AreaData::LastVisitedClubId = clubId;
  ClubPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->currentSelectedClubType, ClubUiType::Info);
  // The info tab fills in its data on its own; measuring before that would skip the texts still
  // empty.
  ASSERT_TRUE(TickUntilReal([panel] { return panel->clubInfo->IsApplied(); }));
  Ticks(10, 0.02);
  ExpectNoTextOverAnother(*panel);
}

TEST_F(ClubScreensWorldTest, TheMembersPageShowsTheTabsNamesAndEachFigureUnderItsCaption) {
  SignIn(lv::test::kSampleClubLeader);
  AreaData::LastVisitedClubId = clubId;
  ClubPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  const auto tab = panel->menuButtonDict.find(ClubUiType::Member);
  ASSERT_NE(tab, panel->menuButtonDict.end());
  panel->OnSelectMenuButton(tab->second.Get());
  ASSERT_TRUE(Settle());
  Ticks(10, 0.02);
  ASSERT_EQ(panel->currentSelectedClubType, ClubUiType::Member);
  ASSERT_EQ(panel->clubMember->Rows().size(), 2u);
  // Each tab reads its own page's name on its own label, in the order of the pages.
  std::vector<std::string> tabs;
  for (const lv::engine::Transform* child : panel->menuButtonContainer->children()) {
    const auto* button = child->gameObject()->GetComponent<Club::ClubMenuButton>();
    ASSERT_TRUE(button != nullptr && button->menuText);
    EXPECT_TRUE(button->menuText->transform()->IsChildOf(child)) << button->menuText->text();
    tabs.push_back(button->menuText->text());
  }
  EXPECT_EQ(tabs, (std::vector<std::string>{"[club_Info]", "[club_Member]", "[club_Shop]", "[club_Warehouse]",
                                            "[club_Request]"}));
  const Club::ClubMenuButton* chosen = tab->second.Get();
  for (const auto& [type, button] : panel->menuButtonDict) {
    if (button.Get() == chosen) continue;
    EXPECT_NE(button->buttonImage->color(), chosen->buttonImage->color()) << "only the chosen tab is white";
  }
  ExpectNoTextOverAnother(*panel);
  // Every figure of a shown row sits under its caption, which reads the figure's name.
  const auto shown = ShownTexts(*panel);
  // Each row has texts of the same names, so the parent decides which row a figure belongs to. The
  // pointer returned leads into shown, which stays unchanged to the end of the test.
  const auto find = [&shown](const lv::engine::Transform* row, const std::string& name) -> const lv::engine::Rect* {
    for (const auto& [text, rect] : shown) {
      if (text->transform()->parent() == row && text->gameObject()->name() == name) return &rect;
    }
    return nullptr;
  };
  std::size_t rows = 0;
  std::size_t offline = 0;
  for (const auto& [text, rect] : shown) {
    // One "Name" text under a member node stands for one row; names shown elsewhere on the panel
    // are passed over.
    if (text->gameObject()->name() != "Name" ||
        text->transform()->parent()->gameObject()->name().find("ClubMemberNode") == std::string::npos) {
      continue;
    }
    ++rows;
    const lv::engine::Transform* row = text->transform()->parent();
    for (const std::string figure : {"Level", "Donate", "DonateTotal", "Rep", "RepTotal"}) {
      SCOPED_TRACE(figure);
      const lv::engine::Rect* value = find(row, figure);
      const lv::engine::Rect* caption = find(row, figure + "Caption");
      ASSERT_NE(value, nullptr);
      ASSERT_NE(caption, nullptr) << "a figure without its caption";
      EXPECT_GE(caption->yMin(), value->yMax() - 0.5f) << "the caption stands over its figure";
      // The sum of the two edges is twice the centre, so a tolerance of 1 lets the centres lie
      // half a unit apart: edges 10 and 50 against 20 and 41 give 60 and 61, which passes.
      EXPECT_NEAR(caption->xMin() + caption->xMax(), value->xMin() + value->xMax(), 1.0f);
    }
    // The member not in the club's chat is offline: the row is shaded, its kick button over the shade.
    const auto* node = row->gameObject()->GetComponent<Club::ClubMemberNode>();
    ASSERT_NE(node, nullptr);
    if (!node->offlineOverlayObject->activeSelf()) continue;
    ++offline;
    const auto* shade = node->offlineOverlayObject->GetComponent<lv::engine::ui::Image>();
    ASSERT_NE(shade, nullptr) << "an offline row looks as an online one";
    EXPECT_GT(shade->color().a, 0.1f);
    ASSERT_TRUE(node->kickButton->gameObject()->activeSelf()) << "the head may remove a member";
    // The kick button reads its text, not its object's name.
    const lv::engine::Transform* kickLabel = node->kickButton->transform()->Find("Label");
    ASSERT_NE(kickLabel, nullptr) << "the kick button has no label";
    const auto* kickWords = kickLabel->gameObject()->GetComponent<lv::engine::ui::Text>();
    ASSERT_NE(kickWords, nullptr);
    EXPECT_EQ(kickWords->text(), LocalizationSystem::GetText("club_kick"));
    // A later sibling is drawn on top, so this order keeps the button from being dimmed with the
    // rest of the row.
    EXPECT_GT(node->kickButton->transform()->GetSiblingIndex(),
              node->offlineOverlayObject->transform()->GetSiblingIndex());
  }
  // Without the counts a panel with no rows would pass the loop untested.
  EXPECT_EQ(rows, 2u);
  EXPECT_EQ(offline, 1u) << "the head online, the member offline";
}

// The HUD's gacha button goes to the club gacha's node: the navigator loads its scene, whose root
// is the screen, and the screen sets itself up for the own club's house.
TEST_F(ClubScreensWorldTest, TheNavigatorOpensTheClubGachaSetUpInTheOwnClubsHouse) {
  SignIn(lv::test::kSampleClubLeader);
  // The club's data is read before the screen opens, so that its setup finds the own club already
  // known.
  Await(ClubManager::Instance().PlayerClub().RefreshAllClubData());
  AreaData::LastVisitedClubId = clubId;
  SceneNavigator::Instance()->GoTo(Node::GachaClub);
  NodeData& record = SceneNavigator::Instance()->Record(Node::GachaClub);
  ASSERT_TRUE(TickUntilReal([&record] {
    auto* screen = dynamic_cast<GachaClub*>(record.navigationScene);
    return screen != nullptr && screen->IsInitialized();
  }));
  auto* screen = dynamic_cast<GachaClub*>(record.navigationScene);
  EXPECT_TRUE(screen->isSelfClub);
  EXPECT_EQ(screen->gachaClubRequest.GroupId, clubId);
}

TEST_F(ClubScreensWorldTest, TheLeaderInTheOwnHouseGetsTheInfoTabAndSwapsToTheListAndBack) {
  SignIn(lv::test::kSampleClubLeader);
  AreaData::LastVisitedClubId = clubId;
  ClubPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->currentSelectedClubType, ClubUiType::Info);
  EXPECT_TRUE(panel->categoryPanel->activeSelf());
  // Checked before the lookups by key below, since operator[] would add an empty entry for a tab
  // that is missing.
  EXPECT_EQ(panel->menuButtonDict.size(), 5u);
  EXPECT_TRUE(panel->menuButtonDict[ClubUiType::Info]->IsSelected());
  EXPECT_TRUE(panel->swapButton->interactable());
  EXPECT_TRUE(panel->swapButton->gameObject()->activeSelf());
  EXPECT_GE(panel->swapText->fontSize(), 24) << "the swap button's label reads";
  ASSERT_TRUE(TickUntilReal([panel] { return panel->clubInfo->IsApplied(); }));
  EXPECT_TRUE(panel->clubInfo->IsLeader());
  EXPECT_EQ(panel->clubInfo->clubNameText->text(), "Lotus Garden");
  EXPECT_EQ(panel->clubInfo->leaveButtonText->text(), "[club_info_disband]") << "the head disbands";
  // The shop and warehouse slots are empty here: their tabs change the header only.
  panel->OnSelectMenuButton(panel->menuButtonDict[ClubUiType::Member].Get());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(panel->currentSelectedClubType, ClubUiType::Member);

  // The swap starts from the member tab, so the way back can show whether the panel remembers the
  // tab it left.
  ASSERT_TRUE(panel->swapButton->Click());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(panel->currentSelectedClubType, ClubUiType::ClubList);
  EXPECT_FALSE(panel->categoryPanel->activeSelf());
  EXPECT_EQ(panel->swapText->text(), "My club");
  ASSERT_TRUE(panel->swapButton->Click());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(panel->currentSelectedClubType, ClubUiType::Info) << "the swap back shows the info, not the tab before";
  EXPECT_EQ(panel->swapText->text(), "Club list");

  // Its own button does not initialise a shown tab again.
  panel->OnSelectMenuButton(panel->menuButtonDict[ClubUiType::Info].Get());
  EXPECT_EQ(panel->currentSelectedClubType, ClubUiType::Info);
}

// Where the panel opens decides its mode for a member: in no club's house (the town, after any
// visit) and in the own club's house the own club's info with the tabs and the swap to the list;
// in another club's house the list alone, with no swap, and neither join nor withdraw.
struct PanelPlace {
  // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* lastVisited;  // "own" for the member's club
  const char* visiting;
  bool ownClub;
};

// Adds a PanelPlace parameter to the whole club fixture, so each place gets a newly seeded world.
class ClubPanelPlaceTest : public ClubScreensWorldTest, public ::testing::WithParamInterface<PanelPlace> {
 protected:
  // The sample club's id is known only after SetUp, so the constant table says "own" and this puts
  // in the id.
  std::string Club(const char* id) const { return std::string(id) == "own" ? clubId : std::string(id); }
};

TEST_P(ClubPanelPlaceTest, AMemberSeesTheOwnClubOutsideAnyClubsHouseAndTheListInAnothers) {
  const PanelPlace& place = GetParam();
  SignIn(lv::test::kSampleClubMember);
  AreaData::LastVisitedClubId = Club(place.lastVisited);
  ClubManager::Instance().SetVisitingClub(Club(place.visiting), nullptr);
  ClubPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->currentSelectedClubType, place.ownClub ? ClubUiType::Info : ClubUiType::ClubList);
  EXPECT_EQ(panel->categoryPanel->activeSelf(), place.ownClub) << "the tabs show with the own club";
  EXPECT_EQ(panel->swapButton->interactable(), place.ownClub);
  EXPECT_EQ(panel->swapButton->gameObject()->activeSelf(), place.ownClub);
  if (place.ownClub) return;
  // A member of a club sees neither join nor withdraw.
  EXPECT_FALSE(panel->clubList->joinButton->gameObject()->activeSelf());
  EXPECT_FALSE(panel->clubList->cancelButton->gameObject()->activeSelf());
}

// Apart from their names, the second and fourth rows differ only in the club being visited, and
// their results differ: the visit decides the mode, and the last visited club alone does not turn
// the own club's page off.
constexpr PanelPlace kPanelPlaces[] = {
    {"TownBeforeAnyVisit", "", "", true},
    {"TownAfterAnotherClubsHouse", "another-club", "", true},
    {"OwnClubsHouse", "own", "own", true},
    {"AnotherClubsHouse", "another-club", "another-club", false},
};

INSTANTIATE_TEST_SUITE_P(Places, ClubPanelPlaceTest, ::testing::ValuesIn(kPanelPlaces),
                         [](const ::testing::TestParamInfo<PanelPlace>& info) { return std::string(info.param.name); });

TEST_F(ClubScreensWorldTest, TheMembersRowsFollowTheRoleOfTheLocalPlayer) {
  struct Case {
    const char* account;
    bool kickOnOther;
  };
  const Case cases[] = {{lv::test::kSampleClubLeader, true}, {lv::test::kSampleClubMember, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    SignIn(c.account);
    // The account changes with each round, so the manager has to be read again or the rows would
    // follow the role of the one before.
    lv::engine::Task<void> refresh = ClubManager::RefreshMyClub();
    ASSERT_TRUE(Drive(refresh));
    // The tab is used without its panel and widgets: a manager and Init are enough to fill the
    // rows.
    Club::ClubMember tab;
    tab.manager = &ClubManager::Instance();
    tab.Init();
    ASSERT_EQ(tab.Rows().size(), 2u);
    EXPECT_EQ(tab.Rows()[0].clubMember.State, ClubMemberState::Superadmin) << "the head first";
    for (const Club::ClubMemberNodeData& row : tab.Rows()) {
      const bool self = row.clubMember.UserId() == PlayerData::UserId;
      // Without the club's chat channel only the local player shows online.
      EXPECT_EQ(row.isOnline, self);
      // For the leader the own row gives false and the other true; for the plain member both give
      // false.
      EXPECT_EQ(row.canKick, !self && c.kickOnOther) << row.clubMember.Name();
    }
  }
}

TEST_F(ClubScreensWorldTest, TheBoardWritesOneLinePerActionNewestFirstAndResolvesNamesOnce) {
  OtherPlayer& donor = AddOtherPlayer("donor");
  // The donor's entries below carry no name, so the board has to ask the world for this display
  // name by the user's id.
  lv::services::gameserver::AccountUpdate named;
  named.DisplayName = "donor";
  server.AdminUpdateAccount(donor.session.UserId, named);
  Club::ClubWorkboard board;
  ClubActivityLog purchase = Entry(ClubActivityAction::purchase, "a", "Ann");
  purchase.metadata.ItemId = "fit09999__";  // not in the master data
  ClubActivityLog donate = Entry(ClubActivityAction::donate_mint, donor.session.UserId, "");
  donate.metadata.DonateCost = 1000;
  // Listed oldest first; the board turns the order round. Of the eight entries three give no line,
  // which leaves five.
  const std::vector<ClubActivityLog> logs{
      Entry(ClubActivityAction::kick, "a", "Ann", "b"),
      Entry(ClubActivityAction::approve, "a", "Ann", "b"),
      Entry(ClubActivityAction::reject, "a", "Ann", "b"),
      Entry(ClubActivityAction::gacha, "a", "Ann"),
      purchase,
      donate,
      Entry(ClubActivityAction::none, "a", "Ann"),
      Entry(ClubActivityAction::checkin, donor.session.UserId, ""),
  };
  // "b" is no user of the world: its name stays empty.
  lv::engine::Task<void> fill = board.ShowWorkBoardText(logs);
  ASSERT_TRUE(Drive(fill));
  std::vector<std::string> texts;
  // A line is the time, "<br>" and the sentence; adding 4 steps over the tag itself.
  for (const std::string& line : board.LogTexts()) texts.push_back(line.substr(line.find("<br>") + 4));
  // Skipped: the action none, the gacha (no line) and the purchase of an unknown item.
  const std::vector<std::string> expected{"donor checked in", "donor gave 1000", "Ann turned  away", " joined",
                                          "Ann was removed"};
  // The unknown "b" is put in as an empty name: it is {1} in the rejection, which leaves two
  // spaces in "Ann turned  away", and {0} in the approval, which leaves " joined".
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(board.NameCache().at(donor.session.UserId), "donor") << "fetched once, then from the cache";
  // A name that could not be found is not put in the cache.
  EXPECT_EQ(board.NameCache().count("b"), 0u);
  const std::string& first = board.LogTexts().front();
  // The entries all have the same time, so this checks how the time is written and not the order.
  EXPECT_EQ(first.substr(0, first.find("<br>")), TimeUtils::GetDateTimeTextFull(logs.back().at, false, true, false, " "));

  // Overlapping fills: the later one wins and the earlier one shows nothing of its own.
  const std::vector<ClubActivityLog> slow{Entry(ClubActivityAction::kick, "fresh-id", "")};
  const std::vector<ClubActivityLog> fast{Entry(ClubActivityAction::checkin, "a", "Ann")};
  // "fresh-id" is not in the cache, so this fill has to wait for a name. The second starts before
  // either is driven and has its name at hand; both then run to their end and one line remains.
  // The first must notice that a newer fill has begun, or it would write its own line.
  lv::engine::Task<void> first_fill = board.ShowWorkBoardText(slow);
  lv::engine::Task<void> second_fill = board.ShowWorkBoardText(fast);
  ASSERT_TRUE(Drive(first_fill));
  ASSERT_TRUE(Drive(second_fill));
  ASSERT_EQ(board.LogTexts().size(), 1u);
  EXPECT_NE(board.LogTexts().front().find("Ann checked in"), std::string::npos);

  // No log at all: an empty board.
  lv::engine::Task<void> none = board.ShowWorkBoardText(std::nullopt);
  ASSERT_TRUE(Drive(none));
  // The line of the fill before has to go as well: having no log empties the board instead of
  // leaving it as it was.
  EXPECT_TRUE(board.LogTexts().empty());
}

TEST_F(ClubScreensWorldTest, TheUpgradeConfirmationNamesTheCostOnlyWhenTheRowHasOne) {
  lv::test::UseTexts({{"club_upgrade", "Upgrade"}, {"club_upgrade_lv", "{0}>{1}"}, {"club_upgrade_mem", "Members"},
                      {"club_upgrade_members", "{0}>{1}"}, {"club_upgrade_need", "Needs"},
                      {"club_upgrade_need_", "{0} piece"}, {"currency01", "Mint"}});
  ClubLevel first;
  first.memberCapacity = 10;
  ClubLevel second;
  second.memberCapacity = 15;
  second.costs.emplace_back("currency", "currency01", 2);
  ClubLevel third;
  third.memberCapacity = 20;
  third.costs.emplace_back("currency", "currency01", 1);
  const std::string head = "Upgrade <color=#1B1BE2>1>2</color><br>Members <color=#1B1BE2>10>15</color>";
  // The cost is taken from the level being left, not from the one reached: the first level has
  // none, and the 2 Mint of the second do not show in the step from 1 to 2.
  EXPECT_EQ(Club::ClubUpgrade::ComposeUpgradeMessage(1, first, second), head) << "a step without a cost has no need line";
  struct Case {
    LocalizationSystem::Language language;
    const ClubLevel* current;
    std::string need;
  };
  // The English text gets an "s" for more than one piece, so 2 gives "2 pieces" and 1 stays "1
  // piece"; Thai leaves the word as it is even with 2.
  const Case cases[] = {{LocalizationSystem::Language::English, &second, "2 pieces"},
                        {LocalizationSystem::Language::Thai, &second, "2 piece"},
                        {LocalizationSystem::Language::English, &third, "1 piece"}};
  LocalizationSystem::Language shown = LocalizationSystem::Language::English;
  // The getter reads the local variable by reference, so each round changes the language by
  // assigning to it; the hook has to be gone before the variable is.
  LocalizationHooks::SetLanguageGetter([&shown] { return shown; });
  for (const Case& c : cases) {
    shown = c.language;
    const std::string message = Club::ClubUpgrade::ComposeUpgradeMessage(2, *c.current, third);
    const std::string item = LocalizationSystem::GetItemName("currency01");
    // EXPECT lets the test go on to the hook reset after a mismatch; an ASSERT would return with
    // the getter still pointing at a dead local.
    EXPECT_NE(message.find("<br>Needs " + item + " <color=#E51A4B>" + c.need + "</color>"), std::string::npos)
        << message;
  }
  LocalizationHooks::ResetForTests();
  LocalizationSystem::InstallHooks();
}

// Join requests answered by the head: the applicant's own record decides first (already in a club:
// rejected at once; still waiting to rejoin: kept), a plain applicant is approved and the last
// answered request takes the badge off; a plain member sees the requests without the buttons.
TEST_F(ClubScreensWorldTest, TheHeadAnswersJoinRequestsAfterReadingTheApplicantsRecords) {
  struct Applicant {
    const char* name;
    const char* clubUid;
    const char* availableAt;
  };
  // The fixed server time lies between the two dates: "waiting" may rejoin a day after it, and the
  // delay of "plain" ended a day before. "inother" has a club and no date, so the club alone
  // decides.
  const Applicant applicants[] = {{"inother", "another-club", ""},
                                  {"waiting", "", "2026-12-28T12:00:00+07:00"},
                                  {"plain", "", "2026-12-26T12:00:00+07:00"}};
  std::map<std::string, std::string> ids;
  for (const Applicant& a : applicants) {
    OtherPlayer& player = AddOtherPlayer(a.name);
    lv::services::gameserver::AccountUpdate named;
    named.DisplayName = a.name;
    server.AdminUpdateAccount(player.session.UserId, named);
    Server::PlayerRecords records(server);
    json::object info = records.Read(player.session.UserId);
    json::object club{{"clubUid", a.clubUid}};
    // An empty date is left out of the record rather than written as an empty string.
    if (*a.availableAt) club["availableAt"] = a.availableAt;
    info["club"] = club;
    records.Write(player.session.UserId, info);
    lv::services::gameserver::JoinGroupAs(server, player.session.UserId, clubId);
    // The club is open, so joining makes the player a member at once; the state is set back to get
    // a pending request.
    server.AdminSetGroupUserState(clubId, player.session.UserId, lv::services::gameserver::GroupUserState::JoinRequest);
    ids[a.name] = player.session.UserId;
  }
  const auto names = [](const Club::ClubRequest& tab) {
    std::vector<std::string> shown;
    for (const ClubRequestNodeData& row : tab.Rows()) shown.push_back(row.clubMemberData.user.DisplayName);
    return shown;
  };

  SignIn(lv::test::kSampleClubMember);
  lv::engine::Task<void> asMember = ClubManager::RefreshMyClub();
  ASSERT_TRUE(Drive(asMember));
  Club::ClubRequest memberTab;
  memberTab.manager = &ClubManager::Instance();
  memberTab.Init();
  EXPECT_EQ(memberTab.Rows().size(), 3u);
  EXPECT_FALSE(memberTab.CanManageMember()) << "a plain member only looks";

  // The role belongs to the signed-in account, so the head needs a sign-in, a refreshed manager
  // and a tab of its own.
  SignIn(lv::test::kSampleClubLeader);
  lv::engine::Task<void> asHead = ClubManager::RefreshMyClub();
  ASSERT_TRUE(Drive(asHead));
  Club::ClubRequest tab;
  tab.manager = &ClubManager::Instance();
  tab.Init();
  ASSERT_TRUE(tab.CanManageMember());
  ASSERT_EQ(names(tab), (std::vector<std::string>{"inother", "waiting", "plain"}));
  // Returns a copy, so the request given to the tab does not depend on the row that the answer
  // removes. A name not listed gives an empty request.
  const auto row = [&tab](const std::string& name) {
    for (const ClubRequestNodeData& r : tab.Rows()) {
      if (r.clubMemberData.user.DisplayName == name) return r;
    }
    return ClubRequestNodeData();
  };

  lv::engine::Task<void> inOther = tab.OnApproveRequest(row("inother"));
  ASSERT_TRUE(Drive(inOther));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "[club_exist]");
  // Put away before the next answer, or its check could read this alert.
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(names(tab), (std::vector<std::string>{"waiting", "plain"})) << "rejected at once";

  lv::engine::Task<void> waiting = tab.OnApproveRequest(row("waiting"));
  ASSERT_TRUE(Drive(waiting));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "[club_player_during_cooldown]");
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(names(tab), (std::vector<std::string>{"waiting", "plain"})) << "kept while the delay runs";

  lv::engine::Task<void> plain = tab.OnApproveRequest(row("plain"));
  ASSERT_TRUE(Drive(plain));
  EXPECT_EQ(names(tab), (std::vector<std::string>{"waiting"}));
  // A row going away does not prove an approval: "inother" and "plain" both left the list, and it
  // is the club's membership that tells the two answers apart.
  EXPECT_TRUE(ClubManager::Instance().PlayerClub().IsMember(ids["plain"]));
  EXPECT_FALSE(ClubManager::Instance().PlayerClub().IsMember(ids["inother"]));

  lv::engine::Task<void> reject = tab.OnRejectRequest(row("waiting"), true);
  ASSERT_TRUE(Drive(reject));
  EXPECT_TRUE(tab.Rows().empty());
  EXPECT_FALSE(ClubManager::Instance().PlayerClub().IsHasRequest());
}

}  // namespace
}  // namespace Lumaville

