#pragma once
// LocalVoiceServer: the voice service of this machine, an in-process server that several clients
// (LocalVoiceClient, one per player) connect to. It holds the channels by name with their
// participants by account, answers a login or a connect in the next tick of the frame loop, and
// refuses a token that is not signed with its key (a server without a key refuses every token).
// It records what it was asked (never the key) for tests and the world's readouts.
//
// Test drivers: a participant speaks or stops and its audio energy changes; the server drops a
// channel (its audio and text disconnect for everyone in it); it logs a client out (a lost
// connection, through logging out to logged out) or changes its recovery state; it holds logins
// (they never answer); it fails the end of the next login or connect; it cannot be reached.
//
// Main thread only: the answers and every event are raised on the frame loop's thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/voice/voice_channels.hpp"
#include "services/voice/voice_service.hpp"

namespace lv::services::voice {

class LocalLoginSession;
class LocalChannelSession;
class LocalVoiceServer {
 public:
  static constexpr const char* kEnvironmentId = "local";

  // The address, domain and issuer the server answers as, and its key.
  explicit LocalVoiceServer(VoiceOptions settings);
  ~LocalVoiceServer();
  LocalVoiceServer(const LocalVoiceServer&) = delete;
  LocalVoiceServer& operator=(const LocalVoiceServer&) = delete;

  const std::string& Address() const { return settings_.server; }
  const std::string& Domain() const { return settings_.domain; }
  const std::string& Issuer() const { return settings_.issuer; }

  // ---- drivers
  void SetSpeaking(const std::string& participantKey, const std::string& channel, bool speaking);
  void SetAudioEnergy(const std::string& participantKey, const std::string& channel, double energy);
  void DropChannel(const std::string& channel);
  void LogOutClient(const std::string& accountKey);
  void SetRecoveryState(const std::string& accountKey, RecoveryState state);
  void HoldLogins(bool hold) { holdLogins_ = hold; }
  void FailNextEndLogin() { failEndLogin_ = true; }
  void FailNextEndConnect() { failEndConnect_ = true; }
  void SetReachable(bool reachable) { reachable_ = reachable; }

  // ---- what it was asked and what it holds
  const std::vector<std::string>& Requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  // The keys of the participants connected to the channel, in joining order.
  std::vector<std::string> ParticipantsOf(const std::string& channel) const;
  bool IsLoggedIn(const std::string& accountKey) const;
  bool Reachable() const { return reachable_; }

  // A check of a login's token made elsewhere (the voice log-in of a world reached over the
  // network): nothing when it accepts the token for the account, else why not. It runs on a worker
  // thread and may block; set, it takes the place of this server's own check of logins.
  using LoginCheck = std::function<std::optional<std::string>(const std::string& accountKey, const std::string& token)>;
  void SetLoginCheck(LoginCheck check) { loginCheck_ = std::move(check); }
  const LoginCheck& RemoteLoginCheck() const { return loginCheck_; }

  // The channels of a world reached over the network: a connect joins there too (its refusal
  // fails the connect), a disconnect leaves there, and the members of other devices that the
  // world reports come and go in this server's sessions of the channel.
  void SetChannelRelay(std::shared_ptr<VoiceChannelRelay> relay);
  const std::shared_ptr<VoiceChannelRelay>& ChannelRelay() const { return relay_; }
  // A member of another device came into or went from a channel (main thread).
  void RemoteMember(const VoiceMemberEvent& event);
  // While a join of the channel is on its way to the world, the world's reports of the channel are
  // kept as well, to be taken with the join's answer: a member who came after the world let this
  // device in may be reported before the answer arrives (main thread).
  void HoldReports(const std::string& channel);
  std::vector<VoiceMemberEvent> TakeHeldReports(const std::string& channel);
  // The realtime socket to the world came back: the world let the former connection's members go,
  // so every connected session joins its channel there again (main thread).
  void RejoinElsewhere();
  // Set for as long as this server lives.
  std::weak_ptr<LocalVoiceServer*> Alive() const { return self_; }

