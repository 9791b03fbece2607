#pragma once
// BaseQuestCondition: the base of the quest requirements, the quest conditions and the dialogue
// lines' requirements. It belongs to the quest whose uid it carries (0 for none); the quest
// manager's requirement check runs over arrays of it.
#include <cstdint>

#include "core/conditions.hpp"

namespace Lumaville {

class BaseQuestCondition : public BaseCondition {
 public:
  std::uint32_t questUid = 0;
};

}  // namespace Lumaville
