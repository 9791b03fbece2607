#include "games/vuduvadido/kkr_ghost_view.hpp"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "avatar/avatar_templates.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "content/sprite_loader.hpp"
#include "core/color_utils.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "data/default_animation.hpp"
#include "engine/animator.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/particle_system.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/vuduvadido/kkr_ghosts.hpp"
#include "games/vuduvadido/kkr_house_view.hpp"
#include "world/characters/character_animator.hpp"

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

// The player animation each state of a disguising look has its avatar play: the idle and walk
// loop, the strike, the skill and the fall once.
struct AvatarStateAnimation {
  const char* state;
  AvatarAnimationType animation;
  bool loop;
};
constexpr AvatarStateAnimation kAvatarStateAnimations[] = {
    {"Idle", AvatarAnimationType::Idle, true},   {"Move", AvatarAnimationType::Walk, true},
    {"Attack", AvatarAnimationType::Cheer, false}, {"Skill", AvatarAnimationType::Happy, false},
    {"Dead", AvatarAnimationType::Dead, false},
};

// The controller a template names: idle and move by "Movement", the attack, skill and death from
// any state by their triggers, the attack and skill back to idle when they end. A look that wears
// players' avatars has its states tell the avatar what to play.
std::shared_ptr<lv::engine::AnimatorController> ControllerOf(const std::string& name, bool disguise) {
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
  if (!disguise) return controller;
  for (const AvatarStateAnimation& each : kAvatarStateAnimations) {
    auto behaviour = std::make_shared<SpineStateBehaviour>();
    behaviour->animationName = DefaultAnimation::GetDefaultForwardAnimationId(each.animation, AvatarAnimationSubtype::None);
    behaviour->isLoop = each.loop;
    if (behaviour->animationName.empty()) {
      lv::engine::Debug::LogWarning(std::string("The avatar animations name none for the ghost state ") + each.state);
      continue;
    }
    controller->AddStateMachineBehaviour(each.state, std::move(behaviour));
  }
  return controller;
}

void SetLayerRecursively(lv::engine::GameObject* object, int layer) {
  object->SetLayer(layer);
  lv::engine::Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}

// The name over a disguise: a small canvas in the world above the look with the popularity icon and
// the name in a row, as over a player's head.
constexpr float kNameWidth = 260;
constexpr float kNameLine = 34;
constexpr float kNameScale = 0.01f;
constexpr float kNameHeight = 1.4f;
constexpr float kNameFontSize = 24;
constexpr float kNameSpacing = 4;

lv::engine::GameObject* UiChild(const char* name, lv::engine::GameObject* parent, lv::engine::Vector2 size) {
  lv::engine::GameObject* child = lv::engine::GameObject::Create(name, parent->transform());
  auto* rect = child->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  return child;
}

void BuildNameLabel(KKRGhostLookView& view, lv::engine::GameObject* look) {
  lv::engine::GameObject* canvasObject = UiChild("NameCanvas", look, {kNameWidth, kNameLine});
  canvasObject->AddComponent<lv::engine::ui::Canvas>()->SetRenderMode(lv::engine::ui::RenderMode::WorldSpace);
  auto* rect = canvasObject->GetComponent<lv::engine::RectTransform>();
  rect->SetSizeDelta({kNameWidth, kNameLine});
  canvasObject->transform()->SetLocalPosition({0, kNameHeight, 0});
  canvasObject->transform()->SetLocalScale({kNameScale, kNameScale, kNameScale});
  // The icon and the name side by side, the row as wide as they are and centred over the look:
  // a short name keeps the icon beside it, a long one widens the row both ways.
  lv::engine::GameObject* row = UiChild("NameGroup", canvasObject, {kNameWidth, kNameLine});
  auto* group = row->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  group->SetChildAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  group->SetChildForceExpandWidth(false);
  group->SetSpacing(kNameSpacing);
  view.nameSizeFilter = row->AddComponent<lv::engine::ui::ContentSizeFitter>();
  view.nameSizeFilter->SetHorizontalFit(lv::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  lv::engine::GameObject* pop = UiChild("PopIcon", row, {kNameLine, kNameLine});
  view.imagePop = pop->AddComponent<lv::engine::ui::Image>();
  auto* iconSize = pop->AddComponent<lv::engine::ui::LayoutElement>();
  iconSize->SetPreferredWidth(kNameLine);
  iconSize->SetPreferredHeight(kNameLine);
  pop->SetActive(false);
  view.textName = UiChild("Name", row, {kNameWidth - kNameLine, kNameLine})->AddComponent<lv::engine::ui::Text>();
  view.textName->SetFontSize(kNameFontSize);
  view.textName->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  view.textName->SetRaycastTarget(false);
  canvasObject->SetActive(false);
  view.nameLabel = canvasObject;
}

// The player avatar a disguise wears, hidden until a skin is built on it.
void BuildDisguiseAvatar(KKRGhostLookView& view, lv::engine::GameObject* look, std::shared_ptr<const SkeletonData> body,
                         std::shared_ptr<const SkeletonData> face) {
  using ::Orvenic::Hollowmere::Avatar::AvatarTemplates;
  lv::engine::GameObject* object = lv::engine::GameObject::Create("DisguiseAvatar", look->transform());
  if (!body) body = AvatarTemplates::ContentSkeleton(AvatarTemplates::BodySkeletonPath);
  if (!face) face = AvatarTemplates::ContentSkeleton(AvatarTemplates::FaceSkeletonPath);
  auto* avatar = AvatarTemplates::BuildWorldAvatar(object, std::move(body), std::move(face));
  auto* character = object->AddComponent<CharacterAnimator>();
  character->avatarManager = avatar;
  // The avatar stands on the floor, not at the ghost's height.
  object->transform()->SetLocalPosition({0, -KKRGhostCharacter::LookHeightOf(view.ghostId), 0});
  view.look.disguiseAvatar = character;
  if (auto* skeleton = avatar != nullptr ? avatar->MainSkeletonAnimation() : nullptr) {
    view.look.disguiseMeshRenderer = skeleton->meshRenderer();
  }
  // Bound to its avatar first, so that hiding it hides the avatar's object.
  character->InitAvatarAndCostumeVfx();
  character->HideAvatarGraphic();
}

}  // namespace kkr_ghost_view

