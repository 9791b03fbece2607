#pragma once
// The spy's answers' result.
#include <string>
#include <vector>

#include "data/records/board_game_records.hpp"
#include "engine/math.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"
#include "games/board/spyfall/spyfall_avatar_load.hpp"

namespace Lumaville {

// One answer of the result: the player's picture and name, his answer and whether it is right.
class SpyfallSpyAnswerSlot final : public lv::engine::Cloneable<SpyfallSpyAnswerSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textAnswer;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imageFrame;
  lv::engine::Ref<lv::engine::GameObject> correctIcon;
  lv::engine::Ref<lv::engine::GameObject> IncorrectIcon;
  lv::engine::Ref<lv::engine::GameObject> loadingAvatarUi;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  SpyfallPlayerInfo playerInfo;
  SpyfallAvatarLoad loadAction;
  // The frame keeps the template's colour: the player's colour is not applied.
  void SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor, const std::string& answer, bool isCorrect);
  lv::engine::Task<void> LoadAvatarDisplay();
  // Points the parts at the card's own children (a pooled copy starts with its template's).
  void BindParts();

 protected:
  void OnDisable() override { loadAction.Dispose(); }
};

// The villagers' word and one card per answer.
class SpyfallSpyAnswerResultPanel final : public lv::engine::Cloneable<SpyfallSpyAnswerResultPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::ui::Text> textCorrectWord;
  lv::engine::Ref<lv::engine::GameObject> container;
  lv::engine::Ref<SpyfallSpyAnswerSlot> answerSlotTemplate;
  std::vector<lv::engine::Ref<SpyfallSpyAnswerSlot>> answerSlots;
  void Open() override;
  // "Key : " and the word.
  void SetCorrectWord(const std::string& correctWord);
  // A card from the pool; the revealed answer's sound is raised with its correctness.
  void AddPlayerAnswerSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor, const std::string& answer,
                           bool isCorrectAnswer);
  void ClearPlayerAnswerSlots();
};

}  // namespace Lumaville
