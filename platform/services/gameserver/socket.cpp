/*
 * Connects the client's tasks and events to a realtime server reached through plain synchronous
 * calls. Outgoing calls take the connection's id from a shared state object and fail when there is
 * none. Incoming pushes arrive at a sink, which stamps them with the connection's number and a
 * leave count; they are then raised at once or from the main-thread queue, where the stamps are
 * checked again. Because the state is shared, running tasks and queued events can outlast the
 * socket object. The listing functions at the end need no connection and run their server call on
 * the thread pool.
 */
#include "services/gameserver/socket.hpp"

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/errors.hpp"
#include "engine/debug.hpp"

namespace lv::services::gameserver {

namespace {

using lv::engine::MainThreadDispatcher;
using lv::engine::Task;

// Depends on the template parameter, so the static_assert that uses it fails only when its branch
// is really instantiated, that is, for an event kind without a branch of its own.
template <class>
[[maybe_unused]] inline constexpr bool kAlwaysFalse = false;

// What a socket shares with its sinks and its queued events.
struct SocketState : std::enable_shared_from_this<SocketState> {
  // Not owned: the server must outlive the socket, its running tasks and the socket's destructor,
  // which still calls it.
  RealtimeServerApi* server = nullptr;
  // Written once by Socket's constructor, before any sink exists, and therefore read without the
  // lock.
  bool useMainThread = true;

  // Guards the id, the presence, the connecting flag, the generation, the matches and the leave
  // counts. It is not recursive, so no server call and no event handler may run while it is held:
  // a handler may well call back into the socket.
  mutable std::mutex m;
  std::string sid;  // empty when not connected
  UserPresence self;
  bool connecting = false;
  // Raised by each connection attempt that gets past the first checks, including one that fails
  // later, so a sink of an earlier attempt can be told apart.
  std::uint64_t generation = 0;  // one per connection
  // Ids taken from the server's answers to create and join calls, valid for the present connection
  // only.
  std::set<std::string> matches;
  // How many times this socket has left each match: a push counted before a leave belongs to the
  // former membership and is dropped even after a rejoin.
  std::map<std::string, std::uint64_t> leaves;

  // Nothing clears the events on close or reconnect, so a subscription carries over to the next
  // connection.
  lv::Event<> connected;
  lv::Event<> closed;
  lv::Event<std::shared_ptr<const Exception>> receivedError;
  lv::Event<const IMatchState&> receivedMatchState;
  lv::Event<const IMatchPresenceEvent&> receivedMatchPresence;
  lv::Event<const IApiChannelMessage&> receivedChannelMessage;
  lv::Event<const IChannelPresenceEvent&> receivedChannelPresence;
  lv::Event<const IApiNotification&> receivedNotification;
  lv::Event<const IStatusPresenceEvent&> receivedStatusPresence;
  lv::Event<const IParty&> receivedParty;
  lv::Event<const IPartyPresenceEvent&> receivedPartyPresence;
  lv::Event<const IPartyData&> receivedPartyData;
  lv::Event<const IPartyClose&> receivedPartyClose;

  // The connection's id, or SocketNotConnectedException.
  std::string Sid() const {
    // The id is returned as a copy. Another thread may close the connection right afterwards, so a
    // caller that stores results must compare the id again, as JoinMatch does.
    std::lock_guard lock(m);
    if (sid.empty()) throw SocketNotConnectedException();
    return sid;
  }
  // Membership alone is not enough. A push stamped 0 for a match that was then left and rejoined
  // finds the id in the set again, but the count is now 1, so it is refused.
  bool InMatch(const std::string& matchId, std::uint64_t leavesAtDelivery) const {
    std::lock_guard lock(m);
    auto it = leaves.find(matchId);
    const std::uint64_t now = it == leaves.end() ? 0 : it->second;
    return matches.count(matchId) > 0 && now == leavesAtDelivery;
  }
  // A match that was not left before counts as 0; find is used so that asking adds no entry.
  std::uint64_t LeavesOf(const std::string& matchId) const {
    std::lock_guard lock(m);
    auto it = leaves.find(matchId);
    return it == leaves.end() ? 0 : it->second;
  }
  // Counts a leave only when the match was in the set, so leaving twice or leaving an unknown
  // match changes nothing. Both changes happen under one lock, so InMatch sees both or neither.
  void Left(const std::string& matchId) {
    std::lock_guard lock(m);
    if (matches.erase(matchId)) ++leaves[matchId];
  }
  // The number alone does not suffice: closing empties the id but leaves the generation as it is.
  // A connection still being set up is not current either, until its id is stored.
  bool Current(std::uint64_t gen) const {
    std::lock_guard lock(m);
    return gen == generation && !sid.empty();
  }

