#pragma once
// The common answer of the procedures that change the player, as the wire carries it: the player's
// record, the reward set, the club's record and the club's share of the reward. What the world
// relays from its store (the player's and the club's records, item instances, wallets, quest logs,
// counters) is carried as the store keeps it: every member, in the stored order, each date in its
// stored spelling. The client reads these parts into its working records (player/reward_set_data.hpp).
// The answer's members and the reward set's are written in the order they were given, and a member
// that was not given is left out; WriteCommonResponse writes it so, ReadCommonResponse reads it back
// with that order.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "base/json/json.hpp"
#include "protocol/master_records.hpp"

namespace Lumaville {

// A stored document handed on whole.
using StoredDocument = boost::json::object;

// What a procedure gave and took, and the counters and logs that changed with it (JSON keys: the
// member names). The ways of giving a member keep the order in which the members were first given.
struct RewardSetRecord {
  std::optional<std::int64_t> baseExp;
  std::optional<std::int64_t> jobExp;
  std::optional<std::int64_t> consumeStamina;
  std::optional<std::int64_t> rewardStamina;
  std::optional<std::int64_t> selfieConsume;
  std::optional<bool> isBaseLevelUp;
  std::optional<bool> isJobLevelUp;
  std::optional<StoredDocument> items;       // item id -> the stored item instance
  std::optional<StoredDocument> finalItems;  // item id -> the item instance as it is now
  std::optional<StoredDocument> updatedWallet;
  std::optional<StoredDocument> walletChangeSet;
  std::optional<bool> isSendToMail;
  std::optional<StoredDocument> achievementStat;
  std::optional<StoredDocument> pieceStat;
  std::optional<boost::json::array> questLogs;
  std::optional<StoredDocument> questKeys;
  std::optional<StoredDocument> questFinishes;
  std::optional<StoredDocument> questRewardeds;
  std::optional<StoredDocument> rewardCount;
  std::optional<StoredDocument> dailyMissions;
  std::optional<StoredDocument> dailyRewards;
  std::optional<StoredDocument> event1YearReward;

  // The JSON names of the given members, in the order they were first given (not itself written).
  std::vector<std::string> order;

  using Document = std::optional<StoredDocument> RewardSetRecord::*;
  using List = std::optional<boost::json::array> RewardSetRecord::*;
  using Count = std::optional<std::int64_t> RewardSetRecord::*;
  using Flag = std::optional<bool> RewardSetRecord::*;

