#pragma once
// The local data files of the containers, read ahead of their initialisation: each function reads
// (DataResource::ReadAhead) the files its container's InitAsync reads, as the records it reads them
// as, so that InitAsync takes them without loading. The game database calls them on the main
// thread (the interactable container's, which starts a task) or on the workers (every other one, so
// each of those reads only DataResource's store and the text-asset loader) while the bundle is read
// and converted. Each is defined beside its container's InitAsync.
namespace Lumaville {

class AchievementDataContainer;
class CharacterProfileDataContainer;
class DialogueDataContainer;
class InteractableObjectDataContainer;
class NpcDataContainer;
class PlayerDataContainer;
class QuestDataContainer;
class SkillEffectDataContainer;
class StorePurchaseDataContainer;
class TarotDataContainer;
class TutorialDataContainer;
class WeddingDialogueDataContainer;
class WorkMasterDataContainer;

void ReadLocalDataAhead(const AchievementDataContainer&);
void ReadLocalDataAhead(const CharacterProfileDataContainer&);
void ReadLocalDataAhead(const DialogueDataContainer&);
// The interactions, animations and graphic boards: their read is started and kept as a task.
void ReadLocalDataAhead(const InteractableObjectDataContainer&);
void ReadLocalDataAhead(const NpcDataContainer&);
// Also the avatar animation table that DefaultAnimation::InitDataAsync reads.
void ReadLocalDataAhead(const PlayerDataContainer&);
void ReadLocalDataAhead(const QuestDataContainer&);
void ReadLocalDataAhead(const SkillEffectDataContainer&);
void ReadLocalDataAhead(const StorePurchaseDataContainer&);
void ReadLocalDataAhead(const TarotDataContainer&);
void ReadLocalDataAhead(const TutorialDataContainer&);
void ReadLocalDataAhead(const WeddingDialogueDataContainer&);
void ReadLocalDataAhead(const WorkMasterDataContainer&);

}  // namespace Lumaville
