#pragma once
// NotiPointKinds: the badge evaluators of the categories whose rules belong to the features above
// the mail (the quests and achievements, the daily missions, the club's requests and check-in, the
// event menu, the sticker book, the manual), each category's maker handed to the mail by the
// composition root at its registration (`MailTown::Own()`). NotiPointCategory asks here before it
// makes one of the mail's own evaluators; a category without a maker has none and only a stored
// status lights it. Main thread.
#include <memory>

#include "core/maker_table.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class BaseNotiPointCategory;
class NotiPointController;
class SlotList;

// Each category's maker makes a new evaluator of the category over the controller that asks (its own
// status writes).
class NotiPointKinds
    : public MakerTable<NotiCategory, std::unique_ptr<BaseNotiPointCategory> (*)(NotiPointController& controller)> {
 public:
  // The maker of a badge that needs nothing of the controller that asks.
  template <class Badge>
  static std::unique_ptr<BaseNotiPointCategory> MakeOf(NotiPointController& /*controller*/) {
    return std::make_unique<Badge>();
  }

  // The mail's entries in the client's slot list (core/slot_list.hpp), one per category handed.
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
