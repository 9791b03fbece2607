#pragma once
// The records through which the client sees clubs: the full club record, the summary kept in the
// club group's metadata, their common base, activity-log entries, and the club parts of the local
// player's record and of any account's metadata.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "base/json/json.hpp"
#include "data/item_instance.hpp"
#include "services/gameserver/records.hpp"
#include "player/activity_records.hpp"
#include "player/player_json.hpp"

namespace Lumaville {

// Club points, summary form (value record).
struct BaseClubPoint {
  double decorate = 0;
  double fame = 0;
  double donate = 0;
  double fameTotal = 0;
};
LV_JSON_STRUCT(BaseClubPoint, (), (decorate, fame, donate, fameTotal))

// Club points, full form (value record).
struct InfoClubPoint {
  double decorate = 0;
  double fame = 0;
  double donate = 0;
  double dividend = 0;
  double fameTotal = 0;
  double donateTotal = 0;
  double decorateTotal = 0;
};
LV_JSON_STRUCT(InfoClubPoint, (), (decorate, fame, donate, dividend, fameTotal, donateTotal, decorateTotal))

struct ClubProfileInfo {
  std::string notice;
  std::string announcement;
  std::string avatar;  // an item id
  float visitPoint = 0;
  float complimentPoint = 0;

  ClubProfileInfo() = default;
  ClubProfileInfo(std::string notice, std::string announcement, std::string avatar, float visitPoint,
                  float complimentPoint)
      : notice(std::move(notice)), announcement(std::move(announcement)), avatar(std::move(avatar)),
        visitPoint(visitPoint), complimentPoint(complimentPoint) {}
};
LV_JSON_STRUCT(ClubProfileInfo, (), (notice, announcement, avatar, visitPoint, complimentPoint))

struct ClubQuestInfo {
  SharedTextMap<std::int32_t> achievementStats;
};
LV_JSON_STRUCT(ClubQuestInfo, (), (achievementStats))

struct ClubActivityInfo {
  SharedTextMap<GachaMachineCount> gachaMachine;
};
LV_JSON_STRUCT(ClubActivityInfo, (), (gachaMachine))

// The common base of the full club record and the summary.
class BaseClubInfo {
 public:
  static constexpr std::string_view DefaultAvatarId = "ecs00058__";

  virtual ~BaseClubInfo() = default;

  mutable std::string name;  // the club's name as the summary holds it; not public
  std::int32_t clubLevel = 0;
  std::string creatorName;
  std::int32_t purchasedFloor = 0;
  std::int32_t memberCount = 0;
  ClubProfileInfo profile;
  std::optional<lv::services::gameserver::Group> clubRawData;  // the club's server group, when known
  std::int32_t memberCapacity = 0;                             // cached member capacity

  virtual std::string Name() const { return name; }
  virtual void SetName(const std::string& value) { name = value; }
  // With a group record: the group's maximum member count (also cached); else the cached value.
  virtual std::int32_t MemberCapacity();
  virtual void SetMemberCapacity(std::int32_t value) { memberCapacity = value; }
  virtual void InitClubData(const lv::services::gameserver::Group& group) { clubRawData = group; }

  const std::string& Announcement() const { return profile.announcement; }
  const std::string& Notice() const { return profile.notice; }
  std::string HeadmasterId() const { return clubRawData ? clubRawData->CreatorId : std::string(); }
  // The profile's picture, or DefaultAvatarId when it names none.
  std::string ProfileImage() const {
    return profile.avatar.empty() ? std::string(DefaultAvatarId) : profile.avatar;
  }
};
LV_JSON_STRUCT(BaseClubInfo, (), (clubLevel, creatorName, purchasedFloor, memberCount, profile))

using ItemInstanceMap = TextMap<std::shared_ptr<ItemInstance>>;

// The full record of a club, as server storage and answers give it.
class ClubInfo : public BaseClubInfo {
 public:
  std::string name;
  std::int32_t memberCapacity = 0;
  std::int32_t itemCapacityBonus = 0;
  std::shared_ptr<ItemInstanceMap> items;
  InfoClubPoint point;
  ClubQuestInfo quest;
  lv::DateTimeOffset resetTimer;
  ClubActivityInfo activities;

