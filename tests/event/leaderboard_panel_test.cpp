// The leaderboard panel over the world's boards: the kind shown at the opening, the rows of person,
// club and couple boards (other players and clubs as the world's accounts and groups) with the
// player's own row, a record whose metadata does not read, the values by unit, the decorations of
// the first five ranks, and which rows open a profile.
#include "event/leaderboard/leaderboard_panel.hpp"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "event/event_world_fixture.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/text_target.hpp"
#include "support/game/world_groups.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

// Every board made here shares one period that contains the fixture's server time, so each is
// listed. The id's prefix decides the kind, and the unit decides how the panel writes the values.
LeaderboardMasterData Board(std::string id, std::string group, std::string unit) {
  LeaderboardMasterData data(id);
  data.group = std::move(group);
  data.unit = std::move(unit);
  data.startAt = lv::DateTimeOffset::Parse("2026-01-01T00:00:00+07:00");
  data.endAt = lv::DateTimeOffset::Parse("2099-12-31T23:59:59+07:00");
  data.isLeaderboard = id.rfind("rank", 0) == 0;
  return data;
}

class LeaderboardPanelTest : public EventWorldFixture {
 protected:
  // Just the texts that the tests compare are set. A key without a text shows in brackets, which
  // is why the player's career appears as [car_0001] in the first test.
  LeaderboardPanelTest() {
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    Texts({{"menu_rank", "Leaderboards"},
           {"menu_tournament", "Tournaments"},
           {"no_rank", "Not ranked"},
           {"chef", "Chef"},
           {"club_list_name", "Club"},
           {"character_data_info_name", "Name"},
           {"unit_title_level", "Level"}});
    PlayerData::Name = "Me";
  }
  // The panel goes first, while the catalogue and the world it was built on still exist. A test
  // that destroys its panel itself must set root to null, or it would be destroyed twice.
  void TearDown() override {
    if (root) lv::engine::Object::DestroyImmediate(root);
    Prototypes().reset();
    LeaderboardManager::ResetForTests();
    EventWorldFixture::TearDown();
  }
  static std::optional<std::vector<LeaderboardMasterData>>& Prototypes() {
    return GameDatabase::Instance().LeaderboardDataContainer().LeaderboardMasterDatas;
  }
  // Creates another player and returns the user id, because leaderboard records are written by
  // owner id and not by name.
  std::string Rival(const std::string& name) {
    const auto other = server.AuthenticateCustom("custom-" + name, name, true, {});
    world->SetUpAccount(other.UserId);
    return other.UserId;
  }
  // The prototypes must be set before this call, since Initialize builds the catalogue the panel
  // reads. The rows arrive later from the world, so the wait needs a board with at least one
  // record.
  void Open(OpenNodeParameters parameters = {}) {
    LeaderboardManager::Instance().Initialize();
    root = LeaderboardPanel::BuildTemplate();
    panel = root->GetComponent<LeaderboardPanel>();
    panel->WhenOpenWithParameters(std::move(parameters));
    ASSERT_TRUE(TickUntilReal([this] { return !panel->ShownRows().empty(); }));
  }
  // Writes a row as rank:data1/data2, for example 1:Ann/Chef, where data1 is the name and data2
  // the career or the club's creator.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& row : panel->ShownRows()) names.push_back(row.rank + ":" + row.data1 + "/" + row.data2);
    return names;
  }
  const LeaderboardItemData& Own() const { return panel->ownerLeaderboardRecord->Shown(); }

  lv::engine::GameObject* root = nullptr;
  LeaderboardPanel* panel = nullptr;
};

