#pragma once
// The records of achievements: the prototypes as storage writes them, the achievement types (with
// the key texts prototypes name them by) and categories, and the tag extras of the local files.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/base_reward.hpp"
#include "engine/math.hpp"

namespace Lumaville {

struct AchievementPrototypeData {
  std::string id;
  std::int32_t sub = 0;
  std::int32_t tier = 0;
  std::string condition;
  // The key text of the achievement's type (AchievementType::GetValueByString).
  std::string categoryId;
  std::string typeId;
  std::string requestItemId;
  std::int32_t requestAmount = 0;
  std::string trophyId;
  std::string eventId;
  BaseReward reward;
};
LV_JSON_STRUCT(AchievementPrototypeData, (),
               (id, sub, tier, condition, categoryId, typeId, requestItemId, requestAmount, trophyId, eventId, reward))

// The type of an achievement, over an unsigned number (0 is no type).
struct AchievementType {
  std::uint32_t type = 0;

  constexpr AchievementType() = default;
  constexpr explicit AchievementType(std::uint32_t value) : type(value) {}
  constexpr operator std::uint32_t() const { return type; }
  friend constexpr bool operator==(AchievementType a, AchievementType b) { return a.type == b.type; }

  static const AchievementType Growth, Etc, Daily, Weekly, Monthly, MarryEtc, ClubGrowth, ClubEtc, ClubDaily,
      ClubWeekly, ClubMonthly, EventTreasurehunt2506, EventRefill0306, EventChefOfParadise, EventSpendMoon0107,
      EventRefill0107, EventOctopusGame2507, Subscribe291024, ServerEventMinigame, EventGoldenPie2506,
      EventFightpirate250604, EventDetective2505, EventWonderland2503;
  static constexpr std::uint32_t Total = 23;

  // The key texts of the types 1 to 23, in number order.
  static constexpr std::array<std::string_view, Total> KeyTexts = {
      "growth",
      "etc",
      "daily",
      "weekly",
      "monthly",
      "marry_etc",
      "club_growth",
      "club_etc",
      "club_daily",
      "club_weekly",
      "club_monthly",
      "event_treasurehunt_2506",
      "event_refill0306",
      "event_chefofparadise_2505_sectionevent00054",
      "event_spend0107",
      "event_refill0107",
      "event_octopusgame_2507_sectionevent00057",
      "event_subscribe291024_daily",
      "event_minigame",
      "event_goldenpie_2506",
      "event_fightpirate_250604",
      "event_detective_2505_sectionevent00044",
      "event_wonderland_2503",
  };

  // The period words of the periodic types and of event stats.
  static constexpr std::string_view DailyConst = "daily";
  static constexpr std::string_view WeeklyConst = "weekly";
  static constexpr std::string_view MonthlyConst = "monthly";
  // The uids of an achievement type start at (type - 1) * IdNumberMultiplier.
  static constexpr std::uint32_t IdNumberMultiplier = 100000;

  // The number whose key text equals `text` exactly; 0 when none does.
  static constexpr std::uint32_t GetValueByString(std::string_view text) {
    for (std::uint32_t i = 0; i < Total; ++i) {
      if (KeyTexts[i] == text) return i + 1;
    }
    return 0;
  }
  // The key text of a number; "" for 0 or a number past the table.
  static constexpr std::string_view ToString(std::uint32_t value) {
    return value >= 1 && value <= Total ? KeyTexts[value - 1] : std::string_view();
  }
  std::string_view ToString() const { return ToString(type); }
  // The type part of a uid (uid / 100000).
  static constexpr std::uint32_t GetAchievementTypeById(std::uint32_t id) { return id / IdNumberMultiplier; }
  // The couple's types (MarryEtc alone).
  static constexpr bool IsMarryType(std::uint32_t value) { return value >= 6 && value <= 6; }
};

inline constexpr AchievementType AchievementType::Growth{1};
inline constexpr AchievementType AchievementType::Etc{2};
inline constexpr AchievementType AchievementType::Daily{3};
inline constexpr AchievementType AchievementType::Weekly{4};
inline constexpr AchievementType AchievementType::Monthly{5};
inline constexpr AchievementType AchievementType::MarryEtc{6};
inline constexpr AchievementType AchievementType::ClubGrowth{7};
inline constexpr AchievementType AchievementType::ClubEtc{8};
inline constexpr AchievementType AchievementType::ClubDaily{9};
inline constexpr AchievementType AchievementType::ClubWeekly{10};
inline constexpr AchievementType AchievementType::ClubMonthly{11};
inline constexpr AchievementType AchievementType::EventTreasurehunt2506{12};
inline constexpr AchievementType AchievementType::EventRefill0306{13};
inline constexpr AchievementType AchievementType::EventChefOfParadise{14};
inline constexpr AchievementType AchievementType::EventSpendMoon0107{15};
inline constexpr AchievementType AchievementType::EventRefill0107{16};
inline constexpr AchievementType AchievementType::EventOctopusGame2507{17};
inline constexpr AchievementType AchievementType::Subscribe291024{18};
inline constexpr AchievementType AchievementType::ServerEventMinigame{19};
inline constexpr AchievementType AchievementType::EventGoldenPie2506{20};
inline constexpr AchievementType AchievementType::EventFightpirate250604{21};
inline constexpr AchievementType AchievementType::EventDetective2505{22};
inline constexpr AchievementType AchievementType::EventWonderland2503{23};

// The category of an achievement, over an unsigned number, and the types each category holds.
struct AchievementCategory {
  std::uint32_t type = 0;

