#include "mail/noti_point_kinds.hpp"

#include <string>

#include "base/json/enum_names.hpp"
#include "core/slot_list.hpp"
#include "mail/mail_town.hpp"

namespace Lumaville {

void NotiPointKinds::Set(NotiCategory category, Maker maker) {
  if (maker == nullptr) {
    makers_.erase(category);
  } else {
    makers_[category] = maker;
  }
}

NotiPointKinds::Maker NotiPointKinds::Of(NotiCategory category) const {
  const auto found = makers_.find(category);
  return found != makers_.end() ? found->second : nullptr;
}

void NotiPointKinds::AddSlots(SlotList& list) {
  struct Kind {
    NotiCategory category;
    const char* owner;
    const char* filledBy;
  };
  static constexpr Kind kKinds[] = {
      {NotiCategory::quest, "quest", "`QuestBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::achievement, "quest", "`QuestBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::dailyMission, "quest", "`QuestBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::clubRequest, "social/club", "`ClubBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::clubCheckIn, "social/club", "`ClubBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::eventMenu, "event", "`EventBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::stickerBook, "event", "`EventBadges::HandTo(MailTown::Own());`"},
      {NotiCategory::manual, "dialog", "`ManualBadge::HandTo(MailTown::Own());`"},
  };
  for (const Kind& kind : kKinds) {
    list.Add(
        "`NotiPointKinds` badge of " + std::string(lv::EnumName(kind.category)), kind.owner, kind.filledBy,
        [c = kind.category] { return MailTown::Own().Of(c) != nullptr; },
        [c = kind.category] { MailTown::Own().Set(c, nullptr); });
  }
}

}  // namespace Lumaville
