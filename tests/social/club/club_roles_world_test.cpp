// The player's club and role and the visited club's warehouse as the embedded world answers them,
// for the sample club's leader and plain member, a player in no club and a player whose join
// request is pending.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/match/match_fixture.hpp"
#include "net/network_player_server.hpp"
#include "player/player_server.hpp"
#include "player/player_social.hpp"
#include "player/social_services.hpp"
#include "social/community/community_parts.hpp"
#include "data/game_database.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/club_records.hpp"
#include "player/inventory.hpp"
#include "player/player_records.hpp"
#include "server/masterdata_world.hpp"
#include "server/procedures/features.hpp"
#include "social/club/club_manager.hpp"
#include "support/game/player_services.hpp"
#include "support/game/world_groups.hpp"
#include "social/club/sample_club.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

class ClubRolesWorldTest : public lv::test::MatchFixture {
 protected:
  ClubRolesWorldTest() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  void SetUp() override {
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    lv::test::InstallPlayerServices();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    Server::SeedSamplePair(*world);
    clubId = lv::test::SampleClubId(server);
    ASSERT_FALSE(clubId.empty());
    ClubManager::ResetForTests();
  }
  void TearDown() override {
    ClubManager::ResetForTests();
    ClubInventory::SetLocalClubCapacityBonus(0);
    AreaData::ResetForTests();
    GameDatabase::ResetForTests();
    lv::test::ResetPlayerServices();
    MatchFixture::TearDown();
  }
  bool Refresh() {
    lv::engine::Task<void> refresh = ClubManager::RefreshMyClub();
    if (!Drive(refresh)) return false;
    refresh.GetResult();
    return true;
  }

  void WriteClubRecord(const std::string& value) {
    gs::StorageObjectWrite write;
    write.Collection = "ClubMetadata";
    write.Key = clubId + ":ClubInfo";
    write.Value = value;
    write.PermissionRead = gs::kStoragePublicRead;
    write.PermissionWrite = gs::kStorageNoWrite;
    server.AdminWriteStorage("", {write});
  }

  std::string clubId;
  ClubManager& clubs = ClubManager::Instance();
};

