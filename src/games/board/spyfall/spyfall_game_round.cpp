/*
 * Drives one round on each client, from dealing roles and words through hints, a vote and its
 * result to the spy's last guess. An Enter method usually has the host settle the outcome and send
 * it first, then updates the local panels and starts a countdown that names the next phase; the
 * Exit methods stop the countdown and close what was opened. Coroutines take a lifetime token at
 * the start and test it after a wait before touching members again, and the longer waits test the
 * phase too. The player dictionary, the vote tallies and outcastVotedPlayerId carry the state from
 * one phase to the next, so each phase resets its own part on entry.
 */
#include <algorithm>
#include <utility>

#include <boost/json.hpp>

#include "base/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/board/spyfall/spyfall_game_manager.hpp"
#include "games/board/spyfall/spyfall_message_values.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace bj = boost::json;
using lv::engine::Debug;
using lv::engine::Task;
using Kind = SpyfallClientMessage;
using Phase = SpyfallGameState;

namespace {

using spyfall_values::RoleName;
using spyfall_values::ListJson;

// Packs a whole JSON structure into a single text value, so a role table or word list fits in one
// slot of a message.
MatchValue JsonText(const bj::value& value) { return MatchValue::Of(bj::serialize(value)); }

// The separator is added only once the text has content, so {"a", "b"} gives "a, b" and an empty
// list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

}  // namespace

// ---- the round

void SpyfallGameManagerBase::GeneratePlayersRole() {
  const Spyfall::Deal deal = Spyfall::DealRoles(sortingPlayerList);
  totalSpyCount = deal.totalSpyCount;
  for (const auto& [id, role] : deal.roles) {
    // A dealt id without an entry in the dictionary is skipped, not added.
    if (SpyfallPlayerInfo* info = PlayerInfo(id)) info->role = role;
  }
}

Task<void> SpyfallGameManagerBase::InitRoleEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  // Answers and votes from an earlier game are cleared on every client, before the host-only part,
  // so nobody starts with an action marked as already taken.
  votedBy_.clear();
  hinted_ = voted_ = spyAnswered_ = false;
  if (IsHost()) {
    // Every player still present gets a role; one who left before the deal is dropped from it.
    std::erase_if(sortingPlayerList, [&](const std::string& id) { return !CurrentPlayerPresences().count(id); });
    // The dictionary is pruned along with the list because GetAlivePlayerCount and the end-of-game
    // test count its entries. A leftover entry for someone who has gone would keep
    // CheckAllPlayeVoted waiting for a vote that can't come.
    std::erase_if(playerInfosDict, [&](const auto& entry) { return !CurrentPlayerPresences().count(entry.first); });
    GeneratePlayersRole();
    bj::object roles;
    for (const std::string& id : sortingPlayerList) {
      // Roles travel as the enum's numeric value keyed by user id, so renumbering
      // SpyfallPlayerRole changes the message format.
      if (const SpyfallPlayerInfo* info = PlayerInfo(id)) roles[id] = static_cast<std::int64_t>(info->role);
    }
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = JsonText(roles);
    data[OperationHashKey::Value2] = MatchValue::Of(static_cast<std::int64_t>(totalSpyCount));
    co_await Send(Kind::EnterInitRole, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("");
  RefreshPlayerSlotUi();
  // The result panel's slots are rebuilt after the host has dealt, since each slot is filled from
  // the player's info, role included.
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->OutcastResultPanel) {
    main->OutcastResultPanel->ClearAllPlayerSlot();
    for (const std::string& id : sortingPlayerList) {
      if (const SpyfallPlayerInfo* info = PlayerInfo(id)) main->OutcastResultPanel->AddPlayerSlot(*info);
    }
  }
  // This phase has no countdown: the host moves on as soon as the roles are out, and the other
  // clients don't advance from here by themselves.
  if (IsHost()) gameLogicState.Change(Phase::InitKeyword);
}

void SpyfallGameManagerBase::DrawKeywords() {
  std::vector<std::string> words = wordCotnainer.GetTemplateWordList();
  catagory = wordCotnainer.ResultCatagory;
  const std::optional<Spyfall::Words> drawn = Spyfall::DrawWords(std::move(words));
  // The draw can come back empty; the two words and the answer group then keep their former
  // values.
  if (!drawn) return;
  villagerWord = drawn->villagerWord;
  spyWord = drawn->spyWord;
  spyAnswerGroup = drawn->spyAnswerGroup;
}

// Refreshes the cached localPlayerRoleKeyword and returns it. Without an entry for the local
// player the cached word is returned unchanged.
std::string SpyfallGameManagerBase::GetLocalRoleKeyword() {
  if (const SpyfallPlayerInfo* local = LocalPlayerInfo()) {
    // Any role other than Spy is given the villagers' word.
    localPlayerRoleKeyword = local->role == SpyfallPlayerRole::Spy ? spyWord : villagerWord;
  }
  return localPlayerRoleKeyword;
}

