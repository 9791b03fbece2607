/*
 * Defines plain records in which a member left out of the JSON keeps its default or stays null.
 * PlayerInfo holds the local player's state, much of it behind shared pointers, while Metadata
 * uses smaller types for stamina, quests and activity. ClubMemberData joins a Metadata to a server
 * user and answers its questions from both. For each JSON record one macro lists the members, a
 * second gives their keys, and the lines at the end opt the type into matching without letter
 * case. A new member therefore belongs in the struct, the list and the key table, and for
 * PlayerInfo and Metadata in IsEmpty too.
 */
#pragma once
// The player record and the account metadata: the full state of the local player as the server
// keeps it, and the reduced public view of any player, with their small sub-records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/item_instance.hpp"
#include "data/records/avatar_data.hpp"
#include "data/records/level_records.hpp"
#include "data/records/personality_data.hpp"
#include "player/activity_records.hpp"
#include "player/club_records.hpp"
#include "player/marry_records.hpp"
#include "player/player_json.hpp"
#include "player/quest_records.hpp"

namespace Lumaville {

// The public profile (value record).
struct PlayerProfileInfo {
  // Kept as the raw number, so that a value without a named enumerator is stored unchanged.
  // Gender() casts it without a range check, and code that switches on the result needs a default
  // branch.
  std::int32_t GenderInt = 0;
  std::string Description;
  std::string Status;
  std::int64_t FollowerCount = 0;
  std::string GenderOrientation;
  float PopularPoint = 0;
  float VisitPoint = 0;
  float ComplimentPoint = 0;
  std::vector<std::string> Likes;
  std::vector<std::string> Achievements;
  std::vector<std::string> Friends;
  lv::DateTimeOffset BirthDate;
  std::string BloodType;
  std::string MBTI;
  std::string Pop;
  std::string Background;
  std::string FrameLevel;
  std::string FrameAvatar;
  std::string AvatarBackground;
  std::string AvatarProfile;
  std::string HeaderBarColor;
  std::string HeaderBarFontColor;
  lv::DateTimeOffset Subscribe;
  std::int32_t Gift = 0;
  std::vector<std::string> Donate;

  ::Lumaville::Gender Gender() const { return static_cast<::Lumaville::Gender>(GenderInt); }

  // Compares member by member, new members included. Both IsEmpty methods rely on it: one
  // differing field, such as a Gift of 1, makes the whole record count as not empty.
  friend bool operator==(const PlayerProfileInfo&, const PlayerProfileInfo&) = default;
};
// Some keys differ from the member by more than the first letter: Likes is "like", GenderInt is
// "gender", Background is "backgroud". They are the data format, and changing a letter here loses
// the value on reading, since the loose matching forgives only upper and lower case.
LV_JSON_STRUCT(PlayerProfileInfo, (),
               (GenderInt, Description, Status, FollowerCount, GenderOrientation, PopularPoint, VisitPoint,
                ComplimentPoint, Likes, Achievements, Friends, BirthDate, BloodType, MBTI, Pop, Background, FrameLevel,
                FrameAvatar, AvatarBackground, AvatarProfile, HeaderBarColor, HeaderBarFontColor, Subscribe, Gift,
                Donate))
LV_JSON_RENAME(PlayerProfileInfo, {"GenderInt", "gender"}, {"Description", "description"}, {"Status", "status"},
               {"FollowerCount", "followerCount"}, {"GenderOrientation", "genderOrientation"},
               {"PopularPoint", "popularPoint"}, {"VisitPoint", "visitPoint"}, {"ComplimentPoint", "complimentPoint"},
               {"Likes", "like"}, {"Achievements", "achievements"}, {"Friends", "friends"}, {"BirthDate", "birthDate"},
               {"BloodType", "bloodType"}, {"MBTI", "mbti"}, {"Pop", "pop"}, {"Background", "backgroud"},
               {"FrameLevel", "frameLevel"}, {"FrameAvatar", "frameAvatar"}, {"AvatarBackground", "avatarBackgroud"},
               {"AvatarProfile", "avatarProfile"}, {"HeaderBarColor", "headerBarColor"},
               {"HeaderBarFontColor", "headerBarFrontColor"}, {"Subscribe", "subScribe"}, {"Gift", "gift"},
               {"Donate", "donate"})

// Stamina state (value record).
struct PlayerStaminInfo {
  std::int32_t Capacity = 0;
  std::int32_t Bonus = 0;
  lv::DateTimeOffset UpdatedAt;
  std::int32_t Stamina = 0;

