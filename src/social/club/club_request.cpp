/*
 * Fills the tab from the join requests in the player's club data and carries each row's approve or
 * reject to the server. Init copies the members held under JoinRequest into currentNodeDatas and
 * hands them to the loop list. The row buttons run OnApproveRequest or OnRejectRequest under an
 * overlay, and RemoveRow follows only when the server call reports success. These calls suspend,
 * so a lifetime token is checked before the tab is touched again.
 */
#include "social/club/club_request.hpp"

#include <algorithm>
#include <utility>

#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "net/realtime/network_service.hpp"
#include "player/account_records.hpp"
#include "player/player_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"
#include "town/profile_doors.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Club {

// Rebuilds the rows on each call, while the cell size and the loop's scroll view are set on the
// first call only. A content width of 620 gives cells of 600 by 140.
void ClubRequest::Init() {
  if (scrollList) scrollList->SetVerticalNormalizedPosition(0);
  if (firstInit_) {
    firstInit_ = false;
    if (scrollList) {
      if (lv::engine::RectTransform* content = scrollList->content()) {
        if (auto* grid = content->gameObject()->GetComponent<lv::engine::ui::GridLayoutGroup>()) {
          grid->SetCellSize({content->rect().width - WidthPaddingSize, GridHeight});
        }
      }
    }
    startInfiniteLoop.SetLoopScrollRect(scrollList.Get());
  }
  ClubData<ClubInfo>& club = manager->PlayerClub();
  const auto requests = club.MembersDict ? club.MembersDict->find(ClubMemberState::JoinRequest)
                                         : ClubData<ClubInfo>::MemberMap::iterator();
  // MembersDict may be null, so it is tested before the iterator is compared with end(). Without
  // requests the old rows are cleared too, or applicants from an earlier Init would stay listed.
  if (!club.MembersDict || requests == club.MembersDict->end()) {
    currentNodeDatas.clear();
    startInfiniteLoop.ClearCells();
    return;
  }
  currentNodeDatas.clear();
  // A static of the row type: one answer serves all the rows and CanManageMember.
  ClubRequestNodeData::hasPermission = manager->CheckPermission(ClubActivityAction::approve, "");
  // The row callbacks outlive this call, so they hold a lifetime pointer instead of this; a press
  // after the tab is gone then does nothing.
  const lv::core::LifetimePtr<ClubRequest> self = AliveSelf(this);
  std::int32_t index = 0;
  for (const ClubMemberData& member : requests->second) {
    ClubRequestNodeData row;
    row.clubMemberData.user = member.user;
    row.clubMemberData.metadata = std::make_shared<const Metadata>(member.Metadata);
    // Incremented before use, so the first row is number 1.
    row.index = ++index;
    row.onSelect = [](const ClubRequestNodeData& data) {
      const Metadata metadata = data.clubMemberData.metadata ? *data.clubMemberData.metadata : Metadata();
      if (ProfileDoors* profiles = ClubTown::Door<ProfileDoors>()) {
        profiles->ShowUserProfile(data.clubMemberData.user.Id, data.clubMemberData.user.DisplayName, metadata, nullptr, true);
      }
    };
    row.onApprove = [self](const ClubRequestNodeData& data) {
      ClubTown::Overlays().ExecuteWithAlphaOverlayVoid([self, data] { return Approve(self, data); });
    };
    row.onReject = [self](const ClubRequestNodeData& data) {
      ClubTown::Overlays().ExecuteWithAlphaOverlayVoid([self, data] { return Reject(self, data, true); });
    };
    currentNodeDatas.push_back(std::move(row));
  }
  if (clubRequestNodeTemplate) startInfiniteLoop.Init(currentNodeDatas, clubRequestNodeTemplate.Get());
  IsInit = true;
}

void ClubRequest::Dispose() { startInfiniteLoop.ClearCells(); }

// Static and by value: the coroutine keeps its own copy of the row and resolves the tab only when
// it runs.
lv::engine::Task<void> ClubRequest::Approve(lv::core::LifetimePtr<ClubRequest> self, ClubRequestNodeData row) {
  if (ClubRequest* tab = self.Get()) co_await tab->OnApproveRequest(std::move(row));
}

