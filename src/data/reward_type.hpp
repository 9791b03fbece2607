#pragma once
// RewardType: the kind of a reward as a value over an unsigned number (0: no kind). A reward's kind
// is always worked out from its key (GetRewardTypeByKey): the first of the key parts that the key
// contains decides, else an id in item form is an Item.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Lumaville {

struct RewardType {
  std::uint32_t type = 0;

  constexpr RewardType() = default;
  constexpr explicit RewardType(std::uint32_t value) : type(value) {}
  constexpr operator std::uint32_t() const { return type; }

  static const RewardType Currency;
  static const RewardType Career;
  static const RewardType Quest;
  static const RewardType BaseXpPercent;
  static const RewardType JobXpPercent;
  static const RewardType BaseXp;
  static const RewardType JobXp;
  static const RewardType Frame;
  static const RewardType ClubFame;
  static const RewardType VipPoint;
  static const RewardType DailyMissionPoint;
  static const RewardType Skill;
  static const RewardType EventPointNewYear2412;
  static const RewardType EventPointValentine2502;
  static const RewardType EventPointDetective2505;
  static const RewardType Item;

  // The number of kinds; kind n uses entry n - 1 of both tables.
  static constexpr std::uint32_t Total = 16;
  // The part of a key that names each kind, tested in this order ("key_qsm" before "key_q",
  // "base-lv-micro" before "base", "job-lv-micro" before "job"); the Item entry is empty and never
  // tested.
  static constexpr std::array<std::string_view, Total> containKeys = {
      "currency", "key_qsm", "key_q", "base-lv-micro", "job-lv-micro", "base", "job", "frame_",
      "fame",     "vip",     "daily_mission", "skill", "event_newyear25_01", "event_valentine2025_01",
      "sectionevent00044", ""};
  // The class name of each kind.
  static constexpr std::array<std::string_view, Total> toString = {
      "currency", "career", "key_quest", "base-lv-micro", "job-lv-micro", "exp",   "exp",   "unlockable",
      "fame",     "vip",    "daily_mission", "skill", "event", "event", "event_point", "item"};

  // The kind's class name; the empty text for 0 and for any number above Total.
  std::string ToString() const;
  // The kind's key part; the empty text for 0 and for any number above Total.
  std::string GetKeyString() const;

  // The kind of a key: the first of the first fifteen key parts that the key contains (exact,
  // letter case counting); else Item when the key is in item-id form; else 0, with the error
  // "Cann't identify this reward class: " + key logged.
  static std::uint32_t GetRewardTypeByKey(std::string_view key);

  friend constexpr bool operator==(RewardType a, RewardType b) { return a.type == b.type; }
};

inline constexpr RewardType RewardType::Currency{1};
inline constexpr RewardType RewardType::Career{2};
inline constexpr RewardType RewardType::Quest{3};
inline constexpr RewardType RewardType::BaseXpPercent{4};
inline constexpr RewardType RewardType::JobXpPercent{5};
inline constexpr RewardType RewardType::BaseXp{6};
inline constexpr RewardType RewardType::JobXp{7};
inline constexpr RewardType RewardType::Frame{8};
inline constexpr RewardType RewardType::ClubFame{9};
inline constexpr RewardType RewardType::VipPoint{10};
inline constexpr RewardType RewardType::DailyMissionPoint{11};
inline constexpr RewardType RewardType::Skill{12};
inline constexpr RewardType RewardType::EventPointNewYear2412{13};
inline constexpr RewardType RewardType::EventPointValentine2502{14};
inline constexpr RewardType RewardType::EventPointDetective2505{15};
inline constexpr RewardType RewardType::Item{16};

}  // namespace Lumaville
