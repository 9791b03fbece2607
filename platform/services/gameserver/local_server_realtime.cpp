// LocalServer, realtime side: connections, matches (relayed and authoritative), chat channels with
// history, status presence, parties, notifications and the socket faults. Pushes are gathered with
// the realtime lock held and handed to the sinks after it is released.
#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "engine/debug.hpp"
#include "base/base64.hpp"
#include "base/json/strict_object.hpp"
#include "services/gameserver/local_server_core.hpp"
#include "services/gameserver/local_server_store.hpp"

namespace lv::services::gameserver {

namespace json = boost::json;
using detail::Fail;

namespace {

constexpr std::string_view kMatchNotFound = "Match not found";
constexpr std::string_view kMustJoinChannel = "Must join channel before sending messages";
// The fault-injection names of the socket's chat operations.
constexpr std::string_view kSocketJoinChat = "socket_join_chat";
constexpr std::string_view kSocketWriteChat = "socket_write_chat";
// Compared with std::string::size, so the limit counts UTF-8 bytes: a room name of 32 two-byte
// letters is exactly at it.
constexpr std::size_t kMaxRoomName = 64;
// The largest chat message content, status and match or party data a client sends, in bytes.
constexpr std::size_t kMaxChatContent = 8 * 1024;
constexpr std::size_t kMaxStatus = 2 * 1024;
constexpr std::size_t kMaxRealtimeData = 256 * 1024;

// One socket. Its sets mirror the member lists of the matches, channels and parties and the
// followers map, and Disconnect walks them to undo everything the socket takes part in. A change
// on one side without the other leaves a dead member behind, or a socket that cannot leave. For a
// match held by another process this set is the one record here, as there is no MatchRec for it.
struct Conn {
  std::string sid;
  std::string userId;
  std::string username;
  std::string langTag;
  // Shared, because an outbox entry copies the pointer and is delivered after the lock is
  // released, when the connection itself may already be erased.
  std::shared_ptr<RealtimeSink> sink;
  // The empty string is a status too: online with nothing to say. PresenceOf turns both nullopt
  // and the empty string into an empty Status, so whether a socket shows itself must be read here
  // and not from its presence.
  std::optional<std::string> status;  // nullopt: appears offline
  std::set<std::string> matches;
  std::set<std::string> channels;
  std::set<std::string> parties;
  std::set<std::string> follows;  // user ids
  // The node of the process whose socket this stands for, in matches here only ("": a socket of
  // this process). Its sink forwards the pushes to that process.
  std::string node;
};

// A relayed match has no handler: it has members from its first join and is erased when the last
// one leaves. An authoritative match is made with a handler, stays when it is empty, and ends when
// the handler calls Terminate, which leads to EndMatch.
struct MatchRec {
  std::string id;
  bool authoritative = false;
  std::string label;
  std::string name;
  // In the order of joining, each as it was when the socket joined: a later status update changes
  // the connection but not these copies.
  std::vector<UserPresence> presences;
  // The sinks of the presences' connections, in the same order: a broadcast reaches them without
  // looking up each connection.
  std::vector<std::shared_ptr<RealtimeSink>> sinks;
  std::unique_ptr<MatchHandler> handler;
  std::string handlerName;
  // The handler's tick interval (0: none) and the end of its next interval on the match clock
  // (nullopt until the first advance).
  std::int64_t tickIntervalMs = 0;
  std::optional<std::int64_t> nextTickMs;
  // The directory's name the match holds ("": none).
  std::string claimed;
  // Listed on the other processes too (its handler is listed across them), and when it was made:
  // by its process's clock, at its place in the store's sequence shared by the processes (0: the
  // store keeps none) and at this process's count of the matches made.
  bool listed = false;
  std::int64_t madeMs = 0;
  std::uint64_t madePlace = 0;
  std::uint64_t madeOrder = 0;
};

// A hidden member gets the channel's messages like the others, but its joining and leaving are not
// announced and the answers to other joins leave it out.
struct ChannelMember {
  UserPresence presence;
  bool hidden = false;
};

// Exists while the channel has a member. Its id carries the kind: "2..." and the room name, "3."
// and the group id, or "4." and two user ids with the smaller first. The messages lie in
// Realtime::history under the same id, so they outlast this record.
struct ChannelRec {
  std::string id;
  ChannelType type = ChannelType::Room;
  std::string roomName;
  std::string groupId;
  std::string userIdOne;
  std::string userIdTwo;
  std::vector<ChannelMember> members;
};

// A kept message with its number. The number is its place in paging and its identity between
// processes, where a repeated number means the same message.
struct HistMsg {
  std::uint64_t seq = 0;
  IApiChannelMessage msg;
};

// leaderSid names one of the members: LeaveParty passes it on when the leader goes and erases a
// party that has become empty.
struct PartyRec {
  std::string id;
  bool open = true;
  std::int32_t maxSize = 0;
  std::string leaderSid;
  std::vector<UserPresence> members;
};

// One push. It holds the sink and not the session id, so delivering needs neither a look-up nor
// the lock.
struct Out {
  std::shared_ptr<RealtimeSink> sink;
  RealtimeEvent event;
};
using Outbox = std::vector<Out>;

// Work to do once the realtime lock is let go (a call to another process), in the order of the
// pushes around it.
class LaterCall final : public RealtimeSink {
 public:
  // A call dressed as a sink can stand in an outbox between real pushes, and so runs in their
  // order. The event handed to it is ignored. Realtime::Deliver catches what the call throws, so
  // the pushes after it still go out.
  explicit LaterCall(std::function<void()> call) : call_(std::move(call)) {}
  void Deliver(RealtimeEvent) override { call_(); }

 private:
  std::function<void()> call_;
};

// The node name a match id ends in (after its last '.'), "" when it names none a subject can
// carry: letters and digits, at most 32.
std::string NodeOfMatch(const std::string& matchId) {
  const std::size_t dot = matchId.rfind('.');
  if (dot == std::string::npos) return {};
  std::string node = matchId.substr(dot + 1);
  if (node.empty() || node.size() > 32) return {};
  for (const char ch : node) {
    // The ranges are spelled out instead of using isalnum, whose answer depends on the locale: two
    // processes must agree on what a node name is.
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) return {};
  }
  return node;
}

// The leave of a socket of this process from a match of another's.
std::string LeaveBody(const std::string& node, const std::string& matchId, const std::string& sid) {
  return json::serialize(json::object{{"op", "leave"}, {"node", node}, {"match", matchId}, {"sid", sid}});
}

}  // namespace

namespace {

// ---- the bodies of the match traffic between processes

json::object PresenceBody(const UserPresence& p) {
  return {{"user_id", p.UserId},
          {"session_id", p.SessionId},
          {"username", p.Username},
          {"persistence", p.Persistence},
          {"status", p.Status}};
}

json::array PresencesBody(const std::vector<UserPresence>& presences) {
  json::array list;
  for (const UserPresence& p : presences) list.push_back(PresenceBody(p));
  return list;
}

UserPresence ReadPresence(const json::value& value, const std::string& where) {
  const lv::json::StrictObject in(value, where);
  UserPresence p{in.Str("user_id"), in.Str("session_id"), in.Str("username"), in.Bool("persistence"), in.Str("status")};
  // The session id is the key under which sockets and remote statuses are stored, so a presence
  // without one is refused here.
  if (p.SessionId.empty()) in.Fail(in.Path("session_id"), "is empty");
  return p;
}

std::vector<UserPresence> ReadPresences(const lv::json::StrictObject& in, std::string_view key) {
  std::vector<UserPresence> presences;
  const json::array& list = in.Array(key);
  for (std::size_t i = 0; i < list.size(); ++i) {
    presences.push_back(ReadPresence(list[i], lv::json::StrictObject::Item(in.Path(key), i)));
  }
  return presences;
}

}  // namespace

// The realtime state of one server, guarded by m; seq alone may be used without it. The server
// methods that need the world's mutex_ as well take it in a block that ends before m is locked.
// Keep it so: nesting the two in different orders would let two threads wait for each other.
struct LocalServer::Realtime {
  std::mutex m;
  // A std::map keeps references to its entries valid while others are added or erased, and the
  // methods below hold a Conn& across such changes. Only erasing that very socket ends the
  // reference.
  std::map<std::string, Conn> conns;
  std::map<std::string, std::set<std::string>> userConns;
  std::map<std::string, MatchRec> matches;
  // Names of relayed matches, so that a second SocketCreateMatch with the same name joins the
  // first one's match. An entry goes together with its match.
  std::map<std::string, std::string> namedMatches;
  // Each token is good for one use: SocketJoinMatchByToken takes it out before it tries the join.
  std::map<std::string, std::string> matchTokens;
  std::map<std::string, MatchHandlerFactory> handlers;
  std::map<std::string, ChannelRec> channels;
  std::map<std::string, std::vector<HistMsg>> history;
  std::map<std::string, std::vector<std::pair<std::uint64_t, IApiNotification>>> notifications;
  std::map<std::string, PartyRec> parties;
  std::map<std::string, std::set<std::string>> followers;  // followed user -> follower sids
  // The sockets of the other processes that show a status (appear online), by node and session id,
  // and the same by user: a follow here sees them, and their changes reach the followers here.
  std::map<std::string, std::map<std::string, UserPresence>> remoteStatuses;
  std::map<std::string, std::map<std::string, UserPresence>> remoteOnline;
  // The order of the kept messages and notifications (the store's and the cursors'); taken by
  // NextSeq, also without the lock (a held notification takes its number under the world's).
  std::atomic<std::uint64_t> seq{0};
  // The store's order, shared by every process on it (none: the process numbers on its own). Set
  // once, when the store is taken, before any place is numbered.
  std::function<std::optional<std::uint64_t>()> sharedOrder;
  // The other processes of the world (none: this one alone).
  LocalServer::PeerPublish peers;
  // This process's node among them ("": matches are this process's own, their ids end in
  // ".local"), where named matches are claimed, and how another process is asked.
  std::string node;
  LocalServer::MatchDirectory directory;
  LocalServer::PeerRequest request;
  // The handlers whose matches are listed across the processes, the other processes' listed
  // matches by node, and whether a listed match here changed since this process's list was last
  // published.
  std::set<std::string> listedHandlers;
  std::map<std::string, std::vector<LocalServer::ListedMatch>> remoteListings;
  // A flag and not a publication at each change: Act looks at it once at the end, so several
  // changes in one piece of work send one list.
  bool listingChanged = false;
  std::uint64_t madeCount = 0;
  void ListingChanged(const MatchRec& m) {
    if (m.listed) listingChanged = true;
  }
  // This process's listed matches in the order they were made.
  std::vector<const MatchRec*> ListedHere(const std::string* handlerName = nullptr) const {
    std::vector<const MatchRec*> listed;
    for (const auto& [id, m] : matches) {
      if (m.authoritative && (handlerName ? m.handlerName == *handlerName : m.listed)) listed.push_back(&m);
    }
    std::sort(listed.begin(), listed.end(),
              [](const MatchRec* a, const MatchRec* b) { return a->madeOrder < b->madeOrder; });
    return listed;
  }
  // This process's listed matches, as the other processes read them.
  std::string ListingBody() const {
    json::array listed;
    for (const MatchRec* listedMatch : ListedHere()) {
      const MatchRec& m = *listedMatch;
      const std::string& id = m.id;
      listed.push_back(json::object{{"match", id},
                                    {"handler", m.handlerName},
                                    {"label", m.label},
                                    {"size", m.presences.size()},
                                    {"made", m.madeMs},
                                    {"place", m.madePlace}});
    }
    return json::serialize(json::object{{"node", node}, {"matches", std::move(listed)}});
  }
  // Publishes this process's list once the lock is let go when a listed match changed.
  void ShareListingLater(Outbox& out) {
    if (!listingChanged) return;
    listingChanged = false;
    if (node.empty() || !peers) return;
    PublishLater(out, LocalServer::kPeerListing, ListingBody());
  }
  // The node of another process holding the match, "" when the match is not another's.
  std::string HolderNode(const std::string& matchId) const {
    if (node.empty() || !request || matches.count(matchId)) return {};
    std::string holder = NodeOfMatch(matchId);
    return holder == node || holder == "local" ? std::string() : holder;
  }
  // Runs the call after the lock is let go, in order with the pushes.
  static void Later(Outbox& out, std::function<void()> call) {
    out.push_back({std::make_shared<LaterCall>(std::move(call)), SocketClosedByServer{}});
  }
  // Publishes to another process once the lock is let go.
  void PublishLater(Outbox& out, std::string subject, std::string body) const {
    if (!peers) return;
    Later(out, [publish = peers, subject = std::move(subject), body = std::move(body)] { publish(subject, body); });
  }
  // Publishes a channel's message (`seq`: its place in the history, 0 when not kept; `change`
  // "update" or "remove" for a kept one changed, its history's entry as it now stands or stood) or
  // a notification for a user to the other processes.
  void ToPeers(const IApiChannelMessage& msg, std::uint64_t seq, const char* change = nullptr) const {
    if (!peers) return;
    boost::json::object body{{"seq", seq}, {"message", detail::Store::MessageBody(msg)}};
    if (change != nullptr) body["change"] = change;
    peers(LocalServer::kPeerChat, boost::json::serialize(body));
  }
  void ToPeers(const std::string& userId, const IApiNotification& n, std::uint64_t seq) const {
    if (!peers) return;
    peers(LocalServer::kPeerNotification,
          boost::json::serialize(boost::json::object{
              {"seq", seq}, {"user_id", userId}, {"notification", detail::Store::NotificationBody(n)}}));
  }
  // Puts a kept message into its channel's history at its place (once).
  void KeepInHistory(std::uint64_t seq, const IApiChannelMessage& msg) {
    auto& kept = history[msg.ChannelId];
    // The first entry with a higher number. With 3, 5 and 8 kept, number 6 is inserted before the
    // 8. For number 5 the search also stops at the 8, the entry before it is the 5 itself, and
    // nothing is added.
    const auto at = std::upper_bound(kept.begin(), kept.end(), seq,
                                     [](std::uint64_t s, const HistMsg& entry) { return s < entry.seq; });
    if (at != kept.begin() && std::prev(at)->seq == seq) return;
    kept.insert(at, {seq, msg});
    SeeSeq(seq);
  }
  // The number of the next kept message or notification. The store's shared order comes first.
  // When there is none, or it gives no number, the process counts on its own from the highest
  // number seen: after a shared 12 the next own number is 13.
  std::uint64_t NextSeq() {
    if (sharedOrder) {
      if (const std::optional<std::uint64_t> next = sharedOrder()) {
        SeeSeq(*next);
        return *next;
      }
    }
    // fetch_add returns the old value, so the first own number is 1. Zero stays free, as it stands
    // for "not kept" in the messages between processes.
    return seq.fetch_add(1) + 1;
  }
  // Raises the counter to the given number and never lowers it: at 7, seeing 12 makes it 12 and
  // then seeing 9 changes nothing. A failed exchange reloads now, so the loop ends as soon as
  // another thread has raised the counter far enough.
  void SeeSeq(std::uint64_t kept) {
    std::uint64_t now = seq.load();
    while (now < kept && !seq.compare_exchange_weak(now, kept)) {
    }
  }
  SocketFaults faults;
  // While set, Settle moves what each piece of work gathered into held instead of letting it be
  // delivered.
  bool hold = false;
  Outbox held;
  Outbox stashed;  // reordered match messages waiting for the next one

