#pragma once
// RequirementExtension: the save keys named by a list of quest conditions (a quest's requirements,
// a dialogue line's requirements), as the quests and the conversations compare them.
#include <memory>
#include <string>
#include <vector>

#include "data/records/base_quest_condition.hpp"

namespace Lumaville {

class RequirementExtension {
 public:
  // Some condition's key equals the key.
  static bool DoRequireKey(const std::vector<std::shared_ptr<BaseQuestCondition>>* conditions,
                           const ConditionValue& key);
  // At least one condition, and every condition's key text is among the keys; false for none.
  static bool DoRequireAllKeys(const std::vector<std::shared_ptr<BaseQuestCondition>>* conditions,
                               const std::vector<std::string>* keys);
  // The conditions' key texts in order.
  static std::vector<std::string> GetKeyArray(const std::vector<std::shared_ptr<BaseQuestCondition>>& conditions);
};

}  // namespace Lumaville
