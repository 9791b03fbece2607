// Cost of one timeline frame as the cutscenes play them: a looping director of 20 tracks (activation,
// animation, skeletal and signal tracks, 5 clips each), 100 markers heard by a receiver on the
// director's object, and 10 dialog clips on their own track (released, so the timeline runs on).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog/cutscene/cutscene_markers.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/timeline/timeline.hpp"

namespace {

namespace tl = lv::engine::timeline;

class CountingReceiver : public tl::NotificationReceiver {
 public:
  int heard = 0;
  void OnNotify(const tl::Playable&, const tl::INotification&, void*) override { ++heard; }
};

void BM_TimelineFrame(benchmark::State& state) {
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  lv::engine::SceneManager scenes(loop);
  auto timeline = std::make_shared<tl::TimelineAsset>();
  const tl::TrackType kinds[] = {tl::TrackType::Activation, tl::TrackType::Animation, tl::TrackType::SkeletalAnimation,
                                 tl::TrackType::Signal};
  for (int t = 0; t < 20; ++t) {
    // The four kinds take turns, five tracks each; tracks 0, 4, 8, 12 and 16 are the activation
    // ones.
    auto track = std::make_shared<tl::TrackAsset>("track_" + std::to_string(t), kinds[t % 4]);
    // Clips start at 0, 2, 4, 6 and 8 s and last 1.5 s, so each pair has a 0.5 s gap and playback
    // keeps entering and leaving clips. The last one ends at 9.5 s.
    for (int c = 0; c < 5; ++c) track->clips.push_back({"clip", c * 2.0, 1.5, nullptr});
    for (int m = 0; m < 5; ++m) {
      auto marker = std::make_shared<Lumaville::Cutscene::BaseMarker>();
      // The shift by track spreads the markers out: those of neighbouring tracks are 0.05 s apart,
      // which is three frames of 1/60 s, instead of 20 falling due in the same frame. The latest
      // is at 8 + 19 * 0.05 = 8.95 s, still before the last clip ends.
      marker->time = m * 2.0 + t * 0.05;
      track->markers.push_back(marker);
    }
    timeline->tracks.push_back(track);
  }
  auto dialogs = std::make_shared<Lumaville::Cutscene::DialogYieldTrack>();
  for (int c = 0; c < 10; ++c) {
    auto clip = std::make_shared<Lumaville::Cutscene::DialogYieldClip>();
    clip->debugConditionMet = true;
    // One clip starts each second and lasts half of it. The last runs from 9 to 9.5 s, so this
    // track ends together with the others.
    dialogs->clips.push_back({"dialog", c * 1.0, 0.5, clip});
  }
  timeline->tracks.push_back(dialogs);
  lv::engine::GameObject* holder = lv::engine::GameObject::Create("director");
  auto* receiver = holder->AddComponent<CountingReceiver>();
  auto* director = holder->AddComponent<tl::PlayableDirector>();
  director->playableAsset = timeline;
  director->extrapolationMode = tl::DirectorWrapMode::Loop;
  for (const auto& track : timeline->tracks) {
    // Only the activation tracks get a target, an object named after the track. The animation,
    // skeletal and signal tracks stay unbound, so the figure holds no cost of driving real targets
    // for them.
    if (track->type != tl::TrackType::Activation) continue;
    lv::engine::GameObject* object = lv::engine::GameObject::Create(track->name);
    director->SetGenericBinding(track.get(), object);
  }
  director->Play();
  // The director is advanced directly and the loop is never ticked, which keeps the rest of a
  // frame out of the figure.
  for (auto _ : state) director->Advance(1.0 / 60);
  benchmark::DoNotOptimize(receiver->heard);
  // This is the total over all iterations, so it grows with the length of the run and is not a
  // count per frame. A zero would show that the markers never reached the receiver.
  state.counters["markers_heard"] = receiver->heard;
}

}  // namespace

BENCHMARK(BM_TimelineFrame)->Unit(benchmark::kMicrosecond);
