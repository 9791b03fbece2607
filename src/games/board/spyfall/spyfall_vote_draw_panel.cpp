/*
 * Fills the tie panel with one pooled card per tied player and hands the cards back when it is
 * cleared. Opening writes only the title and closing hides only the thumbnail, so the cards stay
 * until ClearAllSlot is called.
 */
#include "games/board/spyfall/spyfall_vote_draw_panel.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::Ref;
using spyfall_parts::Show;
using spyfall_parts::Write;
using spyfall_parts::PartOf;
using spyfall_parts::TakeCard;
using spyfall_parts::ReturnCard;

}  // namespace

// ---- the tie and the outcast result

void SpyfallVoteDrawSlot::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor) {
  // The parts are looked up under this card on each call, so a copy of the template writes to its
  // own children.
  textName = PartOf<ui::Text>(this, "Name");
  imageFrame = PartOf<ui::Image>(this, "Frame");
  playerAvatarUI = PartOf<ui::RawImage>(this, "Avatar");
  playerInfo = shown;
  Write(textName, Spyfall::ResultName(shown));
  if (imageFrame) imageFrame->SetColor(playerColor);
  // OnDisable disposes the load, so a card that is used again may need a new one before its
  // picture is requested.
  if (!loadAction) loadAction.Create();
  LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUI, nullptr).Forget();
}

void SpyfallVoteDrawPanel::Open() {
  Write(textTitle, LocalizationSystem::GetSpyfallLocalized("Player_Outcast"));
  ExternalPanel::Open();
}

void SpyfallVoteDrawPanel::Close() {
  HideThumbnail();
  ExternalPanel::Close();
}

void SpyfallVoteDrawPanel::ClearAllSlot() {
  for (const Ref<SpyfallVoteDrawSlot>& card : createdSlots) ReturnCard(slotTemplate, card.Get());
  // Emptied along with the return, since the pool may hand these cards out again.
  createdSlots.clear();
}

void SpyfallVoteDrawPanel::AddDrawSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor) {
  SpyfallVoteDrawSlot* card = TakeCard(slotTemplate, slotContainer);
  // Without a card the player is left out, and createdSlots never holds a null entry.
  if (card == nullptr) return;
  card->SetInfo(playerInfo, playerColor);
  createdSlots.emplace_back(card);
}

void SpyfallVoteDrawPanel::ShowThumbnail() { Show(thumbnail, true); }
void SpyfallVoteDrawPanel::HideThumbnail() { Show(thumbnail, false); }

}  // namespace Lumaville
