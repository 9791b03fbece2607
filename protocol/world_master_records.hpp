#pragma once
// The master tables ("Static"/...) the world acts on beyond master_records.hpp, as the world reads
// them: the members here are the ones it acts on, in the names and kinds the tables give them (the
// client's records of the same tables name the same members); a member the world does not know is
// ignored. Times are optional: absent is no bound, a text that is no time does not fit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "protocol/item_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/npc_records.hpp"

namespace Lumaville {

// A skill of "Static"/"Skills" with the chance of its drop bonus (successRate, 1 is sure), for the
// features that draw the bonus.
struct DropSkillRecord : SkillRecord {
  double successRate = 0;
};
LV_JSON_STRUCT(DropSkillRecord, (SkillRecord), (successRate))

using DropSkillsRecord = lv::OrderedMap<std::string, DropSkillRecord>;

// A gacha of "Static"/"Gachas" (gacha id -> gacha): what a draw costs (currency or tickets) and its
// rewards, each drawn by its weight with its tier. A drawn reward is answered as the table holds
// it, so the reward stays the table's own object (read as a RewardRecord where the world acts on
// it).
struct GachaRewardRecord {
  boost::json::object reward;
  std::int64_t tier = 0;
  std::int64_t guarantee = 0;
  double weight = 0;
};
LV_JSON_STRUCT(GachaRewardRecord, (), (reward, tier, guarantee, weight))

struct GachaRecord {
  std::string gachaId;
  std::string gachaFeature;
  std::string costCurrency;
  std::int64_t costAmount = 0;
  std::string ticketItemId;
  std::int64_t ticketAmount = 0;
  std::vector<GachaRewardRecord> rewards;
};
LV_JSON_STRUCT(GachaRecord, (), (gachaId, gachaFeature, costCurrency, costAmount, ticketItemId, ticketAmount, rewards))

using GachasRecord = lv::OrderedMap<std::string, GachaRecord>;

// A shop of "Static"/"Shops" (shop id -> shop) as the world prices its orders: its times and the
// items it sells, each with its own times, its weekdays (at +07:00), and the quest key or item a
// buyer must hold ("" none). Times absent (or the records' unset time) are no bound.
struct ShopDaysRecord {
  bool monday = false;
  bool tuesday = false;
  bool wednesday = false;
  bool thursday = false;
  bool friday = false;
  bool saturday = false;
  bool sunday = false;
};
LV_JSON_STRUCT(ShopDaysRecord, (), (monday, tuesday, wednesday, thursday, friday, saturday, sunday))

struct ShopItemRecord {
  std::string itemId;
  std::string conditionItemId;
  std::string conditionQuestKey;
  std::optional<ShopDaysRecord> day;  // none: sold on no day
  std::optional<lv::DateTimeOffset> startAt;
  std::optional<lv::DateTimeOffset> endAt;
};
LV_JSON_STRUCT(ShopItemRecord, (), (itemId, conditionItemId, conditionQuestKey, day, startAt, endAt))

struct ShopRecord {
  std::string npcId;
  std::optional<lv::DateTimeOffset> startAt;
  std::optional<lv::DateTimeOffset> endAt;
  std::vector<ShopItemRecord> items;
};
LV_JSON_STRUCT(ShopRecord, (), (npcId, startAt, endAt, items))

using ShopsRecord = lv::OrderedMap<std::string, ShopRecord>;

// "Static"/"IapShops" (member "iapShops": pack id -> product) as the world sells its packages for
// game currency: the shop list it is on, its price (an amount of currency number N, "currencyNN")
// and the package: whether it is sold, the gender it is for (a name or the avatar's number), its
// limit (limitBy "user", "day", "week" or "month"; no limitCount: none) counted under limitKey,
// its rewards, whether one purchase may take several, and its times.
struct IapPackageRecord {
  std::string packId;
  bool enabled = false;
  boost::json::value gender;
  std::string limitBy;
  std::optional<std::int64_t> limitCount;
  std::string limitKey;
  std::vector<RewardRecord> rewards;
  bool allowMultiple = false;
  std::optional<lv::DateTimeOffset> startAt;
  std::optional<lv::DateTimeOffset> endAt;
};
LV_JSON_STRUCT(IapPackageRecord, (),
               (packId, enabled, gender, limitBy, limitCount, limitKey, rewards, allowMultiple, startAt, endAt))

struct IapPriceRecord {
  std::int64_t amount = 0;
  std::int64_t currency = 0;
};
LV_JSON_STRUCT(IapPriceRecord, (), (amount, currency))

struct IapProductRecord {
  std::string shopId;
  std::optional<IapPriceRecord> cost;  // none: not sold for game currency
  std::optional<IapPackageRecord> package;
};
LV_JSON_STRUCT(IapProductRecord, (), (shopId, cost, package))

// A store product: a package sold through the in-app store (priced by the store, not in game currency).
struct IapStoreProductRecord {
  std::string name;
  std::string shopId;
  std::optional<IapPackageRecord> package;
};
LV_JSON_STRUCT(IapStoreProductRecord, (), (name, shopId, package))

struct IapShopsRecord {
  lv::OrderedMap<std::string, IapProductRecord> iapShops;
  lv::OrderedMap<std::string, IapStoreProductRecord> storeProducts;  // by product id
};
LV_JSON_STRUCT(IapShopsRecord, (), (iapShops, storeProducts))

// "Static"/"StickerBooks": the albums, their pictures and the pictures' pieces by id, with the
// rewards of each track (normal and premium) and what a piece asks for (requestType "item": that
// many of the item requestId gained).
struct StickerAlbumRecord {
  std::string bookId;
  std::optional<lv::DateTimeOffset> startAt;
  std::optional<lv::DateTimeOffset> startUseAt;
  std::optional<lv::DateTimeOffset> endUseAt;
};
LV_JSON_STRUCT(StickerAlbumRecord, (), (bookId, startAt, startUseAt, endUseAt))

struct StickerImageRecord {
  std::string bookId;
  std::string imageId;
  std::vector<RewardRecord> normalRewards;
  std::vector<RewardRecord> premiumRewards;
};
LV_JSON_STRUCT(StickerImageRecord, (), (bookId, imageId, normalRewards, premiumRewards))

struct StickerPieceRecord {
  std::string imageId;
  std::string pieceId;
  std::vector<RewardRecord> normalRewards;
  std::vector<RewardRecord> premiumRewards;
  std::string requestId;
  std::string requestType;
  std::int64_t requestAmount = 0;
};
LV_JSON_STRUCT(StickerPieceRecord, (),
               (imageId, pieceId, normalRewards, premiumRewards, requestId, requestType, requestAmount))

struct StickerBooksRecord {
  lv::OrderedMap<std::string, StickerAlbumRecord> books;
  lv::OrderedMap<std::string, StickerImageRecord> images;
  lv::OrderedMap<std::string, StickerPieceRecord> pieces;
};
LV_JSON_STRUCT(StickerBooksRecord, (), (books, images, pieces))

// "Static"/"Npcs" (npc id -> NPC, the client's RawNpcData).
using NpcsRecord = lv::OrderedMap<std::string, RawNpcData>;

// A job of "Static"/"WorkBoards" (job id -> job) as the world reads it, in the members of the
// client's WorkBoardWorkData: its career, its pay in mint (coin) and moon (diamond) with their
// rates, the items it may drop (each with its chance), the experience, the stamina it costs and how
// long it takes. The rates are read as the table writes them (a double), as the running work
// records them.
struct WorkItemRewardRecord {
  std::int64_t amount = 0;
  std::string itemId;
  double rate = 0;
};
LV_JSON_STRUCT(WorkItemRewardRecord, (), (amount, itemId, rate))

struct WorkBoardJobRecord {
  std::string id;
  std::string career;
  std::int64_t coin = 0;
  double coinRate = 0;
  std::int64_t diamond = 0;
  double diamondRate = 0;
  std::vector<WorkItemRewardRecord> itemRewards;
  std::int64_t baseExp = 0;
  std::int64_t jobExp = 0;
  std::int64_t stamina = 0;
  std::int64_t timeSec = 0;
};
LV_JSON_STRUCT(WorkBoardJobRecord, (),
               (id, career, coin, coinRate, diamond, diamondRate, itemRewards, baseExp, jobExp, stamina, timeSec))

using WorkBoardsRecord = lv::OrderedMap<std::string, WorkBoardJobRecord>;

// "Static"/"Achievements" as the world reads it: an achievement's id, its step in a series (sub,
// the previous step's id in condition), its type text (categoryId), the stat it counts
// (typeId "." requestItemId, "." eventId for event and server-wide ones) up to requestAmount, the
// trophy finishing it earns ("" none) and its one reward.
struct AchievementRecord {
  std::string id;
  std::int64_t sub = 0;
  std::string condition;
  std::string categoryId;
  std::string typeId;
  std::string requestItemId;
  std::int64_t requestAmount = 0;
  std::string trophyId;
  std::string eventId;
  std::optional<RewardRecord> reward;
};
LV_JSON_STRUCT(AchievementRecord, (),
               (id, sub, condition, categoryId, typeId, requestItemId, requestAmount, trophyId, eventId, reward))

// The personal, club, couple and event achievements ("achievements") and the server-wide ones
// ("serverAchievements").
struct AchievementsRecord {
  std::vector<AchievementRecord> achievements;
  std::vector<AchievementRecord> serverAchievements;
};
LV_JSON_STRUCT(AchievementsRecord, (), (achievements, serverAchievements))

// "Static"/"ArcadeGames" (member "games": arcade id -> game): the ticket a play takes, the highest
// score and the rewards of each tier a score reaches.
struct ArcadeTierRecord {
  std::int64_t minPoint = 0;
  std::vector<RewardRecord> rewards;
};
LV_JSON_STRUCT(ArcadeTierRecord, (), (minPoint, rewards))

struct ArcadeGameRecord {
  std::string arcadeId;
  std::string ticketId;
  std::int64_t maxPoint = 0;
  std::vector<ArcadeTierRecord> tiers;
};
LV_JSON_STRUCT(ArcadeGameRecord, (), (arcadeId, ticketId, maxPoint, tiers))

struct ArcadeGamesRecord {
  lv::OrderedMap<std::string, ArcadeGameRecord> games;
};
LV_JSON_STRUCT(ArcadeGamesRecord, (), (games))

// An auction of "Static"/"AuctionPrototypes" (auction id -> auction): the item, its stock and the
// limit a player, the start cost, the daily discount and the times (absent: none).
struct AuctionPrototypeRecord {
  std::string auctionId;
  std::string itemId;
  std::int64_t amount = 0;
  std::int64_t limitCount = 0;
  RewardRecord cost;
  double discountPerDay = 0;
  std::optional<lv::DateTimeOffset> startAt;
  std::optional<lv::DateTimeOffset> endAt;
  std::optional<lv::DateTimeOffset> resetAt;
};
LV_JSON_STRUCT(AuctionPrototypeRecord, (),
               (auctionId, itemId, amount, limitCount, cost, discountPerDay, startAt, endAt, resetAt))

using AuctionPrototypesRecord = lv::OrderedMap<std::string, AuctionPrototypeRecord>;

// An exchange of the event shop ("Static"/"EventExchanges", id -> exchange), in the members of the
// client's EventExchageData: what it takes, what it gives and the event category offering it ("":
// none).
struct EventExchangeRecord {
  std::string Id;
  std::vector<RewardRecord> Costs;
  std::vector<RewardRecord> Rewards;
  std::string CategoryId;
};
LV_JSON_STRUCT(EventExchangeRecord, (), (Id, Costs, Rewards, CategoryId))

using EventExchangesRecord = lv::OrderedMap<std::string, EventExchangeRecord>;

// "Static"/"EventDatas" (member "datas"), in the members of the client's EventData: whether the
// event's section is shown, the event, its section and its times (absent: none).
struct EventDataRecord {
  bool showUI = false;
  std::int64_t eventId = 0;
  std::int64_t subEventId = 0;
  std::optional<lv::DateTimeOffset> startAt;
  std::optional<lv::DateTimeOffset> endAt;
  std::int64_t sectionId = 0;
};
LV_JSON_STRUCT(EventDataRecord, (), (showUI, eventId, subEventId, startAt, endAt, sectionId))

struct EventDatasRecord {
  std::vector<EventDataRecord> datas;
};
LV_JSON_STRUCT(EventDatasRecord, (), (datas))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::DropSkillRecord)
LV_JSON_EXTERN(Lumaville::WorkItemRewardRecord,
               Lumaville::WorkBoardJobRecord, Lumaville::AchievementRecord, Lumaville::AchievementsRecord,
               Lumaville::ArcadeTierRecord, Lumaville::ArcadeGameRecord, Lumaville::ArcadeGamesRecord,
               Lumaville::AuctionPrototypeRecord, Lumaville::EventExchangeRecord, Lumaville::EventDatasRecord,
               Lumaville::EventDataRecord)
LV_JSON_EXTERN(Lumaville::GachaRewardRecord, Lumaville::GachaRecord)
LV_JSON_EXTERN(Lumaville::ShopDaysRecord, Lumaville::ShopItemRecord, Lumaville::ShopRecord, Lumaville::IapPackageRecord,
               Lumaville::IapPriceRecord, Lumaville::IapProductRecord, Lumaville::IapStoreProductRecord,
               Lumaville::IapShopsRecord,
               Lumaville::StickerAlbumRecord, Lumaville::StickerImageRecord, Lumaville::StickerPieceRecord,
               Lumaville::StickerBooksRecord)
