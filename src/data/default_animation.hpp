#pragma once
// DefaultAnimation: the avatar animation table ("AvatarAnimations", read once while the game
// database loads) and every lookup of an animation name by kind, variant and view, with the
// replacements of the costume sets the local player wears in full. AnimationModelOffset gives the
// model offsets of the few poses that need one per facing; FacingDirectionExtention mirrors a
// facing. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "data/item/item_set_data.hpp"
#include "protocol/item_enums.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/math.hpp"
#include "engine/tasks/task.hpp"

namespace Lumaville {

class AvatarData;
class ItemDataContainer;

// An item set with what the animation table derives from it.
struct CostumeSetData {
  ItemSetData set;
  // Item subtype -> item id of the set's items whose category is known.
  lv::OrderedMap<ItemSubtype, std::string> MapConditions;
  std::vector<SetAnimationData> Animations;

  // StartAt <= now <= EndAt on the server-synchronised clock.
  bool IsEnabling() const;
  void InitMapConditions(const ItemDataContainer& items);
};

class DefaultAnimation {
 public:
  DefaultAnimation() = delete;

  // The local data file the table is read from.
  static constexpr std::string_view AvatarAnimationsKey = "Data/Avatar/AvatarAnimations";

  // Loads the table, maps it, then collects the enabled costume sets of the item container. Fails
  // when the table was never loaded.
  static lv::engine::Task<void> InitDataAsync();
  // Loads the table file; on failure the table stays as it was. True when it loaded.
  static lv::engine::Task<bool> InitAvatarAnimationDatasAsync();
  // Builds the lookups anew from AvatarAnimations (the first entry of a key wins, in both maps).
  // Throws std::logic_error when the table was never set.
  static void MapAvatarAnimations();
  // The enabled sets of the item container, in its order (none without one).
  static void InitCostumeSetDataAysnc(const ItemDataContainer* items);

  static const std::shared_ptr<std::vector<AvatarAnimation>>& AvatarAnimations() { return avatarAnimations_; }
  static void SetAvatarAnimations(std::shared_ptr<std::vector<AvatarAnimation>> animations);

  // Null when the type or the (subtype, direction) pair is not in the table.
  static const AvatarAnimation* GetAvatarAnimation(AvatarAnimationType type, AvatarAnimationSubtype subtype,
                                                   AvatarAnimationDirection direction);
  // The entry with this default or replacement id, or null.
  static const AvatarAnimation* GetAvatarAnimation(std::string_view animationId);

  // Default ids, replacements ignored; "" when there is none.
  static std::string GetDefaultForwardAnimationId(AvatarAnimationType type, AvatarAnimationSubtype subtype);
  static std::string GetDefaultBackwardAnimationId(AvatarAnimationType type, AvatarAnimationSubtype subtype);
  // Current ids, replacements honoured; "" when there is none.
  static std::string GetForwardAnimationId(AvatarAnimationType type, AvatarAnimationSubtype subtype);
  static std::string GetBackwardAnimationId(AvatarAnimationType type, AvatarAnimationSubtype subtype);
  static std::string GetCurrentAnimationId(const AvatarAnimation* animation);
  static std::string GetDefaultAnimationId(const AvatarAnimation* animation);
  static std::string GetAnimationId(const AnimationTypeData& data);
  // Front facings give the forward id, back facings the backward one, anything else "".
  static std::string GetFacingAnimation(FacingDirection facing, AvatarAnimationType type,
                                        AvatarAnimationSubtype subtype);

  // Recomputes the replacements for the local player's avatar record: the previous ones are
  // cleared, then every enabled set in its time window whose conditions the costumes pass applies
  // its animations (a later set wins an entry).
  static void CheckCostumeAnimationSet(const AvatarData& avatarData);
  static bool IsPassedCondition(const lv::OrderedMap<ItemSubtype, std::string>& costumes, const CostumeSetData& set);

  static const std::vector<CostumeSetData>& CostumeSetDatas() { return costumeSetDatas_; }
  // Sets the collected costume sets directly (their conditions already built).
  static void SetCostumeSetDatas(std::vector<CostumeSetData> sets) { costumeSetDatas_ = std::move(sets); }

  // Everything back to empty (tests).
  static void ResetForTests();

 private:
  using Key = std::pair<AvatarAnimationSubtype, AvatarAnimationDirection>;
  static AvatarAnimation* Find(AvatarAnimationType type, AvatarAnimationSubtype subtype,
                               AvatarAnimationDirection direction);
  static void ClearReplaceAnimations();
  static void ReplaceAnimation(const std::vector<SetAnimationData>& animations);
  static void IndexIds();

  static inline std::shared_ptr<std::vector<AvatarAnimation>> avatarAnimations_;
  // The table the maps point into (kept alive while they do).
  static inline std::shared_ptr<std::vector<AvatarAnimation>> mapped_;
  static inline std::unordered_map<AvatarAnimationType, std::map<Key, AvatarAnimation*>> mapAvatarAnimations_;
  static inline std::vector<AvatarAnimation*> mappedInOrder_;
  static inline std::unordered_map<std::string, AvatarAnimation*> mapAvatarAnimationsWithIds_;
  static inline std::vector<CostumeSetData> costumeSetDatas_;
  static inline lv::OrderedMap<std::string, SetAnimationData> replaceAvatarAnimations_;
};

// The model offsets of a pose per facing.
struct AnimationModelOffset {
  lv::engine::Vector3 ForwardLeft;
  lv::engine::Vector3 ForwardRight;
  lv::engine::Vector3 BackwardLeft;
  lv::engine::Vector3 BackwardRight;

  // The offset of the facing.
  lv::engine::Vector3 Of(FacingDirection facing) const;

  // The offsets of the animation's kind and variant (any view); all zeros and false for an id the
  // table does not know or a pose without offsets.
  static bool TryGetOffset(std::string_view animationId, AnimationModelOffset& offset);
  // The fixed table, in its order.
  static const std::vector<std::pair<AnimationTypeData, AnimationModelOffset>>& animaionModelOffsetDatas();
};

struct FacingDirectionExtention {
  // ForwardRight <-> ForwardLeft, BackwardLeft <-> BackwardRight; ForwardRight for any other value.
  static FacingDirection Invert(FacingDirection facing);
};

}  // namespace Lumaville
