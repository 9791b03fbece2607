#include "social/profile/target_profile_data.hpp"

#include <algorithm>
#include <utility>

#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "player/club_records.hpp"
#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "social/club/club_lookup.hpp"
#include "social/club/club_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {

namespace {

// The skills active now in the record's activity log; none for a game master or customer service.
std::vector<std::string> ActiveSkillsOf(const ::Lumaville::Metadata& metadata) {
  if (metadata.IsDeveloper() || !metadata.Activity) return {};
  return ActiveSkillIds(metadata.Activity->ActiveSkills, TimeUtils::Now());
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool TargetProfileData::IsSelf() { return !shown_ || Account.IsSelf(); }

void TargetProfileData::SetData(AccountBulk account, OnCloseCallback onClose) {
  Account = std::move(account);
  Metadata = Account.User.Metadata;
  OnClose = std::move(onClose);
  shown_ = true;
}

void TargetProfileData::Initialize() { SkinId = UserId() + std::string(ProfileSkinFormat); }

void TargetProfileData::InitSelfData() {
  Metadata = PlayerData::Metadata;
  PlayerMarryInfo = Metadata.Marry;
  ClubData = ClubManager::Instance().MyClubMetadata;
  SkillMeta = ActiveSkillsOf(Metadata);
  FollowState = GetFollowingState(UserId());
}

lv::engine::Task<void> TargetProfileData::InitOtherPlayerData() {
  FriendState = co_await UpdateFriendAndGetState(UserId());
  lv::engine::Debug::Log("The shown player's friend state: " +
                         std::to_string(static_cast<std::int32_t>(FriendState)));
  SkillMeta = ActiveSkillsOf(Metadata);
  FollowState = GetFollowingState(UserId());
  ClubData = co_await ClubLookup::GetUserClub(UserId());
}

void TargetProfileData::TriggerOnClose() {
  if (OnClose) OnClose(actionData);
}

void TargetProfileData::Reset() {
  Metadata = ::Lumaville::Metadata();
  SkinId.reset();
  actionData.reset();
  UpdateFollowingCount = 0;
  EditorComponents.clear();
  marryProfileInfo.reset();
  shown_ = false;
}

lv::engine::Task<std::shared_ptr<MarryProfileInfo>> TargetProfileData::GetMarryInfo() {
  if (marryProfileInfo) co_return marryProfileInfo;
  if (Metadata.Marry.MarryState() == MarryState::Single) co_return nullptr;
  std::string uid = Metadata.Marry.MarryUid;
  std::shared_ptr<MarryProfileInfo> info = co_await MarriageManager::GetMarryInfoAsync(uid);
  marryProfileInfo = info;
  co_return info;
}

CommunitySubtype TargetProfileData::GetFollowingState(const std::string& userId) {
  const IFollow* follow = PlayerSocial::Community().Follow();
  if (!follow) return CommunitySubtype::normal;
  if (Contains(follow->FollowingUserList(), userId)) return CommunitySubtype::following;
  if (Contains(follow->FollowerUserList(), userId)) return CommunitySubtype::follower;
  return CommunitySubtype::normal;
}

lv::engine::Task<CommunitySubtype> TargetProfileData::UpdateFriendAndGetState(std::string userId) {
  IFriendLists& friends = PlayerSocial::Community().Friend();
  co_await friends.RefreshFriendsData();
  for (CommunitySubtype subtype : {CommunitySubtype::friend_, CommunitySubtype::pending, CommunitySubtype::request,
                                   CommunitySubtype::block}) {
    for (const CommunityMember& member : friends.GetFriendsBySubtype(subtype)) {
      if (member.first == userId) co_return subtype;
    }
  }
  co_return CommunitySubtype::normal;
}

void TargetProfileData::SetTargetUserId(std::string userId) {
  Account = AccountBulk();
  Account.User.Id = std::move(userId);
  Metadata = ::Lumaville::Metadata();
  shown_ = true;
}

}  // namespace Lumaville
