/*
 * Turns a plant's recorded times into a growth state, a graphic and the texts of a time panel.
 * FarmingStateSetup decides the state for a given moment, passes it on through Change, and keeps
 * the current state and the address of the graphic. FarmingGrowingLoop then polls the record and
 * reports the later transitions through its own callback, which may restart the loop from inside a
 * running check. FarmingTimeUI is separate from both: it keeps its own copy of the record and runs
 * its own cancellable countdown. The loop and the countdown each replace their cancellation source
 * on a new start, so the older run ends itself.
 */
#include "minigame/farming/farming_growing.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "core/time_utils.hpp"
#include "engine/renderer.hpp"
#include "engine/tasks/awaiters.hpp"
#include "localization/localization_system.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "minigame/minigame_town.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "world/camera_follow.hpp"

namespace Lumaville {

namespace {

// Signed: the result is negative when `to` lies before `from`. GrowthStepOf and Clamp turn such
// values into 0 for their callers.
double SecondsBetween(const lv::DateTimeOffset& from, const lv::DateTimeOffset& to) { return (to - from).TotalSeconds(); }

double Clamp(double value, double low, double high) {
  if (!(value > low)) return low;  // NaN as well
  return value > high ? high : value;
}

}  // namespace

// The seed, young and dead names become part of the sprite name in SetPlantAnimationAndGraphic, so
// changing their spelling changes which graphic is addressed. A value outside the enum gives an
// empty string.
const char* FarmingStateName(FarmingState state) {
  switch (state) {
    case FarmingState::idle: return "idle";
    case FarmingState::seed: return "seed";
    case FarmingState::young: return "young";
    case FarmingState::grow: return "grow";
    case FarmingState::growing: return "growing";
    case FarmingState::protect: return "protect";
    case FarmingState::unProtect: return "unProtect";
    case FarmingState::harvest: return "harvest";
    case FarmingState::dead: return "dead";
  }
  return "";
}

// Counts the whole steps that have passed: 7 s with a step of 3 s is 2.33, so step 2. A time
// before the planting gives 0.
std::int32_t GrowthStepOf(double elapsedSeconds, double stepSeconds) {
  const double quotient = elapsedSeconds / stepSeconds;
  // A step length of 0 makes the quotient infinite or NaN, and either counts as step 0.
  if (!std::isfinite(quotient)) return 0;
  const double truncated = std::trunc(quotient);
  // Casting a double beyond the int32 range is undefined behaviour, so large quotients saturate
  // before the cast.
  if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return truncated < 0 ? 0 : static_cast<std::int32_t>(truncated);
}

// The three lengths, in seconds, against which the time panel clamps its passed times. Protection
// is counted from ripening, not from planting: ripe at 60 s and protected until 90 s gives 30.
void DeriveDurations(PlantData& plantData, const PlantStateData& record) {
  plantData.harvest = static_cast<float>(SecondsBetween(record.plantBeginAt, record.plantRipeAt));
  plantData.hungry = static_cast<float>(SecondsBetween(record.hungryBeginAt, record.hungryEndAt));
  plantData.protect = static_cast<float>(SecondsBetween(record.plantRipeAt, record.protectedEndAt));
}

// ---- FarmingStateSetup

void FarmingStateSetup::SetDataAndComponent(std::optional<PlantStateData> record, std::string plantTypeName,
                                            std::string item, float stepSeconds, StateChanger changer,
                                            std::function<void()> startLoop, SpriteAtlasGroup growAtlas,
                                            SpriteAtlasGroup defaultAtlas) {
  plantStateData = std::move(record);
  plantType = std::move(plantTypeName);
  itemId = std::move(item);
  growEachStepAnimationTime = stepSeconds;
  changeFarmingState = std::move(changer);
  startGrowingLoop = std::move(startLoop);
  growSpriteAtlasGroup = growAtlas;
  defaultSpriteAtlasGroup = defaultAtlas;
  // The handlers capture `this`, so they stay valid only while this setup remains at its address.
  // The keys are growth steps, looked up by ForceSetStepGrowingPlant.
  growingStateHandlers.clear();
  growingStateHandlers[0] = [this] { Change(FarmingState::seed); };
  growingStateHandlers[1] = [this] { Change(FarmingState::young); };
  growingStateHandlers[2] = [this] { Change(FarmingState::grow); };
}

// Replaces the record and step length but keeps the callbacks, atlases and handlers of
// SetDataAndComponent. No state is changed here; that takes a following SetPassedState or
// SetFinishedState.
void FarmingStateSetup::SetUpdateData(std::optional<PlantStateData> record, float stepSeconds) {
  plantStateData = std::move(record);
  growEachStepAnimationTime = stepSeconds;
}

void FarmingStateSetup::SetPassedState() { SetStateAt(TimeUtils::Now()); }

// Judges the plant at its ripening time at the earliest, so a local clock still short of
// plantRipeAt can't lead back into the growing branch. With ripening at 60 and a clock at 58, the
// state is chosen for 60.
void FarmingStateSetup::SetFinishedState() {
  if (!plantStateData) return;
  const lv::DateTimeOffset now = TimeUtils::Now();
  SetStateAt(now < plantStateData->plantRipeAt ? plantStateData->plantRipeAt : now);
}

// The order of the tests decides the result. Starvation comes first: with hunger ending at 40 and
// ripening at 60, a plant looked at for the first time at 70 is dead, although its ripening time
// has passed as well. A collected plant is looked for only after ripening and is also shown as
// dead. An instant equal to a limit counts as past it.
void FarmingStateSetup::SetStateAt(const lv::DateTimeOffset& now) {
  if (!plantStateData) return;
  // This refers into the member, and a state change may replace the record. Each branch therefore
  // makes its change as the last step and reads nothing from `plant` afterwards.
  const PlantStateData& plant = *plantStateData;
  if (plant.hungryEndAt < plant.plantRipeAt && now >= plant.hungryEndAt) {
    Change(FarmingState::dead);
  } else if (now < plant.plantRipeAt) {
    SetGrowingAndStartLoop();
  } else if (IsAlreadyHarvest()) {
    Change(FarmingState::dead);
  } else {
    Change(now < plant.protectedEndAt ? FarmingState::protect : FarmingState::unProtect);
  }
}

// Builds the address of the graphic as atlas[name]. With plantType "tree", young gives the name
// "treeyoung"; with itemId "corn", harvest and animation id 2 give "corn2". Harvest and grow use
// the item's atlas, while seed, young and dead use the default one.
void FarmingStateSetup::SetPlantAnimationAndGraphic(FarmingState state, std::int32_t animationId) {
  SpriteAtlasGroup atlas = SpriteAtlasGroup::None;
  std::string name;
  switch (state) {
    case FarmingState::harvest:
      atlas = growSpriteAtlasGroup;
      name = itemId + std::to_string(animationId);
      break;
    case FarmingState::idle: shownGraphic.clear(); break;
    case FarmingState::seed:
    case FarmingState::young:
    case FarmingState::dead:
      atlas = defaultSpriteAtlasGroup;
      name = plantType + FarmingStateName(state);
      break;
    case FarmingState::grow:
      atlas = growSpriteAtlasGroup;
      name = itemId + "grow";
      break;
    // Returning here leaves shownGraphic as it was, so the harvest graphic stays up while the
    // plant is protect or unProtect.
    default: return;  // growing, protect and unProtect draw nothing
  }
  // Idle has no address to build, so the renderer's sprite is removed instead, if there is a
  // renderer.
  if (state == FarmingState::idle) {
    if (lv::engine::SpriteRenderer* renderer = plantSprite.Get()) renderer->sprite.reset();
    return;
  }
  // The sprite itself is the template's asset; the spot keeps the address it draws.
  shownGraphic = SpriteAtlasGroupName(atlas) + "[" + name + "]";
}

void FarmingStateSetup::SetIdleStateAndGraphic() {
  plantStateData.reset();
  SetPlantAnimationAndGraphic(FarmingState::idle, 0);
  currentState = FarmingState::idle;
}

// The growing state is set before the loop starts because the loop chooses its check by state. The
// graphic is forced at once from the elapsed time rather than left to the first check.
void FarmingStateSetup::SetGrowingAndStartLoop() {
  currentState = FarmingState::growing;
  ForceSetStepGrowingPlant();
  if (startGrowingLoop) startGrowingLoop();
}

// Harvest is requested before the state becomes protect, because SetHarvestGraphic returns without
// drawing once protect is set. The early return keeps a repeated call from restarting the loop.
void FarmingStateSetup::SetAndStartProtectStateAndChangeToHarvest() {
  if (currentState == FarmingState::protect) return;
  Change(FarmingState::harvest);
  currentState = FarmingState::protect;
  if (startGrowingLoop) startGrowingLoop();
}

// No loop is started here, since no later time limit follows the end of protection.
void FarmingStateSetup::SetUnprotectStateAndChangeToHarvest() {
  Change(FarmingState::harvest);
  currentState = FarmingState::unProtect;
}

// Under protect the graphic is already the harvest one and is left alone. Without a record,
// animation id 0 is used.
void FarmingStateSetup::SetHarvestGraphic() {
  if (currentState == FarmingState::protect) return;
  SetPlantAnimationAndGraphic(FarmingState::harvest, plantStateData ? plantStateData->animationId : 0);
}

void FarmingStateSetup::SetDeadStateAndGraphic() {
  SetPlantAnimationAndGraphic(FarmingState::dead, 0);
  currentState = FarmingState::dead;
}

// Picks the growth graphic directly from the time since planting; without a record the elapsed
// time is 0, which means seed.
void FarmingStateSetup::ForceSetStepGrowingPlant() {
  const double elapsed = plantStateData ? SecondsBetween(plantStateData->plantBeginAt, TimeUtils::Now()) : 0;
  std::int32_t step = GrowthStepOf(elapsed, growEachStepAnimationTime);
  // Grow is the last graphic, so later steps fall back to it: 100 s at 3 s a step is step 33,
  // drawn as 2. The loop's own check has no such cap and relies on this call for plants already
  // past step 2.
  if (step > 2) step = 2;
  if (auto handler = growingStateHandlers.find(step); handler != growingStateHandlers.end() && handler->second) {
    handler->second();
  }
}

// True when the hunger period ends before ripening, so the plant can starve. If both end at the
// same instant, it can't.
bool FarmingStateSetup::IsPossibleDeadBeforeRipe() const {
  return plantStateData && plantStateData->hungryEndAt < plantStateData->plantRipeAt;
}
bool FarmingStateSetup::IsPlantDead(const lv::DateTimeOffset& now) const {
  return IsPossibleDeadBeforeRipe() && now >= plantStateData->hungryEndAt;
}
bool FarmingStateSetup::IsPossibleRipe(const lv::DateTimeOffset& now) const {
  return plantStateData && now >= plantStateData->plantRipeAt;
}
// A collectedAt in year 1 is the unset default date, which means the plant has not been collected.
bool FarmingStateSetup::IsAlreadyHarvest() const { return plantStateData && plantStateData->collectedAt.Year() > 1; }
// Tests only the end of the protection, so it is also true before the plant is ripe.
bool FarmingStateSetup::IsProtecting(const lv::DateTimeOffset& now) const {
  return plantStateData && now < plantStateData->protectedEndAt;
}

// ---- FarmingGrowingLoop

FarmingGrowingLoop::FarmingGrowingLoop(RecordGetter getPlantStateData, FarmingStateSetup::StateChanger changeFarmingState,
                                       float growEachStepAnimationTime, std::function<FarmingState()> farmingState)
    : changeFarmingState(std::move(changeFarmingState)),
      farmingState(std::move(farmingState)),
      growEachStepAnimationTime(growEachStepAnimationTime),
      getPlantStateData(std::move(getPlantStateData)) {}

// Stops the previous run first, so at most one loop holds an uncancelled token. The new run gets a
// fresh source because a cancelled one can't be used again.
void FarmingGrowingLoop::StartGrowingLoop() {
  StopLoop();
  cts.emplace();
  UpdatePlantState(this, cts->Token()).Forget();
}

void FarmingGrowingLoop::StopLoop() {
  if (!cts) return;
  cts->Cancel();
  cts.reset();
}

// One poll; false tells the loop to end. Without a record, or in a state other than growing and
// protect, nothing happens and polling goes on.
bool FarmingGrowingLoop::CheckOnce(const lv::DateTimeOffset& now) {
  // A local copy, so a state change that replaces the stored record doesn't alter the one being
  // checked.
  const std::optional<PlantStateData> record = getPlantStateData ? getPlantStateData() : std::nullopt;
  if (!record) return true;
  const FarmingState state = farmingState ? farmingState() : FarmingState::idle;
  if (state == FarmingState::growing) {
    if (CheckPlantStateEndOnGrowing(now, *record)) {
      // -1 matches no step, so the next growing plant has its first step reported even if it
      // equals the last one here.
      curretGrowingState = -1;
      return false;
    }
    CheckAndSetGrowingState(now, *record);
  } else if (state == FarmingState::protect) {
    if (CheckPlantStateEndOnProtect(now, *record)) {
      curretGrowingState = -1;
      return false;
    }
  }
  return true;
}

lv::engine::Task<void> FarmingGrowingLoop::UpdatePlantState(FarmingGrowingLoop* self, lv::engine::CancellationToken token) {
  // The loop's source is cancelled before the loop goes (StopLoop, the destructor): `self` lives
  // while the token is not cancelled.
  while (!token.IsCancellationRequested()) {
    if (!self->CheckOnce(TimeUtils::Now())) {
      // The state change inside CheckOnce may already have started a newer loop, which cancels
      // this token. Calling StopLoop then would stop that newer loop, so it is called only while
      // this run is still the current one.
      if (!token.IsCancellationRequested()) self->StopLoop();
      co_return;
    }
    // The check may have cancelled this run and still returned true, as when ripening restarts the
    // loop; leaving here avoids a needless wait.
    if (token.IsCancellationRequested()) co_return;
    bool cancelled = false;
    try {
      co_await lv::engine::Delay(DelayLoop, false, token);
    } catch (const lv::engine::OperationCanceled&) {
      // Delay reports cancellation by throwing. It is turned into a quiet return, since nobody
      // awaits this task.
      cancelled = true;
    }
    if (cancelled) co_return;
  }
}

// Starvation ends the loop. Ripening returns false, so this run ends only if the change to protect
// cancels it.
bool FarmingGrowingLoop::CheckPlantStateEndOnGrowing(const lv::DateTimeOffset& now, const PlantStateData& record) {
  if (now >= record.hungryEndAt) {
    changeFarmingState(FarmingState::dead);
    return true;
  }
  if (now >= record.plantRipeAt) changeFarmingState(FarmingState::protect);
  return false;
}

bool FarmingGrowingLoop::CheckPlantStateEndOnProtect(const lv::DateTimeOffset& now, const PlantStateData& record) {
  if (now < record.protectedEndAt) return false;
  changeFarmingState(FarmingState::unProtect);
  return true;
}

// Reports a step once, when it is first reached. With 3 s steps, seed comes at 0 s, young at 3 s
// and grow at 6 s; from 9 s on the step number is remembered without a state change.
void FarmingGrowingLoop::CheckAndSetGrowingState(const lv::DateTimeOffset& now, const PlantStateData& record) {
  const std::int32_t step = GrowthStepOf(SecondsBetween(record.plantBeginAt, now), growEachStepAnimationTime);
  if (step == curretGrowingState) return;
  if (step == 0) changeFarmingState(FarmingState::seed);
  if (step == 1) changeFarmingState(FarmingState::young);
  if (step == 2) changeFarmingState(FarmingState::grow);
  curretGrowingState = step;
}

// ---- FarmingTimeUI

void FarmingTimeUI::SetDataAndComponent(std::optional<PlantStateData> record, const PlantData& data) {
  plantStateData = std::move(record);
  plantData = data;
  // The panel faces the main scene's follow camera.
  if (lv::engine::ui::Canvas* panelCanvas = canvas.Get()) {
    // The main scene, its camera or the UI camera may be absent; the canvas then keeps the camera
    // it had. The canvas exists only after BuildPanel, so that has to run first for the camera to
    // be set.
    MainSceneDoors* doors = MinigameTown::MainScene();
    CameraFollow* follow = doors != nullptr ? doors->FollowCamera() : nullptr;
    if (follow != nullptr && follow->UICamera != nullptr) panelCanvas->SetWorldCamera(follow->UICamera);
  }
}

void FarmingTimeUI::BuildPanel(lv::engine::Transform* parent) {
  // A canvas of its own above the spot: a unit of it is a hundredth of a world unit.
  lv::engine::GameObject* holder = setting_page::MakePage("ShowStateObject", parent);
  holder->SetLayer(lv::engine::LayerMask::NameToLayer("NameText"));
  auto* panelCanvas = holder->AddComponent<lv::engine::ui::Canvas>();
  panelCanvas->SetRenderMode(lv::engine::ui::RenderMode::WorldSpace);
  auto* rect = holder->GetComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  // At the scale of 0.01 this is 3.2 by 2 units. Centred at a height of 1.6, the panel reaches
  // from 0.6 to 2.6 above the parent's origin.
  rect->SetSizeDelta({320, 200});
  holder->transform()->SetLocalPosition({0, 1.6f, 0});
  holder->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
  auto* back = holder->AddComponent<lv::engine::ui::Image>();
  back->SetColor({0, 0, 0, 0.55f});
  // The background and the texts take no raycasts, so the panel doesn't catch taps meant for what
  // lies behind it.
  back->SetRaycastTarget(false);
  // Stretches a line over the panel's width with 8 units free on each side; y is the distance from
  // the top edge down. The three lines follow without gaps: 6 + 36 = 42, 42 + 30 = 72, and 72 +
  // 120 = 192 of the 200 available.
  auto line = [holder](const char* name, float y, float height, float size) {
    lv::engine::ui::Text* text = setting_page::MakeText(name, holder->transform());
    auto* at = text->GetComponent<lv::engine::RectTransform>();
    at->SetAnchorMin({0, 1});
    at->SetAnchorMax({1, 1});
    at->SetPivot({0.5f, 1});
    at->SetSizeDelta({-16, height});
    at->SetAnchoredPosition({0, -y});
    text->SetFontSize(size);
    text->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
  };
  itemNameTextField = line("ItemName", 6, 36, 26);
  topicTextField = line("Topic", 42, 30, 20);
  timeTextField = line("Time", 72, 120, 22);
  // timeText carries colour tags, which would show up as plain characters without rich text.
  timeTextField->SetRichText(true);
  showStateObject = holder;
  canvas = panelCanvas;
  // Hidden until Draw finds panelActive set.
  holder->SetActive(false);
}

// Copies the kept texts and visibility to the widgets. Widgets that don't exist are skipped, so
// the texts can be computed without a built panel.
void FarmingTimeUI::Draw() {
  if (lv::engine::ui::Text* text = itemNameTextField.Get()) text->SetText(itemNameText);
  if (lv::engine::ui::Text* text = topicTextField.Get()) text->SetText(topicText);
  if (lv::engine::ui::Text* text = timeTextField.Get()) text->SetText(timeText);
  if (lv::engine::GameObject* panel = showStateObject.Get(); panel != nullptr && panel->activeSelf() != panelActive) {
    panel->SetActive(panelActive);
  }
}

void FarmingTimeUI::ShowTime(FarmingState state) { ShowStateDetail(state).Forget(); }

// Shows the panel for defaultShowTime rounds, recomputing the times in each one. The state is the
// one passed in at the start and isn't read again, while the record is read afresh each round.
lv::engine::Task<void> FarmingTimeUI::ShowStateDetail(FarmingState state) {
  // Ends a display still running, so two countdowns don't write to the same panel.
  Release();
  cts.emplace();
  lv::engine::CancellationToken token = cts->Token();
  FarmingTimeUI* self = this;
  for (int i = 0; i < defaultShowTime; ++i) {
    // A display that takes over an open panel finds panelActive still true and keeps the name and
    // topic already there.
    if (!self->panelActive) {
      self->panelActive = true;
      self->SetStartText();
    }
    self->CalculaterAndShowTime(state, TimeUtils::Now());
    self->Draw();
    bool cancelled = false;
    try {
      co_await lv::engine::Delay(DelayShowTimeMS, false, token);
    } catch (const lv::engine::OperationCanceled&) {
      // After a cancellation no member may be touched, since this object may be gone by the time
      // the task resumes.
      cancelled = true;
    }
    // A newer display took over (or the spot went): it hides the panel at its own end.
    if (cancelled) co_return;
  }
  self->panelActive = false;
  self->Draw();
}

void FarmingTimeUI::SetStartText() {
  itemNameText = plantStateData ? LocalizationSystem::GetItemName(plantStateData->seedId) : std::string();
  topicText = LocalizationSystem::GetText("plant_time_topic");
}

// Hunger no longer counts once the plant is ripe, so both ripe states give 0, as does a missing
// record. The result may be negative before hungryBeginAt; the caller clamps it.
double FarmingTimeUI::GetHungryTimePassed(FarmingState state, const lv::DateTimeOffset& now) const {
  if (state == FarmingState::protect || state == FarmingState::unProtect || !plantStateData) return 0;
  return SecondsBetween(plantStateData->hungryBeginAt, now);
}

// Writes three coloured lines: growth, hunger and protection. Each passed time is held between 0
// and its length: 75 s of a 60 s growth counts as 60, and the protection line stays at 0 until the
// plant is ripe.
void FarmingTimeUI::CalculaterAndShowTime(FarmingState state, const lv::DateTimeOffset& now) {
  const double hungryPassed = GetHungryTimePassed(state, now);
  const double growPassed = plantStateData ? SecondsBetween(plantStateData->plantBeginAt, now) : 0;
  const double ripePassed = plantStateData ? SecondsBetween(plantStateData->plantRipeAt, now) : 0;
  const double harvest = plantData.harvest;
  const double hungry = plantData.hungry;
  const double protect = plantData.protect;
  timeText = std::string("<color=") + harvestTextColor + ">" +
             TimeUtils::GetHMSTimeFormatFromDiff(harvest, Clamp(growPassed, 0, harvest)) + "</color>\n<color=" +
             deadTextColor + ">" + TimeUtils::GetHMSTimeFormatFromDiff(hungry, Clamp(hungryPassed, 0, hungry)) +
             "</color>\n<color=" + protectTextColor + ">" +
             TimeUtils::GetHMSTimeFormatFromDiff(protect, Clamp(ripePassed, 0, protect)) + "</color>";
}

// Cancels the running display without hiding the panel; panelActive keeps its value.
void FarmingTimeUI::Release() {
  if (!cts) return;
  cts->Cancel();
  cts.reset();
}

}  // namespace Lumaville
