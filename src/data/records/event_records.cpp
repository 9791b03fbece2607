/*
 * Judges an event's window against the client clock, read anew on each call, so answers may change
 * between calls.
 */
#include "data/records/event_records.hpp"

#include "core/time_utils.hpp"
#include "data/player_state_hooks.hpp"

namespace Lumaville {

bool EventData::IsValid() const {
  // Zero means unset, so event00000 and subevent00000 count as missing.
  return MainEventType != ::Lumaville::MainEventType{} && SubEventType != ::Lumaville::SubEventType{} &&
         SectionEventType != ::Lumaville::SectionEventType{};
}

bool EventData::IsInActiveTime() const {
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  // Tested before the developer exception, which therefore lifts only the start limit.
  if (EndAt <= now) return false;
  return PlayerStateHooks::IsDeveloper() || StartAt <= now;
}

bool EventData::IsEnableInUI() const { return IsShowUi && IsInActiveTime(); }

std::string EventData::GetEventTimeLeftText() const {
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  if (now > EndAt) return std::string();
  return TimeUtils::GetDurationText(EndAt - now, false);
}

}  // namespace Lumaville
