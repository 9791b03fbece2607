/*
 * Runs a round in which the player joins stars in index order while a ring shrinks around each of
 * them. Setup shows the stars and starts their rings one after another; a star reports a press or
 * a pointer entering it to OnPointEnterStar, which accepts the next star in order and freezes its
 * ring. Letting go or running out of time freezes the rest, and after the time left over
 * EndMinigame judges the frozen rings and calls Gather. The turn_ counter ties the staggered ring
 * starts to their round, so stopping a round is a matter of raising it.
 */
#include "minigame/gathering/stargazing.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/random.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_hover.hpp"

namespace Lumaville::Minigame::Stargazing {

using lv::engine::Ref;
using lv::engine::Task;

namespace {

constexpr lv::engine::Color kWhite{1, 1, 1, 1};
constexpr int kSelectEffectMs = 500;

void ShowObject(const Ref<lv::engine::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// The joined stars and lines turn gold.
lv::engine::Color SelectedColor() { return {1.0f, 0.85f, 0.3f, 1.0f}; }

}  // namespace

// ---- a star

void Star::Initialize(std::int32_t index, std::function<void(std::int32_t)> onEnter) {
  // Undoes what the last round left, such as the selected mark, and shows the star. The ring does
  // not shrink until StartStar.
  index_ = index;
  onEnter_ = std::move(onEnter);
  isEnable_ = true;
  selected_ = false;
  ringRunning_ = false;
  ringScale_ = StartScale;
  RandomAchorY();
  SetActive(true);
}

void Star::RandomAchorY() {
  auto* rect = dynamic_cast<lv::engine::RectTransform*>(transform());
  if (rect == nullptr) return;
  // A new height for each round: both anchors move together, so the star keeps its height of
  // AnchorYSize and its horizontal place.
  const float y = lv::engine::Random::Range(MinAnchorY, MaxAnchorY);
  rect->SetAnchorMin({rect->anchorMin().x, y});
  rect->SetAnchorMax({rect->anchorMax().x, y + AnchorYSize});
}

void Star::SetActive(bool active) {
  if (gameObject() != nullptr && gameObject()->activeSelf() != active) gameObject()->SetActive(active);
}

void Star::StartStar() {
  ringScale_ = StartScale;
  if (ring) ring->transform()->SetLocalScale({StartScale, StartScale, StartScale});
  SetRadiusAnimation(true);
}

void Star::SetRadiusAnimation(bool active) {
  ringRunning_ = active;
  ShowObject(ring, active);
}

// Freezes the ring by stopping its shrinking; ringScale_ keeps the value of this moment for the
// verdict at the end. With isEnable_ off, the star reports no further presses.
void Star::Select() {
  if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) return;
  ShowObject(tapParticleObject, true);
  SetRadiusAnimation(false);
  isEnable_ = false;
  selected_ = true;
  SetReplaceColor(SelectedColor());
  Ref<Star> self(this);
  [](Ref<Star> star) -> Task<void> {
    co_await lv::engine::Delay(kSelectEffectMs);
    if (star) ShowObject(star->tapParticleObject, false);
  }(self).Forget();
}

// Unlike SetRadiusAnimation(false), this leaves the ring visible at the size where it stopped. A
// selected star has already shown its tap effect.
void Star::PauseStar() {
  if (!selected_) ShowObject(tapParticleObject, true);
  ringRunning_ = false;
}

// Leaves ringScale_ alone; the next Initialize resets it.
void Star::Clear() {
  SetRadiusAnimation(false);
  ShowObject(tapParticleObject, false);
  SetActive(false);
  SetReplaceColor(kWhite);
}

void Star::SetReplaceColor(lv::engine::Color color) {
  for (const Ref<lv::engine::ui::Image>& image : replaceColorImages) {
    if (image) image->SetColor(color);
  }
}

void Star::OnPointerDown(lv::engine::ui::PointerEventData& eventData) {
  static_cast<void>(eventData);
  if (isEnable_ && onEnter_) onEnter_(index_);
}

void Star::OnPointerEnter(lv::engine::ui::PointerEventData& eventData) {
  static_cast<void>(eventData);
  // The sequence starts only by pressing the first star.
  if (isEnable_ && index_ != 0 && onEnter_) onEnter_(index_);
}

void Star::Update() {
  if (!ringRunning_) return;
  // At SmallestScale the ring stays that size and still counts as running.
  ringScale_ = std::max(SmallestScale, ringScale_ - ShrinkPerSecond * lv::engine::Time::DeltaTime());
  if (ring) ring->transform()->SetLocalScale({ringScale_, ringScale_, ringScale_});
}

// ---- the gameplay

void StargazingGameplay::EnsureStars() {
  // A template that brings its own stars is left as it is, and a second Setup builds nothing more;
  // the lines are made together with the stars.
  if (!stars.empty()) return;
  using lv::engine::GameObject;
  using lv::engine::RectTransform;
  auto* area = dynamic_cast<RectTransform*>(transform());
  if (area == nullptr) area = gameObject()->AddComponent<RectTransform>();
  area->SetAnchorMin({0, 0});
  area->SetAnchorMax({1, 1});
  area->SetSizeDelta({0, 0});
  for (int i = 0; i < StarCount; ++i) {
    GameObject* object = GameObject::Create("Star" + std::to_string(i));
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetParent(area, false);
    // The stars are centred at 0.14, 0.38, 0.62 and so on across the area, each 0.1 wide.
    const float x = 0.14f + 0.24f * static_cast<float>(i);
    rect->SetAnchorMin({x - 0.05f, 0});
    rect->SetAnchorMax({x + 0.05f, Star::AnchorYSize});
    rect->SetSizeDelta({0, 0});
    auto* image = object->AddComponent<lv::engine::ui::Image>();
    image->SetColor(kWhite);
    auto* star = object->AddComponent<Star>();
    star->replaceColorImages.emplace_back(image);
    GameObject* ring = GameObject::Create("Ring");
    auto* ringRect = ring->AddComponent<RectTransform>();
    ringRect->SetParent(rect, false);
    ringRect->SetAnchorMin({0, 0});
    ringRect->SetAnchorMax({1, 1});
    ringRect->SetSizeDelta({0, 0});
    ring->SetActive(false);
    star->ring = ring;
    GameObject* tap = GameObject::Create("TapEffect");
    tap->AddComponent<RectTransform>()->SetParent(rect, false);
    tap->SetActive(false);
    star->tapParticleObject = tap;
    // Hidden until Initialize shows it at the start of a round.
    object->SetActive(false);
    stars.emplace_back(star);
  }
  for (int i = 0; i + 1 < StarCount; ++i) {
    GameObject* object = GameObject::Create("Line" + std::to_string(i));
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetParent(area, false);
    const float x = 0.14f + 0.24f * static_cast<float>(i);
    rect->SetAnchorMin({x + 0.05f, 0.48f});
    rect->SetAnchorMax({x + 0.19f, 0.52f});
    rect->SetSizeDelta({0, 0});
    auto* image = object->AddComponent<lv::engine::ui::Image>();
    // A line shows the join; it takes no press.
    image->SetRaycastTarget(false);
    lines.emplace_back(image);
  }
}

void StargazingGameplay::Setup() {
  EnsureStars();
  SetupUi();
}

void StargazingGameplay::SetupUi() {
  // Raises the turn before InitailizeStar receives it below, so a ring sequence left from the last
  // round ends at its next check.
  StopLoop();
  isFever = false;
  ResetLinesColor();
  isMouseDown_ = false;
  // With -1 the next star in order is star 0.
  currentIndex_ = -1;
  playTime_ = gameplayTime;
  isPlaying = true;
  pointerWasDown_ = PrimaryPointerDown();
  InitailizeStar(turn_).Forget();
}

void StargazingGameplay::StopLoop() { ++turn_; }

void StargazingGameplay::ResetLinesColor() {
  for (const Ref<lv::engine::ui::Image>& line : lines) {
    if (line) line->SetColor(kWhite);
  }
}

Task<void> StargazingGameplay::InitailizeStar(std::uint64_t turn) {
  Ref<StargazingGameplay> self(this);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    Ref<StargazingGameplay> owner(this);
    // The star's callback holds a reference that is tested on use, so a star does not call into a
    // gameplay that is gone.
    if (stars[i]) stars[i]->Initialize(static_cast<std::int32_t>(i), [owner](std::int32_t index) {
      if (owner) owner->OnPointEnterStar(index);
    });
  }
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // A sequence from an earlier turn stops here and starts no more rings.
    if (!self || turn != turn_) co_return;
    if (stars[i]) stars[i]->StartStar();
    // No wait after the last ring; the first one starts at once.
    if (i + 1 == stars.size()) break;
    co_await lv::engine::Delay(DelayInitalize);
  }
}

