#include "engine/timeline/timeline.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine::timeline {
namespace {

// Records every call with the frame data it got.
class TimelineRecorder : public PlayableBehaviour {
 public:
  explicit TimelineRecorder(std::vector<std::string>* out) : out_(out) {}
  void OnGraphStart(const Playable&) override { out_->push_back("start"); }
  void OnGraphStop(const Playable&) override { out_->push_back("stop"); }
  void OnBehaviourPlay(const Playable& p, const FrameData& f) override {
    out_->push_back("play@" + Round(p.director->time()) + " local " + Round(f.localTime));
  }
  void OnBehaviourPause(const Playable&, const FrameData& f) override {
    out_->push_back("pause local " + Round(f.localTime) + (f.deltaTime == 0 ? " dt0" : " dt") +
                    (f.effectivePlayState == PlayState::Paused ? " paused" : " playing"));
  }
  static std::string Round(double v) { return std::to_string(static_cast<int>(v * 100 + 0.5)); }

 private:
  std::vector<std::string>* out_;
};

class TimelineRecorderAsset : public PlayableAsset {
 public:
  explicit TimelineRecorderAsset(std::vector<std::string>* out) : out_(out) {}
  std::shared_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector&, GameObject*) override {
    return std::make_shared<TimelineRecorder>(out_);
  }

 private:
  std::vector<std::string>* out_;
};

class TimelineSignal : public Marker, public INotification, public INotificationOptionProvider {
 public:
  TimelineSignal(std::string label, double at, std::int32_t options) : label(std::move(label)), options_(options) { time = at; }
  std::string_view id() const override { return label; }
  std::int32_t flags() const override { return options_; }
  std::string label;

 private:
  std::int32_t options_;
};

class TimelineListener : public NotificationReceiver {
 public:
  std::vector<std::string> heard;
  void OnNotify(const Playable&, const INotification& n, void*) override { heard.emplace_back(n.id()); }
};

class TimelineTest : public test::SceneFixture {
 protected:
  // A director of a 2 s timeline: an activation track (0.5-1.5), an animation track with two clips,
  // a custom clip (0.5-1.0) and a signal track with markers.
  PlayableDirector* Make(DirectorWrapMode wrap) {
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->name = "zone_scene01";
    auto activation = std::make_shared<TrackAsset>("thing_active", TrackType::Activation);
    activation->clips.push_back({"", 0.5, 1.0, nullptr});
    auto animation = std::make_shared<TrackAsset>("thing_transform", TrackType::Animation);
    animation->clips.push_back({"idle", 0, 1.0, nullptr});
    animation->clips.push_back({"walk", 1.0, 1.0, nullptr});
    auto custom = std::make_shared<TrackAsset>("custom", TrackType::Custom);
    custom->clips.push_back({"hold", 0.5, 0.5, std::make_shared<TimelineRecorderAsset>(&calls)});
    signals = std::make_shared<TrackAsset>("signals", TrackType::Signal);
    signals->markers.push_back(std::make_shared<TimelineSignal>("early", 0.25, 0));
    signals->markers.push_back(std::make_shared<TimelineSignal>("retro", 0.3, Retroactive));
    signals->markers.push_back(std::make_shared<TimelineSignal>("once", 1.2, TriggerOnce));
    timeline->tracks = {activation, animation, custom, signals};
    GameObject* holder = GameObject::Create("director");
    listenerOnDirector = holder->AddComponent<TimelineListener>();
    thing = GameObject::Create("thing");
    auto* director = holder->AddComponent<PlayableDirector>();
    director->playableAsset = timeline;
    director->extrapolationMode = wrap;
    director->SetGenericBinding(activation.get(), thing);
    return director;
  }
  // Steps of 1/8 s (exact in binary) straight on the director.
  static void Frames(PlayableDirector* director, int n, double dt = 0.125) {
    for (int i = 0; i < n; ++i) director->Advance(dt);
  }

