/*
 * Applies the messages of the other players to the local game state. Small readers first turn a
 * message value into a list, a role or JSON, and give nothing when it does not read. The handlers
 * of the host's announcements return at once on the host; elsewhere they read the values, store
 * them in the shared round fields and only then change the phase, so that its entry step finds
 * them in place. Hints, votes and answers are taken on the host and the others alike, filtered by
 * the current phase, the sender's standing and whether that player already acted.
 */
#include <algorithm>
#include <array>
#include <utility>

#include <boost/json.hpp>

#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/board/spyfall/spyfall_game_manager.hpp"
#include "games/board/spyfall/spyfall_message_values.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

namespace bj = boost::json;
using lv::engine::Debug;
using Kind = SpyfallClientMessage;
using Phase = SpyfallGameState;

namespace {

using spyfall_values::NumberOrName;
using spyfall_values::TextValue;

// The position of a name is its number in GameStartCountdownCommand, because the result is cast
// straight to that enum: "Restart" stands at index 2 and Restart is 2. Keep both in the same
// order.
constexpr std::array<std::string_view, 4> kCommandNames = {"None", "Start", "Restart", "Stop"};

// A nested value or JSON text in a string, read back as JSON.
std::optional<bj::value> JsonValue(const SpyfallMessageData& data, OperationHashKey key) {
  // A missing value and text that is not JSON both come back as nothing, so callers can't tell
  // them apart. The error code overload of parse keeps bad text from throwing.
  const std::optional<std::string> text = TextValue(data, key);
  if (!text) return std::nullopt;
  bj::error_code error;
  bj::value value = bj::parse(*text, error);
  if (error) return std::nullopt;
  return value;
}

// All or nothing: one element that is not a string rejects the whole list. An empty array is a
// valid, empty list.
std::optional<std::vector<std::string>> ListValue(const SpyfallMessageData& data, OperationHashKey key) {
  const std::optional<bj::value> value = JsonValue(data, key);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::string> list;
  for (const bj::value& item : value->as_array()) {
    if (!item.is_string()) return std::nullopt;
    list.emplace_back(item.as_string());
  }
  return list;
}

// Takes a role as a number, a name or a number in a string: 1, "Spy" and "1" all give Spy. The
// number starts at -1, so any other JSON type, like any number but 0 and 1, ends as no role.
std::optional<SpyfallPlayerRole> RoleOf(const bj::value& value) {
  std::int64_t number = -1;
  if (value.is_int64()) number = value.as_int64();
  else if (value.is_uint64()) number = static_cast<std::int64_t>(value.as_uint64());
  else if (value.is_string()) {
    if (value.as_string() == "Spy") return SpyfallPlayerRole::Spy;
    if (value.as_string() == "villager") return SpyfallPlayerRole::villager;
    number = lv::TryParseInt32(std::string(value.as_string())).value_or(-1);
  }
  if (number == 0) return SpyfallPlayerRole::villager;
  if (number == 1) return SpyfallPlayerRole::Spy;
  return std::nullopt;
}

std::optional<SpyfallPlayerRole> RoleValue(const SpyfallMessageData& data, OperationHashKey key) {
  const std::optional<bj::value> value = JsonValue(data, key);
  // A bare word such as Spy is not valid JSON, so the parse fails and the raw text is wrapped as a
  // JSON string for RoleOf to match by name. The text 1 does parse and goes on as a number.
  if (!value) {
    const std::optional<std::string> text = TextValue(data, key);
    if (!text) return std::nullopt;
    return RoleOf(bj::value(bj::string_view(*text)));
  }
  return RoleOf(*value);
}

}  // namespace

// ---- receive handlers

void SpyfallGameManagerBase::OnReceiveRequestUpdateLobbyDataOnPlayerJoined() {
  // Only the host answers, and only in the lobby; during a game the request has no effect.
  if (IsHost() && State.Current() == BoardGameState::Lobby) ExecuteOnPlayerJoined().Forget();
}

void SpyfallGameManagerBase::OnReceiveStartGameCountdownCommnad(const SpyfallMessageData& data) {
  const std::optional<std::string> text = TextValue(data, OperationHashKey::Value1);
  const std::optional<std::int32_t> command = text ? NumberOrName(*text, kCommandNames) : std::nullopt;
  // A command that does not read leaves the countdown as it is, as does None or a number without a
  // case below.
  if (!command) return;
  switch (static_cast<GameStartCountdownCommand>(*command)) {
    case GameStartCountdownCommand::Start: StartChangeToGamePlayCountdown().Forget(); break;
    case GameStartCountdownCommand::Restart: RestartChangeToGamePlayCountdown().Forget(); break;
    case GameStartCountdownCommand::Stop: StopChangeToGamePlayCountdown().Forget(); break;
    case GameStartCountdownCommand::None: break;
  }
}