  // Runs fn on the main thread (queued) or at once.
  void Post(std::function<void()> fn) {
    // In this mode the handlers run on the calling thread, before Post returns, so callers must
    // not hold the lock.
    if (!useMainThread) {
      fn();
      return;
    }
    // A refused event is lost with a warning; it is not run here instead, which keeps handlers off
    // threads other than the main one.
    if (!MainThreadDispatcher::Enqueue(std::move(fn))) {
      lv::engine::Debug::LogWarning("socket event dropped: no main-thread loop is running");
    }
  }

  // The queued call holds a strong reference, so the state still exists when the main loop gets to
  // it. This requires the state to be owned by a shared_ptr, as Socket's constructor arranges.
  void RaiseClosed() {
    Post([self = shared_from_this()] { self->closed.Invoke(); });
  }

  // Raises one push of connection gen; what belongs to a former connection or a left match is
  // dropped when it is raised.
  void Raise(std::uint64_t gen, std::uint64_t leavesAtDelivery, const RealtimeEvent& event) {
    std::visit(
        [&](const auto& e) {
          using E = std::decay_t<decltype(e)>;
          // Raised without the check below, which would fail: Deliver has already compared the
          // generation and emptied the id.
          if constexpr (std::is_same_v<E, SocketClosedByServer>) {
            closed.Invoke();
            return;
          } else {
            // Checked when the event is raised, not only when it is delivered, because the
            // connection may have been closed or replaced while the event waited in the queue.
            if (!Current(gen)) return;
            // The event carries a pointer to the match state, and handlers get a reference to what
            // it points to.
            if constexpr (std::is_same_v<E, SharedMatchState>) {
              if (InMatch(e->MatchId, leavesAtDelivery)) receivedMatchState.Invoke(*e);
            } else if constexpr (std::is_same_v<E, IMatchPresenceEvent>) {
              if (!InMatch(e.MatchId, leavesAtDelivery)) return;
              // A leave of this socket's own presence ends its membership (a match that ended).
              bool self = false;
              {
                // The lock covers only the comparison and must be released before Left, which
                // takes the same mutex.
                std::lock_guard lock(m);
                for (const auto& p : e.Leaves) self = self || p.SessionId == sid;
              }
              // The membership ends before the handlers run, so JoinedMatches no longer lists the
              // match when they ask, and pushes for it that are still queued are dropped.
              if (self) Left(e.MatchId);
              receivedMatchPresence.Invoke(e);
            } else if constexpr (std::is_same_v<E, IApiChannelMessage>) {
              receivedChannelMessage.Invoke(e);
            } else if constexpr (std::is_same_v<E, IChannelPresenceEvent>) {
              receivedChannelPresence.Invoke(e);
            } else if constexpr (std::is_same_v<E, IApiNotification>) {
              receivedNotification.Invoke(e);
            } else if constexpr (std::is_same_v<E, IStatusPresenceEvent>) {
              receivedStatusPresence.Invoke(e);
            } else if constexpr (std::is_same_v<E, IParty>) {
              receivedParty.Invoke(e);
            } else if constexpr (std::is_same_v<E, IPartyPresenceEvent>) {
              receivedPartyPresence.Invoke(e);
            } else if constexpr (std::is_same_v<E, IPartyData>) {
              receivedPartyData.Invoke(e);
            } else if constexpr (std::is_same_v<E, IPartyClose>) {
              receivedPartyClose.Invoke(e);
            } else if constexpr (std::is_same_v<E, SocketErrorEvent>) {
              receivedError.Invoke(e.error);
            } else {
              // Stops the build when a kind is added to RealtimeEvent without a branch here.
              static_assert(kAlwaysFalse<E>, "an event kind is not raised");
            }
          }
        },
        event);
  }
};

// The server's end of one connection, tied to it by the generation. It holds the state weakly, so
// a server that keeps the sink does not keep the state alive, and a late delivery does nothing.
class Sink final : public RealtimeSink {
 public:
  Sink(std::weak_ptr<SocketState> state, std::uint64_t gen) : state_(std::move(state)), gen_(gen) {}

