#pragma once
// The voice-chat service: one login per player account and channels in which the logged-in
// players talk. The client is configured with the service's address, domain, issuer and the
// application's token-signing key, signs its login and connect tokens with that key on the
// device, and reports what happens (login state and connection recovery, a channel's audio and
// text states, its participants with their speech and audio energy, its text messages) through
// events raised on the main thread. The key is a secret: nothing here logs or records it.
//
// Operations that wait for the service begin with a completion callback (BeginLogin,
// BeginConnect); the callback ends them (EndLogin, EndConnect), which throws VoiceError when the
// service refused or failed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "engine/tasks.hpp"
#include "services/voice/voice_settings.hpp"

namespace lv::services::voice {

class VoiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class LoginState { LoggedOut = 0, LoggedIn = 1, LoggingIn = 2, LoggingOut = 3 };
enum class RecoveryState { Connected = 0, Disconnected = 1, AttemptingToRecover = 2, Recovered = 3, FailedToRecover = 4 };
enum class ConnectionState { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };
enum class ChannelType { NonPositional = 0, Positional = 1 };
enum class SubscriptionMode { Accept = 0, Block = 1 };
enum class TransmissionMode { None = 0, Single = 1, All = 2 };

enum class LoginProperty { State, RecoveryState, Other };
enum class ChannelProperty { AudioState, TextState, Other };
enum class ParticipantProperty { SpeechDetected, AudioEnergy, Other };

// A player's identity at the service.
struct AccountId {
  std::string issuer;
  std::string name;  // the player id
  std::string domain;
  std::string displayName;
  std::string environmentId;

  // Unique at the service: "<issuer>.<name>.<environment>@<domain>".
  std::string UniqueName() const;
};

// 3D properties of a positional channel.
struct Channel3DProperties {
  std::int32_t audibleDistance = 32;
  std::int32_t conversationalDistance = 1;
  double audioFadeIntensityByDistance = 1.0;
};

struct ChannelId {
  std::string issuer;
  std::string name;
  std::string domain;
  ChannelType type = ChannelType::NonPositional;
  std::optional<Channel3DProperties> properties;
  std::string environmentId;
};

// The result a completion callback gets; End* throws its error.
struct AsyncResult {
  std::optional<std::string> error;
};
using AsyncCallback = std::function<void(const AsyncResult&)>;

class IParticipant {
 public:
  virtual ~IParticipant() = default;
  virtual const AccountId& Account() const = 0;
  virtual std::string Key() const = 0;         // the account's unique name
  virtual std::string ChannelKey() const = 0;  // the name of the participant's channel
  virtual bool IsSelf() const = 0;
  virtual bool SpeechDetected() const = 0;
  virtual double AudioEnergy() const = 0;
};

struct TextMessage {
  AccountId sender;
  std::string channelName;
  std::string message;
  std::string applicationStanzaNamespace;
  std::string applicationStanzaBody;
};

// One channel of a login.
class IChannelSession {
 public:
  virtual ~IChannelSession() = default;
  virtual const ChannelId& Channel() const = 0;
  virtual std::string Key() const = 0;  // the channel's name
  virtual ConnectionState AudioState() const = 0;
  virtual ConnectionState TextState() const = 0;
  virtual bool IsTransmitting() const = 0;
  // The participants by key; the pointers stay valid while the participant is in the channel.
  virtual std::vector<const IParticipant*> Participants() const = 0;
  virtual const IParticipant* Participant(const std::string& key) const = 0;
  virtual const std::vector<TextMessage>& MessageLog() const = 0;

  // A token for connecting this login to this channel, signed with the configured key.
  virtual std::string GetConnectToken(std::optional<std::int64_t> expiresInSeconds = std::nullopt) = 0;
  virtual void BeginConnect(bool connectAudio, bool connectText, bool switchTransmission, std::string token,
                            AsyncCallback callback) = 0;
  virtual void EndConnect(const AsyncResult& result) = 0;
  virtual void Disconnect() = 0;
  // Sends to the channel's text; throws VoiceError when its text is not connected.
  virtual void SendText(std::string message, std::string applicationStanzaNamespace,
                        std::string applicationStanzaBody) = 0;

  lv::Event<ChannelProperty> PropertyChanged;
  lv::Event<std::string> ParticipantAdded;           // participant key
  lv::Event<std::string> BeforeParticipantRemoved;   // participant key, still readable
  lv::Event<std::string, ParticipantProperty> ParticipantValueUpdated;
  lv::Event<const TextMessage&> MessageAdded;
};

// The login of one account.
class ILoginSession {
 public:
  virtual ~ILoginSession() = default;
  virtual const AccountId& Account() const = 0;
  virtual LoginState State() const = 0;
  virtual RecoveryState Recovery() const = 0;
  virtual std::vector<std::shared_ptr<IChannelSession>> ChannelSessions() const = 0;
  // The channel's session of this login, made on first use.
  virtual std::shared_ptr<IChannelSession> GetChannelSession(const ChannelId& channel) = 0;
  virtual void DeleteChannelSession(const std::string& channelName) = 0;
  // Transmits to that one channel only.
  virtual void SetTransmissionMode(TransmissionMode mode, const std::string& channelName) = 0;

  // A token for logging this account in, signed with the configured key.
  virtual std::string GetLoginToken(std::optional<std::int64_t> expiresInSeconds = std::nullopt) = 0;
  virtual void BeginLogin(std::string token, SubscriptionMode mode, AsyncCallback callback) = 0;
  virtual void EndLogin(const AsyncResult& result) = 0;
  virtual void Logout() = 0;

  lv::Event<LoginProperty> PropertyChanged;
};

// A device set (every microphone, or every speaker) of the client.
class IAudioDevices {
 public:
  virtual ~IAudioDevices() = default;
  virtual bool Muted() const = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual std::int32_t VolumeAdjustment() const = 0;
  virtual void SetVolumeAdjustment(std::int32_t value) = 0;
};

class VoiceService {
 public:
  virtual ~VoiceService() = default;

  // Configures the online-services layer and waits for its start; its failure throws VoiceError.
  virtual lv::engine::Task<void> InitializeServicesAsync(VoiceOptions options) = 0;
  // Starts the voice service (after the online services); throws VoiceError when it cannot.
  virtual void InitializeVoice() = 0;
  virtual bool IsInitialized() const = 0;

  virtual std::string PlayerId() const = 0;  // empty while the player is not known to the service
  virtual std::string Issuer() const = 0;
  virtual std::string Domain() const = 0;
  virtual std::string EnvironmentId() const = 0;

  virtual std::shared_ptr<ILoginSession> GetLoginSession(const AccountId& account) = 0;
  virtual IAudioDevices& AudioInputDevices() = 0;
  virtual IAudioDevices& AudioOutputDevices() = 0;

  // Ends every login and channel and leaves the service uninitialised.
  virtual void Cleanup() = 0;
  virtual void Uninitialize() = 0;
};

}  // namespace lv::services::voice