  // For a caller's own socket, which must exist: an unknown id throws. FindConn is for sockets
  // that may have gone in the meantime and gives null.
  Conn& ConnOf(const std::string& sid) {
    auto it = conns.find(sid);
    if (it == conns.end()) throw SocketNotConnectedException();
    return it->second;
  }
  Conn* FindConn(const std::string& sid) {
    auto it = conns.find(sid);
    return it == conns.end() ? nullptr : &it->second;
  }
  // The persistence flag matters in chat, where SocketJoinChat passes it; elsewhere it stays
  // false.
  static UserPresence PresenceOf(const Conn& c, bool persistence = false) {
    return UserPresence{c.userId, c.sid, c.username, persistence, c.status.value_or("")};
  }
  // A session id without a connection is passed over, so callers may walk a member list without
  // checking each one first.
  void Push(Outbox& out, const std::string& sid, RealtimeEvent event) {
    if (Conn* c = FindConn(sid)) out.push_back({c->sink, std::move(event)});
  }
  // Match messages under the duplicate and reorder faults.
  void PushMatchMessages(Outbox& out, Outbox messages) {
    if (faults.reorderMessages > 0) {
      --faults.reorderMessages;
      Outbox before = std::move(stashed);
      stashed = std::move(messages);
      for (auto& o : before) out.push_back(std::move(o));
      return;
    }
    const bool twice = faults.duplicateMessages > 0;
    if (twice) --faults.duplicateMessages;
    // The usual case, with nothing to repeat or to merge: the whole batch is taken over without
    // moving its entries one by one.
    if (!twice && out.empty() && stashed.empty()) {
      out = std::move(messages);
      return;
    }
    out.reserve(out.size() + messages.size() * (twice ? 2 : 1) + stashed.size());
    for (auto& o : messages) {
      // The copy has to come before the move, which leaves o empty. Each receiver hears the
      // message twice in a row.
      if (twice) out.push_back(o);
      out.push_back(std::move(o));
    }
    for (auto& o : stashed) out.push_back(std::move(o));
    stashed.clear();
  }
  // Called last under the lock: what is held stays here, the rest is delivered by Deliver.
  void Settle(Outbox& out) {
    if (hold) {
      for (auto& o : out) held.push_back(std::move(o));
      out.clear();
    }
  }
  // Must run without the lock: a sink may call back into the server, and PeerSink takes the lock
  // itself. Each delivery has its own try, so a sink that throws costs only its own event.
  static void Deliver(Outbox& out) {
    for (auto& o : out) {
      try {
        o.sink->Deliver(std::move(o.event));
      } catch (...) {
        lv::engine::Debug::LogException(std::current_exception());
      }
    }
  }

  // Size counts everyone, while Presences leaves out the asking socket, which is given as Self. In
  // a match of three, Size is 3 and Presences holds two.
  IMatch MatchFor(const MatchRec& m, const Conn& self) const {
    IMatch match{m.id, m.authoritative, m.label, static_cast<std::int32_t>(m.presences.size()),
                 {}, PresenceOf(self)};
    for (const auto& p : m.presences) {
      if (p.SessionId != self.sid) match.Presences.push_back(p);
    }
    return match;
  }

  void EndMatch(const std::string& matchId, Outbox& out);
  // Lets the directory's name the match holds go, once the lock is let go.
  void LetNameGo(MatchRec& m, Outbox& out);

  // Runs one handler call and acts on what it asked.
  template <class F>
  void WithHandler(MatchRec& m, Outbox& out, F&& call);

  // Takes the socket out of the match on both sides and tells the rest. A socket that is not in
  // the match is passed over without an error, so Disconnect and repeated leaves can call this
  // freely.
  void LeaveMatch(Conn& c, const std::string& matchId, Outbox& out) {
    auto it = matches.find(matchId);
    const bool was = c.matches.erase(matchId) > 0;
    if (it == matches.end()) {
      // A match of another process: its holder is told.
      if (const std::string holder = HolderNode(matchId); was && !holder.empty()) {
        PublishLater(out, LocalServer::kPeerMatch + holder, LeaveBody(node, matchId, c.sid));
      }
      return;
    }
    MatchRec& m = it->second;
    auto pos = std::find_if(m.presences.begin(), m.presences.end(),
                            [&](const UserPresence& p) { return p.SessionId == c.sid; });
    if (pos == m.presences.end()) return;
    // A copy, since the erase below ends pos and the event and the handler still need the
    // presence.
    UserPresence left = *pos;
    // The sink stands at the same index as the presence. That index is worked out from pos, so
    // this erase has to come first. If only one of the two lists were cut, later broadcasts would
    // reach the wrong sockets.
    m.sinks.erase(m.sinks.begin() + (pos - m.presences.begin()));
    m.presences.erase(pos);
    ListingChanged(m);
    // The leaver is already out of the list, so only the others are told.
    for (const auto& p : m.presences) Push(out, p.SessionId, IMatchPresenceEvent{m.id, {}, {left}});
    if (m.handler) {
      // The handler may end the match in this call, which destroys the record: neither m nor it
      // may be used after this line.
      WithHandler(m, out, [&](MatchDispatcher& d) { m.handler->Left(d, left); });
    } else if (m.presences.empty()) {
      if (!m.name.empty()) namedMatches.erase(m.name);
      matches.erase(it);
    }
  }

  // A hidden member leaves without an event, as it came. With the last member the channel's record
  // goes; its history stays for the next one to join or list it.
  void LeaveChannel(Conn& c, const std::string& channelId, Outbox& out) {
    c.channels.erase(channelId);
    auto it = channels.find(channelId);
    if (it == channels.end()) return;
    auto& members = it->second.members;
    auto pos = std::find_if(members.begin(), members.end(),
                            [&](const ChannelMember& m) { return m.presence.SessionId == c.sid; });
    if (pos == members.end()) return;
    ChannelMember left = *pos;
    members.erase(pos);
    if (!left.hidden) {
      for (const auto& m : members) {
        Push(out, m.presence.SessionId, IChannelPresenceEvent{channelId, {}, {left.presence}});
      }
    }
    if (members.empty()) channels.erase(it);
  }

  // When the leader goes, leadership passes to the first member left, which is the one who joined
  // earliest, since joins are added at the end. An empty party is erased before that, because
  // front() needs a member.
  void LeaveParty(Conn& c, const std::string& partyId, Outbox& out) {
    c.parties.erase(partyId);
    auto it = parties.find(partyId);
    if (it == parties.end()) return;
    PartyRec& party = it->second;
    auto pos = std::find_if(party.members.begin(), party.members.end(),
                            [&](const UserPresence& p) { return p.SessionId == c.sid; });
    if (pos == party.members.end()) return;
    UserPresence left = *pos;
    party.members.erase(pos);
    if (party.members.empty()) {
      parties.erase(it);
      return;
    }
    if (party.leaderSid == c.sid) party.leaderSid = party.members.front().SessionId;
    for (const auto& p : party.members) {
      Push(out, p.SessionId, IPartyPresenceEvent{partyId, {}, {left}});
    }
  }

  // This process's sockets that show a status, as the other processes read them.
  json::array StatusesHere() const {
    json::array shown;
    for (const auto& [sid, c] : conns) {
      if (c.node.empty() && c.status) shown.push_back(PresenceBody(PresenceOf(c)));
    }
    return shown;
  }
  // Tells the followers here of a status change of a socket of another process.
  void TellFollowers(const std::string& userId, const IStatusPresenceEvent& event, Outbox& out) {
    if (event.Joins.empty() && event.Leaves.empty()) return;
    auto it = followers.find(userId);
    if (it == followers.end()) return;
    for (const auto& sid : it->second) Push(out, sid, event);
  }
  // Another process's socket shows a status now (nullopt: no more); the followers here are told.
  void SetRemoteStatus(const std::string& from, const std::string& sid, const std::optional<UserPresence>& shown,
                       Outbox& out) {
    IStatusPresenceEvent event;
    auto& ofNode = remoteStatuses[from];
    std::string userId;
    if (const auto was = ofNode.find(sid); was != ofNode.end()) {
      // Every process sends its whole list again at each KeepMatchLeases. Without this check
      // followers would get a leave and a join each time for a player whose status has not
      // changed. Status and Username are compared besides the presence's own equality.
      if (shown && was->second == *shown && was->second.Status == shown->Status &&
          was->second.Username == shown->Username) {
        return;
      }
      event.Leaves.push_back(was->second);
      userId = was->second.UserId;
      auto& ofUser = remoteOnline[userId];
      ofUser.erase(sid);
      if (ofUser.empty()) remoteOnline.erase(userId);
      ofNode.erase(was);
    }
    // The leave goes out under the old user id, before the join under the new one. When nothing
    // was shown before, the event is empty and TellFollowers returns at once.
    TellFollowers(userId, event, out);
    if (shown) {
      ofNode[sid] = *shown;
      remoteOnline[shown->UserId][sid] = *shown;
      TellFollowers(shown->UserId, IStatusPresenceEvent{{*shown}, {}}, out);
    }
    if (ofNode.empty()) remoteStatuses.erase(from);
  }
  // What another process shows is what it listed last (its whole list), or nothing (its lease lapsed).
  void ReplaceRemoteStatuses(const std::string& from, const std::vector<UserPresence>& shown, Outbox& out) {
    std::map<std::string, UserPresence> now;
    for (const UserPresence& p : shown) now[p.SessionId] = p;
    // The ids are gathered first because SetRemoteStatus erases from the very map this loop walks.
    std::vector<std::string> gone;
    if (const auto it = remoteStatuses.find(from); it != remoteStatuses.end()) {
      for (const auto& [sid, p] : it->second) {
        if (!now.count(sid)) gone.push_back(sid);
      }
    }
    for (const std::string& sid : gone) SetRemoteStatus(from, sid, std::nullopt, out);
    for (const auto& [sid, p] : now) SetRemoteStatus(from, sid, p, out);
  }

  // Expects c.status to hold the new value already and the old one in before. From "x" to "y"
  // gives a leave with "x" and a join with "y"; from nullopt to "x" only the join; from "x" to
  // nullopt only the leave; from nullopt to nullopt nothing is sent.
  void StatusChanged(const Conn& c, const std::optional<std::string>& before, Outbox& out) {
    IStatusPresenceEvent event;
    if (before) {
      UserPresence old = PresenceOf(c);
      old.Status = *before;
      event.Leaves.push_back(old);
    }
    if (c.status) event.Joins.push_back(PresenceOf(c));
    if (event.Joins.empty() && event.Leaves.empty()) return;
    // The followers on the other processes hear it from theirs.
    if (c.node.empty() && !node.empty() && peers) {
      PublishLater(
          out, LocalServer::kPeerStatus,
          json::serialize(json::object{
              {"node", node}, {"joins", PresencesBody(event.Joins)}, {"leaves", PresencesBody(event.Leaves)}}));
    }
    auto it = followers.find(c.userId);
    if (it == followers.end()) return;
    for (const auto& sid : it->second) {
      if (sid != c.sid) Push(out, sid, event);
    }
  }

  // Undoes everything a socket takes part in. Leaving comes first, while the connection can still
  // be found by its id, and the erase from conns comes last because c points into that map. An
  // unknown id does nothing, so a second disconnect is harmless. The socket itself is not told
  // here; callers that close it add the event.
  void Disconnect(const std::string& sid, Outbox& out) {
    Conn* c = FindConn(sid);
    if (!c) return;
    // The loops walk copies, since each leave erases the id from the connection's own set.
    for (const std::string& id : std::set<std::string>(c->matches)) LeaveMatch(*c, id, out);
    for (const std::string& id : std::set<std::string>(c->channels)) LeaveChannel(*c, id, out);
    for (const std::string& id : std::set<std::string>(c->parties)) LeaveParty(*c, id, out);
    std::optional<std::string> before = c->status;
    // Cleared before StatusChanged looks at it, so the followers hear a leave only. If the socket
    // already appeared offline they hear nothing.
    c->status.reset();
    StatusChanged(*c, before, out);
    for (const auto& uid : c->follows) {
      auto f = followers.find(uid);
      if (f == followers.end()) continue;
      // followers is the reverse of follows. A session id left in it would be looked up at each
      // status change of that user from then on.
      f->second.erase(sid);
      if (f->second.empty()) followers.erase(f);
    }
    auto u = userConns.find(c->userId);
    if (u != userConns.end()) {
      u->second.erase(sid);
      if (u->second.empty()) userConns.erase(u);
    }
    conns.erase(sid);
  }
};

namespace {

// What a handler may do to its match during one call. It refers to the match's record and to the
// outbox of the running piece of work, so a handler must not keep it after the call. The realtime
// lock is held meanwhile: a handler that calls a server method which takes that lock would block
// itself.
class Dispatcher final : public MatchDispatcher {
 public:
  Dispatcher(LocalServer::Realtime& rt, MatchRec& m, Outbox& out) : rt_(rt), m_(m), out_(out) {}
  const std::string& MatchId() const override { return m_.id; }
  std::vector<UserPresence> Presences() const override { return m_.presences; }
  // An empty presences list means everyone in the match. The batch goes through PushMatchMessages,
  // so the duplicate and reorder faults apply to it, while presence events pass them by.
  void BroadcastMessage(std::int64_t opCode, const std::string& state,
                        const std::vector<UserPresence>& presences,
                        const std::optional<UserPresence>& sender) override {
    // The message is made once; every receiver gets the same shared record.
    Outbox messages;
    messages.reserve(m_.presences.size());
    SharedMatchState message;
    for (std::size_t i = 0; i < m_.presences.size(); ++i) {
      const UserPresence& p = m_.presences[i];
      if (!presences.empty() &&
          std::none_of(presences.begin(), presences.end(), [&](const UserPresence& q) {
            // An entry without a session id stands for the user, and reaches each of that user's
            // sockets in the match. One with a session id reaches that socket alone.
            return q.SessionId.empty() ? q.UserId == p.UserId : q.SessionId == p.SessionId;
          })) {
        continue;
      }
      if (!message) message = std::make_shared<const IMatchState>(IMatchState{m_.id, opCode, state, sender});
      messages.push_back({m_.sinks[i], message});
    }
    rt_.PushMatchMessages(out_, std::move(messages));
  }
  void SetLabel(const std::string& label) override {
    // Setting the same label again must not count as a change: it would give up the match's
    // claimed name and send the listing for nothing.
    if (m_.label == label) return;
    m_.label = label;
    rt_.ListingChanged(m_);
    // A match named by its label goes by that name no more: the next to ask for it is not given this one.
    rt_.LetNameGo(m_, out_);
  }
  // Only noted here. The match is ended by WithHandler once the call is back, since ending it at
  // once would destroy the handler while its own code is running.
  void Terminate() override { terminate = true; }
  bool terminate = false;

