// The club service's requests, gates and list reads (ClubManager).
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/firebase_analytics_manager.hpp"
#include "core/time_utils.hpp"
#include "data/json_conventions.hpp"
#include "engine/debug.hpp"
#include "net/nakama_leaderboard_manager.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/level_and_exp.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_request_records.hpp"
#include "localization/localization_system.hpp"
#include "social/club/club_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

namespace {

using Count = FirebaseAnalyticsManager::EventCountType;
using Event = FirebaseAnalyticsManager::EventType;

// Puts the club counts under the one Club event, told apart by the count's name.
void LogClub(Count count) {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(Event::Club), FirebaseAnalyticsManager::Name(count));
}

// Returns a reference to the manager's live club data, so what a refresh brings in is seen by
// later calls.
ClubData<ClubInfo>& OwnClub() { return ClubTown::Clubs().PlayerClub(); }

std::string OwnName() { return PlayerData::Name; }

// Merges the player's record (and the reward set) of an answer.
void MergePlayerInfo(const CommonResponse& answer) {
  // A refused record is only logged. The callers go on and still return true, because the server
  // has already accepted the request itself.
  const bool accepted = PlayerData::UpdatePlayerInfoData(answer.PlayerInfo, answer.RewardSetData);
  if (!accepted) lv::engine::Debug::LogWarning("The player record of a club answer was refused");
}

void MergeClubInfo(const CommonResponse& answer) { OwnClub().UpdateClubInfo(answer.ClubInfo, nullptr); }

void ShowRewards(const CommonResponse& answer) {
  // The reward set is optional in an answer; without one nothing is shown.
  if (answer.RewardSetData) RewardSetDisplay::ShowRewardFromData(*answer.RewardSetData);
}

// For requests whose answer carries data to merge, where SendRpcAsync gives back only a bool.
// Callers check first before they use the answer in second.
template <class P>
lv::engine::Task<std::pair<bool, CommonResponse>> SendCommon(eNetworkApi api, P body) {
  RpcOutcome<CommonResponse> outcome = co_await NetworkService::_SendRpcAsyncCommon<CommonResponse, P>(api, std::move(body), true);
  co_return std::pair<bool, CommonResponse>(outcome.success, std::move(outcome.result));
}

// Starts a body addressed to the player's own club. P must be default constructible and have a
// groupId; the caller fills in the other fields.
template <class P>
P OwnBody() {
  P body;
  body.groupId = OwnClub().Id;
  return body;
}

}  // namespace

// ---- gates

bool ClubManager::CheckPlayerLevelCanJoinOrCreate(bool showAlert) {
  // Reaching kClubLevel exactly is enough.
  if (PlayerData::LevelAndExp.Level() >= kClubLevel) return true;
  if (showAlert) NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("club_lock", kClubLevel), nullptr);
  return false;
}

bool ClubManager::CheckPlayerCanRequestJoinClub(bool showAlert) {
  // The level is checked first and returns at once, so a player who fails both checks sees only
  // the level popup.
  if (!CheckPlayerLevelCanJoinOrCreate(showAlert)) return false;
  const auto& club = PlayerData::ClubInfo();
  // A player without a club record has no waiting time to serve, so null counts as allowed.
  if (club == nullptr || TimeUtils::IsTimePassed(club->AvailableAt, TimeUtils::Now())) return true;
  if (showAlert) NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("club_delay_quit"), nullptr);
  return false;
}

// Returns whether creation is allowed and, when it is not, the text to show. Membership is checked
// before the waiting time, so a member gets the membership text even while AvailableAt lies ahead.
std::pair<bool, std::string> ClubManager::CanCreateClub() {
  const auto& club = PlayerData::ClubInfo();
  if (club != nullptr && !club->ClubUid.empty()) return {false, LocalizationSystem::GetText("club_create_already_member")};
  // Read once, so the check and the remaining time use the same instant. With AvailableAt 90
  // minutes after now, the text is built from exactly those 90 minutes.
  const lv::DateTimeOffset now = TimeUtils::Now();
  if (club == nullptr || TimeUtils::IsTimePassed(club->AvailableAt, now)) return {true, std::string()};
  const std::string remaining = TimeUtils::GetDurationText(club->AvailableAt - now, true);
  return {false, LocalizationSystem::GetTextFormat("club_create_delay_quit_format", remaining)};
}

// Rests on the disband permission alone; the text is empty when disbanding is allowed.
std::pair<bool, std::string> ClubManager::CanDisbandClub() {
  if (Instance().CheckPermission(ClubActivityAction::disband)) return {true, std::string()};
  return {false, LocalizationSystem::GetText("club_disband_not_member")};
}

