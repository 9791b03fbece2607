#pragma once
// The internet-radio player: a station by its stream address, play and stop, and the player's
// events (playback end, audio start and end, play time, buffering progress, record changes). The
// sound goes through the player's audio source. Main thread: the events are raised on the frame loop.
#include <string>

#include "base/event.hpp"

namespace lv::engine {
class AudioSource;
}

namespace lv::services::radio {

class IRadioPlayer {
 public:
  virtual ~IRadioPlayer() = default;

  // The station played from the next Play (a playing stream goes on until stopped).
  virtual void SetStation(std::string url) = 0;
  virtual const std::string& Station() const = 0;
  // Connects to the station and buffers, then plays; nothing without a station.
  virtual void Play() = 0;
  // Ends the stream: audio end (when audio had started), then playback end.
  virtual void Stop() = 0;
  // The stream's audio is playing (not while buffering, nor after the stream ended).
  virtual bool IsPlayingAudio() const = 0;
  // Connecting, buffering or playing.
  virtual bool IsPlaying() const = 0;
  // The source the stream's audio plays through (volume, spectrum).
  virtual lv::engine::AudioSource* Source() = 0;

  Event<> OnPlaybackEnd;
  Event<> OnAudioStart;
  Event<> OnAudioEnd;
  Event<float> OnPlaybackTimeUpdate;        // seconds played
  Event<float> OnBufferingProgressUpdate;   // 0 to 1
  Event<std::string> OnRecordChange;        // the record (title) now playing
  Event<float> OnRecordPlayTimeUpdate;      // seconds of the record played
  Event<std::string, float> OnNextRecordChange;  // the next record and the seconds until it

  // The player's texts: shown while stopped, and before the buffering progress.
  static constexpr const char* kStoppedText = "Stopped";
  static constexpr const char* kBufferingText = "Buffering: ";
  // Seconds as "h:mm:ss", or "m:ss" under an hour; negative counts as 0.
  static std::string SecondsToHRF(float seconds);
};

}  // namespace lv::services::radio
