/*
 * Holds the avatar animation table and answers lookups by type, subtype and direction, or by id,
 * through maps of raw pointers into one shared vector. Loading sets the table, mapping builds the
 * pointers, and the costume sets are then collected from the item container. Each costume check
 * writes replacement ids into those same entries, so current ids change while default ids stay.
 * All of this state is static, and lookups find nothing until the table has been mapped.
 */
#include "data/default_animation.hpp"

#include <stdexcept>

#include "core/time_utils.hpp"
#include "data/data_resource.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

using lv::engine::Vector3;

bool CostumeSetData::IsEnabling() const { return TimeUtils::IsNowInRange(set.startAt, set.endAt); }

// Starts from empty on each call. Of two items with the same subtype the later one replaces the
// earlier, and an item without a known category adds no condition.
void CostumeSetData::InitMapConditions(const ItemDataContainer& items) {
  MapConditions = {};
  for (const auto& itemId : set.itemIds) {
    if (auto category = items.TryGetCategoryFromItemId(itemId)) MapConditions[category->subtype] = itemId;
  }
}

lv::engine::Task<void> DefaultAnimation::InitDataAsync() {
  // The result is not tested: after a failed reload the earlier table is mapped again, and with no
  // table at all the next step throws before any costume set is collected.
  co_await InitAvatarAnimationDatasAsync();
  MapAvatarAnimations();
  InitCostumeSetDataAysnc(&GameDatabase::Instance().ItemDataContainer());
}

lv::engine::Task<bool> DefaultAnimation::InitAvatarAnimationDatasAsync() {
  auto loaded = co_await DataResource::GetDataAsync<AvatarAnimationsScriptObject>(std::string(AvatarAnimationsKey));
  if (!loaded) co_return false;
  // A new vector is made instead of refilling the old one, because the lookup maps may still point
  // into the old one until the table is mapped again.
  avatarAnimations_ = std::make_shared<std::vector<AvatarAnimation>>(std::move(loaded->AvatarAnimations));
  co_return true;
}

// Lookups keep answering from the previously mapped table until MapAvatarAnimations runs.
void DefaultAnimation::SetAvatarAnimations(std::shared_ptr<std::vector<AvatarAnimation>> animations) {
  avatarAnimations_ = std::move(animations);
}

void DefaultAnimation::MapAvatarAnimations() {
  if (!avatarAnimations_) throw std::logic_error("DefaultAnimation: the avatar animation table was never loaded");
  // This can free the previous table while the maps still point into it, so they are emptied
  // before anything is read through them.
  mapped_ = avatarAnimations_;
  mapAvatarAnimations_.clear();
  mappedInOrder_.clear();
  replaceAvatarAnimations_ = {};
  for (auto& entry : *mapped_) {
    // Replacement ids live in the entries themselves, so mapping the same table again would
    // otherwise carry them over.
    entry.ReplaceAnimationId.clear();
    auto& inner = mapAvatarAnimations_[entry.Type()];
    // A repeated key is left out of the id index too: if two entries share type, subtype and
    // direction and have the ids "a" and "b", the second adds neither its key nor "b".
    if (!inner.emplace(Key{entry.Subtype(), entry.Direction()}, &entry).second) continue;
    mappedInOrder_.push_back(&entry);
  }
  IndexIds();
}

// Walks the entries in table order, which the unordered map cannot give, so that of two entries
// with the same id the earlier one is kept.
void DefaultAnimation::IndexIds() {
  mapAvatarAnimationsWithIds_.clear();
  for (AvatarAnimation* entry : mappedInOrder_) mapAvatarAnimationsWithIds_.emplace(entry->CurrentAnimationId(), entry);
}

void DefaultAnimation::InitCostumeSetDataAysnc(const ItemDataContainer* items) {
  costumeSetDatas_.clear();
  if (!items) return;
  const auto sets = items->ItemSetDataDict();
  if (!sets) return;
  for (const auto& [id, set] : *sets) {
    // The time window is not tested here but at each costume check, so a set that opens later
    // needs no new collection.
    if (!set.enabled) continue;
    CostumeSetData data;
    data.set = set;
    data.Animations = SetAnimationData::ReadList(set.animations);
    // Reads the item ids from data.set, so it has to come after the copy above.
    data.InitMapConditions(*items);
    costumeSetDatas_.push_back(std::move(data));
  }
}

