#pragma once
// Config: the game's tunable values: the build's built-ins, the server's configuration document
// (with the stamina intervals derived from it) and the master data's feature prices. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "base/time_span.hpp"
#include "core/config_data.hpp"
#include "core/segment_type.hpp"
#include "engine/tasks.hpp"
#include "protocol/storage_documents.hpp"

namespace Lumaville {

// The feature prices' records belong to the master data: SetStaticData, the price readers and Reset
// are defined with them (data/config_feature_prices.cpp, in lv_data), and the prices' readers
// include data/base_reward.hpp.
class BaseReward;
struct ConfigurationData;

// The build's settings of Config. The defaults are the built-in values.
struct ConfigSettings {
  // Root of the downloadable content (asset catalogs, master data).
  std::string commonFileStorageUrl = "https://cdn.lumaville.example";
  // The application's page in the platform's app store.
  std::string storeUrl = "https://play.google.com/store/apps/details?id=com.lumaville.game";
  // The server environment.
  std::string serverString = "production";
};

class Config {
 public:
  static constexpr std::string_view kConfigCollection = StorageDocuments::kConfigs;
  static constexpr std::string_view kConfigKey = StorageDocuments::kServerConfigs;
  static constexpr std::string_view kDurationParseError = "Couldn't parse duration value!! : ";
  // The daily reset hour of the auction when its text gives none.
  static constexpr std::int32_t kDefaultAuctionResetHour = 20;

  // Feature keys of the master data's feature record.
  static constexpr std::string_view kFeatureRenameClub = "rename-club";
  static constexpr std::string_view kFeatureRenamePlayer = "rename-player";
  static constexpr std::string_view kFeatureProtectMyRoom = "protect-myroom";
  static constexpr std::string_view kFeatureProtectMarry = "protect-marry";
  static constexpr std::string_view kFeatureEvent1YearReward = "event-1year-reward";
  static constexpr std::string_view kFeatureMultiverseTravel = "multiverse_warp:zone_sugarcandytown01";
  static constexpr std::string_view kFeatureTreasureHunt2506 = "reward-event-1year-rwe00017";

  // ---- built-in values
  static const ConfigSettings& Settings();
  static void SetSettings(ConfigSettings settings);
  static const std::string& CommonFileStorageUrl();
  static const std::string& StoreUrl();
  static const std::string& ServerString();
  static std::int32_t FriendSuggestionReleaseLevel();  // 10
  static lv::DateTimeOffset StickerBookRelease();      // 2099-04-01 10:30:00 +07:00
  // The application's version as the platform reports it.
  static std::string ApplicationVersion();
  static std::string GetBuildTarget();  // "Android"

  // ---- the server's configuration document
  // Reads "Configs"/"ServerConfigs" (a system object) into data and derives the four stamina
  // intervals, in order. False, with nothing changed, when there is no such object. A failed read
  // or a document that does not read as ConfigData faults the task with nothing changed; a
  // duration text absent from the document faults it with lv::ArgumentError after data is stored
  // (intervals converted before it keep their new values).
  static lv::engine::Task<bool> SyncServerConfig();
  // A whole number with a unit "ms", "s", "m" or "h" (tested in that order; none: seconds), in
  // whole seconds (floored, clamped to the 32-bit range). A number that does not parse logs the
  // error "Couldn't parse duration value!! : " + the number part and gives 0.
  static std::int32_t ConvertDurationStringToSec(std::string_view value);
  static std::int32_t GetMatchLimit(SegmentType segmentType);
  // Takes the feature prices of the record; a record without features changes nothing, a key
  // missing from it leaves its price as it was. A null record throws lv::ArgumentError.
  static void SetStaticData(const ConfigurationData* data);
  static void SetStaticData(const ConfigurationData& data) { SetStaticData(&data); }

  // The last document read (all empty before the first).
  static const ConfigData& data();

