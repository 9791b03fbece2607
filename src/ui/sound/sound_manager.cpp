/*
 * Plays music and effects on pooled sources and moves the music volumes frame by frame. A play
 * call prepares the module, takes a source through CreateAudioSource and starts the clip; music
 * then enters crossFades_, and its source becomes currentBGMSource only when that fade ends.
 * Stopping the music hands the current source to fadeOuts_ instead. Update advances both lists and
 * then carries out a pending forced stop. Sources taken with destroyOnStop carry an
 * AutoDestroyAudioSource, which returns them to their pool after they stop.
 */
#include "ui/sound/sound_manager.hpp"

#include <algorithm>
#include <utility>

#include "content/addressable_helper.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/transform.hpp"
#include "player/setting_store.hpp"
#include "services/content/assets.hpp"
#include "ui/sound/auto_destroy_audio_source.hpp"

namespace Lumaville {

namespace {

using lv::engine::AudioClip;
using lv::engine::AudioMixer;
using lv::engine::AudioSource;
using lv::engine::GameObject;

std::shared_ptr<AudioMixer> LoadMixerAsset() {
  auto asset = ResourcesHelper::LoadWithExtension<lv::services::content::AudioMixerAsset>(
      std::string(SoundManager::MixerPath), SoundManager::MixerExtension);
  return asset ? asset->mixer() : nullptr;
}

// The factory of a source template: a source that plays only when told, sending to the group.
lv::engine::PrefabRegistry::Factory SourceTemplate(std::string name, std::string_view group) {
  // The closure owns copies of both strings, because group is only a view and the factory can run
  // after this call has returned. The mixer is looked up on each run, not at registration.
  return [name = std::move(name), group = std::string(group)]() -> GameObject* {
    GameObject* root = GameObject::Create(name);
    AudioSource* source = root->AddComponent<AudioSource>();
    source->playOnAwake = false;
    if (std::shared_ptr<AudioMixer> mixer = LoadMixerAsset()) {
      auto groups = mixer->FindMatchingGroups(group);
      if (!groups.empty()) source->outputAudioMixerGroup = groups.front();
    }
    // A missing mixer or group costs only this warning: the template is still returned, without an
    // output group.
    if (!source->outputAudioMixerGroup) {
      lv::engine::Debug::LogWarning("SoundManager: the template " + name + " has no mixer group " + group);
    }
    return root;
  };
}

}  // namespace

// InitializeAudioSource loads the templates by these same two paths, so both places must keep
// using the same constants.
void SoundManager::RegisterAudioPrefabs() {
  lv::engine::PrefabRegistry::Register(std::string(BgmPrefabPath), SourceTemplate("bgmSource", BgmMixerGroup));
  lv::engine::PrefabRegistry::Register(std::string(SfxPrefabPath), SourceTemplate("sfxSource", SfxMixerGroup));
}

// ---- life cycle

void SoundManager::InitializeAudioModule() {
  // Meant to be called before every use: whatever is already loaded is skipped, and whatever
  // failed to load is tried again on the next call.
  InitializeAudioSource();
  if (!mainMixer_) LoadMixer();
  settingData = &SettingStore::Data();
}

void SoundManager::InitializeAudioSource() {
  // If either template is missing, both are loaded again; the pool checks below keep an existing
  // pool from being filled a second time.
  if (bgmPrefab && sfxPrefab) return;
  Pooling* pooling = Pooling::Instance();
  bgmPrefab = ResourcesHelper::LoadPrefabGameObject(std::string(BgmPrefabPath));
  // A restart loads the templates again; the pools made before keep their sources.
  if (bgmPrefab && !pooling->CheckPoolIsLoad(std::string(BgmPoolName))) {
    pooling->PreLoad(std::string(BgmPoolName), bgmPrefab.Get(), BgmPoolSize);
  }
  sfxPrefab = ResourcesHelper::LoadPrefabGameObject(std::string(SfxPrefabPath));
  if (sfxPrefab && !pooling->CheckPoolIsLoad(std::string(SfxPoolName))) {
    pooling->PreLoad(std::string(SfxPoolName), sfxPrefab.Get(), SfxPoolSize);
  }
}

bool SoundManager::LoadMixer() {
  mainMixer_ = LoadMixerAsset();
  return mainMixer_ != nullptr;
}

void SoundManager::ClearModule() {
  // The fade entry holds the source itself, so Update can finish this fade after the templates and
  // the mixer have been dropped.
  FadeOutBGM(ClearFadeSeconds);
  bgmPrefab = nullptr;
  sfxPrefab = nullptr;
  mainMixer_ = nullptr;
  // PlayBGM ignores a clip equal to currentBgmClip_, so forgetting it lets the same music start
  // again after the reset.
  currentBgmClip_ = nullptr;
}

// ---- sources

AudioSource* SoundManager::CreateAudioSource(std::string_view poolName, GameObject* prefab, bool destroyOnStop) {
  if (prefab == nullptr) return nullptr;
  GameObject* taken = Pooling::Instance()->GetObject(std::string(poolName), prefab, transform());
  if (taken == nullptr) return nullptr;
  // A pooled object may still carry this component from an earlier use. It is kept for a source
  // that returns by itself and removed for a lent one, which would otherwise go back to the pool
  // whenever it is not playing.
  auto* autoDestroy = taken->GetComponent<AutoDestroyAudioSource>();
  if (destroyOnStop) {
    if (autoDestroy == nullptr) autoDestroy = taken->AddComponent<AutoDestroyAudioSource>();
    autoDestroy->SetPool(std::string(poolName));
  } else if (autoDestroy != nullptr) {
    lv::engine::Object::Destroy(autoDestroy);
  }
  return taken->GetComponent<AudioSource>();
}

void SoundManager::ReturnAudioSource(std::string_view poolName, AudioSource* source) {
  if (source == nullptr) return;
  Pooling::Instance()->ReturnObject(std::string(poolName), source->gameObject());
}

AudioSource* SoundManager::TakeAudioSource(std::string_view poolName) {
  InitializeAudioModule();
  // Any name other than BgmPoolName selects the effects template, so callers must pass one of the
  // two pool names.
  GameObject* prefab = poolName == BgmPoolName ? bgmPrefab.Get() : sfxPrefab.Get();
  // With false nothing returns the source automatically; the borrower ends the loan through
  // GiveBackAudioSource with the same pool name.
  return CreateAudioSource(poolName, prefab, false);
}

void SoundManager::GiveBackAudioSource(std::string_view poolName, AudioSource* source) {
  if (source != nullptr) source->Stop();
  ReturnAudioSource(poolName, source);
}

std::shared_ptr<AudioClip> SoundManager::LoadClip(std::string_view folder, const std::string& soundName) {
  auto asset = ResourcesHelper::LoadWithExtension<lv::services::content::AudioClipAsset>(
      std::string(folder) + soundName, ClipExtension);
  return asset ? asset->clip() : nullptr;
}

// ---- music

void SoundManager::PlayBGM(std::string soundName) {
  if (soundName.empty()) return;
  PlayBGM(LoadClip(BgmClipFolder, soundName));
}

void SoundManager::PlayBGM(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  InitializeAudioModule();
  // Clips are compared by identity, so a repeated request is recognized only when loading gives
  // the same clip object again.
  if (clip == currentBgmClip_) return;
  // Set at the request and not at the end of the fade, so asking for the same clip again during
  // its own cross-fade does not start it twice.
  currentBgmClip_ = clip;
  AudioSource* source = CreateAudioSource(BgmPoolName, bgmPrefab.Get(), true);
  if (source == nullptr) {
    lv::engine::Debug::LogError("SoundManager: no music source for " + clip->name);
    return;
  }
  source->clip = std::move(clip);
  source->Play();
  source->loop = true;
  StartCrossFade(source);
}

bool SoundManager::TryPlayBGM(std::string soundName) {
  if (soundName.empty()) return false;
  std::shared_ptr<AudioClip> clip = LoadClip(BgmClipFolder, soundName);
  if (!clip) return false;
  PlayBGM(std::move(clip));
  return true;
}

void SoundManager::StopBGM() {
  currentBgmClip_ = nullptr;
  FadeOutBGM(StopFadeSeconds);
}

void SoundManager::ForceStopBgm() {
  // During a cross-fade the incoming source is not yet currentBGMSource, and stopping now would
  // miss it. The request waits until Update finds no cross-fade left.
  if (IsCrossFading()) {
    forceStopPending_ = true;
    return;
  }
  FinishForceStop();
}

void SoundManager::FinishForceStop() {
  forceStopPending_ = false;
  currentBgmClip_ = nullptr;
  if (AudioSource* current = currentBGMSource.Get()) {
    current->SetVolume(0);
    current->Stop();
  }
  // The stopped source goes back to its pool by itself; it is no longer the music.
  currentBGMSource = nullptr;
}

void SoundManager::PauseBgm() {
  AudioSource* current = currentBGMSource.Get();
  if (current == nullptr) return;
  // Pausing goes through the component and not straight to the source, because its flag is what
  // keeps the halted music out of the pool.
  if (auto* autoDestroy = current->GetComponent<AutoDestroyAudioSource>()) autoDestroy->Pause();
}

void SoundManager::UnpauseBgm() {
  AudioSource* current = currentBGMSource.Get();
  if (current == nullptr) return;
  if (auto* autoDestroy = current->GetComponent<AutoDestroyAudioSource>()) autoDestroy->Resume();
}

void SoundManager::StartCrossFade(AudioSource* incoming) {
  CrossFade fade;
  fade.incoming = incoming;
  incoming->SetVolume(0);
  AudioSource* current = currentBGMSource.Get();
  // The outgoing music falls from the volume it has now, so a source that is not at full volume
  // does not jump up when the fade begins.
  fade.startVolume = current != nullptr ? current->volume() : 1.0f;
  fade.startFrame = lv::engine::Time::FrameCount();
  crossFades_.push_back(std::move(fade));
}

void SoundManager::FadeOutBGM(float fadeTime) {
  AudioSource* fading = currentBGMSource.Get();
  // Ownership of the fading passes to fadeOuts_: once this is null, cross-fades no longer touch
  // the old source and CurrentBgm gives null at once.
  currentBGMSource = nullptr;
  if (fading == nullptr) return;
  FadeOut fade;
  fade.source = fading;
  fade.startVolume = fading->volume();
  fade.fadeTime = fadeTime;
  fade.startFrame = lv::engine::Time::FrameCount();
  fadeOuts_.push_back(std::move(fade));
}

void SoundManager::Update() {
  const float deltaTime = lv::engine::Time::UnscaledDeltaTime();
  const std::int64_t frame = lv::engine::Time::FrameCount();
  AdvanceCrossFades(deltaTime, frame);
  AdvanceFadeOuts(deltaTime, frame);
  // Checked after the cross-fades have moved, so a waiting stop takes effect in the same frame in
  // which the last of them ends.
  if (forceStopPending_ && !IsCrossFading()) FinishForceStop();
}

void SoundManager::AdvanceCrossFades(float deltaTime, std::int64_t frame) {
  // By index: a fade that ends changes the current source the later ones read.
  for (std::size_t i = 0; i < crossFades_.size();) {
    CrossFade& fade = crossFades_[i];
    if (fade.startFrame == frame) {
      ++i;  // a fade moves first in the frame after it started
      continue;
    }
    fade.elapsed += deltaTime;
    // Half a second into the 2 s fade t is 0.25: an outgoing source that began at 0.8 stands at
    // 0.6, the incoming one at 0.25.
    const float t = fade.elapsed / CrossFadeSeconds;
    AudioSource* current = currentBGMSource.Get();
    if (current != nullptr) current->SetVolume(fade.startVolume * (1.0f - std::clamp(t, 0.0f, 1.0f)));
    AudioSource* incoming = fade.incoming.Get();
    if (incoming != nullptr) incoming->SetVolume(t);
    if (fade.elapsed < CrossFadeSeconds) {
      ++i;
      continue;
    }
    if (current != nullptr && current != incoming) {
      current->Stop();
      ReturnAudioSource(BgmPoolName, current);
    }
    // From here on pausing, stopping and the next fade act on the new source. If its object is
    // gone, no music is current.
    currentBGMSource = incoming;
    // The erase moves the next entry to position i, so i is not advanced, and the reference fade
    // must not be used afterwards.
    crossFades_.erase(crossFades_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SoundManager::AdvanceFadeOuts(float deltaTime, std::int64_t frame) {
  for (std::size_t i = 0; i < fadeOuts_.size();) {
    FadeOut& fade = fadeOuts_[i];
    AudioSource* source = fade.source.Get();
    // The source may have been destroyed while fading; its entry is dropped, since there is
    // nothing left to fade or stop.
    if (source == nullptr) {
      fadeOuts_.erase(fadeOuts_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (fade.startFrame == frame) {
      ++i;
      continue;
    }
    fade.elapsed += deltaTime;
    // A fade time of 0 skips the division and ends on its first step with volume 0. With 3 s, a
    // start volume of 0.9 is down to 0.6 after one second.
    const float t = fade.fadeTime > 0 ? fade.elapsed / fade.fadeTime : 1.0f;
    source->SetVolume(fade.startVolume * (1.0f - std::clamp(t, 0.0f, 1.0f)));
    if (fade.elapsed < fade.fadeTime) {
      ++i;
      continue;
    }
    source->Stop();  // it returns to its pool by itself
    fadeOuts_.erase(fadeOuts_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SoundManager::OnApplicationPause(bool paused) {
  if (currentBGMSource.Get() == nullptr) return;
  if (paused) {
    PauseBgm();
  } else {
    UnpauseBgm();
  }
}

// ---- effects

void SoundManager::PlayOneShotSFX(std::string soundName) { PlaySFX(std::move(soundName), false); }

AudioSource* SoundManager::PlaySFX(std::string soundName, bool loop) {
  return PlaySFX(LoadClip(SfxClipFolder, soundName), loop);
}

AudioSource* SoundManager::PlaySFX(std::shared_ptr<AudioClip> audioClip, bool loop) {
  InitializeAudioModule();
  AudioSource* source = CreateAudioSource(SfxPoolName, sfxPrefab.Get(), true);
  if (source == nullptr) return nullptr;
  source->clip = std::move(audioClip);
  source->Play();
  source->loop = loop;
  // The source still belongs to the pool and goes back once it stops, so a caller that keeps the
  // pointer cannot count on it playing this clip later.
  return source;
}

void SoundManager::PlayLoopSFX(std::string soundName) {
  if (IsLoopSFXPlaying(soundName)) return;
  AudioSource* source = PlaySFX(soundName, true);
  // A clip that did not load plays nothing: its source goes back to the pool and is not kept.
  if (source == nullptr || !source->isPlaying()) {
    // Removes the entry that an earlier play of this name may have left after its source stopped.
    loopSFXSource.erase(soundName);
    return;
  }
  loopSFXSource[soundName] = source;
}

void SoundManager::StopLoopSFX(std::string soundName) {
  auto it = loopSFXSource.find(soundName);
  if (it == loopSFXSource.end()) return;
  // Stopping is enough, as the source's own component then returns it to the pool.
  if (AudioSource* source = it->second.Get()) source->Stop();
  loopSFXSource.erase(it);
}

bool SoundManager::IsLoopSFXPlaying(std::string_view soundName) const {
  auto it = loopSFXSource.find(soundName);
  // An entry can outlast its sound, so the name alone proves nothing: the source must still exist
  // and be playing.
  return it != loopSFXSource.end() && it->second.Get() != nullptr && it->second->isPlaying();
}

// ---- volumes

void SoundManager::SetMixerVolume(std::string_view parameter, float ratioValue) {
  // Loads just the mixer, so a volume can be set before the templates and pools exist.
  if (!mainMixer_ && !LoadMixer()) {
    lv::engine::Debug::LogError("SoundManager: no mixer for " + std::string(parameter));
    return;
  }
  if (!mainMixer_->SetFloat(parameter, GetRawVolume(ratioValue))) {
    lv::engine::Debug::LogError("SoundManager: the mixer does not expose " + std::string(parameter));
  }
}

void SoundManager::SetBgmVolume(float ratioValue) { SetMixerVolume(BgmVolumeParameter, ratioValue); }
void SoundManager::SetSfxVolume(float ratioValue) { SetMixerVolume(SfxVolumeParameter, ratioValue); }

float SoundManager::GetBgmVolumeRatio() {
  // settingData is null until the module has been initialized, so each getter that reads it makes
  // this call first, which may also load the templates and the mixer.
  InitializeAudioModule();
  return settingData->maxValue > 0 ? settingData->bgmVol / settingData->maxValue : 0.0f;
}

float SoundManager::GetBgmVolume() {
  InitializeAudioModule();
  return settingData->bgmVol;
}

float SoundManager::GetSfxVolume() {
  InitializeAudioModule();
  return settingData->sfxVol;
}

// SetMixerVolume sends its value through here, so the volume setters expect a ratio and not the
// raw setting that GetBgmVolume or GetSfxVolume returns.
float SoundManager::GetRawVolume(float ratio) { return AudioMixer::LinearToDecibel(ratio); }
float SoundManager::GetVolumeRatio(float rawVolume) { return AudioMixer::DecibelToLinear(rawVolume); }

}  // namespace Lumaville
