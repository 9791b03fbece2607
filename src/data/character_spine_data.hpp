#pragma once
// The looks of NPCs and other characters as the local data files give them (CharacterSpineData:
// skin colour, scale, pose and the comma-separated item ids they wear) and the skins a character
// wears while a quest is, or is not yet, finished (SpineSkinConditionData).
#include <memory>
#include <optional>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

struct CharacterSpineData {
  std::string id;         // a character id or a skin id
  std::string skinColor;  // six hex digits, may be empty
  float scale = 1.0f;
  std::string action;
  std::string emotion;
  std::string appearance;  // comma-separated item ids, may be empty
  std::string costume;     // comma-separated item ids, may be empty
  bool isGM = false;

  std::shared_ptr<CharacterSpineData> Clone() const { return std::make_shared<CharacterSpineData>(*this); }
};
LV_JSON_STRUCT(CharacterSpineData, (), (id, skinColor, scale, action, emotion, appearance, costume, isGM))

// The look of an NPC: a CharacterSpineData without fields of its own.
struct NpcSpineData : CharacterSpineData {};

class SpineSkinConditionData {
 public:
  static constexpr char NotSymbol = '!';

  std::string skinId;
  std::string characterId;
  // The quest the skin depends on; a leading '!' means "while the quest is not finished".
  std::string finishedQuestId;
  std::string npcName_th;
  std::string npcName_en;
  std::string skinName_th;
  std::string skinName_en;

  // finishedQuestId without its '!' (worked out once and kept); sets IsCheckUnfinished when the
  // '!' was there.
  const std::string& FinishedQuestId() const;
  // Read after FinishedQuestId has been asked once.
  bool IsCheckUnfinished() const { return isCheckUnfinished_; }

 private:
  mutable std::optional<std::string> finishedQuestIdCache_;
  mutable bool isCheckUnfinished_ = false;
};
LV_JSON_STRUCT(SpineSkinConditionData, (),
               (skinId, characterId, finishedQuestId, npcName_th, npcName_en, skinName_th, skinName_en))

inline const std::string& SpineSkinConditionData::FinishedQuestId() const {
  if (!finishedQuestIdCache_) {
    if (!finishedQuestId.empty() && finishedQuestId.front() == NotSymbol) {
      isCheckUnfinished_ = true;
      finishedQuestIdCache_ = finishedQuestId.substr(1);
    } else {
      finishedQuestIdCache_ = finishedQuestId;
    }
  }
  return *finishedQuestIdCache_;
}

}  // namespace Lumaville