 private:
  LocalServer::Realtime& rt_;
  MatchRec& m_;
  Outbox& out_;
};

}  // namespace

// What the handler throws is logged and goes no further, so a failing handler does not undo the
// leave or tick that led to the call. A Terminate asked for before the throw still counts. After
// this returns, m may be gone: callers look the match up again or do not touch it.
template <class F>
void LocalServer::Realtime::WithHandler(MatchRec& m, Outbox& out, F&& call) {
  Dispatcher d(*this, m, out);
  try {
    call(d);
  } catch (...) {
    lv::engine::Debug::LogException(std::current_exception());
  }
  if (d.terminate) EndMatch(m.id, out);
}

// Each player gets one event that lists everyone as leaving, itself included. For a socket of
// another process that is how its own process learns to forget the match: FromPeerPush looks for
// the receiver among the leaves.
void LocalServer::Realtime::EndMatch(const std::string& matchId, Outbox& out) {
  auto it = matches.find(matchId);
  if (it == matches.end()) return;
  std::vector<UserPresence> all = it->second.presences;
  for (const auto& p : all) {
    Push(out, p.SessionId, IMatchPresenceEvent{matchId, {}, all});
    if (Conn* c = FindConn(p.SessionId)) c->matches.erase(matchId);
  }
  if (!it->second.name.empty()) namedMatches.erase(it->second.name);
  ListingChanged(it->second);
  LetNameGo(it->second, out);
  // Last, because WithHandler passes the record's own id as matchId, and that string goes with the
  // record.
  matches.erase(it);
}

// The mark is cleared at once under the lock, so NamedAuthoritativeMatch no longer finds this
// match by the name. The directory is told after the lock is released, and a failure there is only
// logged. The lambda takes copies, since the match may be erased before it runs.
void LocalServer::Realtime::LetNameGo(MatchRec& m, Outbox& out) {
  if (m.claimed.empty()) return;
  if (directory.release) {
    Later(out, [release = directory.release, name = m.claimed, holder = m.id] {
      try {
        release(name, holder);
      } catch (const std::exception& e) {
        lv::engine::Debug::LogWarning("LocalServer: the match " + holder + " could not let its name go: " + e.what());
      }
    });
  }
  m.claimed.clear();
}

LocalServer::Realtime& LocalServer::Rt() const {
  // Made at the first use. call_once lets several threads arrive here together and has them all
  // get the same object.
  std::call_once(rtOnce_, [this] { rt_ = std::make_shared<Realtime>(); });
  return *rt_;
}

namespace {

// The notifications this thread holds back (LocalServer::HeldDeliveries), innermost first.
thread_local LocalServer::HeldDeliveries* tHeldDeliveries = nullptr;

// Runs work under the realtime lock with an outbox, then delivers what it gathered.
template <class Work>
auto Act(LocalServer::Realtime& rt, Work&& work) {
  Outbox out;
  if constexpr (std::is_void_v<decltype(work(out))>) {
    {
      std::lock_guard lock(rt.m);
      work(out);
      // Before Settle, so that a changed list is held back together with the pushes while delivery
      // is on hold.
      rt.ShareListingLater(out);
      rt.Settle(out);
    }
    LocalServer::Realtime::Deliver(out);
  } else {
    // An optional lets the result be made under the lock and returned after the delivery, without
    // its type needing a default constructor.
    std::optional<decltype(work(out))> result;
    {
      std::lock_guard lock(rt.m);
      result.emplace(work(out));
      rt.ShareListingLater(out);
      rt.Settle(out);
    }
    LocalServer::Realtime::Deliver(out);
    return std::move(*result);
  }
}

// The size is checked before the JSON is parsed, so an oversized text costs no parsing. 8192 bytes
// pass, 8193 do not.
void RequireContent(const std::string& content) {
  if (content.size() > kMaxChatContent) {
    Fail(GrpcCode::InvalidArgument, "Content invalid, must be at most " + std::to_string(kMaxChatContent) + " bytes.");
  }
  detail::RequireJsonObject(content, "Content");
}

void RequireDataSize(const std::string& data) {
  if (data.size() > kMaxRealtimeData) {
    Fail(GrpcCode::InvalidArgument, "Data invalid, must be at most " + std::to_string(kMaxRealtimeData) + " bytes.");
  }
}

// Match data is bytes: it crosses as Base64.
std::string ReadData(const lv::json::StrictObject& in, std::string_view key) {
  const std::optional<lv::Bytes> bytes = lv::TryBase64Decode(in.Str(key));
  if (!bytes) in.Fail(in.Path(key), "is not Base64");
  return std::string(bytes->begin(), bytes->end());
}

json::object MatchBody(const IMatch& m) {
  return {{"id", m.Id},     {"authoritative", m.Authoritative},        {"label", m.Label},
          {"size", m.Size}, {"presences", PresencesBody(m.Presences)}, {"self", PresenceBody(m.Self)}};
}

// Reads what MatchBody writes, so the keys of the two must agree.
IMatch ReadMatch(const json::value& value) {
  const lv::json::StrictObject in(value, "the answer.match");
  return IMatch{in.Str("id"),
                in.Bool("authoritative"),
                in.Str("label"),
                static_cast<std::int32_t>(in.IntIn("size", 0, 1 << 30)),
                ReadPresences(in, "presences"),
                ReadPresence(in.At("self"), in.Path("self"))};
}

json::value ParseBody(const std::string& body) {
  boost::system::error_code ec;
  json::value value = json::parse(body, ec);
  if (ec || !value.is_object()) throw StateFileError("it is not a JSON object");
  return value;
}

// A node name of another process as a body names it: NodeOfMatch's rule.
std::string ReadNode(const lv::json::StrictObject& in) {
  std::string node = in.Str("node");
  if (NodeOfMatch("." + node) != node) in.Fail(in.Path("node"), "is not a node name");
  return node;
}

// The sink of another process's socket in a match here: its match pushes go to that process.
class PeerSink final : public RealtimeSink {
 public:
  PeerSink(LocalServer::Realtime& rt, std::string node, std::string sid)
      : rt_(rt), node_(std::move(node)), sid_(std::move(sid)) {}
  void Deliver(RealtimeEvent event) override;

 private:
  LocalServer::Realtime& rt_;
  std::string node_;
  std::string sid_;
};

// Joins the socket to the match its holder runs on another process: the holder admits it or
// refuses it as it would one of its own sockets. One that does not answer: the match is not found.
IMatch JoinElsewhere(LocalServer::Realtime& rt, const std::string& sid, const std::string& matchId,
                     const std::string& holder, const std::string& asked, const LocalServer::PeerRequest& request) {
  std::string answer;
  try {
    answer = request(LocalServer::kPeerMatchJoin + holder, asked);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("LocalServer: the process " + holder + " did not answer a join of match " + matchId +
                                  ": " + e.what());
    Fail(GrpcCode::NotFound, std::string(kMatchNotFound));
  }
  std::optional<IMatch> joined;
  // What the caller is told when the answer cannot be read: the catch below only logs, and joined
  // stays empty. A readable refusal replaces both with the holder's own code and message.
  GrpcCode refusal = GrpcCode::Internal;
  std::string refused = "Match join attempt failed";
  try {
    const json::value value = ParseBody(answer);
    const lv::json::StrictObject in(value, "the answer");
    if (value.get_object().contains("error")) {
      const lv::json::StrictObject error(in.At("error"), in.Path("error"));
      // The gRPC error codes run from 1 to 16. 0 is OK and would make no sense as a refusal.
      refusal = static_cast<GrpcCode>(error.IntIn("code", 1, 16));
      refused = error.Str("message");
    } else {
      joined = ReadMatch(in.At("match"));
    }
  } catch (const std::runtime_error& e) {
    lv::engine::Debug::LogWarning("LocalServer: the answer of process " + holder + " to a join of match " + matchId +
                                  " was dropped: " + e.what());
  }
  if (!joined) Fail(refusal, refused);
  Act(rt, [&](Outbox& out) {
    // The socket may have closed while the other process was answering, so it is looked up again
    // and not carried over from before the request.
    Conn* c = rt.FindConn(sid);
    if (c == nullptr) {
      // Gone meanwhile: the holder lets its presence go.
      rt.PublishLater(out, LocalServer::kPeerMatch + holder, LeaveBody(rt.node, matchId, sid));
      return;
    }
    // The only trace of the match in this process. It lets SocketSendMatchState accept messages
    // for it and LeaveMatch tell the holder.
    c->matches.insert(matchId);
  });
  return *joined;
}

}  // namespace

// ============================================================================ connections

UserPresence LocalServer::SocketConnect(const Session& session, bool appearOnline,
                                        const std::string& langTag,
                                        std::shared_ptr<RealtimeSink> sink) {
  if (!sink) throw std::invalid_argument("a socket connection needs a sink");
  detail::RequireUtf8(langTag, "Lang tag");
  Realtime& rt = Rt();
  {
    // The connect faults are tried before the token is looked at, so a refused connect uses up one
    // of the count whatever the session is worth.
    std::lock_guard lock(rt.m);
    if (rt.faults.hangConnects) throw ConnectHangs();
    if (rt.faults.refuseConnects > 0) {
      --rt.faults.refuseConnects;
      throw WebException(WebExceptionStatus::ConnectFailure);
    }
  }
  std::string userId;
  std::string username;
  {
    // A unique_lock and not a lock_guard, since SeeAccountMadeElsewhere is handed the lock itself.
    std::unique_lock lock(mutex_);
    if (core_->offline) throw WebException(WebExceptionStatus::ConnectFailure);
    Core::SeeAccountMadeElsewhere(*this, session, lock);
    auto claims = core_->CheckAuthToken(session.AuthToken);
    if (!claims) Fail(GrpcCode::Unauthenticated, "Auth token invalid");
    if (core_->varsRule) {
      if (std::string refusal = core_->varsRule(claims->vars); !refusal.empty()) {
        Fail(GrpcCode::FailedPrecondition, refusal);
      }
    }
    userId = claims->userId;
    username = core_->AccountOf(userId).username;
  }
  return Act(rt, [&](Outbox& out) {
    Conn c;
    c.sid = detail::NewUuid();
    c.userId = userId;
    c.username = username;
    c.langTag = langTag;
    c.sink = std::move(sink);
    // Appearing online starts with an empty status; otherwise status stays nullopt and
    // StatusChanged finds nothing to tell.
    if (appearOnline) c.status = "";
    // The key is copied before the connection is moved, as a pair builds its first member first.
    // From here on stored is used, since c has been emptied.
    auto& stored = rt.conns.emplace(c.sid, std::move(c)).first->second;
    rt.userConns[userId].insert(stored.sid);
    rt.StatusChanged(stored, std::nullopt, out);
    return Realtime::PresenceOf(stored);
  });
}

void LocalServer::SocketDisconnect(const std::string& sessionId) {
  Act(Rt(), [&](Outbox& out) { Rt().Disconnect(sessionId, out); });
}

// ============================================================================ matches

IMatch LocalServer::SocketCreateMatch(const std::string& sessionId,
                                      const std::optional<std::string>& name) {
  if (name) detail::RequireUtf8(*name, "Match name");
  Realtime& rt = Rt();
  std::string matchId;
  {
    std::lock_guard lock(rt.m);
    // Only for its check: a socket that is not connected must not leave an empty match behind.
    rt.ConnOf(sessionId);
    if (name && !name->empty()) {
      auto it = rt.namedMatches.find(*name);
      if (it != rt.namedMatches.end()) matchId = it->second;
    }
    if (matchId.empty()) {
      MatchRec m;
      // The id ends in a bare dot, so NodeOfMatch finds no node in it and no process takes a
      // relayed match for one it could ask another about.
      m.id = detail::NewUuid() + ".";
      if (name && !name->empty()) {
        m.name = *name;
        rt.namedMatches[*name] = m.id;
      }
      matchId = m.id;
      rt.matches.emplace(m.id, std::move(m));
    }
  }
  return SocketJoinMatch(sessionId, matchId, {});
}

// Two ways: a match held by another process is joined there through JoinElsewhere, anything else
// is looked for here. Which way is decided under the lock, but the request to the other process is
// made without it.
IMatch LocalServer::SocketJoinMatch(const std::string& sessionId, const std::string& matchId,
                                    const std::map<std::string, std::string>& metadata) {
  Realtime& rt = Rt();
  std::string holder;
  std::string asked;
  PeerRequest request;
  {
    std::lock_guard lock(rt.m);
    const Conn& c = rt.ConnOf(sessionId);
    holder = rt.HolderNode(matchId);
    // A socket that stands here for another process is never passed on to a third: if the match is
    // not here, it gets "not found" below.
    if (!holder.empty() && c.node.empty()) {
      json::object carried;
      for (const auto& [key, value] : metadata) carried[key] = value;
      asked = json::serialize(json::object{{"op", "join"},
                                           {"node", rt.node},
                                           {"match", matchId},
                                           {"presence", PresenceBody(Realtime::PresenceOf(c))},
                                           {"metadata", std::move(carried)}});
      request = rt.request;
    } else {
      holder.clear();
    }
  }
  if (!holder.empty()) return JoinElsewhere(rt, sessionId, matchId, holder, asked, request);
  return Act(rt, [&](Outbox& out) {
    Conn& c = rt.ConnOf(sessionId);
    auto it = rt.matches.find(matchId);
    if (it == rt.matches.end()) Fail(GrpcCode::NotFound, std::string(kMatchNotFound));
    MatchRec& m = it->second;
    // Joining twice is answered again with the present state. The handler is not asked and the
    // others hear nothing.
    if (c.matches.count(matchId)) return rt.MatchFor(m, c);
    UserPresence self = Realtime::PresenceOf(c);
    // The handler is asked before anything is changed, so a refusal leaves the match as it was.
    // Only a missing refusal admits the player.
    if (m.handler) {
      std::optional<std::string> refusal;
      bool failed = false;
      {
        Dispatcher d(rt, m, out);
        try {
          refusal = m.handler->JoinAttempt(d, self, metadata);
        } catch (...) {
          lv::engine::Debug::LogException(std::current_exception());
          failed = true;
        }
      }
      // A handler that fails to decide admits no one.
      if (failed) Fail(GrpcCode::Internal, "Match join attempt failed");
      if (refusal) Fail(GrpcCode::PermissionDenied, *refusal);
    }
    // Before the newcomer is added, so it does not get an event about its own joining.
    for (const auto& p : m.presences) rt.Push(out, p.SessionId, IMatchPresenceEvent{m.id, {self}, {}});
    // The presence and the sink are added side by side, as the two lists must stay in the same
    // order.
    m.presences.push_back(self);
    m.sinks.push_back(c.sink);
    c.matches.insert(matchId);
    rt.ListingChanged(m);
    // Built before Joined is called, because the handler may end the match in that call and m
    // would be gone.
    IMatch answer = rt.MatchFor(m, c);
    if (m.handler) rt.WithHandler(m, out, [&](MatchDispatcher& d) { m.handler->Joined(d, self); });
    return answer;
  });
}

