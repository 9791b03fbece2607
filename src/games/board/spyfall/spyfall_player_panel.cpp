/*
 * Seats players on a fixed row of cards and switches those cards between lobby, play, voting and
 * vote result. The panel keeps two views of the same cards: playerSlot holds the whole row, free
 * cards included, while initedPlayerSlot maps a player id to the card taken for it. AddPlayerSlot
 * has to run before a call that names a player, because those calls find their card through the
 * map. Votes are stored as mark images on the voted player's card, so the number of marks is the
 * vote count, and the result display later reveals them one by one. EnableLobbyMode frees the row
 * for new players.
 */
#include "games/board/spyfall/spyfall_player_panel.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"

#include <algorithm>
#include <string>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/tasks/awaiters.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/board/spyfall/spyfall_game_manager.hpp"
#include "games/board/spyfall/spyfall_panel_parts.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Ref;
using spyfall_parts::Show;
using spyfall_parts::ShowOf;
using spyfall_parts::Write;
using spyfall_parts::MakeImage;
using spyfall_parts::At;

}  // namespace

// ---- player cards

lv::engine::Color SpyfallPlayerSlot::PlayerColor() const {
  return imageColorPlayer ? imageColorPlayer->color() : lv::engine::Color{1, 1, 1, 1};
}

// Needs both the stored player and isInited, so a freed card never counts as the local player's.
bool SpyfallPlayerSlot::IsOwnSlot() const { return playerInfo && isInited && playerInfo->id == PlayerData::UserId; }

// Order matters here: playerInfo and isInited are set before EnabledLobbyMode, whose reset asks
// IsOwnSlot whether to show the owner image.
void SpyfallPlayerSlot::SetInfo(const SpyfallPlayerInfo& receivePlayerInfo, std::function<void(const std::string&)> voted) {
  if (loadAction) {
    loadAction.Cancel();
  } else {
    // A cancel clears the icon, which goes back to the avatar loader.
    const Ref<ui::RawImage> picture = playerAvatarUI;
    // Captures a Ref to the picture instead of the card, so the callback does nothing if the
    // picture is already gone.
    loadAction.Create([picture] {
      if (ui::RawImage* raw = picture.Get()) {
        raw->SetTextureObject(nullptr);
        raw->SetColor(lv::engine::Color{0, 0, 0, 0});
      }
    });
  }
  playerInfo = receivePlayerInfo;
  isInited = true;
  // A taken seat shows its player's colour.
  ShowOf(imageColorPlayer, true);
  onVoted = std::move(voted);
  if (buttonVote) {
    // A card is reused for different players, so old listeners go first; otherwise one click would
    // report a vote several times.
    buttonVote->onClick.RemoveAllListeners();
    buttonVote->onClick.AddListener([this] {
      // The id is read at click time, so a click after SetDefault has emptied playerInfo reports
      // nothing.
      if (onVoted && playerInfo) onVoted(playerInfo->id);
    });
  }
  Write(textName, Spyfall::ResultName(*playerInfo));
  Write(voteLabel, LocalizationSystem::GetSpyfallLocalized("Vote"));
  ClearVoteCount();
  EnabledLobbyMode();
  LoadAvatarDisplay().Forget();
  // Comes after EnabledLobbyMode, which resets the label to unready and would overwrite the
  // player's real state.
  SetReadyDisplay(playerInfo->isReady);
}

lv::engine::Task<void> SpyfallPlayerSlot::LoadAvatarDisplay() {
  if (!playerInfo || playerInfo->id.empty()) return lv::engine::CompletedTask();
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo->id, playerAvatarUI, nullptr);
}

void SpyfallPlayerSlot::SetDefault() {
  // Emptied before SetDefaultElement, so that IsOwnSlot is false there and the owner image stays
  // hidden.
  playerInfo.reset();
  SetDefaultElement();
  // A free seat shows no colour: the colour is its player's, and it has none.
  ShowOf(imageColorPlayer, false);
  Write(textName, "");
  isInited = false;
}

// The common base of lobby and vote mode: each calls this, then shows its own parts. The sent-hint
// and got-voted marks are not touched here; HideSentHint and DisabledVoteMode hide those.
void SpyfallPlayerSlot::SetDefaultElement() {
  ShowOf(imageOwner, false);
  Show(lobbyElement, false);
  Show(voteElement, false);
  Show(voteCountElement, false);
  Show(playerProfile, false);
  Show(hintElement, false);
  ShowOf(imageOutcast, false);
  ShowOf(imageOwner, IsOwnSlot());
}

