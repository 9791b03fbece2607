/*
 * Spawns a timed effect for UI taps and keeps a list of the live ones. The state is one static
 * record shared by all instances, so the static methods work without a component. A tap passes the
 * switch and the exception list, then its effect joins the live list until the factory hands it
 * back. Code that reads the lists must expect references whose object has been destroyed.
 */
#include "ui/panels/tap_over_ui.hpp"

#include <algorithm>

#include "engine/particle_system.hpp"
#include "engine/ui/canvas.hpp"
#include "ui/effects/particle_factory.hpp"

namespace Lumaville {
namespace {

// The references test false once their object is destroyed, so entries can go stale and are pruned
// when the lists are used.
struct TapState {
  lv::engine::Ref<TapOverUI> instance;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> uiExceptionList;
  bool isEnable = false;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> clusterObjects;
};

TapState& TapOverUiState() {
  static TapState state;
  return state;
}

void DropDestroyed(std::vector<lv::engine::Ref<lv::engine::GameObject>>& list) {
  std::erase_if(list, [](const lv::engine::Ref<lv::engine::GameObject>& o) { return !o; });
}

}  // namespace

void TapOverUI::Start() {
  // Overwrites whatever SetEnable set before this component started.
  TapOverUiState().isEnable = enableOnStart;
  TapOverUiState().instance = this;
}

void TapOverUI::OnUiTap(const std::vector<lv::engine::ui::RaycastResult>& hits, lv::engine::Vector2 position) {
  TapState& state = TapOverUiState();
  if (!state.isEnable) return;
  // Only the first hit counts: with hits A, B and B as an exception, the effect still shows.
  // Without hits top is null, which matches no exception.
  const lv::engine::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
  for (const lv::engine::Ref<lv::engine::GameObject>& exception : state.uiExceptionList) {
    // The null test keeps a destroyed exception from matching a null top.
    if (exception && exception.Get() == top) return;
  }
  lv::engine::GameObject* effect = ParticleFactory::GenerateParticle(
      ParticleFactory::ParticlePath, TapEffect, {position.x, position.y, 0}, transform(), lv::engine::Vector3::one(), true);
  if (!effect) return;
  state.clusterObjects.emplace_back(effect);
  ParticleFactory::ReturnParticle(effect, EffectSeconds, [](lv::engine::GameObject* returned) {
    // Goes through the static state and not `this`, since the component may be gone after the
    // wait. Destroyed entries are dropped in the same sweep.
    std::erase_if(TapOverUiState().clusterObjects,
                  [returned](const lv::engine::Ref<lv::engine::GameObject>& o) { return !o || o.Get() == returned; });
  });
}

TapOverUI* TapOverUI::Instance() { return TapOverUiState().instance.Get(); }

void TapOverUI::SetEnable(bool enable) { TapOverUiState().isEnable = enable; }

bool TapOverUI::IsEnable() { return TapOverUiState().isEnable; }

void TapOverUI::AddUIException(lv::engine::GameObject* object) {
  if (!object) return;
  auto& list = TapOverUiState().uiExceptionList;
  DropDestroyed(list);
  // Objects are held once, so a single RemoveUIException undoes repeated adds.
  const bool present = std::any_of(list.begin(), list.end(), [object](const auto& o) { return o.Get() == object; });
  if (!present) list.emplace_back(object);
}

void TapOverUI::RemoveUIException(lv::engine::GameObject* object) {
  if (!object) return;
  auto& list = TapOverUiState().uiExceptionList;
  DropDestroyed(list);
  std::erase_if(list, [object](const auto& o) { return o.Get() == object; });
}

void TapOverUI::SetCanvasSortingLayer() {
  TapOverUI* instance = Instance();
  if (!instance) return;
  lv::engine::ui::Canvas* canvas = instance->gameObject()->GetComponent<lv::engine::ui::Canvas>();
  if (!canvas) return;
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName(SortingLayer);
  canvas->SetSortingOrder(SortingOrder);
}

void TapOverUI::ImmediateSetActiveGlobal(bool enabled) {
  // Pruned first because the loop uses each pointer without a null test.
  DropDestroyed(TapOverUiState().clusterObjects);
  for (const lv::engine::Ref<lv::engine::GameObject>& effect : TapOverUiState().clusterObjects) {
    lv::engine::GameObject* go = effect.Get();
    if (!enabled) {
      go->SetActive(false);
      continue;
    }
    auto* system = go->GetComponent<lv::engine::ParticleSystem>();
    // Play-on-awake is off only during activation, so the effect is not restarted; it is then
    // switched on for later activations.
    if (system) system->main.playOnAwake = false;
    go->SetActive(true);
    if (system) system->main.playOnAwake = true;
  }
}

std::vector<lv::engine::GameObject*> TapOverUI::ClusterObjects() {
  std::vector<lv::engine::GameObject*> out;
  for (const auto& effect : TapOverUiState().clusterObjects) {
    // Destroyed effects are skipped but stay in the list.
    if (lv::engine::GameObject* go = effect.Get()) out.push_back(go);
  }
  return out;
}

void TapOverUI::ResetForTests() { TapOverUiState() = TapState{}; }

}  // namespace Lumaville
