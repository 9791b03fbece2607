#pragma once
// SoundManager: all music and sound effects of the game. One music at a time, changed with a 2 s
// cross-fade in unscaled time; any number of overlapping effects, one-shot or looping by name.
// Every sound plays on a source taken from the pools "bgm" (2 sources) and "sfx" (20), built from
// the templates "Prefabs/Audio/bgmSource" and "Prefabs/Audio/sfxSource", whose output goes to the
// music or effects group of the mixer "Prefabs/Audio/MainMixer"; the player's two volume settings
// drive its exposed parameters "bgmVol" and "sfxVol" in decibels. Clips are "Audio/bgm/" and
// "Audio/sfx/" + name + ".mp3" of the content system, loaded once and kept. Every play operation
// prepares what it needs, so callers just call. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/mono_singleton.hpp"
#include "engine/audio.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

struct SettingData;

class SoundManager : public MonoSingleton<SoundManager> {
 public:
  static constexpr std::string_view BgmPoolName = "bgm";
  static constexpr std::string_view SfxPoolName = "sfx";
  static constexpr std::int32_t BgmPoolSize = 2;
  static constexpr std::int32_t SfxPoolSize = 20;
  static constexpr std::string_view MixerPath = "Prefabs/Audio/MainMixer";
  static constexpr std::string_view MixerExtension = ".mixer";
  static constexpr std::string_view BgmPrefabPath = "Prefabs/Audio/bgmSource";
  static constexpr std::string_view SfxPrefabPath = "Prefabs/Audio/sfxSource";
  static constexpr std::string_view BgmClipFolder = "Audio/bgm/";
  static constexpr std::string_view SfxClipFolder = "Audio/sfx/";
  static constexpr std::string_view ClipExtension = ".mp3";
  static constexpr std::string_view BgmVolumeParameter = "bgmVol";
  static constexpr std::string_view SfxVolumeParameter = "sfxVol";
  // The mixer groups the two templates send to.
  static constexpr std::string_view BgmMixerGroup = "BGM";
  static constexpr std::string_view SfxMixerGroup = "SFX";
  static constexpr float CrossFadeSeconds = 2.0f;
  static constexpr float StopFadeSeconds = 3.0f;
  static constexpr float ClearFadeSeconds = 0.5f;

  // Registers the factories of the two source templates with the engine's prefab registry (the
  // composition root does so once): an inactive-on-start audio source sending to the music or the
  // effects group of the mixer.
  static void RegisterAudioPrefabs();

  // ---- music
  // An empty name does nothing; otherwise plays "Audio/bgm/" + name as the new music.
  void PlayBGM(std::string soundName);
  // Nothing for a missing clip or the clip already current (it plays on undisturbed); otherwise
  // takes a "bgm" source, plays the clip looping and cross-fades to it over 2 s.
  void PlayBGM(std::shared_ptr<lv::engine::AudioClip> clip);
  // False for an empty name or a clip that does not load; otherwise PlayBGM and true (also when
  // the clip is already the current music).
  bool TryPlayBGM(std::string soundName);
  // Forgets the current clip and fades the current music out over 3 s.
  void StopBGM();
  // After a running cross-fade has finished: forgets the clip and stops the current music at once.
  void ForceStopBgm();
  void PauseBgm();
  void UnpauseBgm();
  // The source of the music that is (or is becoming) current; null before the first music.
  lv::engine::AudioSource* CurrentBgm() const { return currentBGMSource.Get(); }
  bool IsCrossFading() const { return !crossFades_.empty(); }