TEST_F(LeaderboardPanelTest, APersonBoardListsItsRecordsWithTheOwnRowAndAnUnreadableRecordKeepsItsPlace) {
  const std::string ann = Rival("Ann");
  const std::string bob = Rival("Bob");
  server.AdminWriteLeaderboardRecord("rank_level", ann, 9, 0, R"({"career":"chef","gender":2})");
  // A number where the career's text belongs and a text where the gender's number belongs. The row
  // must survive this: Bob keeps rank 2 with an empty career and the default icons.
  server.AdminWriteLeaderboardRecord("rank_level", bob, 7, 0, R"({"career":5,"gender":"robot"})");
  Prototypes() = std::vector<LeaderboardMasterData>{Board("rank_level", "personal", "Level"),
                                                    Board("tour0001", "club", "Point")};
  lv::test::LogCapture log;
  Open();

  EXPECT_TRUE(LeaderboardPanel::IsLeaderboardType()) << "a plain opening shows the leaderboards";
  EXPECT_EQ(ITextTarget::Find(root->transform()->Find("Title")->gameObject())->GetText(), "Leaderboards");
  EXPECT_EQ(panel->swapButtonLabel->text(), "Tournaments");
  // The own row carries the player's career, a new player's first one (no text for it here).
  EXPECT_EQ(Names(), (std::vector<std::string>{"1:Ann/Chef", "2:Bob/", "3:Me/[car_0001]"}));
  // Logged once, for Bob's record; the other two records read without a message.
  EXPECT_EQ(log.Count("has metadata that does not read"), 1);
  const auto& rows = panel->ShownRows();
  ASSERT_NE(rows[0].data3, nullptr);
  ASSERT_NE(rows[1].data3, nullptr);
  EXPECT_NE(rows[0].data3->name(), rows[1].data3->name()) << "the unreadable record has the default icon";
  // Ann's gender 2 gives the female icon, while Bob's unreadable metadata falls back to the icon
  // for all.
  EXPECT_EQ(rows[0].iconName, "female");
  EXPECT_EQ(rows[1].iconName, "all");
  EXPECT_EQ(rows[0].score, "9");
  // The own row is the player's record of the list, with the player's name.
  EXPECT_EQ(Own().rank, "3");
  EXPECT_EQ(Own().data1, "Me");
  EXPECT_EQ(panel->leaderboardRecordTitleText->text(), "Name");
  EXPECT_EQ(panel->leaderboardUnitText->text(), "Level");
  EXPECT_EQ(panel->leaderboardDurationText->text(), "") << "a ranking shows no period";
}

