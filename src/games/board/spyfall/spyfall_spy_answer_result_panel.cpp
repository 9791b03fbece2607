/*
 * Shows what the spies answered, one pooled card per answer, beside the correct word. Whether an
 * answer is right is decided by the caller and passed in; the card just picks its icon by it.
 * AddPlayerAnswerSlot fills a card, announces the result to the global event hub and records the
 * card in answerSlots, from which ClearPlayerAnswerSlots gives the cards back.
 */
#include "games/board/spyfall/spyfall_spy_answer_result_panel.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::Ref;
using spyfall_parts::PlaySfx;
using spyfall_parts::Show;
using spyfall_parts::Write;
using spyfall_parts::PartOf;
using spyfall_parts::ObjectPartOf;
using spyfall_parts::TakeCard;
using spyfall_parts::ReturnCard;

}  // namespace

void SpyfallSpyAnswerSlot::BindParts() {
  textAnswer = PartOf<ui::Text>(this, "Answer");
  textName = PartOf<ui::Text>(this, "Name");
  imageFrame = PartOf<ui::Image>(this, "Frame");
  correctIcon = ObjectPartOf(this, "Correct");
  IncorrectIcon = ObjectPartOf(this, "Incorrect");
  loadingAvatarUi = ObjectPartOf(this, "Loading");
  playerAvatarUI = PartOf<ui::RawImage>(this, "Avatar");
}

void SpyfallSpyAnswerSlot::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color, const std::string& answer,
                                   bool isCorrect) {
  // A pooled card has to find its own children before the writes below, which go through these
  // references.
  BindParts();
  playerInfo = shown;
  Write(textAnswer, answer);
  Write(textName, Spyfall::ResultName(shown));
  // Both icons are set each time, since a reused card may still show the opposite result.
  Show(correctIcon, isCorrect);
  Show(IncorrectIcon, !isCorrect);
  if (!loadAction) loadAction.Create();
  LoadAvatarDisplay().Forget();
}

lv::engine::Task<void> SpyfallSpyAnswerSlot::LoadAvatarDisplay() {
  const Ref<SpyfallSpyAnswerSlot> self(this);
  // The callback holds a reference to test, as the card may be destroyed before its picture is
  // loaded.
  std::function<void()> loaded = [self] {
    if (self) Show(self->loadingAvatarUi, false);
  };
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUI,
                               std::move(loaded));
}

void SpyfallSpyAnswerResultPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Spy_Select_Answer_Result"));
  ExternalPanel::Open();
}

void SpyfallSpyAnswerResultPanel::SetCorrectWord(const std::string& correctWord) { Write(textCorrectWord, "Key : " + correctWord); }

void SpyfallSpyAnswerResultPanel::AddPlayerAnswerSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor,
                                                      const std::string& answer, bool isCorrectAnswer) {
  SpyfallSpyAnswerSlot* card = TakeCard(answerSlotTemplate, container);
  // Without a card there is no event either, so listeners hear only of answers that are shown.
  if (card == nullptr) return;
  card->SetInfo(playerInfo, playerColor, answer, isCorrectAnswer);
  // Raised once per card: two spies' answers give two events, each with its own result. Without a
  // hub the card is still shown and recorded.
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->UiEvent().OnRevealSpyAnswer(isCorrectAnswer);
  answerSlots.emplace_back(card);
}

void SpyfallSpyAnswerResultPanel::ClearPlayerAnswerSlots() {
  for (const Ref<SpyfallSpyAnswerSlot>& card : answerSlots) ReturnCard(answerSlotTemplate, card.Get());
  // Emptied so that the next clearing does not return the same cards again.
  answerSlots.clear();
}

}  // namespace Lumaville