IMatch LocalServer::SocketJoinMatchByToken(const std::string& sessionId, const std::string& token) {
  Realtime& rt = Rt();
  std::string matchId;
  {
    std::lock_guard lock(rt.m);
    rt.ConnOf(sessionId);
    auto it = rt.matchTokens.find(token);
    if (it == rt.matchTokens.end()) Fail(GrpcCode::InvalidArgument, "Invalid match token");
    matchId = it->second;
    // The token is spent here, before the join is tried, so a join that is then refused has used
    // it up as well.
    rt.matchTokens.erase(it);
  }
  return SocketJoinMatch(sessionId, matchId, {});
}

void LocalServer::SocketLeaveMatch(const std::string& sessionId, const std::string& matchId) {
  Realtime& rt = Rt();
  {
    std::lock_guard lock(rt.m);
    // Fails before anything is changed, so the socket is still in the match and a later leave can
    // succeed.
    if (rt.faults.failLeaves > 0) {
      --rt.faults.failLeaves;
      Fail(GrpcCode::Internal, "Internal Server Error");
    }
  }
  Act(rt, [&](Outbox& out) { rt.LeaveMatch(rt.ConnOf(sessionId), matchId, out); });
}

// Messages for a match here go to its handler, or straight to the players of a relayed match.
// Messages for a match of another process are checked as far as possible here and then sent to its
// holder without waiting for an answer.
void LocalServer::SocketSendMatchState(const std::string& sessionId, const std::string& matchId,
                                       std::int64_t opCode, const std::string& state,
                                       const std::vector<UserPresence>& presences) {
  Realtime& rt = Rt();
  Act(rt, [&](Outbox& out) {
    Conn& c = rt.ConnOf(sessionId);
    auto it = rt.matches.find(matchId);
    const std::string holder = rt.HolderNode(matchId);
    // c.matches holds the joined matches of both kinds, here and elsewhere, so one test covers
    // both. A match the socket has not joined looks the same to it as one that does not exist.
    if ((it == rt.matches.end() && holder.empty()) || !c.matches.count(matchId)) {
      Fail(GrpcCode::NotFound, std::string(kMatchNotFound));
    }
    if (opCode < 0) Fail(GrpcCode::InvalidArgument, "Opcode must not be negative");
    RequireDataSize(state);
    const std::int64_t type = OpCodeType(opCode);
    if (!holder.empty()) {
      // The holder's handler hears it (every match of another process is authoritative).
      if (type != kOpCodeTypeClientToClient && type != kOpCodeTypeClientRequest) {
        Fail(GrpcCode::InvalidArgument, "Opcode type " + std::to_string(type) + " is not sent by clients");
      }
      rt.PublishLater(out, kPeerMatch + holder,
                      json::serialize(json::object{{"op", "send"},
                                                   {"node", rt.node},
                                                   {"match", matchId},
                                                   {"sid", c.sid},
                                                   {"op_code", opCode},
                                                   {"data", lv::Base64Encode(std::string_view(state))},
                                                   {"presences", PresencesBody(presences)}}));
      return;
    }
    MatchRec& m = it->second;
    UserPresence sender = Realtime::PresenceOf(c);
    if (type == kOpCodeTypeClientToClient) {
      // With a handler, a message from client to client is not passed on by itself: the handler's
      // Relay decides what becomes of it.
      if (m.handler) {
        rt.WithHandler(m, out, [&](MatchDispatcher& d) { m.handler->Relay(d, sender, opCode, state, presences); });
      } else {
        Dispatcher d(rt, m, out);
        d.BroadcastMessage(opCode, state, presences, sender);
      }
    } else if (type == kOpCodeTypeClientRequest) {
      // A request is meant for the server's side of the match, and a relayed match has nobody
      // there to answer it.
      if (!m.handler) Fail(GrpcCode::FailedPrecondition, "Match has no handler for requests");
      rt.WithHandler(m, out, [&](MatchDispatcher& d) {
        m.handler->Received(d, sender, opCode, state);
      });
    } else {
      Fail(GrpcCode::InvalidArgument, "Opcode type " + std::to_string(type) +
                                          " is not sent by clients");
    }
  });
}

void LocalServer::RegisterMatchHandler(const std::string& name, MatchHandlerFactory factory) {
  if (name.empty() || !factory) throw std::invalid_argument("a match handler needs a name and a factory");
  std::lock_guard lock(Rt().m);
  // Registering a name again replaces the factory for later matches; those already running keep
  // the handler they were made with.
  Rt().handlers[name] = std::move(factory);
}

namespace {

// A new authoritative match of the handler under that id (made here when empty), holding the
// directory's name `claimed` ("" none); its id.
std::string MakeAuthoritativeMatch(LocalServer& server, LocalServer::Realtime& rt, const std::string& handlerName,
                                   const std::string& label, const std::map<std::string, std::string>& params,
                                   std::string id, std::string claimed) {
  MatchHandlerFactory factory;
  bool listed = false;
  {
    std::lock_guard lock(rt.m);
    auto it = rt.handlers.find(handlerName);
    if (it == rt.handlers.end()) Fail(GrpcCode::NotFound, "Match handler not found");
    factory = it->second;
    listed = rt.listedHandlers.count(handlerName) > 0;
  }
  std::unique_ptr<MatchHandler> handler = factory(params);
  if (!handler) Fail(GrpcCode::Internal, "Match handler factory made no handler");
  // A negative interval counts as 0, and AdvanceMatches passes over matches with 0.
  const std::int64_t interval = std::max<std::int64_t>(0, handler->TickIntervalMs());
  const std::int64_t madeMs = server.NowMs();
  // A listed match's place in the order every process lists them in, whatever their clocks say.
  const std::uint64_t madePlace = listed ? server.NextInSequence("kept_order").value_or(0) : 0;
  return Act(rt, [&](Outbox&) {
    MatchRec m;
    // The end of the id tells every process where the match lives: "<uuid>.n7" on the node "n7",
    // "<uuid>.local" on a process without a node name.
    m.id = id.empty() ? detail::NewUuid() + "." + (rt.node.empty() ? std::string("local") : rt.node) : std::move(id);
    m.authoritative = true;
    m.label = label;
    m.handler = std::move(handler);
    m.handlerName = handlerName;
    m.tickIntervalMs = interval;
    m.claimed = std::move(claimed);
    // Read again and not taken from above, because ListAcrossProcesses may have added the handler
    // while the lock was free.
    m.listed = rt.listedHandlers.count(handlerName) > 0;
    m.madeMs = madeMs;
    m.madePlace = madePlace;
    m.madeOrder = ++rt.madeCount;
    rt.ListingChanged(m);
    // Copied out because the record is moved into the map next, and its id with it.
    std::string made = m.id;
    rt.matches.emplace(made, std::move(m));
    return made;
  });
}

}  // namespace

std::string LocalServer::CreateAuthoritativeMatch(const std::string& handlerName, const std::string& label,
                                                  const std::map<std::string, std::string>& params) {
  return MakeAuthoritativeMatch(*this, Rt(), handlerName, label, params, {}, {});
}

// Finds or makes the one match for the label among all processes that share the directory. The id
// is chosen before the match exists, so the name can be claimed for it first, and only the process
// that wins the claim makes a match. Without a directory each call makes a new one.
std::string LocalServer::NamedAuthoritativeMatch(const std::string& handlerName, const std::string& label,
                                                 const std::map<std::string, std::string>& params) {
  Realtime& rt = Rt();
  MatchDirectory directory;
  std::string name;
  std::string id;
  {
    std::lock_guard lock(rt.m);
    if (!rt.node.empty() && rt.directory.claim) {
      directory = rt.directory;
      // The directory's keys are letters, digits, '-' and '_': the label's bytes in Base64url.
      name = "match-" + lv::Base64UrlEncode(label);
      // A match here that already holds the name is returned without asking the directory.
      for (const auto& [matchId, m] : rt.matches) {
        if (m.claimed == name) return matchId;
      }
      id = detail::NewUuid() + "." + rt.node;
    }
  }
  if (!directory.claim) return CreateAuthoritativeMatch(handlerName, label, params);
  std::string holder;
  try {
    holder = directory.claim(name, id);
  } catch (const std::exception& e) {
    // Without the directory the match is this process's alone.
    lv::engine::Debug::LogWarning("LocalServer: the match " + label +
                                  " could not be claimed, it runs here unclaimed: " + e.what());
    return MakeAuthoritativeMatch(*this, rt, handlerName, label, params, {}, {});
  }
  // Another match holds the name. Its id is the answer, also when it lives on another process:
  // joining finds the way there by the node in the id.
  if (holder != id) return holder;
  try {
    return MakeAuthoritativeMatch(*this, rt, handlerName, label, params, id, name);
  } catch (...) {
    // The match could not be made, so the name is given back; otherwise it would lead others to a
    // match that does not exist.
    if (directory.release) directory.release(name, id);
    throw;
  }
}

// Makes up the ticks that are due, each with its own due time and not with the present one. With
// an interval of 100 and a first call at 1000, the first tick is due at 1100. A call at 1350 then
// ticks for 1100, 1200 and 1300 and leaves 1400 as the next.
void LocalServer::AdvanceMatches(std::int64_t nowMs) {
  Realtime& rt = Rt();
  Act(rt, [&](Outbox& out) {
    // The ids are gathered first, because a tick may end its match and erase it from the map this
    // loop walks.
    std::vector<std::string> ticking;
    for (auto& [id, m] : rt.matches) {
      if (m.handler && m.tickIntervalMs > 0) ticking.push_back(id);
    }
    for (const std::string& id : ticking) {
      // A tick may end its match (and an earlier one's end never removes another match).
      for (;;) {
        // Looked up afresh for each tick: the one before it may have ended the match.
        auto it = rt.matches.find(id);
        if (it == rt.matches.end()) break;
        MatchRec& m = it->second;
        if (!m.nextTickMs) {
          m.nextTickMs = nowMs + m.tickIntervalMs;
          break;
        }
        if (*m.nextTickMs > nowMs) break;
        // Noted before the time is moved on. Both happen before the handler runs, as m may no
        // longer exist afterwards.
        const std::int64_t due = *m.nextTickMs;
        *m.nextTickMs += m.tickIntervalMs;
        rt.WithHandler(m, out, [&](MatchDispatcher& d) { m.handler->Tick(d, due); });
      }
    }
  });
}

std::string LocalServer::MakeMatchToken(const std::string& matchId) {
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  // Only matches of this process can have a token; one held elsewhere is not found here.
  if (!rt.matches.count(matchId)) Fail(GrpcCode::NotFound, std::string(kMatchNotFound));
  std::string token = detail::NewUuid();
  rt.matchTokens[token] = matchId;
  return token;
}

std::vector<std::string> LocalServer::SocketsOf(const std::string& userId) const {
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  auto it = rt.userConns.find(userId);
  if (it == rt.userConns.end()) return {};
  return {it->second.begin(), it->second.end()};
}

std::vector<std::string> LocalServer::OnlineUserIds() const {
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  std::vector<std::string> ids;
  for (const auto& [id, conns] : rt.userConns) ids.push_back(id);
  return ids;
}

std::vector<std::string> LocalServer::MatchIds() const {
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  std::vector<std::string> ids;
  for (const auto& [id, m] : rt.matches) ids.push_back(id);
  return ids;
}

// ============================================================================ chat

IChannel LocalServer::SocketJoinChat(const std::string& sessionId, const std::string& target,
                                     ChannelType type, bool persistence, bool hidden) {
  detail::RequireUtf8(target, "Channel target");
  {
    std::lock_guard lock(mutex_);
    if (auto fault = core_->TakeFault(kSocketJoinChat)) core_->Raise(*fault);
  }
  Realtime& rt = Rt();
  std::string userId;
  {
    std::lock_guard lock(rt.m);
    userId = rt.ConnOf(sessionId).userId;
  }
  ChannelRec spec;
  spec.type = type;
  switch (type) {
    case ChannelType::Room:
      if (target.empty() || target.size() > kMaxRoomName) {
        Fail(GrpcCode::InvalidArgument, "Room name is required and at most 64 characters.");
      }
      spec.roomName = target;
      // The ids made in this switch are taken apart again by RequireChatWriter and
      // ListChannelMessages, which go by the first two characters. A changed form must be changed
      // there too.
      spec.id = "2..." + target;
      break;
    case ChannelType::DirectMessage: {
      if (target == userId) Fail(GrpcCode::InvalidArgument, "Cannot open a direct channel to yourself.");
      {
        std::lock_guard lock(mutex_);
        if (!core_->data.accounts.count(target)) Fail(GrpcCode::NotFound, "User not found.");
      }
      // Sorting the two ids gives both players the same channel: "a" writing to "b" and "b"
      // writing to "a" both arrive at "4.a.b".
      spec.userIdOne = std::min(target, userId);
      spec.userIdTwo = std::max(target, userId);
      spec.id = "4." + spec.userIdOne + "." + spec.userIdTwo;
      break;
    }
    case ChannelType::Group: {
      {
        std::lock_guard lock(mutex_);
        auto g = core_->data.groups.find(target);
        if (g == core_->data.groups.end()) Fail(GrpcCode::NotFound, "Group not found.");
        auto mem = g->second.members.find(userId);
        // Someone who has only asked to join stands in the member list as well, and must not read
        // along yet.
        if (mem == g->second.members.end() || mem->second.state == GroupUserState::JoinRequest) {
          Fail(GrpcCode::PermissionDenied, "User is not a member of the group.");
        }
      }
      spec.groupId = target;
      spec.id = "3." + target;
      break;
    }
    default: Fail(GrpcCode::InvalidArgument, "Unknown channel type.");
  }
  return Act(rt, [&](Outbox& out) {
    Conn& c = rt.ConnOf(sessionId);
    // The first to join makes the record from spec; for an existing channel spec is left unused.
    auto [it, fresh] = rt.channels.try_emplace(spec.id, spec);
    (void)fresh;
    ChannelRec& ch = it->second;
    UserPresence self = Realtime::PresenceOf(c, persistence);
    auto pos = std::find_if(ch.members.begin(), ch.members.end(),
                            [&](const ChannelMember& m) { return m.presence.SessionId == c.sid; });
    if (pos == ch.members.end()) {
      if (!hidden) {
        for (const auto& m : ch.members) {
          rt.Push(out, m.presence.SessionId, IChannelPresenceEvent{ch.id, {self}, {}});
        }
      }
      ch.members.push_back({self, hidden});
      c.channels.insert(ch.id);
    } else {
      // Joining again only changes the two flags. The others hear nothing, even if the member
      // hides or shows itself this way.
      pos->presence.Persistence = persistence;
      pos->hidden = hidden;
    }
    IChannel answer{ch.id, {}, self, ch.roomName, ch.groupId, ch.userIdOne, ch.userIdTwo};
    for (const auto& m : ch.members) {
      if (!m.hidden && m.presence.SessionId != c.sid) answer.Presences.push_back(m.presence);
    }
    return answer;
  });
}

