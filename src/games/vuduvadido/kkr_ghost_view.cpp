#include "games/vuduvadido/kkr_ghost_view.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "engine/animator.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "games/vuduvadido/kkr_ghosts.hpp"

namespace Lumaville {

namespace kkr_ghost_view {

using lv::engine::AnimatorConditionMode;
using lv::engine::AnimatorController;
using lv::engine::AnimatorStateTransition;
using lv::engine::skeleton::SkeletonData;

// The look's height above its body's place.
constexpr float kLookHeight = 0.5f;

// The rig a template names: one bone under its name carrying the body, with the animations the
// animator's states play. Made for each look (a handful a round).
std::shared_ptr<const SkeletonData> RigOf(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string text = R"({"bones":[{"name":")" + name + R"("}],"slots":[{"name":"body","bone":")" + name +
                           R"(","attachment":"body"}],"skins":[{"name":"default","attachments":[{"slot":"body","name":"body"}]}],)"
                           R"("animations":[{"name":"idle","duration":1},{"name":"move","duration":0.6},)"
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
  auto* skeleton = object->AddComponent<lv::engine::skeleton::SkeletonAnimation>();
  if (std::shared_ptr<const SkeletonData> rig = RigOf(template_.skeleton)) skeleton->Initialize(rig);
  auto* animator = object->AddComponent<lv::engine::Animator>();
  animator->SetRuntimeAnimatorController(ControllerOf(template_.controller));
  auto* view = object->AddComponent<KKRGhostLookView>();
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
  transform()->SetPosition(lv::engine::Vector3{at.x, kkr_ghost_view::kLookHeight, at.z});
  // The left-facing look is the template's scale with x negated.
  transform()->SetLocalScale(lv::engine::Vector3{followed.FacingLeft() ? -1.0f : 1.0f, 1, 1});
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
