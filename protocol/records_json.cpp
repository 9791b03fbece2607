// The JSON conversions of the protocol's records, compiled once here.
#include <string>
#include <string_view>

#include "protocol/account_records.hpp"
#include "protocol/club_records.hpp"
#include "protocol/craft_records.hpp"
#include "protocol/furniture_state_records.hpp"
#include "protocol/gift_records.hpp"
#include "protocol/hud_records.hpp"
#include "protocol/item_records.hpp"
#include "protocol/level_records.hpp"
#include "protocol/login_reward_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/npc_records.hpp"
#include "protocol/party_game_records.hpp"
#include "protocol/profile_records.hpp"
#include "protocol/quest_records.hpp"
#include "protocol/request_records.hpp"
#include "protocol/ring_bell_records.hpp"
#include "protocol/room_records.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/settings_records.hpp"
#include "protocol/social_records.hpp"
#include "protocol/sticker_book_records.hpp"
#include "protocol/travel_records.hpp"

// Supplies the compiled JSON conversions that record headers such as quest_records.hpp and
// ring_bell_records.hpp declare through LV_JSON_EXTERN, so that sources including those headers
// need not build them again. The eleven quest names below, for example, are the eleven in that
// header's extern list; a record added to such a list needs its entry here too, or its conversion
// is declared but not compiled. The includes come first because a conversion can be generated only
// where the record and its members' converters are visible. The two functions at the end turn a
// ready map into text and back, both with default options.
LV_JSON_INSTANTIATE(Lumaville::RawLeaderboardData, Lumaville::RewardRecord, Lumaville::FeatureCostRecord,
                    Lumaville::TicketFeaturesRecord, Lumaville::VipTierRecord, Lumaville::VipsRecord)
LV_JSON_INSTANTIATE(Lumaville::AddPopularPayLoad, Lumaville::CommunityRequest, Lumaville::TargetFriendCountResponse,
                    Lumaville::IsBlockResponse, Lumaville::FollowRequest, Lumaville::ListFollowersRequest,
                    Lumaville::ListFollowingsRequest, Lumaville::ListFollowerResponse, Lumaville::ListFollowingResponse,
                    Lumaville::FollowPayLoad, Lumaville::PersonalityUserRecord, Lumaville::PersonalityMatchRecord)
LV_JSON_INSTANTIATE(Lumaville::VipRewardClaimRequest, Lumaville::Travel::MultiverseWarpRequest,
                    Lumaville::TarnSecurity::PurchaseProtect, Lumaville::AuctionRequest, Lumaville::MailPayload)
LV_JSON_INSTANTIATE(Lumaville::ClaimDailyRewardRequest, Lumaville::DailyRewardEntryRecord,
                    Lumaville::DailyRewardBoardRecord, Lumaville::DailyRewardsRecord)
LV_JSON_INSTANTIATE(Lumaville::QuestClaimItemPayload, Lumaville::QuestRequestPayload, Lumaville::QuestCancelPayload,
                    Lumaville::QuestItemRecord, Lumaville::QuestRequirementRecord, Lumaville::QuestConditionRecord,
                    Lumaville::QuestReceivedItemRecord, Lumaville::QuestPrototypeRecord, Lumaville::AchievementPayload,
                    Lumaville::ClubAchievementPayload, Lumaville::ChristmasSubmitPayload)
LV_JSON_INSTANTIATE(Lumaville::OpenData, Lumaville::MapOpenData, Lumaville::ZoneOpenData, Lumaville::TravelStaticData)
LV_JSON_INSTANTIATE(Lumaville::BaseRequest, Lumaville::CreateClubRequest, Lumaville::DisbandClubRequest,
                    Lumaville::UpgradeRequest, Lumaville::KickRequest, Lumaville::ApproveRequest,
                    Lumaville::RejectRequest, Lumaville::PromoteRequest, Lumaville::DemoteRequest,
                    Lumaville::DiscardRequest, Lumaville::UpdateRequest, Lumaville::DonateRequest,
                    Lumaville::BuyBagCapRequest, Lumaville::ClubDonateInfo, Lumaville::ClubConfig,
                    Lumaville::ClubLevelRecord, Lumaville::ClubLevelsRecord, Lumaville::ClubServerConfigs,
                    Lumaville::ClubGroupAnswer, Lumaville::ClubChangeResponseRecord,
                    Lumaville::ClubCreateResponseRecord)
LV_JSON_INSTANTIATE(Lumaville::FurnitureInstanceData, Lumaville::RoomData, Lumaville::RoomDataPayload,
                    Lumaville::ClubRoomDataPayload, Lumaville::MarryRoomDataPayload)
