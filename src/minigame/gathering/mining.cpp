/*
 * Runs a round of stars that start one after another by the clock, each to be struck before its
 * ring shrinks away. Setup lays the widgets out and resets the counters, Play starts the round,
 * and Update shrinks the rings. Taps, star buttons and expired rings all end in Strike, which
 * retires the current star and moves currentPlayStarIndex_ on. The last strike stops play and
 * hands isFever to the controller after a wait.
 */
#include "minigame/gathering/mining.hpp"

#include <algorithm>
#include <string>

#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "minigame/gathering/gathering_parts.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

using lv::engine::Ref;
using lv::engine::Task;

namespace {

using gathering_parts::Show;

// Gives null for an index out of range or an empty Ref, so lists from a template may be shorter
// than starNum as long as callers test the result.
template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].Get() : nullptr;
}

}  // namespace

// ---- mining

void MiningGameplay::MakeParts() {
  lv::engine::Transform* parent = WidgetParent();
  if (panel.empty()) {
    // Four panels side by side across the area.
    const float width = AreaWidth() / (starNum + 1);
    for (int i = 0; i < starNum + 1; ++i) {
      lv::engine::RectTransform* area =
          MakeWidget("Panel " + std::to_string(i + 1), parent, {width - 20, 360}, {1, 1, 1, 0.06f});
      // For an area 800 wide the pitch is 200 and the centres are -300, -100, 100 and 300; the
      // panels are 180 wide, which leaves gaps of 20.
      area->SetAnchoredPosition({(static_cast<float>(i) - starNum * 0.5f) * width, 0});
      panel.emplace_back(area);
    }
  }
  // Only barRect is tested, and the per-star lists are then filled together, so that one index
  // means the same star in each of them.
  if (barRect.empty()) {
    for (int i = 0; i < starNum; ++i) {
      lv::engine::GameObject* group = lv::engine::GameObject::Create("Star " + std::to_string(i + 1));
      auto* groupRect = group->AddComponent<lv::engine::RectTransform>();
      groupRect->SetParent(parent, false);
      groupRect->SetSizeDelta({barSize, barSize});
      barRect.emplace_back(groupRect);
      lv::engine::RectTransform* bar = MakeWidget("Bar", groupRect, {barSize, barSize}, {1.0f, 0.85f, 0.2f, 0.6f});
      barImage.emplace_back(bar->GetComponent<lv::engine::ui::Image>());
      lv::engine::RectTransform* idle =
          MakeWidget("Idle", groupRect, {barSize * 1.3f, barSize * 1.3f}, {1, 1, 0.6f, 0.25f});
      idleParticleArray.emplace_back(idle->gameObject());
      lv::engine::RectTransform* ring = MakeWidget("Ring", groupRect, {barSize, barSize}, {1, 1, 1, 0.45f});
      radius.emplace_back(ring);
      lv::engine::RectTransform* star =
          MakeWidget("StarButton", groupRect, {barSize * 0.6f, barSize * 0.6f}, {1.0f, 0.9f, 0.1f, 1});
      auto* image = star->GetComponent<lv::engine::ui::Image>();
      starImageArray.emplace_back(image);
      auto* button = star->gameObject()->AddComponent<lv::engine::ui::Button>();
      Ref<MiningGameplay> self(this);
      button->onClick.AddListener([self] {
        if (MiningGameplay* mining = self.Get()) mining->CheckEndStep();
      });
      starButton.emplace_back(button);
      lv::engine::RectTransform* tap =
          MakeWidget("Tap", groupRect, {barSize * 1.6f, barSize * 1.6f}, {1, 1, 1, 0.8f}, false);
      tapParticleArray.emplace_back(tap->gameObject());
    }
  }
}

