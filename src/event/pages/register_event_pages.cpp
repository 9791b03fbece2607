// The event folder's page templates: the frames of the sample sub-events and their section pages,
// one line each.
#include "event/framework/base_sub_event.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/games/event_game_pages.hpp"
#include "event/pages/case_file_event.hpp"
#include "event/pages/event_daily_mission.hpp"
#include "event/pages/login_reward_sub_event.hpp"
#include "event/pages/milestone_event.hpp"
#include "event/pages/progress_event.hpp"
#include "event/pages/server_progress.hpp"
#include "event/pages/vip_gift.hpp"
#include "event/pages/wonderland_collections.hpp"

namespace Lumaville::Event {

namespace sample_frames {

// A frame with the common parts (tabs, banner, tooltip, time left) under the sub-event's address.
void RegisterFrame(SubEventType subEvent, EventPageTemplates::FrameParts parts = {}) {
  EventPageTemplates::RegisterSubEvent(subEvent, [subEvent, parts] {
    return EventPageTemplates::MakeSubEventFrame<BaseSubEvent>(lv::EnumToString(subEvent), parts)->gameObject();
  });
}

}  // namespace sample_frames

void EventPageTemplates::RegisterAll() {
  RegisterMilestonePageTemplates();
  RegisterProgressPageTemplates();
  sample_frames::RegisterFrame(SubEventType::subevent00044);                               // the login boards
  sample_frames::RegisterFrame(SubEventType::subevent00045, {.showMenuButton = false});    // the play-time board
  sample_frames::RegisterFrame(SubEventType::subevent00016, {.showMenuButton = false});    // the VIP gift
  LoginRewardPages::RegisterTemplates();  // sections 32, 40, 41 (login boards) and 42 (play time)
  VipGift::RegisterTemplate();            // section 18
  EventGamePages::RegisterTemplates();    // the bingo, dice, pairs and scratch-card games
  sample_frames::RegisterFrame(SubEventType::subevent00054);  // the wonderland pages
  sample_frames::RegisterFrame(SubEventType::subevent00055);  // the detective pages
  RegisterEventDailyMissionTemplates();   // sections 37 and 46 (the event mission boards)
  CaseFileEvent::RegisterTemplate();      // section 44 (the case board)
  RegisterWonderlandCollectionTemplates();  // sections 35 (the stars) and 36 (the selfies)
  RegisterServerProgressTemplates();      // section 38 (the sand pagodas)
}

}  // namespace Lumaville::Event