LV_JSON_INSTANTIATE(Lumaville::RingBell::RingBellRequest, Lumaville::RingBell::RingRewardRequest,
                    Lumaville::RingBell::FameStepRecord, Lumaville::RingBell::FameTablesRecord)
LV_JSON_INSTANTIATE(Lumaville::GiftSendRequest, Lumaville::GiftNPCRequest, Lumaville::EventExchangeRequest,
                    Lumaville::SplashWaterRequest)
LV_JSON_INSTANTIATE(Lumaville::ClaimPieceRequestPayload, Lumaville::ClaimImageRequestPayload)
LV_JSON_INSTANTIATE(Lumaville::MegaphoneRequest)
LV_JSON_INSTANTIATE(Lumaville::RedeemRequest, Lumaville::ReviewRequest, Lumaville::Setting::DeactivateRequest,
                    Lumaville::Setting::DeactivateAnswer)
LV_JSON_INSTANTIATE(Lumaville::WorkboardConfig, Lumaville::DailyMissionConfig, Lumaville::PlayerConfig,
                    Lumaville::SocialConfig, Lumaville::PlayerServerConfigs)
LV_JSON_INSTANTIATE(Lumaville::ProfileUpdateRecord)
LV_JSON_INSTANTIATE(Lumaville::GetAccountRequest, Lumaville::GetAccountsRequest, Lumaville::GameStartRequest,
                    Lumaville::AccountTimeRecord, Lumaville::AccountUserRecord, Lumaville::AccountRecord)
LV_JSON_INSTANTIATE(Lumaville::FurnitureStateSaveRequest)
LV_JSON_INSTANTIATE(Lumaville::BaseLevelRecord, Lumaville::LevelsRecord, Lumaville::CareerPrototypeRecord,
                    Lumaville::SkillRecord, Lumaville::ConsumeRecord)
LV_JSON_INSTANTIATE(Lumaville::ItemPriceRecord, Lumaville::MasterItemRecord, Lumaville::ItemPrototypeRecord,
                    Lumaville::CategoryBagRecord, Lumaville::CategoryRecord)
LV_JSON_INSTANTIATE(Lumaville::CraftRecipeRecord, Lumaville::CraftShopConfig, Lumaville::CraftServerConfigs,
                    Lumaville::CraftRequest, Lumaville::AdvancedCraftRecord, Lumaville::ExchangeRequest,
                    Lumaville::ExchangeRowRecord, Lumaville::ExchangeShopRecord, Lumaville::FusionWeightRecord,
                    Lumaville::FusionRateGroupRecord, Lumaville::FusionPoolRecord, Lumaville::FusionPrototypesRecord,
                    Lumaville::FusionRequest)
LV_JSON_INSTANTIATE(Lumaville::BaseLevelData, Lumaville::LevelData, Lumaville::StaminaAndExpResponse)
LV_JSON_INSTANTIATE(Lumaville::RawNpcRelationGiftData, Lumaville::RawNpcData)
LV_JSON_INSTANTIATE(Lumaville::QueryMinigameMatchRequest, Lumaville::PartyGameMatchMeta,
                    Lumaville::PartyGameEditMatch, Lumaville::PartyGameMatchData,
                    Lumaville::PartyGamePlayerLobbyInfo, Lumaville::PartyGameCreateResponse,
                    Lumaville::QueryMinigameMatchResponse)

namespace Lumaville {

// PartyGameReadyMap stands in none of the lists above; this function and ReadReadyMap convert it
// instead, so their callers deal only in text and the map type. The map itself is the root value,
// with no record wrapped around it, which is why the reader can ask for the same type directly.
// WriteOptions is value-initialized, so its defaults decide the form of the text, and choosing
// another option here would change the output for every caller. The map is only read, and the
// caller owns the returned string.
std::string WriteReadyMap(const PartyGameReadyMap& map) { return lv::json::WriteText(map, lv::json::WriteOptions{}); }

// The inverse of WriteReadyMap. The view carries its own length, so the text need not end in a
// null character, but the characters behind it must stay alive until the call returns. The result
// is a new map returned by value and nothing is merged: a caller that assigns it over a map it
// already holds replaces the earlier entries, including those the text does not name.
PartyGameReadyMap ReadReadyMap(std::string_view text) {
  // The template argument fixes the expected root type and has to stay the type that WriteReadyMap
  // writes. Nothing is caught here, so an exception thrown for text that cannot be read as such a
  // map reaches the caller, who then gets no partly filled result.
  return lv::json::Parse<PartyGameReadyMap>(text, lv::json::ReadOptions{});
}

}  // namespace Lumaville