TEST_F(LeaderboardPanelTest, TheTournamentKindOpensOnlyWhileATournamentIsListedAndClubRowsDropTheirTag) {
  Prototypes() = std::vector<LeaderboardMasterData>{Board("rank_level", "personal", "Level")};
  // The parameter asks for the tournament kind. It is wrapped as a std::string on purpose, since
  // std::any would store a bare literal as const char*, a different type to any_cast.
  Open({std::any(std::string("True"))});
  EXPECT_TRUE(LeaderboardPanel::IsLeaderboardType()) << "no tournament: the leaderboards";
  // The button's parent is switched off, not just the button, so the check has to look one level
  // up.
  EXPECT_FALSE(panel->swapButton->transform()->parent()->gameObject()->activeSelf());
  // Open overwrites root, so the first panel is destroyed here; TearDown would reach the second
  // one only.
  lv::engine::Object::DestroyImmediate(root);
  root = nullptr;

  // The tag stands at the start and again in the middle, and both must go: Club:Lotus Club:Garden
  // is shown as Lotus Garden.
  const auto group = lv::test::WorldClub(server, session.UserId, "Club:Lotus Club:Garden");
  server.CreateLeaderboard("tour0001");
  // A club's record is owned by the group's id instead of a user's. The creator's name from the
  // metadata fills the second column.
  server.AdminWriteLeaderboardRecord("tour0001", group.Id, 42, 0, R"({"avartar":"","creatorName":"Ann"})");
  Prototypes() = std::vector<LeaderboardMasterData>{Board("rank_level", "personal", "Level"),
                                                    Board("tour0001", "club", "Point")};
  Open({std::any(std::string("True"))});
  EXPECT_FALSE(LeaderboardPanel::IsLeaderboardType());
  EXPECT_TRUE(panel->swapButton->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(panel->isClubBoard);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1:Lotus Garden/Ann"}));
  EXPECT_EQ(panel->ShownRows()[0].iconName, "ecs00058__") << "a club without emblem";
  // The player has no club: the own row is the not-ranked club row.
  EXPECT_EQ(Own().data1, "-");
  EXPECT_EQ(Own().rank, "Not ranked");
  EXPECT_EQ(Own().score, "-");
  EXPECT_EQ(panel->leaderboardRecordTitleText->text(), "Club");

  // The swap goes to the leaderboards and back to the remembered tournament.
  panel->swapButton->Click();
  // Rows alone could still be the tournament's, so the wait also requires the club flag to have
  // changed.
  ASSERT_TRUE(TickUntilReal([this] { return !panel->ShownRows().empty() && !panel->isClubBoard; }));
  EXPECT_TRUE(LeaderboardPanel::IsLeaderboardType());
  panel->swapButton->Click();
  // The swap has to find tour0001 again through the board remembered for the tournament kind, and
  // then show its club rows.
  ASSERT_TRUE(TickUntilReal([this] { return !panel->ShownRows().empty() && panel->isClubBoard; }));
}

TEST_F(LeaderboardPanelTest, ValuesFollowTheBoardsUnit) {
  struct Case {
    std::int64_t score;
    const char* unit;
    std::string expected;
  };
  // Moon and Duration take their expected text from the game's own formatters, so those cases
  // check which formatter a unit selects, not its output. An unknown unit falls back to the plain
  // number.
  const std::vector<Case> cases = {
      {1234567, "Score", "1,234,567"},
      {1234567, "Level", "1,234,567"},
      {12345678, "Moon", LongExtension::ToCurrencyFormat(12345678)},
      {5000, "Mint", "5,000"},
      {3600, "Duration", TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(3600), true)},
      {7, "NoSuchUnit", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(LeaderboardPanel::GetValueText(c.score, c.unit), c.expected);
  }
  // The Moon case above compares one formatter with itself. This line adds that the result really
  // differs from plain grouping by thousands.
  EXPECT_NE(LeaderboardPanel::GetValueText(12345678, "Moon"), "12,345,678") << "the millions form";
}

TEST_F(LeaderboardPanelTest, TheFirstFiveRanksWearTheirMedalAndOthersTheirNumber) {
  // The loop runs one past the medals to catch the boundary: rank 2 has text_box_rank02 with an
  // icon and no border, rank 6 has frame_03 with a border and no icon.
  for (int rank = 1; rank <= 6; ++rank) {
    // The decoration is looked up by the rank as text, the form in which a row carries it.
    const LeaderboardItem::Decoration& decoration = LeaderboardItem::DecorationOf(std::to_string(rank));
    SCOPED_TRACE(rank);
    EXPECT_EQ(decoration.showBorder, rank == 6);
    EXPECT_EQ(decoration.iconPath.empty(), rank == 6);
    EXPECT_EQ(decoration.bgPath, rank == 6 ? "frame_03" : "text_box_rank0" + std::to_string(rank));
  }
  lv::engine::GameObject* template_ = LeaderboardPanel::BuildTemplate();
  // The own row is an ordinary LeaderboardItem, so it can stand in for a list row without opening
  // the panel or reading a board.
  LeaderboardItem* row = template_->GetComponent<LeaderboardPanel>()->ownerLeaderboardRecord.Get();
  LeaderboardItemData data;
  data.rank = "2";
  row->SetData(data);
  EXPECT_FALSE(row->rankText->gameObject()->activeSelf()) << "a medal rank shows no number";
  EXPECT_TRUE(row->rankIcon->gameObject()->activeSelf());
  data.rank = "6";
  // The same row is filled again. SetData must set both the number and the medal each time, or the
  // medal of rank 2 would stay visible on rank 6.
  row->SetData(data);
  EXPECT_TRUE(row->rankText->gameObject()->activeSelf());
  EXPECT_FALSE(row->rankIcon->gameObject()->activeSelf());
  EXPECT_TRUE(row->border->activeSelf());
  lv::engine::Object::DestroyImmediate(template_);
}

TEST_F(LeaderboardPanelTest, TheOwnRowsNotRankedFitsItsCellBesideThePicture) {
  lv::engine::GameObject* template_ = LeaderboardPanel::BuildTemplate();
  LeaderboardItem* row = template_->GetComponent<LeaderboardPanel>()->ownerLeaderboardRecord.Get();
  LeaderboardItemData data;
  data.rank = "Not ranked";
  row->SetData(data);
  auto* rank = row->rankText->gameObject()->GetComponent<lv::engine::RectTransform>();
  auto* picture = row->dataIcon3->gameObject()->GetComponent<lv::engine::RectTransform>();
  auto* name = row->label1->gameObject()->GetComponent<lv::engine::RectTransform>();
  // Compares the width the text wants with the width of its cell; a wider text would have to wrap
  // or overflow.
  EXPECT_LE(row->rankText->preferredWidth(), rank->sizeDelta().x) << "the rank reads on one line";
  // Position plus width is a cell's right edge, and it must not pass the left edge of the next
  // cell. The order checked is rank, picture, name.
  EXPECT_LE(rank->anchoredPosition().x + rank->sizeDelta().x, picture->anchoredPosition().x);
  EXPECT_LE(picture->anchoredPosition().x + picture->sizeDelta().x, name->anchoredPosition().x);
  lv::engine::Object::DestroyImmediate(template_);
}

TEST_F(LeaderboardPanelTest, OnlyPersonRowsOpenAProfile) {
  // The context holds the player under three identities: user, couple and club. Neither record
  // belongs to the user id, so a match must come from the id that suits the board.
  LeaderboardPanel::OwnerContext owner;
  owner.userId = "me";
  owner.displayName = "Me";
  owner.married = true;
  owner.coupleId = "couple-1";
  owner.coupleName = "Me and You";
  owner.clubId = "club-1";
  owner.clubName = "Lotus";
  owner.clubCreatorName = "Ann";
  std::vector<lv::services::gameserver::LeaderboardRecord> records(2);
  records[0].OwnerId = "couple-1";
  records[0].Username = "Couple:Me and You";
  records[0].Rank = 1;
  records[0].Metadata = "{}";
  records[1].OwnerId = "club-1";
  records[1].Username = "Club:Lotus";
  records[1].Rank = 2;
  records[1].Metadata = "{}";
  int opened = 0;
  LeaderboardItem::ProfileCallback onProfile = [&opened](const std::string&, const std::string&) { ++opened; };

  // BuildRows reports here the index of the player's own row, which lets the caller build the
  // separate own row from it.
  std::optional<std::size_t> mine;
  const NakamaLeaderboard couple{"rank0037", "Couples", "", "Fame", 1};
  // Both records are passed, but on the couple board the owner is compared with coupleId, so index
  // 0 is the match and the club's record is not.
  auto rows = LeaderboardPanel::BuildRows(records, couple, owner, mine, onProfile);
  ASSERT_TRUE(mine);
  EXPECT_EQ(*mine, 0u) << "the couple's record is the player's";
  EXPECT_EQ(LeaderboardPanel::OwnerRow(&rows[0], couple, owner, false).data1, "Me and You");

  const NakamaLeaderboard clubs{"rank0021", "Clubs", "", "Level", 2};
  // The same variable is passed again while it still holds 0, so this call has to overwrite it.
  // The club board compares with clubId and gives 1.
  rows = LeaderboardPanel::BuildRows(records, clubs, owner, mine, onProfile);
  ASSERT_TRUE(mine);
  EXPECT_EQ(*mine, 1u) << "the club's record is the player's";
  EXPECT_EQ(rows[1].data1, "Lotus");
  // The record's metadata is an empty object, so the creator's name Ann can only come from the
  // owner context.
  const LeaderboardItemData own = LeaderboardPanel::OwnerRow(&rows[1], clubs, owner, false);
  EXPECT_EQ(own.data1, "Lotus");
  EXPECT_EQ(own.data2, "Ann");

  // A row's button hands its owner to the callback; a row without one has no listener.
  lv::engine::GameObject* made = LeaderboardPanel::BuildTemplate();
  LeaderboardItem* row = made->GetComponent<LeaderboardPanel>()->ownerLeaderboardRecord.Get();
  std::string tapped;
  LeaderboardItemData person;
  person.ownerId = "u1";
  person.ownerName = "Ann";
  // The callback captures tapped by reference, so the row that holds it must not be clicked after
  // this test's scope ends.
  person.onProfileClicked = [&tapped](const std::string& id, const std::string& name) { tapped = id + "/" + name; };
  row->SetData(person);
  EXPECT_TRUE(row->profileButton->Click());
  EXPECT_EQ(tapped, "u1/Ann");
  tapped.clear();
  // Empty data must also remove the listener set for Ann. If it stayed, the next click would write
  // u1/Ann into the cleared text again.
  row->SetData(LeaderboardItemData{});
  row->profileButton->Click();
  EXPECT_EQ(tapped, "");
  lv::engine::Object::DestroyImmediate(made);
}

}  // namespace
}  // namespace Lumaville::test