Task<void> SpyfallGameManagerBase::InitKeywordEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    // The draw happens on the host alone and is then sent, because separate draws would leave the
    // clients with different words.
    DrawKeywords();
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(villagerWord);
    data[OperationHashKey::Value2] = MatchValue::Of(spyWord);
    data[OperationHashKey::Value3] = JsonText(ListJson(spyAnswerGroup));
    data[OperationHashKey::Value4] = MatchValue::Of(catagory);
    co_await Send(Kind::EnterInitAndShowKeyword, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Check your keyword");
  // This call does more than log: it refreshes localPlayerRoleKeyword, which the mission and
  // keyword panels below read directly. Removing it would leave them showing the previous word.
  Note("Spyfall keyword: " + GetLocalRoleKeyword());
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->MissionPanel) {
    main->MissionPanel->SetInfo(catagory, localPlayerRoleKeyword);
  }
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->OutcastResultPanel) {
    main->OutcastResultPanel->SetkeywordDispaly(villagerWord, spyWord);
  }
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->KeywordPanel) {
    main->KeywordPanel->SetKeywordDisplay(localPlayerRoleKeyword);
    main->KeywordPanel->Open();
  }
  ChangeStateWidthCountdown(Phase::HintKeyword, Showing(SpyfallConfigure::InitKeywordDuration));
}

void SpyfallGameManagerBase::InitKeywordExit() {
  ClearStateCountdown();
  SpyfallMainPanel* main = MainPanel();
  if (main == nullptr) return;
  if (main->KeywordPanel) main->KeywordPanel->Close();
  // The reminder stays up for the rest of the game.
  if (main->MissionPanel && !main->MissionPanel->gameObject()->activeSelf()) main->MissionPanel->Open();
}

// Also entered again after a tied vote and after an outcast result that doesn't end the game, so
// everything that belongs to a single round of hints is reset here and not in InitRoleEnter.
Task<void> SpyfallGameManagerBase::HintKeywordEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  playerHintedKeyword.clear();
  phaseExecutor.ClearAllAction();
  hinted_ = false;
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(Phase::HintKeyword));
    co_await Send(Kind::EnterHintKeyword, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Explain your keyword");
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->HistoryPanel) {
    main->HistoryPanel->ClearHintedInRoundId();
    main->HistoryPanel->AddLine();
  }
  OpenHintPanel();
  ChangeStateWidthCountdown(Phase::HintKeywordResult, SpyfallConfigure::HintKeywordDuration);
}

void SpyfallGameManagerBase::OpenHintPanel() {
  SpyfallMainPanel* main = MainPanel();
  // A player who has been voted out gets no input panel, but still runs through the phase and its
  // countdown.
  if (main == nullptr || !main->HintPanel || IsLocalOutcast()) return;
  // The panel keeps this callback and may call it after the manager is gone, so it captures a
  // lifetime pointer instead of a bare this; Get is tested before use.
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  main->HintPanel->onSendHint = [self](const std::string& hint) {
    if (SpyfallGameManagerBase* manager = self.Get()) manager->OnSendHintKeyWord(hint).Forget();
  };
  main->HintPanel->SetRoleKeywordDisplay(GetLocalRoleKeyword());
  main->HintPanel->Open();
}

void SpyfallGameManagerBase::CloseHintPanel() {
  SpyfallMainPanel* main = MainPanel();
  // The activity test lets this be called twice in one phase: once when the local player sends a
  // hint and again from HintKeywordExit.
  if (main != nullptr && main->HintPanel && main->HintPanel->gameObject()->activeSelf()) main->HintPanel->Close();
}

namespace {

// The waiting panel with its title and the description; false when it showed that already.
bool ShowWaiting(SpyfallMainPanel& main, const std::string& description) {
  // Visibility is read before anything changes, because it decides both whether this is a repeat
  // and whether Open is needed. A visible panel with a new description is updated in place. If the
  // panel has no description text to compare with, it counts as changed.
  const bool shown = main.waitingPanel->gameObject()->activeSelf();
  if (shown && main.waitingPanel->textDescription && main.waitingPanel->textDescription->text() == description) {
    return false;
  }
  main.waitingPanel->SetInfo(LocalizationSystem::GetSpyfallLocalized("Waiting_Title"), description);
  if (!shown) main.waitingPanel->Open();
  return true;
}

}  // namespace

