// The JSON conversions of the shared records, compiled once here.
#include "data/records/community_records.hpp"
#include "data/records/craft_machine_records.hpp"
#include "data/records/leaderboard_records.hpp"
#include "data/records/level_records.hpp"
#include "data/records/notice_records.hpp"
#include "data/records/npc_records.hpp"
#include "data/records/shop_records.hpp"
#include "data/records/work_records.hpp"

// Types are grouped by subject, and a nested type is listed under its full name, as with
// DynamicLabelData. The shop group further down names the same eight types as LV_JSON_EXTERN in
// shop_records.hpp, so a record added to one list belongs in the other. eStorePackageLimitBy and
// ShopPanelType are left out because their converters are written by hand in shop_records.cpp, and
// RectAnchors because it has no JSON description: it is derived from the priceRectAnchors text,
// which is what travels.
LV_JSON_INSTANTIATE(Lumaville::NoticeData, Lumaville::RawBannerData::DynamicLabelData, Lumaville::RawBannerData)
LV_JSON_INSTANTIATE(Lumaville::CommunityCategoryData, Lumaville::PopularData, Lumaville::TrophyData,
                    Lumaville::CreateCharacterData)
LV_JSON_INSTANTIATE(Lumaville::AdvanceCraftStateData, Lumaville::RawAdvanceCraftResource,
                    Lumaville::RawAdvanceCraftData)
LV_JSON_INSTANTIATE(Lumaville::LeaderboardMasterData, Lumaville::RawLeaderboardData, Lumaville::MailPayload)
LV_JSON_INSTANTIATE(Lumaville::RawNpcRelationGiftData, Lumaville::RawNpcData, Lumaville::NpcData,
                    Lumaville::OnsenSoakDataMasterdata, Lumaville::PlantChance, Lumaville::PlantData,
                    Lumaville::PlantStateData)
LV_JSON_INSTANTIATE(Lumaville::ExpData, Lumaville::PlayerStatData, Lumaville::BaseLevelData, Lumaville::LevelData,
                    Lumaville::StaminaAndExpResponse)
LV_JSON_INSTANTIATE(Lumaville::BasePurchaseItem, Lumaville::PurchaseItem, Lumaville::BasePurchaseRequest,
                    Lumaville::PurchaseRequest, Lumaville::PackageConditionData, Lumaville::PackageDynamicDisplayData,
                    Lumaville::PackageItemData, Lumaville::Auction::AuctionStartCost)
LV_JSON_INSTANTIATE(Lumaville::WorkCardRewardData, Lumaville::WorkBoardAction, Lumaville::WorkboardActionIds,
                    Lumaville::WorkBoardWorkData, Lumaville::DialogueWeddingData)
