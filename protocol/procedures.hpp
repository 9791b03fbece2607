/*
 * Keeps the remote procedures in one macro list and expands it into an enum of their numbers and a
 * constant table of their names and retry rules. LUMAVILLE_PROCEDURES takes another macro as its
 * argument and applies it once to each entry, so a user defines a macro of seven parameters,
 * passes it in and undefines it. ProcedureId, kProcedures, ProcedureNames and ProcedureRecords are
 * built this way and so cannot drift apart. The record names stay plain tokens until an expansion
 * uses them, which lets this header do without the record headers. The four empty structs stand in
 * where an entry has no record of its own.
 */
#pragma once
// The world's remote procedures, one entry each: the client calls a procedure by its constant and
// number (eNetworkApi, net/network_api.hpp), names it on the wire by its name, retries it by its
// rule (net/request_table.cpp), and the world registers its answer under the same entry with the
// entry's request and answer records (protocol/procedure_records.hpp). Adding a procedure is one
// line here; docs/architecture.md ("Adding a procedure") shows the rest.
#include <cstdint>
#include <string_view>

// X(constant, number, name, automatic retries, manual retry, request record, answer record).
// The number is the client's request number (eNetworkApi), from 1001. The name is what the world
// answers to: an empty name is a request no procedure serves, and two constants may share a name
// (the client calls the same procedure for two of its screens). EmptyPayload marks a procedure
// that takes no payload (protocol/procedure_records.hpp). FreePayload and FreeAnswer mark a
// procedure whose payload or answer the world reads or writes by member, or that the world serves
// as no procedure (docs/server.md). EmptyAnswer marks a procedure that answers {}, StoredDocument
// one that answers a record of the player's as the world stores it (its player record or metadata).
// clang-format off
#define LUMAVILLE_PROCEDURES(X) \
  X(RpcConfig, 1001, "config", 2, true, FreePayload, FreeAnswer) \
  X(RpcTriggerGameStart, 1002, "trigger_game_start", 1, true, GameStartRequest, CommonResponseRecord) \
  X(RpcPurchase, 1003, "purchase", 1, true, PurchasePayload, CommonResponseRecord) \
  X(RpcPurchaseApprarance, 1004, "purchase_appearance", 1, true, FreePayload, FreeAnswer) \
  X(RpcPurchaseAppraranceColor, 1005, "purchase_appearance_color", 1, true, FreePayload, FreeAnswer) \
  X(RpcQuerySystemMatch, 1006, "query_system_match", 1, true, QuerySystemChannelMatchRequest, SystemChannelResponse) \
  X(RpcSetMyRoomArea, 1007, "set_my_room_area", 1, true, RoomDataPayload, FreeAnswer) \
  X(RpcSetMyClubArea, 1008, "set_my_club_area", 1, true, ClubRoomDataPayload, FreeAnswer) \
  X(RpcSetMarryArea, 1009, "set_marry_area", 1, true, MarryRoomDataPayload, FreeAnswer) \
  X(RpcSetSystemArea, 1010, "set_system_area", 1, true, RoomDataPayload, FreeAnswer) \
  X(RpcGetOrCreateRoomMatch, 1011, "get_or_create_my_room_match", 1, true, GetMyRoomPayload, MyRoomResponse) \
  X(RpcUpdateEquipment, 1012, "update_equipment", 1, true, AvatarData, FreeAnswer) \
  X(RpcDoMinigame, 1013, "do_minigame", 1, true, MinigameRequest, CommonResponseRecord) \
  X(RpcEventSongkranSplash, 1014, "event_songkran", 1, true, MinigameRequest, CommonResponseRecord) \
  X(RpcFollow, 1015, "follow", 1, true, FollowPayLoad, EmptyAnswer) \
  X(RpcUnFollow, 1016, "unfollow", 1, true, FollowPayLoad, EmptyAnswer) \
  X(RpcListFollowers, 1017, "list_followers", 1, true, ListFollowersRequest, ListFollowerResponse) \
  X(RpcListFollowing, 1018, "list_followings", 1, true, ListFollowingsRequest, ListFollowingResponse) \
  X(RpcAddPopular, 1019, "add_popular", 1, true, AddPopularPayLoad, StoredDocument) \
  X(RpcGift, 1020, "gift", 1, true, FreePayload, FreeAnswer) \
  X(RpcGiftRecivers, 1021, "gift_by_recivers", 1, true, GiftSendRequest, CommonResponseRecord) \
  X(RpcSearchFriendByPSN, 1022, "query_psn", 1, true, EmptyPayload, PersonalityMatchRecords) \
  X(RpcSearchFriendByFB, 1023, "", 1, true, FreePayload, FreeAnswer) \
  X(RpcConsumeFood, 1024, "consume", 1, true, BaseItemRequest, CommonResponseRecord) \
  X(RpcConsumeGacha, 1025, "gacha_box", 1, true, FreePayload, FreeAnswer) \
  X(RpcConsumeGachaGiftBox, 1026, "gacha_gift_box", 1, true, BaseGachaRequest, GachaResponseRecord) \
  X(RpcConsumeBag, 1027, "bag_capacity_increase_item", 1, true, BagCapacityIncreaseRequest, CommonResponseRecord) \
  X(RpcPlantSeed, 1028, "plant_seed", 1, true, FreePayload, FreeAnswer) \
  X(RpcPlantWater, 1029, "plant_water", 1, true, FreePayload, FreeAnswer) \
  X(RpcPlantHarvest, 1030, "plant_harvest", 1, true, FreePayload, FreeAnswer) \
  X(RpcPlantClear, 1031, "plant_clear", 1, true, FreePayload, FreeAnswer) \
  X(RpcQuestStart, 1032, "quest_start", 1, true, QuestRequestPayload, CommonResponseRecord) \
  X(RpcQuestUpdate, 1033, "quest_update", 1, true, QuestRequestPayload, CommonResponseRecord) \
  X(RpcQuestProgress, 1034, "quest_progress", 1, true, QuestRequestPayload, CommonResponseRecord) \
  X(RpcQuestReward, 1035, "quest_reward", 1, true, QuestRequestPayload, CommonResponseRecord) \
  X(RpcQuestCancel, 1036, "quest_cancel", 1, true, QuestCancelPayload, CommonResponseRecord) \
  X(RpcQuestFinish, 1037, "quest_finish", 1, true, QuestRequestPayload, CommonResponseRecord) \
  X(RpcAchievementReward, 1038, "achievement_claim", 0, false, AchievementPayload, CommonResponseRecord) \
  X(RpcClubAchievementReward, 1039, "club_achievement_claim", 0, false, ClubAchievementPayload, CommonResponseRecord) \
  X(RpcServerAchievementReward, 1040, "server_achievement_claim", 1, true, ClubAchievementPayload, CommonResponseRecord) \
  X(RpcMailRead, 1041, "mail_read", 1, true, MailPayload, MailDocuments) \
  X(RpcMailClaim, 1042, "mail_claim", 1, true, MailPayload, MailClaimResponseRecord) \
  X(RpcMailDelete, 1043, "mail_delete", 1, true, MailPayload, NullAnswer) \
  X(RpcWorkBoardStart, 1044, "workboard_start", 0, true, WorkboardActionIds, CommonResponseRecord) \
  X(RpcWorkBoardFinish, 1045, "workboard_finish", 1, true, WorkboardFinishRequest, CommonResponseRecord) \
  X(RpcActivateCareer, 1046, "activate_career", 1, true, ActivateCareerRequest, StoredDocument) \
  X(RpcSell, 1047, "sell", 1, true, SellItemPayload, CommonResponseRecord) \
  X(RpcExchange, 1048, "exchange", 1, true, ExchangeRequest, ExchangeResponseRecord) \
  X(RpcCraft, 1049, "craft", 1, true, CraftRequest, CraftResponseRecord) \
  X(RpcAdvancedCraftSet, 1050, "club_advanced_craft_set", 1, true, AdvancedCraftItemRequest, AdvancedCraftResponseRecord) \
  X(RpcAdvancedCraftFill, 1051, "club_advanced_craft_fill", 1, true, AdvancedCraftFillRequest, AdvancedCraftResponseRecord) \
  X(RpcAdvancedCraftCraft, 1052, "club_advanced_craft_craft", 1, true, AdvancedCraftItemRequest, AdvancedCraftResponseRecord) \
  X(RpcAdvancedCraftClaim, 1053, "club_advanced_craft_claim", 1, true, AdvancedCraftRequest, AdvancedCraftResponseRecord) \
  X(RpcAdvancedCraftClean, 1054, "club_advanced_craft_clean", 1, true, AdvancedCraftRequest, AdvancedCraftResponseRecord) \
  X(RpcTarotDraw, 1055, "draw_tarot", 1, true, EmptyPayload, TarotDrawResponseRecord) \
  X(RpcDailyLogin, 1056, "claim_daily_reward", 1, true, ClaimDailyRewardRequest, CommonResponseRecord) \
  X(RpcWeeklyLogin, 1057, "claim_weekly_reward", 1, true, ClaimDailyRewardRequest, CommonResponseRecord) \
  X(RpcMonthlyLogin, 1058, "claim_monthly_reward", 1, true, ClaimDailyRewardRequest, CommonResponseRecord) \
  X(RpcOnlineLogin, 1059, "claim_online_reward", 1, true, ClaimDailyRewardRequest, CommonResponseRecord) \
  X(RpcVipLogin, 1060, "claim_vip_reward", 1, true, ClaimDailyRewardRequest, CommonResponseRecord) \
  X(RpcEvent1YearLogin, 1061, "claim_event_1year_reward", 1, true, ClaimDailyRewardRequest, Event1YearRewardResponseRecord) \
  X(RpcNpcDailyReward, 1062, "claim_relationship_reward", 1, true, NpcRelationPayload, CommonResponseRecord) \
  X(RpcNpcGift, 1063, "relationship_gift", 1, true, GiftNPCRequest, CommonResponseRecord) \
  X(RpcBagCapacityIncrease, 1064, "bag_capacity_increase", 1, true, BagCapacityPurchaseRequest, CommonResponseRecord) \
  X(RpcDoSelfie, 1065, "do_selfie", 1, true, SelfieRequest, CommonResponseRecord) \
  X(RpcGetSelfiePoints, 1066, "get_latest_selfie_point", 1, true, EmptyPayload, AreaSelfiePoint) \
  X(RpcRenamePlayer, 1067, "rename", 1, true, RenamePlayerRequest, CommonResponseRecord) \
  X(RpcRenameClub, 1068, "club_rename", 1, true, RenameClubRequest, CommonResponseRecord) \
  X(RpcUpdateProfile, 1069, "update_profile", 1, true, ProfileUpdateRecord, StoredDocument) \
  X(RpcGetAccount, 1070, "get_account", 1, true, GetAccountRequest, AccountRecord) \
  X(RpcGetAccounts, 1071, "get_accounts", 1, true, GetAccountsRequest, AccountRecords) \
  X(RpcIsBanBy, 1072, "is_ban_by", 1, true, CommunityRequest, IsBlockResponse) \
  X(RpcCreatePartyGameKKR, 1073, "party_game_create_kkr", 1, true, QueryMinigameMatchRequest, PartyGameCreateResponse) \
  X(RpcCreatePartyGameHideAndSeek, 1074, "party_game_create_hideandseek", 1, true, QueryMinigameMatchRequest, PartyGameCreateResponse) \
  X(RpcQueryPartyGame, 1075, "party_game_query_match", 1, true, FreePayload, FreeAnswer) \
  X(RpcPurchaseAddUpdateArea, 1076, "purchase_and_update_area", 1, true, PurchaseAndUpdateAreaPayload, FreeAnswer) \
  X(RpcPurchasePackage, 1078, "purchase_package", 0, true, PurchasePackageRequest, CommonResponseRecord) \
  X(RpcIapPurchase, 1079, "iap_purchase", 0, true, IapPurchaseRequest, CommonResponseRecord) \
  X(RpcIapRewardClaim, 1080, "claim_vip_reward", 1, true, ClaimDailyRewardRequest, CommonResponseRecord) \
  X(RpcVipTierRewardClaim, 1081, "claim_vip_rank_reward", 1, true, VipRewardClaimRequest, CommonResponseRecord) \
  X(RpcWatchAd, 1082, "claim_ads_reward", 1, true, FreePayload, FreeAnswer) \
  X(RpcRedeemCode, 1083, "redeem", 1, true, RedeemRequest, EmptyAnswer) \
  X(RpcGetGivawayMoon, 1084, "player_bind_account", 1, true, EmptyPayload, CommonResponseRecord) \
  X(RpcNow, 1085, "now", 1, true, EmptyPayload, std::string) \
  X(RpcPurchaseFloor, 1086, "purchase_floor", 1, true, EmptyPayload, CommonResponseRecord) \
  X(RpcMegaphone, 1087, "megaphone", 1, true, MegaphoneRequest, CommonResponseRecord) \
  X(RpcClubCreate, 1088, "club_create", 0, false, CreateClubRequest, ClubCreateResponseRecord) \
  X(RpcClubDisband, 1089, "club_disband", 0, false, DisbandClubRequest, ClubGroupAnswer) \
  X(RpcClubJoin, 1090, "club_request", 0, true, BaseRequest, ClubGroupAnswer) \
  X(RpcClubReject, 1091, "club_reject", 0, true, RejectRequest, ClubGroupAnswer) \
  X(RpcClubApprove, 1092, "club_approve", 0, true, ApproveRequest, ClubGroupAnswer) \
  X(RpcClubKick, 1093, "club_kick", 0, true, KickRequest, ClubGroupAnswer) \
  X(RpcClubLeave, 1094, "club_leave", 0, true, BaseRequest, ClubGroupAnswer) \
  X(RpcClubPromote, 1095, "club_promote", 0, true, PromoteRequest, ClubGroupAnswer) \
  X(RpcClubDemote, 1096, "club_demote", 0, true, DemoteRequest, ClubGroupAnswer) \
  X(RpcClubGetOrCreateRoom, 1097, "club_get_or_create_my_club", 0, false, GetOrCreateRoomRequest, GetOrCreateRoomResponse) \
  X(RpcClubUpdate, 1098, "club_update", 0, true, UpdateRequest, ClubChangeResponseRecord) \
  X(RpcClubUpgrade, 1099, "club_upgrade", 0, true, UpgradeRequest, ClubChangeResponseRecord) \
  X(RpcClubDonate, 1100, "club_donate", 1, true, DonateRequest, ClubChangeResponseRecord) \
  X(RpcClubCheckIn, 1101, "club_checkin", 1, true, BaseRequest, ClubChangeResponseRecord) \
  X(RpcClubPurchaseFloor, 1102, "club_purchase_floor", 0, true, BaseRequest, CommonResponseRecord) \
  X(RpcClubPurchase, 1103, "club_purchase", 0, true, ClubPurchaseRequest, ClubChangeResponseRecord) \
  X(RpcClubBagCapacityIncrease, 1104, "club_buy_bag_slot", 0, true, BuyBagCapRequest, ClubChangeResponseRecord) \
  X(RpcClubDiscard, 1105, "club_discard", 0, true, DiscardRequest, ClubChangeResponseRecord) \
  X(RpcClubCancelRequest, 1106, "club_cancel_request", 0, true, BaseRequest, ClubGroupAnswer) \
  X(RpcCraftUnlock, 1107, "craft_unlock", 0, true, BaseGachaRequest, CraftUnlockResponseRecord) \
  X(RpcClaimArcadeGameReward, 1108, "claim_arcade_reward", 1, true, ClaimArcadeRewardRequest, CommonResponseRecord) \
  X(RpcRadioConfirmChannel, 1109, "radio_confirm_channel", 1, true, EmptyPayload, CommonResponseRecord) \
  X(RpcCreateBoardgameMatch, 1110, "create_boardgame_match", 1, true, CreateBoardgameRequest, CreateBoardGameResponse) \
  X(RpcMarryDivorce, 1111, "marry_divorce", 1, true, DivorceRequest, CommonResponseRecord) \
  X(RpcMarryWeddingInvite, 1112, "marry_invite", 1, true, InviteRequest, CommonResponseRecord) \
  X(RpcMarryGetOrCreateMatch, 1113, "marry_get_or_create_marry", 1, true, MarryRoomMatchRequest, MarryRoomMatchResponse) \
  X(RpcWeddingGetOrCreateMatch, 1114, "marry_get_or_create_wedding", 1, true, WeddingRoomMatchRequest, WeddingRoomMatchResponse) \
  X(RpcQueryWeddingMatch, 1115, "query_wedding_match", 1, true, EmptyPayload, WeddingMatchListResponse) \
  X(RpcWorkboardRent, 1116, "workboard_rent", 1, true, EmptyPayload, CommonResponseRecord) \
  X(RpcChristmasSubmit, 1117, "event_christmas_submit", 1, true, ChristmasSubmitPayload, CommonResponseRecord) \
  X(RpcSendReview, 1118, "player_comment", 1, true, ReviewRequest, EmptyAnswer) \
  X(RpcAccountDeactivate, 1119, "account_deactivate", 1, true, Setting::DeactivateRequest, Setting::DeactivateAnswer) \
  X(RpcAuctionBuy, 1120, "auction_buy", 1, true, AuctionRequest, CommonResponseRecord) \
  X(RpcDailyMissionSubmit, 1121, "daily_mission_submit_v2", 1, true, DailyMissionSubmitRequest, CommonResponseRecord) \
  X(RpcDailyMissionClaimReward, 1122, "daily_mission_reward_claim_v2", 1, true, DailyMissionClaimRewardRequest, CommonResponseRecord) \
  X(RpcDailyMissionReroll, 1123, "daily_mission_reroll_v2", 1, true, DailyMissionRerollRequest, DailyMissionRerollResponseRecord) \
  X(RpcGachaClub, 1124, "gacha_club_v2", 0, true, GachaClubRequest, ClubGachaResponseRecord) \
  X(RpcGachaMachineV2, 1125, "gacha_machine_v2", 0, true, GachaPullRequest, GachaResponseRecord) \
  X(RpcGachaPool, 1126, "gacha_pool", 0, true, GachaPullRequest, GachaResponseRecord) \
  X(RpcConsumeGachaBoxV2, 1127, "gacha_box_v2", 1, true, BaseGachaRequest, GachaResponseRecord) \
  X(RpcTargetFriendCount, 1128, "target_friend_count", 1, true, CommunityRequest, TargetFriendCountResponse) \
  X(RpcMarryLoveActivity, 1129, "marry_love_activity", 1, true, MarryLoveActivity, EmptyAnswer) \
  X(RpcPlantSystemHarvest, 1130, "plant_system_harvest", 1, true, FreePayload, FreeAnswer) \
  X(RpcFusion, 1131, "fusion", 1, true, FusionRequest, FusionResponseRecord) \
  X(RpcVisitPlayer, 1132, "social_ring_visit_player", 1, true, RingBell::RingBellRequest, CommonResponseRecord) \
  X(RpcVisitClub, 1133, "social_ring_visit_club", 1, true, RingBell::RingBellRequest, CommonResponseRecord) \
  X(RpcVisitMarry, 1134, "social_ring_visit_marry", 1, true, RingBell::RingBellRequest, CommonResponseRecord) \
  X(RpcComplimentPlayer, 1135, "social_ring_compliment_player", 1, true, RingBell::RingBellRequest, CommonResponseRecord) \
  X(RpcComplimentClub, 1136, "social_ring_compliment_club", 1, true, RingBell::RingBellRequest, CommonResponseRecord) \
  X(RpcComplimentMarry, 1137, "social_ring_compliment_marry", 1, true, RingBell::RingBellRequest, CommonResponseRecord) \
  X(RpcRingRewardPlayer, 1138, "player_ring_reward_player", 1, true, RingBell::RingRewardRequest, CommonResponseRecord) \
  X(RpcRingRewardClub, 1139, "player_ring_reward_club", 1, true, RingBell::RingRewardRequest, CommonResponseRecord) \
  X(RpcRingRewardMarry, 1140, "player_ring_reward_marry", 1, true, RingBell::RingRewardRequest, CommonResponseRecord) \
  X(RpcMarkItem, 1141, "player_mark_item", 1, true, MarkItemRequest, CommonResponseRecord) \
  X(RpcAreaPurchaseProtect, 1142, "area_purchase_protect", 1, true, TarnSecurity::PurchaseProtect, AreaProtectResponseRecord) \
  X(RpcClaimEvent1YearReward, 1143, "claim_event_1year_reward", 1, true, ClaimDailyRewardRequest, FreeAnswer) \
  X(RpcClaimEventNewYear25Reward, 1144, "claim_event_newyear25_reward", 1, true, Event::PairCardRequest, CommonResponseRecord) \
  X(RpcClaimEventValentine25Reward, 1145, "claim_event_valentine2025_reward", 1, true, Event::BingoDrawRequest, CommonResponseRecord) \
  X(RpcStickerBookFinishPiece, 1147, "sticker_book_claim_piece", 1, true, ClaimPieceRequestPayload, CommonResponseRecord) \
  X(RpcStickerBookFinishPicture, 1148, "sticker_book_claim_image", 1, true, ClaimImageRequestPayload, CommonResponseRecord) \
  X(RpcGiftVip, 1149, "gift_vip", 1, true, Event::VipGiftRequest, CommonResponseRecord) \
  X(RpcMultiverseWarp, 1150, "multiverse_warp", 1, true, Travel::MultiverseWarpRequest, CommonResponseRecord) \
  X(RpcEventSongkranSplashwater, 1151, "event_songkran_2504_splashwater", 1, true, SplashWaterRequest, CommonResponseRecord) \
  X(RpcEventExchange, 1152, "event_exchange", 1, true, EventExchangeRequest, CommonResponseRecord)
