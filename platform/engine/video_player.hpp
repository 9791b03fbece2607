#pragma once
// VideoPlayer: plays a video from an address on the renderer of its object, as a record. The
// headless client decodes nothing: preparing a local file (a plain path or a "file://" address)
// succeeds in the next frame when the file exists and reports an error when it does not; a
// network address ("http://", "https://") prepares in the next frame without being fetched or
// decoded; any other address reports an error. Once prepared, the player plays: its time runs with
// the frame loop (scaled time) while it plays. The audio settings (output mode, the source per
// track, the enabled tracks) are kept as set. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"

namespace lv::engine {

class AudioSource;

enum class VideoAudioOutputMode : std::int32_t { None = 0, AudioSource = 1, Direct = 2 };

class VideoPlayer final : public Behaviour {
 public:
  // The tracks a prepared video reports; the headless player reports one.
  static constexpr std::uint16_t kReportedAudioTracks = 1;

  // The address to play; setting another one stops the player and forgets the preparation.
  const std::string& url() const { return url_; }
  void SetUrl(std::string url);

  bool isLooping = false;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;

  // The source that plays a track's sound (AudioSource output).
  void SetTargetAudioSource(std::uint16_t track, AudioSource* source);
  AudioSource* GetTargetAudioSource(std::uint16_t track) const;
  // The number of audio tracks of the prepared video (0 before it is prepared).
  std::uint16_t audioTrackCount() const { return prepared_ ? kReportedAudioTracks : 0; }
  void EnableAudioTrack(std::uint16_t track, bool enabled);
  bool IsAudioTrackEnabled(std::uint16_t track) const;

  // Starts preparing the address (again after an error); nothing while prepared or preparing.
  void Prepare();
  bool isPrepared() const { return prepared_; }
  // Plays once prepared; asked before, it prepares first and then plays.
  void Play();
  // Stops, forgets the preparation and rewinds.
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds played since the last start.
  double time() const { return time_; }

  // The address could not be prepared: the player and the reason.
  Event<VideoPlayer*, std::string> errorReceived;
  Event<VideoPlayer*> prepareCompleted;

  // Whether the address names a local file, and its path (a "file://" prefix taken off).
  static bool IsLocalAddress(std::string_view url);
  static bool IsNetworkAddress(std::string_view url);
  static std::string LocalPathOf(std::string_view url);

  void Update() override;

 private:
  std::string url_;
  std::vector<Ref<AudioSource>> targetSources_;
  std::vector<bool> enabledTracks_;
  bool preparing_ = false;
  bool prepared_ = false;
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  std::int64_t prepareFrame_ = 0;
  double time_ = 0;
};

}  // namespace lv::engine
