// The quest kind of the generic manager and controller bases, instantiated here once.
#include "quest/core/base_quest_manager_impl.hpp"
#include "quest/quest_manager.hpp"

namespace Lumaville {

template class BaseQuestManager<QuestData, QuestMasterData, QuestRequirement, QuestCondition>;
template class BaseQuestController<QuestData, QuestMasterData, QuestRequirement, QuestCondition>;

}  // namespace Lumaville