void MiningGameplay::SetupUi() {
  MakeParts();
  for (const auto& ring : radius) {
    if (ring) ring->SetLocalScale({startScale, startScale, startScale});
  }
  for (const auto& image : barImage) {
    if (image) image->SetEnabled(false);
  }
  for (const auto& bar : barRect) {
    if (bar) bar->SetSizeDelta({barSize, barSize});
  }
  for (int i = 0; i < starNum; ++i) {
    if (lv::engine::RectTransform* ring = At(radius, i)) Show(Ref<lv::engine::GameObject>(ring->gameObject()), true);
    if (lv::engine::ui::Image* image = At(starImageArray, i)) image->SetEnabled(true);
    if (lv::engine::ui::Button* button = At(starButton, i)) button->SetInteractable(true);
    Show(Ref<lv::engine::GameObject>(At(idleParticleArray, i)), true);
    Show(Ref<lv::engine::GameObject>(At(tapParticleArray, i)), false);
  }
  const int panels = static_cast<int>(panel.size());
  indexToSkip = panels > 0 ? lv::engine::Random::Range(0, panels) : 0;
  int star = 0;
  // Stars fill the remaining panels in order: with indexToSkip 1, stars 0, 1 and 2 go to panels 0,
  // 2 and 3. The star number moves on even when a widget is missing, so the later stars keep their
  // panels.
  for (int p = 0; p < panels && star < starNum; ++p) {
    if (p == indexToSkip) continue;
    lv::engine::RectTransform* area = At(panel, p);
    lv::engine::RectTransform* bar = At(barRect, star);
    ++star;
    if (area == nullptr || bar == nullptr) continue;
    // A 180 x 360 panel and a star of 100 leave offsets of up to 40 across and 130 up or down.
    // Where the star is larger than its panel the offset becomes 0 and it sits at the panel's own
    // position.
    const lv::engine::Vector2 room = area->rect().size() - bar->rect().size();
    const float dx = std::max(0.0f, room.x * 0.5f);
    const float dy = std::max(0.0f, room.y * 0.5f);
    const lv::engine::Vector2 at = area->anchoredPosition();
    bar->SetAnchoredPosition({at.x + lv::engine::Random::Range(-dx, dx), at.y + lv::engine::Random::Range(-dy, dy)});
  }
}

void MiningGameplay::Setup() {
  SetupUi();
  // Fever is assumed from the start and lost only when Update finds an expired ring.
  isFever = true;
  elapsed_ = 0;
  playTime_ = gameplayTime;
  currentPlayStarIndex_ = 0;
}

void MiningGameplay::Play(BaseGatheringMinigameController* owner) {
  controller = owner;
  isPlaying = true;
}

float MiningGameplay::RingScale(int star) const {
  // Each start is fixed by the clock, not by the previous strike. At 2 s star 1 has run for 1 s,
  // so its scale is 1.5 x (1 - 1/2) = 0.75.
  const float started = elapsed_ - static_cast<float>(star) * waitNextStep;
  if (started <= 0) return startScale;
  return std::max(0.0f, startScale * (1.0f - started / starTime));
}

float MiningGameplay::Ratio() const {
  if (currentPlayStarIndex_ >= starNum) return 0;
  return RingScale(currentPlayStarIndex_);
}

void MiningGameplay::OnTapArea() {
  // Strike tests this again, but the test has to come before the sound, or a tap made too early
  // would be heard.
  if (!CurrentStarStarted()) return;
  PlaySound("minging");
  Strike();
}

void MiningGameplay::Strike() {
  if (!CurrentStarStarted()) return;
  const int star = currentPlayStarIndex_;
  Show(Ref<lv::engine::GameObject>(At(idleParticleArray, star)), false);
  Show(Ref<lv::engine::GameObject>(At(tapParticleArray, star)), true);
  if (lv::engine::ui::Button* button = At(starButton, star)) button->SetInteractable(false);
  if (lv::engine::RectTransform* ring = At(radius, star)) Show(Ref<lv::engine::GameObject>(ring->gameObject()), false);
  if (lv::engine::ui::Image* image = At(starImageArray, star)) image->SetEnabled(false);
  ++currentPlayStarIndex_;
  if (currentPlayStarIndex_ < starNum) return;
  isPlaying = false;
  // Update stops counting once isPlaying is false, so the remainder is taken here: a last strike
  // with 1.5 s left waits 2 s.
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
  // The rings of the stars not yet struck shrink.
  for (int i = currentPlayStarIndex_; i < starNum; ++i) {
    const float scale = RingScale(i);
    if (lv::engine::RectTransform* ring = At(radius, i)) ring->SetLocalScale({scale, scale, scale});
  }
  // A ring gets to 0.1 about 1.87 s after its star starts, so the last star, starting at 2 s,
  // expires at about 3.87 s, inside a round of 4 s.
  if (CurrentStarStarted() && Ratio() <= minimunRatio) {
    isFever = false;
    Strike();
  }
  playTime_ -= dt;
}

}  // namespace Lumaville
