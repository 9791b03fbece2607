#pragma once
// The timeline player, headless and deterministic on the frame loop's clock.
//
// A TimelineAsset holds named output tracks in order; a track holds clips (start and duration) and
// markers (a time). A PlayableDirector on a game object plays one asset: each Play builds a graph
// whose custom clips get their behaviours (PlayableAsset::CreatePlayable), and every frame the
// director advances its time by the game-time delta times the root playable's speed, then
// evaluates the tracks at the new time:
// - an activation track switches its bound game object on inside its clips and off outside them;
// - the animation, skeletal animation, flip, camera and signal tracks record the clip under the
//   play head (ActiveClip), which the objects bound to them read;
// - a custom clip's behaviour gets OnBehaviourPlay when the play head enters the clip,
//   ProcessFrame while it is inside, and OnBehaviourPause when it leaves (the frame data then holds
//   the local time clamped to the clip's duration and the frame's delta time; after a jump set
//   through SetTime the delta time is 0 and the local time the last one evaluated);
// - markers that are notifications are delivered, when the play head passes their time, to the
//   NotificationReceiver components on the track's bound object (the director's object when the
//   track has no binding). A retroactive marker also fires when a play starts after it or a jump
//   forward passes over it; a trigger-once marker fires at most once per graph.
// An object switched by an activation track gets its earlier state back when the graph ends.
// At the end the wrap mode decides: Hold keeps the time at the duration and goes on playing, Loop
// starts again at 0, None stops the graph and keeps the time at the duration. Stop ends the graph
// (OnGraphStop for every behaviour) and puts the time back to 0. SetTime inside a behaviour's
// callback takes effect once the current evaluation is done.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
}

namespace lv::engine::timeline {

class PlayableDirector;

enum class PlayState : std::int32_t { Paused = 0, Playing = 1 };
enum class DirectorWrapMode : std::int32_t { Hold = 0, Loop = 1, None = 2 };
enum class TrackType : std::int32_t {
  Activation = 0,
  Animation = 1,
  SkeletalAnimation = 2,
  SkeletalFlip = 3,
  Camera = 4,
  Signal = 5,
  Custom = 6
};

// What a behaviour is told of the frame it is called in.
struct FrameData {
  double localTime = 0;  // the play head's time inside the clip
  double duration = 0;   // the clip's duration
  float deltaTime = 0;   // the frame's advance of the director's time (0 after a jump)
  PlayState effectivePlayState = PlayState::Playing;
};

// The playable a call comes from: the director that plays the graph.
struct Playable {
  PlayableDirector* director = nullptr;
};

class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
  virtual void OnGraphStart(const Playable& playable) { (void)playable; }
  virtual void OnGraphStop(const Playable& playable) { (void)playable; }
  virtual void OnBehaviourPlay(const Playable& playable, const FrameData& info) { (void)playable, (void)info; }
  virtual void OnBehaviourPause(const Playable& playable, const FrameData& info) { (void)playable, (void)info; }
  virtual void ProcessFrame(const Playable& playable, const FrameData& info) { (void)playable, (void)info; }
};

// A clip's content: custom clip types make their behaviour for each graph.
class PlayableAsset {
 public:
  virtual ~PlayableAsset() = default;
  virtual std::shared_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director, GameObject* owner) = 0;
};

struct TimelineClip {
  std::string displayName;
  double start = 0;
  double duration = 0;
  std::shared_ptr<PlayableAsset> asset;  // custom tracks; none on the standard ones
  double end() const { return start + duration; }
};

// Notification options.
enum NotificationFlags : std::int32_t { Retroactive = 1, TriggerOnce = 2, TriggerInEditMode = 4 };

class INotification {
 public:
  virtual ~INotification() = default;
  virtual std::string_view id() const = 0;
};

class INotificationOptionProvider {
 public:
  virtual ~INotificationOptionProvider() = default;
  virtual std::int32_t flags() const = 0;
};

class Marker {
 public:
  virtual ~Marker() = default;
  double time = 0;
};

