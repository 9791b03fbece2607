// The JSON conversions of the game configuration's sections and the master tables of
// world_config_records.hpp and world_master_records.hpp, compiled once here.
#include "protocol/world_config_records.hpp"
#include "protocol/world_master_records.hpp"

// These lists carry the same types as the LV_JSON_EXTERN lists at the foot of the two headers, in
// the same groups and order: the configuration sections first, then the master tables. A record
// added to a header's list belongs in the matching one here. Nested records have entries of their
// own: ArcadeGamesRecord holds ArcadeGameRecord, which holds ArcadeTierRecord, and all three are
// named. Aliases such as ShopsRecord are left out, being maps over a listed record, and so are
// SkillRecord and RewardRecord, which these two headers use but do not define.
LV_JSON_INSTANTIATE(Lumaville::SystemConfig, Lumaville::HideandseekConfig, Lumaville::PartyGameConfig,
                    Lumaville::MarryEngageConfig, Lumaville::MarryRegisterConfig, Lumaville::MarryMarryConfig,
                    Lumaville::MarryConfig, Lumaville::MatchLimit)
LV_JSON_INSTANTIATE(Lumaville::MarryServerConfigs, Lumaville::MatchLimitServerConfigs,
                    Lumaville::PartyGameServerConfigs, Lumaville::SystemServerConfigs,
                    Lumaville::AccountPlayerSection, Lumaville::AccountServerConfigs)
LV_JSON_INSTANTIATE(Lumaville::DropSkillRecord)
LV_JSON_INSTANTIATE(Lumaville::WorkItemRewardRecord,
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
