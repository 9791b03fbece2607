/*
 * Plays animations on numbered tracks and poses a skeleton from them. SetAnimation and
 * SetEmptyAnimation put an entry on a track through Replace, which may link the old entry for a
 * cross-fade; Update advances the times and raises the events; Apply rebuilds the pose from the
 * setup values, track by track. Update does not touch a skeleton and Apply does not advance time,
 * so a frame needs Update first, then Apply. Handlers may change tracks while Update runs, which
 * is why entries are held by shared pointers and compared again after each call.
 */
#include "engine/skeleton/animation_state.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/debug.hpp"
#include "engine/skeleton/animation_timelines.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace lv::engine::skeleton {
namespace {

// The most loops one update raises events for (a huge step after a stall raises no flood).
constexpr int kMaxLoopsAStep = 4;

// At full alpha the target itself is returned, so the result carries no rounding error from the
// blend.
float Towards(float value, float target, float alpha) { return alpha >= 1 ? target : value + (target - value) * alpha; }
float TurnTowards(float value, float target, float alpha) {
  return alpha >= 1 ? target : value + AngleBetween(value, target) * alpha;
}

// Lays the animation at `time` over the skeleton's pose: each keyed value `alpha` of the way to the
// animation's.
void ApplyAnimation(const AnimationData& animation, Skeleton& skeleton, float time, float alpha) {
  // Keys are relative to the setup pose: rotation and translation are added to it, scale
  // multiplies it. With setup x 10, a key of 4 and a current x of 12, alpha 0.25 gives 12.5. A
  // channel without keys leaves the bone's value alone. The indices are used unchecked, so the
  // skeleton must be built from the animation's own data; Apply makes sure of that.
  std::vector<Bone>& bones = skeleton.bones();
  for (const BoneTimeline& t : animation.bones) {
    Bone& bone = bones[static_cast<std::size_t>(t.boneIndex)];
    const BoneData& setup = *bone.data;
    if (!t.rotate.empty())
      bone.rotation = TurnTowards(bone.rotation, setup.rotation + SampleKeys(t.rotate, time), alpha);
    if (!t.translate.empty()) {
      const Vector2 v = SampleKeys(t.translate, time);
      bone.x = Towards(bone.x, setup.x + v.x, alpha);
      bone.y = Towards(bone.y, setup.y + v.y, alpha);
    }
    if (!t.scale.empty()) {
      const Vector2 v = SampleKeys(t.scale, time);
      bone.scaleX = Towards(bone.scaleX, setup.scaleX * v.x, alpha);
      bone.scaleY = Towards(bone.scaleY, setup.scaleY * v.y, alpha);
    }
  }
  std::vector<Slot>& slots = skeleton.slots();
  for (const SlotTimeline& t : animation.slots) {
    Slot& slot = slots[static_cast<std::size_t>(t.slotIndex)];
    // An attachment changes once the animation has the larger share of the pose.
    if (alpha >= 0.5f) {
      if (const AttachmentKey* key = KeyAt(t.attachment, time)) {
        if (key->name.empty()) {
          slot.attachment = nullptr;
        } else if (slot.attachment == nullptr || slot.attachment->name() != key->name) {
          // An attachment no skin has leaves the slot as it is.
          if (auto a = skeleton.GetAttachment(t.slotIndex, key->name)) slot.attachment = std::move(a);
        }
      }
    }
    // Unlike the bone channels, a colour key is the final colour, not an offset from the setup.
    if (!t.color.empty()) {
      const Color c = SampleKeys(t.color, time);
      slot.color = alpha >= 1 ? c : Color::Lerp(slot.color, c, alpha);
    }
  }
}

}  // namespace

// The track time keeps growing past the end; only this reading is bounded. With an end of 2 and a
// track time of 5, a looping entry reads 1 and any other holds at 2.
float TrackEntry::animationTime() const {
  if (animationEnd <= 0) return 0;
  if (loop) return Mathf::Repeat(trackTime, animationEnd);
  return std::min(trackTime, animationEnd);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("AnimationState: no skeleton data");
}