  void Deliver(RealtimeEvent event) override {
    auto state = state_.lock();
    if (!state) return;
    if (std::holds_alternative<SocketClosedByServer>(event)) {
      // The connection is gone now, whenever the event is raised.
      std::lock_guard lock(state->m);
      // Ignores a notice from a former connection and one that comes after Close has emptied the
      // id. As both sides raise the event only after taking a non-empty id, closed is raised at
      // most once per connection.
      if (state->generation != gen_ || state->sid.empty()) return;
      state->sid.clear();
      state->self = UserPresence{};
      state->matches.clear();
    }
    // The count is read at delivery, so that a leave made while the event waits can be noticed:
    // stamped 0, then LeaveMatch raises the count to 1, and InMatch refuses the push. Kinds that
    // are not about a match keep 0, which Raise does not look at.
    std::uint64_t leaves = 0;
    if (const auto* e = std::get_if<SharedMatchState>(&event)) leaves = state->LeavesOf((*e)->MatchId);
    if (const auto* e = std::get_if<IMatchPresenceEvent>(&event)) {
      leaves = state->LeavesOf(e->MatchId);
    }
    if (!state->useMainThread) {
      // Raised at once: the event is not moved into a queued call.
      state->Raise(gen_, leaves, event);
      return;
    }
    // The queued call keeps the state alive even if the socket is destroyed first. The destructor
    // empties the id, so Raise then drops any push except a close notice.
    state->Post([state, gen = gen_, leaves, event = std::move(event)] {
      state->Raise(gen, leaves, event);
    });
  }