KKRGhostLookView* KKRGhostLookView::Create(lv::engine::Transform* parent, const KKRGhostLook& template_,
                                           std::shared_ptr<const lv::engine::skeleton::SkeletonData> avatarBody,
                                           std::shared_ptr<const lv::engine::skeleton::SkeletonData> avatarFace) {
  using namespace kkr_ghost_view;
  lv::engine::GameObject* object = lv::engine::GameObject::Create(std::string(KKRGhostLook::AnimatorAvatarPath) + template_.ghostId, parent);
  // On the layer the game's camera of pictures sees.
  object->SetLayer(ArcadeSceneView::kLayer);
  auto* skeleton = object->AddComponent<lv::engine::skeleton::SkeletonAnimation>();
  // The scene's renderer draws the rig's picture through the object's mesh renderer.
  skeleton->InitializeRenderer();
  if (std::shared_ptr<const SkeletonData> rig = RigOf(template_.skeleton)) skeleton->Initialize(rig);
  auto* view = object->AddComponent<KKRGhostLookView>();
  view->ghostId = template_.ghostId;
  // The avatar is under the look before the animator first enters its state.
  if (template_.disguiseAvatar) {
    BuildDisguiseAvatar(*view, object, std::move(avatarBody), std::move(avatarFace));
    BuildNameLabel(*view, object);
  }
  auto* animator = object->AddComponent<lv::engine::Animator>();
  animator->SetRuntimeAnimatorController(ControllerOf(template_.controller, template_.disguiseAvatar));
  // The aura about the ghost loops; the trail is a ribbon behind it.
  lv::engine::GameObject* aura = lv::engine::GameObject::Create("Aura", object->transform());
  auto* auraSystem = aura->AddComponent<lv::engine::ParticleSystem>();
  auraSystem->main.loop = true;
  lv::engine::GameObject* trail = lv::engine::GameObject::Create("Trail", object->transform());
  auto* ribbon = trail->AddComponent<KKRGhostTrail>();
  ribbon->mesh = std::make_shared<lv::engine::Mesh>();
  ribbon->mesh->name = template_.ghostId + "_Trail";
  trail->AddComponent<lv::engine::MeshFilter>()->sharedMesh = ribbon->mesh;
  auto material = std::make_shared<lv::engine::Material>("Universal Render Pipeline/Unlit");
  lv::engine::Color tint = lv::engine::Color::white();
  // The sheet's code is a colour with its alpha (eight digits), read as an HTML code.
  ColorUtils::TryGetRGBColor(std::string("#") + TintOf(template_.skeleton).sheet, tint);
  tint.a = 0.35f;
  material->SetColor(lv::engine::Material::kColor, tint);
  ribbon->meshRenderer = trail->AddComponent<lv::engine::MeshRenderer>();
  ribbon->meshRenderer->SetSharedMaterial(std::move(material));
  ribbon->meshRenderer->enabled = false;
  kkr_view::DressAura(*auraSystem, tint);
  SetLayerRecursively(object, ArcadeSceneView::kLayer);
  view->look.auraEffect = auraSystem;
  view->look.trailEffect = trail;
  view->look.animator = animator;
  view->look.skeletonMecanim = skeleton;
  view->look.meshRenderer = skeleton->meshRenderer();
  view->look.attackEffectPrefab = template_.attackEffect;
  view->look.skillEffectPrefab = template_.skillEffect;
  view->look.transformAttackEffectPrefab = template_.transformAttackEffect;
  view->look.transformSkeletonDataAsset = RigOf(template_.transformSkeleton);
  view->look.transformController = ControllerOf(template_.transformController, template_.disguiseAvatar);
  return view;
}

