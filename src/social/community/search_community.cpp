/*
 * Turns a player search into ready rows of user data, by way of world requests and the kept state
 * around them. The personality search goes from Init through InitAsync to RequestSearch, which
 * reuses one answer shared by all instances, while each instance also keeps its own finished rows.
 * The name search resolves a name to a user id in FindFriendAsync, then ShowSearchFriend reads
 * that account and stores the single row that Row() hands out. Failed requests are logged and end
 * as no rows or a popup, so they do not reach the caller as exceptions.
 */
#include "social/community/search_community.hpp"

#include <exception>
#include <string>
#include <utility>

#include "base/format.hpp"
#include "core/system_ids.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/community/community_town.hpp"
#include "social/community/open_profile.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::CommunityUI {

// The unformatted text is the fallback, so a translation with a broken placeholder costs the popup
// only the name.
std::string TextWithName(std::string_view key, const std::string& name) {
  const std::string text = LocalizationSystem::GetText(key);
  try {
    return lv::Format(text, name);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("The text of ") + std::string(key) + " does not format: " + error.what());
    return text;
  }
}

// ---- the personality search

std::optional<PersonalityData>& PSNSearchCommunity::CurrentPsnData() {
  // Function-local statics are shared by every instance, unlike lastResults_ and isInit_, which
  // belong to one search object.
  static std::optional<PersonalityData> data;
  return data;
}

std::optional<std::vector<UserSearchData>>& PSNSearchCommunity::CurrentSearchResult() {
  static std::optional<std::vector<UserSearchData>> result;
  return result;
}

// Both go together: a kept personality without its result would make RequestSearch skip the
// request and report no answer.
void PSNSearchCommunity::ResetForTests() {
  CurrentPsnData().reset();
  CurrentSearchResult().reset();
}

void PSNSearchCommunity::Init(Results callback) { InitAsync(std::move(callback)).Forget(); }

lv::engine::Task<void> PSNSearchCommunity::InitAsync(Results callback) {
  // A repeated Init is served from this instance's rows without looking at the personality again.
  // An instance that finished with an empty list also counts as initialized.
  if (isInit_) {
    if (callback) callback(lastResults_);
    co_return;
  }
  std::optional<SearchRows> rows;
  try {
    rows = co_await RequestSearch();
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The personality search failed: ") + error.what());
  }
  // No answer leaves isInit_ false and the callback uncalled, so the next Init on this instance
  // asks again.
  if (!rows) co_return;
  lastResults_ = std::move(*rows);
  isInit_ = true;
  if (callback) callback(lastResults_);
}

lv::engine::Task<std::optional<SearchRows>> PSNSearchCommunity::RequestSearch() {
  const PersonalityData mine = PlayerData::PlayerInfo.PersonalityData();
  // The answer is reused only while the stored personality equals the player's present one;
  // otherwise the new personality is stored and the world is asked.
  if (!CurrentPsnData() || !CurrentPsnData()->IsSameValue(&mine)) {
    CurrentPsnData() = mine;
    std::pair<std::optional<std::vector<UserSearchData>>, ResponseErrorType> answer =
        co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<std::optional<std::vector<UserSearchData>>>(
            eNetworkApi::RpcSearchFriendByPSN);
    if (answer.second != ResponseErrorType::None || !answer.first) {
      // Asked again at the next search: a failure is not kept as the answer of this personality.
      CurrentPsnData().reset();
      // Dropped as well, because it may still hold the hits of an earlier personality, which must
      // not pass for the new one.
      CurrentSearchResult().reset();
    } else {
      CurrentSearchResult() = std::move(answer.first);
    }
  }
  // Nothing means that there is no usable answer; an answer with no hits gives an empty list
  // instead, which InitAsync accepts as a result.
  if (!CurrentSearchResult()) co_return std::nullopt;
  SearchRows rows;
  for (const UserSearchData& hit : *CurrentSearchResult()) {
    // The limit counts rows, not hits. With 14 hits of which only the second has no costumes, the
    // rows come from hits 1 and 3 to 11, and the loop stops at hit 12.
    if (rows.size() == LimitShowSearch) break;
    if (std::shared_ptr<UserButtonData> row = TryCreateUserButtonData(hit)) rows.push_back(std::move(row));
  }
  co_return rows;
}