  // Gives the member its value (a member given again keeps its place); gives the record.
  RewardSetRecord& Give(Document member, StoredDocument value);
  RewardSetRecord& Give(List member, boost::json::array value);
  RewardSetRecord& Give(Count member, std::int64_t value);
  RewardSetRecord& Give(Flag member, bool value);
  // The member's document, given empty first when it was not.
  StoredDocument& DocumentOf(Document member);
};
LV_JSON_STRUCT(RewardSetRecord, (),
               (baseExp, jobExp, consumeStamina, rewardStamina, selfieConsume, isBaseLevelUp, isJobLevelUp, items,
                finalItems, updatedWallet, walletChangeSet, isSendToMail, achievementStat, pieceStat, questLogs,
                questKeys, questFinishes, questRewardeds, rewardCount, dailyMissions, dailyRewards, event1YearReward))

// The club's share of a reward: its achievement counters and the warehouse's changed items.
struct ClubRewardSetRecord {
  std::optional<StoredDocument> achievementStats;
  std::optional<StoredDocument> items;
};
LV_JSON_STRUCT(ClubRewardSetRecord, (), (achievementStats, items))

// The common answer. A record that extends it (its members after these) is written by the same rule.
struct CommonResponseRecord {
  std::optional<StoredDocument> playerInfo;  // the caller's stored player record
  std::optional<RewardSetRecord> rewardSet;
  std::optional<StoredDocument> clubInfo;  // the club's stored record
  std::optional<ClubRewardSetRecord> clubRewardSet;
};
LV_JSON_STRUCT(CommonResponseRecord, (), (playerInfo, rewardSet, clubInfo, clubRewardSet))

// The answer of "craft": the common answer and whether the craft succeeded.
struct CraftResponseRecord : CommonResponseRecord {
  bool isSuccess = false;
};
LV_JSON_STRUCT(CraftResponseRecord, (CommonResponseRecord), (isSuccess))

// The answer of "fusion": the common answer and the prize drawn.
struct FusionResponseRecord : CommonResponseRecord {
  RewardRecord reward;
};
LV_JSON_STRUCT(FusionResponseRecord, (CommonResponseRecord), (reward))

// The answer of "craft_unlock": the common answer and the recipes learned, in the order learned.
struct CraftUnlockResponseRecord : CommonResponseRecord {
  std::vector<std::string> itemIds;
};
LV_JSON_STRUCT(CraftUnlockResponseRecord, (CommonResponseRecord), (itemIds))

// The answer of "draw_tarot": the card drawn, then the reward set (as WriteRewardSet writes it)
// and the caller's stored player record.
struct TarotDrawResponseRecord {
  std::string tarotCardId;
  boost::json::object rewardSet;
  StoredDocument playerInfo;
};
LV_JSON_STRUCT(TarotDrawResponseRecord, (), (tarotCardId, rewardSet, playerInfo))

// The answer of "exchange": whether the trade succeeded, then the caller's stored player record and
// the reward set (as WriteRewardSet writes it).
struct ExchangeResponseRecord {
  bool isSuccess = false;
  StoredDocument playerInfo;
  boost::json::object rewardSet;
};
LV_JSON_STRUCT(ExchangeResponseRecord, (), (isSuccess, playerInfo, rewardSet))

// The answer of "mail_read": the caller's mails named, each as stored.
using MailDocuments = std::vector<StoredDocument>;

// The answer of "mail_claim": the common answer and the claimed mails, each as stored.
struct MailClaimResponseRecord : CommonResponseRecord {
  MailDocuments mails;
};
LV_JSON_STRUCT(MailClaimResponseRecord, (CommonResponseRecord), (mails))

// The answer of the club's craft machines: the common answer and the machine as it is now.
struct AdvancedCraftResponseRecord : CommonResponseRecord {
  StoredDocument areaAdvancedCraft;
};
LV_JSON_STRUCT(AdvancedCraftResponseRecord, (CommonResponseRecord), (areaAdvancedCraft))

// The answer of a gacha's pulls and of an opened box: the common answer, the prizes drawn (one a
// pull, as the master data gives them) and the best tier among them.
struct GachaResponseRecord : CommonResponseRecord {
  boost::json::array rewards;
  std::int64_t rewardTier = 0;
};
LV_JSON_STRUCT(GachaResponseRecord, (CommonResponseRecord), (rewards, rewardTier))

// The answer of the club's gacha: the member's player record and reward set (as WriteRewardSet
// writes it), the prizes and their best tier, then the club's record and its share (none).
struct ClubGachaResponseRecord {
  StoredDocument playerInfo;
  boost::json::object rewardSet;
  boost::json::array rewards;
  std::int64_t rewardTier = 0;
  StoredDocument clubInfo;
  boost::json::object clubRewardSet;
};
LV_JSON_STRUCT(ClubGachaResponseRecord, (), (playerInfo, rewardSet, rewards, rewardTier, clubInfo, clubRewardSet))

// The answer of "daily_mission_reroll_v2": the common answer, the rewards (none) and the mission
// that took the rerolled one's place.
struct DailyMissionRerollResponseRecord : CommonResponseRecord {
  std::vector<RewardRecord> rewards;
  std::string newMissionId;
};
LV_JSON_STRUCT(DailyMissionRerollResponseRecord, (CommonResponseRecord), (rewards, newMissionId))

// The answer of "area_purchase_protect": the floor's protection as stored, then the caller's stored
// player record and the reward set (as WriteRewardSet writes it).
struct AreaProtectResponseRecord {
  StoredDocument areaInfo;
  StoredDocument playerInfo;
  boost::json::object rewardSet;
};
LV_JSON_STRUCT(AreaProtectResponseRecord, (), (areaInfo, playerInfo, rewardSet))

// The answer of "claim_event_1year_reward": a login board's claim answers the common answer's
// player record and reward set; the treasure hunt's dice board answers the face rolled before them
// ("value", left out of a board's claim). The reward set as WriteRewardSet writes it.
struct Event1YearRewardResponseRecord {
  lv::json::Omittable<std::int64_t> value;
  StoredDocument playerInfo;
  boost::json::object rewardSet;
};
LV_JSON_STRUCT(Event1YearRewardResponseRecord, (), (value, playerInfo, rewardSet))

namespace detail {
// Leaves out the members of `written` (the common answer as the record layer wrote it) that the
// record did not give, and puts the reward set's members in the order they were given.
void ArrangeCommonResponse(boost::json::object& written, const CommonResponseRecord& record);
}  // namespace detail

// The common answer (or a record that extends it) as the wire carries it.
template <class T>
boost::json::value WriteCommonResponse(const T& record) {
  static_assert(std::is_base_of_v<CommonResponseRecord, T>, "a common answer");
  boost::json::value written = lv::json::Write(record, lv::json::WriteOptions{});
  detail::ArrangeCommonResponse(written.as_object(), record);
  return written;
}

// The reward set alone, by the same rule: for an answer that carries one among members of its own.
boost::json::object WriteRewardSet(const RewardSetRecord& record);

// Reads the common answer (lv::json::JsonError naming the member path when a member does not fit);
// the reward set keeps the order of its members, so that writing it again gives the same bytes.
CommonResponseRecord ReadCommonResponse(const boost::json::value& json);

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RewardSetRecord, Lumaville::ClubRewardSetRecord, Lumaville::CommonResponseRecord,
               Lumaville::CraftResponseRecord, Lumaville::FusionResponseRecord, Lumaville::CraftUnlockResponseRecord,
               Lumaville::TarotDrawResponseRecord, Lumaville::ExchangeResponseRecord,
               Lumaville::MailClaimResponseRecord, Lumaville::AdvancedCraftResponseRecord,
               Lumaville::GachaResponseRecord, Lumaville::ClubGachaResponseRecord,
               Lumaville::DailyMissionRerollResponseRecord, Lumaville::AreaProtectResponseRecord,
               Lumaville::Event1YearRewardResponseRecord)
