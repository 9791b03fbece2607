#pragma once
// The dialogue rows of the local file "Data/DialogueLoadedData" (RawDialogData) and the dialogue
// line the dialog manager plays (DialogueMasterData): a row numbered within its quest's lines.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

struct RawDialogData {
  std::string dialogueId;
  std::string questId;
  std::string step;
  std::string npcStart;
  std::string npcId;
  std::string status;
  std::string faceEmo;
  std::string action;
  std::string vfx;
  std::string balloonKey;
  std::int32_t onDialogEvent = 0;
  std::vector<std::string> eventParameters;
  std::vector<std::string> requiredDialogKeys;
  std::string requiredQuestConditionId;
  std::string acceptKeys;
  bool shouldClose = false;
};
LV_JSON_STRUCT(RawDialogData, (),
               (dialogueId, questId, step, npcStart, npcId, status, faceEmo, action, vfx, balloonKey, onDialogEvent,
                eventParameters, requiredDialogKeys, requiredQuestConditionId, acceptKeys, shouldClose))

// One dialogue line: the row's texts (the row's members, so a member added to the row reaches the
// line) and its position among the lines of its quest.
class DialogueMasterData : public RawDialogData {
 public:
  // The line of a row and its index within its quest; null for a missing row.
  static std::shared_ptr<DialogueMasterData> Convert(const RawDialogData* raw, std::int32_t index);

  std::int32_t index = 0;
};

}  // namespace Lumaville