lv::engine::Task<void> ClubRequest::Reject(lv::core::LifetimePtr<ClubRequest> self, ClubRequestNodeData row, bool toast) {
  if (ClubRequest* tab = self.Get()) co_await tab->OnRejectRequest(std::move(row), toast);
}

// An unset AvailableAt means no wait, and the comparison is strict: a time equal to now has
// already passed.
bool ClubRequest::IsUserInCoolDown(const PlayerClubMetadata& userClubMeta, const std::string& username) {
  if (userClubMeta.AvailableAt == lv::DateTimeOffset() || !(userClubMeta.AvailableAt > TimeUtils::Now())) return false;
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("club_player_during_cooldown", username));
  return true;
}

void ClubRequest::SetNotiPointStatus() {
  if (manager->PlayerClub().IsHasRequest()) return;
  ClubTown::NotiPoints().SetStatusByCategory(NotiCategory::clubRequest, false, true);
}

// An id that is no longer listed is ignored, since Init may have rebuilt the rows while the
// request was waiting.
void ClubRequest::RemoveRow(const std::string& userId) {
  const auto row = std::find_if(currentNodeDatas.begin(), currentNodeDatas.end(), [&userId](const ClubRequestNodeData& data) {
    return data.clubMemberData.user.Id == userId;
  });
  if (row == currentNodeDatas.end()) return;
  currentNodeDatas.erase(row);
  startInfiniteLoop.RefreshData(currentNodeDatas, true);
}

lv::engine::Task<void> ClubRequest::OnApproveRequest(ClubRequestNodeData row) {
  const lv::core::LifetimeToken alive = AliveToken();
  const std::string userId = row.clubMemberData.user.Id;
  const std::string username = row.clubMemberData.user.DisplayName;
  std::optional<Metadata> applicant;
  try {
    applicant = co_await NetworkService::GetPlayerInfoAsyncByUserId(userId);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("An applicant's record did not read: ") + error.what());
  }
  // A failed read or a record without its Club part ends here, and the row stays so that approval
  // can be tried again.
  if (!alive || !applicant || !applicant->Club) co_return;
  if (!applicant->Club->ClubUid.empty()) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("club_exist", username));
    // The popup has already told the user why, so the rejection runs without its own notification.
    co_await OnRejectRequest(std::move(row), false);
    co_return;
  }
  if (IsUserInCoolDown(*applicant->Club, username)) co_return;
  const std::shared_ptr<PlayerClubInfo>& own = PlayerData::ClubInfo();
  // Copied into a string because the id must last across the wait below.
  const std::string clubId = own ? own->ClubUid : manager->MyClubId();
  std::vector<std::string> userIds{userId};
  const bool approved = co_await ClubManager::RequestApprovePlayer(clubId, std::move(userIds));
  if (!alive) co_return;
  if (!approved) {
    NavigatorState::ShowNotification(LocalizationSystem::GetTextFormat("request_failed", username), true);
    co_return;
  }
  NavigatorState::ShowNotification(LocalizationSystem::GetTextFormat("club_approve_success", username), false, true);
  RemoveRow(userId);
  SetNotiPointStatus();
}

// After the wait only RemoveRow needs the tab. The notification and the chat activity use the
// row's own copy, so they still go out when the tab has closed meanwhile.
lv::engine::Task<void> ClubRequest::OnRejectRequest(ClubRequestNodeData row, bool isShowNotification) {
  const lv::core::LifetimeToken alive = AliveToken();
  const std::string userId = row.clubMemberData.user.Id;
  const std::shared_ptr<PlayerClubInfo>& own = PlayerData::ClubInfo();
  const std::string clubId = own ? own->ClubUid : manager->MyClubId();
  std::vector<std::string> userIds{userId};
  const bool rejected = co_await ClubManager::RequestRejectPending(clubId, std::move(userIds));
  if (isShowNotification) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText(rejected ? "club_reject_success" : "request_failed"), true);
  }
  if (!rejected) co_return;
  const std::vector<std::string> values{PlayerData::Name, row.clubMemberData.user.DisplayName};
  ClubManager::SendClubChatActivity(ClubActivityAction::reject, values);
  if (alive) RemoveRow(userId);
}

}  // namespace Lumaville::Club
