#pragma once
// GiftPointsDoors: the points bar of the gift screen where they belong to the features above the
// community: an NPC's relationship points, and the progress of an event exchange's achievements
// (the event's own or the server-wide ones, read again first). The application implements it over
// the NPCs' relationships and the achievement managers. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "data/achievement_records.hpp"
#include "engine/tasks/task.hpp"

namespace Lumaville {

class GiftPointsDoors {
 public:
  // One active achievement of a category: its target and the stat counted towards it.
  struct ExchangeStep {
    std::int64_t target = 0;
    std::int64_t stat = 0;
  };

  virtual ~GiftPointsDoors() = default;
  // The player's relationship points with the NPCs of a relationship id.
  virtual std::int64_t RelationshipPoint(const std::string& relationshipId) const = 0;
  // The active achievements of the category, in the manager's order.
  virtual lv::engine::Task<std::vector<ExchangeStep>> ExchangeSteps(bool serverWide, AchievementCategory category) = 0;
};

}  // namespace Lumaville
