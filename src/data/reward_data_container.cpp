/*
 * Loads the reward boards as one storage record and answers questions about them.
 * AddStaticStorageObjects queues the request, whose callback hands the result to ReadStorageData;
 * until that has stored a record, lookups find no board. The queries go through FindSheet, and
 * event queries first turn the event into a board id with EventBoardId. Missing boards lead to
 * empty results, zero or a fallback request.
 */
#include "data/reward_data_container.hpp"

#include <algorithm>
#include <utility>

#include "data/player_state_hooks.hpp"
#include "engine/debug.hpp"
#include "protocol/procedures.hpp"

LV_JSON_INSTANTIATE(Lumaville::RewardDataContainer::RewardEntry, Lumaville::RewardDataContainer::RewardSheet,
                    Lumaville::RewardDataContainer::RewardStorage)

namespace Lumaville {

// The callback captures this, so the container must still exist when the request completes.
void RewardDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<RewardStorage>>(
      std::string(StorageKey),
      [this](std::optional<RewardStorage> storage) { return ReadStorageData(std::move(storage)); }));
}

// Replaces the earlier record even when the new one is empty, so a load without data also clears
// the boards held before.
bool RewardDataContainer::ReadStorageData(std::optional<RewardStorage> storage) {
  rewardStorage_ = std::move(storage);
  return rewardStorage_.has_value();
}

// The pointer leads into rewardStorage_, so do not keep it across another ReadStorageData, which
// replaces that record.
const RewardDataContainer::RewardSheet* RewardDataContainer::FindSheet(std::string_view boardId) const {
  if (!rewardStorage_) return nullptr;
  return rewardStorage_->rewards.Find(boardId);
}

RewardDataContainer::RewardSheet RewardDataContainer::GetRewardSheet(std::string_view boardId) const {
  if (const RewardSheet* sheet = FindSheet(boardId)) return *sheet;
  return RewardSheet{};
}

// Both bounds are inclusive, and a minimum above the maximum gives an empty list.
std::vector<RewardDataContainer::RewardEntry> RewardDataContainer::GetMonthlyReward(std::int32_t minRewardIndex,
                                                                                    std::int32_t maxRewardIndex) const {
  std::vector<RewardEntry> result;
  const RewardSheet* sheet = FindSheet(BoardIdMonthly);
  if (!sheet) return result;
  for (const RewardEntry& entry : sheet->entries) {
    // The day number as an index from 0, in 64 bits so that the smallest time does not overflow.
    const std::int64_t index = static_cast<std::int64_t>(entry.time) - 1;
    // With bounds 0 and 6 this keeps days 1 to 7, since day 1 has index 0 and day 7 has index 6.
    if (index >= minRewardIndex && index <= maxRewardIndex) result.push_back(entry);
  }
  return result;
}

// The board id cannot be computed from the event's number: sectionevent00042 maps to "rwe00042",
// but sectionevent00041 maps to "rwe00016". A new event needs its own case, or it counts as having
// no board.
std::string RewardDataContainer::EventBoardId(SectionEventType eventId) {
  switch (eventId) {
    case SectionEventType::sectionevent00015:
      // Any gender value other than male gets "rwe00006".
      return PlayerStateHooks::GetGender() == Gender::male ? "rwe00005" : "rwe00006";
    case SectionEventType::sectionevent00032:
      return "rwe00013";
    case SectionEventType::sectionevent00040:
      return "rwe00015";
    case SectionEventType::sectionevent00041:
      return "rwe00016";
    case SectionEventType::sectionevent00042:
      return "rwe00042";
    case SectionEventType::sectionevent00049:
      return "rwe00017";
    case SectionEventType::sectionevent00060:
      return "rwe00018";
    case SectionEventType::sectionevent00019:
      return "rwe00019";
    case SectionEventType::sectionevent00028:
      return "rwe00028";
    default:
      return std::string();
  }
}

const RewardDataContainer::RewardSheet* RewardDataContainer::GetEventRewardSheet(SectionEventType eventId) const {
  const std::string boardId = EventBoardId(eventId);
  if (boardId.empty()) return nullptr;
  return FindSheet(boardId);
}

// Returns a copy of the entries, which stays valid after the boards are loaded again.
std::vector<RewardDataContainer::RewardEntry> RewardDataContainer::GetEventReward(
    SectionEventType sectionEventId) const {
  const RewardSheet* sheet = GetEventRewardSheet(sectionEventId);
  return sheet ? sheet->entries : std::vector<RewardEntry>{};
}

std::int32_t RewardDataContainer::GetMaxOnlineRewardDurationInSecond() const {
  const RewardSheet* sheet = FindSheet(BoardIdOnline);
  // The check for an empty list must come before front(), which is undefined on an empty vector.
  if (!sheet || sheet->entries.empty()) return 0;
  std::int32_t longest = sheet->entries.front().time;
  for (const RewardEntry& entry : sheet->entries) longest = std::max(longest, entry.time);
  return longest;
}

namespace {

// The claim requests, by their procedures' entries (eNetworkApi numbers them alike).
constexpr eNetworkApi RpcDailyLogin = static_cast<eNetworkApi>(ProcedureId::RpcDailyLogin);
// The header declares eNetworkApi without members but with a fixed underlying type, which is
// enough for this cast. It relies on both enumerations using the same numbers.
constexpr eNetworkApi RpcWeeklyLogin = static_cast<eNetworkApi>(ProcedureId::RpcWeeklyLogin);
constexpr eNetworkApi RpcMonthlyLogin = static_cast<eNetworkApi>(ProcedureId::RpcMonthlyLogin);
constexpr eNetworkApi RpcOnlineLogin = static_cast<eNetworkApi>(ProcedureId::RpcOnlineLogin);
constexpr eNetworkApi RpcVipLogin = static_cast<eNetworkApi>(ProcedureId::RpcVipLogin);
constexpr eNetworkApi RpcEvent1YearLogin = static_cast<eNetworkApi>(ProcedureId::RpcEvent1YearLogin);

}  // namespace

// The route goes from event to board id to sheet to RpcFeature: sectionevent00032 leads to
// "rwe00013", and if that sheet says "weekly" the result is RpcWeeklyLogin. Without a sheet the
// feature is empty and falls through to the log line.
eNetworkApi RewardDataContainer::GetClaimingRewardRpc(SectionEventType eventId) const {
  const RewardSheet* sheet = GetEventRewardSheet(eventId);
  const std::string feature = sheet ? sheet->RpcFeature : std::string();
  if (feature == "daily") return RpcDailyLogin;
  if (feature == "weekly") return RpcWeeklyLogin;
  if (feature == "monthly") return RpcMonthlyLogin;
  if (feature == "online") return RpcOnlineLogin;
  if (feature == "vip") return RpcVipLogin;
  if (feature == "event_1year") return RpcEvent1YearLogin;
  // A new feature text needs a comparison above, otherwise its claims use the monthly request.
  lv::engine::Debug::LogError("There's no rpc define for reward feature: " + feature);
  return RpcMonthlyLogin;
}

}  // namespace Lumaville