void AnimationState::Replace(int trackIndex, std::shared_ptr<TrackEntry> entry, bool mix) {
  if (trackIndex < 0) return;
  if (static_cast<std::size_t>(trackIndex) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(trackIndex) + 1);
  auto old = std::move(tracks_[static_cast<std::size_t>(trackIndex)]);
  if (mix && old && entry && entry->mixDuration > 0) {
    // One cross-fade at a time: the entry the old one still fades from drops out.
    old->mixingFrom.reset();
    entry->mixingFrom = old;
  }
  // The new entry is in place before End is raised, so a handler asking for the current entry gets
  // the new one. Setting ended_ first keeps End from being raised twice for the same entry. The
  // old entry gets End now, even if it goes on fading out as mixingFrom.
  tracks_[static_cast<std::size_t>(trackIndex)] = std::move(entry);
  if (old && !old->ended_) {
    old->ended_ = true;
    old->End.Invoke(*old);
    End.Invoke(*old);
  }
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
  const AnimationData* animation = data_->FindAnimation(animationName);
  if (!animation || trackIndex < 0) {
    Debug::LogError("AnimationState: animation not found: " + std::string(animationName));
    return nullptr;
  }
  auto entry = std::make_shared<TrackEntry>();
  entry->trackIndex = trackIndex;
  entry->animationName = animation->name;
  entry->animationEnd = animation->duration;
  // Points into data_, which this state keeps alive through its shared pointer.
  entry->animation_ = animation;
  entry->loop = loop;
  // Replace links the old entry only if this is above 0, so raising it from 0 on the returned
  // entry later starts no fade.
  entry->mixDuration = defaultMix;
  Replace(trackIndex, entry, true);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration) {
  if (trackIndex < 0) return nullptr;
  auto entry = std::make_shared<TrackEntry>();
  entry->trackIndex = trackIndex;
  entry->animationName = std::string(TrackEntry::kEmptyName);
  entry->mixDuration = mixDuration;
  // Makes Update clear the track once the fade time has passed. Until then the entry has no
  // animation of its own, so ApplyEntry draws the old one's bones back to the pose below.
  entry->trackEnd = mixDuration;
  Replace(trackIndex, entry, true);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
  if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(trackIndex)];
}

void AnimationState::ClearTrack(int trackIndex) {
  // Without a new entry there is nothing to fade into, so the animation drops out at once. The
  // check also keeps Replace from growing the list for an unused index.
  if (GetCurrent(trackIndex)) Replace(trackIndex, nullptr);
}

void AnimationState::ClearTracks() {
  for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::FireEvents(TrackEntry& entry, float from, float to, std::size_t track) {
  const AnimationData* animation = entry.animation_;
  if (!animation || animation->events.empty() || to <= from) return;
  const float duration = entry.animationEnd;
  // Each event at its time in every loop the step touches, in the step's window [from, to).
  const int first = entry.loop ? static_cast<int>(std::floor(from / duration)) : 0;
  const int last = entry.loop ? std::min(static_cast<int>(std::floor(to / duration)), first + kMaxLoopsAStep) : 0;
  // Holds the entry while handlers run and serves to notice that one of them replaced it.
  auto keep = tracks_[track];
  for (int loop = first; loop <= last; ++loop) {
    for (const AnimationEvent& e : animation->events) {
      const float at = static_cast<float>(loop) * duration + e.time;
      if (at < from || at >= to) continue;
      if (!entry.loop && e.time > duration) continue;
      entry.EventFired.Invoke(entry, e);
      EventFired.Invoke(entry, e);
      if (tracks_[track] != keep) return;  // a handler replaced the entry
    }
  }
}

void AnimationState::Update(float delta) {
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    auto entry = tracks_[i];  // kept alive while its handlers run
    if (!entry) continue;
    const float before = entry->trackTime;
    entry->trackTime += delta * timeScale * entry->timeScale;
    if (entry->mixingFrom) {
      entry->mixingFrom->trackTime += delta * timeScale * entry->mixingFrom->timeScale;
      // The fade runs on the state's time scale alone; an entry's own scale speeds up its
      // animation, not its fade.
      entry->mixTime += delta * timeScale;
      if (entry->mixTime >= entry->mixDuration) entry->mixingFrom.reset();
    }
    if (!entry->isEmptyAnimation() && entry->animationEnd > 0) {
      FireEvents(*entry, before, entry->trackTime, i);
      // Counts the ends reached so far: a loop of length 2 at track time 5 gives 2, while an entry
      // that does not loop gives at most 1. Complete is then raised once for each end not yet
      // reported, and stops if a handler replaces the entry.
      const int reached = entry->loop ? static_cast<int>(std::floor(entry->trackTime / entry->animationEnd))
                                      : (entry->trackTime >= entry->animationEnd ? 1 : 0);
      while (entry->completed_ < reached && tracks_[i] == entry) {
        ++entry->completed_;
        entry->Complete.Invoke(*entry);
        Complete.Invoke(*entry);
      }
    }
    // A negative trackEnd means no end. The first test protects an entry that a handler has just
    // put on this track.
    if (tracks_[i] == entry && entry->trackEnd >= 0 && entry->trackTime >= entry->trackEnd) Replace(static_cast<int>(i), nullptr);
  }
}

