// The divorce notification against the embedded world: the player's record, changed by the world,
// is read again, so the local player is no longer married; the queue then goes on with the
// notification behind it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "world/match/match_fixture.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "mail/mail_town.hpp"
#include "mail/noti_point_controller.hpp"
#include "mail/server_notification_receiver.hpp"
#include "minigame/selfie_area.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "support/game/player_services.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;

class DivorceNotificationWorldTest : public lv::test::MatchFixture {
 protected:
  DivorceNotificationWorldTest() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  void SetUp() override {
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    lv::test::InstallPlayerServices();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    NotiPoint::ResetForTests();
    NotiPointController::ResetForTests();
    NotiPointController::Install();
    ServerNotificationReceiver::ResetForTests();
    SelfieArea::ResetForTests();
    // The marriage's and the minigames' handlers, as the composition root hands them to the mail.
    MailTown::Own().notifications.Set(NotificationCode::Divorce, &CouplePrivilegeManager::HandleDivorceNotification);
    MailTown::Own().notifications.Set(NotificationCode::SelfiePointUpdate, &SelfieArea::HandleNotification);
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
  }
  void TearDown() override {
    MailTown::Own().notifications = NotificationKinds();
    ServerNotificationReceiver::ResetForTests();
    SelfieArea::ResetForTests();
    NotiPointController::ResetForTests();
    NotiPoint::ResetForTests();
    GameDatabase::ResetForTests();
    lv::test::ResetPlayerServices();
    MatchFixture::TearDown();
  }
  void SetMarriage(int state, const std::string& partner) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    info["marry"] = json::object{{"State", state}, {"marryUid", partner.empty() ? "" : "couple-" + partner},
                                 {"partnerUid", partner}};
    records.Write(session.UserId, info);
  }
};

TEST_F(DivorceNotificationWorldTest, ADivorceReadsThePlayersRecordAgain) {
  SetMarriage(2, "partner-1");
  ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
  ASSERT_TRUE(PlayerData::Marry.IsMarried());
  // The world ends the marriage and tells the player.
  SetMarriage(0, "");
  ServerNotificationReceiver& receiver = ServerNotificationReceiver::Instance();
  receiver.Enqueue(1011, "", "{}");
  receiver.Enqueue(1004, "", R"({"furnituresUid":["spot-1"]})");
  ASSERT_TRUE(Until([] { return !SelfieArea::ActiveSelfieFurnitureIds().empty(); }));
  EXPECT_FALSE(PlayerData::Marry.IsMarried());
  EXPECT_TRUE(PlayerData::Marry.Info().PartnerUid.empty());
}

}  // namespace
}  // namespace Lumaville