void ClubManager::OpenCreateClubPanel() {
  // The gate shows its own popup when the level is too low, so nothing more is said here.
  if (!CheckPlayerLevelCanJoinOrCreate(true)) return;
  if (SceneNavigator* navigator = ClubTown::Navigator()) navigator->GoTo(Node::ClubCreate, OpenNodeParameters{});
}

void ClubManager::ShowAlertFailedCreateClub(std::string localizeKey) {
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText(localizeKey);
  // Closing the alert brings the player back to the creation panel, through the same level gate as
  // a first opening.
  data.OnClose = [] { OpenCreateClubPanel(); };
  NavigatorState::ShowAlertPopup(std::move(data));
}

// ---- reads

lv::engine::Task<std::pair<std::vector<ClubMetadata>, std::string>> ClubManager::GetClubList(std::string cursor) {
  std::pair<std::optional<std::vector<NetworkService::Group>>, std::string> page = co_await NetworkService::GetClubList(cursor);
  // Starts with the caller's own cursor, so a failed read returns an empty list and a cursor from
  // which the same page can be asked for again.
  std::pair<std::vector<ClubMetadata>, std::string> result{{}, cursor};
  if (!page.first) co_return result;
  for (const NetworkService::Group& group : *page.first) {
    // Each group is parsed by itself, so metadata that yields nothing still gives an entry, filled
    // from the group. InitClubData must come after this assignment, which would otherwise
    // overwrite what it set.
    std::vector<ClubMetadata> read = JsonConvertExtension::DeserializeObjects<ClubMetadata>({group.Metadata});
    ClubMetadata summary = read.empty() ? ClubMetadata() : std::move(read.front());
    summary.InitClubData(group);
    result.first.push_back(std::move(summary));
  }
  result.second = page.second;
  co_return result;
}

// Asks the leaderboard for the club's own record, with the club id as owner. A failed read and a
// club without a record both give "-"; a rank of 3 gives "3".
lv::engine::Task<std::string> ClubManager::GetClubRank() {
  std::string owner = OwnClub().Id;
  std::string board(LeaderboardId);
  std::optional<lv::services::gameserver::LeaderboardRecordList> records =
      co_await NakamaLeaderboardManager::Instance().GetLeaderboardAsync(board, owner, 1, std::string());
  if (!records || records->OwnerRecords.empty()) co_return std::string("-");
  co_return std::to_string(records->OwnerRecords.front().Rank);
}

lv::engine::Task<bool> ClubManager::ExecuteWithAlphaOverlay(std::function<lv::engine::Task<bool>()> task) {
  ClubTown::Overlays().ShowAlphaOverlay();
  // The exception is held until the overlay is down and then thrown on, so a failing task neither
  // leaves the screen covered nor has its error swallowed.
  std::exception_ptr error;
  bool result = false;
  try {
    result = co_await task();
  } catch (...) {
    error = std::current_exception();
  }
  ClubTown::Overlays().HideAlphaOverlay();
  if (error) std::rethrow_exception(error);
  co_return result;
}

// ---- requests

