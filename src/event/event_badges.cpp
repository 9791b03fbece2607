/*
 * Supplies the mail's badge registry with two makers, one per category. The event menu category
 * combines the flags EventNoti has stored with the section rules evaluated at the moment of
 * asking, while the sticker-book category works from the player's activities and the book's reward
 * rules.
 */
#include "event/event_badges.hpp"

#include <memory>

#include "data/game_database.hpp"
#include "event/event_noti.hpp"
#include "event/event_town.hpp"
#include "event/stickerbook/sticker_book_rules.hpp"
#include "mail/noti_point_category.hpp"
#include "mail/noti_point_kinds.hpp"
#include "player/player_data.hpp"
#include "quest/achievement_progress.hpp"

namespace Lumaville {

namespace {

class EventMenuNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    // The stored flag only picks the candidates: a section whose flag is false is not asked here,
    // even if its rule would now say yes, until SetDatas or SetNoti changes the flag.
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

class StickerBookNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    const auto& activity = PlayerData::Activities();
    if (!activity || !activity->StickerBook) return false;
    return StickerBookRules::HasClaimableReward(EventTown::Database().StickerBookDataContainer(),
                                                *activity->StickerBook);
  }
};

}  // namespace

void EventBadges::HandTo(NotiPointKinds& kinds) {
  kinds.Set(NotiCategory::eventMenu, &NotiPointKinds::MakeOf<EventMenuNotiPoint>);
  kinds.Set(NotiCategory::stickerBook, &NotiPointKinds::MakeOf<StickerBookNotiPoint>);
}

}  // namespace Lumaville
