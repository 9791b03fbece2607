#include "minigame/gathering/insect_catching.hpp"

#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Task;

// ---- insect catching

void InsectCatchingGameplay::Setup() {
  isFever = false;
  time_ = gameplayTime;
  insectX_ = -areaWidth * 0.25f;
  speed_ = (areaWidth * 0.5f) / gameplayTime;
  trapX_ = areaWidth * 0.5f * lv::engine::Random::Range(-0.4f, 0.4f);
}

void InsectCatchingGameplay::OnTapArea() {
  if (!isPlaying) return;
  End(true);
}

void InsectCatchingGameplay::Update() {
  if (!isPlaying) return;
  const float dt = lv::engine::Time::DeltaTime();
  insectX_ += speed_ * dt;
  if (time_ <= 0) {
    End(false);
    return;
  }
  time_ -= dt;
}

void InsectCatchingGameplay::End(bool tested) {
  isPlaying = false;
  isFever = tested && InReach();
  // The trap closes for 0.5 s, then the tap effect and the verdict.
  Ref<BaseGatheringMinigameGameplay> self(this);
  [](Ref<BaseGatheringMinigameGameplay> gameplay, int waitMs) -> Task<void> {
    co_await lv::engine::Delay(waitMs);
    if (!gameplay) co_return;
    co_await DelayGather(gameplay, gameplayTime);
  }(self, static_cast<int>(endAnimationTime * 1000)).Forget();
}

}  // namespace Lumaville