void LocalServer::SocketLeaveChat(const std::string& sessionId, const std::string& channelId) {
  Realtime& rt = Rt();
  Act(rt, [&](Outbox& out) { rt.LeaveChannel(rt.ConnOf(sessionId), channelId, out); });
}

namespace {

// Looks in one direction only: whether who has blocked whom. RequireChatWriter asks twice with the
// two swapped.
bool Blocks(const LocalServer::Core& core, const std::string& who, const std::string& whom) {
  auto it = core.data.friends.find(who);
  if (it == core.data.friends.end()) return false;
  auto edge = it->second.find(whom);
  return edge != it->second.end() && edge->second.state == FriendState::Blocked;
}

// The game's own rule for what a chat message holds (its line's length).
void RequireContentRule(const LocalServer::Core& core, const std::string& content) {
  if (!core.chatContentRule) return;
  const std::string refusal = core.chatContentRule(content);
  if (!refusal.empty()) Fail(GrpcCode::InvalidArgument, refusal);
}

// A group's channel takes writes of its members only; a direct channel none between two players
// when either has blocked the other.
void RequireChatWriter(const LocalServer::Core& core, const std::string& channelId, const std::string& userId) {
  if (channelId.rfind("3.", 0) == 0) {
    auto g = core.data.groups.find(channelId.substr(2));
    const bool member = g != core.data.groups.end() && g->second.members.count(userId) &&
                        g->second.members.at(userId).state != GroupUserState::JoinRequest;
    if (!member) Fail(GrpcCode::PermissionDenied, "User is not a member of the group.");
  } else if (channelId.rfind("4.", 0) == 0) {
    const std::string pair = channelId.substr(2);
    const auto dot = pair.find('.');
    if (dot == std::string::npos) return;
    const std::string one = pair.substr(0, dot);
    const std::string two = pair.substr(dot + 1);
    if (Blocks(core, one, two) || Blocks(core, two, one)) {
      Fail(GrpcCode::PermissionDenied, "Direct messages between these users are blocked.");
    }
  }
}

ChannelMember* MemberOf(ChannelRec& ch, const std::string& sid) {
  for (auto& m : ch.members) {
    if (m.presence.SessionId == sid) return &m;
  }
  return nullptr;
}

IChannelMessageAck AckOf(const IApiChannelMessage& m) {
  return IChannelMessageAck{m.ChannelId, m.MessageId,  m.Code,      m.Username,
                            m.CreateTime, m.UpdateTime, m.Persistent};
}

}  // namespace

// The checks against the world come first, under its own lock. The rest is one piece of work under
// the realtime lock, so the number, the store, the history and the pushes belong together.
IChannelMessageAck LocalServer::SocketWriteChatMessage(const std::string& sessionId,
                                                       const std::string& channelId,
                                                       const std::string& content) {
  RequireContent(content);
  Realtime& rt = Rt();
  std::string userId;
  {
    std::lock_guard lock(rt.m);
    userId = rt.ConnOf(sessionId).userId;
  }
  {
    std::lock_guard lock(mutex_);
    if (auto fault = core_->TakeFault(kSocketWriteChat)) core_->Raise(*fault);
    RequireChatWriter(*core_, channelId, userId);
    RequireContentRule(*core_, content);
  }
  const std::string now = ToIsoTime(Now());
  return Act(rt, [&](Outbox& out) {
    Conn& c = rt.ConnOf(sessionId);
    auto it = rt.channels.find(channelId);
    ChannelMember* self = it == rt.channels.end() ? nullptr : MemberOf(it->second, c.sid);
    if (!self) Fail(GrpcCode::InvalidArgument, std::string(kMustJoinChannel));
    ChannelRec& ch = it->second;
    IApiChannelMessage msg{ch.id,        detail::NewUuid(), 0,           c.userId,
                           c.username,   content,           now,         now,
                           self->presence.Persistence,      ch.roomName, ch.groupId,
                           ch.userIdOne, ch.userIdTwo};
    if (msg.Persistent) {
      // Acknowledged once the store holds it.
      const std::uint64_t seq = rt.NextSeq();
      // If the store refuses, this throws before the history, the other processes or the members
      // have seen the message, and the writer gets the error instead of an acknowledgement.
      KeepInStore([&](detail::Store& store) { store.KeepMessage(seq, msg); });
      rt.history[ch.id].push_back({seq, msg});
      rt.ToPeers(msg, seq);
    } else {
      // Number 0 tells the other processes to pass the message to their members and not to keep
      // it.
      rt.ToPeers(msg, 0);
    }
    // The writer is a member too and gets its own message as a push, besides the acknowledgement.
    for (const auto& m : ch.members) rt.Push(out, m.presence.SessionId, msg);
    return AckOf(msg);
  });
}

namespace {

// Writes a change of the history to the store before it is made (LocalServer::KeepInStore).
using KeepChange = std::function<void(const std::function<void(detail::Store&)>&)>;

// Changes a message of the caller's (kept in history or not); code 1 update, 2 removal.
IChannelMessageAck ChangeMessage(LocalServer::Realtime& rt, Outbox& out, const KeepChange& keep, const std::string& sid,
                                 const std::string& channelId, const std::string& messageId,
                                 const std::string* content, const std::string& now) {
  Conn& c = rt.ConnOf(sid);
  auto it = rt.channels.find(channelId);
  ChannelMember* self = it == rt.channels.end() ? nullptr : MemberOf(it->second, c.sid);
  if (!self) Fail(GrpcCode::InvalidArgument, std::string(kMustJoinChannel));
  ChannelRec& ch = it->second;
  auto& hist = rt.history[channelId];
  auto pos = std::find_if(hist.begin(), hist.end(),
                          [&](const HistMsg& h) { return h.msg.MessageId == messageId; });
  if (pos == hist.end()) Fail(GrpcCode::NotFound, "Message not found.");
  if (pos->msg.SenderId != c.userId) {
    Fail(GrpcCode::PermissionDenied, "Only the sender may change a message.");
  }
  // Two copies part ways from here. msg is what the members are told, with the code of the change;
  // the entry in the history keeps its original code, so a later listing shows it as an ordinary
  // message with new content.
  IApiChannelMessage msg = pos->msg;
  msg.UpdateTime = now;
  if (content) {
    msg.Code = 1;
    msg.Content = *content;
    HistMsg changed = *pos;
    changed.msg.Content = *content;
    changed.msg.UpdateTime = now;
    // The store comes first: if it fails, this throws and the entry in memory is still the old
    // one. The removal below follows the same order.
    keep([&](detail::Store& store) { store.KeepMessage(changed.seq, changed.msg); });
    rt.ToPeers(changed.msg, changed.seq, "update");
    *pos = std::move(changed);
  } else {
    msg.Code = 2;
    // Copied because the erase below ends pos.
    const std::uint64_t seq = pos->seq;
    keep([&](detail::Store& store) { store.DropMessage(seq); });
    rt.ToPeers(msg, seq, "remove");
    hist.erase(pos);
  }
  for (const auto& m : ch.members) rt.Push(out, m.presence.SessionId, msg);
  return AckOf(msg);
}

}  // namespace

IChannelMessageAck LocalServer::SocketUpdateChatMessage(const std::string& sessionId,
                                                        const std::string& channelId,
                                                        const std::string& messageId,
                                                        const std::string& content) {
  RequireContent(content);
  {
    std::lock_guard lock(mutex_);
    RequireContentRule(*core_, content);
  }
  Realtime& rt = Rt();
  const std::string now = ToIsoTime(Now());
  const KeepChange keep = [this](const std::function<void(detail::Store&)>& write) { KeepInStore(write); };
  return Act(rt, [&](Outbox& out) {
    return ChangeMessage(rt, out, keep, sessionId, channelId, messageId, &content, now);
  });
}

IChannelMessageAck LocalServer::SocketRemoveChatMessage(const std::string& sessionId,
                                                        const std::string& channelId,
                                                        const std::string& messageId) {
  Realtime& rt = Rt();
  const std::string now = ToIsoTime(Now());
  const KeepChange keep = [this](const std::function<void(detail::Store&)>& write) { KeepInStore(write); };
  return Act(rt, [&](Outbox& out) {
    return ChangeMessage(rt, out, keep, sessionId, channelId, messageId, nullptr, now);
  });
}

namespace {

// A message the server writes into a channel as it stands: kept in history, pushed to members.
IApiChannelMessage PostAsServer(LocalServer::Realtime& rt, Outbox& out, const KeepChange& keep,
                                const std::string& channelId, IApiChannelMessage msg) {
  msg.ChannelId = channelId;
  msg.MessageId = detail::NewUuid();
  msg.UpdateTime = msg.CreateTime;
  msg.Persistent = true;
  auto ch = rt.channels.find(channelId);
  if (ch != rt.channels.end()) {
    msg.RoomName = ch->second.roomName;
    msg.GroupId = ch->second.groupId;
  }
  const std::uint64_t seq = rt.NextSeq();
  keep([&](detail::Store& store) { store.KeepMessage(seq, msg); });
  rt.history[channelId].push_back({seq, msg});
  rt.ToPeers(msg, seq);
  if (ch != rt.channels.end()) {
    for (const auto& m : ch->second.members) rt.Push(out, m.presence.SessionId, msg);
  }
  return msg;
}

}  // namespace

IApiChannelMessage LocalServer::PostRoomMessage(const std::string& roomName, const std::string& content) {
  RequireContent(content);
  Realtime& rt = Rt();
  IApiChannelMessage msg;
  msg.Content = content;
  msg.CreateTime = ToIsoTime(Now());
  const KeepChange keep = [this](const std::function<void(detail::Store&)>& write) { KeepInStore(write); };
  return Act(rt, [&](Outbox& out) { return PostAsServer(rt, out, keep, "2..." + roomName, msg); });
}

void LocalServer::PostGroupEvents(bool post) {
  // The events of a failed operation went with its rollback, and those of an open transaction
  // wait for its commit: what is here is committed.
  if (!post || !core_->groupEventsCommitted.load(std::memory_order_acquire)) return;
  std::vector<Core::GroupEvent> events;
  std::vector<std::string> usernames;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the list under the lock, so each event is taken by one call only.
    events.swap(core_->committedGroupEvents);
    core_->groupEventsCommitted.store(false, std::memory_order_relaxed);
    for (const auto& e : events) {
      auto account = core_->data.accounts.find(e.userId);
      // Looked up now because the delivery below runs without the world's lock. The names stand at
      // the same index as their events, and an account that no longer exists gives an empty name.
      usernames.push_back(account == core_->data.accounts.end() ? std::string() : account->second.username);
    }
  }
  if (events.empty()) return;
  auto deliver = [this, events = std::move(events), usernames = std::move(usernames)] {
    Realtime& rt = Rt();
    const std::string now = ToIsoTime(Now());
    const KeepChange keep = [this](const std::function<void(detail::Store&)>& write) { KeepInStore(write); };
    Act(rt, [&](Outbox& out) {
      for (std::size_t i = 0; i < events.size(); ++i) {
        IApiChannelMessage msg;
        msg.Code = events[i].code;
        msg.SenderId = events[i].userId;
        msg.Username = usernames[i];
        msg.Content = events[i].content;
        msg.CreateTime = now;
        // The change they tell is committed: an event the store refuses (logged) is left out, the
        // others are posted.
        try {
          // The channel of a group is "3." and the group's id, the same as SocketJoinChat makes.
          PostAsServer(rt, out, keep, "3." + events[i].groupId, msg);
        } catch (const Exception&) {
        }
      }
    });
  };
  // Under the world's lock the channels' events wait, as its notifications do.
  Core::HoldOrDeliver(*this, std::move(deliver));
}

namespace {

// Reads the world's data, so callers hold mutex_.
std::string CallerOf(const LocalServer::Core& core, const Session& session) {
  auto claims = core.CheckAuthToken(session.AuthToken);
  if (!claims) Fail(GrpcCode::Unauthenticated, "Auth token invalid");
  return claims->userId;
}

}  // namespace

// One page of a channel's history, oldest first when forward and newest first otherwise. Numbers 1
// to 5 read forward by 2 give 1 and 2 and a next cursor at 2. That cursor gives 3 and 4, with a
// previous cursor at 3 that reads backward: 2, then 1.
IApiChannelMessageList LocalServer::ListChannelMessages(const Session& session,
                                                        const std::string& channelId, int limit,
                                                        bool forward, const std::string& cursor) {
  std::string userId;
  bool member = true;
  {
    std::lock_guard lock(mutex_);
    userId = CallerOf(*core_, session);
    if (channelId.rfind("3.", 0) == 0) {
      auto g = core_->data.groups.find(channelId.substr(2));
      member = g != core_->data.groups.end() && g->second.members.count(userId) &&
               g->second.members.at(userId).state != GroupUserState::JoinRequest;
    }
  }
  const int n = detail::PageLimit(limit, 100);
  if (channelId.rfind("4.", 0) == 0) {
    // "4.<one>.<two>": the caller must be one of the pair.
    const std::string pair = channelId.substr(2);
    const auto dot = pair.find('.');
    member = dot != std::string::npos &&
             (pair.substr(0, dot) == userId || pair.substr(dot + 1) == userId);
  }
  // Rooms need no membership: member stays true for them, and a valid token is enough.
  if (!member) Fail(GrpcCode::PermissionDenied, "Not allowed to read this channel.");
  std::uint64_t position = 0;
  bool hasPosition = false;
  if (!cursor.empty()) {
    auto a = detail::ReadCursor(cursor, "chat", 4);
    // The cursor names its channel, so one taken from another channel is refused. The number may
    // come back as a signed or an unsigned JSON integer, and both are accepted.
    if (!a[1].is_string() || a[1].as_string() != channelId || (!a[2].is_uint64() && !a[2].is_int64()) ||
        !a[3].is_bool()) {
      Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
    }
    position = a[2].to_number<std::uint64_t>();
    // The direction stored in the cursor replaces the caller's, since a previous cursor has to
    // read the other way.
    forward = a[3].as_bool();
    hasPosition = true;
  }
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  IApiChannelMessageList list;
  auto it = rt.history.find(channelId);
  if (it == rt.history.end()) return list;
  const auto& hist = it->second;  // in seq order
  std::vector<const HistMsg*> page;
  bool more = false;
  bool before = false;
  if (forward) {
    for (const auto& h : hist) {
      if (hasPosition && h.seq <= position) {
        before = true;
        continue;
      }
      // Tested only when a further message is at hand, so a next cursor is given only if there
      // really is more to read.
      if (static_cast<int>(page.size()) == n) {
        more = true;
        break;
      }
      page.push_back(&h);
    }
  } else {
    for (auto r = hist.rbegin(); r != hist.rend(); ++r) {
      if (hasPosition && r->seq >= position) {
        before = true;
        continue;
      }
      if (static_cast<int>(page.size()) == n) {
        more = true;
        break;
      }
      page.push_back(&*r);
    }
  }
  auto make = [&](std::uint64_t seq, bool dir) {
    return detail::MakeCursor(json::array{"chat", channelId, seq, dir});
  };
  // Copied while the lock is still held, as page points into the history.
  for (const HistMsg* h : page) list.Messages.push_back(h->msg);
  if (!page.empty()) {
    if (more) list.NextCursor = make(page.back()->seq, forward);
    if (before) list.PrevCursor = make(page.front()->seq, !forward);
  }
  return list;
}