 private:
  std::weak_ptr<SocketState> state_;
  std::uint64_t gen_;
};

// The parameters are taken by value because they live in the coroutine's frame across the wait; st
// keeps the state alive for the whole attempt.
Task<void> Connect(std::shared_ptr<SocketState> st, Session session, bool appearOnline,
                   int connectTimeoutSec, std::string langTag) {
  if (connectTimeoutSec < 1) throw lv::ArgumentOutOfRange("the connect time-out must be positive");
  std::uint64_t gen = 0;
  {
    std::lock_guard lock(st->m);
    // Already connected counts as success: the new session and options are ignored, and the
    // connected event is not raised again.
    if (!st->sid.empty()) co_return;
    // A second attempt during the first fails at once. The test and the flag share one lock, so
    // two threads cannot both get through.
    if (st->connecting) throw std::logic_error("the socket is already connecting");
    st->connecting = true;
    gen = ++st->generation;
  }
  // Resets the flag on each way out, by return or by exception. It is created only after this
  // attempt has set the flag, so the early exits above cannot reset the flag of another attempt.
  struct Done {
    SocketState& s;
    ~Done() {
      std::lock_guard lock(s.m);
      s.connecting = false;
    }
  } done{*st};
  // C++ does not allow co_await inside a catch handler, so the handler only notes the hang and the
  // wait follows outside it.
  bool hangs = false;
  UserPresence self;
  try {
    // The sink exists before the server answers and already carries this attempt's number. Other
    // exceptions pass through and leave the id empty, so the socket stays disconnected.
    self = st->server->SocketConnect(session, appearOnline, langTag,
                                     std::make_shared<Sink>(st, gen));
  } catch (const ConnectHangs&) {
    hangs = true;
  }
  if (hangs) {
    // Widened before the multiplication: 3,000,000 seconds make 3,000,000,000 ms, more than a
    // 32-bit int can hold.
    const std::int64_t waitMs = static_cast<std::int64_t>(connectTimeoutSec) * 1000;
    co_await lv::engine::Delay(waitMs, true);
    throw TaskCanceledException();
  }
  {
    // Id and presence are stored together, so that no reader sees a new id with an old presence.
    // From here on the pushes of this generation pass Current.
    std::lock_guard lock(st->m);
    st->sid = self.SessionId;
    st->self = self;
    st->matches.clear();
  }
  // Posted after the lock is released, because without the main thread the handlers run right
  // here. In that mode IsConnecting is still true while they run.
  st->Post([st] { st->connected.Invoke(); });
}

Task<void> Close(std::shared_ptr<SocketState> st) {
  std::string sid;
  {
    std::lock_guard lock(st->m);
    // Taking the id out under the lock lets only one of several simultaneous closes find it; the
    // others return below without a second disconnect or event.
    sid = std::exchange(st->sid, std::string());
    st->self = UserPresence{};
    st->matches.clear();
  }
  if (sid.empty()) co_return;
  // The local state is already empty, so pushes that the server delivers during the disconnect are
  // not raised.
  st->server->SocketDisconnect(sid);
  st->RaiseClosed();
}

// One body for three ways in: how 0 creates a match and uses name, 1 joins the match whose id is
// arg and uses metadata, and any other value joins with arg as the token.
Task<IMatch> JoinMatch(std::shared_ptr<SocketState> st, int how, std::string arg,
                       std::optional<std::string> name,
                       std::map<std::string, std::string> metadata) {
  const std::string sid = st->Sid();
  IMatch match = how == 0   ? st->server->SocketCreateMatch(sid, name)
                 : how == 1 ? st->server->SocketJoinMatch(sid, arg, metadata)
                            : st->server->SocketJoinMatchByToken(sid, arg);
  {
    std::lock_guard lock(st->m);
    // The connection may have been closed or replaced during the call. Without the comparison, a
    // match of the old connection would be listed under the new one. The id comes from the answer,
    // since a create or a token join does not know it beforehand.
    if (st->sid == sid) st->matches.insert(match.Id);
  }
  co_return match;
}

Task<void> LeaveMatch(std::shared_ptr<SocketState> st, std::string matchId) {
  // The socket leaves locally before the server is told, so pushes already queued, or arriving
  // during the call, are dropped. The id is then read directly, not through Sid, so a closed
  // socket does not throw.
  st->Left(matchId);
  std::string sid;
  {
    std::lock_guard lock(st->m);
    sid = st->sid;
  }
  // On a closed socket the server has already dropped the presence: nothing to send.
  if (!sid.empty()) st->server->SocketLeaveMatch(sid, matchId);
  co_return;
}

// A call whose answer is the server's (or nothing), made with the connection's id.
template <class F>
auto Call(std::shared_ptr<SocketState> st, F fn) -> Task<std::invoke_result_t<F&, const std::string&>> {
  // Without a connection this throws before fn runs, so the server is not reached.
  const std::string sid = st->Sid();
  // A Task<void> cannot co_return a value, so the choice is made at compile time from what fn
  // returns. Either way fn runs on the thread that runs the coroutine, not on the pool.
  if constexpr (std::is_void_v<std::invoke_result_t<F&, const std::string&>>) {
    fn(sid);
    co_return;
  } else {
    co_return fn(sid);
  }
}

// A thin front over the shared state: each task gets its own reference to the state and none to
// this object, so a task may still run after the socket is gone.
class Socket final : public ISocket {
 public:
  Socket(RealtimeServerApi& server, bool useMainThread) : st_(std::make_shared<SocketState>()) {
    st_->server = &server;
    st_->useMainThread = useMainThread;
  }
  // Disconnects without raising closed. The id is emptied first, so queued pushes are dropped from
  // then on.
  ~Socket() override {
    std::string sid;
    {
      std::lock_guard lock(st_->m);
      sid = std::exchange(st_->sid, std::string());
    }
    if (!sid.empty()) {
      // An exception that leaves a destructor ends the program, so a failed disconnect is only
      // logged.
      try {
        st_->server->SocketDisconnect(sid);
      } catch (...) {
        lv::engine::Debug::LogException(std::current_exception());
      }
    }
  }

