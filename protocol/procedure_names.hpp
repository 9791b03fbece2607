#pragma once
// ProcedureNames: the names of the world's remote procedures, the one list both sides read: the
// client's constants (RpcConst) and request table name their calls by it, and the world registers
// each procedure it answers under its constant here. A new procedure is one line of the list.
#include <string_view>

// X(constant, procedure name). RpcSearchFriendByFB is empty: no remote procedure serves that search.
#define LUMAVILLE_PROCEDURE_NAMES(X) \
  X(RpcSystemGetCommonStorage, "System_get_common_storage") \
  X(RpcConfig, "config") \
  X(RpcTriggerGameStart, "trigger_game_start") \
  X(RpcPurchase, "purchase") \
  X(RpcPurchaseApprarance, "purchase_appearance") \
  X(RpcPurchaseAppraranceColor, "purchase_appearance_color") \
  X(RpcQuerySystemMatch, "query_system_match") \
  X(RpcSetMyRoomArea, "set_my_room_area") \
  X(RpcSetMaritalArea, "set_marry_area") \
  X(RpcSetMyClubArea, "set_my_club_area") \
  X(RpcSetSystemArea, "set_system_area") \
  X(RpcGetOrCreateRoomMatch, "get_or_create_my_room_match") \
  X(RpcUpdateEquipment, "update_equipment") \
  X(RpcDoMinigame, "do_minigame") \
  X(RpcFollow, "follow") \
  X(RpcUnFollow, "unfollow") \
  X(RpcListFollowers, "list_followers") \
  X(RpcListFollowing, "list_followings") \
  X(RpcAddPopular, "add_popular") \
  X(RpcGift, "gift") \
  X(RpcGiftRecivers, "gift_by_recivers") \
  X(RpcSearchFriendByPSN, "query_psn") \
  X(RpcConsumeFood, "consume") \
  X(RpcConsumeGacha, "gacha_box") \
  X(RpcConsumeGachaGiftBox, "gacha_gift_box") \
  X(RpcConsumeBag, "bag_capacity_increase_item") \
  X(RpcPlantSeed, "plant_seed") \
  X(RpcPlantWater, "plant_water") \
  X(RpcPlantHarvest, "plant_harvest") \
  X(RpcPlantClear, "plant_clear") \
  X(RpcQuestStart, "quest_start") \
  X(RpcQuestUpdate, "quest_update") \
  X(RpcQuestProgress, "quest_progress") \
  X(RpcQuestReward, "quest_reward") \
  X(RpcQuestCancel, "quest_cancel") \
  X(RpcQuestFinish, "quest_finish") \
  X(RpcAchievementReward, "achievement_claim") \
  X(RpcClubAchievementReward, "club_achievement_claim") \
  X(RpcServerAchievementReward, "server_achievement_claim") \
  X(RpcMailRead, "mail_read") \
  X(RpcMailClaim, "mail_claim") \
  X(RpcMailDelete, "mail_delete") \
  X(RpcWorkBoardStart, "workboard_start") \
  X(RpcWorkBoardFinish, "workboard_finish") \
  X(RpcActivateCareer, "activate_career") \
  X(RpcSell, "sell") \
  X(RpcExchange, "exchange") \
  X(RpcCraft, "craft") \
  X(RpcAdvancedCraftSet, "club_advanced_craft_set") \
  X(RpcAdvancedCraftFill, "club_advanced_craft_fill") \
  X(RpcAdvancedCraftCraft, "club_advanced_craft_craft") \
  X(RpcAdvancedCraftClaim, "club_advanced_craft_claim") \
  X(RpcAdvancedCraftClean, "club_advanced_craft_clean") \
  X(RpcTarotDraw, "draw_tarot") \
  X(RpcDailyLogin, "claim_daily_reward") \
  X(RpcWeeklyLogin, "claim_weekly_reward") \
  X(RpcMonthlyLogin, "claim_monthly_reward") \
  X(RpcOnlineLogin, "claim_online_reward") \
  X(RpcVipLogin, "claim_vip_reward") \
  X(RpcEvent1YearLogin, "claim_event_1year_reward") \
  X(RpcNpcDailyReward, "claim_relationship_reward") \
  X(RpcNpcGift, "relationship_gift") \
  X(RpcBagCapacityIncrease, "bag_capacity_increase") \
  X(RpcDoSelfie, "do_selfie") \
  X(RpcGetSelfiePoints, "get_latest_selfie_point") \
  X(RpcRenamePlayer, "rename") \
  X(RpcRenameClub, "club_rename") \
  X(RpcUpdateProfile, "update_profile") \
  X(RpcGetAccount, "get_account") \
  X(RpcGetAccounts, "get_accounts") \
  X(RpcIsBanBy, "is_ban_by") \
  X(RpcSendReview, "player_comment") \
  X(RpcCreatePartyGame_KKR, "party_game_create_kkr") \
  X(RpcCreatePartyGame_HideAndSeek, "party_game_create_hideandseek") \
  X(RpcQueryPartyGame, "party_game_query_match") \
  X(RpcPurchaseAddUpdateArea, "purchase_and_update_area") \
  X(RpcPurchasePackage, "purchase_package") \
  X(RpcIapPurchase, "iap_purchase") \
  X(RpcVipTierRewardClaim, "claim_vip_rank_reward") \
  X(RpcWatchAd, "claim_ads_reward") \
  X(RpcRedeemCode, "redeem") \
  X(RpcGetGivawayMoon, "player_bind_account") \
  X(RpcNow, "now") \
  X(RpcPurchaseFloor, "purchase_floor") \
  X(RpcMegaphone, "megaphone") \
  X(RpcClubCreate, "club_create") \
  X(RpcClubDisband, "club_disband") \
  X(RpcClubJoin, "club_request") \
  X(RpcClubReject, "club_reject") \
  X(RpcClubApprove, "club_approve") \
  X(RpcClubKick, "club_kick") \
  X(RpcClubLeave, "club_leave") \
  X(RpcClubPromote, "club_promote") \
  X(RpcClubDemote, "club_demote") \
  X(RpcClubGetOrCreateRoom, "club_get_or_create_my_club") \
  X(RpcClubUpdate, "club_update") \
  X(RpcClubUpgrade, "club_upgrade") \
  X(RpcClubDonate, "club_donate") \
  X(RpcClubCheckIn, "club_checkin") \
  X(RpcClubPurchaseFloor, "club_purchase_floor") \
  X(RpcClubPurchase, "club_purchase") \
  X(RpcClubBagCapacityIncrease, "club_buy_bag_slot") \
  X(RpcClubDiscard, "club_discard") \
  X(RpcClubCancelRequest, "club_cancel_request") \
  X(RpcCraftUnlock, "craft_unlock") \
  X(RpcClaimArcadeGameReward, "claim_arcade_reward") \
  X(RpcRadioConfirmChannel, "radio_confirm_channel") \
  X(RpcCreateBoardgameMatch, "create_boardgame_match") \
  X(RpcMarryDivorce, "marry_divorce") \
  X(RpcMarryWeddingInvite, "marry_invite") \
  X(RpcMarryGetOrCreateMarry, "marry_get_or_create_marry") \
  X(RpcMarryGetOrCreateWedding, "marry_get_or_create_wedding") \
  X(RpcMarryLoveActivity, "marry_love_activity") \
  X(RpcQueryWeddingMatch, "query_wedding_match") \
  X(RpcWorkboardRent, "workboard_rent") \
  X(RpcChristmasSubmit, "event_christmas_submit") \
  X(RpcAccountDeactivate, "account_deactivate") \
  X(RpcAuctionBuy, "auction_buy") \
  X(RpcDailyMissionSubmit, "daily_mission_submit_v2") \
  X(RpcDailyMissionClaimReward, "daily_mission_reward_claim_v2") \
  X(RpcDailyMissionReroll, "daily_mission_reroll_v2") \
  X(RpcGachaClubGuarantee, "gacha_club_v2") \
  X(RpcGachaPool, "gacha_pool") \
  X(RpcGachaMachineGuarantee, "gacha_machine_v2") \
  X(RpcConsumeGachaBoxGuarantee, "gacha_box_v2") \
  X(RpcTargetFriendCount, "target_friend_count") \
  X(RpcPlantSystemHarvest, "plant_system_harvest") \
  X(RpcEventSongKranSplash, "event_songkran") \
  X(RpcFusion, "fusion") \
  X(RpcVisitPlayer, "social_ring_visit_player") \
  X(RpcVisitClub, "social_ring_visit_club") \
  X(RpcVisitMarry, "social_ring_visit_marry") \
  X(RpcComplimentPlayer, "social_ring_compliment_player") \
  X(RpcComplimentClub, "social_ring_compliment_club") \
  X(RpcComplimentMarry, "social_ring_compliment_marry") \
  X(RpcRingRewardPlayer, "player_ring_reward_player") \
  X(RpcRingRewardClub, "player_ring_reward_club") \
  X(RpcRingRewardMarry, "player_ring_reward_marry") \
  X(RpcMarkItem, "player_mark_item") \
  X(RpcAreaPurchaseProtect, "area_purchase_protect") \
  X(RpcClaimEvent1YearReward, "claim_event_1year_reward") \
  X(RpcClaimEventNewYear25Reward, "claim_event_newyear25_reward") \
  X(RpcClaimEventBingoReward, "claim_event_valentine2025_reward") \
  X(RpcStickerBookFinishPiece, "sticker_book_claim_piece") \
  X(RpcStickerBookFinishPicture, "sticker_book_claim_image") \
  X(RpcGiftVip, "gift_vip") \
  X(RpcMultiverseWarp, "multiverse_warp") \
  X(RpcEventSongkranSplashwater, "event_songkran_2504_splashwater") \
  X(RpcEventExchange, "event_exchange") \
  X(RpcSearchFriendByFB, "")

namespace Lumaville {

struct ProcedureNames {
#define LUMAVILLE_PROCEDURE_NAME(name, value) static constexpr std::string_view name = value;
  LUMAVILLE_PROCEDURE_NAMES(LUMAVILLE_PROCEDURE_NAME)
#undef LUMAVILLE_PROCEDURE_NAME
};

}  // namespace Lumaville
