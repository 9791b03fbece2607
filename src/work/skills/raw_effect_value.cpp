#include "work/skills/raw_effect_value.hpp"

#include <boost/json/value.hpp>

#include "core/any_case_json.hpp"
#include "data/skill_effect_data_container.hpp"
#include "player/player_records.hpp"

namespace Lumaville::SkillAndEffect {

namespace {

// The members of the effect enums the rules read (eEffectFeature, eEffectSubFeature,
// eEffectMethod, eEffectTarget).
struct EffectMember {
  std::int64_t number;
  std::string_view name;
};
constexpr EffectMember kEffWorkboard{7, "Workboard"}, kEffShop{8, "Shop"}, kEffDailyMission{15, "DailyMission"}, kEffGift{19, "Gift"};
constexpr EffectMember kEffPopularVote{31, "PopularVote"}, kEffSelFi{26, "SelFi"}, kEffZone{4, "Zone"};
constexpr EffectMember kEffCapacity{8, "Capacity"}, kEffDiscount{10, "Discount"}, kEffOvercharge{11, "Overcharge"}, kEffAutoBot{14, "AutoBot"};
constexpr EffectMember kEffStamina{8, "Stamina"};

bool MemberIs(const boost::json::value& value, EffectMember member) { return EffectMemberIs(value, member.number, member.name); }

bool IsWorkCapacity(const SkillMasterData&, const EffectMasterData& e) {
  return MemberIs(e.feature, kEffWorkboard) && MemberIs(e.method, kEffCapacity);
}
bool IsWorkStaminaDiscount(const SkillMasterData&, const EffectMasterData& e) {
  return MemberIs(e.feature, kEffWorkboard) && MemberIs(e.target, kEffStamina) && MemberIs(e.method, kEffDiscount);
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
    {RawEffectValueType::PopCap, [](const SkillMasterData&, const EffectMasterData& e) { return MemberIs(e.featureId, kEffPopularVote); },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::SelfieCap,
     [](const SkillMasterData&, const EffectMasterData& e) { return MemberIs(e.featureId, kEffSelFi) && MemberIs(e.method, kEffCapacity); },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::WorkAutobot,
     [](const SkillMasterData&, const EffectMasterData& e) { return MemberIs(e.feature, kEffWorkboard) && MemberIs(e.method, kEffAutoBot); },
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
       return MemberIs(e.feature, kEffDailyMission) && MemberIs(e.method, kEffCapacity) &&
              (s.system == eTargetSystem::Vip || s.system == eTargetSystem::Subscribe);
     },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::GiftZone,
     [](const SkillMasterData&, const EffectMasterData& e) { return MemberIs(e.feature, kEffGift) && MemberIs(e.featureId, kEffZone); },
     RuleAdds::PresentAndValue},
    {RawEffectValueType::SubscribeQuest, [](const SkillMasterData& s, const EffectMasterData&) { return s.skillId == "skill0185"; },
     RuleAdds::Present},
    {RawEffectValueType::NoticeOnline, [](const SkillMasterData& s, const EffectMasterData&) { return s.skillId == "skill0257"; },
     RuleAdds::Present},
};

}  // namespace

bool EffectMemberIs(const boost::json::value& member, std::int64_t number, std::string_view name) {
  if (const auto* text = member.if_string()) return PlayerJson::EqualsIgnoreCase(std::string_view(*text), name);
  if (member.is_int64()) return member.get_int64() == number;
  if (member.is_uint64()) return member.get_uint64() == static_cast<std::uint64_t>(number);
  return false;
}

RawEffectValue::RawEffectValue(const std::vector<std::string>& activeList, const SkillEffectDataContainer& data,
                               const PlayerInfo& player) {
  values_[RawEffectValueType::StaminaCap] = RawEffectValueData{true, static_cast<float>(player.Stamina.Bonus)};
  float sellBonus = 0.0f;
  for (const std::string& id : activeList) {
    const SkillMasterData* skill = data.GetSkillData(id);
    const EffectMasterData* effect = skill ? data.GetEffectData(skill->effectId) : nullptr;
    if (effect == nullptr) continue;
    if (MemberIs(effect->feature, kEffShop) && MemberIs(effect->method, kEffOvercharge)) sellBonus += skill->value;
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
