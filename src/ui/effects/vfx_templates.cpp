#include "ui/effects/vfx_templates.hpp"

#include "core/move_text.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "ui/effects/auto_destroy_particle.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/effects/ui_particle_factory.hpp"
#include "ui/effects/vfx_const.hpp"

namespace Lumaville {
namespace {

struct EffectTemplate {
  const char* path;
  const char* fileName;
  float duration;      // seconds of the particle system's cycle
  bool autoReturn;     // an AutoDestroyParticle hands the effect back when it is over
  bool isUI;           // a widget rectangle instead of a plain transform
};

// The tap effect goes back through its spawner after 3 seconds, so it carries no AutoDestroyParticle
// that would hand it back a second time.
constexpr EffectTemplate kEffects[] = {
    {ParticleFactory::ParticlePath, VfxConst::PublicMinigameInteractVfxId, 1.0f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::PublicMinigameFeverVfxId, 1.5f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::FishingVfxId, 1.0f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::MinigameInsectVfxId, 2.0f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::MoveCursorVfxId, 0.5f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::MoveFinishVfxId, 0.5f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::RewardGoodVfxId, 1.0f, true, true},
    {ParticleFactory::ParticlePath, VfxConst::RewardBadVfxId, 1.0f, true, true},
    {ParticleFactory::ParticlePath, VfxConst::LevelupVfxId, 2.0f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::WarpVfxId, 1.0f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::OnsenSakuraVfxId, 3.0f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::OnsenSteamVfxId, 3.0f, true, false},
    {ParticleFactory::ParticlePath, VfxConst::PlaySongParticle, 2.0f, true, false},
    {ParticleFactory::ParticlePath, VfxTemplates::TapScreenOverUi, 3.0f, false, true},
    {UIParticleFactory::UI_PARTICLE_PATH, VfxTemplates::UiClick, 0.5f, true, true},
};

lv::engine::GameObject* BuildEffect(const EffectTemplate& effect) {
  auto* root = lv::engine::GameObject::Create(effect.fileName);
  if (effect.isUI) root->AddComponent<lv::engine::RectTransform>();
  auto* system = root->AddComponent<lv::engine::ParticleSystem>();
  system->main.duration = effect.duration;
  system->main.loop = false;  // one-shot: an effect is over when it has played its duration
  system->main.playOnAwake = true;
  if (effect.autoReturn) root->AddComponent<AutoDestroyParticle>()->particle = system;
  return root;
}

// The floating currency readout: a label that MoveText moves and then hands back.
lv::engine::GameObject* BuildUpdateCurrency() {
  auto* root = lv::engine::GameObject::Create(ParticleFactory::UpdateCurrencyVfxId);
  root->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({200, 50});
  auto* label = lv::engine::GameObject::Create("Text", root->transform())->AddComponent<lv::engine::ui::Text>();
  root->AddComponent<MoveText>()->moveText = label;
  return root;
}

}  // namespace

void VfxTemplates::Register() {
  for (const EffectTemplate& effect : kEffects) {
    lv::engine::PrefabRegistry::Register(std::string(effect.path) + effect.fileName,
                                         [&effect] { return BuildEffect(effect); });
  }
  lv::engine::PrefabRegistry::Register(std::string(ParticleFactory::ParticlePath) + ParticleFactory::UpdateCurrencyVfxId,
                                       &BuildUpdateCurrency);
}

std::vector<std::string> VfxTemplates::Addresses() {
  std::vector<std::string> out;
  for (const EffectTemplate& effect : kEffects) out.push_back(std::string(effect.path) + effect.fileName);
  out.push_back(std::string(ParticleFactory::ParticlePath) + ParticleFactory::UpdateCurrencyVfxId);
  return out;
}

}  // namespace Lumaville
