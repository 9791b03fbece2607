/*
 * Plays clips through SDL2_mixer by pairing each started sound with a mixer channel and handing
 * out a number that goes stale once that sound is over. Play gets a decoded chunk from a cache
 * keyed by the address of the clip's sound, takes a channel from the music or the effects group,
 * and builds the voice from the channel and its generation. The other voice calls turn that number
 * back into a channel through ChannelOf and do nothing when it no longer sounds. Open starts SDL
 * audio and the mixer, and the destructor of Impl undoes both in reverse.
 */
#include "engine/audio/sdl_audio_output.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/audio.hpp"
#include "engine/debug.hpp"

namespace lv::engine {
namespace {

constexpr int kMusicTag = 1;
constexpr int kEffectTag = 2;
constexpr AudioOutput::Voice kChannelsPerGeneration = 256;

// Set while an output holds the device: the mixer's state is global to the process, so a second
// output would share its channels. Open claims the flag, and its failure paths and the destructor
// of Impl give it back.
std::atomic<bool>& DeviceOpen() {
  static std::atomic<bool> open{false};
  return open;
}

int MixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

struct Decoded {
  // Weak, so that the cache does not keep a sound alive; its expiry is what tells ForgetGone to
  // drop the entry.
  std::weak_ptr<const std::string> sound;
  Mix_Chunk* chunk = nullptr;  // null: it did not decode
};

}  // namespace

struct SdlAudioOutput::Impl {
  Options options;
  int channels = 0;
  // Per channel, raised with each sound started there and when one is stopped or its chunk freed,
  // so an old voice does not match a later sound.
  std::vector<Voice> generation;
  // Per channel, the pause asked for the voice itself, kept apart from allPaused so that ending
  // the general pause leaves it paused.
  std::vector<bool> paused;
  bool allPaused = false;
  std::map<const std::string*, Decoded> decoded;
  std::set<std::string> told;  // the clips whose fault the log has had

  ~Impl() {
    // The order matters: channels stop before their chunks are freed, and the chunks go before the
    // mixer that owns their format closes. The device flag is released last, when another Open can
    // succeed.
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : decoded) {
      if (entry.chunk != nullptr) Mix_FreeChunk(entry.chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    DeviceOpen() = false;
  }

  void TellOnce(const AudioClip& clip, const std::string& line) {
    if (told.insert(clip.name).second) Debug::LogWarning(line);
  }

  // Halts the channels that play the chunk and frees it.
  void Free(Mix_Chunk* chunk) {
    // A null chunk stands for a failed decode; without this return it would match channels that
    // have no chunk and halt them.
    if (chunk == nullptr) return;
    for (int ch = 0; ch < channels; ++ch) {
      if (Mix_GetChunk(ch) == chunk) {
        Mix_HaltChannel(ch);
        ++generation[ch];
      }
    }
    Mix_FreeChunk(chunk);
  }

  // Forgets the decoded sounds whose clips' sounds are gone (their addresses may come again).
  void ForgetGone() {
    for (auto it = decoded.begin(); it != decoded.end();) {
      if (it->second.sound.expired()) {
        Free(it->second.chunk);
        it = decoded.erase(it);
      } else {
        ++it;
      }
    }
  }

  Mix_Chunk* ChunkOf(const AudioClip& clip) {
    if (!clip.sound || clip.sound->empty()) {
      TellOnce(clip, "The clip \"" + clip.name + "\" has no sound; it plays silent.");
      return nullptr;
    }
    // Must run before the lookup: a new sound can be allocated at the address of a dead one and
    // would otherwise find the old chunk.
    ForgetGone();
    const std::string* key = clip.sound.get();
    if (auto it = decoded.find(key); it != decoded.end()) return it->second.chunk;
    SDL_RWops* bytes = SDL_RWFromConstMem(key->data(), static_cast<int>(key->size()));
    // The 1 makes the mixer close the reader, also when the load fails.
    Mix_Chunk* chunk = bytes != nullptr ? Mix_LoadWAV_RW(bytes, 1) : nullptr;
    if (chunk == nullptr) {
      TellOnce(clip, "The sound of the clip \"" + clip.name + "\" does not decode: " + Mix_GetError());
    }
    // A failed decode is stored as null too, so later plays return at the lookup instead of
    // decoding again.
    decoded.emplace(key, Decoded{clip.sound, chunk});
    return chunk;
  }

  // The channel of a voice that still sounds; -1 for one that has ended.
  int ChannelOf(Voice voice) const {
    if (voice <= 0) return -1;
    const int ch = static_cast<int>(voice % kChannelsPerGeneration);
    // Voice 515 is channel 3 (515 % 256) in generation 2 (515 / 256); once that channel's
    // generation is 3, the voice counts as ended.
    if (ch >= channels || generation[ch] != voice / kChannelsPerGeneration) return -1;
    return Mix_Playing(ch) != 0 ? ch : -1;
  }

  // Takes an idle channel of the group, else the one playing longest, else the group's first. The
  // halt cuts off whatever still sounds there.
  int FreeChannel(int tag) {
    int ch = Mix_GroupAvailable(tag);
    if (ch < 0) ch = Mix_GroupOldest(tag);
    if (ch < 0) ch = tag == kMusicTag ? 0 : options.musicChannels;
    Mix_HaltChannel(ch);
    return ch;
  }
};

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(const Options& options, std::string* error) {
  auto fail = [&](std::string reason) -> std::shared_ptr<SdlAudioOutput> {
    if (error != nullptr) *error = std::move(reason);
    return nullptr;
  };
  // At most 256 channels in all, so that a channel number fits in the remainder of a voice.
  if (options.musicChannels < 1 || options.effectChannels < 1 ||
      options.musicChannels + options.effectChannels > kChannelsPerGeneration) {
    return fail("the channels asked for are out of range");
  }
  if (DeviceOpen().exchange(true)) return fail("the sound device is open already");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    DeviceOpen() = false;
    return fail(std::string("the audio system does not start: ") + SDL_GetError());
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::string reason = std::string("the sound device does not open: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    DeviceOpen() = false;
    return fail(std::move(reason));
  }
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->channels = Mix_AllocateChannels(options.musicChannels + options.effectChannels);
  impl->generation.assign(static_cast<std::size_t>(impl->channels), 1);
  impl->paused.assign(static_cast<std::size_t>(impl->channels), false);
  // The music's channels are kept from the effects.
  Mix_ReserveChannels(options.musicChannels);
  // With 2 music and 24 effect channels, music gets 0..1 and effects 2..25; Describe relies on the
  // music channels coming first.
  Mix_GroupChannels(0, options.musicChannels - 1, kMusicTag);
  Mix_GroupChannels(options.musicChannels, impl->channels - 1, kEffectTag);
  return std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput(std::move(impl)));
}

SdlAudioOutput::SdlAudioOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlAudioOutput::~SdlAudioOutput() = default;

AudioOutput::Voice SdlAudioOutput::Play(const AudioClip& clip, bool loop, float gain, std::string_view group) {
  Mix_Chunk* chunk = impl_->ChunkOf(clip);
  if (chunk == nullptr) return 0;
  const int tag = group == impl_->options.musicGroup ? kMusicTag : kEffectTag;
  const int ch = impl_->FreeChannel(tag);
  Mix_Volume(ch, MixVolume(gain));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    impl_->TellOnce(clip, "The clip \"" + clip.name + "\" does not play: " + Mix_GetError());
    return 0;
  }
  // Raised before use, so the first voice on channel 0 is 2 * 256 = 512, and no voice is 0, the
  // value for none.
  const Voice generation = ++impl_->generation[ch];
  impl_->paused[ch] = false;
  // A sound started during the general pause is held at its beginning until PauseAll(false).
  if (impl_->allPaused) Mix_Pause(ch);
  return generation * kChannelsPerGeneration + ch;
}

