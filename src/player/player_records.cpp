/*
 * Holds the longer methods of the player record and the metadata: emptiness tests, the personality
 * sum and the two ways of putting state from outside into a record. The type list at the end
 * matches LV_JSON_EXTERN in the header and has to change with it.
 */
#include "player/player_records.hpp"

#include "engine/debug.hpp"

namespace Lumaville {

// Shared sub-records are tested for presence only, so a record with a blank Quest object is not
// empty. A field added to PlayerInfo needs its test here.
bool PlayerInfo::IsEmpty() const {
  return ResetTimer == lv::DateTimeOffset() && !IsGameMaster && !IsCustomerService &&
         ToBeDeleteAt == lv::DateTimeOffset() && Profile == PlayerProfileInfo() && !AvatarData && !Quest &&
         !RewardCount && Stamina == PlayerStaminInfo() && !Activity && !Club && Marry == PlayerMarryInfo() &&
         Career.empty() && BaseLevel == ExpData() && !JobLevels && !ItemInventoryDict && ItemCapacityBonus == 0 &&
         !EquipmentPersonality && !MyRoomPersonality && !SoftBan;
}

::Lumaville::PersonalityData PlayerInfo::PersonalityData() const {
  return ::Lumaville::PersonalityData::Add(EquipmentPersonality.get(), MyRoomPersonality.get());
}

PlayerInfo& PlayerInfo::GetValuesWithInjectionOf(std::shared_ptr<PlayerAccountBanInfo> softban,
                                                 std::shared_ptr<PlayerRewardCount> rewardCount) {
  SoftBan = std::move(softban);
  RewardCount = std::move(rewardCount);
  return *this;
}

PlayerInfo& PlayerInfo::GetValuesWithInjectionOf(const std::shared_ptr<ItemInstanceMap>& items,
                                                 const std::shared_ptr<PlayerQuestInfo>& quests,
                                                 const std::shared_ptr<PlayerActivityInfo>& activities) {
  // Null means "keep" here, while the other overload stores null as absent.
  if (items) ItemInventoryDict = items;
  if (quests) Quest = quests;
  if (!activities) return *this;
  if (!Activity) {
    lv::engine::Debug::LogWarning("The player record has no activity part; the local activity record is kept");
    Activity = activities;
    return *this;
  }
  // Both sides are the same object, so there is nothing to carry over.
  if (Activity == activities) return *this;
  // This patches the shared object itself: copies of the record that hold the same Activity see
  // the change.
  Activity->SetDailyMissions(activities->DailyMissions, activities->DailyClaimedRewards);
  Activity->SetStickerBook(activities->StickerBook);
  // Absent rewards leave the record's own in place.
  if (activities->Event1YearRewards) Activity->Event1YearRewards = activities->Event1YearRewards;
  return *this;
}

bool Metadata::IsEmpty() const {
  return !IsGameMaster && !IsCustomerService && Profile == PlayerProfileInfo() && !AvatarData &&
         Stamina == PlayerStaminMetadata() && !Club && Marry == PlayerMarryInfo() && !Activity &&
         Quest == PlayerQuestMetadata() && Career.empty() && BaseLevel == ExpData() && !Personality;
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::PlayerProfileInfo, Lumaville::PlayerStaminInfo, Lumaville::PlayerStaminMetadata,
                    Lumaville::PlayerQuestMetadata, Lumaville::PlayerActivityMetadata, Lumaville::PlayerInfo,
                    Lumaville::Metadata)