void SpyfallGameManagerBase::OnReceiveUpdateLobbyData(const SpyfallMessageData& data) {
  // The host's own records are the source of this data, so it never lets a message overwrite them.
  if (IsHost()) return;
  const std::optional<std::vector<std::string>> order = ListValue(data, OperationHashKey::Value1);
  const std::optional<bj::value> infos = JsonValue(data, OperationHashKey::Value2);
  if (!order || !infos || !infos->is_object()) {
    Debug::LogWarning("Spyfall lobby data that does not read was dropped");
    return;
  }
  // Built aside first: Parse may throw on any record, and the current players must then stay
  // untouched instead of being half replaced.
  std::map<std::string, SpyfallPlayerInfo> records;
  try {
    for (const auto& member : infos->as_object()) {
      records[std::string(member.key())] = lv::json::Parse<SpyfallPlayerInfo>(bj::serialize(member.value()));
    }
  } catch (const std::exception& error) {
    Debug::LogWarning(std::string("Spyfall lobby data that does not read was dropped: ") + error.what());
    return;
  }
  // The order and the records are replaced together, before the refresh, so that the slots aren't
  // drawn from an old order with new records.
  sortingPlayerList = *order;
  playerInfosDict = std::move(records);
  RefreshPlayerSlotUi();
}

void SpyfallGameManagerBase::OnReceiveReadyStatus(const std::string& receiveUserId, const SpyfallMessageData& data) {
  // Readiness can only be set on a player who already has a record; a message from an unknown
  // sender adds none.
  const std::optional<bool> ready = MessageStateData::TryGetBool(data, OperationHashKey::Value1);
  SpyfallPlayerInfo* info = PlayerInfo(receiveUserId);
  if (!ready || info == nullptr) return;
  info->isReady = *ready;
  RefreshPlayerSlotUi();
  Note(std::string(*ready ? "Spyfall ready: " : "Spyfall not ready: ") + NameOf(receiveUserId));
  // Comes after the record is changed, so that the start check sees the new readiness.
  CheckStartable().Forget();
}

void SpyfallGameManagerBase::OnReceiveRequestGameStatus(const std::string& receiveUserId) {
  if (!IsHost()) return;
  SpyfallMessageData data;
  // The reply goes only to the player who asked, whose id is passed to Send as the target.
  data[OperationHashKey::Value1] = MatchValue::Of(isPlaying);
  Send(Kind::SetMatchStatus, std::move(data), receiveUserId).Forget();
}

void SpyfallGameManagerBase::OnReceiveSetGameStatus(const SpyfallMessageData& data) {
  // A value that does not read keeps the earlier isPlaying instead of resetting it to false.
  if (const std::optional<bool> playing = MessageStateData::TryGetBool(data, OperationHashKey::Value1)) isPlaying = *playing;
}

void SpyfallGameManagerBase::OnReceiveStartGame() {
  if (IsHost()) return;
  // The host's start overrides the local countdown, which is cleared so that it doesn't keep
  // running into the game.
  gameStartCountdown.Clear();
  // The qualified name calls the base step directly and bypasses this class's own StartGame
  // override.
  BoardGameExternalManagerBase::StartGame();
}

void SpyfallGameManagerBase::OnReceiveEnterInitRole(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<bj::value> map = JsonValue(data, OperationHashKey::Value1);
  const std::optional<std::int64_t> spies = MessageStateData::TryGetInt64(data, OperationHashKey::Value2);
  if (!map || !map->is_object() || !spies) {
    Debug::LogWarning("A Spyfall deal that does not read was dropped");
    return;
  }
  // Every role is read before anything is applied, so one bad entry drops the whole deal and
  // leaves no player with a new role beside others with old ones.
  std::map<std::string, SpyfallPlayerRole> roles;
  for (const auto& member : map->as_object()) {
    const std::optional<SpyfallPlayerRole> role = RoleOf(member.value());
    if (!role) {
      Debug::LogWarning("A Spyfall deal with a role that is none was dropped");
      return;
    }
    roles[std::string(member.key())] = *role;
  }
  // A deal that came before the start message starts the game first (its entry clears the records).
  if (State.Current() != BoardGameState::GamePlay) BoardGameExternalManagerBase::StartGame();
  totalSpyCount = static_cast<std::int32_t>(*spies);
  // Roles are written after the possible start above, or its clearing of the records would lose
  // them. Ids without a record are skipped.
  for (const auto& [id, role] : roles) {
    if (SpyfallPlayerInfo* info = PlayerInfo(id)) info->role = role;
  }
  gameLogicState.Change(Phase::InitRole);
}

