#pragma once
// AutoDestroyAudioSource: rides on a pooled audio source and hands its object back to its pool
// once the source has stopped playing, unless the source is paused through Pause (a paused music
// therefore stays out of the pool). Main thread only.
#include <string>

#include "engine/audio.hpp"
#include "engine/component.hpp"

namespace Lumaville {

class AutoDestroyAudioSource : public lv::engine::Cloneable<AutoDestroyAudioSource> {
 public:
  // Keeps the pool to return to and the audio source of this object.
  void SetPool(std::string poolName);
  // Pauses the source and keeps it out of the pool until Resume.
  void Pause();
  // Continues the paused source and lets it return when it stops.
  void Resume();

  lv::engine::AudioSource* audioSource() const { return audioSource_.Get(); }
  const std::string& poolName() const { return poolName_; }
  bool pause() const { return pause_; }

 protected:
  void Update() override;

 private:
  lv::engine::Ref<lv::engine::AudioSource> audioSource_;
  std::string poolName_;
  bool pause_ = false;
};

}  // namespace Lumaville
