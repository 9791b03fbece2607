// Opening a profile by the block rules against the embedded world: the own profile asks nothing,
// a developer sees every profile, a developer's profile is closed to players without a check, a
// block or a failed check shows "cannot_view_profile", and another player's account is the
// server's, whatever the caller knew.
#include "social/profile/user_profile_navigator.hpp"

#include <gtest/gtest.h>

#include "profile_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::profile_test {
namespace {

class ProfileOpening : public ProfileFixture {
 protected:
  bool Open(const std::string& userId, const std::string& name = "known as", Metadata metadata = Metadata()) {
    NavigatorState::HideAlertPopup();
    return AwaitDecliningRetries(UserProfileNavigator::ShowUserProfile(userId, name, metadata, nullptr, false));
  }
};

TEST_F(ProfileOpening, TheOwnProfileOpensWithoutAnyRequest) {
  const std::size_t accounts = Calls("get_account"), checks = Calls("is_ban_by");
  EXPECT_TRUE(Open(session.UserId, "road", PlayerData::Metadata));
  EXPECT_EQ(Calls("get_account"), accounts);
  EXPECT_EQ(Calls("is_ban_by"), checks);
  EXPECT_EQ(AlertMessage(), "");
}

TEST_F(ProfileOpening, AnotherPlayersProfileOpensUnlessTheyBlockedThePlayerOrTheCheckFails) {
  const gs::Session anna = Other("anna");
  EXPECT_TRUE(Open(anna.UserId));
  EXPECT_EQ(Calls("get_account"), 1u);
  EXPECT_EQ(Calls("is_ban_by"), 1u);
  EXPECT_EQ(AlertMessage(), "");

  server.BlockFriends(anna, {session.UserId}, {});
  EXPECT_FALSE(Open(anna.UserId));
  EXPECT_EQ(AlertMessage(), "[cannot_view_profile]");

  server.DeleteFriends(anna, {session.UserId}, {});
  gs::Fault fault;
  fault.times = -1;
  server.InjectFault(gs::RpcOperation("is_ban_by"), fault);
  EXPECT_FALSE(Open(anna.UserId)) << "a failed check counts as blocked";
  // The road's failure message holds the one alert; the profile's own message waits behind it or
  // is dropped, as any second alert is.
  EXPECT_FALSE(DismissAlerts().empty());
  server.ClearFaults();
  EXPECT_TRUE(Open(anna.UserId));
}

TEST_F(ProfileOpening, DevelopersSeeEveryProfileAndTheirOwnIsClosedToPlayers) {
  const gs::Session gm = Other("gm");
  SetMetadataMember(gm.UserId, "isGameMaster", true);
  const std::size_t checks = Calls("is_ban_by");
  EXPECT_FALSE(Open(gm.UserId));
  EXPECT_EQ(AlertMessage(), "[cannot_view_profile]");
  EXPECT_EQ(Calls("is_ban_by"), checks) << "no check for a developer's profile";

  const gs::Session anna = Other("anna");
  server.BlockFriends(anna, {session.UserId}, {});
  PlayerData::PlayerInfo.IsCustomerService = true;
  EXPECT_TRUE(Open(anna.UserId)) << "a developer is never blocked";
  EXPECT_TRUE(Open(gm.UserId));
  EXPECT_EQ(Calls("is_ban_by"), checks);
}

TEST_F(ProfileOpening, TheShownAccountIsTheServersAndAnUnknownPlayerEndsTheOpeningWithALogLine) {
  const gs::Session anna = Other("anna");
  Metadata stale;
  stale.Career = "stale";
  auto checked = Await(UserProfileNavigator::GetIsProfileBlockedAndMetadata(anna.UserId, "Someone else", stale));
  EXPECT_FALSE(checked.first);
  ASSERT_TRUE(checked.second);
  EXPECT_EQ(checked.second->User.Username, server.AdminGetAccount(anna.UserId)->User.Username);
  EXPECT_NE(checked.second->User.Metadata.Career, "stale");
  EXPECT_TRUE(checked.second->Wallet) << "initialised";

  lv::test::LogCapture logs;
  UserProfileNavigator::ShowUserProfilePopup("no-such-player", "ghost", Metadata(), nullptr, false);
  ASSERT_TRUE(TickUntilReal([&logs] { return logs.Contains("The profile did not open"); }));
  while (NavigatorState::CancelPopup()) Tick();
}

}  // namespace
}  // namespace Lumaville::profile_test
