// The club's notifications against the embedded world, the other members as accounts of the world:
// a join request reaches the head as -5 and lights its clubRequest badge after the member reload;
// an approval reaches the applicant as -4, refreshes its club and writes the accepted line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <boost/json.hpp>

#include "mail/mail_town.hpp"
#include "social/club/club_badges.hpp"
#include "world/match/match_fixture.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "mail/server_notification_receiver.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_notifications.hpp"
#include "support/game/player_services.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// Runs the club's join flows end to end, with a real client stack on one side and an in-process
// server on the other. The local player acts through ClubManager, and the other members act by
// calling the server's procedures directly under their own sessions. The server's notices come
// back over the socket to ServerNotificationReceiver, which hands them to the ClubNotifications
// handlers registered in MailTown, and these change the club data, the badge or the accepted line.
// Much of that state sits in process-wide singletons, so each test starts from reset ones and puts
// them back afterwards. Notices arrive asynchronously, so tests wait with Until before they check.
class ClubNotificationWorldTest : public lv::test::MatchFixture {
 protected:
  // Seeding in the constructor puts the master data on the server before SetUp runs, and so before
  // LoadAllGameData asks for it.
  ClubNotificationWorldTest() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  // The order matters: storage hooks come before the game data load, the handlers are registered
  // before the receiver starts, and the socket connects last, so no notice can arrive while its
  // handler is still missing.
  void SetUp() override {
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    lv::test::InstallPlayerServices();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    ClubManager::ResetForTests();
    NotiPoint::ResetForTests();
    NotiPointController::ResetForTests();
    NotiPointController::Install();
    ClubBadges::HandTo(MailTown::Own());  // as the client hands them
    MailTown::Own().notifications.Set(NotificationCode::AcceptGroup, &ClubNotifications::HandleAccept);
    MailTown::Own().notifications.Set(NotificationCode::JoinGroupRequest, &ClubNotifications::HandleJoinRequest);
    ServerNotificationReceiver::ResetForTests();
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    // The record is written on the server first, so that the forced refresh below brings the level
    // and wallet into the client.
    MakeClubPlayer(session.UserId);
    ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
    ServerNotificationReceiver::Initialize();
    ConnectSocket();
  }
  void TearDown() override {
    // MailTown::Own() outlives the fixture. Passing nullptr takes the badge makers back, and the
    // fresh NotificationKinds drops the handlers, so the next test does not inherit them.
    MailTown::Own().Set(NotiCategory::clubRequest, nullptr);
    MailTown::Own().Set(NotiCategory::clubCheckIn, nullptr);
    MailTown::Own().notifications = NotificationKinds();
    ServerNotificationReceiver::ResetForTests();
    NotiPointController::ResetForTests();
    NotiPoint::ResetForTests();
    ClubManager::ResetForTests();
    GameDatabase::ResetForTests();
    lv::test::ResetPlayerServices();
    MatchFixture::TearDown();
  }
  // Changes the server's record directly. The info is read, altered and written back so that its
  // other fields survive, while the wallet goes through its own write.
  void MakeClubPlayer(const std::string& userId) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(userId);
    info["baseLevel"] = json::object{{"level", 20}, {"exp", 0}};
    records.Write(userId, info);
    records.WriteWallet(userId, json::object{{"currency01", 100000}, {"currency02", 5000}});
  }
  OtherPlayer& Member(const std::string& name) {
    OtherPlayer& player = AddOtherPlayer(name);
    MakeClubPlayer(player.session.UserId);
    return player;
  }
  // Acts for an account without touching the local client's state: the call goes straight to the
  // server. The reply is an envelope whose "ok" says whether the procedure accepted the request,
  // and a reply without that field throws and fails the test.
  bool Ask(const gs::Session& caller, const std::string& procedure, const json::object& payload) {
    const json::object envelope = json::parse(server.CallRpc(caller, procedure, json::serialize(payload)).Payload).as_object();
    return envelope.at("ok").as_bool();
  }
  // Takes the local player's path through the client. The result is read only once Drive reports
  // success.
  bool Run(lv::engine::Task<bool> task) {
    if (!Drive(task)) return false;
    return task.GetResult();
  }
  ClubData<ClubInfo>& club() { return ClubManager::Instance().PlayerClub(); }
};

