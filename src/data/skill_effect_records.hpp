#pragma once
// The records of skills and effects as the master data writes them: skills (with the system that
// grants them), the local extra data of a skill, consumables that grant skills, and effects.
#include <boost/json/value.hpp>
#include <cstdint>
#include <string>

#include "base/json/json.hpp"
#include "protocol/effect_enums.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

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

// Reads an effect's classifying member as the master data writes it: a member name (exact, then
// ignoring case), an integer of a declared member, or an empty text (the first member). Anything
// else is logged and read as the first member, so one unknown name does not lose the table.
void ReadEffectMember(const boost::json::value& json, EffectEnumKind kind, std::int32_t& out);

template <class E>
struct EffectMemberConverter {
  using value_type = E;
  static void Read(const boost::json::value& json, E& out, lv::json::ReadContext&) {
    std::int32_t value = 0;
    ReadEffectMember(json, EffectEnumKindOf<E>(), value);
    out = static_cast<E>(value);
  }
  static void Write(const E& in, boost::json::value& out, lv::json::WriteContext&) {
    const std::string_view name = EffectEnumName(in);
    if (name.empty()) {
      out = static_cast<std::int64_t>(in);
    } else {
      out = boost::json::string_view(name.data(), name.size());
    }
  }
};

// One effect: who sees it, its kind, where and how it acts and what it changes.
struct EffectMasterData {
  std::string id;
  eEffectImpression impression = eEffectImpression::Private;
  eEffectCategory category = eEffectCategory::Buff;
  eEffectFeature feature = eEffectFeature::Non;
  eEffectSubFeature featureId = eEffectSubFeature::Non;
  std::string action;
  eEffectMethod method = eEffectMethod::Non;
  eEffectTarget target = eEffectTarget::Non;
  std::string remark;
  boost::json::value value;
  eClientProcessType clientProcess = eClientProcessType::None;
};
LV_JSON_STRUCT(EffectMasterData, (),
               (id, impression, category, feature, featureId, action, method, target, remark, value, clientProcess))
LV_JSON_CONVERTERS(EffectMasterData, lv::json::ConvertWith<EffectMemberConverter<eEffectImpression>>("impression"),
                   lv::json::ConvertWith<EffectMemberConverter<eEffectCategory>>("category"),
                   lv::json::ConvertWith<EffectMemberConverter<eEffectFeature>>("feature"),
                   lv::json::ConvertWith<EffectMemberConverter<eEffectSubFeature>>("featureId"),
                   lv::json::ConvertWith<EffectMemberConverter<eEffectMethod>>("method"),
                   lv::json::ConvertWith<EffectMemberConverter<eEffectTarget>>("target"),
                   lv::json::ConvertWith<EffectMemberConverter<eClientProcessType>>("clientProcess"))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::SkillMasterData,
               Lumaville::SkillExtraMasterData,
               Lumaville::ConsumeSkillData,
               Lumaville::EffectMasterData)
