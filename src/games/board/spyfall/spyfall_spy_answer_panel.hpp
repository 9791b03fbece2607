#pragma once
// The spy's answer: one choice per word.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

class SpyfallSpyAnswerPanel;

// One word the spy may choose.
class SpyfallChoiceElement final : public lv::engine::Cloneable<SpyfallChoiceElement> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;
  lv::engine::Ref<lv::engine::GameObject> selectMask;
  // The spy-answer panel of the board-game scene's main panel, or none.
  static SpyfallSpyAnswerPanel* AnswerPanel();
  void Init(const std::string& titleWord);
  void ActiveSelectMask(bool isActive);
  // The choice clicked: marked, and the main panel's answer panel told the word.
  void OnSelectTrigger();
  void SetInteractable(bool isInteractable);
  // Points the parts at the choice's own children ("Select", its "Word", "Selected").
  void BindParts();
  // The panel the choice was made by (a choice outside the board-game scene tells it).
  lv::engine::Ref<SpyfallSpyAnswerPanel> owner;
};

class SpyfallSpyAnswerPanel final : public lv::engine::Cloneable<SpyfallSpyAnswerPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::GameObject> choiceContainer;
  lv::engine::Ref<SpyfallChoiceElement> choiceElementTemplate;
  std::vector<lv::engine::Ref<SpyfallChoiceElement>> createdChoices;
  std::map<std::string, lv::engine::Ref<SpyfallChoiceElement>> choicesDict;
  std::function<void(const std::string&)> onSelect;
  // Whether the whole panel takes clicks (the choices made later follow it).
  bool interactable = false;

  void Open() override;
  // The choices of the words, one a frame, each word once.
  lv::engine::Task<void> SetInfo(std::vector<std::string> wordGroup);
  // One choice from the pool, set up a frame later; a word shown already is not shown again.
  lv::engine::Task<void> CreateChoice(std::string word);
  void ClearCurrentChoices();
  void Selected(const std::string& word);
  void ActiveSelectMaskWithMatchesWord(const std::string& word, bool active);
  void SetInteracable(bool intertacable);
};

}  // namespace Lumaville
