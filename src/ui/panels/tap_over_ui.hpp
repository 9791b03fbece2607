#pragma once
// TapOverUI: shows a short effect wherever the player taps on UI, except when the top-most hit is
// one of the registered exception objects. The world's tap input hands it each UI tap (the hits
// under the finger, top-most first, and the tap position in canvas units) through OnUiTap. The
// class-wide state (the last started instance, the exceptions, the switch, the live effects)
// outlives the component.
#include <vector>

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"

namespace Lumaville {

class TapOverUI : public lv::engine::Cloneable<TapOverUI> {
 public:
  static constexpr const char* TapEffect = "43_tap_screen_overUI";
  static constexpr float EffectSeconds = 3;
  static constexpr const char* SortingLayer = "Particle_UI";
  static constexpr int SortingOrder = 999;

  bool enableOnStart = true;

  // A tap on UI: nothing while switched off or when the top-most hit is an exception object;
  // otherwise the tap effect under this object at (x, y, 0), handed back after 3 seconds.
  void OnUiTap(const std::vector<lv::engine::ui::RaycastResult>& hits, lv::engine::Vector2 position);

  static TapOverUI* Instance();
  static void SetEnable(bool enable);
  static bool IsEnable();
  static void AddUIException(lv::engine::GameObject* object);
  static void RemoveUIException(lv::engine::GameObject* object);
  // The instance's canvas overrides sorting on "Particle_UI" at order 999.
  static void SetCanvasSortingLayer();
  // Shows or hides every live tap effect; a shown effect is not restarted.
  static void ImmediateSetActiveGlobal(bool enabled);
  static std::vector<lv::engine::GameObject*> ClusterObjects();
  static void ResetForTests();

 protected:
  void Start() override;
};

}  // namespace Lumaville
