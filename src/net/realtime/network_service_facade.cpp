// The facade's start-up, its readiness watcher, the socket-event relays and the main player's
// metadata.
#include <array>

#include "core/slot_list.hpp"
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "base/json/json.hpp"
#include "core/restart_event.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/realtime/network_service.hpp"

#include "core/restart_event.hpp"
#include "net/social_sign_in_managers.hpp"
#include "player/player_records.hpp"
#include "player/record_fallback.hpp"

namespace Lumaville {

namespace {

namespace gs = lv::services::gameserver;
using Relay = NetworkService::Relay;

constexpr std::size_t kRelayCount = 7;

struct RelayState {
  NetworkService::NotificationCallback onReceiveNotification;
  NetworkService::ChannelMessageCallback OnReceiveChannelMessageUpdate;
  NetworkService::ChannelPresenceCallback OnReceiveChannelPresenceUpdate;
  NetworkService::StatusPresenceCallback OnReceivedStatusPresence;
  NetworkService::PartyJoinedCallback OnUserJoinedParty;
  NetworkService::PartyLeftCallback OnUserLeaveParty;
  NetworkService::MatchJoinedCallback OnUserJoinedMatch;
  NetworkService::MatchLeftCallback OnUserLeaveMatch;
  NetworkService::MatchStateCallback onReceiveMatchState;
  // Whether the handler is to be subscribed (registered since the last clearing), and its
  // subscription to the current socket.
  std::array<bool, kRelayCount> wanted{};
  std::array<lv::Connection, kRelayCount> connections;
  lv::Connection socketCreated;
  bool isReady = false;
};

RelayState& Relays() {
  static RelayState state;
  return state;
}

std::size_t Index(Relay relay) { return static_cast<std::size_t>(relay); }

lv::Connection Connect(Relay relay, gs::ISocket& socket) {
  switch (relay) {
    case Relay::PartyPresence: return socket.ReceivedPartyPresence().Add(&NetworkService::CallBackReceivedPartyPresence);
    case Relay::Notification: return socket.ReceivedNotification().Add(&NetworkService::OnReceiveNotification);
    case Relay::ChannelPresence: return socket.ReceivedChannelPresence().Add(&NetworkService::OnReceiveChannelPresence);
    case Relay::ChannelMessage: return socket.ReceivedChannelMessage().Add(&NetworkService::OnReceiveMessage);
    case Relay::StatusPresence: return socket.ReceivedStatusPresence().Add(&NetworkService::CallBackReceivedStatusPresence);
    case Relay::MatchState: return socket.ReceivedMatchState().Add(&NetworkService::OnReceiveMatchMessage);
    case Relay::MatchPresence: return socket.ReceivedMatchPresence().Add(&NetworkService::CallBackReceivedMatchPresence);
  }
  throw std::logic_error("unknown socket relay");
}

// Subscribes every wanted handler to the socket made anew (the former socket's subscriptions are
// dropped).
void ResubscribeAll() {
  RelayState& state = Relays();
  std::shared_ptr<gs::ISocket> socket = NakamaSocket::Socket();
  for (std::size_t i = 0; i < kRelayCount; ++i) {
    state.connections[i].Disconnect();
    state.connections[i] = lv::Connection();
    if (state.wanted[i] && socket) state.connections[i] = Connect(static_cast<Relay>(i), *socket);
  }
}

void WatchSocketCreation() {
  RelayState& state = Relays();
  if (!state.socketCreated.Connected()) state.socketCreated = NakamaSocket::OnSocketCreated().Add(&ResubscribeAll);
}

// One subscription per handler and socket, however often a feature registers.
void Subscribe(Relay relay) {
  WatchSocketCreation();
  RelayState& state = Relays();
  const std::size_t i = Index(relay);
  state.wanted[i] = true;
  if (state.connections[i].Connected()) return;
  if (std::shared_ptr<gs::ISocket> socket = NakamaSocket::Socket()) state.connections[i] = Connect(relay, *socket);
}

// A presence event of a party or a match: the joins as user id to user name (a repeated id keeps its
// last name) to the joined callback, the leaves' ids to the left callback, each only when not empty.
// The callbacks are copied first: one may register another pair.
template <class PresenceEvent, class Joined, class Left>
void RelayPresence(const PresenceEvent& presence, Joined onJoined, Left onLeft) {
  if (!presence.Joins.empty()) {
    std::map<std::string, std::string> joined;
    for (const auto& join : presence.Joins) joined[join.UserId] = join.Username;
    if (onJoined) onJoined(std::move(joined));
  }
  if (!presence.Leaves.empty()) {
    std::vector<std::string> left;
    for (const auto& leave : presence.Leaves) left.push_back(leave.UserId);
    if (onLeft) onLeft(std::move(left));
  }
}

// Every restart clears the relays' callbacks (the features of the next run register again). The
// restart drops its handlers once they ran, so the handler subscribes itself again for the next
// one: the client is set up once, at start-up, and one subscription stands however often that runs.
void ClearRelaysOnEveryRestart() {
  static RestartEvent::HandlerId clearOnRestart = 0;
  RestartEvent::Remove(clearOnRestart);
  clearOnRestart = RestartEvent::Add([] {
    NetworkService::ClearActionCallBack();
    ClearRelaysOnEveryRestart();
  });
}

lv::engine::Task<void> WatchAccountReady() {
  co_await lv::engine::WaitUntil([] { return NetworkService::nakamaService().Account().has_value(); });
  co_await lv::engine::WaitUntil([] {
    const auto& account = NetworkService::nakamaService().Account();
    return account && !account->User.Id.empty();
  });
  Relays().isReady = true;
}

}  // namespace

std::string NetworkService::Host() { return NakamaService::Settings().host; }

std::string NetworkService::RemoteConfigUrl() {
  const NakamaSettings settings = NakamaService::Settings();
  return settings.remoteConfigScheme + "://" + settings.remoteConfigHost + std::string(kRemoteConfigPath);
}

bool NetworkService::IsReady() { return Relays().isReady; }

lv::engine::Task<void> NetworkService::InitNetworkService(lv::services::gameserver::GameServerApi& backend) {
  firebaseService().InitializeFirebaseService();
  FacebookManager::Instance().Initialized();
  GoogleSigninManager::Instance().Initialized();
  nakamaService().Init(std::string(Scheme), Host(), Port, backend);
  WatchSocketCreation();
  CheckAccountReady();
  ClearRelaysOnEveryRestart();
  co_return;
}

void NetworkService::CheckAccountReady() { WatchAccountReady().Forget(); }

// ---- relays

void NetworkService::AddEventReceivedNotification(NotificationCallback callback) {
  Relays().onReceiveNotification = std::move(callback);
  Subscribe(Relay::Notification);
}

void NetworkService::AddEventOnReceiveChannelMessageUpdate(ChannelMessageCallback callback) {
  Relays().OnReceiveChannelMessageUpdate = std::move(callback);
  Subscribe(Relay::ChannelMessage);
}

void NetworkService::AddEventOnReceiveChannelPresenceUpdate(ChannelPresenceCallback callback) {
  Relays().OnReceiveChannelPresenceUpdate = std::move(callback);
  Subscribe(Relay::ChannelPresence);
}

void NetworkService::SetOnReceivedStatusPresence(StatusPresenceCallback callback) {
  Relays().OnReceivedStatusPresence = std::move(callback);
  Subscribe(Relay::StatusPresence);
}

void NetworkService::AddEventReceivedPartyPresence(PartyJoinedCallback onJoined, PartyLeftCallback onLeave) {
  Relays().OnUserJoinedParty = std::move(onJoined);
  Relays().OnUserLeaveParty = std::move(onLeave);
  Subscribe(Relay::PartyPresence);
}

void NetworkService::AddEventReceivedMatchPresence(MatchJoinedCallback onJoined, MatchLeftCallback onLeave) {
  Relays().OnUserJoinedMatch = std::move(onJoined);
  Relays().OnUserLeaveMatch = std::move(onLeave);
  Subscribe(Relay::MatchPresence);
}

void NetworkService::ClearActionCallBack() {
  RelayState& state = Relays();
  // In the order party presence, notifications, chat presence, chat messages, status presence, match
  // state, match presence.
  for (std::size_t i = 0; i < kRelayCount; ++i) {
    state.wanted[i] = false;
    state.connections[i].Disconnect();
    state.connections[i] = lv::Connection();
  }
}

void NetworkService::AddEventReceiveMatchStateMessage(MatchStateCallback handler) {
  Relays().onReceiveMatchState = std::move(handler);
  Subscribe(Relay::MatchState);
}

void NetworkService::OnReceiveMatchMessage(const gs::IMatchState& matchState) {
  // Decoded and routed at the dispatcher's next run, one action per message, in arrival order.
  lv::engine::MainThreadDispatcher::Enqueue([matchState] {
    const MatchMessageData message = ToMatchMessageData(matchState);
    MatchStateCallback handler = Relays().onReceiveMatchState;
    if (handler) handler(message);
  });
}

MatchMessageData NetworkService::ToMatchMessageData(const gs::IMatchState& matchState) {
  MatchMessageData message;
  if (matchState.UserPresence) {
    message.SenderUserId = matchState.UserPresence->UserId;
    message.SenderUserName = matchState.UserPresence->Username;
  }
  message.Data = matchState.State;
  message.Opcode = matchState.OpCode;
  message.MatchId = matchState.MatchId;
  return message;
}

bool NetworkService::IsRelaySubscribed(Relay relay) { return Relays().connections[Index(relay)].Connected(); }

void NetworkService::OnReceiveNotification(const gs::IApiNotification& notification) {
  NotificationCallback callback = Relays().onReceiveNotification;
  if (callback) callback(notification.Code, notification.SenderId, notification.Content);
}

void NetworkService::OnReceiveMessage(const gs::IApiChannelMessage& message) {
  MessageContent content;
  try {
    content = lv::json::Parse<MessageContent>(message.Content);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("A chat message whose content does not read is dropped: ") + error.what());
    return;
  }
  content.CompleteFromLiveMessage(message);
  ChannelMessageCallback callback = Relays().OnReceiveChannelMessageUpdate;
  if (callback) callback(content);
}