  constexpr AchievementCategory() = default;
  constexpr explicit AchievementCategory(std::uint32_t value) : type(value) {}
  constexpr operator std::uint32_t() const { return type; }
  friend constexpr bool operator==(AchievementCategory a, AchievementCategory b) { return a.type == b.type; }

  static const AchievementCategory Player, Club, Marry, EventTreasurehunt2506, EventGoldenPie2506,
      EventFightpirate250604, EventRefill0306, EventChefOfParadise, EventSpendMoon0107, EventRefill0107,
      EventOctopusGame2507, Subscribe291024, EventDetective2505, EventWonderland2503;

  static constexpr std::uint32_t Total = 14;
  // The key texts of the categories 1 to 14, in number order (also the labels' text keys).
  static constexpr std::array<std::string_view, Total> KeyTexts = {
      "player",
      "club",
      "marry",
      "event_treasurehunt_2506",
      "event_goldenpie_2506",
      "event_fightpirate_250604",
      "event_refill0306",
      "event_chefofparadise_2505_sectionevent00054",
      "event_spend0107",
      "event_refill0107",
      "event_octopusgame_2507_sectionevent00057",
      "event_subscribe291024_daily",
      "event_detective_2505_sectionevent00044",
      "event_wonderland_2503",
  };

  // The achievement types of a category, in their fixed order; empty for a number that is no
  // category. ServerEventMinigame belongs to none.
  static std::vector<AchievementType> DefineByType(AchievementCategory category);
  // The category whose types hold `type`; Player when none does.
  static AchievementCategory GetCategory(AchievementType type);
  // The number whose key text equals `text` exactly; 0 when none does.
  static constexpr std::uint32_t GetValueByString(std::string_view text) {
    for (std::uint32_t i = 0; i < Total; ++i) {
      if (KeyTexts[i] == text) return i + 1;
    }
    return 0;
  }
  static constexpr std::string_view ToString(std::uint32_t value) {
    return value >= 1 && value <= Total ? KeyTexts[value - 1] : std::string_view();
  }
  std::string_view ToString() const { return ToString(type); }
};

inline constexpr AchievementCategory AchievementCategory::Player{1};
inline constexpr AchievementCategory AchievementCategory::Club{2};
inline constexpr AchievementCategory AchievementCategory::Marry{3};
inline constexpr AchievementCategory AchievementCategory::EventTreasurehunt2506{4};
inline constexpr AchievementCategory AchievementCategory::EventGoldenPie2506{5};
inline constexpr AchievementCategory AchievementCategory::EventFightpirate250604{6};
inline constexpr AchievementCategory AchievementCategory::EventRefill0306{7};
inline constexpr AchievementCategory AchievementCategory::EventChefOfParadise{8};
inline constexpr AchievementCategory AchievementCategory::EventSpendMoon0107{9};
inline constexpr AchievementCategory AchievementCategory::EventRefill0107{10};
inline constexpr AchievementCategory AchievementCategory::EventOctopusGame2507{11};
inline constexpr AchievementCategory AchievementCategory::Subscribe291024{12};
inline constexpr AchievementCategory AchievementCategory::EventDetective2505{13};
inline constexpr AchievementCategory AchievementCategory::EventWonderland2503{14};

enum class AchievementTag : std::int32_t {
  None = 0,
  Event = 1,
  Total = 2,
};
LV_JSON_ENUM(AchievementTag, None, Event, Total)

enum class AchievementDisplayOption : std::int32_t {
  None = 0,
  HideOnlyTag = 1,
};
LV_JSON_ENUM(AchievementDisplayOption, None, HideOnlyTag)

// Which tag an achievement carries.
struct AchievementExtraDetailData {
  std::string achievementId;
  AchievementTag tag = AchievementTag::None;
};
LV_JSON_STRUCT(AchievementExtraDetailData, (), (achievementId, tag))

// What a tag shows: its label, its time window and colour.
struct AchievementExtra {
  AchievementTag tag = AchievementTag::None;
  std::string localizeKey;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  AchievementDisplayOption outOfRangeDisplayOption = AchievementDisplayOption::None;
  std::string tagColor;
  // The achievements of the tag (filled from the detail file).
  std::vector<std::string> achievementIds;

  // The parsed tagColor, cached once it parses (all zero while it does not).
  lv::engine::Color TagColor() const;
  // Black or white by the inverted luma of TagColor, cached.
  lv::engine::Color LabelColor() const;

 private:
  mutable lv::engine::Color cachedTagColor_{0, 0, 0, 0};
  mutable lv::engine::Color cachedLabelColor_{0, 0, 0, 0};
};
LV_JSON_STRUCT(AchievementExtra, (), (tag, localizeKey, startAt, endAt, outOfRangeDisplayOption, tagColor))

// The storage value of the achievements: the personal and the server-wide lists (absent when the
// value lacks the member).
struct AchievementStorageData {
  std::optional<std::vector<AchievementPrototypeData>> RawAchievementMasterDatas;
  std::optional<std::vector<AchievementPrototypeData>> RawServerAchievementMasterDatas;
};
LV_JSON_STRUCT(AchievementStorageData, (), (RawAchievementMasterDatas, RawServerAchievementMasterDatas))
LV_JSON_RENAME(AchievementStorageData, {"RawAchievementMasterDatas", "achievements"},
               {"RawServerAchievementMasterDatas", "serverAchievements"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::AchievementPrototypeData,
               Lumaville::AchievementExtraDetailData,
               Lumaville::AchievementExtra,
               Lumaville::AchievementStorageData)
