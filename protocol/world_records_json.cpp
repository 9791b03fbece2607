// The JSON conversions of the game configuration's sections and the master tables of
// world_config_records.hpp and world_master_records.hpp, compiled once here.
#include "protocol/world_config_records.hpp"
#include "protocol/world_master_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::SystemSection, Lumaville::HideandseekSection, Lumaville::PartyGameSection,
                    Lumaville::MarryEngageSection, Lumaville::MarryRegisterSection, Lumaville::MarryMarrySection,
                    Lumaville::MarrySection, Lumaville::MatchLimitSection)
LV_JSON_INSTANTIATE(Lumaville::MarryServerConfigs, Lumaville::MatchLimitServerConfigs,
                    Lumaville::PartyGameServerConfigs, Lumaville::SystemServerConfigs,
                    Lumaville::AccountPlayerSection, Lumaville::AccountServerConfigs)
LV_JSON_INSTANTIATE(Lumaville::DropSkillRecord, Lumaville::LevelRowRecord, Lumaville::LevelTablesRecord)
LV_JSON_INSTANTIATE(Lumaville::NpcRelationStepRecord, Lumaville::NpcRecord, Lumaville::WorkItemRewardRecord,
                    Lumaville::WorkBoardJobRecord, Lumaville::AchievementRecord, Lumaville::AchievementsRecord,
                    Lumaville::ArcadeTierRecord, Lumaville::ArcadeGameRecord, Lumaville::ArcadeGamesRecord,
                    Lumaville::AuctionPrototypeRecord, Lumaville::EventExchangeRecord, Lumaville::EventDatasRecord,
                    Lumaville::EventDataRecord)
LV_JSON_INSTANTIATE(Lumaville::GachaRewardRecord, Lumaville::GachaRecord)
LV_JSON_INSTANTIATE(Lumaville::ShopDaysRecord, Lumaville::ShopItemRecord, Lumaville::ShopRecord,
                    Lumaville::IapPackageRecord, Lumaville::IapPriceRecord, Lumaville::IapProductRecord,
                    Lumaville::IapStoreProductRecord,
                    Lumaville::IapShopsRecord, Lumaville::StickerAlbumRecord, Lumaville::StickerImageRecord,
                    Lumaville::StickerPieceRecord, Lumaville::StickerBooksRecord)
