/*
 * Registers a builder for each game's sub-event frame and then lets the game pages register their
 * own templates. The frames share one helper and differ only in sub-event and frame parts.
 */
#include "event/games/event_game_pages.hpp"

#include "base/json/enum_names.hpp"
#include "event/framework/base_sub_event.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/games/anniversary_dice_reward.hpp"
#include "event/games/bingo_game_event.hpp"
#include "event/games/matching_card_section_event.hpp"
#include "event/games/scratch_card.hpp"

namespace Lumaville::Event {

namespace event_game_frames {

void RegisterGameFrame(SubEventType subEvent, EventPageTemplates::FrameParts parts) {
  // Both values are captured by copy because the builder is kept and can run after this function
  // has returned.
  EventPageTemplates::RegisterSubEvent(subEvent, [subEvent, parts] {
    return EventPageTemplates::MakeSubEventFrame<BaseSubEvent>(lv::EnumToString(subEvent), parts)->gameObject();
  });
}

}  // namespace event_game_frames

void EventGamePages::RegisterTemplates() {
  event_game_frames::RegisterGameFrame(SubEventType::subevent00049, {.showMenuButton = false});  // the bingo
  // Empty braces keep the default frame parts, so showMenuButton is not overridden here.
  event_game_frames::RegisterGameFrame(SubEventType::subevent00050, {});                         // the dice boards
  event_game_frames::RegisterGameFrame(SubEventType::subevent00051, {.showMenuButton = false});  // the pairs
  BingoGameEvent::RegisterTemplate();
  AnniversaryDiceReward::RegisterTemplates();
  NewYear25MatchingSectionEvent::RegisterTemplate();
  ScratchCard::RegisterTemplate();
}

}  // namespace Lumaville::Event
