/*
 * Turns the callback-based login and channel connections of the installed voice service into
 * awaitable tasks, and passes the service's notices on as events of its own. Initialize brings the
 * service up, Login opens a login session, and JoinChannel opens a channel session on it. Each of
 * the last two waits on a completion source that a service callback settles, while state changes
 * arrive separately through subscriptions. The login subscription keeps loginState_ current, which
 * JoinChannel checks; each channel's subscriptions are held in channelWatches_ under its id until
 * the channel ends, is joined again or the manager is destroyed.
 */
#include "social/chat/voice_chat_service_manager.hpp"

#include "core/slot_list.hpp"

#include <exception>
#include <stdexcept>

#include "base/exception_text.hpp"
#include "base/guid.hpp"
#include "base/format.hpp"
#include "engine/debug.hpp"

namespace Lumaville::VoiceChat {

namespace {

using lv::engine::CancellationToken;
using lv::engine::CancellationTokenSource;
using lv::engine::CompletionSource;
using lv::engine::Ref;
using lv::engine::Task;

constexpr const char* kMissingArgument = "Specify a non-null/non-empty argument.";

// Returns a reference so that the setter and the getter share one static pointer. The service is
// not owned here: whoever installs it must keep it alive until another one or null takes its
// place.
voice::VoiceService*& InstalledService() {
  static voice::VoiceService* service = nullptr;
  return service;
}

// Fails the login's source once the time-out has passed, unless the token stops it first.
Task<void> ExpireLogin(CompletionSource<void> source, std::int32_t timeoutSeconds, CancellationToken token) {
  // The value is widened before it is multiplied: 120 gives 120000 ms, and 3000000 seconds would
  // overflow 32 bits as milliseconds.
  co_await lv::engine::Delay(static_cast<std::int64_t>(timeoutSeconds) * 1000, false, token);
  const std::string message = "The voice login did not end within " + std::to_string(timeoutSeconds) + " seconds";
  (void)source.TrySetException(std::make_exception_ptr(VoiceLoginTimeout(message)));
}

}  // namespace

void VoiceServiceManager::SetService(voice::VoiceService* service) { InstalledService() = service; }
voice::VoiceService* VoiceServiceManager::Service() { return InstalledService(); }

void VoiceServiceManager::Log(const std::string& message) { lv::engine::Debug::Log(std::string(kLogTag) + message); }
void VoiceServiceManager::LogError(const std::string& message) {
  lv::engine::Debug::LogError(std::string(kLogTag) + message);
}

bool VoiceServiceManager::IsCredentialsValidate(const std::string& key, const std::string& issuer,
                                                const std::string& domain, const std::string& server) {
  // False only when all four are empty. With just a server given the inner test is false, so the
  // result is true and Initialize goes on.
  return !(key.empty() && issuer.empty() && domain.empty() && server.empty());
}

std::optional<std::vector<std::shared_ptr<voice::IChannelSession>>> VoiceServiceManager::ActiveChannels() const {
  // No login gives nullopt, while a login without channels gives an empty list.
  if (!loginSession_) return std::nullopt;
  return loginSession_->ChannelSessions();
}

std::shared_ptr<voice::IChannelSession> VoiceServiceManager::TransmittingSession() const {
  if (!loginSession_) return nullptr;
  // The first transmitting session in the service's order is taken; null means no login or nobody
  // to transmit to.
  for (const auto& session : loginSession_->ChannelSessions()) {
    if (session->IsTransmitting()) return session;
  }
  return nullptr;
}

void VoiceServiceManager::SetTransmittingSession(const std::shared_ptr<voice::IChannelSession>& session) {
  if (!session || !loginSession_) return;
  // Single mode sends the voice to this one channel, named by its key. A null session or a missing
  // login changes nothing.
  loginSession_->SetTransmissionMode(voice::TransmissionMode::Single, session->Key());
}

// Null when no service is installed, so callers test it first. The devices belong to the service
// and must not be kept longer than it.
voice::IAudioDevices* VoiceServiceManager::AudioInputDevices() const {
  voice::VoiceService* service = Service();
  return service != nullptr ? &service->AudioInputDevices() : nullptr;
}

voice::IAudioDevices* VoiceServiceManager::AudioOutputDevices() const {
  voice::VoiceService* service = Service();
  return service != nullptr ? &service->AudioOutputDevices() : nullptr;
}

Task<bool> VoiceServiceManager::Initialize(std::string server, std::string domain, std::string issuer, std::string key) {
  // Once it has succeeded, later calls return true at once and their arguments are ignored.
  if (isInitialized_) co_return true;
  if (!IsCredentialsValidate(key, issuer, domain, server)) {
    // None of the four settings is given: voice chat is off by the player's choice, not broken.
    lv::engine::Debug::LogWarning(std::string(kLogTag) +
                                  "Voice chat is off: no voice settings are given (LUMAVILLE_VOICE_SERVER, "
                                  "LUMAVILLE_VOICE_DOMAIN, LUMAVILLE_VOICE_ISSUER and LUMAVILLE_VOICE_KEY)");
    co_return false;
  }
  voice::VoiceOptions options;
  options.server = server;
  options.domain = domain;
  options.issuer = issuer;
  options.key = key;
  // Recorded before the connection is tried, so after a failure these hold the settings last
  // attempted, not ones known to work.
  currentServer_ = server;
  currentDomain_ = domain;
  currentIssuer_ = issuer;
  currentKey_ = key;
  // The key is the one setting not written to the log here.
  Log("Connecting to the voice service");
  Log("Server : " + server);
  Log("Domain : " + domain);
  Log("Issuer : " + issuer);
  voice::VoiceService* service = Service();
  if (service == nullptr) {
    LogError("Initialize error: no voice service is installed");
    co_return false;
  }
  std::exception_ptr error;
  try {
    // A failure is caught and becomes a logged false, so callers test the result and need no
    // handler of their own for it.
    co_await service->InitializeServicesAsync(options);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    LogError("Initialize error: " + lv::DescribeException(error, "unknown error"));
    co_return false;
  }
  // Runs only after the asynchronous service start has ended without an error.
  service->InitializeVoice();
  co_await lv::engine::NextFrame();
  // Set only on this path, so each failure above leaves the way open for another attempt.
  isInitialized_ = true;
  co_return true;
}

Task<void> VoiceServiceManager::Login(std::string displayName, std::int32_t timeoutSeconds) {
  voice::VoiceService* service = Service();
  if (service == nullptr) throw std::logic_error("No voice service is installed");
  std::string playerId = service->PlayerId();
  Log("Check exited player ID : " + playerId);
  // A service without a player id would give an account with an empty name; a fresh GUID fills the
  // gap and differs on each such login.
  if (playerId.empty()) playerId = lv::NewGuidText();
  Log("Vlidate check player ID : " + playerId);
  // The account is identified by the player id; the name passed in is only what is displayed. The
  // rest comes from the service, so it must be installed before Login.
  voice::AccountId account;
  account.issuer = service->Issuer();
  account.name = playerId;
  account.domain = service->Domain();
  account.displayName = displayName;
  account.environmentId = service->EnvironmentId();
  m_Account = std::move(account);
  co_await BeginLogin(timeoutSeconds);
}

Task<void> VoiceServiceManager::BeginLogin(std::int32_t timeoutSeconds) {
  voice::VoiceService* service = Service();
  if (service == nullptr) throw std::logic_error("No voice service is installed");
  CompletionSource<void> source;
  loginSession_ = service->GetLoginSession(m_Account);
  // Cuts off notices from the earlier login before the new session is watched; otherwise an old
  // session's change could still reach the handler.
  loginWatch_.Disconnect();
  // The handlers hold a Ref and test it, as the manager may be destroyed while the service still
  // has work under way.
  Ref<VoiceServiceManager> self(this);
  loginWatch_ = loginSession_->PropertyChanged.Add([self](voice::LoginProperty property) {
    if (self) self->OnLoginSessionPropertyChanged(property);
  });
  std::string token = loginSession_->GetLoginToken();
  // Weak, because the callback is handed to the session itself and a strong pointer there could
  // keep the session alive in a cycle.
  std::weak_ptr<voice::ILoginSession> login = loginSession_;
  loginSession_->BeginLogin(std::move(token), voice::SubscriptionMode::Accept,
                            [self, login, source](const voice::AsyncResult& result) mutable {
                              Log("Login success");
                              try {
                                const std::shared_ptr<voice::ILoginSession> session = login.lock();
                                if (!session) throw voice::VoiceError("The login is gone");
                                // Collects the result inside the try, so that an error it throws
                                // settles the source and reaches whoever awaits the login.
                                session->EndLogin(result);
                                (void)source.TrySetResult();
                              } catch (const std::exception& e) {
                                LogError(e.what());
                                // A failed attempt is no longer watched; the next BeginLogin
                                // subscribes afresh.
                                if (self) self->loginWatch_.Disconnect();
                                (void)source.TrySetException(std::current_exception());
                              }
                            });
  // The timer and the login callback race to settle the same source. Both use the Try form, so the
  // one that comes second has no effect.
  CancellationTokenSource timer;
  ExpireLogin(source, timeoutSeconds, timer.Token()).Forget();
  std::exception_ptr error;
  try {
    co_await source.GetTask();
  } catch (...) {
    // Held back so that the timer is cancelled on success and failure alike before the error goes
    // on to the caller.
    error = std::current_exception();
  }
  timer.Cancel();
  if (error) std::rethrow_exception(error);
}

Task<std::string> VoiceServiceManager::JoinChannel(std::string channelId, voice::ChannelType channelType,
                                                   ChatCapability chatCapability, bool transmissionSwitch,
                                                   std::optional<voice::Channel3DProperties> properties) {
  // Tests the state last reported by the login session's notices, not the session itself, so a
  // join can be refused for a moment after the login task has ended.
  if (loginState_ != voice::LoginState::LoggedIn) {
    LogError("Cannot join a channel when not logged in.");
    throw std::logic_error("Cannot join a channel when not logged in");
  }
  std::string joined = co_await BeginConnectChannel(channelId, channelType, chatCapability, transmissionSwitch, properties);
  co_return joined;
}

Task<std::string> VoiceServiceManager::BeginConnectChannel(std::string channelId, voice::ChannelType channelType,
                                                           ChatCapability chatCapability, bool transmissionSwitch,
                                                           std::optional<voice::Channel3DProperties> properties) {
  voice::VoiceService* service = Service();
  // Checked here again because the session and the service are both used directly below.
  if (service == nullptr || !loginSession_) throw std::logic_error("Cannot join a channel when not logged in");
  CompletionSource<std::string> source;
  // The service supplies the issuer, domain and environment; the caller decides only the name,
  // type and 3D settings.
  voice::ChannelId channel;
  channel.issuer = service->Issuer();
  channel.name = channelId;
  channel.domain = service->Domain();
  channel.type = channelType;
  channel.properties = properties;
  channel.environmentId = service->EnvironmentId();
  const std::shared_ptr<voice::IChannelSession> session = loginSession_->GetChannelSession(channel);

  // Joining an id again must first drop its old subscriptions, or each notice would be handled
  // twice.
  Unsubscribe(channelId);
  Ref<VoiceServiceManager> self(this);
  std::weak_ptr<voice::IChannelSession> weak = session;
  // Creates the entry when it is new. The reference is used only up to the last push_back, before
  // anything suspends.
  std::vector<lv::Connection>& watches = channelWatches_[channelId];
  watches.push_back(session->PropertyChanged.Add([self, channelId](voice::ChannelProperty property) {
    if (self) self->OnChannelPropertyChanged(channelId, property);
  }));
  watches.push_back(session->ParticipantAdded.Add([self, channelId](const std::string& key) {
    if (self) self->OnParticipantAdded(channelId, key);
  }));
  // Uses the notice sent before removal, because the handler still has to look the participant up
  // in the session.
  watches.push_back(session->BeforeParticipantRemoved.Add([self, channelId](const std::string& key) {
    if (self) self->OnParticipantRemoved(channelId, key);
  }));
  watches.push_back(session->ParticipantValueUpdated.Add(
      [self, channelId](const std::string& key, voice::ParticipantProperty property) {
        if (self) self->OnParticipantValueUpdated(channelId, key, property);
      }));
  // Captures no channel id, so the event raised from it does not say which channel the text came
  // from.
  watches.push_back(session->MessageAdded.Add([self](const voice::TextMessage& message) {
    if (self) self->OnMessageLogRecieved(message);
  }));

  std::string token = session->GetConnectToken();
  // AudioOnly gives audio true and text false, TextOnly the reverse, and any other capability
  // connects both.
  const bool connectAudio = chatCapability != ChatCapability::TextOnly;
  const bool connectText = chatCapability != ChatCapability::AudioOnly;
  session->BeginConnect(connectAudio, connectText, transmissionSwitch, std::move(token),
                        [weak, source, channelId](const voice::AsyncResult& result) mutable {
                          try {
                            const std::shared_ptr<voice::IChannelSession> connection = weak.lock();
                            if (!connection) throw voice::VoiceError("The channel connection is gone");
                            connection->EndConnect(result);
                            Log("Joined the voice channel " + channelId);
                            (void)source.TrySetResult(channelId);
                          } catch (const std::exception& e) {
                            LogError("Could not connect to voice channel: " + std::string(e.what()));
                            (void)source.TrySetException(std::current_exception());
                          }
                        });
  std::string joined = co_await source.GetTask();
  co_return joined;
}

void VoiceServiceManager::Logout() {
  if (!loginSession_) return;
  // Asks the session itself, so a second call during a logout does nothing. The outcome arrives
  // later through OnLoginSessionPropertyChanged.
  const voice::LoginState state = loginSession_->State();
  if (state == voice::LoginState::LoggedOut || state == voice::LoginState::LoggingOut) return;
  loginSession_->Logout();
}

void VoiceServiceManager::DisconnectAllChannels() {
  // A copied list of shared pointers: disconnecting can lead to sessions being deleted from the
  // login, which must not disturb this loop. The subscriptions are dropped later, when each
  // channel reports itself disconnected.
  const std::optional<std::vector<std::shared_ptr<voice::IChannelSession>>> channels = ActiveChannels();
  if (!channels) return;
  for (const auto& channel : *channels) channel->Disconnect();
}

void VoiceServiceManager::SetActiveMicrophoneAudioInput(bool isActive) {
  // Active is the opposite of muted: true calls SetMuted(false). Without a service nothing is
  // muted, yet the line below is still logged.
  if (voice::IAudioDevices* devices = AudioInputDevices()) devices->SetMuted(!isActive);
  Log(std::string("Set active microphon audio input -> ") + (isActive ? "True" : "False"));
}

void VoiceServiceManager::SetActiveOtherUserAudioOutput(bool isActive) {
  // Mutes the output device as a whole, so it affects all the voices heard, not one player's.
  if (voice::IAudioDevices* devices = AudioOutputDevices()) devices->SetMuted(!isActive);
  Log(std::string("Set active other user audio in the channel -> ") + (isActive ? "True" : "False"));
}

void VoiceServiceManager::SendTextMessage(std::string messageToSend, std::string channel,
                                          std::string applicationStanzaNamespace, std::string applicationStanzaBody) {
  // Wrong arguments throw to the caller, whereas a failed send, including one to a channel not
  // joined, is only logged.
  if (channel.empty()) throw std::invalid_argument("Must provide a valid ChannelId");
  if (messageToSend.empty()) throw std::invalid_argument("Must provide a message to send");
  try {
    const std::shared_ptr<voice::IChannelSession> session = SessionOf(channel);
    if (!session) throw voice::VoiceError("The channel " + channel + " is not joined");
    session->SendText(std::move(messageToSend), std::move(applicationStanzaNamespace), std::move(applicationStanzaBody));
  } catch (const std::exception& e) {
    Log(std::string("SendTextMessage failed with exception ") + e.what());
  }
}

std::shared_ptr<voice::IChannelSession> VoiceServiceManager::SessionOf(const std::string& channel) const {
  if (!loginSession_) return nullptr;
  for (const auto& session : loginSession_->ChannelSessions()) {
    // The notice handlers look sessions up by the id they were subscribed with, so they rely on
    // Key() being equal to the id given to JoinChannel.
    if (session->Key() == channel) return session;
  }
  return nullptr;
}

const voice::IParticipant* VoiceServiceManager::ParticipantOf(const std::string& channel, const std::string& key) const {
  const std::shared_ptr<voice::IChannelSession> session = SessionOf(channel);
  // A missing channel and a missing participant both end in a logged error and null, on which the
  // handlers simply return. The pointer belongs to the session, so it must not be stored.
  const voice::IParticipant* participant = session ? session->Participant(key) : nullptr;
  if (participant == nullptr) LogError(kMissingArgument);
  return participant;
}

void VoiceServiceManager::Unsubscribe(const std::string& channel) {
  const auto it = channelWatches_.find(channel);
  // An unknown id is normal here: BeginConnectChannel calls this on a first join too.
  if (it == channelWatches_.end()) return;
  for (lv::Connection& watch : it->second) watch.Disconnect();
  channelWatches_.erase(it);
}

void VoiceServiceManager::DeleteConnection(const std::string& channel) {
  // The session is deleted before the event, so a listener that joins the channel again does not
  // meet the old one. The event is raised even without a login; VoiceChatManager uses it to forget
  // its current channel.
  if (loginSession_) loginSession_->DeleteChannelSession(channel);
  OnChannelConnectionDeleted.Invoke(channel);
}

void VoiceServiceManager::OnLoginSessionPropertyChanged(voice::LoginProperty property) {
  if (!loginSession_) {
    LogError(kMissingArgument);
    return;
  }
  // Recovery is passed on by its own event and leaves loginState_ untouched.
  if (property == voice::LoginProperty::RecoveryState) {
    OnRecoveryStateChangedEvent.Invoke(loginSession_->Recovery());
    return;
  }
  if (property != voice::LoginProperty::State) return;
  // Stored before the events below, so a listener that calls JoinChannel from the logged-in event
  // passes the state check.
  loginState_ = loginSession_->State();
  Log("Detecting login session change");
  switch (loginState_) {
    case voice::LoginState::LoggedOut:
      Log("Logged out");
      OnUserLoggedOutEvent.Invoke();
      // This session has nothing more to report; the next login makes a new subscription.
      loginWatch_.Disconnect();
      break;
    case voice::LoginState::LoggedIn:
      Log("Connected to voice server and logged in.");
      OnUserLoggedInEvent.Invoke();
      break;
    case voice::LoginState::LoggingIn: Log("Logging in"); break;
    case voice::LoginState::LoggingOut: Log("Logging out"); break;
  }
}

void VoiceServiceManager::OnChannelPropertyChanged(const std::string& channel, voice::ChannelProperty property) {
  const std::shared_ptr<voice::IChannelSession> session = SessionOf(channel);
  if (!session) {
    LogError(kMissingArgument);
    return;
  }
  // With the audio gone no further speech notice can be counted on, so each participant is
  // reported as silent and a listener showing who speaks can clear its marks.
  if (property == voice::ChannelProperty::AudioState && session->AudioState() == voice::ConnectionState::Disconnected) {
    Log("Audio disconnected from: " + channel);
    for (const voice::IParticipant* participant : session->Participants()) {
      OnSpeechDetectedEvent.Invoke(participant->Account().UniqueName(), channel, false);
    }
  }
  // Either medium may be the last to go, so a change of either tests both. If audio drops while
  // text stays connected, only the block above runs; when text follows, this one ends the channel.
  if ((property == voice::ChannelProperty::AudioState || property == voice::ChannelProperty::TextState) &&
      session->AudioState() == voice::ConnectionState::Disconnected &&
      session->TextState() == voice::ConnectionState::Disconnected) {
    Log("Unsubscribing from: " + channel);
    // The handlers come off first, so that deleting the session cannot call back into them.
    Unsubscribe(channel);
    DeleteConnection(channel);
  }
}

void VoiceServiceManager::OnParticipantAdded(const std::string& channel, const std::string& key) {
  const voice::IParticipant* participant = ParticipantOf(channel, key);
  if (participant == nullptr) return;
  OnParticipantAddedEvent.Invoke(participant->Account().UniqueName(), channel, *participant);
}

void VoiceServiceManager::OnParticipantRemoved(const std::string& channel, const std::string& key) {
  const voice::IParticipant* participant = ParticipantOf(channel, key);
  if (participant == nullptr) return;
  // The local player leaving ends the channel here as well, without waiting for its media to
  // report themselves disconnected.
  if (participant->IsSelf()) {
    Log("Unsubscribing from: " + channel);
    Unsubscribe(channel);
    DeleteConnection(channel);
  }
  OnParticipantRemovedEvent.Invoke(participant->Account().UniqueName(), channel, *participant);
}

void VoiceServiceManager::OnParticipantValueUpdated(const std::string& channel, const std::string& key,
                                                    voice::ParticipantProperty property) {
  const voice::IParticipant* participant = ParticipantOf(channel, key);
  if (participant == nullptr) return;
  // Both events name the speaker by the account's unique name; other participant properties raise
  // nothing.
  const std::string userName = participant->Account().UniqueName();
  if (property == voice::ParticipantProperty::SpeechDetected) {
    Log(lv::Format("OnSpeechDetectedEvent: {0} in {1}.", userName, channel));
    OnSpeechDetectedEvent.Invoke(userName, channel, participant->SpeechDetected());
  } else if (property == voice::ParticipantProperty::AudioEnergy) {
    OnAudioEnergyChangedEvent.Invoke(userName, channel, participant->AudioEnergy());
  }
}

void VoiceServiceManager::OnMessageLogRecieved(const voice::TextMessage& message) {
  Log(message.message);
  // Passes on the sender's display name, unlike the participant events, which carry the unique
  // name.
  OnTextMessageLogReceivedEvent.Invoke(message.sender.displayName, message.message);
}

void VoiceServiceManager::OnApplicationQuit() {
  voice::VoiceService* service = Service();
  if (service == nullptr) return;
  // Cleanup comes before Uninitialize, while the service is still up.
  service->Cleanup();
  Log("Uninitializing client.");
  service->Uninitialize();
}

void VoiceServiceManager::OnDestroy() {
  // Ends all the subscriptions so the service stops calling handlers of a destroyed manager; the
  // Ref tests in them cover a call already under way.
  loginWatch_.Disconnect();
  for (auto& [channel, watches] : channelWatches_) {
    for (lv::Connection& watch : watches) watch.Disconnect();
  }
  channelWatches_.clear();
}

void VoiceServiceManager::AddSlots(SlotList& list) {
  // The slot concerns the installed pointer only, not whether Initialize has succeeded.
  list.Add("`VoiceServiceManager` voice service", "social/chat",
           "`VoiceChat::VoiceServiceManager::SetService(env.voice);` (the world's `LocalVoiceClient`; null: voice chat "
           "logs and does not initialise)",
           [] { return Service() != nullptr; }, [] { SetService(nullptr); });
}

}  // namespace Lumaville::VoiceChat