void SpyfallGameManagerBase::OnReceiveEnterInitKeyword(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<std::string> villager = TextValue(data, OperationHashKey::Value1);
  const std::optional<std::string> spy = TextValue(data, OperationHashKey::Value2);
  const std::optional<std::vector<std::string>> group = ListValue(data, OperationHashKey::Value3);
  // Both words and the answer group are required; the category is not, and is left empty when
  // missing.
  if (!villager || !spy || !group) {
    Debug::LogWarning("Spyfall keywords that do not read were dropped");
    return;
  }
  villagerWord = *villager;
  spyWord = *spy;
  spyAnswerGroup = *group;
  catagory = TextValue(data, OperationHashKey::Value4).value_or(std::string());
  gameLogicState.Change(Phase::InitKeyword);
}

// The host enters the phases on its own, so this and the next two announcements only move the
// other players along.
void SpyfallGameManagerBase::OnReceiveEnterHintKeyword() {
  if (!IsHost()) gameLogicState.Change(Phase::HintKeyword);
}
void SpyfallGameManagerBase::OnReceiveEnterHintKeywordResult() {
  if (!IsHost()) gameLogicState.Change(Phase::HintKeywordResult);
}
void SpyfallGameManagerBase::OnReceiveEnterVote() {
  if (!IsHost()) gameLogicState.Change(Phase::Vote);
}

void SpyfallGameManagerBase::OnReceiveEnterVoteResult(const SpyfallMessageData& data) {
  if (IsHost()) return;
  std::string out = TextValue(data, OperationHashKey::Value1).value_or(std::string());
  // An outcast the game does not know is read as nobody out.
  if (!out.empty() && PlayerInfo(out) == nullptr) out.clear();
  // Empty means that the vote put nobody out. It is assigned in either case, so the outcast of an
  // earlier vote does not linger.
  outcastVotedPlayerId = out;
  if (!out.empty()) {
    // The announced role replaces the one in the record; if it does not read, the record keeps its
    // role and the phase still changes.
    if (const std::optional<SpyfallPlayerRole> role = RoleValue(data, OperationHashKey::Value2)) PlayerInfo(out)->role = *role;
  }
  gameLogicState.Change(Phase::VoteResult);
}

void SpyfallGameManagerBase::OnReceiveEnterOutcastResult(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<bool> endLoop = MessageStateData::TryGetBool(data, OperationHashKey::Value1);
  const std::optional<SpyfallPlayerRole> winner = RoleValue(data, OperationHashKey::Value2);
  // The winner must read even when the loop goes on, since both fields are set together.
  if (!endLoop || !winner) {
    Debug::LogWarning("A Spyfall outcast result that does not read was dropped");
    return;
  }
  isEndLoop = *endLoop;
  winnerRole = *winner;
  std::string out = TextValue(data, OperationHashKey::Value3).value_or(std::string());
  if (!out.empty() && PlayerInfo(out) == nullptr) out.clear();
  outcastVotedPlayerId = out;
  gameLogicState.Change(Phase::OutcastResult);
}

void SpyfallGameManagerBase::OnReceiveEnterSpyAnswer(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<std::vector<std::string>> group = ListValue(data, OperationHashKey::Value1);
  if (!group) {
    Debug::LogWarning("Spyfall answer choices that do not read were dropped");
    return;
  }
  spyAnswerGroup = *group;
  gameLogicState.Change(Phase::SpyAnswer);
}

void SpyfallGameManagerBase::OnReceiveEnterSpyAnswerResult(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<bj::value> answers = JsonValue(data, OperationHashKey::Value1);
  const std::optional<SpyfallPlayerRole> winner = RoleValue(data, OperationHashKey::Value2);
  // Missing answers are accepted and shown as none chosen, but answers that read as something
  // other than an object drop the message.
  if (!winner || (answers && !answers->is_object())) {
    Debug::LogWarning("A Spyfall answer result that does not read was dropped");
    return;
  }
  // Cleared before filling, so that the host's set replaces the choices gathered locally and isn't
  // merged with them.
  spyAnswerSelected.clear();
  if (answers) {
    for (const auto& member : answers->as_object()) {
      if (member.value().is_string()) spyAnswerSelected[std::string(member.key())] = std::string(member.value().as_string());
    }
  }
  winnerRole = *winner;
  gameLogicState.Change(Phase::SpyAnswerResult);
}

