#include "games/vuduvadido/kkr_ghost_view.hpp"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/animator.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/vuduvadido/kkr_ghosts.hpp"

namespace Lumaville {

namespace kkr_ghost_view {

using lv::engine::AnimatorConditionMode;
using lv::engine::AnimatorController;
using lv::engine::AnimatorStateTransition;
using lv::engine::skeleton::SkeletonData;

// The colour of a ghost's sheet, by the ghost id its rig is named after ("ghost_014_SkeletonData"):
// one per family, the babies pale, the shape-shifter's second form red.
struct GhostTint {
  const char* id;
  const char* sheet;
  const char* eyes;
};
constexpr GhostTint kGhostTints[] = {
    {"ghost_001", "E8ECF4E6", "1A1A2EFF"}, {"ghost_021", "F4B8E4E6", "1A1A2EFF"}, {"ghost_024", "F2F2FFCC", "3A3A5AFF"},
    {"ghost_002", "A0785AF0", "1A1A2EFF"}, {"ghost_026", "A0785AF0", "1A1A2EFF"}, {"ghost_003", "8E6CC8E6", "FFE060FF"},
    {"ghost_027", "8E6CC8E6", "FFE060FF"}, {"ghost_005", "3C3C5AF0", "F04040FF"}, {"ghost_028", "3C3C5AF0", "F04040FF"},
    {"ghost_010", "7CC48EE6", "1A1A2EFF"}, {"ghost_029", "7CC48EE6", "1A1A2EFF"}, {"ghost_014", "9FE0FFE6", "1A3A6AFF"},
    {"ghost_022", "E89A4AF0", "1A1A2EFF"}, {"ghost_023", "F8F8FFE6", "3A3A5AFF"}, {"ghost_030", "4AB0B0F0", "1A1A2EFF"},
};

GhostTint TintOf(const std::string& rig) {
  if (rig.find("_Form2_") != std::string::npos) return GhostTint{"", "C8383AF0", "FFE060FF"};
  for (const GhostTint& tint : kGhostTints) {
    if (rig.rfind(tint.id, 0) == 0) return tint;
  }
  return GhostTint{"", "DDDDDDE6", "1A1A2EFF"};
}

// A baby's sheet is smaller than a boss's.
bool IsBabyRig(const std::string& rig) {
  return rig.rfind("ghost_001", 0) == 0 || rig.rfind("ghost_021", 0) == 0 || rig.rfind("ghost_024", 0) == 0;
}

// The rig a template names: one bone under its name carrying the ghost's picture (a sheet of its
// tint with two eyes, its sizes in pixels at the scene's hundred a unit), with the animations the animator's
// states play. Made for each look (a handful a round).
std::shared_ptr<const SkeletonData> RigOf(const std::string& name) {
  if (name.empty()) return nullptr;
  const GhostTint tint = TintOf(name);
  const float size = IsBabyRig(name) ? 0.6f : 1.0f;
  // Offsets in hundredths of a unit, sizes in pixels: both a hundred a unit.
  const auto number = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  const auto units = [](float v) { return std::to_string(std::lround(v)) + "e-2"; };
  const auto region = [&](const char* slot, float x, float y, float width, float height, const char* colour) {
    return std::string(R"({"slot":")") + slot + R"(","name":")" + slot + R"(","x":)" + units(x * size) + R"(,"y":)" +
           units(y * size) + R"(,"width":)" + number(width * size) + R"(,"height":)" + number(height * size) +
           R"(,"color":")" + colour + R"("})";
  };
  const std::string text =
      R"({"bones":[{"name":")" + name + R"("}],"slots":[{"name":"body","bone":")" + name +
      R"(","attachment":"body"},{"name":"head","bone":")" + name + R"(","attachment":"head"},{"name":"eyeL","bone":")" + name +
      R"(","attachment":"eyeL"},{"name":"eyeR","bone":")" + name + R"(","attachment":"eyeR"}],)"
      R"("skins":[{"name":"default","attachments":[)" +
      region("body", 0, -10, 80, 80, tint.sheet) + "," + region("head", 0, 35, 60, 30, tint.sheet) + "," +
      region("eyeL", -16, 20, 14, 18, tint.eyes) + "," + region("eyeR", 16, 20, 14, 18, tint.eyes) +
      R"(]}],"animations":[{"name":"idle","duration":1},{"name":"move","duration":0.6},)"
      R"({"name":"attack","duration":0.5},{"name":"skill","duration":0.8},{"name":"dead","duration":1.2}]})";
  std::shared_ptr<const SkeletonData> rig = SkeletonData::Parse(text);
  if (!rig) lv::engine::Debug::LogWarning("The ghost rig " + name + " does not parse");
  return rig;
}

