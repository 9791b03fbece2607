/*
 * Keeps one object per effect point under vfxParent, named after the point and carrying its
 * particle effect as first child. A new effect passes its checks, clears the old point, creates
 * and records the point object, then asks ParticleFactory for the effect and sets layers and
 * offsets. Clearing and wing exchange go through the points map, while showing and hiding walk the
 * children of vfxParent and test their names. The names given at creation must therefore stay
 * readable by PointOfName. World and interface wings each have their own exchange flag.
 */
#include "avatar/effects/avatar_vfx.hpp"

#include <vector>

#include "avatar/effects/avatar_vfx_data.hpp"
#include "avatar/effects/avatar_vfx_points.hpp"
#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/navigation/navigator_canvas.hpp"

namespace Lumaville {

namespace sk = lv::engine::skeleton;
using lv::engine::Vector3;
using Points = ::Orvenic::Hollowmere::Avatar::AvatarVfxPoints;
namespace Vfx = ::Lumaville::Avatar::Vfx;
using Vfx::AvatarVfxConst;

namespace {

// Turns an object name back into its point, the reverse of the EnumToString names given when the
// point objects are created. A name that matches no enum entry gives nullopt, which compares
// unequal to a point, so the name tests below answer false for it.
std::optional<eEffectSubFeature> PointOfName(const std::string& name) {
  for (const auto& e : lv::EnumEntries<eEffectSubFeature>()) {
    if (e.name == name) return e.value;
  }
  return std::nullopt;
}

// Fallback for a point without per-item data. Values are written for the left-facing views;
// SetActiveVfxForUi mirrors them for the right-facing ones.
struct UiPlacement {
  eEffectSubFeature point;
  Vector3 position;       // for the left-facing views (forward)
  Vector3 backPosition;   // for the backward views
  Vector3 scale;
  bool hasRotation;
  Vector3 rotation;
};

// The built-in placements of interface effects.
const std::vector<UiPlacement>& UiPlacements() {
  using E = eEffectSubFeature;
  // The two wing points are the entries whose back position differs from the front one:
  // AuraWingLeft moves from x 1.2 to 0.9, AuraWingRight from (-0.9, 2.4) to (-0.55, 2.3).
  static const std::vector<UiPlacement> table = {
      {E::AuraBag, {0, 0, 0}, {0, 0, 0}, {2, 1.7f, 2}, false, {}},
      {E::AuraSpirit, {0, 0, 0}, {0, 0, 0}, {2, 1.7f, 2}, false, {}},
      {E::AuraBanner, {0, 0, 0}, {0, 0, 0}, {2, 1.7f, 2}, false, {}},
      {E::AuraWing, {0, 2, 0}, {0, 2, 0}, {1, 1, 1}, true, {0, -180, 0}},
      {E::AuraHat, {0.4f, 5, 0}, {0.4f, 5, 0}, {2, 1.7f, 2}, true, {0, 0, -90}},
      {E::AuraUpper, {0, 2.5f, 0}, {0, 2.5f, 0}, {1, 1, 1}, false, {}},
      {E::AuraEarring, {0.75f, 2.9f, 0}, {0.75f, 2.9f, 0}, {2, 1.7f, 2}, false, {}},
      {E::AuraEarringBack, {-0.5f, 1.95f, 0}, {-0.5f, 1.95f, 0}, {2, 1.7f, 2}, false, {}},
      {E::AuraTail, {1.15f, 0.5f, 0}, {1.15f, 0.5f, 0}, {2, 1.7f, 2}, false, {}},
      {E::AuraGlasses, {0.15f, 3.3f, 0}, {0.15f, 3.3f, 0}, {1, 1, 1}, false, {}},
      {E::AuraGlassesLeft, {0.31f, 3.25f, 0}, {0.31f, 3.25f, 0}, {2, 1.7f, 2}, false, {}},
      {E::AuraRightHand, {-1.2f, 1.4f, 0}, {-1.2f, 1.4f, 0}, {2, 1.7f, 2}, true, {0, 0, -150}},
      {E::AuraShoesLeft, {0.5f, 0.2f, 0}, {0.5f, 0.2f, 0}, {2, 1.7f, 2}, false, {}},
      {E::AuraShoesRight, {-0.1f, 0.3f, 0}, {-0.1f, 0.3f, 0}, {2, 1.7f, 2}, false, {}},
      {E::AuraWingLeft, {1.2f, 2.3f, 0}, {0.9f, 2.3f, 0}, {2.1f, 1.8f, 2.1f}, false, {}},
      {E::AuraWingRight, {-0.9f, 2.4f, 0}, {-0.55f, 2.3f, 0}, {2.1f, 1.8f, 2.1f}, false, {}},
  };
  return table;
}

bool IsWingPoint(eEffectSubFeature p) { return p == eEffectSubFeature::AuraWingLeft || p == eEffectSubFeature::AuraWingRight; }

void ResetLocal(lv::engine::Transform& t) {
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalEulerAngles({0, 0, 0});
  t.SetLocalScale({1, 1, 1});
}

// Takes the layer of the navigator's canvas so that the particles sort with the interface; without
// a navigator or a canvas on it the name "UI" is used.
std::string UiSortingLayer() {
  auto* navigator = lv::engine::Object::FindObjectOfType<NavigatorCanvas>();
  auto* canvas = navigator ? navigator->GetComponent<lv::engine::ui::Canvas>() : nullptr;
  return canvas ? canvas->sortingLayerName() : std::string("UI");
}

}  // namespace

// Offsets for the back view, keyed by the effect object's full name, so the "(Clone)" ending is
// part of the key. An effect not listed gets no offset.
AvatarVfx::AvatarVfx()
    : faceBackwardAdjustPositionDict{{"155_vip_moon_staff(Clone)", {0.3f, 0.5f, 0}},
                                     {"156_vip_sun_staff(Clone)", {0.3f, 0.5f, 0}},
                                     {"153_vip_wing_left(Clone)", {-0.36f, 0.31f, 0}},
                                     {"153_vip_wing_right(Clone)", {0.08f, -0.28f, 0}}} {}

void AvatarVfx::SetActiveVfx(eEffectSubFeature point, const std::string& assetName, const std::string& itemId,
                             sk::SkeletonAnimation* skeletonRenderer) {
  // The refusals come before ClearPoint, so a call that is turned down leaves the effect already
  // on the point in place.
  if (assetName.empty() || !vfxParent) return;
  const Vfx::AvatarVfxComponent* component = AvatarVfxConst::GetAvatarVfxComponent(point);
  if (!component) {
    lv::engine::Debug::LogWarning("There is no effect data for the avatar point " + lv::EnumToString(point));
    return;
  }
  // Clearing comes first because recording the new object overwrites the map entry, and the old
  // object would stay under vfxParent with nothing left to find it by.
  ClearPoint(point);
  // The reset happens when the other wing is not recorded. Setting left and then right on an empty
  // avatar resets at the left one; the right one finds the left recorded and keeps the flag.
  if (IsWingPoint(point) && !points.contains(point == eEffectSubFeature::AuraWingLeft ? eEffectSubFeature::AuraWingRight
                                                                                      : eEffectSubFeature::AuraWingLeft)) {
    IsSwapWing = false;  // a fresh pair of wing effects starts unexchanged
  }
  auto* pointObject = lv::engine::GameObject::Create(lv::EnumToString(point), vfxParent.Get());
  auto* follower = pointObject->AddComponent<sk::PointFollower>();
  // The follower stays off until its slot, point and flags are filled in and the effect exists; it
  // is switched on near the end.
  follower->SetEnabled(false);
  follower->followRotation = component->IsFollowRotation;
  follower->followSkeletonFlip = component->IsFollowFlip;
  follower->followZPosition = component->IsFollowSkeletonZPosition;
  follower->skeletonRenderer = lv::engine::Ref<lv::engine::Behaviour>(skeletonRenderer);
  follower->slotName = component->SlotName;
  follower->pointAttachmentName = component->PointName;
  pointObject->transform()->SetLocalPosition({0, 0, 0});
  // Recorded before the effect is requested, so that ClearPoint can still remove the point object
  // when the factory returns null.
  points[point] = pointObject;
  lv::engine::GameObject* effect = ParticleFactory::GenerateParticle(assetName, {0, 0, 0}, pointObject->transform(), {1, 1, 1});
  if (!effect) return;
  const lv::engine::MeshRenderer* mesh = skeletonRenderer ? skeletonRenderer->meshRenderer() : nullptr;
  for (auto* r : effect->GetComponentsInChildren<lv::engine::ParticleSystemRenderer>(true)) {
    r->gameObject()->SetLayer(0);
    // Puts the particles in the sorting layer of the skeleton's mesh; without a mesh they keep
    // their own layer.
    if (mesh) r->sortingLayerName = mesh->sortingLayerName;
  }
  follower->SetEnabled(true);
  // Must follow GenerateParticle, because SetTransform looks for the effect as the point's first
  // child and may put the offset there.
  AvatarVfxConst::SetTransform(*follower, *component, itemId);
}

void AvatarVfx::SetActiveVfxForUi(eEffectSubFeature point, const std::string& assetName, FacingDirection facing,
                                  const std::string& itemId) {
  if (assetName.empty() || !vfxParent) return;
  Vfx::AvatarUIVfxTransform data;
  // Data for this item wins over the built-in table. An empty item id finds no data, so such a
  // call depends on the table.
  const bool hasData = AvatarVfxConst::TryGetAvatarUIVfxTransform(point, itemId, data);
  const UiPlacement* placement = nullptr;
  for (const auto& p : UiPlacements()) {
    if (p.point == point) placement = &p;
  }
  if (!hasData && !placement) {
    lv::engine::Debug::LogError(lv::Format("There is no such part implemented in avatar skeleton vfx: {0}", lv::EnumToString(point)));
    return;
  }
  ClearPoint(point);
  if (IsWingPoint(point)) uiWingSwapped_ = false;
  auto* pointObject = lv::engine::GameObject::Create(lv::EnumToString(point), vfxParent.Get());
  lv::engine::Transform* t = pointObject->transform();
  if (hasData) {
    data.GetTransform(facing).ApplyUITransform(*t);
  } else {
    const bool back = facing == FacingDirection::BackwardLeft || facing == FacingDirection::BackwardRight;
    const bool right = facing == FacingDirection::ForwardRight || facing == FacingDirection::BackwardRight;
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({2, 1.7f, 2});
    Vector3 position = back ? placement->backPosition : placement->position;
    Vector3 scale = placement->scale;
    if (placement->hasRotation) t->SetLocalEulerAngles(placement->rotation);
    // Right-facing views mirror the left-facing values by negating x: AuraEarring at x 0.75 moves
    // to -0.75, and AuraWingLeft seen from the back goes from 0.9 to -0.9.
    if (right) {
      position.x = -position.x;
      // Mirroring x is not enough for the hand: its scale y also turns from 1.7 to -1.7, and the
      // table's rotation of -150 is replaced by -25.
      if (point == eEffectSubFeature::AuraRightHand) {
        scale.y = -scale.y;
        t->SetLocalEulerAngles({0, 0, -25});
      }
    }
    t->SetLocalPosition(position);
    t->SetLocalScale(scale);
  }
  points[point] = pointObject;
  lv::engine::GameObject* effect = ParticleFactory::GenerateParticle(assetName, {0, 0, 0}, t, {1, 1, 1});
  if (!effect) return;
  const std::string layer = UiSortingLayer();
  for (auto* r : effect->GetComponentsInChildren<lv::engine::ParticleSystemRenderer>(true)) {
    r->gameObject()->SetLayer(5);
    r->sortingLayerName = layer;
  }
}

void AvatarVfx::ClearPoint(eEffectSubFeature point) {
  auto it = points.find(point);
  if (it == points.end()) return;
  // The reference is empty when the object is already gone; then just the map entry is dropped.
  if (lv::engine::GameObject* obj = it->second.Get()) {
    lv::engine::Transform* t = obj->transform();
    // The effect goes back to the factory before its parent is destroyed, since afterwards the
    // parent could no longer be asked for its child.
    if (t->childCount() > 0) ParticleFactory::ReturnParticle(t->GetChild(0)->gameObject());
    lv::engine::Object::DestroyImmediate(obj);
  }
  points.erase(it);
}

void AvatarVfx::ClearWhere(bool costume) {
  // Collects first and clears afterwards: ClearPoint erases from points, which would invalidate
  // the iterator of a loop still running over it.
  std::vector<eEffectSubFeature> cleared;
  for (const auto& [point, obj] : points) {
    if (IsCostumeVfx(point) == costume) cleared.push_back(point);
  }
  for (eEffectSubFeature point : cleared) ClearPoint(point);
}

void AvatarVfx::ClearCostumeVfx() { ClearWhere(true); }
void AvatarVfx::ClearSkillVfx() { ClearWhere(false); }

bool AvatarVfx::IsCostumeVfx(eEffectSubFeature point) { return Points::IsCostumePoint(point); }

bool AvatarVfx::IsCloseUpVfx(const std::string& name) {
  auto p = PointOfName(name);
  return p && Points::IsCloseUpPoint(*p);
}
bool AvatarVfx::IsToolVfx(const std::string& name) { return PointOfName(name) == Points::ToolPoint; }
bool AvatarVfx::IsEyeLeftVfx(const std::string& name) { return PointOfName(name) == Points::LeftEyePoint; }
bool AvatarVfx::IsEarringVfx(const std::string& name) { return PointOfName(name) == eEffectSubFeature::AuraEarring; }
bool AvatarVfx::IsEarringBackVfx(const std::string& name) { return PointOfName(name) == eEffectSubFeature::AuraEarringBack; }

// Visits the direct children of vfxParent, not the map. The count is read again at each step and
// children are reached by index, so f must not add, remove or reorder children.
template <class F>
void AvatarVfx::ForEachPointObject(F f) {
  if (!vfxParent) return;
  lv::engine::Transform* parent = vfxParent.Get();
  for (int i = 0; i < parent->childCount(); ++i) f(*parent->GetChild(i)->gameObject());
}

void AvatarVfx::ShowAllVfx() {
  ForEachPointObject([](lv::engine::GameObject& o) { o.SetActive(true); });
}

// Switches the others off but switches no close-up effect on, so one hidden earlier stays hidden.
// A child whose name is not a point is hidden too.
void AvatarVfx::ShowOnlyCloseUpVfx() {
  if (points.empty()) return;
  ForEachPointObject([](lv::engine::GameObject& o) {
    if (!IsCloseUpVfx(o.name())) o.SetActive(false);
  });
}

// Changes the objects whose name passes the test and leaves the rest as they are.
void AvatarVfx::SetActiveWhere(bool (*is)(const std::string&), bool active) {
  ForEachPointObject([is, active](lv::engine::GameObject& o) {
    if (is(o.name())) o.SetActive(active);
  });
}

void AvatarVfx::HideToolVfx() { SetActiveWhere(&IsToolVfx, false); }
void AvatarVfx::ShowToolVfx() { SetActiveWhere(&IsToolVfx, true); }
void AvatarVfx::ShowEyeLeftVfx() { SetActiveWhere(&IsEyeLeftVfx, true); }
void AvatarVfx::HideEyeLeftVfx() { SetActiveWhere(&IsEyeLeftVfx, false); }
void AvatarVfx::ShowEarringFrontVfx() {
  SetActiveWhere(&IsEarringVfx, true);
  SetActiveWhere(&IsEarringBackVfx, false);
}
void AvatarVfx::ShowEarringBackVfx() {
  SetActiveWhere(&IsEarringVfx, false);
  SetActiveWhere(&IsEarringBackVfx, true);
}

// Gives what hangs under the point now, so after a wing exchange the left point yields the effect
// set for the right one. Null when the point is not recorded, its object is gone or it has no
// child.
lv::engine::Transform* AvatarVfx::EffectOf(eEffectSubFeature point) const {
  auto it = points.find(point);
  if (it == points.end() || !it->second) return nullptr;
  lv::engine::Transform* t = it->second->transform();
  return t->childCount() > 0 ? t->GetChild(0) : nullptr;
}

// Undoes the offset that the back view gives to listed tools.
void AvatarVfx::AdjustRightHandPositionFrontVfx() {
  if (auto* effect = EffectOf(Points::ToolPoint)) effect->SetLocalPosition({0, 0, 0});
}

void AvatarVfx::AdjustRightHandPositionBackVfx() {
  auto* effect = EffectOf(Points::ToolPoint);
  if (!effect) return;
  if (auto it = faceBackwardAdjustPositionDict.find(effect->gameObject()->name()); it != faceBackwardAdjustPositionDict.end()) {
    effect->SetLocalPosition(it->second);
  }
}

void AvatarVfx::SwapWing(bool isFront, bool isUI) {
  bool& swapped = isUI ? uiWingSwapped_ : IsSwapWing;
  // Work is needed when front is asked while exchanged, or back while not. For example, isFront
  // true with swapped false returns here, since the front view is already up.
  if (isFront != swapped) return;  // the view is already shown
  auto left = points.find(eEffectSubFeature::AuraWingLeft);
  auto right = points.find(eEffectSubFeature::AuraWingRight);
  // Leaves before the flag changes, so a later call can still make the exchange once both wings
  // exist.
  if (left == points.end() || right == points.end() || !left->second || !right->second) return;
  // Both effects are looked up before either moves; after the first move one point holds two
  // children and its first child would no longer tell which effect to take.
  lv::engine::Transform* leftEffect = EffectOf(eEffectSubFeature::AuraWingLeft);
  lv::engine::Transform* rightEffect = EffectOf(eEffectSubFeature::AuraWingRight);
  auto place = [&](lv::engine::Transform* effect, lv::engine::GameObject* under) {
    if (!effect) return;
    effect->SetParent(under->transform(), false);
    ResetLocal(*effect);
    // The reset above leaves the effect at the point's origin, which is the front placement. For
    // the back view a listed effect is then shifted: "153_vip_wing_left(Clone)" ends at (-0.36,
    // 0.31, 0) under the right point.
    if (!isFront) {
      if (auto it = faceBackwardAdjustPositionDict.find(effect->gameObject()->name()); it != faceBackwardAdjustPositionDict.end()) {
        effect->SetLocalPosition(it->second);
      }
    }
  };
  place(leftEffect, right->second.Get());
  place(rightEffect, left->second.Get());
  swapped = !swapped;
}

}  // namespace Lumaville