void SpyfallGameManagerBase::OpenWaitingPanel(const std::string& descriptionKey) {
  SpyfallMainPanel* main = MainPanel();
  if (main == nullptr || !main->waitingPanel) return;
  const std::string description = LocalizationSystem::GetSpyfallLocalized(descriptionKey);
  ShowWaiting(*main, description);
  Note("Spyfall waiting: " + description);
}

// Shows how many players are present against how many are needed, or closes the panel once there
// are enough. With a minimum of 4, for instance, 3 players present keep it open and the fourth
// closes it.
void SpyfallGameManagerBase::RefreshLobbyWaiting() {
  const std::size_t here = CurrentPlayerPresences().size();
  if (here >= static_cast<std::size_t>(SpyfallConfigure::MinPlayerRequest)) {
    CloseWaitingPanel();
    return;
  }
  SpyfallMainPanel* main = MainPanel();
  if (main == nullptr || !main->waitingPanel) return;
  const std::string description = lv::Format(LocalizationSystem::GetSpyfallLocalized("Waiting_Players"),
                                             SpyfallConfigure::MinPlayerRequest, static_cast<std::int64_t>(here));
  // Logged only when the text really changed, so repeated refreshes with the same number of
  // players don't fill the log.
  if (ShowWaiting(*main, description)) Note("Spyfall waiting: " + description);
}

void SpyfallGameManagerBase::CloseWaitingPanel() {
  SpyfallMainPanel* main = MainPanel();
  if (main != nullptr && main->waitingPanel && main->waitingPanel->gameObject()->activeSelf())
    main->waitingPanel->Close();
}

void SpyfallGameManagerBase::HintKeywordExit() {
  ClearStateCountdown();
  CloseHintPanel();
  // The waiting panel is closed too, since a player who had already sent a hint is looking at that
  // one instead of the hint panel.
  CloseWaitingPanel();
  if (SpyfallPlayerPanel* cards = Cards()) cards->HideAllSentHintMark();
}

Task<void> SpyfallGameManagerBase::HintKeywordResultEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(Phase::HintKeywordResult));
    co_await Send(Kind::EnterHintKeywordResult, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Consider other players' descriptions");
  // Walking the ordered player list, not the map of hints, shows and records the hints in player
  // order instead of order of user id.
  for (const std::string& id : sortingPlayerList) {
    const SpyfallPlayerInfo* info = PlayerInfo(id);
    const auto hint = playerHintedKeyword.find(id);
    // Players who are out, or who sent nothing in time, are passed over without a placeholder.
    if (info == nullptr || info->isOutcast || hint == playerHintedKeyword.end()) continue;
    Note("Spyfall hint of " + NameOf(id) + ": " + hint->second);
    if (SpyfallPlayerPanel* cards = Cards()) cards->ShowHint(id, hint->second);
    AddToHistory(id, hint->second);
  }
  ChangeStateWidthCountdown(Phase::Vote, Showing(SpyfallConfigure::HintKeywordResultDuration));
}

// The hint is taken by value so that the coroutine owns its copy; a reference to the panel's
// string could dangle once the send suspends.
Task<void> SpyfallGameManagerBase::OnSendHintKeyWord(std::string hint) {
  if (IsLocalOutcast() || hinted_) co_return;
  // A hint is still accepted in the result phase, so one sent just as time ran out isn't lost.
  if (Phase() != Phase::HintKeyword && Phase() != Phase::HintKeywordResult) co_return;
  // Set before the send is awaited, so a second press during the wait is turned away by the check
  // above. HintKeywordEnter clears it for the next round.
  hinted_ = true;
  playerHintedKeyword[PlayerData::UserId] = hint;
  // The panels are switched only while hints are being collected. HintKeywordExit closes the
  // waiting panel, so it shouldn't be opened once that phase is over.
  if (Phase() == Phase::HintKeyword) {
    CloseHintPanel();
    OpenWaitingPanel("Waiting_Hint");
  }
  if (SpyfallPlayerPanel* cards = Cards()) {
    if (SpyfallPlayerSlot* own = cards->GetPlayerSlot(PlayerData::UserId)) own->ShowSentHint();
  }
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(hint);
  co_await Send(Kind::Hint, std::move(data));
}

Task<void> SpyfallGameManagerBase::VoteEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  // The per-player counts, the total and votedBy_ describe the same votes and have to be reset
  // together. This is done before the host's send is awaited; a reset after it would wipe votes
  // that came in meanwhile.
  for (auto& [id, info] : playerInfosDict) info.voteCount = 0;
  phaseExecutor.ClearAllAction();
  totalGlobalVoteCount = 0;
  votedBy_.clear();
  voted_ = false;
  if (IsHost()) {
    SpyfallMessageData none;
    co_await Send(Kind::EnterVote, std::move(none));
    if (!alive) co_return;
  }
  SetStateDisplay("Vote for suspected players");
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnVoteEnter();
  // Voting controls are enabled only for a local player still in the game; the others just wait
  // out the countdown.
  if (SpyfallPlayerPanel* cards = Cards(); cards != nullptr && !IsLocalOutcast()) cards->EnabledVoteState();
  ChangeStateWidthCountdown(Phase::VoteResult, SpyfallConfigure::VoteDuration);
}

