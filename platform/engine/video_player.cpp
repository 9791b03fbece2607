/*
 * Tracks the state of a video without decoding it. Prepare notes the current frame, and Update
 * checks the address in a later frame and raises either prepareCompleted or errorReceived. A Play
 * made before that leaves a request which Update fulfils. Stop clears the flags and the time, so a
 * pending preparation ends without an event, and a change of address goes through it.
 */
#include "engine/video_player.hpp"

#include <filesystem>
#include <utility>

#include "engine/audio.hpp"
#include "engine/file_io.hpp"
#include "engine/player_loop.hpp"

namespace lv::engine {

namespace {

constexpr std::string_view kFileScheme = "file://";

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool VideoPlayer::IsNetworkAddress(std::string_view url) {
  return StartsWith(url, "http://") || StartsWith(url, "https://");
}

bool VideoPlayer::IsLocalAddress(std::string_view url) {
  if (url.empty() || IsNetworkAddress(url)) return false;
  if (StartsWith(url, kFileScheme)) return true;
  // A plain path, not another scheme ("rtsp://", "data:").
  return url.find("://") == std::string_view::npos;
}

std::string VideoPlayer::LocalPathOf(std::string_view url) {
  if (StartsWith(url, kFileScheme)) url.remove_prefix(kFileScheme.size());
  return std::string(url);
}

void VideoPlayer::SetUrl(std::string url) {
  // Setting the same address again leaves playback and preparation as they are.
  if (url == url_) return;
  Stop();
  url_ = std::move(url);
}

void VideoPlayer::SetTargetAudioSource(std::uint16_t track, AudioSource* source) {
  if (targetSources_.size() <= track) targetSources_.resize(track + std::size_t{1});
  targetSources_[track] = source;
}

AudioSource* VideoPlayer::GetTargetAudioSource(std::uint16_t track) const {
  return track < targetSources_.size() ? targetSources_[track].Get() : nullptr;
}

void VideoPlayer::EnableAudioTrack(std::uint16_t track, bool enabled) {
  // Enabling track 2 on an empty list makes three entries, with tracks 0 and 1 off.
  if (enabledTracks_.size() <= track) enabledTracks_.resize(track + std::size_t{1}, false);
  enabledTracks_[track] = enabled;
}

bool VideoPlayer::IsAudioTrackEnabled(std::uint16_t track) const {
  return track < enabledTracks_.size() && enabledTracks_[track];
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  preparing_ = true;
  prepareFrame_ = Time::FrameCount();
}

void VideoPlayer::Play() {
  if (prepared_) {
    playing_ = true;
    return;
  }
  playWhenPrepared_ = true;
  Prepare();
}

void VideoPlayer::Stop() {
  preparing_ = false;
  prepared_ = false;
  playWhenPrepared_ = false;
  playing_ = false;
  time_ = 0;
}

void VideoPlayer::Update() {
  // Runs before the preparation below, so the frame in which Update starts playback adds no time.
  if (playing_) time_ += Time::DeltaTime();
  // A Prepare made in frame 10 is settled in frame 11 at the earliest, even when this Update runs
  // after it in frame 10. Callers can thus still add listeners after the call.
  if (!preparing_ || Time::FrameCount() <= prepareFrame_) return;
  preparing_ = false;
  std::string error;
  if (IsNetworkAddress(url_)) {
    // Streamed: nothing is fetched here.
  } else if (IsLocalAddress(url_)) {
    if (!File::Exists(std::filesystem::path(LocalPathOf(url_)))) error = "Cannot read the file " + LocalPathOf(url_);
  } else {
    error = url_.empty() ? std::string("No address to play") : "Cannot play the address " + url_;
  }
  if (!error.empty()) {
    // The play request ends with the error; a later Prepare that succeeds will not start playback
    // by itself.
    playWhenPrepared_ = false;
    errorReceived.Invoke(this, error);
    return;
  }
  // The state is complete before the event, so a handler reads isPrepared, and isPlaying if Play
  // was asked, as true.
  prepared_ = true;
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    playing_ = true;
  }
  prepareCompleted.Invoke(this);
}

}  // namespace lv::engine