  // PlayerInfo::IsEmpty compares the stamina with a default one through this, UpdatedAt included.
  friend bool operator==(const PlayerStaminInfo&, const PlayerStaminInfo&) = default;
};
LV_JSON_STRUCT(PlayerStaminInfo, (), (Capacity, Bonus, UpdatedAt, Stamina))
LV_JSON_RENAME(PlayerStaminInfo, {"Capacity", "capacity"}, {"Bonus", "bonus"}, {"UpdatedAt", "updatedAt"},
               {"Stamina", "stamina"})

struct PlayerStaminMetadata {
  // Shares the key "capacity" with PlayerStaminInfo, but the present stamina, the bonus and the
  // update time are not part of the public view.
  std::int32_t Capacity = 0;
  friend bool operator==(const PlayerStaminMetadata&, const PlayerStaminMetadata&) = default;
};
LV_JSON_STRUCT(PlayerStaminMetadata, (), (Capacity))
LV_JSON_RENAME(PlayerStaminMetadata, {"Capacity", "capacity"})

struct PlayerQuestMetadata {
  // Metadata holds this record by value, so a missing quest part and an empty list look the same
  // to a reader.
  std::vector<std::string> AchievementFinishes;
  friend bool operator==(const PlayerQuestMetadata&, const PlayerQuestMetadata&) = default;
};
LV_JSON_STRUCT(PlayerQuestMetadata, (), (AchievementFinishes))
LV_JSON_RENAME(PlayerQuestMetadata, {"AchievementFinishes", "achievementFinishes"})

// Activity totals of the account metadata (shared record). The skill holder of another player is
// kept by the skills feature, keyed by the account.
struct PlayerActivityMetadata {
  // Null when absent, which differs from an empty map. Copies of the record point to the same map,
  // and its entries keep their order of arrival.
  SharedTextMap<SkillRecieveLog> ActiveSkills;
  std::int32_t VipPoint = 0;
  std::int32_t PurchasedFloor = 0;
  std::int64_t KKRTotalPoint = 0;
  // The key is "hideAndSeekTotalPoint", which a search for the member's name in JSON data does not
  // find.
  std::int64_t MTFTotalPoint = 0;
};
LV_JSON_STRUCT(PlayerActivityMetadata, (), (ActiveSkills, VipPoint, PurchasedFloor, KKRTotalPoint, MTFTotalPoint))
LV_JSON_RENAME(PlayerActivityMetadata, {"ActiveSkills", "activeSkills"}, {"VipPoint", "vipPoint"},
               {"PurchasedFloor", "purchasedFloor"}, {"KKRTotalPoint", "kkrTotalPoint"},
               {"MTFTotalPoint", "hideAndSeekTotalPoint"})

// The full record of the local player (value record: a copy shares the sub-records).
struct PlayerInfo {
  lv::DateTimeOffset ResetTimer;
  bool IsGameMaster = false;
  bool IsCustomerService = false;
  lv::DateTimeOffset ToBeDeleteAt;
  PlayerProfileInfo Profile;
  // The type is written with its full name because the member has the same name, which hides the
  // type inside the struct.
  std::shared_ptr<::Lumaville::AvatarData> AvatarData;
  // Null means that the record has no such part. Test each shared sub-record before following it;
  // Profile, Stamina, Marry and BaseLevel are held by value and need no test.
  std::shared_ptr<PlayerQuestInfo> Quest;
  std::shared_ptr<PlayerRewardCount> RewardCount;
  PlayerStaminInfo Stamina;
  std::shared_ptr<PlayerActivityInfo> Activity;
  std::shared_ptr<PlayerClubInfo> Club;
  PlayerMarryInfo Marry;
  std::string Career;
  ExpData BaseLevel;
  SharedTextMap<ExpData> JobLevels;
  // Replaced as a whole by the setter and by the injection, never merged entry by entry.
  std::shared_ptr<ItemInstanceMap> ItemInventoryDict;
  std::int32_t ItemCapacityBonus = 0;
  std::shared_ptr<::Lumaville::PersonalityData> EquipmentPersonality;
  std::shared_ptr<::Lumaville::PersonalityData> MyRoomPersonality;
  // Can come from the JSON key "softban" or from the injection, which overwrites the value that
  // was read, even with null.
  std::shared_ptr<PlayerAccountBanInfo> SoftBan;