void SpyfallGameManagerBase::VoteExit() {
  ClearStateCountdown();
  CloseWaitingPanel();
  if (SpyfallPlayerPanel* cards = Cards()) cards->DisabledVoteState();
}

// Records one vote in all three tallies. It doesn't look for duplicates, so callers go through
// TakeVote, which refuses a second vote by the same voter. The total rises even if the target has
// no entry, so that vote still counts towards closing the phase.
void SpyfallGameManagerBase::CountVote(const std::string& voterId, const std::string& targetId) {
  ++totalGlobalVoteCount;
  votedBy_[voterId] = targetId;
  if (SpyfallPlayerInfo* target = PlayerInfo(targetId)) ++target->voteCount;
  Note("Spyfall vote of " + NameOf(voterId) + " for " + NameOf(targetId));
  // Only the host may end the vote early. When the call comes from RecountLateVote the phase is
  // already VoteResult and the check does nothing.
  if (IsHost()) CheckAllPlayeVoted();
}

Task<void> SpyfallGameManagerBase::OnVotedPlayer(std::string targetPlayerId) {
  if (Phase() != Phase::Vote || voted_ || IsLocalOutcast()) co_return;
  const SpyfallPlayerInfo* target = PlayerInfo(targetPlayerId);
  // The target must be known and still in the game. Voting for oneself isn't refused here.
  if (target == nullptr || target->isOutcast) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  // Marked before the send is awaited, which blocks a second click on another card while the first
  // vote is on its way.
  voted_ = true;
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnSelectVoted();
  if (SpyfallPlayerPanel* cards = Cards()) {
    if (SpyfallPlayerSlot* slot = cards->GetPlayerSlot(targetPlayerId)) slot->ShowTakeVoted();
  }
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(targetPlayerId);
  co_await Send(Kind::Voted, std::move(data));
  if (!alive) co_return;
  // The phase may have changed during the send, so the vote goes through TakeVote instead of
  // straight to CountVote: it is counted in Vote, recounted by the host in VoteResult and dropped
  // otherwise.
  TakeVote(PlayerData::UserId, targetPlayerId);
  // Tested again because TakeVote can itself end the vote: if this was the last one needed, the
  // host is already in VoteResult and the waiting panel would cover the outcome.
  if (Phase() == Phase::Vote) OpenWaitingPanel("Waiting_Vote");
}

std::int32_t SpyfallGameManagerBase::GetAlivePlayerCount() const {
  std::int32_t alive = 0;
  for (const auto& [id, info] : playerInfosDict) alive += info.isOutcast ? 0 : 1;
  return alive;
}

void SpyfallGameManagerBase::CheckAllPlayeVoted() {
  if (Phase() != Phase::Vote) return;
  // With 5 players and 1 of them out, 4 are alive, so the fourth vote closes the phase ahead of
  // its countdown. Using >= also covers an alive count that has dropped below the votes already
  // cast.
  if (totalGlobalVoteCount >= GetAlivePlayerCount()) gameLogicState.Change(Phase::VoteResult);
}

// Hands the counts and the player order to the shared vote rule. ShowVoteResult reads an empty id
// as a tie in which nobody goes out.
std::string SpyfallGameManagerBase::GetHighestVotePlayer() const {
  std::map<std::string, std::int32_t> votes;
  for (const auto& [id, info] : playerInfosDict) votes[id] = info.voteCount;
  return BoardGameProtocol::HighestVotePlayer(sortingPlayerList, votes);
}

std::vector<std::string> SpyfallGameManagerBase::GetMatchesVotePlayers() const {
  std::map<std::string, std::int32_t> votes;
  for (const auto& [id, info] : playerInfosDict) votes[id] = info.voteCount;
  return Spyfall::MatchesVotePlayers(sortingPlayerList, votes);
}

Task<void> SpyfallGameManagerBase::VoteResultEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  revealedOutcast_.clear();
  // Numbers this showing of the result so that an older one can tell it has been replaced. If
  // showing 1 is still waiting when a late vote starts showing 2, showing 1 wakes, finds that 1
  // differs from 2 and stops.
  const std::int32_t showing = ++voteResultShown_;
  if (IsHost()) {
    outcastVotedPlayerId = GetHighestVotePlayer();
    co_await SendVoteResult();
    if (!alive) co_return;
  }
  co_await ShowVoteResult(showing);
}

