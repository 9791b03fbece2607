// The achievement kind of the generic manager and controller bases, instantiated here once.
#include "quest/achievement_progress.hpp"
#include "quest/core/base_quest_manager_impl.hpp"
#include "quest/quest_manager.hpp"

namespace Lumaville {

template class BaseQuestManager<AchievementData, AchievementMasterData, AchievementRequirement, AchievementCondition>;
template class BaseQuestController<AchievementData, AchievementMasterData, AchievementRequirement, AchievementCondition>;

}  // namespace Lumaville
