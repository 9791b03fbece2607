// The JSON conversions of the protocol's records, compiled once here.
#include "protocol/login_reward_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/quest_records.hpp"
#include "protocol/request_records.hpp"
#include "protocol/social_records.hpp"
#include "protocol/travel_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::RawLeaderboardData, Lumaville::RewardRecord, Lumaville::FeatureCostRecord,
                    Lumaville::TicketFeaturesRecord, Lumaville::VipTierRecord, Lumaville::VipsRecord)
LV_JSON_INSTANTIATE(Lumaville::AddPopularPayLoad, Lumaville::CommunityRequest, Lumaville::TargetFriendCountResponse,
                    Lumaville::IsBlockResponse, Lumaville::FollowRequest, Lumaville::ListFollowersRequest,
                    Lumaville::ListFollowingsRequest, Lumaville::ListFollowerResponse, Lumaville::ListFollowingResponse,
                    Lumaville::FollowPayLoad)
LV_JSON_INSTANTIATE(Lumaville::VipRewardClaimRequest, Lumaville::Travel::MultiverseWarpRequest,
                    Lumaville::TarnSecurity::PurchaseProtect)
LV_JSON_INSTANTIATE(Lumaville::ClaimDailyRewardRequest, Lumaville::DailyRewardEntryRecord,
                    Lumaville::DailyRewardBoardRecord, Lumaville::DailyRewardsRecord)
LV_JSON_INSTANTIATE(Lumaville::QuestClaimItemPayload, Lumaville::QuestRequestPayload, Lumaville::QuestCancelPayload)
LV_JSON_INSTANTIATE(Lumaville::OpenData, Lumaville::MapOpenData, Lumaville::ZoneOpenData, Lumaville::TravelStaticData)