  // Every field at its default and every sub-record absent: what an answer without a record gives.
  bool IsEmpty() const;
  // A shallow copy. Setting ItemCapacityBonus to 5 in the clone leaves the original at 0, but a
  // change made through the clone's Activity pointer shows in both. Putting a new pointer into one
  // of them does not touch the other.
  PlayerInfo Clone() const { return *this; }
  // EquipmentPersonality + MyRoomPersonality (an absent side counts as zeros), processed; fresh.
  ::Lumaville::PersonalityData PersonalityData() const;

  // Sets SoftBan and RewardCount (also to absent) and gives the record.
  PlayerInfo& GetValuesWithInjectionOf(std::shared_ptr<PlayerAccountBanInfo> softban,
                                       std::shared_ptr<PlayerRewardCount> rewardCount);
  // Items and quests replace the record's when given; a given activity record patches the record's
  // own (missions, claims, sticker book, 1-year rewards). A record without an activity part takes
  // the given one itself, so that nothing of the local state is lost. Gives the record.
  PlayerInfo& GetValuesWithInjectionOf(const std::shared_ptr<ItemInstanceMap>& items,
                                       const std::shared_ptr<PlayerQuestInfo>& quests,
                                       const std::shared_ptr<PlayerActivityInfo>& activities);
  // Takes null as well and then leaves the record without an inventory, whereas the injection
  // above ignores null items.
  PlayerInfo& SetItemInventoryDict(std::shared_ptr<ItemInstanceMap> latestValues) {
    ItemInventoryDict = std::move(latestValues);
    return *this;
  }
};
// The activity part is read from "activities" here but from "activity" in Metadata, so the two key
// tables are not interchangeable. AvatarData and ItemInventoryDict go by "avatar" and "items".
LV_JSON_STRUCT(PlayerInfo, (),
               (ResetTimer, IsGameMaster, IsCustomerService, ToBeDeleteAt, Profile, AvatarData, Quest, RewardCount,
                Stamina, Activity, Club, Marry, Career, BaseLevel, JobLevels, ItemInventoryDict, ItemCapacityBonus,
                EquipmentPersonality, MyRoomPersonality, SoftBan))
LV_JSON_RENAME(PlayerInfo, {"ResetTimer", "resetTimer"}, {"IsGameMaster", "isGameMaster"},
               {"IsCustomerService", "isCustomerService"}, {"ToBeDeleteAt", "toBeDeleteAt"}, {"Profile", "profile"},
               {"AvatarData", "avatar"}, {"Quest", "quest"}, {"RewardCount", "rewardCount"}, {"Stamina", "stamina"},
               {"Activity", "activities"}, {"Club", "club"}, {"Marry", "marry"}, {"Career", "career"},
               {"BaseLevel", "baseLevel"}, {"JobLevels", "jobLevels"}, {"ItemInventoryDict", "items"},
               {"ItemCapacityBonus", "itemCapacityBonus"}, {"EquipmentPersonality", "equipmentPersonality"},
               {"MyRoomPersonality", "myRoomPersonality"}, {"SoftBan", "softban"})

// The public metadata of a game-server account (value record).
struct Metadata {
  bool IsGameMaster = false;
  bool IsCustomerService = false;
  PlayerProfileInfo Profile;
  std::shared_ptr<::Lumaville::AvatarData> AvatarData;
  // Only the capacity, unlike the member of the same name in PlayerInfo.
  PlayerStaminMetadata Stamina;
  std::shared_ptr<PlayerClubMetadata> Club;
  PlayerMarryInfo Marry;
  std::shared_ptr<PlayerActivityMetadata> Activity;
  PlayerQuestMetadata Quest;
  std::string Career;
  ExpData BaseLevel;
  // A single record, where PlayerInfo keeps the equipment and room parts apart and adds them on
  // request.
  std::shared_ptr<PersonalityData> Personality;

