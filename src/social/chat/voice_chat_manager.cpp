/*
 * Keeps the game's view of voice chat, meaning the settings, the readiness flag and the one
 * current channel, and hands the real work to VoiceServiceManager. The normal order is
 * SetSettings, Initialize, then LoginAndJoin or its two steps; joining and leaving throw when a
 * step was left out, while the mute and volume calls do nothing. Login state is asked of the
 * service manager each time, but the current channel id is kept here and cleared on leaving or
 * when the manager reports the channel deleted.
 */
#include "social/chat/voice_chat_manager.hpp"

#include "core/slot_list.hpp"

#include <optional>

#include "engine/debug.hpp"
#include "social/chat/voice_chat_microphone.hpp"
#include "social/chat/voice_chat_service_manager.hpp"

namespace Lumaville::VoiceChat {

namespace {

using lv::engine::Task;

// The state behind the static methods, one copy for the whole program.
struct FacadeState {
  lv::services::voice::VoiceOptions settings;
  // Empty means no channel is current; set only after a join has succeeded.
  std::string currentChannelId;
  // Becomes true at the very end of Initialize, after its wait.
  bool initialized = false;
  // Subscription to the service manager's deleted-channel event, which runs ForgetDroppedChannel.
  lv::Connection dropWatch;
};

FacadeState& VoiceChatManagerState() {
  // Built on the first call, so it does not depend on the order in which other globals are
  // constructed.
  static FacadeState state;
  return state;
}

void CheckInitialized() {
  if (!VoiceChatManagerState().initialized) throw VoiceChatError(VoiceChatManager::kNotInitialized);
}

void CheckLoggedIn() {
  if (!VoiceChatManager::IsLoggedIn()) throw VoiceChatError(VoiceChatManager::kNotLoggedIn);
}

// A connection the service deleted is no longer the current channel.
void ForgetDroppedChannel(const std::string& channel) {
  FacadeState& state = VoiceChatManagerState();
  // A late notice about a channel already left, or about another one, must not clear the channel
  // joined since.
  if (state.currentChannelId.empty() || state.currentChannelId != channel) return;
  lv::engine::Debug::Log("The voice channel " + channel + " is closed; it is no longer current");
  state.currentChannelId.clear();
}

}  // namespace

void VoiceChatManager::SetSettings(lv::services::voice::VoiceOptions settings) { VoiceChatManagerState().settings = std::move(settings); }
const std::string& VoiceChatManager::Server() { return VoiceChatManagerState().settings.server; }
const std::string& VoiceChatManager::Domain() { return VoiceChatManagerState().settings.domain; }
const std::string& VoiceChatManager::Issuer() { return VoiceChatManagerState().settings.issuer; }
const std::string& VoiceChatManager::CurrentChannelID() { return VoiceChatManagerState().currentChannelId; }
bool VoiceChatManager::IsInitialized() { return VoiceChatManagerState().initialized; }

bool VoiceChatManager::IsLoggedIn() {
  // The instance may be absent, which counts as not logged in.
  const VoiceServiceManager* manager = VoiceServiceManager::GetExitInstance();
  return manager != nullptr && manager->LoginState() == lv::services::voice::LoginState::LoggedIn;
}

bool VoiceChatManager::IsMicrophoneActive() {
  lv::services::voice::VoiceService* service = VoiceServiceManager::Service();
  // With no service installed the answer is false, the same as for a muted microphone.
  return service != nullptr && !service->AudioInputDevices().Muted();
}

bool VoiceChatManager::IsSpeakerActive() {
  lv::services::voice::VoiceService* service = VoiceServiceManager::Service();
  return service != nullptr && !service->AudioOutputDevices().Muted();
}

std::int32_t VoiceChatManager::MicrophonVolume() {
  // The microphone test comes last because it writes a warning for each thing it finds lacking;
  // before login it is not reached. A returned 0 can also be a real adjustment of 0.
  if (!IsInitialized() || !IsLoggedIn() || !MicrophoneAccesser::IsMicrophoneAvaiableToUse()) return 0;
  lv::services::voice::VoiceService* service = VoiceServiceManager::Service();
  return service != nullptr ? service->AudioInputDevices().VolumeAdjustment() : 0;
}

void VoiceChatManager::SetMicrophonVolume(std::int32_t value) {
  if (!IsInitialized() || !IsLoggedIn() || !MicrophoneAccesser::IsMicrophoneAvaiableToUse()) return;
  if (lv::services::voice::VoiceService* service = VoiceServiceManager::Service()) {
    service->AudioInputDevices().SetVolumeAdjustment(value);
  }
}

Task<void> VoiceChatManager::Initialize() {
  if (VoiceChatManagerState().initialized) co_return;
  VoiceServiceManager* manager = VoiceServiceManager::Instance();
  // A copy, so the values stay the same across the awaits below even if SetSettings is called
  // meanwhile.
  const lv::services::voice::VoiceOptions settings = VoiceChatManagerState().settings;
  const bool ready = co_await manager->Initialize(settings.server, settings.domain, settings.issuer, settings.key);
  // Ends without an exception and leaves the flag false, so callers must look at IsInitialized,
  // and a later call tries again.
  if (!ready) co_return;
  // The old subscription goes before the new one is made, so a repeated run still leaves a single
  // handler.
  VoiceChatManagerState().dropWatch.Disconnect();
  VoiceChatManagerState().dropWatch = manager->OnChannelConnectionDeleted.Add(&ForgetDroppedChannel);
  // The flag is still false during this wait, so a login or join tried within these 3000 ms throws
  // kNotInitialized.
  co_await lv::engine::Delay(kInitializeWaitMs);
  VoiceChatManagerState().initialized = true;
}

Task<void> VoiceChatManager::LoginServer(std::string userName) {
  CheckInitialized();
  if (userName.empty()) throw std::invalid_argument("user name id is null or empty");
  lv::engine::Debug::Log("User <" + userName + "> Login ");
  co_await VoiceServiceManager::Instance()->Login(userName, kLoginTimeoutSeconds);
}

Task<void> VoiceChatManager::LoginAndJoin(std::string userName, std::string channelId) {
  // An existing login is kept whatever name it was made with; userName is not used on this path.
  if (IsLoggedIn()) {
    co_await JoinChannel(channelId);
    co_return;
  }
  co_await LoginServer(userName);
  // The login task and the LoggedIn state are completed by separate callbacks of the service, and
  // JoinChannel throws unless that state has arrived; the frame and the 500 ms give it time.
  co_await lv::engine::NextFrame();
  co_await lv::engine::Delay(kJoinAfterLoginWaitMs);
  co_await JoinChannel(channelId);
}

Task<void> VoiceChatManager::JoinChannel(std::string channelId) {
  CheckInitialized();
  CheckLoggedIn();
  if (channelId.empty()) throw std::invalid_argument("Channel id is null or empty");
  if (VoiceChatManagerState().currentChannelId == channelId) co_return;
  // Leaving clears the current id, so while the next join runs, and after it if it fails, no
  // channel is current and the same id can be tried again.
  if (!VoiceChatManagerState().currentChannelId.empty()) LeaveChanel();
  // The 3D settings stay empty, as the channel is non-positional.
  const std::optional<lv::services::voice::Channel3DProperties> noProperties;
  std::string joined = co_await VoiceServiceManager::Instance()->JoinChannel(
      channelId, lv::services::voice::ChannelType::NonPositional, ChatCapability::AudioOnly, true, noProperties);
  VoiceChatManagerState().currentChannelId = std::move(joined);
}

void VoiceChatManager::LeaveChanel() {
  CheckInitialized();
  CheckLoggedIn();
  if (VoiceChatManagerState().currentChannelId.empty()) return;
  // Disconnects each session of the login, not just the one whose id is kept here. The notices
  // that follow are harmless: ForgetDroppedChannel finds an empty or different id and returns.
  VoiceServiceManager::Instance()->DisconnectAllChannels();
  lv::engine::Debug::Log("Disconnect current voice channel");
  VoiceChatManagerState().currentChannelId.clear();
}

void VoiceChatManager::SetActiveMicrophoneAudioInput(bool isActive) {
  // Unlike joining, a mute call made too early is dropped without an error and is not remembered
  // for later.
  if (!IsInitialized() || !IsLoggedIn()) return;
  VoiceServiceManager::Instance()->SetActiveMicrophoneAudioInput(isActive);
}

void VoiceChatManager::SetActiveSpeakerAudioOutput(bool isActive) {
  if (!IsInitialized() || !IsLoggedIn()) return;
  VoiceServiceManager::Instance()->SetActiveOtherUserAudioOutput(isActive);
}

void VoiceChatManager::ResetForTests() {
  FacadeState& state = VoiceChatManagerState();
  // The subscription goes first, so no channel notice can reach the state while it is being reset.
  state.dropWatch.Disconnect();
  state.currentChannelId.clear();
  state.initialized = false;
  state.settings = {};
}

void VoiceChatManager::AddSlots(SlotList& list) {
  list.Add("`VoiceChatManager` settings", "social/chat",
           "`VoiceChat::VoiceChatManager::SetSettings(env.voiceSettings);` (the four voice settings)",
           [] { return !Server().empty(); }, [] { SetSettings({}); });
}

}  // namespace Lumaville::VoiceChat
