/*
 * Plays a timeline asset on a game object by moving a play head and evaluating the tracks at each
 * new time. Play builds a graph of per-clip state, and Advance, SetTime and Evaluate all end in
 * EvaluateRange, which fires markers, then updates tracks, then calls clip behaviours. Those
 * callbacks may stop or restart the director, so the loops remember the graph they began with and
 * leave once graph_ is a different one. A SetTime made during an evaluation is parked and applied
 * when the outermost evaluation has finished.
 */
#include "engine/timeline/timeline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"

namespace lv::engine::timeline {

// An empty track ends at 0, and null markers are skipped. A marker placed after the last clip
// lengthens the track, and through duration() the timeline.
double TrackAsset::end() const {
  double out = 0;
  for (const TimelineClip& clip : clips) out = std::max(out, clip.end());
  for (const auto& marker : markers) {
    if (marker) out = std::max(out, marker->time);
  }
  return out;
}

double TimelineAsset::duration() const {
  double out = 0;
  for (const auto& track : tracks) {
    if (track) out = std::max(out, track->end());
  }
  return out;
}

TrackAsset* TimelineAsset::FindTrack(std::string_view trackName) const {
  for (const auto& track : tracks) {
    if (track && track->name == trackName) return track.get();
  }
  return nullptr;
}

// The copy shares the asset, so the track addresses that key bindings_ stay valid for it. Graph,
// time, play state and stopped listeners are not taken over: the copy begins idle at time 0.
PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : Cloneable<PlayableDirector>(other),
      playableAsset(other.playableAsset),
      extrapolationMode(other.extrapolationMode),
      playOnAwake(other.playOnAwake),
      bindings_(other.bindings_) {}

PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::Awake() {
  if (playOnAwake) Play();
}

void PlayableDirector::Update() {
  if (graph_ && state_ == PlayState::Playing) Advance(Time::DeltaTime());
}

// Ending the graph here lets behaviours get their OnGraphStop and puts objects switched by
// activation tracks back to their earlier state.
void PlayableDirector::OnDestroy() { EndGraph(false); }

void PlayableDirector::Play() {
  if (!playableAsset) return;
  if (graph_) {
    if (state_ == PlayState::Paused) Resume();
    return;
  }
  const double dur = duration();
  // A time set before Play is kept as the starting point unless it lies at or past the end; with a
  // duration of 0 it is left alone.
  if (time_ >= dur && dur > 0) time_ = 0;
  BuildGraph();
  state_ = PlayState::Playing;
  // An empty range with delta 0: clips under the start time get OnBehaviourPlay at once, and
  // because the graph is still marked first, markers exactly at that time fire too.
  EvaluateRange(time_, time_, 0, false, true);
}

// The graph holds raw pointers to the asset's tracks and clips, so the clip vectors must not be
// resized, nor tracks removed, while a graph exists.
void PlayableDirector::BuildGraph() {
  graph_ = std::make_unique<Graph>();
  for (const auto& track : playableAsset->GetOutputTracks()) {
    if (!track) continue;
    for (const TimelineClip& clip : track->clips) {
      ClipState state;
      state.track = track.get();
      state.clip = &clip;
      if (clip.asset) state.behaviour = clip.asset->CreatePlayable(*this, gameObject());
      graph_->clips.push_back(std::move(state));
    }
  }
  // A second pass, so that each OnGraphStart finds the whole graph built. The shared_ptr copy
  // keeps the behaviour alive should its own callback end the graph.
  Graph* graph = graph_.get();
  for (std::size_t i = 0; i < graph->clips.size() && graph_.get() == graph; ++i) {
    if (auto behaviour = graph->clips[i].behaviour) behaviour->OnGraphStart(Playable{this});
  }
}

void PlayableDirector::EndGraph(bool keepTime) {
  if (!graph_) return;
  // The graph leaves graph_ before any callback runs. A Stop from inside a callback then finds
  // nothing to end, and outer loops see that their graph is gone.
  std::unique_ptr<Graph> graph = std::move(graph_);
  state_ = PlayState::Paused;
  const Playable origin{this};
  for (ClipState& clip : graph->clips) {
    if (!clip.behaviour || !clip.playing) continue;
    clip.playing = false;
    // Only clips that were entered get the pause, with the last evaluated local time and a delta
    // of 0. The pauses all come before the first OnGraphStop.
    clip.behaviour->OnBehaviourPause(origin, FrameData{clip.lastLocal, clip.clip->duration, 0, PlayState::Paused});
  }
  for (ClipState& clip : graph->clips) {
    if (clip.behaviour) clip.behaviour->OnGraphStop(origin);
  }
  for (auto& [object, wasActive] : graph->activated) {
    if (object) object->SetActive(wasActive);
  }
  hasPending_ = false;
  if (!keepTime) time_ = 0;
  // Raised last, so listeners see the final time and a director without the old graph, and may
  // start a new play.
  stopped.Invoke(this);
}

void PlayableDirector::Stop() { EndGraph(false); }

void PlayableDirector::Pause() {
  if (!graph_ || state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  NotifyPlayingClips(PlayState::Paused);
}

void PlayableDirector::Resume() {
  if (!graph_ || state_ != PlayState::Paused) return;
  state_ = PlayState::Playing;
  NotifyPlayingClips(PlayState::Playing);
}

// Tells every clip under the play head that the graph paused or resumed. A behaviour may stop the
// director from its callback: the walk ends when the graph it started on is gone.
void PlayableDirector::NotifyPlayingClips(PlayState state) {
  Graph* graph = graph_.get();
  for (std::size_t i = 0; i < graph->clips.size() && graph_.get() == graph; ++i) {
    ClipState& clip = graph->clips[i];
    if (!clip.behaviour || !clip.playing) continue;
    // Holds the behaviour through the call, since the clip reference dangles if the callback ends
    // the graph.
    auto behaviour = clip.behaviour;
    const FrameData info{clip.lastLocal, clip.clip->duration, 0, state};
    if (state == PlayState::Playing) {
      behaviour->OnBehaviourPlay(Playable{this}, info);
    } else {
      behaviour->OnBehaviourPause(Playable{this}, info);
    }
  }
}

double PlayableDirector::Speed() const { return graph_ ? graph_->speed : 1.0; }

void PlayableDirector::SetSpeed(double speed) {
  // Negative speeds become 0, which makes Advance return before evaluating. The speed lives in the
  // graph, so each new play starts at 1 again.
  if (graph_) graph_->speed = std::max(0.0, speed);
}

void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* value) {
  if (!track) return;
  if (value == nullptr) {
    // Removing the entry lets BoundObject fall back to the track's authored path.
    bindings_.erase(track);
  } else {
    bindings_[track] = Ref<Object>(value);
  }
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* track) const {
  const auto found = bindings_.find(track);
  return found == bindings_.end() ? nullptr : found->second.Get();
}

const TimelineClip* PlayableDirector::ActiveClip(const TrackAsset* track) const {
  if (!graph_) return nullptr;
  const auto found = graph_->active.find(track);
  return found == graph_->active.end() ? nullptr : found->second;
}

std::vector<PlayableBehaviour*> PlayableDirector::Behaviours(const TrackAsset* track) const {
  std::vector<PlayableBehaviour*> out;
  if (!graph_) return out;
  for (const ClipState& clip : graph_->clips) {
    if (clip.track == track && clip.behaviour) out.push_back(clip.behaviour.get());
  }
  return out;
}

void PlayableDirector::SetTime(double value) {
  value = std::max(0.0, value);
  if (!graph_) {
    time_ = value;
    return;
  }
  if (evaluating_ > 0) {
    // Only the last request made during an evaluation survives; earlier ones are overwritten.
    hasPending_ = true;
    pending_ = value;
    return;
  }
  EvaluateRange(time_, value, 0, true, false);
}

void PlayableDirector::Evaluate() {
  // With from equal to to, the half-open marker range is empty, so repeated calls do not fire a
  // marker again once the graph's first evaluation is done.
  if (graph_) EvaluateRange(time_, time_, 0, false, false);
}

void PlayableDirector::Advance(double deltaTime) {
  if (!graph_ || state_ != PlayState::Playing) return;
  const double step = std::max(0.0, deltaTime) * graph_->speed;
  if (step <= 0) return;
  const double prev = time_;
  const double next = prev + step;
  const double dur = duration();
  const auto dt = static_cast<float>(step);
  if (next < dur) {
    EvaluateRange(prev, next, dt, false, false);
    return;
  }
  switch (extrapolationMode) {
    case DirectorWrapMode::Hold:
      // With a duration of 10, a step from 9.9 to 10.1 evaluates at 10; later frames start at 10
      // and evaluate nothing, though the state stays Playing.
      if (prev < dur) EvaluateRange(prev, dur, dt, false, false);
      break;
    case DirectorWrapMode::None:
      EvaluateRange(prev, dur, dt, false, false);
      // A callback may have stopped the graph or moved the time back during the evaluation; in
      // both cases there is no end to handle.
      if (graph_ && time_ >= dur) EndGraph(true);
      break;
    case DirectorWrapMode::Loop: {
      Graph* graph = graph_.get();
      // Evaluating at the duration first fires the remaining markers and makes all playing clips
      // leave, since no clip extends beyond it. They can then be entered afresh in the next round.
      EvaluateRange(prev, dur, dt, false, false);
      if (graph_.get() != graph || time_ < dur) break;  // stopped, or a behaviour moved the time
      // With a duration of 10, a next time of 10.3 leaves 0.3. A next time of 23 leaves 3, and the
      // full round in between is not played. The zero check keeps fmod from returning NaN.
      const double rest = dur > 0 ? std::fmod(next, dur) : 0;
      // The start is inclusive here so that a marker at 0 fires on each round.
      EvaluateRange(0, rest, dt, false, true);
      break;
    }
  }
}

// An explicit binding wins over the authored path. A bound object that is neither a game object
// nor a component yields null without trying the path.
GameObject* PlayableDirector::BoundObject(const TrackAsset& track) const {
  if (Object* bound = GetGenericBinding(&track)) {
    if (auto* object = dynamic_cast<GameObject*>(bound)) return object;
    if (auto* component = dynamic_cast<Component*>(bound)) return component->gameObject();
    return nullptr;
  }
  if (!track.authoredPath.empty() && gameObject() != nullptr) {
    if (Transform* found = transform()->Find(track.authoredPath)) return found->gameObject();
  }
  return nullptr;
}

void PlayableDirector::Deliver(const TrackAsset& track, const Marker& marker) {
  const auto* notification = dynamic_cast<const INotification*>(&marker);
  if (notification == nullptr) return;
  GameObject* target = BoundObject(track);
  if (target == nullptr) target = gameObject();
  if (target == nullptr) return;
  for (NotificationReceiver* receiver : target->GetComponents<NotificationReceiver>()) {
    Ref<NotificationReceiver> alive(receiver);
    if (alive) receiver->OnNotify(Playable{this}, *notification, nullptr);
  }
}

// Picks the markers hit by a move of the play head. The graph check opens each round because the
// previous delivery may have ended the graph, and graph->emitted with it.
void PlayableDirector::FireMarkers(double from, double to, bool jump, bool inclusiveFrom) {
  Graph* graph = graph_.get();
  const bool first = graph->first;
  for (const auto& track : playableAsset->GetOutputTracks()) {
    if (!track) continue;
    for (const auto& markerPtr : track->markers) {
      if (graph_.get() != graph) return;
      const Marker* marker = markerPtr.get();
      if (marker == nullptr) continue;
      const auto* options = dynamic_cast<const INotificationOptionProvider*>(marker);
      const std::int32_t flags = options ? options->flags() : 0;
      if ((flags & TriggerOnce) != 0 &&
          std::find(graph->emitted.begin(), graph->emitted.end(), marker) != graph->emitted.end()) {
        continue;
      }
      const double t = marker->time;
      bool hit = false;
      if (first) {
        // Starting a play at 2 fires any marker at 2, and a marker at 1 only if it is retroactive.
        hit = t == to || (t < to && (flags & Retroactive) != 0);
      } else if (jump) {
        // A jump from 1 to 3 fires a retroactive marker at 2 but no plain one, not even at 3. A
        // backward jump fires nothing.
        hit = (flags & Retroactive) != 0 && to > from && t > from && t <= to;
      } else {
        // Leaving out the start keeps neighbouring frames from sharing a marker: one at 1.5 fires
        // in the step 1.0 to 1.5 and not in 1.5 to 2.0.
        hit = (inclusiveFrom ? t >= from : t > from) && t <= to;
      }
      if (!hit) continue;
      // Recorded before delivery, because the receiver may end the graph or evaluate again, and a
      // trigger-once marker must already count as fired then.
      graph->emitted.push_back(marker);
      Deliver(*track, *marker);
    }
  }
}

void PlayableDirector::EvaluateRange(double from, double to, float deltaTime, bool jump, bool inclusiveFrom) {
  if (!graph_) return;
  Graph* graph = graph_.get();
  // Set before any callback, so that time() gives them the new time.
  time_ = to;
  ++evaluating_;
  // Lowers the depth on every way out of the block, early returns included; otherwise later
  // SetTime calls would stay parked.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  };
  {
    Leave leave{evaluating_};
    FireMarkers(from, to, jump, inclusiveFrom);
    for (const auto& track : playableAsset->GetOutputTracks()) {
      if (graph_.get() != graph) return;
      if (!track) continue;
      if (track->type == TrackType::Custom) {
        // Clears the old entry; the clip loop below records the clip again if the play head is
        // inside it.
        graph->active.erase(track.get());
        continue;
      }
      const TimelineClip* under = nullptr;
      for (const TimelineClip& clip : track->clips) {
        // The end is exclusive, so of two adjoining clips only the later one is active at the
        // seam. Where clips overlap, the last in the list wins.
        if (clip.start <= to && to < clip.end()) under = &clip;
      }
      if (track->type == TrackType::Activation) {
        if (GameObject* object = BoundObject(*track)) {
          // The state is saved once per object, before its first switch. If two tracks drive the
          // same object, the second must not save what the first has just set.
          const bool known = std::any_of(graph->activated.begin(), graph->activated.end(),
                                         [object](const auto& entry) { return entry.first.Get() == object; });
          if (!known) graph->activated.emplace_back(Ref<GameObject>(object), object->activeSelf());
          object->SetActive(under != nullptr);
        }
      } else {
        if (under == nullptr) {
          // At the timeline's end the last clip stays under a held play head.
          for (const TimelineClip& clip : track->clips) {
            if (clip.start <= to && to == clip.end()) under = &clip;
          }
        }
        if (under) {
          graph->active[track.get()] = under;
        } else {
          graph->active.erase(track.get());
        }
      }
    }
    const Playable origin{this};
    for (std::size_t i = 0; i < graph->clips.size(); ++i) {
      if (graph_.get() != graph) return;
      ClipState& state = graph->clips[i];
      const TimelineClip& clip = *state.clip;
      const bool inside = clip.start <= to && to < clip.end();
      if (inside) graph->active[state.track] = &clip;
      if (!state.behaviour) continue;
      auto behaviour = state.behaviour;
      // Clip durations must not be negative, as std::clamp needs its lower bound to be no greater
      // than its upper.
      const double local = std::clamp(to - clip.start, 0.0, clip.duration);
      if (inside && !state.playing) {
        // State is written before each callback, because the graph that owns it may be destroyed
        // inside. The entering evaluation sends only OnBehaviourPlay; ProcessFrame begins with the
        // next one.
        state.playing = true;
        state.lastLocal = local;
        behaviour->OnBehaviourPlay(origin, FrameData{local, clip.duration, deltaTime, PlayState::Playing});
      } else if (inside) {
        state.lastLocal = local;
        behaviour->ProcessFrame(origin, FrameData{local, clip.duration, deltaTime, PlayState::Playing});
      } else if (state.playing) {
        state.playing = false;
        // For a clip from 2 to 5, a step from 4.9 to 5.2 reports local time 3 with the frame's
        // delta; a jump from 4 to 8 reports 2 with delta 0. A clip passed over whole in one step
        // gets no callback.
        const FrameData info = jump ? FrameData{state.lastLocal, clip.duration, 0, PlayState::Paused}
                                    : FrameData{local, clip.duration, deltaTime, PlayState::Paused};
        behaviour->OnBehaviourPause(origin, info);
      }
    }
    if (graph_.get() == graph) graph->first = false;
  }
  if (graph_.get() == graph && hasPending_ && evaluating_ == 0) {
    // Cleared before the jump, so that a SetTime made during it is parked as a new request and run
    // in turn.
    hasPending_ = false;
    EvaluateRange(time_, pending_, 0, true, false);
  }
}

}  // namespace lv::engine::timeline
