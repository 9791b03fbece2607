#pragma once
// AvatarUtil: names of icon skeletons and the slot data, template skins and materials of part-icon
// skeletons per subtype. SpineSlotData is one skeleton slot with its template entries; MaterialData
// one customisable material colour. SpineAnimationExtension plays and clears track 0 of a skeleton
// renderer. AvatarPlayerController runs keyed avatar-customise routines one at a time.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "avatar/customize/avatar_customizer.hpp"
#include "core/mono_singleton.hpp"
#include "protocol/item_enums.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/skeleton/skin.hpp"

namespace lv::engine {
class Material;
namespace skeleton {
class SkeletonData;
class SkeletonHolder;
struct AnimationData;
struct Slot;
}  // namespace skeleton
}  // namespace lv::engine

namespace Lumaville {
class AvatarData;
class AvatarFigure;
}  // namespace Lumaville

namespace Orvenic::Hollowmere::Avatar {

struct SpineSlotData {
  std::string SlotName;
  int SlotIndex = 0;
  std::vector<lv::engine::skeleton::Skin::Entry> SkinEntries;
};

// One material colour of the NPC material customizer: "#" + six hex digits, white at first.
class MaterialData {
 public:
  MaterialData(std::string colorKey, std::string toggleKey) : slotColorKey(std::move(colorKey)), slotToggleKey(std::move(toggleKey)) {}
  std::string slotColorKey;
  std::string htmlColor = "#FFFFFF";
  std::string slotToggleKey;
  int toggleValue = 0;
  lv::engine::Color GetColor() const;
  // Stores "#RRGGBB" (alpha dropped) and returns it.
  std::string SetColor(lv::engine::Color color);
};

class AvatarUtil {
 public:
  AvatarUtil() = delete;
  using SlotDataMap = std::map<std::string, SpineSlotData>;

  // "Icon_{skn|app|cos}_{subtype}"; "" for another item type.
  static std::string GetIconSkeletonNameBySubType(Lumaville::ItemType type, Lumaville::ItemSubtype subType);
  // Registers a part-icon skeleton: its "template" skin, its default material and its slot data. A
  // subtype registered twice throws std::logic_error.
  static void GenerateAvatarPartSkeletonData(const lv::engine::skeleton::SkeletonData& data, std::shared_ptr<lv::engine::Material> material,
                                             Lumaville::ItemSubtype subtype);
  static const std::map<Lumaville::ItemSubtype, SlotDataMap>& AvatarPartSlotDataDict();
  static SlotDataMap GenerateSpineSlotData(const lv::engine::skeleton::SkeletonData& data, const lv::engine::skeleton::Skin& defaultSkin);
  // Null for a slot the subtype lacks; std::out_of_range for a subtype never registered.
  static const SpineSlotData* GetSpineSlotData(const std::string& slotName, Lumaville::ItemSubtype subtype);
  static const SpineSlotData* GetSpineSlotData(const std::string& slotName, SkinType type);
  static std::shared_ptr<lv::engine::skeleton::Skin> GetDefaultSkin(Lumaville::ItemSubtype subtype);
  static std::shared_ptr<lv::engine::Material> GetDefaultMaterial(Lumaville::ItemSubtype subtype);
  static std::shared_ptr<lv::engine::Material> GetDefaultMaterial(SkinType type);
  static std::vector<std::string> GetPartMapping(Lumaville::ItemType type, Lumaville::ItemSubtype subtype);
  static std::map<Lumaville::ItemSubtype, std::vector<std::string>> GetPartMapping(Lumaville::ItemType type);
  // The slot indices of every appearance subtype but hair and back hair.
  static void GenerateIndexToHideForEmotion(const SlotDataMap& dataDict);
  static const std::vector<int>& slotIndexToHideWhenPlayEmotion();
  static void ResetForTests();

  // The figure of the local player's character in the main game, through the avatar's doors; null
  // without a character or before the doors are handed.
  static Lumaville::AvatarFigure* MainFigure();
  // Re-skins the local player's character (MainFigure); without one the alert "Can't apply data to
  // player."
  static void ApplyAvatarDataToMainPlayerCharacter(const Lumaville::AvatarData& avatarData, const std::function<void()>& onComplete);
  // The same on the figure of the local player's character the caller holds (null: the alert).
  static void ApplyAvatarDataToPlayer(Lumaville::AvatarFigure* figure, const Lumaville::AvatarData& avatarData,
                                      const std::function<void()>& onComplete);
  static void HideMainAvatarGraphic();
};

class SpineAnimationExtension {
 public:
  SpineAnimationExtension() = delete;
  // Track 0 to the empty animation (mix 0), the skeleton to its setup pose.
  static void SetEmptyAnimation(lv::engine::skeleton::SkeletonHolder& renderer);
  // The animation on track 0 when the skeleton has it, else the empty animation.
  static void PlayAnimation(lv::engine::skeleton::SkeletonHolder& renderer, const std::string& animationId, bool isloop);
  static const lv::engine::skeleton::AnimationData* TryGetSpineAnimation(const std::string& animationId,
                                                                       const lv::engine::skeleton::SkeletonData& skeletonData);
};

// The queue of avatar-customise routines, one running at a time, keyed by text.
class AvatarPlayerController final : public Lumaville::MonoSingleton<AvatarPlayerController> {
 public:
  using RoutineBody = lv::engine::RoutineBody;
  // The running key again stops it (not queued); any other key replaces its queued entry.
  void EnqueueCustomizeAvatar(const std::string& skinId, RoutineBody routine);
  void StopCurrentQueue();
  void CheckQueue();
  void OnCustomizeAvatarQueueComplete();
  // Drops the queued player keys ("player_<id>", not "player_npc..."), the running one too.
  void ResetPlayerSkinQueue();
  const std::vector<std::pair<std::string, RoutineBody>>& CustomizeAvatarDict() const { return queue_; }
  const std::string& currentKey() const { return currentKey_; }
  static bool IsPlayerKey(const std::string& key);

 private:
  std::mutex lock_;
  lv::engine::Routine currentRoutine_;
  std::string currentKey_;
  std::vector<std::pair<std::string, RoutineBody>> queue_;
};

}  // namespace Orvenic::Hollowmere::Avatar