// The round has been running since Setup; this just names the controller that EndMinigame reports
// to.
void StargazingGameplay::Play(BaseGatheringMinigameController* owner) { controller = owner; }

// Looks at the star that would be joined next, so after the last star the answer is false.
bool StargazingGameplay::WouldBeFever() const {
  const std::size_t next = static_cast<std::size_t>(currentIndex_ + 1);
  return isPlaying && next < stars.size() && stars[next] && stars[next]->RingRunning() && stars[next]->IsFever();
}

void StargazingGameplay::OnPointEnterStar(std::int32_t index) {
  if (!isPlaying) return;
  if (index == 0 && currentIndex_ == -1) isMouseDown_ = true;
  // Stars out of order are ignored: with currentIndex_ at 1, star 2 is taken, while stars 1 and 3
  // do nothing.
  if (index != currentIndex_ + 1) return;
  currentIndex_ = index;
  if (static_cast<std::size_t>(index) < stars.size() && stars[index]) stars[index]->Select();
  SetSelectLineColor();
}

void StargazingGameplay::SetSelectLineColor() {
  const std::int32_t line = currentIndex_ - 1;
  if (line >= 0 && static_cast<std::size_t>(line) < lines.size() && lines[line]) lines[line]->SetColor(SelectedColor());
}

