#pragma once
// LocationGuide: the beginner guide that leads the player to a place in the town, a member of the
// player's character. While it runs an arrow under the player turns towards a furniture target,
// the HUD's buttons are locked, and the guide ends when the player stands at the target's NPC or
// fishing spot, or walks into its warp: a warp the player walks into records its zone here instead
// of travelling, and the guide travels at the next radar update. Main thread only.
#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "town/beginner_guide_events.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class BaseFurnitureObject;
class Character;
class CharacterControlPanel;
class BaseInteractableObject;
class InteractableObjectByCondition;
class GuideButtons;
class NpcCharacter;
class WarpArea;

class LocationGuide final : public lv::engine::Behaviour {
 public:
  using Action = std::function<void()>;

  // The joystick stays disabled this long after the player has arrived.
  static constexpr int JoyStickPauseMillisec = 3000;

  // The guides' shared mode (BeginnerGuideEvents), which the world's places and furniture read.
  static inline bool& IsLocationGuideMode = BeginnerGuideEvents::LocationGuideMode();
  // The zone of the warp walked into while the guide runs (empty when none).
  static inline std::string warpZoneId;

  // The arrow under the player (made when the guide first needs one).
  lv::engine::Ref<lv::engine::GameObject> objArrow;
  // Set by the composition root: the player's character, the HUD's control panel and guide buttons.
  lv::engine::Ref<Character> player;
  CharacterControlPanel* characterControlPanel = nullptr;
  lv::engine::Ref<GuideButtons> guideButtons;
  // Whether an interactable is a fishing spot (the gathering games' kind).
  std::function<bool(const BaseInteractableObject&)> isFishingSpot;

  // Starts the guide to the object; the action runs when the player has arrived.
  void Initialize(lv::engine::GameObject* obj, Action action);
  // The arrow turns towards the target (every frame).
  void ArrowToTarget();
  // The radar's update while the guide runs.
  void CheckRadar();
  // Ends the guide: the HUD's buttons unlocked, the player stopped and its movement locked.
  void ClearInteracted();
  void CallBackGuideInteracted();
  // The joystick disabled, enabled again JoyStickPauseMillisec later.
  void SetJoyStick();
  // A warp walked into while the guide runs.
  static void InteractWarpPoint(const std::string& zoneId) { warpZoneId = zoneId; }

  lv::engine::GameObject* Target() const { return objLocationGuide.Get(); }

  // The direction the arrow looks along: the normalised direction to the target, flattened
  // (zero when the two points meet).
  static lv::engine::Vector3 ArrowLookDirection(lv::engine::Vector3 from, lv::engine::Vector3 to);

  static void ResetForTests() {
    IsLocationGuideMode = false;
    warpZoneId.clear();
  }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void LeaveRadar();
  // The NPC or fishing spot reached: the guide ends and the control panel offers it.
  void Arrive(Character* reached);

  lv::engine::Ref<lv::engine::GameObject> objLocationGuide;
  lv::engine::Ref<BaseFurnitureObject> baseFurnitureObject;
  lv::engine::Ref<lv::engine::Transform> transformTarget;
  lv::engine::Ref<NpcCharacter> npcCharacter;
  lv::engine::Ref<WarpArea> warpArea;
  lv::engine::Ref<InteractableObjectByCondition> fishingSpot;
  Action onInteraced;
  // The radar's handler before the guide joined it, run first on every update.
  std::function<void()> radarBefore;
  bool joinedRadar = false;
};

}  // namespace Lumaville