  std::string Name() const override { return name; }
  void SetName(const std::string& value) override { name = value; }
  std::int32_t MemberCapacity() override { return memberCapacity; }
  void SetMemberCapacity(std::int32_t value) override { memberCapacity = value; }

  // Takes name, level, creator, profile, point, capacity, floors, members, reset time, quest and
  // item capacity bonus; keeps items, activities and the group record.
  void PartialCopyFrom(const ClubInfo& source);
  void UpdateInventoryEntry(std::shared_ptr<ItemInstanceMap> newItems) { items = std::move(newItems); }
};
LV_JSON_STRUCT(ClubInfo, (BaseClubInfo),
               (name, memberCapacity, itemCapacityBonus, items, point, quest, resetTimer, activities))

enum class UserGroupType : std::int32_t { club = 0, couple = 1 };
LV_JSON_ENUM(UserGroupType, club, couple)

// The club summary kept in the metadata of the club's server group.
class ClubMetadata : public BaseClubInfo {
 public:
  static constexpr std::string_view NameTagPrefix = "Club:";

  BaseClubPoint point;
  UserGroupType groupType = UserGroupType::club;

  // Without a group record: empty. With one: the group name with every "Club:" removed (also
  // stored into name).
  std::string Name() const override;
  void SetName(const std::string& value) override { name = value; }
  // The group's id, or empty without a group record.
  std::string Id() const { return clubRawData ? clubRawData->Id : std::string(); }

  // The summary of a full club record (dividend and the other totals dropped; groupType kept).
  void CopyFrom(const ClubInfo& source);
};
LV_JSON_STRUCT(ClubMetadata, (BaseClubInfo), (point, groupType))

enum class ClubActivityAction : std::int32_t {
  none = 0, create = 1, join = 2, approve = 3, leave = 4, kick = 5, promote = 6, demote = 7, donate_mint = 8,
  donate_moon = 9, announce = 10, notice = 11, upgrade = 12, update_area = 13, purchase = 14, buy_bag_slot = 15,
  craft_set = 16, craft_fill = 17, craft_craft = 18, craft_claim = 19, craft_clean = 20, checkin = 21,
  purchase_floor = 22, visit = 23, memberVisit = 24, gacha = 25, rename = 26, reject = 27, disband = 28,
  roomEdit = 29, discard = 30, compliment = 31, gm_craft_finish = 32, gm_craft_set = 33
};
LV_JSON_ENUM(ClubActivityAction, none, create, join, approve, leave, kick, promote, demote, donate_mint, donate_moon,
             announce, notice, upgrade, update_area, purchase, buy_bag_slot, craft_set, craft_fill, craft_craft,
             craft_claim, craft_clean, checkin, purchase_floor, visit, memberVisit, gacha, rename, reject, disband,
             roomEdit, discard, compliment, gm_craft_finish, gm_craft_set)

struct ActivityLogMetaData {
  std::string message;
  std::string ItemId;
  std::string Amount;
  std::int32_t DonateCost = 0;
  std::int32_t Level = 0;
  std::int32_t amount = 0;
  std::string CraftItemId;
  std::string CraftAmount;
};
LV_JSON_STRUCT(ActivityLogMetaData, (), (message, ItemId, Amount, DonateCost, Level, amount, CraftItemId, CraftAmount))
LV_JSON_RENAME(ActivityLogMetaData, {"ItemId", "item.id"}, {"Amount", "item.amount"}, {"DonateCost", "donate.cost"},
               {"Level", "upgrade.to"}, {"CraftItemId", "craft.itemId"}, {"CraftAmount", "craft.amount"})

struct ClubActivityLog {
  lv::DateTimeOffset at;
  ClubActivityAction action = ClubActivityAction::none;
  std::string by;
  std::string byUsername;
  std::string target;
  ActivityLogMetaData metadata;
};
LV_JSON_STRUCT(ClubActivityLog, (), (at, action, by, byUsername, target, metadata))

// The club part of any account's metadata (Metadata.Club).
struct PlayerClubMetadata {
  std::string ClubUid;
  std::int32_t DonatePoint = 0;
  std::int32_t DonateTotalPoint = 0;
  std::int32_t FamePoint = 0;
  std::int32_t FameTotalPoint = 0;
  std::int32_t DecoratePoint = 0;
  std::int32_t DecorateTotalPoint = 0;
  lv::DateTimeOffset AvailableAt;
};
LV_JSON_STRUCT(PlayerClubMetadata, (),
               (ClubUid, DonatePoint, DonateTotalPoint, FamePoint, FameTotalPoint, DecoratePoint, DecorateTotalPoint,
                AvailableAt))
LV_JSON_RENAME(PlayerClubMetadata, {"ClubUid", "clubUid"}, {"DonatePoint", "donatePoint"},
               {"DonateTotalPoint", "donateTotalPoint"}, {"FamePoint", "famePoint"},
               {"FameTotalPoint", "fameTotalPoint"}, {"DecoratePoint", "decoratePoint"},
               {"DecorateTotalPoint", "decorateTotalPoint"}, {"AvailableAt", "availableAt"})

// The club part of the local player's record (PlayerInfo.Club).
struct PlayerClubInfo {
  std::string ClubUid;
  std::int32_t donatePoint = 0;
  std::int32_t donateTotalPoint = 0;
  std::int32_t FamePoint = 0;
  std::int32_t FameTotalPoint = 0;
  std::int32_t DecoratePoint = 0;
  std::int32_t DecorateTotalPoint = 0;
  std::int32_t MintDonate = 0;
  std::int32_t MoonDonate = 0;
  std::int32_t Checkin = 0;
  std::int32_t CheckinCount = 0;
  lv::DateTimeOffset AvailableAt;

