/*
 * Lists the mail's badge categories in a slot list, one entry per table row, so that the list can
 * ask which of them have a maker and take a maker out again. The check and the reset of an entry
 * both go through `MailTown::Own()`.
 */
#include "mail/noti_point_kinds.hpp"

#include <string>

#include "base/json/enum_names.hpp"
#include "core/slot_list.hpp"
#include "mail/mail_town.hpp"

namespace Lumaville {

void NotiPointKinds::AddSlots(SlotList& list) {
  struct Kind {
    NotiCategory category;
    // Text for the list only: the call is named here, not run.
    const char* filledBy;
  };
  static constexpr Kind kKinds[] = {
      {NotiCategory::quest, "`QuestBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::achievement, "`QuestBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::dailyMission, "`QuestBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::clubRequest, "`ClubBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::clubCheckIn, "`ClubBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::eventMenu, "`EventBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::stickerBook, "`EventBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::manual, "`ManualBadge::HandTo(MailTown::Own());`"},
      {NotiCategory::friendAdded, "`CommunityBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::ringbell, "`CommunityBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::refillReward, "`StoreNotices::HandTo(MailTown::Own());`"},
      {NotiCategory::refillReward2, "`StoreNotices::HandTo(MailTown::Own());`"},
  };
  for (const Kind& kind : kKinds) {
    // Both lambdas copy the category, so they need nothing of the loop later; the second puts null
    // where the first looks for a maker.
    list.Add(
        "`NotiPointKinds` badge of " + std::string(lv::EnumName(kind.category)), "mail", kind.filledBy,
        [c = kind.category] { return MailTown::Own().Of(c) != nullptr; },
        [c = kind.category] { MailTown::Own().Set(c, nullptr); });
  }
}

}  // namespace Lumaville