  // ---- effects
  // Plays "Audio/sfx/" + name once on its own pooled source, which returns by itself at the end.
  // Called from everywhere; keep the signature.
  void PlayOneShotSFX(std::string soundName);
  // Plays "Audio/sfx/" + name, looping or not, and gives the source playing it. A clip that does not
  // load plays nothing and its source returns to the pool in the next frame.
  lv::engine::AudioSource* PlaySFX(std::string soundName, bool loop);
  lv::engine::AudioSource* PlaySFX(std::shared_ptr<lv::engine::AudioClip> audioClip, bool loop);
  // Plays the effect looping under its name; while one of that name still plays, nothing more.
  void PlayLoopSFX(std::string soundName);
  // Stops and forgets the looping effect of the name; nothing for a name without one.
  void StopLoopSFX(std::string soundName);
  bool IsLoopSFXPlaying(std::string_view soundName) const;

  // ---- sources lent out
  // A source of the pool ("bgm" or "sfx") that stays until it is given back (a cutscene's own
  // music and effects); null when the templates do not load.
  lv::engine::AudioSource* TakeAudioSource(std::string_view poolName);
  void GiveBackAudioSource(std::string_view poolName, lv::engine::AudioSource* source);

  // ---- volumes
  // Writes the ratio (0..1) in decibels to "bgmVol" / "sfxVol"; a ratio of 0 gives the mixer's
  // floor of -80 dB.
  void SetBgmVolume(float ratioValue);
  void SetSfxVolume(float ratioValue);
  // bgmVol / maxValue of the settings (0 for a record whose maxValue is not above 0).
  float GetBgmVolumeRatio();
  // The raw setting values.
  float GetBgmVolume();
  float GetSfxVolume();
  static float GetRawVolume(float ratio);
  static float GetVolumeRatio(float rawVolume);

  // ---- life cycle
  // Makes sure the mixer, the templates and the pools exist and takes the settings record.
  void InitializeAudioModule();
  // Fades the music out over 0.5 s and forgets the templates, the mixer and the current clip; the
  // next play operation loads them again (the game's restart).
  void ClearModule();

  // The mixer in use (loaded on first use); null when it does not load.
  const std::shared_ptr<lv::engine::AudioMixer>& mainMixer() const { return mainMixer_; }
  const std::shared_ptr<lv::engine::AudioClip>& currentBgmClip() const { return currentBgmClip_; }

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct CrossFade {
    lv::engine::Ref<lv::engine::AudioSource> incoming;
    float startVolume = 1;
    float elapsed = 0;
    std::int64_t startFrame = 0;
  };
  struct FadeOut {
    lv::engine::Ref<lv::engine::AudioSource> source;
    float startVolume = 1;
    float fadeTime = 0;
    float elapsed = 0;
    std::int64_t startFrame = 0;
  };

  void InitializeAudioSource();
  bool LoadMixer();
  lv::engine::AudioSource* CreateAudioSource(std::string_view poolName, lv::engine::GameObject* prefab,
                                             bool destroyOnStop);
  void ReturnAudioSource(std::string_view poolName, lv::engine::AudioSource* source);
  void StartCrossFade(lv::engine::AudioSource* incoming);
  void FadeOutBGM(float fadeTime);
  void AdvanceCrossFades(float deltaTime, std::int64_t frame);
  void AdvanceFadeOuts(float deltaTime, std::int64_t frame);
  void FinishForceStop();
  void SetMixerVolume(std::string_view parameter, float ratioValue);
  static std::shared_ptr<lv::engine::AudioClip> LoadClip(std::string_view folder, const std::string& soundName);

  std::shared_ptr<lv::engine::AudioMixer> mainMixer_;
  lv::engine::Ref<lv::engine::GameObject> bgmPrefab;
  lv::engine::Ref<lv::engine::GameObject> sfxPrefab;
  SettingData* settingData = nullptr;
  std::map<std::string, lv::engine::Ref<lv::engine::AudioSource>, std::less<>> loopSFXSource;
  lv::engine::Ref<lv::engine::AudioSource> currentBGMSource;
  std::shared_ptr<lv::engine::AudioClip> currentBgmClip_;
  std::vector<CrossFade> crossFades_;
  std::vector<FadeOut> fadeOuts_;
  bool forceStopPending_ = false;
};

}  // namespace Lumaville
