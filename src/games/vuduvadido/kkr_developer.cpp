/*
 * Builds a panel of three buttons that call the game manager's GetKeyItem and GetMythicItem or run
 * a leave callback, and separately reports wire spheres around up to two targets. Place must
 * supply the buttons before Awake runs, since Awake connects the clicks.
 */
#include "games/vuduvadido/kkr_developer.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

KKRCheat* KKRCheat::Place(lv::engine::Transform* parent, KKRGameManager* game, std::function<void()> backToMainGame) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("KKRCheat", parent);
  object->AddComponent<lv::engine::RectTransform>();
  // Inactive while the fields are filled: Awake waits for activation, and run earlier it would
  // find null buttons and connect nothing.
  object->SetActive(false);
  auto* cheat = object->AddComponent<KKRCheat>();
  cheat->game = game;
  cheat->backToMainGame = std::move(backToMainGame);
  cheat->getKey = setting_page::MakeButton("GetKey", object->transform());
  cheat->getKindTouch = setting_page::MakeButton("GetKindTouch", object->transform());
  cheat->leave = setting_page::MakeButton("Leave", object->transform());
  object->SetActive(true);
  return cheat;
}

void KKRCheat::Awake() {
  // The click handlers hold this Ref instead of a raw pointer, so a click after the panel is
  // destroyed does nothing.
  lv::engine::Ref<KKRCheat> self(this);
  if (getKey) {
    getKey->onClick.RemoveAllListeners();
    getKey->onClick.AddListener([self] {
      if (KKRCheat* cheat = self.Get(); cheat != nullptr && cheat->game != nullptr) cheat->game->GetKeyItem();
    });
  }
  if (getKindTouch) {
    getKindTouch->onClick.RemoveAllListeners();
    getKindTouch->onClick.AddListener([self] {
      if (KKRCheat* cheat = self.Get(); cheat != nullptr && cheat->game != nullptr) cheat->game->GetMythicItem();
    });
  }
  if (leave) {
    leave->onClick.RemoveAllListeners();
    leave->onClick.AddListener([self] {
      if (KKRCheat* cheat = self.Get(); cheat != nullptr && cheat->backToMainGame) cheat->backToMainGame();
    });
  }
}

std::vector<KKRGizmosDebuger::WireSphere> KKRGizmosDebuger::OnDrawGizmos() const {
  // A missing target is skipped, so the list has zero to two entries and an index doesn't identify
  // a target: with only mysticRigTarget set, its sphere is entry 0.
  std::vector<WireSphere> spheres;
  if (magicCircleTarget) spheres.push_back({magicCircleTarget->position(), magicCricleRadius});
  if (mysticRigTarget) spheres.push_back({mysticRigTarget->position(), mysticRigRadius});
  return spheres;
}

}  // namespace Lumaville
