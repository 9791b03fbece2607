/*
 * Holds the shown profile as static state that SetData or SetTargetUserId starts, InitSelfData or
 * InitOtherPlayerData fills, and Reset ends. SetData comes first, because the later steps take the
 * user id from Account. Friend and follow changes gather in the shared actionData, which
 * TriggerOnClose passes on, so it has to run before Reset drops the record.
 */
#include "social/profile/target_profile_data.hpp"

#include <utility>

#include "core/time_utils.hpp"
#include "data/records/community_records.hpp"
#include "engine/debug.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "social/club/club_lookup.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/follow.hpp"
#include "social/community/friend.hpp"
#include "social/club/club_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/profile/profile_town.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {

namespace {

// The skills active now in the record's activity log; none for a game master or customer service.
std::vector<std::string> ActiveSkillsOf(const ::Lumaville::Metadata& metadata) {
  if (metadata.IsDeveloper() || !metadata.Activity) return {};
  return ActiveSkillIds(metadata.Activity->ActiveSkills, TimeUtils::Now());
}

// The relation the local player's follow lists give the user (normal before they are loaded).
CommunitySubtype FollowingStateOf(const std::string& userId) {
  const Follow* follow = CommunityParts::Following();
  return follow ? follow->GetFollowingState(userId) : CommunitySubtype::normal;
}

}  // namespace

void TargetProfileData::OnOwnCareerChanged(const std::string& career) {
  // IsSelf is also true while nothing is shown, so IsShown is tested as well; otherwise the career
  // would be written into the record that Reset emptied.
  if (IsShown() && IsSelf()) Metadata.Career = career;
}

bool TargetProfileData::IsSelf() { return !shown_ || Account.IsSelf(); }

void TargetProfileData::SetData(AccountBulk account, OnCloseCallback onClose) {
  Account = std::move(account);
  // Read from Account, as the parameter has been moved from. It is a copy: later changes to
  // Metadata leave Account.User.Metadata as it was.
  Metadata = Account.User.Metadata;
  OnClose = std::move(onClose);
  shown_ = true;
}

void TargetProfileData::Initialize() { SkinId = UserId() + std::string(ProfileSkinFormat); }

void TargetProfileData::InitSelfData() {
  Metadata = PlayerData::Metadata;
  PlayerMarryInfo = Metadata.Marry;
  ClubData = ProfileTown::Clubs().MyClubMetadata;
  SkillMeta = ActiveSkillsOf(Metadata);
  FollowState = FollowingStateOf(UserId());
}

lv::engine::Task<void> TargetProfileData::InitOtherPlayerData() {
  FriendState = co_await CommunityParts::Friends().UpdateFriendAndGetState(UserId());
  lv::engine::Debug::Log("The shown player's friend state: " +
                         std::to_string(static_cast<std::int32_t>(FriendState)));
  SkillMeta = ActiveSkillsOf(Metadata);
  FollowState = FollowingStateOf(UserId());
  ClubData = co_await ClubLookup::GetUserClub(UserId());
}

void TargetProfileData::TriggerOnClose() {
  // The record is null when neither a friend nor a follow change was made.
  if (OnClose) OnClose(actionData);
}

void TargetProfileData::Reset() {
  Metadata = ::Lumaville::Metadata();
  SkinId.reset();
  actionData.reset();
  UpdateFollowingCount = 0;
  EditorComponents.clear();
  marryProfileInfo.reset();
  // From here IsSelf is true again. Account, OnClose, ClubData and the skill, friend and follow
  // states are among what stays, so UserId() still gives the last user.
  shown_ = false;
}

lv::engine::Task<std::shared_ptr<MarryProfileInfo>> TargetProfileData::GetMarryInfo() {
  if (marryProfileInfo) co_return marryProfileInfo;
  if (Metadata.Marry.MarryState() == MarryState::Single) co_return nullptr;
  std::string uid = Metadata.Marry.MarryUid;
  std::shared_ptr<MarryProfileInfo> info = co_await MarriageManager::GetMarryInfoAsync(uid);
  // Only a non-null record counts as cached: after a null answer the next call asks again.
  marryProfileInfo = info;
  co_return info;
}

void TargetProfileData::SetActionFriendData(CommunitySubtype newState) {
  if (!actionData) {
    actionData = std::make_shared<CommunityUI::CommunityActionData>();
    actionData->UserId = UserId();
  }
  // Taken before FriendState is overwritten below. After two changes, normal to A and A to B, the
  // record holds A as the current state and B as the new one.
  actionData->CurrentFriendState = FriendState;
  actionData->ReplaceFriendState = newState;
  actionData->IsUpdateFriendState = true;
  FriendState = newState;
  CommunityParts::Friends().UpdateState(actionData.get(), Account.User);
}

void TargetProfileData::SetFollowActionData(bool isAdd, bool isRemove) {
  // An earlier friend change may have made the record already; it is then kept and only the two
  // follow flags change.
  if (!actionData) {
    actionData = std::make_shared<CommunityUI::CommunityActionData>();
    actionData->UserId = UserId();
  }
  actionData->IsAddFollowing = isAdd;
  actionData->IsRemoveFollowing = isRemove;
}

void TargetProfileData::SetTargetUserId(std::string userId) {
  Account = AccountBulk();
  Account.User.Id = std::move(userId);
  Metadata = ::Lumaville::Metadata();
  shown_ = true;
}

}  // namespace Lumaville