void NetworkService::OnReceiveChannelPresence(const gs::IChannelPresenceEvent& presence) {
  ChannelPresenceCallback callback = Relays().OnReceiveChannelPresenceUpdate;
  if (callback) callback(presence);
}

void NetworkService::CallBackReceivedStatusPresence(const gs::IStatusPresenceEvent& presence) {
  StatusPresenceCallback callback = Relays().OnReceivedStatusPresence;
  if (callback) callback(presence);
}

void NetworkService::CallBackReceivedPartyPresence(const gs::IPartyPresenceEvent& presence) {
  RelayPresence(presence, Relays().OnUserJoinedParty, Relays().OnUserLeaveParty);
}

void NetworkService::CallBackReceivedMatchPresence(const gs::IMatchPresenceEvent& presence) {
  // Late presences of a match already left would bring its players into the current one.
  const Match::JoinMatchData& current = Match::JoinedMatch::Data;
  if (!current.IsInMatch() || presence.MatchId != current.MatchId()) {
    lv::engine::Debug::Log("A presence event of match " + presence.MatchId + ", not the current one, is dropped");
    return;
  }
  RelayPresence(presence, Relays().OnUserJoinedMatch, Relays().OnUserLeaveMatch);
}

// ---- the main player's metadata

Metadata NetworkService::GetMainPlayerMetadata() {
  const auto& account = nakamaService().Account();
  if (!account || account->User.Metadata.empty()) return Metadata();
  try {
    // A value the record cannot hold keeps its default; only a text that is no record fails.
    return ReadKeepingDefaults<Metadata>(account->User.Metadata, "The account's metadata");
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The account's metadata does not read: ") + error.what());
    return Metadata();
  }
}

void NetworkService::ResetFacadeForTests() {
  ClearActionCallBack();
  RelayState& state = Relays();
  lv::Connection created = state.socketCreated;
  state = RelayState();
  state.socketCreated = created;
}

void NetworkService::AddSlots(SlotList& list) {
  list.Add("`NakamaService` client and its backend (with the identity objects and the social sign-in helpers)", "net",
           "`NetworkService::InitNetworkService(*env.gameServer);`", [] { return NakamaService::client() != nullptr; },
           [] {
             nakamaService().ResetSession();
             SetSession(std::nullopt);
             NakamaService::Reset();
             NakamaService::SetSettings(NakamaSettings());
           });
  list.Add("`NetworkService` session restorer", "net", "`NetworkService::InstallSessionRestore();`",
           &HasSessionRestorer, [] { SetSessionRestorer(nullptr); });
  list.Add("the facade's notification relay", "net",
           "`MegaphoneHandle::Install();` (the megaphone line, notification 1005, to the banner), taken over by "
           "`ServerNotificationReceiver::Initialize()` at the main scene's service step",
           [] { return static_cast<bool>(Relays().onReceiveNotification); },
           [] { Relays().onReceiveNotification = nullptr; });
}

}  // namespace Lumaville