// Uses find on both levels because operator[] would add an empty entry for each unknown type asked
// about.
AvatarAnimation* DefaultAnimation::Find(AvatarAnimationType type, AvatarAnimationSubtype subtype,
                                        AvatarAnimationDirection direction) {
  auto outer = mapAvatarAnimations_.find(type);
  if (outer == mapAvatarAnimations_.end()) return nullptr;
  auto inner = outer->second.find(Key{subtype, direction});
  return inner == outer->second.end() ? nullptr : inner->second;
}

const AvatarAnimation* DefaultAnimation::GetAvatarAnimation(AvatarAnimationType type, AvatarAnimationSubtype subtype,
                                                            AvatarAnimationDirection direction) {
  return Find(type, subtype, direction);
}

const AvatarAnimation* DefaultAnimation::GetAvatarAnimation(std::string_view animationId) {
  auto it = mapAvatarAnimationsWithIds_.find(std::string(animationId));
  return it == mapAvatarAnimationsWithIds_.end() ? nullptr : it->second;
}

std::string DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType type, AvatarAnimationSubtype subtype) {
  return GetDefaultAnimationId(Find(type, subtype, AvatarAnimationDirection::Forward));
}

std::string DefaultAnimation::GetDefaultBackwardAnimationId(AvatarAnimationType type, AvatarAnimationSubtype subtype) {
  return GetDefaultAnimationId(Find(type, subtype, AvatarAnimationDirection::Backward));
}

std::string DefaultAnimation::GetForwardAnimationId(AvatarAnimationType type, AvatarAnimationSubtype subtype) {
  return GetCurrentAnimationId(Find(type, subtype, AvatarAnimationDirection::Forward));
}

std::string DefaultAnimation::GetBackwardAnimationId(AvatarAnimationType type, AvatarAnimationSubtype subtype) {
  return GetCurrentAnimationId(Find(type, subtype, AvatarAnimationDirection::Backward));
}

std::string DefaultAnimation::GetCurrentAnimationId(const AvatarAnimation* animation) {
  return animation ? animation->CurrentAnimationId() : std::string();
}

std::string DefaultAnimation::GetDefaultAnimationId(const AvatarAnimation* animation) {
  return animation ? animation->animationId : std::string();
}

std::string DefaultAnimation::GetAnimationId(const AnimationTypeData& data) {
  return GetCurrentAnimationId(Find(data.type, data.subtype, data.direction));
}

std::string DefaultAnimation::GetFacingAnimation(FacingDirection facing, AvatarAnimationType type,
                                                 AvatarAnimationSubtype subtype) {
  switch (facing) {
    case FacingDirection::ForwardRight:
    case FacingDirection::ForwardLeft:
      return GetForwardAnimationId(type, subtype);
    case FacingDirection::BackwardLeft:
    case FacingDirection::BackwardRight:
      return GetBackwardAnimationId(type, subtype);
  }
  return {};
}

void DefaultAnimation::ClearReplaceAnimations() {
  for (const auto& [id, replacement] : replaceAvatarAnimations_) {
    if (AvatarAnimation* entry = Find(replacement.Type, replacement.GetAvatarAnimationSubtype(), replacement.Direction)) {
      entry->ReplaceAnimationId.clear();
    }
  }
  replaceAvatarAnimations_ = {};
  // Every replacement id goes, also one that an earlier set put on an entry a later set took over,
  // and a default id a replacement shadowed is found again.
  IndexIds();
}

void DefaultAnimation::ReplaceAnimation(const std::vector<SetAnimationData>& animations) {
  for (const auto& replacement : animations) {
    if (replacement.Id.empty()) continue;
    AvatarAnimation* entry = Find(replacement.Type, replacement.GetAvatarAnimationSubtype(), replacement.Direction);
    if (!entry) continue;
    // When two sets replace the same entry, first with "x" and then with "y", the current id ends
    // as "y", but both ids lead to the entry until the index is rebuilt.
    entry->ReplaceAnimationId = replacement.Id;
    replaceAvatarAnimations_[replacement.Id] = replacement;
    // Assigns instead of emplacing, so the replacement id wins even where it equals the default id
    // of another entry. The entry's own default id is not removed from the index.
    mapAvatarAnimationsWithIds_[replacement.Id] = entry;
  }
}

