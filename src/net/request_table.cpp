// The request table: one row per request that has its own retry settings or a remote-procedure
// name (RpcConst's, the list the world registers its procedures by). A remote procedure has 1
// automatic retry and the manual retry unless its row says otherwise.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "net/nakama_service.hpp"
#include "net/realtime/rpc_const.hpp"

namespace Lumaville {

namespace {

struct Row {
  eNetworkApi api;
  std::optional<std::string_view> rpcName;  // a name of RpcConst (protocol/procedure_names.hpp)
  int maxAutoRetryAttempt;
  bool askManualRetry;
};

std::map<eNetworkApi, NakamaService::ApiRequestConfig> BuildApiConfigDefine() {
  const Row rows[] = {
      // ---- remote procedures
      {eNetworkApi::RpcConfig, RpcConst::RpcConfig, 2, true},
      {eNetworkApi::RpcTriggerGameStart, RpcConst::RpcTriggerGameStart, 1, true},
      {eNetworkApi::RpcPurchase, RpcConst::RpcPurchase, 1, true},
      {eNetworkApi::RpcPurchaseApprarance, RpcConst::RpcPurchaseApprarance, 1, true},
      {eNetworkApi::RpcPurchaseAppraranceColor, RpcConst::RpcPurchaseAppraranceColor, 1, true},
      {eNetworkApi::RpcQuerySystemMatch, RpcConst::RpcQuerySystemMatch, 1, true},
      {eNetworkApi::RpcSetMyRoomArea, RpcConst::RpcSetMyRoomArea, 1, true},
      {eNetworkApi::RpcSetMyClubArea, RpcConst::RpcSetMyClubArea, 1, true},
      {eNetworkApi::RpcSetMarryArea, RpcConst::RpcSetMaritalArea, 1, true},
      {eNetworkApi::RpcSetSystemArea, RpcConst::RpcSetSystemArea, 1, true},
      {eNetworkApi::RpcGetOrCreateRoomMatch, RpcConst::RpcGetOrCreateRoomMatch, 1, true},
      {eNetworkApi::RpcUpdateEquipment, RpcConst::RpcUpdateEquipment, 1, true},
      {eNetworkApi::RpcDoMinigame, RpcConst::RpcDoMinigame, 1, true},
      {eNetworkApi::RpcEventSongkranSplash, RpcConst::RpcEventSongKranSplash, 1, true},
      {eNetworkApi::RpcFollow, RpcConst::RpcFollow, 1, true},
      {eNetworkApi::RpcUnFollow, RpcConst::RpcUnFollow, 1, true},
      {eNetworkApi::RpcListFollowers, RpcConst::RpcListFollowers, 1, true},
      {eNetworkApi::RpcListFollowing, RpcConst::RpcListFollowing, 1, true},
      {eNetworkApi::RpcAddPopular, RpcConst::RpcAddPopular, 1, true},
      {eNetworkApi::RpcGift, RpcConst::RpcGift, 1, true},
      {eNetworkApi::RpcGiftRecivers, RpcConst::RpcGiftRecivers, 1, true},
      {eNetworkApi::RpcSearchFriendByPSN, RpcConst::RpcSearchFriendByPSN, 1, true},
      {eNetworkApi::RpcSearchFriendByFB, RpcConst::RpcSearchFriendByFB, 1, true},
      {eNetworkApi::RpcConsumeFood, RpcConst::RpcConsumeFood, 1, true},
      {eNetworkApi::RpcConsumeGacha, RpcConst::RpcConsumeGacha, 1, true},
      {eNetworkApi::RpcConsumeGachaGiftBox, RpcConst::RpcConsumeGachaGiftBox, 1, true},
      {eNetworkApi::RpcConsumeBag, RpcConst::RpcConsumeBag, 1, true},
      {eNetworkApi::RpcPlantSeed, RpcConst::RpcPlantSeed, 1, true},
      {eNetworkApi::RpcPlantWater, RpcConst::RpcPlantWater, 1, true},
      {eNetworkApi::RpcPlantHarvest, RpcConst::RpcPlantHarvest, 1, true},
      {eNetworkApi::RpcPlantClear, RpcConst::RpcPlantClear, 1, true},
      {eNetworkApi::RpcQuestStart, RpcConst::RpcQuestStart, 1, true},
      {eNetworkApi::RpcQuestUpdate, RpcConst::RpcQuestUpdate, 1, true},
      {eNetworkApi::RpcQuestProgress, RpcConst::RpcQuestProgress, 1, true},
      {eNetworkApi::RpcQuestReward, RpcConst::RpcQuestReward, 1, true},
      {eNetworkApi::RpcQuestCancel, RpcConst::RpcQuestCancel, 1, true},
      {eNetworkApi::RpcQuestFinish, RpcConst::RpcQuestFinish, 1, true},
      {eNetworkApi::RpcAchievementReward, RpcConst::RpcAchievementReward, 0, false},
      {eNetworkApi::RpcClubAchievementReward, RpcConst::RpcClubAchievementReward, 0, false},
      {eNetworkApi::RpcServerAchievementReward, RpcConst::RpcServerAchievementReward, 1, true},
      {eNetworkApi::RpcMailRead, RpcConst::RpcMailRead, 1, true},
      {eNetworkApi::RpcMailClaim, RpcConst::RpcMailClaim, 1, true},
      {eNetworkApi::RpcMailDelete, RpcConst::RpcMailDelete, 1, true},
      {eNetworkApi::RpcWorkBoardStart, RpcConst::RpcWorkBoardStart, 0, true},
      {eNetworkApi::RpcWorkBoardFinish, RpcConst::RpcWorkBoardFinish, 1, true},
      {eNetworkApi::RpcActivateCareer, RpcConst::RpcActivateCareer, 1, true},
      {eNetworkApi::RpcSell, RpcConst::RpcSell, 1, true},
      {eNetworkApi::RpcExchange, RpcConst::RpcExchange, 1, true},
      {eNetworkApi::RpcCraft, RpcConst::RpcCraft, 1, true},
      {eNetworkApi::RpcAdvancedCraftSet, RpcConst::RpcAdvancedCraftSet, 1, true},
      {eNetworkApi::RpcAdvancedCraftFill, RpcConst::RpcAdvancedCraftFill, 1, true},
      {eNetworkApi::RpcAdvancedCraftCraft, RpcConst::RpcAdvancedCraftCraft, 1, true},
      {eNetworkApi::RpcAdvancedCraftClaim, RpcConst::RpcAdvancedCraftClaim, 1, true},
      {eNetworkApi::RpcAdvancedCraftClean, RpcConst::RpcAdvancedCraftClean, 1, true},
      {eNetworkApi::RpcTarotDraw, RpcConst::RpcTarotDraw, 1, true},
      {eNetworkApi::RpcDailyLogin, RpcConst::RpcDailyLogin, 1, true},
      {eNetworkApi::RpcWeeklyLogin, RpcConst::RpcWeeklyLogin, 1, true},
      {eNetworkApi::RpcMonthlyLogin, RpcConst::RpcMonthlyLogin, 1, true},
      {eNetworkApi::RpcOnlineLogin, RpcConst::RpcOnlineLogin, 1, true},
      {eNetworkApi::RpcVipLogin, RpcConst::RpcVipLogin, 1, true},
      {eNetworkApi::RpcEvent1YearLogin, RpcConst::RpcEvent1YearLogin, 1, true},
      {eNetworkApi::RpcNpcDailyReward, RpcConst::RpcNpcDailyReward, 1, true},
      {eNetworkApi::RpcNpcGift, RpcConst::RpcNpcGift, 1, true},
      {eNetworkApi::RpcBagCapacityIncrease, RpcConst::RpcBagCapacityIncrease, 1, true},
      {eNetworkApi::RpcDoSelfie, RpcConst::RpcDoSelfie, 1, true},
      {eNetworkApi::RpcGetSelfiePoints, RpcConst::RpcGetSelfiePoints, 1, true},
      {eNetworkApi::RpcRenamePlayer, RpcConst::RpcRenamePlayer, 1, true},
      {eNetworkApi::RpcRenameClub, RpcConst::RpcRenameClub, 1, true},
      {eNetworkApi::RpcUpdateProfile, RpcConst::RpcUpdateProfile, 1, true},
      {eNetworkApi::RpcGetAccount, RpcConst::RpcGetAccount, 1, true},
      {eNetworkApi::RpcGetAccounts, RpcConst::RpcGetAccounts, 1, true},
      {eNetworkApi::RpcIsBanBy, RpcConst::RpcIsBanBy, 1, true},
      {eNetworkApi::RpcCreatePartyGameKKR, RpcConst::RpcCreatePartyGame_KKR, 1, true},
      {eNetworkApi::RpcCreatePartyGameHideAndSeek, RpcConst::RpcCreatePartyGame_HideAndSeek, 1, true},
      {eNetworkApi::RpcQueryPartyGame, RpcConst::RpcQueryPartyGame, 1, true},
      {eNetworkApi::RpcPurchaseAddUpdateArea, RpcConst::RpcPurchaseAddUpdateArea, 1, true},
      {eNetworkApi::RpcPurchasePackage, RpcConst::RpcPurchasePackage, 0, true},
      // The project's addition: a store product's in-app purchase redeemed by the world.
      {eNetworkApi::RpcIapPurchase, RpcConst::RpcIapPurchase, 0, true},
      {eNetworkApi::RpcIapRewardClaim, RpcConst::RpcVipLogin, 1, true},
      {eNetworkApi::RpcVipTierRewardClaim, RpcConst::RpcVipTierRewardClaim, 1, true},
      {eNetworkApi::RpcWatchAd, RpcConst::RpcWatchAd, 1, true},
      {eNetworkApi::RpcRedeemCode, RpcConst::RpcRedeemCode, 1, true},
      {eNetworkApi::RpcGetGivawayMoon, RpcConst::RpcGetGivawayMoon, 1, true},
      {eNetworkApi::RpcNow, RpcConst::RpcNow, 1, true},
      {eNetworkApi::RpcPurchaseFloor, RpcConst::RpcPurchaseFloor, 1, true},
      {eNetworkApi::RpcMegaphone, RpcConst::RpcMegaphone, 1, true},
      {eNetworkApi::RpcClubCreate, RpcConst::RpcClubCreate, 0, false},
      {eNetworkApi::RpcClubDisband, RpcConst::RpcClubDisband, 0, false},
      {eNetworkApi::RpcClubJoin, RpcConst::RpcClubJoin, 0, true},
      {eNetworkApi::RpcClubReject, RpcConst::RpcClubReject, 0, true},
      {eNetworkApi::RpcClubApprove, RpcConst::RpcClubApprove, 0, true},
      {eNetworkApi::RpcClubKick, RpcConst::RpcClubKick, 0, true},
      {eNetworkApi::RpcClubLeave, RpcConst::RpcClubLeave, 0, true},
      {eNetworkApi::RpcClubPromote, RpcConst::RpcClubPromote, 0, true},
      {eNetworkApi::RpcClubDemote, RpcConst::RpcClubDemote, 0, true},
      {eNetworkApi::RpcClubGetOrCreateRoom, RpcConst::RpcClubGetOrCreateRoom, 0, false},
      {eNetworkApi::RpcClubUpdate, RpcConst::RpcClubUpdate, 0, true},
      {eNetworkApi::RpcClubUpgrade, RpcConst::RpcClubUpgrade, 0, true},
      {eNetworkApi::RpcClubDonate, RpcConst::RpcClubDonate, 1, true},
      {eNetworkApi::RpcClubCheckIn, RpcConst::RpcClubCheckIn, 1, true},
      {eNetworkApi::RpcClubPurchaseFloor, RpcConst::RpcClubPurchaseFloor, 0, true},
      {eNetworkApi::RpcClubPurchase, RpcConst::RpcClubPurchase, 0, true},
      {eNetworkApi::RpcClubBagCapacityIncrease, RpcConst::RpcClubBagCapacityIncrease, 0, true},
      {eNetworkApi::RpcClubDiscard, RpcConst::RpcClubDiscard, 0, true},
      {eNetworkApi::RpcClubCancelRequest, RpcConst::RpcClubCancelRequest, 0, true},
      {eNetworkApi::RpcCraftUnlock, RpcConst::RpcCraftUnlock, 0, true},
      {eNetworkApi::RpcClaimArcadeGameReward, RpcConst::RpcClaimArcadeGameReward, 1, true},
      {eNetworkApi::RpcRadioConfirmChannel, RpcConst::RpcRadioConfirmChannel, 1, true},
      {eNetworkApi::RpcCreateBoardgameMatch, RpcConst::RpcCreateBoardgameMatch, 1, true},
      {eNetworkApi::RpcMarryDivorce, RpcConst::RpcMarryDivorce, 1, true},
      {eNetworkApi::RpcMarryWeddingInvite, RpcConst::RpcMarryWeddingInvite, 1, true},
      {eNetworkApi::RpcMarryGetOrCreateMatch, RpcConst::RpcMarryGetOrCreateMarry, 1, true},
      {eNetworkApi::RpcWeddingGetOrCreateMatch, RpcConst::RpcMarryGetOrCreateWedding, 1, true},
      {eNetworkApi::RpcQueryWeddingMatch, RpcConst::RpcQueryWeddingMatch, 1, true},
      {eNetworkApi::RpcWorkboardRent, RpcConst::RpcWorkboardRent, 1, true},
      {eNetworkApi::RpcChristmasSubmit, RpcConst::RpcChristmasSubmit, 1, true},
      {eNetworkApi::RpcSendReview, RpcConst::RpcSendReview, 1, true},
      {eNetworkApi::RpcAccountDeactivate, RpcConst::RpcAccountDeactivate, 1, true},
      {eNetworkApi::RpcAuctionBuy, RpcConst::RpcAuctionBuy, 1, true},
      {eNetworkApi::RpcDailyMissionSubmit, RpcConst::RpcDailyMissionSubmit, 1, true},
      {eNetworkApi::RpcDailyMissionClaimReward, RpcConst::RpcDailyMissionClaimReward, 1, true},
      {eNetworkApi::RpcDailyMissionReroll, RpcConst::RpcDailyMissionReroll, 1, true},
      {eNetworkApi::RpcGachaClub, RpcConst::RpcGachaClubGuarantee, 0, true},
      {eNetworkApi::RpcGachaMachineV2, RpcConst::RpcGachaMachineGuarantee, 0, true},
      {eNetworkApi::RpcGachaPool, RpcConst::RpcGachaPool, 0, true},
      {eNetworkApi::RpcConsumeGachaBoxV2, RpcConst::RpcConsumeGachaBoxGuarantee, 1, true},
      {eNetworkApi::RpcTargetFriendCount, RpcConst::RpcTargetFriendCount, 1, true},
      {eNetworkApi::RpcMarryLoveActivity, RpcConst::RpcMarryLoveActivity, 1, true},
      {eNetworkApi::RpcPlantSystemHarvest, RpcConst::RpcPlantSystemHarvest, 1, true},
      {eNetworkApi::RpcFusion, RpcConst::RpcFusion, 1, true},
      {eNetworkApi::RpcVisitPlayer, RpcConst::RpcVisitPlayer, 1, true},
      {eNetworkApi::RpcVisitClub, RpcConst::RpcVisitClub, 1, true},
      {eNetworkApi::RpcVisitMarry, RpcConst::RpcVisitMarry, 1, true},
      {eNetworkApi::RpcComplimentPlayer, RpcConst::RpcComplimentPlayer, 1, true},
      {eNetworkApi::RpcComplimentClub, RpcConst::RpcComplimentClub, 1, true},
      {eNetworkApi::RpcComplimentMarry, RpcConst::RpcComplimentMarry, 1, true},
      {eNetworkApi::RpcRingRewardPlayer, RpcConst::RpcRingRewardPlayer, 1, true},
      {eNetworkApi::RpcRingRewardClub, RpcConst::RpcRingRewardClub, 1, true},
      {eNetworkApi::RpcRingRewardMarry, RpcConst::RpcRingRewardMarry, 1, true},
      {eNetworkApi::RpcMarkItem, RpcConst::RpcMarkItem, 1, true},
      {eNetworkApi::RpcAreaPurchaseProtect, RpcConst::RpcAreaPurchaseProtect, 1, true},
      {eNetworkApi::RpcClaimEvent1YearReward, RpcConst::RpcClaimEvent1YearReward, 1, true},
      {eNetworkApi::RpcClaimEventNewYear25Reward, RpcConst::RpcClaimEventNewYear25Reward, 1, true},
      {eNetworkApi::RpcClaimEventValentine25Reward, RpcConst::RpcClaimEventBingoReward, 1, true},
      {eNetworkApi::RpcStickerBookFinishPiece, RpcConst::RpcStickerBookFinishPiece, 1, true},
      {eNetworkApi::RpcStickerBookFinishPicture, RpcConst::RpcStickerBookFinishPicture, 1, true},
      {eNetworkApi::RpcGiftVip, RpcConst::RpcGiftVip, 1, true},
      {eNetworkApi::RpcMultiverseWarp, RpcConst::RpcMultiverseWarp, 1, true},
      {eNetworkApi::RpcEventSongkranSplashwater, RpcConst::RpcEventSongkranSplashwater, 1, true},
      {eNetworkApi::RpcEventExchange, RpcConst::RpcEventExchange, 1, true},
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
    std::optional<std::string> rpcName;
    if (row.rpcName) rpcName.emplace(*row.rpcName);
    table.emplace(row.api, NakamaService::ApiRequestConfig(row.api, std::move(rpcName), row.maxAutoRetryAttempt,
                                                           row.askManualRetry));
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