  Task<void> ConnectAsync(Session session, bool appearOnline, int connectTimeoutSec,
                          std::string langTag) override {
    return Connect(st_, std::move(session), appearOnline, connectTimeoutSec, std::move(langTag));
  }
  Task<void> CloseAsync() override { return Close(st_); }
  bool IsConnected() const override {
    std::lock_guard lock(st_->m);
    return !st_->sid.empty();
  }
  bool IsConnecting() const override {
    std::lock_guard lock(st_->m);
    return st_->connecting;
  }
  // A copy taken under the lock; a default presence when not connected.
  UserPresence Self() const override {
    std::lock_guard lock(st_->m);
    return st_->self;
  }

  lv::Event<>& Connected() override { return st_->connected; }
  lv::Event<>& Closed() override { return st_->closed; }
  lv::Event<std::shared_ptr<const Exception>>& ReceivedError() override {
    return st_->receivedError;
  }
  lv::Event<const IMatchState&>& ReceivedMatchState() override { return st_->receivedMatchState; }
  lv::Event<const IMatchPresenceEvent&>& ReceivedMatchPresence() override {
    return st_->receivedMatchPresence;
  }
  lv::Event<const IApiChannelMessage&>& ReceivedChannelMessage() override {
    return st_->receivedChannelMessage;
  }
  lv::Event<const IChannelPresenceEvent&>& ReceivedChannelPresence() override {
    return st_->receivedChannelPresence;
  }
  lv::Event<const IApiNotification&>& ReceivedNotification() override {
    return st_->receivedNotification;
  }
  lv::Event<const IStatusPresenceEvent&>& ReceivedStatusPresence() override {
    return st_->receivedStatusPresence;
  }
  lv::Event<const IParty&>& ReceivedParty() override { return st_->receivedParty; }
  lv::Event<const IPartyPresenceEvent&>& ReceivedPartyPresence() override {
    return st_->receivedPartyPresence;
  }
  lv::Event<const IPartyData&>& ReceivedPartyData() override { return st_->receivedPartyData; }
  lv::Event<const IPartyClose&>& ReceivedPartyClose() override { return st_->receivedPartyClose; }

  Task<IMatch> CreateMatchAsync(std::optional<std::string> name) override {
    return JoinMatch(st_, 0, std::string(), std::move(name), {});
  }
  Task<IMatch> JoinMatchAsync(std::string matchId,
                              std::map<std::string, std::string> metadata) override {
    return JoinMatch(st_, 1, std::move(matchId), std::nullopt, std::move(metadata));
  }
  Task<IMatch> JoinMatchByTokenAsync(std::string token) override {
    return JoinMatch(st_, 2, std::move(token), std::nullopt, {});
  }
  Task<void> LeaveMatchAsync(std::string matchId) override {
    return LeaveMatch(st_, std::move(matchId));
  }
  Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode, std::string state,
                                 std::vector<UserPresence> presences) override {
    // Copied to a local so that the lambda captures the pointer itself. Naming st_ inside it would
    // make [=] capture this, and the task would then depend on the socket object. The methods
    // below do the same.
    auto* server = st_->server;
    return Call(st_, [=, matchId = std::move(matchId), state = std::move(state),
                      presences = std::move(presences)](const std::string& sid) {
      server->SocketSendMatchState(sid, matchId, opCode, state, presences);
    });
  }
  // A snapshot in id order, since the set is sorted; later joins and leaves do not change it.
  std::vector<std::string> JoinedMatches() const override {
    std::lock_guard lock(st_->m);
    return {st_->matches.begin(), st_->matches.end()};
  }

