#pragma once
// VoiceChannelHub: the world's voice channels for devices that reach it over the network. Every
// realtime connection of a device (its session id and its user) joins channels as the voice
// account its connect token is signed for, and leaves them; the other connections with a member
// in the channel hear each join and leave. The first connection that joins as an account holds
// it: another user cannot join or leave as that account. A connection that ends leaves every
// channel it was in. Safe from any thread; pushes are made outside the hub's lock.
#include <functional>
#include <map>
#include <mutex>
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

 private:
  struct Member {
    std::string sessionId;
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

  const LocalVoiceServer& server_;
  mutable std::mutex m_;
  std::map<std::string, Connection> connections_;
  std::map<std::string, std::vector<Member>> channels_;
  std::map<std::string, std::string> holders_;  // account key -> user id
};

}  // namespace lv::services::voice
