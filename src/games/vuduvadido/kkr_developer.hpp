#pragma once
// Developer aids of a VuduvAdido scene, none of them part of normal play: KKRCheat, a small
// panel of buttons that asks the world for the four keys or a mystic item, or leaves the game,
// present only where a developer scene places it; KKRGizmosDebuger, the record of the two
// interaction radii an editor draws around the magic circle and the mystic rig (nothing in play).
// The world decides whether it honours the requests.
#include <functional>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class KKRGameManager;

class KKRCheat final : public lv::engine::Cloneable<KKRCheat> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> getKey;
  lv::engine::Ref<lv::engine::ui::Button> getKindTouch;
  lv::engine::Ref<lv::engine::ui::Button> leave;
  // The round the buttons ask for, and the way back to the main game.
  KKRGameManager* game = nullptr;
  std::function<void()> backToMainGame;

  // The panel with its three buttons under the parent (a developer scene's place).
  static KKRCheat* Place(lv::engine::Transform* parent, KKRGameManager* game, std::function<void()> backToMainGame);

 protected:
  void Awake() override;
};

class KKRGizmosDebuger final : public lv::engine::Cloneable<KKRGizmosDebuger> {
 public:
  lv::engine::Ref<lv::engine::Transform> magicCircleTarget;
  lv::engine::Ref<lv::engine::Transform> mysticRigTarget;
  float magicCricleRadius = 1.5f;
  float mysticRigRadius = 1.0f;

  struct WireSphere {
    lv::engine::Vector3 center;
    float radius = 0;
  };
  // What an editor draws: a wire sphere around each target that is set.
  std::vector<WireSphere> OnDrawGizmos() const;
};

}  // namespace Lumaville