  Task<IChannel> JoinChatAsync(std::string target, ChannelType type, bool persistence,
                               bool hidden) override {
    auto* server = st_->server;
    // The lambda's return type decides the task's type: this one yields the server's IChannel,
    // while a lambda that returns nothing gives a Task<void>.
    return Call(st_, [=, target = std::move(target)](const std::string& sid) {
      return server->SocketJoinChat(sid, target, type, persistence, hidden);
    });
  }
  Task<void> LeaveChatAsync(std::string channelId) override {
    auto* server = st_->server;
    return Call(st_, [=, channelId = std::move(channelId)](const std::string& sid) {
      server->SocketLeaveChat(sid, channelId);
    });
  }
  Task<IChannelMessageAck> WriteChatMessageAsync(std::string channelId,
                                                 std::string content) override {
    auto* server = st_->server;
    return Call(st_, [=, channelId = std::move(channelId),
                      content = std::move(content)](const std::string& sid) {
      return server->SocketWriteChatMessage(sid, channelId, content);
    });
  }
  Task<IChannelMessageAck> UpdateChatMessageAsync(std::string channelId, std::string messageId,
                                                  std::string content) override {
    auto* server = st_->server;
    return Call(st_, [=, channelId = std::move(channelId), messageId = std::move(messageId),
                      content = std::move(content)](const std::string& sid) {
      return server->SocketUpdateChatMessage(sid, channelId, messageId, content);
    });
  }
  Task<IChannelMessageAck> RemoveChatMessageAsync(std::string channelId,
                                                  std::string messageId) override {
    auto* server = st_->server;
    return Call(st_, [=, channelId = std::move(channelId),
                      messageId = std::move(messageId)](const std::string& sid) {
      return server->SocketRemoveChatMessage(sid, channelId, messageId);
    });
  }

  Task<IStatus> FollowUsersAsync(std::vector<std::string> userIds,
                                 std::vector<std::string> usernames) override {
    auto* server = st_->server;
    return Call(st_, [=, userIds = std::move(userIds),
                      usernames = std::move(usernames)](const std::string& sid) {
      return server->SocketFollowUsers(sid, userIds, usernames);
    });
  }
  Task<void> UnfollowUsersAsync(std::vector<std::string> userIds) override {
    auto* server = st_->server;
    return Call(st_, [=, userIds = std::move(userIds)](const std::string& sid) {
      server->SocketUnfollowUsers(sid, userIds);
    });
  }
  Task<void> UpdateStatusAsync(std::optional<std::string> status) override {
    auto* server = st_->server;
    return Call(st_, [=, status = std::move(status)](const std::string& sid) {
      server->SocketUpdateStatus(sid, status);
    });
  }

  Task<IParty> CreatePartyAsync(bool open, std::int32_t maxSize) override {
    auto* server = st_->server;
    // The pointer and two small values are all it needs, so plain copies do and nothing is moved
    // in.
    return Call(st_, [=](const std::string& sid) {
      return server->SocketCreateParty(sid, open, maxSize);
    });
  }
  Task<IParty> JoinPartyAsync(std::string partyId) override {
    auto* server = st_->server;
    return Call(st_, [=, partyId = std::move(partyId)](const std::string& sid) {
      return server->SocketJoinParty(sid, partyId);
    });
  }
  Task<void> LeavePartyAsync(std::string partyId) override {
    auto* server = st_->server;
    return Call(st_, [=, partyId = std::move(partyId)](const std::string& sid) {
      server->SocketLeaveParty(sid, partyId);
    });
  }
  Task<void> ClosePartyAsync(std::string partyId) override {
    auto* server = st_->server;
    return Call(st_, [=, partyId = std::move(partyId)](const std::string& sid) {
      server->SocketCloseParty(sid, partyId);
    });
  }
  Task<void> SendPartyDataAsync(std::string partyId, std::int64_t opCode,
                                std::string data) override {
    auto* server = st_->server;
    return Call(st_, [=, partyId = std::move(partyId),
                      data = std::move(data)](const std::string& sid) {
      server->SocketSendPartyData(sid, partyId, opCode, data);
    });
  }

