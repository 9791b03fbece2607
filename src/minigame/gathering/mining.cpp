#include "minigame/gathering/mining.hpp"

#include <algorithm>

#include "engine/player_loop.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Task;

// ---- mining

void MiningGameplay::Setup() {
  isFever = true;
  elapsed_ = 0;
  playTime_ = gameplayTime;
  currentPlayStarIndex_ = 0;
}

void MiningGameplay::Play(BaseGatheringMinigameController* owner) {
  controller = owner;
  isPlaying = true;
}

float MiningGameplay::Ratio() const {
  if (currentPlayStarIndex_ >= starNum) return 0;
  const float started = elapsed_ - currentPlayStarIndex_ * waitNextStep;
  if (started <= 0) return startScale;
  return std::max(0.0f, startScale * (1.0f - started / starTime));
}

void MiningGameplay::OnTapArea() { Strike(); }

void MiningGameplay::Strike() {
  if (!CurrentStarStarted()) return;
  ++currentPlayStarIndex_;
  if (currentPlayStarIndex_ < starNum) return;
  isPlaying = false;
  const float wait = (playTime_ > 0 ? playTime_ : 0.0f) + 0.5f;
  Ref<BaseGatheringMinigameGameplay> self(this);
  [](Ref<BaseGatheringMinigameGameplay> gameplay, int waitMs) -> Task<void> {
    co_await lv::engine::Delay(waitMs);
    if (!gameplay) co_return;
    if (BaseGatheringMinigameController* owner = gameplay->Controller()) owner->Gather(gameplay->isFever);
  }(self, static_cast<int>(wait * 1000)).Forget();
}

void MiningGameplay::Update() {
  if (!isPlaying) return;
  const float dt = lv::engine::Time::DeltaTime();
  elapsed_ += dt;
  if (CurrentStarStarted() && Ratio() <= minimunRatio) {
    isFever = false;
    Strike();
  }
  playTime_ -= dt;
}

}  // namespace Lumaville
