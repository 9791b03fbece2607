#pragma once
// The NPC quest refresh: the quests' unlock pass, then every NPC of the current room takes the
// quests it talks in and shows their icon. Nothing more without a level or NPCs; while a quest's
// conversation is open, the refresh waits for its end and runs once then. Main thread.

namespace Lumaville {

void UpdateQuestIdsToInMatchNpcs();

}  // namespace Lumaville
