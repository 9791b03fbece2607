/*
 * Holds the game's configuration in one process-wide state and answers reads from it.
 * SyncServerConfig reads the stored document, parses it into data and derives four regeneration
 * times from its duration texts; before the first sync the readers return what a default-built
 * ConfigData holds. The settings come in separately through SetSettings and outlive
 * ResetServerConfig. Readers of server values fetch the field at the moment of the call, so a
 * value can change with the next sync.
 */
#include "core/config.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "base/culture.hpp"
#include "base/errors.hpp"
#include "base/json/json.hpp"
#include "base/text.hpp"
#include "core/config_storage.hpp"
#include "core/time_utils.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"

namespace Lumaville {
namespace {

// data and the four spans belong together: the spans are computed from texts in data.player and go
// stale if data is replaced without them.
struct ConfigState {
  ConfigSettings settings;
  ConfigData data;
  lv::TimeSpan staminaRegen;
  lv::TimeSpan onsenRegen;
  lv::TimeSpan onsenVipRegen;
  lv::TimeSpan bedRegen;
};

ConfigState& Configs() {
  static ConfigState state;
  return state;
}

// The seconds of one duration text of the document; an absent text is the document's fault.
lv::TimeSpan DurationOf(const std::optional<std::string>& text, std::string_view name) {
  // An absent text throws, while one that is present but unreadable passes as 0 seconds with an
  // error logged by ConvertDurationStringToSec.
  if (!text) {
    throw lv::ArgumentError("The server configuration has no duration text player." +
                            std::string(name));
  }
  return lv::TimeSpan::FromSeconds(Config::ConvertDurationStringToSec(*text));
}

}  // namespace

const ConfigSettings& Config::Settings() { return Configs().settings; }
void Config::SetSettings(ConfigSettings settings) { Configs().settings = std::move(settings); }
const std::string& Config::CommonFileStorageUrl() { return Configs().settings.commonFileStorageUrl; }
const std::string& Config::StoreUrl() { return Configs().settings.storeUrl; }
const std::string& Config::ServerString() { return Configs().settings.serverString; }
std::int32_t Config::FriendSuggestionReleaseLevel() { return 10; }

// The clock time is taken at TimeUtils::ThTimeOffset, so the moment does not depend on the
// device's time zone.
lv::DateTimeOffset Config::StickerBookRelease() {
  return lv::DateTimeOffset(2099, 4, 1, 10, 30, 0, TimeUtils::ThTimeOffset);
}

std::string Config::ApplicationVersion() { return lv::engine::Application::Version(); }
std::string Config::GetBuildTarget() { return "Android"; }

lv::engine::Task<bool> Config::SyncServerConfig() {
  auto text = co_await ConfigStorage::Read(std::string(kConfigCollection),
                                           std::string(kConfigKey), std::string());
  // Without a text nothing has been touched: the previous data and spans stay in use.
  if (!text) co_return false;
  ConfigState& state = Configs();
  // data must be replaced before the spans are computed, because player refers into it. The spans
  // then follow one by one, and a missing text throws at its turn.
  state.data = lv::json::Parse<ConfigData>(*text);
  const PlayerConfig& player = state.data.player;
  state.staminaRegen = DurationOf(player.staminaRegenDuration, "staminaRegenDuration");
  state.onsenRegen = DurationOf(player.onsenStaminaRegenDuration, "onsenStaminaRegenDuration");
  state.onsenVipRegen =
      DurationOf(player.onsenStaminaRegenDurationVip, "onsenStaminaRegenDurationVip");
  state.bedRegen = DurationOf(player.bedStaminaRegenDuration, "bedStaminaRegenDuration");
  co_return true;
}

// Takes a whole number with an optional unit ms, s, m or h; no unit means seconds. "5m" gives 5 *
// 60 = 300 and "90" gives 90. A fraction such as "1.5h" does not parse and gives 0 with an error
// in the log.
std::int32_t Config::ConvertDurationStringToSec(std::string_view value) {
  std::string_view number = value;
  float factor = 1.0f;
  // "ms" must be tested before "s": otherwise "1500ms" would lose just its s, and "1500m" would
  // fail to parse.
  if (value.ends_with("ms")) {
    number.remove_suffix(2);
    factor = 0.001f;
  } else if (value.ends_with("s")) {
    number.remove_suffix(1);
  } else if (value.ends_with("m")) {
    number.remove_suffix(1);
    factor = 60.0f;
  } else if (value.ends_with("h")) {
    number.remove_suffix(1);
    factor = 3600.0f;
  }
  const std::optional<std::int32_t> parsed = lv::TryParseInt32(number);
  if (!parsed) {
    lv::engine::Debug::LogError(std::string(kDurationParseError) + std::string(number));
    return 0;
  }
  // floor rounds down, also below zero: "1500ms" gives 1 and "-500ms" gives -1. The product is a
  // float, so results beyond 2^24 seconds may be rounded. "1000000h", 3.6e9 seconds, is held at
  // the int32 maximum by the check below.
  const float seconds = std::floor(static_cast<float>(*parsed) * factor);
  // 2^31 is exact in float; every float below it converts without overflow.
  if (seconds >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (seconds <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(seconds);
}

std::int32_t Config::GetMatchLimit(SegmentType segmentType) {
  const MatchLimit& limit = Configs().data.matchLimit;
  switch (segmentType) {
    case SegmentType::System:
      return limit.system;
    case SegmentType::MyClub:
      return limit.myClub;
    case SegmentType::MaritalHouse:
      return limit.marry;
    // Segment types without a case of their own use the room limit.
    default:
      return limit.myRoom;
  }
}

const ConfigData& Config::data() { return Configs().data; }

lv::TimeSpan Config::StaminaRegenDuration() { return Configs().staminaRegen; }
lv::TimeSpan Config::OnsenRegenDuration() { return Configs().onsenRegen; }
lv::TimeSpan Config::OnsenVipRegenDuration() { return Configs().onsenVipRegen; }
lv::TimeSpan Config::BedRegenDuration() { return Configs().bedRegen; }

const std::string& Config::AuctionReset() { return Configs().data.system.auctionReset; }

// The hour is the second space-separated field: "0 5 * * *" gives 5. Fewer than two fields, or a
// second one that is no integer, gives kDefaultAuctionResetHour.
std::int32_t Config::AuctionResetHour() {
  const std::vector<std::string> fields = lv::Split(AuctionReset(), ' ');
  if (fields.size() < 2) return kDefaultAuctionResetHour;
  return lv::TryParseInt32(fields[1]).value_or(kDefaultAuctionResetHour);
}

// Defines one reader: Type is the return type, Name the method, and path the member path inside
// ConfigData.
#define LV_CONFIG_READER(Type, Name, path) \
  Type Config::Name() { return Configs().data.path; }

// Readers of type const std::string& hand out the stored string itself. A sync or reset assigns
// over it, so copy the text to keep it across either, and hold no string_view into it.
LV_CONFIG_READER(std::int32_t, MaxSelfie, minigame.maxSelfie)
LV_CONFIG_READER(std::int32_t, BagIncreaseCost, player.bagIncreaseCost)
LV_CONFIG_READER(std::int32_t, BagCapacityBonusLimit, player.bagCapacityBonusLimit)
LV_CONFIG_READER(std::int32_t, MegaphoneMinLevel, player.megaphoneMinLevel)
LV_CONFIG_READER(std::int32_t, PurchaseFloorCost, player.purchaseFloorCost)
LV_CONFIG_READER(std::int32_t, PurchaseFloorLimit, player.purchaseFloorLimit)
LV_CONFIG_READER(const std::string&, CraftUnlockItemId, player.craftUnlockItem)
LV_CONFIG_READER(std::int32_t, RadioCost, player.radioCost)
LV_CONFIG_READER(std::int32_t, WorkboardLimit, player.workboard.limit)
LV_CONFIG_READER(std::int32_t, WorkboardRentCost, player.workboard.rentCost)
LV_CONFIG_READER(const std::string&, WorkboardRentSkillId, player.workboard.rentSkill)
LV_CONFIG_READER(std::int32_t, DailyMissionAppearPerDay, player.dailyMission.appearPerDay)
LV_CONFIG_READER(std::int32_t, DailyMissionSubmitLimit, player.dailyMission.submitLimit)
LV_CONFIG_READER(std::int32_t, DailyMissionRerollCost, player.dailyMission.rerollCost)
LV_CONFIG_READER(const std::string&, MegaPhoneItem, social.megaphoneItem)
LV_CONFIG_READER(std::int32_t, PopularDailyLimit, social.popularDailyLimit)
LV_CONFIG_READER(std::int32_t, RingVisitMinLevel, social.ringVisitMinLevel)
LV_CONFIG_READER(std::int32_t, RingComplimentMinLevel, social.ringComplimentMinLevel)
LV_CONFIG_READER(std::int32_t, PartyGameTicketPerDay, partyGame.ticketPerDay)
LV_CONFIG_READER(const std::string&, PartyGameTicketId, partyGame.ticketItem)
LV_CONFIG_READER(std::int32_t, PartyGameHideAndSeekMinPlayer, partyGame.hideandseek.minPlayer)
LV_CONFIG_READER(std::int32_t, HideAndSeekMatchLimit, matchLimit.hideandseek)
LV_CONFIG_READER(std::int32_t, StardustCost, shop.stardustCost)
LV_CONFIG_READER(std::int32_t, MoonshardCostPerTier, shop.moonshardCostPerTier)
LV_CONFIG_READER(float, RatePerCandy, shop.ratePerCandy)
LV_CONFIG_READER(std::int32_t, FusionMod, shop.fusionMod)
LV_CONFIG_READER(std::int32_t, FusionMinTier, shop.fusionMinTier)
LV_CONFIG_READER(const std::string&, ClubShop, club.clubShop)
LV_CONFIG_READER(std::int32_t, ClubCreationCost, club.clubCreationCost)
LV_CONFIG_READER(std::int32_t, ClubPurchaseFloorLimit, club.purchaseFloorLimit)
LV_CONFIG_READER(std::int32_t, ClubPurchaseFloorCost, club.purchaseFloorCost)
LV_CONFIG_READER(std::int32_t, ClubDefaultBagLimit, club.inventoryCapacity)
LV_CONFIG_READER(std::int32_t, ClubBagIncreaseCost, club.bagIncreaseCost)
LV_CONFIG_READER(std::int32_t, ClubBagBonusLimit, club.bagCapacityBonusLimit)
LV_CONFIG_READER(std::int32_t, ClubMintDonateLimit, club.mintDonate.timeLimit)
LV_CONFIG_READER(std::int64_t, ClubMintDonate, club.mintDonate.donate)
LV_CONFIG_READER(std::int32_t, ClubMoonDonateLimit, club.moonDonate.timeLimit)
LV_CONFIG_READER(std::int64_t, ClubMoonDonate, club.moonDonate.donate)
LV_CONFIG_READER(const std::string&, EngageRequestItemId, marry.engage.requestItem)
LV_CONFIG_READER(const std::string&, EngageFromItemId, marry.engage.fromItemId)
LV_CONFIG_READER(const std::string&, EngageToItemId, marry.engage.toItemId)
LV_CONFIG_READER(std::int32_t, MarriageRegisterCost, marry.register_.registerCost)
LV_CONFIG_READER(const std::string&, MarriageRegisterTicket, marry.register_.registerTicket)
LV_CONFIG_READER(const std::string&, WeddingCreateRoomTicketId, marry.register_.weddingItemId)
LV_CONFIG_READER(const std::string&, InviteCardItemId, marry.register_.inviteCardItemId)
LV_CONFIG_READER(std::int32_t, InviteCardTextLimit, marry.register_.inviteCardTextLimit)
LV_CONFIG_READER(std::int32_t, DivorceCost, marry.marry.divorceCost)

#undef LV_CONFIG_READER

void Config::ResetServerConfig() {
  ConfigState& state = Configs();
  // The settings do not come from the server document, so they are moved out before the whole
  // state is replaced and put back after. Assigning ConfigState{} alone would wipe the storage and
  // store URLs too.
  ConfigSettings settings = std::move(state.settings);
  state = ConfigState{};
  state.settings = std::move(settings);
}

}  // namespace Lumaville