Task<void> SpyfallGameManagerBase::SendVoteResult() {
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(outcastVotedPlayerId);
  // The role is attached only when the id belongs to a known player. After a tie there is no such
  // player, so a receiver can't count on Value2 being present.
  if (const SpyfallPlayerInfo* out = PlayerInfo(outcastVotedPlayerId)) {
    data[OperationHashKey::Value2] = MatchValue::Of(static_cast<std::int64_t>(out->role));
  }
  co_await Send(Kind::EnterVoteResult, std::move(data));
}

// Plays the result on this client and picks the next phase. It is shared by the normal entry and
// by ReannounceVoteResult, hence the showing number passed in.
Task<void> SpyfallGameManagerBase::ShowVoteResult(std::int32_t showing) {
  const lv::core::LifetimeToken alive = AliveToken();
  // The caller may have awaited a send just before, so the phase and the showing number are
  // checked before any card is touched.
  if (Phase() != Phase::VoteResult || showing != voteResultShown_) co_return;
  SetStateDisplay("Show results vote");
  // Each vote's mark on its card, in the voter's colour; the cards then hide them and bring them
  // back one by one, and the outcome waits for the card with the most.
  std::int32_t most = 0;
  if (SpyfallPlayerPanel* cards = Cards()) {
    cards->ClearAllPlayersVoteCount();
    for (const auto& [voter, target] : votedBy_) cards->IncreaseVoteCount(target, cards->GetPlayerColor(voter));
    cards->EnabledVoteResultState();
    most = cards->GetHigherVoteCount();
  } else {
    for (const auto& [id, info] : playerInfosDict) most = std::max(most, info.voteCount);
  }
  // The wait grows with the highest count because the marks return one by one. With 3 votes on the
  // top card, a step of 500 and an extra delay of 1000, it is 3 * 500 + 1000 = 2500.
  const std::int64_t wait = static_cast<std::int64_t>(most) * SpyfallConfigure::ShowVoteCountDuration +
                            SpyfallConfigure::DelayShowVoteCountDuration;
  co_await lv::engine::Delay(wait);
  // During the wait the manager can go away, the phase can move on or a late vote can start a
  // newer showing. In each case this one must not mark anyone as out or start a countdown.
  if (!alive || Phase() != Phase::VoteResult || showing != voteResultShown_) co_return;
  const std::string outcast = outcastVotedPlayerId;
  if (outcast.empty()) {
    std::vector<std::string> names;
    for (const std::string& id : GetMatchesVotePlayers()) names.push_back(NameOf(id));
    Note("Spyfall nobody voted out (tied: " + Joined(names) + ")");
    if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->VoteDrawPanel) {
      main->VoteDrawPanel->ClearAllSlot();
      for (const std::string& id : GetMatchesVotePlayers()) {
        if (const SpyfallPlayerInfo* info = PlayerInfo(id)) main->VoteDrawPanel->AddDrawSlot(*info, ColourOf(id));
      }
      main->VoteDrawPanel->ShowThumbnail();
      main->VoteDrawPanel->Open();
    }
    // A tie puts nobody out and leads straight back to a new round of hints, skipping the outcast
    // result.
    ChangeStateWidthCountdown(Phase::HintKeyword, Showing(SpyfallConfigure::VoteResultNoOutcastDuration));
  } else if (SpyfallPlayerInfo* out = PlayerInfo(outcast)) {
    Note("Spyfall voted out: " + NameOf(outcast) + " (" + RoleName(out->role) + ")");
    if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->ShowRolePanel) {
      main->ShowRolePanel->Open();
      main->ShowRolePanel->SetInfo(*out, ColourOf(outcast));
    }
    // Must come before SetPlayerOutcasted, which sets the flag tested here. Only a player put out
    // by this showing is remembered, so RecountLateVote can never bring back someone who was out
    // before it.
    if (!out->isOutcast) revealedOutcast_ = outcast;
    SetPlayerOutcasted(outcast);
    ChangeStateWidthCountdown(Phase::OutcastResult, Showing(SpyfallConfigure::VoteResultHasOutcastDuration));
  }
}

// True for a player still in the game and also for the one just put out by the current result, who
// was still in when the vote took place and whose late vote therefore counts.
bool SpyfallGameManagerBase::InForVote(const std::string& userId) {
  const SpyfallPlayerInfo* info = PlayerInfo(userId);
  return info != nullptr && (!info->isOutcast || (!revealedOutcast_.empty() && userId == revealedOutcast_));
}

