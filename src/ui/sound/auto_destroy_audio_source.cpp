/*
 * Watches a pooled source each frame and gives its object back to the pool named in SetPool, once
 * playback has ended and no pause holds it.
 */
#include "ui/sound/auto_destroy_audio_source.hpp"

#include <utility>

#include "core/pooling.hpp"

namespace Lumaville {

void AutoDestroyAudioSource::SetPool(std::string poolName) {
  poolName_ = std::move(poolName);
  audioSource_ = GetComponent<lv::engine::AudioSource>();
}

void AutoDestroyAudioSource::Pause() {
  pause_ = true;
  if (lv::engine::AudioSource* source = audioSource_.Get()) source->Pause();
}

void AutoDestroyAudioSource::Resume() {
  if (lv::engine::AudioSource* source = audioSource_.Get()) source->UnPause();
  pause_ = false;
}

void AutoDestroyAudioSource::Update() {
  lv::engine::AudioSource* source = audioSource_.Get();
  // Testing pause_ as well keeps a held source here even if it reports that it is not playing.
  if (source == nullptr || source->isPlaying() || pause_) return;
  Pooling::Instance()->ReturnObject(poolName_, gameObject());
}

}  // namespace Lumaville
