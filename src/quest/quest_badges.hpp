#pragma once
// QuestBadges: the badges of the quests, the achievements and the daily missions (a quest or an achievement to finish,
// a daily mission to claim), handed to the mail's badges when the composition root registers the features
// (`QuestBadges::HandTo(MailTown::Own());`). Main thread.

namespace Lumaville {

class NotiPointKinds;

class QuestBadges {
 public:
  QuestBadges() = delete;

  // Hands the mail the makers of the quest, achievement and daily-mission categories.
  static void HandTo(NotiPointKinds& kinds);
};

}  // namespace Lumaville