void SpyfallGameManagerBase::TakeVote(const std::string& voterId, const std::string& targetId) {
  // The first vote of each voter stands; later ones are ignored, whichever phase they arrive in.
  if (votedBy_.count(voterId)) return;
  if (Phase() == Phase::Vote) {
    CountVote(voterId, targetId);
  } else if (Phase() == Phase::VoteResult && IsHost()) {
    RecountLateVote(voterId, targetId);
  }
}

// Adds a late vote and, if it changes the leader, takes back the shown result and announces a new
// one. With A and B tied on 2, nobody is out; a late vote for B makes it 3 to 2 and B becomes the
// outcast.
void SpyfallGameManagerBase::RecountLateVote(const std::string& voterId, const std::string& targetId) {
  CountVote(voterId, targetId);
  const std::string leader = GetHighestVotePlayer();
  // With the same leader the current showing and its countdown carry on undisturbed; only the
  // tallies have changed.
  if (leader == outcastVotedPlayerId) return;
  Debug::Log("A vote came after the vote's end and changes its leader: the vote result is announced again");
  // Undoes the reveal if it has already happened: the flag is cleared so the player counts as
  // alive again, and the mark on the card is hidden. Before the reveal revealedOutcast_ is empty
  // and there is nothing to undo.
  if (!revealedOutcast_.empty()) {
    if (SpyfallPlayerInfo* info = PlayerInfo(revealedOutcast_)) info->isOutcast = false;
    if (SpyfallPlayerPanel* cards = Cards(); cards != nullptr && cards->initedPlayerSlot.count(revealedOutcast_)) {
      if (SpyfallPlayerSlot* slot = cards->GetPlayerSlot(revealedOutcast_); slot != nullptr && slot->imageOutcast) {
        slot->imageOutcast->gameObject()->SetActive(false);
      }
    }
    revealedOutcast_.clear();
  }
  // The old showing may already have started a countdown towards the phase its own result chose.
  // Left running, it would cut the new showing short or lead to the wrong phase.
  ClearStateCountdown();
  phaseExecutor.ClearAllAction();
  // Stored before the announcement because SendVoteResult and ShowVoteResult both read the member.
  outcastVotedPlayerId = leader;
  ReannounceVoteResult().Forget();
}

Task<void> SpyfallGameManagerBase::ReannounceVoteResult() {
  const lv::core::LifetimeToken alive = AliveToken();
  // Raised before the send is awaited, so an earlier showing that wakes during the send already
  // finds itself outdated.
  const std::int32_t showing = ++voteResultShown_;
  co_await SendVoteResult();
  if (!alive) co_return;
  co_await ShowVoteResult(showing);
}

void SpyfallGameManagerBase::VoteResultExit() {
  ClearStateCountdown();
  if (SpyfallMainPanel* main = MainPanel()) {
    // Which of the two panels is open depends on whether there was an outcast or a tie, so each is
    // closed only if active.
    if (main->ShowRolePanel && main->ShowRolePanel->gameObject()->activeSelf()) main->ShowRolePanel->Close();
    if (main->VoteDrawPanel && main->VoteDrawPanel->gameObject()->activeSelf()) main->VoteDrawPanel->Close();
  }
  if (SpyfallPlayerPanel* cards = Cards()) {
    cards->DisabledVoteResultState();
    cards->ClearAllPlayersVoteCount();
  }
  for (auto& [id, info] : playerInfosDict) info.voteCount = 0;
}

lv::engine::Color SpyfallGameManagerBase::ColourOf(const std::string& userId) {
  SpyfallPlayerPanel* cards = Cards();
  // Without the player cards there are no assigned colours, so opaque white is used.
  return cards != nullptr ? cards->GetPlayerColor(userId) : lv::engine::Color{1, 1, 1, 1};
}

void SpyfallGameManagerBase::RevealOnOutcastResult(const std::string& userId) {
  SpyfallMainPanel* main = MainPanel();
  if (main != nullptr && main->OutcastResultPanel) main->OutcastResultPanel->RevealOutcastedPlayer(userId, ColourOf(userId));
}

void SpyfallGameManagerBase::AddToHistory(const std::string& userId, const std::string& hint) {
  SpyfallMainPanel* main = MainPanel();
  const SpyfallPlayerInfo* info = PlayerInfo(userId);
  if (main == nullptr || !main->HistoryPanel || info == nullptr) return;
  main->HistoryPanel->CreateHintLogs(*info, hint, ColourOf(userId));
}

void SpyfallGameManagerBase::SetPlayerOutcasted(const std::string& userId) {
  SpyfallPlayerInfo* info = PlayerInfo(userId);
  if (info == nullptr) return;
  // Set before the event fires, so listeners that look at the player already see them as out.
  info->isOutcast = true;
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnPlayerWasOutcasted();
  if (SpyfallPlayerPanel* cards = Cards(); cards != nullptr && cards->initedPlayerSlot.count(userId)) {
    cards->EnabledPlayerWasOutcast(userId);
  }
}