bool StargazingGameplay::PrimaryPointerDown() const {
  const lv::engine::ui::EventSystem* events = lv::engine::ui::EventSystem::current();
  return events != nullptr && events->IsPointerDown(0);
}

void StargazingGameplay::Update() {
  // The pointer is followed even while no round plays, so a release is measured against the last
  // frame's real state.
  const bool down = PrimaryPointerDown();
  const bool released = pointerWasDown_ && !down;
  pointerWasDown_ = down;
  if (!isPlaying) return;
  // Joining the last star does not end the round by itself; it takes a release, counted once star
  // 0 has been joined, or the time running out.
  if (isMouseDown_ && released) {
    EndMinigameAsync();
    return;
  }
  playTime_ -= lv::engine::Time::DeltaTime();
  if (playTime_ <= 0) EndMinigameAsync();
}

void StargazingGameplay::EndMinigameAsync() {
  for (const Ref<Star>& star : stars) {
    if (star) star->PauseStar();
  }
  StopLoop();
  isMouseDown_ = false;
  isPlaying = false;
  // An early release still waits out the round: with 1.25 s left the result comes after 1250 ms,
  // and after a time-out there is no wait.
  const int waitMs = playTime_ > 0 ? static_cast<int>(playTime_ * 1000) : 0;
  Ref<StargazingGameplay> self(this);
  [](Ref<StargazingGameplay> gameplay, int ms) -> Task<void> {
    co_await lv::engine::Delay(ms);
    if (gameplay) gameplay->EndMinigame();
  }(self, waitMs).Forget();
}

void StargazingGameplay::ClearStars() {
  for (const Ref<Star>& star : stars) {
    if (star) star->Clear();
  }
}

void StargazingGameplay::EndMinigame() {
  // The rings' scales as they were frozen, before the stars are cleared.
  bool fever = currentIndex_ + 1 == static_cast<std::int32_t>(stars.size());
  // Fever needs every star joined and every ring stopped at a fever size; a missing star rules it
  // out.
  for (const Ref<Star>& star : stars) fever = fever && star && star->IsFever();
  ClearStars();
  isPlaying = false;
  isFever = fever;
  if (BaseGatheringMinigameController* owner = Controller()) owner->Gather(fever);
}

}  // namespace Lumaville::Minigame::Stargazing
