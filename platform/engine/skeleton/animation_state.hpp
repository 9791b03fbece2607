#pragma once
// AnimationState: which animation each track plays, advanced by Update(delta). A track entry
// raises Complete each time its animation reaches its end (every loop for a looping one) and End
// once, when it leaves its track (replaced, emptied or cleared). The empty animation ("<empty>")
// mixes the track out over its mix duration.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"

namespace lv::engine::skeleton {

class SkeletonData;

class TrackEntry {
 public:
  int trackIndex = 0;
  std::string animationName;
  float animationEnd = 0;  // the animation's duration
  bool loop = false;
  float trackTime = 0;
  float timeScale = 1;
  float mixDuration = 0;
  // A non-looping entry stays on its track past its end until trackEnd (never by default).
  float trackEnd = -1;
  bool isEmptyAnimation() const { return animationName == kEmptyName; }
  // Loops completed (a non-looping entry counts 1 once it reached its end).
  int completedCount() const { return completed_; }

  Event<TrackEntry&> Complete;
  Event<TrackEntry&> End;

  static constexpr std::string_view kEmptyName = "<empty>";

 private:
  friend class AnimationState;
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
  float timeScale = 1;

  Event<TrackEntry&> Complete;
  Event<TrackEntry&> End;

 private:
  void Replace(int trackIndex, std::shared_ptr<TrackEntry> entry);
  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
};

}  // namespace lv::engine::skeleton
