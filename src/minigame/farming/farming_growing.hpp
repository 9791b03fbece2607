#pragma once
// What a farming spot draws while nobody touches it: FarmingStateSetup turns a plant state into
// its graphic and derives the state a plant has reached from the server's timestamps;
// FarmingGrowingLoop checks a planted spot once a second against the synchronised clock (growth
// steps, ripeness, the protection's end, starving) and never sends anything; FarmingTimeUI is the
// panel above a spot that, for three refreshes after an action or a tap, shows the plant's name and
// its three remaining times. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/date_time.hpp"
#include "content/sprite_loader.hpp"
#include "data/records/npc_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/task.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "minigame/farming/plant_execute.hpp"

namespace lv::engine {
class SpriteRenderer;
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

// The name of a state as the graphics use it ("seed", "young", "dead" ...).
const char* FarmingStateName(FarmingState state);
// The growth step of a plant begun `elapsedSeconds` ago with steps of `stepSeconds`: the quotient
// truncated toward zero (not finite: 0; beyond the 32-bit range: saturated), never below 0.
std::int32_t GrowthStepOf(double elapsedSeconds, double stepSeconds);
// The harvest, hunger and protection durations of a record, in seconds.
void DeriveDurations(PlantData& plantData, const PlantStateData& record);

class FarmingStateSetup {
 public:
  using StateChanger = std::function<void(FarmingState)>;

  std::map<std::int32_t, std::function<void()>> growingStateHandlers;
  std::optional<PlantStateData> plantStateData;
  float growEachStepAnimationTime = 0;
  StateChanger changeFarmingState;
  std::function<void()> startGrowingLoop;
  std::string itemId;
  std::string plantType;
  SpriteAtlasGroup growSpriteAtlasGroup = SpriteAtlasGroup::None;
  SpriteAtlasGroup defaultSpriteAtlasGroup = SpriteAtlasGroup::DefaultPlant;
  lv::engine::Ref<lv::engine::SpriteRenderer> plantSprite;
  // The graphic drawn last: "ATLAS[NAME]", empty for none.
  std::string shownGraphic;

  FarmingState CurrentState() const { return currentState; }
  void SetCurrentState(FarmingState state) { currentState = state; }

  void SetDataAndComponent(std::optional<PlantStateData> record, std::string plantTypeName, std::string item,
                           float stepSeconds, StateChanger changer, std::function<void()> startLoop,
                           SpriteAtlasGroup growAtlas, SpriteAtlasGroup defaultAtlas);
  void SetUpdateData(std::optional<PlantStateData> record, float stepSeconds);
  // The state the record has reached at now (dead, growing with the loop, protect or unProtect).
  void SetPassedState();
  // The same for a plant the world told finished: read no earlier than its ripeness, so that the
  // client's clock, a moment behind the world's, does not keep it growing.
  void SetFinishedState();
  void SetPlantAnimationAndGraphic(FarmingState state, std::int32_t animationId);
  void SetIdleStateAndGraphic();
  void SetGrowingAndStartLoop();
  void SetAndStartProtectStateAndChangeToHarvest();
  void SetUnprotectStateAndChangeToHarvest();
  void SetHarvestGraphic();
  void SetDeadStateAndGraphic();
  void ForceSetStepGrowingPlant();

  bool IsPossibleDeadBeforeRipe() const;
  bool IsPlantDead(const lv::DateTimeOffset& now) const;
  bool IsPossibleRipe(const lv::DateTimeOffset& now) const;
  bool IsAlreadyHarvest() const;
  bool IsProtecting(const lv::DateTimeOffset& now) const;

 private:
  void Change(FarmingState state) {
    if (changeFarmingState) changeFarmingState(state);
  }
  void SetStateAt(const lv::DateTimeOffset& now);
  FarmingState currentState = FarmingState::idle;
};

class FarmingGrowingLoop {
 public:
  static constexpr std::int32_t DelayLoop = 1000;
  using RecordGetter = std::function<std::optional<PlantStateData>()>;

  FarmingGrowingLoop(RecordGetter getPlantStateData, FarmingStateSetup::StateChanger changeFarmingState,
                     float growEachStepAnimationTime, std::function<FarmingState()> farmingState);
  ~FarmingGrowingLoop() { StopLoop(); }
  FarmingGrowingLoop(const FarmingGrowingLoop&) = delete;
  FarmingGrowingLoop& operator=(const FarmingGrowingLoop&) = delete;

  void StartGrowingLoop();
  void StopLoop();
  bool IsRunning() const { return cts.has_value(); }
  // One pass without the wait: what UpdatePlantState checks (false when the loop ends).
  bool CheckOnce(const lv::DateTimeOffset& now);
  void CheckAndSetGrowingState(const lv::DateTimeOffset& now, const PlantStateData& record);
  bool CheckPlantStateEndOnGrowing(const lv::DateTimeOffset& now, const PlantStateData& record);
  bool CheckPlantStateEndOnProtect(const lv::DateTimeOffset& now, const PlantStateData& record);
  std::int32_t CurretGrowingState() const { return curretGrowingState; }

 private:
  static lv::engine::Task<void> UpdatePlantState(FarmingGrowingLoop* self, lv::engine::CancellationToken token);

  FarmingStateSetup::StateChanger changeFarmingState;
  std::function<FarmingState()> farmingState;
  float growEachStepAnimationTime = 0;
  RecordGetter getPlantStateData;
  std::int32_t curretGrowingState = -1;
  std::optional<lv::engine::CancellationTokenSource> cts;
};

class FarmingTimeUI {
 public:
  static constexpr std::int32_t DelayShowTimeMS = 1000;
  static constexpr const char* harvestTextColor = "#06F304";
  static constexpr const char* deadTextColor = "#FEFE00";
  static constexpr const char* protectTextColor = "#0FF1F0";
  static constexpr std::uint8_t defaultShowTime = 3;

  ~FarmingTimeUI() { Release(); }

  // The panel's texts (what its text fields show) and whether it is up.
  bool panelActive = false;
  std::string itemNameText;
  std::string topicText;
  std::string timeText;
  // The drawn panel above the spot (its world-space canvas) and its three text fields; without
  // them the texts are only kept.
  lv::engine::Ref<lv::engine::GameObject> showStateObject;
  lv::engine::Ref<lv::engine::ui::Canvas> canvas;
  lv::engine::Ref<lv::engine::ui::Text> itemNameTextField;
  lv::engine::Ref<lv::engine::ui::Text> topicTextField;
  lv::engine::Ref<lv::engine::ui::Text> timeTextField;

  // The panel drawn above a spot (under `parent`, hidden), its fields set on this display.
  void BuildPanel(lv::engine::Transform* parent);

  void SetDataAndComponent(std::optional<PlantStateData> record, const PlantData& data);
  void ShowTime(FarmingState state);
  lv::engine::Task<void> ShowStateDetail(FarmingState state);
  void SetStartText();
  void CalculaterAndShowTime(FarmingState state, const lv::DateTimeOffset& now);
  double GetHungryTimePassed(FarmingState state, const lv::DateTimeOffset& now) const;
  void Release();

 private:
  std::optional<PlantStateData> plantStateData;
  PlantData plantData;
  std::optional<lv::engine::CancellationTokenSource> cts;
  // The texts and the panel's visibility onto the drawn panel.
  void Draw();
};

}  // namespace Lumaville