void AnimationState::ApplyEntry(TrackEntry& entry, Skeleton& skeleton) {
  const TrackEntry* from = entry.mixingFrom.get();
  if (!from || entry.mixDuration <= 0 || entry.mixTime >= entry.mixDuration) {
    if (entry.animation_) ApplyAnimation(*entry.animation_, skeleton, entry.animationTime(), 1);
    return;
  }
  const float w = entry.mixTime / entry.mixDuration;
  std::vector<Bone>& bones = skeleton.bones();
  // Remembers the pose left by the lower tracks before either animation overwrites it; the last
  // loop needs it.
  below_.resize(bones.size());
  for (std::size_t b = 0; b < bones.size(); ++b) {
    below_[b] = {bones[b].x, bones[b].y, bones[b].rotation, bones[b].scaleX, bones[b].scaleY};
  }
  // The old animation goes on in full and the new one over it by w, so a bone keyed by both moves
  // from one to the other: x 10 and x 20 at w 0.25 give 12.5.
  if (from->animation_) ApplyAnimation(*from->animation_, skeleton, from->animationTime(), 1);
  if (entry.animation_) ApplyAnimation(*entry.animation_, skeleton, entry.animationTime(), w);
  if (!from->animation_) return;
  // What only the old animation moved goes back to the pose below.
  for (const BoneTimeline& t : from->animation_->bones) {
    // Checked per channel, since the new animation may key a bone's rotation but not its position.
    // With x 0 below and 10 from the old animation, w 0.25 gives 7.5.
    const BoneTimeline* mine = entry.animation_ ? entry.animation_->TimelineOf(t.boneIndex) : nullptr;
    Bone& bone = bones[static_cast<std::size_t>(t.boneIndex)];
    const Pose& pose = below_[static_cast<std::size_t>(t.boneIndex)];
    if (!t.rotate.empty() && (!mine || mine->rotate.empty()))
      bone.rotation = TurnTowards(bone.rotation, pose.rotation, w);
    if (!t.translate.empty() && (!mine || mine->translate.empty())) {
      bone.x = Towards(bone.x, pose.x, w);
      bone.y = Towards(bone.y, pose.y, w);
    }
    if (!t.scale.empty() && (!mine || mine->scale.empty())) {
      bone.scaleX = Towards(bone.scaleX, pose.scaleX, w);
      bone.scaleY = Towards(bone.scaleY, pose.scaleY, w);
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  // Timelines address bones and slots by index, so the skeleton must share this very data object,
  // not just an equal one.
  if (skeleton.data() != data_) {
    Debug::LogError("AnimationState: applied to a skeleton of other data");
    return;
  }
  // Starts from the setup pose each time, so bones no track keys do not keep the last frame's
  // values; local changes made to bones between calls are lost. Slots are not reset here.
  for (Bone& bone : skeleton.bones()) {
    bone.x = bone.data->x;
    bone.y = bone.data->y;
    bone.rotation = bone.data->rotation;
    bone.scaleX = bone.data->scaleX;
    bone.scaleY = bone.data->scaleY;
  }
  // Lower tracks go first, so a higher track overrides them on the channels it keys.
  for (const auto& entry : tracks_) {
    if (entry) ApplyEntry(*entry, skeleton);
  }
  skeleton.UpdateWorldTransform();
}

}  // namespace lv::engine::skeleton