std::shared_ptr<UserButtonData> PSNSearchCommunity::TryCreateUserButtonData(const UserSearchData& hit) {
  const std::shared_ptr<AvatarData>& avatar = hit.user.metadata.AvatarData;
  if (!avatar || avatar->costumes.empty()) return nullptr;
  auto row = std::make_shared<UserButtonData>();
  row->userId = hit.userId;
  row->displayName = hit.user.displayName;
  row->metadata = hit.user.metadata;
  row->communityCategoryData.communityCategory = CommunityCategory::add_friend;
  row->communityCategoryData.communitySubtype = CommunitySubtype::personality;
  row->onSelect = &OpenUserProfile;
  row->searchSource = SearchSource::PSN;
  return row;
}

// ---- the name search

void NameSearchCommunity::ClearSearchField() {
  currentShowFriendId_.clear();
  row_.reset();
}

lv::engine::Task<void> NameSearchCommunity::FindFriendAsync(std::string name) {
  // Checked before any request, so searching for oneself costs no lookup; the row shown before is
  // cleared too.
  if (name == NetworkService::GetMainPlayerDisplayName()) {
    ClearSearchField();
    NavigatorState::ShowMessagePopup(TextWithName("community_search_myself", name), nullptr);
    co_return;
  }
  std::string userId;
  try {
    userId = co_await NetworkService::GetUserIdFromDisplayName(name);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The name search failed: ") + error.what());
  }
  // A lookup that threw leaves userId empty, so it ends in the same popup as an unknown name.
  if (userId.empty() || userId == SystemIds::SystemOwnerId) {
    ClearSearchField();
    NavigatorState::ShowMessagePopup(TextWithName("community_search_not_found", name), nullptr);
    co_return;
  }
  co_await ShowSearchFriend(userId, name);
}

lv::engine::Task<void> NameSearchCommunity::ShowSearchFriend(std::string userId, std::string name) {
  if (!currentShowFriendId_.empty() && currentShowFriendId_ == userId) co_return;
  // Set before the account read, so a repeated search for the same player returns at the check
  // above. The failure path clears it again, otherwise a retry would be taken for a row already
  // shown.
  currentShowFriendId_ = userId;
  CommunityTown::Overlays().ShowClearOverlay();
  std::optional<Metadata> metadata;
  // The exception is caught here so that control still reaches one of the HideClearOverlay calls
  // below; an escaping one would leave the overlay up.
  try {
    metadata = co_await NetworkService::GetPlayerInfoAsyncByUserId(userId);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The account of a found player does not read: ") + error.what());
  }
  // The account read gives an empty record when it fails: every player of the world has metadata.
  if (!metadata || metadata->IsEmpty()) {
    ClearSearchField();
    CommunityTown::Overlays().HideClearOverlay();
    co_return;
  }
  auto row = std::make_shared<UserButtonData>();
  row->userId = userId;
  row->displayName = name;
  row->metadata = std::move(*metadata);
  row->communityCategoryData.communityCategory = CommunityCategory::add_friend;
  row->communityCategoryData.communitySubtype = CommunitySubtype::unidentified;
  row->onSelect = &OpenUserProfile;
  row->searchSource = SearchSource::Name;
  row->isClearOnDisable = false;
  row_ = std::move(row);
  CommunityTown::Overlays().HideClearOverlay();
}

}  // namespace Lumaville::CommunityUI

// These are the three types the header names in LV_JSON_EXTERN; the two lists have to stay the
// same.
LV_JSON_INSTANTIATE(Lumaville::CommunityUI::SearchByPayload, Lumaville::CommunityUI::SearchedInfo,
                    Lumaville::CommunityUI::UserSearchData)
