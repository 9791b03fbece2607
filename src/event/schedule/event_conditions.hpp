#pragma once
// The gates of whole sub-events: a sub-event of the subscription, welcome-back, thank-you, newbie
// or VIP-gift campaigns is shown only to the players its condition passes. Each condition is a
// stateless object; EventConditionValidator picks one by sub-event. Main thread.
#include <cstdint>

#include "data/records/event_records.hpp"

namespace Lumaville::Event::Condition {

class IEventCondition {
 public:
  virtual ~IEventCondition() = default;
  virtual bool IsPassCondition() const = 0;
};

// The subscription's missions: the skill "skill0185" has not expired and the player has an effect
// of kind SubscribeQuest; or the player is staff.
class SubscribeMission : public IEventCondition {
 public:
  bool IsPassCondition() const override;
};

// The welcome-back campaign: the player's WelcomeBack is Comeback; or staff.
class Welcomeback : public IEventCondition {
 public:
  enum class WelconbackType : std::int32_t { Unknown = -1, Newbie = 0, Comeback = 1, Thankyou = 2 };
  bool IsPassCondition() const override;
};

// The thank-you campaign: WelcomeBack is Newbie or Thankyou; or staff.
class Thankyou : public IEventCondition {
 public:
  bool IsPassCondition() const override;
};

// The newcomers' campaign: WelcomeBack is Newbie; or staff.
class Newbie : public IEventCondition {
 public:
  bool IsPassCondition() const override;
};

// The VIP gift: the player has an effect of kind GiftZone (staff included, no exception).
class VipGift : public IEventCondition {
 public:
  bool IsPassCondition() const override;
};

}  // namespace Lumaville::Event::Condition

namespace Lumaville::Event {

class EventConditionValidator {
 public:
  EventConditionValidator() = delete;
  // The condition of the sub-event, asked afresh: subevent00005 SubscribeMission, subevent00006 and
  // subevent00007 Welcomeback, subevent00008 Thankyou, subevent00014 Newbie, subevent00016 VipGift;
  // any other sub-event passes.
  static bool IsSubEventPassCondition(SubEventType subEvent);
};

}  // namespace Lumaville::Event
