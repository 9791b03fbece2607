/*
 * Runs a guide from Initialize, which finds what the target object holds, joins the radar's update
 * and locks the HUD, to ClearInteracted, which undoes this. In between, Update turns the arrow,
 * and CheckRadar, called by the radar and by Update for a recorded warp, decides whether the
 * player has arrived. An arrival clears the guide's state first, then runs the stored action and
 * last pauses the joystick. The mode flag and warpZoneId are static, so all instances share them.
 */
#include "dialog/location_guide.hpp"

#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "dialog/guide_buttons.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/renderer.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/interactable_object_by_condition.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/input/character_radar.hpp"
#include "world/input/joy_stick_input.hpp"
#include "world/npc_character.hpp"
#include "world/warp_area.hpp"

namespace Lumaville {

namespace {

// The joystick comes back after the pause, unless it went meanwhile.
lv::engine::Task<void> LocationGuideResumeJoyStick(lv::engine::Ref<JoyStickInput> joystick) {
  // The reference is a parameter taken by value, so it lives in the coroutine across the wait and
  // can tell afterwards whether the joystick still exists.
  co_await lv::engine::Delay(std::chrono::milliseconds(LocationGuide::JoyStickPauseMillisec));
  if (joystick) joystick->SetEnableJoystick(true);
}

// The arrow under the player when none was given: a flat wedge at the feet pointing along its
// forward axis, which ArrowToTarget turns towards the target.
lv::engine::GameObject* LocationGuideDefaultArrow(lv::engine::Transform* player) {
  lv::engine::GameObject* arrow = lv::engine::GameObject::Create("LocationGuideArrow", player);
  std::vector<lv::engine::Vector3> vertices = {{-0.35f, 0.05f, 0.4f}, {0.35f, 0.05f, 0.4f}, {0, 0.05f, 1.3f}};
  // The same triangle in both windings, so it shows from above and below even where back faces are
  // culled.
  std::vector<int> triangles = {0, 2, 1, 0, 1, 2};
  arrow->AddComponent<lv::engine::MeshFilter>()->sharedMesh =
      std::make_shared<lv::engine::Mesh>("LocationGuideArrow", std::move(vertices), std::move(triangles));
  auto material = std::make_shared<lv::engine::Material>("Universal Render Pipeline/Lit");
  material->SetColor(lv::engine::Material::kColor, lv::engine::Color{1.0f, 0.78f, 0.1f, 1});
  arrow->AddComponent<lv::engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return arrow;
}

}  // namespace

void LocationGuide::Update() {
  ArrowToTarget();
  // A warp walked into while guided travels at the next update: the radar reports no warp, so the
  // guide asks once the warp has recorded its zone.
  if (warpArea && !warpZoneId.empty()) CheckRadar();
}

// Height counts in the length but is dropped from the result, so the vector can be shorter than 1:
// from (0, 0, 0) to (3, 4, 0) the length is 5 and the result (0.6, 0, 0). ArrowToTarget uses only
// its heading.
lv::engine::Vector3 LocationGuide::ArrowLookDirection(lv::engine::Vector3 from, lv::engine::Vector3 to) {
  const lv::engine::Vector3 delta{to.x - from.x, to.y - from.y, to.z - from.z};
  const float length = delta.magnitude();
  if (length <= 0.00001f) return {0, 0, 0};
  return {delta.x / length, 0, delta.z / length};
}

void LocationGuide::Initialize(lv::engine::GameObject* obj, Action action) {
  if (obj == nullptr) {
    lv::engine::Debug::LogWarning("[LocationGuide] No place to lead to");
    return;
  }
  objLocationGuide = obj;
  onInteraced = std::move(action);
  baseFurnitureObject = obj->GetComponent<BaseFurnitureObject>();
  npcCharacter = obj->GetComponentInChildren<NpcCharacter>(true);
  warpArea = obj->GetComponentInChildren<WarpArea>(true);
  fishingSpot.Reset();
  if (isFishingSpot) {
    for (InteractableObjectByCondition* spot : obj->GetComponentsInChildren<InteractableObjectByCondition>(true)) {
      if (isFishingSpot(*spot)) {
        fishingSpot = spot;
        break;
      }
    }
  }

  // joinedRadar keeps a second Initialize from saving the guide's own closure as the earlier
  // handler, which would then call itself without end.
  if (CharacterRadar* radar = player ? player->radar.Get() : nullptr; radar != nullptr && !joinedRadar) {
    radarBefore = radar->OnRadarUpdate;
    lv::engine::Ref<LocationGuide> self(this);
    // The guide's end puts the earlier handler back from inside this one: nothing of the closure
    // is touched after CheckRadar.
    radar->OnRadarUpdate = [self] {
      LocationGuide* guide = self.Get();
      if (guide == nullptr) return;
      if (guide->radarBefore) guide->radarBefore();
      // The earlier handler may itself have ended the guide, so membership is tested again.
      if (guide->joinedRadar) guide->CheckRadar();
    };
    joinedRadar = true;
  }

  // Only furniture gives the arrow a target; a guide to an NPC, fishing spot or warp alone runs
  // without one.
  transformTarget.Reset();
  if (BaseFurnitureObject* furniture = baseFurnitureObject.Get()) {
    transformTarget = furniture->ModelTransform() ? furniture->ModelTransform() : furniture->transform();
    if (!objArrow && player) objArrow = LocationGuideDefaultArrow(player->transform());
    if (objArrow) objArrow->SetActive(true);
  }

  if (guideButtons) guideButtons->Initialize();
  IsLocationGuideMode = true;
  lv::engine::Debug::Log("[LocationGuide] Leads to " + obj->name());
}

void LocationGuide::ArrowToTarget() {
  if (!transformTarget || !objArrow) return;
  const lv::engine::Vector3 look = ArrowLookDirection(objArrow->transform()->position(), transformTarget->position());
  // A target straight above or below gives no heading, so the arrow keeps its last rotation.
  if (look.x == 0 && look.z == 0) return;
  // atan2 takes x first because yaw is counted from the z axis: (0, 0, 1) gives 0 degrees and (1,
  // 0, 0) gives 90.
  const float yaw = std::atan2(look.x, look.z) * 180.0f / 3.14159265358979f;
  objArrow->transform()->SetRotation(lv::engine::Quaternion::Euler(0, yaw, 0));
}

void LocationGuide::CheckRadar() {
  if (!objLocationGuide) return;
  CharacterRadar* radar = player ? player->radar.Get() : nullptr;
  BaseInteractableObject* nearest = radar != nullptr ? radar->NearestInteractObject() : nullptr;

  if (WarpArea* warp = warpArea.Get(); warp != nullptr && !warpZoneId.empty()) {
    if (warpZoneId == warp->ZoneId) {
      // ClearInteracted resets warpArea, so a separate reference is kept for the travel that
      // follows it.
      lv::engine::Ref<WarpArea> through(warp);
      ClearInteracted();
      if (through) through->GoToSegmentAsync();
      CallBackGuideInteracted();
      SetJoyStick();
      return;
    }
  }
  // An NPC is reached by its id; the world's NPCs carry no interaction record of their own (their
  // interaction is their conversation), so none is asked of them.
  if (auto* npc = dynamic_cast<NpcCharacter*>(nearest)) {
    if (npcCharacter && npc->npcId() == npcCharacter->npcId()) Arrive(npc);
    return;
  }
  if (nearest != nullptr && isFishingSpot && isFishingSpot(*nearest)) {
    // The very object found by Initialize must be nearest; another fishing spot leaves the guide
    // running.
    if (static_cast<BaseInteractableObject*>(fishingSpot.Get()) == nearest) Arrive(fishingSpot.Get());
    return;
  }
  // Nothing the guide waits for is near, so the panels are hidden and offer no other interaction
  // on the way.
  if (characterControlPanel != nullptr) {
    characterControlPanel->HideLeftPanel();
    characterControlPanel->HideRightPanel();
    characterControlPanel->HideInteractionPanel();
  }
}

void LocationGuide::Arrive(Character* reached) {
  // The argument is a pointer of its own, so it still holds after this call resets the guide's
  // references. An object that is not an InteractableObjectByCondition ends the guide without
  // filling the panel.
  ClearInteracted();
  auto* target = dynamic_cast<InteractableObjectByCondition*>(reached);
  if (characterControlPanel != nullptr && target != nullptr) {
    characterControlPanel->interactableObject = lv::engine::Ref<InteractableObjectByCondition>(target);
    characterControlPanel->ShowInteractionPanel();
    characterControlPanel->SetInteractionButton(target);
    characterControlPanel->SetSubInteractionLeftButton(target);
    characterControlPanel->SetSubInteractionRightButton(target);
  }
  CallBackGuideInteracted();
  SetJoyStick();
}

void LocationGuide::LeaveRadar() {
  if (!joinedRadar) return;
  if (CharacterRadar* radar = player ? player->radar.Get() : nullptr) radar->OnRadarUpdate = std::move(radarBefore);
  radarBefore = nullptr;
  joinedRadar = false;
}

void LocationGuide::ClearInteracted() {
  warpZoneId.clear();
  LeaveRadar();
  if (objArrow) objArrow->SetActive(false);
  if (guideButtons) guideButtons->UnLockGuideButtons();
  IsLocationGuideMode = false;
  objLocationGuide.Reset();
  transformTarget.Reset();
  baseFurnitureObject.Reset();
  npcCharacter.Reset();
  warpArea.Reset();
  fishingSpot.Reset();
  if (CharacterControl* control = player ? player->Control() : nullptr) {
    control->StopMoving(false);
    // The tutorial's next step unlocks it.
    control->LockMove();
  }
}

void LocationGuide::CallBackGuideInteracted() {
  // Emptied before the call, so the action runs once and may start the next guide, whose own
  // action would otherwise be wiped.
  Action action = std::move(onInteraced);
  onInteraced = nullptr;
  if (action) action();
}

void LocationGuide::SetJoyStick() {
  if (characterControlPanel == nullptr) return;
  lv::engine::Ref<JoyStickInput> joystick = characterControlPanel->joyStickInput;
  if (!joystick) return;
  joystick->SetEnableJoystick(false);
  LocationGuideResumeJoyStick(joystick).Forget();
}

void LocationGuide::OnDestroy() {
  if (objLocationGuide) {
    // A guide that goes with its character leaves the modes it set.
    if (guideButtons) guideButtons->UnLockGuideButtons();
    IsLocationGuideMode = false;
    warpZoneId.clear();
  }
  // Stands outside the condition, as LeaveRadar has its own flag. Without it the radar would keep
  // a closure that returns at once, and the earlier handler would no longer run.
  LeaveRadar();
}

}  // namespace Lumaville
