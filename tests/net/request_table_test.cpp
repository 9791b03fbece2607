// The request table and the request enum: every row with its own settings, the default row of a
// remote procedure, the members without a row, the enum's numbers and names.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "net/nakama_service.hpp"
#include "net/network_api.hpp"

namespace {

using Lumaville::eNetworkApi;
using Lumaville::NakamaService;
using Row = NakamaService::ApiRequestConfig;

// What one row of the table must hold. The base delay, the listener and the jitter are not fields
// here, because ExpectRow demands the same of them for every row it checks.
struct ExpectedRow {
  eNetworkApi api;
  std::optional<std::string> rpcName;
  int autoRetries;
  bool manualRetry;
};

// Looks the member up as the client does and compares the returned record field by field. An
// ASSERT that fails returns from this helper only, so a row without a retry configuration ends its
// own checks while the caller's loop goes on to the next row.
void ExpectRow(const ExpectedRow& e) {
  // Adds the member's name to each failure below; without it a failure in a loop over many rows
  // would not tell which row is wrong.
  SCOPED_TRACE(std::string(lv::EnumName(e.api)));
  const Row row = NakamaService::GetApiConfig(e.api);
  EXPECT_EQ(row.api, e.api);
  // Both sides are optionals, so a missing name equals only a missing name. The empty string
  // expected for RpcSearchFriendByFB is a name that is present, not a missing one.
  EXPECT_EQ(row.rpcName, e.rpcName);
  EXPECT_EQ(row.hasManualRetry, e.manualRetry);
  // Must stop here on null, since the lines below dereference the configuration.
  ASSERT_NE(row.retry, nullptr);
  EXPECT_EQ(row.retry->baseDelayMs, 300);
  EXPECT_EQ(row.retry->maxRetries, e.autoRetries);
  EXPECT_TRUE(row.retry->listener);
  ASSERT_TRUE(row.retry->jitter);
  // The random share scales the whole delay: 1000 ms at 0.25 gives 250. A jitter that kept half of
  // the delay fixed would give 500 + 125 = 625 and fail.
  EXPECT_EQ(row.retry->jitter(1000, 0.25), 250);  // full jitter
}

// Every row whose settings differ from a remote procedure's default (1 retry, manual retry).
const std::vector<ExpectedRow> kOwnSettings = {
    {eNetworkApi::RpcConfig, "config", 2, true},
    {eNetworkApi::RpcAchievementReward, "achievement_claim", 0, false},
    {eNetworkApi::RpcClubAchievementReward, "club_achievement_claim", 0, false},
    {eNetworkApi::RpcClubCreate, "club_create", 0, false},
    {eNetworkApi::RpcClubDisband, "club_disband", 0, false},
    {eNetworkApi::RpcClubGetOrCreateRoom, "club_get_or_create_my_club", 0, false},
    {eNetworkApi::RpcWorkBoardStart, "workboard_start", 0, true},
    {eNetworkApi::RpcPurchasePackage, "purchase_package", 0, true},
    {eNetworkApi::RpcIapPurchase, "iap_purchase", 0, true},
    {eNetworkApi::RpcClubJoin, "club_request", 0, true},
    {eNetworkApi::RpcClubReject, "club_reject", 0, true},
    {eNetworkApi::RpcClubApprove, "club_approve", 0, true},
    {eNetworkApi::RpcClubKick, "club_kick", 0, true},
    {eNetworkApi::RpcClubLeave, "club_leave", 0, true},
    {eNetworkApi::RpcClubPromote, "club_promote", 0, true},
    {eNetworkApi::RpcClubDemote, "club_demote", 0, true},
    {eNetworkApi::RpcClubUpdate, "club_update", 0, true},
    {eNetworkApi::RpcClubUpgrade, "club_upgrade", 0, true},
    {eNetworkApi::RpcClubPurchaseFloor, "club_purchase_floor", 0, true},
    {eNetworkApi::RpcClubPurchase, "club_purchase", 0, true},
    {eNetworkApi::RpcClubBagCapacityIncrease, "club_buy_bag_slot", 0, true},
    {eNetworkApi::RpcClubDiscard, "club_discard", 0, true},
    {eNetworkApi::RpcClubCancelRequest, "club_cancel_request", 0, true},
    {eNetworkApi::RpcCraftUnlock, "craft_unlock", 0, true},
    {eNetworkApi::RpcGachaClub, "gacha_club_v2", 0, true},
    {eNetworkApi::RpcGachaMachineV2, "gacha_machine_v2", 0, true},
    {eNetworkApi::RpcGachaPool, "gacha_pool", 0, true},
    // rows without a remote-procedure name
    {eNetworkApi::FetchFirebaseRemoteConfig, std::nullopt, 0, true},
    {eNetworkApi::SessionLogoutAsync, std::nullopt, 0, false},
    {eNetworkApi::GetAccountAsync, std::nullopt, 0, true},
    {eNetworkApi::ReadStorageObjectsAsync, std::nullopt, 1, true},
    {eNetworkApi::ConnectAsync, std::nullopt, 0, false},
    {eNetworkApi::CloseAsync, std::nullopt, 0, false},
    {eNetworkApi::WriteChatMessageAsync, std::nullopt, 0, true},
    {eNetworkApi::JoinChat, std::nullopt, 0, true},
    {eNetworkApi::LeaveChatAsync, std::nullopt, 0, true},
    {eNetworkApi::JoinMatch, std::nullopt, 0, true},
    {eNetworkApi::LeaveMatchAsync, std::nullopt, 0, true},
    {eNetworkApi::FollowUserAsync, std::nullopt, 0, true},
    {eNetworkApi::UnfollowUserAsync, std::nullopt, 0, true},
};

// Members that have no row at all.
const std::vector<eNetworkApi> kWithoutRow = {
    eNetworkApi::None,
    eNetworkApi::AddressableDownload,
    eNetworkApi::Rpc,
    eNetworkApi::Nakama,
    eNetworkApi::AuthenticateCustomAsync,
    eNetworkApi::LinkCustomAsync,
    eNetworkApi::UpdateGroupAsync,
    eNetworkApi::LeaveGroupAsync,
    eNetworkApi::ListGroupUsersAsync,
    eNetworkApi::ListGroupsAsync,
    eNetworkApi::ListUserGroupsAsync,
    eNetworkApi::GetUsersAsync,
    eNetworkApi::BlockFriendsAsync,
    eNetworkApi::DeleteFriendsAsync,
    eNetworkApi::AddFriendsAsync,
    eNetworkApi::UpdateAccountAsync,
    eNetworkApi::ListUsersStorageObjectsAsync,
    eNetworkApi::ListStorageObjectsAsync,
    eNetworkApi::WriteStorageObjectsAsync,
    eNetworkApi::ListChannelMessagesAsync,
    eNetworkApi::SocketError,
    eNetworkApi::ListFriendsAsync,
    eNetworkApi::Cheat,
    eNetworkApi::RpcCheatAddCurrency,
    eNetworkApi::RpcCheatAddItem,
    eNetworkApi::RpcCheatSendMail,
    eNetworkApi::RpcCheatBlukSendMail,
    eNetworkApi::RpcCheatSetLevel,
    eNetworkApi::RpcCheatSetPlayerInfo,
    eNetworkApi::RpcCheatPatchPlayerInfo,
    eNetworkApi::RpcCheatDeleteRedeemed,
    eNetworkApi::RpcGMSoftBan,
    eNetworkApi::RpcSystemGetCommonStorage,
    eNetworkApi::RpcClubGmAdvancedCraftSet,
    eNetworkApi::RpcClubGmAdvancedCraftFinish,
};

// Covers the rows that the default test below leaves out, so a row moved out of kOwnSettings is
// then held to the defaults instead.
TEST(RequestTableTest, RowsWithTheirOwnSettings) {
  for (const ExpectedRow& e : kOwnSettings) ExpectRow(e);
}

// Walks the enum rather than a list, so a new procedure is checked as soon as it has a member. If
// its settings are not the defaults it needs an entry in kOwnSettings. Of the 150 procedures 27
// have such an entry, which leaves 123 that must have one retry and the manual retry.
TEST(RequestTableTest, RemoteProceduresDefaultToOneRetryAndTheManualRetry) {
  std::set<eNetworkApi> own;
  for (const ExpectedRow& e : kOwnSettings) own.insert(e.api);
  int remoteProcedures = 0;
  for (const auto& entry : lv::EnumEntries<eNetworkApi>()) {
    const auto number = static_cast<int>(entry.value);
    // Keeps the numbers strictly between the two markers, Rpc at 1000 and Nakama at 2000. The
    // upper bound also drops the developer commands from 9000 on, whose names start with Rpc too
    // but which have no row.
    if (number <= 1000 || number >= 2000) continue;
    ++remoteProcedures;
    const Row row = NakamaService::GetApiConfig(entry.value);
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_EQ(row.api, entry.value);
    EXPECT_TRUE(row.rpcName.has_value());
    // Placed after the name check on purpose: a procedure with its own settings still needs a row
    // and a name, and only the default settings below do not apply to it.
    if (own.count(entry.value)) continue;
    // Unlike in ExpectRow, a null here ends the whole test, because the ASSERT stands in the test
    // body itself.
    ASSERT_NE(row.retry, nullptr);
    EXPECT_EQ(row.retry->baseDelayMs, 300);
    EXPECT_EQ(row.retry->maxRetries, 1);
    EXPECT_TRUE(row.hasManualRetry);
  }
  // Guards the loop against a filter that lets too few members through. The numbers 1001 to 1152
  // are 152, less the two gaps 1077 and 1146.
  EXPECT_EQ(remoteProcedures, 150);
  // The 150 procedures plus the 13 rows in kOwnSettings that have no procedure name.
  EXPECT_EQ(NakamaService::ApiConfigDefine().size(), 163u);
}

// Samples names that cannot be worked out from the member. RpcPurchaseApprarance sends
// "purchase_appearance", and RpcConsumeFood sends just "consume". Names are not unique either:
// RpcVipLogin and RpcIapRewardClaim both send "claim_vip_reward", so a procedure name cannot be
// mapped back to one member.
TEST(RequestTableTest, RemoteProcedureNames) {
  const std::vector<ExpectedRow> rows = {
      {eNetworkApi::RpcTriggerGameStart, "trigger_game_start", 1, true},
      {eNetworkApi::RpcPurchaseApprarance, "purchase_appearance", 1, true},
      {eNetworkApi::RpcPurchaseAppraranceColor, "purchase_appearance_color", 1, true},
      {eNetworkApi::RpcGetOrCreateRoomMatch, "get_or_create_my_room_match", 1, true},
      {eNetworkApi::RpcEventSongkranSplash, "event_songkran", 1, true},
      {eNetworkApi::RpcListFollowing, "list_followings", 1, true},
      {eNetworkApi::RpcAddPopular, "add_popular", 1, true},
      {eNetworkApi::RpcGiftRecivers, "gift_by_recivers", 1, true},
      {eNetworkApi::RpcSearchFriendByPSN, "query_psn", 1, true},
      {eNetworkApi::RpcSearchFriendByFB, "", 1, true},
      {eNetworkApi::RpcConsumeFood, "consume", 1, true},
      {eNetworkApi::RpcConsumeBag, "bag_capacity_increase_item", 1, true},
      {eNetworkApi::RpcQuestStart, "quest_start", 1, true},
      {eNetworkApi::RpcServerAchievementReward, "server_achievement_claim", 1, true},
      {eNetworkApi::RpcMailDelete, "mail_delete", 1, true},
      {eNetworkApi::RpcWorkBoardFinish, "workboard_finish", 1, true},
      {eNetworkApi::RpcAdvancedCraftSet, "club_advanced_craft_set", 1, true},
      {eNetworkApi::RpcTarotDraw, "draw_tarot", 1, true},
      {eNetworkApi::RpcDailyLogin, "claim_daily_reward", 1, true},
      {eNetworkApi::RpcVipLogin, "claim_vip_reward", 1, true},
      {eNetworkApi::RpcIapRewardClaim, "claim_vip_reward", 1, true},
      {eNetworkApi::RpcEvent1YearLogin, "claim_event_1year_reward", 1, true},
      {eNetworkApi::RpcClaimEvent1YearReward, "claim_event_1year_reward", 1, true},
      {eNetworkApi::RpcNpcDailyReward, "claim_relationship_reward", 1, true},
      {eNetworkApi::RpcGetSelfiePoints, "get_latest_selfie_point", 1, true},
      {eNetworkApi::RpcRenamePlayer, "rename", 1, true},
      {eNetworkApi::RpcGetAccount, "get_account", 1, true},
      {eNetworkApi::RpcGetAccounts, "get_accounts", 1, true},
      {eNetworkApi::RpcCreatePartyGameHideAndSeek, "party_game_create_hideandseek", 1, true},
      {eNetworkApi::RpcQueryPartyGame, "party_game_query_match", 1, true},
      {eNetworkApi::RpcPurchaseAddUpdateArea, "purchase_and_update_area", 1, true},
      {eNetworkApi::RpcVipTierRewardClaim, "claim_vip_rank_reward", 1, true},
      {eNetworkApi::RpcWatchAd, "claim_ads_reward", 1, true},
      {eNetworkApi::RpcRedeemCode, "redeem", 1, true},
      {eNetworkApi::RpcGetGivawayMoon, "player_bind_account", 1, true},
      {eNetworkApi::RpcNow, "now", 1, true},
      {eNetworkApi::RpcClubDonate, "club_donate", 1, true},
      {eNetworkApi::RpcClubCheckIn, "club_checkin", 1, true},
      {eNetworkApi::RpcClaimArcadeGameReward, "claim_arcade_reward", 1, true},
      {eNetworkApi::RpcMarryWeddingInvite, "marry_invite", 1, true},
      {eNetworkApi::RpcWeddingGetOrCreateMatch, "marry_get_or_create_wedding", 1, true},
      {eNetworkApi::RpcSendReview, "player_comment", 1, true},
      {eNetworkApi::RpcDailyMissionSubmit, "daily_mission_submit_v2", 1, true},
      {eNetworkApi::RpcDailyMissionClaimReward, "daily_mission_reward_claim_v2", 1, true},
      {eNetworkApi::RpcConsumeGachaBoxV2, "gacha_box_v2", 1, true},
      {eNetworkApi::RpcTargetFriendCount, "target_friend_count", 1, true},
      {eNetworkApi::RpcVisitPlayer, "social_ring_visit_player", 1, true},
      {eNetworkApi::RpcComplimentMarry, "social_ring_compliment_marry", 1, true},
      {eNetworkApi::RpcRingRewardClub, "player_ring_reward_club", 1, true},
      {eNetworkApi::RpcMarkItem, "player_mark_item", 1, true},
      {eNetworkApi::RpcClaimEventValentine25Reward, "claim_event_valentine2025_reward", 1, true},
      {eNetworkApi::RpcStickerBookFinishPiece, "sticker_book_claim_piece", 1, true},
      {eNetworkApi::RpcStickerBookFinishPicture, "sticker_book_claim_image", 1, true},
      {eNetworkApi::RpcMultiverseWarp, "multiverse_warp", 1, true},
      {eNetworkApi::RpcEventSongkranSplashwater, "event_songkran_2504_splashwater", 1, true},
      {eNetworkApi::RpcEventExchange, "event_exchange", 1, true},
  };
  // All these rows use the default settings, so ExpectRow checks name and defaults together.
  for (const ExpectedRow& e : rows) ExpectRow(e);
}

// A lookup without a row does not throw. It gives a record whose api is None, not the member asked
// for, and whose retry is null, so a caller has to test for that before it uses the retry
// configuration.
TEST(RequestTableTest, MembersWithoutARowGetTheEmptyRecord) {
  for (eNetworkApi api : kWithoutRow) {
    SCOPED_TRACE(std::string(lv::EnumName(api)));
    const Row row = NakamaService::GetApiConfig(api);
    EXPECT_EQ(row.api, eNetworkApi::None);
    EXPECT_FALSE(row.rpcName.has_value());
    EXPECT_EQ(row.retry, nullptr);
    EXPECT_FALSE(row.hasManualRetry);
  }
  // Every member is either in the table or in the list above.
  std::size_t inTable = 0;
  for (const auto& entry : lv::EnumEntries<eNetworkApi>()) {
    // Adds one for a member with a row and nothing for a member without one.
    inTable += NakamaService::ApiConfigDefine().count(entry.value);
  }
  // The sum works out as 163 rows + 35 listed members = 198. A new member that gets neither a row
  // nor a place in kWithoutRow makes the right side larger and fails here.
  EXPECT_EQ(inTable + kWithoutRow.size(), lv::EnumEntries<eNetworkApi>().size());
  // A number that is no member at all.
  EXPECT_EQ(NakamaService::GetApiConfig(static_cast<eNetworkApi>(1077)).retry, nullptr);
}

// Two separate rules: a caller may change the record it got without changing the table, and no two
// rows share a configuration object, so a change to one row's retries cannot reach another row.
TEST(RequestTableTest, LookupsGiveCopiesAndRowsKeepTheirOwnConfiguration) {
  Row copy = NakamaService::GetApiConfig(eNetworkApi::RpcConfig);
  copy.rpcName = "changed";
  copy.hasManualRetry = false;
  // Resets only the pointer held by the copy; the configuration object itself is not written to.
  // The second lookup must still find it with its 2 retries.
  copy.retry = nullptr;
  const Row again = NakamaService::GetApiConfig(eNetworkApi::RpcConfig);
  EXPECT_EQ(again.rpcName, "config");
  EXPECT_TRUE(again.hasManualRetry);
  ASSERT_NE(again.retry, nullptr);
  EXPECT_EQ(again.retry->maxRetries, 2);

  // Each row its own configuration object, all with the one shared listener.
  std::set<const lv::services::gameserver::RetryConfiguration*> configs;
  for (const auto& [api, row] : NakamaService::ApiConfigDefine()) {
    // The key and the api stored in the row are set independently, so they have to be compared: a
    // row filed under the wrong member would otherwise carry another request's settings.
    EXPECT_EQ(row.api, api);
    configs.insert(row.retry.get());
    using Fn = void (*)(int, const lv::services::gameserver::Retry&);
    // std::function gives its target only when asked for the exact stored type. The listener
    // therefore has to be the plain function pointer; a lambda that merely calls OnRowAutoRetry
    // would give null here and fail the next check.
    const Fn* target = row.retry->listener.target<Fn>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(*target, &NakamaService::OnRowAutoRetry);
  }
  // As many different objects as there are rows, so none is shared.
  EXPECT_EQ(configs.size(), 163u);
}

// The numbers are a contract, because JSON writes a member as its number: a renumbered member
// would change what is written and what stored numbers mean when read. A new member therefore
// takes a free number and leaves the others as they are. The samples sit on both sides of the gap
// at 1077, so a shift there shows up at 1078.
TEST(NetworkApiTest, MembersAndNumbers) {
  const std::map<eNetworkApi, int> numbers = {
      {eNetworkApi::None, 0},
      {eNetworkApi::AddressableDownload, 1},
      {eNetworkApi::FetchFirebaseRemoteConfig, 2},
      {eNetworkApi::Rpc, 1000},
      {eNetworkApi::RpcConfig, 1001},
      {eNetworkApi::RpcSetSystemArea, 1010},
      {eNetworkApi::RpcGift, 1020},
      {eNetworkApi::RpcSearchFriendByFB, 1023},
      {eNetworkApi::RpcPlantHarvest, 1030},
      {eNetworkApi::RpcClubAchievementReward, 1039},
      {eNetworkApi::RpcAdvancedCraftSet, 1050},
      {eNetworkApi::RpcVipLogin, 1060},
      {eNetworkApi::RpcGetAccount, 1070},
      {eNetworkApi::RpcPurchaseAddUpdateArea, 1076},
      {eNetworkApi::RpcPurchasePackage, 1078},
      {eNetworkApi::RpcIapPurchase, 1079},
      {eNetworkApi::RpcIapRewardClaim, 1080},
      {eNetworkApi::RpcGetGivawayMoon, 1084},
      {eNetworkApi::RpcClubGetOrCreateRoom, 1097},
      {eNetworkApi::RpcClubBagCapacityIncrease, 1104},
      {eNetworkApi::RpcWeddingGetOrCreateMatch, 1114},
      {eNetworkApi::RpcAuctionBuy, 1120},
      {eNetworkApi::RpcGachaPool, 1126},
      {eNetworkApi::RpcVisitMarry, 1134},
      {eNetworkApi::RpcAreaPurchaseProtect, 1142},
      {eNetworkApi::RpcClaimEventValentine25Reward, 1145},
      {eNetworkApi::RpcStickerBookFinishPiece, 1147},
      {eNetworkApi::RpcEventExchange, 1152},
      {eNetworkApi::Nakama, 2000},
      {eNetworkApi::AuthenticateCustomAsync, 2001},
      {eNetworkApi::SessionLogoutAsync, 2003},
      {eNetworkApi::GetUsersAsync, 2009},
      {eNetworkApi::GetAccountAsync, 2013},
      {eNetworkApi::ReadStorageObjectsAsync, 2017},
      {eNetworkApi::ConnectAsync, 2020},
      {eNetworkApi::SocketError, 2022},
      {eNetworkApi::ListFriendsAsync, 2024},
      {eNetworkApi::JoinChat, 2025},
      {eNetworkApi::UnfollowUserAsync, 2030},
      {eNetworkApi::Cheat, 9000},
      {eNetworkApi::RpcCheatAddCurrency, 9001},
      {eNetworkApi::RpcCheatBlukSendMail, 9004},
      {eNetworkApi::RpcGMSoftBan, 9009},
      {eNetworkApi::RpcClubGmAdvancedCraftFinish, 9012},
  };
  for (const auto& [api, number] : numbers) {
    EXPECT_EQ(static_cast<int>(api), number) << lv::EnumName(api);
  }

  // 198 members: 3 below 1000, the marker and 150 procedures (1079 the redemption of an in-app
  // purchase), the marker and 30 client operations, the marker and 12 developer commands; 1077
  // and 1146 are not members.
  std::map<int, int> perRange;
  for (const auto& entry : lv::EnumEntries<eNetworkApi>()) {
    // Integer division sorts the members by thousands: 1152 goes to 1, 2030 to 2 and 9012 to 9. A
    // range seen for the first time starts at zero.
    perRange[static_cast<int>(entry.value) / 1000] += 1;
  }
  EXPECT_EQ(lv::EnumEntries<eNetworkApi>().size(), 198u);
  // The markers count in their own range, so 150 procedures give 151, 30 client operations give 31
  // and 12 commands give 13. With the 3 low members that makes 198.
  EXPECT_EQ(perRange, (std::map<int, int>{{0, 3}, {1, 151}, {2, 31}, {9, 13}}));
  // A number that is no member has an empty name, which is how the gaps are recognised.
  for (int missing : {1077, 1146}) {
    EXPECT_EQ(lv::EnumName(static_cast<eNetworkApi>(missing)), "") << missing;
  }
  // Checks that the two gaps are the only ones, number by number. A new procedure after 1152 needs
  // this bound raised, along with the counts above and in the table tests.
  for (int n = 1001; n <= 1152; ++n) {
    if (n == 1077 || n == 1146) continue;
    EXPECT_NE(lv::EnumName(static_cast<eNetworkApi>(n)), "") << n;
  }
}

// Pins the conversions between member, text and number, including what each does with a value it
// does not know.
TEST(NetworkApiTest, NamesForLogsAndJson) {
  EXPECT_EQ(lv::EnumName(eNetworkApi::RpcGMSoftBan), "RpcGMSoftBan");
  EXPECT_EQ(lv::EnumToString(eNetworkApi::SocketError), "SocketError");
  // EnumToString falls back to the decimal number for a value that is no member, where EnumName
  // gives an empty text. A log line thus still shows which number it was.
  EXPECT_EQ(lv::EnumToString(static_cast<eNetworkApi>(1146)), "1146");
  EXPECT_EQ(lv::TryParseEnum<eNetworkApi>("RpcConfig"), eNetworkApi::RpcConfig);
  // Names are matched without regard to case.
  EXPECT_EQ(lv::TryParseEnum<eNetworkApi>("rpcconfig"), eNetworkApi::RpcConfig);
  // Text made of digits is taken as the member's number.
  EXPECT_EQ(lv::TryParseEnum<eNetworkApi>("2022"), eNetworkApi::SocketError);
  EXPECT_EQ(lv::TryParseEnum<eNetworkApi>("RpcNothing"), std::nullopt);

  // Written as numbers, read by name or number.
  EXPECT_EQ(lv::json::WriteText(eNetworkApi::RpcEventExchange), "1152");
  // Members inside a list are written as numbers too, not as names.
  EXPECT_EQ(lv::json::WriteText(std::vector<eNetworkApi>{eNetworkApi::Nakama, eNetworkApi::Cheat}),
            "[2000,9000]");
  EXPECT_EQ(lv::json::Parse<eNetworkApi>(R"("JoinMatch")"), eNetworkApi::JoinMatch);
  // The bare number form of the same reading, with no quotes around it.
  EXPECT_EQ(lv::json::Parse<eNetworkApi>("9010"), eNetworkApi::RpcSystemGetCommonStorage);
  // An unknown name throws from the JSON reader, while TryParseEnum above reports the same
  // situation as an empty optional.
  EXPECT_THROW(lv::json::Parse<eNetworkApi>(R"("NoSuchRequest")"), lv::json::JsonError);
}

}  // namespace