  // Raised by DailyReset: the club holder reloads the club record (not awaited).
  static inline lv::Event<> OnDailyReset;

  // Today's donations and check-in to 0, then OnDailyReset.
  void DailyReset();
};
LV_JSON_STRUCT(PlayerClubInfo, (),
               (ClubUid, donatePoint, donateTotalPoint, FamePoint, FameTotalPoint, DecoratePoint, DecorateTotalPoint,
                MintDonate, MoonDonate, Checkin, CheckinCount, AvailableAt))
LV_JSON_RENAME(PlayerClubInfo, {"ClubUid", "clubUid"}, {"donatePoint", "DonatePoint"}, {"FamePoint", "famePoint"},
               {"FameTotalPoint", "fameTotalPoint"}, {"DecoratePoint", "decoratePoint"},
               {"DecorateTotalPoint", "decorateTotalPoint"}, {"MintDonate", "mintDonate"},
               {"MoonDonate", "moonDonate"}, {"Checkin", "checkin"}, {"CheckinCount", "checkinCount"},
               {"AvailableAt", "availableAt"})

struct Metadata;

// A player asking to join the club: the game server's user record (with the display name) and the
// account's metadata (null when it did not read).
struct ClubMemberRequest {
  lv::services::gameserver::User user;
  std::shared_ptr<const Metadata> metadata;
};

// One row of the club's join requests, as the approve list binds it.
struct ClubRequestNodeData {
  using Callback = std::function<void(const ClubRequestNodeData&)>;

  ClubMemberRequest clubMemberData;
  std::int32_t index = 0;
  Callback onApprove;
  Callback onReject;
  Callback onSelect;
  // The local player may approve and reject join requests (an admin of the club).
  static inline bool hasPermission = false;
};

}  // namespace Lumaville

LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerClubMetadata)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerClubInfo)
LV_JSON_EXTERN(Lumaville::BaseClubPoint, Lumaville::InfoClubPoint, Lumaville::ClubProfileInfo, Lumaville::ClubQuestInfo,
               Lumaville::ClubActivityInfo, Lumaville::BaseClubInfo, Lumaville::ClubInfo, Lumaville::ClubMetadata,
               Lumaville::ActivityLogMetaData, Lumaville::ClubActivityLog, Lumaville::PlayerClubMetadata,
               Lumaville::PlayerClubInfo)