// ============================================================================ status

IStatus LocalServer::SocketFollowUsers(const std::string& sessionId,
                                       const std::vector<std::string>& userIds,
                                       const std::vector<std::string>& usernames) {
  // The ids come first and then the names as resolved below. All are checked before the first
  // follow is entered, so one unknown user means that none is followed.
  std::vector<std::string> targets = userIds;
  {
    std::lock_guard lock(mutex_);
    // A player made by another process on the store since this one last looked (outside any
    // transaction: an open one began with what was committed before it, and so did those whose
    // commits are still to be written; and not while a commit is written, which uses the store).
    const bool unknown = std::any_of(userIds.begin(), userIds.end(),
                                     [&](const std::string& id) { return !core_->data.accounts.count(id); }) ||
                         std::any_of(usernames.begin(), usernames.end(),
                                     [&](const std::string& name) { return !core_->data.byUsername.count(name); });
    if (unknown && core_->NoneOpen() && core_->StoreIdle() && !core_->pendingGroup) {
      core_->ReadOthersChanges();
    }
    for (const auto& id : userIds) {
      if (!core_->data.accounts.count(id)) Fail(GrpcCode::NotFound, "User not found.");
    }
    for (const auto& name : usernames) {
      auto it = core_->data.byUsername.find(name);
      if (it == core_->data.byUsername.end()) Fail(GrpcCode::NotFound, "User not found.");
      targets.push_back(it->second);
    }
  }
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  Conn& c = rt.ConnOf(sessionId);
  IStatus status;
  for (const auto& uid : targets) {
    // The socket's own user and those it already follows are skipped, so the answer shows the
    // presences of newly followed users only.
    if (uid == c.userId || !c.follows.insert(uid).second) continue;
    rt.followers[uid].insert(c.sid);
    // Its sockets on the other processes too.
    if (const auto remote = rt.remoteOnline.find(uid); remote != rt.remoteOnline.end()) {
      for (const auto& [sid, shown] : remote->second) status.Presences.push_back(shown);
    }
    auto u = rt.userConns.find(uid);
    if (u == rt.userConns.end()) continue;
    for (const auto& sid : u->second) {
      // at() relies on the rule that userConns lists only sockets that are in conns.
      const Conn& other = rt.conns.at(sid);
      if (other.status) status.Presences.push_back(Realtime::PresenceOf(other));
    }
  }
  return status;
}

void LocalServer::SocketUnfollowUsers(const std::string& sessionId,
                                      const std::vector<std::string>& userIds) {
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  Conn& c = rt.ConnOf(sessionId);
  for (const auto& uid : userIds) {
    // Users that were not followed, or do not exist, are passed over without an error.
    c.follows.erase(uid);
    auto f = rt.followers.find(uid);
    if (f == rt.followers.end()) continue;
    f->second.erase(c.sid);
    if (f->second.empty()) rt.followers.erase(f);
  }
}

void LocalServer::SocketUpdateStatus(const std::string& sessionId,
                                     const std::optional<std::string>& status) {
  if (status) detail::RequireUtf8(*status, "Status");
  if (status && status->size() > kMaxStatus) {
    Fail(GrpcCode::InvalidArgument, "Status invalid, must be at most " + std::to_string(kMaxStatus) + " bytes.");
  }
  Realtime& rt = Rt();
  Act(rt, [&](Outbox& out) {
    Conn& c = rt.ConnOf(sessionId);
    // Kept before the change, since StatusChanged needs both the old and the new value. A nullopt
    // status makes the socket appear offline while it stays connected.
    std::optional<std::string> before = c.status;
    c.status = status;
    rt.StatusChanged(c, before, out);
  });
}

// ============================================================================ parties

IParty LocalServer::SocketCreateParty(const std::string& sessionId, bool open,
                                      std::int32_t maxSize) {
  if (maxSize < 1 || maxSize > 256) Fail(GrpcCode::InvalidArgument, "Party size must be 1 to 256.");
  Realtime& rt = Rt();
  return Act(rt, [&](Outbox& out) {
    Conn& c = rt.ConnOf(sessionId);
    PartyRec p{detail::NewUuid() + ".local", open, maxSize, c.sid, {Realtime::PresenceOf(c)}};
    c.parties.insert(p.id);
    // Built before the record is moved into the map. The maker is the only member, so members[0]
    // is both itself and the leader.
    IParty answer{p.id, open, maxSize, p.members[0], p.members[0], p.members};
    rt.parties.emplace(p.id, std::move(p));
    rt.Push(out, c.sid, answer);
    return answer;
  });
}

IParty LocalServer::SocketJoinParty(const std::string& sessionId, const std::string& partyId) {
  Realtime& rt = Rt();
  return Act(rt, [&](Outbox& out) {
    Conn& c = rt.ConnOf(sessionId);
    auto it = rt.parties.find(partyId);
    if (it == rt.parties.end()) Fail(GrpcCode::NotFound, "Party not found");
    PartyRec& p = it->second;
    UserPresence self = Realtime::PresenceOf(c);
    // Called after the newcomer has been added. The leader is found by session id, as the record
    // stores no presence for it.
    auto leader = [&] {
      for (const auto& m : p.members) {
        if (m.SessionId == p.leaderSid) return m;
      }
      return UserPresence{};
    };
    // A member that joins again gets the party's present state, also when the party is closed or
    // full by now.
    if (!c.parties.count(partyId)) {
      if (!p.open) Fail(GrpcCode::PermissionDenied, "Party is closed");
      if (static_cast<std::int32_t>(p.members.size()) >= p.maxSize) {
        Fail(GrpcCode::ResourceExhausted, "Party is full");
      }
      for (const auto& m : p.members) rt.Push(out, m.SessionId, IPartyPresenceEvent{p.id, {self}, {}});
      p.members.push_back(self);
      c.parties.insert(partyId);
    }
    IParty answer{p.id, p.open, p.maxSize, self, leader(), p.members};
    // The answer goes out as a push as well as being returned, just as when a party is made.
    rt.Push(out, c.sid, answer);
    return answer;
  });
}

void LocalServer::SocketLeaveParty(const std::string& sessionId, const std::string& partyId) {
  Realtime& rt = Rt();
  Act(rt, [&](Outbox& out) { rt.LeaveParty(rt.ConnOf(sessionId), partyId, out); });
}

void LocalServer::SocketCloseParty(const std::string& sessionId, const std::string& partyId) {
  Realtime& rt = Rt();
  Act(rt, [&](Outbox& out) {
    Conn& c = rt.ConnOf(sessionId);
    auto it = rt.parties.find(partyId);
    if (it == rt.parties.end()) Fail(GrpcCode::NotFound, "Party not found");
    if (it->second.leaderSid != c.sid) Fail(GrpcCode::PermissionDenied, "Only the leader may close the party");
    for (const auto& m : it->second.members) {
      rt.Push(out, m.SessionId, IPartyClose{partyId});
      // Each member's own set is cleared along with the party, so a later Disconnect does not look
      // for it.
      if (Conn* member = rt.FindConn(m.SessionId)) member->parties.erase(partyId);
    }
    rt.parties.erase(it);
  });
}

void LocalServer::SocketSendPartyData(const std::string& sessionId, const std::string& partyId,
                                      std::int64_t opCode, const std::string& data) {
  RequireDataSize(data);
  Realtime& rt = Rt();
  Act(rt, [&](Outbox& out) {
    Conn& c = rt.ConnOf(sessionId);
    auto it = rt.parties.find(partyId);
    if (it == rt.parties.end() || !c.parties.count(partyId)) Fail(GrpcCode::NotFound, "Party not found");
    UserPresence self = Realtime::PresenceOf(c);
    for (const auto& m : it->second.members) {
      // The sender does not get its own data back.
      if (m.SessionId != c.sid) rt.Push(out, m.SessionId, IPartyData{partyId, self, opCode, data});
    }
  });
}

// ============================================================================ notifications

std::string LocalServer::SendNotification(const std::string& userId, const std::string& subject,
                                          const std::string& content, std::int32_t code,
                                          const std::string& senderId, bool persistent) {
  detail::RequireJsonObject(content, "Content");
  detail::RequireUtf8(subject, "Subject");
  detail::RequireUtf8(senderId, "Sender ID");
  {
    std::lock_guard lock(mutex_);
    // A player made by another process on the store since this one last looked (outside any
    // transaction: an open one began with what was committed before it, and so did those whose
    // commits are still to be written).
    if (!core_->data.accounts.count(userId) && core_->NoneOpen() && core_->StoreIdle() && !core_->pendingGroup) {
      core_->ReadOthersChanges();
    }
    if (!core_->data.accounts.count(userId)) Fail(GrpcCode::NotFound, "User not found.");
  }
  IApiNotification n{detail::NewUuid(), subject, content, code, senderId, ToIsoTime(Now()),
                     persistent};
  Realtime& rt = Rt();
  // Numbered now; kept in the store (a commit of its own), put into the listing in its number's
  // place (a held one may come after a later one) and sent to the user's sockets when delivered.
  const std::uint64_t seq = persistent ? rt.NextSeq() : 0;
  auto deliver = [this, &rt, userId, seq, n] {
    // Runs before the realtime lock is taken. If the store refuses, this throws and nothing is
    // listed or pushed.
    if (seq != 0) KeepInStore([&](detail::Store& store) { store.KeepNotification(seq, userId, n); });
    Act(rt, [&](Outbox& out) {
      rt.ToPeers(userId, n, seq);
      if (seq != 0) {
        auto& kept = rt.notifications[userId];
        // Finds the place by number: with 4 and 9 already listed, a held 7 goes between them.
        const auto at = std::upper_bound(kept.begin(), kept.end(), seq,
                                         [](std::uint64_t s, const auto& entry) { return s < entry.first; });
        kept.emplace(at, seq, n);
      }
      auto u = rt.userConns.find(userId);
      if (u == rt.userConns.end()) return;
      for (const auto& sid : u->second) rt.Push(out, sid, n);
    });
  };
  Core::HoldOrDeliver(*this, std::move(deliver));
  return n.Id;
}

// Only a hold on the same server counts. A HeldDeliveries this thread has open for another server
// does not delay the delivery.
void LocalServer::Core::HoldOrDeliver(LocalServer& server, std::function<void()> deliver) {
  if (HeldDeliveries* held = tHeldDeliveries; held != nullptr && &held->server_ == &server) {
    held->held_.push_back(std::move(deliver));
  } else {
    deliver();
  }
}

// The holds of a thread form a chain: each remembers the one around it and puts itself in front.
// They have to end in the reverse order, as objects on the stack do.
LocalServer::HeldDeliveries::HeldDeliveries(LocalServer& server)
    : server_(server), outer_(tHeldDeliveries) {
  tHeldDeliveries = this;
}

LocalServer::HeldDeliveries::~HeldDeliveries() {
  // Done first, so that a delivery run below does not add itself to the object that is being
  // destroyed.
  tHeldDeliveries = outer_;
  // An inner hold on the same server does not deliver: it hands its work to the outer one in
  // order, and everything waits for the outermost.
  if (outer_ != nullptr && &outer_->server_ == &server_) {
    for (auto& deliver : held_) outer_->held_.push_back(std::move(deliver));
    return;
  }
  DeliverEach(held_);
}

// Lists what comes after the cursor, oldest first. With the numbers 2, 5 and 9 and a limit of 2
// the first page gives 2 and 5 and a cursor at 5; the next gives 9 and an empty cursor, as nothing
// follows.
IApiNotificationList LocalServer::ListNotifications(const Session& session, int limit,
                                                    const std::string& cacheableCursor) {
  std::string userId;
  {
    std::lock_guard lock(mutex_);
    userId = CallerOf(*core_, session);
  }
  const int n = detail::PageLimit(limit, 100);
  std::uint64_t after = 0;
  if (!cacheableCursor.empty()) {
    auto a = detail::ReadCursor(cacheableCursor, "notes", 2);
    if (!a[1].is_uint64() && !a[1].is_int64()) Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
    after = a[1].to_number<std::uint64_t>();
  }
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  IApiNotificationList list;
  auto it = rt.notifications.find(userId);
  if (it == rt.notifications.end()) return list;
  std::uint64_t last = 0;
  for (const auto& [seq, note] : it->second) {
    if (seq <= after) continue;
    if (static_cast<int>(list.Notifications.size()) == n) {
      // Reached only when there is one more than fits, so the cursor is set only if another page
      // exists. It names the last number given out.
      list.CacheableCursor = detail::MakeCursor(json::array{"notes", last});
      break;
    }
    list.Notifications.push_back(note);
    last = seq;
  }
  return list;
}

void LocalServer::DeleteNotifications(const Session& session, const std::vector<std::string>& ids) {
  std::string userId;
  {
    std::lock_guard lock(mutex_);
    userId = CallerOf(*core_, session);
  }
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  auto it = rt.notifications.find(userId);
  if (it == rt.notifications.end()) return;
  std::set<std::string> gone(ids.begin(), ids.end());
  std::vector<std::uint64_t> seqs;
  for (const auto& [seq, note] : it->second) {
    // Only the caller's own list is searched, so ids that belong to other players are ignored.
    if (gone.count(note.Id) > 0) seqs.push_back(seq);
  }
  // The store before the memory: if it throws, the listing still shows them all.
  KeepInStore([&](detail::Store& store) { store.DropNotifications(seqs); });
  std::erase_if(it->second, [&](const auto& e) { return gone.count(e.second.Id) > 0; });
}

void LocalServer::SetPeerPublish(PeerPublish publish) {
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  rt.peers = std::move(publish);
}

// Copies what it needs under the lock and publishes after letting it go. Match messages and
// presence events are sent on in the form FromPeerPush reads.
void PeerSink::Deliver(RealtimeEvent event) {
  json::object body{{"sid", sid_}};
  LocalServer::PeerPublish publish;
  {
    std::lock_guard lock(rt_.m);
    publish = rt_.peers;
    body["node"] = rt_.node;
  }
  if (!publish) return;
  if (const auto* state = std::get_if<SharedMatchState>(&event)) {
    const IMatchState& m = **state;
    json::object sent{
        {"match", m.MatchId}, {"op_code", m.OpCode}, {"data", lv::Base64Encode(std::string_view(m.State))}};
    if (m.UserPresence) sent["sender"] = PresenceBody(*m.UserPresence);
    body["state"] = std::move(sent);
  } else if (const auto* presence = std::get_if<IMatchPresenceEvent>(&event)) {
    body["presence"] = json::object{{"match", presence->MatchId},
                                    {"joins", PresencesBody(presence->Joins)},
                                    {"leaves", PresencesBody(presence->Leaves)}};
  } else {
    return;  // a match pushes nothing else
  }
  publish(LocalServer::kPeerSocket + node_, json::serialize(body));
}