void SpyfallPlayerSlot::EnabledLobbyMode() {
  SetDefaultElement();
  Show(playerProfile, true);
  Show(lobbyElement, true);
  SetReadyDisplay(false);
}

void SpyfallPlayerSlot::EnabledGameMode() { Show(lobbyElement, false); }

void SpyfallPlayerSlot::EnabledVoteMode() {
  SetDefaultElement();
  Show(playerProfile, true);
  Show(voteElement, true);
  if (IsOwnSlot()) ShowOf(imageOwner, true);
}

void SpyfallPlayerSlot::DisabledVoteMode() {
  Show(voteElement, false);
  Show(onGetVotedElement, false);
}

void SpyfallPlayerSlot::EnabledVoteCount() {
  if (!voteDisplays.empty()) HideVoteDisplay();
  Show(voteCountElement, true);
  // A pop-up started again replaces the one running.
  PopUpVoteMarks(Ref<SpyfallPlayerSlot>(this), ++voteMarksRound_).Forget();
}

void SpyfallPlayerSlot::HideVoteDisplay() {
  for (const Ref<ui::Image>& mark : voteDisplays) ShowOf(mark, false);
}

// Static and given a Ref because the card may be destroyed during a wait; the pointer is fetched
// again after each one. The wait comes before each mark: with three marks and 500 ms they appear
// at about 500, 1000 and 1500 ms, and the loop ends at i = 3. The size is read afresh every time,
// so a mark added while this runs is also reached.
lv::engine::Task<void> SpyfallPlayerSlot::PopUpVoteMarks(Ref<SpyfallPlayerSlot> self, std::uint64_t round) {
  constexpr std::int64_t kWaitMs = SpyfallConfigure::ShowVoteCountDuration;
  for (std::size_t i = 0;; ++i) {
    SpyfallPlayerSlot* slot = self.Get();
    if (slot == nullptr || slot->voteMarksRound_ != round || i >= slot->voteDisplays.size()) co_return;
    co_await lv::engine::Delay(kWaitMs);
    slot = self.Get();
    // Marks cleared meanwhile are not touched.
    if (slot == nullptr || slot->voteMarksRound_ != round || i >= slot->voteDisplays.size()) co_return;
    ShowOf(slot->voteDisplays[i], true);
    if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance(); hub && !hub->UiEvent().OnVoteCountPoppingUp.Empty()) {
      hub->UiEvent().OnVoteCountPoppingUp();
    }
  }
}

void SpyfallPlayerSlot::DisabledVoteCount() { Show(voteCountElement, false); }

void SpyfallPlayerSlot::SetReadyDisplay(bool isReady) {
  // On a free card the label keeps its last text and colour.
  if (!playerInfo) return;
  if (textReady) {
    textReady->SetText(LocalizationSystem::GetSpyfallLocalized(isReady ? "Ready" : "Unready"));
    textReady->SetColor(isReady ? colorReadyStatus : colorUnreadyStatus);
  }
}

void SpyfallPlayerSlot::ShowHintDisplay(const std::string& hintText) {
  Write(textHint, hintText);
  Show(hintElement, true);
}

void SpyfallPlayerSlot::HideHintDispaly() { Show(hintElement, false); }
void SpyfallPlayerSlot::ShowSentHint() {
  Show(onSendedElement, true);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->UiEvent().OnShowHintMark();
}
void SpyfallPlayerSlot::HideSentHint() { Show(onSendedElement, false); }
void SpyfallPlayerSlot::ShowTakeVoted() { Show(onGetVotedElement, true); }
void SpyfallPlayerSlot::EnabledOutcast() { ShowOf(imageOutcast, true); }

void SpyfallPlayerSlot::IncreaseVoteCount(lv::engine::Color voterColor) {
  if (!voteContainer) return;
  ui::Image* mark = MakeImage("Vote" + std::to_string(voteDisplays.size()), voteContainer->transform());
  mark->SetColor(voterColor);
  // In a row from the left of the card's mark band.
  constexpr float kMark = 28;
  // The size is read before the new mark is stored, so it is this mark's index: the third mark has
  // index 2 and sits at x = 2 * (28 + 6) = 68.
  At(mark, {0, 0.5f}, {static_cast<float>(voteDisplays.size()) * (kMark + 6), 0}, {kMark, kMark});
  voteDisplays.emplace_back(mark);
}