TEST_F(ClubNotificationWorldTest, AJoinRequestLightsTheHeadsBadgeAfterTheMemberReload) {
  ASSERT_TRUE(Run(ClubManager::RequestCreateClub("Lotus")));
  // Stores "off" for the category. A stored status hides the evaluator, so the badge can light
  // below only when another status is stored, which is what the request's notice has to bring
  // about.
  NotiPointController::Instance().SetStatusByCategory(NotiCategory::clubRequest, false, true);
  ASSERT_FALSE(NotiPointController::Instance().HasNotificationNow(NotiCategory::clubRequest));
  OtherPlayer& anna = Member("anna");
  ASSERT_TRUE(Ask(anna.session, "club_request", {{"groupId", club().Id}}));
  ASSERT_TRUE(Until([] { return NotiPointController::Instance().HasNotificationNow(NotiCategory::clubRequest); }));
  // Checked without a further wait: by the time the badge is on, the reloaded member list must
  // already show the request.
  EXPECT_TRUE(club().IsHasRequest()) << "the member list was reloaded first";
}

// On a slow client the join request's notice can come while the creation is still being taken in,
// before the client has read the new club: the member reload reads the club first and asks the
// world for no members of a club it does not know.
TEST_F(ClubNotificationWorldTest, AJoinRequestBeforeTheNewClubIsReadReadsTheClubFirst) {
  // Creates the club for the local player on the server alone, so the client is left not knowing
  // it, unlike RequestCreateClub in the test above.
  ASSERT_TRUE(Ask(session, "club_create", {{"name", "Reed"}, {"description", ""}}));
  ASSERT_FALSE(club().HasClub()) << "the client has not read its new club yet";
  std::string reed;
  // The id has to come from the server's own group list, since the client has none yet.
  for (const gs::UserGroup& entry : server.AdminListUserGroups(session.UserId).UserGroups) reed = entry.Group.Id;
  OtherPlayer& anna = Member("anna");
  ASSERT_TRUE(Ask(anna.session, "club_request", {{"groupId", reed}}));
  ASSERT_TRUE(Until([] { return NotiPointController::Instance().HasNotificationNow(NotiCategory::clubRequest); }));
  EXPECT_EQ(club().Id, reed);
  EXPECT_TRUE(club().IsHasRequest());
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "no error popup";
  for (const auto& entry : server.RequestLog()) EXPECT_FALSE(entry.failed) << entry.operation << " " << entry.payload;
}

TEST_F(ClubNotificationWorldTest, AnApprovalRefreshesTheApplicantsClubAndWritesTheLine) {
  // Both languages get the same text, so the expected line does not depend on which one is
  // current.
  for (auto language : {lv::engine::SystemLanguage::Thai, lv::engine::SystemLanguage::English}) {
    LocalizationSystem::SetTable(language, {{"club_acceptgroup", "Joined {0}"}});
  }
  OtherPlayer& head = Member("head");
  ASSERT_TRUE(Ask(head.session, "club_create", {{"name", "Fern"}, {"description", ""}}));
  std::string fern;
  for (const gs::UserGroup& entry : server.AdminListUserGroups(head.session.UserId).UserGroups) fern = entry.Group.Id;
  ASSERT_TRUE(Run(ClubManager::RequestJoinClub(fern)));
  std::string line;
  // Set before the approval is sent, so the line cannot be written while nobody listens.
  ServerNotificationReceiver::Instance().SetOnReceiveClubAccept([&line](std::string text) { line = std::move(text); });
  ASSERT_TRUE(Ask(head.session, "club_approve", {{"groupId", fern}, {"approveIds", json::array{session.UserId}}}));
  // Waits for the line alone. The club checks that follow have no wait of their own, so the
  // refresh must be finished before the line is written.
  ASSERT_TRUE(Until([&line] { return !line.empty(); }));
  EXPECT_EQ(line, "Joined Club:Fern") << "the whole group name, prefix included";
  EXPECT_TRUE(club().HasClub());
  EXPECT_EQ(club().Id, fern);
  ASSERT_TRUE(PlayerData::ClubInfo());
  EXPECT_EQ(PlayerData::ClubInfo()->ClubUid, fern);
  LocalizationSystem::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
