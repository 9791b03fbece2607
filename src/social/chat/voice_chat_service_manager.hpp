#pragma once
// VoiceServiceManager: the scene singleton over the voice-chat service. It keeps the service's
// account, login and channel connections, turns the service's completion callbacks into tasks,
// and raises its own events for the login status, the connection recovery, the participants and
// the channels' text messages. The service itself is a platform service the composition root
// installs (SetService); without one, initialising fails with a log line.
//
// Its log lines carry the tag "[VoiceService]" in green rich text; the token-signing key is never
// among them. Everything runs on the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "core/mono_singleton.hpp"
#include "engine/tasks.hpp"
#include "services/voice/voice_service.hpp"

namespace Lumaville {
class SlotList;
}

namespace Lumaville::VoiceChat {

namespace voice = lv::services::voice;

enum class ChatCapability { TextOnly = 0, AudioOnly = 1, TextAndAudio = 2 };

// The failure of a voice login that did not answer within its time-out.
class VoiceLoginTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VoiceServiceManager : public MonoSingleton<VoiceServiceManager> {
 public:
  using ParticipantValueChangedHandler = lv::Event<std::string, std::string, bool>;
  using ParticipantValueUpdatedHandler = lv::Event<std::string, std::string, double>;
  using ParticipantStatusChangedHandler = lv::Event<std::string, std::string, const voice::IParticipant&>;
  using ChannelTextMessageChangedHandler = lv::Event<std::string, std::string>;
  using LoginStatusChangedHandler = lv::Event<>;
  using RecoveryStateChangedHandler = lv::Event<voice::RecoveryState>;

  static constexpr const char* kLogTag = "<color=green>[VoiceService]</color> ";

  // The voice-chat service the client talks to (the composition root's; may be null).
  static void SetService(voice::VoiceService* service);
  static voice::VoiceService* Service();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  ParticipantValueChangedHandler OnSpeechDetectedEvent;         // user name, channel, speaking
  ParticipantValueUpdatedHandler OnAudioEnergyChangedEvent;     // user name, channel, energy
  ParticipantStatusChangedHandler OnParticipantAddedEvent;      // user name, channel, participant
  ParticipantStatusChangedHandler OnParticipantRemovedEvent;
  ChannelTextMessageChangedHandler OnTextMessageLogReceivedEvent;  // sender's display name, text
  LoginStatusChangedHandler OnUserLoggedInEvent;
  LoginStatusChangedHandler OnUserLoggedOutEvent;
  RecoveryStateChangedHandler OnRecoveryStateChangedEvent;
  // The service deleted a channel connection (dropped, or the local participant left it).
  lv::Event<std::string> OnChannelConnectionDeleted;

  const voice::AccountId& Account() const { return m_Account; }
  const std::string& CurrentServer() const { return currentServer_; }
  const std::string& CurrentDomain() const { return currentDomain_; }
  const std::string& CurrentIssuer() const { return currentIssuer_; }
  voice::LoginState LoginState() const { return loginState_; }
  const std::shared_ptr<voice::ILoginSession>& LoginSession() const { return loginSession_; }
  bool IsInitialized() const { return isInitialized_; }
  // The login's channel connections; nothing while there is no login object.
  std::optional<std::vector<std::shared_ptr<voice::IChannelSession>>> ActiveChannels() const;
  // The first connection that transmits; setting one makes its channel the only one the
  // microphone transmits to (null does nothing).
  std::shared_ptr<voice::IChannelSession> TransmittingSession() const;
  void SetTransmittingSession(const std::shared_ptr<voice::IChannelSession>& session);
  // The service's device sets; null without a service.
  voice::IAudioDevices* AudioInputDevices() const;
  voice::IAudioDevices* AudioOutputDevices() const;

  // Configures and initialises the service once: false (logged) when every setting is empty or the
  // online services fail; a failure of the voice service's own start throws.
  lv::engine::Task<bool> Initialize(std::string server, std::string domain, std::string issuer, std::string key);
  // Logs displayName in; fails with VoiceLoginTimeout when the login does not end within
  // timeoutSeconds of game time (the service's login keeps running).
  lv::engine::Task<void> Login(std::string displayName, std::int32_t timeoutSeconds);
  lv::engine::Task<void> BeginLogin(std::int32_t timeoutSeconds);
  // Joins the channel; gives its id.
  lv::engine::Task<std::string> JoinChannel(std::string channelId, voice::ChannelType channelType,
                                            ChatCapability chatCapability, bool transmissionSwitch,
                                            std::optional<voice::Channel3DProperties> properties);
  lv::engine::Task<std::string> BeginConnectChannel(std::string channelId, voice::ChannelType channelType,
                                                    ChatCapability chatCapability, bool transmissionSwitch,
                                                    std::optional<voice::Channel3DProperties> properties);
  void Logout();
  void DisconnectAllChannels();
  void SetActiveMicrophoneAudioInput(bool isActive);
  void SetActiveOtherUserAudioOutput(bool isActive);
  // Sends text to a joined channel: an empty channel or text throws std::invalid_argument; a failed
  // send is only logged.
  void SendTextMessage(std::string messageToSend, std::string channel, std::string applicationStanzaNamespace = {},
                       std::string applicationStanzaBody = {});
  // False only when all four are empty.
  static bool IsCredentialsValidate(const std::string& key, const std::string& issuer, const std::string& domain,
                                    const std::string& server);

  // ---- the service's reports
  void OnLoginSessionPropertyChanged(voice::LoginProperty property);
  void OnChannelPropertyChanged(const std::string& channel, voice::ChannelProperty property);
  void OnParticipantAdded(const std::string& channel, const std::string& key);
  void OnParticipantRemoved(const std::string& channel, const std::string& key);
  void OnParticipantValueUpdated(const std::string& channel, const std::string& key, voice::ParticipantProperty property);
  void OnMessageLogRecieved(const voice::TextMessage& message);

  static void Log(const std::string& message);
  static void LogError(const std::string& message);

 protected:
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<voice::IChannelSession> SessionOf(const std::string& channel) const;
  // The reported participant of the channel; null (logged) when the report names none.
  const voice::IParticipant* ParticipantOf(const std::string& channel, const std::string& key) const;
  void Unsubscribe(const std::string& channel);
  void DeleteConnection(const std::string& channel);

  voice::AccountId m_Account;
  std::string currentServer_;
  std::string currentDomain_;
  std::string currentIssuer_;
  std::string currentKey_;
  voice::LoginState loginState_ = voice::LoginState::LoggedOut;
  std::shared_ptr<voice::ILoginSession> loginSession_;
  bool isInitialized_ = false;
  lv::Connection loginWatch_;
  std::map<std::string, std::vector<lv::Connection>> channelWatches_;
};

}  // namespace Lumaville::VoiceChat
