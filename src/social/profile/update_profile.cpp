/*
 * Turns each edit of the local player's profile into a full UpdateProfileRequest and sends it. The
 * update methods are plain functions: they copy PlayerData's profile at the moment of the call,
 * change the copy and return the task of SendAndReadText or SendAndReadSuccess. Both helpers go
 * through SendRequestUpdateProfile, which judges the answer and refreshes the stored data. An
 * update should start only after the one before it has been answered, or its copy carries the
 * earlier field's old value.
 */
#include "social/profile/update_profile.hpp"

#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_records.hpp"
#include "social/profile/target_profile_data.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville::Profile {

// The return types below stand outside the class scope, where UpdateProfile's own Task alias
// cannot be named without its class.
template <class T>
using Task = lv::engine::Task<T>;

namespace {

// The saved profile's text field after a successful update; none after a failed one.
using TextField = std::string PlayerProfileInfo::*;

Task<std::optional<std::string>> SendAndReadText(UpdateProfileRequest request, TextField field) {
  std::pair<bool, Metadata> answer = co_await UpdateProfile::SendRequestUpdateProfile(std::move(request));
  if (!answer.first) co_return std::nullopt;
  // The text comes from the answer, not from the request, so the caller gets what was stored. A
  // stored empty text is still a value; only a failure gives none.
  co_return std::optional<std::string>(answer.second.Profile.*field);
}

Task<bool> SendAndReadSuccess(UpdateProfileRequest request) {
  std::pair<bool, Metadata> answer = co_await UpdateProfile::SendRequestUpdateProfile(std::move(request));
  co_return answer.first;
}

// The editor's choice for the component, or the saved value when it has none.
std::string EditorChoice(ProfileComponent component, const std::string& saved) {
  auto it = TargetProfileData::EditorComponents.find(component);
  // An entry with an empty string counts as a choice and is sent. Looking up with find adds no
  // entry to the map.
  return it == TargetProfileData::EditorComponents.end() ? saved : it->second;
}

}  // namespace

// Every field has to be copied here: one left out would be sent with its default in place of the
// saved value. Three names differ between the two records: Description, GenderOrientation and
// HeaderBarFontColor become SelfIntroduction, SexualOrientation and HeaderBarFrontColor.
UpdateProfileRequest UpdateProfileRequest::ClonePlayerProfileInfo(const PlayerProfileInfo& profile) {
  UpdateProfileRequest request;
  request.SelfIntroduction = profile.Description;
  request.GenderInt = profile.GenderInt;
  request.Status = profile.Status;
  request.SexualOrientation = profile.GenderOrientation;
  request.Likes = profile.Likes;
  request.Achievements = profile.Achievements;
  request.Friends = profile.Friends;
  request.BirthDate = profile.BirthDate;
  request.BloodType = profile.BloodType;
  request.MBTI = profile.MBTI;
  request.Pop = profile.Pop;
  request.Background = profile.Background;
  request.FrameLevel = profile.FrameLevel;
  request.FrameAvatar = profile.FrameAvatar;
  request.AvatarBackground = profile.AvatarBackground;
  request.AvatarProfile = profile.AvatarProfile;
  request.HeaderBarColor = profile.HeaderBarColor;
  request.HeaderBarFrontColor = profile.HeaderBarFontColor;
  request.Subscribe = profile.Subscribe;
  request.Gift = profile.Gift;
  request.Donate = profile.Donate;
  return request;
}

UpdateProfileRequest UpdateProfileRequest::ClonePlayerData() { return ClonePlayerProfileInfo(PlayerData::Metadata.Profile); }

Task<std::optional<std::string>> UpdateProfile::UpdateSelfIntroduction(std::string text) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  request.SelfIntroduction = std::move(text);
  return SendAndReadText(std::move(request), &PlayerProfileInfo::Description);
}

Task<std::optional<std::string>> UpdateProfile::UpdateBloodType(std::string type) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  request.BloodType = std::move(type);
  return SendAndReadText(std::move(request), &PlayerProfileInfo::BloodType);
}

Task<std::optional<std::string>> UpdateProfile::UpdatePersonalityType(std::string type) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  request.MBTI = std::move(type);
  return SendAndReadText(std::move(request), &PlayerProfileInfo::MBTI);
}

