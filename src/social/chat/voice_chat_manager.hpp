#pragma once
// VoiceChatManager: the voice-chat facade the game calls. It initialises the voice service once
// with the four voice settings (configuration, empty unless set; the key is never logged or
// shown), logs the local player in, keeps one voice channel joined at a time, and mutes or
// unmutes the microphone and the other players' voices.
//
// Failures: LoginServer, JoinChannel and LeaveChanel before initialisation fail with
// VoiceChatError "Voice chat need to be initialize first"; JoinChannel and LeaveChanel while not
// logged in with "Voice chat need to be login first before join channel"; an empty name or channel
// id with std::invalid_argument. Mute and volume calls are ignored until initialised and logged in.
// A channel the service drops is no longer current, so joining it again joins. Main thread only.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/tasks.hpp"
#include "services/voice/voice_settings.hpp"

namespace Lumaville {
class SlotList;
}

namespace Lumaville::VoiceChat {

class VoiceChatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VoiceChatManager {
 public:
  VoiceChatManager() = delete;

  static constexpr std::int32_t kLoginTimeoutSeconds = 120;
  static constexpr std::int64_t kInitializeWaitMs = 3000;
  static constexpr std::int64_t kJoinAfterLoginWaitMs = 500;
  static constexpr const char* kNotInitialized = "Voice chat need to be initialize first";
  static constexpr const char* kNotLoggedIn = "Voice chat need to be login first before join channel";

  // The four settings, read at start-up.
  static void SetSettings(lv::services::voice::VoiceOptions settings);
  static const std::string& Server();
  static const std::string& Domain();
  static const std::string& Issuer();

  static const std::string& CurrentChannelID();
  static bool IsInitialized();
  static bool IsLoggedIn();
  static bool IsMicrophoneActive();
  static bool IsSpeakerActive();
  // 0 unless initialised, logged in and a microphone is usable.
  static std::int32_t MicrophonVolume();
  static void SetMicrophonVolume(std::int32_t value);

  // Configures and initialises the voice service once, then waits 3000 ms of game time.
  static lv::engine::Task<void> Initialize();
  // Logs the name in (120 s time-out).
  static lv::engine::Task<void> LoginServer(std::string userName);
  // Logs in when needed (then one frame and 500 ms), then joins.
  static lv::engine::Task<void> LoginAndJoin(std::string userName, std::string channelId);
  // Joins the audio-only channel (the current one: nothing; another: left first).
  static lv::engine::Task<void> JoinChannel(std::string channelId);
  // Disconnects every channel and forgets the current one, when one is set.
  static void LeaveChanel();
  static void SetActiveMicrophoneAudioInput(bool isActive);
  static void SetActiveSpeakerAudioOutput(bool isActive);

  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville::VoiceChat
