// The request table: one row per request that has its own retry settings or a remote-procedure
// name. A remote procedure has 1 automatic retry and the manual retry unless its row says
// otherwise.
#include <map>
#include <optional>
#include <string>

#include "net/nakama_service.hpp"

namespace Lumaville {

namespace {

struct Row {
  eNetworkApi api;
  std::optional<std::string> rpcName;
  int maxAutoRetryAttempt;
  bool askManualRetry;
};

std::map<eNetworkApi, NakamaService::ApiRequestConfig> BuildApiConfigDefine() {
  const Row rows[] = {
      // ---- remote procedures
      {eNetworkApi::RpcConfig, "config", 2, true},
      {eNetworkApi::RpcTriggerGameStart, "trigger_game_start", 1, true},
      {eNetworkApi::RpcPurchase, "purchase", 1, true},
      {eNetworkApi::RpcPurchaseApprarance, "purchase_appearance", 1, true},
      {eNetworkApi::RpcPurchaseAppraranceColor, "purchase_appearance_color", 1, true},
      {eNetworkApi::RpcQuerySystemMatch, "query_system_match", 1, true},
      {eNetworkApi::RpcSetMyRoomArea, "set_my_room_area", 1, true},
      {eNetworkApi::RpcSetMyClubArea, "set_my_club_area", 1, true},
      {eNetworkApi::RpcSetMarryArea, "set_marry_area", 1, true},
      {eNetworkApi::RpcSetSystemArea, "set_system_area", 1, true},
      {eNetworkApi::RpcGetOrCreateRoomMatch, "get_or_create_my_room_match", 1, true},
      {eNetworkApi::RpcUpdateEquipment, "update_equipment", 1, true},
      {eNetworkApi::RpcDoMinigame, "do_minigame", 1, true},
      {eNetworkApi::RpcEventSongkranSplash, "event_songkran", 1, true},
      {eNetworkApi::RpcFollow, "follow", 1, true},
      {eNetworkApi::RpcUnFollow, "unfollow", 1, true},
      {eNetworkApi::RpcListFollowers, "list_followers", 1, true},
      {eNetworkApi::RpcListFollowing, "list_followings", 1, true},
      {eNetworkApi::RpcAddPopular, "add_popular", 1, true},
      {eNetworkApi::RpcGift, "gift", 1, true},
      {eNetworkApi::RpcGiftRecivers, "gift_by_recivers", 1, true},
      {eNetworkApi::RpcSearchFriendByPSN, "query_psn", 1, true},
      {eNetworkApi::RpcSearchFriendByFB, "", 1, true},
      {eNetworkApi::RpcConsumeFood, "consume", 1, true},
      {eNetworkApi::RpcConsumeGacha, "gacha_box", 1, true},
      {eNetworkApi::RpcConsumeGachaGiftBox, "gacha_gift_box", 1, true},
      {eNetworkApi::RpcConsumeBag, "bag_capacity_increase_item", 1, true},
      {eNetworkApi::RpcPlantSeed, "plant_seed", 1, true},
      {eNetworkApi::RpcPlantWater, "plant_water", 1, true},
      {eNetworkApi::RpcPlantHarvest, "plant_harvest", 1, true},
      {eNetworkApi::RpcPlantClear, "plant_clear", 1, true},
      {eNetworkApi::RpcQuestStart, "quest_start", 1, true},
      {eNetworkApi::RpcQuestUpdate, "quest_update", 1, true},
      {eNetworkApi::RpcQuestProgress, "quest_progress", 1, true},
      {eNetworkApi::RpcQuestReward, "quest_reward", 1, true},
      {eNetworkApi::RpcQuestCancel, "quest_cancel", 1, true},
      {eNetworkApi::RpcQuestFinish, "quest_finish", 1, true},
      {eNetworkApi::RpcAchievementReward, "achievement_claim", 0, false},
      {eNetworkApi::RpcClubAchievementReward, "club_achievement_claim", 0, false},
      {eNetworkApi::RpcServerAchievementReward, "server_achievement_claim", 1, true},
      {eNetworkApi::RpcMailRead, "mail_read", 1, true},
      {eNetworkApi::RpcMailClaim, "mail_claim", 1, true},
      {eNetworkApi::RpcMailDelete, "mail_delete", 1, true},
      {eNetworkApi::RpcWorkBoardStart, "workboard_start", 0, true},
      {eNetworkApi::RpcWorkBoardFinish, "workboard_finish", 1, true},
      {eNetworkApi::RpcActivateCareer, "activate_career", 1, true},
      {eNetworkApi::RpcSell, "sell", 1, true},
      {eNetworkApi::RpcExchange, "exchange", 1, true},
      {eNetworkApi::RpcCraft, "craft", 1, true},
      {eNetworkApi::RpcAdvancedCraftSet, "club_advanced_craft_set", 1, true},
      {eNetworkApi::RpcAdvancedCraftFill, "club_advanced_craft_fill", 1, true},
      {eNetworkApi::RpcAdvancedCraftCraft, "club_advanced_craft_craft", 1, true},
      {eNetworkApi::RpcAdvancedCraftClaim, "club_advanced_craft_claim", 1, true},
      {eNetworkApi::RpcAdvancedCraftClean, "club_advanced_craft_clean", 1, true},
      {eNetworkApi::RpcTarotDraw, "draw_tarot", 1, true},
      {eNetworkApi::RpcDailyLogin, "claim_daily_reward", 1, true},
      {eNetworkApi::RpcWeeklyLogin, "claim_weekly_reward", 1, true},
      {eNetworkApi::RpcMonthlyLogin, "claim_monthly_reward", 1, true},
      {eNetworkApi::RpcOnlineLogin, "claim_online_reward", 1, true},
      {eNetworkApi::RpcVipLogin, "claim_vip_reward", 1, true},
      {eNetworkApi::RpcEvent1YearLogin, "claim_event_1year_reward", 1, true},
      {eNetworkApi::RpcNpcDailyReward, "claim_relationship_reward", 1, true},
      {eNetworkApi::RpcNpcGift, "relationship_gift", 1, true},
      {eNetworkApi::RpcBagCapacityIncrease, "bag_capacity_increase", 1, true},
      {eNetworkApi::RpcDoSelfie, "do_selfie", 1, true},
      {eNetworkApi::RpcGetSelfiePoints, "get_latest_selfie_point", 1, true},
      {eNetworkApi::RpcRenamePlayer, "rename", 1, true},
      {eNetworkApi::RpcRenameClub, "club_rename", 1, true},
      {eNetworkApi::RpcUpdateProfile, "update_profile", 1, true},
      {eNetworkApi::RpcGetAccount, "get_account", 1, true},
      {eNetworkApi::RpcGetAccounts, "get_accounts", 1, true},
      {eNetworkApi::RpcIsBanBy, "is_ban_by", 1, true},
      {eNetworkApi::RpcCreatePartyGameKKR, "party_game_create_kkr", 1, true},
      {eNetworkApi::RpcCreatePartyGameHideAndSeek, "party_game_create_hideandseek", 1, true},
      {eNetworkApi::RpcQueryPartyGame, "party_game_query_match", 1, true},
      {eNetworkApi::RpcPurchaseAddUpdateArea, "purchase_and_update_area", 1, true},
      {eNetworkApi::RpcPurchasePackage, "purchase_package", 0, true},
      {eNetworkApi::RpcIapRewardClaim, "claim_vip_reward", 1, true},
      {eNetworkApi::RpcVipTierRewardClaim, "claim_vip_rank_reward", 1, true},
      {eNetworkApi::RpcWatchAd, "claim_ads_reward", 1, true},
      {eNetworkApi::RpcRedeemCode, "redeem", 1, true},
      {eNetworkApi::RpcGetGivawayMoon, "player_bind_account", 1, true},
      {eNetworkApi::RpcNow, "now", 1, true},
      {eNetworkApi::RpcPurchaseFloor, "purchase_floor", 1, true},
      {eNetworkApi::RpcMegaphone, "megaphone", 1, true},
      {eNetworkApi::RpcClubCreate, "club_create", 0, false},
      {eNetworkApi::RpcClubDisband, "club_disband", 0, false},
      {eNetworkApi::RpcClubJoin, "club_request", 0, true},
      {eNetworkApi::RpcClubReject, "club_reject", 0, true},
      {eNetworkApi::RpcClubApprove, "club_approve", 0, true},
      {eNetworkApi::RpcClubKick, "club_kick", 0, true},
      {eNetworkApi::RpcClubLeave, "club_leave", 0, true},
      {eNetworkApi::RpcClubPromote, "club_promote", 0, true},
      {eNetworkApi::RpcClubDemote, "club_demote", 0, true},
      {eNetworkApi::RpcClubGetOrCreateRoom, "club_get_or_create_my_club", 0, false},
      {eNetworkApi::RpcClubUpdate, "club_update", 0, true},
      {eNetworkApi::RpcClubUpgrade, "club_upgrade", 0, true},
      {eNetworkApi::RpcClubDonate, "club_donate", 1, true},
      {eNetworkApi::RpcClubCheckIn, "club_checkin", 1, true},
      {eNetworkApi::RpcClubPurchaseFloor, "club_purchase_floor", 0, true},
      {eNetworkApi::RpcClubPurchase, "club_purchase", 0, true},
      {eNetworkApi::RpcClubBagCapacityIncrease, "club_buy_bag_slot", 0, true},
      {eNetworkApi::RpcClubDiscard, "club_discard", 0, true},
      {eNetworkApi::RpcClubCancelRequest, "club_cancel_request", 0, true},
      {eNetworkApi::RpcCraftUnlock, "craft_unlock", 0, true},
      {eNetworkApi::RpcClaimArcadeGameReward, "claim_arcade_reward", 1, true},
      {eNetworkApi::RpcRadioConfirmChannel, "radio_confirm_channel", 1, true},
      {eNetworkApi::RpcCreateBoardgameMatch, "create_boardgame_match", 1, true},
      {eNetworkApi::RpcMarryDivorce, "marry_divorce", 1, true},
      {eNetworkApi::RpcMarryWeddingInvite, "marry_invite", 1, true},
      {eNetworkApi::RpcMarryGetOrCreateMatch, "marry_get_or_create_marry", 1, true},
      {eNetworkApi::RpcWeddingGetOrCreateMatch, "marry_get_or_create_wedding", 1, true},
      {eNetworkApi::RpcQueryWeddingMatch, "query_wedding_match", 1, true},
      {eNetworkApi::RpcWorkboardRent, "workboard_rent", 1, true},
      {eNetworkApi::RpcChristmasSubmit, "event_christmas_submit", 1, true},
      {eNetworkApi::RpcSendReview, "player_comment", 1, true},
      {eNetworkApi::RpcAccountDeactivate, "account_deactivate", 1, true},
      {eNetworkApi::RpcAuctionBuy, "auction_buy", 1, true},
      {eNetworkApi::RpcDailyMissionSubmit, "daily_mission_submit_v2", 1, true},
      {eNetworkApi::RpcDailyMissionClaimReward, "daily_mission_reward_claim_v2", 1, true},
      {eNetworkApi::RpcDailyMissionReroll, "daily_mission_reroll_v2", 1, true},
      {eNetworkApi::RpcGachaClub, "gacha_club_v2", 0, true},
      {eNetworkApi::RpcGachaMachineV2, "gacha_machine_v2", 0, true},
      {eNetworkApi::RpcGachaPool, "gacha_pool", 0, true},
      {eNetworkApi::RpcConsumeGachaBoxV2, "gacha_box_v2", 1, true},
      {eNetworkApi::RpcTargetFriendCount, "target_friend_count", 1, true},
      {eNetworkApi::RpcMarryLoveActivity, "marry_love_activity", 1, true},
      {eNetworkApi::RpcPlantSystemHarvest, "plant_system_harvest", 1, true},
      {eNetworkApi::RpcFusion, "fusion", 1, true},
      {eNetworkApi::RpcVisitPlayer, "social_ring_visit_player", 1, true},
      {eNetworkApi::RpcVisitClub, "social_ring_visit_club", 1, true},
      {eNetworkApi::RpcVisitMarry, "social_ring_visit_marry", 1, true},
      {eNetworkApi::RpcComplimentPlayer, "social_ring_compliment_player", 1, true},
      {eNetworkApi::RpcComplimentClub, "social_ring_compliment_club", 1, true},
      {eNetworkApi::RpcComplimentMarry, "social_ring_compliment_marry", 1, true},
      {eNetworkApi::RpcRingRewardPlayer, "player_ring_reward_player", 1, true},
      {eNetworkApi::RpcRingRewardClub, "player_ring_reward_club", 1, true},
      {eNetworkApi::RpcRingRewardMarry, "player_ring_reward_marry", 1, true},
      {eNetworkApi::RpcMarkItem, "player_mark_item", 1, true},
      {eNetworkApi::RpcAreaPurchaseProtect, "area_purchase_protect", 1, true},
      {eNetworkApi::RpcClaimEvent1YearReward, "claim_event_1year_reward", 1, true},
      {eNetworkApi::RpcClaimEventNewYear25Reward, "claim_event_newyear25_reward", 1, true},
      {eNetworkApi::RpcClaimEventValentine25Reward, "claim_event_valentine2025_reward", 1, true},
      {eNetworkApi::RpcStickerBookFinishPiece, "sticker_book_claim_piece", 1, true},
      {eNetworkApi::RpcStickerBookFinishPicture, "sticker_book_claim_image", 1, true},
      {eNetworkApi::RpcGiftVip, "gift_vip", 1, true},
      {eNetworkApi::RpcMultiverseWarp, "multiverse_warp", 1, true},
      {eNetworkApi::RpcEventSongkranSplashwater, "event_songkran_2504_splashwater", 1, true},
      {eNetworkApi::RpcEventExchange, "event_exchange", 1, true},
      // ---- requests without a remote-procedure name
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
  std::map<eNetworkApi, NakamaService::ApiRequestConfig> table;
  for (const Row& row : rows) {
    table.emplace(row.api, NakamaService::ApiRequestConfig(
                               row.api, row.rpcName, row.maxAutoRetryAttempt, row.askManualRetry));
  }
  return table;
}

}  // namespace

const std::map<eNetworkApi, NakamaService::ApiRequestConfig>& NakamaService::ApiConfigDefine() {
  static const std::map<eNetworkApi, ApiRequestConfig> table = BuildApiConfigDefine();
  return table;
}

NakamaService::ApiRequestConfig NakamaService::GetApiConfig(eNetworkApi api) {
  const auto& table = ApiConfigDefine();
  auto it = table.find(api);
  return it != table.end() ? it->second : ApiRequestConfig();
}

}  // namespace Lumaville
