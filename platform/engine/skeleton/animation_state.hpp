#pragma once
// AnimationState: which animation each track plays, advanced by Update(delta) and laid on a
// skeleton by Apply. A track entry raises Complete each time its animation reaches its end (every
// loop for a looping one), EventFired for each of the animation's events its play position passes
// (once a loop), and End once, when it leaves its track (replaced, emptied or cleared). The empty
// animation ("<empty>") mixes the track out over its mix duration.
//
// Apply poses the bones from the setup pose up: track 0 first, each higher track over the pose of
// the tracks below it, only on the bones and slots its animation keys (a walk on track 0 under an
// emote on track 1 keeps the walk's legs and takes the emote's arms). An entry that replaced
// another on its track cross-fades from it over its mix duration: at a fraction w of the mix a
// value keyed by both animations is w of the way from the old pose to the new, a value only the
// old one keyed is w of the way back to the pose below.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"

namespace lv::engine::skeleton {

class Skeleton;
class SkeletonData;
struct AnimationData;
struct AnimationEvent;

class TrackEntry {
 public:
  int trackIndex = 0;
  std::string animationName;
  float animationEnd = 0;  // the animation's duration
  bool loop = false;
  float trackTime = 0;
  float timeScale = 1;
  // Seconds of the cross-fade from the entry it replaced (the state's defaultMix when set).
  float mixDuration = 0;
  // Seconds of the cross-fade gone by.
  float mixTime = 0;
  // The entry this one cross-fades from, until the mix is over.
  std::shared_ptr<TrackEntry> mixingFrom;
  // A non-looping entry stays on its track past its end until trackEnd (never by default).
  float trackEnd = -1;
  bool isEmptyAnimation() const { return animationName == kEmptyName; }
  // Loops completed (a non-looping entry counts 1 once it reached its end).
  int completedCount() const { return completed_; }
  // Where the animation is: the track time wrapped into the animation for a looping entry, held at
  // the end for one that does not loop.
  float animationTime() const;
  // The animation's keys (null for the empty animation).
  const AnimationData* animation() const { return animation_; }

  Event<TrackEntry&> Complete;
  Event<TrackEntry&> End;
  Event<TrackEntry&, const AnimationEvent&> EventFired;

  static constexpr std::string_view kEmptyName = "<empty>";

 private:
  friend class AnimationState;
  const AnimationData* animation_ = nullptr;
  int completed_ = 0;
  bool ended_ = false;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Replaces the track's entry (the old one gets End). Null, with an error line, for an animation
  // the data does not have.
  std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view animationName, bool loop);
  std::shared_ptr<TrackEntry> SetEmptyAnimation(int trackIndex, float mixDuration);
  // The track's entry, or null.
  std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
  void ClearTrack(int trackIndex);
  void ClearTracks();

  // Advances every track by delta x timeScale x the entry's timeScale, raising Complete (entry
  // first, then the state's) and ending entries past their trackEnd.
  void Update(float delta);
  // Poses the skeleton's bones and slots from the tracks and updates its world transforms.
  void Apply(Skeleton& skeleton);
  float timeScale = 1;
  // Seconds of the cross-fade of an animation set on a track that plays another.
  float defaultMix = 0.2f;

  Event<TrackEntry&> Complete;
  Event<TrackEntry&> End;
  Event<TrackEntry&, const AnimationEvent&> EventFired;

 private:
  // The old entry, when there was one, becomes the new one's mixingFrom.
  void Replace(int trackIndex, std::shared_ptr<TrackEntry> entry, bool mix = false);
  void FireEvents(TrackEntry& entry, float from, float to, std::size_t track);
  void ApplyEntry(TrackEntry& entry, Skeleton& skeleton);
  // The bones' poses under the track being applied (kept to spare an allocation each frame).
  struct Pose {
    float x, y, rotation, scaleX, scaleY;
  };
  std::vector<Pose> below_;
  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
};

}  // namespace lv::engine::skeleton