void SpyfallGameManagerBase::OnReceiveEnterEndGameAndWinnerRole(const SpyfallMessageData& data) {
  if (IsHost()) return;
  const std::optional<SpyfallPlayerRole> winner = RoleValue(data, OperationHashKey::Value1);
  if (!winner) return;
  winnerRole = *winner;
  gameLogicState.Change(Phase::End);
}

void SpyfallGameManagerBase::OnReceiveHint(const std::string& senderUserId, const SpyfallMessageData& data) {
  const SpyfallPlayerInfo* info = PlayerInfo(senderUserId);
  if (info == nullptr || info->isOutcast) return;
  const std::optional<std::string> text = TextValue(data, OperationHashKey::Value1);
  if (!text) return;
  // One hint a player and round.
  if (playerHintedKeyword.count(senderUserId)) return;
  // Censored before it is stored, so the cards, the journal and the history all get the same
  // cleaned text.
  const std::string hint = ProfanityChecker::Censoring(*text);
  SpyfallPlayerPanel* cards = Cards();
  // A hint that arrives once the results are showing has missed the reveal, so it is written to
  // the card, journal and history at once. During the hint phase the card only marks that one was
  // sent, and the text waits. In any other phase the hint is dropped.
  if (Phase() == Phase::HintKeywordResult) {
    playerHintedKeyword[senderUserId] = hint;
    Note("Spyfall hint of " + NameOf(senderUserId) + ": " + hint);
    if (cards != nullptr) cards->ShowHint(senderUserId, hint);
    AddToHistory(senderUserId, hint);
  } else if (Phase() == Phase::HintKeyword) {
    playerHintedKeyword[senderUserId] = hint;
    if (cards != nullptr) {
      if (SpyfallPlayerSlot* slot = cards->GetPlayerSlot(senderUserId)) slot->ShowSentHint();
    }
  }
}

void SpyfallGameManagerBase::OnReceiveVote(const std::string& senderUserId, const SpyfallMessageData& data) {
  // A vote counts only in the vote (on the host also when it came late, see RecountLateVote), once
  // a voter, from and for a player still in.
  if (Phase() != Phase::Vote && Phase() != Phase::VoteResult) return;
  // Looked up by voter, so the first counted vote stands and a second one is dropped whatever its
  // target.
  if (votedBy_.count(senderUserId)) return;
  const std::string target = TextValue(data, OperationHashKey::Value1).value_or(std::string());
  if (!InForVote(senderUserId) || !InForVote(target)) return;
  TakeVote(senderUserId, target);
}

void SpyfallGameManagerBase::OnReceiveSpySelectAnswer(const std::string& userId, const SpyfallMessageData& data) {
  // Only the player voted out may answer, once, and only while the answer phase runs.
  if (Phase() != Phase::SpyAnswer || userId != outcastVotedPlayerId || spyAnswerSelected.count(userId)) return;
  const std::string word = TextValue(data, OperationHashKey::Value1).value_or(std::string());
  // The word must exactly match one of the choices offered this round; anything else is ignored
  // and does not use up the player's answer.
  if (std::find(spyAnswerGroup.begin(), spyAnswerGroup.end(), word) == spyAnswerGroup.end()) return;
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerPanel) {
    main->spyAnswerPanel->ActiveSelectMaskWithMatchesWord(word, true);
  }
  // Outside the panel check, so the answer counts even when no panel is there to mark it.
  AddAndCheckAllSpySelectedWord(userId, word);
}

void SpyfallGameManagerBase::OnReceiveChatMessage(const std::string& userId, const SpyfallMessageData& data) {
  const std::optional<std::string> text = TextValue(data, OperationHashKey::Value1);
  // Empty messages stop here, before the sound plays.
  if (!text || text->empty()) return;
  SpyfallSound::Play(SfxEnum::notification);
  AddChatMessageElement(userId, ProfanityChecker::Censoring(*text));
}

void SpyfallGameManagerBase::OnReceiveEndGameOnPlayerDisconnected() {
  if (IsHost()) return;
  OnEndGameWithPlayerDisconnected();
}

}  // namespace Lumaville
