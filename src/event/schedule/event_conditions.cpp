/*
 * Decides whether the player may see a restricted sub-event. The validator turns the sub-event
 * into a condition object, asks it once and drops it, so no answer is cached and a changed player
 * record or effect counts from the next call.
 */
#include "event/schedule/event_conditions.hpp"

#include <memory>
#include <optional>

#include "core/time_utils.hpp"
#include "event/event_town.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "protocol/effect_enums.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville::Event::Condition {

namespace {

using WelcomeType = Welcomeback::WelconbackType;

// The player's campaign kind as the world set it; Unknown before the player is loaded.
WelcomeType PlayerWelcomeBack() {
  const auto& activities = PlayerData::Activities();
  if (!activities) return WelcomeType::Unknown;
  // The cast checks no range; a number outside the enum simply equals none of the campaign kinds.
  return static_cast<WelcomeType>(activities->WelcomeBack);
}

}  // namespace

bool SubscribeMission::IsPassCondition() const {
  if (PlayerData::IsDeveloper()) return true;
  const std::optional<lv::DateTimeOffset> end = EventTown::Effects().GetExpireTimeOfSkill("skill0185");
  // A missing expiry fails. An expiry equal to the current time still passes, since only an
  // earlier one is refused.
  if (!end || *end < TimeUtils::ClientNowOrOverride()) return false;
  return LocalSkillAndEffect::HasEffectValue(SkillAndEffect::RawEffectValueType::SubscribeQuest);
}

bool Welcomeback::IsPassCondition() const {
  return PlayerData::IsDeveloper() || PlayerWelcomeBack() == WelcomeType::Comeback;
}

bool Thankyou::IsPassCondition() const {
  const WelcomeType type = PlayerWelcomeBack();
  return PlayerData::IsDeveloper() || type == WelcomeType::Newbie || type == WelcomeType::Thankyou;
}

bool Newbie::IsPassCondition() const { return PlayerData::IsDeveloper() || PlayerWelcomeBack() == WelcomeType::Newbie; }

bool VipGift::IsPassCondition() const {
  return LocalSkillAndEffect::HasEffectValue(SkillAndEffect::RawEffectValueType::GiftZone);
}

}  // namespace Lumaville::Event::Condition

namespace Lumaville::Event {

bool EventConditionValidator::IsSubEventPassCondition(SubEventType subEvent) {
  std::unique_ptr<Condition::IEventCondition> condition;
  switch (subEvent) {
    case SubEventType::subevent00005: condition = std::make_unique<Condition::SubscribeMission>(); break;
    case SubEventType::subevent00006:
    case SubEventType::subevent00007: condition = std::make_unique<Condition::Welcomeback>(); break;
    case SubEventType::subevent00008: condition = std::make_unique<Condition::Thankyou>(); break;
    case SubEventType::subevent00014: condition = std::make_unique<Condition::Newbie>(); break;
    case SubEventType::subevent00016: condition = std::make_unique<Condition::VipGift>(); break;
    // Unrestricted sub-events leave here, before condition is dereferenced. A new case must
    // therefore assign condition, or the call below would go through a null pointer.
    default: return true;
  }
  return condition->IsPassCondition();
}

}  // namespace Lumaville::Event
