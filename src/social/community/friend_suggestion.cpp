/*
 * Drives the friend suggestion screen from load to close. Start clears the skip toggle and
 * launches GetUsersData, which reads the suggested players, notes each one's friend state and
 * fills the rows, or closes the screen when no player results. An action reported by a row goes to
 * RefreshState, which reads that player's state again and redraws the row. OnClose turns the
 * toggle into a saved or deleted skip time, which IsSkippedDisplay later compares with the daily
 * reset. The toggle and the close callback are function statics, so they outlive a single screen.
 */
#include "social/community/friend_suggestion.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/date_time.hpp"
#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "services/gameserver/records.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/community_town.hpp"
#include "social/community/friend.hpp"
#include "social/community/open_profile.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

std::function<void()>& FriendSuggestion::OnClosePanel() {
  static std::function<void()> onClose;
  return onClose;
}

bool& FriendSuggestion::ShouldSkipNextTime() {
  static bool shouldSkip = false;
  return shouldSkip;
}

bool FriendSuggestion::IsSkippedDisplay() {
  const std::optional<std::string> saved = CommunityTown::LocalSave().LoadString(kSkipKey);
  // No saved text, empty text and text that does not parse all mean "not skipped", so a damaged
  // save shows the screen again instead of hiding it.
  if (!saved || saved->empty()) return false;
  const std::optional<lv::DateTimeOffset> skippedAt = lv::DateTimeOffset::TryParse(*saved);
  if (!skippedAt) return false;
  // With a reset at 00:00, a skip saved at 10:00 is later than the reset and holds for that day;
  // after the next reset the same time is earlier and no longer counts. The comparison is strict,
  // so a skip at the exact reset moment does not hold.
  if (*skippedAt > TimeUtils::ResetTimeDaily()) return true;
  ShouldSkipNextTime() = false;
  return false;
}

void FriendSuggestion::OnClose() {
  // Both GetUsersData and Close can end up here; the flag keeps a second call from closing another
  // node.
  if (closed_) return;
  closed_ = true;
  if (ShouldSkipNextTime()) {
    CommunityTown::LocalSave().Save(kSkipKey, TimeUtils::Now().ToString(kSkipTimeFormat));
  } else {
    CommunityTown::LocalSave().DeleteKey(kSkipKey);
  }
  SceneNavigator::CloseCurrentNode();
  // The callback is taken out of the static before it runs, so it runs once, and a new callback it
  // may set for a later opening is not wiped.
  std::function<void()> onClose = std::exchange(OnClosePanel(), nullptr);
  if (onClose) onClose();
}

void FriendSuggestion::Start() {
  // The toggle is static and may still hold the choice of an earlier opening.
  ShouldSkipNextTime() = false;
  GetUsersData().Forget();
}

lv::engine::Task<void> FriendSuggestion::GetUsersData() {
  userIdFriendStatus_.clear();
  users_.clear();
  suggestIds_.clear();
  if (const auto& activities = PlayerData::Activities(); activities && activities->SuggestFriends) {
    suggestIds_ = *activities->SuggestFriends;
  }
  std::optional<std::vector<lv::services::gameserver::User>> records;
  if (!suggestIds_.empty()) {
    // Taken before the wait, because the screen can be destroyed while the request runs; members
    // are touched again after the token is checked.
    const lv::core::LifetimeToken alive = AliveToken();
    try {
      records = co_await NetworkService::GetUsersById(suggestIds_);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogError(std::string("FriendSuggestion: the suggested players do not read: ") + error.what());
      co_return;
    }
    if (!alive) co_return;
  }
  // Each player's metadata is the one of its own record, so a record the server leaves out, or a
  // metadata that does not read, never shifts another player's data into its row.
  Friend& friends = CommunityParts::Friends();
  if (records) {
    for (const lv::services::gameserver::User& record : *records) {
      // A reply of A, A, B gives two rows, since the first A is already in the status map when the
      // second arrives.
      if (record.Id.empty() || userIdFriendStatus_.contains(record.Id)) continue;
      const std::shared_ptr<FriendData> entry = ExtensionIApiFriend::ToFriendData(CommunitySubtype::normal, record);
      users_.push_back({record.Id, record.DisplayName, entry->Metadata});
      userIdFriendStatus_[record.Id] = friends.GetFriendSubtypeByUserId(record.Id);
    }
  }
  // Reached with no suggested ids as well as with a reply that yields no usable record.
  if (users_.empty()) {
    OnClose();
    co_return;
  }
  DisplaySuggestFriendNodes();
}

void FriendSuggestion::DisplaySuggestFriendNodes(const std::string& specificUserId) {
  // With two players, rows 0 and 1 are filled and row 2 is hidden; with five, the first three
  // players are shown. A call for one player leaves the other rows as they are.
  for (std::size_t i = 0; i < userNodes_.size(); ++i) {
    QuickAddFriendRow& row = userNodes_[i];
    if (i >= users_.size()) {
      if (specificUserId.empty()) row.Hide();
      continue;
    }
    const Suggested& user = users_[i];
    if (!specificUserId.empty() && user.userId != specificUserId) continue;
    auto data = std::make_shared<UserButtonData>();
    data->userId = user.userId;
    data->displayName = user.displayName;
    data->metadata = user.metadata;
    data->communityCategoryData.communityCategory = CommunityCategory::add_friend;
    const auto status = userIdFriendStatus_.find(user.userId);
    data->communityCategoryData.communitySubtype =
        status != userIdFriendStatus_.end() ? status->second : CommunitySubtype::normal;
    data->onSelect = &CommunityUI::OpenUserProfile;
    row.InitButton(std::move(data));
    row.SetOnAddedFriend([this](const CommunityUI::CommunityActionData& action) { RefreshState(action).Forget(); });
    if (!specificUserId.empty()) return;
  }
}

lv::engine::Task<void> FriendSuggestion::RefreshState(std::optional<CommunityUI::CommunityActionData> action) {
  if (!action || !action->IsUpdateFriendState) {
    CommunityTown::Overlays().HideClearOverlay();
    co_return;
  }
  CommunityTown::Overlays().ShowClearOverlay();
  const std::string userId = action->UserId;
  const lv::core::LifetimeToken alive = AliveToken();
  std::optional<CommunitySubtype> state;
  try {
    state = co_await CommunityParts::Friends().UpdateFriendAndGetState(userId);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("FriendSuggestion: the friend list does not read: ") + error.what());
  }
  // After a failed read the state is empty and the row keeps its present look; after destruction
  // the members must not be touched.
  if (state && alive) {
    if (auto status = userIdFriendStatus_.find(userId); status != userIdFriendStatus_.end()) status->second = *state;
    DisplaySuggestFriendNodes(userId);
  }
  // Outside the alive check on purpose: the overlay does not belong to this object and must come
  // down even when the screen is gone.
  CommunityTown::Overlays().HideClearOverlay();
}

void FriendSuggestion::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::FriendSuggestion)), [](lv::engine::Scene&) {
    lv::engine::GameObject::Create("FriendSuggestion")->AddComponent<FriendSuggestion>();
  });
}

}  // namespace Lumaville
