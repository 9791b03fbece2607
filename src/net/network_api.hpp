#pragma once
// eNetworkApi: the number of every request the client makes to the game server (remote procedures
// from 1000, client operations from 2000, developer commands from 9000), with its name table for
// logs and JSON (written as numbers).
#include <cstdint>

#include "base/json/json.hpp"

// Every member and its number, once: the enum and its description are both made from this list
// (one description list takes at most 52 members, this enum has 197).
// clang-format off
#define LUMAVILLE_NETWORK_API_MEMBERS(X) \
  X(None, 0) \
  X(AddressableDownload, 1) \
  X(FetchFirebaseRemoteConfig, 2) \
  X(Rpc, 1000) \
  X(RpcConfig, 1001) \
  X(RpcTriggerGameStart, 1002) \
  X(RpcPurchase, 1003) \
  X(RpcPurchaseApprarance, 1004) \
  X(RpcPurchaseAppraranceColor, 1005) \
  X(RpcQuerySystemMatch, 1006) \
  X(RpcSetMyRoomArea, 1007) \
  X(RpcSetMyClubArea, 1008) \
  X(RpcSetMarryArea, 1009) \
  X(RpcSetSystemArea, 1010) \
  X(RpcGetOrCreateRoomMatch, 1011) \
  X(RpcUpdateEquipment, 1012) \
  X(RpcDoMinigame, 1013) \
  X(RpcEventSongkranSplash, 1014) \
  X(RpcFollow, 1015) \
  X(RpcUnFollow, 1016) \
  X(RpcListFollowers, 1017) \
  X(RpcListFollowing, 1018) \
  X(RpcAddPopular, 1019) \
  X(RpcGift, 1020) \
  X(RpcGiftRecivers, 1021) \
  X(RpcSearchFriendByPSN, 1022) \
  X(RpcSearchFriendByFB, 1023) \
  X(RpcConsumeFood, 1024) \
  X(RpcConsumeGacha, 1025) \
  X(RpcConsumeGachaGiftBox, 1026) \
  X(RpcConsumeBag, 1027) \
  X(RpcPlantSeed, 1028) \
  X(RpcPlantWater, 1029) \
  X(RpcPlantHarvest, 1030) \
  X(RpcPlantClear, 1031) \
  X(RpcQuestStart, 1032) \
  X(RpcQuestUpdate, 1033) \
  X(RpcQuestProgress, 1034) \
  X(RpcQuestReward, 1035) \
  X(RpcQuestCancel, 1036) \
  X(RpcQuestFinish, 1037) \
  X(RpcAchievementReward, 1038) \
  X(RpcClubAchievementReward, 1039) \
  X(RpcServerAchievementReward, 1040) \
  X(RpcMailRead, 1041) \
  X(RpcMailClaim, 1042) \
  X(RpcMailDelete, 1043) \
  X(RpcWorkBoardStart, 1044) \
  X(RpcWorkBoardFinish, 1045) \
  X(RpcActivateCareer, 1046) \
  X(RpcSell, 1047) \
  X(RpcExchange, 1048) \
  X(RpcCraft, 1049) \
  X(RpcAdvancedCraftSet, 1050) \
  X(RpcAdvancedCraftFill, 1051) \
  X(RpcAdvancedCraftCraft, 1052) \
  X(RpcAdvancedCraftClaim, 1053) \
  X(RpcAdvancedCraftClean, 1054) \
  X(RpcTarotDraw, 1055) \
  X(RpcDailyLogin, 1056) \
  X(RpcWeeklyLogin, 1057) \
  X(RpcMonthlyLogin, 1058) \
  X(RpcOnlineLogin, 1059) \
  X(RpcVipLogin, 1060) \
  X(RpcEvent1YearLogin, 1061) \
  X(RpcNpcDailyReward, 1062) \
  X(RpcNpcGift, 1063) \
  X(RpcBagCapacityIncrease, 1064) \
  X(RpcDoSelfie, 1065) \
  X(RpcGetSelfiePoints, 1066) \
  X(RpcRenamePlayer, 1067) \
  X(RpcRenameClub, 1068) \
  X(RpcUpdateProfile, 1069) \
  X(RpcGetAccount, 1070) \
  X(RpcGetAccounts, 1071) \
  X(RpcIsBanBy, 1072) \
  X(RpcCreatePartyGameKKR, 1073) \
  X(RpcCreatePartyGameHideAndSeek, 1074) \
  X(RpcQueryPartyGame, 1075) \
  X(RpcPurchaseAddUpdateArea, 1076) \
  X(RpcPurchasePackage, 1078) \
  X(RpcIapPurchase, 1079) \
  X(RpcIapRewardClaim, 1080) \
  X(RpcVipTierRewardClaim, 1081) \
  X(RpcWatchAd, 1082) \
  X(RpcRedeemCode, 1083) \
  X(RpcGetGivawayMoon, 1084) \
  X(RpcNow, 1085) \
  X(RpcPurchaseFloor, 1086) \
  X(RpcMegaphone, 1087) \
  X(RpcClubCreate, 1088) \
  X(RpcClubDisband, 1089) \
  X(RpcClubJoin, 1090) \
  X(RpcClubReject, 1091) \
  X(RpcClubApprove, 1092) \
  X(RpcClubKick, 1093) \
  X(RpcClubLeave, 1094) \
  X(RpcClubPromote, 1095) \
  X(RpcClubDemote, 1096) \
  X(RpcClubGetOrCreateRoom, 1097) \
  X(RpcClubUpdate, 1098) \
  X(RpcClubUpgrade, 1099) \
  X(RpcClubDonate, 1100) \
  X(RpcClubCheckIn, 1101) \
  X(RpcClubPurchaseFloor, 1102) \
  X(RpcClubPurchase, 1103) \
  X(RpcClubBagCapacityIncrease, 1104) \
  X(RpcClubDiscard, 1105) \
  X(RpcClubCancelRequest, 1106) \
  X(RpcCraftUnlock, 1107) \
  X(RpcClaimArcadeGameReward, 1108) \
  X(RpcRadioConfirmChannel, 1109) \
  X(RpcCreateBoardgameMatch, 1110) \
  X(RpcMarryDivorce, 1111) \
  X(RpcMarryWeddingInvite, 1112) \
  X(RpcMarryGetOrCreateMatch, 1113) \
  X(RpcWeddingGetOrCreateMatch, 1114) \
  X(RpcQueryWeddingMatch, 1115) \
  X(RpcWorkboardRent, 1116) \
  X(RpcChristmasSubmit, 1117) \
  X(RpcSendReview, 1118) \
  X(RpcAccountDeactivate, 1119) \
  X(RpcAuctionBuy, 1120) \
  X(RpcDailyMissionSubmit, 1121) \
  X(RpcDailyMissionClaimReward, 1122) \
  X(RpcDailyMissionReroll, 1123) \
  X(RpcGachaClub, 1124) \
  X(RpcGachaMachineV2, 1125) \
  X(RpcGachaPool, 1126) \
  X(RpcConsumeGachaBoxV2, 1127) \
  X(RpcTargetFriendCount, 1128) \
  X(RpcMarryLoveActivity, 1129) \
  X(RpcPlantSystemHarvest, 1130) \
  X(RpcFusion, 1131) \
  X(RpcVisitPlayer, 1132) \
  X(RpcVisitClub, 1133) \
  X(RpcVisitMarry, 1134) \
  X(RpcComplimentPlayer, 1135) \
  X(RpcComplimentClub, 1136) \
  X(RpcComplimentMarry, 1137) \
  X(RpcRingRewardPlayer, 1138) \
  X(RpcRingRewardClub, 1139) \
  X(RpcRingRewardMarry, 1140) \
  X(RpcMarkItem, 1141) \
  X(RpcAreaPurchaseProtect, 1142) \
  X(RpcClaimEvent1YearReward, 1143) \
  X(RpcClaimEventNewYear25Reward, 1144) \
  X(RpcClaimEventValentine25Reward, 1145) \
  X(RpcStickerBookFinishPiece, 1147) \
  X(RpcStickerBookFinishPicture, 1148) \
  X(RpcGiftVip, 1149) \
  X(RpcMultiverseWarp, 1150) \
  X(RpcEventSongkranSplashwater, 1151) \
  X(RpcEventExchange, 1152) \
  X(Nakama, 2000) \
  X(AuthenticateCustomAsync, 2001) \
  X(LinkCustomAsync, 2002) \
  X(SessionLogoutAsync, 2003) \
  X(UpdateGroupAsync, 2004) \
  X(LeaveGroupAsync, 2005) \
  X(ListGroupUsersAsync, 2006) \
  X(ListGroupsAsync, 2007) \
  X(ListUserGroupsAsync, 2008) \
  X(GetUsersAsync, 2009) \
  X(BlockFriendsAsync, 2010) \
  X(DeleteFriendsAsync, 2011) \
  X(AddFriendsAsync, 2012) \
  X(GetAccountAsync, 2013) \
  X(UpdateAccountAsync, 2014) \
  X(ListUsersStorageObjectsAsync, 2015) \
  X(ListStorageObjectsAsync, 2016) \
  X(ReadStorageObjectsAsync, 2017) \
  X(WriteStorageObjectsAsync, 2018) \
  X(ListChannelMessagesAsync, 2019) \
  X(ConnectAsync, 2020) \
  X(CloseAsync, 2021) \
  X(SocketError, 2022) \
  X(WriteChatMessageAsync, 2023) \
  X(ListFriendsAsync, 2024) \
  X(JoinChat, 2025) \
  X(LeaveChatAsync, 2026) \
  X(JoinMatch, 2027) \
  X(LeaveMatchAsync, 2028) \
  X(FollowUserAsync, 2029) \
  X(UnfollowUserAsync, 2030) \
  X(Cheat, 9000) \
  X(RpcCheatAddCurrency, 9001) \
  X(RpcCheatAddItem, 9002) \
  X(RpcCheatSendMail, 9003) \
  X(RpcCheatBlukSendMail, 9004) \
  X(RpcCheatSetLevel, 9005) \
  X(RpcCheatSetPlayerInfo, 9006) \
  X(RpcCheatPatchPlayerInfo, 9007) \
  X(RpcCheatDeleteRedeemed, 9008) \
  X(RpcGMSoftBan, 9009) \
  X(RpcSystemGetCommonStorage, 9010) \
  X(RpcClubGmAdvancedCraftSet, 9011) \
  X(RpcClubGmAdvancedCraftFinish, 9012)
// clang-format on

namespace Lumaville {

#define LUMAVILLE_NETWORK_API_ENUMERATOR(name, number) name = number,
enum class eNetworkApi : std::int32_t {
  LUMAVILLE_NETWORK_API_MEMBERS(LUMAVILLE_NETWORK_API_ENUMERATOR)
};
#undef LUMAVILLE_NETWORK_API_ENUMERATOR

#define LUMAVILLE_NETWORK_API_ENTRY(name, number) BOOST_DESCRIBE_ENUM_ENTRY(eNetworkApi, name)
BOOST_DESCRIBE_ENUM_BEGIN(eNetworkApi)
LUMAVILLE_NETWORK_API_MEMBERS(LUMAVILLE_NETWORK_API_ENTRY)
BOOST_DESCRIBE_ENUM_END(eNetworkApi)
#undef LUMAVILLE_NETWORK_API_ENTRY
static_assert(::boost::describe::has_describe_enumerators<eNetworkApi>::value);
LV_JSON_DETAIL_HOOKS(eNetworkApi, )

}  // namespace Lumaville