// The prefix keeps the leases of processes apart from the claims of matches, which begin with
// "match-" in the same directory.
std::string LocalServer::NodeLeaseName(const std::string& node) { return "node-" + node; }

void LocalServer::SetMatchHome(const std::string& node, MatchDirectory directory, PeerRequest request) {
  // "local" is reserved: it ends the ids made without a node name, and HolderNode takes it for no
  // holder at all. A process of that name could not be reached for its matches.
  if (node.empty() || NodeOfMatch("." + node) != node || node == "local") {
    throw std::invalid_argument("a node name is letters and digits, at most 32: " + node);
  }
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  rt.node = node;
  rt.directory = std::move(directory);
  rt.request = std::move(request);
}

// To be called again and again, as leases lapse when they are not renewed. It notes everything it
// needs under the lock, talks to the directory and the other processes without it, and takes it
// again only to clear up after processes that are gone. The three directory functions tested below
// must all be set; otherwise it does nothing.
void LocalServer::KeepMatchLeases() {
  Realtime& rt = Rt();
  MatchDirectory directory;
  std::string node;
  std::vector<std::pair<std::string, std::string>> claims;  // name, match
  std::set<std::string> others;  // the nodes of the other processes this one shares matches with
  std::string listing;           // this process's listed matches, published again
  std::string statuses;          // the statuses its sockets show, published again
  PeerPublish publish;
  {
    std::lock_guard lock(rt.m);
    if (rt.node.empty() || !rt.directory.claim || !rt.directory.holderOf || !rt.directory.renew) return;
    directory = rt.directory;
    node = rt.node;
    if (!rt.listedHandlers.empty() && rt.peers) listing = rt.ListingBody();
    publish = rt.peers;
    statuses = json::serialize(json::object{{"node", node}, {"presences", rt.StatusesHere()}});
    // The processes worth watching are those with a listing or statuses here, those whose sockets
    // play in a match here, and those that hold a match a player here is in.
    for (const auto& [other, listed] : rt.remoteListings) others.insert(other);
    for (const auto& [other, shown] : rt.remoteStatuses) others.insert(other);
    for (const auto& [id, m] : rt.matches) {
      if (!m.claimed.empty()) claims.emplace_back(m.claimed, id);
    }
    for (const auto& [sid, c] : rt.conns) {
      if (!c.node.empty()) others.insert(c.node);
      for (const std::string& id : c.matches) {
        if (std::string holder = rt.HolderNode(id); !holder.empty()) others.insert(std::move(holder));
      }
    }
  }
  auto warn = [](const std::string& what, const std::exception& e) {
    lv::engine::Debug::LogWarning("LocalServer: " + what + ": " + e.what());
  };
  try {
    directory.claim(NodeLeaseName(node), node);
  } catch (const std::exception& e) {
    warn("the lease of this process could not be renewed", e);
  }
  for (const auto& [name, id] : claims) {
    try {
      // A renewal that fails may mean the claim has lapsed, so the name is claimed once more. If
      // another match has it by now, that is logged.
      if (directory.renew(name, id)) continue;
      if (const std::string holder = directory.claim(name, id); holder != id) {
        std::string line = "LocalServer: the match ";
        line += id;
        line += " lost its name to the match ";
        line += holder;
        lv::engine::Debug::LogWarning(line);
      }
    } catch (const std::exception& e) {
      warn("the claim of match " + id + " could not be renewed", e);
    }
  }
  // A process that starts after this one learns its list and its players' statuses from here.
  if (publish && !listing.empty()) publish(kPeerListing, listing);
  if (publish) publish(kPeerStatus, statuses);
  std::set<std::string> gone;
  for (const std::string& other : others) {
    try {
      // Only a clear answer that nobody holds the lease counts as gone. When the directory cannot
      // be read, the process is left alone until the next round, so a fault of the directory does
      // not throw players out.
      if (!directory.holderOf(NodeLeaseName(other))) gone.insert(other);
    } catch (const std::exception& e) {
      warn("the lease of process " + other + " could not be read", e);
    }
  }
  if (gone.empty()) return;
  for (const std::string& other : gone) {
    lv::engine::Debug::Log("LocalServer: the process " + other + " is gone: its players leave the matches here, " +
                           "and its matches end for the players here");
  }
  Act(rt, [&](Outbox& out) {
    for (const std::string& other : gone) {
      rt.remoteListings.erase(other);
      rt.ReplaceRemoteStatuses(other, {}, out);
    }
    // Gathered first, as Disconnect erases from the map this loop walks.
    std::vector<std::string> theirs;
    for (const auto& [sid, c] : rt.conns) {
      if (gone.count(c.node)) theirs.push_back(sid);
    }
    for (const std::string& sid : theirs) rt.Disconnect(sid, out);
    // A player here in a match that is gone is told so, and its connection is let go: its client
    // comes back from where a lost world sends it, its home, as after the end of the one world.
    std::vector<std::string> strayed;
    for (auto& [sid, c] : rt.conns) {
      // A copy of the set, because the loop erases from the original.
      for (const std::string& id : std::set<std::string>(c.matches)) {
        if (!gone.count(rt.HolderNode(id))) continue;
        // Erased before the Disconnect below, so that LeaveMatch does not send a leave to the
        // process that is gone.
        c.matches.erase(id);
        out.push_back({c.sink, IMatchPresenceEvent{id, {}, {Realtime::PresenceOf(c)}}});
        strayed.push_back(sid);
      }
    }
    for (const std::string& sid : strayed) {
      Conn* c = rt.FindConn(sid);
      // A socket that was in two such matches stands in the list twice; the second time it is
      // already gone.
      if (c == nullptr) continue;
      // Keeps the sink alive beyond the connection, so the closing event can be added after all
      // that Disconnect gathers.
      std::shared_ptr<RealtimeSink> sink = c->sink;
      rt.Disconnect(sid, out);
      out.push_back({sink, SocketClosedByServer{"The match was on a world process that is gone"}});
    }
  });
}

// Answers a request of another process with JSON in every case: the match joined, a population, or
// an error with its code. The asking side is JoinElsewhere or MatchPopulation. What cannot be read
// is logged and answered as an invalid argument.
std::string LocalServer::AnswerPeer(const std::string& subject, const std::string& body) {
  Realtime& rt = Rt();
  auto error = [](GrpcCode code, const std::string& message) {
    return json::serialize(
        json::object{{"error", json::object{{"code", static_cast<int>(code)}, {"message", message}}}});
  };
  std::string from;
  std::string matchId;
  UserPresence presence;
  std::map<std::string, std::string> metadata;
  try {
    {
      std::lock_guard lock(rt.m);
      if (rt.node.empty() || subject != kPeerMatchJoin + rt.node)
        throw StateFileError("its subject is not this process's");
    }
    const json::value value = ParseBody(body);
    const lv::json::StrictObject in(value, "the request");
    const std::string op = in.Str("op");
    if (op != "join" && op != "population") in.Fail(in.Path("op"), "is not a request this process answers");
    from = ReadNode(in);
    matchId = in.Str("match");
    if (op == "population") {
      // Anyone may ask what a match look-up tells every player: how many are in it.
      std::lock_guard lock(rt.m);
      const auto it = rt.matches.find(matchId);
      // A relayed match is answered like an unknown one, with null, just as MatchPopulation treats
      // its own.
      if (it == rt.matches.end() || !it->second.authoritative)
        return json::serialize(json::object{{"population", nullptr}});
      return json::serialize(json::object{{"population", it->second.presences.size()}});
    }
    presence = ReadPresence(in.At("presence"), in.Path("presence"));
    const lv::json::StrictObject carried(in.At("metadata"), in.Path("metadata"));
    for (const auto& [key, item] : in.At("metadata").get_object()) {
      metadata[std::string(key)] = carried.Str(key);
    }
  } catch (const std::runtime_error& e) {
    engine::Debug::LogWarning("LocalServer: a request from another process on " + subject +
                              " was refused: " + e.what());
    return error(GrpcCode::InvalidArgument, std::string("The request does not read: ") + e.what());
  }
  // nullopt: the session id is a socket of this process or of a third.
  const std::optional<bool> made = Act(rt, [&](Outbox&) -> std::optional<bool> {
    auto it = rt.conns.find(presence.SessionId);
    if (it != rt.conns.end()) {
      if (it->second.node != from) return std::nullopt;
      return false;
    }
    Conn c;
    c.sid = presence.SessionId;
    c.userId = presence.UserId;
    c.username = presence.Username;
    c.node = from;
    c.sink = std::make_shared<PeerSink>(rt, from, c.sid);
    rt.conns.emplace(c.sid, std::move(c));
    return true;
  });
  if (!made) {
    engine::Debug::LogWarning("LocalServer: a join from process " + from + " named a socket that is not its own");
    return error(GrpcCode::PermissionDenied, "The socket is not one of the asking process");
  }
  try {
    // The ordinary join does the work, so the handler's decision and the events are the same as
    // for a player of this process.
    return json::serialize(json::object{{"match", MatchBody(SocketJoinMatch(presence.SessionId, matchId, metadata))}});
  } catch (const ApiResponseException& refused) {
    if (*made) {
      Act(rt, [&](Outbox& out) {
        if (Conn* c = rt.FindConn(presence.SessionId); c != nullptr && c->matches.empty()) rt.Disconnect(c->sid, out);
      });
    }
    return error(static_cast<GrpcCode>(refused.GrpcStatusCode()), refused.Message());
  } catch (const Exception& failed) {
    return error(GrpcCode::NotFound, failed.Message());
  }
}

// nullopt means there is no such authoritative match, as far as can be told. It throws when the
// holder seems to be alive but gives no usable answer, so callers can tell "gone" from "unknown".
std::optional<std::int32_t> LocalServer::MatchPopulation(const std::string& matchId) {
  Realtime& rt = Rt();
  std::string holder;
  std::string asked;
  PeerRequest request;
  MatchDirectory directory;
  {
    std::lock_guard lock(rt.m);
    if (const auto it = rt.matches.find(matchId); it != rt.matches.end()) {
      if (!it->second.authoritative) return std::nullopt;
      return static_cast<std::int32_t>(it->second.presences.size());
    }
    holder = rt.HolderNode(matchId);
    if (holder.empty()) return std::nullopt;
    asked = json::serialize(json::object{{"op", "population"}, {"node", rt.node}, {"match", matchId}});
    request = rt.request;
    directory = rt.directory;
  }
  std::string answer;
  try {
    answer = request(kPeerMatchJoin + holder, asked);
  } catch (const std::exception& e) {
    // A holder whose lease lapsed is gone, and its matches went with it.
    std::optional<std::string> alive;
    try {
      // Without a way to read the lease, or when reading it fails, the holder counts as alive, and
      // the result is the exception below and not a false "no such match".
      alive = directory.holderOf ? directory.holderOf(NodeLeaseName(holder)) : std::optional<std::string>(holder);
    } catch (const std::exception&) {
      alive = holder;
    }
    if (!alive) return std::nullopt;
    throw std::runtime_error("the process " + holder + " did not tell the population of match " + matchId + ": " +
                             e.what());
  }
  try {
    const json::value value = ParseBody(answer);
    const lv::json::StrictObject in(value, "the answer");
    const json::value* population = value.get_object().if_contains("population");
    // The holder answers null for a match it does not have or one that is relayed.
    if (population != nullptr && population->is_null()) return std::nullopt;
    return static_cast<std::int32_t>(in.IntIn("population", 0, 1 << 30));
  } catch (const std::runtime_error& e) {
    lv::engine::Debug::LogWarning("LocalServer: the answer of process " + holder + " to a population of match " +
                                  matchId + " was dropped: " + e.what());
    throw std::runtime_error("the answer of process " + holder + " to a population of match " + matchId +
                             " does not read: " + e.what());
  }
}

// The leave or message of another process's socket in a match here.
void FromPeerSocket(LocalServer& server, LocalServer::Realtime& rt, const lv::json::StrictObject& in) {
  const std::string from = ReadNode(in);
  const std::string op = in.Str("op");
  const std::string matchId = in.Str("match");
  const std::string sid = in.Str("sid");
  {
    std::lock_guard lock(rt.m);
    const Conn* c = rt.FindConn(sid);
    // A socket that left meanwhile, or one the process does not stand for: nothing to do.
    if (c == nullptr || c->node != from) return;
  }
  try {
    if (op == "send") {
      const std::string data = ReadData(in, "data");
      // Goes the same way as a message from a socket here, with the same checks on membership,
      // opcode and size.
      server.SocketSendMatchState(sid, matchId, in.Int("op_code"), data, ReadPresences(in, "presences"));
    } else if (op == "leave") {
      server.SocketLeaveMatch(sid, matchId);
      Act(rt, [&](Outbox& out) {
        if (Conn* c = rt.FindConn(sid); c != nullptr && c->matches.empty()) rt.Disconnect(sid, out);
      });
    } else {
      in.Fail(in.Path("op"), "is not one of the match traffic");
    }
  } catch (const Exception& refused) {
    engine::Debug::LogWarning("LocalServer: the " + op + " of another process's player in match " + matchId +
                              " was refused: " + refused.what());
  }
}

// A push of a match of another process for a socket here.
void FromPeerPush(LocalServer::Realtime& rt, const lv::json::StrictObject& in, const json::object& object) {
  const std::string from = ReadNode(in);
  const std::string sid = in.Str("sid");
  RealtimeEvent event;
  std::string matchId;
  bool leftItself = false;
  if (object.contains("state")) {
    const lv::json::StrictObject state(in.At("state"), in.Path("state"));
    IMatchState m{state.Str("match"), state.Int("op_code"), ReadData(state, "data"), std::nullopt};
    if (in.At("state").get_object().contains("sender")) {
      m.UserPresence = ReadPresence(state.At("sender"), state.Path("sender"));
    }
    matchId = m.MatchId;
    event = std::make_shared<const IMatchState>(std::move(m));
  } else {
    const lv::json::StrictObject presence(in.At("presence"), in.Path("presence"));
    IMatchPresenceEvent e{presence.Str("match"), ReadPresences(presence, "joins"), ReadPresences(presence, "leaves")};
    // The holder names the receiver among the leaves when the match ends. The socket here then has
    // to forget the match too, or it would go on sending to it.
    leftItself =
        std::any_of(e.Leaves.begin(), e.Leaves.end(), [&](const UserPresence& p) { return p.SessionId == sid; });
    matchId = e.MatchId;
    event = std::move(e);
  }
  Act(rt, [&](Outbox& out) {
    Conn* c = rt.FindConn(sid);
    // Only what the match's own holder sends reaches a socket of this process.
    if (c == nullptr || !c->node.empty() || rt.HolderNode(matchId) != from) return;
    if (leftItself) c->matches.erase(matchId);
    out.push_back({c->sink, std::move(event)});
  });
}