 private:
  std::shared_ptr<SocketState> st_;
};

// Tests at run time whether the client's backend also implements the realtime interface. The
// pointer form of the cast gives null on a mismatch, which becomes an invalid_argument here.
RealtimeServerApi& RealtimeOf(Client& client) {
  auto* server = dynamic_cast<RealtimeServerApi*>(&client.Backend());
  if (!server) throw std::invalid_argument("the client's backend has no realtime side");
  return *server;
}

}  // namespace

// The socket starts disconnected; only ConnectAsync reaches the server.
std::shared_ptr<ISocket> NewSocket(Client& client, bool useMainThread) {
  return std::make_shared<Socket>(RealtimeOf(client), useMainThread);
}

std::shared_ptr<ISocket> Client::NewSocket(bool useMainThread) {
  // The namespace must be written out: inside the member function, the plain name would find the
  // member itself.
  return gameserver::NewSocket(*this, useMainThread);
}

lv::engine::Task<IApiChannelMessageList> ListChannelMessagesAsync(Client& client, Session session,
                                                                  std::string channelId, int limit,
                                                                  bool forward,
                                                                  std::string cursor) {
  // The client is used only before the wait; after that the work relies on the backend pointer, so
  // the backend must live until the call ends.
  RealtimeServerApi* server = &RealtimeOf(client);
  // The work owns copies of all its inputs and refers to nothing in this frame, which suits a call
  // made on another thread. The same pattern serves the three functions below.
  auto work = [=, session = std::move(session), channelId = std::move(channelId),
               cursor = std::move(cursor)] {
    return server->ListChannelMessages(session, channelId, limit, forward, cursor);
  };
  auto list = co_await lv::engine::RunOnThreadPool(std::move(work));
  co_return list;
}

lv::engine::Task<IApiMatchList> ListMatchesAsync(Client& client, Session session,
                                                 std::optional<std::int32_t> min,
                                                 std::optional<std::int32_t> max, int limit,
                                                 std::optional<bool> authoritative,
                                                 std::optional<std::string> label) {
  RealtimeServerApi* server = &RealtimeOf(client);
  // Filters that are not set travel as nullopt; the server side decides what that means.
  auto work = [=, session = std::move(session), label = std::move(label)] {
    return server->ListMatches(session, min, max, limit, authoritative, label);
  };
  auto list = co_await lv::engine::RunOnThreadPool(std::move(work));
  co_return list;
}

lv::engine::Task<IApiNotificationList> ListNotificationsAsync(Client& client, Session session,
                                                              int limit,
                                                              std::string cacheableCursor) {
  RealtimeServerApi* server = &RealtimeOf(client);
  auto work = [=, session = std::move(session), cursor = std::move(cacheableCursor)] {
    return server->ListNotifications(session, limit, cursor);
  };
  auto list = co_await lv::engine::RunOnThreadPool(std::move(work));
  co_return list;
}

lv::engine::Task<void> DeleteNotificationsAsync(Client& client, Session session,
                                                std::vector<std::string> ids) {
  RealtimeServerApi* server = &RealtimeOf(client);
  auto work = [=, session = std::move(session), ids = std::move(ids)] {
    server->DeleteNotifications(session, ids);
  };
  // There is no answer to hand back, but the wait still matters: the task finishes only after the
  // pool has run the deletion.
  co_await lv::engine::RunOnThreadPool(std::move(work));
}

}  // namespace lv::services::gameserver