  // The fixture's log outlives the objects the scene manager destroys (a graph still running ends then).
  std::vector<std::string>& calls = log;
  std::shared_ptr<TrackAsset> signals;
  TimelineListener* listenerOnDirector = nullptr;
  GameObject* thing = nullptr;
};

TEST_F(TimelineTest, TracksClipsAndTheNoneWrapEnd) {
  PlayableDirector* director = Make(DirectorWrapMode::None);
  const TrackAsset* animation = director->playableAsset->tracks[1].get();
  EXPECT_DOUBLE_EQ(director->duration(), 2.0);
  int stops = 0;
  auto connection = director->stopped.Add([&stops](PlayableDirector*) { ++stops; });
  director->Play();
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  ASSERT_NE(director->ActiveClip(animation), nullptr);
  EXPECT_EQ(director->ActiveClip(animation)->displayName, "idle");
  EXPECT_FALSE(thing->activeSelf()) << "outside its clip the object is off";
  Frames(director, 4);  // 0.5
  EXPECT_TRUE(thing->activeSelf());
  EXPECT_EQ(calls.back(), "play@50 local 0");
  Frames(director, 4);  // 1.0: the custom clip ended, walk is under the play head
  EXPECT_EQ(calls.back(), "pause local 50 dt paused") << "a natural end reports the clip's whole duration";
  EXPECT_EQ(director->ActiveClip(animation)->displayName, "walk");
  Frames(director, 4);  // 1.5
  EXPECT_FALSE(thing->activeSelf());
  Frames(director, 10);
  EXPECT_FALSE(director->HasGraph());
  EXPECT_DOUBLE_EQ(director->time(), 2.0) << "a None director stopping at its end keeps its time";
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(calls.back(), "stop");
  EXPECT_TRUE(thing->activeSelf()) << "the activation track gives the object its earlier state back";
  // Played again, it starts from 0; an explicit Stop puts the time back to 0.
  director->Play();
  EXPECT_DOUBLE_EQ(director->time(), 0.0);
  Frames(director, 3);
  director->Stop();
  EXPECT_DOUBLE_EQ(director->time(), 0.0);
  EXPECT_EQ(stops, 2);
}

TEST_F(TimelineTest, JumpsPauseWithoutDeltaAndCallbacksDeferTheirJump) {
  PlayableDirector* director = Make(DirectorWrapMode::Hold);
  director->Play();
  Frames(director, 5);  // 0.625: inside the custom clip
  director->SetTime(1.8);
  EXPECT_EQ(calls.back(), "pause local 13 dt0 paused") << "a jump past the clip is not its end";
  director->SetTime(0.6);
  EXPECT_EQ(calls.back(), "play@60 local 10");
  // Hold: the end keeps the time at the duration and the graph playing.
  Frames(director, 30);
  EXPECT_DOUBLE_EQ(director->time(), 2.0);
  EXPECT_TRUE(director->HasGraph());
  EXPECT_EQ(director->state(), PlayState::Playing);
  // Speed 0 freezes, 2 doubles.
  director->SetTime(0.0);
  director->SetSpeed(0);
  Frames(director, 3);
  EXPECT_DOUBLE_EQ(director->time(), 0.0);
  director->SetSpeed(2);
  Frames(director, 2);
  EXPECT_DOUBLE_EQ(director->time(), 0.5);
  // The frame loop drives a playing director by the game-time delta.
  director->SetSpeed(1);
  Tick(0.125);
  Tick(0.125);
  EXPECT_GT(director->time(), 0.5);
}

