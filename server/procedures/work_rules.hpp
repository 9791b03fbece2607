#pragma once
// The work board's figures from the caller's skills (work.cpp): the work slots a player may fill,
// the final stamina cost of a job and the reward bonuses, summed from the active skills whose
// effect is one of the work board's.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/shared_enums.hpp"
#include "server/world_rules.hpp"

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

struct Call;

// The skill log's "no end" (the default date) in Unix seconds, and the skill master data's numbers.
inline constexpr std::int64_t kWorkNoEndTime = -62135596800;
inline constexpr std::int64_t kWorkValuePoint = static_cast<std::int64_t>(eValueFormat::Point);
inline constexpr std::int64_t kWorkValuePercentage = static_cast<std::int64_t>(eValueFormat::Percentage);
inline constexpr std::int64_t kWorkSystemVip = static_cast<std::int64_t>(eTargetSystem::Vip);
inline constexpr std::int64_t kWorkSystemLevelUp = static_cast<std::int64_t>(eTargetSystem::LevelUp);
inline constexpr std::int64_t kWorkSystemSubscribe = static_cast<std::int64_t>(eTargetSystem::Subscribe);

// An active skill as the work board reads it.
struct WorkSkill {
  std::string skillId;
  std::string effectId;
  float value = 0.0f;
  std::int64_t valueType = 0;
  std::int64_t system = 0;
};

// A reward bonus: points added, and a fraction of the amount (cut to a whole number).
struct WorkBonus {
  float point = 0.0f;
  float percent = 0.0f;
};

struct WorkBonuses {
  float levelSlot = 0.0f;
  float subscribeSlot = 0.0f;
  float vipSlot = 0.0f;
  float staminaPoint = 0.0f;
  float staminaPercent = 0.0f;
  WorkBonus baseExp, jobExp, mint;
  float itemDropRate = 0.0f;  // a fraction of an item's drop rate added to it
};

// The bonuses of the skills whose effect is a work effect; other skills add nothing.
WorkBonuses SumWorkBonuses(const std::vector<WorkSkill>& skills, const std::map<std::string, WorkEffect>& effects);
// Two default slots, one more each for a running rent, a level-up and a subscription slot, and up
// to two VIP slots (the VIP value cut to a whole number).
std::int64_t UsableWorkSlots(const WorkBonuses& bonuses, bool rented);
// The base cost less the point discount (a whole number) and the percent discount times the base
// (cut to a whole number), never below 0.
std::int64_t FinalWorkStamina(std::int64_t base, const WorkBonuses& bonuses);
// The amount with the bonus's points and its fraction of the amount; an amount of 0 or less stays.
std::int64_t ApplyWorkBonus(std::int64_t amount, const WorkBonus& bonus);
// A running skill of a drop bonus of any activity: the effect's target ("BaseExp", "JobExp" or
// "Currency01") and the skill's chance, value and value format.
struct ActivityBonusSkill {
  std::string target;
  float successRate = 0.0f;
  float value = 0.0f;
  std::int64_t valueType = 0;
};
// What the skills add to an amount of the target, as the client's reward boxes show it: each skill
// of that target whose chance is at least 1 adds its value times the amount (Percentage) or its
// value (Point); the sum cut toward zero.
std::int64_t ActivityDropBonus(const std::vector<ActivityBonusSkill>& skills, const std::string& target, std::int64_t amount);
// 1 for a base-experience reward key, 2 for a job-experience one (by the key parts the client
// reads, in its order), else 0.
std::int64_t ActivityExperienceKind(std::string_view itemId);
// Pays the experience rewards of a claim of any activity, each with the caller's drop bonus of any
// activity: base experience to the record's base level, job experience to its active career (the
// careers then follow the level). The claim's other rewards are GiveRewards'. With any experience
// paid, rewardSet gains baseExp, jobExp, isBaseLevelUp and isJobLevelUp.
void PayActivityExperience(const Call& call, boost::json::object& info, const std::vector<RewardRecord>& rewards,
                           RewardSetRecord& rewardSet);

// The career a player holds before any other: a new account's active career, and the one unlocked
// career of a record without job levels.
inline constexpr const char* kStartCareerId = "car_0001";
// The careers' job levels the record's base level opens (released tiers only) and their skills in
// the skill log: every unlocked career's passive skill and the active career's active skill.
using CareerTable = lv::OrderedMap<std::string, CareerPrototypeRecord>;
void SyncCareerSkills(boost::json::object& info, const CareerTable& careers, std::int64_t now);
// "Static"/"CareerPrototypes" (MasterTable's rules: a table that does not fit fails the request).
CareerTable CareerTableOf(lv::services::gameserver::LocalServer& server);

}  // namespace Lumaville::Server
