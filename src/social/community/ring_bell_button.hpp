#pragma once
// The actions of the ring-bell scene's two buttons: ringing a house's bell (a visit, heard by every
// player in the match) and complimenting the house. Each asks for the player's level, sends its
// request for the house and applies the answer; a refused request does nothing more.
#include <cstdint>
#include <memory>
#include <string>

#include "base/json/json.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class BaseRingBellInfo;

namespace RingBell {

// The payload of the bell and compliment requests.
struct RingBellRequest {
  std::string targetId;
};
LV_JSON_STRUCT(RingBellRequest, (), (targetId))

class RingBellButton {
 public:
  static constexpr std::string_view AnalyticsEvent = "RingBell";
  static std::int32_t LevelCondition();
  // With the level and a target: the bell request; once it is accepted, the bell goes to the match
  // (opcode RingBell), plays here, and the answer is applied. True when the server accepted it.
  static lv::engine::Task<bool> RingBell(std::shared_ptr<BaseRingBellInfo> info);
};

class ComplimentButton {
 public:
  static constexpr std::string_view AnalyticsEvent = "Compliment";
  static std::int32_t LevelCondition();
  // With the level and a target: the compliment request; its answer applied when accepted.
  static lv::engine::Task<bool> Compliment(std::shared_ptr<BaseRingBellInfo> info);
};

// Below the level: the "ring_level_notpassed" message with the level, and false.
bool IsPassLevelCondition(std::int32_t levelCondition);

}  // namespace RingBell
}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RingBell::RingBellRequest)
