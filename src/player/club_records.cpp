/*
 * Copies between the full club record and the summary, derives the summary's name and capacity
 * from the club's server group, and resets the player's daily club counters. A held group record
 * takes precedence over the stored name and capacity.
 */
#include "player/club_records.hpp"

namespace Lumaville {

std::int32_t BaseClubInfo::MemberCapacity() {
  // Storing the maximum keeps the last known capacity available once the group record is gone.
  if (clubRawData) memberCapacity = clubRawData->MaxCount;
  return memberCapacity;
}

void ClubInfo::PartialCopyFrom(const ClubInfo& source) {
  name = source.name;
  clubLevel = source.clubLevel;
  creatorName = source.creatorName;
  profile = source.profile;
  point = source.point;
  memberCapacity = source.memberCapacity;
  purchasedFloor = source.purchasedFloor;
  memberCount = source.memberCount;
  resetTimer = source.resetTimer;
  quest = source.quest;
  itemCapacityBonus = source.itemCapacityBonus;
}

std::string ClubMetadata::Name() const {
  if (!clubRawData) return {};
  std::string result = clubRawData->Name;
  // The search resumes where the tag was cut out, so "Club:Club:Rose" loses both tags and gives
  // "Rose".
  for (std::size_t at = result.find(NameTagPrefix); at != std::string::npos; at = result.find(NameTagPrefix, at)) {
    result.erase(at, NameTagPrefix.size());
  }
  name = result;
  return result;
}

void ClubMetadata::CopyFrom(const ClubInfo& source) {
  SetName(source.name);
  clubLevel = source.clubLevel;
  creatorName = source.creatorName;
  profile = source.profile;
  point.decorate = source.point.decorate;
  point.fame = source.point.fame;
  point.donate = source.point.donate;
  point.fameTotal = source.point.fameTotal;
  purchasedFloor = source.purchasedFloor;
  clubRawData = source.clubRawData;
  // With a group record copied, MemberCapacity still answers with the group's maximum; this value
  // counts only without one.
  SetMemberCapacity(source.memberCapacity);
  memberCount = source.memberCount;
}

void PlayerClubInfo::DailyReset() {
  MintDonate = 0;
  MoonDonate = 0;
  Checkin = 0;
  // Raised last, so handlers already see the zeroed counters; CheckinCount and the point totals
  // are kept.
  OnDailyReset.Invoke();
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::BaseClubPoint, Lumaville::InfoClubPoint, Lumaville::ClubProfileInfo,
                    Lumaville::ClubQuestInfo, Lumaville::ClubActivityInfo, Lumaville::BaseClubInfo, Lumaville::ClubInfo,
                    Lumaville::ClubMetadata, Lumaville::ClubActivityLog, Lumaville::ActivityLogMetaData,
                    Lumaville::PlayerClubMetadata, Lumaville::PlayerClubInfo)
