#pragma once
// The records of skills and effects as the master data writes them: skills (with the system that
// grants them), the local extra data of a skill, consumables that grant skills, and effects.
#include <boost/json/value.hpp>
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// How a skill's value is shown.
enum class eValueFormat : std::int32_t {
  None = 0,
  Point = 1,
  Percentage = 2,
};
LV_JSON_ENUM(eValueFormat, None, Point, Percentage)

// The system that grants a skill.
enum class eTargetSystem : std::int32_t {
  NonSpecific = 0,
  Onsen = 1,
  Vip = 2,
  CareerSkill = 3,
  Test = 4,
  Food = 5,
  Rent = 6,
  LevelUp = 7,
  Couple = 8,
  GM = 9,
  CS = 10,
  Event = 11,
  Subscribe = 12,
};
LV_JSON_ENUM(eTargetSystem, NonSpecific, Onsen, Vip, CareerSkill, Test, Food, Rent, LevelUp, Couple, GM, CS, Event,
             Subscribe)

// One skill: the effect it names, its chance, value and duration, and the system granting it.
struct SkillMasterData {
  std::string skillId;
  std::string effectId;
  float successRate = 0.0f;
  float value = 0.0f;
  eValueFormat valueType = eValueFormat::None;
  std::int32_t duration = 0;
  bool isShow = false;
  eTargetSystem system = eTargetSystem::NonSpecific;
  std::string result;
};
LV_JSON_STRUCT(SkillMasterData, (),
               (skillId, effectId, successRate, value, valueType, duration, isShow, system, result))

// The local extra data of a skill: the system and result that replace what storage sent.
struct SkillExtraMasterData {
  std::string skillId;
  eTargetSystem system = eTargetSystem::NonSpecific;
  std::string result;
};
LV_JSON_STRUCT(SkillExtraMasterData, (), (skillId, system, result))

// A consumable item and the skill it grants (with the stack the skill counts in).
struct ConsumeSkillData {
  std::string skillId;
  std::string stackId;
  std::string consumeId;
};
LV_JSON_STRUCT(ConsumeSkillData, (), (skillId, stackId, consumeId))

// One effect. The classifying members (impression, category, feature, featureId, method, target,
// clientProcess) are enumerations of the effect system; they are kept as written (a name or a
// number) for the effect system to read.
struct EffectMasterData {
  std::string id;
  boost::json::value impression;
  boost::json::value category;
  boost::json::value feature;
  boost::json::value featureId;
  std::string action;
  boost::json::value method;
  boost::json::value target;
  std::string remark;
  boost::json::value value;
  boost::json::value clientProcess;
};
LV_JSON_STRUCT(EffectMasterData, (),
               (id, impression, category, feature, featureId, action, method, target, remark, value, clientProcess))

}  // namespace Lumaville

namespace Lumaville::SkillAndEffect {

// The keys of the local player's summed effect values (shops, work, caps and privileges read them).
enum class RawEffectValueType : std::int32_t {
  None = 0,
  LevelWorkSlot = 1,
  SubscribeWorkSlot = 2,
  WorkAutobot = 3,
  DiscountCostume = 4,
  DiscountAppearance = 5,
  DiscountGeneral = 6,
  DiscountMoon = 7,
  SellBonusAll = 8,
  StaminaCap = 9,
  PopCap = 10,
  SelfieCap = 11,
  DailyMissionCap = 12,
  VipWorkSlot = 13,
  DiscountPercentStaminaConsumeByWork = 14,
  DiscountPointStaminaConsumeByWork = 15,
  GiftZone = 16,
  SubscribeQuest = 17,
  NoticeOnline = 18,
};

}  // namespace Lumaville::SkillAndEffect

LV_JSON_EXTERN(Lumaville::SkillMasterData,
               Lumaville::SkillExtraMasterData,
               Lumaville::ConsumeSkillData,
               Lumaville::EffectMasterData)
