/*
 * Answers whether a badge category should be lit. A category's evaluator is made on first use and
 * kept, and a query then takes one of two routes: evaluators that list ids have them compared with
 * the saved seen ids through NotiPointData, the others read the live state of their feature. The
 * synchronous query stops there, while the awaited one may also let an evaluator refresh its data
 * and answer again. Some evaluators call back into the controller, so one category's answer can
 * depend on another's or change its stored status.
 */
#include "mail/noti_point_category.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/vip_data_container.hpp"
#include "engine/debug.hpp"
#include "mail/mail_town.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/community.hpp"
#include "player/mail.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/trophy.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/friend.hpp"
#include "store/event_refill_stores.hpp"

namespace Lumaville {

// The fallback for evaluators that leave IsAsync false; HasNotificationByCategory does not reach
// it for them, as it returns after their synchronous answer.
lv::engine::Task<bool> BaseNotiPointCategory::HasNotificationAsync() { co_return false; }

namespace {

class FriendAddedNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    try {
      return CommunityParts::FriendOf(PlayerSocial::Community()).HasFriendRequest();
    } catch (const std::exception&) {
      return false;  // no friend list made yet
    }
  }
};

class BagNotiPoint final : public BaseNotiPointCategory {
 public:
  bool IsCheckStatusByData() const override { return true; }
  std::vector<std::string> GetDatas() override { return PlayerData::Inventory.BagItemIds(); }
};

// Career and work board list the same unlocked ids, but the seen ids are saved under each
// category's own name, so seeing a career in one leaves the other's badge lit.
class CareerIdsNotiPoint : public BaseNotiPointCategory {
 public:
  bool IsCheckStatusByData() const override { return true; }
  std::vector<std::string> GetDatas() override { return PlayerData::LevelAndExp.GetUnlockCareerIds(); }
};
class CareerNotiPoint final : public CareerIdsNotiPoint {};
class WorkboardNotiPoint final : public CareerIdsNotiPoint {};

class CraftNotiPoint final : public BaseNotiPointCategory {
 public:
  bool IsCheckStatusByData() const override { return true; }
  std::vector<std::string> GetDatas() override {
    const auto& activity = PlayerData::Activities();
    // An absent list becomes an empty one, which the seen-ids rule answers with false before it
    // touches the saved ids, so nothing is pruned while the activity data is missing.
    if (!activity || !activity->CraftUnlocked) return {};
    return *activity->CraftUnlocked;
  }
};

class MailNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override { return Mail::Current().HasMailUnread(); }
};

class TrophyNotiPoint final : public BaseNotiPointCategory {
 public:
  explicit TrophyNotiPoint(NotiPointController& controller) : controller_(controller) {}
  bool HasNotification() override {
    const bool result = PlayerSocial::Trophy().CheckHasNewTrophyNoti();
    // A new trophy lights the profile badge as well. The status is stored, so from then on queries
    // for avatarProfile read it instead of running that category's evaluator.
    if (result) controller_.SetStatusByCategory(NotiCategory::avatarProfile, true, true);
    return result;
  }

 private:
  NotiPointController& controller_;
};

class AvatarProfileNotiPoint final : public BaseNotiPointCategory {
 public:
  explicit AvatarProfileNotiPoint(NotiPointController& controller) : controller_(controller) {}
  // Asks through the controller, not the trophy evaluator directly, so a stored trophy status wins
  // and a fresh evaluation is recorded. There is no endless loop, because the trophy evaluator
  // only sets the profile status and does not query it.
  bool HasNotification() override { return controller_.HasNotificationNow(NotiCategory::trophy); }

 private:
  NotiPointController& controller_;
};

class RefillRewardNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    // The call needs somewhere to put its three numbers; only its return value matters for the
    // badge.
    std::int32_t claimed = 0, next = 0, max = 0;
    return EventRefill001Store::CheckAvailableReward(claimed, next, max);
  }
};

class RefillReward2NotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override { return EventRefill002Store::HasClaimableReward(); }
};

class VipRankRewardNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    const auto& activity = PlayerData::Activities();
    const auto& counts = PlayerData::RewardCount();
    if (!activity || !counts) return false;
    // Index 0 is a valid claimable reward, hence the comparison with >= 0; a negative index leaves
    // the badge dark.
    return MailTown::Database().VipDataContainer().GetFirstClaimableVipRankRewardIndex(activity->VipPoint,
                                                                                       counts->VipRank) >= 0;
  }
};

class FriendGiftNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override { return !PlayerSocial::Community().HadGiftAllFriends(); }
};

class RingBellNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    const auto info = BaseRingBellInfo::GetInfo(BaseRingBellInfo::CurrentSegmentType());
    return info && info->CanInteract();
  }
  bool IsAsync() const override { return true; }
  // Reached only when the synchronous answer was false. The info is picked before the wait and
  // asked again after it, so the answer is for the segment type that was current at the start.
  lv::engine::Task<bool> HasNotificationAsync() override {
    const auto info = BaseRingBellInfo::GetInfo(BaseRingBellInfo::CurrentSegmentType());
    if (!info) co_return false;
    co_await info->RefreshAllData(false);
    co_return info->CanInteract();
  }
};

