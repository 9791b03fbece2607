#include "work/skills/raw_effect_value.hpp"

#include "data/skill_effect_data_container.hpp"
#include "player/player_records.hpp"

namespace Lumaville::SkillAndEffect {

namespace {

bool IsWorkCapacity(const SkillMasterData&, const EffectMasterData& e) {
  return e.feature == eEffectFeature::Workboard && e.method == eEffectMethod::Capacity;
}
bool IsWorkStaminaDiscount(const SkillMasterData&, const EffectMasterData& e) {
  return e.feature == eEffectFeature::Workboard && e.target == eEffectTarget::Stamina && e.method == eEffectMethod::Discount;
}

// How a rule that accepts a skill changes its value.
enum class RuleAdds { Present, PresentAndValue, ValuePresentAbove0 };

// One per-skill rule: the value it fills, its condition, how it adds. The rules hold no state.
struct ValueRule {
  RawEffectValueType type;
  bool (*condition)(const SkillMasterData&, const EffectMasterData&);
  RuleAdds adds;
};

constexpr ValueRule kValueRules[] = {
    {RawEffectValueType::PopCap, [](const SkillMasterData&, const EffectMasterData& e) { return e.featureId == eEffectSubFeature::PopularVote; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::SelfieCap,
     [](const SkillMasterData&, const EffectMasterData& e) { return e.featureId == eEffectSubFeature::SelFi && e.method == eEffectMethod::Capacity; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::WorkAutobot,
     [](const SkillMasterData&, const EffectMasterData& e) { return e.feature == eEffectFeature::Workboard && e.method == eEffectMethod::AutoBot; },
     RuleAdds::Present},
    {RawEffectValueType::DiscountPercentStaminaConsumeByWork,
     [](const SkillMasterData& s, const EffectMasterData& e) {
       return IsWorkStaminaDiscount(s, e) && s.valueType == eValueFormat::Percentage;
     },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::DiscountPointStaminaConsumeByWork,
     [](const SkillMasterData& s, const EffectMasterData& e) { return IsWorkStaminaDiscount(s, e) && s.valueType == eValueFormat::Point; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::LevelWorkSlot,
     [](const SkillMasterData& s, const EffectMasterData& e) { return IsWorkCapacity(s, e) && s.system == eTargetSystem::LevelUp; },
     RuleAdds::ValuePresentAbove0},
    {RawEffectValueType::SubscribeWorkSlot,
     [](const SkillMasterData& s, const EffectMasterData& e) { return IsWorkCapacity(s, e) && s.system == eTargetSystem::Subscribe; },
     RuleAdds::ValuePresentAbove0},
    {RawEffectValueType::VipWorkSlot,
     [](const SkillMasterData& s, const EffectMasterData& e) { return IsWorkCapacity(s, e) && s.system == eTargetSystem::Vip; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::DailyMissionCap,
     [](const SkillMasterData& s, const EffectMasterData& e) {
       return e.feature == eEffectFeature::DailyMission && e.method == eEffectMethod::Capacity &&
              (s.system == eTargetSystem::Vip || s.system == eTargetSystem::Subscribe);
     },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::GiftZone,
     [](const SkillMasterData&, const EffectMasterData& e) { return e.feature == eEffectFeature::Gift && e.featureId == eEffectSubFeature::Zone; },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::SubscribeQuest, [](const SkillMasterData& s, const EffectMasterData&) { return s.skillId == "skill0185"; },
     RuleAdds::Present},
    {RawEffectValueType::NoticeOnline, [](const SkillMasterData& s, const EffectMasterData&) { return s.skillId == "skill0257"; },
     RuleAdds::Present},
};

}  // namespace

RawEffectValue::RawEffectValue(const std::vector<std::string>& activeList, const SkillEffectDataContainer& data,
                               const PlayerInfo& player) {
  values_[RawEffectValueType::StaminaCap] = RawEffectValueData{true, static_cast<float>(player.Stamina.Bonus)};
  float sellBonus = 0.0f;
  for (const std::string& id : activeList) {
    const SkillMasterData* skill = data.GetSkillData(id);
    const EffectMasterData* effect = skill ? data.GetEffectData(skill->effectId) : nullptr;
    if (effect == nullptr) continue;
    if (effect->feature == eEffectFeature::Shop && effect->method == eEffectMethod::Overcharge) sellBonus += skill->value;
  }
  if (sellBonus > 0.0f) values_[RawEffectValueType::SellBonusAll] = RawEffectValueData{true, sellBonus};
  for (const std::string& id : activeList) {
    const SkillMasterData* skill = data.GetSkillData(id);
    const EffectMasterData* effect = skill ? data.GetEffectData(skill->effectId) : nullptr;
    if (effect != nullptr) CaluculateRawEffectValue(*skill, *effect);
  }
}

void RawEffectValue::CaluculateRawEffectValue(const SkillMasterData& skill, const EffectMasterData& effect) {
  for (const ValueRule& rule : kValueRules) {
    if (!rule.condition(skill, effect)) continue;
    RawEffectValueData& data = values_[rule.type];
    switch (rule.adds) {
      case RuleAdds::Present:
        data.HasRawValue = true;
        break;
      case RuleAdds::PresentAndValue:
        data.HasRawValue = true;
        data.RawValue += skill.value;
        break;
      case RuleAdds::ValuePresentAbove0:
        data.RawValue += skill.value;
        data.HasRawValue = data.RawValue > 0.0f;
        break;
    }
    return;
  }
}

const RawEffectValue::RawEffectValueData* RawEffectValue::GetRawEffectValue(RawEffectValueType type) const {
  const auto it = values_.find(type);
  return it == values_.end() ? nullptr : &it->second;
}

bool RawEffectValue::HasRawValue(RawEffectValueType type) const {
  const RawEffectValueData* data = GetRawEffectValue(type);
  return data != nullptr && data->HasRawValue;
}

float RawEffectValue::GetValue(RawEffectValueType type) const {
  const RawEffectValueData* data = GetRawEffectValue(type);
  return data ? data->RawValue : 0.0f;
}

}  // namespace Lumaville::SkillAndEffect
