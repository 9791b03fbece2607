/*
 * Reads the two effect assets into one shared set of tables and answers placement lookups from it.
 * LoadData fetches both assets and hands them to SetData, which indexes them by effect point and
 * item id and marks the tables as loaded. Until then the lookups find nothing. SetTransform takes
 * a component found in the world table and writes its offset onto a live point object.
 */
#include "avatar/effects/avatar_vfx_data.hpp"

#include <stdexcept>

#include "content/pin_asset.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "services/content/assets.hpp"

// Matches the LV_JSON_EXTERN list at the end of the header; a type added to one list belongs in
// the other.
LV_JSON_INSTANTIATE(Lumaville::Avatar::Vfx::VfxVector3, Lumaville::Avatar::Vfx::AvatarVfxTransform,
                    Lumaville::Avatar::Vfx::AvatarVfxItemTransform, Lumaville::Avatar::Vfx::AvatarVfxComponent,
                    Lumaville::Avatar::Vfx::AvatarUIVfxTransform, Lumaville::Avatar::Vfx::AvatarUIVfxComponent,
                    Lumaville::Avatar::Vfx::AvatarVfxScriptableObject, Lumaville::Avatar::Vfx::AvatarUIVfxScriptableObject)

namespace Lumaville::Avatar::Vfx {

namespace {

// World components are keyed by point; interface placements by point and then by item id.
struct Tables {
  std::map<eEffectSubFeature, AvatarVfxComponent> avatarVfxComponents;
  std::map<eEffectSubFeature, std::map<std::string, AvatarUIVfxTransform>> avatarUIVfxComponents;
  bool isInitailize = false;
};

Tables& AvatarVfxDataState() {
  static Tables tables;
  return tables;
}

template <class T>
lv::engine::Task<T> LoadAsset(std::string address) {
  namespace addressable = ::Lumaville::Orvenic::Hollowmere::Addressable;
  auto pin = addressable::PinAsset<lv::services::content::DataAsset>::LoadAssetAsync(address);
  std::shared_ptr<const lv::services::content::DataAsset> asset = co_await pin.GetResultOrDefaultAsync();
  // The pin is released before the null check, so the failing path releases it too. The shared
  // pointer keeps the asset for the read below.
  pin.Dispose();
  if (!asset) throw std::runtime_error("The effect data " + address + " does not load");
  T out = lv::json::Read<T>(boost::json::value(asset->value()));
  co_return out;
}

}  // namespace

// Writes all three values, using the neutral one where a flag is false, so nothing from an earlier
// placement remains. With IsSetScale false a stored scale of 3 still gives 1. The last parameter
// is ignored.
void AvatarVfxTransform::ApplyTransform(lv::engine::Transform& transform, const AvatarVfxTransform& t, bool) {
  transform.SetLocalEulerAngles(t.IsSetEulerAngles ? t.LocalEulerAngles.ToVector3() : lv::engine::Vector3{0, 0, 0});
  transform.SetLocalScale(t.IsSetScale ? t.LocalScale.ToVector3() : lv::engine::Vector3{1, 1, 1});
  transform.SetLocalPosition(t.IsSetPosition ? t.LocalPosition.ToVector3() : lv::engine::Vector3{0, 0, 0});
}

void AvatarVfxTransform::ApplyUITransform(lv::engine::Transform& transform) const {
  transform.SetLocalEulerAngles(IsSetEulerAngles ? LocalEulerAngles.ToVector3() : lv::engine::Vector3{0, 0, 0});
  transform.SetLocalPosition(IsSetPosition ? LocalPosition.ToVector3() : lv::engine::Vector3{0, 0, 0});
  transform.SetLocalScale(IsSetScale ? LocalScale.ToVector3() : lv::engine::Vector3{1, 1, 1});
}

AvatarVfxTransform AvatarUIVfxTransform::GetTransform(FacingDirection facing) const {
  switch (facing) {
    case FacingDirection::ForwardRight: return ForwardRightTransform;
    case FacingDirection::BackwardRight: return BackwardRightTransform;
    case FacingDirection::ForwardLeft: return ForwardLeftTransform;
    case FacingDirection::BackwardLeft: return BackwardLeftTransform;
  }
  return {};
}

lv::engine::Task<void> AvatarVfxConst::LoadData() {
  // The flag is set at the end of SetData, so after a failed load the next call tries again.
  if (AvatarVfxDataState().isInitailize) co_return;
  AvatarVfxScriptableObject world = co_await LoadAsset<AvatarVfxScriptableObject>(AvatarVfxAddress);
  // Both assets are held in locals until the second has loaded; if either fails, SetData is not
  // reached and the tables keep their content.
  AvatarUIVfxScriptableObject ui = co_await LoadAsset<AvatarUIVfxScriptableObject>(AvatarUIVfxAddress);
  SetData(std::move(world), std::move(ui));
}

void AvatarVfxConst::SetData(AvatarVfxScriptableObject world, AvatarUIVfxScriptableObject ui) {
  Tables& s = AvatarVfxDataState();
  s.avatarVfxComponents.clear();
  for (auto& component : world.AvatarVfxComponents) {
    // The item map is filled before the component is moved into the table. emplace keeps the first
    // entry, so a repeated item id is ignored, and so is a second component for the same point.
    for (const auto& item : component.ItemTransforms) component.MapItemTransforms.emplace(item.ItemId, item.Transform);
    s.avatarVfxComponents.emplace(component.EffectSubFeature, std::move(component));
  }
  s.avatarUIVfxComponents.clear();
  for (const auto& component : ui.avatarVfxUIComponents) {
    // Unlike the world table, several components for one point are merged here; for an item id
    // listed twice the first placement stays.
    auto& byItem = s.avatarUIVfxComponents[component.EffectSubFeature];
    for (const auto& t : component.vfxTransforms) byItem.emplace(t.ItemId, t);
  }
  s.isInitailize = true;
}

bool AvatarVfxConst::isInitailize() { return AvatarVfxDataState().isInitailize; }

// The pointer leads into the table itself, so it must not be kept across SetData or ResetForTests,
// which drop the entries.
const AvatarVfxComponent* AvatarVfxConst::GetAvatarVfxComponent(eEffectSubFeature point) {
  auto it = AvatarVfxDataState().avatarVfxComponents.find(point);
  return it == AvatarVfxDataState().avatarVfxComponents.end() ? nullptr : &it->second;
}

bool AvatarVfxConst::TryGetAvatarUIVfxTransform(eEffectSubFeature point, const std::string& itemId, AvatarUIVfxTransform& out) {
  // Cleared first, so a false result leaves a default placement in out and not the caller's
  // earlier values.
  out = {};
  if (itemId.empty()) return false;
  auto it = AvatarVfxDataState().avatarUIVfxComponents.find(point);
  if (it == AvatarVfxDataState().avatarUIVfxComponents.end()) return false;
  auto item = it->second.find(itemId);
  if (item == it->second.end()) return false;
  out = item->second;
  return true;
}

void AvatarVfxConst::SetTransform(lv::engine::skeleton::PointFollower& follower, const AvatarVfxComponent& component,
                                  const std::string& itemId) {
  lv::engine::Transform* point = follower.transform();
  lv::engine::Transform* effect = point->childCount() > 0 ? point->GetChild(0) : nullptr;
  // Starts from the point's own offset; an item's entry replaces it as a whole, so flags left
  // false in that entry mean neutral values, not the point's.
  AvatarVfxTransform t = component.Transform;
  if (!itemId.empty()) {
    if (auto it = component.MapItemTransforms.find(itemId); it != component.MapItemTransforms.end()) t = it->second;
  }
  // The point is set to neutral so that the offset counts once, on the effect. Without an effect
  // child the offset goes to the point even if the flag is set.
  if (component.IsFollowSkeletonZPosition && effect) {
    point->SetLocalPosition({0, 0, 0});
    point->SetLocalEulerAngles({0, 0, 0});
    point->SetLocalScale({1, 1, 1});
    AvatarVfxTransform::ApplyTransform(*effect, t);
  } else {
    AvatarVfxTransform::ApplyTransform(*point, t);
  }
}

// Also clears the loaded flag, so the next LoadData reads the assets again.
void AvatarVfxConst::ResetForTests() { AvatarVfxDataState() = {}; }

}  // namespace Lumaville::Avatar::Vfx