bool DefaultAnimation::IsPassedCondition(const lv::OrderedMap<ItemSubtype, std::string>& costumes,
                                         const CostumeSetData& set) {
  for (const auto& [subtype, itemId] : set.MapConditions) {
    const std::string* worn = costumes.Find(subtype);
    if (worn && *worn != itemId) return false;
  }
  return true;
}

void DefaultAnimation::CheckCostumeAnimationSet(const AvatarData& avatarData) {
  ClearReplaceAnimations();
  for (const auto& set : costumeSetDatas_) {
    // The clock is read only during this call, so a set whose window opens or closes takes effect
    // at the next check.
    if (set.IsEnabling() && IsPassedCondition(avatarData.costumes, set)) ReplaceAnimation(set.Animations);
  }
}

// The pointer maps are emptied before mapped_ lets go of the table they point into.
void DefaultAnimation::ResetForTests() {
  avatarAnimations_.reset();
  mapAvatarAnimations_.clear();
  mappedInOrder_.clear();
  mapAvatarAnimationsWithIds_.clear();
  mapped_.reset();
  costumeSetDatas_.clear();
  replaceAvatarAnimations_ = {};
}

Vector3 AnimationModelOffset::Of(FacingDirection facing) const {
  switch (facing) {
    case FacingDirection::ForwardRight: return ForwardRight;
    case FacingDirection::ForwardLeft: return ForwardLeft;
    case FacingDirection::BackwardLeft: return BackwardLeft;
    case FacingDirection::BackwardRight: return BackwardRight;
  }
  return {};
}

const std::vector<std::pair<AnimationTypeData, AnimationModelOffset>>& AnimationModelOffset::animaionModelOffsetDatas() {
  using T = AvatarAnimationType;
  using S = AvatarAnimationSubtype;
  constexpr auto F = AvatarAnimationDirection::Forward;
  // The four vectors of a row follow the member order of AnimationModelOffset: ForwardLeft,
  // ForwardRight, BackwardLeft, BackwardRight. For Sit, ForwardLeft is (0, -0.75, -0.4) and
  // ForwardRight is (0.4, -0.75, 0). Reordering the members would swap facings without a compile
  // error. Keys name only the forward view because TryGetOffset ignores direction.
  static const std::vector<std::pair<AnimationTypeData, AnimationModelOffset>> table = {
      {AnimationTypeData(T::Sit, S::None, F),
       {Vector3(0, -0.75f, -0.4f), Vector3(0.4f, -0.75f, 0), Vector3(-0.3f, -0.5f, 0), Vector3(0, -0.5f, 0.3f)}},
      {AnimationTypeData(T::Sleep, S::None, F),
       {Vector3(0, 0.4f, -0.6f), Vector3(0.6f, 0.4f, 0), Vector3(1.2f, 1, -1.5f), Vector3(1.6f, 1, -1.3f)}},
      {AnimationTypeData(T::Run, S::Naruto, F),
       {Vector3(0.1f, -0.4f, 0.5f), Vector3(-0.5f, -0.4f, -0.1f), Vector3(0.6f, -0.4f, -0.1f), Vector3(0.1f, -0.4f, -0.6f)}},
  };
  return table;
}

bool AnimationModelOffset::TryGetOffset(std::string_view animationId, AnimationModelOffset& offset) {
  offset = {};
  // The index also holds replacement ids, so a costume's animation gets the offsets of the pose it
  // replaces.
  const AvatarAnimation* entry = DefaultAnimation::GetAvatarAnimation(animationId);
  if (!entry) return false;
  lv::engine::Debug::Log("Type " + lv::EnumToString(entry->Type()) + " Subtupe " + lv::EnumToString(entry->Subtype()));
  for (const auto& [key, value] : animaionModelOffsetDatas()) {
    if (AnimationTypeDataExtension::IsEqualIgnoringDirection(key, entry->GetAnimationTypeData())) {
      offset = value;
      return true;
    }
  }
  return false;
}

// Left and right change places while front and back stay, so inverting any of the four named
// facings twice gives it back.
FacingDirection FacingDirectionExtention::Invert(FacingDirection facing) {
  switch (facing) {
    case FacingDirection::ForwardRight: return FacingDirection::ForwardLeft;
    case FacingDirection::ForwardLeft: return FacingDirection::ForwardRight;
    case FacingDirection::BackwardLeft: return FacingDirection::BackwardRight;
    case FacingDirection::BackwardRight: return FacingDirection::BackwardLeft;
  }
  return FacingDirection::ForwardRight;
}

}  // namespace Lumaville