  // Either flag is enough. Both start as false, so a default record, as given for metadata that
  // cannot be read, is no developer.
  bool IsDeveloper() const { return IsGameMaster || IsCustomerService; }
  bool IsEmpty() const;
  // Changes this object only; copies taken earlier keep their old Marry value. The returned
  // reference allows chaining and lives no longer than the object.
  Metadata& UpdateMainPlayerMarryInfo(const PlayerMarryInfo& updatedInfo) {
    Marry = updatedInfo;
    return *this;
  }
};
LV_JSON_STRUCT(Metadata, (),
               (IsGameMaster, IsCustomerService, Profile, AvatarData, Stamina, Club, Marry, Activity, Quest, Career,
                BaseLevel, Personality))
LV_JSON_RENAME(Metadata, {"IsGameMaster", "isGameMaster"}, {"IsCustomerService", "isCustomerService"},
               {"Profile", "profile"}, {"AvatarData", "avatar"}, {"Stamina", "stamina"}, {"Club", "club"},
               {"Marry", "marry"}, {"Activity", "activity"}, {"Quest", "quest"}, {"Career", "career"},
               {"BaseLevel", "baseLevel"}, {"Personality", "personality"})

// One member of a club, as the club's member list holds it.
enum class ClubMemberState : std::int32_t { Superadmin = 0, Admin = 1, Member = 2, JoinRequest = 3, None = 99 };
// Zero is Superadmin, the state with the widest name, so a zeroed number must not stand for "no
// state": that is None, at 99. An enumerator added above has to be added to this list.
LV_JSON_ENUM(ClubMemberState, Superadmin, Admin, Member, JoinRequest, None)

struct ClubMemberData {
  // The member holds its own copy of the user, so UserId() and Name() do not depend on the list or
  // reply it came from.
  lv::services::gameserver::User user;
  ClubMemberState State = ClubMemberState::None;
  ::Lumaville::Metadata Metadata;

  // Being the only declared constructor, it rules out a member without state, metadata and user.
  // The arguments are taken by value and moved in; within the parentheses, user means the
  // parameter and not the member.
  ClubMemberData(ClubMemberState state, ::Lumaville::Metadata metadata, lv::services::gameserver::User user)
      : user(std::move(user)), State(state), Metadata(std::move(metadata)) {}

  // Returned by reference into this object: copy the text if it has to outlive the member.
  const std::string& UserId() const { return user.Id; }
  const std::string& Name() const { return user.DisplayName; }
  // Needs no test, as BaseLevel is held by value; a record without a level gives the default of
  // ExpData.
  std::int32_t Level() const { return Metadata.BaseLevel.Level; }
  // Club may be null, and the four point getters then answer 0. With a DonatePoint of 30 this
  // gives 30; without a club part it gives 0, the same as for a member who donated nothing.
  std::int32_t DonatePoint() const { return Metadata.Club ? Metadata.Club->DonatePoint : 0; }
  std::int32_t DonateTotalPoint() const { return Metadata.Club ? Metadata.Club->DonateTotalPoint : 0; }
  std::int32_t FamePoint() const { return Metadata.Club ? Metadata.Club->FamePoint : 0; }
  std::int32_t FameTotalPoint() const { return Metadata.Club ? Metadata.Club->FameTotalPoint : 0; }
  ::Lumaville::Gender Gender() const { return Metadata.Profile.Gender(); }
  const std::string& Career() const { return Metadata.Career; }
};

}  // namespace Lumaville

// The opt-in is per type: a nested record follows its own setting, not that of the record around
// it. With it "MBTI" and "mbti" reach the same member. The types here are the same seven as in the
// extern list below.
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerProfileInfo)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerStaminInfo)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerStaminMetadata)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerQuestMetadata)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerActivityMetadata)
LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerInfo)
LV_PLAYER_JSON_ANY_CASE(Lumaville::Metadata)
LV_JSON_EXTERN(Lumaville::PlayerProfileInfo, Lumaville::PlayerStaminInfo, Lumaville::PlayerStaminMetadata,
               Lumaville::PlayerQuestMetadata, Lumaville::PlayerActivityMetadata, Lumaville::PlayerInfo,
               Lumaville::Metadata)
