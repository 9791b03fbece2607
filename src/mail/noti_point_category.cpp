#include "mail/noti_point_category.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/vip_data_container.hpp"
#include "dialog/manual/manual_panel.hpp"
#include "engine/debug.hpp"
#include "event/event_noti.hpp"
#include "event/stickerbook/sticker_book_rules.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/community.hpp"
#include "player/mail.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/trophy.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/dailymission/daily_mission_components.hpp"
#include "quest/quest_manager.hpp"
#include "social/club/club_manager.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/friend.hpp"
#include "store/event_refill_stores.hpp"

namespace Lumaville {

lv::engine::Task<bool> BaseNotiPointCategory::HasNotificationAsync() { co_return false; }

namespace {

constexpr std::uint32_t kAllTypes = 999;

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

class QuestNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    QuestManager& quests = QuestManager::Instance();
    return quests.IsInitialized() && quests.HasFinishableByType(kAllTypes);
  }
};

class BagNotiPoint final : public BaseNotiPointCategory {
 public:
  bool IsCheckStatusByData() const override { return true; }
  std::vector<std::string> GetDatas() override { return PlayerData::Inventory.BagItemIds(); }
};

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
    if (!activity || !activity->CraftUnlocked) return {};
    return *activity->CraftUnlocked;
  }
};

class MailNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override { return Mail::Current().HasMailUnread(); }
};

class AchievementNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override { return AchievementManager::Instance().HasFinishableByType(kAllTypes); }
};

class TrophyNotiPoint final : public BaseNotiPointCategory {
 public:
  explicit TrophyNotiPoint(NotiPointController& controller) : controller_(controller) {}
  bool HasNotification() override {
    const bool result = PlayerSocial::Trophy().CheckHasNewTrophyNoti();
    if (result) controller_.SetStatusByCategory(NotiCategory::avatarProfile, true, true);
    return result;
  }

 private:
  NotiPointController& controller_;
};

class AvatarProfileNotiPoint final : public BaseNotiPointCategory {
 public:
  explicit AvatarProfileNotiPoint(NotiPointController& controller) : controller_(controller) {}
  bool HasNotification() override { return controller_.HasNotificationNow(NotiCategory::trophy); }

 private:
  NotiPointController& controller_;
};

class ClubRequestNotiPoint final : public BaseNotiPointCategory {
 public:
  explicit ClubRequestNotiPoint(NotiPointController& controller) : controller_(controller) {}
  bool HasNotification() override {
    const bool result = ClubManager::Instance().PlayerClub().IsHasRequest();
    if (result) controller_.SetStatusByCategory(NotiCategory::clubRequest, true, true);
    return result;
  }

 private:
  NotiPointController& controller_;
};

class ClubCheckInNotiPoint final : public BaseNotiPointCategory {
 public:
  explicit ClubCheckInNotiPoint(NotiPointController& controller) : controller_(controller) {}
  bool HasNotification() override {
    // A player without a club has no club record: nothing to check in to.
    const auto& club = PlayerData::ClubInfo();
    if (!club || !ClubManager::Instance().PlayerClub().HasClub() || club->Checkin != 0) return false;
    controller_.SetStatusByCategory(NotiCategory::clubCheckIn, true, true);
    return true;
  }

 private:
  NotiPointController& controller_;
};

class RefillRewardNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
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
    return GameDatabase::Instance().VipDataContainer().GetFirstClaimableVipRankRewardIndex(activity->VipPoint,
                                                                                            counts->VipRank) >= 0;
  }
};

class EventMenuNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    for (const SectionEventType event : EventNoti::GetActiveSectionEvents()) {
      if (EventNoti::HasNotiBySectionEvent(event)) return true;
    }
    return false;
  }
  bool IsAsync() const override { return true; }
  lv::engine::Task<bool> HasNotificationAsync() override {
    co_await AchievementManager::Server().RefeshData();
    co_return HasNotification();
  }
};

class FriendGiftNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override { return !PlayerSocial::Community().HadGiftAllFriends(); }
};

class ManualNotiPoint final : public BaseNotiPointCategory {
 public:
  bool IsCheckStatusByData() const override { return true; }
  bool HasNotiOnNullOrEmpty() const override { return true; }
  std::vector<std::string> GetDatas() override {
    if (availableManualCount < 0) availableManualCount = static_cast<std::int32_t>(ManualTypeNames.size());
    std::vector<std::string> names;
    for (std::int32_t value = 0; value < availableManualCount; ++value) {
      const auto& skip = ManualPanel::SkipOnClickManualTypes;
      if (std::find(skip.begin(), skip.end(), static_cast<ManualType>(value)) != skip.end()) continue;
      names.emplace_back(ManualTypeNames[static_cast<std::size_t>(value)]);
    }
    return names;
  }

 private:
  std::int32_t availableManualCount = -1;
};

class RingBellNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    const auto info = BaseRingBellInfo::GetInfo(BaseRingBellInfo::CurrentSegmentType());
    return info && info->CanInteract();
  }
  bool IsAsync() const override { return true; }
  lv::engine::Task<bool> HasNotificationAsync() override {
    const auto info = BaseRingBellInfo::GetInfo(BaseRingBellInfo::CurrentSegmentType());
    if (!info) co_return false;
    co_await info->RefreshAllData(false);
    co_return info->CanInteract();
  }
};

class WorkingNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    const auto& activity = PlayerData::Activities();
    if (!activity || !activity->WorkboardActions) return false;
    const lv::DateTimeOffset now = TimeUtils::Now();
    return std::all_of(activity->WorkboardActions->begin(), activity->WorkboardActions->end(),
                       [&](const WorkBoardAction& action) { return action.FinishTime <= now; });
  }
};

// The daily-mission badge: the general board, or the rising-star board with access (a fresh board
// object, so no open screen is needed).
class DailyMissionNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    DailyMissionComponents board;
    return board.EvaluateNotiStatus();
  }
};

class StickerBookNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    const auto& activity = PlayerData::Activities();
    if (!activity || !activity->StickerBook) return false;
    return StickerBookRules::HasClaimableReward(GameDatabase::Instance().StickerBookDataContainer(),
                                                *activity->StickerBook);
  }
};

}  // namespace

NotiPointCategory::NotiPointCategory(NotiPointData& data, NotiPointController& controller)
    : notiPointData_(data), controller_(controller) {}
NotiPointCategory::~NotiPointCategory() = default;

std::unique_ptr<BaseNotiPointCategory> NotiPointCategory::CreateNewCategory(NotiCategory category,
                                                                            NotiPointController& controller) {
  switch (category) {
    case NotiCategory::friendAdded: return std::make_unique<FriendAddedNotiPoint>();
    case NotiCategory::quest: return std::make_unique<QuestNotiPoint>();
    case NotiCategory::bag: return std::make_unique<BagNotiPoint>();
    case NotiCategory::avatarProfile: return std::make_unique<AvatarProfileNotiPoint>(controller);
    case NotiCategory::career: return std::make_unique<CareerNotiPoint>();
    case NotiCategory::workBoard: return std::make_unique<WorkboardNotiPoint>();
    case NotiCategory::craft: return std::make_unique<CraftNotiPoint>();
    case NotiCategory::mail: return std::make_unique<MailNotiPoint>();
    case NotiCategory::achievement: return std::make_unique<AchievementNotiPoint>();
    case NotiCategory::trophy: return std::make_unique<TrophyNotiPoint>(controller);
    case NotiCategory::clubRequest: return std::make_unique<ClubRequestNotiPoint>(controller);
    case NotiCategory::clubCheckIn: return std::make_unique<ClubCheckInNotiPoint>(controller);
    case NotiCategory::refillReward: return std::make_unique<RefillRewardNotiPoint>();
    case NotiCategory::vipRankReward: return std::make_unique<VipRankRewardNotiPoint>();
    case NotiCategory::eventMenu: return std::make_unique<EventMenuNotiPoint>();
    case NotiCategory::friendGift: return std::make_unique<FriendGiftNotiPoint>();
    case NotiCategory::manual: return std::make_unique<ManualNotiPoint>();
    case NotiCategory::ringbell: return std::make_unique<RingBellNotiPoint>();
    case NotiCategory::working: return std::make_unique<WorkingNotiPoint>();
    case NotiCategory::refillReward2: return std::make_unique<RefillReward2NotiPoint>();
    case NotiCategory::stickerBook: return std::make_unique<StickerBookNotiPoint>();
    case NotiCategory::dailyMission: return std::make_unique<DailyMissionNotiPoint>();
    default: return nullptr;  // none, chat, shop, ... and 24: only stored statuses light them
  }
}

BaseNotiPointCategory* NotiPointCategory::GetNotiCategory(NotiCategory category) {
  if (auto it = notiPointCategories_.find(category); it != notiPointCategories_.end()) return it->second.get();
  std::unique_ptr<BaseNotiPointCategory> made = CreateNewCategory(category, controller_);
  if (!made) return nullptr;
  return notiPointCategories_.emplace(category, std::move(made)).first->second.get();
}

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

lv::engine::Task<bool> NotiPointCategory::HasNotificationByCategory(NotiCategory category) {
  BaseNotiPointCategory* evaluator = GetNotiCategory(category);
  if (evaluator == nullptr) co_return false;
  if (evaluator->IsCheckStatusByData()) {
    co_return GetStatusByData(category, evaluator->GetDatas(), evaluator->HasNotiOnNullOrEmpty());
  }
  if (evaluator->HasNotification()) co_return true;
  if (!evaluator->IsAsync()) co_return false;
  const bool result = co_await evaluator->HasNotificationAsync();
  co_return result;
}

}  // namespace Lumaville
