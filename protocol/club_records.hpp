#pragma once
// The clubs' records: the bodies of the club requests as the client writes them and the world
// reads them (a field without a value goes out as null, a member state as its number), the club
// section of the game configuration ("Configs"/"ServerConfigs", member "club") and the world's
// reading of the club levels ("Static"/"ClubLevels"). JSON keys: the member names.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "base/json/json.hpp"
#include "protocol/master_records.hpp"

namespace Lumaville {

struct BaseRequest {
  std::string groupId;
};
LV_JSON_STRUCT(BaseRequest, (), (groupId))

struct CreateClubRequest {
  std::string name;
  std::string description;
};
LV_JSON_STRUCT(CreateClubRequest, (), (name, description))

struct DisbandClubRequest : BaseRequest {};
LV_JSON_STRUCT(DisbandClubRequest, (BaseRequest), ())

struct UpgradeRequest : BaseRequest {
  std::int32_t to = 0;
};
LV_JSON_STRUCT(UpgradeRequest, (BaseRequest), (to))

struct KickRequest : BaseRequest {
  std::vector<std::string> kickIds;
};
LV_JSON_STRUCT(KickRequest, (BaseRequest), (kickIds))

struct ApproveRequest : BaseRequest {
  std::vector<std::string> approveIds;
};
LV_JSON_STRUCT(ApproveRequest, (BaseRequest), (approveIds))

struct RejectRequest : BaseRequest {
  std::vector<std::string> rejectIds;
};
LV_JSON_STRUCT(RejectRequest, (BaseRequest), (rejectIds))

struct PromoteRequest : BaseRequest {
  std::string targetId;
  std::int32_t currentState = 0;  // the target's ClubMemberState
};
LV_JSON_STRUCT(PromoteRequest, (BaseRequest), (targetId, currentState))

struct DemoteRequest : PromoteRequest {};
LV_JSON_STRUCT(DemoteRequest, (PromoteRequest), ())

// The warehouse items to throw away: item id -> amount.
struct DiscardRequest : BaseRequest {
  lv::OrderedMap<std::string, std::int32_t> items;
};
LV_JSON_STRUCT(DiscardRequest, (BaseRequest), (items))

// A text that is absent or null keeps the club's field.
struct UpdateRequest : BaseRequest {
  std::optional<std::string> notice;
  std::optional<std::string> announcement;
  std::optional<std::string> avatar;
};
LV_JSON_STRUCT(UpdateRequest, (BaseRequest), (notice, announcement, avatar))

struct DonateRequest : BaseRequest {
  std::int32_t mintMultiple = 0;
  std::int32_t moonMultiple = 0;
};
LV_JSON_STRUCT(DonateRequest, (BaseRequest), (mintMultiple, moonMultiple))

struct BuyBagCapRequest : BaseRequest {
  std::int32_t slot = 0;
};
LV_JSON_STRUCT(BuyBagCapRequest, (BaseRequest), (slot))

// One currency's donations: how many units a member may give a day and what one unit costs.
struct ClubDonateInfo {
  std::int32_t timeLimit = 0;
  std::int32_t donate = 0;
  float pointMultiplier = 0.0f;
  std::int32_t clubToken = 0;
  std::string clubTokenItemId;
  float tokenMultiplier = 0.0f;
};
LV_JSON_STRUCT(ClubDonateInfo, (),
               (timeLimit, donate, pointMultiplier, clubToken, clubTokenItemId, tokenMultiplier))

// The club section of the game configuration. rejoinDelaySeconds: how long a member who left may
// not join or create a club.
struct ClubConfig {
  std::string clubShop;
  std::int32_t clubCreationCost = 0;
  std::int32_t clubAdminLimit = 0;
  std::int32_t activityLogLimit = 0;
  std::int32_t purchaseFloorLimit = 0;
  std::int32_t purchaseFloorCost = 0;
  std::string quitCooldown;
  std::int32_t inventoryCapacity = 0;
  std::int32_t bagIncreaseCost = 0;
  std::int32_t bagCapacityBonusLimit = 0;
  ClubDonateInfo mintDonate;
  ClubDonateInfo moonDonate;
  std::int64_t rejoinDelaySeconds = 0;
};
LV_JSON_STRUCT(ClubConfig, (),
               (clubShop, clubCreationCost, clubAdminLimit, activityLogLimit, purchaseFloorLimit,
                purchaseFloorCost, quitCooldown, inventoryCapacity, bagIncreaseCost,
                bagCapacityBonusLimit, mintDonate, moonDonate, rejoinDelaySeconds))

// One row of "Static"/"ClubLevels" as the world acts on it: what raising the club from this level
// costs, the members it holds and the club points reaching it gives.
struct ClubLevelRecord {
  std::vector<RewardRecord> costs;
  std::int64_t currentLevel = 0;
  std::int64_t memberCapacity = 0;
  std::int64_t rewardClubPoint = 0;
};
LV_JSON_STRUCT(ClubLevelRecord, (), (costs, currentLevel, memberCapacity, rewardClubPoint))

struct ClubLevelsRecord {
  std::vector<ClubLevelRecord> levels;
};
LV_JSON_STRUCT(ClubLevelsRecord, (), (levels))

// The part of the game configuration the world reads for the clubs.
struct ClubServerConfigs {
  ClubConfig club;
};
LV_JSON_STRUCT(ClubServerConfigs, (), (club))

// The answer of the membership changes ("club_request", "club_cancel_request", "club_approve",
// "club_reject", "club_kick", "club_leave", "club_disband", "club_promote", "club_demote"): the
// club's group.
struct ClubGroupAnswer {
  std::string groupId;
};
LV_JSON_STRUCT(ClubGroupAnswer, (), (groupId))

// The answer of a member's change of its club ("club_update", "club_checkin", "club_donate",
// "club_upgrade", "club_buy_bag_slot", "club_discard", "club_purchase"): the caller's and the club's
// records as stored, then the reward set where money moved (as the reward set's writer writes it)
// and a purchase's changed warehouse items ({"items": ...}), each left out when there is none.
struct ClubChangeResponseRecord {
  boost::json::object playerInfo;
  boost::json::object clubInfo;
  lv::json::Omittable<boost::json::object> rewardSet;
  lv::json::Omittable<boost::json::object> clubRewardSet;
};
LV_JSON_STRUCT(ClubChangeResponseRecord, (), (playerInfo, clubInfo, rewardSet, clubRewardSet))

// The answer of "club_create": the new club's group, the caller's record, the cost's reward set and
// the club's record.
struct ClubCreateResponseRecord {
  std::string groupId;
  boost::json::object playerInfo;
  boost::json::object rewardSet;
  boost::json::object clubInfo;
};
LV_JSON_STRUCT(ClubCreateResponseRecord, (), (groupId, playerInfo, rewardSet, clubInfo))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BaseRequest, Lumaville::CreateClubRequest, Lumaville::DisbandClubRequest,
               Lumaville::UpgradeRequest, Lumaville::KickRequest, Lumaville::ApproveRequest, Lumaville::RejectRequest,
               Lumaville::PromoteRequest, Lumaville::DemoteRequest, Lumaville::DiscardRequest, Lumaville::UpdateRequest,
               Lumaville::DonateRequest, Lumaville::BuyBagCapRequest, Lumaville::ClubDonateInfo, Lumaville::ClubConfig,
               Lumaville::ClubLevelRecord, Lumaville::ClubLevelsRecord, Lumaville::ClubServerConfigs,
               Lumaville::ClubGroupAnswer, Lumaville::ClubChangeResponseRecord, Lumaville::ClubCreateResponseRecord)