// clang-format on

namespace Lumaville {

// A procedure by its entry's constant; the number is the entry's (and eNetworkApi's).
enum class ProcedureId : std::int32_t {
// The variadic tail swallows the name, the retry rule and both records, so none of those records
// has to be declared at this point: RpcNow's std::string passes through although <string> is not
// included here. The macro ends in a comma because the list puts no separator between its entries;
// each expansion brings its own, here a comma, in ProcedureRecords a semicolon. The comma left
// after the last enumerator is legal. The first entry becomes RpcConfig = 1001 followed by that
// comma.
#define LUMAVILLE_PROCEDURE_ID(constant, number, ...) constant = number,
  // A constant entered twice stops the build here, as a redeclared enumerator. A number entered
  // twice does not, since two enumerators may share a value; it collides only in
  // protocol/procedure_records.hpp, where ProcedureRecords would be specialized twice for the same
  // value. The numbers are written out in the entries and not counted, so removing an entry leaves
  // a gap and does not shift the ones after it: 1077 and 1146 are such gaps. An integer between
  // 1001 and 1152 cast to ProcedureId may therefore match no enumerator.
  LUMAVILLE_PROCEDURES(LUMAVILLE_PROCEDURE_ID)
#undef LUMAVILLE_PROCEDURE_ID
};

// The request of a procedure whose payload has no record: the world reads it by member, or serves
// no procedure of that name.
struct FreePayload {};
// The answer of a procedure whose answer has no record yet: the world writes its JSON.
struct FreeAnswer {};
// The answer of a procedure that answers nothing but its success: {}.
struct EmptyAnswer {};
// The answer of a procedure whose success carries no data: null.
struct NullAnswer {};

// A procedure's entry without its records (what the client's request table and the world's
// registry read).
struct ProcedureEntry {
  // The constant's spelling as text, made with the # operator in kProcedures, so RpcConfig becomes
  // "RpcConfig" and renaming the constant renames this text too. The view points into a string
  // literal and stays valid for the whole run. The entries are filled by position, so the order of
  // these five members must match the order of the values in LUMAVILLE_PROCEDURE_ENTRY. Swapping
  // this member with the name, or the number with the retry count, would still compile, as their
  // types accept each other's values, and would quietly mix them up.
  std::string_view constant;
  // The same value as the ProcedureId of this entry, so
  // static_cast<std::int32_t>(ProcedureId::RpcConfig) finds the row holding 1001. It is not an
  // index into kProcedures: number minus 1001 gives the row only up to 1076, at index 75. The gap
  // at 1077 puts 1078 at index 76, and the second gap at 1146 puts 1147 at index 144 instead of
  // 146. Look a row up by comparing this member. The rows rise by number because the list is
  // written that way; nothing here sorts or checks them, so a new entry belongs in its numeric
  // place.
  std::int32_t number;
  // Not a unique key. "claim_vip_reward" stands in the rows 1060 and 1080, and
  // "claim_event_1year_reward" in 1061 and 1143, so a search by name that stops at the first match
  // finds the lower number. The rows of a shared name need not agree on their records either: 1061
  // answers with Event1YearRewardResponseRecord, 1143 with FreeAnswer. The name is empty for
  // RpcSearchFriendByFB (1023), so code that walks the table to register or look up names has to
  // expect an empty view. Use the number or the constant to tell two rows apart.
  std::string_view name;
  // A count, where zero means no automatic retry. The list uses 0, 1 and 2, and 2 only for
  // RpcConfig. An automatic retry sends the same request again, which matters when the first one
  // was carried out and only its answer was lost, so choose the count of a new entry by what a
  // second run of the procedure would do. Zero stands, among others, at RpcPurchasePackage,
  // RpcIapPurchase, RpcClubCreate and RpcGachaPool, while RpcPurchase and RpcCraft have 1.
  int maxAutoRetryAttempt;
  // Independent of the automatic count, so the two together give the rule: RpcConfig has 2 and
  // true, RpcWorkBoardStart 0 and true, which leaves the manual retry alone, and RpcClubCreate 0
  // and false, which leaves neither. In the list false appears only beside a count of zero, in
  // five entries: RpcAchievementReward, RpcClubAchievementReward, RpcClubCreate, RpcClubDisband
  // and RpcClubGetOrCreateRoom. The type does not enforce that pairing. The records of an entry
  // end with this member: LUMAVILLE_PROCEDURE_ENTRY names them as parameters but drops them, so
  // reach them through ProcedureRecords.
  bool askManualRetry;
};

// The entries, in the order of their numbers.
inline constexpr ProcedureEntry kProcedures[] = {
#define LUMAVILLE_PROCEDURE_ENTRY(constant, number, name, autoRetry, manualRetry, Request, Answer) \
  ProcedureEntry{#constant, number, name, autoRetry, manualRetry},
    LUMAVILLE_PROCEDURES(LUMAVILLE_PROCEDURE_ENTRY)
#undef LUMAVILLE_PROCEDURE_ENTRY
};

}  // namespace Lumaville