  // Stamina intervals (zero before the first synchronisation).
  static lv::TimeSpan StaminaRegenDuration();
  static lv::TimeSpan OnsenRegenDuration();
  static lv::TimeSpan OnsenVipRegenDuration();
  static lv::TimeSpan BedRegenDuration();

  // Feature prices (empty until SetStaticData gives them).
  static const std::optional<BaseReward>& ClubRenameCost();
  static const std::optional<BaseReward>& ClubRenameTicket();
  static const std::optional<BaseReward>& RenameCost();
  static const std::optional<BaseReward>& RenameTicket();
  static const std::optional<BaseReward>& ProtectRoomCost();
  static const std::optional<BaseReward>& ProtectMarryCost();
  static const std::optional<BaseReward>& Event1YearCost();
  static const std::optional<BaseReward>& MultiverseTravelCost();
  static const std::optional<BaseReward>& Treaturehunt2506Cost();

  // ---- readers of data
  static const std::string& AuctionReset();
  // The second blank-separated field of AuctionReset as a whole number, else 20.
  static std::int32_t AuctionResetHour();
  static std::int32_t MaxSelfie();
  static std::int32_t BagIncreaseCost();
  static std::int32_t BagCapacityBonusLimit();
  static std::int32_t MegaphoneMinLevel();
  static std::int32_t PurchaseFloorCost();
  static std::int32_t PurchaseFloorLimit();
  static const std::string& CraftUnlockItemId();
  static std::int32_t RadioCost();
  static std::int32_t WorkboardLimit();
  static std::int32_t WorkboardRentCost();
  static const std::string& WorkboardRentSkillId();
  static std::int32_t DailyMissionAppearPerDay();
  static std::int32_t DailyMissionSubmitLimit();
  static std::int32_t DailyMissionRerollCost();
  static const std::string& MegaPhoneItem();
  static std::int32_t PopularDailyLimit();
  // The lowest levels at which a player rings another's bell and compliments another's house.
  static std::int32_t RingVisitMinLevel();
  static std::int32_t RingComplimentMinLevel();
  static std::int32_t PartyGameTicketPerDay();
  static const std::string& PartyGameTicketId();
  // partyGame.hideandseek.minPlayer: the fewest players a RuDiruDivove match starts with.
  static std::int32_t PartyGameHideAndSeekMinPlayer();
  // matchLimit.hideandseek: the most players a RuDiruDivove match may be made for.
  static std::int32_t HideAndSeekMatchLimit();
  static std::int32_t StardustCost();
  static std::int32_t MoonshardCostPerTier();
  static float RatePerCandy();
  static std::int32_t FusionMod();
  static std::int32_t FusionMinTier();
  static const std::string& ClubShop();
  static std::int32_t ClubCreationCost();
  static std::int32_t ClubPurchaseFloorLimit();
  static std::int32_t ClubPurchaseFloorCost();
  static std::int32_t ClubDefaultBagLimit();
  static std::int32_t ClubBagIncreaseCost();
  static std::int32_t ClubBagBonusLimit();
  static std::int32_t ClubMintDonateLimit();
  static std::int64_t ClubMintDonate();
  static std::int32_t ClubMoonDonateLimit();
  static std::int64_t ClubMoonDonate();
  static const std::string& EngageRequestItemId();
  static const std::string& EngageFromItemId();
  static const std::string& EngageToItemId();
  static std::int32_t MarriageRegisterCost();
  static const std::string& MarriageRegisterTicket();
  static const std::string& WeddingCreateRoomTicketId();
  static const std::string& InviteCardItemId();
  static std::int32_t InviteCardTextLimit();
  static std::int32_t DivorceCost();

  // Back to the state before any synchronisation (settings kept), for tests and restarts: the
  // server's document and what is derived from it (ResetServerConfig) and the feature prices.
  static void Reset();
  static void ResetServerConfig();
};

}  // namespace Lumaville
