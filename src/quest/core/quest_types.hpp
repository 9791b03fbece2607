#pragma once
// The vocabulary of the quests: QuestType (a quest's category) and ConditionType (the kind of a
// requirement or condition), small value types over their numbers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Lumaville {

class QuestType {
 public:
  std::uint32_t type = 0;

  constexpr QuestType() = default;
  constexpr QuestType(std::uint32_t value) : type(value) {}  // NOLINT: converts from a number freely
  constexpr explicit operator std::uint32_t() const { return type; }

  static const QuestType Main;     // 1 "main"
  static const QuestType General;  // 2 "general"
  static const QuestType Daily;    // 3 "daily"
  static const QuestType Weekly;   // 4 "weekly"
  static const QuestType Monthly;  // 5 "monthly"
  static const QuestType Event;    // 6 "event"
  static const QuestType Growth;   // 7 "growth"
  static constexpr std::uint32_t Total = 7;
  static constexpr std::array<std::string_view, Total> texts = {"main",    "general", "daily", "weekly",
                                                                "monthly", "event",   "growth"};

  // The category text of 1..7; empty for 0 and larger numbers.
  std::string ToString() const;
  // The type whose text equals the category exactly; else logs "QuestManager category {0} not
  // found" and gives 0.
  static QuestType GetTypeFromCategory(std::string_view category);
  // Daily, weekly and monthly quests repeat per period.
  bool IsPeriodic() const { return type >= 3 && type <= 5; }

  friend constexpr bool operator==(QuestType a, QuestType b) { return a.type == b.type; }
};
inline constexpr QuestType QuestType::Main{1};
inline constexpr QuestType QuestType::General{2};
inline constexpr QuestType QuestType::Daily{3};
inline constexpr QuestType QuestType::Weekly{4};
inline constexpr QuestType QuestType::Monthly{5};
inline constexpr QuestType QuestType::Event{6};
inline constexpr QuestType QuestType::Growth{7};

class ConditionType {
 public:
  std::uint32_t type = 0;

  constexpr ConditionType() = default;
  constexpr ConditionType(std::uint32_t value) : type(value) {}  // NOLINT: converts from a number freely
  constexpr explicit operator std::uint32_t() const { return type; }

  static const ConditionType Quest;
  static const ConditionType Item;
  static const ConditionType TimeOfDay;
  static const ConditionType Gender;
  static const ConditionType MinLevelJob;
  static const ConditionType MinLevelPlayer;
  static const ConditionType MaxLevelPlayer;
  static const ConditionType Career;
  static const ConditionType DialogKey;
  static const ConditionType SpecialKey;
  static const ConditionType ProgressingQuestAtSpecificDialogKey;
  static constexpr std::uint32_t Total = 11;

  friend constexpr bool operator==(ConditionType a, ConditionType b) { return a.type == b.type; }
};
inline constexpr ConditionType ConditionType::Quest{1};
inline constexpr ConditionType ConditionType::Item{2};
inline constexpr ConditionType ConditionType::TimeOfDay{3};
inline constexpr ConditionType ConditionType::Gender{4};
inline constexpr ConditionType ConditionType::MinLevelJob{5};
inline constexpr ConditionType ConditionType::MinLevelPlayer{6};
inline constexpr ConditionType ConditionType::MaxLevelPlayer{7};
inline constexpr ConditionType ConditionType::Career{8};
inline constexpr ConditionType ConditionType::DialogKey{9};
inline constexpr ConditionType ConditionType::SpecialKey{10};
inline constexpr ConditionType ConditionType::ProgressingQuestAtSpecificDialogKey{11};

}  // namespace Lumaville