void KKRGhostLookView::OnDisable() { look.ClearSkin(); }

void KKRGhostLookView::ShowName(const KKRGhostCharacter& followed) {
  if (nameLabel == nullptr) return;
  const bool shown = !followed.displayName().empty();
  if (nameLabel->activeSelf() != shown) nameLabel->SetActive(shown);
  // The label reads the same way whichever way the look faces.
  nameLabel->transform()->SetLocalScale({(followed.FacingLeft() ? -1.0f : 1.0f) * kkr_ghost_view::kNameScale,
                                          kkr_ghost_view::kNameScale, kkr_ghost_view::kNameScale});
  bool changed = false;
  if (textName != nullptr && followed.displayName() != shownName_) {
    shownName_ = followed.displayName();
    textName->SetText(shownName_);
    changed = true;
  }
  if (textName != nullptr && followed.nameColour() != shownColour_) {
    shownColour_ = followed.nameColour();
    lv::engine::Color colour = lv::engine::Color::white();
    if (!shownColour_.empty()) ColorUtils::TryGetRGBColor(shownColour_, colour);
    textName->SetColor(colour);
  }
  if (imagePop != nullptr && followed.popImage() != shownPop_) {
    shownPop_ = followed.popImage();
    lv::engine::GameObject* icon = imagePop->gameObject();
    if (shownPop_.empty()) {
      icon->SetActive(false);
    } else {
      try {
        SpriteLoader::Sprite sprite = SpriteLoader::LoadUIIconAndMainSprite(shownPop_);
        imagePop->SetSprite(sprite ? sprite->name() : std::string());
        icon->SetActive(true);
      } catch (const std::exception& error) {
        lv::engine::Debug::LogWarning("The disguise's pop icon " + shownPop_ + " could not be loaded: " + error.what());
        icon->SetActive(false);
      }
    }
    changed = true;
  }
  if (changed) UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(nameLabel);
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
  ShowName(followed);
  // An unseen ghost (its invisibility) hides its own mesh, and so does one whose disguise shows.
  const bool mesh = followed.Visible() && !look.DisguiseShown();
  if (look.MeshOn() != mesh) look.ActiveMeshRenderer(mesh);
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
  std::string text = rig + " " + state + (look.MeshOn() ? "" : " (hidden)");
  if (look.DisguiseShown() && look.disguiseAvatar != nullptr) {
    text += " as " + (textName != nullptr && !textName->text().empty() ? textName->text() : std::string("a player"));
    const std::string playing = look.disguiseAvatar->GetCurrentAnimation();
    if (!playing.empty()) text += " playing " + playing;
  }
  return text;
}

void KKRGhostTrail::LateUpdate() {
  const float dt = lv::engine::Time::DeltaTime();
  for (Point& point : points_) point.age += dt;
  while (!points_.empty() && points_.front().age > kSeconds) points_.erase(points_.begin());
  lv::engine::Vector3 at = transform()->position();
  at.y = 0.05f;
  if (points_.empty() || lv::engine::Vector3::Distance(points_.back().at, at) > kMinStep) points_.push_back(Point{at, 0});
  Rebuild();
}

void KKRGhostTrail::OnDisable() {
  points_.clear();
  Rebuild();
}

void KKRGhostTrail::Rebuild() {
  const bool drawn = points_.size() >= 2;
  if (meshRenderer != nullptr && meshRenderer->enabled != drawn) meshRenderer->enabled = drawn;
  if (mesh == nullptr || !drawn) return;
  std::vector<lv::engine::Vector3> vertices;
  std::vector<int> triangles;
  vertices.reserve(points_.size() * 2);
  triangles.reserve((points_.size() - 1) * 6);
  const std::size_t last = points_.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    // Across the way at this point, on the floor; narrowing from the ghost to the tail.
    const lv::engine::Vector3 from = points_[i == 0 ? 0 : i - 1].at;
    const lv::engine::Vector3 to = points_[i == 0 ? 1 : i].at;
    float dx = to.x - from.x;
    float dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length > 0) {
      dx /= length;
      dz /= length;
    }
    const float half = 0.5f * kWidth * static_cast<float>(i) / static_cast<float>(last);
    const lv::engine::Vector3 at = points_[i].at;
    // In the trail's own space: it stands under the look, which moves and flips.
    vertices.push_back(transform()->InverseTransformPoint({at.x - dz * half, at.y, at.z + dx * half}));
    vertices.push_back(transform()->InverseTransformPoint({at.x + dz * half, at.y, at.z - dx * half}));
    if (i == 0) continue;
    const int a = static_cast<int>(2 * (i - 1));
    triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  mesh->SetGeometry(std::move(vertices), std::move(triangles));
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
      // A body already disguised (its look made anew) wears the player's look at once.
      if (body.disguiseSkin() != nullptr) view->look.StartDisguise(*body.disguiseSkin());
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
