/*
 * Offers the spy a set of words as pooled buttons and reports the one clicked. SetInfo clears the
 * old choices and awaits CreateChoice for each word in turn; a click runs from the button through
 * OnSelectTrigger to the panel's Selected and on to onSelect. createdChoices lists the cards to
 * give back, while choicesDict finds a choice by its word and keeps a word from appearing twice.
 */
#include "games/board/spyfall/spyfall_spy_answer_panel.hpp"

#include <string>
#include <vector>

#include "core/pooling.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_lobby_panel.hpp"
#include "games/board/spyfall/spyfall_main_panel.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::Ref;
using spyfall_parts::PlaySfx;
using spyfall_parts::Show;
using spyfall_parts::Write;
using spyfall_parts::PartOf;
using spyfall_parts::ObjectPartOf;
using spyfall_parts::ReturnCard;

}  // namespace

// ---- the spy's answer

SpyfallSpyAnswerPanel* SpyfallChoiceElement::AnswerPanel() {
  SpyfallMainPanel* main = SpyfallLobbyPanel::MainPanel();
  return main != nullptr ? main->spyAnswerPanel.Get() : nullptr;
}

void SpyfallChoiceElement::BindParts() {
  selectButton = PartOf<ui::Button>(this, "Select");
  selectMask = ObjectPartOf(this, "Selected");
  // Emptied first, so that a copy without a button or a "Word" child does not keep the label of
  // its template.
  textTitle = Ref<ui::Text>();
  if (selectButton) {
    if (lv::engine::Transform* word = selectButton->gameObject()->transform()->Find("Word")) {
      textTitle = Ref<ui::Text>(word->GetComponent<ui::Text>());
    }
  }
}

void SpyfallChoiceElement::Init(const std::string& titleWord) {
  Write(textTitle, titleWord);
  ActiveSelectMask(false);
  if (selectButton) {
    // A pooled choice may still have the listener of its last use, and one click would then report
    // twice.
    selectButton->onClick.RemoveAllListeners();
    const Ref<SpyfallChoiceElement> self(this);
    selectButton->onClick.AddListener([self] {
      if (self) self->OnSelectTrigger();
    });
  }
}

void SpyfallChoiceElement::ActiveSelectMask(bool isActive) { Show(selectMask, isActive); }

// Marks this choice only; the masks of the others stay as they are. The word reported is read back
// from the label, so the label's text has to equal the key in choicesDict.
void SpyfallChoiceElement::OnSelectTrigger() {
  ActiveSelectMask(true);
  if (!textTitle) {
    for (ui::Text* label : gameObject()->GetComponentsInChildren<ui::Text>(true)) {
      if (label != nullptr) {
        textTitle = Ref<ui::Text>(label);
        break;
      }
    }
  }
  // The panel that made the choice comes first; the scene's panel is looked up only when no owner
  // is set.
  SpyfallSpyAnswerPanel* panel = owner ? owner.Get() : AnswerPanel();
  if (panel != nullptr && textTitle) panel->Selected(textTitle->text());
}

void SpyfallChoiceElement::SetInteractable(bool isInteractable) {
  if (selectButton) selectButton->SetInteractable(isInteractable);
}

void SpyfallSpyAnswerPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Spy_Select_Answer"));
  ExternalPanel::Open();
}

// The words are taken by value, so the coroutine has its own copy while it is suspended between
// choices.
lv::engine::Task<void> SpyfallSpyAnswerPanel::SetInfo(std::vector<std::string> wordGroup) {
  ClearCurrentChoices();
  const Ref<SpyfallSpyAnswerPanel> self(this);
  for (const std::string& word : wordGroup) {
    co_await CreateChoice(word);
    // The panel can be destroyed during the wait, and the next round of the loop would use its
    // members.
    if (!self) co_return;
  }
}

lv::engine::Task<void> SpyfallSpyAnswerPanel::CreateChoice(std::string word) {
  if (choicesDict.count(word) || !choiceElementTemplate || !choiceContainer) co_return;
  SpyfallChoiceElement* choice = PoolHelper::GetPool<SpyfallChoiceElement>(choiceElementTemplate.Get(), choiceContainer->transform());
  if (choice == nullptr) co_return;
  // Hidden until it is bound and has its word, so the text of an earlier use does not show during
  // the frame of waiting.
  choice->gameObject()->SetActive(false);
  const Ref<SpyfallChoiceElement> taken(choice);
  const Ref<SpyfallSpyAnswerPanel> self(this);
  co_await lv::engine::NextFrame();
  if (!self || !taken) co_return;
  // Cleared meanwhile, or the word came twice while its choice was on the way.
  if (choicesDict.count(word)) {
    ReturnCard(choiceElementTemplate, choice);
    co_return;
  }
  choice->gameObject()->SetActive(true);
  lv::engine::Transform* at = choice->gameObject()->transform();
  // A reused card may sit anywhere among its siblings; moving it last keeps the choices in the
  // order of the words.
  at->SetAsLastSibling();
  at->SetLocalScale(choiceElementTemplate->gameObject()->transform()->localScale());
  at->SetLocalRotation(lv::engine::Quaternion::identity());
  choice->BindParts();
  choice->owner = Ref<SpyfallSpyAnswerPanel>(this);
  choice->Init(word);
  choice->SetInteractable(interactable);
  createdChoices.emplace_back(choice);
  choicesDict[word] = choice;
}

void SpyfallSpyAnswerPanel::ClearCurrentChoices() {
  for (const Ref<SpyfallChoiceElement>& choice : createdChoices) ReturnCard(choiceElementTemplate, choice.Get());
  createdChoices.clear();
  // Has to be emptied together with the list: a word left here would make CreateChoice skip it in
  // the next set.
  choicesDict.clear();
}

void SpyfallSpyAnswerPanel::Selected(const std::string& word) {
  PlaySfx(SfxEnum::confirm);
  if (onSelect) onSelect(word);
}

// A word without a choice is ignored.
void SpyfallSpyAnswerPanel::ActiveSelectMaskWithMatchesWord(const std::string& word, bool active) {
  const auto it = choicesDict.find(word);
  if (it != choicesDict.end() && it->second) it->second->ActiveSelectMask(active);
}

void SpyfallSpyAnswerPanel::SetInteracable(bool intertacable) {
  interactable = intertacable;
  for (const Ref<SpyfallChoiceElement>& choice : createdChoices) {
    if (choice) choice->SetInteractable(intertacable);
  }
}

}  // namespace Lumaville