lv::engine::Task<bool> ClubManager::RequestCreateClub(std::string name) {
  ClubTown::Overlays().ShowClearOverlay();
  CreateClubRequest body{name, std::string()};
  RpcOutcome<CreateClubResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CreateClubResponse, CreateClubRequest>(eNetworkApi::RpcClubCreate, body, true);
  // Refused: the clear overlay stays for the creation panel to take down.
  if (!outcome.success) co_return false;
  CreateClubResponse& answer = outcome.result;
  if (answer.rewardSet) RewardSetDisplay::UpdateWallet(*answer.rewardSet);
  // The creation answer has a type of its own, so its record is merged here and not by
  // MergePlayerInfo, with the same rule: a refusal is logged and the creation goes on.
  const bool accepted = PlayerData::UpdatePlayerInfoData(answer.playerInfo, answer.rewardSet);
  if (!accepted) lv::engine::Debug::LogWarning("The player record of the club's creation was refused");
  ::Lumaville::Metadata none;
  co_await PlayerHub::RefreshMetadata(true, none);
  // The new club's data is loaded first, then its chat is joined, and only then is the creation
  // announced there.
  co_await OwnClub().RefreshAllClubData();
  if (TownChat* chat = ClubTown::Chat()) co_await chat->JoinClubChat();
  std::vector<ActivityValue> values{OwnName()};
  SendClubChatActivity(ClubActivityAction::create, values);
  ClubTown::Overlays().HideClearOverlay();
  LogClub(Count::Create);
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestDisbandClub() {
  DisbandClubRequest body = OwnBody<DisbandClubRequest>();
  const bool ok = co_await NetworkService::SendRpcAsync<DisbandClubRequest>(eNetworkApi::RpcClubDisband, body);
  if (!ok) co_return false;
  // Cleared only once the server has agreed. CanCreateClub then stops counting the player as a
  // member, while its waiting-time check still applies.
  if (const auto& club = PlayerData::ClubInfo()) club->ClubUid.clear();
  LogClub(Count::Disband);
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestJoinClub(std::string clubId) {
  // An empty id, or a player already in a club, ends here without a request or a popup.
  if (clubId.empty() || OwnClub().HasClub()) co_return false;
  BaseRequest body{clubId};
  const bool ok = co_await NetworkService::SendRpcAsync<BaseRequest>(eNetworkApi::RpcClubJoin, body);
  if (!ok) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("club_join_failed"), nullptr);
    co_return false;
  }
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("club_join_success"), nullptr);
  // Success can also mean a request that still awaits approval, so the refreshed club data, not
  // ok, decides whether the player is now a member.
  co_await OwnClub().RefreshAllClubData();
  if (OwnClub().HasClub()) {
    // An open club took the player in at once: the player's record names it now, and its chat
    // is joined, as after a creation.
    co_await PlayerHub::RefreshPlayerInfo(true);
    if (TownChat* chat = ClubTown::Chat()) co_await chat->JoinClubChat();
  }
  LogClub(Count::Join);
  co_return true;
}

lv::engine::Task<bool> ClubManager::CancelJoinClub(std::string clubId) {
  // An empty id sends nothing and logs nothing.
  if (clubId.empty()) co_return false;
  BaseRequest body{clubId};
  const bool ok = co_await NetworkService::SendRpcAsync<BaseRequest>(eNetworkApi::RpcClubCancelRequest, body);
  LogClub(Count::CancelJoin);
  co_return ok;
}

// Takes the club id from the caller, where disbanding uses the own club's id. On a refusal the
// player's local club id stays as it was.
lv::engine::Task<bool> ClubManager::RequestLeaveClub(std::string clubId) {
  if (clubId.empty()) co_return false;
  BaseRequest body{clubId};
  const bool ok = co_await NetworkService::SendRpcAsync<BaseRequest>(eNetworkApi::RpcClubLeave, body);
  if (!ok) co_return false;
  if (const auto& club = PlayerData::ClubInfo()) club->ClubUid.clear();
  LogClub(Count::Leave);
  co_return true;
}

// Sorts applicants by the club in their current record. Those without a club are returned; those
// in another club have their pending request rejected; those already in this club are in neither
// list. For a without a club, b in another club and c in this one, the result is a, and b is
// rejected.
lv::engine::Task<std::vector<std::string>> ClubManager::CheckApprovingUsers(std::vector<std::string> userIds) {
  std::vector<std::string> passed;
  std::vector<std::string> rejected;
  std::optional<std::vector<lv::services::gameserver::User>> users = co_await NetworkService::GetUsersById(userIds);
  // Each applicant by its own record (matched by id, whatever order the server answers in); an
  // applicant whose record did not come back is left out.
  std::map<std::string, std::string> clubOf;
  if (users) {
    for (const lv::services::gameserver::User& user : *users) {
      std::vector<::Lumaville::Metadata> read = JsonConvertExtension::DeserializeObjects<::Lumaville::Metadata>({user.Metadata});
      // Metadata that cannot be read, or has no Club part, counts as having no club, so that
      // applicant passes.
      clubOf[user.Id] = !read.empty() && read.front().Club ? read.front().Club->ClubUid : std::string();
    }
  }
  const std::string own = OwnClub().Id;
  // Walks the ids as given, so the passed ones keep the caller's order.
  for (const std::string& id : userIds) {
    auto found = clubOf.find(id);
    if (found == clubOf.end()) continue;
    if (found->second.empty()) {
      passed.push_back(id);
    } else if (found->second != own) {
      rejected.push_back(id);
    }
  }
  // With nobody to reject this returns false without sending anything. The outcome does not matter
  // to the approval, so it is dropped.
  const bool rejectedAny = co_await RequestRejectPending(own, rejected);
  (void)rejectedAny;
  co_return passed;
}

