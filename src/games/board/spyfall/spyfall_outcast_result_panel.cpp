/*
 * Deals a covered card per player into one of two team columns and turns single cards over on
 * request. AddPlayerSlot takes a card from the pool, has SetInfo cover it and files it by player
 * id in createdSlots; revealing, looking up and removing a player go through that map, so a card
 * must be added first. A reveal shows name, colour and mark at once and leaves the cover on until
 * the avatar picture is in place. ClearAllPlayerSlot hands the cards back and empties the map
 * before a fresh deal.
 */
#include "games/board/spyfall/spyfall_outcast_result_panel.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Ref;
using spyfall_parts::PlaySfx;
using spyfall_parts::Show;
using spyfall_parts::ShowOf;
using spyfall_parts::Write;
using spyfall_parts::PartOf;
using spyfall_parts::ObjectPartOf;
using spyfall_parts::TakeCard;
using spyfall_parts::ReturnCard;

void LogNoOutcastSlot(const std::string& playerId) {
  lv::engine::Debug::LogError("Player id <" + playerId + "> not found in create outcsat slot");
}

}  // namespace

// Looks the parts up again because a pooled card is a copy with children of its own, then undoes
// whatever its last use left on it.
void SpyfallOutcastPlayerSlot::SetInfo(const SpyfallPlayerInfo& shown) {
  textName = PartOf<ui::Text>(this, "Name");
  imageFrame = PartOf<ui::Image>(this, "Frame");
  hideMask = ObjectPartOf(this, "Cover");
  outcastMask = ObjectPartOf(this, "Outcast");
  playerAvatarUI = PartOf<ui::RawImage>(this, "Avatar");
  playerInfo = shown;
  revealed = false;
  Write(textName, "???");
  if (imageFrame) imageFrame->SetColor(defaultColor);
  Show(hideMask, true);
  Show(outcastMask, false);
  ShowOf(playerAvatarUI, false);
  // Cancelling also outdates a fetch begun for the card's former player, so his picture does not
  // land on this one.
  if (loadAction) {
    loadAction.Cancel();
  } else {
    loadAction.Create();
  }
}

lv::engine::Task<void> SpyfallOutcastPlayerSlot::RevealOutcast(lv::engine::Color playerColor) {
  // The name, the colour and the mark at once: the reveal does not wait on the picture's fetch.
  revealed = true;
  Write(textName, Spyfall::ResultName(playerInfo));
  if (imageFrame) imageFrame->SetColor(playerColor);
  Show(outcastMask, true);
  if (loadAction) {
    loadAction.Cancel();
  } else {
    loadAction.Create();
  }
  const Ref<SpyfallOutcastPlayerSlot> self(this);
  // Runs as the load's last step, after the texture is set; without an icon the cover stays.
  std::function<void()> uncovered = [self] {
    if (!self) return;
    ShowOf(self->playerAvatarUI, true);
    Show(self->hideMask, false);
  };
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUI,
                               std::move(uncovered));
}

void SpyfallOutcastResultPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Player_Outcast"));
  Write(vilagerTeamLabel, LocalizationSystem::GetSpyfallLocalized("Villager"));
  Write(SpyTeamLabel, LocalizationSystem::GetSpyfallLocalized("Spy"));
  ExternalPanel::Open();
}

void SpyfallOutcastResultPanel::SetkeywordDispaly(const std::string& villangerWord, const std::string& spyWord) {
  Write(textVillangerWord, villangerWord);
  Write(textSpyWord, spyWord);
}

void SpyfallOutcastResultPanel::ClearAllPlayerSlot() {
  for (const auto& [id, card] : createdSlots) ReturnCard(outcastPlayerSlotTemplate, card.Get());
  createdSlots.clear();
}

void SpyfallOutcastResultPanel::AddPlayerSlot(const SpyfallPlayerInfo& playerInfo) {
  if (createdSlots.count(playerInfo.id)) return;
  // A role other than villager lands in the spy column.
  const Ref<GameObject>& column = playerInfo.role == SpyfallPlayerRole::villager ? villangerContainer : spyContainer;
  SpyfallOutcastPlayerSlot* card = TakeCard(outcastPlayerSlotTemplate, column);
  if (card == nullptr) return;
  card->SetInfo(playerInfo);
  createdSlots[playerInfo.id] = card;
}

// An id without a live card is logged as an error and gives null, which the callers here test for.
SpyfallOutcastPlayerSlot* SpyfallOutcastResultPanel::GetPlayerSlot(const std::string& playerId) {
  const auto it = createdSlots.find(playerId);
  if (it == createdSlots.end() || !it->second) {
    LogNoOutcastSlot(playerId);
    return nullptr;
  }
  return it->second.Get();
}

void SpyfallOutcastResultPanel::RevealOutcastedPlayer(const std::string& playerId, lv::engine::Color playerColor) {
  if (SpyfallOutcastPlayerSlot* card = GetPlayerSlot(playerId)) card->RevealOutcast(playerColor).Forget();
}

void SpyfallOutcastResultPanel::RemovePlayerSlot(const std::string& playerId) {
  SpyfallOutcastPlayerSlot* card = GetPlayerSlot(playerId);
  if (card == nullptr) return;
  // The card goes back to the pool and its entry is erased, so AddPlayerSlot can deal this player
  // again.
  ReturnCard(outcastPlayerSlotTemplate, card);
  createdSlots.erase(playerId);
}

}  // namespace Lumaville
