#include "data/dialogue_master_data.hpp"

namespace Lumaville {

std::shared_ptr<DialogueMasterData> DialogueMasterData::Convert(const RawDialogData* raw, std::int32_t index) {
  if (raw == nullptr) return nullptr;
  auto line = std::make_shared<DialogueMasterData>();
  line->dialogueId = raw->dialogueId;
  line->questId = raw->questId;
  line->step = raw->step;
  line->npcStart = raw->npcStart;
  line->npcId = raw->npcId;
  line->status = raw->status;
  line->faceEmo = raw->faceEmo;
  line->action = raw->action;
  line->vfx = raw->vfx;
  line->balloonKey = raw->balloonKey;
  line->onDialogEvent = raw->onDialogEvent;
  line->eventParameters = raw->eventParameters;
  line->requiredDialogKeys = raw->requiredDialogKeys;
  line->requiredQuestConditionId = raw->requiredQuestConditionId;
  line->acceptKeys = raw->acceptKeys;
  line->shouldClose = raw->shouldClose;
  line->index = index;
  return line;
}

}  // namespace Lumaville
