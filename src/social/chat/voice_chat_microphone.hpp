#pragma once
// MicrophoneAccesser: asks the platform for the microphone permission and tells whether a usable
// microphone is there (the permission and at least one device).
#include "core/mono_singleton.hpp"
#include "engine/tasks.hpp"

namespace Lumaville::VoiceChat {

class MicrophoneAccesser : public MonoSingleton<MicrophoneAccesser> {
 public:
  // Set on the scene object: the permission request runs as soon as the object starts.
  bool requestOnAwake = false;

  // When the permission is not granted yet, starts the request: one frame, the platform's
  // question, then the wait for the answer. Nothing when it is granted.
  void RequestPermission();
  // Whether the permission is granted.
  static bool CheckIsUserAuthor();
  // The permission and at least one microphone; otherwise false, with a warning for each lack.
  static bool IsMicrophoneAvaiableToUse();

  // Permission requests started by RequestPermission.
  int RequestsStarted() const { return requestsStarted_; }

 protected:
  void Start() override;

 private:
  static lv::engine::Task<void> RequestRoutine(lv::engine::Ref<MicrophoneAccesser> self);

  int requestsStarted_ = 0;
};

}  // namespace Lumaville::VoiceChat