TEST_F(TimelineTest, PauseAndResumeTellOnlyTheClipsUnderThePlayHeadOnce) {
  PlayableDirector* director = Make(DirectorWrapMode::Hold);
  director->Play();
  Frames(director, 2);  // 0.25: before the custom clip
  calls.clear();
  director->Pause();
  director->Resume();
  EXPECT_TRUE(calls.empty()) << "no clip under the play head hears of it";
  Frames(director, 4);  // 0.75: inside the custom clip
  calls.clear();
  director->Pause();
  director->Pause();
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause local 25 dt0 paused"})) << "a second pause says nothing";
  Frames(director, 4);
  EXPECT_DOUBLE_EQ(director->time(), 0.75) << "a paused director does not advance";
  director->Resume();
  director->Resume();
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause local 25 dt0 paused", "play@75 local 25"}));
  Frames(director, 2);  // 1.0: the clip ends as it would without the pause
  EXPECT_EQ(calls.back(), "pause local 50 dt paused");
  // Without a graph neither does anything.
  director->Stop();
  calls.clear();
  director->Pause();
  director->Resume();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(director->HasGraph());
}

// A behaviour that sends the time back to the clip's start once at its end.
class TimelineRewinder : public PlayableBehaviour {
 public:
  int rewinds = 0;
  double start = -1;
  void OnBehaviourPlay(const Playable& p, const FrameData&) override {
    if (start < 0) start = p.director->time();
  }
  void OnBehaviourPause(const Playable& p, const FrameData& f) override {
    if (f.localTime < f.duration || rewinds > 0) return;
    ++rewinds;
    p.director->SetTime(start);
  }
};

class TimelineRewinderAsset : public PlayableAsset {
 public:
  std::shared_ptr<TimelineRewinder> made;
  std::shared_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector&, GameObject*) override {
    made = std::make_shared<TimelineRewinder>();
    return made;
  }
};

TEST_F(TimelineTest, ATimeSetInsideACallbackTakesEffectAfterTheEvaluation) {
  auto timeline = std::make_shared<TimelineAsset>();
  auto asset = std::make_shared<TimelineRewinderAsset>();
  auto track = std::make_shared<TrackAsset>("hold", TrackType::Custom);
  track->clips.push_back({"", 0.0, 1.0, asset});
  auto tail = std::make_shared<TrackAsset>("tail", TrackType::Animation);
  tail->clips.push_back({"", 0.0, 3.0, nullptr});
  timeline->tracks = {track, tail};
  auto* director = GameObject::Create("d")->AddComponent<PlayableDirector>();
  director->playableAsset = timeline;
  director->Play();
  Frames(director, 8);  // reaches the clip's end at 1.0, then jumps back to 0
  ASSERT_TRUE(asset->made);
  EXPECT_EQ(asset->made->rewinds, 1);
  EXPECT_DOUBLE_EQ(director->time(), 0.0);
  Frames(director, 10);
  EXPECT_DOUBLE_EQ(director->time(), 1.25) << "the second end passes";
}

TEST_F(TimelineTest, MarkersReachTheReceiversOnTheBoundObjectRetroactivelyAndOnce) {
  PlayableDirector* director = Make(DirectorWrapMode::Loop);
  // Unbound: the director's object hears the track.
  director->Play();
  Frames(director, 3);  // 0.375
  EXPECT_EQ(listenerOnDirector->heard, (std::vector<std::string>{"early", "retro"}));
  Frames(director, 16);  // loops once at 2.0, on to 0.375
  EXPECT_EQ(listenerOnDirector->heard, (std::vector<std::string>{"early", "retro", "once", "early", "retro"}))
      << "a trigger-once marker is not heard again after the loop";
  director->Stop();

  // Bound: the bound object's receivers hear it; a start past the markers gets the retroactive one.
  auto* bound = GameObject::Create("bound");
  auto* listener = bound->AddComponent<TimelineListener>();
  director->SetGenericBinding(signals.get(), bound);
  director->SetTime(0.5);
  director->Play();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"retro"}));
  // A jump forward passes only retroactive markers: "once" is not.
  director->SetTime(1.5);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"retro"}));
}

}  // namespace
}  // namespace lv::engine::timeline
