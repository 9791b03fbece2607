#include "engine/skeleton/animation_state.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/debug.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace lv::engine::skeleton {

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("AnimationState: no skeleton data");
}

void AnimationState::Replace(int trackIndex, std::shared_ptr<TrackEntry> entry) {
  if (trackIndex < 0) return;
  if (static_cast<std::size_t>(trackIndex) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(trackIndex) + 1);
  auto old = std::move(tracks_[static_cast<std::size_t>(trackIndex)]);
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
  entry->loop = loop;
  Replace(trackIndex, entry);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration) {
  if (trackIndex < 0) return nullptr;
  auto entry = std::make_shared<TrackEntry>();
  entry->trackIndex = trackIndex;
  entry->animationName = std::string(TrackEntry::kEmptyName);
  entry->mixDuration = mixDuration;
  entry->trackEnd = mixDuration;
  Replace(trackIndex, entry);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
  if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(trackIndex)];
}

void AnimationState::ClearTrack(int trackIndex) {
  if (GetCurrent(trackIndex)) Replace(trackIndex, nullptr);
}

void AnimationState::ClearTracks() {
  for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Update(float delta) {
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    auto entry = tracks_[i];  // kept alive while its handlers run
    if (!entry) continue;
    entry->trackTime += delta * timeScale * entry->timeScale;
    if (!entry->isEmptyAnimation() && entry->animationEnd > 0) {
      const int reached = entry->loop ? static_cast<int>(std::floor(entry->trackTime / entry->animationEnd))
                                      : (entry->trackTime >= entry->animationEnd ? 1 : 0);
      while (entry->completed_ < reached && tracks_[i] == entry) {
        ++entry->completed_;
        entry->Complete.Invoke(*entry);
        Complete.Invoke(*entry);
      }
    }
    if (tracks_[i] == entry && entry->trackEnd >= 0 && entry->trackTime >= entry->trackEnd) Replace(static_cast<int>(i), nullptr);
  }
}

}  // namespace lv::engine::skeleton