  // ---- the clients' side
  void Record(std::string request) { requests_.push_back(std::move(request)); }
  // The token's verdict: nothing when it is valid for the account (and the channel), else why not.
  std::optional<std::string> CheckToken(const std::string& token, const std::string& kind,
                                        const std::string& accountKey, const std::string& channel) const;
  bool TakeEndLoginFailure() { return std::exchange(failEndLogin_, false); }
  bool TakeEndConnectFailure() { return std::exchange(failEndConnect_, false); }
  bool LoginsHeld() const { return holdLogins_; }
  void AddLogin(const std::shared_ptr<LocalLoginSession>& login);
  void RemoveLogin(const std::string& accountKey);
  // Adds the session to its channel: every member hears of the newcomer and the newcomer of them.
  void Join(const std::shared_ptr<LocalChannelSession>& session);
  // Takes the session out of its channel: every other member hears it go.
  void Leave(const LocalChannelSession& session);
  void Deliver(const TextMessage& message);

 private:
  std::vector<std::shared_ptr<LocalChannelSession>> MembersOf(const std::string& channel) const;

  VoiceOptions settings_;
  bool reachable_ = true;
  bool holdLogins_ = false;
  bool failEndLogin_ = false;
  bool failEndConnect_ = false;
  LoginCheck loginCheck_;
  std::shared_ptr<VoiceChannelRelay> relay_;
  // What the relay's listener reaches, for as long as this server lives.
  std::shared_ptr<LocalVoiceServer*> self_ = std::make_shared<LocalVoiceServer*>(this);
  std::vector<std::string> requests_;
  // Per channel: the joins on their way to the world and the reports kept meanwhile.
  struct HeldReports {
    int joins = 0;
    std::vector<VoiceMemberEvent> reports;
  };
  std::map<std::string, HeldReports> held_;
  std::map<std::string, std::vector<std::weak_ptr<LocalChannelSession>>> channels_;
  std::map<std::string, std::weak_ptr<LocalLoginSession>> logins_;
};

// Signs a login ("login") or connect ("join") token as a client configured with `key` does.
std::string SignToken(const std::string& kind, const std::string& accountKey, const std::string& channel,
                      std::int64_t expiresAt, const std::string& key);

// One player's voice client over a LocalVoiceServer (which must outlive it; null: no server can
// be reached).
class LocalVoiceClient final : public VoiceService {
 public:
  explicit LocalVoiceClient(LocalVoiceServer* server);
  ~LocalVoiceClient() override;

  lv::engine::Task<void> InitializeServicesAsync(VoiceOptions options) override;
  void InitializeVoice() override;
  bool IsInitialized() const override { return initialized_; }

  std::string PlayerId() const override { return playerId_; }
  std::string Issuer() const override { return options_.issuer; }
  std::string Domain() const override { return options_.domain; }
  std::string EnvironmentId() const override { return LocalVoiceServer::kEnvironmentId; }

  std::shared_ptr<ILoginSession> GetLoginSession(const AccountId& account) override;
  IAudioDevices& AudioInputDevices() override;
  IAudioDevices& AudioOutputDevices() override;

  void Cleanup() override;
  void Uninitialize() override;

  // The player id the service knows the player by (empty: unknown).
  void SetPlayerId(std::string id) { playerId_ = std::move(id); }
  LocalVoiceServer* Server() const { return server_; }

 private:
  class Devices;

  LocalVoiceServer* server_;
  VoiceOptions options_;
  bool servicesReady_ = false;
  bool initialized_ = false;
  std::string playerId_;
  std::map<std::string, std::shared_ptr<LocalLoginSession>> logins_;
  std::unique_ptr<Devices> input_;
  std::unique_ptr<Devices> output_;
};

}  // namespace lv::services::voice
