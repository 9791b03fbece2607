/*
 * Answers questions about the keys in a condition list. DoRequireKey compares ConditionValue
 * objects, while the other two work on the key's text.
 */
#include "data/records/requirement_extension.hpp"

#include <algorithm>

namespace Lumaville {

bool RequirementExtension::DoRequireKey(const std::vector<std::shared_ptr<BaseQuestCondition>>* conditions,
                                        const ConditionValue& key) {
  if (!conditions) return false;
  // Null entries are skipped here.
  return std::any_of(conditions->begin(), conditions->end(),
                     [&](const std::shared_ptr<BaseQuestCondition>& c) { return c && c->key == key; });
}

bool RequirementExtension::DoRequireAllKeys(const std::vector<std::shared_ptr<BaseQuestCondition>>* conditions,
                                            const std::vector<std::string>* keys) {
  // all_of is true for an empty range, hence the explicit empty check.
  if (!conditions || !keys || conditions->empty()) return false;
  return std::all_of(conditions->begin(), conditions->end(), [&](const std::shared_ptr<BaseQuestCondition>& c) {
    // Extra keys do no harm: conditions a, b pass with keys a, b, c but fail with a alone. A null
    // condition fails the whole list.
    return c && std::find(keys->begin(), keys->end(), c->key.ToString()) != keys->end();
  });
}

std::vector<std::string> RequirementExtension::GetKeyArray(
    const std::vector<std::shared_ptr<BaseQuestCondition>>& conditions) {
  std::vector<std::string> keys;
  for (const auto& condition : conditions) {
    // Dropping nulls can shift positions against the input; duplicates stay.
    if (condition) keys.push_back(condition->key.ToString());
  }
  return keys;
}

}  // namespace Lumaville
