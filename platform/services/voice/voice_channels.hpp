#pragma once
// VoiceChannelHub: the world's voice channels for devices that reach it over the network. Every
// realtime connection of a device (its session id and its user) joins channels as the voice
// account its connect token is signed for, and leaves them; the other connections with a member
// in the channel hear each join and leave. The first connection that joins as an account holds
// it: another user cannot join or leave as that account. A connection that ends leaves every
// channel it was in. Safe from any thread; pushes are made outside the hub's lock.
//
// Linked to the other processes of one world (SetPeers), a channel is one channel across them: each
// process publishes its connections' joins and leaves on kPeerVoice ({node, joins, leaves}) and, at
// each renewal of its lease (KeepPeers), its whole part ({node, members, holds}), which replaces
// what that process showed before. The members of every process are the channel's members, the
// accounts every process holds are held here too, and a process whose lease lapsed leaves its
// members' channels, as their connections' ends would.
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "services/voice/voice_service.hpp"

namespace lv::services::voice {

class LocalVoiceServer;

// A member came into a channel (joined) or went (not joined).
struct VoiceMemberEvent {
  std::string channel;
  AccountId account;
  bool joined = false;
};

// The world's side of a device's voice channels, as the device's voice server mirrors them.
class VoiceChannelRelay {
 public:
  virtual ~VoiceChannelRelay() = default;
  // Joins on the world; the members already there. Throws VoiceError naming the world's refusal
  // (or that it cannot be reached). Blocks on the calling thread.
  virtual std::vector<AccountId> Join(const AccountId& account, const std::string& channel, const std::string& token) = 0;
  // Leaves on the world; throws VoiceError as Join does. Blocks.
  virtual void Leave(const std::string& accountKey, const std::string& channel) = 0;
  // The world's member events go to the listener, from any thread (null: nowhere).
  virtual void SetListener(std::function<void(const VoiceMemberEvent&)> listener) = 0;
  // The listener hears, from any thread, that a new connection to the world opened; the world let
  // the channels of the one before go (null: nowhere).
  virtual void SetReconnectListener(std::function<void()> listener) { static_cast<void>(listener); }
};

class VoiceChannelHub {
 public:
  using Push = std::function<void(const VoiceMemberEvent&)>;
  // What is published to the other processes: the subject (kPeerVoice) and its body.
  using PeerPublish = std::function<void(const std::string& subject, const std::string& body)>;
  // Whether the process of the node still holds its lease; may throw when that cannot be read.
  using PeerAlive = std::function<bool(const std::string& node)>;
  static constexpr const char* kPeerVoice = "lumaville.world.voice";

  // Checks the connect tokens with the server's key; the server must outlive the hub.
  explicit VoiceChannelHub(const LocalVoiceServer& server);

  void Open(const std::string& sessionId, const std::string& userId, Push push);
  // Leaves every channel of the connection; the others hear it.
  void Close(const std::string& sessionId);

  // Joins the channel as the account; the members already there. Throws VoiceError naming why
  // not: an unknown connection, a token not signed for the account and the channel, an account
  // another user holds.
  std::vector<AccountId> Join(const std::string& sessionId, const AccountId& account, const std::string& channel,
                              const std::string& token);
  // Leaves the channel as the account (nothing when it is not in it). Throws VoiceError for an
  // unknown connection or an account another user holds.
  void Leave(const std::string& sessionId, const std::string& accountKey, const std::string& channel);

  // The unique names of the channel's members, in joining order.
  std::vector<std::string> MembersOf(const std::string& channel) const;

  // ---- the other processes of one world
  // This process is the node `node` among the others: its joins and leaves are published from now
  // on, and `alive` tells which of the others still run. An empty node (or no publish) unlinks it:
  // the hub is the world's alone, as without peers.
  void SetPeers(const std::string& node, PeerPublish publish, PeerAlive alive);
  // What another process published on kPeerVoice: its members' joins and leaves, or its whole part,
  // told to the connections here with a member in their channels. A body that does not read, or
  // that names a connection that is not one of the sender's (one of this process, or a member here
  // of a third), is logged and dropped whole; a member or hold of an account another user holds
  // here is logged and left out.
  void FromPeer(const std::string& body);
  // Called at each renewal of the process's lease: publishes its whole part again (a process
  // started later has it within a renewal) and lets the members of a process whose lease lapsed
  // leave their channels.
  void KeepPeers();

 private:
  struct Member {
    std::string sessionId;
    AccountId account;
    std::string node;  // "" for a connection here, else the process whose connection it is
  };
  // Who holds an account, and the processes that hold it for that user ("" for this one).
  struct Hold {
    std::string userId;
    std::set<std::string> nodes;
  };
  // A member as another process tells it (the user too for a join).
  struct PeerMember {
    std::string sessionId;
    std::string userId;
    std::string channel;
    AccountId account;
  };
  struct Connection {
    std::string userId;
    Push push;
  };
  using Delivery = std::vector<std::pair<Push, VoiceMemberEvent>>;
  // The pushes that tell the others of the channel that the member came or went. Under the lock.
  Delivery Tell(const std::string& channel, const Member& member, bool joined) const;
  void CheckHolder(const std::string& sessionId, const std::string& accountKey) const;
  // The member of `from` comes into the channel (the newer member of its account there takes the
  // place of the other, unless `keepOthers`) or goes. Under the lock.
  void PeerJoined(const std::string& from, const PeerMember& member, bool keepOthers, Delivery& delivery);
  void PeerLeft(const std::string& from, const PeerMember& member, Delivery& delivery);
  // Takes the holds of `from` (the account key and its user); false for one another user holds here.
  bool TakePeerHold(const std::string& from, const std::string& key, const std::string& userId);
  // What `from` shows now is exactly these members and holds (nothing: its lease lapsed). Under the lock.
  void ReplacePeer(const std::string& from, const std::vector<PeerMember>& members,
                   const std::map<std::string, std::string>& holds, Delivery& delivery);
  // The body that tells the others of this process's joins and leaves. Under the lock.
  std::string MemberChange(const std::vector<PeerMember>& joins, const std::vector<PeerMember>& leaves) const;

  const LocalVoiceServer& server_;
  // Held from a change to its publication, so that the others hear this process's changes and
  // whole parts in the order they were made. Taken before m_.
  std::mutex publishing_;
  mutable std::mutex m_;
  std::map<std::string, Connection> connections_;
  std::map<std::string, std::vector<Member>> channels_;
  std::map<std::string, Hold> holders_;  // account key -> who holds it
  std::string node_;
  PeerPublish publish_;
  PeerAlive alive_;
  std::set<std::string> refused_;  // "<node> <account key>": a hold of another process already logged as refused
};

}  // namespace lv::services::voice