// Lit when every work action has finished, not when the first one has: with finish times 10:00 and
// 10:05 it is false at 10:03 and true at 10:05. An absent list gives false, but a present, empty
// one gives true, since all_of over nothing is true.
class WorkingNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    const auto& activity = PlayerData::Activities();
    if (!activity || !activity->WorkboardActions) return false;
    // Read once, so that all actions are compared with the same moment.
    const lv::DateTimeOffset now = TimeUtils::Now();
    return std::all_of(activity->WorkboardActions->begin(), activity->WorkboardActions->end(),
                       [&](const WorkBoardAction& action) { return action.FinishTime <= now; });
  }
};

}  // namespace

NotiPointCategory::NotiPointCategory(NotiPointData& data, NotiPointController& controller)
    : notiPointData_(data), controller_(controller) {}
NotiPointCategory::~NotiPointCategory() = default;

std::unique_ptr<BaseNotiPointCategory> NotiPointCategory::CreateNewCategory(NotiCategory category,
                                                                            NotiPointController& controller) {
  // A handed maker comes first, so it also replaces the mail's own evaluator for a category listed
  // in the switch below.
  if (NotiPointKinds::Maker make = MailTown::Own().Of(category)) return make(controller);
  switch (category) {
    case NotiCategory::friendAdded:
      return std::make_unique<FriendAddedNotiPoint>();
    case NotiCategory::bag: return std::make_unique<BagNotiPoint>();
    case NotiCategory::avatarProfile: return std::make_unique<AvatarProfileNotiPoint>(controller);
    case NotiCategory::career: return std::make_unique<CareerNotiPoint>();
    case NotiCategory::workBoard: return std::make_unique<WorkboardNotiPoint>();
    case NotiCategory::craft: return std::make_unique<CraftNotiPoint>();
    case NotiCategory::mail:
      return std::make_unique<MailNotiPoint>();
    case NotiCategory::trophy:
      return std::make_unique<TrophyNotiPoint>(controller);
    case NotiCategory::refillReward: return std::make_unique<RefillRewardNotiPoint>();
    case NotiCategory::vipRankReward:
      return std::make_unique<VipRankRewardNotiPoint>();
    case NotiCategory::friendGift:
      return std::make_unique<FriendGiftNotiPoint>();
    case NotiCategory::ringbell: return std::make_unique<RingBellNotiPoint>();
    case NotiCategory::working: return std::make_unique<WorkingNotiPoint>();
    case NotiCategory::refillReward2:
      return std::make_unique<RefillReward2NotiPoint>();
    default: return nullptr;  // none, chat, shop, ... and 24: only stored statuses light them
  }
}

// The map owns the evaluator and the caller gets a plain pointer, valid as long as this object
// lives. A null result is not kept, so a category without an evaluator is looked up again on the
// next query and a maker handed over later still takes effect.
BaseNotiPointCategory* NotiPointCategory::GetNotiCategory(NotiCategory category) {
  if (auto it = notiPointCategories_.find(category); it != notiPointCategories_.end()) return it->second.get();
  std::unique_ptr<BaseNotiPointCategory> made = CreateNewCategory(category, controller_);
  if (!made) return nullptr;
  return notiPointCategories_.emplace(category, std::move(made)).first->second.get();
}

// More than a read: the rule behind it may prune saved ids, or save the current ones as seen on
// the first evaluation.
bool NotiPointCategory::GetStatusByData(NotiCategory category, const std::vector<std::string>& newData,
                                        bool hasNotiOnNullOrEmpty) {
  return notiPointData_.HasNotificationByData(category, newData, hasNotiOnNullOrEmpty);
}

bool NotiPointCategory::HasNotificationByCategoryNow(NotiCategory category) {
  BaseNotiPointCategory* evaluator = GetNotiCategory(category);
  if (evaluator == nullptr) return false;
  if (evaluator->IsCheckStatusByData()) {
    return GetStatusByData(category, evaluator->GetDatas(), evaluator->HasNotiOnNullOrEmpty());
  }
  return evaluator->HasNotification();
}

// The evaluator pointer is used across the wait, so this object has to outlive the task.
lv::engine::Task<bool> NotiPointCategory::HasNotificationByCategory(NotiCategory category) {
  BaseNotiPointCategory* evaluator = GetNotiCategory(category);
  if (evaluator == nullptr) co_return false;
  if (evaluator->IsCheckStatusByData()) {
    co_return GetStatusByData(category, evaluator->GetDatas(), evaluator->HasNotiOnNullOrEmpty());
  }
  // A true answer from the present state skips the refresh; only a false one from an async
  // evaluator is worth waiting for.
  if (evaluator->HasNotification()) co_return true;
  if (!evaluator->IsAsync()) co_return false;
  const bool result = co_await evaluator->HasNotificationAsync();
  co_return result;
}

}  // namespace Lumaville
