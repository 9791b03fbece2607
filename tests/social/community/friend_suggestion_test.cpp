// The friend suggestion against the embedded world: the rows of the suggested players with their
// own data and friend state, hidden rows when there are fewer players, the screen closing itself
// with nobody to suggest, an add from a row, and the skip choice across the daily reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "community_fixture.hpp"
#include "core/time_utils.hpp"
#include "net/realtime/network_service.hpp"
#include "engine/game_object.hpp"
#include "player/local_save_manager.hpp"
#include "support/temp_data_dir.hpp"
#include "social/community/friend_suggestion.hpp"
#include "ui_state/navigator_state.hpp"

namespace lv::test {
namespace {

using Lumaville::FriendSuggestion;
using Lumaville::NavigatorState;

class FriendSuggestionTest : public CommunityFixture {
 protected:
  FriendSuggestionTest() {
    UseTexts({{"noti_send_friend", "Asked {0}"}});
    Lumaville::LocalSaveSettings settings;
    settings.iterations = 1000;
    settings.file = saves.Path() / "saves.db";
    Lumaville::LocalSaveManager::SetSettings(settings);
    Lumaville::LocalSaveManager::Instance().Initialize();
    Lumaville::LocalSaveManager::Instance().DeleteKey(FriendSuggestion::kSkipKey);
    FriendSuggestion::OnClosePanel() = [this] { ++closed; };
  }
  void TearDown() override {
    FriendSuggestion::OnClosePanel() = nullptr;
    Lumaville::LocalSaveManager::Instance().DeleteKey(FriendSuggestion::kSkipKey);
    Lumaville::LocalSaveManager::ResetSettings();
    CommunityFixture::TearDown();
  }
  void Suggest(const std::vector<std::string>& ids) {
    auto& activity = Lumaville::PlayerData::PlayerInfo.Activity;
    if (!activity) activity = std::make_shared<Lumaville::PlayerActivityInfo>();
    activity->SuggestFriends = std::make_shared<std::vector<std::string>>(ids);
  }
  FriendSuggestion& Screen() {
    if (!screen) screen = engine::GameObject::Create("FriendSuggestion")->AddComponent<FriendSuggestion>();
    return *screen;
  }
  std::vector<std::string> ShownIds() {
    std::vector<std::string> ids;
    for (const auto& row : Screen().Rows()) ids.push_back(row.IsShown() ? row.Data()->userId : "-");
    return ids;
  }

  TempDataDir saves;
  FriendSuggestion* screen = nullptr;
  int closed = 0;
};

TEST_F(FriendSuggestionTest, EachRowShowsItsOwnPlayerAndFewerPlayersHideTheRest) {
  const Session bob = NewPlayer("bob");
  const Session carol = NewPlayer("carol");
  SetRecord(bob.UserId, boost::json::object{{"gender", 1}}, 12);
  SetRecord(carol.UserId, boost::json::object{{"gender", 2}}, 34);
  server.AddFriends(carol, {session.UserId}, {});  // carol asked the player
  Await(Community().UpdateFriendsData());
  // An id the server does not know sits between them: no row takes another player's data.
  Suggest({bob.UserId, "00000000-0000-0000-0000-00000000beef", carol.UserId});
  Await(Screen().GetUsersData());

  EXPECT_EQ(ShownIds(), (std::vector<std::string>{bob.UserId, carol.UserId, "-"}));
  const auto& rows = Screen().Rows();
  EXPECT_EQ(rows[0].Data()->displayName, "bob");
  EXPECT_EQ(rows[0].Data()->metadata.BaseLevel.Level, 12);
  EXPECT_EQ(rows[1].Data()->displayName, "carol");
  EXPECT_EQ(rows[1].Data()->metadata.BaseLevel.Level, 34);
  EXPECT_EQ(rows[1].Data()->communityCategoryData.communitySubtype, Sub::request);
  EXPECT_TRUE(rows[0].IsAddFriendShown());
  EXPECT_TRUE(rows[1].IsAddFriendShown()) << "a received request is accepted from the row";
  EXPECT_EQ(closed, 0);
}

TEST_F(FriendSuggestionTest, MorePlayersThanRowsShowTheFirstOnes) {
  std::vector<std::string> ids;
  for (const char* name : {"p1", "p2", "p3", "p4"}) ids.push_back(NewPlayer(name).UserId);
  Suggest(ids);
  Await(Screen().GetUsersData());
  EXPECT_EQ(ShownIds(), (std::vector<std::string>(ids.begin(), ids.begin() + 3)));
}

TEST_F(FriendSuggestionTest, NobodyToSuggestClosesTheScreenAtOnce) {
  Suggest({});
  Await(Screen().GetUsersData());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Lumaville::LocalSaveManager::Instance().LoadString(FriendSuggestion::kSkipKey).has_value());
}

TEST_F(FriendSuggestionTest, AnAddTurnsTheRowPendingAndLeavesInputFree) {
  const Session bob = NewPlayer("bob");
  Suggest({bob.UserId});
  Await(Screen().GetUsersData());
  auto& row = Screen().Rows()[0];
  Await(row.RequestAddFriend());
  // The screen reads the friend list again behind the request; the overlay goes when it has.
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  ASSERT_TRUE(row.IsShown());
  EXPECT_EQ(row.Data()->communityCategoryData.communitySubtype, Sub::pending);
  EXPECT_FALSE(row.IsAddFriendShown());
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_EQ(server.ListFriends(session, services::gameserver::FriendState::InviteSent, 10, "").Friends.size(), 1u);

  // A failed request: no button either, and the overlay down.
  const Session carol = NewPlayer("carol");
  Suggest({carol.UserId});
  Await(Screen().GetUsersData());
  server.SetOffline(true);
  Await(Screen().Rows()[0].RequestAddFriend());
  server.SetOffline(false);
  EXPECT_FALSE(Screen().Rows()[0].IsAddFriendShown());
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());

  // A refresh whose friend read fails still takes the overlay down.
  Lumaville::CommunityUI::CommunityActionData action;
  action.IsUpdateFriendState = true;
  action.UserId = carol.UserId;
  server.SetOffline(true);
  Await(Screen().RefreshState(action));
  server.SetOffline(false);
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
}

TEST_F(FriendSuggestionTest, ASkipHoldsUntilTheNextDailyReset) {
  Await(Lumaville::NetworkService::SyncServerTime());  // the game day is the server's
  Suggest({});
  FriendSuggestion::SetSkipFlag(true);
  Screen().OnClose();
  ASSERT_TRUE(Lumaville::LocalSaveManager::Instance().LoadString(FriendSuggestion::kSkipKey).has_value());
  EXPECT_TRUE(FriendSuggestion::IsSkippedDisplay());

  // A skip saved before today's reset has run out, and the toggle starts off again.
  const std::string yesterday =
      Lumaville::TimeUtils::ResetTimeDaily().AddSeconds(-30).ToString(FriendSuggestion::kSkipTimeFormat);
  Lumaville::LocalSaveManager::Instance().Save(FriendSuggestion::kSkipKey, yesterday);
  EXPECT_FALSE(FriendSuggestion::IsSkippedDisplay());
  EXPECT_FALSE(FriendSuggestion::ShouldSkipNextTime());

  for (const char* unreadable : {"", "not a time"}) {
    Lumaville::LocalSaveManager::Instance().Save(FriendSuggestion::kSkipKey, unreadable);
    EXPECT_FALSE(FriendSuggestion::IsSkippedDisplay()) << unreadable;
  }
}

}  // namespace
}  // namespace lv::test
