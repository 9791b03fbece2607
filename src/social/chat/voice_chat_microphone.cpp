/*
 * Asks the platform for microphone permission in a detached task and reports whether permission
 * and a device are both there; the request's answer is not kept, as each check asks the platform
 * anew.
 */
#include "social/chat/voice_chat_microphone.hpp"

#include <memory>

#include "engine/audio.hpp"
#include "engine/debug.hpp"

namespace Lumaville::VoiceChat {

void MicrophoneAccesser::Start() {
  if (requestOnAwake) RequestPermission();
}

void MicrophoneAccesser::RequestPermission() {
  if (CheckIsUserAuthor()) return;
  // Counted per call that finds no permission, so repeated calls before the answer each add one.
  ++requestsStarted_;
  RequestRoutine(lv::engine::Ref<MicrophoneAccesser>(this)).Forget();
}

lv::engine::Task<void> MicrophoneAccesser::RequestRoutine(lv::engine::Ref<MicrophoneAccesser> self) {
  co_await lv::engine::NextFrame();
  // The object may have been destroyed during the frame.
  if (!self) co_return;
  // Shared with the platform's callback, which may run after this coroutine has gone.
  auto answered = std::make_shared<bool>(false);
  lv::engine::Microphone::RequestPermission([answered](bool) { *answered = true; });
  const bool* flag = answered.get();
  co_await lv::engine::WaitUntil([flag] { return *flag; });
}

bool MicrophoneAccesser::CheckIsUserAuthor() { return lv::engine::Microphone::HasPermission(); }

bool MicrophoneAccesser::IsMicrophoneAvaiableToUse() {
  // Both facts are read first, so both warnings can appear together.
  const bool permitted = CheckIsUserAuthor();
  const bool present = !lv::engine::Microphone::devices().empty();
  if (!permitted) lv::engine::Debug::LogWarning("User not allow to use or access microphone");
  if (!present) lv::engine::Debug::LogWarning("This device not have any microphone");
  return permitted && present;
}

}  // namespace Lumaville::VoiceChat