TEST_F(ClubRolesWorldTest, TheRoleIsTheOneTheWorldListsAndDecidesWhoMayArrangeTheClubRoom) {
  struct Case {
    const char* account;
    ClubMemberState role;
    bool mayEdit;
  };
  const Case cases[] = {
      {lv::test::kSampleClubLeader, ClubMemberState::Superadmin, true},
      {lv::test::kSampleClubMember, ClubMemberState::Member, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    lv::test::SignInAsSample(server, c.account);
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(clubs.MyClubId(), clubId);
    EXPECT_EQ(clubs.MyMemberState(), c.role);
    EXPECT_EQ(clubs.GetMemberStateByClubId(clubId), c.role);
    clubs.SetVisitingClub(clubId, nullptr);
    EXPECT_EQ(clubs.CheckPermission(ClubActivityAction::roomEdit), c.mayEdit);
  }
}

TEST_F(ClubRolesWorldTest, NoClubAndAPendingRequestGiveNoOwnClub) {
  // The local player asked to join a closed club: a join request is no membership.
  OtherPlayer& head = AddOtherPlayer("head");
  const gs::Group reef = lv::test::WorldClub(server, head.session.UserId, "Club:Quiet Reef", {}, false);
  clubs.SetMyClub("stale", ClubMemberState::Admin);
  ASSERT_TRUE(Refresh());
  EXPECT_EQ(clubs.MyClubId(), "") << "a player in no club";
  gs::JoinGroupAs(server, session.UserId, reef.Id);
  ASSERT_TRUE(Refresh());
  EXPECT_EQ(clubs.MyClubId(), "") << "a pending request";
  EXPECT_EQ(clubs.MyMemberState(), ClubMemberState::None);
  EXPECT_FALSE(clubs.CheckPermission(ClubActivityAction::roomEdit, reef.Id));
}

TEST_F(ClubRolesWorldTest, TheWarehouseIsReadAfreshAndTakesBackWhatItHoldsOrHasRoomFor) {
  lv::test::SignInAsSample(server, lv::test::kSampleClubMember);
  AreaData::LastVisitedClubId = clubId;
  const std::vector<std::shared_ptr<ItemInstance>> items = Await(ClubManager::GetCurrentClubInventoryItems());
  std::map<std::string, std::int32_t> amounts;
  for (const auto& item : items) amounts[item->ItemId] = item->amount;
  const std::map<std::string, std::int32_t> seeded{{"fit00001__", 2}, {"fid00001__", 3}, {"fip00001__", 2}};
  EXPECT_EQ(amounts, seeded);
  std::shared_ptr<const RawItemData> raw;
  EXPECT_TRUE(clubs.Warehouse().CanAddItem("fit00001__", raw)) << "an item it holds";
  EXPECT_FALSE(clubs.Warehouse().CanAddItem("fit09999__", raw)) << "an unknown item";

  // A warehouse read again follows the club's full record: an item taken out is gone, and what
  // the group's summary says does not count.
  WriteClubRecord(R"({"name":"Lotus Garden","items":{"fid00001__":{"amount":1}}})");
  server.AdminSetGroupMetadata(clubId, R"({"items":{"fit00001__":{"amount":9}}})");
  const std::vector<std::shared_ptr<ItemInstance>> again = Await(ClubManager::GetCurrentClubInventoryItems());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again.front()->ItemId, "fid00001__");
  EXPECT_EQ(again.front()->amount, 1);

  // A club the player's groups do not list has an empty warehouse.
  AreaData::LastVisitedClubId = "no-such-club";
  EXPECT_TRUE(Await(ClubManager::GetCurrentClubInventoryItems()).empty());
}

// The counter toward a gacha's guaranteed reward: the club record's own when it has one (read
// afresh, not the held record), else the gacha's first guaranteed reward at 0; nothing without a
// club or for a gacha that is not known.
TEST_F(ClubRolesWorldTest, TheGachaCounterComesFromTheClubsRecordOrTheGachasFirstGuaranteedReward) {
  lv::test::SignInAsSample(server, lv::test::kSampleClubMember);
  ASSERT_TRUE(Refresh());
  struct Case {
    const char* gachaId;
    const char* target;
    std::int32_t counter;
  };
  const Case before[] = {{"gacha_costume01", "csh10002__", 0}, {"gacha_lucky01", "cwg00001__", 0}, {"no_such_gacha", "", 0}};
  for (const Case& c : before) {
    const GachaMachineCount count = Await(ClubManager::GetOwnClubGachaCount(c.gachaId));
    EXPECT_EQ(count.target, c.target) << c.gachaId;
    EXPECT_EQ(count.counter, c.counter) << c.gachaId;
  }
  WriteClubRecord(R"({"name":"Lotus Garden","activities":{"gachaMachine":{"gacha_costume01":{"target":"csh10002__","counter":7}}}})");
  const GachaMachineCount counted = Await(ClubManager::GetOwnClubGachaCount("gacha_costume01"));
  EXPECT_EQ(counted.target, "csh10002__");
  EXPECT_EQ(counted.counter, 7);
  const GachaMachineCount other = Await(ClubManager::GetOwnClubGachaCount("gacha_lucky01"));
  EXPECT_EQ(other.target, "cwg00001__");
  EXPECT_EQ(other.counter, 0);

  clubs.SetMyClub("", ClubMemberState::None);
  const GachaMachineCount none = Await(ClubManager::GetOwnClubGachaCount("gacha_costume01"));
  EXPECT_TRUE(none.target.empty());
  EXPECT_EQ(none.counter, 0);
}

}  // namespace
}  // namespace Lumaville
