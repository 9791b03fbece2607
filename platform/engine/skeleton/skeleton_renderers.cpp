/*
 * Drives skeletons as components: plays their animations, reports what is drawn, and lets other
 * objects follow bones. Each frame, a component's Update steps the animation state and applies it
 * to the skeleton, and LateUpdate hands the visible slots to the mesh callbacks. Followers ask the
 * holder for a bone or point position and move their own transform there. The separator splits the
 * draw order into runs and deals them out to several parts renderers.
 */
#include "engine/skeleton/skeleton_renderers.hpp"

#include "engine/hierarchy_changes.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/hierarchy_changes.hpp"
#include "engine/player_loop.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/transform.hpp"

namespace lv::engine::skeleton {

// A copy shares the read-only data but builds its own skeleton and animation state. It therefore
// starts in the setup pose, and neither the current pose nor the playing animations carry over.
SkeletonHolder::SkeletonHolder(const SkeletonHolder& other) : initialSkinName(other.initialSkinName), freeze(other.freeze) {
  if (other.data_) Initialize(other.data_, true);
}

// Without `overwrite`, a holder that is already valid is left alone. Null data is ignored too,
// even with `overwrite`, so the present skeleton stays.
void SkeletonHolder::Initialize(std::shared_ptr<const SkeletonData> data, bool overwrite) {
  if (valid() && !overwrite) return;
  if (!data) return;
  data_ = std::move(data);
  skeleton_ = std::make_shared<Skeleton>(data_);
  // An unknown skin name is logged by SetSkin and does not stop the set-up; the default skin's
  // attachments then show.
  if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
  skeleton_->SetSlotsToSetupPose();
  state_ = std::make_shared<AnimationState>(data_);
}

std::vector<DrawnSlot> SkeletonHolder::drawn() const {
  std::vector<DrawnSlot> out;
  if (!skeleton_) return out;
  for (int index : skeleton_->drawOrder()) {
    const Slot& slot = skeleton_->slots()[static_cast<std::size_t>(index)];
    // Slots with no attachment or with zero alpha draw nothing and are left out, so the result can
    // be shorter than the draw order.
    if (!slot.attachment || slot.color.a <= 0) continue;
    out.push_back({index, slot.name(), slot.attachment->name(), slot.attachment, slot.color});
  }
  return out;
}

void SkeletonHolder::Step(float delta) {
  if (!state_ || freeze) return;
  // Time is advanced before the pose is applied, so the skeleton shows this frame's time and not
  // the last one's. A frozen holder does neither and keeps its pose.
  state_->Update(delta);
  state_->Apply(*skeleton_);
}

void SkeletonHolder::GenerateMesh() {
  if (!skeleton_) return;
  // Counted before the callback check, so the number rises even when nobody listens. The slot list
  // is built only if there is a listener.
  ++meshGenerations_;
  if (GenerateMeshOverride.Count() == 0) return;
  SkeletonRenderInstruction instruction{drawn()};
  GenerateMeshOverride.Invoke(instruction);
}

namespace {

// A point of a bone's space (its origin by default) relative to the holder's object, and the
// bone's world angle, with the skeleton's scale and flip.
void SkeletonBonePlace(const Skeleton& skeleton, int boneIndex, Vector2& position, float& rotation,
                       Vector2 local = {0, 0}) {
  const Bone& b = skeleton.bones()[static_cast<std::size_t>(boneIndex)];
  const Vector2 at = b.LocalToWorld(local);
  const float angle = b.worldRotation();
  position = {at.x * skeleton.scaleX, at.y * skeleton.scaleY};
  // One negative scale mirrors the skeleton and turns the angle's sign, so 30 becomes -30. Two
  // negative scales have a positive product and leave the angle as it is.
  rotation = skeleton.scaleX * skeleton.scaleY < 0 ? -angle : angle;
}

}  // namespace

bool SkeletonHolder::TryGetBonePosition(std::string_view boneName, Vector2& position, float& rotation) const {
  if (!skeleton_) return false;
  return TryGetBonePositionAt(data_->FindBoneIndex(boneName), position, rotation);
}

bool SkeletonHolder::TryGetBonePositionAt(int boneIndex, Vector2& position, float& rotation) const {
  // On failure the output arguments are not touched, so a caller may keep earlier values in them.
  if (!skeleton_ || boneIndex < 0 || static_cast<std::size_t>(boneIndex) >= skeleton_->bones().size()) return false;
  SkeletonBonePlace(*skeleton_, boneIndex, position, rotation);
  return true;
}

bool SkeletonHolder::TryGetPointPosition(std::string_view slotName, std::string_view pointName, Vector2& position,
                                         float& rotation) const {
  if (!skeleton_) return false;
  return TryGetPointPositionAt(data_->FindSlotIndex(slotName), pointName, position, rotation);
}

bool SkeletonHolder::TryGetPointPositionAt(int slotIndex, std::string_view pointName, Vector2& position,
                                           float& rotation) const {
  if (!skeleton_ || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= skeleton_->slots().size()) return false;
  const Slot* slot = &skeleton_->slots()[static_cast<std::size_t>(slotIndex)];
  // The slot's own attachment, or the skin's by the name.
  std::shared_ptr<Attachment> fromSkin;
  const Attachment* found = slot->attachment.get();
  if (!found || found->name() != pointName) {
    // fromSkin owns the attachment found here, while `found` is a bare pointer, so fromSkin has to
    // outlive every use of `found`.
    fromSkin = skeleton_->GetAttachment(slot->index(), pointName);
    found = fromSkin.get();
  }
  if (!found || found->type() != AttachmentType::Point) return false;
  const auto* point = static_cast<const PointAttachment*>(found);
  // The slot's bone by its index: no second look-up by name.
  float boneRot = 0;
  SkeletonBonePlace(*skeleton_, slot->data->boneIndex, position, boneRot, {point->x, point->y});
  // The point's own angle follows the same mirror rule as its bone's. With one axis flipped, a
  // bone at 30 and a point at 10 give -30 - 10 = -40.
  const float own = skeleton_->scaleX * skeleton_->scaleY < 0 ? -point->rotation : point->rotation;
  rotation = boneRot + own;
  return true;
}

// Remembers the last look-up and searches by name again only when the data or the name changes.
// The kind is not part of that comparison, so one instance must be used for bones only or for
// slots only.
int SkeletonNameIndex::Of(const SkeletonHolder& holder, const std::string& name, Kind kind) {
  const std::shared_ptr<const SkeletonData>& data = holder.skeletonData();
  if (!data) return -1;
  if (data != data_ || name != name_) {
    data_ = data;
    name_ = name;
    index_ = kind == Kind::Bone ? data->FindBoneIndex(name) : data->FindSlotIndex(name);
  }
  return index_;
}

MeshRenderer* SkeletonAnimation::meshRenderer() const { return GetComponent<MeshRenderer>(); }

void SkeletonAnimation::InitializeRenderer() {
  // Adds a renderer only when there is none, so repeated calls do not stack up components.
  if (!meshRenderer() && gameObject()) gameObject()->AddComponent<MeshRenderer>();
}

void SkeletonAnimation::Update() { Step(Time::DeltaTime()); }
void SkeletonAnimation::LateUpdate() { GenerateMesh(); }

void SkeletonGraphic::Update() { Step(Time::DeltaTime()); }
void SkeletonGraphic::LateUpdate() { GenerateMesh(); }

SkeletonHolder* HolderOf(const Ref<Behaviour>& component) {
  // The holder is a second base of the component: a cross cast, kept per type (the followers ask
  // it every frame).
  return detail::CachedCast<SkeletonHolder>(component.Get());
}

SkeletonHolder* SkeletonFollowerBase::ParentHolder() {
  const std::uint64_t now = HierarchyChanges();
  // The walk up the parents is repeated only when the hierarchy counter has moved. A search that
  // found nothing is remembered as well, so it is not retried each frame.
  if (parentSearchedAt_ != now) {
    parentHolder_ = Ref<Behaviour>();
    if (auto* a = GetComponentInParent<SkeletonAnimation>(true)) {
      parentHolder_ = Ref<Behaviour>(a);
    } else if (auto* g = GetComponentInParent<SkeletonGraphic>(true)) {
      parentHolder_ = Ref<Behaviour>(g);
    }
    parentSearchedAt_ = now;
  }
  return HolderOf(parentHolder_);
}

bool SkeletonFollowerBase::Follow() {
  // A holder assigned by hand wins over one found among the parents.
  SkeletonHolder* holder = HolderOf(skeletonRenderer);
  if (!holder) holder = ParentHolder();
  if (!holder || !holder->valid() || !holder->holderObject()) return false;
  Vector2 at;
  float rotation = 0;
  if (!Target(*holder, at, rotation)) return false;
  Transform* origin = holder->holderObject()->transform();
  const Vector3 base = origin->position();
  const Vector3 mine = transform()->position();
  // The bone's offset is added to the holder object's position. Depth comes from the holder only
  // with followZPosition; otherwise the follower keeps its own z.
  transform()->SetPosition(Vector3(base.x + at.x, base.y + at.y, followZPosition ? base.z : mine.z));
  if (followRotation) transform()->SetEulerAngles(Vector3(0, 0, rotation));
  if (followSkeletonFlip) {
    const Vector3 scale = transform()->localScale();
    // The sign is set on the absolute value, so running this each frame does not flip back and
    // forth. A scale of -2 becomes 2 when the skeleton is not flipped, and stays -2 when it is.
    const float sx = std::abs(scale.x) * (holder->skeleton()->scaleX < 0 ? -1.f : 1.f);
    const float sy = std::abs(scale.y) * (holder->skeleton()->scaleY < 0 ? -1.f : 1.f);
    transform()->SetLocalScale(Vector3(sx, sy, scale.z));
  }
  return true;
}

int SkeletonUtilityBone::boneIndex() const {
  SkeletonHolder* holder = HolderOf(skeletonRenderer);
  if (!holder) {
    if (auto* a = GetComponentInParent<SkeletonAnimation>(true)) holder = a;
  }
  if (!holder || !holder->valid()) return -1;
  return holder->skeletonData()->FindBoneIndex(boneName);
}

MeshRenderer* SkeletonPartsRenderer::meshRenderer() const { return GetComponent<MeshRenderer>(); }

// Cuts the draw order in front of each separator slot, which then opens the next part. Draw order
// 0, 1, 2, 3 with slot 2 as separator gives {0, 1} and {2, 3}.
std::vector<std::vector<int>> SkeletonRenderSeparator::Parts() const {
  std::vector<std::vector<int>> parts;
  SkeletonHolder* holder = HolderOf(skeletonRenderer);
  if (!holder || !holder->valid()) return parts;
  parts.emplace_back();
  const Skeleton& sk = *holder->skeleton();
  for (int index : sk.drawOrder()) {
    const std::string& name = sk.slots()[static_cast<std::size_t>(index)].name();
    const bool separator =
        std::find(separatorSlotNames.begin(), separatorSlotNames.end(), name) != separatorSlotNames.end();
    // A separator at the very front starts no new part, as that would leave an empty one before
    // it.
    if (separator && !parts.back().empty()) parts.emplace_back();
    parts.back().push_back(index);
  }
  return parts;
}

void SkeletonRenderSeparator::Apply() {
  if (partsRenderers.empty()) return;
  // All lists are emptied first, so a renderer that gets no part this time does not keep old
  // slots.
  for (const auto& r : partsRenderers) {
    if (r) r->slots_.clear();
  }
  const auto parts = Parts();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Parts beyond the last renderer are appended to it, so no slot is lost. With three parts and
    // two renderers, the second takes parts 1 and 2 in draw order.
    const Ref<SkeletonPartsRenderer>& r = partsRenderers[std::min(i, partsRenderers.size() - 1)];
    if (r) r->slots_.insert(r->slots_.end(), parts[i].begin(), parts[i].end());
  }
}

void SkeletonRenderSeparator::OnEnable() {
  if (auto* a = dynamic_cast<SkeletonAnimation*>(skeletonRenderer.Get())) {
    // The skeleton's own renderer is switched off while the parts renderers stand in for it, or
    // the slots would be drawn twice. OnDisable switches it back on.
    if (auto* r = a->meshRenderer()) r->enabled = false;
  }
  Apply();
}

void SkeletonRenderSeparator::OnDisable() {
  if (auto* a = dynamic_cast<SkeletonAnimation*>(skeletonRenderer.Get())) {
    if (auto* r = a->meshRenderer()) r->enabled = true;
  }
}

}  // namespace lv::engine::skeleton