// The statuses another process's sockets show: a change ({joins, leaves}) or its whole list
// ({presences}), which replaces what it showed. A presence must be a socket of that process: one
// that is this process's own, or stands here for a third's, refuses the whole message.
void FromPeerStatus(LocalServer::Realtime& rt, const lv::json::StrictObject& in, const json::object& object) {
  const std::string from = ReadNode(in);
  const bool whole = object.contains("presences");
  const std::vector<UserPresence> joins = ReadPresences(in, whole ? "presences" : "joins");
  const std::vector<UserPresence> leaves = whole ? std::vector<UserPresence>() : ReadPresences(in, "leaves");
  // All presences are checked before the first is applied, so a refused message changes nothing.
  // The exception leaves Act and is logged in FromPeer.
  Act(rt, [&](Outbox& out) {
    // A message that carries this process's own node name tells it nothing new and is ignored.
    if (rt.node.empty() || from == rt.node) return;
    for (const std::vector<UserPresence>* list : {&joins, &leaves}) {
      for (const UserPresence& p : *list) {
        const Conn* c = rt.FindConn(p.SessionId);
        const bool another = std::any_of(rt.remoteStatuses.begin(), rt.remoteStatuses.end(), [&](const auto& shown) {
          return shown.first != from && shown.second.count(p.SessionId) > 0;
        });
        if ((c != nullptr && c->node != from) || another) {
          throw StateFileError("the socket " + p.SessionId + " is not one of the process " + from);
        }
      }
    }
    if (whole) {
      rt.ReplaceRemoteStatuses(from, joins, out);
      return;
    }
    // Leaves before joins: a changed status names the same socket in both, and in the other order
    // the new status would be removed again.
    for (const UserPresence& p : leaves) rt.SetRemoteStatus(from, p.SessionId, std::nullopt, out);
    for (const UserPresence& p : joins) rt.SetRemoteStatus(from, p.SessionId, p, out);
  });
}

// Another process's list of its listed matches: it replaces what was listed of that process. A
// match it names must be its own and of a handler listed here too.
void FromPeerListing(LocalServer::Realtime& rt, const lv::json::StrictObject& in) {
  const std::string from = ReadNode(in);
  std::vector<LocalServer::ListedMatch> listed;
  const json::array& list = in.Array("matches");
  std::set<std::string> handlers;
  {
    std::lock_guard lock(rt.m);
    if (rt.node.empty() || from == rt.node) return;
    handlers = rt.listedHandlers;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const lv::json::StrictObject item(list[i], lv::json::StrictObject::Item(in.Path("matches"), i));
    LocalServer::ListedMatch m;
    m.match.MatchId = item.Str("match");
    if (NodeOfMatch(m.match.MatchId) != from) item.Fail(item.Path("match"), "is not a match of the process");
    m.match.Authoritative = true;
    m.match.HandlerName = item.Str("handler");
    if (!handlers.count(m.match.HandlerName)) item.Fail(item.Path("handler"), "is not listed across the processes");
    m.match.Label = item.Str("label");
    m.match.Size = static_cast<std::int32_t>(item.IntIn("size", 0, 1 << 30));
    m.madeMs = item.Int("made");
    m.madePlace = item.Count("place");
    listed.push_back(std::move(m));
  }
  std::lock_guard lock(rt.m);
  if (listed.empty()) {
    // A process that lists nothing has no entry, so KeepMatchLeases does not keep watching it on
    // that account.
    rt.remoteListings.erase(from);
  } else {
    rt.remoteListings[from] = std::move(listed);
  }
}

// Besides the channels' messages and the notifications, on kPeerMatch and kPeerSocket of this node:
// another process's socket's leave or message for a match here, or a push of its match for a socket
// here; one about a socket or match that is not the sender's is dropped.
void LocalServer::FromPeer(const std::string& subject, const std::string& body) {
  Realtime& rt = Rt();
  try {
    const json::value value = ParseBody(body);
    const lv::json::StrictObject in(value, "the message");
    std::string node;
    {
      std::lock_guard lock(rt.m);
      node = rt.node;
    }
    if (!node.empty() && subject == kPeerMatch + node) {
      FromPeerSocket(*this, rt, in);
      return;
    }
    if (!node.empty() && subject == kPeerSocket + node) {
      FromPeerPush(rt, in, value.get_object());
      return;
    }
    if (subject == kPeerListing) {
      FromPeerListing(rt, in);
      return;
    }
    if (subject == kPeerStatus) {
      FromPeerStatus(rt, in, value.get_object());
      return;
    }
    const std::uint64_t seq = in.Count("seq");
    if (subject == kPeerChat) {
      const IApiChannelMessage msg = detail::Store::ReadMessageBody(in.Str("message"), "the message.message");
      // A kept message changed on its process: its entry here changes alike, and the members hear
      // the change as that process's members do.
      const std::string change = value.get_object().contains("change") ? in.Str("change") : std::string();
      if (!change.empty() && ((change != "update" && change != "remove") || seq == 0)) {
        in.Fail(in.Path("change"), "is not a change of a kept message");
      }
      Act(rt, [&](Outbox& out) {
        // The members hear the message with the code of the change, while the history keeps it as
        // sent, the same split as in ChangeMessage.
        IApiChannelMessage heard = msg;
        if (change.empty()) {
          if (seq != 0) rt.KeepInHistory(seq, msg);
        } else {
          auto& kept = rt.history[msg.ChannelId];
          const auto at = std::find_if(kept.begin(), kept.end(), [&](const HistMsg& h) { return h.seq == seq; });
          if (change == "update") {
            heard.Code = 1;
            if (at != kept.end()) {
              at->msg = msg;
            } else {
              // The change arrived before the message itself, or without it: the changed text is
              // kept as the entry. If the original comes later, KeepInHistory finds its number
              // taken and leaves the newer text in place.
              rt.KeepInHistory(seq, msg);
            }
          } else {
            heard.Code = 2;
            if (at != kept.end()) kept.erase(at);
          }
        }
        auto ch = rt.channels.find(msg.ChannelId);
        if (ch == rt.channels.end()) return;
        for (const auto& m : ch->second.members) rt.Push(out, m.presence.SessionId, heard);
      });
    } else if (subject == kPeerNotification) {
      const std::string userId = in.Str("user_id");
      const IApiNotification n =
          detail::Store::ReadNotificationBody(in.Str("notification"), "the message.notification");
      Act(rt, [&](Outbox& out) {
        if (seq != 0) {
          auto& kept = rt.notifications[userId];
          const auto at = std::upper_bound(kept.begin(), kept.end(), seq,
                                           [](std::uint64_t s, const auto& entry) { return s < entry.first; });
          // A number already listed is not added a second time.
          if (at == kept.begin() || std::prev(at)->first != seq) kept.emplace(at, seq, n);
          // Keeps this process's own count above the numbers given elsewhere, so a number it makes
          // itself sorts after them.
          rt.SeeSeq(seq);
        }
        auto u = rt.userConns.find(userId);
        if (u == rt.userConns.end()) return;
        for (const auto& sid : u->second) rt.Push(out, sid, n);
      });
    } else {
      throw StateFileError("its subject is not one of the world's");
    }
  } catch (const std::runtime_error& e) {
    engine::Debug::LogWarning("LocalServer: a message from another process on " + subject +
                              " was dropped: " + e.what());
  }
}

void LocalServer::TakeHistory(std::optional<detail::KeptHistory> kept) {
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  // Set even when no history is handed over, since numbering by the store does not depend on one.
  rt.sharedOrder = [this] { return NextInSequence("kept_order"); };
  if (!kept) return;
  detail::KeptHistory& history = *kept;
  // What was in memory is replaced and not added to. The entries are appended as they come, so
  // they have to arrive in ascending order of their numbers: paging relies on it.
  rt.history.clear();
  rt.notifications.clear();
  for (auto& kept : history.messages) {
    rt.SeeSeq(kept.seq);
    // Copied before the message is moved into its list.
    const std::string channelId = kept.message.ChannelId;
    rt.history[channelId].push_back({kept.seq, std::move(kept.message)});
  }
  for (auto& kept : history.notifications) {
    rt.SeeSeq(kept.seq);
    rt.notifications[kept.userId].emplace_back(kept.seq, std::move(kept.notification));
  }
}

// ============================================================================ match listing

IApiMatchList LocalServer::ListMatches(const Session& session, std::optional<std::int32_t> min,
                                       std::optional<std::int32_t> max, int limit,
                                       std::optional<bool> authoritative,
                                       const std::optional<std::string>& label) {
  {
    std::lock_guard lock(mutex_);
    (void)CallerOf(*core_, session);
  }
  const int n = detail::PageLimit(limit, 100);
  Realtime& rt = Rt();
  std::lock_guard lock(rt.m);
  IApiMatchList list;
  for (const auto& [id, m] : rt.matches) {
    const auto size = static_cast<std::int32_t>(m.presences.size());
    if (min && size < *min) continue;
    if (max && size > *max) continue;
    if (authoritative && m.authoritative != *authoritative) continue;
    if (label && m.label != *label) continue;
    if (static_cast<int>(list.Matches.size()) == n) break;
    list.Matches.push_back(IApiMatch{id, m.authoritative, m.label, size, m.handlerName});
  }
  // Then those the other processes list.
  for (const auto& [other, listed] : rt.remoteListings) {
    for (const ListedMatch& entry : listed) {
      const IApiMatch& m = entry.match;
      if (min && m.Size < *min) continue;
      if (max && m.Size > *max) continue;
      // The lists of the other processes hold authoritative matches only, so asking for relayed
      // ones skips them all.
      if (authoritative && !*authoritative) continue;
      if (label && m.Label != *label) continue;
      if (static_cast<int>(list.Matches.size()) == n) return list;
      list.Matches.push_back(m);
    }
  }
  return list;
}

void LocalServer::ListAcrossProcesses(const std::string& handlerName) {
  Realtime& rt = Rt();
  Act(rt, [&](Outbox&) {
    // A handler that is already listed changes nothing and publishes nothing.
    if (!rt.listedHandlers.insert(handlerName).second) return;
    for (auto& [id, m] : rt.matches) {
      if (!m.authoritative || m.handlerName != handlerName) continue;
      // Set before ListingChanged, which looks at this very flag. Act then sends the list once for
      // all the matches found.
      m.listed = true;
      rt.ListingChanged(m);
    }
  });
}

// The matches of one handler on all processes, oldest first. Since each process sorts by the same
// values, all of them arrive at the same order once they have each other's lists.
std::vector<LocalServer::ListedMatch> LocalServer::ListedMatches(const std::string& handlerName) const {
  Realtime& rt = Rt();
  // Each with its process's node and its place in that process's making order. Matches stand at
  // their places in the store's shared sequence; on a store that keeps none, in the order of their
  // processes' clocks, those made in the same millisecond on two processes in the order of their
  // nodes, the same on each.
  struct Found {
    ListedMatch listed;
    std::string node;
    std::size_t place = 0;
  };
  std::vector<Found> found;
  {
    std::lock_guard lock(rt.m);
    for (const MatchRec* m : rt.ListedHere(&handlerName)) {
      ListedMatch listed{
          IApiMatch{m->id, true, m->label, static_cast<std::int32_t>(m->presences.size()), m->handlerName}, m->madeMs,
          m->madePlace};
      found.push_back({std::move(listed), rt.node, found.size()});
    }
    for (const auto& [other, listed] : rt.remoteListings) {
      for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i].match.HandlerName == handlerName) found.push_back({listed[i], other, i});
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // The shared place decides first: a match at place 5 comes before one at 7, whatever the
    // clocks say. When all places are 0, the times decide, then the node names, then the order
    // within one process.
    return std::tie(a.listed.madePlace, a.listed.madeMs, a.node, a.place) <
           std::tie(b.listed.madePlace, b.listed.madeMs, b.node, b.place);
  });
  std::vector<ListedMatch> oldestFirst;
  oldestFirst.reserve(found.size());
  for (Found& f : found) oldestFirst.push_back(std::move(f.listed));
  return oldestFirst;
}

// ============================================================================ faults

void LocalServer::DropConnections(const std::string& userId) {
  Realtime& rt = Rt();
  Act(rt, [&](Outbox& out) {
    auto u = rt.userConns.find(userId);
    if (u == rt.userConns.end()) return;
    // A copy, since each Disconnect erases from the set in userConns.
    std::set<std::string> sids = u->second;
    for (const auto& sid : sids) {
      // Taken before Disconnect erases the connection, so the closing event can still be
      // delivered.
      std::shared_ptr<RealtimeSink> sink = rt.conns.at(sid).sink;
      rt.Disconnect(sid, out);
      out.push_back({sink, SocketClosedByServer{"connection dropped by the server"}});
    }
  });
}

void LocalServer::RefuseConnects(int times) {
  std::lock_guard lock(Rt().m);
  // A negative count is taken as 0. SocketConnect counts down by one at each refused connect until
  // none is left.
  Rt().faults.refuseConnects = std::max(times, 0);
}

void LocalServer::FailLeaves(int times) {
  std::lock_guard lock(Rt().m);
  Rt().faults.failLeaves = std::max(times, 0);
}

void LocalServer::SetConnectHangs(bool hangs) {
  std::lock_guard lock(Rt().m);
  Rt().faults.hangConnects = hangs;
}

void LocalServer::HoldDelivery(bool hold) {
  Realtime& rt = Rt();
  Outbox out;
  {
    std::lock_guard lock(rt.m);
    rt.hold = hold;
    if (!hold) out = std::move(rt.held);
    rt.held.clear();
    if (hold) return;
  }
  // The pushes were moved out under the lock and are delivered without it, as everywhere else.
  Realtime::Deliver(out);
}

void LocalServer::DuplicateMessages(int count) {
  std::lock_guard lock(Rt().m);
  Rt().faults.duplicateMessages = std::max(count, 0);
}

void LocalServer::ReorderMessages(int count) {
  Realtime& rt = Rt();
  Act(rt, [&](Outbox& out) {
    rt.faults.reorderMessages = std::max(count, 0);
    if (count <= 0) {
      // With a count of 0 the message that was kept back goes out now. Otherwise it would wait for
      // the next match message, which may never come.
      for (auto& o : rt.stashed) out.push_back(std::move(o));
      rt.stashed.clear();
    }
  });
}

void LocalServer::RaiseSocketError(const std::string& userId, const Exception& error) {
  Realtime& rt = Rt();
  // Cloned because the event can outlast the caller's error: while delivery is on hold it waits in
  // the outbox after this method has returned.
  auto copy = error.Clone();
  Act(rt, [&](Outbox& out) {
    auto u = rt.userConns.find(userId);
    if (u == rt.userConns.end()) return;
    for (const auto& sid : u->second) rt.Push(out, sid, SocketErrorEvent{copy});
  });
}

// A copy whose counts show what is still left to happen, as each fault counts down when it
// strikes.
SocketFaults LocalServer::CurrentSocketFaults() const {
  std::lock_guard lock(Rt().m);
  return Rt().faults;
}

}  // namespace lv::services::gameserver
