/*
 * Turns one peer message into at most one call on the local ISpyfallManager. The kind is read from
 * the message's data first; ExecuteMessage then checks the manager and the sender's right to send
 * that kind before its switch picks the handler. A message that fails a step ends there and
 * reaches no handler.
 */
#include "games/board/spyfall/spyfall_messager.hpp"

#include <array>

#include <boost/json.hpp>

#include "games/board/spyfall/spyfall_message_values.hpp"

namespace Lumaville {

using lv::engine::Debug;
using Kind = SpyfallClientMessage;

namespace {

using spyfall_values::NumberOrName;
using spyfall_values::TextValue;

// The index of a name is cast straight to SpyfallClientMessage, so the order must match the enum's
// values: "Hint" stands at 17 and "Voted" at 18. A new kind needs its name at its own value and a
// larger array size; a slot left without a name would match an empty text.
constexpr std::array<std::string_view, 26> kKindNames = {
    "RequestUpdateLobbyDataOnPlayerJoined", "UpdateLobbyData", "StartGameCountdownCommand", "ReadyStatus",
    "GetMatchStatus", "SetMatchStatus", "StartGame", "UpdateGameState", "EnterInitRole", "EnterInitAndShowKeyword",
    "EnterHintKeyword", "EnterHintKeywordResult", "EnterVote", "EnterVoteResult", "EnterOutcastResult",
    "EnterSpyAnswer", "EnterSpyAnswerResult", "Hint", "Voted", "SpySelectAnswer", "EndGameOnPlayerDisconnect",
    "EndGameAndWinnerRole", "ActiveHintStepVoiceMode", "StopHintStepVoiceMode", "FinishVoiceHint", "ChatMessage"};

}  // namespace

std::optional<SpyfallClientMessage> ReadSpyfallMessageKind(const SpyfallMessageData& data) {
  const std::optional<std::string> text = TextValue(data, OperationHashKey::BoardGameSmg);
  if (!text) return std::nullopt;
  // Both spellings give the same kind: "Voted" and "18" each yield 18. A number outside 0 to 25,
  // such as "26", or an unlisted name yields none, which keeps the cast below within the table.
  const std::optional<std::int32_t> number = NumberOrName(*text, kKindNames);
  if (!number) return std::nullopt;
  return static_cast<SpyfallClientMessage>(*number);
}

void SpyfallPlayerMessager::OnRecieveMessage(const MessageStateData& messageData) {
  const std::optional<SpyfallClientMessage> kind = ReadSpyfallMessageKind(messageData.data);
  if (!kind) return;
  ExecuteMessage(*kind, messageData.data);
}

void SpyfallPlayerMessager::ExecuteMessage(SpyfallClientMessage type, const SpyfallMessageData& data) {
  ISpyfallManager* manager = Manager();
  // Must come before the host check, which already calls the manager.
  if (manager == nullptr) return;
  // The sender is this messager's own user, not a value read from the message, so the data cannot
  // name another player.
  const std::string& sender = UserId();
  // The host is asked for anew at each message, so a change of host counts from the next one.
  if (IsHostOnlySpyfallMessage(type) && !manager->IsCurrentHost(sender)) {
    Debug::LogWarning("Spyfall message " + std::to_string(static_cast<int>(type)) + " of " + sender +
                      ", who is not the host, was dropped");
    return;
  }
  // Handlers that act for one player also get the sender; the phase changes get the data alone or
  // nothing.
  switch (type) {
    case Kind::RequestUpdateLobbyDataOnPlayerJoined: manager->OnReceiveRequestUpdateLobbyDataOnPlayerJoined(); break;
    case Kind::UpdateLobbyData: manager->OnReceiveUpdateLobbyData(data); break;
    case Kind::StartGameCountdownCommand: manager->OnReceiveStartGameCountdownCommnad(data); break;
    case Kind::ReadyStatus: manager->OnReceiveReadyStatus(sender, data); break;
    case Kind::GetMatchStatus: manager->OnReceiveRequestGameStatus(sender); break;
    case Kind::SetMatchStatus: manager->OnReceiveSetGameStatus(data); break;
    case Kind::StartGame: manager->OnReceiveStartGame(); break;
    case Kind::UpdateGameState: break;
    case Kind::EnterInitRole: manager->OnReceiveEnterInitRole(data); break;
    case Kind::EnterInitAndShowKeyword: manager->OnReceiveEnterInitKeyword(data); break;
    case Kind::EnterHintKeyword: manager->OnReceiveEnterHintKeyword(); break;
    case Kind::EnterHintKeywordResult: manager->OnReceiveEnterHintKeywordResult(); break;
    case Kind::EnterVote: manager->OnReceiveEnterVote(); break;
    case Kind::EnterVoteResult: manager->OnReceiveEnterVoteResult(data); break;
    case Kind::EnterOutcastResult: manager->OnReceiveEnterOutcastResult(data); break;
    case Kind::EnterSpyAnswer: manager->OnReceiveEnterSpyAnswer(data); break;
    case Kind::EnterSpyAnswerResult: manager->OnReceiveEnterSpyAnswerResult(data); break;
    case Kind::Hint: manager->OnReceiveHint(sender, data); break;
    case Kind::Voted: manager->OnReceiveVote(sender, data); break;
    case Kind::SpySelectAnswer: manager->OnReceiveSpySelectAnswer(sender, data); break;
    case Kind::EndGameOnPlayerDisconnect: manager->OnReceiveEndGameOnPlayerDisconnected(); break;
    case Kind::EndGameAndWinnerRole: manager->OnReceiveEnterEndGameAndWinnerRole(data); break;
    case Kind::ActiveHintStepVoiceMode:
    case Kind::StopHintStepVoiceMode:
    case Kind::FinishVoiceHint: break;
    case Kind::ChatMessage: manager->OnReceiveChatMessage(sender, data); break;
  }
}

}  // namespace Lumaville