// The controller a template names: idle and move by "Movement", the attack, skill and death from
// any state by their triggers, the attack and skill back to idle when they end.
std::shared_ptr<lv::engine::AnimatorController> ControllerOf(const std::string& name) {
  if (name.empty()) return nullptr;
  auto controller = std::make_shared<AnimatorController>(name);
  controller->AddState("Idle", 1, true).AddState("Move", 0.6f, true).AddState("Attack", 0.5f, false);
  controller->AddState("Skill", 0.8f, false).AddState("Dead", 1.2f, false);
  controller->AddInt("Movement").AddBool("NightmareMode").AddTrigger("Attack").AddTrigger("Dead").AddTrigger("Skill");
  const auto when = [](AnimatorConditionMode mode, const char* parameter, float threshold = 0) {
    return std::vector<lv::engine::AnimatorCondition>{lv::engine::AnimatorCondition{mode, parameter, threshold}};
  };
  controller->AddTransition(AnimatorStateTransition{"Idle", "Move", when(AnimatorConditionMode::Greater, "Movement", 0)});
  controller->AddTransition(AnimatorStateTransition{"Move", "Idle", when(AnimatorConditionMode::Less, "Movement", 1)});
  controller->AddTransition(AnimatorStateTransition{"", "Dead", when(AnimatorConditionMode::If, "Dead")});
  controller->AddTransition(AnimatorStateTransition{"", "Attack", when(AnimatorConditionMode::If, "Attack")});
  controller->AddTransition(AnimatorStateTransition{"", "Skill", when(AnimatorConditionMode::If, "Skill")});
  controller->AddTransition(AnimatorStateTransition{"Attack", "Idle", {}, true, 1});
  controller->AddTransition(AnimatorStateTransition{"Skill", "Idle", {}, true, 1});
  return controller;
}

}  // namespace kkr_ghost_view

KKRGhostLookView* KKRGhostLookView::Create(lv::engine::Transform* parent, const KKRGhostLook& template_) {
  using namespace kkr_ghost_view;
  lv::engine::GameObject* object = lv::engine::GameObject::Create(std::string(KKRGhostLook::AnimatorAvatarPath) + template_.ghostId, parent);
  // On the layer the game's camera of pictures sees.
  object->SetLayer(ArcadeSceneView::kLayer);
  auto* skeleton = object->AddComponent<lv::engine::skeleton::SkeletonAnimation>();
  // The scene's renderer draws the rig's picture through the object's mesh renderer.
  skeleton->InitializeRenderer();
  if (std::shared_ptr<const SkeletonData> rig = RigOf(template_.skeleton)) skeleton->Initialize(rig);
  auto* animator = object->AddComponent<lv::engine::Animator>();
  animator->SetRuntimeAnimatorController(ControllerOf(template_.controller));
  // The aura about the ghost loops; the trail is an object that follows it.
  lv::engine::GameObject* aura = lv::engine::GameObject::Create("Aura", object->transform());
  auto* auraSystem = aura->AddComponent<lv::engine::ParticleSystem>();
  auraSystem->main.loop = true;
  lv::engine::GameObject* trail = lv::engine::GameObject::Create("Trail", object->transform());
  auto* view = object->AddComponent<KKRGhostLookView>();
  view->look.auraEffect = auraSystem;
  view->look.trailEffect = trail;
  view->ghostId = template_.ghostId;
  view->look.animator = animator;
  view->look.skeletonMecanim = skeleton;
  view->look.attackEffectPrefab = template_.attackEffect;
  view->look.skillEffectPrefab = template_.skillEffect;
  view->look.transformAttackEffectPrefab = template_.transformAttackEffect;
  view->look.transformSkeletonDataAsset = RigOf(template_.transformSkeleton);
  view->look.transformController = ControllerOf(template_.transformController);
  return view;
}