void SpyfallPlayerSlot::ClearVoteCount() {
  for (const Ref<ui::Image>& mark : voteDisplays) {
    if (mark) GameObject::Destroy(mark->gameObject());
  }
  voteDisplays.clear();
  // Ends a pop-up still waiting: one started as round 4 wakes to find 5 and stops, so it cannot
  // reveal marks of the next vote.
  ++voteMarksRound_;
}

void SpyfallPlayerPanel::EnableLobbyMode() {
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (slot) slot->SetDefault();
  }
  initedPlayerSlot.clear();
}

// Takes the first free card in row order. An id already seated is ignored and its card is not
// refreshed; when no card is free the player is dropped without a log.
void SpyfallPlayerPanel::AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, std::function<void(const std::string&)> onVoted) {
  if (initedPlayerSlot.count(playerInfo.id)) return;
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (!slot || slot->isInited) continue;
    slot->SetInfo(playerInfo, std::move(onVoted));
    initedPlayerSlot[playerInfo.id] = slot;
    return;
  }
}

// Logs an error and returns null for an id without a live card, so callers must check the result.
SpyfallPlayerSlot* SpyfallPlayerPanel::GetPlayerSlot(const std::string& playerId) {
  const auto it = initedPlayerSlot.find(playerId);
  if (it == initedPlayerSlot.end() || !it->second) {
    lv::engine::Debug::LogError("Player id <" + playerId + "> not find in inited player slot");
    return nullptr;
  }
  return it->second.Get();
}

lv::engine::Color SpyfallPlayerPanel::GetPlayerColor(const std::string& playerId) {
  // Looks the id up directly, since GetPlayerSlot would log an error where white is a valid
  // answer.
  const auto it = initedPlayerSlot.find(playerId);
  return it != initedPlayerSlot.end() && it->second ? it->second->PlayerColor() : lv::engine::Color{1, 1, 1, 1};
}

void SpyfallPlayerPanel::SetReadyStatus(const std::string& playerId, bool isReady) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->SetReadyDisplay(isReady);
}

void SpyfallPlayerPanel::ShowHint(const std::string& playerId, const std::string& hint) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->ShowHintDisplay(hint);
}

void SpyfallPlayerPanel::HideAllHint() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->HideHintDispaly();
  }
}

void SpyfallPlayerPanel::ClearAllPlayersVoteCount() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->ClearVoteCount();
  }
}

void SpyfallPlayerPanel::IncreaseVoteCount(const std::string& playerId, lv::engine::Color playerColor) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->IncreaseVoteCount(playerColor);
}

void SpyfallPlayerPanel::EnabledPlayerWasOutcast(const std::string& playerId) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->EnabledOutcast();
}

void SpyfallPlayerPanel::EnableGameplayMode() {
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (slot) slot->EnabledGameMode();
  }
}

void SpyfallPlayerPanel::EnabledVoteState() {
  for (auto& [id, slot] : initedPlayerSlot) {
    // Outcast players are skipped because EnabledVoteMode would hide their outcast image and offer
    // them as a target. The flag is read from the card's own copy of the player, which
    // EnabledOutcast does not change.
    if (slot && slot->playerInfo && !slot->playerInfo->isOutcast) slot->EnabledVoteMode();
  }
}

void SpyfallPlayerPanel::DisabledVoteState() {
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (slot) slot->DisabledVoteMode();
  }
}

void SpyfallPlayerPanel::EnabledVoteResultState() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot && slot->playerInfo && !slot->playerInfo->isOutcast) slot->EnabledVoteCount();
  }
}

void SpyfallPlayerPanel::DisabledVoteResultState() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->DisabledVoteCount();
  }
}

// Counts hidden marks too, so it is right before the pop-up finishes. Counts of 1, 3 and 3 give 3,
// without telling that two players tie; no cards or no votes give 0.
std::int32_t SpyfallPlayerPanel::GetHigherVoteCount() const {
  std::int32_t most = 0;
  for (const auto& [id, slot] : initedPlayerSlot) {
    if (slot) most = std::max(most, slot->GetVoteCount());
  }
  return most;
}

void SpyfallPlayerPanel::HideAllSentHintMark() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->HideSentHint();
  }
}

}  // namespace Lumaville