// Approves only those who pass CheckApprovingUsers. True means that the request for the remaining
// applicants succeeded, not that each given id was approved: of three ids with one in another
// club, two are sent and the result is true.
lv::engine::Task<bool> ClubManager::RequestApprovePlayer(std::string clubId, std::vector<std::string> userIds) {
  if (clubId.empty() || userIds.empty()) co_return false;
  std::vector<std::string> passed = co_await CheckApprovingUsers(userIds);
  // When no applicant passes, no approve request is sent and the caller sees a failure.
  if (passed.empty()) co_return false;
  ApproveRequest body;
  body.groupId = clubId;
  body.approveIds = std::move(passed);
  const bool ok = co_await NetworkService::SendRpcAsync<ApproveRequest>(eNetworkApi::RpcClubApprove, body);
  if (!ok) co_return false;
  // Refreshed before returning, so a caller that goes on to check for remaining requests, as the
  // request tab does for its badge, reads the new state.
  co_await OwnClub().RefreshAllClubData();
  LogClub(Count::Approve);
  co_return true;
}

// Serves both the tab's reject button and the clean-up in CheckApprovingUsers. An empty id or list
// returns false before anything is sent, so false does not always mean that the server refused.
lv::engine::Task<bool> ClubManager::RequestRejectPending(std::string clubId, std::vector<std::string> userIds) {
  if (clubId.empty() || userIds.empty()) co_return false;
  RejectRequest body;
  body.groupId = clubId;
  body.rejectIds = std::move(userIds);
  const bool ok = co_await NetworkService::SendRpcAsync<RejectRequest>(eNetworkApi::RpcClubReject, body);
  if (!ok) co_return false;
  co_await OwnClub().RefreshAllClubData();
  LogClub(Count::Reject);
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestKickPlayer(std::string userId) {
  if (userId.empty()) co_return false;
  KickRequest body = OwnBody<KickRequest>();
  // The body takes a list of ids; this call sends a single one.
  body.kickIds = {userId};
  const bool ok = co_await NetworkService::SendRpcAsync<KickRequest>(eNetworkApi::RpcClubKick, body);
  if (!ok) co_return false;
  co_await OwnClub().RefreshAllClubData();
  LogClub(Count::Kick);
  co_return true;
}

// The state passed in is sent as a number in currentState. A refusal shows the common failure
// popup here, so callers need not show one.
lv::engine::Task<bool> ClubManager::RequestPromotePlayer(std::string userId, ClubMemberState clubMemberState,
                                                         bool isRefreshMemberDatas) {
  if (userId.empty()) co_return false;
  PromoteRequest body = OwnBody<PromoteRequest>();
  body.targetId = userId;
  body.currentState = static_cast<std::int32_t>(clubMemberState);
  const bool ok = co_await NetworkService::SendRpcAsync<PromoteRequest>(eNetworkApi::RpcClubPromote, body);
  if (!ok) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return false;
  }
  // Lets a caller skip the reload of the member list; only that list is read again, not the whole
  // club data.
  if (isRefreshMemberDatas) {
    auto members = co_await OwnClub().RefreshClubMemberList();
    (void)members;
  }
  LogClub(Count::Promote);
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestDemotePlayer(std::string userId, ClubMemberState memberState) {
  if (userId.empty()) co_return false;
  DemoteRequest body = OwnBody<DemoteRequest>();
  body.targetId = userId;
  body.currentState = static_cast<std::int32_t>(memberState);
  const bool ok = co_await NetworkService::SendRpcAsync<DemoteRequest>(eNetworkApi::RpcClubDemote, body);
  if (!ok) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return false;
  }
  // Unlike a promotion, a successful demotion reloads the member list without asking the caller.
  auto members = co_await OwnClub().RefreshClubMemberList();
  (void)members;
  LogClub(Count::Demote);
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestDiscardClubItem(std::string itemId, std::int32_t amount) {
  DiscardRequest body = OwnBody<DiscardRequest>();
  // Items are keyed by id with the amount as value, so discarding 5 of one item sends a single
  // entry holding 5.
  body.items[itemId] = amount;
  const bool ok = co_await NetworkService::SendRpcAsync<DiscardRequest>(eNetworkApi::RpcClubDiscard, body);
  if (!ok) co_return false;
  co_await OwnClub().RefreshAllClubData();
  LogClub(Count::Discard);
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestClubCheckIn() {
  BaseRequest body = OwnBody<BaseRequest>();
  std::pair<bool, CommonResponse> answer = co_await SendCommon<BaseRequest>(eNetworkApi::RpcClubCheckIn, body);
  // A refusal leaves the local records alone and announces nothing in the chat.
  if (!answer.first) co_return false;
  std::vector<ActivityValue> values{OwnName()};
  SendClubChatActivity(ClubActivityAction::checkin, values);
  MergePlayerInfo(answer.second);
  MergeClubInfo(answer.second);
  LogClub(Count::CheckIn);
  co_return true;
}

// A field left as nullopt is one the caller does not give; a change of image passes only the
// third.
lv::engine::Task<bool> ClubManager::RequestUpdate(std::optional<std::string> notice, std::optional<std::string> announcement,
                                                  std::optional<std::string> profileImage) {
  UpdateRequest body = OwnBody<UpdateRequest>();
  body.notice = std::move(notice);
  body.announcement = std::move(announcement);
  body.avatar = std::move(profileImage);
  std::pair<bool, CommonResponse> answer = co_await SendCommon<UpdateRequest>(eNetworkApi::RpcClubUpdate, body);
  if (!answer.first) co_return false;
  MergeClubInfo(answer.second);
  LogClub(Count::UpdateDetail);
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestUpdateProfileImage(std::string imageKey) {
  const std::shared_ptr<ClubInfo>& held = OwnClub().ClubInfo;
  // Without club data the default avatar counts as the current one. Choosing the current image
  // returns false without a request, so false can mean unchanged as well as failed.
  const std::string current = held ? held->ProfileImage() : std::string(BaseClubInfo::DefaultAvatarId);
  if (current == imageKey) co_return false;
  const bool ok = co_await RequestUpdate(std::nullopt, std::nullopt, imageKey);
  if (!ok) co_return false;
  co_await OwnClub().RefreshAllClubData();
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestDonate(std::int32_t mintMultiply, std::int32_t moonMultiply) {
  DonateRequest body = OwnBody<DonateRequest>();
  body.mintMultiple = mintMultiply;
  body.moonMultiple = moonMultiply;
  std::pair<bool, CommonResponse> answer = co_await SendCommon<DonateRequest>(eNetworkApi::RpcClubDonate, body);
  if (!answer.first) co_return false;
  // The wallet is updated before the rewards are shown, and the player and club records are merged
  // after that.
  if (answer.second.RewardSetData) RewardSetDisplay::UpdateWallet(*answer.second.RewardSetData);
  ShowRewards(answer.second);
  MergePlayerInfo(answer.second);
  MergeClubInfo(answer.second);
  LogClub(Count::Donate);
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestUpgrade() {
  UpgradeRequest body = OwnBody<UpgradeRequest>();
  const std::shared_ptr<ClubInfo>& held = OwnClub().ClubInfo;
  // Asks for the level after the one held: level 4 sends 5, and missing club data counts as level
  // 0 and sends 1.
  body.to = (held ? held->clubLevel : 0) + 1;
  // Fixed before the wait, so the chat activity names the level that was asked for even if the
  // club data changes meanwhile.
  const std::int32_t target = body.to;
  std::pair<bool, CommonResponse> answer = co_await SendCommon<UpgradeRequest>(eNetworkApi::RpcClubUpgrade, body);
  if (!answer.first) co_return false;
  std::vector<ActivityValue> values{OwnName(), static_cast<std::int64_t>(target)};
  SendClubChatActivity(ClubActivityAction::upgrade, values);
  MergeClubInfo(answer.second);
  MergePlayerInfo(answer.second);
  ShowRewards(answer.second);
  LogClub(Count::Upgrade);
  co_return true;
}

lv::engine::Task<bool> ClubManager::RequestBuyBagCap(std::int32_t slot) {
  BuyBagCapRequest body = OwnBody<BuyBagCapRequest>();
  body.slot = slot;
  std::pair<bool, CommonResponse> answer = co_await SendCommon<BuyBagCapRequest>(eNetworkApi::RpcClubBagCapacityIncrease, body);
  if (!answer.first) co_return false;
  // The cast gives the activity value an explicit 64-bit integer type.
  std::vector<ActivityValue> values{OwnName(), static_cast<std::int64_t>(slot)};
  SendClubChatActivity(ClubActivityAction::buy_bag_slot, values);
  MergeClubInfo(answer.second);
  MergePlayerInfo(answer.second);
  ShowRewards(answer.second);
  // Logged under its own event instead of as a count of the Club event.
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(Event::BagCapClub));
  co_return true;
}

}  // namespace Lumaville