// A component that hears the markers of the tracks bound to its object.
class NotificationReceiver : public Behaviour {
 public:
  virtual void OnNotify(const Playable& origin, const INotification& notification, void* context) = 0;

 protected:
  NotificationReceiver() = default;
  NotificationReceiver(const NotificationReceiver& other) = default;
};

class TrackAsset {
 public:
  TrackAsset() = default;
  TrackAsset(std::string name, TrackType type) : name(std::move(name)), type(type) {}
  virtual ~TrackAsset() = default;

  std::string name;
  TrackType type = TrackType::Custom;
  std::vector<TimelineClip> clips;
  std::vector<std::shared_ptr<Marker>> markers;
  // The object the track drives when the director has no binding for it: a path below the
  // director's object ("" for none).
  std::string authoredPath;

  double end() const;
};

class TimelineAsset {
 public:
  std::string name;
  std::vector<std::shared_ptr<TrackAsset>> tracks;  // the output tracks, in timeline order

  // The end of the last clip or marker.
  double duration() const;
  const std::vector<std::shared_ptr<TrackAsset>>& GetOutputTracks() const { return tracks; }
  TrackAsset* FindTrack(std::string_view trackName) const;
};

class PlayableDirector : public Cloneable<PlayableDirector> {
 public:
  PlayableDirector() = default;
  PlayableDirector(const PlayableDirector& other);
  ~PlayableDirector() override;

  std::shared_ptr<TimelineAsset> playableAsset;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
  bool playOnAwake = false;

  // Builds the graph when there is none (from 0 when the time is at the end) and plays; resumes a
  // paused graph. Nothing without an asset.
  void Play();
  void Pause();
  void Resume();
  void Stop();
  // Advances the time by deltaTime * speed and evaluates (Update calls it with the game delta).
  void Advance(double deltaTime);
  // Evaluates at the current time without advancing.
  void Evaluate();

  double time() const { return time_; }
  void SetTime(double value);
  double duration() const { return playableAsset ? playableAsset->duration() : 0; }
  PlayState state() const { return state_; }
  bool HasGraph() const { return graph_ != nullptr; }

  // The root playable's speed; 1 without a graph, and setting it then does nothing.
  double Speed() const;
  void SetSpeed(double speed);

  void SetGenericBinding(const TrackAsset* track, Object* value);
  Object* GetGenericBinding(const TrackAsset* track) const;
  // The clip under the play head of a track at the last evaluation, or none.
  const TimelineClip* ActiveClip(const TrackAsset* track) const;
  // The behaviours of the current graph, per track in clip order (tests and tools).
  std::vector<PlayableBehaviour*> Behaviours(const TrackAsset* track) const;

  // Raised when the graph ends, by Stop or by a None-wrap end.
  Event<PlayableDirector*> stopped;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct ClipState {
    const TrackAsset* track = nullptr;
    const TimelineClip* clip = nullptr;
    std::shared_ptr<PlayableBehaviour> behaviour;
    bool playing = false;
    double lastLocal = 0;
  };
  struct Graph {
    double speed = 1;
    std::vector<ClipState> clips;
    std::vector<const Marker*> emitted;
    std::map<const TrackAsset*, const TimelineClip*> active;
    // The objects the activation tracks switched, with their state before the graph.
    std::vector<std::pair<Ref<GameObject>, bool>> activated;
    bool first = true;
  };

  void BuildGraph();
  void EndGraph(bool keepTime);
  void EvaluateRange(double from, double to, float deltaTime, bool jump, bool looped);
  void FireMarkers(double from, double to, bool jump, bool first);
  void Deliver(const TrackAsset& track, const Marker& marker);
  GameObject* BoundObject(const TrackAsset& track) const;
  void PauseAll();
  void NotifyPlayingClips(PlayState state);
  void ApplyPending();

  std::map<const TrackAsset*, Ref<Object>> bindings_;
  std::unique_ptr<Graph> graph_;
  double time_ = 0;
  PlayState state_ = PlayState::Paused;
  int evaluating_ = 0;
  bool hasPending_ = false;
  double pending_ = 0;
};

}  // namespace lv::engine::timeline