bool SpyfallGameManagerBase::CheckEndLoopAndUpdateWinnerRole() {
  // Counts who is out on each side and leaves the verdict to the rules. With 5 players, 1 spy and
  // that spy voted out, the call is EndWinner(5, 1, 1, 0); the first number includes players who
  // are already out.
  std::int32_t spiesOut = 0, villagersOut = 0;
  for (const auto& [id, info] : playerInfosDict) {
    if (!info.isOutcast) continue;
    (info.role == SpyfallPlayerRole::Spy ? spiesOut : villagersOut)++;
  }
  const std::optional<SpyfallPlayerRole> winner =
      Spyfall::EndWinner(static_cast<std::int32_t>(playerInfosDict.size()), totalSpyCount, spiesOut, villagersOut);
  // While the game goes on winnerRole keeps its old value, so it means something only when this
  // returns true.
  if (!winner) return false;
  winnerRole = *winner;
  return true;
}

// Tells whether the latest vote put out a spy; a tie, or a player with no entry any more, gives
// false.
bool SpyfallGameManagerBase::IsLastedVoteOutcastIsSpy() const {
  const auto it = playerInfosDict.find(outcastVotedPlayerId);
  return !outcastVotedPlayerId.empty() && it != playerInfosDict.end() && it->second.role == SpyfallPlayerRole::Spy;
}

Task<void> SpyfallGameManagerBase::OutcastResultEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    // Decided by the host and sent, along with the winner, so that every client takes the same
    // branch at the end of this method.
    isEndLoop = CheckEndLoopAndUpdateWinnerRole();
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(isEndLoop);
    data[OperationHashKey::Value2] = MatchValue::Of(static_cast<std::int64_t>(winnerRole));
    data[OperationHashKey::Value3] = MatchValue::Of(outcastVotedPlayerId);
    co_await Send(Kind::EnterOutcastResult, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Shows the most voted players");
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->OutcastResultPanel) main->OutcastResultPanel->Open();
  // The reveal comes in two steps half a second apart: first the players who left, then the one
  // voted out. The phase is checked after each pause, as it may have moved on.
  co_await lv::engine::Delay(std::chrono::milliseconds(500));
  if (!alive || Phase() != Phase::OutcastResult) co_return;
  for (const std::string& id : outcastRevealTemp) {
    Note("Spyfall revealed: " + NameOf(id) + " (left)");
    RevealOnOutcastResult(id);
  }
  // Emptied once shown, so that the next outcast result doesn't reveal the same players again.
  outcastRevealTemp.clear();
  co_await lv::engine::Delay(std::chrono::milliseconds(500));
  if (!alive || Phase() != Phase::OutcastResult) co_return;
  if (!outcastVotedPlayerId.empty()) RevealOnOutcastResult(outcastVotedPlayerId);
  Note("Spyfall words: villagers " + villagerWord + ", spies " + spyWord);
  // Three ways on: an unfinished game returns to hints; a spy win, or an end not brought about by
  // voting out a spy, goes to End; otherwise the voted-out spy gets a last guess. If the villagers
  // win because a spy left, for example, there is nobody to answer and the game ends directly.
  if (!isEndLoop) {
    ChangeStateWidthCountdown(Phase::HintKeyword, Showing(SpyfallConfigure::OutcastResultDuration));
  } else if (winnerRole == SpyfallPlayerRole::Spy || !IsLastedVoteOutcastIsSpy()) {
    ChangeStateWidthCountdown(Phase::End, Showing(SpyfallConfigure::OutcastResultDuration));
  } else {
    ChangeStateWidthCountdown(Phase::SpyAnswer, Showing(SpyfallConfigure::OutcastResultDuration));
  }
}

Task<void> SpyfallGameManagerBase::SpyAnswerEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  spyAnswered_ = false;
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = JsonText(ListJson(spyAnswerGroup));
    co_await Send(Kind::EnterSpyAnswer, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("The spy guessed the answer");
  Note("Spyfall choices of " + NameOf(outcastVotedPlayerId) + ": " + Joined(spyAnswerGroup));
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerPanel) {
    SpyfallSpyAnswerPanel* panel = main->spyAnswerPanel.Get();
    panel->Open();
    // Only the spy just voted out may choose; everyone else sees the same choices with the panel
    // locked.
    const bool answers = PlayerData::UserId == outcastVotedPlayerId;
    panel->SetInteracable(answers);
    // Drops a handler left from an earlier use of the panel, so that a client who is only watching
    // can't send an answer through it.
    panel->onSelect = nullptr;
    if (answers) {
      const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
      panel->onSelect = [self, panel](const std::string& word) {
        // Locks the panel at the first choice, before the send starts.
        panel->SetInteracable(false);
        if (SpyfallGameManagerBase* manager = self.Get()) manager->OnSpySelectChoice(word).Forget();
      };
    }
    // Not awaited, so the countdown below starts at once instead of after the panel has finished
    // filling.
    panel->SetInfo(spyAnswerGroup).Forget();
  }
  ChangeStateWidthCountdown(Phase::SpyAnswerResult, SpyfallConfigure::SpyAnswerDuration);
}