void KKRGhostLookView::Follow(const KKRGhostCharacter& followed) {
  const KKRPoint at = followed.position();
  transform()->SetPosition(lv::engine::Vector3{at.x, KKRGhostCharacter::LookHeightOf(ghostId), at.z});
  // The left-facing look is the template's scale with x negated.
  transform()->SetLocalScale(lv::engine::Vector3{followed.FacingLeft() ? -1.0f : 1.0f, 1, 1});
  // The aura plays while the body shows it and has settled (a long jump hides it with the trail);
  // the trail shows once the body has settled.
  if (followed.EffectsShown()) {
    if (look.trailEffect != nullptr && !look.trailEffect->activeSelf()) look.trailEffect->SetActive(true);
    if (followed.Aura() && followed.Visible()) {
      look.PlayAuraEffect();
    } else {
      look.StopAuraEffect();
    }
  } else {
    look.HideAllEffect();
  }
  // An unseen ghost (its invisibility, a disguise) hides its own mesh.
  if (look.MeshOn() == followed.Visible()) return;
  look.ActiveMeshRenderer(followed.Visible());
  if (auto* skeleton = dynamic_cast<lv::engine::skeleton::SkeletonAnimation*>(look.skeletonMecanim)) {
    if (lv::engine::MeshRenderer* mesh = skeleton->meshRenderer()) mesh->enabled = followed.Visible();
  }
}

std::string KKRGhostLookView::Describe() const {
  std::string rig = "no rig";
  if (look.skeletonMecanim != nullptr && look.skeletonMecanim->skeletonData() != nullptr &&
      look.skeletonMecanim->skeleton() != nullptr) {
    rig = look.skeletonMecanim->skeletonData()->bones.empty() ? rig : look.skeletonMecanim->skeletonData()->bones.front().name;
  }
  std::string state = "no state";
  if (look.animator != nullptr) {
    const lv::engine::AnimatorStateInfo info = look.animator->GetCurrentAnimatorStateInfo(0);
    for (const char* name : {"Idle", "Move", "Attack", "Skill", "Dead"}) {
      if (info.IsName(name)) state = name;
    }
  }
  return rig + " " + state + (look.MeshOn() ? "" : " (hidden)");
}

void KKRGhostLooks::Sync(KKRGhostManager& ghosts, lv::engine::Transform* parent) {
  std::map<std::int32_t, KKRGhostCharacter>& bodies = ghosts.Bodies();
  // The looks of bodies gone, or of a body made anew under the same index, go first.
  for (auto it = views_.begin(); it != views_.end();) {
    KKRGhostLookView* view = it->second.Get();
    const auto body = bodies.find(it->first);
    const bool kept = view != nullptr && body != bodies.end() && &body->second == view->body &&
                      body->second.look == &view->look && body->second.avatarId() == view->ghostId;
    if (kept) {
      ++it;
      continue;
    }
    if (body != bodies.end() && view != nullptr && body->second.look == &view->look) body->second.look = nullptr;
    if (view != nullptr) lv::engine::Object::Destroy(view->gameObject());
    it = views_.erase(it);
  }
  for (auto& [index, body] : bodies) {
    auto found = views_.find(index);
    if (found == views_.end()) {
      const KKRGhostLook* template_ = body.lookTemplate();
      if (template_ == nullptr) continue;
      KKRGhostLookView* view = KKRGhostLookView::Create(parent, *template_);
      view->body = &body;
      body.look = &view->look;
      view->look.Initialize(&body);
      found = views_.emplace(index, lv::engine::Ref<KKRGhostLookView>(view)).first;
    }
    if (KKRGhostLookView* view = found->second.Get()) view->Follow(body);
  }
}

void KKRGhostLooks::Clear(KKRGhostManager& ghosts) {
  std::map<std::int32_t, KKRGhostCharacter>& bodies = ghosts.Bodies();
  for (auto& [index, view] : views_) {
    KKRGhostLookView* shown = view.Get();
    if (shown == nullptr) continue;
    // Its body no longer drives it.
    if (const auto body = bodies.find(index); body != bodies.end() && body->second.look == &shown->look) body->second.look = nullptr;
    lv::engine::Object::Destroy(shown->gameObject());
  }
  views_.clear();
}

std::string KKRGhostLooks::Describe() const {
  std::string text;
  for (const auto& [index, view] : views_) {
    if (const KKRGhostLookView* shown = view.Get()) {
      text += (text.empty() ? "" : "; ") + std::to_string(index) + " " + shown->Describe();
    }
  }
  return text.empty() ? std::string("none") : text;
}

}  // namespace Lumaville
