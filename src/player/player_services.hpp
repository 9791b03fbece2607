#pragma once
// What the player state needs of the features built above it (careers, skills and effects, clubs,
// badges, quests, the avatar, the world) and of master data whose containers are not read here
// yet. Each is a small interface owned by this folder with a default that does nothing (or answers
// as for "nothing known"); the owning feature registers its implementation at start-up.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/ordered_map.hpp"
#include "data/records/shop_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class AvatarData;
struct PlayerStaminInfo;
struct RewardClaimed;
struct MarryProfileInfo;

// The active career (PlayerData.Career).
class ICareer {
 public:
  virtual ~ICareer() = default;
  // Sets the active career when none is set, changes it when it differs.
  virtual void Init(const std::string& careerId) { activeCareerId_ = careerId; }
  virtual std::string CurrentActiveCareerId() const { return activeCareerId_; }
  virtual void ClearOnChangeCareer() {}

 private:
  std::string activeCareerId_;
};

// The local player's skills and effects (PlayerData.SkillEffect).
class ILocalSkillAndEffect {
 public:
  virtual ~ILocalSkillAndEffect() = default;
  virtual void InitSelf(bool /*forceInit*/) {}
  virtual void ClearData() {}
  // Summed effect value of a kind (StaminaCap 9, PopCap 10); 0 without effects.
  virtual std::int32_t GetEffectValueInt(std::int32_t /*effectType*/) const { return 0; }
};

// The stamina model (PlayerData.Stamina).
class IStaminaComponent {
 public:
  virtual ~IStaminaComponent() = default;
  virtual void Init(const PlayerStaminInfo& /*stamina*/) {}
};

// Popularity (PlayerData.Popular).
class IPopularComponent {
 public:
  virtual ~IPopularComponent() = default;
  virtual void Init(std::int32_t /*popularCount*/) {}
  virtual void Clear() {}
};

// The avatar's costume-set animations.
class IAvatarAnimation {
 public:
  virtual ~IAvatarAnimation() = default;
  virtual void CheckCostumeAnimationSet(const AvatarData* /*avatarData*/) {}
};

// The red-dot badges the player state refreshes (bag, career, work board).
class IBadgeNotifier {
 public:
  virtual ~IBadgeNotifier() = default;
  // Ids already seen in the bag.
  virtual std::vector<std::string> GetSeenBagItemIds() { return {}; }
  // Marks a bag item as seen and re-evaluates the bag badge.
  virtual void SaveSeenBagItem(const std::string& /*itemId*/) {}
  virtual void RefreshBagBadge() {}
  virtual void RefreshCareerAndWorkBoardBadges() {}
};

// The local player's club holder (PlayerClubInfo.Club).
class IClubHolder {
 public:
  virtual ~IClubHolder() = default;
  // The item capacity bonus of the local player's club; 0 without a club.
  virtual std::int32_t ItemCapacityBonus() const { return 0; }
  // Starts a reload of the club record (not awaited).
  virtual void RefreshClubInfo() {}
  virtual void Reset(bool /*resetMemberDict*/) {}
};

// Quests, achievements and daily missions.
class IQuestServices {
 public:
  virtual ~IQuestServices() = default;
  virtual void CheckAndResetAchievementPeriodicStats(lv::OrderedMap<std::string, std::int32_t>* /*stats*/,
                                                     const lv::DateTimeOffset& /*lastActivityAt*/) {}
  virtual void CheckAndResetQuestPeriodicStats(lv::OrderedMap<std::string, std::shared_ptr<RewardClaimed>>* /*finishes*/,
                                               const lv::DateTimeOffset& /*lastActivityAt*/) {}
  // The quest manager's debug log line.
  virtual void DebugLog(std::string_view /*text*/) {}
  // The daily-mission panel refreshes its badge state.
  virtual void DailyMissionCheckNotiStatus() {}
};

// The world: the onsen's daily-maximum flag.
class IWorldServices {
 public:
  virtual ~IWorldServices() = default;
  virtual void ClearOnsenMaxFlag() {}
};

// Master-data reads of the player state (levels, careers, store packages).
class IPlayerMasterData {
 public:
  virtual ~IPlayerMasterData() = default;
  // Experience needed in a base level; none outside the table.
  virtual std::optional<std::uint32_t> GetBaseLevelRequirement(std::int32_t /*level*/) const { return std::nullopt; }
  // Experience needed in a job level of a career; none outside the table.
  virtual std::optional<std::uint32_t> GetJobLevelRequirement(std::string_view /*careerId*/,
                                                              std::int32_t /*level*/) const {
    return std::nullopt;
  }
  // The maximum job level; until the career data is known no career counts as fully levelled.
  virtual std::int32_t MaxJobLevel() const { return std::numeric_limits<std::int32_t>::max(); }
  struct CareerSkillItems {
    std::vector<std::string> passiveItemIds;
    std::vector<std::string> activeItemIds;
  };
  // The skill items of a career; none for an unknown career.
  virtual std::optional<CareerSkillItems> GetCareerSkillItems(std::string_view /*careerId*/) const {
    return std::nullopt;
  }
  // A store package found, not empty and enabled: its limit period and count.
  struct PackageLimit {
    eStorePackageLimitBy limitBy = eStorePackageLimitBy::None;
    std::int32_t limitCount = -1;
  };
  virtual std::optional<PackageLimit> TryGetPackageLimit(std::string_view /*productId*/) const { return std::nullopt; }
};

// The marriage feature's reads of the couple record and name.
class IMarriageService {
 public:
  virtual ~IMarriageService() = default;
  // The couple record of a marriage id ("MarryMetadata", key id + ":MarryInfo"); none when missing.
  virtual lv::engine::Task<std::shared_ptr<MarryProfileInfo>> GetMarryInfoAsync(std::string /*marriageUid*/) {
    return lv::engine::FromResult(std::shared_ptr<MarryProfileInfo>());
  }
  // The couple's display name.
  virtual lv::engine::Task<std::string> GetCoupleNameAsync(std::string /*ownerId1*/, std::string /*ownerId2*/) {
    return lv::engine::FromResult(std::string());
  }
};

// The registry. Each setter takes an implementation (null restores the default); getters never
// give null. Main thread.
class PlayerServices {
 public:
  static ICareer& Career();
  static ILocalSkillAndEffect& SkillEffect();
  static IStaminaComponent& Stamina();
  static IPopularComponent& Popular();
  static IAvatarAnimation& AvatarAnimation();
  static IBadgeNotifier& Badges();
  static IClubHolder& Club();
  static IQuestServices& Quests();
  static IWorldServices& World();
  static IPlayerMasterData& MasterData();
  static IMarriageService& Marriage();

  static void SetCareer(std::shared_ptr<ICareer> impl);
  static void SetSkillEffect(std::shared_ptr<ILocalSkillAndEffect> impl);
  static void SetStamina(std::shared_ptr<IStaminaComponent> impl);
  static void SetPopular(std::shared_ptr<IPopularComponent> impl);
  static void SetAvatarAnimation(std::shared_ptr<IAvatarAnimation> impl);
  static void SetBadges(std::shared_ptr<IBadgeNotifier> impl);
  static void SetClub(std::shared_ptr<IClubHolder> impl);
  static void SetQuests(std::shared_ptr<IQuestServices> impl);
  static void SetWorld(std::shared_ptr<IWorldServices> impl);
  static void SetMasterData(std::shared_ptr<IPlayerMasterData> impl);
  static void SetMarriage(std::shared_ptr<IMarriageService> impl);

  // Every service back to its default.
  static void ResetForTests();
};

}  // namespace Lumaville