Task<void> SpyfallGameManagerBase::OnSpySelectChoice(std::string word) {
  if (Phase() != Phase::SpyAnswer || PlayerData::UserId != outcastVotedPlayerId || spyAnswered_) co_return;
  // Only a word from the offered group is accepted, so the answer is always one of the choices
  // shown.
  if (std::find(spyAnswerGroup.begin(), spyAnswerGroup.end(), word) == spyAnswerGroup.end()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  spyAnswered_ = true;
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(word);
  co_await Send(Kind::SpySelectAnswer, std::move(data));
  if (!alive) co_return;
  // The phase may have ended while the answer was being sent; the method called here tests it
  // again and then ignores the word.
  AddAndCheckAllSpySelectedWord(PlayerData::UserId, word);
}

void SpyfallGameManagerBase::AddAndCheckAllSpySelectedWord(const std::string& userId, const std::string& word) {
  if (Phase() != Phase::SpyAnswer) return;
  // Keyed by user id, so another answer from the same player would replace the first.
  spyAnswerSelected[userId] = word;
  Note("Spyfall answer of " + NameOf(userId) + ": " + word);
  // Starts a countdown to the same next phase with the duration meant for showing a choice, so an
  // answered question needn't use up the full answering time.
  ChangeStateWidthCountdown(Phase::SpyAnswerResult, Showing(SpyfallConfigure::ShowSelectAnswerDuration));
}

void SpyfallGameManagerBase::AddSpyAnswer(SpyfallSpyAnswerResultPanel* panel, const std::string& playerId,
                                          const std::string& answer) {
  const SpyfallPlayerInfo* info = PlayerInfo(playerId);
  if (panel == nullptr || info == nullptr) return;
  // Correct means an exact match with the villagers' word, so the "No Answer" placeholder is
  // normally marked as wrong.
  panel->AddPlayerAnswerSlot(*info, ColourOf(playerId), answer, answer == villagerWord);
}

bool SpyfallGameManagerBase::IsSpyAnswerIsCorrect() const { return Spyfall::IsSpyAnswerCorrect(spyAnswerSelected, villagerWord); }

Task<void> SpyfallGameManagerBase::SpyAnswerResultEnter() {
  const lv::core::LifetimeToken alive = AliveToken();
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    // This phase follows a villager win, and a right guess turns it over to the spies; otherwise
    // the villagers keep it. The host settles this before sending, so that the answers and the
    // winner go out together.
    winnerRole = IsSpyAnswerIsCorrect() ? SpyfallPlayerRole::Spy : SpyfallPlayerRole::villager;
    bj::object answers;
    for (const auto& [id, word] : spyAnswerSelected) answers[id] = word;
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::FromJson(bj::serialize(answers));
    data[OperationHashKey::Value2] = MatchValue::Of(static_cast<std::int64_t>(winnerRole));
    co_await Send(Kind::EnterSpyAnswerResult, std::move(data));
    if (!alive) co_return;
  }
  SetStateDisplay("Show the spy's answer");
  // Stays null when there is no panel. AddSpyAnswer accepts that, so the answers are still logged.
  SpyfallSpyAnswerResultPanel* shown = nullptr;
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerResultPanel) {
    shown = main->spyAnswerResultPanel.Get();
    shown->Open();
    shown->SetCorrectWord(villagerWord);
  }
  // If time ran out with no choice made, a placeholder row for the voted-out spy keeps the result
  // panel from staying empty.
  if (spyAnswerSelected.empty()) {
    Note("Spyfall answer of " + NameOf(outcastVotedPlayerId) + ": No Answer (wrong)");
    AddSpyAnswer(shown, outcastVotedPlayerId, "No Answer");
  }
  for (const auto& [id, word] : spyAnswerSelected) {
    Note("Spyfall answer judged: " + word + (word == villagerWord ? " (correct)" : " (wrong)"));
    AddSpyAnswer(shown, id, word);
  }
  ChangeStateWidthCountdown(Phase::End, Showing(SpyfallConfigure::SpyAnswerResultDuration));
}

}  // namespace Lumaville
