// The socket family of NakamaService: chat channels, follows and status, matches and parties over
// the realtime socket, and the two list reads of the request channel. Each call is one small
// operation run through the request executor with its request-table entry and a label. A socket
// operation on a socket that is not connected sends nothing and reports that it sent nothing.
#include <stdexcept>
#include <utility>

#include "base/format.hpp"
#include "base/text.hpp"
#include "engine/debug.hpp"
#include "net/nakama_service.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;
using lv::engine::Debug;
using lv::engine::Task;

namespace {

using SocketPtr = std::shared_ptr<gs::ISocket>;

// Requests copy the current socket pointer and their arguments into a closure, and the executor
// runs the coroutine that the closure starts, so one operation stays on one socket even if another
// takes its place meanwhile. The coroutine tests the socket when it runs and answers a missing one
// with an empty optional, a flag or an exception, which the public call maps to its own result.
// Joining and leaving a match also update the shared joined-match record, by which arriving
// messages are filtered. A created party is kept as the current one, which sending, leaving and
// closing need. The two list reads use the client and the session instead of the socket.
bool Connected(const SocketPtr& socket) { return socket && socket->IsConnected(); }

// Returns a copy, so an operation keeps the session it began with even if the stored one is
// replaced while it waits. Without a session it throws, where the socket operations would report
// that nothing was sent.
gs::Session RequireSession() {
  const auto& session = NetworkService::CurrentSession();
  if (!session) throw std::logic_error("no session: sign in first");
  return *session;
}

// The reference does not own the client: the service must keep the client alive until the call
// that uses it has ended.
gs::Client& RequireClient() {
  auto client = NakamaService::client();
  if (!client) throw std::logic_error("the game-server client is not set up");
  return *client;
}

// ---- inner operations (named coroutines: the executor's closures only forward to them)

Task<std::optional<gs::IApiChannelMessageList>> ListMessages(std::string channelId, int limit,
                                                             bool forward, std::string cursor) {
  // Client and session are looked up when the operation runs, not when the closure is built, so a
  // repeated run picks up a session renewed in between.
  gs::Client& client = RequireClient();
  gs::Session session = RequireSession();
  auto page = co_await gs::ListChannelMessagesAsync(client, session, channelId, limit, forward, cursor);
  co_return std::optional<gs::IApiChannelMessageList>(std::move(page));
}

// The parameters are taken by value, here and in the operations below, because the coroutine needs
// them after a suspension, when a reference to the caller's variable could be dangling. An empty
// result means that the join was not sent.
Task<std::optional<gs::IMatch>> JoinMatch(SocketPtr socket, std::string matchId) {
  if (!Connected(socket)) co_return std::nullopt;
  auto match = co_await socket->JoinMatchAsync(matchId);
  co_return std::optional<gs::IMatch>(std::move(match));
}

// A join with metadata: the match, or the refusal of the match's handler (PermissionDenied).
struct JoinAnswer {
  // Empty when the join was refused. Callers must test this member and not the refusal, since a
  // refusal may come with an empty text.
  std::optional<gs::IMatch> match;
  std::string refusal;
};

// Three results are possible: an empty optional when nothing was sent, an answer with a match
// after a join, and an answer with only a refusal text when the match's handler said no.
Task<std::optional<JoinAnswer>> JoinMatchWith(SocketPtr socket, std::string matchId,
                                               std::map<std::string, std::string> metadata) {
  if (!Connected(socket)) co_return std::nullopt;
  JoinAnswer answer;
  std::exception_ptr failure;
  try {
    auto match = co_await socket->JoinMatchAsync(matchId, metadata);
    answer.match = std::move(match);
  } catch (const gs::ApiResponseException& e) {
    // A refusal is turned into an ordinary answer, so the executor sees a finished request and not
    // a failed one. Every other status is rethrown and takes the executor's error path.
    if (e.GrpcStatusCode() != static_cast<int>(gs::GrpcCode::PermissionDenied)) throw;
    answer.refusal = e.Message();
  }
  co_return std::optional<JoinAnswer>(std::move(answer));
}

Task<std::optional<gs::IMatch>> CreateMatch(SocketPtr socket, std::string name) {
  // A missing socket is an exception here, not an empty result as in JoinMatch.
  if (!socket) throw gs::SocketNotConnectedException();
  auto match = co_await socket->CreateMatchAsync(name);
  co_return std::optional<gs::IMatch>(std::move(match));
}

Task<bool> LeaveMatch(SocketPtr socket, std::string matchId) {
  // A closed socket took the presence with it on the server: the leave has nothing to send and
  // counts as done, so that the caller's local clean-up runs.
  if (!Connected(socket)) co_return true;
  co_await socket->LeaveMatchAsync(matchId);
  co_return true;
}

Task<std::optional<gs::IStatus>> Follow(SocketPtr socket, std::vector<std::string> userIds) {
  if (!Connected(socket)) co_return std::nullopt;
  auto status = co_await socket->FollowUsersAsync(userIds);
  co_return std::optional<gs::IStatus>(std::move(status));
}

// Serves both SetStatusAsync and FindPartyAsync. False means that nothing was sent; a failed send
// leaves as an exception.
Task<bool> SetStatus(SocketPtr socket, std::string status) {
  if (!Connected(socket)) co_return false;
  co_await socket->UpdateStatusAsync(status);
  co_return true;
}

// Whether the server refused the channel asked for (a room name it does not take, a group or user
// it does not know, a group the player is not in): an answer about that channel, not a failure of
// the connection or the session.
bool IsRefusedChannel(const gs::ApiResponseException& error) {
  // Any other status, such as Unavailable or Unauthenticated, gives false, and JoinChat then
  // rethrows the error.
  const int code = error.GrpcStatusCode();
  return code == static_cast<int>(gs::GrpcCode::InvalidArgument) || code == static_cast<int>(gs::GrpcCode::NotFound) ||
         code == static_cast<int>(gs::GrpcCode::PermissionDenied);
}

// The channel, or nothing when the server refused it: the refusal is logged and the caller goes on
// without that channel (the chat of the main scene's start must not stop the start).
Task<std::optional<gs::IChannel>> JoinChat(SocketPtr socket, std::string roomName,
                                           gs::ChannelType channelType, bool persistence,
                                           bool hidden) {
  if (!socket) throw gs::SocketNotConnectedException();
  // Filled only once the join has succeeded, so a refusal leaves it empty. Since a missing socket
  // throws above, an empty result of this coroutine stands for a refusal.
  std::optional<gs::IChannel> joined;
  try {
    auto channel = co_await socket->JoinChatAsync(roomName, channelType, persistence, hidden);
    joined = std::move(channel);
  } catch (const gs::ApiResponseException& e) {
    if (!IsRefusedChannel(e)) throw;
    Debug::LogWarning("The chat channel " + roomName + " was refused: " + e.Message());
  }
  co_return joined;
}

Task<bool> LeaveChat(SocketPtr socket, std::string channelId) {
  // Unlike LeaveMatch, a closed socket gives false here, so the caller learns that the leave was
  // not sent.
  if (!Connected(socket)) co_return false;
  co_await socket->LeaveChatAsync(channelId);
  co_return true;
}

Task<std::optional<gs::IChannelMessageAck>> WriteMessage(SocketPtr socket, std::string channelId,
                                                         std::string content) {
  if (!Connected(socket)) co_return std::nullopt;
  auto ack = co_await socket->WriteChatMessageAsync(channelId, content);
  co_return std::optional<gs::IChannelMessageAck>(std::move(ack));
}

Task<bool> SendMatchState(SocketPtr socket, std::string matchId, std::int64_t opCode,
                          std::string data) {
  if (!Connected(socket)) co_return false;
  co_await socket->SendMatchStateAsync(matchId, opCode, data);
  // True says that the awaited send ended without an exception, not that another player has
  // received the data.
  co_return true;
}

Task<bool> Unfollow(SocketPtr socket, std::vector<std::string> userIds) {
  if (!Connected(socket)) co_return false;
  co_await socket->UnfollowUsersAsync(userIds);
  co_return true;
}

Task<std::optional<gs::IParty>> CreateParty(SocketPtr socket, bool open, std::int32_t size) {
  if (!Connected(socket)) co_return std::nullopt;
  auto party = co_await socket->CreatePartyAsync(open, size);
  co_return std::optional<gs::IParty>(std::move(party));
}

Task<bool> JoinParty(SocketPtr socket, std::string partyId) {
  if (!Connected(socket)) co_return false;
  auto party = co_await socket->JoinPartyAsync(partyId);
  static_cast<void>(party);
  co_return true;
}

Task<bool> LeaveParty(SocketPtr socket, std::string partyId) {
  if (!Connected(socket)) co_return false;
  co_await socket->LeavePartyAsync(partyId);
  co_return true;
}

Task<bool> CloseParty(SocketPtr socket, std::string partyId) {
  if (!Connected(socket)) co_return false;
  co_await socket->ClosePartyAsync(partyId);
  co_return true;
}

Task<bool> SendPartyData(SocketPtr socket, NakamaService* service, std::int64_t opCode,
                         std::string data) {
  // The socket is tested before the party: with a closed socket the result is false even when
  // there is no current party, and the exception below is left to the connected case.
  if (!Connected(socket)) co_return false;
  // The party is read when the operation runs, so the data goes to the party that is current then,
  // which may differ from the one at the time of the public call.
  const auto& party = service->CurrentJoinedParty();
  if (!party) throw std::logic_error("SendPartyData: no current party");
  co_await socket->SendPartyDataAsync(party->Id, opCode, data);
  co_return true;
}

Task<std::optional<gs::IApiMatchList>> ListMatches(std::int32_t minSize, std::int32_t maxSize) {
  gs::Client& client = RequireClient();
  gs::Session session = RequireSession();
  // The last two arguments are fixed, so callers choose only the range of sizes.
  auto list = co_await gs::ListMatchesAsync(client, session, minSize, maxSize, 100, true);
  co_return std::optional<gs::IApiMatchList>(std::move(list));
}

// For log labels: the ids a and b give "[a, b]", and an empty list gives "[]".
std::string IdsText(const std::vector<std::string>& ids) {
  return "[" + lv::Join(", ", ids) + "]";
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

// NakamaSocket holds the socket, not this service, so each request asks for it at its start and
// must expect null.
std::shared_ptr<gs::ISocket> NakamaService::socket() const { return NakamaSocket::Socket(); }

Task<void> NakamaService::DisconnectSocket() { co_await nakamaSocket_->DisconnectSocket(); }

Task<bool> NakamaService::ReconnectSocket() {
  const auto& session = NetworkService::CurrentSession();
  // A missing session is logged and answered with false, where RequireSession would throw; a
  // caller can try to reconnect while signed out without catching anything.
  if (!session) {
    Debug::LogError("ReconnectSocket: no session");
    co_return false;
  }
  const bool connected = co_await nakamaSocket_->ConnectSocketAsync(*session);
  co_return connected;
}

// The returned connection is the handle for unsubscribing, so a caller that wants to stop
// listening has to keep it.
lv::Connection NakamaService::AddOnSocketClosedListener(std::function<void()> callback) {
  return nakamaSocket_->OnSocketClosed().Add(std::move(callback));
}

// Ends just the subscription behind the given connection. The callback itself cannot be used to
// find it, so the connection must be the one that the add call returned.
void NakamaService::RemoveSocketClosedListener(lv::Connection& connection) { connection.Disconnect(); }

lv::Connection NakamaService::AddOnSocketConnectedListener(std::function<void()> callback) {
  return nakamaSocket_->OnSocketConnected().Add(std::move(callback));
}

void NakamaService::RemoveSocketConnectedListener(lv::Connection& connection) {
  connection.Disconnect();
}

// Stores the callback in place of any earlier one; nothing is called here.
void NakamaService::SetSocketLogout(NakamaSocket::Logout logout) { socketLogout_ = std::move(logout); }

Task<std::optional<gs::IApiChannelMessageList>> NakamaService::GetChannelMessageHistory(
    std::string channelId, int limit, bool forward, std::string cursor) {
  NetworkRequestExecute::RequestFunction<std::optional<gs::IApiChannelMessageList>> request =
      [channelId, limit, forward, cursor](gs::RetryConfigurationPtr) {
        return ListMessages(channelId, limit, forward, cursor);
      };
  auto page = co_await requestExecute().Execute<std::optional<gs::IApiChannelMessageList>>(
      std::move(request), GetApiConfig(eNetworkApi::ListChannelMessagesAsync),
      "GetChannelMessageHistory_" + channelId);
  co_return page;
}

Task<bool> NakamaService::JoinMatchAsync(std::string matchId) {
  SocketPtr current = socket();
  std::function<Task<std::optional<gs::IMatch>>()> request = [current, matchId] {
    return JoinMatch(current, matchId);
  };
  auto match = co_await requestExecute().Execute<std::optional<gs::IMatch>>(
      std::move(request), GetApiConfig(eNetworkApi::JoinMatch), "JoinMatchAsync " + matchId);
  // An empty result leaves the joined-match record as it was, so a join that was not sent does not
  // disturb the match recorded before.
  if (!match) co_return false;
  // The record is set only after the join has succeeded. Until then the receiver's default check
  // does not know this match, and messages that arrive from it are dropped.
  Match::JoinedMatch::Data.SetMatchData(*match);
  co_return true;
}

Task<MatchJoinOutcome> NakamaService::JoinMatchAsync(std::string matchId, std::map<std::string, std::string> metadata) {
  SocketPtr current = socket();
  std::function<Task<std::optional<JoinAnswer>>()> request = [current, matchId, metadata] {
    return JoinMatchWith(current, matchId, metadata);
  };
  auto answer = co_await requestExecute().Execute<std::optional<JoinAnswer>>(
      std::move(request), GetApiConfig(eNetworkApi::JoinMatch), "JoinMatchAsync " + matchId);
  MatchJoinOutcome outcome;
  // Nothing was sent. The outcome is returned as built, so its defaults have to mean neither
  // joined nor refused.
  if (!answer) co_return outcome;
  // A refusal is a normal outcome: it is logged as plain information, its text goes to the caller,
  // and the joined-match record stays untouched.
  if (!answer->match) {
    outcome.refusal = answer->refusal;
    Debug::Log("The match " + matchId + " refused the join: " + outcome.refusal);
    co_return outcome;
  }
  Match::JoinedMatch::Data.SetMatchData(*answer->match);
  outcome.joined = true;
  co_return outcome;
}

// The player id serves as the name of the match. Only the match's id is returned, or an empty
// string without a match, and unlike JoinMatchAsync this call does not write the joined-match
// record.
Task<std::string> NakamaService::CreateUnAuthorityMatch(std::string playerId) {
  SocketPtr current = socket();
  std::function<Task<std::optional<gs::IMatch>>()> request = [current, playerId] {
    return CreateMatch(current, playerId);
  };
  // A default configuration is used here and not an entry of the request table; the same holds
  // wherever ApiRequestConfig() is passed.
  auto match = co_await requestExecute().Execute<std::optional<gs::IMatch>>(
      std::move(request), ApiRequestConfig(), "CreateUnAuthorityMatch " + playerId);
  co_return match ? match->Id : std::string();
}

Task<bool> NakamaService::LeaveMatchAsync(std::string matchId) {
  // From the leave on, what still arrives from that match is late traffic.
  Match::JoinedMatch::Data.SetLeft(matchId);
  SocketPtr current = socket();
  std::function<Task<bool>()> request = [current, matchId] { return LeaveMatch(current, matchId); };
  // The record was marked before the request, so a leave that fails does not undo it. True covers
  // two cases: the leave was sent, or the socket was already closed.
  const bool left = co_await requestExecute().Execute<bool>(
      std::move(request), GetApiConfig(eNetworkApi::LeaveMatchAsync), "LeaveMatch");
  co_return left;
}

Task<std::optional<gs::IStatus>> NakamaService::FollowUserAsync(std::vector<std::string> userIds) {
  SocketPtr current = socket();
  std::function<Task<std::optional<gs::IStatus>>()> request = [current, userIds] {
    return Follow(current, userIds);
  };
  auto status = co_await requestExecute().Execute<std::optional<gs::IStatus>>(
      std::move(request), GetApiConfig(eNetworkApi::FollowUserAsync), "FollowUser");
  co_return status;
}

Task<bool> NakamaService::SetStatusAsync(std::string status) {
  SocketPtr current = socket();
  std::function<Task<bool>()> request = [current, status] { return SetStatus(current, status); };
  const bool sent =
      co_await requestExecute().Execute<bool>(std::move(request), ApiRequestConfig(), "SetStatus");
  co_return sent;
}

Task<std::optional<gs::IChannel>> NakamaService::JoinChatASync(std::string roomName,
                                                               std::string roomCategory,
                                                               gs::ChannelType channelType,
                                                               bool persistence, bool hidden) {
  SocketPtr current = socket();
  std::function<Task<std::optional<gs::IChannel>>()> request =
      [current, roomName, channelType, persistence, hidden] {
        return JoinChat(current, roomName, channelType, persistence, hidden);
      };
  // roomCategory appears only in this label and is not sent to the server. The channel type is
  // written as its number and the flags as True or False.
  std::string label = lv::Format(
      "Request Join chat: roomName:{0} / roomCat:{1} / channelType: {2} / persistence: {3} / hidden: {4}",
      roomName, roomCategory, static_cast<int>(channelType), BoolText(persistence), BoolText(hidden));
  auto channel = co_await requestExecute().Execute<std::optional<gs::IChannel>>(
      std::move(request), GetApiConfig(eNetworkApi::JoinChat), std::move(label));
  co_return channel;
}

Task<bool> NakamaService::LeaveChatAsync(std::string channelId) {
  SocketPtr current = socket();
  std::function<Task<bool>()> request = [current, channelId] { return LeaveChat(current, channelId); };
  const bool left = co_await requestExecute().Execute<bool>(
      std::move(request), GetApiConfig(eNetworkApi::LeaveChatAsync), "LeaveChat " + channelId);
  co_return left;
}

Task<ResponseData<std::optional<gs::IChannelMessageAck>>> NakamaService::WriteMessageAsync(
    std::string channelId, std::string content) {
  SocketPtr current = socket();
  // Tested before the executor is involved, so a closed socket is answered at once as an Internet
  // error and no request is started.
  if (!Connected(current)) {
    // Nothing is sent: the caller hears that the message did not go out.
    ResponseData<std::optional<gs::IChannelMessageAck>> notSent;
    notSent.Success = false;
    notSent.ResponseErrorType = ResponseErrorType::Internet;
    co_return notSent;
  }
  NetworkRequestExecute::RequestFunction<std::optional<gs::IChannelMessageAck>> request =
      [current, channelId, content](gs::RetryConfigurationPtr) {
        return WriteMessage(current, channelId, content);
      };
  auto data = co_await requestExecute().ExecuteWithResult<std::optional<gs::IChannelMessageAck>>(
      std::move(request), GetApiConfig(eNetworkApi::WriteChatMessageAsync),
      // The label reaches the error log and the crash reporter: never the message text.
      "WriteMessage " + channelId);
  // WriteMessage returns an empty result when it finds the socket closed, which the executor
  // counts as a success. Without this correction the caller would take the message for sent.
  if (data.Success && !data.Result) {
    // The socket closed between the check and the send.
    data.Success = false;
    data.ResponseErrorType = ResponseErrorType::Internet;
  }
  co_return data;
}

Task<bool> NakamaService::SendMatchMessage(std::int64_t opCode, std::string data,
                                           std::string matchId) {
  SocketPtr current = socket();
  // The order changes here: the public call takes the data before the match id, the operation
  // takes the match id first. Both are strings, so the compiler would not notice a swap.
  std::function<Task<bool>()> request = [current, matchId, opCode, data] {
    return SendMatchState(current, matchId, opCode, data);
  };
  const bool sent =
      co_await requestExecute().Execute<bool>(std::move(request), ApiRequestConfig(), std::string());
  co_return sent;
}

Task<bool> NakamaService::UnFollowUserByIdAsync(std::vector<std::string> userIds) {
  SocketPtr current = socket();
  // For the ids a and b the label reads "UnFollow [a, b]".
  std::string label = lv::Format("{0} {1}", "UnFollow", IdsText(userIds));
  std::function<Task<bool>()> request = [current, userIds] { return Unfollow(current, userIds); };
  const bool sent = co_await requestExecute().Execute<bool>(
      std::move(request), GetApiConfig(eNetworkApi::UnfollowUserAsync), std::move(label));
  co_return sent;
}

Task<std::optional<gs::IParty>> NakamaService::CreatePartyAsync(bool privacy, std::int32_t size) {
  SocketPtr current = socket();
  std::string label = lv::Format("{0} {1} {2}", "CreatePartyAsync", BoolText(privacy), size);
  // privacy is handed on unchanged as the operation's open argument, so true asks for an open
  // party.
  std::function<Task<std::optional<gs::IParty>>()> request = [current, privacy, size] {
    return CreateParty(current, privacy, size);
  };
  auto party = co_await requestExecute().Execute<std::optional<gs::IParty>>(
      std::move(request), ApiRequestConfig(), std::move(label));
  // Assigned even when the result is empty: a creation that was not sent clears the party kept
  // before, and leaving or closing then throws until another one is created.
  currentJoinedParty_ = party;
  co_return party;
}

Task<bool> NakamaService::JoinPartyAsync(std::string partyId) {
  SocketPtr current = socket();
  // The log handler is added once: while its connection stands, later joins add no second one. It
  // is in place before the join goes out, so that a party event arriving during the join is logged
  // too.
  if (current && !partyLogConnection_.Connected()) {
    partyLogConnection_ = current->ReceivedParty().Add(
        [](const gs::IParty& party) { Debug::Log("Joined party: " + party.Id); });
  }
  std::function<Task<bool>()> request = [current, partyId] { return JoinParty(current, partyId); };
  const bool joined = co_await requestExecute().Execute<bool>(std::move(request), ApiRequestConfig(),
                                                              "JoinParty " + partyId);
  co_return joined;
}

Task<bool> NakamaService::FindPartyAsync(std::string partyId) {
  SocketPtr current = socket();
  std::function<Task<bool>()> request = [current, partyId] {
    // No search takes place: the call replaces the player's status with a text that carries the
    // id. For party p1 the status becomes "Join party: p1".
    return SetStatus(current, "Join party: " + partyId);
  };
  const bool sent = co_await requestExecute().Execute<bool>(std::move(request), ApiRequestConfig(),
                                                            "FindParty " + partyId);
  co_return sent;
}

Task<bool> NakamaService::LeavePartyAsync() {
  // Tested before the socket, so a call without a current party throws whether or not the socket
  // is connected.
  if (!currentJoinedParty_) throw std::logic_error("LeavePartyAsync: no current party");
  // The id is copied out, so the request still names this party if currentJoinedParty_ changes
  // while it waits.
  std::string partyId = currentJoinedParty_->Id;
  SocketPtr current = socket();
  std::function<Task<bool>()> request = [current, partyId] { return LeaveParty(current, partyId); };
  const bool left = co_await requestExecute().Execute<bool>(std::move(request), ApiRequestConfig(),
                                                            "LeaveParty " + partyId);
  co_return left;
}

Task<bool> NakamaService::SendPartyMessageData(std::int64_t opCode, std::string data) {
  SocketPtr current = socket();
  std::string label = lv::Format("{0} {1} {2}", "SendPartyData", opCode, data);
  // The closure holds a plain pointer to the service, which must therefore live until the request
  // has ended. It is needed because the party is looked up in the operation and not here, unlike
  // in LeavePartyAsync.
  std::function<Task<bool>()> request = [current, this, opCode, data] {
    return SendPartyData(current, this, opCode, data);
  };
  const bool sent =
      co_await requestExecute().Execute<bool>(std::move(request), ApiRequestConfig(), std::move(label));
  co_return sent;
}

Task<bool> NakamaService::ClosePartyAsync() {
  // The same precondition as for leaving: a party must be current, and its id is copied before the
  // request starts.
  if (!currentJoinedParty_) throw std::logic_error("ClosePartyAsync: no current party");
  std::string partyId = currentJoinedParty_->Id;
  SocketPtr current = socket();
  std::function<Task<bool>()> request = [current, partyId] { return CloseParty(current, partyId); };
  const bool closed = co_await requestExecute().Execute<bool>(std::move(request), ApiRequestConfig(),
                                                              "CloseParty " + partyId);
  co_return closed;
}

Task<std::optional<gs::IApiMatchList>> NakamaService::GetMatchListing(std::int32_t minSize,
                                                                      std::int32_t maxSize) {
  // No socket is captured: the listing goes through the client, so it works with a closed socket
  // but throws in the operation when there is no client or session.
  std::function<Task<std::optional<gs::IApiMatchList>>()> request = [minSize, maxSize] {
    return ListMatches(minSize, maxSize);
  };
  auto list = co_await requestExecute().Execute<std::optional<gs::IApiMatchList>>(
      std::move(request), ApiRequestConfig(), lv::Format("{0} {1} {2}", "GetMatchs", minSize, maxSize));
  co_return list;
}

}  // namespace Lumaville

namespace Lumaville {

lv::engine::Task<void> NetworkService::DisconnectSocket() {
  co_await nakamaService().DisconnectSocket();
}

// A second name for DisconnectSocket, with the same behaviour; both finish only when the service's
// disconnect has finished.
lv::engine::Task<void> NetworkService::DisconnectSocketAsync() { co_await DisconnectSocket(); }

// False also covers the case without a session, which the service logs.
lv::engine::Task<bool> NetworkService::ReconnectSocket() {
  const bool connected = co_await nakamaService().ReconnectSocket();
  co_return connected;
}

// Asks NakamaSocket directly and not the service. False means either that there is no socket or
// that the present one is not connected.
bool NetworkService::IsSocketConnected() {
  auto socket = NakamaSocket::Socket();
  return socket && socket->IsConnected();
}

}  // namespace Lumaville