void SdlAudioOutput::Stop(Voice voice) {
  const int ch = impl_->ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  ++impl_->generation[ch];
  impl_->paused[ch] = false;
}

void SdlAudioOutput::Pause(Voice voice, bool paused) {
  const int ch = impl_->ChannelOf(voice);
  if (ch < 0) return;
  impl_->paused[ch] = paused;
  if (paused) {
    Mix_Pause(ch);
  } else if (!impl_->allPaused) {
    Mix_Resume(ch);
  }
}

void SdlAudioOutput::SetGain(Voice voice, float gain) {
  const int ch = impl_->ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, MixVolume(gain));
}

bool SdlAudioOutput::IsSounding(Voice voice) const { return impl_->ChannelOf(voice) >= 0; }

void SdlAudioOutput::PauseAll(bool paused) {
  impl_->allPaused = paused;
  for (int ch = 0; ch < impl_->channels; ++ch) {
    if (paused) {
      Mix_Pause(ch);
    } else if (!impl_->paused[ch]) {
      Mix_Resume(ch);
    }
  }
}

bool SdlAudioOutput::Describe(Voice voice, VoiceState* state) const {
  const int ch = impl_->ChannelOf(voice);
  if (ch < 0) return false;
  if (state != nullptr) {
    // A volume of -1 asks the mixer for the current value without changing it.
    state->volume = Mix_Volume(ch, -1);
    state->music = ch < impl_->options.musicChannels;
    state->paused = Mix_Paused(ch) != 0;
  }
  return true;
}

float SdlAudioOutput::SoundSeconds(const AudioClip& clip) {
  Mix_Chunk* chunk = impl_->ChunkOf(clip);
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  if (chunk == nullptr || Mix_QuerySpec(&frequency, &format, &channels) == 0) return -1;
  // The chunk is held in the device's format, so its length follows from that: 16-bit stereo has 4
  // bytes a frame, and 176400 bytes at 44100 Hz last 1 second.
  const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  return frameBytes > 0 && frequency > 0 ? static_cast<float>(chunk->alen) / frameBytes / frequency : -1;
}

std::string SdlAudioOutput::driver() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name != nullptr ? name : "";
}

}  // namespace lv::engine