Task<bool> UpdateProfile::UpdateSexualOrientation(std::string sexualOrientation) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  request.SexualOrientation = std::move(sexualOrientation);
  return SendAndReadSuccess(std::move(request));
}

Task<bool> UpdateProfile::UpdateStatus(std::string status) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  request.Status = std::move(status);
  return SendAndReadSuccess(std::move(request));
}

Task<bool> UpdateProfile::UpdateBirthData(lv::DateTimeOffset date) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  request.BirthDate = date;
  return SendAndReadSuccess(std::move(request));
}

Task<bool> UpdateProfile::UpdateTrophyDatas(std::vector<std::string> trophyIds) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  // The list replaces the saved one as a whole, so the caller passes the entries to keep as well.
  // UpdateFavoriteItems and UpdateCloseFriends work the same way.
  request.Achievements = std::move(trophyIds);
  return SendAndReadSuccess(std::move(request));
}

Task<bool> UpdateProfile::UpdateFavoriteItems(std::vector<std::string> favItemIds) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  request.Likes = std::move(favItemIds);
  return SendAndReadSuccess(std::move(request));
}

Task<bool> UpdateProfile::UpdateCloseFriends(std::vector<std::string> closeFriends) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  request.Friends = std::move(closeFriends);
  return SendAndReadSuccess(std::move(request));
}

Task<bool> UpdateProfile::UpdatePopular(std::string id) {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  request.Pop = std::move(id);
  return SendAndReadSuccess(std::move(request));
}

Task<bool> UpdateProfile::UpdateProfileFromEditor() {
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerData();
  // The request already holds the saved values, so each field is its own fallback. With only
  // FrameLevel chosen, that field takes the choice and the other five go out as saved.
  // AvatarProfile is not set here and stays as copied.
  request.FrameLevel = EditorChoice(ProfileComponent::FrameLevel, request.FrameLevel);
  request.AvatarBackground = EditorChoice(ProfileComponent::BackgroundAvatar, request.AvatarBackground);
  request.FrameAvatar = EditorChoice(ProfileComponent::FrameAvatar, request.FrameAvatar);
  request.Background = EditorChoice(ProfileComponent::BackgroundProfile, request.Background);
  request.HeaderBarColor = EditorChoice(ProfileComponent::HeaderBarColor, request.HeaderBarColor);
  request.HeaderBarFrontColor = EditorChoice(ProfileComponent::HeaderFontColor, request.HeaderBarFrontColor);
  return SendAndReadSuccess(std::move(request));
}

Task<std::pair<bool, Metadata>> UpdateProfile::SendRequestUpdateProfile(UpdateProfileRequest request) {
  Metadata metadata =
      co_await NetworkService::SendAndReceiveRpcAsync<Metadata>(eNetworkApi::RpcUpdateProfile, std::move(request));
  // An empty record is how a failed request shows itself. Returning here, before RefreshMetadata,
  // leaves the stored profile untouched.
  if (metadata.IsEmpty()) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return std::pair<bool, Metadata>(false, Metadata());
  }
  // Has to finish before InitSelfData below, which copies PlayerData::Metadata into the shown
  // profile.
  co_await PlayerHub::RefreshMetadata(true, metadata);
  // The own profile on screen shows what was saved.
  if (TargetProfileData::IsSelf()) TargetProfileData::InitSelfData();
  co_return std::pair<bool, Metadata>(true, std::move(metadata));
}

UpdateProfileRequest UpdateProfile::GetUpdateProfileCreateCharacterRequest(const PlayerProfileInfo& originalProfile,
                                                                           std::int32_t updatedGender) {
  // Starts from the profile passed in, not from PlayerData, and only builds the request: sending
  // it is left to the caller.
  UpdateProfileRequest request = UpdateProfileRequest::ClonePlayerProfileInfo(originalProfile);
  request.GenderInt = updatedGender;
  return request;
}

}  // namespace Lumaville::Profile

// Pairs with the LV_JSON_EXTERN line in the header and, like it, stands outside the namespaces
// with the full name.
LV_JSON_INSTANTIATE(Lumaville::Profile::UpdateProfileRequest)
