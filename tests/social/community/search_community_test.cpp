// The community's player searches against the embedded world: the personality list (at most ten
// rows of dressed players, in the world's order, kept while the personality stays, asked again
// after a failure) and the name search (oneself, nobody, a player, the same player again, an
// account read that fails).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "community_fixture.hpp"
#include "net/realtime/network_service.hpp"
#include "social/community/search_community.hpp"
#include "ui_state/navigator_state.hpp"

namespace lv::test {
namespace {

using Lumaville::NavigatorState;
using Lumaville::CommunityUI::NameSearchCommunity;
using Lumaville::CommunityUI::PSNSearchCommunity;
using Lumaville::CommunityUI::SearchRows;

// The kept search result and NavigatorState's popup are static and outlive a test, so the fixture
// resets the first on both sides of each test and only counts popups relative to a starting point.
class SearchCommunityTest : public CommunityFixture {
 protected:
  // Rows kept by an earlier test would be served here without a request and spoil the request
  // counts, so the shared result is dropped before the world is filled.
  SearchCommunityTest() {
    PSNSearchCommunity::ResetForTests();
    UseTexts({{"community_search_myself", "That is you, {0}"}, {"community_search_not_found", "Nobody is {0}"}});
  }
  void TearDown() override {
    PSNSearchCommunity::ResetForTests();
    CommunityFixture::TearDown();
  }
  // A player of the world with a look (or none) and a realistic score.
  Session Dressed(const std::string& name, bool costumes, std::int64_t realistic) {
    // The record is read, changed and written back, so whatever NewPlayer put there besides these
    // two fields survives. With costumes false the avatar is still written, but with an empty
    // costumes object.
    const Session other = NewPlayer(name);
    Lumaville::Server::PlayerRecords records(server);
    boost::json::object info = records.Read(other.UserId);
    info["avatar"] = boost::json::object{
        {"costumes", costumes ? boost::json::object{{"upper", "clo00001"}} : boost::json::object()}};
    info["equipmentPersonality"] = boost::json::object{{"realistic", realistic}};
    records.Write(other.UserId, info);
    return other;
  }
  std::vector<std::string> Names(const SearchRows& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row->displayName);
    return names;
  }
  // The rows the search hands over (none when it calls back with nothing).
  std::optional<SearchRows> Search(PSNSearchCommunity& search) {
    // The optional tells "never called back" (nullopt) from "called back with an empty list". The
    // callback holds a reference to this local, so the task has to be finished by Await before the
    // function returns.
    std::optional<SearchRows> given;
    Await(search.InitAsync([&given](const SearchRows& rows) { given = rows; }));
    return given;
  }
  int Requests() { return server.RequestCount(services::gameserver::RpcOperation("query_psn")); }
  // Gives at most one message: if several popups came up since the last call, only the latest is
  // returned. The count is compared rather than the text, so the same message shown twice is still
  // noticed. Hiding the popup leaves a clean state for the next step.
  std::vector<std::string> TakePopups() {
    std::vector<std::string> shown;
    if (NavigatorState::AlertPopup().ShowCount() > popupsSeen_) {
      shown.push_back(NavigatorState::AlertPopup().alertPopupData().message);
      popupsSeen_ = NavigatorState::AlertPopup().ShowCount();
    }
    NavigatorState::HideAlertPopup();
    return shown;
  }
  // Starts at the present count, not at 0, because popups shown by earlier tests are already in
  // it.
  std::uint64_t popupsSeen_ = NavigatorState::AlertPopup().ShowCount();
};

TEST_F(SearchCommunityTest, ThePersonalityListShowsTenDressedPlayersAndIsKeptWhileThePersonalityStays) {
  // p10 to p21 get realistic 0 to 11. The limit of ten cuts off p20 and p21, while "plain" is
  // missing for another reason: its 0 is as close as p10's, but it wears nothing.
  for (int i = 0; i < 12; ++i) Dressed("p" + std::to_string(10 + i), true, i);
  Dressed("plain", false, 0);
  PSNSearchCommunity search;
  const std::optional<SearchRows> rows = Search(search);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(Names(*rows), (std::vector<std::string>{"p10", "p11", "p12", "p13", "p14", "p15", "p16", "p17", "p18",
                                                    "p19"}))
      << "closest first, in the world's order";
  EXPECT_EQ((*rows)[0]->searchSource, Lumaville::SearchSource::PSN);
  EXPECT_EQ((*rows)[0]->communityCategoryData.communitySubtype, Sub::personality);
  EXPECT_EQ(Requests(), 1);

  // The same panel and a new one: no second request while the personality is the same.
  EXPECT_EQ(Names(*Search(search)), Names(*rows));
  // A separate object gets the same rows without a request, so the answer is kept per personality
  // and not per panel.
  PSNSearchCommunity another;
  EXPECT_EQ(Names(*Search(another)), Names(*rows));
  EXPECT_EQ(Requests(), 1);

  // A new personality (the world's record and the client's) asks again.
  Lumaville::Server::PlayerRecords records(server);
  boost::json::object mine = records.Read(session.UserId);
  mine["equipmentPersonality"] = boost::json::object{{"realistic", 30}};
  records.Write(session.UserId, mine);
  auto changed = std::make_shared<Lumaville::PersonalityData>();
  changed->realistic = 30;
  // The client's copy has to change along with the server's record: the client decides from its
  // own copy whether to ask again, and the world ranks the players.
  Lumaville::PlayerData::PlayerInfo.EquipmentPersonality = changed;
  PSNSearchCommunity third;
  const std::optional<SearchRows> again = Search(third);
  EXPECT_EQ(Requests(), 2);
  ASSERT_TRUE(again.has_value());
  // Seen from 30, p21 with 11 is nearest (19 away) and p10 with 0 is farthest, so the order turns
  // round and a player cut off before now leads.
  EXPECT_EQ(again->front()->displayName, "p21");
  Lumaville::PlayerData::PlayerInfo.EquipmentPersonality.reset();
}

TEST_F(SearchCommunityTest, AFailedPersonalitySearchIsAskedAgainNextTime) {
  Dressed("bob", true, 1);
  services::gameserver::Fault always;
  // The fault stays until ClearFaults, so no repeated attempt inside the request can get through.
  always.times = -1;
  server.InjectFault(services::gameserver::RpcOperation("query_psn"), always);
  PSNSearchCommunity search;
  EXPECT_FALSE(AwaitDecliningRetries(PSNSearchCommunity::RequestSearch()).has_value());
  server.ClearFaults();
  // Counted after the failure, because the failed search may have made more than one attempt; the
  // next search must add exactly one.
  const int failed = Requests();

  const std::optional<SearchRows> rows = Search(search);
  EXPECT_EQ(Requests(), failed + 1) << "the failure was not kept as the answer";
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(Names(*rows), std::vector<std::string>{"bob"});
}

TEST_F(SearchCommunityTest, AHitWithoutCostumesGivesNoRow) {
  // The hit starts with a null AvatarData and then gets one without costumes. Both must give
  // nullptr, so callers have to expect hits that yield no row.
  Lumaville::CommunityUI::UserSearchData hit;
  hit.userId = "someone";
  EXPECT_EQ(PSNSearchCommunity::TryCreateUserButtonData(hit), nullptr) << "no avatar";
  hit.user.metadata.AvatarData = std::make_shared<Lumaville::AvatarData>();
  EXPECT_EQ(PSNSearchCommunity::TryCreateUserButtonData(hit), nullptr) << "no costumes";
}

TEST_F(SearchCommunityTest, TheNameSearchFindsOnePlayerAndAlertsOtherwise) {
  const Session bob = NewPlayer("bob");
  SetRecord(bob.UserId, boost::json::object{{"gender", 1}}, 21);
  NameSearchCommunity search;
  services::gameserver::AccountUpdate update;
  update.DisplayName = "me";
  server.AdminUpdateAccount(session.UserId, update);
  // The rename happens on the server, so the client's account is refreshed before its own name can
  // be recognised in a search.
  ASSERT_TRUE(Await(Lumaville::NetworkService::UpdateLocalAccount()));

  const std::string me = Lumaville::NetworkService::GetMainPlayerDisplayName();
  Await(search.FindFriendAsync(me));
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"That is you, " + me});
  EXPECT_EQ(search.Row(), nullptr);

  Await(search.FindFriendAsync("bob"));
  ASSERT_NE(search.Row(), nullptr);
  EXPECT_EQ(search.CurrentShowFriendId(), bob.UserId);
  EXPECT_EQ(search.Row()->metadata.BaseLevel.Level, 21);
  EXPECT_FALSE(search.Row()->isClearOnDisable);
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_TRUE(TakePopups().empty());

  // The same player again is not read again.
  const int reads = server.RequestCount(services::gameserver::operation::GetUsers);
  // Passing the id already held in CurrentShowFriendId ends the call before any account read.
  Await(search.ShowSearchFriend(bob.UserId, "bob"));
  EXPECT_EQ(server.RequestCount(services::gameserver::operation::GetUsers), reads);

  Await(search.FindFriendAsync("nobody-by-this-name"));
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"Nobody is nobody-by-this-name"});
  EXPECT_EQ(search.Row(), nullptr) << "the earlier row is hidden";
  EXPECT_TRUE(search.CurrentShowFriendId().empty());
}

TEST_F(SearchCommunityTest, AFailedAccountReadLeavesNoRowAndTheSearchCanBeRepeated) {
  const Session bob = NewPlayer("bob");
  NameSearchCommunity search;
  services::gameserver::Fault always;
  always.times = -1;
  server.InjectFault(services::gameserver::operation::GetUsers, always);
  // Calling with the id skips the name lookup, so the injected fault hits the account read alone.
  AwaitDecliningRetries(search.ShowSearchFriend(bob.UserId, "bob"));
  server.ClearFaults();
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  // The id must not stay behind after a failure: if it did, the repeated call below would count as
  // the same player and show nothing.
  EXPECT_TRUE(search.CurrentShowFriendId().empty());
  EXPECT_EQ(search.Row(), nullptr);

  Await(search.ShowSearchFriend(bob.UserId, "bob"));
  ASSERT_NE(search.Row(), nullptr);
  EXPECT_EQ(search.Row()->displayName, "bob");
}

}  // namespace
}  // namespace lv::test
